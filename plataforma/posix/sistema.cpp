// This file contains the POSIX side's table of the platform seam and the library's lock.
#include <mutex>

#include "plataforma/posix/interno.h"

namespace plataforma {

const char SeparadorCaminho = '/';

namespace {
std::recursive_mutex trava;  // constant-initialised: usable before any constructor runs
}
void Tranca() { trava.lock(); }
void Destranca() { trava.unlock(); }

Operacoes& Sistema() {
    using namespace posix;
    static Operacoes tabela{DiretorioExiste, ArquivoExiste, EntradaExiste, ApagaArquivo, Acrescenta,
                            Fecha,           Duravel,       LeArquivo,     Versao,       Inalterado,
                            Mensagem,        RegionalBrasil, AnoAtual,     AlocaTexto,   LiberaTexto,
                            LeAberto,        Substitui,     ApagaSobras};
    return tabela;
}

}  // namespace plataforma
