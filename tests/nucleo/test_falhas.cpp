// File-system faults caused for real during a run, and directory arguments a host should
// not be able to abuse. After a fault the call that met it reports it (the message and the
// result), the file holds no piece of its line, the counters count only what the file
// holds, and the next call works again once the fault is gone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "plataforma/plataforma.h"
#include "apoio/Ambiente.h"
#include "apoio/Livros.h"

namespace {

namespace fs = std::filesystem;
using teste::ConfereLivro;
using teste::ConfereTermos;
using teste::LeArquivo;
using teste::Mensagens;
using Lista = std::vector<std::string>;

std::string Falha(const std::string& caminho) { return "Erro ao tentar escrever no arquivo " + caminho; }

const rb::InfoRegistro& Info(std::string_view codigo) {
    return rb::Estado().TabelaRegistros[rb::IndiceRegistro(codigo)];
}

// ---- The book and its own counts -------------------------------------------------------

// A small complete book: the mandatory records, one participant (its municipality and
// country come from the reference files), the terms with their line count left to the
// library, and the closing records.
using teste::Passo;
const teste::Livro Livro = teste::LivroPequeno("", "", true);

// Every entry below the folder, relative to it; folders end with "/".
std::set<std::string> Arvore(const std::string& raiz) {
    std::set<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(raiz))
        r.insert(fs::relative(e.path(), raiz).string() + (e.is_directory() ? "/" : ""));
    return r;
}

// The ERROS column of a record type's row in log.txt ("" without a row).
std::string Rejeitados(const std::string& log, const std::string& codigo) {
    size_t p = log.find("\r\nRegistro " + codigo + "\t");
    if (p == std::string::npos) return "";
    std::string linha = log.substr(p + 2, log.find("\r\n", p + 2) - p - 2);
    std::vector<std::string> colunas;
    for (size_t i = 0, f; i <= linha.size(); i = f + 1) {
        f = std::min(linha.find('\t', i), linha.size());
        colunas.push_back(linha.substr(i, f - i));
    }
    return colunas.size() > 3 ? colunas[3] : "";
}

// ---- A full disk ------------------------------------------------------------------------

