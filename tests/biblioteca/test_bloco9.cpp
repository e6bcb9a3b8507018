// Block 9: the count lines, the line totals and the final checks of a run.
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::Linhas;

// Built on the environment without an open run: Minimo opens it, and the test of calls outside a
// run simply leaves Minimo out. Minimo writes the book and Inicio gives the text expected for it,
// so the two change together and take the same comJ001.
class Bloco9 : public teste::Ambiente {
protected:
    // The smallest complete book: one line of each mandatory type before block 9.
    void Minimo(bool comJ001 = true) {
        Abre();
        // A failed ASSERT leaves Minimo only, not the test that called it; it also requires the
        // function to return void.
        ASSERT_EQ(Registro0000("01/01/2008", "31/12/2008", "Empresa Exemplo", "", "SP", "",
                               teste::MunicipioSP, "", ""), 0);
        ASSERT_EQ(Registro0001("0"), 0);
        ASSERT_EQ(Registro0990(), 0);
        ASSERT_EQ(RegistroI001("0"), 0);
        ASSERT_EQ(RegistroI990(), 0);
        // Leaving J001 out gives a book that lacks one mandatory type and is otherwise closed
        // correctly.
        if (comJ001) {
            ASSERT_EQ(RegistroJ001("0"), 0);
        }
        ASSERT_EQ(RegistroJ990(), 0);
        ASSERT_EQ(Registro9001("0"), 0);
    }
    std::string Inicio(bool comJ001 = true) const {
        std::string s = Linhas({"|0000|LECD|01012008|31122008|Empresa Exemplo||SP||3550308|||",
                                "|0001|0|", "|0990|3|", "|I001|0|", "|I990|2|"});
        if (comJ001) s += Linhas({"|J001|0|"});
        // Each close counts itself: J990 is 2 with J001 and 1 without it, as 0990 is 3 after 0000
        // and 0001.
        return s + Linhas({comJ001 ? "|J990|2|" : "|J990|1|", "|9001|0|"});
    }
    // The text that the final checks add for missing types: two blank lines and no record header,
    // then the messages.
    static std::string BlocoFinal(const std::vector<std::string>& mensagens) {
        std::vector<std::string> l{"", "", "\tErro(s) do Registro:"};
        for (const auto& m : mensagens) l.push_back("\t  " + m);
        return Linhas(l);
    }
};

TEST_F(Bloco9, MinimalBookCountsItself) {
    Minimo();
    // One count line for each of the 8 types present, plus those of 9900, 9990 and 9999, the last
    // two written before their records exist. That makes 11 lines, the number on the 9900 line
    // itself.
    EXPECT_EQ(Registro9900(), 0);
    EXPECT_EQ(Registro9990(), 0);
    EXPECT_EQ(Registro9999(), 0);
    EXPECT_EQ(Sped(), Inicio() + Linhas({
        "|9900|0000|1|", "|9900|0001|1|", "|9900|0990|1|", "|9900|I001|1|", "|9900|I990|1|",
        "|9900|J001|1|", "|9900|J990|1|", "|9900|9001|1|", "|9900|9900|11|", "|9900|9990|1|",
        "|9900|9999|1|", "|9990|14|", "|9999|21|"}));
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));
    Finaliza_SPED();
    // The log's counter for 9900 stands at 10, one less than the 11 of the self line.
    EXPECT_NE(Log().find("Registro 9900\t10\t0\t0\t0,00%\t10\r\n"), std::string::npos);
}

TEST_F(Bloco9, MissingMandatoryTypeIsReportedByItsIndex) {
    Minimo(false);
    EXPECT_EQ(Registro9900(), 0);
    EXPECT_EQ(Registro9990(), 0);
    // The mandatory types are checked by this call, which still returns 0: what is missing is
    // reported and does not refuse the total.
    EXPECT_EQ(Registro9999(), 0);
    EXPECT_EQ(Sped().find("|9900|J001|"), std::string::npos);
    // The number is the type's fixed place in the layout, not a running one. Counting on from J001
    // at 34, 9001 is 42, so the next test expects 9900 at 43 and 9990 at 44.
    EXPECT_EQ(Erro(), BlocoFinal({"-34 RegistroJ001 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo"}));
}

TEST_F(Bloco9, EarlyCloseReportsTheMissingClosingRecords) {
    Minimo();
    EXPECT_EQ(Registro9999(), 0);
    EXPECT_EQ(Sped(), Inicio() + Linhas({"|9999|10|"}));
    EXPECT_EQ(Erro(), BlocoFinal({
        "-43 Registro9900 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo",
        "-44 Registro9990 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo"}));
}

TEST_F(Bloco9, RepeatedTotalsAreRejectedAndTheChecksRunAgain) {
    Minimo();
    ASSERT_EQ(Registro9900(), 0);
    ASSERT_EQ(Registro9990(), 0);
    ASSERT_EQ(Registro9999(), 0);
    EXPECT_EQ(Registro9990(), -1);
    EXPECT_EQ(Registro9999(), -1);
    // 16 is the 14 of the first close plus the 9990 and the 9999 accepted since; 22 is 21 plus the
    // accepted 9999. The refused 9990 adds nothing. The repeated checks leave no text, as no type
    // is missing.
    EXPECT_EQ(Erro(), Linhas({
        "",
        " REGISTRO 9990",
        "\tQuantidade total de linhas do Bloco 9:\t16 -> 16|",
        "",
        "\tErro(s) do Registro:",
        "\t  -1   Só deve haver 1(um) Registro9990 no arquivo do SPED : Função Registro9990 chamada mais de 1(uma) vez",
        "",
        "\tQuantidade total de linhas do arquivo digital:\t22 -> 22|",
        "",
        "\tErro(s) do Registro:",
        "\t  -1   Só deve haver 1(um) Registro9999 no arquivo do SPED : Função Registro9999 chamada mais de 1(uma) vez",
    }));
}

