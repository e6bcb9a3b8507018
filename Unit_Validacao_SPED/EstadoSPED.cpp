// The run state, the lookups in the record table with the ordering check, and the run
// check.
#include "Unit_Validacao_SPED/EstadoSPED.h"

namespace rb {

namespace {
RavelbookTratadorMensagem tratadorHost = nullptr;
}

void DefineTratador(RavelbookTratadorMensagem tratador) { tratadorHost = tratador; }

void Mensagem(std::string_view texto) {
    std::string copia(texto);  // the receiver wants a NUL-terminated text
    if (tratadorHost)
        tratadorHost(copia.c_str());
    else
        plataforma::Sistema().mensagem(copia.c_str());
}

plataforma::Regional RegionalVigente() {
    const EstadoSPED& e = Estado();
    return e.Iniciado ? e.Regional : plataforma::Sistema().regional();
}

bool SemInicio() {
    Mensagem("-0   Função Inicia_SPED não chamada");
    return false;
}

const Descricao& DescricaoDe(int indice) {
    static constexpr Descricao vaga{};
    return indice >= 1 && indice <= NumRegistros ? *Descricoes[indice - 1] : vaga;
}

int IndiceRegistro(std::string_view codigo) {
    for (int i = 0; i <= NumRegistros; ++i)
        if (DescricaoDe(i).codigo == codigo) return i;
    return 0;
}

// Only written records count: a rejected record of a later type makes no break. Callers
// pass their own index + 1, so the type right after theirs is never examined and a parent
// written again after its first-level child raises nothing.
bool QuebraSequencia(int n) {
    const auto& tabela = Estado().TabelaRegistros;
    for (int i = n + 1; i <= NumRegistros; ++i)
        if (tabela[i].QtdOK > 0) return true;
    return false;
}

void PreencheTabela() { Estado().TabelaRegistros.fill(InfoRegistro{}); }

int32_t TotalBloco(char bloco) {
    int32_t total = 1;
    for (int i = 1; i <= NumRegistros; ++i)
        if (DescricaoDe(i).bloco() == bloco) total += Estado().TabelaRegistros[i].QtdOK;
    return total;
}

void FechaSaidas() {
    auto& estado = Estado();
    plataforma::Sistema().fecha(estado.SaidaSPED);
    plataforma::Sistema().fecha(estado.SaidaErro);
}

}  // namespace rb
