// This file contains the POSIX side of the platform seam (Linux and other Unix systems).
#include "plataforma/plataforma.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

const char SeparadorCaminho = '/';

namespace {

bool DiretorioExiste(const char* caminho) {
    struct stat st;
    return ::stat(caminho, &st) == 0 && S_ISDIR(st.st_mode);
}

bool ArquivoExiste(const char* caminho) {
    struct stat st;
    return ::stat(caminho, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ApagaArquivo(const char* caminho) {
    ::unlink(caminho);
    struct stat st;
    return ::lstat(caminho, &st) != 0 && errno == ENOENT;
}

void Fecha(ArquivoSaida& saida) {
    if (saida.handle >= 0) ::close(static_cast<int>(saida.handle));
    saida = ArquivoSaida{};
}

// The open handle is reused only while the path still names the file it refers to; a
// file that the host deleted, renamed or replaced is opened again (and created anew).
bool Prepara(ArquivoSaida& saida, const char* caminho) {
    struct stat st;
    if (saida.handle >= 0) {
        if (::stat(caminho, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<uint64_t>(st.st_dev) == saida.dispositivo &&
            static_cast<uint64_t>(st.st_ino) == saida.no)
            return true;
        Fecha(saida);
    }
    int fd = ::open(caminho, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    saida.handle = fd;
    saida.dispositivo = static_cast<uint64_t>(st.st_dev);
    saida.no = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool Acrescenta(ArquivoSaida& saida, const char* caminho, const char* dados, size_t n) {
    if (!Prepara(saida, caminho)) return false;
    int fd = static_cast<int>(saida.handle);
    size_t feito = 0;
    while (feito < n) {
        ssize_t r = ::write(fd, dados + feito, n - feito);
        if (r > 0) {
            feito += static_cast<size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            // A line is in the file whole or not at all: cut off what went out.
            struct stat st;
            if (feito > 0 && ::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) >= feito)
                (void)::ftruncate(fd, st.st_size - static_cast<off_t>(feito));
            Fecha(saida);
            return false;
        }
    }
    return true;
}

bool LeArquivo(const char* caminho, std::string& conteudo) {
    conteudo.clear();
    int fd = ::open(caminho, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char bloco[65536];
    for (;;) {
        ssize_t r = ::read(fd, bloco, sizeof bloco);
        if (r > 0) {
            conteudo.append(bloco, static_cast<size_t>(r));
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            ::close(fd);
            return r == 0;
        }
    }
}

bool Versao(const char* caminho, VersaoArquivo& v) {
    struct stat st;
    if (::stat(caminho, &st) != 0) return false;
    v.dispositivo = static_cast<uint64_t>(st.st_dev);
    v.no = static_cast<uint64_t>(st.st_ino);
    v.tamanho = static_cast<uint64_t>(st.st_size);
    v.modificacao = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Without a desktop the message box is standard error; a host may install its own handler.
void Mensagem(const char* texto) {
    std::fputs(texto, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Brazilian settings: day/month/year with "/", decimal comma, thousands dot.
Regional RegionalBrasil() { return Regional{}; }

int AnoAtual() {
    std::time_t agora = std::time(nullptr);
    std::tm partes{};
    ::localtime_r(&agora, &partes);
    return partes.tm_year + 1900;
}

void* AlocaTexto(size_t bytes) { return std::malloc(bytes); }
void LiberaTexto(void* bloco) { std::free(bloco); }

}  // namespace

Operacoes& Sistema() {
    static Operacoes tabela{DiretorioExiste, ArquivoExiste, ApagaArquivo, Acrescenta, Fecha,
                            LeArquivo,       Versao,        Mensagem,     RegionalBrasil,
                            AnoAtual,        AlocaTexto,    LiberaTexto};
    return tabela;
}

}  // namespace plataforma