TEST_F(Bloco9, ParentWithoutChildrenIsNumberedFromZeroEachCall) {
    Minimo();
    // Both parents come after 9001, which breaks the order, so erro.txt also holds observations
    // and the expected text is searched for instead of compared whole.
    ASSERT_EQ(RegistroJ005("01/01/2008", "31/12/2008", "1", "Demonstrações"), 0);
    ASSERT_EQ(Registro0150("P1", "Fornecedor", "1058", "", "", "", "SP", "", "", teste::MunicipioSP, "", ""), 0);
    ASSERT_EQ(Registro9999(), 0);
    // These numbers run from 0 through the reports of one call, unlike the fixed places of missing
    // types. One J005 without children gives four reports, one for each child type it needs.
    const std::string esperado =
        "\t  -0Deve haver 1 ou mais Registros0180 para cada Registro0150 - Total de Registros0150 = 1 - Total de Registros0180 = 0\r\n"
        "\t  -1Deve haver 1 ou mais RegistrosJ100 para cada RegistroJ005 - Total de RegistrosJ005 = 1 - Total de RegistrosJ100 = 0\r\n"
        "\t  -2Deve haver 1 ou mais RegistrosJ150 para cada RegistroJ005 - Total de RegistrosJ005 = 1 - Total de RegistrosJ150 = 0\r\n"
        "\t  -3Deve haver 1 ou mais RegistrosJ800 para cada RegistroJ005 - Total de RegistrosJ005 = 1 - Total de RegistrosJ800 = 0\r\n"
        "\t  -4Deve haver 1 ou mais RegistrosJ930 para cada RegistroJ005 - Total de RegistrosJ005 = 1 - Total de RegistrosJ930 = 0\r\n";
    std::string erro = Erro();
    EXPECT_NE(erro.find(esperado), std::string::npos) << erro;
    ASSERT_EQ(Registro9999(), -1);
    erro = Erro();
    // The search starts at the refusal's message; from the beginning of the text it would find the
    // first call's reports and prove nothing.
    EXPECT_NE(erro.find(esperado, erro.find("-1   Só deve haver 1(um) Registro9999")), std::string::npos);
}

TEST_F(Bloco9, ChildrenWithoutParentAreNotReported) {
    Minimo();
    ASSERT_EQ(RegistroI200("1", "31/12/2008", "10,00", "N"), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(RegistroI250("1.1", "", "10,00", "D", "", "", "Hist", ""), 0);
    ASSERT_EQ(RegistroI250("1.1", "", "10,00", "X", "", "", "Hist", ""), -1);  // rejected: not counted
    ASSERT_EQ(Registro9900(), 0);
    ASSERT_EQ(Registro9990(), 0);
    ASSERT_EQ(Registro9999(), 0);
    std::string sped = Sped();
    // Three of the four postings were written; the one with nature X is left out of the count.
    EXPECT_NE(sped.find("|9900|I250|3|\r\n"), std::string::npos);
    // One I200 with three I250 is no shortage. The file is not empty here, since it holds the
    // refused posting, so the phrase itself is looked for.
    EXPECT_EQ(Erro().find("Deve haver"), std::string::npos);
}

TEST_F(Bloco9, NineNineHundredIsOneUnitAndCanBeRepeated) {
    Minimo();
    ASSERT_EQ(Registro9900(), 0);
    // A repeat is accepted, unlike one of 9990 or 9999. By the sum given below, the first call had
    // 8 count lines and its own entry, 9, and 11 on the self line.
    ASSERT_EQ(Registro9900(), 0);
    std::string sped = Sped();
    // The second call starts from the first one's counter (10), adds its 8 count lines and
    // its own entry: 19, and 21 on the self line.
    EXPECT_NE(sped.find("|9900|9001|1|\r\n|9900|9900|21|\r\n"), std::string::npos) << sped;
}

// The opening of block 9, the one record of the block that the host fills in.
constexpr teste::Chamada Abertura9 = [] { return Registro9001("0"); };
// Apos makes the same call beforehand, so the repeat has a written 9001 to collide with. The
// double colon belongs to this record's message; that of 9990 has a single one.
const teste::CasoRegistro Casos9001[] = {
    teste::Escrito("9001", Abertura9, "|9001|0|"),
    teste::Escrito("9001SemDados", [] { return Registro9001("1"); }, "|9001|1|"),
    teste::ComErros("9001Indicador", [] { return Registro9001("2"); }, {"-2   Indicador de Movimento Inválido : 2|"}),
    teste::ComErros("9001DuasVezes", Abertura9,
                    {"-1   Só deve haver 1(um) Registro9001 no arquivo do SPED :: Função Registro9001 chamada mais de 1(uma) vez"})
        .Apos(Abertura9),
};

class Bloco9Abertura : public teste::AmbienteAberto, public ::testing::WithParamInterface<teste::CasoRegistro> {};

TEST_P(Bloco9Abertura, WritesOrRejects) { ConfereCaso(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Bloco9, Bloco9Abertura, ::testing::ValuesIn(Casos9001), teste::NomesDe(Casos9001));

TEST_F(Bloco9, NoRunNoLinesNoChecks) {
    // The three share one signature and can go through a list; 9001 takes an argument and is
    // called apart. Each of the four calls leaves one message, hence the size of 4.
    for (auto f : {Registro9900, Registro9990, Registro9999}) EXPECT_EQ(f(), -1);
    EXPECT_EQ(Registro9001("0"), -1);
    EXPECT_EQ(teste::Mensagens::Lista().size(), 4u);
    EXPECT_FALSE(teste::Existe(saida + "/SPED.txt"));
}

}  // namespace
