// Block 0: the opening record and the identification records.
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::CasoRegistro;
using teste::ComErros;
using teste::ComTrecho;
using teste::Linhas;

// Punctuated as a host may pass it; the records write it as the bare 14 digits 11222333000181. The
// rejecting cases spoil it by its last check digit alone, 11222333000182.
constexpr const char* CNPJValido = "11.222.333/0001-81";
// Valid as a CPF, 11144477735 once the punctuation is off. Records 0020 and 0150 take it while the
// CNPJ field of 0000 refuses it, so it serves accepting and rejecting cases alike.
constexpr const char* CPFValido = "111.444.777-35";

// The defaults all pass, so a test gives just the arguments up to the last one it wants to spoil.
int32_t Abertura(const char* dtIni = "01/01/2008", const char* dtFin = "31/12/2008",
                 const char* nome = "Empresa Exemplo Ltda", const char* cnpj = CNPJValido,
                 const char* uf = "SP", const char* mun = teste::MunicipioSP, const char* sit = "") {
    // The state registration and the 12345 are fixed here, and cases below lean on that: a piece
    // such as |12345|5| finds the special-situation indicator by the field just before it.
    return Registro0000(dtIni, dtFin, nome, cnpj, uf, "110.042.490.114", mun, "12345", sit);
}

class Bloco0 : public teste::AmbienteAberto {};

TEST_F(Bloco0, OpeningRecordWritesLecdAndTheCompany) {
    EXPECT_EQ(Abertura(), 0);
    // The dates and the CNPJ lose their punctuation on the way to the line, the state registration
    // keeps its points, and the empty last argument still gets its field between two bars.
    EXPECT_EQ(Sped(), Linhas({"|0000|LECD|01012008|31122008|Empresa Exemplo Ltda|11222333000181|SP|110.042.490.114|3550308|12345||"}));
    // With nothing to report erro.txt is not even created, so the test is for the file's absence
    // and not for an empty text.
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));
}

TEST_F(Bloco0, OpeningRecordErrorsComeInTheirOrder) {
    // This call has to be accepted first: error -1 of the next one depends on an opening record
    // already written.
    ASSERT_EQ(Abertura(), 0);
    // One call gathers its errors instead of stopping at the first. 01012008 is refused as a date
    // because it lacks the slashes, and a refused date is echoed as empty; a name of blanks counts
    // as missing.
    EXPECT_EQ(Abertura("01012008", "abc", "   ", "11222333000182", "XX", "9999999", "7"), -1);
    EXPECT_EQ(UltimosErros(), (std::vector<std::string>{
        "-1   Só deve haver 1(um) Registro0000 no arquivo do SPED Contábil :: Função Registro0000 chamada mais de 1(uma) vez",
        "-2   CNPJ ou CPF Inválido : 11222333000182|",
        "-3   Unidade da Federação Inválida : XX|",
        "-5   Data Inicial Inválida (DDMMAAAA) : |",
        "-6   Datta Final Inválida (DDMMAAAA) : |",
        "-7   Código do município do domicílio fiscal Inválido : 9999999|",
        "-8   Nome Empresarial do Empresário ou Sociedade Empresária Inválido: Preenchimento Obrigatório",
        "-9   Indicador de Situação Especial Inválido : 7|",
    }));
}

// Each case a piece of the line written or of erro.txt.
int32_t AberturaDe(const char* nome, const char* cnpj, const char* uf, const char* sit) {
    // The name doubles as the case's title. Dates and municipality are fixed to good values, so a
    // refusal has to come from the CNPJ, the state or the situation.
    return Abertura("01/01/2008", "31/12/2008", nome, cnpj, uf, teste::MunicipioSP, sit);
}
// An empty CNPJ and a lower-case state pass, and the state is written as given. A CPF in the CNPJ
// field is refused even with right check digits, and is quoted without its punctuation. The
// situation passes at 0 and 5 and fails at 6.
const CasoRegistro CasosAbertura[] = {
    ComTrecho("Sem CNPJ", [] { return AberturaDe("Sem CNPJ", "", "SP", ""); }, 0, "|Sem CNPJ||SP|"),
    ComTrecho("Minúsculas", [] { return AberturaDe("Minúsculas", CNPJValido, "sp", ""); }, 0, "|sp|"),
    ComTrecho("Transformação", [] { return AberturaDe("Transformação", CNPJValido, "SP", "5"); }, 0, "|12345|5|"),
    ComTrecho("Abertura", [] { return AberturaDe("Abertura", CNPJValido, "SP", "0"); }, 0, "|12345|0|"),
    ComTrecho("Situação 6", [] { return AberturaDe("Situação 6", CNPJValido, "SP", "6"); }, -1,
              "-9   Indicador de Situação Especial Inválido : 6|"),
    ComTrecho("CPF no CNPJ", [] { return AberturaDe("CPF no CNPJ", CPFValido, "SP", ""); }, -1,
              "-2   CNPJ ou CPF Inválido : 11144477735|"),
    ComTrecho("UF errada", [] { return AberturaDe("UF errada", CNPJValido, "XX", ""); }, -1,
              "-3   Unidade da Federação Inválida : XX|"),
};

