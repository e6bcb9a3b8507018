// This file contains the POSIX side's messages to the user.
#include <cstdio>

#include "plataforma/posix/interno.h"

namespace plataforma::posix {

// Without a desktop the message box is standard error; a host may install its own handler.
void Mensagem(const char* texto) {
    std::fputs(texto, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace plataforma::posix