// A file-size limit a few bytes above the current size of SPED.txt: a write that crosses it
// goes out in part and then fails (SIGXFSZ ignored, so the process is not killed). The
// limit and the signal's disposition come back when the object goes.
class DiscoCheio {
public:
    explicit DiscoCheio(rlim_t limite) {
        getrlimit(RLIMIT_FSIZE, &antes_);
        sinal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit r = antes_;
        r.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DiscoCheio() {
        setrlimit(RLIMIT_FSIZE, &antes_);
        signal(SIGXFSZ, sinal_);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

private:
    rlimit antes_{};
    sighandler_t sinal_;
};

// ---- One fault in the middle of the book -------------------------------------------------

class Falhas;

struct Caso {
    const char* nome;
    const char* passo;  // the record called while the fault is on
    void (*causa)(Falhas&);
    void (*repara)(Falhas&);
    // What the faulted call shows and, for a record rejected by its own test, the errors of
    // its block in erro.txt.
    Lista (*mensagens)(const Falhas&);
    Lista erros;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Falhas : public teste::Ambiente, public ::testing::WithParamInterface<Caso> {
public:
    // What the faults of the table work on.
    using teste::Ambiente::entrada;
    using teste::Ambiente::saida;
    using teste::Ambiente::Sped;
    std::string Caminho(const char* nome) const { return saida + "/" + nome; }
    std::string guardado;
    std::optional<DiscoCheio> disco;

protected:
    void TearDown() override {
        disco.reset();
        Ambiente::TearDown();
    }
};

uint64_t TamanhoDe(const std::string& caminho) {
    std::error_code ec;
    auto n = fs::file_size(caminho, ec);
    return ec ? 0 : n;
}

Lista FalhaNoSped(const Falhas& f) { return {Falha(f.Caminho("SPED.txt"))}; }
Lista Nenhuma(const Falhas&) { return {}; }

const Caso Casos[] = {
    // The host removes the whole output folder, and later puts it back as it was.
    {"OutputFolderRemoved", "I001",
     [](Falhas& f) {
         f.guardado = f.Sped();
         fs::remove_all(f.saida);
     },
     [](Falhas& f) {
         fs::create_directories(f.saida);
         teste::EscreveArquivo(f.Caminho("SPED.txt"), f.guardado);
     },
     FalhaNoSped, {}},
    {"SpedReplacedByAFolder", "0990",
     [](Falhas& f) {
         fs::rename(f.Caminho("SPED.txt"), f.Caminho("SPED.host"));
         fs::create_directory(f.Caminho("SPED.txt"));
     },
     [](Falhas& f) {
         fs::remove(f.Caminho("SPED.txt"));
         fs::rename(f.Caminho("SPED.host"), f.Caminho("SPED.txt"));
     },
     FalhaNoSped, {}},
    // Room for 3 bytes of the line "|0990|4|": the rest does not fit.
    {"DiskFullInsideALine", "0990",
     [](Falhas& f) { f.disco.emplace(TamanhoDe(f.Caminho("SPED.txt")) + 3); },
     [](Falhas& f) { f.disco.reset(); }, FalhaNoSped, {}},
    // Room for two of the count lines of 9900, which go out as one unit.
    {"DiskFullInsideTheCountLines", "9900",
     [](Falhas& f) { f.disco.emplace(TamanhoDe(f.Caminho("SPED.txt")) + 32); },
     [](Falhas& f) { f.disco.reset(); }, FalhaNoSped, {}},
    // A vanished reference file refuses its codes without a message: the record that
    // looks one up is rejected by its own test.
    {"MunicipalityFileRemoved", "0000",
     [](Falhas& f) { f.guardado = LeArquivo(f.entrada + "/municipio.res"); fs::remove(f.entrada + "/municipio.res"); },
     [](Falhas& f) { teste::EscreveArquivo(f.entrada + "/municipio.res", f.guardado); }, Nenhuma,
     {"-7   Código do município do domicílio fiscal Inválido : 3550308|"}},
    {"CountryFileReplacedByAFolder", "0150",
     [](Falhas& f) {
         f.guardado = LeArquivo(f.entrada + "/pais.res");
         fs::remove(f.entrada + "/pais.res");
         fs::create_directory(f.entrada + "/pais.res");
     },
     [](Falhas& f) {
         fs::remove(f.entrada + "/pais.res");
         teste::EscreveArquivo(f.entrada + "/pais.res", f.guardado);
     },
     Nenhuma, {"-7   Código do país do participante, conforme a tabela do Banco Central do Brasil, inválido : 01058|"}},
    // The book written again with the terms' count: room for a few bytes of the new file.
    // The final checks run after the outcome, and miss the 9999 line.
    {"DiskFullInsideTheBookRewrite", "9999",
     [](Falhas& f) { f.disco.emplace(TamanhoDe(f.Caminho("SPED.txt")) + 10); },
     [](Falhas& f) { f.disco.reset(); }, FalhaNoSped,
     {"-45 Registro9999 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo"}},
};

TEST_P(Falhas, FaultedCallLeavesNoTraceAndTheBookStillAddsUp) {
    const Caso& c = GetParam();
    Abre();
    std::string erroAntes;
    for (const Passo& p : Livro) {
        if (std::string_view(p.codigo) == c.passo) {
            const std::string antes = Sped();
            const int32_t okAntes = Info(p.codigo).QtdOK;
            // What the faulted call did is taken down first and checked once the fault is
            // gone (a full disk would also swallow the report of a failed check).
            c.causa(*this);
            auto arvore = Arvore(raiz);
            const int32_t resultado = p.chama();
            const std::string erros = ErrosDoRegistro();
            auto depois = Arvore(raiz);
            c.repara(*this);
            EXPECT_EQ(resultado, -1) << p.codigo;
            EXPECT_EQ(Mensagens::Lista(), c.mensagens(*this));
            // What the host reads: the message shown, then the record's own errors.
            Lista motivos = c.mensagens(*this);
            motivos.insert(motivos.end(), c.erros.begin(), c.erros.end());
            EXPECT_EQ(erros, teste::Linhas(motivos));
            if (!c.erros.empty()) {
                // A record rejected by its test has its block in erro.txt, as it should.
                EXPECT_EQ(teste::ErrosDoUltimoBloco(Erro()), c.erros);
                arvore.erase("saida/erro.txt");
                depois.erase("saida/erro.txt");
            }
            EXPECT_EQ(depois, arvore) << "the faulted call created or removed files";
            EXPECT_EQ(Info(p.codigo).QtdOK, okAntes);
            EXPECT_EQ(Info(p.codigo).QtdErros, 1);
            // The file the host puts back is the one it took away, with no piece of the line.
            EXPECT_EQ(Sped(), antes) << "the faulted call left bytes in SPED.txt";
            erroAntes = Erro();
            Mensagens::Limpa();
        }
        EXPECT_EQ(p.chama(), 0) << p.codigo;
    }
    EXPECT_TRUE(Mensagens::Lista().empty());
    ConfereLivro(Sped());
    ConfereTermos(Sped());
    // Nothing in erro.txt but what the fault produced: no observation, no final check.
    EXPECT_EQ(Erro(), erroAntes);
    Finaliza_SPED();
    EXPECT_EQ(Rejeitados(Log(), c.passo), "1");
}

INSTANTIATE_TEST_SUITE_P(Todas, Falhas, ::testing::ValuesIn(Casos),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- erro.txt and log.txt -----------------------------------------------------------------

class FalhasDeArquivo : public teste::AmbienteAberto {};

// erro.txt that cannot be written takes nothing from SPED.txt: a line with an observation
// is still written and counted, a rejected record is still rejected; both say so.
TEST_F(FalhasDeArquivo, ErrorFileReplacedByAFolderCostsOnlyTheBlock) {
    ASSERT_EQ(Livro[0].chama(), 0);
    fs::create_directory(saida + "/erro.txt");
    EXPECT_EQ(Registro0001("01"), 0);  // over-long: written, cut, with an observation
    EXPECT_EQ(Registro0001("0"), -1);  // single occurrence
    EXPECT_EQ(Mensagens::Lista(), Lista(2, Falha(saida + "/erro.txt")));
    EXPECT_EQ(Info("0001").QtdOK, 1);
    EXPECT_EQ(Info("0001").QtdErros, 1);
    EXPECT_EQ(Info("0001").QtdObs, 1);
    EXPECT_TRUE(fs::is_empty(saida + "/erro.txt"));

    fs::remove(saida + "/erro.txt");
    Mensagens::Limpa();
    EXPECT_EQ(Registro0001("0"), -1);
    EXPECT_EQ(teste::ErrosDoUltimoBloco(Erro()).size(), 1u);
    for (size_t i = 2; i < std::size(Livro); ++i) EXPECT_EQ(Livro[i].chama(), 0) << Livro[i].codigo;
    EXPECT_TRUE(Mensagens::Lista().empty());
    ConfereLivro(Sped());
    ConfereTermos(Sped());
}

// Without its folder the statistics cannot be written; the run closes all the same.
TEST_F(FalhasDeArquivo, StatisticsWithoutTheFolderAreReportedAndTheRunCloses) {
    ASSERT_EQ(Livro[0].chama(), 0);
    fs::remove_all(saida);
    Finaliza_SPED();
    EXPECT_EQ(Mensagens::Lista(), Lista{Falha(saida + "/log.txt")});
    EXPECT_FALSE(fs::exists(saida));
    Mensagens::Limpa();
    EXPECT_EQ(Registro0001("0"), -1);
    EXPECT_EQ(Mensagens::Lista(), Lista{"-0   Função Inicia_SPED não chamada"});
}

// ---- A finished book made durable ----------------------------------------------------------

// The flushes Finaliza_SPED asks of the platform: which path, whether the file was still
// open, and what the path held at that moment (all of the run's output must be in it).
struct Descarga {
    std::string caminho;
    bool aberto;
    std::string conteudo;
};
std::vector<Descarga>& Descargas() {
    static std::vector<Descarga> d;
    return d;
}
std::string& CaminhoQueFalha() {
    static std::string c;
    return c;
}
auto& DuravelReal() {
    static decltype(plataforma::Operacoes::duravel) f = nullptr;
    return f;
}

class Durabilidade : public teste::AmbienteAberto {
protected:
    void SetUp() override {
        troca_.emplace();
        Descargas().clear();
        CaminhoQueFalha().clear();
        DuravelReal() = troca_->original().duravel;
        plataforma::Sistema().duravel = [](plataforma::ArquivoSaida& s, const char* caminho) {
            Descargas().push_back({caminho, s.handle >= 0, LeArquivo(caminho)});
            return DuravelReal()(s, caminho) && CaminhoQueFalha() != caminho;
        };
        AmbienteAberto::SetUp();
    }
    void TearDown() override {
        AmbienteAberto::TearDown();
        troca_.reset();
    }
    // A book with one rejected record, so that all three files are written.
    void Escreve() {
        for (const Passo& p : Livro) ASSERT_EQ(p.chama(), 0) << p.codigo;
        ASSERT_EQ(Registro0001("0"), -1);  // single occurrence
    }
    std::optional<teste::PlataformaTrocada> troca_;
};

// Each output file is flushed once, through its open file, after its last byte went out:
// SPED.txt and erro.txt, then log.txt once the statistics are in it.
TEST_F(Durabilidade, FinishedRunFlushesEachFileAfterItsLastWrite) {
    Escreve();
    Finaliza_SPED();
    EXPECT_TRUE(Mensagens::Lista().empty());
    const std::string nomes[] = {"SPED.txt", "erro.txt", "log.txt"};
    ASSERT_EQ(Descargas().size(), std::size(nomes));
    for (size_t i = 0; i < std::size(nomes); ++i) {
        SCOPED_TRACE(nomes[i]);
        EXPECT_EQ(Descargas()[i].caminho, saida + "/" + nomes[i]);
        EXPECT_TRUE(Descargas()[i].aberto);
        EXPECT_EQ(Descargas()[i].conteudo, LeArquivo(saida + "/" + nomes[i]));
        EXPECT_FALSE(Descargas()[i].conteudo.empty());
    }
    ConfereLivro(Sped());
    ConfereTermos(Sped());
}

// A flush that fails is reported like a failed write of that file, and costs nothing else:
// the other files are flushed, the statistics written, the run closed.
TEST_F(Durabilidade, FailedFlushIsReportedAndTheRunStillCloses) {
    for (const char* nome : {"SPED.txt", "erro.txt", "log.txt"}) {
        SCOPED_TRACE(nome);
        Reinicia();
        CaminhoQueFalha() = saida + "/" + nome;
        Escreve();
        const std::string sped = Sped();
        Finaliza_SPED();
        EXPECT_EQ(Mensagens::Lista(), Lista{Falha(CaminhoQueFalha())});
        EXPECT_EQ(Descargas().size(), 3u);
        EXPECT_EQ(Sped(), sped);
        EXPECT_EQ(Rejeitados(Log(), "0001"), "1");
        Mensagens::Limpa();
        EXPECT_EQ(Registro0001("0"), -1);
        EXPECT_EQ(Mensagens::Lista(), Lista{"-0   Função Inicia_SPED não chamada"});
        Descargas().clear();
    }
}

// Nothing written to a file, nothing to flush: a run without rejections has no erro.txt
// and makes none.
TEST_F(Durabilidade, FileNeverWrittenIsNotCreated) {
    for (const Passo& p : Livro) ASSERT_EQ(p.chama(), 0) << p.codigo;
    Finaliza_SPED();
    EXPECT_TRUE(Mensagens::Lista().empty());
    EXPECT_FALSE(fs::exists(saida + "/erro.txt"));
    ASSERT_EQ(Descargas().size(), 3u);
    EXPECT_FALSE(Descargas()[1].aberto);
}

// A start refused because an old output entry cannot be deleted touches no file, as every
// refused start: the folder named erro.txt is found before SPED.txt goes, and the host
// keeps its previous book.
class Abertura : public teste::Ambiente {};

TEST_F(Abertura, RefusedStartKeepsThePreviousBook) {
    teste::EscreveArquivo(saida + "/SPED.txt", "velho\r\n");
    fs::create_directory(saida + "/erro.txt");
    EXPECT_EQ(Inicia_SPED(saida.c_str(), entrada.c_str()), -1);
    EXPECT_EQ(Mensagens::Lista(), Lista{Falha(saida + "/erro.txt")});
    EXPECT_EQ(Sped(), "velho\r\n");
}

// ---- A read-only folder -------------------------------------------------------------------

constexpr uid_t Ninguem = 65534;

// Runs `corpo` in a child process without root's privileges (root ignores permissions):
// run as root, the child becomes the user nobody, owner of the test's folder. The child's
// report comes back line by line. Empty when the child cannot drop to that user or the
// folder `sonda`, made read-only, still takes new files.
std::optional<Lista> SemPrivilegios(const std::string& raiz, const std::string& sonda,
                                    const std::function<void(Lista&)>& corpo) {
    const bool root = ::geteuid() == 0;
    if (root) {
        if (::chown(raiz.c_str(), Ninguem, Ninguem) != 0) return std::nullopt;
        for (const auto& e : fs::recursive_directory_iterator(raiz))
            if (::chown(e.path().c_str(), Ninguem, Ninguem) != 0) return std::nullopt;
    }
    int tubo[2];
    if (::pipe(tubo) != 0) return std::nullopt;
    fflush(nullptr);
    pid_t filho = ::fork();
    if (filho < 0) return std::nullopt;
    if (filho == 0) {
        ::close(tubo[0]);
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(Ninguem) != 0 ||
                     ::setuid(Ninguem) != 0 || ::geteuid() != Ninguem))
            ::_exit(77);
        // Permissions must hold for the child, or the test means nothing.
        if (::chmod(sonda.c_str(), 0555) != 0) ::_exit(77);
        int fd = ::open((sonda + "/sonda").c_str(), O_CREAT | O_WRONLY, 0644);
        ::chmod(sonda.c_str(), 0755);
        if (fd >= 0) {
            ::close(fd);
            ::unlink((sonda + "/sonda").c_str());
            ::_exit(77);
        }
        Lista relato;
        corpo(relato);
        std::string texto;
        for (const std::string& l : relato) texto += l + "\n";
        for (size_t feito = 0; feito < texto.size();) {
            ssize_t r = ::write(tubo[1], texto.data() + feito, texto.size() - feito);
            if (r <= 0) ::_exit(1);
            feito += static_cast<size_t>(r);
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    std::string texto;
    char bloco[4096];
    for (ssize_t r; (r = ::read(tubo[0], bloco, sizeof bloco)) != 0;) {
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) break;
        texto.append(bloco, static_cast<size_t>(r));
    }
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 77) return std::nullopt;
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "child ended with status " << estado;
    Lista relato;
    for (size_t p = 0; p < texto.size();) {
        size_t fim = texto.find('\n', p);
        relato.push_back(texto.substr(p, fim - p));
        p = fim + 1;
    }
    return relato;
}

// A read-only folder refuses new files but not lines appended to an open one: SPED.txt
// cannot be created while it holds, erro.txt and log.txt cannot be either, and a line
// written with an observation stays written.
class SomenteLeitura : public teste::Ambiente {};

TEST_F(SomenteLeitura, FolderRefusesNewFilesButNotLinesOfAnOpenOne) {
    const std::string s = saida;
    auto relato = SemPrivilegios(raiz, saida, [&](Lista& r) {
        auto chama = [&](const std::string& nome, auto&& f) {
            r.push_back(nome + " -> " + std::to_string(f()));
            for (const std::string& m : Mensagens::Lista()) r.push_back("  " + m);
            Mensagens::Limpa();
        };
        auto protege = [&](bool sim) { ::chmod(s.c_str(), sim ? 0555 : 0755); };
        chama("Inicia_SPED", [&] { return Inicia_SPED(s.c_str(), entrada.c_str()); });
        for (const Passo& p : Livro) {
            const std::string codigo = p.codigo;
            if (codigo == "0000") {
                protege(true);  // before SPED.txt exists
                chama(codigo, p.chama);
                protege(false);
            }
            if (codigo == "0001") protege(true);  // SPED.txt exists and is open
            if (codigo == "I001") {
                chama(codigo, [] { return RegistroI001("01"); });  // cut, with an observation
                protege(false);
                continue;
            }
            chama(codigo, p.chama);
        }
        r.push_back("0000 rejected " + std::to_string(Info("0000").QtdErros));
        protege(true);
        chama("Finaliza_SPED", [] { return (Finaliza_SPED(), 0); });
        protege(false);
    });
    if (!relato) GTEST_SKIP() << "no unprivileged child here, or a read-only folder still takes files";

    Lista esperado{"Inicia_SPED -> 0", "0000 -> -1", "  " + Falha(saida + "/SPED.txt")};
    for (const Passo& p : Livro) {
        esperado.push_back(std::string(p.codigo) + " -> 0");
        if (std::string_view(p.codigo) == "I001") esperado.push_back("  " + Falha(saida + "/erro.txt"));
    }
    esperado.push_back("0000 rejected 1");
    esperado.push_back("Finaliza_SPED -> 0");
    esperado.push_back("  " + Falha(saida + "/log.txt"));
    EXPECT_EQ(*relato, esperado);
    const std::string sped = Sped();
    EXPECT_NE(sped.find("\r\n|I001|0|\r\n"), std::string::npos);
    ConfereLivro(sped);
    ConfereTermos(sped);
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));
    EXPECT_FALSE(teste::Existe(saida + "/log.txt"));
}

