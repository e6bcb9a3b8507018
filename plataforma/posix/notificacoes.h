// The calls the Linux change notifications are made with, in a table of their own so that
// tests can make notifications unavailable (no descriptor, no watch left, no io_uring)
// without touching the system.
#pragma once

#include <cstdint>

namespace plataforma::posix {

struct ChamadasNotificacao {
    int (*inicia)();  // a new non-blocking, close-on-exec descriptor; -1 when none
    int (*observa)(int descritor, const char* pasta, uint32_t eventos);  // -1 when refused
    // A new io_uring (io_uring_setup with its parameters); -1 when none.
    int (*iniciaAnel)(unsigned entradas, void* parametros);
};

// The table in use. Tests may change entries and must restore them.
ChamadasNotificacao& Notificacoes();

}  // namespace plataforma::posix
