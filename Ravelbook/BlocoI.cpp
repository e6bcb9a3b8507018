// Block I: the accounting book proper. Its opening and the identification of the book,
// the chart of accounts, the balances and the journal, the daily balances and the
// result closing, the auxiliary book's layout and lines, and the block's close.
//
// I155, I200, I250 and I310 are written once per account balance, entry and posting:
// a real book calls them millions of times, so they are descriptions and nothing more,
// and their tests only look at the formatted values the pipeline already holds.
#include "Ravelbook/Exporta.h"
#include "Unit_Validacao_SPED/Verificacoes.h"

namespace rb {

using namespace verifica;

// ---- I001: opening of block I --------------------------------------------------------
namespace rI001 {
constexpr Campo campos[] = {
    {"IND_MOV", Tipo::Num, 1, "Indicador de movimento: 0- Bloco com dados informados; 1- Bloco sem dados informados:"},
};
void Regras(Registro& r) { Valida(r, 0, ValidaIND_MOV, "-2   Indicador de Movimento Inválido : "); }
}  // namespace rI001
constexpr Descricao registro::RI001{.codigo = "I001", .ocorrencia = Ocorrencia::Uma,
    .obrigatorio = true, .pai = &registro::R0000, .campos = rI001::campos, .largura = 87,
    .unico = "-1   Só deve haver 1(um) RegistroI001 no arquivo do SPED Contábil :: Função RegistroI001 chamada mais de 1(uma) vez",
    .regras = rI001::Regras};

// ---- I010: form of bookkeeping and layout version ------------------------------------
namespace rI010 {
enum { IND_ESC, COD_VER_LC };
constexpr Campo campos[] = {
    {"IND_ESC", Tipo::Alfa, 1, "Indicador forma escrituração contábil:"},
    {"COD_VER_LC", Tipo::Alfa, 255, "Código da Versão do Leiaute Contábil (preencher com 1.00):"},
};
// The layout version is the host's to give: written as passed, never supplied or tested.
void Regras(Registro& r) {
    Valida(r, IND_ESC, ValidaIND_ESC, "-2   Indicador da Forma de Escrituração Contábil Inválido : ");
}
}  // namespace rI010
constexpr Descricao registro::RI010{.codigo = "I010", .ocorrencia = Ocorrencia::Uma,
    .pai = &registro::RI001, .campos = rI010::campos, .largura = 60,
    .unico = "-1   Só deve haver 1(um) RegistroI010 no arquivo do SPED Contábil :: Função RegistroI010 chamada mais de 1(uma) vez",
    .regras = rI010::Regras};

// ---- I012: an auxiliary book associated with the journal -----------------------------
namespace rI012 {
enum { NUM_ORD, NAT_LIVR, TIPO_ESC, COD_HASH_AUX };
constexpr Campo campos[] = {
    {"NUM_ORD", Tipo::Num, 255, "Número de ordem do instrumento associado:"},
    {"NAT_LIVR", Tipo::Alfa, 80, "Natureza do livro associado; finalidade a que se destina o instrumento:"},
    {"TIPO_ESC", Tipo::Num, 1, "Tipo de escrituração do livro  associado: 0 - digital (incluídos no Sped);1 - outros:"},
    {"COD_HASH_AUX", Tipo::Alfa, 40, "Código Hash do arquivo correspondente ao livro auxiliar utilizado na assinatura digital:"},
};
void Regras(Registro& r) {
    Valida(r, TIPO_ESC, ValidaTIPO_ESC, "-2   Tipo de escrituração do livro  associado Inválido : ");
}
}  // namespace rI012
constexpr Descricao registro::RI012{.codigo = "I012", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI012::campos, .largura = 89, .regras = rI012::Regras};

// ---- I015: account of a summarised journal that receives global entries --------------
namespace rI015 {
constexpr Campo campos[] = {
    {"COD_CTA_RES", Tipo::Alfa, 255, "Cód. conta analítica Livro Diário com Escrituração Resumida(R) que recebe lançamentos globais:"},
};
}  // namespace rI015
constexpr Descricao registro::RI015{.codigo = "I015", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI012, .dependeDoPai = true, .campos = rI015::campos, .largura = 95};

// ---- I020: definition of an additional field -----------------------------------------
// The data type is free text: not restricted to N or C.
namespace rI020 {
constexpr Campo campos[] = {
    {"REG_COD", Tipo::Alfa, 4, "Código do registro que recepciona o campo adicional:"},
    {"NUM_AD", Tipo::Num, 255, "Número seqüencial do campo adicional:"},
    {"CAMPO", Tipo::Alfa, 255, "Nome do campo adicional:"},
    {"DESCRICAO", Tipo::Alfa, 255, "Descrição do campo adicional:"},
    {"TIPO", Tipo::Alfa, 255, "Indicação do tipo de dado (N: numérico; C: caractere):"},
};
}  // namespace rI020
constexpr Descricao registro::RI020{.codigo = "I020", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI020::campos, .largura = 55};

// ---- I030: opening term of the book --------------------------------------------------
// The term's constant field is written by the library, never taken from the host. The
// line count is the host's own figure for the finished file, written as given; left blank,
// the library fills it in at the end of the book (record 9999).
namespace rI030 {
enum { NUM_ORD, NAT_LIVR, QTD_LIN, NOME, NIRE, CNPJ, DT_ARQ, DT_ARQ_CONV, DESC_MUN };
constexpr Campo campos[] = {
    {"NUM_ORD", Tipo::Num, 255, "Número de ordem do instrumento de escrituração:"},
    {"NAT_LIVR", Tipo::Alfa, 80, "Natureza do livro; finalidade a que se destina o instrumento:"},
    {"QTD_LIN", Tipo::Num, 255, "Quantidade total de linhas do arquivo digital:"},
    {"NOME", Tipo::Alfa, 255, "Nome empresarial:"},
    {"NIRE", Tipo::Num, 11, "Número de Identificação do Registro de Empresas da Junta Comercial:"},
    {"CNPJ", Tipo::Num, 14, "Número de inscrição no CNPJ :"},
    {"DT_ARQ", Tipo::Data, 8, "Data do arquivamento dos atos constitutivos:"},
    {"DT_ARQ_CONV", Tipo::Data, 8, "Data de arquivamento do ato de conversão de sociedade simples em sociedade empresária:"},
    {"DESC_MUN", Tipo::Alfa, 255, "Município:"},
};
// The conversion date exists only for a former simple partnership, so it is not tested.
// The municipality is checked before the company name.
void Regras(Registro& r) {
    ValidaSePreenchido(r, CNPJ, ValidaCNPJ, "-2   CNPJ Inválido : ");
    DataSPED(r, DT_ARQ, "-3   Data do Arquivamento dos Atos Constitutivos inválida (DDMMAAAA) : ");
    Preenchido(r, DESC_MUN, "-4   Nome do município inválido: preenchimento obrigatório");
    Preenchido(r, NOME, "-5   Nome Empresarial Inválido: Preenchimento Obrigatório");
}
}  // namespace rI030
constexpr Descricao registro::RI030{.codigo = "I030", .ocorrencia = Ocorrencia::Uma,
    .pai = &registro::RI010, .campos = rI030::campos, .largura = 87,
    .unico = "-1   Só deve haver 1(um) RegistroI030 no arquivo do SPED Contábil :: Função RegistroI030 chamada mais de 1(uma) vez",
    .regras = rI030::Regras, .literal = "TERMO DE ABERTURA", .qtdLin = rI030::QTD_LIN};

// ---- I050: an account or group of accounts of the chart ------------------------------
// The level and the superior account are not related to earlier I050 lines.
namespace rI050 {
enum { DT_ALT, COD_NAT, IND_CTA, NIVEL, COD_CTA, COD_CTA_SUP, CTA };
constexpr Campo campos[] = {
    {"DT_ALT", Tipo::Data, 8, "Data da inclusão/alteração:"},
    {"COD_NAT", Tipo::Alfa, 2, "Código da natureza da conta/grupo de contas, conforme tabela publicada pelo Sped:"},
    {"IND_CTA", Tipo::Alfa, 1, "Indicador do tipo de conta:S - Sintética (grupo de contas);A - Analítica (conta):"},
    {"NIVEL", Tipo::Num, 255, "Nível da conta analítica/grupo de contas:"},
    {"COD_CTA", Tipo::Alfa, 255, "Código da conta analítica/grupo de contas:"},
    {"COD_CTA_SUP", Tipo::Alfa, 255, "Código da conta sintética /grupo de contas de nível imediatamente superior:"},
    {"CTA", Tipo::Alfa, 255, "Nome da conta analítica/grupo de contas:"},
};
void Regras(Registro& r) {
    DataSPED(r, DT_ALT, "-2   Data da Inclusão/Alteração Inválida (DDMMAAAA) : ");
    Valida(r, COD_NAT, ValidaCOD_NAT, "-3   Código da Natureza da Conta/Grupo de Contas Inválido : ");
    Indicador(r, IND_CTA, "SA", "-4   Indicador do Tipo de Conta Inválido : ");
}
}  // namespace rI050
constexpr Descricao registro::RI050{.codigo = "I050", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI050::campos, .largura = 82, .regras = rI050::Regras};

// ---- I051: referential account of the preceding I050 ---------------------------------
// The institution code is taken as given: any two characters are accepted here.
namespace rI051 {
constexpr Campo campos[] = {
    {"COD_ENT_REF", Tipo::Alfa, 2, "Código da instituição responsável pela manutenção do plano de contas referencial:"},
    {"COD_CCUS", Tipo::Alfa, 255, "Código do centro de custo:"},
    {"COD_CTA_REF", Tipo::Alfa, 255, "Cód. conta acordo com plano contas ref., conf. tab. pub. pelos órgãos indic. campo 02 COD_ENT_REF:"},
};
}  // namespace rI051
constexpr Descricao registro::RI051{.codigo = "I051", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI050, .dependeDoPai = true, .campos = rI051::campos, .largura = 99};

// ---- I052: aggregation code of the preceding I050 for the statements of block J ------
namespace rI052 {
constexpr Campo campos[] = {
    {"COD_CCUS", Tipo::Alfa, 255, "Código do centro de custo:"},
    {"COD_AGL", Tipo::Alfa, 255, "Cód. aglutinação utiliz. Bal. Patrimonial e Demonst. Result. Exerc. Bloco J(somente contas analíticas):"},
};
}  // namespace rI052
constexpr Descricao registro::RI052{.codigo = "I052", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI050, .dependeDoPai = true, .campos = rI052::campos, .largura = 104};

// ---- I075: a standard history ---------------------------------------------------------
namespace rI075 {
constexpr Campo campos[] = {
    {"COD_HIST", Tipo::Alfa, 255, "Código do histórico padronizado:"},
    {"DESCR_HIST", Tipo::Alfa, 255, "Descrição do histórico padronizado:"},
};
}  // namespace rI075
constexpr Descricao registro::RI075{.codigo = "I075", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI075::campos, .largura = 36};

// ---- I100: a cost centre -------------------------------------------------------------
namespace rI100 {
enum { DT_ALT, COD_CCUS, CCUS };
constexpr Campo campos[] = {
    {"DT_ALT", Tipo::Data, 8, "Data da inclusão/alteração:"},
    {"COD_CCUS", Tipo::Alfa, 255, "Código do centro de custos:"},
    {"CCUS", Tipo::Alfa, 255, "Nome do centro de custos:"},
};
void Regras(Registro& r) { DataSPED(r, DT_ALT, "-2   Data da Inclusão/Alteração Inválida (DDMMAAAA) : "); }
}  // namespace rI100
constexpr Descricao registro::RI100{.codigo = "I100", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI100::campos, .largura = 28, .regras = rI100::Regras};

// ---- I150: a balance period ----------------------------------------------------------
// The two dates are not compared with each other nor with the file's period.
namespace rI150 {
enum { DT_INI, DT_FIN };
constexpr Campo campos[] = {
    {"DT_INI", Tipo::Data, 8, "Data de início do período:"},
    {"DT_FIN", Tipo::Data, 8, "Data de fim do período:"},
};
void Regras(Registro& r) {
    DataSPED(r, DT_INI, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    DataSPED(r, DT_FIN, "-3   Data Final Inválida (DDMMAAAA) : ");
}
}  // namespace rI150
constexpr Descricao registro::RI150{.codigo = "I150", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI150::campos, .largura = 27, .regras = rI150::Regras};

// ---- I151: digital signature of a file of entry sheets -------------------------------
namespace rI151 {
constexpr Campo campos[] = {
    {"ASSIN_DIG", Tipo::Alfa, 255, "Transcrição da assinatura digital utilizada no arquivo contendo o conjunto de fichas de lançamento"},
};
}  // namespace rI151
constexpr Descricao registro::RI151{.codigo = "I151", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI150, .dependeDoPai = true, .campos = rI151::campos, .largura = 99};

// ---- I155: balance of one account and cost centre in the period ----------------------
// Amounts keep only digits and the decimal comma (one written with a decimal point is
// refused); the side of a balance travels in its own indicator, so a leading "-" is
// dropped. The balances are not reconciled with the debits and credits.
namespace rI155 {
enum { COD_CTA, COD_CCUS, VL_SLD_INI, IND_DC_INI, VL_DEB, VL_CRED, VL_SLD_FIN, IND_DC_FIN };
constexpr Campo campos[] = {
    {"COD_CTA", Tipo::Alfa, 255, "Código da conta analítica:"},
    {"COD_CCUS", Tipo::Alfa, 255, "Código do centro de custos:"},
    {"VL_SLD_INI", Tipo::Valor, 255, "Valor do saldo inicial do período:"},
    {"IND_DC_INI", Tipo::Alfa, 1, "Indicador da situação do saldo inicial:D - Devedor;C - Credor:"},
    {"VL_DEB", Tipo::Valor, 255, "Valor total dos débitos no período:"},
    {"VL_CRED", Tipo::Valor, 255, "Valor total dos créditos no período:"},
    {"VL_SLD_FIN", Tipo::Valor, 255, "Valor do saldo final do período:"},
    {"IND_DC_FIN", Tipo::Alfa, 1, "Indicador da situação do saldo final:D - Devedor;C - Credor:"},
};
void Regras(Registro& r) {
    Indicador(r, IND_DC_INI, "DC", "-2   Indicador da Situação do Saldo Inicial Inválido : ");
    Indicador(r, IND_DC_FIN, "DC", "-3   Indicador da Situação do Saldo Final Inválido : ");
}
}  // namespace rI155
constexpr Descricao registro::RI155{.codigo = "I155", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI150, .dependeDoPai = true, .campos = rI155::campos, .largura = 63, .regras = rI155::Regras};

// ---- I200: a journal entry -----------------------------------------------------------
// The entry number's label is padded two columns wider than the others. Uniqueness of
// the number is the host's concern.
namespace rI200 {
enum { NUM_LCTO, DT_LCTO, VL_LCTO, IND_LCTO };
constexpr Campo campos[] = {
    {"NUM_LCTO", Tipo::Alfa, 255, "Número ou Código de identificação única do lançamento contábil:", 104},
    {"DT_LCTO", Tipo::Data, 8, "Data do lançamento:"},
    {"VL_LCTO", Tipo::Valor, 255, "Valor do lançamento:"},
    {"IND_LCTO", Tipo::Alfa, 1, "Indic. tipo lançamento: N - Lançamento normal; E - Lançamento de encerramento de contas de resultado:"},
};
void Regras(Registro& r) {
    DataSPED(r, DT_LCTO, "-2   Data do Lançamento Inválida (DDMMAAAA) : ");
    Indicador(r, IND_LCTO, "NE", "-3   Indicador do Tipo de Lançamento Inválido : ");
}
}  // namespace rI200
constexpr Descricao registro::RI200{.codigo = "I200", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI200::campos, .largura = 102, .regras = rI200::Regras};

// ---- I250: one posting of the preceding entry ----------------------------------------
// Postings are not summed against the entry's value, and the history and participant
// codes are not looked up in earlier I075 and 0150 lines.
namespace rI250 {
enum { COD_CTA, COD_CCUS, VL_DC, IND_DC, NUM_ARQ, COD_HIST_PAD, HIST, COD_PART };
constexpr Campo campos[] = {
    {"COD_CTA", Tipo::Alfa, 255, "Código da conta analítica debitada/creditada:"},
    {"COD_CCUS", Tipo::Alfa, 255, "Código do centro de custos:"},
    {"VL_DC", Tipo::Valor, 255, "Valor da partida:"},
    {"IND_DC", Tipo::Alfa, 1, "Indicador da natureza da partida: D - Débito;C - Crédito:"},
    {"NUM_ARQ", Tipo::Alfa, 255, "Número, Código ou caminho de localização dos documentos arquivados:"},
    {"COD_HIST_PAD", Tipo::Alfa, 255, "Código do histórico padrão, conforme tabela I075:"},
    {"HIST", Tipo::Alfa, 255, "Histórico completo da partida ou histórico complementar:"},
    {"COD_PART", Tipo::Alfa, 255, "Cód. ident. partic. partida conf. tab. 0150 (preencher somente quando ident. tipo part. reg. 0180):"},
};
void Regras(Registro& r) {
    Indicador(r, IND_DC, "DC", "-2   Indicador da Natureza da Partida Inválido : ");
}
}  // namespace rI250
constexpr Descricao registro::RI250{.codigo = "I250", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI200, .dependeDoPai = true, .campos = rI250::campos, .largura = 100, .regras = rI250::Regras};

// ---- I300: date of a daily trial balance ---------------------------------------------
namespace rI300 {
constexpr Campo campos[] = {
    {"DT_BCTE", Tipo::Data, 8, "Data do balancete:"},
};
void Regras(Registro& r) { DataSPED(r, 0, "-2   Data do Balancete Inválida (DDMMAAAA) : "); }
}  // namespace rI300
constexpr Descricao registro::RI300{.codigo = "I300", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI300::campos, .largura = 19, .regras = rI300::Regras};

// ---- I310: the day's debits and credits of one account -------------------------------
namespace rI310 {
constexpr Campo campos[] = {
    {"COD_CTA", Tipo::Alfa, 255, "Código da conta analítica debitada/creditada:"},
    {"COD_CCUS", Tipo::Alfa, 255, "Código do centro de custos:"},
    {"VAL_DEBD", Tipo::Valor, 255, "Total dos débitos do dia:"},
    {"VAL_CREDD", Tipo::Valor, 255, "Total dos créditos do dia:"},
};
}  // namespace rI310
constexpr Descricao registro::RI310{.codigo = "I310", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI300, .dependeDoPai = true, .campos = rI310::campos, .largura = 46};

// ---- I350: date on which the result was determined -----------------------------------
namespace rI350 {
constexpr Campo campos[] = {
    {"DT_RES", Tipo::Data, 8, "Data da apuração do resultado:"},
};
void Regras(Registro& r) { DataSPED(r, 0, "-2   Data da Apuração do Resultado Inválida (DDMMAAAA) : "); }
}  // namespace rI350
constexpr Descricao registro::RI350{.codigo = "I350", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI350::campos, .largura = 31, .regras = rI350::Regras};

// ---- I355: balance of a result account before the closing entry ----------------------
namespace rI355 {
enum { COD_CTA, COD_CCUS, VL_CTA, IND_DC };
constexpr Campo campos[] = {
    {"COD_CTA", Tipo::Alfa, 255, "Código da conta analítica de resultado:"},
    {"COD_CCUS", Tipo::Alfa, 255, "Código do centro de custos:"},
    {"VL_CTA", Tipo::Valor, 255, "Valor do saldo final antes do lançamento de encerramento:"},
    {"IND_DC", Tipo::Alfa, 1, "Indicador da situação do saldo final:D - Devedor;C - Credor:"},
};
void Regras(Registro& r) {
    Indicador(r, IND_DC, "DC", "-2   Indicador da Situação do Saldo Final Inválido : ");
}
}  // namespace rI355
constexpr Descricao registro::RI355{.codigo = "I355", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::RI350, .dependeDoPai = true, .campos = rI355::campos, .largura = 66, .regras = rI355::Regras};

// ---- I500: print parameters of the auxiliary book ------------------------------------
namespace rI500 {
constexpr Campo campos[] = {
    {"TAM_FONTE", Tipo::Num, 2, "Tamanho da fonte:"},
};
}  // namespace rI500
constexpr Descricao registro::RI500{.codigo = "I500", .ocorrencia = Ocorrencia::Uma,
    .pai = &registro::RI010, .campos = rI500::campos, .largura = 18,
    .unico = "-1   Só deve haver 1(um) RegistroI500 no arquivo do SPED :: Função RegistroI500 chamada mais de 1(uma) vez"};

// ---- I510: one field of the auxiliary book's layout ----------------------------------
// The field name is not checked for blanks or special characters beyond the cleaning,
// and the decimals are not related to the field's type.
namespace rI510 {
enum { NM_CAMPO, DESC_CAMPO, TIPO_CAMPO, TAM_CAMPO, DEC_CAMPO, COL_CAMPO };
constexpr Campo campos[] = {
    {"NM_CAMPO", Tipo::Alfa, 16, "Nome do campo, sem espaços em branco ou caractere especial:"},
    {"DESC_CAMPO", Tipo::Alfa, 50, "Descrição do campo que será utilizado na visualização do Livro Auxiliar:"},
    {"TIPO_CAMPO", Tipo::Alfa, 1, "Tipo do campo: \"N\" - numérico; \"C\" - caractere:"},
    {"TAM_CAMPO", Tipo::Num, 3, "Tamanho do campo:"},
    {"DEC_CAMPO", Tipo::Num, 2, "Quantidade de casas decimais para campos tipo \"N\":"},
    {"COL_CAMPO", Tipo::Num, 3, "Largura da coluna no relatório  (em quantidade de caracteres):"},
};
void Regras(Registro& r) { Indicador(r, TIPO_CAMPO, "NC", "-2   Tipo do Campo Inválido : "); }
}  // namespace rI510
constexpr Descricao registro::RI510{.codigo = "I510", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI510::campos, .largura = 73, .regras = rI510::Regras};

// ---- I550 and I555: detail and total lines of the auxiliary book ---------------------
// The host joins the fields that its I510 lines define, separators included (the final
// "|" too), into one text written as passed: no cleaning, no cut, no echo line. Only the
// line breaks are left out, so that a text can never split the record's line.
namespace rI550 {
constexpr Campo campos[] = {
    {"RZ_CONT", Tipo::Bruto, SemLimite, ""},
};
}  // namespace rI550
constexpr Descricao registro::RI550{.codigo = "I550", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI010, .campos = rI550::campos};

namespace rI555 {
constexpr Campo campos[] = {
    {"RZ_CONT_TOT", Tipo::Bruto, SemLimite, ""},
};
}  // namespace rI555
constexpr Descricao registro::RI555{.codigo = "I555", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::RI550, .dependeDoPai = true, .campos = rI555::campos};

// ---- I990: close of block I, its line count computed ---------------------------------
// One for the closing line itself plus every block I line written so far: rejected
// records are not in the file and so not counted.
namespace rI990 {
constexpr Campo campos[] = {
    {"QTD_LIN_I", Tipo::Num, 255, "Quantidade total de linhas do Bloco I:"},
};
}  // namespace rI990
constexpr Descricao registro::RI990{.codigo = "I990", .ocorrencia = Ocorrencia::Uma,
    .obrigatorio = true, .pai = &registro::R0000, .campos = rI990::campos, .largura = 38,
    .unico = "-1   Só deve haver 1(um) RegistroI990 no arquivo do SPED : Função RegistroI990 chamada mais de 1(uma) vez",
    .cabecalho = Cabecalho::SemBranco, .calculo = Calculo::LinhasDoBloco};

}  // namespace rb

using rb::Grava;
using rb::Protegido;

extern "C" {

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI001(const char* IND_MOV) {
    return Protegido([&] { return Grava<rb::registro::RI001>(IND_MOV); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI010(const char* IND_ESC, const char* COD_VER_LC) {
    return Protegido([&] { return Grava<rb::registro::RI010>(IND_ESC, COD_VER_LC); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI012(const char* NUM_ORD, const char* NAT_LIVR,
    const char* TIPO_ESC, const char* COD_HASH_AUX) {
    return Protegido([&] { return Grava<rb::registro::RI012>(NUM_ORD, NAT_LIVR, TIPO_ESC, COD_HASH_AUX); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI015(const char* COD_CTA_RES) {
    return Protegido([&] { return Grava<rb::registro::RI015>(COD_CTA_RES); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI020(const char* REG_COD, const char* NUM_AD,
    const char* CAMPO, const char* DESCRICAO, const char* TIPO) {
    return Protegido([&] { return Grava<rb::registro::RI020>(REG_COD, NUM_AD, CAMPO, DESCRICAO, TIPO); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI030(const char* NUM_ORD, const char* NAT_LIVR,
    const char* QTD_LIN, const char* NOME, const char* NIRE, const char* CNPJ,
    const char* DT_ARQ, const char* DT_ARQ_CONV, const char* DESC_MUN) {
    return Protegido([&] {
        return Grava<rb::registro::RI030>(NUM_ORD, NAT_LIVR, QTD_LIN, NOME, NIRE, CNPJ, DT_ARQ,
                     DT_ARQ_CONV, DESC_MUN);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI050(const char* DT_ALT, const char* COD_NAT,
    const char* IND_CTA, const char* NIVEL, const char* COD_CTA, const char* COD_CTA_SUP,
    const char* CTA) {
    return Protegido([&] {
        return Grava<rb::registro::RI050>(DT_ALT, COD_NAT, IND_CTA, NIVEL, COD_CTA, COD_CTA_SUP, CTA);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI051(const char* COD_ENT_REF, const char* COD_CCUS,
    const char* COD_CTA_REF) {
    return Protegido([&] { return Grava<rb::registro::RI051>(COD_ENT_REF, COD_CCUS, COD_CTA_REF); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI052(const char* COD_CCUS, const char* COD_AGL) {
    return Protegido([&] { return Grava<rb::registro::RI052>(COD_CCUS, COD_AGL); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI075(const char* COD_HIST, const char* DESCR_HIST) {
    return Protegido([&] { return Grava<rb::registro::RI075>(COD_HIST, DESCR_HIST); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI100(const char* DT_ALT, const char* COD_CCUS,
    const char* CCUS) {
    return Protegido([&] { return Grava<rb::registro::RI100>(DT_ALT, COD_CCUS, CCUS); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI150(const char* DT_INI, const char* DT_FIN) {
    return Protegido([&] { return Grava<rb::registro::RI150>(DT_INI, DT_FIN); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI151(const char* ASSIN_DIG) {
    return Protegido([&] { return Grava<rb::registro::RI151>(ASSIN_DIG); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI155(const char* COD_CTA, const char* COD_CCUS,
    const char* VL_SLD_INI, const char* IND_DC_INI, const char* VL_DEB, const char* VL_CRED,
    const char* VL_SLD_FIN, const char* IND_DC_FIN) {
    return Protegido([&] {
        return Grava<rb::registro::RI155>(COD_CTA, COD_CCUS, VL_SLD_INI, IND_DC_INI, VL_DEB, VL_CRED,
                     VL_SLD_FIN, IND_DC_FIN);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI200(const char* NUM_LCTO, const char* DT_LCTO,
    const char* VL_LCTO, const char* IND_LCTO) {
    return Protegido([&] { return Grava<rb::registro::RI200>(NUM_LCTO, DT_LCTO, VL_LCTO, IND_LCTO); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI250(const char* COD_CTA, const char* COD_CCUS,
    const char* VL_DC, const char* IND_DC, const char* NUM_ARQ, const char* COD_HIST_PAD,
    const char* HIST, const char* COD_PART) {
    return Protegido([&] {
        return Grava<rb::registro::RI250>(COD_CTA, COD_CCUS, VL_DC, IND_DC, NUM_ARQ, COD_HIST_PAD,
                     HIST, COD_PART);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI300(const char* DT_BCTE) {
    return Protegido([&] { return Grava<rb::registro::RI300>(DT_BCTE); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI310(const char* COD_CTA, const char* COD_CCUS,
    const char* VAL_DEBD, const char* VAL_CREDD) {
    return Protegido([&] { return Grava<rb::registro::RI310>(COD_CTA, COD_CCUS, VAL_DEBD, VAL_CREDD); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI350(const char* DT_RES) {
    return Protegido([&] { return Grava<rb::registro::RI350>(DT_RES); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI355(const char* COD_CTA, const char* COD_CCUS,
    const char* VL_CTA, const char* IND_DC) {
    return Protegido([&] { return Grava<rb::registro::RI355>(COD_CTA, COD_CCUS, VL_CTA, IND_DC); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI500(const char* TAM_FONTE) {
    return Protegido([&] { return Grava<rb::registro::RI500>(TAM_FONTE); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI510(const char* NM_CAMPO, const char* DESC_CAMPO,
    const char* TIPO_CAMPO, const char* TAM_CAMPO, const char* DEC_CAMPO, const char* COL_CAMPO) {
    return Protegido([&] {
        return Grava<rb::registro::RI510>(NM_CAMPO, DESC_CAMPO, TIPO_CAMPO, TAM_CAMPO, DEC_CAMPO, COL_CAMPO);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI550(const char* RZ_CONT) {
    return Protegido([&] { return Grava<rb::registro::RI550>(RZ_CONT); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI555(const char* RZ_CONT_TOT) {
    return Protegido([&] { return Grava<rb::registro::RI555>(RZ_CONT_TOT); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI990(void) {
    return Protegido([] { return Grava<rb::registro::RI990>(); }, -1);
}

}  // extern "C"
