// The checker's benchmark: `ravelbook verificar` on a generated book of 200,000 entries
// against `ravelbook gerar` writing the same book, both run as a user runs them, in one
// run, for a book of each layout; prints the ratio of their times and the peak memory of
// both, each with its target; then the peak memory of both on a generated book of 10
// million lines of each layout (its entry numbers sorted outside memory), and on hostile
// books and scripts (a million empty lines, a million bare I250 lines, one line of 100 MB,
// a chart of a million accounts).
//
//   bench_verificar PROGRAMA ENTRADA ENTRADA9 [--lancamentos N] [--linhas N] [--repeticoes R] [--dir PASTA]
//
// ENTRADA9 is the reference folder of the layout-9 books; --linhas 0 leaves the large books
// out.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "apoio/LivroGerado.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Medida {
    double segundos;
    long picoKiB;
    int codigo;
};

// Runs the program with its output sent to a file; wall time and the child's peak
// resident memory.
Medida Roda(const std::vector<std::string>& argumentos, const std::string& saida) {
    std::vector<char*> argv;
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    auto inicio = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    auto fim = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&acoes);
    return {std::chrono::duration<double>(fim - inicio).count(), uso.ru_maxrss,
            WIFEXITED(estado) ? WEXITSTATUS(estado) : -1};
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

size_t LinhasDe(const std::string& arquivo) {
    size_t linhas = 0;
    std::ifstream sped(arquivo, std::ios::binary);
    char bloco[1 << 16];
    while (sped.read(bloco, sizeof bloco) || sped.gcount() > 0)
        linhas += static_cast<size_t>(std::count(bloco, bloco + sped.gcount(), '\n'));
    return linhas;
}

// A child's peak memory counts what the process that started it held when it loaded the
// program: a script is generated in a process of its own, so that this one stays small.
void EscreveRoteiro(const std::string& roteiro, size_t lancamentos, int leiaute) {
    pid_t gerador = fork();
    if (gerador == 0) {
        std::ofstream(roteiro, std::ios::binary) << apoio::GeraLivro(lancamentos, leiaute).roteiro;
        _exit(0);
    }
    int estado = 0;
    waitpid(gerador, &estado, 0);
}

// gerar writing a generated book of one layout and verificar checking it, `repeticoes`
// times: the medians of their times, their peak memory, and whether the book was written
// and checked clean.
struct Livro {
    size_t linhas = 0;
    double gerar = 0, verificar = 0;
    long picoVerificar = 0, picoGerar = 0;
    bool limpo = true;
};

Livro Mede(const std::string& programa, const std::string& entrada, const std::string& pasta, size_t lancamentos, int leiaute,
           int repeticoes) {
    const std::string roteiro = pasta + "/roteiro.txt", saida = pasta + "/saida";
    EscreveRoteiro(roteiro, lancamentos, leiaute);
    std::vector<double> gerar, verificar;
    Livro l;
    for (int r = 0; r < repeticoes; ++r) {
        Medida g = Roda({programa, "gerar", roteiro, "--saida", saida, "--entrada", entrada}, pasta + "/gerar.txt");
        Medida v = Roda({programa, "verificar", saida + "/SPED.txt", "--entrada", entrada}, pasta + "/verificar.txt");
        gerar.push_back(g.segundos);
        verificar.push_back(v.segundos);
        l.picoVerificar = std::max(l.picoVerificar, v.picoKiB);
        l.picoGerar = std::max(l.picoGerar, g.picoKiB);
        l.limpo = l.limpo && g.codigo == 0 && v.codigo == 0;
    }
    l.gerar = Mediana(gerar);
    l.verificar = Mediana(verificar);
    l.linhas = LinhasDe(saida + "/SPED.txt");
    fs::remove(roteiro);
    fs::remove_all(saida);
    return l;
}

