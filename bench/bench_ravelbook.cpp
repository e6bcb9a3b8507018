// The library's speed at the scale of a large company's book, as ratios measured in one
// run of this program, so that the figures hold on whatever machine runs it:
//
//  1. a book-shaped mix through the exports (one I150 period, its I155 balances making one
//     line in ten, then journal entries of one I200 and four I250) against the floor: the
//     very lines of that book written with one write() each to a file kept open;
//  2. the same mix against the writer that opened, appended to and closed SPED.txt on
//     every line, put back into the platform table for the comparison;
//  3. vCod_Municipio on a municipality file of 5,570 lines with the kept keys against the
//     file read and scanned on every call;
//  4. the peak resident memory of a book of 10 million records against one of 100
//     thousand, each in a process of its own.
//
//  5. the library's lock, taken and released by every export, uncontended, against the
//     time per record of the book;
//  6. a layout-9 book of 200,000 entries through RegistroLinha (its opening, then the
//     balances and entries of the same shape, livro9.h: about a million lines) against its
//     floor, the lines of its SPED.txt with one write() each;
//  7. the peak resident memory of that book with 10 million lines after its opening
//     against one with 100 thousand: what grows with the entries, the chart and the other
//     tables of codes being the same in both.
//
// Two more timings explain the first two ratios without a target of their own: the book
// with no writer at all (what the record path costs before the file system), and the book
// with the kept-open writer stripped of its check that the path still names the open file
// (not a valid writer: it shows what that check costs on the machine at hand). The end of
// a run is timed too, with and without its flush of the three files to the disk: that
// flush is paid once per run, not per record.
//
// Each timing is repeated; the repetitions take turns so that a slow moment of the machine
// falls on every contender, and the medians are compared.
//
//   bench_ravelbook [--registros N] [--lancamentos9 N] [--repeticoes R] [--memoria N]
//                   [--dir PASTA] [--sem-memoria]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Unit_Validacao_SPED/Validadores.h"
#include "bench/livro.h"
#include "bench/livro9.h"
#include "plataforma/plataforma.h"
#include "ravelbook.h"

extern char** environ;

const char* const bench::Programa = "bench_ravelbook";

namespace {

namespace fs = std::filesystem;
using namespace bench;
using Relogio = std::chrono::steady_clock;

// The record functions linked into this program.
const Exportacoes ligadas;

// ---- Folders ----------------------------------------------------------------------------------
struct Pastas {
    std::string raiz, saida, entrada;
};

void Escreve(const std::string& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << conteudo;
    if (!f) Falha("cannot write " + caminho);
}

// A municipality file the size of the real one: a heading and 5,570 lines, codes of seven
// digits (state prefix, then the town), each followed by its name.
std::vector<std::string> CodigosMunicipio() {
    std::vector<std::string> codigos;
    static const int estados[] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                                  28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53};
    const int porEstado = 5570 / 27 + 1;
    for (int e : estados)
        for (int m = 0; m < porEstado && codigos.size() < 5570; ++m) {
            char b[16];
            std::snprintf(b, sizeof b, "%02d%05d", e, 100 + m * 17);
            codigos.emplace_back(b);
        }
    return codigos;
}

Pastas CriaPastas(const std::string& base, const char* nome) {
    Pastas p;
    p.raiz = base + "/" + nome;
    p.saida = p.raiz + "/saida";
    p.entrada = p.raiz + "/entrada";
    std::error_code ec;
    fs::remove_all(p.raiz, ec);
    fs::create_directories(p.saida);
    fs::create_directories(p.entrada);
    Escreve(p.entrada + "/cfop.res", "CFOP\r\n");
    Escreve(p.entrada + "/ncm.res", "NCM\r\n");
    Escreve(p.entrada + "/pais.res", "COD  PAIS\r\n1058 Brasil\r\n0639 Argentina\r\n");
    std::string municipios = "CODIGO  MUNICIPIO\r\n";
    for (const std::string& c : CodigosMunicipio())
        municipios += c + " Municipio de codigo " + c + "\r\n";
    Escreve(p.entrada + "/municipio.res", municipios);
    return p;
}

