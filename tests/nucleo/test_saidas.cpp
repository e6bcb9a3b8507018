// SPED.txt and erro.txt stay open between calls, yet the host may delete, rename or replace
// them, or the folders that lead to them, between two calls: the next line then goes to the
// file that the path names at that moment, created anew when there is none, as it did when
// every line opened its file. Change notifications of the folders tell the library when to
// look the path up again, seen in an io_uring's completion ring or asked of an epoll set;
// with the ring unavailable, notifications unavailable, short of watches or overflowed, or
// with the change made by another thread, the outcome is the same.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apoio/Ambiente.h"
#include "plataforma/posix/notificacoes.h"

namespace {

namespace fs = std::filesystem;
using teste::LeArquivo;

std::string Pasta(const std::string& c) { return fs::path(c).parent_path().string(); }
std::string Acima(const std::string& c) { return Pasta(Pasta(c)); }
std::string Nenhum(const std::string&) { return ""; }

// What the host does to the file between the two calls, and what the file at the path
// must hold before the second call's output.
struct Acao {
    const char* nome;
    void (*faz)(const std::string& caminho);
    const char* antes;  // the path's content after the action (null: the first output, then "host")
    std::string (*guardado)(const std::string& caminho);  // a path that must keep the first output
};

const Acao acoes[] = {
    {"deleted", [](const std::string& c) { fs::remove(c); }, "", Nenhum},
    {"renamed away", [](const std::string& c) { fs::rename(c, c + ".bak"); }, "",
     [](const std::string& c) { return c + ".bak"; }},
    {"replaced by a rename over it",
     [](const std::string& c) {
         teste::EscreveArquivo(c + ".novo", "host\r\n");
         fs::rename(c + ".novo", c);
     },
     "host\r\n", Nenhum},
    {"deleted and created anew",
     [](const std::string& c) {
         fs::remove(c);
         teste::EscreveArquivo(c, "host\r\n");
     },
     "host\r\n", Nenhum},
    {"deleted while a second name keeps it",
     [](const std::string& c) {
         fs::create_hard_link(c, c + ".lnk");
         fs::remove(c);
     },
     "", [](const std::string& c) { return c + ".lnk"; }},
    {"appended to by the host",
     [](const std::string& c) { std::ofstream(c, std::ios::binary | std::ios::app) << "host\r\n"; },
     nullptr, Nenhum},  // the first output stays in place, followed by the host's line
    {"output folder renamed, a new one made",
     [](const std::string& c) {
         fs::rename(Pasta(c), Pasta(c) + ".velha");
         fs::create_directory(Pasta(c));
     },
     "", [](const std::string& c) { return Pasta(c) + ".velha/" + fs::path(c).filename().string(); }},
    {"folder above renamed, the path made again",
     [](const std::string& c) {
         fs::rename(Acima(c), Acima(c) + ".velha");
         fs::create_directories(Pasta(c));
     },
     "",
     [](const std::string& c) {
         return Acima(c) + ".velha/" + fs::path(c).parent_path().filename().string() + "/" +
                fs::path(c).filename().string();
     }},
    {"output folder renamed away and back",
     [](const std::string& c) {
         fs::rename(Pasta(c), Pasta(c) + ".x");
         fs::rename(Pasta(c) + ".x", Pasta(c));
     },
     nullptr, Nenhum},
    {"output folder swapped for another holding the file",
     [](const std::string& c) {
         fs::create_directory(Pasta(c) + ".nova");
         teste::EscreveArquivo(Pasta(c) + ".nova/" + fs::path(c).filename().string(), "host\r\n");
         fs::rename(Pasta(c), Pasta(c) + ".velha");
         fs::rename(Pasta(c) + ".nova", Pasta(c));
     },
     "host\r\n",
     [](const std::string& c) { return Pasta(c) + ".velha/" + fs::path(c).filename().string(); }},
};

// A posting written to SPED.txt, and one rejected to erro.txt (its side is neither D nor C).
int32_t Escrito() { return RegistroI250("1.1", "", "10,00", "D", "", "", "Hist", ""); }
int32_t Rejeitado() { return RegistroI250("1.1", "", "10,00", "X", "", "", "Hist", ""); }

// The state of the notifications while the host acts.
struct Condicao {
    const char* nome;
    void (*prepara)();             // before the run opens
    void (*antes)(const std::string& pasta);  // right before the host's action
    bool outraThread = false;      // the host's action is made by another thread
};

plataforma::posix::ChamadasNotificacao& Reais() {
    static plataforma::posix::ChamadasNotificacao r = plataforma::posix::Notificacoes();
    return r;
}
int watchesFeitos = 0;

// Enough creations and removals in the output folder to overflow any watch's queue of
// events, so that the host's action that follows is lost from it.
void Inunda(const std::string& pasta) {
    long limite = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limite;
    const std::string nome = pasta + "/inundacao";
    for (long i = 0; i < limite / 2 + 16; ++i) {
        teste::EscreveArquivo(nome, "");
        fs::remove(nome);
    }
}

const Condicao condicoes[] = {
    {"Notified", [] {}, [](const std::string&) {}},
    {"NotificationsUnavailable",
     [] {
         plataforma::posix::Notificacoes().inicia = [] {
             errno = EMFILE;
             return -1;
         };
     },
     [](const std::string&) {}},
    {"OutOfWatches",  // the third folder of the path cannot be watched
     [] {
         watchesFeitos = 0;
         plataforma::posix::Notificacoes().observa = [](int fd, const char* pasta, uint32_t eventos) {
             if (++watchesFeitos % 3 == 0) {
                 errno = ENOSPC;
                 return -1;
             }
             return Reais().observa(fd, pasta, eventos);
         };
     },
     [](const std::string&) {}},
    {"QueueOverflowed", [] {}, Inunda},
    {"RingUnavailable",  // the epoll set is asked at every write
     [] {
         plataforma::posix::Notificacoes().iniciaAnel = [](unsigned, void*) {
             errno = ENOMEM;
             return -1;
         };
     },
     [](const std::string&) {}},
    {"ChangedByAnotherThread", [] {}, [](const std::string&) {}, true},
};

// The host's action, in this thread or in another one that ends before the next call.
void Faz(const Condicao& c, void (*faz)(const std::string&), const std::string& caminho) {
    if (!c.outraThread) return faz(caminho);
    std::thread outra(faz, caminho);
    outra.join();
}

class Saidas : public teste::AmbienteAberto, public ::testing::WithParamInterface<Condicao> {
protected:
    void SetUp() override {
        Reais();
        GetParam().prepara();
        AmbienteAberto::SetUp();
    }
    void TearDown() override {
        AmbienteAberto::TearDown();
        plataforma::posix::Notificacoes() = Reais();
        std::error_code ec;
        for (const char* resto : {".velha", ".x", ".nova"}) fs::remove_all(raiz + resto, ec);
    }
};

void PrintTo(const Condicao& c, std::ostream* os) { *os << c.nome; }

TEST_P(Saidas, FileChangedByTheHostBetweenCallsIsOpenedAgain) {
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
            // Two calls, so that the second one reuses the open file and makes its watches.
            ASSERT_EQ(s.chamada(), s.resultado);
            const std::string uma = LeArquivo(caminho);
            ASSERT_FALSE(uma.empty());
            ASSERT_EQ(s.chamada(), s.resultado);
            const std::string primeiro = LeArquivo(caminho);
            ASSERT_EQ(primeiro, uma + uma);

            GetParam().antes(saida);
            Faz(GetParam(), a.faz, caminho);
            ASSERT_EQ(s.chamada(), s.resultado);

            const std::string antes = a.antes ? a.antes : primeiro + "host\r\n";
            if (!a.antes && std::string_view(a.nome) != "appended to by the host") {
                EXPECT_EQ(LeArquivo(caminho), primeiro + uma);  // the same file, appended
            } else {
                EXPECT_EQ(LeArquivo(caminho), antes + uma);
            }
            if (const std::string g = a.guardado(caminho); !g.empty()) {
                EXPECT_EQ(LeArquivo(g), primeiro);
            }
            // Calls after the action keep appending to the file the path names now.
            ASSERT_EQ(s.chamada(), s.resultado);
            EXPECT_TRUE(LeArquivo(caminho).ends_with(uma + uma));
            EXPECT_TRUE(teste::Mensagens::Lista().empty());
            std::error_code ec;
            for (const char* resto : {".velha", ".x", ".nova"}) fs::remove_all(raiz + resto, ec);
        }
    }
}