// The entries of a generated book of at least `linhas` lines: each entry is one I200 and
// two or three I250 (11 lines in 3 entries); the rest of the book, from the measured one.
size_t LancamentosPara(size_t linhas, const Livro& medido, size_t lancamentosMedidos) {
    const size_t resto = medido.linhas - lancamentosMedidos * 11 / 3;
    return linhas > resto ? (linhas - resto) * 3 / 11 + 100 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "uso: bench_verificar PROGRAMA ENTRADA ENTRADA9 [--lancamentos N] [--linhas N] [--repeticoes R] "
                             "[--dir PASTA]\n");
        return 2;
    }
    const std::string programa = argv[1], entrada = argv[2], entrada9 = argv[3];
    size_t lancamentos = 200000, grande = 10000000;
    int repeticoes = 3;
    std::string base = fs::temp_directory_path().string();
    for (int i = 4; i + 1 < argc; i += 2) {
        std::string o = argv[i];
        if (o == "--lancamentos") lancamentos = std::strtoull(argv[i + 1], nullptr, 10);
        else if (o == "--linhas") grande = std::strtoull(argv[i + 1], nullptr, 10);
        else if (o == "--repeticoes") repeticoes = std::max(1, std::atoi(argv[i + 1]));
        else if (o == "--dir") base = argv[i + 1];
    }
    std::string modelo = base + "/ravelbook-bench-verificar-XXXXXX";
    if (!mkdtemp(modelo.data())) {
        std::perror(modelo.c_str());
        return 2;
    }
    const std::string pasta = modelo;
    struct Leiaute {
        int numero;
        const std::string& entrada;
        Livro medio, grande;
    } leiautes[] = {{1, entrada, {}, {}}, {9, entrada9, {}, {}}};
    for (Leiaute& l : leiautes) {
        l.medio = Mede(programa, l.entrada, pasta, lancamentos, l.numero, repeticoes);
        if (grande) l.grande = Mede(programa, l.entrada, pasta, LancamentosPara(grande, l.medio, lancamentos), l.numero, 1);
    }
    int estadoGerador = 0;
    // Hostile books and scripts: peak memory of each command, against its bound (64 MiB,
    // plus twice the longest line the command holds; plus 64 bytes and the code for each
    // account of a chart).
    struct Hostil {
        const char* nome;
        size_t longa;   // bytes of the longest line held (replayed by verificar, called by gerar)
        size_t contas;  // accounts of the chart
        long verificarKiB = 0, gerarKiB = 0;
    };
    std::vector<Hostil> hostis = {{"1,000,000 empty lines", 0, 0},
                                  {"1,000,000 bare |I250| lines", 0, 0},
                                  {"one 100 MB line (I550)", 0, 0},
                                  {"1,000,000 I050 accounts", 0, 1000000}};
    const size_t cem = size_t{100} << 20;
    hostis[2].longa = cem;
    pid_t escritor = fork();
    if (escritor == 0) {
        auto escreve = [&](const std::string& nome, auto&& linha, size_t vezes, const std::string& cabeca) {
            std::ofstream f(nome, std::ios::binary);
            f << cabeca;
            std::string l;
            for (size_t i = 0; i < vezes; ++i) {
                linha(i, l);
                f << l;
            }
        };
        const std::string abertura = "|0000|LECD|01012008|31122008|Empresa|23456789000195|SP|245678912103|3550308|||\r\n"
                                     "|0001|0|\r\n|0990|3|\r\n|I001|0|\r\n|I010|G|1.00|\r\n";
        const std::string aberturaRoteiro = "|0000|01/01/2008|31/12/2008|Empresa|23456789000195|SP|245678912103|3550308||\n"
                                            "|0001|0|\n|0990|\n|I001|0|\n|I010|G|1.00|\n";
        for (const char* fim : {"\r\n", "\n"}) {
            const std::string s = fim[0] == '\r' ? ".txt" : ".roteiro";
            escreve(pasta + "/vazias" + s, [&](size_t, std::string& l) { l = fim; }, 1000000, "");
            escreve(pasta + "/i250" + s, [&](size_t, std::string& l) { l = std::string("|I250|") + fim; }, 1000000, "");
            escreve(pasta + "/longa" + s, [&](size_t, std::string& l) { l = "|I550|" + std::string(cem, 'x') + fim; }, 1, "");
            escreve(pasta + "/contas" + s, [&](size_t i, std::string& l) {
                const std::string d = fim[0] == '\r' ? "01012008" : "01/01/2008", n = std::to_string(i);
                l = "|I050|" + d + "|01|A|1|" + n + "||Conta " + n + "|" + fim;
            }, 1000000, fim[0] == '\r' ? abertura : aberturaRoteiro);
        }
        _exit(0);
    }
    waitpid(escritor, &estadoGerador, 0);
    const char* arquivos[] = {"vazias", "i250", "longa", "contas"};
    for (size_t k = 0; k < hostis.size(); ++k) {
        const std::string base = pasta + "/" + arquivos[k];
        hostis[k].verificarKiB = Roda({programa, "verificar", base + ".txt", "--entrada", entrada}, pasta + "/hostil.txt").picoKiB;
        hostis[k].gerarKiB =
            Roda({programa, "gerar", base + ".roteiro", "--saida", pasta + "/hostil", "--entrada", entrada}, pasta + "/hostil.txt").picoKiB;
        fs::remove(base + ".txt");
        fs::remove(base + ".roteiro");
    }

    std::printf("\nravelbook verificar against gerar: %zu entries, medians of %d repetitions; then one run of a book of "
                "%zu lines or more\n",
                lancamentos, repeticoes, grande);
    std::printf("%-42s %14s %12s  %s\n", "measure", "value", "target", "");
    std::printf("%s\n", std::string(76, '-').c_str());
    char b[64];
    bool passa = true;
    auto linha = [&](const std::string& rotulo, const char* valor, const char* alvo, bool ok) {
        std::printf("%-42s %14s %12s  %s\n", rotulo.c_str(), valor, alvo, *alvo ? (ok ? "PASS" : "FAIL") : "");
        if (*alvo) passa = passa && ok;
    };
    auto memoria = [&](const std::string& rotulo, long kib) {
        std::snprintf(b, sizeof b, "%.1f MiB", kib / 1024.0);
        linha(rotulo, b, "<= 64 MiB", kib <= 64 * 1024);
    };
    for (const Leiaute& l : leiautes) {
        const std::string n = "layout " + std::to_string(l.numero) + ", ";
        std::snprintf(b, sizeof b, "%zu", l.medio.linhas);
        linha(n + "lines of the book", b, "", true);
        std::snprintf(b, sizeof b, "%.2f s", l.medio.gerar);
        linha(n + "gerar, the whole book", b, "", true);
        std::snprintf(b, sizeof b, "%.2f s", l.medio.verificar);
        linha(n + "verificar, the whole book", b, "", true);
        std::snprintf(b, sizeof b, "%.2fx", l.medio.verificar / l.medio.gerar);
        linha(n + "verificar / gerar", b, "<= 1.5x", l.medio.verificar <= 1.5 * l.medio.gerar);
        memoria(n + "verificar peak memory", l.medio.picoVerificar);
        memoria(n + "gerar peak memory", l.medio.picoGerar);
        linha(n + "written clean, checked with no erro", l.medio.limpo ? "yes" : "no", "yes", l.medio.limpo);
        if (!grande) continue;
        const std::string g = n + std::to_string(l.grande.linhas / 1000000) + "M lines, ";
        std::snprintf(b, sizeof b, "%.2fx", l.grande.verificar / l.grande.gerar);
        linha(g + "verificar / gerar", b, "", true);
        memoria(g + "verificar peak", l.grande.picoVerificar);
        memoria(g + "gerar peak", l.grande.picoGerar);
        linha(g + "clean", l.grande.limpo && l.grande.linhas >= grande ? "yes" : "no", "yes",
              l.grande.limpo && l.grande.linhas >= grande);
    }
    bool hostisOk = true;
    for (const Hostil& h : hostis) {
        // verificar replays no line over 30 MB; gerar holds its longest line.
        const double limiteVerificar = 64 + 64.0 * h.contas / (1 << 20) + 8.0 * h.contas / (1 << 20);
        const double limiteGerar = limiteVerificar + 2.0 * h.longa / (1 << 20);
        for (auto [comando, kib, limite] : {std::tuple{"verificar", h.verificarKiB, limiteVerificar},
                                            std::tuple{"gerar", h.gerarKiB, limiteGerar}}) {
            const bool ok = kib / 1024.0 <= limite;
            hostisOk = hostisOk && ok;
            char rotulo[96], alvo[32];
            std::snprintf(rotulo, sizeof rotulo, "%s peak, %s", comando, h.nome);
            std::snprintf(b, sizeof b, "%.1f MiB", kib / 1024.0);
            std::snprintf(alvo, sizeof alvo, "<= %.0f MiB", limite);
            std::printf("%-42s %14s %12s  %s\n", rotulo, b, alvo, ok ? "PASS" : "FAIL");
        }
    }
    passa = passa && hostisOk;
    std::printf("%s\n", passa ? "result: PASS" : "result: FAIL");
    fs::remove_all(pasta);
    return passa ? 0 : 1;
}
