// Block J: the financial statements, the closing term, its signatories and the block close.
#include <string>
#include <string_view>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::Linhas;

// The two final digits are the check digits of the first nine. The weighted sums are 162 and 204,
// which leave 8 and 6 modulo 11, so the digits are 11 - 8 = 3 and 11 - 6 = 5. The rejection table
// uses the same number ending in 36 to get a CPF that fails only on its last digit.
constexpr const char* CPFValido = "111.444.777-35";

// Adds nothing to its base. It gives the plain tests and the parameterised suites of this block
// one common fixture, so a setup step needed by all of them can go here.
class BlocoJ : public teste::AmbienteAberto {};

using teste::CasoRegistro;
using teste::Chamada;
using teste::ComEco;
using teste::ComErros;
using teste::Eco;
using teste::Escrito;

// Each case a clean call and the one line it writes, named by its record.
const CasoRegistro CasosLinha[] = {
    Escrito("J001", [] { return RegistroJ001("0"); }, "|J001|0|"),
    Escrito("J001", [] { return RegistroJ001("1"); }, "|J001|1|"),
    Escrito("J005", [] { return RegistroJ005("01/01/2008", "31/12/2008", "1", "  Demonstrações de 2008 "); },
     "|J005|01012008|31122008|1|Demonstrações de 2008 |"),
    Escrito("J005", [] { return RegistroJ005("01/01/2008", "31/12/2008", "2", ""); }, "|J005|01012008|31122008|2||"),
    Escrito("J100", [] { return RegistroJ100("1.01", " 2", "1", "Ativo Circulante", "1.234,56", "D"); },
     "|J100|1.01|2|1|Ativo Circulante|1234,56|D|"),
    Escrito("J100", [] { return RegistroJ100("2", "1", "2", "Passivo", "-10", "C"); }, "|J100|2|1|2|Passivo|10|C|"),
    Escrito("J150", [] { return RegistroJ150("3", "1", "Receita", "500,00", "D"); }, "|J150|3|1|Receita|500,00|D|"),
    Escrito("J150", [] { return RegistroJ150("3", "1", "Receita", "500,00", "R"); }, "|J150|3|1|Receita|500,00|R|"),
    Escrito("J150", [] { return RegistroJ150("3", "1", "Receita", "500,00", "P"); }, "|J150|3|1|Receita|500,00|P|"),
    Escrito("J150", [] { return RegistroJ150("3", "1", "Receita", "500,00", "N"); }, "|J150|3|1|Receita|500,00|N|"),
    Escrito("J800", [] { return RegistroJ800("{\\rtf1 Nota!|}"); }, "|J800|{\\rtf1 Nota}|J800FIM|"),
    Escrito("J800", [] { return RegistroJ800(""); }, "|J800||J800FIM|"),
    Escrito("J900", [] { return RegistroJ900("1", "Diário Geral", "Empresa Exemplo Ltda", "1.234", "01/01/2008", "31/12/2008"); },
     "|J900|TERMO DE ENCERRAMENTO|1|Diário Geral|Empresa Exemplo Ltda|1234|01012008|31122008|"),
    Escrito("J900", [] { return RegistroJ900("1", "Diário", "Empresa", "abc", "01/01/2008", "31/12/2008"); },
     "|J900|TERMO DE ENCERRAMENTO|1|Diário|Empresa||01012008|31122008|"),
    Escrito("J930", [] { return RegistroJ930("Fulano de Tal", CPFValido, "Diretor", "203", ""); },
     "|J930|Fulano de Tal|11144477735|Diretor|203||"),
    Escrito("J930", [] { return RegistroJ930("Beltrano", "", "Contador", "900", "SP-123456/O-7"); },
     "|J930|Beltrano||Contador|900|SP-123456/O-7|"),
    Escrito("J930", [] { return RegistroJ930("Sicrano", "não tem", "Contador", "900", "1"); }, "|J930|Sicrano||Contador|900|1|"),
};

// Each table has a fixture class of its own because googletest ties an instantiation to the suite
// name: every TEST_P of a suite runs with all of that suite's values. Sharing one class would run
// each table through the other tables' tests too.
class BlocoJLinhas : public BlocoJ, public ::testing::WithParamInterface<CasoRegistro> {};