// The book written again with the terms' count needs a new file in the folder: a read-only
// folder refuses it, the previous SPED.txt stays as it was, 9999 is rejected, and once the
// folder takes files again a second 9999 completes the book.
TEST_F(SomenteLeitura, BookRewriteRefusedLeavesThePreviousBook) {
    const std::string s = saida;
    auto relato = SemPrivilegios(raiz, saida, [&](Lista& r) {
        if (Inicia_SPED(s.c_str(), entrada.c_str()) != 0) r.push_back("Inicia_SPED falhou");
        for (const Passo& p : Livro) {
            if (std::string_view(p.codigo) != "9999") {
                if (p.chama() != 0) r.push_back(std::string(p.codigo) + " falhou");
                continue;
            }
            const std::string antes = LeArquivo(s + "/SPED.txt");
            const auto arvore = Arvore(s);
            ::chmod(s.c_str(), 0555);
            r.push_back("9999 -> " + std::to_string(Registro9999()));
            std::string erros = ErrosDoRegistro();
            for (size_t k; (k = erros.find("\r\n")) != std::string::npos;) erros.replace(k, 2, " / ");
            r.push_back("erros: " + erros);
            ::chmod(s.c_str(), 0755);
            for (const std::string& m : Mensagens::Lista()) r.push_back("  " + m);
            Mensagens::Limpa();
            r.push_back(LeArquivo(s + "/SPED.txt") == antes ? "SPED.txt como antes" : "SPED.txt mudou");
            r.push_back(Arvore(s) == arvore ? "nada criado" : "pasta mudou");
            r.push_back("9999 -> " + std::to_string(Registro9999()));
        }
        Finaliza_SPED();
        r.push_back("mensagens: " + std::to_string(Mensagens::Lista().size()));
    });
    if (!relato) GTEST_SKIP() << "no unprivileged child here, or a read-only folder still takes files";
    const std::string falha = Falha(saida + "/SPED.txt");
    // The final checks' block cannot go to erro.txt either, which did not exist yet.
    EXPECT_EQ(*relato, (Lista{"9999 -> -1",
                              "erros: " + falha + " / -45 Registro9999 obrigatório : O arquivo deve "
                                                  "conter pelo menos 1 registro deste tipo / ",
                              "  " + falha, "  " + Falha(saida + "/erro.txt"), "SPED.txt como antes",
                              "nada criado", "9999 -> 0", "mensagens: 0"}));
    ConfereLivro(Sped());
    ConfereTermos(Sped());
    EXPECT_EQ(Rejeitados(Log(), "9999"), "1");
}

