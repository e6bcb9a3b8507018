// The record pipeline seen from inside: a record description of the tests' own, the
// platform table swapped to make a write fail.
#include <gtest/gtest.h>

#include "Unit_Validacao_SPED/Estatisticas.h"
#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Verificacoes.h"
#include "apoio/Ambiente.h"

namespace {

using namespace rb;
using teste::Linhas;

// A record of the tests' own on the entry of I012 (marked "V"): an alpha of at most 3
// characters, a numeric of at most 2 and a date, labels padded to 12.
constexpr Campo CamposTeste[] = {
    {"A", Tipo::Alfa, 3, "Alfa:"},
    {"N", Tipo::Num, 2, "Num:"},
    {"D", Tipo::Data, 8, "Data:", 14},
};
void RegrasDoTeste(Registro& r) {
    verifica::Preenchido(r, 0, "-2   Alfa Obrigatório");
    verifica::DataSPED(r, 2, "-3   Data Inválida : ");
}
constexpr Descricao Teste{.codigo = "I012", .campos = CamposTeste, .largura = 12,
                          .regras = RegrasDoTeste};
static_assert(DescricaoCoerente(Teste));

// The same fields on the entry of I001, marked "1".
constexpr Descricao Unico{.codigo = "I001", .ocorrencia = Ocorrencia::Uma, .campos = CamposTeste,
                          .largura = 12, .unico = "-1   Só um", .regras = RegrasDoTeste};
static_assert(DescricaoCoerente(Unico));

// The tests' records are outside the table: each runs on the entry of its code.
template <typename... Textos>
int32_t Grava(const Descricao& d, Textos... textos) {
    const char* const lista[] = {textos...};
    return Executa(d, IndiceRegistro(d.codigo), 0, lista);
}

// Two amounts and a mandatory text on the entry of I001 (marked "1").
constexpr Campo CamposValor[] = {
    {"V1", Tipo::Valor, 255, "Valor 1:"},
    {"A", Tipo::Alfa, 3, "Alfa:"},
    {"V2", Tipo::Valor, 255, "Valor 2:"},
};
void RegrasDoValor(Registro& r) { verifica::Preenchido(r, 1, "-2   Alfa Obrigatório"); }
constexpr Descricao UnicoComValores{.codigo = "I001", .ocorrencia = Ocorrencia::Uma,
                                    .campos = CamposValor, .largura = 12,
                                    .unico = "-1   Só um", .regras = RegrasDoValor};
static_assert(DescricaoCoerente(UnicoComValores));

class Pipeline : public teste::AmbienteAberto {
protected:
    void SetUp() override {
        troca_.emplace();
        AmbienteAberto::SetUp();
    }
    // The run closes with the real platform.
    void TearDown() override {
        troca_.reset();
        AmbienteAberto::TearDown();
    }
    const plataforma::Operacoes& Original() const { return troca_->original(); }
    // Every write to SPED.txt fails from now on; erro.txt is written as usual.
    void FalhaSped() {
        plataforma::Sistema().acrescenta = [](plataforma::ArquivoSaida& s, const char* caminho,
                                              const char* dados, size_t n) {
            if (std::string_view(caminho).ends_with("SPED.txt")) return false;
            return teste::OriginalAcrescenta()(s, caminho, dados, n);
        };
        teste::OriginalAcrescenta() = Original().acrescenta;
    }
    const InfoRegistro& Info(std::string_view codigo) {
        return Estado().TabelaRegistros[IndiceRegistro(codigo)];
    }
    std::optional<teste::PlataformaTrocada> troca_;
};

TEST_F(Pipeline, CleanRecordWritesItsLineAndNothingElse) {
    EXPECT_EQ(Grava(Teste, " X ", "1.2", "31/12/2008"), 0);
    EXPECT_EQ(Grava(Teste, "Y", "", "01/02/2008"), 0);
    EXPECT_EQ(Sped(), Linhas({"|I012|X |12|31122008|", "|I012|Y||01022008|"}));
    EXPECT_EQ(Erro(), "");
    EXPECT_EQ(Info("I012").QtdOK, 2);
}

TEST_F(Pipeline, OverLengthIsCutWithAnObservationAndEchoLines) {
    EXPECT_EQ(Grava(Teste, "  XYZW", "123", "1/2/2008"), 0);
    EXPECT_EQ(Sped(), Linhas({"|I012|XYZ|12|01022008|"}));
    EXPECT_EQ(Erro(), Linhas({
        "",
        " REGISTRO I012",
        "\tAlfa:       \t  XYZW -> XYZ|",
        "\tNum:        \t123 -> 12|",
        "\tData:         \t01022008 -> 01022008|",
        "",
        "\tObservação do Registro:",
        "\t  Alfa:       \tQuantidade de caracteres maior que o permitido - Permitido: 3; Passados: 4",
        "\t  Num:        \tQuantidade de caracteres maior que o permitido - Permitido: 2; Passados: 3",
    }));
    EXPECT_EQ(Info("I012").QtdObs, 1);
}

TEST_F(Pipeline, RejectedRecordListsErrorsThenObservations) {
    EXPECT_EQ(Grava(Teste, " ", "1234", "32/12/2008"), -1);
    EXPECT_EQ(Sped(), "");
    EXPECT_EQ(Erro(), Linhas({
        "",
        " REGISTRO I012",
        "\tAlfa:       \t  -> |",
        "\tNum:        \t1234 -> 12|",
        "\tData:         \t -> |",
        "",
        "\tErro(s) do Registro:",
        "\t  -2   Alfa Obrigatório",
        "\t  -3   Data Inválida : |",
        "",
        "\tObservação do Registro:",
        "\t  Num:        \tQuantidade de caracteres maior que o permitido - Permitido: 2; Passados: 4",
    }));
    EXPECT_EQ(Info("I012").QtdErros, 1);
    EXPECT_EQ(Info("I012").QtdObs, 1);
    EXPECT_EQ(Info("I012").QtdOK, 0);
}

// The amount errors follow the single-occurrence error and come before the record's own
// tests, in field order, each with the value as the host passed it (a tab shown as a blank).
TEST_F(Pipeline, AmountErrorsFollowTheSingleOccurrenceError) {
    ASSERT_EQ(Grava(UnicoComValores, "1,00", "X", "2"), 0);
    EXPECT_EQ(Grava(UnicoComValores, " 1.00", "", "-2.5\t"), -1);
    EXPECT_EQ(teste::ErrosDoUltimoBloco(Erro()), (std::vector<std::string>{
        "-1   Só um", "-V   Valor com ponto decimal (use vírgula):  1.00",
        "-V   Valor com ponto decimal (use vírgula): -2.5 ", "-2   Alfa Obrigatório"}));
    EXPECT_EQ(Sped(), Linhas({"|I001|1,00|X|2|"}));
}

TEST_F(Pipeline, SingleOccurrenceCountsOnlyWrittenLines) {
    EXPECT_EQ(Grava(Unico, " ", "", ""), -1);  // rejected: does not block the next one
    EXPECT_EQ(Grava(Unico, "X", "", "31/12/2008"), 0);
    EXPECT_EQ(Grava(Unico, "X", "", "31/12/2008"), -1);
    EXPECT_NE(Erro().find("\t  -1   Só um\r\n"), std::string::npos);
}

TEST_F(Pipeline, FailedLineWriteRejectsTheRecordAndKeepsItsObservations) {
    FalhaSped();
    EXPECT_EQ(Grava(Teste, "XYZW", "", "31/12/2008"), -1);
    EXPECT_EQ(teste::Mensagens::Lista(),
              std::vector<std::string>{"Erro ao tentar escrever no arquivo " + saida + "/SPED.txt"});
    EXPECT_NE(Erro().find("Quantidade de caracteres maior"), std::string::npos);
    EXPECT_EQ(Info("I012").QtdOK, 0);
    EXPECT_EQ(Info("I012").QtdErros, 1);

    // The next call starts with empty lists: nothing of the failed one comes back.
    plataforma::Sistema().acrescenta = Original().acrescenta;
    const std::string erro = Erro();
    EXPECT_EQ(Grava(Teste, "X", "", "31/12/2008"), 0);
    EXPECT_EQ(Sped(), Linhas({"|I012|X||31122008|"}));
    EXPECT_EQ(Erro(), erro);
    EXPECT_STREQ(ObservacoesDoRegistro(), "");
}

// A parent whose line could not be written is not in the file: its children are refused
// as under any rejected parent, until a parent line is written.
TEST_F(Pipeline, ChildrenOfAParentWhoseLineFailedAreRefused) {
    ASSERT_EQ(RegistroI550("a|"), 0);
    FalhaSped();
    EXPECT_EQ(RegistroI550("b|"), -1);
    plataforma::Sistema().acrescenta = Original().acrescenta;
    EXPECT_EQ(RegistroI555("total b|"), -1);
    EXPECT_EQ(teste::ErrosDoUltimoBloco(Erro()), std::vector<std::string>{"-P   Registro pai rejeitado: I550"});
    EXPECT_EQ(RegistroI550("c|"), 0);
    EXPECT_EQ(RegistroI555("total c|"), 0);
    EXPECT_EQ(Sped(), Linhas({"|I550|a|", "|I550|c|", "|I555|total c|"}));
}

TEST_F(Pipeline, OldOutputFileThatCannotBeDeletedKeepsTheRunClosed) {
    Finaliza_SPED();
    teste::EscreveArquivo(saida + "/erro.txt", "velho");
    plataforma::Sistema().apagaArquivo = [](const char*) { return false; };
    teste::Mensagens::Limpa();
    EXPECT_EQ(Inicia_SPED(saida.c_str(), entrada.c_str()), -1);
    EXPECT_EQ(teste::Mensagens::Lista(),
              std::vector<std::string>{"Erro ao tentar escrever no arquivo " + saida + "/erro.txt"});
    EXPECT_FALSE(Estado().Iniciado);
    EXPECT_EQ(Erro(), "velho");
}

TEST(Tabela, LookupAndOrderingCheck) {
    PreencheTabela();
    EXPECT_EQ(IndiceRegistro("I050"), 14);
    EXPECT_EQ(IndiceRegistro("9999"), NumRegistros);
    for (const char* fora : {"i050", "0151", ""}) EXPECT_EQ(IndiceRegistro(fora), 0) << fora;
    int obrigatorios = 0;
    for (int i = 0; i <= NumRegistros; ++i) obrigatorios += DescricaoDe(i).obrigatorio;
    EXPECT_EQ(obrigatorios, 11);
    EXPECT_FALSE(QuebraSequencia(0));
    Estado().TabelaRegistros[NumRegistros].QtdOK = 1;
    EXPECT_TRUE(QuebraSequencia(0));
    EXPECT_TRUE(QuebraSequencia(NumRegistros - 1));
    EXPECT_FALSE(QuebraSequencia(NumRegistros));
    EXPECT_FALSE(QuebraSequencia(NumRegistros + 1));
    PreencheTabela();
}

// The regional settings are read once, when the run opens (as the host program reads them
// at its start): a change of the system's settings during the run reaches neither its dates
// nor the percentages of its log.txt.
class RegionalDaExecucao : public teste::Ambiente {
protected:
    void SetUp() override {
        original_ = plataforma::Sistema();
        Ambiente::SetUp();
        leituras = 0;
    }
    void TearDown() override {
        Ambiente::TearDown();
        plataforma::Sistema() = original_;
    }
    static inline int leituras = 0;
    plataforma::Operacoes original_;
};

TEST_F(RegionalDaExecucao, ReadOnceWhenTheRunOpens) {
    plataforma::Sistema().regional = [] {
        ++leituras;
        return plataforma::Regional{};
    };
    Abre();
    EXPECT_EQ(RegistroI150("01/01/2023", "31/12/2023"), 0);
    plataforma::Sistema().regional = [] {
        ++leituras;
        return plataforma::Regional{{'M', 'D', 'Y'}, '-', '.', ','};
    };
    EXPECT_EQ(RegistroI150("01/01/2024", "31/12/2024"), 0);
    EXPECT_EQ(RegistroI150("12-31-2024", "31/12/2024"), -1);
    Finaliza_SPED();
    EXPECT_EQ(leituras, 1);
    EXPECT_EQ(Sped(), Linhas({"|I150|01012023|31122023|", "|I150|01012024|31122024|"}));
    EXPECT_NE(Log().find("Registro I150\t2\t0\t1\t33,33%\t3\r\n"), std::string::npos) << Log();
}

TEST(Percentual, UsesTheRegionalSeparatorsAndRoundsHalfUp) {
    plataforma::Regional br;
    plataforma::Regional us{{'M', 'D', 'Y'}, '/', '.', ','};
    struct Caso {
        int64_t rejeitados, total;
        const char* br;
        const char* us;
    } casos[] = {
        {0, 0, "0,00", "0.00"},       {1, 3, "33,33", "33.33"}, {2, 3, "66,67", "66.67"},
        {1, 1, "100,00", "100.00"},   {1, 8, "12,50", "12.50"}, {1, 200000, "0,00", "0.00"},
        {1, 20000, "0,01", "0.01"},   {5, 7, "71,43", "71.43"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Percentual(c.rejeitados, c.total, br), c.br);
        EXPECT_EQ(Percentual(c.rejeitados, c.total, us), c.us);
    }
}

}  // namespace