// GoogleTest builds a new fixture for each case, and record 0000 needs that: a second opening in
// the same run would bring error -1 into a case about something else.
class Bloco0Abertura : public Bloco0, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(Bloco0Abertura, FieldRule) { ConfereCaso(GetParam()); }

// GoogleTest wants parameter names that are unique and made of ASCII letters, digits and
// underscores. Titles such as "Sem CNPJ" or "Situação 6" don't qualify as they stand, hence the
// name generator.
INSTANTIATE_TEST_SUITE_P(Bloco0, Bloco0Abertura, ::testing::ValuesIn(CasosAbertura), teste::NomesDe(CasosAbertura));

TEST_F(Bloco0, FinalDateBeforeInitialIsWrittenAndLongNameIsCut) {
    // 45 characters over the limit of 255.
    std::string nome(300, 'N');
    EXPECT_EQ(Abertura("31/12/2008", "01/01/2008", nome.c_str()), 0);
    // The bar right after the 255th N is what proves the exact cut: with 254 or 256 of them the
    // text is not found. The dates appear in the order given, since a period that ends before it
    // starts is no error.
    EXPECT_NE(Sped().find("|31122008|01012008|" + std::string(255, 'N') + "|"), std::string::npos);
    EXPECT_NE(Erro().find("Quantidade de caracteres maior que o permitido - Permitido: 255; Passados: 300"),
              std::string::npos);
}

// The 14 digits 11144477735000 are no valid CNPJ (the first check digit works out to 1, not 0) but
// the CPF with three zeros after it, and pass unchanged. An empty identifier passes too. The 0020
// case with 123 also carries a bad indicator and municipality; a piece is looked for, so the other
// messages are not pinned. In 0180 an empty final date passes, while an incomplete one such as
// 31/12 fails and is echoed as empty.
const CasoRegistro CasosIdentificacao[] = {
    ComTrecho("0001", [] { return Registro0001("0"); }, 0, "|0001|0|"),
    ComTrecho("0007", [] { return Registro0007("SP", "123"); }, 0, "|0007|SP|123|"),
    ComTrecho("0007", [] { return Registro0007("AC,AL", ""); }, 0, "|0007|AC,AL||"),
    ComTrecho("0007", [] { return Registro0007("0", ""); }, 0, "|0007|0||"),
    ComTrecho("0007", [] { return Registro0007("XX", "1"); }, -1,
     "-2   Código da Instituição Responsável pela Administração do Cadastro Inválido : XX|"),
    ComTrecho("0020", [] { return Registro0020("0", CNPJValido, "RJ", "IE", teste::MunicipioRJ, "IM", "12345678901"); }, 0,
     "|0020|0|11222333000181|RJ|IE|3304557|IM|12345678901|"),
    ComTrecho("0020", [] { return Registro0020("1", CPFValido, "RJ", "", teste::MunicipioRJ, "", ""); }, 0,
     "|0020|1|11144477735|RJ||3304557|||"),
    ComTrecho("0020", [] { return Registro0020("1", "11144477735000", "RJ", "", teste::MunicipioRJ, "", ""); }, 0,
     "|0020|1|11144477735000|"),
    ComTrecho("0020", [] { return Registro0020("1", "", "RJ", "", teste::MunicipioRJ, "", ""); }, 0, "|0020|1||RJ|"),
    ComTrecho("0020", [] { return Registro0020("2", "123", "RJ", "", "1", "", ""); }, -1,
     "-2   CNPJ ou CPF Inválido : 123|"),
    ComTrecho("0020", [] { return Registro0020("2", "", "RJ", "", teste::MunicipioRJ, "", ""); }, -1,
     "-6   Indicador de Descentralização Inválido : 2|"),
    ComTrecho("0180", [] { return Registro0180("01", "01/01/2008", "31/12/2007"); }, 0, "|0180|01|01012008|31122007|"),
    ComTrecho("0180", [] { return Registro0180("01", "01/01/2008", ""); }, 0, "|0180|01|01012008||"),
    ComTrecho("0180", [] { return Registro0180("01", "01/01/2008", "31/12"); }, -1,
     "-3   Data Final Inválida (DDMMAAAA) : |"),
};

