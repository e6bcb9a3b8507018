// Calls from several threads at once: workers writing postings, one writing rejected ones,
// others validating and cleaning texts, all during one run. Every export holds the
// library's lock, so each line and each error block is whole, each thread's lines keep its
// call order, and the counts agree with the file. Built with ThreadSanitizer by the test
// command, so that any unguarded state the threads share is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "apoio/Ambiente.h"
#include "apoio/Livros.h"

namespace {

using teste::Mensagens;

const rb::InfoRegistro& Info(std::string_view codigo) {
    return rb::Estado().TabelaRegistros[rb::IndiceRegistro(codigo)];
}

constexpr int Escritores = 4;
constexpr int PorEscritor = 400;
constexpr int Rejeitados = 150;
constexpr int Voltas = 600;

// The block a rejected posting leaves in erro.txt (its side is neither D nor C).
std::string BlocoRejeitado(const std::string& erro) {
    size_t p = erro.find(" REGISTRO I250\r\n");
    size_t fim = erro.find(" REGISTRO I250\r\n", p + 1);
    return p == std::string::npos ? "" : erro.substr(p - 2, fim == std::string::npos ? fim : fim - p);
}

// The checks the validators and cleaners make of their own results while the writers run;
// each returns the number of wrong answers.
int Valida() {
    int errados = 0;
    for (int i = 0; i < Voltas; ++i) {
        errados += !vCNPJ("19100000000000") + vCNPJ("19100000000001");
        errados += !vCPF("11144477735") + !vUF("SP") + vUF("XX");
        errados += !vCod_Municipio("3550308|") + vCod_Municipio("1234567|");
        errados += !vCOD_PAIS("01058|") + !IsSPEDDate("31122008|");
        errados += SPEDDateToDateTime("31122008|") != 39813.0;
    }
    return errados;
}

int Limpa() {
    int errados = 0;
    for (int i = 0; i < Voltas; ++i) {
        char* r = nullptr;
        RemoveAlfaInvalid(&r, "a|b!c");
        errados += !r || std::string(r) != "abc";
        RemoveNumInvalid(&r, "1.234,56");  // releases the previous result
        errados += !r || std::string(r) != "1234,56";
        LiberaTexto(r);
        char* data = teste::Alocado(1, "31/12/2008");
        ddmmaaaaToSPEDDate(&data);
        errados += !data || std::string(data) != "31122008";
        LiberaTexto(data);
        errados += Info_Versao() != 107;
    }
    return errados;
}

class Concorrencia : public teste::AmbienteAberto {};

TEST_F(Concorrencia, ThreadsTakeTurnsAndTheBookAddsUp) {
    ASSERT_EQ(Registro0000("01/01/2008", "31/12/2008", "Empresa Exemplo", "", "SP", "",
                           teste::MunicipioSP, "", ""), 0);
    ASSERT_EQ(Registro0001("0"), 0);
    ASSERT_EQ(Registro0990(), 0);
    ASSERT_EQ(RegistroI001("0"), 0);

    std::atomic<int> falhas{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Escritores; ++t)
        threads.emplace_back([t, &falhas] {
            const std::string conta = 'T' + std::to_string(t);
            for (int k = 0; k < PorEscritor; ++k)
                falhas += RegistroI250(conta.c_str(), "", "10,00", "D", "", "",
                                       std::to_string(k).c_str(), "") != 0;
        });
    threads.emplace_back([&falhas] {
        for (int k = 0; k < Rejeitados; ++k)
            falhas += RegistroI250("R", "", "1,00", "X", "", "", "Rejeitado", "") != -1;
    });
    threads.emplace_back([&falhas] { falhas += Valida(); });
    threads.emplace_back([&falhas] { falhas += Limpa(); });
    // A second run cannot open while this one is open, from whichever thread.
    threads.emplace_back([&falhas] {
        for (int i = 0; i < Voltas / 10; ++i) falhas += Inicia_SPED("/", "/") != -1;
    });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(falhas, 0);

    ASSERT_EQ(RegistroI990(), 0);
    ASSERT_EQ(RegistroJ001("0"), 0);
    ASSERT_EQ(RegistroJ990(), 0);
    ASSERT_EQ(Registro9001("0"), 0);
    ASSERT_EQ(Registro9900(), 0);
    ASSERT_EQ(Registro9990(), 0);
    ASSERT_EQ(Registro9999(), 0);
    EXPECT_TRUE(Mensagens::Lista().empty());
    EXPECT_EQ(Info("I250").QtdOK, Escritores * PorEscritor);
    EXPECT_EQ(Info("I250").QtdErros, Rejeitados);

    // Each line whole; each writer's lines in its own call order.
    const std::string sped = Sped();
    teste::ConfereLivro(sped);
    std::map<std::string, int> proximo;
    for (const std::string& linha : teste::LinhasDe(sped)) {
        if (!linha.starts_with("|I250|")) continue;
        const std::string conta = linha.substr(6, linha.find('|', 6) - 6);
        const std::string esperado = "|I250|" + conta + "||10,00|D|||" +
                                     std::to_string(proximo[conta]++) + "||";
        ASSERT_EQ(linha, esperado);
    }
    for (int t = 0; t < Escritores; ++t) EXPECT_EQ(proximo['T' + std::to_string(t)], PorEscritor);

    // erro.txt: the same whole block once per rejected posting, and then only what the
    // final checks add.
    const std::string erro = Erro();
    const std::string bloco = BlocoRejeitado(erro);
    ASSERT_FALSE(bloco.empty());
    std::string blocos;
    for (int k = 0; k < Rejeitados; ++k) blocos += bloco;
    EXPECT_TRUE(erro.starts_with(blocos));
    EXPECT_EQ(erro.find(" REGISTRO I250", blocos.size()), std::string::npos);
}

// Each thread reads the reasons of its own last record call, whatever the other threads
// called in between: the writers of rejected postings read their own error, the writers
// of clean ones nothing, and a thread that made no record call nothing either.
TEST_F(Concorrencia, EachThreadReadsTheReasonsOfItsOwnCall) {
    std::atomic<int> falhas{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Escritores; ++t)
        threads.emplace_back([t, &falhas] {
            const std::string valor = "1e" + std::to_string(t);
            const std::string proprio = "-V   Valor inválido: " + valor + "\r\n";
            for (int k = 0; k < PorEscritor; ++k) {
                const bool rejeita = (k + t) % 2 == 0;
                const int32_t r = RegistroI250("1", "", rejeita ? valor.c_str() : "1,00", "D", "", "", "", "");
                falhas += r != (rejeita ? -1 : 0);
                falhas += std::string(ErrosDoRegistro()) != (rejeita ? proprio : "");
                falhas += *ObservacoesDoRegistro() != '\0';
            }
        });
    threads.emplace_back([&falhas] {
        for (int k = 0; k < Voltas; ++k) falhas += *ErrosDoRegistro() != '\0';
    });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(falhas, 0);
}

// The reasons last until the thread's next record call, and until any thread's
// Inicia_SPED or Finaliza_SPED, which empties them for every thread.
TEST_F(Concorrencia, ReasonsLastUntilTheThreadsNextCallOrTheRunsEnd) {
    ASSERT_EQ(RegistroI250("1", "", "abc", "D", "", "", "", ""), -1);
    const char* texto = ErrosDoRegistro();
    const std::string meu = texto;
    ASSERT_EQ(meu, "-V   Valor inválido: abc\r\n");
    std::thread outra([] {
        EXPECT_EQ(std::string(ErrosDoRegistro()), "");  // the main thread's are not this one's
        EXPECT_EQ(RegistroI250("1", "", "def", "D", "", "", "", ""), -1);
        EXPECT_EQ(RegistroI001("55"), -1);
        EXPECT_NE(std::string(ErrosDoRegistro()), "");
    });
    outra.join();
    EXPECT_EQ(std::string(texto), meu);
    EXPECT_EQ(std::string(ErrosDoRegistro()), meu);
    EXPECT_NE(std::string(ObservacoesDoRegistro()), "x");

    // Another thread closes the run: this thread's reasons are gone too.
    std::thread fecha([] { Finaliza_SPED(); });
    fecha.join();
    EXPECT_EQ(std::string(ErrosDoRegistro()), "");
    EXPECT_EQ(std::string(ObservacoesDoRegistro()), "");

    // So does another thread's start, and its refused start alike.
    Abre();
    ASSERT_EQ(RegistroI001("55"), -1);
    ASSERT_NE(std::string(ObservacoesDoRegistro()), "");
    std::thread inicia([] { EXPECT_EQ(Inicia_SPED("/", "/"), -1); });
    inicia.join();
    EXPECT_EQ(std::string(ErrosDoRegistro()), "");
    EXPECT_EQ(std::string(ObservacoesDoRegistro()), "");
}

// A message handler that calls back into the library from inside the call that shows the
// message, on the same thread, is not locked out; nor is another thread's call after it.
int chamadasDeVolta = 0;
void RAVELBOOK_CALL ChamaDeVolta(const char* texto) {
    Mensagens::Captura(texto);
    if (chamadasDeVolta++ > 0) return;
    char* r = nullptr;
    RemoveAlfaInvalid(&r, "x!");
    LiberaTexto(r);
    Mensagens::Captura(vCNPJ("19100000000000") ? "vCNPJ" : "?");
    Mensagens::Captura(RegistroI001("0") == -1 ? "I001" : "?");  // shows its own message
}

TEST_F(Concorrencia, MessageHandlerMayCallBackIntoTheLibrary) {
    Finaliza_SPED();
    Mensagens::Limpa();
    DefineTratadorMensagem(&ChamaDeVolta);
    EXPECT_EQ(Registro0001("0"), -1);
    const std::string naoChamada = "-0   Função Inicia_SPED não chamada";
    EXPECT_EQ(Mensagens::Lista(), (std::vector<std::string>{naoChamada, "vCNPJ", naoChamada, "I001"}));
    std::thread outra([] { EXPECT_TRUE(vUF("SP")); });
    outra.join();
}

}  // namespace