// The system failing to read the book back, or to put the new file in place: 9999 is
// rejected with the write message, the book is as before, and a second 9999 completes it.
class Reescrita : public teste::Ambiente {};

TEST_F(Reescrita, SystemFaultsRejectTheCloseAndLeaveTheBook) {
    auto& sistema = plataforma::Sistema();
    const auto leReal = sistema.leAberto;
    const auto substituiReal = sistema.substitui;
    const std::function<void(bool)> falhas[] = {
        [&](bool sim) {
            sistema.leAberto = sim ? [](const plataforma::ArquivoSaida&, const char*, uint64_t, size_t,
                                        std::string&) { return plataforma::Leitura::Falha; }
                                   : leReal;
        },
        [&](bool sim) {
            sistema.substitui = sim ? [](plataforma::ArquivoSaida&, const char*,
                                         std::span<const plataforma::Insercao>, std::string_view) { return false; }
                                    : substituiReal;
        },
    };
    for (const auto& falha : falhas) {
        TearDown();
        SetUp();
        Abre();
        for (const Passo& p : Livro) {
            if (std::string_view(p.codigo) != "9999") {
                ASSERT_EQ(p.chama(), 0) << p.codigo;
                continue;
            }
            const std::string antes = Sped();
            falha(true);
            const int32_t r = p.chama();
            falha(false);
            EXPECT_EQ(r, -1);
            EXPECT_EQ(Mensagens::Lista(), Lista{Falha(saida + "/SPED.txt")});
            EXPECT_EQ(Sped(), antes);
            Mensagens::Limpa();
            EXPECT_EQ(p.chama(), 0);
        }
        ConfereLivro(Sped());
        ConfereTermos(Sped());
        EXPECT_TRUE(Mensagens::Lista().empty());
    }
}

