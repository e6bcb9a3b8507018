// Block I through the exported interface: lines written, rejections with their messages,
// the ordering and single-occurrence rules, the raw auxiliary-book lines and the block's
// computed close.
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::CasoRegistro;
using teste::Chamada;
using teste::ComErros;
using teste::ComObservacoes;
using teste::Eco;
using teste::Escrito;
using teste::Linhas;
using teste::Parte;

// 85 characters long. The echo pads it to 87 columns, which is why the observation on a cut value
// repeats it with two blanks after it.
const std::string RotuloIND_MOV =
    "Indicador de movimento: 0- Bloco com dados informados; 1- Bloco sem dados informados:";

// The run is open but no record has been written, so a test's own calls are the whole book and
// SPED.txt can be compared in full.
class BlocoI : public teste::AmbienteAberto {};

// ---- The worked examples of record I001 ----------------------------------------------

TEST_F(BlocoI, I001EscritoERejeitado) {
    // Escreve makes the call, checks the line it writes and gives back what the call adds to
    // erro.txt, here nothing.
    EXPECT_EQ(Escreve([] { return RegistroI001("0"); }, "|I001|0|"), "");
    EXPECT_EQ(Erro(), "");

    // Wrong in two ways at once, a repeat and a bad indicator. Both are reported, in number order,
    // and the file keeps its single line.
    EXPECT_EQ(RegistroI001("5"), -1);
    EXPECT_EQ(Sped(), "|I001|0|\r\n");
    // An echo line shows the value passed and then the one prepared for the record, with its bar.
    // It is given even though the record was refused.
    EXPECT_EQ(Erro(), Linhas({
        "",
        " REGISTRO I001",
        Eco(RotuloIND_MOV, 87, "5", "5|"),
        "",
        "\tErro(s) do Registro:",
        "\t  -1   Só deve haver 1(um) RegistroI001 no arquivo do SPED Contábil :: Função RegistroI001 chamada mais de 1(uma) vez",
        "\t  -2   Indicador de Movimento Inválido : 5|",
    }));
}

TEST_F(BlocoI, I001CortadoComObservacao) {
    // The value is cut to the field's one character before it is tested, so "01" becomes a valid
    // 0. The call succeeds and the loss shows up just as an observation.
    EXPECT_EQ(RegistroI001("01"), 0);
    EXPECT_EQ(Sped(), "|I001|0|\r\n");
    // The label as it stands in its 87 columns, 85 characters and two blanks.
    std::string rotulo = RotuloIND_MOV + "  ";
    EXPECT_EQ(Erro(), Linhas({
        "",
        " REGISTRO I001",
        Eco(RotuloIND_MOV, 87, "01", "0|"),
        "",
        "\tObservação do Registro:",
        "\t  " + rotulo + "\tQuantidade de caracteres maior que o permitido - Permitido: 1; Passados: 2",
    }));
}

// ---- Lines written -------------------------------------------------------------------

// An over-long value is cut, and the call's block says so.
const std::string ObsTamanho = "\tQuantidade de caracteres maior que o permitido - Permitido: ";

