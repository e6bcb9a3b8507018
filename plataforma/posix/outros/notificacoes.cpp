// This file contains the change notifications of a POSIX system other than Linux: none. The
// path of an open file is looked up before every write. Linux builds linux/notificacoes.cpp.
#include "plataforma/posix/interno.h"
#include "plataforma/posix/notificacoes.h"

namespace plataforma::posix {

bool Vigiado(Vigia*&, const char*, bool) { return false; }
void Solta(Vigia*& v) { v = nullptr; }  // no watch is ever made

ChamadasNotificacao& Notificacoes() {
    static ChamadasNotificacao tabela{[] { return -1; }, [](int, const char*, uint32_t) { return -1; },
                                      [](unsigned, void*) { return -1; }};
    return tabela;
}

}  // namespace plataforma::posix
