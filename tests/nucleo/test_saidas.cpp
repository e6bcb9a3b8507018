// SPED.txt and erro.txt stay open between calls, yet the host may delete, rename or replace
// them between two calls: the next line then goes to the file that the path names at that
// moment, created anew when there is none, as it did when every line opened its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apoio/Ambiente.h"

namespace {

namespace fs = std::filesystem;
using teste::LeArquivo;

// What the host does to the file between the two calls, and what the file at the path
// must hold before the second call's output.
struct Acao {
    const char* nome;
    void (*faz)(const std::string& caminho);
    const char* antes;      // the path's content after the action
    const char* guardado;   // a second name that must keep the first output ("" when none)
};

const Acao acoes[] = {
    {"deleted", [](const std::string& c) { fs::remove(c); }, "", ""},
    {"renamed away", [](const std::string& c) { fs::rename(c, c + ".bak"); }, "", ".bak"},
    {"replaced by a rename over it",
     [](const std::string& c) {
         teste::EscreveArquivo(c + ".novo", "host\r\n");
         fs::rename(c + ".novo", c);
     },
     "host\r\n", ""},
    {"deleted and created anew",
     [](const std::string& c) {
         fs::remove(c);
         teste::EscreveArquivo(c, "host\r\n");
     },
     "host\r\n", ""},
    {"deleted while a second name keeps it",
     [](const std::string& c) {
         fs::create_hard_link(c, c + ".lnk");
         fs::remove(c);
     },
     "", ".lnk"},
    {"appended to by the host",
     [](const std::string& c) { std::ofstream(c, std::ios::binary | std::ios::app) << "host\r\n"; },
     nullptr, ""},  // the first output stays in place, followed by the host's line
};

// A posting written to SPED.txt, and one rejected to erro.txt (its side is neither D nor C).
int32_t Escrito() { return RegistroI250("1.1", "", "10,00", "D", "", "", "Hist", ""); }
int32_t Rejeitado() { return RegistroI250("1.1", "", "10,00", "X", "", "", "Hist", ""); }

class Saidas : public teste::AmbienteAberto {};

TEST_F(Saidas, FileChangedByTheHostBetweenCallsIsOpenedAgain) {
    const struct {
        const char* arquivo;
        int32_t (*chamada)();
        int32_t resultado;
    } saidas[] = {{"SPED.txt", Escrito, 0}, {"erro.txt", Rejeitado, -1}};
    for (const auto& s : saidas) {
        for (const Acao& a : acoes) {
            SCOPED_TRACE(std::string(s.arquivo) + " " + a.nome);
            Reinicia();
            const std::string caminho = saida + "/" + s.arquivo;
            ASSERT_EQ(s.chamada(), s.resultado);
            const std::string primeiro = LeArquivo(caminho);
            ASSERT_FALSE(primeiro.empty());

            a.faz(caminho);
            ASSERT_EQ(s.chamada(), s.resultado);

            // Both calls produce the same output, so the second is the first again.
            const std::string antes = a.antes ? a.antes : primeiro + "host\r\n";
            EXPECT_EQ(LeArquivo(caminho), antes + primeiro);
            if (*a.guardado) {
                EXPECT_EQ(LeArquivo(caminho + a.guardado), primeiro);
            }
            EXPECT_TRUE(teste::Mensagens::Lista().empty());
        }
    }
}

// The line itself, to be sure that the repeated output above is the record's.
TEST_F(Saidas, RecreatedFileHoldsTheLine) {
    ASSERT_EQ(Escrito(), 0);
    fs::remove(saida + "/SPED.txt");
    ASSERT_EQ(RegistroI250("1.2", "CC", "5,00", "C", "", "", "Outro", ""), 0);
    EXPECT_EQ(Sped(), teste::Linhas({"|I250|1.2|CC|5,00|C|||Outro||"}));
}

}  // namespace