// These cases run with no 0000 written before them: the records are tested on their own, and 0180
// is accepted here without a 0150.
class Bloco0Identificacao : public Bloco0, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(Bloco0Identificacao, WritesOrRejects) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Bloco0, Bloco0Identificacao, ::testing::ValuesIn(CasosIdentificacao),
                         teste::NomesDe(CasosIdentificacao));

TEST_F(Bloco0, BlockOpeningIsWrittenOnce) {
    EXPECT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(Registro0001("0"), -1);
    EXPECT_EQ(UltimosErros(), std::vector<std::string>{
        "-1   Só deve haver 1(um) Registro0001 no arquivo do SPED Contábil : Função Registro0001 chamada mais de 1(uma) vez"});
    // Being a repeat does not keep the later checks from running: the bad indicator 2 gets its own
    // message.
    EXPECT_EQ(Registro0001("2"), -1);
    EXPECT_NE(Erro().find("-2   Indicador de Movimento Inválido : 2|"), std::string::npos);
}

// A participant is a company, a person or neither (a foreign one); whichever identifier
// holds digits must pass its own check.
int32_t Participante(const char* cnpj, const char* cpf, const char* pais) {
    // State and municipality are fixed to good values, which leaves the two identifiers and the
    // country as the sources of error.
    return Registro0150("P1", "Participante", pais, cnpj, cpf, "", "SP", "", "", teste::MunicipioSP, "", "");
}
// 1058 and 01058 are the same country, and both identifiers may come together. Message -2 quotes
// the CNPJ even when the CPF is the bad one: nothing after the colon if no CNPJ was given, and the
// good 11222333000181 when the CPF is 123.
const CasoRegistro CasosParticipante[] = {
    ComErros("Pais01058", [] { return Participante("", "", "01058"); }, {}),
    ComErros("CnpjPais1058", [] { return Participante(CNPJValido, "", "1058"); }, {}),
    ComErros("CpfPais01058", [] { return Participante("", CPFValido, "01058"); }, {}),
    ComErros("CnpjCpfPais01058", [] { return Participante(CNPJValido, CPFValido, "01058"); }, {}),
    ComErros("Pais02496", [] { return Participante("", "", "02496"); }, {}),
    ComErros("CnpjPais01058", [] { return Participante("11222333000182", "", "01058"); },
             {"-2   CNPJ ou CPF Inválido : 11222333000182|"}),
    ComErros("CpfPais01058", [] { return Participante("", "11144477736", "01058"); },
             {"-2   CNPJ ou CPF Inválido : |"}),
    ComErros("CnpjCpfPais01058", [] { return Participante(CNPJValido, "123", "01058"); },
             {"-2   CNPJ ou CPF Inválido : 11222333000181|"}),
    ComErros("Pais99999", [] { return Participante("", "", "99999"); },
             {"-7   Código do país do participante, conforme a tabela do Banco Central do Brasil, inválido : 99999|"}),
};

class Bloco0Participante : public Bloco0, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(Bloco0Participante, IdentifierRule) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Bloco0, Bloco0Participante, ::testing::ValuesIn(CasosParticipante),
                         teste::NomesDe(CasosParticipante));