// ---- Directory arguments -------------------------------------------------------------------

class Diretorios : public teste::Ambiente {
protected:
    // The fixture's own entries, plus those given.
    std::set<std::string> Com(std::initializer_list<std::string> mais) const {
        std::set<std::string> r{"entrada/", "entrada/cfop.res", "entrada/municipio.res",
                                "entrada/ncm.res", "entrada/pais.res", "saida/"};
        r.insert(mais.begin(), mais.end());
        return r;
    }
    // A run with one record in the folders given; the results and messages, in order.
    Lista Execucao(const std::string& dirSaida, const std::string& dirEntrada) {
        Lista r;
        r.push_back("Inicia_SPED -> " + std::to_string(Inicia_SPED(dirSaida.c_str(), dirEntrada.c_str())));
        r.push_back("0001 -> " + std::to_string(Registro0001("0")));
        Finaliza_SPED();
        for (const std::string& m : Mensagens::Lista()) r.push_back(m);
        Mensagens::Limpa();
        return r;
    }
    const std::string naoChamada = "-0   Função Inicia_SPED não chamada";
};

// A directory is the name the host gives, resolved by the system as it stands: ".." after
// a folder that exists leads where it leads, ".." after one that does not leads nowhere,
// and nothing is created on the way.
TEST_F(Diretorios, DotDotIsResolvedByTheSystemNotByTheLibrary) {
    EXPECT_EQ(Execucao(raiz + "/entrada/../saida", raiz + "/saida/../entrada"),
              (Lista{"Inicia_SPED -> 0", "0001 -> 0"}));
    EXPECT_EQ(Arvore(raiz), Com({"saida/SPED.txt", "saida/log.txt"}));
    EXPECT_EQ(Sped(), teste::Linhas({"|0001|0|"}));

    fs::remove(saida + "/SPED.txt");
    fs::remove(saida + "/log.txt");
    const std::string semSaida = raiz + "/nao/../saida", semEntrada = raiz + "/nao/../entrada";
    EXPECT_EQ(Execucao(semSaida, entrada),
              (Lista{"Inicia_SPED -> -1", "0001 -> -1",
                     "Erro. Diretório de saída informado inexistente. " + semSaida + "/", naoChamada}));
    EXPECT_EQ(Execucao(saida, semEntrada),
              (Lista{"Inicia_SPED -> -1", "0001 -> -1",
                     "Erro. Diretório de entrada informado inexistente. " + semEntrada + "/", naoChamada}));
    EXPECT_EQ(Arvore(raiz), Com({}));
}

