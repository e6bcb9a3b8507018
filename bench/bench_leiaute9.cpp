// Layout 9's figures, printed by bench/executa.sh beside layout 1's:
//
//  6. a generated layout-9 book through RegistroLinha (its opening, then the balances and
//     entries of the layout-1 benchmark's book, livro9.h) against the floor: the very lines
//     of SPED.txt written with one write() each to a file kept open;
//  7. the peak resident memory of a book of 10 million lines after the opening against one
//     of 100 thousand, each in a process of its own: what grows with the entries (the
//     chart and the other tables of codes are the same in both).
//
//   bench_leiaute9 [--registros N] [--repeticoes R] [--memoria N] [--dir PASTA] [--sem-memoria]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/livro9.h"
#include "plataforma/plataforma.h"
#include "ravelbook.h"

extern char** environ;

const char* const bench::Programa = "bench_leiaute9";

namespace {

namespace fs = std::filesystem;
using namespace bench;
using Relogio = std::chrono::steady_clock;

void Escreve(const std::string& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << conteudo;
    if (!f) Falha("cannot write " + caminho);
}

std::string Le(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Pastas {
    std::string raiz, saida, entrada;
};

Pastas CriaPastas(const std::string& base, const char* nome) {
    Pastas p{base + "/" + nome, base + "/" + nome + "/saida", base + "/" + nome + "/entrada"};
    std::error_code ec;
    fs::remove_all(p.raiz, ec);
    fs::create_directories(p.saida);
    fs::create_directories(p.entrada);
    Escreve(p.entrada + "/cfop.res", "CFOP\r\n");
    Escreve(p.entrada + "/ncm.res", "NCM\r\n");
    Escreve(p.entrada + "/pais.res", "COD  PAIS\r\n1058 Brasil\r\n");
    Escreve(p.entrada + "/municipio.res", "CODIGO  MUNICIPIO\r\n3550308 Sao Paulo\r\n");
    return p;
}

void Envia(const char* linha) {
    if (RegistroLinha(linha) != 0) Falha(std::string("a line of the book was rejected: ") + linha + "\n" + ErrosDoRegistro());
}

// A book generated in advance, its lines packed one after the other (each ended by NUL) as a
// host holds them, so that the clock sees the calls and not the generator.
struct Livro9 {
    std::vector<char> textos;
    std::vector<const char*> linhas;
    size_t abertura = 0;
    explicit Livro9(uint64_t n) {
        std::vector<size_t> inicios;
        auto guarda = [&](const std::string& l) {
            inicios.push_back(textos.size());
            textos.insert(textos.end(), l.begin(), l.end());
            textos.push_back('\0');
        };
        for (const std::string& l : Abertura9()) guarda(l);
        abertura = inicios.size();
        Gerador g;
        std::string l;
        for (uint64_t k = 0; k < n; ++k) {
            Linha9(k, n, g, l);
            guarda(l);
        }
        for (size_t i : inicios) linhas.push_back(textos.data() + i);
    }
    size_t size() const { return linhas.size(); }
};

// No writer at all: what the line path costs before the file system.
bool AcrescentaNada(plataforma::ArquivoSaida&, const char*, const char*, size_t) { return true; }

double Segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The book through RegistroLinha; nanoseconds per line. The run is opened and closed
// outside the clock, as a host opens it once for a whole book.
double TempoLivro(const Pastas& p, const Livro9& livro) {
    if (Inicia_SPED(p.saida.c_str(), p.entrada.c_str()) != 0) Falha("Inicia_SPED failed");
    const auto inicio = Relogio::now();
    for (const char* l : livro.linhas) Envia(l);
    const double s = Segundos(Relogio::now() - inicio);
    Finaliza_SPED();
    return s * 1e9 / static_cast<double>(livro.size());
}

double Piso(const Pastas& p, const std::vector<std::string_view>& linhas) {
    const std::string caminho = p.saida + "/piso.txt";
    ::unlink(caminho.c_str());
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) Falha("cannot open " + caminho);
    const auto inicio = Relogio::now();
    for (std::string_view l : linhas)
        if (::write(fd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) Falha("short write on the floor file");
    const double s = Segundos(Relogio::now() - inicio);
    ::close(fd);
    ::unlink(caminho.c_str());
    return s * 1e9 / static_cast<double>(linhas.size());
}

// A book in a process of its own; prints its peak resident set in KiB.
int FilhoMemoria(const std::string& base, uint64_t n) {
    DefineTratadorMensagem(&ContaMensagem);
    const Pastas p = CriaPastas(base, n > 1000000 ? "memoria9-grande" : "memoria9-pequena");
    if (Inicia_SPED(p.saida.c_str(), p.entrada.c_str()) != 0) Falha("Inicia_SPED failed");
    for (const std::string& l : Abertura9()) Envia(l.c_str());
    Gerador g;
    std::string linha;
    for (uint64_t k = 0; k < n; ++k) {
        Linha9(k, n, g, linha);
        Envia(linha.c_str());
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

long PicoMemoria(const std::string& base, uint64_t n) {
    const std::string programa = fs::read_symlink("/proc/self/exe").string(), nstr = std::to_string(n);
    int tubo[2];
    if (pipe(tubo) != 0) Falha("pipe");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    const char* argv[] = {programa.c_str(), "--filho-memoria", nstr.c_str(), base.c_str(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, programa.c_str(), &acoes, nullptr, const_cast<char**>(argv), environ) != 0)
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

uint64_t Numero(const char* texto) {
    char* fim = nullptr;
    const unsigned long long v = std::strtoull(texto, &fim, 10);
    if (!fim || *fim || v == 0) Falha(std::string("invalid number: ") + texto);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t registros = 200000, memoria = 10000000;
    int repeticoes = 7;
    bool comMemoria = true;
    std::string base;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto valor = [&]() -> const char* {
            if (i + 1 >= argc) Falha(std::string("missing value of ") + argv[i]);
            return argv[++i];
        };
        if (a == "--filho-memoria" && i + 2 < argc) return FilhoMemoria(argv[i + 2], Numero(argv[i + 1]));
        if (a == "--registros") registros = Numero(valor());
        else if (a == "--repeticoes") repeticoes = static_cast<int>(Numero(valor()));
        else if (a == "--memoria") memoria = Numero(valor());
        else if (a == "--dir") base = valor();
        else if (a == "--sem-memoria") comMemoria = false;
        else Falha("unknown option: " + std::string(a));
    }
    if (base.empty()) {
        std::string modelo = (fs::temp_directory_path() / "ravelbook-bench9-XXXXXX").string();
        if (!mkdtemp(modelo.data())) Falha("cannot make a temporary folder");
        base = modelo;
    }
    fs::create_directories(base);
    DefineTratadorMensagem(&ContaMensagem);

    // Memory first, while this process is small (a child starts with its parent's peak).
    const uint64_t pequeno = 100000;
    long kPequeno = 0, kGrande = 0;
    if (comMemoria) {
        kPequeno = PicoMemoria(base, pequeno);
        kGrande = PicoMemoria(base, memoria);
    }

    // The book, generated before any clock starts.
    const Livro9 livro(registros);
    const size_t abertura = livro.abertura;
    const Pastas p = CriaPastas(base, "tempo9");
    TempoLivro(p, livro);
    const std::string sped = Le(p.saida + "/SPED.txt");
    std::vector<std::string_view> linhas;
    for (std::string_view t = sped; !t.empty();) {
        const size_t fim = t.find("\r\n");
        if (fim == std::string_view::npos) Falha("SPED.txt line without CR LF");
        linhas.push_back(t.substr(0, fim + 2));
        t.remove_prefix(fim + 2);
    }
    if (linhas.size() != livro.size()) Falha("SPED.txt does not hold one line per line sent");
    if (fs::exists(p.saida + "/erro.txt")) Falha("the book left lines in erro.txt");

    auto& sistema = plataforma::Sistema();
    const auto mantido = sistema.acrescenta;
    std::vector<double> piso, atual, semEscrita;
    for (int r = 0; r < repeticoes; ++r) {
        // The order turns with every repetition.
        for (int k = 0; k < 3; ++k) {
            switch ((r + k) % 3) {
                case 0: piso.push_back(Piso(p, linhas)); break;
                case 1: atual.push_back(TempoLivro(p, livro)); break;
                case 2:
                    sistema.acrescenta = AcrescentaNada;
                    semEscrita.push_back(TempoLivro(p, livro));
                    sistema.acrescenta = mantido;
                    break;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(p.raiz, ec);
    if (mensagens) Falha("the library showed messages");

    const double mPiso = Mediana(piso), mAtual = Mediana(atual);
    const bool tempoOk = mAtual / mPiso <= 1.5, memoriaOk = !comMemoria || std::labs(kGrande - kPequeno) <= 1024;
    std::printf("\nlayout 9: %zu lines of opening, then %llu lines; %d repetitions, medians\n", abertura,
                static_cast<unsigned long long>(registros), repeticoes);
    std::printf("%-42s %14s %12s  %s\n", "measure", "value", "target", "");
    std::printf("%s\n", std::string(76, '-').c_str());
    std::printf("%-42s %11.0f ns\n", "floor: one write() per line, open file", mPiso);
    std::printf("%-42s %11.0f ns\n", "layout-9 book through RegistroLinha", mAtual);
    std::printf("%-42s %11.0f ns\n", "the same, writer left out (line path only)", Mediana(semEscrita));
    std::printf("%-42s %13.2fx %12s  %s\n", "(6) layout 9 book / floor", mAtual / mPiso, "<= 1.50x",
                tempoOk ? "PASS" : "FAIL");
    if (comMemoria) {
        std::printf("%-42s %10ld KiB\n", ("peak RSS after " + std::to_string(pequeno) + " lines").c_str(), kPequeno);
        std::printf("%-42s %10ld KiB\n", ("peak RSS after " + std::to_string(memoria) + " lines").c_str(), kGrande);
        std::printf("%-42s %+10ld KiB %12s  %s\n", "(7) layout 9 peak RSS difference", kGrande - kPequeno, "<= 1024 KiB",
                    memoriaOk ? "PASS" : "FAIL");
    }
    std::printf("%s\n", tempoOk && memoriaOk ? "result: PASS" : "result: FAIL");
    fs::remove(base, ec);
    return tempoOk && memoriaOk ? 0 : 1;
}