void Abre(const Pastas& p) {
    if (Inicia_SPED(p.saida.c_str(), p.entrada.c_str()) != 0) Falha("Inicia_SPED failed");
}

// ---- The writer the library had: one open, append and close per line -------------------------
bool AcrescentaAbreFecha(plataforma::ArquivoSaida&, const char* caminho, const char* dados,
                         size_t n) {
    int fd = ::open(caminho, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t feito = 0;
    while (feito < n) {
        ssize_t r = ::write(fd, dados + feito, n - feito);
        if (r > 0) {
            feito += static_cast<size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            struct stat st;
            if (feito > 0 && ::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) >= feito)
                (void)::ftruncate(fd, st.st_size - static_cast<off_t>(feito));
            ::close(fd);
            return false;
        }
    }
    return ::close(fd) == 0;
}

// The kept-open writer without its check that the path still names the open file: not a
// writer the library may use (a file the host deletes or replaces would go on receiving the
// lines), measured only to show what the check costs on this machine.
bool AcrescentaSemVerificar(plataforma::ArquivoSaida& saida, const char* caminho,
                            const char* dados, size_t n) {
    if (saida.handle < 0) {
        int fd = ::open(caminho, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        saida.handle = fd;
    }
    return ::write(static_cast<int>(saida.handle), dados, n) == static_cast<ssize_t>(n);
}

// No writer at all: what the record path costs before the file system.
bool AcrescentaNada(plataforma::ArquivoSaida&, const char*, const char*, size_t) { return true; }

// ---- Timings ----------------------------------------------------------------------------------
double Segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One book through the exports; nanoseconds per record. The run is opened and closed outside
// the measured time, as a host opens it once for a whole book; the close is timed apart,
// into `fim` (nanoseconds) when given.
double TempoLivro(const Pastas& p, const Livro& livro, std::vector<double>* fim = nullptr) {
    Abre(p);
    auto inicio = Relogio::now();
    for (const Livro::Registro& r : livro.registros)
        if (Executa(ligadas, r.tipo, r.a) != 0) Falha("a record of the book was rejected");
    double s = Segundos(Relogio::now() - inicio);
    inicio = Relogio::now();
    Finaliza_SPED();
    if (fim) fim->push_back(Segundos(Relogio::now() - inicio) * 1e9);
    return s * 1e9 / static_cast<double>(livro.size());
}

// The layout-9 book through RegistroLinha; nanoseconds per line, the run opened and closed
// outside the clock.
double TempoLivro9(const Pastas& p, const Livro9& livro) {
    Abre(p);
    livro.Envia(RegistroLinha, 0, livro.abertura);
    auto inicio = Relogio::now();
    livro.Envia(RegistroLinha, livro.abertura, livro.size());
    double s = Segundos(Relogio::now() - inicio);
    Finaliza_SPED();
    return s * 1e9 / static_cast<double>(livro.size() - livro.abertura);
}

// A run's end without the flush to the disk, to learn what the flush costs.
bool SemDuravel(plataforma::ArquivoSaida&, const char*) { return true; }

// The lock as every export takes it, uncontended: nanoseconds per take and release.
double TempoTrava() {
    const int n = 2000000;
    auto inicio = Relogio::now();
    for (int i = 0; i < n; ++i) {
        plataforma::Tranca();
        plataforma::Destranca();
    }
    return Segundos(Relogio::now() - inicio) * 1e9 / n;
}

// The floor: the same lines, one write() each, to a file opened before the clock starts.
double Piso(const Pastas& p, const std::vector<std::string_view>& linhas) {
    std::string caminho = p.saida + "/piso.txt";
    ::unlink(caminho.c_str());
    int fd = ::open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) Falha("cannot open " + caminho);
    auto inicio = Relogio::now();
    for (std::string_view l : linhas)
        if (::write(fd, l.data(), l.size()) != static_cast<ssize_t>(l.size()))
            Falha("short write on the floor file");
    double s = Segundos(Relogio::now() - inicio);
    ::close(fd);
    ::unlink(caminho.c_str());
    return s * 1e9 / static_cast<double>(linhas.size());
}