// A point in a number is a thousands separator and is dropped, as is a minus sign: 1.250 becomes
// 1250 and -12,50 becomes 12,50. The 1.00 of I010 is text and keeps its point. Over-long values
// are cut and accepted, such as SA to S. The raw records I550 and I555 follow other rules: the
// text is neither cut nor closed with a bar, and in I550 line breaks are removed while a tab or
// the byte 01 stays. The fourth argument is a piece of the observation expected.
const CasoRegistro CasosLinha[] = {
    Escrito("I001", [] { return RegistroI001("1"); }, "|I001|1|"),
    Escrito("I010", [] { return RegistroI010("G", "1.00"); }, "|I010|G|1.00|"),
    Escrito("I012", [] { return RegistroI012("1", "Livro Razão Auxiliar", "0", "AB12"); },
     "|I012|1|Livro Razão Auxiliar|0|AB12|"),
    Escrito("I012NaturezaLonga", [] { return RegistroI012("1", (std::string(80, 'n') + "X").c_str(), "1", ""); },
     "|I012|1|nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn|1||", ObsTamanho),
    Escrito("I015", [] { return RegistroI015("1.1.01"); }, "|I015|1.1.01|"),
    Escrito("I020Vazio", [] { return RegistroI020("", "", "", "", ""); }, "|I020||||||"),
    Escrito("I020", [] { return RegistroI020("I200", "1", "SETOR", "Setor do lançamento", "caractere livre"); },
     "|I020|I200|1|SETOR|Setor do lançamento|caractere livre|"),
    Escrito("I030", [] { return RegistroI030("1", "Diário Geral", "1.234", "Empresa Ltda", "35200012345",
                                      "11.222.333/0001-81", "10/05/1990", "", "São Paulo"); },
     "|I030|TERMO DE ABERTURA|1|Diário Geral|1234|Empresa Ltda|35200012345|11222333000181|10051990||São Paulo|"),
    Escrito("I030SemCNPJ", [] { return RegistroI030("2", "Diário", "10", "Empresa", "", "", "10/05/1990",
                                             "01/02/2000", "Brasília"); },
     "|I030|TERMO DE ABERTURA|2|Diário|10|Empresa|||10051990|01022000|Brasília|"),
    Escrito("I050", [] { return RegistroI050("01/01/2008", "01", "S", "1", "1", "", "ATIVO"); },
     "|I050|01012008|01|S|1|1||ATIVO|"),
    Escrito("I050IndicadorCortado", [] { return RegistroI050("01/01/2008", "09", "SA", "2", "1.1", "1", "Caixa"); },
     "|I050|01012008|09|S|2|1.1|1|Caixa|", ObsTamanho),
    Escrito("I051", [] { return RegistroI051("10", "", "1.01.01.01"); }, "|I051|10||1.01.01.01|"),
    Escrito("I051EntidadeLivre", [] { return RegistroI051("ZZ9", "CC", "x"); }, "|I051|ZZ|CC|x|", ObsTamanho),
    Escrito("I052Vazio", [] { return RegistroI052("", ""); }, "|I052|||"),
    Escrito("I075Vazio", [] { return RegistroI075("", ""); }, "|I075|||"),
    Escrito("I075", [] { return RegistroI075("H01", "Pagamento de fornecedor"); },
     "|I075|H01|Pagamento de fornecedor|"),
    Escrito("I100", [] { return RegistroI100("01/01/2008", "CC1", "Administração"); },
     "|I100|01012008|CC1|Administração|"),
    Escrito("I150FimAntesDoInicio", [] { return RegistroI150("31/12/2008", "01/01/2008"); },
     "|I150|31122008|01012008|"),
    Escrito("I151", [] { return RegistroI151("MIIB assinatura"); }, "|I151|MIIB assinatura|"),
    Escrito("I155ValoresSemSinalNemPonto",
     [] { return RegistroI155("1.1.01", "", "-12,50", "D", "1.000,00", "1.250", "0,00", "C"); },
     "|I155|1.1.01||12,50|D|1000,00|1250|0,00|C|"),
    Escrito("I200", [] { return RegistroI200("L-0001", "15/03/2008", "1.500,00", "N"); },
     "|I200|L-0001|15032008|1500,00|N|"),
    Escrito("I250", [] { return RegistroI250("1.1.01", "", "1.500,00", "D", "NF 123", "H01", "Pagamento", "P1"); },
     "|I250|1.1.01||1500,00|D|NF 123|H01|Pagamento|P1|"),
    Escrito("I250NaturezaCortada", [] { return RegistroI250("2.1", "CC", "10", "DC", "", "", "", ""); },
     "|I250|2.1|CC|10|D|||||", ObsTamanho),
    Escrito("I250HistoricoLongo", [] { return RegistroI250("2.1", "", "1", "C", "", "", std::string(300, 'h').c_str(), ""); },
     "|I250|2.1||1|C|||" + std::string(255, 'h') + "||", ObsTamanho),
    Escrito("I300", [] { return RegistroI300("31/01/2008"); }, "|I300|31012008|"),
    Escrito("I310", [] { return RegistroI310("1.1.01", "CC1", "100,00", "-50,00"); },
     "|I310|1.1.01|CC1|100,00|50,00|"),
    Escrito("I350", [] { return RegistroI350("31/12/2008"); }, "|I350|31122008|"),
    Escrito("I355", [] { return RegistroI355("3.1.01", "", "1.000,00", "C"); }, "|I355|3.1.01||1000,00|C|"),
    Escrito("I500", [] { return RegistroI500("10"); }, "|I500|10|"),
    Escrito("I500Cortado", [] { return RegistroI500("123"); }, "|I500|12|", ObsTamanho),
    Escrito("I510", [] { return RegistroI510("VALOR", "Valor do lançamento", "N", "15", "2", "20"); },
     "|I510|VALOR|Valor do lançamento|N|15|2|20|"),
    Escrito("I510NomeLongo", [] { return RegistroI510("ABCDEFGHIJKLMNOPQRST", "", "C", "1", "", "1"); },
     "|I510|ABCDEFGHIJKLMNOP||C|1||1|", ObsTamanho),
    Escrito("I550", [] { return RegistroI550("A|B|"); }, "|I550|A|B|"),
    Escrito("I550SemSeparadorFinal", [] { return RegistroI550("A|B"); }, "|I550|A|B"),
    Escrito("I550Vazio", [] { return RegistroI550(""); }, "|I550|"),
    Escrito("I550SemQuebraDeLinha", [] { return RegistroI550("A\r\nB|"); }, "|I550|AB|"),
    Escrito("I550ProibidosMantidos", [] { return RegistroI550("  x!\t\x01|"); }, "|I550|  x!\t\x01|"),
    Escrito("I550Longo", [] { return RegistroI550((std::string(300, 'r') + "|").c_str()); },
     "|I550|" + std::string(300, 'r') + "|"),
    Escrito("I555", [] { return RegistroI555("Total|1500,00|"); }, "|I555|Total|1500,00|"),
    Escrito("I990Sozinho", [] { return RegistroI990(); }, "|I990|1|"),
};

