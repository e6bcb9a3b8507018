// This file contains the POSIX side of the platform seam (Linux and other Unix systems).
#include "plataforma/plataforma.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#if __has_include(<sys/sysmacros.h>)
#include <sys/sysmacros.h>  // makedev, major and minor on Linux
#endif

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

bool EntradaExiste(const char* caminho) {
    struct stat st;
    return ::lstat(caminho, &st) == 0;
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

// A device number the same way whichever call reported it.
uint64_t Dispositivo(unsigned maior, unsigned menor) {
    return static_cast<uint64_t>(makedev(maior, menor));
}
uint64_t Dispositivo(dev_t d) { return Dispositivo(major(d), minor(d)); }

// Whether the path still names the file of the open handle. Only the type and the file's
// identity are asked for: on Linux, reading a file's times makes the next write to it
// stamp them anew, at the cost of an inode update for every line, so the times are left
// out when the system can leave them out (statx); elsewhere stat is asked.
bool NomeiaAberto(const ArquivoSaida& saida, const char* caminho) {
#if defined(STATX_INO) && defined(AT_FDCWD)
    static bool semStatx = false;  // the system refuses statx: ask stat from then on
    if (!semStatx) {
        struct statx sx;
        if (::statx(AT_FDCWD, caminho, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO, &sx) == 0) {
            if ((sx.stx_mask & (STATX_TYPE | STATX_INO)) == (STATX_TYPE | STATX_INO))
                return S_ISREG(sx.stx_mode) &&
                       Dispositivo(sx.stx_dev_major, sx.stx_dev_minor) == saida.dispositivo &&
                       sx.stx_ino == saida.no;
        } else if (errno == ENOSYS || errno == EPERM) {
            semStatx = true;
        } else {
            return false;
        }
    }
#endif
    struct stat st;
    return ::stat(caminho, &st) == 0 && S_ISREG(st.st_mode) &&
           Dispositivo(st.st_dev) == saida.dispositivo &&
           static_cast<uint64_t>(st.st_ino) == saida.no;
}

// The open handle is reused only while the path still names the file it refers to; a
// file that the host deleted, renamed or replaced is opened again (and created anew).
bool Prepara(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle >= 0) {
        if (NomeiaAberto(saida, caminho)) return true;
        Fecha(saida);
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

// A sync that the file system cannot do (EINVAL: it offers none) leaves nothing to do.
bool Sincroniza(int fd, bool pasta) {
    for (;;) {
        if ((pasta ? ::fsync(fd) : ::fdatasync(fd)) == 0) return true;
        if (errno != EINTR) return errno == EINVAL;
    }
}

// The file's data (fdatasync also writes the size that reaching the data needs), then its
// folder: a file created during the run is reachable after a crash only once the folder's
// entry for it is on disk too. A folder that is gone took the file with it: the host removed
// the book, nothing is left to keep.
bool Duravel(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle < 0) return true;
    if (!Sincroniza(static_cast<int>(saida.handle), false)) return false;
    std::string_view c(caminho);
    const size_t barra = c.rfind('/');
    const std::string pasta = barra == std::string_view::npos ? std::string(".")
                              : barra == 0                    ? std::string("/")
                                                              : std::string(c.substr(0, barra));
    int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    static Operacoes tabela{DiretorioExiste, ArquivoExiste, EntradaExiste, ApagaArquivo, Acrescenta,
                            Fecha,           Duravel,       LeArquivo,     Versao,       Mensagem,
                            RegionalBrasil,  AnoAtual,      AlocaTexto,    LiberaTexto};
    return tabela;
}

}  // namespace plataforma