std::string Le(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// ---- Memory: a whole book in a process of its own ------------------------------------------
// Prints the peak resident set in KiB after the book (of layout 9 with `nove`). Nothing is
// kept between calls but the one Chamada or line, so what grows is the library's.
int FilhoMemoria(const std::string& base, uint64_t n, bool nove) {
    DefineTratadorMensagem(&ContaMensagem);
    Pastas p = CriaPastas(base, n > 1000000 ? "memoria-grande" : "memoria-pequena");
    Abre(p);
    Gerador g;
    if (nove) {
        std::string l;
        for (const std::string& a : Abertura9())
            if (RegistroLinha(a.c_str()) != 0) Falha("a line of the book was rejected: " + a);
        for (uint64_t k = 0; k < n; ++k) {
            Linha9(k, n, g, l);
            if (RegistroLinha(l.c_str()) != 0) Falha("a line of the book was rejected: " + l);
        }
    } else {
        Chamada c;
        for (uint64_t k = 0; k < n; ++k) {
            Gera(k, n, g, c);
            if (Executa(ligadas, c) != 0) Falha("a record of the book was rejected");
        }
    }
    Finaliza_SPED();
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    std::error_code ec;
    fs::remove_all(p.raiz, ec);
    if (mensagens) Falha("the library showed messages");
    std::printf("%ld\n", u.ru_maxrss);
    return 0;
}

long PicoMemoria(const std::string& base, uint64_t n, bool nove = false) {
    std::string programa = fs::read_symlink("/proc/self/exe").string();
    std::string nstr = std::to_string(n);
    int tubo[2];
    if (pipe(tubo) != 0) Falha("pipe");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    const char* argv[] = {programa.c_str(), nove ? "--filho-memoria9" : "--filho-memoria", nstr.c_str(),
                          base.c_str(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, programa.c_str(), &acoes, nullptr, const_cast<char**>(argv),
                    environ) != 0)
        Falha("posix_spawn");
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    std::string saida;
    char b[64];
    for (ssize_t r; (r = read(tubo[0], b, sizeof b)) > 0;) saida.append(b, static_cast<size_t>(r));
    close(tubo[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Falha("the memory process failed");
    return std::strtol(saida.c_str(), nullptr, 10);
}

// ---- The table ------------------------------------------------------------------------------
struct Linha {
    std::string medida, valor, meta;
    bool passou;
};

// The machine the figures come from: its processors and their model.
std::string Maquina() {
    std::ifstream f("/proc/cpuinfo");
    std::string l, modelo = "unknown CPU";
    while (std::getline(f, l))
        if (l.rfind("model name", 0) == 0) {
            size_t p = l.find(':');
            if (p != std::string::npos) modelo = l.substr(l.find_first_not_of(' ', p + 1));
            break;
        }
    return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " processors, " + modelo;
}

uint64_t Numero(const char* texto) {
    char* fim = nullptr;
    unsigned long long v = std::strtoull(texto, &fim, 10);
    if (!fim || *fim || v == 0) Falha(std::string("invalid number: ") + texto);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t registros = 200000, lancamentos9 = 200000, memoria = 10000000;
    int repeticoes = 7;
    bool comMemoria = true;
    std::string base;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto valor = [&]() -> const char* {
            if (i + 1 >= argc) Falha(std::string("missing value of ") + argv[i]);
            return argv[++i];
        };
        if ((a == "--filho-memoria" || a == "--filho-memoria9") && i + 2 < argc)
            return FilhoMemoria(argv[i + 2], Numero(argv[i + 1]), a == "--filho-memoria9");
        if (a == "--registros") registros = Numero(valor());
        else if (a == "--lancamentos9") lancamentos9 = Numero(valor());
        else if (a == "--repeticoes") repeticoes = static_cast<int>(Numero(valor()));
        else if (a == "--memoria") memoria = Numero(valor());
        else if (a == "--dir") base = valor();
        else if (a == "--sem-memoria") comMemoria = false;
        else Falha("unknown option: " + std::string(a));
    }
    if (registros < 100) Falha("--registros must be at least 100");
    if (lancamentos9 < 100) Falha("--lancamentos9 must be at least 100");
    // A folder of this run's own unless one is named: two runs at once must not share books.
    if (base.empty()) {
        std::string modelo = (fs::temp_directory_path() / "ravelbook-bench-XXXXXX").string();
        if (!mkdtemp(modelo.data())) Falha("cannot make a temporary folder");
        base = modelo;
    }
    fs::create_directories(base);
    DefineTratadorMensagem(&ContaMensagem);

    // Memory first, while this process is small: a process started from it begins with its
    // peak (the kernel carries the peak over the exec), so a later start would report ours.
    const uint64_t pequeno = 100000;
    long kPequeno = 0, kGrande = 0, kPequeno9 = 0, kGrande9 = 0;
    if (comMemoria) {
        kPequeno = PicoMemoria(base, pequeno);
        kGrande = PicoMemoria(base, memoria);
        kPequeno9 = PicoMemoria(base, pequeno, true);
        kGrande9 = PicoMemoria(base, memoria, true);
    }

    // The book, generated before any clock starts.
    const Livro livro(registros);
    Pastas p = CriaPastas(base, "tempo");

    // A first pass warms the caches and gives the lines of the floor.
    TempoLivro(p, livro);
    const std::string sped = Le(p.saida + "/SPED.txt");
    const std::vector<std::string_view> linhas = LinhasDoLivro(sped);
    if (linhas.size() != livro.size()) Falha("SPED.txt does not hold one line per record");
    if (!Le(p.saida + "/erro.txt").empty()) Falha("the book left lines in erro.txt");

    // The layout-9 book and its floor's lines, in folders of their own.
    const Livro9 livro9(Livro9::LinhasPara(lancamentos9));
    const Pastas p9 = CriaPastas(base, "tempo9");
    TempoLivro9(p9, livro9);
    const std::string sped9 = Le(p9.saida + "/SPED.txt");
    std::vector<std::string_view> linhas9 = LinhasDoLivro(sped9);
    if (linhas9.size() != livro9.size()) Falha("the layout-9 SPED.txt does not hold one line per line sent");
    linhas9.erase(linhas9.begin(), linhas9.begin() + static_cast<std::ptrdiff_t>(livro9.abertura));
    if (fs::exists(p9.saida + "/erro.txt")) Falha("the layout-9 book left lines in erro.txt");

    auto& sistema = plataforma::Sistema();
    const auto mantido = sistema.acrescenta;
    const auto duravel = sistema.duravel;
    std::vector<double> piso, atual, antigo, semEscrita, semVerificar, fimDuravel, fimSemDuravel,
        trava, piso9, atual9, semEscrita9;
    for (int r = 0; r < repeticoes; ++r) {
        // The order turns with every repetition.
        for (int k = 0; k < 10; ++k) {
            switch ((r + k) % 10) {
                case 9: piso9.push_back(Piso(p9, linhas9)); break;
                case 8: atual9.push_back(TempoLivro9(p9, livro9)); break;
                case 7:
                    sistema.acrescenta = AcrescentaNada;
                    semEscrita9.push_back(TempoLivro9(p9, livro9));
                    sistema.acrescenta = mantido;
                    break;
                case 6: trava.push_back(TempoTrava()); break;
                case 5:
                    sistema.duravel = SemDuravel;
                    TempoLivro(p, livro, &fimSemDuravel);
                    sistema.duravel = duravel;
                    break;
                case 4:
                    sistema.acrescenta = AcrescentaSemVerificar;
                    semVerificar.push_back(TempoLivro(p, livro));
                    sistema.acrescenta = mantido;
                    break;
                case 3:
                    sistema.acrescenta = AcrescentaNada;
                    semEscrita.push_back(TempoLivro(p, livro));
                    sistema.acrescenta = mantido;
                    break;
                case 0: piso.push_back(Piso(p, linhas)); break;
                case 1:
                    atual.push_back(TempoLivro(p, livro, &fimDuravel));
                    if (Le(p.saida + "/SPED.txt") != sped)
                        Falha("the book changed between repetitions");
                    break;
                case 2:
                    sistema.acrescenta = AcrescentaAbreFecha;
                    antigo.push_back(TempoLivro(p, livro));
                    sistema.acrescenta = mantido;
                    if (Le(p.saida + "/SPED.txt") != sped)
                        Falha("the open/append/close writer wrote another book");
                    break;
            }
        }
    }

    // Municipality lookups: codes of the file, varied, some absent, each formatted as a field.
    std::vector<std::string> consultas;
    {
        std::vector<std::string> codigos = CodigosMunicipio();
        Gerador g;
        for (int i = 0; i < 4096; ++i) {
            std::string c = codigos[g.Proximo() % codigos.size()];
            // One code in sixteen has its last digit changed: most of those are not in the file.
            if (i % 16 == 15) c[6] = static_cast<char>('0' + (c[6] - '0' + 1) % 10);
            consultas.push_back(c + "|");
        }
    }
    Abre(p);
    std::vector<double> comCache, semCache;
    int aceitos = 0, aceitosSem = 0;
    for (int r = 0; r < repeticoes; ++r) {
        auto inicio = Relogio::now();
        const int n = 200000;
        for (int i = 0; i < n; ++i)
            aceitos += vCod_Municipio(consultas[i % consultas.size()].c_str());
        comCache.push_back(Segundos(Relogio::now() - inicio) * 1e9 / n);
        inicio = Relogio::now();
        const int m = 400;
        for (int i = 0; i < m; ++i)
            aceitosSem += rb::ValidaCod_MunicipioSemCache(consultas[i % consultas.size()]);
        semCache.push_back(Segundos(Relogio::now() - inicio) * 1e9 / m);
    }
    // The two lookups agree on every code, and the codes are not all accepted nor all refused.
    for (const std::string& c : consultas)
        if (vCod_Municipio(c.c_str()) != rb::ValidaCod_MunicipioSemCache(c))
            Falha("the two lookups disagree on " + c);
    if (aceitos == 0 || aceitosSem == 0 || aceitosSem == 400 * repeticoes)
        Falha("the lookups do not find what the file holds");
    Finaliza_SPED();
    std::error_code ec;
    fs::remove_all(p.raiz, ec);
    fs::remove_all(p9.raiz, ec);
    if (mensagens) Falha("the library showed messages");

    const double mPiso = Mediana(piso), mAtual = Mediana(atual), mAntigo = Mediana(antigo);
    const double mCom = Mediana(comCache), mSem = Mediana(semCache);
    char b[160];
    std::vector<Linha> tabela;
    auto ns = [&](const std::string& nome, double v) {
        std::snprintf(b, sizeof b, "%.0f ns", v);
        tabela.push_back({nome, b, "", true});
    };
    auto razao = [&](const std::string& nome, double v, const char* meta, bool passou) {
        std::snprintf(b, sizeof b, "%.2fx", v);
        tabela.push_back({nome, b, meta, passou});
    };
    ns("floor: one write() per line, open file", mPiso);
    ns("book through the exports, per record", mAtual);
    ns("book with open/append/close per line", mAntigo);
    ns("book, writer left out (record path only)", Mediana(semEscrita));
    ns("book, path check left out (not valid)", Mediana(semVerificar));
    razao("(1) book / floor", mAtual / mPiso, "<= 1.50x", mAtual / mPiso <= 1.5);
    razao("(2) open/append/close / book", mAntigo / mAtual, ">= 3.00x", mAntigo / mAtual >= 3.0);
    ns("vCod_Municipio, kept keys, per call", mCom);
    ns("vCod_Municipio, file re-read, per call", mSem);
    razao("(3) re-read / kept keys", mSem / mCom, ">= 200.00x", mSem / mCom >= 200.0);
    const double mFim = Mediana(fimDuravel), mFimSem = Mediana(fimSemDuravel);
    ns("end of a run, with the flush to the disk", mFim);
    ns("end of a run, without the flush", mFimSem);
    std::snprintf(b, sizeof b, "%.2f ns", (mFim - mFimSem) / static_cast<double>(livro.size()));
    tabela.push_back({"flush per record of this book", b, "", true});
    const double mTrava = Mediana(trava);
    std::snprintf(b, sizeof b, "%.1f ns", mTrava);
    tabela.push_back({"lock taken and released, uncontended", b, "", true});
    std::snprintf(b, sizeof b, "%.2f%%", 100.0 * mTrava / mAtual);
    tabela.push_back({"(5) lock / book per record", b, "<= 3.00%", mTrava / mAtual <= 0.03});
    const double mPiso9 = Mediana(piso9), mAtual9 = Mediana(atual9);
    ns("layout 9: floor, one write() per line", mPiso9);
    ns("layout 9: RegistroLinha, per line", mAtual9);
    ns("layout 9: writer left out (line path only)", Mediana(semEscrita9));
    razao("(6) layout 9 book / floor", mAtual9 / mPiso9, "<= 1.50x", mAtual9 / mPiso9 <= 1.5);
    // The peak memory of the small and the large book, and their difference with its target.
    auto memoriaDe = [&](const std::string& prefixo, const char* unidade, long kP, long kG, const std::string& nome) {
        std::snprintf(b, sizeof b, "%ld KiB", kP);
        tabela.push_back({prefixo + "peak RSS after " + std::to_string(pequeno) + unidade, b, "", true});
        std::snprintf(b, sizeof b, "%ld KiB", kG);
        tabela.push_back({prefixo + "peak RSS after " + std::to_string(memoria) + unidade, b, "", true});
        std::snprintf(b, sizeof b, "%+ld KiB", kG - kP);
        tabela.push_back({nome, b, "<= 1024 KiB", std::labs(kG - kP) <= 1024});
    };
    if (comMemoria) {
        memoriaDe("layout 9: ", " lines", kPequeno9, kGrande9, "(7) layout 9 peak RSS difference");
        memoriaDe("", " records", kPequeno, kGrande, "(4) peak RSS difference");
    }

    std::printf("\nravelbook bench: %llu records per layout-1 book, %llu entries (%llu lines) per layout-9 "
                "book, %d repetitions, medians\n",
                static_cast<unsigned long long>(registros), static_cast<unsigned long long>(lancamentos9),
                static_cast<unsigned long long>(livro9.size()), repeticoes);
    std::printf("machine: %s; output in %s\n", Maquina().c_str(), base.c_str());
    std::printf("%-42s %14s %12s  %s\n", "measure", "value", "target", "");
    std::printf("%s\n", std::string(76, '-').c_str());
    bool tudo = true;
    for (const Linha& l : tabela) {
        const char* veredito = l.meta.empty() ? "" : (l.passou ? "PASS" : "FAIL");
        std::printf("%-42s %14s %12s  %s\n", l.medida.c_str(), l.valor.c_str(), l.meta.c_str(),
                    veredito);
        tudo = tudo && l.passou;
    }
    std::printf("%s\n", tudo ? "result: PASS" : "result: FAIL");
    fs::remove(base, ec);  // only when empty: a folder of the user's own is left alone
    return tudo ? 0 : 1;
}
