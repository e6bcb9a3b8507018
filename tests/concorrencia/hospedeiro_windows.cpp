// Calls from several threads into Ravelbook.dll under Wine: writers of postings, writers of
// rejected postings that read their own call's errors each time (thread-local in the DLL),
// and threads of validators at once; then SPED.txt must hold every line whole, each
// writer's lines in its own call order. Exit 0 when it does. When it does not, what the calls themselves
// said is printed too (which calls failed, with what result, and the messages shown), so
// that a lost line can be told apart from a rejected or a misplaced one.
//
//   hospedeiro_windows.exe DLL DIR_SAIDA DIR_ENTRADA
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ravelbook_exportacoes.h"

namespace {

// The exports' types from the data (ravelbook_exportacoes.h, generated): TipoInicia_SPED,
// TipoRegistroI250 and so on.
typedef void(__stdcall* RavelbookTratadorMensagem)(const char*);
#define RB_TIPO(resultado, nome, parametros) typedef resultado(__stdcall* Tipo##nome) parametros;
RAVELBOOK_EXPORTACOES(RB_TIPO)
#undef RB_TIPO

TipoRegistroI250 registro;
TipovCNPJ cnpj;
TipovUF uf;
TipoErrosDoRegistro erros;
volatile LONG falhas = 0;

constexpr int Escritores = 4;
constexpr int PorEscritor = 300;

// Each writer's results, read once every thread has ended.
int32_t resultados[Escritores][PorEscritor];

// No message is expected in this run: each one is kept, and shown with the report. The
// handler runs inside a call, under the library's lock, so they take turns; it also keeps
// a message box from holding every thread up.
std::string mensagens;
volatile LONG nMensagens = 0;

void __stdcall Guarda(const char* texto) {
    if (InterlockedIncrement(&nMensagens) <= 5) mensagens += std::string("  message: ") + texto + "\n";
}

DWORD WINAPI Escreve(LPVOID p) {
    const intptr_t i = reinterpret_cast<intptr_t>(p);
    const std::string conta = "T" + std::to_string(i);
    for (int k = 0; k < PorEscritor; ++k) {
        resultados[i][k] = registro(conta.c_str(), "", "10,00", "D", "", "", std::to_string(k).c_str(), "");
        if (resultados[i][k] != 0) InterlockedIncrement(&falhas);
    }
    return 0;
}

// The failed calls of each writer (the first few) and the messages shown.
void Relata() {
    for (int i = 0; i < Escritores; ++i) {
        int vistas = 0;
        for (int k = 0; k < PorEscritor; ++k)
            if (resultados[i][k] != 0 && vistas++ < 5)
                std::printf("  T%d call %d returned %d\n", i, k, static_cast<int>(resultados[i][k]));
    }
    std::printf("%s", mensagens.c_str());
}

// A rejected posting whose amount names the thread: the errors read after each call are
// that call's, never another thread's.
DWORD WINAPI Rejeita(LPVOID p) {
    const std::string valor = "1e" + std::to_string(reinterpret_cast<intptr_t>(p));
    const std::string proprio = "-V   Valor inv\xe1lido: " + valor + "\r\n";
    for (int k = 0; k < PorEscritor; ++k)
        if (registro("1", "", valor.c_str(), "D", "", "", "", "") != -1 || proprio != erros())
            InterlockedIncrement(&falhas);
    return 0;
}

DWORD WINAPI Valida(LPVOID) {
    for (int k = 0; k < 3000; ++k)
        if (!cnpj("19100000000000") || !uf("SP") || uf("XX")) InterlockedIncrement(&falhas);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    HMODULE m = LoadLibraryA(argv[1]);
    if (!m) return 2;
    auto inicia = reinterpret_cast<TipoInicia_SPED>(reinterpret_cast<void*>(GetProcAddress(m, "Inicia_SPED")));
    auto finaliza = reinterpret_cast<TipoFinaliza_SPED>(reinterpret_cast<void*>(GetProcAddress(m, "Finaliza_SPED")));
    registro = reinterpret_cast<TipoRegistroI250>(reinterpret_cast<void*>(GetProcAddress(m, "RegistroI250")));
    cnpj = reinterpret_cast<TipovCNPJ>(reinterpret_cast<void*>(GetProcAddress(m, "vCNPJ")));
    uf = reinterpret_cast<TipovUF>(reinterpret_cast<void*>(GetProcAddress(m, "vUF")));
    erros = reinterpret_cast<TipoErrosDoRegistro>(reinterpret_cast<void*>(GetProcAddress(m, "ErrosDoRegistro")));
    auto tratador =
        reinterpret_cast<TipoDefineTratadorMensagem>(reinterpret_cast<void*>(GetProcAddress(m, "DefineTratadorMensagem")));
    if (!inicia || !finaliza || !registro || !cnpj || !uf || !erros || !tratador) return 2;
    tratador(Guarda);
    if (inicia(argv[2], argv[3]) != 0) return 2;

    HANDLE threads[Escritores + 4];
    for (int i = 0; i < Escritores; ++i)
        threads[i] = CreateThread(nullptr, 0, Escreve, reinterpret_cast<LPVOID>(intptr_t{i}), 0, nullptr);
    for (int i = Escritores; i < Escritores + 2; ++i)
        threads[i] = CreateThread(nullptr, 0, Rejeita, reinterpret_cast<LPVOID>(intptr_t{i}), 0, nullptr);
    for (int i = Escritores + 2; i < Escritores + 4; ++i)
        threads[i] = CreateThread(nullptr, 0, Valida, nullptr, 0, nullptr);
    WaitForMultipleObjects(Escritores + 4, threads, TRUE, INFINITE);
    finaliza();

    std::ifstream f(std::string(argv[2]) + "\\SPED.txt", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string sped = s.str();
    std::map<std::string, int> proximo;
    int linhas = 0;
    for (size_t p = 0; p < sped.size(); ++linhas) {
        const size_t fim = sped.find("\r\n", p);
        if (fim == std::string::npos) {
            std::printf("partial line at the end\n");
            Relata();
            return 1;
        }
        const std::string linha = sped.substr(p, fim - p);
        p = fim + 2;
        const size_t barra = linha.find('|', 6);
        const std::string conta = barra == std::string::npos ? "" : linha.substr(6, barra - 6);
        const std::string esperado =
            "|I250|" + conta + "||10,00|D|||" + std::to_string(proximo[conta]++) + "||";
        if (linha != esperado) {
            std::printf("line %d: %s, expected %s\n", linhas + 1, linha.c_str(), esperado.c_str());
            Relata();
            return 1;
        }
    }
    const bool certo = linhas == Escritores * PorEscritor && falhas == 0 && nMensagens == 0;
    if (!certo) Relata();
    std::printf("%d lines, %ld wrong results, %ld messages\n", linhas, falhas, nMensagens);
    return certo ? 0 : 1;
}