// Each case starts from an empty book, so a child record is written here without its parent: I051
// without I050, I250 without I200. I990 alone counts 1 for the same reason.
class BlocoILinhas : public BlocoI, public ::testing::WithParamInterface<CasoRegistro> {};

// Where a case names no observation, a plain written line is what it describes; a value that gets
// cut has to name ObsTamanho.
TEST_P(BlocoILinhas, Escrita) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Registros, BlocoILinhas, ::testing::ValuesIn(CasosLinha), teste::NomesDe(CasosLinha));

// ---- Rejections ----------------------------------------------------------------------

const CasoRegistro CasosErro[] = {
    ComErros("I001", [] { return RegistroI001("2"); }, {"-2   Indicador de Movimento Inválido : 2|"}),
    ComErros("I010Minuscula", [] { return RegistroI010("g", "1.00"); },
     {"-2   Indicador da Forma de Escrituração Contábil Inválido : g|"}),
    ComErros("I012", [] { return RegistroI012("1", "Razão", "5", ""); },
     {"-2   Tipo de escrituração do livro  associado Inválido : 5|"}),
    ComErros("I030TodosOsTestes", [] { return RegistroI030("1", "Diário", "10", " ", "", "12.345.678/0001-00", "", "", "   "); },
     {"-2   CNPJ Inválido : 12345678000100|",
      "-3   Data do Arquivamento dos Atos Constitutivos inválida (DDMMAAAA) : |",
      "-4   Nome do município inválido: preenchimento obrigatório",
      "-5   Nome Empresarial Inválido: Preenchimento Obrigatório"}),
    ComErros("I030SemNome", [] { return RegistroI030("1", "Diário", "10", "", "", "11.222.333/0001-81", "10/05/1990", "", "Rio"); },
     {"-5   Nome Empresarial Inválido: Preenchimento Obrigatório"}),
    ComErros("I050TresErros", [] { return RegistroI050("32/13/2008", "06", "", "1", "1", "", "x"); },
     {"-2   Data da Inclusão/Alteração Inválida (DDMMAAAA) : |",
      "-3   Código da Natureza da Conta/Grupo de Contas Inválido : 06|",
      "-4   Indicador do Tipo de Conta Inválido : |"}),
    ComErros("I050Minuscula", [] { return RegistroI050("01/01/2008", "01", "s", "1", "1", "", "x"); },
     {"-4   Indicador do Tipo de Conta Inválido : s|"}),
    ComErros("I100SemData", [] { return RegistroI100("", "CC", "x"); },
     {"-2   Data da Inclusão/Alteração Inválida (DDMMAAAA) : |"}),
    ComErros("I150Datas", [] { return RegistroI150("", "xx"); },
     {"-2   Data Inicial Inválida (DDMMAAAA) : |", "-3   Data Final Inválida (DDMMAAAA) : |"}),
    ComErros("I155Indicadores", [] { return RegistroI155("1", "", "1", "d", "1", "1", "1", "X"); },
     {"-2   Indicador da Situação do Saldo Inicial Inválido : d|",
      "-3   Indicador da Situação do Saldo Final Inválido : X|"}),
    ComErros("I200", [] { return RegistroI200("1", "31/02/2008", "1", "X"); },
     {"-2   Data do Lançamento Inválida (DDMMAAAA) : |",
      "-3   Indicador do Tipo de Lançamento Inválido : X|"}),
    ComErros("I250", [] { return RegistroI250("1", "", "1", "x", "", "", "", ""); },
     {"-2   Indicador da Natureza da Partida Inválido : x|"}),
    ComErros("I300", [] { return RegistroI300(""); }, {"-2   Data do Balancete Inválida (DDMMAAAA) : |"}),
    ComErros("I350", [] { return RegistroI350(""); },
     {"-2   Data da Apuração do Resultado Inválida (DDMMAAAA) : |"}),
    ComErros("I355", [] { return RegistroI355("3", "", "1", "X"); },
     {"-2   Indicador da Situação do Saldo Final Inválido : X|"}),
    ComErros("I510", [] { return RegistroI510("A", "", "n", "1", "", "1"); }, {"-2   Tipo do Campo Inválido : n|"}),
};

