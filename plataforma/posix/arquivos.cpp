// This file contains the POSIX side's files and writes: the output files kept open between
// calls and appended to line by line, made durable at the end of the run, and the reference
// files read whole.
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "plataforma/posix/interno.h"

namespace plataforma::posix {

bool DiretorioExiste(const char* caminho) {
    struct stat st;
    return ::stat(caminho, &st) == 0 && S_ISDIR(st.st_mode);
}

bool ArquivoExiste(const char* caminho) {
    struct stat st;
    return ::stat(caminho, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool EntradaExiste(const char* caminho) {
    struct stat st;
    return ::lstat(caminho, &st) == 0;
}

bool ApagaArquivo(const char* caminho) {
    ::unlink(caminho);
    struct stat st;
    return ::lstat(caminho, &st) != 0 && errno == ENOENT;
}

namespace {

void FechaArquivo(ArquivoSaida& saida) {
    if (saida.handle >= 0) ::close(static_cast<int>(saida.handle));
    saida.handle = -1;
    saida.dispositivo = saida.no = 0;
}

}  // namespace

void Fecha(ArquivoSaida& saida) {
    FechaArquivo(saida);
    Solta(saida.vigia);
    saida = ArquivoSaida{};
}

namespace {

// Prepara past the watch: the path looked up, the file opened again when it changed.
[[gnu::noinline]] bool Reabre(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle >= 0) {
        if (NomeiaAberto(saida, caminho)) return true;
        FechaArquivo(saida);
    }
    // A link planted at the path would carry the book out of the folder the host named.
    int fd = ::open(caminho, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    saida.handle = fd;
    saida.dispositivo = Dispositivo(st.st_dev);
    saida.no = static_cast<uint64_t>(st.st_ino);
    return true;
}

// A write that failed: the line is in the file whole or not at all, so what went out is cut
// off. Apart from the write loop, whose frame then needs no room for the stat.
[[gnu::cold, gnu::noinline]] bool FalhaAcrescimo(ArquivoSaida& saida, int fd, size_t feito) {
    struct stat st;
    if (feito > 0 && ::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) >= feito)
        (void)::ftruncate(fd, st.st_size - static_cast<off_t>(feito));
    Fecha(saida);
    return false;
}

}  // namespace

// The open handle is reused only while the path still names the file it refers to; a
// file that the host deleted, renamed or replaced is opened again (and created anew).
// Inline here, so that a write whose watch holds goes straight from the check to write().
inline bool PreparaRapido(ArquivoSaida& saida, const char* caminho) {
    return (saida.handle >= 0 && Vigiado(saida.vigia, caminho, false)) || Reabre(saida, caminho);
}

bool Prepara(ArquivoSaida& saida, const char* caminho) { return PreparaRapido(saida, caminho); }

// A reference file is examined again only when its watches report a change.
bool Inalterado(ArquivoSaida& arquivo, const char* caminho) {
    return Vigiado(arquivo.vigia, caminho, true);
}

bool Acrescenta(ArquivoSaida& saida, const char* caminho, const char* dados, size_t n) {
    if (!PreparaRapido(saida, caminho)) return false;
    int fd = static_cast<int>(saida.handle);
    size_t feito = 0;
    while (feito < n) {
        ssize_t r = ::write(fd, dados + feito, n - feito);
        if (r > 0) {
            feito += static_cast<size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            return FalhaAcrescimo(saida, fd, feito);
        }
    }
    return true;
}

bool Sincroniza(int fd, bool pasta) {
    for (;;) {
        if ((pasta ? ::fsync(fd) : ::fdatasync(fd)) == 0) return true;
        if (errno != EINTR) return errno == EINVAL;
    }
}

std::string PastaDe(std::string_view caminho) {
    const size_t barra = caminho.rfind('/');
    return barra == std::string_view::npos ? std::string(".")
           : barra == 0                    ? std::string("/")
                                           : std::string(caminho.substr(0, barra));
}

// The file's data (fdatasync also writes the size that reaching the data needs), then its
// folder: a file created during the run is reachable after a crash only once the folder's
// entry for it is on disk too. A folder that is gone took the file with it: the host removed
// the book, nothing is left to keep.
bool Duravel(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle < 0) return true;
    if (!Sincroniza(static_cast<int>(saida.handle), false)) return false;
    int fd = ::open(PastaDe(caminho).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool ok = Sincroniza(fd, true);
    ::close(fd);
    return ok;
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

ssize_t LeEm(int fd, char* destino, size_t n, uint64_t inicio) {
    for (;;) {
        ssize_t k = ::pread(fd, destino, n, static_cast<off_t>(inicio));
        if (k >= 0 || errno != EINTR) return k;
    }
}

bool EscreveTudo(int fd, const char* dados, size_t n) {
    while (n > 0) {
        ssize_t k = ::write(fd, dados, n);
        if (k > 0) {
            dados += k;
            n -= static_cast<size_t>(k);
        } else if (k < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace plataforma::posix