// The expected lines also fix how fields are cleaned. An amount loses its thousands point
// (1.234,56 becomes 1234,56), a CPF its punctuation, and a heading its leading blanks but not its
// trailing one. Text without digits in a numeric field gives an empty field, so the CPF "não tem"
// is accepted as absent, while "123" in the rejection table is refused.
TEST_P(BlocoJLinhas, RecordWritesItsLine) { ConfereCaso(GetParam()); }

// googletest needs a distinct name for each case, but several rows here carry the same record
// code, such as J005. The code alone therefore cannot name a case, and the name generator is given
// the whole table.
INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJLinhas, ::testing::ValuesIn(CasosLinha), teste::NomesDe(CasosLinha));

// A date that cannot be converted is reported with an empty value, so 32/13/2008 gives the same
// message as an empty text. The indicator letters are case sensitive: "d" fails in J100 and "r" in
// J150. The two records also take different letters, since C is valid in J100 but refused in J150.
const CasoRegistro CasosRejeicao[] = {
    ComErros("J001", [] { return RegistroJ001("2"); }, {"-2   Indicador de Movimento Inválido : 2|"}),
    ComErros("J005", [] { return RegistroJ005("01/01/2008", "31/12/2008", "3", "X"); },
     {"-4   Identificação das Demonstrações Inválida : 3|"}),
    ComErros("J005", [] { return RegistroJ005("", "", "", "X"); },
     {"-2   Data Inicial Inválida (DDMMAAAA) : |", "-3   Data Final Inválida (DDMMAAAA) : |",
      "-4   Identificação das Demonstrações Inválida : |"}),
    ComErros("J005", [] { return RegistroJ005("32/13/2008", "31/12/2008", "0", "X"); },
     {"-2   Data Inicial Inválida (DDMMAAAA) : |", "-4   Identificação das Demonstrações Inválida : 0|"}),
    ComErros("J100", [] { return RegistroJ100("1", "1", "A", "Ativo", "1", "D"); },
     {"-2   Indicador de grupo do balanço inválido: A|"}),
    ComErros("J100", [] { return RegistroJ100("1", "1", "1", "Ativo", "1", "d"); },
     {"-3   Indicador da situação do saldo informado no campo anterior: D - Devedor; C - Credor. inválido d|"}),
    ComErros("J100", [] { return RegistroJ100("1", "1", "", "Ativo", "1", ""); },
     {"-2   Indicador de grupo do balanço inválido: |",
      "-3   Indicador da situação do saldo informado no campo anterior: D - Devedor; C - Credor. inválido |"}),
    ComErros("J150", [] { return RegistroJ150("3", "1", "Receita", "1", "C"); },
     {"-2   Indicador da situação do valor Inválido : C|"}),
    ComErros("J150", [] { return RegistroJ150("3", "1", "Receita", "1", "r"); },
     {"-2   Indicador da situação do valor Inválido : r|"}),
    ComErros("J900", [] { return RegistroJ900("1", "Diário", "Empresa", "10", "", "abc"); },
     {"-2   Data Inicial Inválida (DDMMAAAA) : |", "-3   Data Final Inválida (DDMMAAAA) : |"}),
    ComErros("J930", [] { return RegistroJ930("Fulano", "111.444.777-36", "Diretor", "203", ""); },
     {"-2   CPF Inválido : 11144477736|"}),
    ComErros("J930", [] { return RegistroJ930("Fulano", "123", "Diretor", "203", ""); }, {"-2   CPF Inválido : 123|"}),
};

class BlocoJRejeicoes : public BlocoJ, public ::testing::WithParamInterface<CasoRegistro> {};

// A call checks its remaining fields after the first bad one. J005 with both dates and the
// identification empty must give -2, -3 and -4 in that order, so a check that returned early would
// fail here.
TEST_P(BlocoJRejeicoes, GivesItsMessagesInOrder) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJRejeicoes, ::testing::ValuesIn(CasosRejeicao), teste::NomesDe(CasosRejeicao));

