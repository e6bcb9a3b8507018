// The Linux side of the comparison: the scenario of cenario.h through libravelbook.so,
// loaded with dlopen as the Windows host loads the DLL.
//   referencia_linux LIBRAVELBOOK.so WORK_DIR
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>

#include "cenario.h"
#include "ravelbook.h"

// The host's own declarations must be the header's.
#define RB_CONFERE(resultado, nome, parametros) \
    static_assert(std::is_same_v<decltype(cenario::Api{}.nome), decltype(&::nome)>, #nome);
RB_EXPORTACOES(RB_CONFERE)
#undef RB_CONFERE

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s libravelbook.so PASTA\n", argv[0]);
        return 2;
    }
    void* biblioteca = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    cenario::Api api;
    auto faltam = cenario::Resolve(api, [&](const char* nome) { return ::dlsym(biblioteca, nome); });
    for (const auto& n : faltam) std::fprintf(stderr, "exportacao ausente: %s\n", n.c_str());
    if (!faltam.empty()) return 1;
    if (::chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    bool ok = false;
    try {
        ok = cenario::Cenario(api).Executa();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cenario: %s\n", e.what());
    }
    ::dlclose(biblioteca);
    return ok ? 0 : 1;
}
