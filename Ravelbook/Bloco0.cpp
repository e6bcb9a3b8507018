// Block 0: the opening record 0000, the identification records and the block's close.
#include "Ravelbook/Exporta.h"
#include "Unit_Validacao_SPED/Verificacoes.h"

namespace rb {

using namespace verifica;

// ---- 0000: opening of the file -------------------------------------------------------
namespace r0000 {
enum { DT_INI, DT_FIN, NOME, CNPJ, UF, IE, COD_MUN, IM, IND_SIT_ESP };
constexpr Campo campos[] = {
    {"DT_INI", Tipo::Data, 8, "Data inicial das informações contidas no arquivo:"},
    {"DT_FIN", Tipo::Data, 8, "Data final das informações contidas no arquivo:"},
    {"NOME", Tipo::Alfa, 255, "Nome empresarial do empresário ou sociedade empresária:"},
    {"CNPJ", Tipo::Num, 14, "Número de inscrição do empresário ou sociedade empresária no CNPJ:"},
    {"UF", Tipo::Alfa, 2, "Sigla da unidade da federação do empresário ou sociedade empresária:"},
    {"IE", Tipo::Alfa, 255, "Inscrição Estadual do empresário ou sociedade empresária:"},
    {"COD_MUN", Tipo::Num, 7, "Cód. município domicílio fiscal empresário ou sociedade empresária, (tabela do IBGE)"},
    {"IM", Tipo::Alfa, 255, "Inscrição Municipal do empresário ou sociedade empresária:"},
    {"IND_SIT_ESP", Tipo::Num, 1, "Indicador de situação especial (conforme tabela publicada pelo Sped):"},
};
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
constexpr Descricao registro::R0000{.codigo = "0000", .ocorrencia = Ocorrencia::Uma,
    .obrigatorio = true, .campos = r0000::campos, .largura = 85,
    .unico = "-1   Só deve haver 1(um) Registro0000 no arquivo do SPED Contábil :: Função Registro0000 chamada mais de 1(uma) vez",
    .regras = r0000::Regras, .literal = "LECD"};

// ---- 0001: opening of block 0 --------------------------------------------------------
namespace r0001 {
constexpr Campo campos[] = {
    {"IND_MOV", Tipo::Num, 1, "Indicador de movimento: 0- Bloco com dados informados; 1- Bloco sem dados informados:"},
};
void Regras(Registro& r) { Valida(r, 0, ValidaIND_MOV, "-2   Indicador de Movimento Inválido : "); }
}  // namespace r0001
constexpr Descricao registro::R0001{.codigo = "0001", .ocorrencia = Ocorrencia::Uma,
    .obrigatorio = true, .pai = &registro::R0000, .campos = r0001::campos, .largura = 86,
    .unico = "-1   Só deve haver 1(um) Registro0001 no arquivo do SPED Contábil : Função Registro0001 chamada mais de 1(uma) vez",
    .regras = r0001::Regras};

// ---- 0007: the company in other institutions' registers ------------------------------
namespace r0007 {
constexpr Campo campos[] = {
    {"COD_ENT_REF", Tipo::Alfa, 255, "Código instituição responsável administração do cadastro (conforme tabela publicada pelo Sped):"},
    {"COD_INSCR", Tipo::Alfa, 255, "Código cadastral do empresário ou sociedade empresária na instituição identificada no campo 02:"},
};
void Regras(Registro& r) {
    Valida(r, 0, ValidaCOD_ENT_REF, "-2   Código da Instituição Responsável pela Administração do Cadastro Inválido : ");
}
}  // namespace r0007
constexpr Descricao registro::R0007{.codigo = "0007", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::R0001, .campos = r0007::campos, .largura = 98, .regras = r0007::Regras};

// ---- 0020: decentralised bookkeeping -------------------------------------------------
namespace r0020 {
enum { IND_DEC, CNPJ, UF, IE, COD_MUN, IM, NIRE };
constexpr Campo campos[] = {
    {"IND_DEC", Tipo::Num, 1, "Indicador de descentralização:0 - escrituração da matriz;1 - escrituração  da filial:"},
    {"CNPJ", Tipo::Num, 14, "Número de inscrição do empresário ou sociedade empresária no CNPJ da matriz ou da filial:"},
    {"UF", Tipo::Alfa, 2, "Sigla da unidade da federação da matriz ou da filial:"},
    {"IE", Tipo::Alfa, 255, "Inscrição estadual da  matriz ou da filial:"},
    {"COD_MUN", Tipo::Num, 7, "Código do município do domicílio da matriz ou da filial:"},
    {"IM", Tipo::Alfa, 255, "Número de Inscrição Municipal da matriz ou da filial:"},
    {"NIRE", Tipo::Num, 11, "Número de Identificação do Registro de Empresas da matriz ou da filial na Junta Comercial:"},
};
bool CNPJouCPF(std::string_view v) { return ValidaCNPJ(v) || ValidaCPF(v); }
void Regras(Registro& r) {
    ValidaSePreenchido(r, CNPJ, CNPJouCPF, "-2   CNPJ ou CPF Inválido : ");
    Valida(r, UF, ValidaUF, "-3   Unidade da Federação Inválida : ");
    Valida(r, COD_MUN, ValidaCod_Municipio, "-5   Código do município do domicílio fiscal Inválido : ");
    Valida(r, IND_DEC, ValidaIND_DEC, "-6   Indicador de Descentralização Inválido : ");
}
}  // namespace r0020
constexpr Descricao registro::R0020{.codigo = "0020", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::R0001, .campos = r0020::campos, .largura = 91, .regras = r0020::Regras};

// ---- 0150: a participant -------------------------------------------------------------
namespace r0150 {
enum { COD_PART, NOME, COD_PAIS, CNPJ, CPF, NIT, UF, IE, IE_ST, COD_MUN, IM, SUFRAMA };
constexpr Campo campos[] = {
    {"COD_PART", Tipo::Alfa, 255, "Código de identificação do participante no arquivo:"},
    {"NOME", Tipo::Alfa, 255, "Nome pessoal ou empresarial do participante:"},
    {"COD_PAIS", Tipo::Num, 5, "Código do país do participante, conforme a tabela do Banco Central do Brasil:"},
    {"CNPJ", Tipo::Num, 14, "CNPJ do participante:"},
    {"CPF", Tipo::Num, 11, "CPF do participante:"},
    {"NIT", Tipo::Num, 11, "Número de Identificação do Trabalhador, Pis, Pasep, SUS:"},
    {"UF", Tipo::Alfa, 2, "Sigla da unidade da federação do participante:"},
    {"IE", Tipo::Alfa, 255, "Inscrição Estadual do participante:"},
    {"IE_ST", Tipo::Alfa, 255, "Inscrição Estadual participante na unidade federação destinatário, na condição contribuinte substituto:"},
    {"COD_MUN", Tipo::Num, 7, "Código do município, conforme a tabela do IBGE:"},
    {"IM", Tipo::Alfa, 255, "Inscrição Municipal do participante:"},
    {"SUFRAMA", Tipo::Alfa, 9, "Número de inscrição do participante na Suframa:"},
};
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
constexpr Descricao registro::R0150{.codigo = "0150", .ocorrencia = Ocorrencia::Varias,
    .pai = &registro::R0001, .campos = r0150::campos, .largura = 105, .regras = r0150::Regras};

// ---- 0180: relationship with the participant of the preceding 0150 -------------------
namespace r0180 {
enum { COD_REL, DT_INI_REL, DT_FIN_REL };
constexpr Campo campos[] = {
    {"COD_REL", Tipo::Num, 2, "Código do relacionamento conforme tabela publicada pelo Sped:"},
    {"DT_INI_REL", Tipo::Data, 8, "Data do início do relacionamento:"},
    {"DT_FIN_REL", Tipo::Data, 8, "Data do término do relacionamento:"},
};
// The end date is filled only once the relationship has ended: an ongoing one leaves it
// empty (or blank), and it is then neither tested nor written. A date that was given must
// be a real one.
void Regras(Registro& r) {
    DataSPED(r, DT_INI_REL, "-2   Data Inicial Inválida (DDMMAAAA) : ");
    if (!Apara(r.passado(DT_FIN_REL)).empty())
        DataSPED(r, DT_FIN_REL, "-3   Data Final Inválida (DDMMAAAA) : ");
}
}  // namespace r0180
constexpr Descricao registro::R0180{.codigo = "0180", .ocorrencia = Ocorrencia::PorPai,
    .pai = &registro::R0150, .dependeDoPai = true, .campos = r0180::campos, .largura = 62, .regras = r0180::Regras};

// ---- 0990: close of block 0, its line count computed --------------------------------
namespace r0990 {
constexpr Campo campos[] = {
    {"QTD_LIN_0", Tipo::Num, 255, "Quantidade total de linhas do Bloco 0:"},
};
}  // namespace r0990
constexpr Descricao registro::R0990{.codigo = "0990", .ocorrencia = Ocorrencia::Uma,
    .obrigatorio = true, .pai = &registro::R0000, .campos = r0990::campos, .largura = 41,
    .unico = "-1   Só deve haver 1(um) Registro0990 no arquivo do SPED : Função Registro0990 chamada mais de 1(uma) vez",
    .cabecalho = Cabecalho::SemBranco, .calculo = Calculo::LinhasDoBloco};

}  // namespace rb

using rb::Grava;
using rb::Protegido;

extern "C" {

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0000(const char* DT_INI, const char* DT_FIN,
    const char* NOME, const char* CNPJ, const char* UF, const char* IE, const char* COD_MUN,
    const char* IM, const char* IND_SIT_ESP) {
    return Protegido([&] {
        return Grava<rb::registro::R0000>(DT_INI, DT_FIN, NOME, CNPJ, UF, IE, COD_MUN, IM, IND_SIT_ESP);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0001(const char* IND_MOV) {
    return Protegido([&] { return Grava<rb::registro::R0001>(IND_MOV); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0007(const char* COD_ENT_REF, const char* COD_INSCR) {
    return Protegido([&] { return Grava<rb::registro::R0007>(COD_ENT_REF, COD_INSCR); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0020(const char* IND_DEC, const char* CNPJ,
    const char* UF, const char* IE, const char* COD_MUN, const char* IM, const char* NIRE) {
    return Protegido([&] { return Grava<rb::registro::R0020>(IND_DEC, CNPJ, UF, IE, COD_MUN, IM, NIRE); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0150(const char* COD_PART, const char* NOME,
    const char* COD_PAIS, const char* CNPJ, const char* CPF, const char* NIT, const char* UF,
    const char* IE, const char* IE_ST, const char* COD_MUN, const char* IM, const char* SUFRAMA) {
    return Protegido([&] {
        return Grava<rb::registro::R0150>(COD_PART, NOME, COD_PAIS, CNPJ, CPF, NIT, UF, IE, IE_ST,
                     COD_MUN, IM, SUFRAMA);
    }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0180(const char* COD_REL, const char* DT_INI_REL,
    const char* DT_FIN_REL) {
    return Protegido([&] { return Grava<rb::registro::R0180>(COD_REL, DT_INI_REL, DT_FIN_REL); }, -1);
}

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0990(void) {
    return Protegido([] { return Grava<rb::registro::R0990>(); }, -1);
}

}  // extern "C"