// The errors of the fields begin at -2, as -1 belongs to the record that may occur once. Their
// order is by number and not by argument: the name is the fourth argument of I030, yet its -5
// comes last. Dates are checked against the calendar, so 31/02/2008 fails although its shape is
// right, and a refused date is quoted as empty. Indicators must be in capitals: s, d, g and n are
// refused, and quoted as given. An empty CNPJ passes in I030, a wrong one does not.
class BlocoIErros : public BlocoI, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(BlocoIErros, Rejeicao) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Registros, BlocoIErros, ::testing::ValuesIn(CasosErro), teste::NomesDe(CasosErro));

// ---- Single occurrence ---------------------------------------------------------------

// The second written call of a record that occurs once is refused.
constexpr Chamada I001 = [] { return RegistroI001("0"); };
// Each of these constants serves twice in the table, as the call made beforehand and as the one
// tested, so the two are identical and the repetition is the sole reason for the refusal.
constexpr Chamada I010 = [] { return RegistroI010("G", "1.00"); };
// The CNPJ and the date of conversion are left empty, which the record accepts; a value refused
// here would keep the first call from being written, and the second would then be no repeat.
constexpr Chamada I030 = [] { return RegistroI030("1", "Diário", "10", "Empresa", "", "", "10/05/1990", "", "Rio"); };
constexpr Chamada I500 = [] { return RegistroI500("8"); };
// Takes no arguments: its one field is the count made by the library.
constexpr Chamada I990 = [] { return RegistroI990(); };
// Apos gives the call made before the tested one. The messages are not uniform and are pinned as
// each record writes them: I001, I010 and I030 say "SPED Contábil ::", I500 says "SPED ::" and
// I990 "SPED :" with a single colon. A shared text for all of them would break the cases.
const CasoRegistro CasosUnicos[] = {
    ComErros("I001", I001,
     {"-1   Só deve haver 1(um) RegistroI001 no arquivo do SPED Contábil :: Função RegistroI001 chamada mais de 1(uma) vez"}).Apos(I001),
    ComErros("I010", I010,
     {"-1   Só deve haver 1(um) RegistroI010 no arquivo do SPED Contábil :: Função RegistroI010 chamada mais de 1(uma) vez"}).Apos(I010),
    ComErros("I030", I030,
     {"-1   Só deve haver 1(um) RegistroI030 no arquivo do SPED Contábil :: Função RegistroI030 chamada mais de 1(uma) vez"}).Apos(I030),
    ComErros("I500", I500,
     {"-1   Só deve haver 1(um) RegistroI500 no arquivo do SPED :: Função RegistroI500 chamada mais de 1(uma) vez"}).Apos(I500),
    ComErros("I990", I990,
     {"-1   Só deve haver 1(um) RegistroI990 no arquivo do SPED : Função RegistroI990 chamada mais de 1(uma) vez"}).Apos(I990),
};

class BlocoIUnicos : public BlocoI, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(BlocoIUnicos, SegundaChamadaRejeitada) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Registros, BlocoIUnicos, ::testing::ValuesIn(CasosUnicos), teste::NomesDe(CasosUnicos));

