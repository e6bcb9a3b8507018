// Block J: the financial statements, the closing term, its signatories and the block close.
#include <string>
#include <string_view>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::Linhas;

// Passes the CPF check: its digits go to the line as 11144477735, while the same number ending in
// 36 is refused in CasosRejeicao.
constexpr const char* CPFValido = "111.444.777-35";

// Supplies an open run with an empty SPED.txt. The tables below each feed a parameterised fixture
// derived from it, so that a case calls the library in a run of its own. That matters for J001,
// J900 and J990, which are accepted once per run.
class BlocoJ : public teste::AmbienteAberto {};

using teste::Chamada;
using teste::Eco;

// Each case a clean call and the one line it writes, named by its record and position.
struct CasoLinha {
    Chamada chamada;
    // Also the source of the test's name, so it must begin with a bar and a four-character record
    // code.
    const char* linha;
};
// gtest prints a case by this, not by its bytes (padding included).
void PrintTo(const CasoLinha& c, std::ostream* os) { *os << c.linha; }
// Text fields lose blanks in front but keep those behind, as the J005 header shows. A quantity or
// CPF without digits, abc or não tem, becomes an empty field and is no error, although a CPF with
// wrong digits is. Amounts drop sign and thousands dots: -10 gives 10 and 1.234,56 gives 1234,56.
// J800 removes the bar and the exclamation mark from the document and closes the line with
// J800FIM, even when the document is empty. J150 accepts D, R, P and N.
const CasoLinha CasosLinha[] = {
    {[] { return RegistroJ001("0"); }, "|J001|0|"},
    {[] { return RegistroJ001("1"); }, "|J001|1|"},
    {[] { return RegistroJ005("01/01/2008", "31/12/2008", "1", "  Demonstrações de 2008 "); },
     "|J005|01012008|31122008|1|Demonstrações de 2008 |"},
    {[] { return RegistroJ005("01/01/2008", "31/12/2008", "2", ""); }, "|J005|01012008|31122008|2||"},
    {[] { return RegistroJ100("1.01", " 2", "1", "Ativo Circulante", "1.234,56", "D"); },
     "|J100|1.01|2|1|Ativo Circulante|1234,56|D|"},
    {[] { return RegistroJ100("2", "1", "2", "Passivo", "-10", "C"); }, "|J100|2|1|2|Passivo|10|C|"},
    {[] { return RegistroJ150("3", "1", "Receita", "500,00", "D"); }, "|J150|3|1|Receita|500,00|D|"},
    {[] { return RegistroJ150("3", "1", "Receita", "500,00", "R"); }, "|J150|3|1|Receita|500,00|R|"},
    {[] { return RegistroJ150("3", "1", "Receita", "500,00", "P"); }, "|J150|3|1|Receita|500,00|P|"},
    {[] { return RegistroJ150("3", "1", "Receita", "500,00", "N"); }, "|J150|3|1|Receita|500,00|N|"},
    {[] { return RegistroJ800("{\\rtf1 Nota!|}"); }, "|J800|{\\rtf1 Nota}|J800FIM|"},
    {[] { return RegistroJ800(""); }, "|J800||J800FIM|"},
    {[] { return RegistroJ900("1", "Diário Geral", "Empresa Exemplo Ltda", "1.234", "01/01/2008", "31/12/2008"); },
     "|J900|TERMO DE ENCERRAMENTO|1|Diário Geral|Empresa Exemplo Ltda|1234|01012008|31122008|"},
    {[] { return RegistroJ900("1", "Diário", "Empresa", "abc", "01/01/2008", "31/12/2008"); },
     "|J900|TERMO DE ENCERRAMENTO|1|Diário|Empresa||01012008|31122008|"},
    {[] { return RegistroJ930("Fulano de Tal", CPFValido, "Diretor", "203", ""); },
     "|J930|Fulano de Tal|11144477735|Diretor|203||"},
    {[] { return RegistroJ930("Beltrano", "", "Contador", "900", "SP-123456/O-7"); },
     "|J930|Beltrano||Contador|900|SP-123456/O-7|"},
    {[] { return RegistroJ930("Sicrano", "não tem", "Contador", "900", "1"); }, "|J930|Sicrano||Contador|900|1|"},
};

class BlocoJLinhas : public BlocoJ, public ::testing::WithParamInterface<CasoLinha> {};