// A name longer than the system takes is refused where the system refuses it: at the
// folder when the folder's own name is too long, at the first write when only the file
// names are.
TEST_F(Diretorios, OverlongPathsAreRefusedWithTheirMessage) {
    std::string longo = saida;
    while (longo.size() < 10000) longo += "/.";
    std::string longaEntrada = entrada;
    while (longaEntrada.size() < 10000) longaEntrada += "/.";
    EXPECT_EQ(Execucao(longo, entrada),
              (Lista{"Inicia_SPED -> -1", "0001 -> -1",
                     "Erro. Diretório de saída informado inexistente. " + longo + "/", naoChamada}));
    EXPECT_EQ(Execucao(saida, longaEntrada),
              (Lista{"Inicia_SPED -> -1", "0001 -> -1",
                     "Erro. Diretório de entrada informado inexistente. " + longaEntrada + "/", naoChamada}));

    // The folder's name with its separator fits the system's limit of 4095 bytes, the
    // folder's name with "/SPED.txt" does not.
    std::string justo = saida;
    while (justo.size() + 2 <= 4094) justo += "/.";
    ASSERT_LE(justo.size() + 1, 4095u);
    ASSERT_GT(justo.size() + 9, 4095u);
    EXPECT_EQ(Execucao(justo, entrada),
              (Lista{"Inicia_SPED -> 0", "0001 -> -1", Falha(justo + "/SPED.txt"), Falha(justo + "/log.txt")}));
    EXPECT_EQ(Arvore(raiz), Com({}));
}

