#include <fcntl.h>
// The checker's benchmark: `ravelbook verificar` on a generated book of 200,000 entries
// against `ravelbook gerar` writing the same book, both run as a user runs them, in one
// run; prints the ratio of their times and the checker's peak memory, each with its target;
// then the peak memory of both commands on hostile books and scripts (a million empty
// lines, a million bare I250 lines, one line of 100 MB, a chart of a million accounts).
//
//   bench_verificar PROGRAMA ENTRADA [--lancamentos N] [--repeticoes R] [--dir PASTA]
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: bench_verificar PROGRAMA ENTRADA [--lancamentos N] [--repeticoes R] [--dir PASTA]\n");
        return 2;
    }
    const std::string programa = argv[1], entrada = argv[2];
    size_t lancamentos = 200000;
    int repeticoes = 3;
    std::string base = fs::temp_directory_path().string();
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string o = argv[i];
        if (o == "--lancamentos") lancamentos = std::strtoull(argv[i + 1], nullptr, 10);
        else if (o == "--repeticoes") repeticoes = std::max(1, std::atoi(argv[i + 1]));
        else if (o == "--dir") base = argv[i + 1];
    }
    std::string modelo = base + "/ravelbook-bench-verificar-XXXXXX";
    if (!mkdtemp(modelo.data())) {
        std::perror(modelo.c_str());
        return 2;
    }
    const std::string pasta = modelo, roteiro = pasta + "/roteiro.txt", saida = pasta + "/saida";
    // A child's peak memory counts what the process that started it held when it loaded
    // the program: the script is generated in a process of its own, so that this one stays
    // small.
    pid_t gerador = fork();
    if (gerador == 0) {
        std::ofstream(roteiro, std::ios::binary) << apoio::GeraLivro(lancamentos).roteiro;
        _exit(0);
    }
    int estadoGerador = 0;
    waitpid(gerador, &estadoGerador, 0);

    std::vector<double> gerar, verificar;
    long pico = 0, picoGerar = 0;
    bool limpo = true;
    for (int r = 0; r < repeticoes; ++r) {
        Medida g = Roda({programa, "gerar", roteiro, "--saida", saida, "--entrada", entrada}, pasta + "/gerar.txt");
        Medida v = Roda({programa, "verificar", saida + "/SPED.txt", "--entrada", entrada}, pasta + "/verificar.txt");
        gerar.push_back(g.segundos);
        verificar.push_back(v.segundos);
        pico = std::max(pico, v.picoKiB);
        picoGerar = std::max(picoGerar, g.picoKiB);
        limpo = limpo && g.codigo == 0 && v.codigo == 0;
    }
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

    const double razao = Mediana(verificar) / Mediana(gerar);
    const bool tempoOk = razao <= 2.0, memoriaOk = pico <= 64 * 1024;
    size_t linhas = 0;
    {
        std::ifstream sped(saida + "/SPED.txt", std::ios::binary);
        char bloco[1 << 16];
        while (sped.read(bloco, sizeof bloco) || sped.gcount() > 0)
            linhas += static_cast<size_t>(std::count(bloco, bloco + sped.gcount(), '\n'));
    }
    std::printf("\nravelbook verificar: %zu entries, %zu lines, %d repetitions, medians\n", lancamentos, linhas, repeticoes);
    std::printf("%-42s %14s %12s  %s\n", "measure", "value", "target", "");
    std::printf("%s\n", std::string(76, '-').c_str());
    char b[64];
    std::snprintf(b, sizeof b, "%.2f s", Mediana(gerar));
    std::printf("%-42s %14s %12s\n", "gerar, the whole book", b, "");
    std::snprintf(b, sizeof b, "%.2f s", Mediana(verificar));
    std::printf("%-42s %14s %12s\n", "verificar, the whole book", b, "");
    std::snprintf(b, sizeof b, "%.2fx", razao);
    std::printf("%-42s %14s %12s  %s\n", "verificar / gerar", b, "<= 2x", tempoOk ? "PASS" : "FAIL");
    std::snprintf(b, sizeof b, "%.1f MiB", pico / 1024.0);
    std::printf("%-42s %14s %12s  %s\n", "verificar peak memory", b, "<= 64 MiB", memoriaOk ? "PASS" : "FAIL");
    const bool memoriaGerarOk = picoGerar <= 64 * 1024;
    std::snprintf(b, sizeof b, "%.1f MiB", picoGerar / 1024.0);
    std::printf("%-42s %14s %12s  %s\n", "gerar peak memory", b, "<= 64 MiB", memoriaGerarOk ? "PASS" : "FAIL");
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
    std::printf("%-42s %14s %12s  %s\n", "book written clean, checked with no erro", limpo ? "yes" : "no", "yes",
                limpo ? "PASS" : "FAIL");
    const bool passa = tempoOk && memoriaOk && memoriaGerarOk && limpo && hostisOk;
    std::printf("%s\n", passa ? "result: PASS" : "result: FAIL");
    fs::remove_all(pasta);
    return passa ? 0 : 1;
}