TEST_P(BlocoJLinhas, RecordWritesItsLine) {
    const CasoLinha& c = GetParam();
    EXPECT_EQ(c.chamada(), 0);
    EXPECT_EQ(Sped(), Linhas({c.linha}));
    EXPECT_EQ(Erro(), "");
}

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJLinhas, ::testing::ValuesIn(CasosLinha), [](const auto& info) {
    // substr(1, 4) skips the leading bar and takes the code, J001 from |J001|0|; the index keeps
    // names apart where a record has several cases.
    return teste::NomeDoCaso(std::string_view(info.param.linha).substr(1, 4), info.index);
});

struct CasoRejeicao {
    const char* codigo;
    Chamada chamada;
    std::vector<std::string> erros;
};
void PrintTo(const CasoRejeicao& c, std::ostream* os) { *os << c.codigo; }
// The number belongs to the check, not to its place in the list: the J005 case with a good final
// date gives -2 and -4, with no -3. A bad date is quoted empty. J150 refuses C, which J100
// accepts, and small letters fail in both. In J930 the first CPF fails by its last digit alone (36
// for 35), and both bad numbers are quoted as digits only.
const CasoRejeicao CasosRejeicao[] = {
    {"J001", [] { return RegistroJ001("2"); }, {"-2   Indicador de Movimento Inválido : 2|"}},
    {"J005", [] { return RegistroJ005("01/01/2008", "31/12/2008", "3", "X"); },
     {"-4   Identificação das Demonstrações Inválida : 3|"}},
    {"J005", [] { return RegistroJ005("", "", "", "X"); },
     {"-2   Data Inicial Inválida (DDMMAAAA) : |", "-3   Data Final Inválida (DDMMAAAA) : |",
      "-4   Identificação das Demonstrações Inválida : |"}},
    {"J005", [] { return RegistroJ005("32/13/2008", "31/12/2008", "0", "X"); },
     {"-2   Data Inicial Inválida (DDMMAAAA) : |", "-4   Identificação das Demonstrações Inválida : 0|"}},
    {"J100", [] { return RegistroJ100("1", "1", "A", "Ativo", "1", "D"); },
     {"-2   Indicador de grupo do balanço inválido: A|"}},
    {"J100", [] { return RegistroJ100("1", "1", "1", "Ativo", "1", "d"); },
     {"-3   Indicador da situação do saldo informado no campo anterior: D - Devedor; C - Credor. inválido d|"}},
    {"J100", [] { return RegistroJ100("1", "1", "", "Ativo", "1", ""); },
     {"-2   Indicador de grupo do balanço inválido: |",
      "-3   Indicador da situação do saldo informado no campo anterior: D - Devedor; C - Credor. inválido |"}},
    {"J150", [] { return RegistroJ150("3", "1", "Receita", "1", "C"); },
     {"-2   Indicador da situação do valor Inválido : C|"}},
    {"J150", [] { return RegistroJ150("3", "1", "Receita", "1", "r"); },
     {"-2   Indicador da situação do valor Inválido : r|"}},
    {"J900", [] { return RegistroJ900("1", "Diário", "Empresa", "10", "", "abc"); },
     {"-2   Data Inicial Inválida (DDMMAAAA) : |", "-3   Data Final Inválida (DDMMAAAA) : |"}},
    {"J930", [] { return RegistroJ930("Fulano", "111.444.777-36", "Diretor", "203", ""); },
     {"-2   CPF Inválido : 11144477736|"}},
    {"J930", [] { return RegistroJ930("Fulano", "123", "Diretor", "203", ""); }, {"-2   CPF Inválido : 123|"}},
};

class BlocoJRejeicoes : public BlocoJ, public ::testing::WithParamInterface<CasoRejeicao> {};

TEST_P(BlocoJRejeicoes, GivesItsMessagesInOrder) {
    const CasoRejeicao& c = GetParam();
    EXPECT_EQ(c.chamada(), -1);
    // Comparing whole vectors fixes the order of the messages and shows that no other message came
    // along.
    EXPECT_EQ(UltimosErros(), c.erros);
    EXPECT_EQ(Sped(), "");
}

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJRejeicoes, ::testing::ValuesIn(CasosRejeicao),
                         [](const auto& info) { return teste::NomeDoCaso(info.param.codigo, info.index); });

