// Block I: the accounting book proper. Its opening and the identification of the book,
// the chart of accounts, the balances and the journal, the daily balances and the
// result closing, the auxiliary book's layout and lines, and the block's close.
//
// I155, I200, I250 and I310 are written once per account balance, entry and posting:
// a real book calls them millions of times, so they are descriptions and nothing more,
// and their tests only look at the formatted values the pipeline already holds.
#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Verificacoes.h"

namespace rb {

using namespace verifica;

// ---- I001: opening of block I --------------------------------------------------------
namespace rI001 {
void Regras(Registro& r) { Valida(r, 0, ValidaIND_MOV, "-2   Indicador de Movimento Inválido : "); }
}  // namespace rI001

// ---- I010: form of bookkeeping and layout version ------------------------------------
namespace rI010 {
// The layout version is the host's to give: written as passed, never supplied or tested.
void Regras(Registro& r) {
    Valida(r, IND_ESC, ValidaIND_ESC, "-2   Indicador da Forma de Escrituração Contábil Inválido : ");
}
}  // namespace rI010

// ---- I012: an auxiliary book associated with the journal -----------------------------
namespace rI012 {
void Regras(Registro& r) {
    Valida(r, TIPO_ESC, ValidaTIPO_ESC, "-2   Tipo de escrituração do livro  associado Inválido : ");
}
}  // namespace rI012

// ---- I030: opening term of the book --------------------------------------------------
// The term's constant field is written by the library, never taken from the host. The
// line count is the host's own figure for the finished file, written as given; left blank,
// the library fills it in at the end of the book (record 9999).
namespace rI030 {
// The conversion date exists only for a former simple partnership, so it is not tested.
// The municipality is checked before the company name.
void Regras(Registro& r) {
    ValidaSePreenchido(r, CNPJ, ValidaCNPJ, "-2   CNPJ Inválido : ");
    DataSPED(r, DT_ARQ, "-3   Data do Arquivamento dos Atos Constitutivos inválida (DDMMAAAA) : ");
    Preenchido(r, DESC_MUN, "-4   Nome do município inválido: preenchimento obrigatório");
    Preenchido(r, NOME, "-5   Nome Empresarial Inválido: Preenchimento Obrigatório");
}
}  // namespace rI030

// ---- I050: an account or group of accounts of the chart ------------------------------
// The level and the superior account are not related to earlier I050 lines.
namespace rI050 {
void Regras(Registro& r) {
    DataSPED(r, DT_ALT, "-2   Data da Inclusão/Alteração Inválida (DDMMAAAA) : ");
    Valida(r, COD_NAT, ValidaCOD_NAT, "-3   Código da Natureza da Conta/Grupo de Contas Inválido : ");
    Indicador(r, IND_CTA, "SA", "-4   Indicador do Tipo de Conta Inválido : ");
}
}  // namespace rI050

// ---- I100: a cost centre -------------------------------------------------------------
namespace rI100 {
void Regras(Registro& r) { DataSPED(r, DT_ALT, "-2   Data da Inclusão/Alteração Inválida (DDMMAAAA) : "); }
}  // namespace rI100

// ---- I150: a balance period ----------------------------------------------------------
// The two dates are not compared with each other nor with the file's period.
namespace rI150 {
void Regras(Registro& r) {
    DataSPED(r, DT_INI, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    DataSPED(r, DT_FIN, "-3   Data Final Inválida (DDMMAAAA) : ");
}
}  // namespace rI150

// ---- I155: balance of one account and cost centre in the period ----------------------
// Amounts keep only digits and the decimal comma (one written with a decimal point is
// refused); the side of a balance travels in its own indicator, so a leading "-" is
// dropped. The balances are not reconciled with the debits and credits.
namespace rI155 {
void Regras(Registro& r) {
    Indicador(r, IND_DC_INI, "DC", "-2   Indicador da Situação do Saldo Inicial Inválido : ");
    Indicador(r, IND_DC_FIN, "DC", "-3   Indicador da Situação do Saldo Final Inválido : ");
}
}  // namespace rI155

// ---- I200: a journal entry -----------------------------------------------------------
// The entry number's label is padded two columns wider than the others. Uniqueness of
// the number is the host's concern.
namespace rI200 {
void Regras(Registro& r) {
    DataSPED(r, DT_LCTO, "-2   Data do Lançamento Inválida (DDMMAAAA) : ");
    Indicador(r, IND_LCTO, "NE", "-3   Indicador do Tipo de Lançamento Inválido : ");
}
}  // namespace rI200

// ---- I250: one posting of the preceding entry ----------------------------------------
// Postings are not summed against the entry's value, and the history and participant
// codes are not looked up in earlier I075 and 0150 lines.
namespace rI250 {
void Regras(Registro& r) {
    Indicador(r, IND_DC, "DC", "-2   Indicador da Natureza da Partida Inválido : ");
}
}  // namespace rI250

// ---- I300: date of a daily trial balance ---------------------------------------------
namespace rI300 {
void Regras(Registro& r) { DataSPED(r, 0, "-2   Data do Balancete Inválida (DDMMAAAA) : "); }
}  // namespace rI300

// ---- I350: date on which the result was determined -----------------------------------
namespace rI350 {
void Regras(Registro& r) { DataSPED(r, 0, "-2   Data da Apuração do Resultado Inválida (DDMMAAAA) : "); }
}  // namespace rI350

// ---- I355: balance of a result account before the closing entry ----------------------
namespace rI355 {
void Regras(Registro& r) {
    Indicador(r, IND_DC, "DC", "-2   Indicador da Situação do Saldo Final Inválido : ");
}
}  // namespace rI355

// ---- I510: one field of the auxiliary book's layout ----------------------------------
// The field name is not checked for blanks or special characters beyond the cleaning,
// and the decimals are not related to the field's type.
namespace rI510 {
void Regras(Registro& r) { Indicador(r, TIPO_CAMPO, "NC", "-2   Tipo do Campo Inválido : "); }
}  // namespace rI510

}  // namespace rb

