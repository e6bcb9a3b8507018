// A process killed while record 9999 writes the book again with its terms' line counts. The
// new book is written into a file without a name where the file system makes one, so that
// a kill during the copy leaves nothing; it takes the rewrite's name (SPED.txt.novo) only
// once complete, right before the rename. Whatever a kill leaves under the rewrite's names,
// the next run's start removes without a word, and that run writes its book.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "apoio/Ambiente.h"
#include "plataforma/posix/temporario.h"

namespace {

namespace fs = std::filesystem;
using Lista = std::vector<std::string>;
using plataforma::posix::ChamadasTemporario;
using plataforma::posix::Temporarios;

constexpr int SemArquivoSemNome = 77;  // the child's exit when the file system makes none

// The real calls, as the child found them.
ChamadasTemporario& Reais() {
    static ChamadasTemporario r = Temporarios();
    return r;
}

// The smallest book whose terms leave QTD_LIN to 9999, in the open run, with `volume` bytes
// of the host's own lines before 9999, so that the rewrite's copy takes a while. false when
// a call fails.
bool EscreveAte9999(const std::string& saida, size_t volume) {
    if (Registro0000("01/01/2008", "31/12/2008", "Empresa Exemplo", "", "SP", "", teste::MunicipioSP,
                     "", "") != 0 ||
        Registro0001("0") != 0 || RegistroI001("0") != 0 ||
        RegistroI030("1", "Diario Geral", "", "Empresa Exemplo", "35212345679", "", "24/11/2007", "",
                     "Sao Paulo") != 0)
        return false;
    std::string linhas;
    while (linhas.size() < volume) linhas += "|HOST|" + std::string(90, 'x') + "|\r\n";
    if (linhas.empty()) return true;
    const int fd = ::open((saida + "/SPED.txt").c_str(), O_WRONLY | O_APPEND);
    const bool ok = fd >= 0 && ::write(fd, linhas.data(), linhas.size()) == static_cast<ssize_t>(linhas.size());
    if (fd >= 0) ::close(fd);
    return ok;
}

// What the rewrite may leave in the folder: the names that start with SPED.txt.novo.
Lista Sobras(const std::string& pasta) {
    Lista nomes;
    for (const auto& e : fs::directory_iterator(pasta)) {
        const std::string n = e.path().filename().string();
        if (n.starts_with("SPED.txt.novo")) nomes.push_back(n);
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

Lista Pasta(const std::string& pasta) {
    Lista nomes;
    for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// How the child is brought to its end during 9999.
enum class Fim {
    ParadoSemNome,     // stopped once the unnamed file is made, before the copy
    ParadoComNome,     // stopped once the complete file took its name, before the rename
    ComDemora,         // killed a while after it called 9999, the copy under way or done
    NomeadoVisto,      // no unnamed files: killed as soon as the named file shows
};

// The child stops itself at the seam point of its case.
void Prepara(Fim fim) {
    auto& t = Temporarios();
    t = Reais();
    switch (fim) {
        case Fim::ParadoSemNome:
            t.criaSemNome = [](const char* pasta) {
                const int fd = Reais().criaSemNome(pasta);
                if (fd < 0) ::_exit(SemArquivoSemNome);
                ::raise(SIGSTOP);
                return fd;
            };
            break;
        case Fim::ParadoComNome:
            t.criaSemNome = [](const char* pasta) {
                const int fd = Reais().criaSemNome(pasta);
                if (fd < 0) ::_exit(SemArquivoSemNome);
                return fd;
            };
            t.daNome = [](int fd, const char* nome) {
                const bool ok = Reais().daNome(fd, nome);
                if (ok) ::raise(SIGSTOP);
                return ok;
            };
            break;
        case Fim::ComDemora:
            break;
        case Fim::NomeadoVisto:
            t.criaSemNome = [](const char*) { return -1; };
            break;
    }
}

class ReescritaInterrompida : public teste::Ambiente {
protected:
    // Runs the book in a child that reaches 9999 and is killed as `fim` says; false when
    // the file system makes no unnamed files and the case needs them.
    bool MataDurante9999(Fim fim, std::chrono::microseconds demora = {}) {
        int tubo[2];
        if (::pipe(tubo) != 0) {
            ADD_FAILURE() << "pipe";
            return false;
        }
        std::fflush(nullptr);
        const pid_t filho = ::fork();
        if (filho < 0) {
            ADD_FAILURE() << "fork";
            return false;
        }
        if (filho == 0) {
            ::close(tubo[0]);
            Prepara(fim);
            if (Inicia_SPED(saida.c_str(), entrada.c_str()) != 0 || !EscreveAte9999(saida, 8 << 20))
                ::_exit(3);
            if (::write(tubo[1], "9", 1) != 1) ::_exit(5);
            Registro9999();
            ::pause();  // waits for its kill
            ::_exit(0);
        }
        ::close(tubo[1]);
        char c;
        const bool chegou = ::read(tubo[0], &c, 1) == 1;
        ::close(tubo[0]);
        int estado = 0;
        if (chegou) {
            if (fim == Fim::ParadoSemNome || fim == Fim::ParadoComNome) {
                ::waitpid(filho, &estado, WUNTRACED);
                if (WIFEXITED(estado) && WEXITSTATUS(estado) == SemArquivoSemNome) return false;
                EXPECT_TRUE(WIFSTOPPED(estado)) << "child ended with status " << estado;
            } else if (fim == Fim::ComDemora) {
                std::this_thread::sleep_for(demora);
            } else {
                const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                struct stat st;
                while (::stat((saida + "/SPED.txt.novo").c_str(), &st) != 0 &&
                       std::chrono::steady_clock::now() < limite &&
                       ::waitpid(filho, &estado, WNOHANG) == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        }
        ::kill(filho, SIGKILL);
        ::waitpid(filho, &estado, 0);
        EXPECT_TRUE(chegou) << "the child did not reach 9999, status " << estado;
        return true;
    }

    // A run in the same folder: the start removes the leftovers and says nothing of them
    // (only the observations of the old files it replaced), and 9999 fills in the count.
    void NovaExecucaoLimpa(const std::string& caso) {
        const Lista antes = Pasta(saida);
        Lista observacoes;
        for (const auto& [arquivo, texto] : {std::pair{"SPED.txt", "SPED"}, {"erro.txt", "ERRO"},
                                             {"log.txt", "LOG"}})
            if (std::find(antes.begin(), antes.end(), arquivo) != antes.end())
                observacoes.push_back(std::string("\tO arquivo de ") + texto +
                                      " previamente existente foi substituído pelo novo arquivo gerado.");
        Abre();
        EXPECT_EQ(Sobras(saida), Lista{}) << caso;
        const std::string inicio =
            observacoes.empty() ? "" : "\r\n" + teste::Parte("\tObservação do Registro:", observacoes);
        EXPECT_EQ(Erro(), inicio) << caso;
        EXPECT_TRUE(EscreveAte9999(saida, 0)) << caso;
        EXPECT_EQ(Registro9999(), 0) << caso;
        // The count that 9999 carries is in the terms: the book was written again.
        const std::string sped = Sped();
        const size_t fim = sped.rfind("|9999|");
        ASSERT_NE(fim, std::string::npos) << caso << "\n" << sped;
        const std::string total = sped.substr(fim + 6, sped.find('|', fim + 6) - fim - 6);
        EXPECT_NE(total, "") << caso;
        EXPECT_NE(sped.find("|Diario Geral|" + total + "|"), std::string::npos) << caso << "\n" << sped;
        Finaliza_SPED();
        EXPECT_EQ(Pasta(saida), (Lista{"SPED.txt", "erro.txt", "log.txt"})) << caso;
    }

    void TearDown() override {
        Temporarios() = Reais();
        teste::Ambiente::TearDown();
    }
};

// Stopped at each seam point of the rewrite, then killed.
TEST_F(ReescritaInterrompida, KilledAtTheSeamsLeavesNothingTheNextRunKeeps) {
    (void)Reais();
    if (!MataDurante9999(Fim::ParadoSemNome)) GTEST_SKIP() << "no unnamed files on this file system";
    EXPECT_EQ(Sobras(saida), Lista{}) << "killed with the unnamed file open";
    NovaExecucaoLimpa("killed with the unnamed file open");

    TearDown();
    SetUp();
    ASSERT_TRUE(MataDurante9999(Fim::ParadoComNome));
    // The complete new book under the rewrite's name, which only the rename would have taken.
    ASSERT_EQ(Sobras(saida), Lista{"SPED.txt.novo"});
    const std::string novo = teste::LeArquivo(saida + "/SPED.txt.novo");
    EXPECT_TRUE(novo.find("\r\n|9999|") != std::string::npos && novo.ends_with("|\r\n"))
        << novo.substr(0, 300);
    NovaExecucaoLimpa("killed between the naming and the rename");
}

// Killed at several moments of a rewrite into an unnamed file, and of one into the named
// file (no unnamed files): the next run in the same folder is clean and writes its book.
TEST_F(ReescritaInterrompida, KilledAtAnyMomentTheNextRunIsClean) {
    (void)Reais();
    struct Caso {
        Fim fim;
        int microssegundos;
    } const casos[] = {
        {Fim::ComDemora, 0},     {Fim::ComDemora, 1000},  {Fim::ComDemora, 4000},
        {Fim::ComDemora, 15000}, {Fim::ComDemora, 60000}, {Fim::NomeadoVisto, 0},
    };
    for (const Caso& c : casos) {
        const std::string nome = (c.fim == Fim::NomeadoVisto ? "named file, killed when it shows"
                                                             : "killed after ") +
                                 (c.fim == Fim::ComDemora ? std::to_string(c.microssegundos) + " us" : "");
        TearDown();
        SetUp();
        ASSERT_TRUE(MataDurante9999(c.fim, std::chrono::microseconds(c.microssegundos))) << nome;
        NovaExecucaoLimpa(nome);
    }
}

}  // namespace
