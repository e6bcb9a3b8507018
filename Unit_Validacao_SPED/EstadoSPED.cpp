// The run state, the record-type table with its ordering check, and the run check.
#include "Unit_Validacao_SPED/EstadoSPED.h"

namespace rb {

EstadoSPED& Estado() {
    static EstadoSPED estado;
    return estado;
}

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

bool VerificaInicio() {
    if (Estado().Iniciado) return true;
    Mensagem("-0   Função Inicia_SPED não chamada");
    return false;
}

int IndiceRegistro(std::string_view codigo) {
    const auto& tabela = Estado().TabelaRegistros;
    for (int i = 0; i <= NumRegistros; ++i)
        if (tabela[i].Codigo == codigo) return i;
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

void PreencheTabela() {
    auto& tabela = Estado().TabelaRegistros;
    tabela[0] = InfoRegistro{};
    for (int i = 1; i <= NumRegistros; ++i) {
        InfoRegistro& e = tabela[i];
        e = InfoRegistro{};
        e.Codigo = TiposRegistro[i - 1].codigo;
        e.Ocorrencia = TiposRegistro[i - 1].ocorrencia;
        e.Bloco = e.Codigo[0];
        std::string_view fim = e.Codigo.substr(1);
        e.Obrigatorio = e.Codigo == "0000" || e.Codigo == "9900" || e.Codigo == "9999" ||
                        fim == "001" || fim == "990";
    }
}

int32_t TotalBloco(char bloco) {
    int32_t total = 1;
    for (const InfoRegistro& e : Estado().TabelaRegistros)
        if (e.Bloco == bloco) total += e.QtdOK;
    return total;
}

void FechaSaidas() {
    auto& estado = Estado();
    plataforma::Sistema().fecha(estado.SaidaSPED);
    plataforma::Sistema().fecha(estado.SaidaErro);
}

}  // namespace rb