// The header and echo lines of each record, with its labels at their own width.
const CasoRegistro CasosEco[] = {
    ComEco("J001", [] { return RegistroJ001("2"); }, -1,
     {"", " REGISTRO J001",
      Eco("Indicador de movimento: 0- Bloco com dados informados;1- Bloco sem dados informados:", 85, "2", "2|")}),
    ComEco("J005", [] { return RegistroJ005("31/12/2008", "", "3", "  Cabeçalho"); }, -1,
     {"", " REGISTRO J005",
      Eco("Data inicial das demonstrações contábeis:", 62, "31122008", "31122008|"),
      Eco("Data final das demonstrações contábeis:", 62, "", "|"),
      Eco("Identificação das demonstrações:", 62, "3", "3|"),
      Eco("Cabeçalho das demonstrações:", 62, "  Cabeçalho", "Cabeçalho|")}),
    ComEco("J100", [] { return RegistroJ100("A1", "1", "3", "Ativo", "10,00", "D"); }, -1,
     {"", " REGISTRO J100",
      Eco("Cód. aglutinação contas, atribuído pelo empresário ou sociedade empresária:", 96, "A1", "A1|"),
      Eco("Nível Cód. aglutinação (mesmo conceito do plano de contas - Registro I050):", 96, "1", "1|"),
      Eco("Indicador de grupo do balanço:1 - Ativo;2 - Passivo e Patrimônio Líquido;", 96, "3", "3|"),
      Eco("Descrição do Código de aglutinação:", 96, "Ativo", "Ativo|"),
      Eco("Vlr total Cód. aglutinação Balanço Patrimonial exerc. informado, período def. norma específica:", 96, "10,00", "10,00|"),
      Eco("Indicador da situação do saldo informado no campo anterior:D - Devedor;C - Credor:", 96, "D", "D|")}),
    ComEco("J150", [] { return RegistroJ150("R1", "2", "Receita", "5,00", "C"); }, -1,
     {"", " REGISTRO J150",
      Eco("Código de aglutinação das contas, atribuído pelo empresário ou sociedade empresária:", 95, "R1", "R1|"),
      Eco("Nível do Código de aglutinação (mesmo conceito do plano de contas - Registro I050):", 95, "2", "2|"),
      Eco("Descrição do Código de aglutinação:", 95, "Receita", "Receita|"),
      Eco("Valor total do Código de aglutinação Demonstração do Resultado do Exercício período informado", 95, "5,00", "5,00|"),
      Eco("Indic. situação vlr informado campo anterior:", 95, "C", "C|")}),
    // Written with the ordering observation: J930 stands two places after J800.
    ComEco("J800", [] {
         // This call is clean by itself, as an empty CPF is accepted, so it adds no echo of its
         // own. It is here only to make the J800 after it come out of order; without it J800 would
         // be clean too and there would be no echo to compare.
         RegistroJ930("Fulano", "", "Diretor", "203", "");
         // Only this result is handed back. It is 0 because an order break is an observation and
         // not an error, unlike the other rows of this table, which expect -1.
         return RegistroJ800("{\\rtf1 x}");
     }, 0,
     {"", " REGISTRO J800",
      Eco("Seqüência de bytes que representem um único  arquivo no formato RTF (Rich Text Format):", 88, "{\\rtf1 x}", "{\\rtf1 x}|"),
      "", "\tObservação do Registro:", "\t  \tQuebra de sequência conforme Lógica de Ordenação Inter-Registros."}),
    ComEco("J900", [] { return RegistroJ900("7", "Diário", "Empresa", "abc", "01/01/2008", ""); }, -1,
     {"", " REGISTRO J900",
      Eco("Número de ordem do instrumento de escrituração:", 63, "7", "7|"),
      Eco("Natureza do livro; finalidade a que se destinou o instrumento:", 63, "Diário", "Diário|"),
      Eco("Nome empresarial:", 63, "Empresa", "Empresa|"),
      Eco("Quantidade total de linhas do arquivo digital:", 63, "abc", "|"),
      Eco("Data de inicio da escrituração:", 63, "01012008", "01012008|"),
      Eco("Data de término da escrituração:", 63, "", "|")}),
    ComEco("J930", [] { return RegistroJ930("Fulano", "123", "Diretor", "203", "CRC"); }, -1,
     {"", " REGISTRO J930",
      Eco("Nome do signatário:", 97, "Fulano", "Fulano|"),
      Eco("CPF:", 97, "123", "123|"),
      Eco("Qualificação do assinante, conforme tabela do Departamento Nacional de Registro Comércio - DNRC:", 97, "Diretor", "Diretor|"),
      Eco("Código qualificação assinante, conforme tabela Departamento Nacional Registro Comércio - DNRC:", 97, "203", "203|"),
      Eco("Número de inscrição do contabilista no Conselho Regional de Contabilidade:", 97, "CRC", "CRC|")}),
    // The second call echoes a count that includes the first J990 line.
    ComEco("J990", [] { return RegistroJ990() + RegistroJ990(); }, -1,
     {"", "REGISTRO J990", Eco("Quantidade total de linhas do Bloco J:", 38, "2", "2|")}),
};