// Bytes that the code page leaves undefined, that are no UTF-8, control characters and the
// field separator: to the library a folder name is bytes, used and shown as they are.
TEST_F(Diretorios, NamesAreBytesWhateverTheCodePage) {
    const std::string nomes[] = {"indefinidos \x81\x8d\x8f\x90\x9d", "n\xe3o UTF-8 \xff\xfe",
                                 "tab\tbarra|exclama\xe7\xe3o!"};
    std::set<std::string> esperado = Com({});
    for (const std::string& nome : nomes) {
        SCOPED_TRACE(nome);
        const std::string pasta = raiz + "/" + nome;
        fs::create_directory(pasta);
        EXPECT_EQ(Execucao(pasta, entrada), (Lista{"Inicia_SPED -> 0", "0001 -> 0"}));
        EXPECT_EQ(LeArquivo(pasta + "/SPED.txt"), teste::Linhas({"|0001|0|"}));
        esperado.insert({nome + "/", nome + "/SPED.txt", nome + "/log.txt"});
        const std::string falta = pasta + "\x81";
        EXPECT_EQ(Execucao(falta, entrada),
                  (Lista{"Inicia_SPED -> -1", "0001 -> -1",
                         "Erro. Diretório de saída informado inexistente. " + falta + "/", naoChamada}));
    }
    EXPECT_EQ(Arvore(raiz), esperado);
}