// Records that may repeat never report the single-occurrence error.
TEST_F(BlocoI, RepetiveisNaoSaoUnicos) {
    // The second pass goes from I020 back to I012, two places earlier in the layout, so it brings
    // an ordering observation. That is no refusal, and the test therefore looks at the results and
    // leaves erro.txt alone.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RegistroI012("1", "x", "0", ""), 0);
        EXPECT_EQ(RegistroI015("1"), 0);
        EXPECT_EQ(RegistroI020("I200", "1", "a", "b", "C"), 0);
    }
}

// ---- Ordering ------------------------------------------------------------------------

// A type two places or more before the last one written breaks the order: written, with
// the one observation; otherwise the call adds nothing to erro.txt.
const std::string ObsQuebra = "\tQuebra de sequência conforme Lógica de Ordenação Inter-Registros.";
// A valid analytic account, used to come back to I050 from the types that follow it.
constexpr Chamada I050 = [] { return RegistroI050("01/01/2008", "01", "A", "2", "1.2", "1", "x"); };
// The list in braces is what the call may add: the break, or nothing. I051 and I052 follow I050,
// so coming back from I052 is two places and a break, from I051 one place and none. In the same
// way I151 lies between I150 and I155, so a new balance period after the balances of the last one
// is observed. I250 comes directly after I200 and I310 directly after I300, so the next entry or
// trial balance can follow without remark.
const CasoRegistro CasosOrdem[] = {
    ComObservacoes("I050AposI052", I050, {ObsQuebra}).Apos([] { return RegistroI052("", "1"); }),
    ComObservacoes("I050AposI051", I050, {}).Apos([] { return RegistroI051("10", "", "1"); }),
    ComObservacoes("I150AposI155", [] { return RegistroI150("01/01/2008", "31/01/2008"); }, {ObsQuebra})
        .Apos([] { return RegistroI155("1", "", "0", "D", "0", "0", "0", "D"); }),
    ComObservacoes("I200AposI250", [] { return RegistroI200("2", "02/01/2008", "1", "N"); }, {})
        .Apos([] { return RegistroI250("1", "", "1", "D", "", "", "", ""); }),
    ComObservacoes("I300AposI310", [] { return RegistroI300("02/01/2008"); }, {})
        .Apos([] { return RegistroI310("1", "", "1", "1"); }),
    ComObservacoes("I001AposI990", I001, {ObsQuebra}).Apos(I990),
};

// The types are compared with the last one written, so the earlier call of each case must itself
// be accepted; a refused one would leave nothing to come back from.
class BlocoIOrdem : public BlocoI, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(BlocoIOrdem, Quebra) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Registros, BlocoIOrdem, ::testing::ValuesIn(CasosOrdem), teste::NomesDe(CasosOrdem));

// ---- Echo blocks with their own shape --------------------------------------------------

// The entry number's label is two columns wider than the rest of I200's.
TEST_F(BlocoI, I200LarguraPropriaDoPrimeiroRotulo) {
    // ErroDe makes the call, checks its result and gives back the text added to erro.txt. The
    // value 1.000,5 is echoed as 1000,5: the separator goes, but no second decimal is filled in.
    // The indicator's label, at 101 characters, is the longest and sets the 102 columns of the
    // others.
    EXPECT_EQ(ErroDe([] { return RegistroI200("L1", "", "1.000,5", "X"); }, -1), Linhas({
        "",
        " REGISTRO I200",
        Eco("Número ou Código de identificação única do lançamento contábil:", 104, "L1", "L1|"),
        Eco("Data do lançamento:", 102, "", "|"),
        Eco("Valor do lançamento:", 102, "1.000,5", "1000,5|"),
        Eco("Indic. tipo lançamento: N - Lançamento normal; E - Lançamento de encerramento de contas de resultado:",
            102, "X", "X|"),
        "",
        "\tErro(s) do Registro:",
        "\t  -2   Data do Lançamento Inválida (DDMMAAAA) : |",
        "\t  -3   Indicador do Tipo de Lançamento Inválido : X|",
    }));
}

// A raw line has no echo: with an observation (here the ordering one, I550 coming after
// the block's close), erro.txt gets only the header.
TEST_F(BlocoI, I550SoCabecalhoNoErro) {
    // The close is written first just to put the next call out of order, as a raw line needs some
    // observation before it leaves a trace in erro.txt.
    ASSERT_EQ(RegistroI990(), 0);
    // The text goes to the file untouched, the byte 7F included, while the header is followed
    // directly by the observation. In the literal, the bar also ends the hex escape: a digit or a
    // letter from A to F there would be read as part of it.
    EXPECT_EQ(Escreve([] { return RegistroI550("A!|\x7f|"); }, "|I550|A!|\x7f|"), Linhas({
        "",
        " REGISTRO I550",
        "",
        "\tObservação do Registro:",
        "\t  " + ObsQuebra,
    }));
}

