// Block J: the financial statements (J001 to J800), the closing term and its signatories
// (J900, J930) and the block's close J990.
#include "Unit_Validacao_SPED/Registro.h"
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
void Regras(Registro& r) { Valida(r, 0, ValidaIND_DAD, "-2   Indicador de Movimento Inválido : "); }
}  // namespace rJ001

// ---- J005: header of one set of statements -------------------------------------------
namespace rJ005 {
// The period is not compared with the file's: statements may cover another period.
void Regras(Registro& r) {
    DataSPED(r, DT_INI, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    DataSPED(r, DT_FIN, "-3   Data Final Inválida (DDMMAAAA) : ");
    UmOuDois(r, ID_DEM, "-4   Identificação das Demonstrações Inválida : ");
}
}  // namespace rJ005

// ---- J100: one line of the balance sheet ---------------------------------------------
namespace rJ100 {
void Regras(Registro& r) {
    UmOuDois(r, IND_GRP_BAL, "-2   Indicador de grupo do balanço inválido: ");
    Indicador(r, IND_DC_BAL, "DC",
              "-3   Indicador da situação do saldo informado no campo anterior: D - Devedor; C - Credor. inválido ");
}
}  // namespace rJ100

// ---- J150: one line of the income statement ------------------------------------------
namespace rJ150 {
// Debit, revenue, positive subtotal or negative subtotal.
void Regras(Registro& r) {
    Indicador(r, IND_VL, "DRPN", "-2   Indicador da situação do valor Inválido : ");
}
}  // namespace rJ150

// ---- J900: closing term of the book --------------------------------------------------
namespace rJ900 {
// The term is written before the file's line count exists, so QTD_LIN is taken as the
// host passes it, or filled in by record 9999 when left blank; nor is the term compared
// with the opening term I030.
void Regras(Registro& r) {
    DataSPED(r, DT_INI_ESCR, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    DataSPED(r, DT_FIN_ESCR, "-3   Data Final Inválida (DDMMAAAA) : ");
}
}  // namespace rJ900

// ---- J930: one signatory of the book -------------------------------------------------
namespace rJ930 {
// A signatory without a CPF is accepted; the qualification codes are taken as passed.
void Regras(Registro& r) { ValidaSePreenchido(r, IDENT_CPF, ValidaCPF, "-2   CPF Inválido : "); }
}  // namespace rJ930

}  // namespace rb