namespace {

// The count lines go out as one unit: when the write fails nothing of the call is in the
// file or counted, and a later call writes the whole set.
TEST_F(Pipeline, FailedCountLinesOf9900LeaveNothingBehind) {
    ASSERT_EQ(Registro0001("0"), 0);
    const std::string antes = Sped();
    plataforma::Sistema().acrescenta = [](plataforma::ArquivoSaida&, const char*, const char*, size_t) {
        return false;
    };
    EXPECT_EQ(Registro9900(), -1);
    EXPECT_EQ(teste::Mensagens::Lista(),
              std::vector<std::string>{"Erro ao tentar escrever no arquivo " + saida + "/SPED.txt"});
    plataforma::Sistema().acrescenta = Original().acrescenta;
    EXPECT_EQ(Sped(), antes);
    const rb::InfoRegistro& info = rb::Estado().TabelaRegistros[rb::IndiceRegistro("9900")];
    EXPECT_EQ(info.QtdOK, 0);
    EXPECT_EQ(info.QtdErros, 1);
    EXPECT_EQ(Registro9900(), 0);
    EXPECT_EQ(Sped(), antes + teste::Linhas({"|9900|0001|1|", "|9900|9900|4|", "|9900|9990|1|", "|9900|9999|1|"}));
}

}  // namespace
