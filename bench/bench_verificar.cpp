#include <fcntl.h>
// The checker's benchmark: `ravelbook verificar` on a generated book of 200,000 entries
// against `ravelbook gerar` writing the same book, both run as a user runs them, in one
// run; prints the ratio of their times and the checker's peak memory, each with its target.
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
    long pico = 0;
    bool limpo = true;
    for (int r = 0; r < repeticoes; ++r) {
        Medida g = Roda({programa, "gerar", roteiro, "--saida", saida, "--entrada", entrada}, pasta + "/gerar.txt");
        Medida v = Roda({programa, "verificar", saida + "/SPED.txt", "--entrada", entrada}, pasta + "/verificar.txt");
        gerar.push_back(g.segundos);
        verificar.push_back(v.segundos);
        pico = std::max(pico, v.picoKiB);
        limpo = limpo && g.codigo == 0 && v.codigo == 0;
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
    std::printf("%-42s %14s %12s  %s\n", "book written clean, checked with no erro", limpo ? "yes" : "no", "yes",
                limpo ? "PASS" : "FAIL");
    std::printf("%s\n", tempoOk && memoriaOk && limpo ? "result: PASS" : "result: FAIL");
    fs::remove_all(pasta);
    return tempoOk && memoriaOk && limpo ? 0 : 1;
}