// The header and echo lines of each record, with its labels at their own width.
struct CasoEco {
    const char* codigo;
    Chamada chamada;
    // 0 for the J800 case, which is written with an observation, and -1 for the refused ones. The
    // J990 case adds the results of two calls, 0 and -1.
    int32_t resultado;
    std::vector<std::string> bloco;  // the start of erro.txt
};
void PrintTo(const CasoEco& c, std::ostream* os) { *os << c.codigo; }
// A record accepted without remark leaves erro.txt empty, so each case provokes an error or an
// observation to make the echo appear, such as group 3 in J100 or the missing final date in J900.
// The first value is the argument and the second, ending in a bar, its cleaned form: the J005
// header loses its two leading blanks. Dates already stand without slashes in both. Labels, widths
// and the missing blank before REGISTRO in J990 are part of the expected text.
const CasoEco CasosEco[] = {
    {"J001", [] { return RegistroJ001("2"); }, -1,
     {"", " REGISTRO J001",
      Eco("Indicador de movimento: 0- Bloco com dados informados;1- Bloco sem dados informados:", 85, "2", "2|")}},
    {"J005", [] { return RegistroJ005("31/12/2008", "", "3", "  Cabeçalho"); }, -1,
     {"", " REGISTRO J005",
      Eco("Data inicial das demonstrações contábeis:", 62, "31122008", "31122008|"),
      Eco("Data final das demonstrações contábeis:", 62, "", "|"),
      Eco("Identificação das demonstrações:", 62, "3", "3|"),
      Eco("Cabeçalho das demonstrações:", 62, "  Cabeçalho", "Cabeçalho|")}},
    {"J100", [] { return RegistroJ100("A1", "1", "3", "Ativo", "10,00", "D"); }, -1,
     {"", " REGISTRO J100",
      Eco("Cód. aglutinação contas, atribuído pelo empresário ou sociedade empresária:", 96, "A1", "A1|"),
      Eco("Nível Cód. aglutinação (mesmo conceito do plano de contas - Registro I050):", 96, "1", "1|"),
      Eco("Indicador de grupo do balanço:1 - Ativo;2 - Passivo e Patrimônio Líquido;", 96, "3", "3|"),
      Eco("Descrição do Código de aglutinação:", 96, "Ativo", "Ativo|"),
      Eco("Vlr total Cód. aglutinação Balanço Patrimonial exerc. informado, período def. norma específica:", 96, "10,00", "10,00|"),
      Eco("Indicador da situação do saldo informado no campo anterior:D - Devedor;C - Credor:", 96, "D", "D|")}},
    {"J150", [] { return RegistroJ150("R1", "2", "Receita", "5,00", "C"); }, -1,
     {"", " REGISTRO J150",
      Eco("Código de aglutinação das contas, atribuído pelo empresário ou sociedade empresária:", 95, "R1", "R1|"),
      Eco("Nível do Código de aglutinação (mesmo conceito do plano de contas - Registro I050):", 95, "2", "2|"),
      Eco("Descrição do Código de aglutinação:", 95, "Receita", "Receita|"),
      Eco("Valor total do Código de aglutinação Demonstração do Resultado do Exercício período informado", 95, "5,00", "5,00|"),
      Eco("Indic. situação vlr informado campo anterior:", 95, "C", "C|")}},
    // Written with the ordering observation: J930 stands two places after J800.
    {"J800", [] {
         RegistroJ930("Fulano", "", "Diretor", "203", "");
         return RegistroJ800("{\\rtf1 x}");
     }, 0,
     {"", " REGISTRO J800",
      Eco("Seqüência de bytes que representem um único  arquivo no formato RTF (Rich Text Format):", 88, "{\\rtf1 x}", "{\\rtf1 x}|"),
      "", "\tObservação do Registro:", "\t  \tQuebra de sequência conforme Lógica de Ordenação Inter-Registros."}},
    {"J900", [] { return RegistroJ900("7", "Diário", "Empresa", "abc", "01/01/2008", ""); }, -1,
     {"", " REGISTRO J900",
      Eco("Número de ordem do instrumento de escrituração:", 63, "7", "7|"),
      Eco("Natureza do livro; finalidade a que se destinou o instrumento:", 63, "Diário", "Diário|"),
      Eco("Nome empresarial:", 63, "Empresa", "Empresa|"),
      Eco("Quantidade total de linhas do arquivo digital:", 63, "abc", "|"),
      Eco("Data de inicio da escrituração:", 63, "01012008", "01012008|"),
      Eco("Data de término da escrituração:", 63, "", "|")}},
    {"J930", [] { return RegistroJ930("Fulano", "123", "Diretor", "203", "CRC"); }, -1,
     {"", " REGISTRO J930",
      Eco("Nome do signatário:", 97, "Fulano", "Fulano|"),
      Eco("CPF:", 97, "123", "123|"),
      Eco("Qualificação do assinante, conforme tabela do Departamento Nacional de Registro Comércio - DNRC:", 97, "Diretor", "Diretor|"),
      Eco("Código qualificação assinante, conforme tabela Departamento Nacional Registro Comércio - DNRC:", 97, "203", "203|"),
      Eco("Número de inscrição do contabilista no Conselho Regional de Contabilidade:", 97, "CRC", "CRC|")}},
    // The second call echoes a count that includes the first J990 line.
    {"J990", [] { return RegistroJ990() + RegistroJ990(); }, -1,
     {"", "REGISTRO J990", Eco("Quantidade total de linhas do Bloco J:", 38, "2", "2|")}},
};