// Most rows carry a deliberately bad value, such as group 3 in J100 or C in J150, because a call
// with neither error nor observation writes no echo. When changing a row, keep something in it
// that is refused or observed.
class BlocoJEcos : public BlocoJ, public ::testing::WithParamInterface<CasoRegistro> {};

// The left side of the arrow is the value as received and the right side is the field as
// formatted, so "  Cabeçalho" keeps its blanks only on the left. Dates are already converted on
// both sides: 31/12/2008 shows as 31122008 twice.
TEST_P(BlocoJEcos, UsesTheRecordsLabelsAndWidth) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJEcos, ::testing::ValuesIn(CasosEco), teste::NomesDe(CasosEco));

// The second written line of a record that occurs once is refused.
constexpr Chamada J001 = [] { return RegistroJ001("0"); };
// The arguments have to be valid, since the case expects the repetition message alone. A bad date
// would add messages of its own and the first call would not be written.
constexpr Chamada J900 = [] { return RegistroJ900("1", "Diário", "Empresa", "10", "01/01/2008", "31/12/2008"); };
// Takes no arguments because the library counts the lines itself. The closing-count table further
// down uses this call as well.
constexpr Chamada J990 = [] { return RegistroJ990(); };
// Each row names the same call twice: Apos runs it once beforehand, and the row then checks the
// second run. The J990 message has " : " between its halves where the other two have " :: ", so
// the texts cannot be built from one pattern.
const CasoRegistro CasosUnico[] = {
    ComErros("J001", J001,
     {"-1   Só deve haver 1(um) RegistroJ001 no arquivo do SPED :: Função RegistroJ001 chamada mais de 1(uma) vez"}).Apos(J001),
    ComErros("J900", J900,
     {"-1   Só deve haver 1(um) RegistroJ900 no arquivo do SPED :: Função RegistroJ900 chamada mais de 1(uma) vez"}).Apos(J900),
    ComErros("J990", J990,
     {"-1   Só deve haver 1(um) RegistroJ990 no arquivo do SPED : Função RegistroJ990 chamada mais de 1(uma) vez"}).Apos(J990),
};

class BlocoJUnicos : public BlocoJ, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(BlocoJUnicos, SecondWrittenLineIsRefused) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJUnicos, ::testing::ValuesIn(CasosUnico), teste::NomesDe(CasosUnico));

// The counterpart of the cases above: J930 is not limited to one line, as a book has several
// signatories.
TEST_F(BlocoJ, SignatoriesMayRepeat) {
    EXPECT_EQ(RegistroJ930("Fulano", CPFValido, "Diretor", "203", ""), 0);
    EXPECT_EQ(RegistroJ930("Beltrano", "", "Contador", "900", "SP-1"), 0);
    EXPECT_EQ(RegistroJ930("Sicrano", "", "Contador", "900", "SP-2"), 0);
    // The return values alone would not be enough, because an observation still returns 0. An
    // empty error text shows that the repeated J930 lines raise no order observation either.
    EXPECT_EQ(Erro(), "");
}

