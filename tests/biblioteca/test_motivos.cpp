// What a host reads after a record call: ErrosDoRegistro and ObservacoesDoRegistro hold
// the record's errors and observations as erro.txt lists them, so that a host can tell its
// user why a record failed without reading erro.txt.
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::Linhas;

std::string Erros() { return ErrosDoRegistro(); }
std::string Observacoes() { return ObservacoesDoRegistro(); }

class Motivos : public teste::Ambiente {
protected:
    // Texts of the last record as erro.txt shows them, each item followed by CR LF as the
    // returned texts hold them.
    std::string ErrosNoArquivo() const { return Linhas(teste::ItensDaUltimaLista(Erro(), "\tErro(s) do Registro:")); }
    std::string ObsNoArquivo() const { return Linhas(teste::ItensDaUltimaLista(Erro(), "\tObservação do Registro:")); }
};

constexpr const char* RotuloIndMov =
    "Indicador de movimento: 0- Bloco com dados informados; 1- Bloco sem dados informados:  ";

TEST_F(Motivos, CleanLineLeavesBothEmpty) {
    Abre();
    ASSERT_NE(ErrosDoRegistro(), nullptr);
    ASSERT_NE(ObservacoesDoRegistro(), nullptr);
    EXPECT_EQ(Erros(), "");
    ASSERT_EQ(RegistroI001("5"), -1);  // something to clear
    ASSERT_NE(Erros(), "");
    EXPECT_EQ(RegistroI001("0"), 0);
    EXPECT_EQ(Erros(), "");
    EXPECT_EQ(Observacoes(), "");
}

TEST_F(Motivos, ObservationOfAWrittenRecord) {
    Abre();
    EXPECT_EQ(RegistroI001("01"), 0);
    EXPECT_EQ(Erros(), "");
    EXPECT_EQ(Observacoes(), std::string(RotuloIndMov) +
                                 "\tQuantidade de caracteres maior que o permitido - Permitido: 1; "
                                 "Passados: 2\r\n");
    EXPECT_EQ(Observacoes(), ObsNoArquivo());
    // The ordering observation keeps its own leading tab.
    EXPECT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(Observacoes(), "\tQuebra de sequência conforme Lógica de Ordenação Inter-Registros.\r\n");
    EXPECT_EQ(Observacoes(), ObsNoArquivo());
}

TEST_F(Motivos, RejectionWithSeveralErrorsAndAnObservation) {
    Abre();
    ASSERT_EQ(RegistroI001("0"), 0);
    EXPECT_EQ(RegistroI001("55"), -1);
    EXPECT_EQ(Erros(), Linhas({
        "-1   Só deve haver 1(um) RegistroI001 no arquivo do SPED Contábil :: Função RegistroI001 chamada mais de 1(uma) vez",
        "-2   Indicador de Movimento Inválido : 5|"}));
    EXPECT_EQ(Erros(), ErrosNoArquivo());
    EXPECT_EQ(Observacoes(), ObsNoArquivo());
    EXPECT_NE(Observacoes().find("Permitido: 1; Passados: 2\r\n"), std::string::npos);
}

TEST_F(Motivos, LineThatCouldNotBeWritten) {
    Abre();
    ASSERT_EQ(RegistroI001("0"), 0);
    std::filesystem::remove(saida + "/SPED.txt");
    std::filesystem::create_directory(saida + "/SPED.txt");
    EXPECT_EQ(RegistroI010("GG", "1.00"), -1);
    const std::string mensagem = "Erro ao tentar escrever no arquivo " + saida + "/SPED.txt";
    EXPECT_EQ(teste::Mensagens::Lista(), std::vector<std::string>{mensagem});
    EXPECT_EQ(Erros(), mensagem + "\r\n");
    // The observations still went to erro.txt, and to the host.
    EXPECT_NE(Observacoes().find("Permitido: 1; Passados: 2\r\n"), std::string::npos);
    EXPECT_EQ(Observacoes(), ObsNoArquivo());
}

TEST_F(Motivos, ClosingRecordFollowsItsErrorsWithTheFinalChecks) {
    Abre();
    ASSERT_EQ(Registro0000("01/01/2008", "31/12/2008", "Empresa Exemplo", "", "SP", "",
                           teste::MunicipioSP, "", ""), 0);
    for (auto r : {Registro0001("0"), Registro0990(), RegistroI001("0"), RegistroI990(),
                   RegistroJ990(), Registro9001("0"), Registro9900(), Registro9990()})
        ASSERT_EQ(r, 0);
    const std::string j001 =
        "-34 RegistroJ001 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo";
    EXPECT_EQ(Registro9999(), 0);
    EXPECT_EQ(Erros(), Linhas({j001}));
    EXPECT_EQ(Registro9999(), -1);
    EXPECT_EQ(Erros(), Linhas({
        "-1   Só deve haver 1(um) Registro9999 no arquivo do SPED : Função Registro9999 chamada mais de 1(uma) vez",
        j001}));
    EXPECT_EQ(Observacoes(), "");
}

// Only whole CR LF lines: no CR without its LF, no LF without its CR.
bool LinhasInteiras(const std::string& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')) return false;
        if (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')) return false;
    }
    return t.empty() || t.ends_with("\r\n");
}