TEST_F(Bloco0, ParticipantErrorsComeInTheirOrder) {
    // The order is that of the error numbers, not of the arguments: the blank name is the second
    // argument, yet its -6 comes after the state and the municipality. The 12 and the twelve-digit
    // last argument bring no message.
    EXPECT_EQ(Registro0150("P1", " ", "99999", "123", "", "12", "XX", "", "", "1", "", "123456789012"), -1);
    EXPECT_EQ(UltimosErros(), (std::vector<std::string>{
        "-2   CNPJ ou CPF Inválido : 123|",
        "-3   Unidade da Federação Inválida : XX|",
        "-5   Código do município do domicílio fiscal Inválido : 1|",
        "-6   Nome do Contribuinte Inválido: Preenchimento Obrigatório",
        "-7   Código do país do participante, conforme a tabela do Banco Central do Brasil, inválido : 99999|",
    }));
}

// A participant abroad (a country of the table other than Brazil) may leave its state and
// municipality empty; one that is given is still tested, and so is everything of a
// participant in Brazil or of an unknown or empty country. Its relationship follows it.
int32_t Fornecedor(const char* pais, const char* uf, const char* mun) {
    // No CNPJ or CPF is passed, so the identifier check has nothing to refuse and the country
    // decides how state and municipality are treated.
    return Registro0150("F1", "Fornecedor", pais, "", "", "", uf, "", "", mun, "", "");
}
// Each case appends the echoed value and the closing bar. These strings must stay above the table
// that uses them, because namespace-scope objects of one source file are initialised in the order
// they are defined.
const std::string ErroUF = "-3   Unidade da Federação Inválida : ";
const std::string ErroMun = "-5   Código do município do domicílio fiscal Inválido : ";
const std::string ErroPais =
    "-7   Código do país do participante, conforme a tabela do Banco Central do Brasil, inválido : ";
// Null, a blank and a tab all count as empty. "!" and "abc" don't: they are echoed as empty but
// are still tested and refused, so what decides is the text passed and not what remains of it.
// Brazil, in either spelling, requires both fields.
const CasoRegistro CasosExterior[] = {
    ComErros("02496", [] { return Fornecedor("02496", "", ""); }, {}),
    ComErros("2496", [] { return Fornecedor("2496", nullptr, nullptr); }, {}),
    ComErros("0639", [] { return Fornecedor("0639", " ", "\t"); }, {}),
    ComErros("02496", [] { return Fornecedor("02496", "SP", teste::MunicipioSP); }, {}),
    ComErros("02496", [] { return Fornecedor("02496", "XX", ""); }, {ErroUF + "XX|"}),
    ComErros("02496", [] { return Fornecedor("02496", "", "1"); }, {ErroMun + "1|"}),
    ComErros("02496", [] { return Fornecedor("02496", "!", "abc"); }, {ErroUF + "|", ErroMun + "|"}),
    ComErros("01058", [] { return Fornecedor("01058", "", ""); }, {ErroUF + "|", ErroMun + "|"}),
    ComErros("1058", [] { return Fornecedor("1058", "", ""); }, {ErroUF + "|", ErroMun + "|"}),
    ComErros("", [] { return Fornecedor("", "", ""); }, {ErroUF + "|", ErroMun + "|", ErroPais + "|"}),
    ComErros("99999", [] { return Fornecedor("99999", "", ""); }, {ErroUF + "|", ErroMun + "|", ErroPais + "99999|"}),
};

