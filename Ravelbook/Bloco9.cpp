// Block 9: the opening 9001, the per-type counts of 9900, the block and file line counts
// of 9990 and 9999, and the final checks of the run.
#include "Ravelbook/Exporta.h"
#include "Unit_Validacao_SPED/QtdLin.h"
#include "Unit_Validacao_SPED/Verificacoes.h"

namespace rb {
namespace {

using namespace verifica;

namespace r9001 {
constexpr Campo campos[] = {
    {"IND_MOV", Tipo::Num, 1, "Indicador de movimento: 0- Bloco com dados informados; 1- Bloco sem dados informados:"},
};
void Testa(Registro& r) { Valida(r, 0, ValidaIND_MOV, "-2   Indicador de Movimento Inválido : "); }
constexpr Descricao d{.codigo = "9001", .campos = campos, .largura = 86,
    .unico = "-1   Só deve haver 1(um) Registro9001 no arquivo do SPED :: Função Registro9001 chamada mais de 1(uma) vez",
    .teste = Testa};
static_assert(DescricaoCoerente(d));
}  // namespace r9001

// One count line: the record type and how many of its lines the file holds.
namespace r9900 {
constexpr Campo campos[] = {
    {"REG_BLC", Tipo::Alfa, 4, "Registro que será totalizado no próximo campo:"},
    {"QTD_REG_BLC", Tipo::Num, 255, "Total de registros do tipo informado no campo anterior:"},
};
constexpr Descricao d{.codigo = "9900", .campos = campos, .largura = 56};
static_assert(DescricaoCoerente(d));
}  // namespace r9900

// Every line of the file is counted once in a written counter, except the 9999 line (not
// yet written when 9990 and 9999 count) and one line of each 9900 call (its own line is
// one more than its counter): hence the 2 added below.
namespace r9990 {
constexpr Campo campos[] = {
    {"QTD_LIN_9", Tipo::Num, 255, "Quantidade total de linhas do Bloco 9:"},
};
constexpr Descricao d{.codigo = "9990", .campos = campos, .largura = 38,
    .unico = "-1   Só deve haver 1(um) Registro9990 no arquivo do SPED : Função Registro9990 chamada mais de 1(uma) vez",
    .calculo = [] { return TotalBloco('9') + 2; }};
static_assert(DescricaoCoerente(d));
}  // namespace r9990

namespace r9999 {
constexpr Campo campos[] = {
    {"QTD_LIN", Tipo::Num, 255, "Quantidade total de linhas do arquivo digital:"},
};
int32_t LinhasArquivo() {
    int32_t total = 2;
    for (const InfoRegistro& e : Estado().TabelaRegistros) total += e.QtdOK;
    return total;
}
constexpr Descricao d{.codigo = "9999", .campos = campos, .largura = 46,
    .unico = "-1   Só deve haver 1(um) Registro9999 no arquivo do SPED : Função Registro9999 chamada mais de 1(uma) vez",
    .teste = ConfereQtdLin, .cabecalho = Cabecalho::Nenhum, .calculo = LinhasArquivo,
    .grava = GravaFechamento};
static_assert(DescricaoCoerente(d));
}  // namespace r9999

// Parent and child record types: a file must not hold fewer children than parents.
constexpr std::pair<std::string_view, std::string_view> PaisFilhos[] = {
    {"0150", "0180"}, {"I012", "I015"}, {"I050", "I051"}, {"I050", "I052"},
    {"I150", "I155"}, {"I200", "I250"}, {"I300", "I310"}, {"I350", "I355"},
    {"J005", "J100"}, {"J005", "J150"}, {"J005", "J800"}, {"J005", "J930"},
};

// The messages of the final checks are built by appends only: g++ 12 misreads
// "-" + std::string as an overlapping copy (-Wrestrict) once inlined into Registro9999.
void VerificaPaiFilho(std::string_view pai, std::string_view filho, int& numero) {
    const auto& tabela = Estado().TabelaRegistros;
    int32_t qPai = tabela[IndiceRegistro(pai)].QtdOK;
    int32_t qFilho = tabela[IndiceRegistro(filho)].QtdOK;
    if (qFilho >= qPai) return;
    std::string m = "-";
    m += Decimal(numero);
    m += "Deve haver 1 ou mais Registros";
    m += filho;
    m += " para cada Registro";
    m += pai;
    m += " - Total de Registros";
    m += pai;
    m += " = ";
    m += Decimal(qPai);
    m += " - Total de Registros";
    m += filho;
    m += " = ";
    m += Decimal(qFilho);
    Estado().ListaErros.push_back(std::move(m));
    ++numero;
}

// Reported as an error block of their own; they never reject a record or change a count.
void VerificacoesFinais() {
    EstadoSPED& e = Estado();
    for (int i = 0; i <= NumRegistros; ++i) {
        const InfoRegistro& r = e.TabelaRegistros[i];
        if (r.Obrigatorio && r.QtdOK == 0) {
            std::string m = "-";
            m += Decimal(i + 1);
            m += " Registro";
            m += r.Codigo;
            m += " obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo";
            e.ListaErros.push_back(std::move(m));
        }
    }
    int numero = 0;
    for (const auto& [pai, filho] : PaisFilhos) VerificaPaiFilho(pai, filho, numero);
    if (!e.ListaErros.empty()) GravaErros(nullptr);
}

int32_t Grava9900() {
    ZeraUltimo();
    if (!VerificaInicio()) return -1;
    EstadoSPED& e = Estado();
    e.ListaErros.clear();
    e.ListaObs.clear();
    InfoRegistro& info = e.TabelaRegistros[r9900::d.indice];
    const int32_t escritosAntes = info.QtdOK;
    if (QuebraSequencia(r9900::d.indice + 1)) e.ListaObs.emplace_back(ObsQuebra);
    if (!e.ListaObs.empty()) ++info.QtdObs;

    // The echo of the call is its header and the first count line's fields: that is what
    // goes to erro.txt with an observation.
    Registro primeiro(r9900::d);
    std::string linhaPrimeiro, qtdPrimeiro, lote, linha, qtd;
    for (const InfoRegistro& tipo : e.TabelaRegistros) {
        if (tipo.QtdOK <= 0) continue;
        if (&tipo == &info) {
            ++info.QtdOK;
            continue;
        }
        bool ehPrimeiro = lote.empty();
        std::string& l = ehPrimeiro ? linhaPrimeiro : linha;
        std::string& q = ehPrimeiro ? qtdPrimeiro : qtd;
        Registro outro(r9900::d, false);
        Registro& r = ehPrimeiro ? primeiro : outro;
        l = "|9900|";
        q = Decimal(tipo.QtdOK);
        r.Formata(0, tipo.Codigo, l);
        r.Formata(1, q, l);
        lote += l;
        lote += "\r\n";
        ++info.QtdOK;
    }
    lote += "|9900|9900|" + Decimal(int64_t{info.QtdOK} + 2) + "|\r\n";
    lote += "|9900|9990|1|\r\n|9900|9999|1|\r\n";
    ++info.QtdOK;

    // The lines go out as one unit: all of them or, when the write fails, none.
    if (!GravaLinhaSPED(lote, &primeiro)) {
        info.QtdOK = escritosAntes;
        ++info.QtdErros;
        return -1;
    }
    return 0;
}

}  // namespace
}  // namespace rb

using rb::Grava;
using rb::Protegido;

extern "C" {

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9001(const char* IND_MOV) {
    return Protegido([&] { return Grava(rb::r9001::d, IND_MOV); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9900(void) {
    return Protegido([] { return rb::Grava9900(); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9990(void) {
    return Protegido([] { return Grava(rb::r9990::d); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9999(void) {
    return Protegido([] {
        int32_t resultado = Grava(rb::r9999::d);
        if (rb::Estado().Iniciado) rb::VerificacoesFinais();
        return resultado;
    }, -1);
}

}  // extern "C"