class BlocoJEcos : public BlocoJ, public ::testing::WithParamInterface<CasoEco> {};

TEST_P(BlocoJEcos, UsesTheRecordsLabelsAndWidth) {
    const CasoEco& c = GetParam();
    EXPECT_EQ(c.chamada(), c.resultado);
    std::string esperado = Linhas(c.bloco);
    // Only the start is compared, up to the length of the expected block; the error list that
    // follows is covered by BlocoJRejeicoes. If erro.txt is shorter, substr gives what there is
    // and the comparison fails.
    EXPECT_EQ(Erro().substr(0, esperado.size()), esperado);
}

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJEcos, ::testing::ValuesIn(CasosEco),
                         [](const auto& info) { return teste::NomeDoCaso(info.param.codigo, info.index); });

struct CasoUnico {
    const char* codigo;
    Chamada chamada;
    const char* mensagem;
};
void PrintTo(const CasoUnico& c, std::ostream* os) { *os << c.codigo; }
// The arguments must be valid, so that the first call is written and the repeat is the second
// call's only fault. J990's text has one colon before Função where the others have two.
const CasoUnico CasosUnico[] = {
    {"J001", [] { return RegistroJ001("0"); },
     "-1   Só deve haver 1(um) RegistroJ001 no arquivo do SPED :: Função RegistroJ001 chamada mais de 1(uma) vez"},
    {"J900", [] { return RegistroJ900("1", "Diário", "Empresa", "10", "01/01/2008", "31/12/2008"); },
     "-1   Só deve haver 1(um) RegistroJ900 no arquivo do SPED :: Função RegistroJ900 chamada mais de 1(uma) vez"},
    {"J990", [] { return RegistroJ990(); },
     "-1   Só deve haver 1(um) RegistroJ990 no arquivo do SPED : Função RegistroJ990 chamada mais de 1(uma) vez"},
};

class BlocoJUnicos : public BlocoJ, public ::testing::WithParamInterface<CasoUnico> {};

TEST_P(BlocoJUnicos, SecondWrittenLineIsRefused) {
    const CasoUnico& c = GetParam();
    EXPECT_EQ(c.chamada(), 0);
    EXPECT_EQ(c.chamada(), -1);
    EXPECT_EQ(UltimosErros(), std::vector<std::string>{c.mensagem});
}

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJUnicos, ::testing::ValuesIn(CasosUnico),
                         [](const auto& info) { return teste::NomeDoCaso(info.param.codigo, info.index); });

// Three J930 in a row, with and without a CPF, draw neither a repetition error nor an ordering
// observation.
TEST_F(BlocoJ, SignatoriesMayRepeat) {
    EXPECT_EQ(RegistroJ930("Fulano", CPFValido, "Diretor", "203", ""), 0);
    EXPECT_EQ(RegistroJ930("Beltrano", "", "Contador", "900", "SP-1"), 0);
    EXPECT_EQ(RegistroJ930("Sicrano", "", "Contador", "900", "SP-2"), 0);
    EXPECT_EQ(Erro(), "");
}