// The whole document reaches the file on one line, however long it is.
TEST_F(BlocoJ, LongRtfDocumentIsWrittenWhole) {
    // Starts with a blank, a tab and a blank, which the written field must not have, and continues
    // with control characters inside the text.
    std::string doc = " \t {\\rtf1\\ansi\r\n";
    // The number in each paragraph makes it differ from its neighbours, so a piece lost, repeated
    // or swapped changes the comparison. Each paragraph also holds five bytes that must disappear:
    // the exclamation mark, the tab, the bar, the carriage return and the line feed.
    for (int i = 0; doc.size() < 300 * 1024; ++i)
        doc += "\\par Nota explicativa " + std::to_string(i) + ": saldo de caixa!\t| conciliado.\r\n";
    doc += "}";
    std::string limpo;
    // The three leading characters are skipped by position, since blanks pass the filter below and
    // would otherwise stay. The cast keeps bytes above 127 from counting as negative where char is
    // signed, which would matter if accented text were added.
    for (char ch : doc.substr(3))
        if (static_cast<unsigned char>(ch) >= 32 && ch != '!' && ch != '|') limpo += ch;
    // Checks the test's own data. Cleaning takes 5 of about 59 bytes per paragraph, leaving
    // roughly 281,000 of the 307,200, so the text is still long when it reaches the comparison.
    ASSERT_GT(limpo.size(), 255u * 1000);

    EXPECT_EQ(RegistroJ800(doc.c_str()), 0);
    // The list holds a single line, so a document split over several lines fails as surely as a
    // truncated one.
    EXPECT_EQ(Sped(), Linhas({"|J800|" + limpo + "|J800FIM|"}));
    EXPECT_EQ(Erro(), "");
}

// A new J005 after the income statement breaks the order; after the balance sheet only,
// it does not.
class BlocoJNovoConjunto : public BlocoJ, public ::testing::WithParamInterface<bool> {};

TEST_P(BlocoJNovoConjunto, BreaksTheOrderOnlyAfterAnIncomeStatement) {
    const bool comJ150 = GetParam();
    // The steps before the second J005 use ASSERT because the order check depends on what was
    // written earlier; going on after a failure here would give a misleading result.
    ASSERT_EQ(RegistroJ005("01/01/2008", "31/12/2008", "1", "2008"), 0);
    ASSERT_EQ(RegistroJ100("1", "1", "1", "Ativo", "10", "D"), 0);
    if (comJ150) {
        ASSERT_EQ(RegistroJ150("3", "1", "Receita", "10", "R"), 0);
    }
    // Expected to return 0 with or without J150: the order break is reported but does not refuse
    // the record.
    EXPECT_EQ(RegistroJ005("01/01/2007", "31/12/2007", "2", "2007"), 0);
    // One comparison covers both parameters: the text must be present with J150 and absent without
    // it. It searches for the sentence because the echo of the call surrounds it in the error
    // text.
    EXPECT_EQ(Erro().find("\t  \tQuebra de sequência conforme Lógica de Ordenação Inter-Registros.") !=
                  std::string::npos,
              comJ150)
        << Erro();
}

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJNovoConjunto, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ComJ150" : "SemJ150"; });

// What was written before J990, and the line it then writes.
const CasoRegistro CasosFecho[] = {
    Escrito("Vazio", J990, "|J990|1|"),
    Escrito("SoAbertura", J990, "|J990|2|").Apos(J001),
    // J001, J005 and a J150 written with an over-length observation count; the
    // rejected J100 does not.
    Escrito("RejeitadoNaoConta", J990, "|J990|4|").Apos([] {
        RegistroJ001("0");
        RegistroJ005("01/01/2008", "31/12/2008", "1", "2008");
        // Refused for its group indicator 9, so no line is written and the count stays at 2.
        RegistroJ100("1", "1", "9", "Ativo", "10", "D");
        // The third line written, which makes J990 the fourth. The temporary string lives until
        // the call has returned, so the pointer stays valid throughout it.
        return RegistroJ150(std::string(300, 'C').c_str(), "1", "Receita", "10", "R");
    }),
};

class BlocoJFecho : public BlocoJ, public ::testing::WithParamInterface<CasoRegistro> {};

// J990 counts its own line, which is why an empty block closes with 1 and one holding only J001
// with 2. If refused calls were counted, the last case would give 5 instead of 4.
TEST_P(BlocoJFecho, CountsOnlyWrittenLines) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJFecho, ::testing::ValuesIn(CasosFecho), teste::NomesDe(CasosFecho));

}  // namespace