// A value's CR, LF, tab and other bytes below 0x20 are blanks wherever erro.txt or the two
// lists show the value as the host passed it: they can neither break a line nor forge one.
// The library's own tabs stay.
TEST_F(Motivos, CallerLineBreaksShowAsBlanks) {
    Abre();
    const char* forjado = "AB\r\n\t  -9   forged error";
    EXPECT_EQ(Registro0150("P\x01", forjado, "01058", "", "", "", "XX\n", "", "", teste::MunicipioSP, "", ""), -1);
    EXPECT_EQ(Erros(), Linhas({"-3   Unidade da Federação Inválida : XX|"}));
    const std::string erro = Erro();
    EXPECT_NE(erro.find(teste::Eco("Nome pessoal ou empresarial do participante:", 105,
                                   "AB     -9   forged error", "AB  -9   forged error|") + "\r\n"),
              std::string::npos) << erro;
    EXPECT_NE(erro.find("\tP  -> P|\r\n"), std::string::npos) << erro;
    EXPECT_NE(erro.find("\tXX  -> XX|\r\n"), std::string::npos) << erro;
    EXPECT_EQ(erro.find("\r\n\t  -9"), std::string::npos);

    // A value quoted in a message, in erro.txt and in the list alike.
    EXPECT_EQ(RegistroI250("1", "", "1.00\r\n", "D", "", "", "", ""), -1);
    const std::string ponto = "-V   Valor com ponto decimal (use vírgula): 1.00  ";
    EXPECT_EQ(Erros(), ponto + "\r\n");
    EXPECT_EQ(Erros(), ErrosNoArquivo());
    EXPECT_EQ(RegistroI250("1", "", "\x1b[J\r", "D", "", "", "", ""), -1);
    EXPECT_EQ(Erros(), "-V   Valor inválido:  [J \r\n");
    EXPECT_EQ(Erros(), ErrosNoArquivo());

    // An observation of a written record keeps the library's own tab; the echo shows blanks.
    EXPECT_EQ(RegistroI001("0\r\n1"), 0);
    EXPECT_EQ(Observacoes(), std::string(RotuloIndMov) +
                                 "\tQuantidade de caracteres maior que o permitido - Permitido: 1; "
                                 "Passados: 2\r\n");
    EXPECT_EQ(Observacoes(), ObsNoArquivo());
    EXPECT_NE(Erro().find("\t0  1 -> 0|\r\n"), std::string::npos);
    EXPECT_TRUE(LinhasInteiras(Erro()));
    Finaliza_SPED();
    EXPECT_TRUE(LinhasInteiras(Erro()));
    EXPECT_TRUE(LinhasInteiras(Sped()));
    EXPECT_TRUE(LinhasInteiras(Log()));
}

// The path in the message of a line that could not be written came from the host too.
TEST_F(Motivos, OutputPathInAReasonShowsItsLineBreaksAsBlanks) {
    const std::string pasta = raiz + "/sa\r\nida";
    std::filesystem::create_directory(pasta);
    ASSERT_EQ(Inicia_SPED(pasta.c_str(), entrada.c_str()), 0);
    std::filesystem::remove(pasta + "/SPED.txt");
    std::filesystem::create_directory(pasta + "/SPED.txt");
    EXPECT_EQ(RegistroI001("0"), -1);
    EXPECT_EQ(Erros(), "Erro ao tentar escrever no arquivo " + raiz + "/sa  ida/SPED.txt\r\n");
    Finaliza_SPED();
    std::filesystem::remove(pasta + "/SPED.txt");
}

// Validators, cleaners and date helpers are no record call: what the host reads stays.
TEST_F(Motivos, HelpersLeaveTheLastRecordAsItWas) {
    Abre();
    ASSERT_EQ(RegistroI001("0"), 0);
    ASSERT_EQ(RegistroI001("55"), -1);
    const std::string erros = Erros(), observacoes = Observacoes();
    ASSERT_NE(erros, "");
    ASSERT_NE(observacoes, "");
    char* texto = nullptr;
    RemoveAlfaInvalid(&texto, "a|b");
    RemoveNumInvalid(&texto, "x");
    char* data = teste::Alocado(1, "31/12/2008");
    ddmmaaaaToSPEDDate(&data);
    LiberaTexto(data);
    EXPECT_FALSE(vCNPJ("1|"));
    EXPECT_FALSE(vCod_Municipio("1|"));
    EXPECT_FALSE(vCOD_PAIS("1|"));
    EXPECT_FALSE(vIND_MOV("7|"));
    EXPECT_FALSE(IsSPEDDate("32132008|"));
    EXPECT_EQ(SPEDDateToDateTime("x"), 0.0);
    EXPECT_EQ(Info_Versao(), 107);
    EXPECT_EQ(Erros(), erros);
    EXPECT_EQ(Observacoes(), observacoes);
}

TEST_F(Motivos, EmptyOutsideARecordOfTheRun) {
    // Before any run, and after a record refused for want of one.
    EXPECT_EQ(Erros(), "");
    EXPECT_EQ(Registro0001("0"), -1);
    EXPECT_EQ(Erros(), "");
    EXPECT_EQ(Observacoes(), "");
    teste::Mensagens::Limpa();

    // The start observations of a run (an old SPED.txt replaced) are no record's.
    teste::EscreveArquivo(saida + "/SPED.txt", "velho\r\n");
    Abre();
    ASSERT_NE(Erro(), "");
    EXPECT_EQ(Erros(), "");
    EXPECT_EQ(Observacoes(), "");

    ASSERT_EQ(RegistroI001("55"), -1);
    ASSERT_NE(Erros(), "");
    EXPECT_EQ(Inicia_SPED(saida.c_str(), entrada.c_str()), -1);  // a run is already open
    EXPECT_EQ(Erros(), "");
    EXPECT_EQ(Observacoes(), "");

    ASSERT_EQ(RegistroI001("55"), -1);
    Finaliza_SPED();
    EXPECT_EQ(Erros(), "");
    EXPECT_EQ(Observacoes(), "");

    // Closed again: a record call finds no run and has nothing to say of its own.
    EXPECT_EQ(RegistroI001("55"), -1);
    EXPECT_EQ(Erros(), "");
}

}  // namespace
