// Block 9: the opening 9001, the per-type counts of 9900, the block and file line counts
// of 9990 and 9999, and the final checks of the run.
#include "Unit_Validacao_SPED/Linha9.h"
#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Saidas.h"
#include "Unit_Validacao_SPED/QtdLin.h"
#include "Unit_Validacao_SPED/Verificacoes.h"

namespace rb {

using namespace verifica;

namespace r9001 {
void Regras(Registro& r) { Valida(r, 0, ValidaIND_MOV, "-2   Indicador de Movimento Inválido : "); }
}  // namespace r9001

namespace {

// The messages of the final checks are built by appends only: g++ 12 misreads
// "-" + std::string as an overlapping copy (-Wrestrict) once inlined into Registro9999.
void VerificaPaiFilho(const PaiFilho& par, int& numero, Lista& erros) {
    const auto& tabela = Estado().TabelaRegistros;
    const std::string_view pai = DescricaoDe(par.pai).codigo;
    const std::string_view filho = DescricaoDe(par.filho).codigo;
    int32_t qPai = tabela[par.pai].QtdOK;
    int32_t qFilho = tabela[par.filho].QtdOK;
    if (qFilho >= qPai) return;
    erros.Acrescenta("-", Decimal(numero), "Deve haver 1 ou mais Registros", filho,
                     " para cada Registro", pai, " - Total de Registros", pai, " = ",
                     Decimal(qPai), " - Total de Registros", filho, " = ", Decimal(qFilho));
    ++numero;
}

// Reported as an error block of their own, without echo lines; they never reject a record
// or change a count. The host reads them after 9999's own errors.
void VerificacoesFinais() {
    EstadoSPED& e = Estado();
    Lista erros;
    for (int i = 0; i <= NumRegistros; ++i) {
        const Descricao& d = DescricaoDe(i);
        if (d.obrigatorio && e.TabelaRegistros[i].QtdOK == 0) {
            erros.Acrescenta("-", Decimal(i + 1), " Registro", d.codigo,
                             " obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo");
        }
    }
    int numero = 0;
    for (const PaiFilho& par : ParesPaiFilho) VerificaPaiFilho(par, numero, erros);
    GravaErros({}, erros, Lista{});
    MotivosDaThread().erros.Acrescenta(erros);
}

}  // namespace

// 9900 writes one count line per record type written so far (its own included), then
// those of 9990 and 9999, as one unit: the export's body.
int32_t Grava9900() {
    constexpr int indice = IndiceDe<registro::R9900>;
    ZeraUltimo();
    if (!VerificaInicio()) return -1;
    EstadoSPED& e = Estado();
    Registro r(registro::R9900, indice);
    InfoRegistro& info = r.info();
    const int32_t escritosAntes = info.QtdOK;
    if (const std::string_view outro = ConfereLeiauteUm(); !outro.empty()) {
        r.erro(outro);
        r.GravaRejeicao();
        ++info.QtdErros;
        return -1;
    }
    // Before the first line, so that an observation goes to erro.txt with this call's first
    // line and its echo lines.
    r.ConfereOrdem();
    r.ContaObservacao();

    // The echo of the call is its header and the first count line's fields.
    std::string linhaPrimeiro, qtdPrimeiro, lote, linha, qtd;
    for (int i = 0; i <= NumRegistros; ++i) {
        const InfoRegistro& tipo = e.TabelaRegistros[i];
        if (tipo.QtdOK <= 0) continue;
        if (i == indice) {
            ++info.QtdOK;
            continue;
        }
        if (lote.empty()) {
            linhaPrimeiro = "|9900|";
            qtdPrimeiro = Decimal(tipo.QtdOK);
            r.Formata(0, DescricaoDe(i).codigo, linhaPrimeiro);
            r.Formata(1, qtdPrimeiro, linhaPrimeiro);
            lote += linhaPrimeiro;
        } else {
            linha = "|9900|";
            qtd = Decimal(tipo.QtdOK);
            r.FormataSemEco(0, DescricaoDe(i).codigo, linha);
            r.FormataSemEco(1, qtd, linha);
            lote += linha;
        }
        lote += "\r\n";
        ++info.QtdOK;
    }
    lote += "|9900|9900|" + Decimal(int64_t{info.QtdOK} + 2) + "|\r\n";
    lote += "|9900|9990|1|\r\n|9900|9999|1|\r\n";
    ++info.QtdOK;

    // The lines go out as one unit: all of them or, when the write fails, none.
    if (!r.GravaLinha(lote)) {
        info.QtdOK = escritosAntes;
        ++info.QtdErros;
        return -1;
    }
    return 0;
}

// 9999: its line through the pipeline (its count filled in by GravaFechamento), then the
// final checks of the run.
int32_t Grava9999() {
    int32_t resultado = Grava<registro::R9999>();
    // A layout-9 run makes its own final checks (its 9999 line goes through RegistroLinha).
    if (Estado().Iniciado && LeiauteDaExecucao() == LeiauteExecucao::Um) VerificacoesFinais();
    return resultado;
}

}  // namespace rb