// The book stays inside the folder the host named: a symbolic link at an output path, even
// one pointing nowhere, is an old entry that the start deletes, and a link planted during
// the run is refused rather than followed.
TEST_F(Diretorios, LinksAtTheOutputPathsAreNotFollowed) {
    const std::string fora = raiz + "/fora";
    fs::create_directory(fora);
    fs::create_symlink(fora + "/SPED.txt", saida + "/SPED.txt");
    ASSERT_EQ(Inicia_SPED(saida.c_str(), entrada.c_str()), 0);
    EXPECT_FALSE(fs::is_symlink(saida + "/SPED.txt"));
    EXPECT_EQ(Registro0001("0"), 0);
    EXPECT_FALSE(fs::exists(fora + "/SPED.txt")) << "the book was written outside the output folder";
    EXPECT_EQ(Sped(), teste::Linhas({"|0001|0|"}));

    teste::EscreveArquivo(fora + "/alvo.txt", "alheio\r\n");
    fs::rename(saida + "/SPED.txt", saida + "/SPED.host");
    fs::create_symlink(fora + "/alvo.txt", saida + "/SPED.txt");
    Mensagens::Limpa();
    EXPECT_EQ(Registro0990(), -1);
    EXPECT_EQ(Mensagens::Lista(), Lista{Falha(saida + "/SPED.txt")});
    EXPECT_EQ(LeArquivo(fora + "/alvo.txt"), "alheio\r\n");
    EXPECT_EQ(LeArquivo(saida + "/SPED.host"), teste::Linhas({"|0001|0|"}));
}

}  // namespace