// The whole document reaches the file on one line, however long it is.
TEST_F(BlocoJ, LongRtfDocumentIsWrittenWhole) {
    // Starts with three blank characters, one of them a tab, which J800 strips; the loop then adds
    // lines until the text reaches 300 * 1024 = 307200 bytes.
    std::string doc = " \t {\\rtf1\\ansi\r\n";
    for (int i = 0; doc.size() < 300 * 1024; ++i)
        doc += "\\par Nota explicativa " + std::to_string(i) + ": saldo de caixa!\t| conciliado.\r\n";
    doc += "}";
    std::string limpo;
    // Builds the expected text by the record's own rules: skip the three leading blanks, then drop
    // control characters, line breaks included, as well as bars and exclamation marks. The cast to
    // unsigned char keeps bytes above 127, which a signed char would make negative and so less
    // than 32.
    for (char ch : doc.substr(3))
        if (static_cast<unsigned char>(ch) >= 32 && ch != '!' && ch != '|') limpo += ch;
    // Guards the test itself: each added line loses 5 of its roughly 59 bytes, so about 280000
    // remain. A changed template that left 255000 or fewer would stop the test here.
    ASSERT_GT(limpo.size(), 255u * 1000);

    EXPECT_EQ(RegistroJ800(doc.c_str()), 0);
    EXPECT_EQ(Sped(), Linhas({"|J800|" + limpo + "|J800FIM|"}));
    EXPECT_EQ(Erro(), "");
}

// A new J005 after the income statement breaks the order; after the balance sheet only,
// it does not.
class BlocoJNovoConjunto : public BlocoJ, public ::testing::WithParamInterface<bool> {};

TEST_P(BlocoJNovoConjunto, BreaksTheOrderOnlyAfterAnIncomeStatement) {
    const bool comJ150 = GetParam();
    ASSERT_EQ(RegistroJ005("01/01/2008", "31/12/2008", "1", "2008"), 0);
    ASSERT_EQ(RegistroJ100("1", "1", "1", "Ativo", "10", "D"), 0);
    if (comJ150) {
        ASSERT_EQ(RegistroJ150("3", "1", "Receita", "10", "R"), 0);
    }
    // Accepted in both runs, as J005 may repeat and a broken order does not refuse a record. The
    // earlier year plays no part: without J150 the same call draws no ordering observation.
    EXPECT_EQ(RegistroJ005("01/01/2007", "31/12/2007", "2", "2007"), 0);
    // One comparison covers both directions: the observation must be there with J150 and absent
    // without it.
    EXPECT_EQ(Erro().find("\t  \tQuebra de sequência conforme Lógica de Ordenação Inter-Registros.") !=
                  std::string::npos,
              comJ150)
        << Erro();
}

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJNovoConjunto, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ComJ150" : "SemJ150"; });

// What was written before J990, and the line it then writes.
struct CasoFecho {
    const char* nome;
    // Returns only the last call's result, which must be 0. The results of earlier calls in the
    // same lambda are dropped, so the refused J100 does not stop its case.
    Chamada antes;
    const char* linha;
};
void PrintTo(const CasoFecho& c, std::ostream* os) { *os << c.nome; }
// J990 counts itself, so an empty block gives 1. In RejeitadoNaoConta the 300-character code of
// J150 is cut and the line still written: J001, J005, J150 and J990 make 4, while the invalid
// group 9 keeps J100 out.
const CasoFecho CasosFecho[] = {
    {"Vazio", [] { return 0; }, "|J990|1|"},
    {"SoAbertura", [] { return RegistroJ001("0"); }, "|J990|2|"},
    // J001, J005 and a J150 written with an over-length observation count; the
    // rejected J100 does not.
    {"RejeitadoNaoConta", [] {
         RegistroJ001("0");
         RegistroJ005("01/01/2008", "31/12/2008", "1", "2008");
         RegistroJ100("1", "1", "9", "Ativo", "10", "D");
         return RegistroJ150(std::string(300, 'C').c_str(), "1", "Receita", "10", "R");
     },
     "|J990|4|"},
};

class BlocoJFecho : public BlocoJ, public ::testing::WithParamInterface<CasoFecho> {};

TEST_P(BlocoJFecho, CountsOnlyWrittenLines) {
    const CasoFecho& c = GetParam();
    ASSERT_EQ(c.antes(), 0);
    // Taken before the close, so that the final comparison shows J990 adding one line and leaving
    // the earlier ones as they were.
    std::string antes = Sped();
    EXPECT_EQ(RegistroJ990(), 0);
    EXPECT_EQ(Sped(), antes + Linhas({c.linha}));
}

INSTANTIATE_TEST_SUITE_P(BlocoJ, BlocoJFecho, ::testing::ValuesIn(CasosFecho),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
