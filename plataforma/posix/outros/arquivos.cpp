// This file contains what the POSIX side asks of a system other than Linux about files:
// stat for a file's identity, device numbers as stat gives them, and no unnamed files (a
// rewrite writes its new book under its temporary name). Linux builds linux/arquivos.cpp.
#include <cerrno>
#include <sys/stat.h>

#include "plataforma/posix/interno.h"
#include "plataforma/posix/temporario.h"

namespace plataforma::posix {

uint64_t Dispositivo(dev_t d) { return static_cast<uint64_t>(d); }

bool NomeiaAberto(const ArquivoSaida& saida, const char* caminho) {
    struct stat st;
    return ::stat(caminho, &st) == 0 && S_ISREG(st.st_mode) &&
           Dispositivo(st.st_dev) == saida.dispositivo &&
           static_cast<uint64_t>(st.st_ino) == saida.no;
}

ChamadasTemporario& Temporarios() {
    static ChamadasTemporario tabela{
        [](const char*) { return -1; },
        [](int, const char*) {
            errno = ENOTSUP;
            return false;
        }};
    return tabela;
}

}  // namespace plataforma::posix