// The reference files are read again when the host changes them during the run, however
// it does: the next look-up answers from the file as it is then.
TEST_P(Saidas, ReferenceFileChangedByTheHostIsReadAgain) {
    const std::string arquivo = entrada + "/municipio.res";
    const struct {
        const char* nome;
        void (*faz)(const std::string& arquivo);
        bool sp, curitiba;  // what the look-ups answer afterwards
    } passos[] = {
        {"rewritten in place",
         [](const std::string& a) { teste::EscreveArquivo(a, "CODIGO\r\n4106902 Curitiba\r\n"); },
         false, true},
        {"replaced by a rename over it",
         [](const std::string& a) {
             teste::EscreveArquivo(a + ".novo", "CODIGO\r\n3550308 Sao Paulo\r\n");
             fs::rename(a + ".novo", a);
         },
         true, false},
        {"removed", [](const std::string& a) { fs::remove(a); }, false, false},
        {"put back", [](const std::string& a) { teste::EscreveArquivo(a, "CODIGO\r\n4106902 Curitiba\r\n"); },
         false, true},
        {"input folder swapped",
         [](const std::string& a) {
             fs::create_directory(Pasta(a) + ".nova");
             teste::EscreveArquivo(Pasta(a) + ".nova/municipio.res", "CODIGO\r\n3550308 Sao Paulo\r\n");
             fs::rename(Pasta(a), Pasta(a) + ".velha");
             fs::rename(Pasta(a) + ".nova", Pasta(a));
         },
         true, false},
    };
    EXPECT_TRUE(vCod_Municipio("3550308|"));
    EXPECT_TRUE(vCod_Municipio("3550308|"));
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        GetParam().antes(entrada);
        Faz(GetParam(), p.faz, arquivo);
        EXPECT_EQ(vCod_Municipio("3550308|"), p.sp);
        EXPECT_EQ(vCod_Municipio("4106902|"), p.curitiba);
        EXPECT_EQ(vCod_Municipio("3550308|"), p.sp);
    }
    std::error_code ec;
    fs::remove_all(entrada + ".velha", ec);
}

