// Block J: the financial statements (J001 to J800), the closing term and its signatories
// (J900, J930) and the block's close J990.
#include "Ravelbook/Exporta.h"
#include "Unit_Validacao_SPED/Verificacoes.h"

namespace rb {

using namespace verifica;

namespace {
// A one-character code that must read as the number 1 or 2.
void UmOuDois(Registro& r, size_t i, std::string_view mensagem) {
    std::optional<int32_t> n = LeInteiro(r.texto(i));
    if (!n || (*n != 1 && *n != 2)) r.erro(mensagem, r.valor(i));
}
}  // namespace

// ---- J001: opening of block J --------------------------------------------------------
namespace rJ001 {
constexpr Campo campos[] = {
    {"IND_DAD", Tipo::Num, 1, "Indicador de movimento: 0- Bloco com dados informados;1- Bloco sem dados informados:"},
};
void Regras(Registro& r) { Valida(r, 0, ValidaIND_DAD, "-2   Indicador de Movimento Inválido : "); }
}  // namespace rJ001
constexpr Descricao registro::RJ001{.codigo = "J001", .ocorrencia = Ocorrencia::Uma,
    .obrigatorio = true, .pai = &registro::R0000, .campos = rJ001::campos, .largura = 85,
    .unico = "-1   Só deve haver 1(um) RegistroJ001 no arquivo do SPED :: Função RegistroJ001 chamada mais de 1(uma) vez",
    .regras = rJ001::Regras};

// ---- J005: header of one set of statements -------------------------------------------
namespace rJ005 {
enum { DT_INI, DT_FIN, ID_DEM, CAB_DEM };
constexpr Campo campos[] = {
    {"DT_INI", Tipo::Data, 8, "Data inicial das demonstrações contábeis:"},
    {"DT_FIN", Tipo::Data, 8, "Data final das demonstrações contábeis:"},
    {"ID_DEM", Tipo::Num, 1, "Identificação das demonstrações:"},
    {"CAB_DEM", Tipo::Alfa, 255, "Cabeçalho das demonstrações:"},
};
// The period is not compared with the file's: statements may cover another period.
void Regras(Registro& r) {
    DataSPED(r, DT_INI, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    DataSPED(r, DT_FIN, "-3   Data Final Inválida (DDMMAAAA) : ");
    UmOuDois(r, ID_DEM, "-4   Identificação das Demonstrações Inválida : ");
}
}  // namespace rJ005
constexpr Descricao registro::RJ005{.codigo = "J005", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RJ001, .campos = rJ005::campos, .largura = 62, .regras = rJ005::Regras};

// ---- J100: one line of the balance sheet ---------------------------------------------
namespace rJ100 {
enum { COD_AGL, NIVEL_AGL, IND_GRP_BAL, DESCR_COD_AGL, VL_CTA_AGL, IND_DC_BAL };
constexpr Campo campos[] = {
    {"COD_AGL", Tipo::Alfa, 255, "Cód. aglutinação contas, atribuído pelo empresário ou sociedade empresária:"},
    {"NIVEL_AGL", Tipo::Num, 255, "Nível Cód. aglutinação (mesmo conceito do plano de contas - Registro I050):"},
    {"IND_GRP_BAL", Tipo::Alfa, 1, "Indicador de grupo do balanço:1 - Ativo;2 - Passivo e Patrimônio Líquido;"},
    {"DESCR_COD_AGL", Tipo::Alfa, 255, "Descrição do Código de aglutinação:"},
    {"VL_CTA_AGL", Tipo::Valor, 255, "Vlr total Cód. aglutinação Balanço Patrimonial exerc. informado, período def. norma específica:"},
    {"IND_DC_BAL", Tipo::Alfa, 1, "Indicador da situação do saldo informado no campo anterior:D - Devedor;C - Credor:"},
};
void Regras(Registro& r) {
    UmOuDois(r, IND_GRP_BAL, "-2   Indicador de grupo do balanço inválido: ");
    Indicador(r, IND_DC_BAL, "DC",
              "-3   Indicador da situação do saldo informado no campo anterior: D - Devedor; C - Credor. inválido ");
}
}  // namespace rJ100
constexpr Descricao registro::RJ100{.codigo = "J100", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RJ005, .dependeDoPai = true, .campos = rJ100::campos, .largura = 96, .regras = rJ100::Regras};

// ---- J150: one line of the income statement ------------------------------------------
namespace rJ150 {
enum { COD_AGL, NIVEL_AGL, DESCR_COD_AGL, VL_CTA_AGL, IND_VL };
constexpr Campo campos[] = {
    {"COD_AGL", Tipo::Alfa, 255, "Código de aglutinação das contas, atribuído pelo empresário ou sociedade empresária:"},
    {"NIVEL_AGL", Tipo::Num, 255, "Nível do Código de aglutinação (mesmo conceito do plano de contas - Registro I050):"},
    {"DESCR_COD_AGL", Tipo::Alfa, 255, "Descrição do Código de aglutinação:"},
    {"VL_CTA_AGL", Tipo::Valor, 255, "Valor total do Código de aglutinação Demonstração do Resultado do Exercício período informado"},
    {"IND_VL", Tipo::Alfa, 1, "Indic. situação vlr informado campo anterior:"},
};
// Debit, revenue, positive subtotal or negative subtotal.
void Regras(Registro& r) {
    Indicador(r, IND_VL, "DRPN", "-2   Indicador da situação do valor Inválido : ");
}
}  // namespace rJ150
constexpr Descricao registro::RJ150{.codigo = "J150", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RJ005, .dependeDoPai = true, .campos = rJ150::campos, .largura = 95, .regras = rJ150::Regras};

// ---- J800: other information of the statements, as an RTF document -------------------
namespace rJ800 {
// The document has no maximum length: a real RTF statement note is rarely under 255
// characters, and cutting it would break the document's structure and lose the
// accountant's notes. It is still cleaned like any text field (leading blanks, control
// characters with the line breaks, "!" and "|" removed), so it stays on one line.
constexpr Campo campos[] = {
    {"ARQ_RTF", Tipo::Alfa, SemLimite, "Seqüência de bytes que representem um único  arquivo no formato RTF (Rich Text Format):"},
};
}  // namespace rJ800
constexpr Descricao registro::RJ800{.codigo = "J800", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RJ005, .dependeDoPai = true, .campos = rJ800::campos, .largura = 88, .marcaFinal = "J800FIM"};

// ---- J900: closing term of the book --------------------------------------------------
namespace rJ900 {
enum { NUM_ORD, NAT_LIVR, NOME, QTD_LIN, DT_INI_ESCR, DT_FIN_ESCR };
constexpr Campo campos[] = {
    {"NUM_ORD", Tipo::Num, 255, "Número de ordem do instrumento de escrituração:"},
    {"NAT_LIVR", Tipo::Alfa, 80, "Natureza do livro; finalidade a que se destinou o instrumento:"},
    {"NOME", Tipo::Alfa, 255, "Nome empresarial:"},
    {"QTD_LIN", Tipo::Num, 255, "Quantidade total de linhas do arquivo digital:"},
    {"DT_INI_ESCR", Tipo::Data, 8, "Data de inicio da escrituração:"},
    {"DT_FIN_ESCR", Tipo::Data, 8, "Data de término da escrituração:"},
};
// The term is written before the file's line count exists, so QTD_LIN is taken as the
// host passes it, or filled in by record 9999 when left blank; nor is the term compared
// with the opening term I030.
void Regras(Registro& r) {
    DataSPED(r, DT_INI_ESCR, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    DataSPED(r, DT_FIN_ESCR, "-3   Data Final Inválida (DDMMAAAA) : ");
}
}  // namespace rJ900
constexpr Descricao registro::RJ900{.codigo = "J900", .ocorrencia = Ocorrencia::Uma,
    .pai = &registro::RJ001, .campos = rJ900::campos, .largura = 63,
    .unico = "-1   Só deve haver 1(um) RegistroJ900 no arquivo do SPED :: Função RegistroJ900 chamada mais de 1(uma) vez",
    .regras = rJ900::Regras, .literal = "TERMO DE ENCERRAMENTO", .qtdLin = rJ900::QTD_LIN};

// ---- J930: one signatory of the book -------------------------------------------------
namespace rJ930 {
enum { IDENT_NOM, IDENT_CPF, IDENT_QUALIF, COD_ASSIN, IND_CRC };
constexpr Campo campos[] = {
    {"IDENT_NOM", Tipo::Alfa, 255, "Nome do signatário:"},
    {"IDENT_CPF", Tipo::Num, 11, "CPF:"},
    {"IDENT_QUALIF", Tipo::Alfa, 255, "Qualificação do assinante, conforme tabela do Departamento Nacional de Registro Comércio - DNRC:"},
    {"COD_ASSIN", Tipo::Alfa, 3, "Código qualificação assinante, conforme tabela Departamento Nacional Registro Comércio - DNRC:"},
    {"IND_CRC", Tipo::Alfa, 255, "Número de inscrição do contabilista no Conselho Regional de Contabilidade:"},
};
// A signatory without a CPF is accepted; the qualification codes are taken as passed.
void Regras(Registro& r) { ValidaSePreenchido(r, IDENT_CPF, ValidaCPF, "-2   CPF Inválido : "); }
}  // namespace rJ930
constexpr Descricao registro::RJ930{.codigo = "J930", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RJ900, .dependeDoPai = true, .campos = rJ930::campos, .largura = 97, .regras = rJ930::Regras};

// ---- J990: close of block J, its line count computed --------------------------------
namespace rJ990 {
constexpr Campo campos[] = {
    {"QTD_LIN_J", Tipo::Num, 255, "Quantidade total de linhas do Bloco J:"},
};
}  // namespace rJ990
constexpr Descricao registro::RJ990{.codigo = "J990", .ocorrencia = Ocorrencia::Uma,
    .obrigatorio = true, .pai = &registro::R0000, .campos = rJ990::campos, .largura = 38,
    .unico = "-1   Só deve haver 1(um) RegistroJ990 no arquivo do SPED : Função RegistroJ990 chamada mais de 1(uma) vez",
    .cabecalho = Cabecalho::SemBranco, .calculo = Calculo::LinhasDoBloco};

}  // namespace rb

using rb::Grava;
using rb::Protegido;

extern "C" {

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ001(const char* IND_DAD) {
    return Protegido([&] { return Grava<rb::registro::RJ001>(IND_DAD); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ005(const char* DT_INI, const char* DT_FIN,
    const char* ID_DEM, const char* CAB_DEM) {
    return Protegido([&] { return Grava<rb::registro::RJ005>(DT_INI, DT_FIN, ID_DEM, CAB_DEM); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ100(const char* COD_AGL, const char* NIVEL_AGL,
    const char* IND_GRP_BAL, const char* DESCR_COD_AGL, const char* VL_CTA_AGL,
    const char* IND_DC_BAL) {
    return Protegido([&] {
        return Grava<rb::registro::RJ100>(COD_AGL, NIVEL_AGL, IND_GRP_BAL, DESCR_COD_AGL, VL_CTA_AGL,
                     IND_DC_BAL);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ150(const char* COD_AGL, const char* NIVEL_AGL,
    const char* DESCR_COD_AGL, const char* VL_CTA_AGL, const char* IND_VL) {
    return Protegido([&] {
        return Grava<rb::registro::RJ150>(COD_AGL, NIVEL_AGL, DESCR_COD_AGL, VL_CTA_AGL, IND_VL);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ800(const char* ARQ_RTF) {
    return Protegido([&] { return Grava<rb::registro::RJ800>(ARQ_RTF); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ900(const char* NUM_ORD, const char* NAT_LIVR,
    const char* NOME, const char* QTD_LIN, const char* DT_INI_ESCR, const char* DT_FIN_ESCR) {
    return Protegido([&] {
        return Grava<rb::registro::RJ900>(NUM_ORD, NAT_LIVR, NOME, QTD_LIN, DT_INI_ESCR, DT_FIN_ESCR);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ930(const char* IDENT_NOM, const char* IDENT_CPF,
    const char* IDENT_QUALIF, const char* COD_ASSIN, const char* IND_CRC) {
    return Protegido([&] {
        return Grava<rb::registro::RJ930>(IDENT_NOM, IDENT_CPF, IDENT_QUALIF, COD_ASSIN, IND_CRC);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ990(void) {
    return Protegido([] { return Grava<rb::registro::RJ990>(); }, -1);
}

}  // extern "C"