// ---- The block's close ---------------------------------------------------------------

TEST_F(BlocoI, I990ContaSoOsEscritos) {
    ASSERT_EQ(RegistroI001("0"), 0);
    // One line for I001 and one for the close itself.
    EXPECT_EQ(Escreve([] { return RegistroI990(); }, "|I990|2|"), "");
}

TEST_F(BlocoI, I990IgnoraRejeitadosEContaObservados) {
    ASSERT_EQ(RegistroI001("0"), 0);
    // Refused for its empty date, so it writes no line and must not be counted.
    ASSERT_EQ(RegistroI050("", "01", "A", "1", "1", "", "x"), -1);
    // AS is cut to A and accepted: the call leaves an observation in erro.txt, yet its line is in
    // the file and counts.
    ASSERT_EQ(RegistroI050("01/01/2008", "01", "AS", "1", "1", "", "x"), 0);
    // A repeat, refused; the count has to stay at the two lines written.
    ASSERT_EQ(RegistroI001("0"), -1);
    // I001, the second I050 and the close make 3. By now erro.txt holds the text of the earlier
    // calls, so the empty result speaks for this call alone.
    EXPECT_EQ(Escreve([] { return RegistroI990(); }, "|I990|3|"), "");

    // The second close echoes a count that includes the first one.
    EXPECT_EQ(ErroDe([] { return RegistroI990(); }, -1), Linhas({
        "",
        "REGISTRO I990",
        Eco("Quantidade total de linhas do Bloco I:", 38, "4", "4|"),
        "",
        "\tErro(s) do Registro:",
        "\t  -1   Só deve haver 1(um) RegistroI990 no arquivo do SPED : Função RegistroI990 chamada mais de 1(uma) vez",
    }));
    // The repeated close echoed 4, the three lines here plus itself, but was refused: the file
    // still ends with the 3 of the first one.
    EXPECT_EQ(Sped(), "|I001|0|\r\n|I050|01012008|01|A|1|1||x|\r\n|I990|3|\r\n");
}

// A balance period without an account balance of its own is reported at the file's close.
TEST_F(BlocoI, FaltaDeI155NasVerificacoesFinais) {
    // Two periods and one balance between them, so that one parent more than there are children is
    // left when the file is closed.
    ASSERT_EQ(RegistroI150("01/01/2008", "31/01/2008"), 0);
    ASSERT_EQ(RegistroI155("1", "", "0", "D", "0", "0", "0", "D"), 0);
    ASSERT_EQ(RegistroI150("01/02/2008", "28/02/2008"), 0);
    // The result is not looked at: this book lacks most of its records, and the call is made for
    // the final checks it runs.
    Registro9999();
    // Number 0 makes this the first parent and child report of the call. The text is searched for
    // because the same erro.txt also takes the ordering observation of the second I150 and the
    // reports of missing types.
    EXPECT_NE(Erro().find("\t  -0Deve haver 1 ou mais RegistrosI155 para cada RegistroI150 - "
                          "Total de RegistrosI150 = 2 - Total de RegistrosI155 = 1\r\n"),
              std::string::npos) << Erro();
}

// ---- Without an open run ---------------------------------------------------------------

using BlocoISemExecucao = teste::Ambiente;

TEST_F(BlocoISemExecucao, NadaEscrito) {
    // This fixture opens no run. A filled-in record, a raw line and a computed close are tried,
    // since all three kinds have to refuse.
    EXPECT_EQ(RegistroI001("0"), -1);
    EXPECT_EQ(RegistroI550("A|"), -1);
    EXPECT_EQ(RegistroI990(), -1);
    // Neither file may appear: without a run the refusal goes to the messages and not to erro.txt.
    EXPECT_FALSE(teste::Existe(saida + "/SPED.txt"));
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));
    // One message for each of the three calls. ASSERT stops the test here if the list is short, so
    // that the next line does not read an element that isn't there.
    ASSERT_EQ(teste::Mensagens::Lista().size(), 3u);
    EXPECT_EQ(teste::Mensagens::Lista()[0], "-0   Função Inicia_SPED não chamada");
}

}  // namespace
