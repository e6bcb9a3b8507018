// This file contains what the POSIX side asks of Linux about files: whether a path still
// names an open file without reading its times (statx), device numbers as statx and stat
// both give them, and the unnamed files in which a rewrite writes its new book. Only Linux
// builds it; other systems build outros/arquivos.cpp.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "plataforma/posix/interno.h"
#include "plataforma/posix/temporario.h"

namespace plataforma::posix {

namespace {
uint64_t Dispositivo(unsigned maior, unsigned menor) {
    return static_cast<uint64_t>(makedev(maior, menor));
}
}  // namespace

uint64_t Dispositivo(dev_t d) { return Dispositivo(major(d), minor(d)); }

// Only the type and the file's identity are asked for: reading a file's times makes the
// next write to it stamp them anew, at the cost of an inode update for every line, so the
// times are left out (statx); a system that refuses statx is asked stat.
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

namespace {

// O_TMPFILE: a file of the folder's file system that no folder lists. A file system that
// has none refuses it (EOPNOTSUPP; EISDIR from kernels that predate it).
int CriaSemNome(const char* pasta) {
    return ::open(pasta, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// linkat of the descriptor itself needs a privilege (CAP_DAC_READ_SEARCH) on most
// kernels; its entry under /proc/self/fd, followed, needs none.
bool DaNome(int fd, const char* nome) {
    if (::linkat(fd, "", AT_FDCWD, nome, AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, nome, AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

ChamadasTemporario& Temporarios() {
    static ChamadasTemporario tabela{CriaSemNome, DaNome};
    return tabela;
}

}  // namespace plataforma::posix
