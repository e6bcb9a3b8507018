// Block 0: the opening record 0000, the identification records and the block's close.
#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Verificacoes.h"

namespace rb {

using namespace verifica;

// ---- 0000: opening of the file -------------------------------------------------------
namespace r0000 {
// The state registration is not tested: no state's rule is applied to it.
void Regras(Registro& r) {
    ValidaSePreenchido(r, CNPJ, ValidaCNPJ, "-2   CNPJ ou CPF Inválido : ");
    Valida(r, UF, ValidaUF, "-3   Unidade da Federação Inválida : ");
    DataSPED(r, DT_INI, "-5   Data Inicial Inválida (DDMMAAAA) : ");
    DataSPED(r, DT_FIN, "-6   Datta Final Inválida (DDMMAAAA) : ");
    Valida(r, COD_MUN, ValidaCod_Municipio, "-7   Código do município do domicílio fiscal Inválido : ");
    Preenchido(r, NOME, "-8   Nome Empresarial do Empresário ou Sociedade Empresária Inválido: Preenchimento Obrigatório");
    // A company without a special situation (the normal case) leaves the field empty.
    ValidaSePreenchido(r, IND_SIT_ESP, ValidaIND_SIT_ESP, "-9   Indicador de Situação Especial Inválido : ");
}
}  // namespace r0000

// ---- 0001: opening of block 0 --------------------------------------------------------
namespace r0001 {
void Regras(Registro& r) { Valida(r, 0, ValidaIND_MOV, "-2   Indicador de Movimento Inválido : "); }
}  // namespace r0001

// ---- 0007: the company in other institutions' registers ------------------------------
namespace r0007 {
void Regras(Registro& r) {
    Valida(r, 0, ValidaCOD_ENT_REF, "-2   Código da Instituição Responsável pela Administração do Cadastro Inválido : ");
}
}  // namespace r0007

// ---- 0020: decentralised bookkeeping -------------------------------------------------
namespace r0020 {
namespace {
bool CNPJouCPF(std::string_view v) { return ValidaCNPJ(v) || ValidaCPF(v); }
}  // namespace
void Regras(Registro& r) {
    ValidaSePreenchido(r, CNPJ, CNPJouCPF, "-2   CNPJ ou CPF Inválido : ");
    Valida(r, UF, ValidaUF, "-3   Unidade da Federação Inválida : ");
    Valida(r, COD_MUN, ValidaCod_Municipio, "-5   Código do município do domicílio fiscal Inválido : ");
    Valida(r, IND_DEC, ValidaIND_DEC, "-6   Indicador de Descentralização Inválido : ");
}
}  // namespace r0020

// ---- 0150: a participant -------------------------------------------------------------
namespace r0150 {
// A participant is a company (CNPJ), a person (CPF) or neither (a foreign one): each
// identifier that holds digits must pass its own check, and an empty one is accepted.
// The message shows the CNPJ field whichever of the two is at fault.
// A participant abroad (a country of the table other than Brazil) has no state and no
// municipality: the layout leaves both empty then, so an empty one (nothing but blanks or
// control characters, as passed) is not tested; one that is given is tested as usual.
void Regras(Registro& r) {
    bool cnpjRuim = !r.texto(CNPJ).empty() && !ValidaCNPJ(r.valor(CNPJ));
    bool cpfRuim = !r.texto(CPF).empty() && !ValidaCPF(r.valor(CPF));
    if (cnpjRuim || cpfRuim) r.erro("-2   CNPJ ou CPF Inválido : ", r.valor(CNPJ));
    const bool paisValido = ValidaCOD_PAIS(r.valor(COD_PAIS));
    const bool exterior = paisValido && !r.texto(COD_PAIS).empty() && !PaisBrasil(r.texto(COD_PAIS));
    auto dispensado = [&](size_t i) { return exterior && Apara(r.passado(i)).empty(); };
    if (!dispensado(UF)) Valida(r, UF, ValidaUF, "-3   Unidade da Federação Inválida : ");
    if (!dispensado(COD_MUN))
        Valida(r, COD_MUN, ValidaCod_Municipio, "-5   Código do município do domicílio fiscal Inválido : ");
    Preenchido(r, NOME, "-6   Nome do Contribuinte Inválido: Preenchimento Obrigatório");
    if (!paisValido)
        r.erro("-7   Código do país do participante, conforme a tabela do Banco Central do Brasil, inválido : ",
               r.valor(COD_PAIS));
}
}  // namespace r0150

// ---- 0180: relationship with the participant of the preceding 0150 -------------------
namespace r0180 {
// The end date is filled only once the relationship has ended: an ongoing one leaves it
// empty (or blank), and it is then neither tested nor written. A date that was given must
// be a real one.
void Regras(Registro& r) {
    DataSPED(r, DT_INI_REL, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    if (!Apara(r.passado(DT_FIN_REL)).empty())
        DataSPED(r, DT_FIN_REL, "-3   Data Final Inválida (DDMMAAAA) : ");
}
}  // namespace r0180

}  // namespace rb