INSTANTIATE_TEST_SUITE_P(Todas, Saidas, ::testing::ValuesIn(condicoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// The line itself, to be sure that the repeated output above is the record's.
class Saida : public teste::AmbienteAberto {};

TEST_F(Saida, RecreatedFileHoldsTheLine) {
    ASSERT_EQ(Escrito(), 0);
    fs::remove(saida + "/SPED.txt");
    ASSERT_EQ(RegistroI250("1.2", "CC", "5,00", "C", "", "", "Outro", ""), 0);
    EXPECT_EQ(Sped(), teste::Linhas({"|I250|1.2|CC|5,00|C|||Outro||"}));
}

// A child forked by the host during the run has the run and its open files, but makes
// watches of its own: the parent's are not its to read.
TEST_F(Saida, ForkedChildWatchesForItself) {
    ASSERT_EQ(Escrito(), 0);
    ASSERT_EQ(Escrito(), 0);  // the parent's watches are made
    const std::string linha = teste::Linhas({"|I250|1.1||10,00|D|||Hist||"});
    const std::string caminho = saida + "/SPED.txt";
    fflush(nullptr);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        fs::rename(caminho, caminho + ".pai");
        const bool ok = Escrito() == 0 && LeArquivo(caminho) == linha;
        ::_exit(ok ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    // The parent sees the child's changes as any host's.
    ASSERT_EQ(Escrito(), 0);
    EXPECT_EQ(LeArquivo(caminho), linha + linha);
    EXPECT_EQ(LeArquivo(caminho + ".pai"), linha + linha);
}

// The folders watched are those that looking the path up goes through, a link followed to
// where it leads; a link at one of them made to lead elsewhere sends the next line to the
// file it leads to now.
std::vector<std::string>& Observadas() {
    static std::vector<std::string> v;
    return v;
}

TEST(Vigias, LinkInThePathIsFollowedAndWatchedToo) {
    Reais();
    teste::Mensagens::Limpa();
    DefineTratadorMensagem(&teste::Mensagens::Captura);
    std::string modelo = (fs::temp_directory_path() / "ravelbook-XXXXXX").string();
    const std::string raiz = fs::canonical(mkdtemp(modelo.data())).string();
    fs::create_directories(raiz + "/a/saida");
    fs::create_directories(raiz + "/b/saida");
    fs::create_directories(raiz + "/entrada");
    for (const char* f : {"cfop.res", "ncm.res", "municipio.res", "pais.res"})
        teste::EscreveArquivo(raiz + "/entrada/" + f, "X\r\n");
    fs::create_directory_symlink("a", raiz + "/ligacao");
    Observadas().clear();
    plataforma::posix::Notificacoes().observa = [](int fd, const char* pasta, uint32_t eventos) {
        Observadas().push_back(pasta);
        return Reais().observa(fd, pasta, eventos);
    };
    ASSERT_EQ(Inicia_SPED((raiz + "/ligacao/saida").c_str(), (raiz + "/entrada").c_str()), 0);
    ASSERT_EQ(Escrito(), 0);
    ASSERT_EQ(Escrito(), 0);
    const std::set<std::string> vistas(Observadas().begin(), Observadas().end());
    for (const std::string& p : {raiz, raiz + "/a", raiz + "/a/saida"})
        EXPECT_TRUE(vistas.count(p)) << p;
    EXPECT_FALSE(vistas.count(raiz + "/ligacao"));

    // The link now leads to b: the next line goes to b/saida/SPED.txt.
    fs::create_directory_symlink("b", raiz + "/ligacao.nova");
    fs::rename(raiz + "/ligacao.nova", raiz + "/ligacao");
    ASSERT_EQ(Escrito(), 0);
    Finaliza_SPED();
    plataforma::posix::Notificacoes() = Reais();
    DefineTratadorMensagem(nullptr);
    const std::string linha = teste::Linhas({"|I250|1.1||10,00|D|||Hist||"});
    EXPECT_EQ(LeArquivo(raiz + "/a/saida/SPED.txt"), linha + linha);
    EXPECT_EQ(LeArquivo(raiz + "/b/saida/SPED.txt"), linha);
    EXPECT_TRUE(teste::Mensagens::Lista().empty());
    fs::remove_all(raiz);
}

}  // namespace