class Bloco0Exterior : public Bloco0, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(Bloco0Exterior, StateAndMunicipalityOfAParticipantAbroad) {
    ConfereCaso(GetParam());
    const int32_t esperado = GetParam().resultado;
    // The relationship goes in the same run, right after the participant, and has to share its
    // result: 0 after an accepted one, -1 after a refused one.
    EXPECT_EQ(Registro0180("01", "01/01/2008", ""), esperado);
    if (esperado == 0) {
        EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));
    } else {
        // The refused relationship reports its parent alone, with the letter P where other
        // messages carry a number; its own valid fields add nothing.
        EXPECT_EQ(UltimosErros(), std::vector<std::string>{"-P   Registro pai rejeitado: 0150"});
        EXPECT_EQ(Sped(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Bloco0, Bloco0Exterior, ::testing::ValuesIn(CasosExterior), teste::NomesDe(CasosExterior));

TEST_F(Bloco0, ParticipantAbroadIsWrittenWithoutStateAndMunicipality) {
    EXPECT_EQ(Registro0150("F1", "Fornecedor", "02496", "", "", "", "", "", "", "", "", ""), 0);
    EXPECT_EQ(Registro0180("01", "01/01/2008", ""), 0);
    // The nine arguments after the country are empty, and each still leaves a field, so the line
    // keeps its full width.
    EXPECT_EQ(Sped(), Linhas({"|0150|F1|Fornecedor|02496||||||||||", "|0180|01|01012008||"}));
}

TEST_F(Bloco0, BlockCloseCountsWrittenLinesOnly) {
    ASSERT_EQ(Abertura(), 0);
    ASSERT_EQ(Registro0001("0"), 0);
    ASSERT_EQ(Registro0007("SP", "1"), 0);
    for (const char* p : {"P1", "P2", "P3"})
        ASSERT_EQ(Registro0150(p, "Nome", "01058", "", "", "", "SP", "", "", teste::MunicipioSP, "", ""), 0);
    // The empty name refuses P4, which sets up the two refusals that follow.
    ASSERT_EQ(Registro0150("P4", "", "01058", "", "", "", "SP", "", "", teste::MunicipioSP, "", ""), -1);
    // Relationships of the rejected participant: refused with it.
    ASSERT_EQ(Registro0180("01", "01/01/2008", "31/12/2008"), -1);
    // The refusal holds for further relationships too, not just for the first after the rejected
    // parent.
    ASSERT_EQ(Registro0180("02", "01/01/2008", "31/12/2008"), -1);
    // An accepted participant ends that state, and the same two relationships now pass.
    ASSERT_EQ(Registro0150("P5", "Nome", "01058", "", "", "", "SP", "", "", teste::MunicipioSP, "", ""), 0);
    ASSERT_EQ(Registro0180("01", "01/01/2008", "31/12/2008"), 0);
    ASSERT_EQ(Registro0180("02", "01/01/2008", "31/12/2008"), 0);
    // Written so far: 0000, 0001, 0007, four participants and two relationships, 9 lines; the
    // close counts itself and writes 10. P4 and its two relationships are left out.
    EXPECT_EQ(Registro0990(), 0);
    EXPECT_NE(Sped().find("\r\n|0990|10|\r\n"), std::string::npos);
    EXPECT_EQ(Registro0990(), -1);
    // The refused close echoes 11, the 10 lines written plus itself. Its header has no blank
    // before REGISTRO, unlike that of 9990. The text is searched for because erro.txt already
    // holds the blocks of P4.
    EXPECT_NE(Erro().find(Linhas({
        "",
        "REGISTRO 0990",
        "\tQuantidade total de linhas do Bloco 0:   \t11 -> 11|",
        "",
        "\tErro(s) do Registro:",
        "\t  -1   Só deve haver 1(um) Registro0990 no arquivo do SPED : Função Registro0990 chamada mais de 1(uma) vez"})),
        std::string::npos) << Erro();
}

TEST_F(Bloco0, EmptyBlockCloseCountsItself) {
    // With no line before it the count is 1, the close itself.
    EXPECT_EQ(Registro0990(), 0);
    EXPECT_EQ(Sped(), Linhas({"|0990|1|"}));
}

TEST_F(Bloco0, OnlyATypeTwoPlacesLaterMakesAnOrderingBreak) {
    ASSERT_EQ(Registro0150("P1", "Nome", "01058", "", "", "", "SP", "", "", teste::MunicipioSP, "", ""), 0);
    ASSERT_EQ(Registro0180("01", "01/01/2008", "31/12/2008"), 0);
    // Back from 0180 to 0150 is one place in the layout, the normal step from one participant's
    // relationships to the next participant.
    ASSERT_EQ(Registro0150("P2", "Nome", "01058", "", "", "", "SP", "", "", teste::MunicipioSP, "", ""), 0);
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));  // 0180 follows 0150 directly: no break
    // From 0150 back to 0001 passes over 0007 and 0020, so this is a break. It is an observation
    // and no error: the call returns 0 and the line is written.
    ASSERT_EQ(Registro0001("0"), 0);
    EXPECT_NE(Erro().find("\t  \tQuebra de sequência conforme Lógica de Ordenação Inter-Registros."),
              std::string::npos);
}

}  // namespace
