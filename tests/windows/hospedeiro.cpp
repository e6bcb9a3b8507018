// The Windows test host: it loads Ravelbook.dll as the accounting programs do (LoadLibrary,
// GetProcAddress, stdcall function pointers, arguments as the host runtime's counted
// strings) and checks what only the DLL can show: the export table, the calling
// convention, the counted strings handed back through the process heap and through the
// shared memory manager (a stand-in borlndmm.dll next to this program), the messages, the
// Win32 paths, the output files followed while the host moves their folders, loading and
// unloading. It then runs the scenario of cenario.h, whose files the test script compares
// with those of the Linux library.
//
//   hospedeiro.exe        everything above, from the current directory
//   hospedeiro.exe --eua  regional settings of the United States (M/d/yyyy, decimal point)
//
// The exit code is the number of failed checks (each one is printed).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>

#include "borlndmm.h"
#include "cenario.h"
#include "ravelbook.h"

namespace fs = std::filesystem;

// The host's own declarations must be the header's (on 32-bit, stdcall included).
#define RB_CONFERE(resultado, nome, parametros) \
    static_assert(std::is_same_v<decltype(cenario::Api{}.nome), decltype(&::nome)>, #nome);
RB_EXPORTACOES(RB_CONFERE)
#undef RB_CONFERE

namespace {

int falhas = 0;

void Verifica(bool ok, const std::string& oque) {
    if (ok) return;
    ++falhas;
    std::printf("FALHA: %s\n", oque.c_str());
}

template <typename T>
void Igual(const T& obtido, const T& esperado, const std::string& oque) {
    Verifica(obtido == esperado, oque);
}

void Igual(const std::string& obtido, const std::string& esperado, const std::string& oque) {
    Verifica(obtido == esperado, oque + "\n  obtido:   [" + obtido + "]\n  esperado: [" + esperado + "]");
}

void* Endereco(HMODULE m, const char* nome) {
    return reinterpret_cast<void*>(::GetProcAddress(m, nome));
}

// ---- Counted strings ---------------------------------------------------------------

int32_t Contagem(const char* s) {
    int32_t c;
    std::memcpy(&c, s - 8, 4);
    return c;
}
int32_t Tamanho(const char* s) {
    int32_t n;
    std::memcpy(&n, s - 4, 4);
    return n;
}
void DefineContagem(char* s, int32_t c) { std::memcpy(s - 8, &c, 4); }

// A string the library handed back: count 1, the length and the NUL in place.
void ConfereBloco(const char* s, const std::string& esperado, const std::string& oque) {
    Igual(Contagem(s), 1, oque + ": contagem de referencias");
    Igual(Tamanho(s), static_cast<int32_t>(esperado.size()), oque + ": comprimento");
    Igual(std::string(s), esperado, oque + ": texto");
    Igual(s[esperado.size()], '\0', oque + ": NUL");
}

// Who holds the blocks: the process heap or the stand-in of the shared memory manager.
struct Gerenciador {
    std::string nome;
    std::function<void*(size_t)> aloca;
    std::function<void(void*)> libera;
    std::function<bool(void*)> vivo;  // the block is allocated here and not freed
    std::function<borlndmm::Contagem()> contagem;  // empty for the process heap
};

// The process heap tells whether a block is in use by walking its entries.
bool OcupadoNoHeap(void* bloco) {
    HANDLE heap = ::GetProcessHeap();
    PROCESS_HEAP_ENTRY e{};
    bool achou = false;
    ::HeapLock(heap);
    while (::HeapWalk(heap, &e))
        if (e.lpData == bloco && (e.wFlags & PROCESS_HEAP_ENTRY_BUSY)) achou = true;
    ::HeapUnlock(heap);
    return achou;
}

Gerenciador HeapDoProcesso() {
    return {"heap do processo",
            [](size_t n) { return ::HeapAlloc(::GetProcessHeap(), 0, n); },
            [](void* b) { ::HeapFree(::GetProcessHeap(), 0, b); },
            OcupadoNoHeap,
            {}};
}

Gerenciador Compartilhado(HMODULE mm) {
    auto aloca = reinterpret_cast<borlndmm::SysGetMem>(Endereco(mm, "@Borlndmm@SysGetMem$qqri"));
    auto libera = reinterpret_cast<borlndmm::SysFreeMem>(Endereco(mm, "@Borlndmm@SysFreeMem$qqrpv"));
    auto pertence = reinterpret_cast<borlndmm::Pertence>(Endereco(mm, "Pertence"));
    auto le = reinterpret_cast<borlndmm::LeContagem>(Endereco(mm, "LeContagem"));
    return {"borlndmm",
            [aloca](size_t n) { return aloca(static_cast<intptr_t>(n)); },
            [libera](void* b) { Verifica(libera(b) == 0, "SysFreeMem recusou um bloco do hospedeiro"); },
            [pertence](void* b) { return pertence(b) == 1; },
            [le] {
                borlndmm::Contagem c;
                le(&c);
                return c;
            }};
}

// A string of the host, made as its runtime makes one: a block of the memory manager.
char* StringDoHost(const Gerenciador& g, std::string_view s, int32_t contagem) {
    auto* b = static_cast<char*>(g.aloca(s.size() + 9));
    const auto n = static_cast<int32_t>(s.size());
    std::memcpy(b, &contagem, 4);
    std::memcpy(b + 4, &n, 4);
    std::memcpy(b + 8, s.data(), s.size());
    b[8 + s.size()] = '\0';
    return b + 8;
}

// The host drops its reference to a string, as its runtime does.
void SoltaDoHost(const Gerenciador& g, char* s) {
    if (!s || Contagem(s) < 0) return;
    if (Contagem(s) > 1)
        DefineContagem(s, Contagem(s) - 1);
    else
        g.libera(s - 8);
}

// The three exports that hand text back, each with what the variable held before:
// nothing, a string of the host with one or two references, or a constant.
void TextosDevolvidos(const cenario::Api& api, const Gerenciador& g) {
    enum class Antes { Nada, HostUma, HostDuas, Constante };
    struct Caso {
        const char* funcao;
        Antes antes;
        const char* anterior;  // the variable's old text
        const char* argumento;
        const char* esperado;  // null: the empty text
    } const casos[] = {
        {"RemoveAlfaInvalid", Antes::Nada, "", "a|b!c\x01" "d", "abcd"},
        {"RemoveAlfaInvalid", Antes::HostUma, "velho", "Ação|", "Ação"},
        {"RemoveAlfaInvalid", Antes::HostDuas, "velho", "x", "x"},
        {"RemoveAlfaInvalid", Antes::Constante, "velho", "x", "x"},
        {"RemoveAlfaInvalid", Antes::HostUma, "velho", "|||", nullptr},
        {"RemoveNumInvalid", Antes::HostUma, "velho", "R$ 1.234,56", "1234,56"},
        {"RemoveNumInvalid", Antes::Constante, "velho", "abc", nullptr},
        {"ddmmaaaaToSPEDDate", Antes::HostUma, "31/12/2008", nullptr, "31122008"},
        {"ddmmaaaaToSPEDDate", Antes::HostDuas, "1/2/2008", nullptr, "01022008"},
        {"ddmmaaaaToSPEDDate", Antes::Constante, "1/2/2008", nullptr, "01022008"},
        {"ddmmaaaaToSPEDDate", Antes::HostUma, "abc", nullptr, nullptr},
        {"ddmmaaaaToSPEDDate", Antes::HostUma, "   ", nullptr, "   "},  // left as it is
        {"ddmmaaaaToSPEDDate", Antes::Nada, "", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        const std::string oque = g.nome + ", " + c.funcao + " [" + c.anterior + "] [" +
                                 (c.argumento ? c.argumento : "") + "]";
        cenario::Textos constantes;
        char* variavel = nullptr;
        switch (c.antes) {
            case Antes::Nada: break;
            case Antes::HostUma: variavel = StringDoHost(g, c.anterior, 1); break;
            case Antes::HostDuas: variavel = StringDoHost(g, c.anterior, 2); break;
            case Antes::Constante: variavel = constantes.Variavel(c.anterior); break;
        }
        char* const antigo = variavel;
        const auto antes = g.contagem ? g.contagem() : borlndmm::Contagem{};
        if (std::string_view(c.funcao) == "ddmmaaaaToSPEDDate")
            api.ddmmaaaaToSPEDDate(&variavel);
        else if (std::string_view(c.funcao) == "RemoveAlfaInvalid")
            api.RemoveAlfaInvalid(&variavel, constantes(c.argumento));
        else
            api.RemoveNumInvalid(&variavel, constantes(c.argumento));
        const auto depois = g.contagem ? g.contagem() : borlndmm::Contagem{};
        const bool mantido = variavel == antigo && antigo;
        const bool novo = variavel && !mantido;
        // Asked before anything else allocates, so that a freed block is not reused yet.
        const bool antigoVivo = c.antes == Antes::HostUma && g.vivo(antigo - 8);
        const bool novoVivo = novo && g.vivo(variavel - 8);

        if (!c.esperado) {
            Verifica(variavel == nullptr, oque + ": o texto vazio e um ponteiro nulo");
        } else if (novo) {
            ConfereBloco(variavel, c.esperado, oque);
            Verifica(novoVivo, oque + ": o bloco novo vem do " + g.nome);
        } else {
            Igual(std::string(variavel), std::string(c.esperado), oque);
        }
        // The old string loses exactly the library's reference; a constant is never freed.
        const bool antigoLiberado = !mantido && c.antes == Antes::HostUma;
        switch (c.antes) {
            case Antes::Nada: break;
            case Antes::HostUma:
                Verifica(antigoVivo != antigoLiberado, oque + ": string antiga liberada uma vez");
                break;
            case Antes::HostDuas:
                Igual(Contagem(antigo), 1, oque + ": uma referencia a menos");
                break;
            case Antes::Constante:
                Igual(Contagem(antigo), -1, oque + ": a constante fica intacta");
                break;
        }
        if (g.contagem) {
            Igual(depois.alocados - antes.alocados, novo ? 1 : 0, oque + ": blocos alocados");
            Igual(depois.liberados - antes.liberados, antigoLiberado ? 1 : 0, oque + ": blocos liberados");
            Igual(depois.estranhos, antes.estranhos, oque + ": liberacao de bloco estranho");
        }
        Verifica(constantes.Intactos(), oque + ": argumento alterado");
        if (novo) SoltaDoHost(g, variavel);
        if (c.antes == Antes::HostDuas || mantido) SoltaDoHost(g, antigo);
    }

    // LiberaTexto releases one reference of what the library handed back; a null pointer
    // and a constant are left alone.
    char* r = nullptr;
    api.RemoveAlfaInvalid(&r, "abc");  // a plain C string: the library only reads it
    Verifica(r && g.vivo(r - 8), g.nome + ": RemoveAlfaInvalid devolve um bloco");
    if (r) {
        DefineContagem(r, 2);
        api.LiberaTexto(r);
        Igual(Contagem(r), 1, g.nome + ": LiberaTexto tira uma referencia");
        api.LiberaTexto(r);
        const bool vivo = g.vivo(r - 8);
        Verifica(!vivo, g.nome + ": LiberaTexto libera na ultima referencia");
    }
    cenario::Textos constantes;
    char* constante = constantes.Variavel("fixo");
    api.LiberaTexto(constante);
    api.LiberaTexto(nullptr);
    Verifica(constantes.Intactos(), g.nome + ": LiberaTexto numa constante");
}

// ---- Calling convention ------------------------------------------------------------

#if defined(__i386__)
// Calls `f` with `n` 32-bit arguments pushed from right to left and answers how many
// bytes the callee left on the stack: 0 when it removed its arguments itself (stdcall).
// A double result is dropped from the floating-point stack.
extern "C" int32_t RestoNaPilha(const void* f, const uint32_t* argumentos, int32_t n, int32_t flutuante);
asm(R"(
    .text
    .globl _RestoNaPilha
_RestoNaPilha:
    pushl %ebp
    movl  %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl  12(%ebp), %esi
    movl  16(%ebp), %ecx
    movl  %esp, %edi
1:  testl %ecx, %ecx
    jz    2f
    decl  %ecx
    pushl (%esi,%ecx,4)
    jmp   1b
2:  call  *8(%ebp)
    cmpl  $0, 20(%ebp)
    je    3f
    fstp  %st(0)
3:  movl  %edi, %eax
    subl  %esp, %eax
    movl  %edi, %esp
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret
)");
#endif

template <typename R, typename... A>
constexpr int Aridade(R(RB_STDCALL*)(A...)) {
    return sizeof...(A);
}
template <typename R, typename... A>
constexpr bool Flutuante(R(RB_STDCALL*)(A...)) {
    return std::is_same_v<R, double>;
}

// Every export is called once with harmless arguments: empty texts (a zeroed area with a
// zero reference count before it, which also serves as a variable holding the empty
// text) and the capturing message handler, with no run open. This comes before any other
// call: through a pointer of the wrong convention, a call corrupts the caller's stack.
// False when an export does not follow stdcall.
bool Convencao(const cenario::Api& api, HMODULE dll) {
#if defined(__i386__)
    alignas(16) static unsigned char zona[64];
    const auto vazio = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(zona + 16));
    const auto tratador = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&cenario::Captura));
    struct Entrada {
        const char* nome;
        const void* f;
        int n;
        bool flutuante;
    };
    std::vector<Entrada> entradas = {
#define RB_ENTRADA(resultado, nome, parametros) \
    {#nome, reinterpret_cast<const void*>(api.nome), Aridade(api.nome), Flutuante(api.nome)},
        RB_EXPORTACOES(RB_ENTRADA)
#undef RB_ENTRADA
    };
    for (auto [nome, n] : {std::pair{"DllGetClassObject", 3}, {"DllCanUnloadNow", 0},
                           {"DllRegisterServer", 0}, {"DllUnregisterServer", 0}})
        entradas.push_back({nome, Endereco(dll, nome), n, false});
    // The handler first, so that no message box is shown.
    std::stable_partition(entradas.begin(), entradas.end(), [](const Entrada& e) {
        return std::string_view(e.nome) == "DefineTratadorMensagem";
    });
    std::string mensagens;
    cenario::destinoMensagens = &mensagens;
    bool todas = true;
    for (const Entrada& e : entradas) {
        if (!e.f) continue;  // reported with the export table
        uint32_t argumentos[16];
        for (uint32_t& a : argumentos) a = vazio;
        if (std::string_view(e.nome) == "DefineTratadorMensagem") argumentos[0] = tratador;
        const int32_t resto = RestoNaPilha(e.f, argumentos, e.n, e.flutuante);
        Igual(resto, 0, std::string(e.nome) + ": stdcall remove da pilha os proprios argumentos");
        if (resto != 0) {  // the DLL would call the handler the same wrong way
            todas = false;
            break;
        }
    }
    Verifica(std::all_of(std::begin(zona), std::end(zona), [](unsigned char b) { return b == 0; }),
             "convencao: a area dos argumentos foi alterada");
    cenario::destinoMensagens = nullptr;
    return todas;
#else
    (void)api;
    (void)dll;
    return true;
#endif
}

// ---- Messages, paths, files ---------------------------------------------------------

std::string Mensagens(const std::function<void()>& chamada) {
    std::string m;
    cenario::destinoMensagens = &m;
    chamada();
    cenario::destinoMensagens = nullptr;
    return m;
}

std::string Mensagem(const std::string& texto) { return "mensagem: " + texto + "\r\n"; }

void Com(HMODULE dll) {
    using Classe = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);
    using Simples = HRESULT(STDAPICALLTYPE*)();
    auto classe = reinterpret_cast<Classe>(Endereco(dll, "DllGetClassObject"));
    if (classe) {
        void* objeto = &objeto;
        const CLSID qualquer = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
        const IID fabrica = {0x00000001, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};  // IClassFactory
        Igual(classe(qualquer, fabrica, &objeto), CLASS_E_CLASSNOTAVAILABLE, "DllGetClassObject");
        Verifica(objeto == nullptr, "DllGetClassObject: objeto nulo");
    }
    for (const char* nome : {"DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        if (auto f = reinterpret_cast<Simples>(Endereco(dll, nome))) Igual(f(), S_OK, nome);
}

// Inicia_SPED with a folder or a reference file missing names it in Windows form.
void FalhasDeInicio(const cenario::Api& api) {
    std::error_code ec;
    fs::remove_all("falhas", ec);
    fs::create_directories("falhas\\saida");
    cenario::PreparaEntrada("falhas\\entrada");
    cenario::Escreve("falhas\\saida\\SPED.txt", "velho");
    struct Caso {
        const char* saida;
        const char* entrada;
        const char* apagar;
        std::string mensagem;
    } const casos[] = {
        {"falhas\\nao", "falhas\\entrada", "", "Erro. Diretório de saída informado inexistente. falhas\\nao\\"},
        {"falhas\\saida", "falhas\\nada", "", "Erro. Diretório de entrada informado inexistente. falhas\\nada\\"},
        {"falhas\\saida", "falhas\\entrada", "cfop.res", "Erro. O arquivo de entrada CFOP.RES não foi encontrado em falhas\\entrada\\cfop.res"},
        {"falhas\\saida", "falhas\\entrada", "municipio.res", "Erro. O arquivo de entrada MUNICIPIO.RES não foi encontrado em falhas\\entrada\\municipio.res"},
        {"falhas\\saida", "falhas\\entrada", "ncm.res", "Erro. O arquivo de entrada NCM.RES não foi encontrado em falhas\\entrada\\ncm.res"},
        {"falhas\\saida", "falhas\\entrada", "pais.res", "Erro. O arquivo de entrada PAIS.RES não foi encontrado em falhas\\entrada\\pais.res"},
        // An empty or null folder is no folder (joined to the separator it would be the root).
        {nullptr, nullptr, "", "Erro. Diretório de saída informado inexistente. \\"},
        {"", "falhas\\entrada", "", "Erro. Diretório de saída informado inexistente. \\"},
        {"falhas\\saida", "", "", "Erro. Diretório de entrada informado inexistente. \\"},
        {"falhas\\saida", nullptr, "", "Erro. Diretório de entrada informado inexistente. \\"},
    };
    for (const Caso& c : casos) {
        const fs::path referencia = fs::path("falhas\\entrada") / c.apagar;
        const std::string guardado = *c.apagar ? cenario::Le(referencia) : "";
        if (*c.apagar) fs::remove(referencia);
        int32_t r = 0;
        const std::string m = Mensagens([&] { r = api.Inicia_SPED(c.saida, c.entrada); });
        Igual(r, -1, "Inicia_SPED falha: " + c.mensagem);
        Igual(m, Mensagem(c.mensagem), "Inicia_SPED: mensagem");
        Igual(cenario::Le("falhas\\saida\\SPED.txt"), std::string("velho"), "Inicia_SPED falho nao apaga nada");
        if (*c.apagar) cenario::Escreve(referencia, guardado);
    }

    // An old output file that cannot be deleted (a folder in its place) stops the run;
    // one that cannot be written is reported and the record still counts.
    fs::remove("falhas\\saida\\SPED.txt");
    fs::create_directory("falhas\\saida\\SPED.txt");
    int32_t r = 0;
    std::string m = Mensagens([&] { r = api.Inicia_SPED("falhas\\saida", "falhas\\entrada"); });
    Igual(r, -1, "Inicia_SPED com SPED.txt que nao se apaga");
    Igual(m, Mensagem("Erro ao tentar escrever no arquivo falhas\\saida\\SPED.txt"), "mensagem de SPED.txt que nao se apaga");
    fs::remove("falhas\\saida\\SPED.txt");
    Igual(api.Inicia_SPED("falhas\\saida", "falhas\\entrada"), 0, "Inicia_SPED");
    fs::create_directory("falhas\\saida\\SPED.txt");
    m = Mensagens([&] { r = api.Registro0001("0"); });
    Igual(r, -1, "Registro0001 com SPED.txt impossivel de escrever: a linha nao gravada rejeita o registro");
    Igual(m, Mensagem("Erro ao tentar escrever no arquivo falhas\\saida\\SPED.txt"), "mensagem de escrita");
    Igual(std::string(api.ErrosDoRegistro()),
          std::string("Erro ao tentar escrever no arquivo falhas\\saida\\SPED.txt\r\n"),
          "ErrosDoRegistro depois da escrita falha");
    Igual(std::string(api.ObservacoesDoRegistro()), std::string(), "ObservacoesDoRegistro depois da escrita falha");
    api.Finaliza_SPED();
    Igual(std::string(api.ErrosDoRegistro()), std::string(), "ErrosDoRegistro depois de Finaliza_SPED");
}

// ---- Output files kept open: the host moves folders between calls -------------------

// The records of a book whose terms leave their line count to the library, up to 9999.
void TermosAte9999(const cenario::Api& api, const std::string& caso) {
    const int32_t r[] = {
        api.Registro0000("01/01/2008", "31/12/2008", "Padaria Exemplo Ltda", "", "SP", "", "3550308", "", ""),
        api.Registro0001("0"), api.Registro0990(), api.RegistroI001("0"),
        api.RegistroI030("1", "Diario Geral", "", "Padaria Exemplo Ltda", "35212345679", "",
                         "24/11/2007", "", "Sao Paulo"),
        api.RegistroI990(), api.RegistroJ001("0"),
        api.RegistroJ900("1", "Diario Geral", "Padaria Exemplo Ltda", "", "01/01/2008", "31/12/2008"),
        api.RegistroJ990(), api.Registro9001("0"), api.Registro9900(), api.Registro9990()};
    for (int32_t x : r) Igual(x, 0, caso + ": registro antes de 9999");
}

// What a rewrite cut short by the end of its process left (SPED.txt.novo, .novo1 …
// .novo99) goes when the next run starts, without a word in erro.txt, and 9999 writes the
// book (whose 9999 has nothing to say: no erro.txt). Other names, and a folder under one of
// those names, are the host's and stay.
void SobrasDaReescrita(const cenario::Api& api) {
    std::error_code ec;
    fs::remove_all("sobras", ec);
    fs::create_directories("sobras\\saida");
    cenario::PreparaEntrada("sobras\\entrada");
    for (int i = 0; i < 100; ++i)
        if (i != 5) cenario::Escreve("sobras\\saida\\SPED.txt.novo" + (i ? std::to_string(i) : ""), "sobra\r\n");
    fs::create_directory("sobras\\saida\\SPED.txt.novo5");
    const char* const doHost[] = {"SPED.txt.novo01", "SPED.txt.novo100", "SPED.txt.novox", "erro.txt.novo"};
    for (const char* n : doHost) cenario::Escreve(std::string("sobras\\saida\\") + n, "host\r\n");
    Igual(api.Inicia_SPED("sobras\\saida", "sobras\\entrada"), 0, "sobras: Inicia_SPED");
    Verifica(!fs::exists("sobras\\saida\\erro.txt"), "sobras: nada em erro.txt");
    TermosAte9999(api, "sobras");
    std::string m = Mensagens([&] { Igual(api.Registro9999(), 0, "sobras: 9999"); });
    Igual(m, std::string(), "sobras: sem mensagem");
    api.Finaliza_SPED();
    Verifica(cenario::Le("sobras\\saida\\SPED.txt").find("|Diario Geral|25|") != std::string::npos,
             "sobras: I030 preenchido");
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator("sobras\\saida")) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    std::string pasta;
    for (const std::string& n : nomes) pasta += n + " ";
    Igual(pasta, std::string("SPED.txt SPED.txt.novo01 SPED.txt.novo100 SPED.txt.novo5 SPED.txt.novox "
                             "erro.txt.novo log.txt "),
          "sobras: o que fica na pasta");
    Verifica(fs::is_directory("sobras\\saida\\SPED.txt.novo5"), "sobras: a pasta do host fica");
    for (const char* n : doHost)
        Igual(cenario::Le(std::string("sobras\\saida\\") + n), std::string("host\r\n"), std::string("sobras: ") + n);
}

// The line count of the terms left to the library: 9999 puts a new file in place of
// SPED.txt. A reader holding SPED.txt without sharing its deletion keeps the new file from
// taking the name: the book stays as it was and 9999 is rejected; once the reader lets go,
// another 9999 completes the book.
void TermosPreenchidos(const cenario::Api& api) {
    std::error_code ec;
    fs::remove_all("termos", ec);
    fs::create_directories("termos\\saida");
    cenario::PreparaEntrada("termos\\entrada");
    Igual(api.Inicia_SPED("termos\\saida", "termos\\entrada"), 0, "termos: Inicia_SPED");
    TermosAte9999(api, "termos");
    const std::string antes = cenario::Le("termos\\saida\\SPED.txt");
    HANDLE leitor = ::CreateFileA("termos\\saida\\SPED.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    Verifica(leitor != INVALID_HANDLE_VALUE, "termos: leitor de SPED.txt");
    int32_t resultado = 0;
    std::string m = Mensagens([&] { resultado = api.Registro9999(); });
    Igual(resultado, -1, "termos: 9999 com o leitor");
    Igual(m, Mensagem("Erro ao tentar escrever no arquivo termos\\saida\\SPED.txt"), "termos: mensagem");
    Igual(std::string(api.ErrosDoRegistro()).substr(0, 61),
          std::string("Erro ao tentar escrever no arquivo termos\\saida\\SPED.txt\r\n-45"), "termos: erros");
    ::CloseHandle(leitor);
    Igual(cenario::Le("termos\\saida\\SPED.txt"), antes, "termos: SPED.txt como antes");
    Verifica(!fs::exists("termos\\saida\\SPED.txt.novo"), "termos: nenhum arquivo novo deixado");
    m = Mensagens([&] { resultado = api.Registro9999(); });
    Igual(resultado, 0, "termos: 9999 sem o leitor");
    Igual(m, std::string(), "termos: sem mensagem");
    Igual(api.Registro9900(), 0, "termos: depois de 9999 o novo arquivo");
    api.Finaliza_SPED();
    const std::string livro = cenario::Le("termos\\saida\\SPED.txt");
    const std::string total = "25";  // the lines up to 9999; the second 9900 came after it
    Verifica(livro.find("|I030|TERMO DE ABERTURA|1|Diario Geral|" + total + "|") != std::string::npos,
             "termos: I030 preenchido");
    Verifica(livro.find("|Padaria Exemplo Ltda|" + total + "|01012008|") != std::string::npos,
             "termos: J900 preenchido");
    Verifica(livro.find("|9999|" + total + "|\r\n|9900|0000|1|") != std::string::npos,
             "termos: 9999 no fim do livro, e as linhas seguintes depois");
    Verifica(livro.compare(0, antes.size() - 1, antes, 0, antes.size() - 1) != 0,
             "termos: o livro mudou");
}

// The i-th record (0 to 3) of a book of four: 0000, 0001, 0007, 0990.
int32_t Registro(const cenario::Api& api, int i) {
    switch (i) {
        case 0:
            return api.Registro0000("01/01/2008", "31/12/2008", "Padaria Exemplo Ltda", "11.222.333/0001-81",
                                   "SP", "110042490114", "3550308", "12345", "");
        case 1: return api.Registro0001("0");
        case 2: return api.Registro0007("00", "ABC123");
        default: return api.Registro0990();
    }
}

// The book of four records, the host acting between the second and the third. True when
// all four were accepted.
bool QuatroRegistros(const cenario::Api& api, const std::function<void()>& entre) {
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            entre();
            cenario::EntregaAvisos();
        }
        ok = Registro(api, i) == 0 && ok;
    }
    return ok;
}

// The run opened and its first two records written from a thread of their own.
struct Primeiras {
    const cenario::Api* api;
    std::string entrada;
    bool ok = false;
};
DWORD WINAPI PrimeirasChamadas(void* dados) {
    auto& p = *static_cast<Primeiras*>(dados);
    p.ok = p.api->Inicia_SPED("vigia\\9\\saida", p.entrada.c_str()) == 0 && Registro(*p.api, 0) == 0 &&
           Registro(*p.api, 1) == 0;
    return 0;
}

// Between two calls the host renames, replaces or removes a folder of the output path, or
// changes the current folder a relative path starts from: the lines written before stay in
// the file that was open, the later ones go into a new file where the path leads now. None
// of these changes a name in the output folder itself, which is all that folder's own
// watch reports.
void PastasMudam(const cenario::Api& api) {
    std::error_code ec;
    fs::remove_all("vigia", ec);
    const fs::path raiz = fs::current_path();
    const std::string entrada = (raiz / "vigia\\entrada").string();
    cenario::PreparaEntrada(entrada);

    // The same book with nothing moved, cut after its second line and before its last.
    fs::create_directories("vigia\\controle");
    Igual(api.Inicia_SPED("vigia\\controle", entrada.c_str()), 0, "vigia: Inicia_SPED");
    Verifica(QuatroRegistros(api, [] {}), "vigia: livro de controle");
    api.Finaliza_SPED();
    const std::string livro = cenario::Le("vigia\\controle\\SPED.txt");
    const size_t meio = livro.find("\r\n", livro.find("\r\n") + 2) + 2;
    const size_t ultima = livro.rfind("\r\n", livro.size() - 3) + 2;
    const std::string primeiras = livro.substr(0, meio), ultimas = livro.substr(meio);

    auto move = [](const std::string& de, const std::string& para) {
        return ::MoveFileA(de.c_str(), para.c_str()) != 0;
    };
    auto cria = [](const std::string& pasta) { return ::CreateDirectoryA(pasta.c_str(), nullptr) != 0; };
    struct Caso {
        const char* nome;
        std::string corrente;  // the current folder at Inicia_SPED ("" leaves it)
        std::string saida;     // the output folder, from there
        std::string outra;     // a folder made beforehand, or ""
        std::function<bool()> acao;  // false when the system refuses the change
        std::string antes;     // where the first two lines end up
        std::string depois;    // where the last two go
    };
    // The cases under the folder b. A path relative to the current folder and a full one
    // take different roads to the file: both are tried.
    auto casos = [&](const std::string& b) {
        // More folders than can be watched at once: every write opens the path.
        std::string fundo = b + "\\4";
        for (int i = 0; i < 64; ++i) fundo += "\\p";
        return std::vector<Caso>{
            {"pasta de saida renomeada e recriada", "", b + "\\1\\saida", "",
             [=] { return move(b + "\\1\\saida", b + "\\1\\velha") && cria(b + "\\1\\saida"); },
             b + "\\1\\velha\\SPED.txt", b + "\\1\\saida\\SPED.txt"},
            {"pasta acima renomeada e recriada", "", b + "\\2\\a\\saida", "",
             [=] { return move(b + "\\2\\a", b + "\\2\\velha") && cria(b + "\\2\\a") && cria(b + "\\2\\a\\saida"); },
             b + "\\2\\velha\\saida\\SPED.txt", b + "\\2\\a\\saida\\SPED.txt"},
            {"pasta de saida trocada por outra", "", b + "\\3\\saida", b + "\\3\\outra",
             [=] { return move(b + "\\3\\saida", b + "\\3\\velha") && move(b + "\\3\\outra", b + "\\3\\saida"); },
             b + "\\3\\velha\\SPED.txt", b + "\\3\\saida\\SPED.txt"},
            {"pasta funda demais para vigiar, arquivo renomeado", "", fundo + "\\saida", "",
             [=] { return move(fundo + "\\saida\\SPED.txt", fundo + "\\SPED.txt"); }, fundo + "\\SPED.txt",
             fundo + "\\saida\\SPED.txt"},
            {"pasta corrente mudada", b + "\\5\\um", "saida", b + "\\5\\dois\\saida",
             [] { return ::SetCurrentDirectoryA("..\\dois") != 0; }, b + "\\5\\um\\saida\\SPED.txt",
             b + "\\5\\dois\\saida\\SPED.txt"},
        };
    };
    for (bool completo : {false, true}) {
        for (const Caso& c : casos(completo ? "vigia\\completo" : "vigia")) {
            if (completo && !c.corrente.empty()) continue;  // a full path has no current folder
            const std::string nome = std::string("vigia: ") + c.nome + (completo ? " (caminho completo)" : "");
            fs::create_directories(fs::path(c.corrente) / c.saida);
            if (!c.outra.empty()) fs::create_directories(c.outra);
            const std::string saida = completo ? (raiz / c.saida).string() : c.saida;
            bool agiu = false, aceitos = false;
            const std::string m = Mensagens([&] {
                if (!c.corrente.empty()) fs::current_path(c.corrente);
                Igual(api.Inicia_SPED(saida.c_str(), entrada.c_str()), 0, nome + ": Inicia_SPED");
                aceitos = QuatroRegistros(api, [&] { agiu = c.acao(); });
                api.Finaliza_SPED();
                fs::current_path(raiz);
            });
            if (!agiu) {  // Windows may refuse to move a folder that holds an open file
                std::printf("(%s: o sistema recusou a mudanca, nada a conferir)\n", nome.c_str());
                continue;
            }
            Verifica(aceitos, nome + ": registros aceitos");
            Igual(m, std::string(), nome + ": mensagens");
            Igual(cenario::Le(c.antes), primeiras, nome + ": as linhas de antes");
            Igual(cenario::Le(c.depois), ultimas, nome + ": as linhas de depois");
        }
    }

    // The host appends a line of its own between two calls: the next line follows it.
    fs::create_directories("vigia\\8\\saida");
    bool acrescentou = false;
    std::string m = Mensagens([&] {
        Igual(api.Inicia_SPED("vigia\\8\\saida", entrada.c_str()), 0, "vigia: Inicia_SPED");
        Verifica(QuatroRegistros(api, [&] {
                     std::ofstream f("vigia\\8\\saida\\SPED.txt", std::ios::binary | std::ios::app);
                     acrescentou = static_cast<bool>(f << "|do host|\r\n");
                 }),
                 "vigia: linha do host: registros aceitos");
        api.Finaliza_SPED();
    });
    Verifica(acrescentou, "vigia: o host acrescentou a sua linha");
    Igual(m, std::string(), "vigia: linha do host: mensagens");
    Igual(cenario::Le("vigia\\8\\saida\\SPED.txt"), primeiras + "|do host|\r\n" + ultimas,
          "vigia: linha do host: as linhas seguem a dela");

    // The folder replaced and the file moved into the new one: the path still names the
    // open file, but in another folder, where a later rename counts too.
    fs::create_directories("vigia\\6\\saida");
    bool aceitos = true;
    m = Mensagens([&] {
        Igual(api.Inicia_SPED("vigia\\6\\saida", entrada.c_str()), 0, "vigia: Inicia_SPED");
        for (int i = 0; i < 4; ++i) {
            if (i == 2)
                Verifica(move("vigia\\6\\saida", "vigia\\6\\velha") && cria("vigia\\6\\saida") &&
                             move("vigia\\6\\velha\\SPED.txt", "vigia\\6\\saida\\SPED.txt"),
                         "vigia: pasta trocada com o arquivo");
            if (i == 3)
                Verifica(move("vigia\\6\\saida\\SPED.txt", "vigia\\6\\saida\\SPED-1.txt"),
                         "vigia: SPED.txt renomeado na pasta nova");
            cenario::EntregaAvisos();
            aceitos = Registro(api, i) == 0 && aceitos;
        }
        api.Finaliza_SPED();
    });
    Verifica(aceitos, "vigia: pasta trocada com o arquivo: registros aceitos");
    Igual(m, std::string(), "vigia: pasta trocada com o arquivo: mensagens");
    Igual(cenario::Le("vigia\\6\\saida\\SPED-1.txt"), livro.substr(0, ultima), "vigia: pasta trocada, o mesmo arquivo");
    Igual(cenario::Le("vigia\\6\\saida\\SPED.txt"), livro.substr(ultima), "vigia: pasta trocada, depois um novo arquivo");

    // The output folder gone for one call: that line is reported and rejected; with the
    // folder back, the next call starts a new file.
    fs::create_directories("vigia\\7\\saida");
    int32_t r[4] = {};
    m = Mensagens([&] {
        Igual(api.Inicia_SPED("vigia\\7\\saida", entrada.c_str()), 0, "vigia: Inicia_SPED");
        for (int i = 0; i < 4; ++i) {
            if (i == 2)
                Verifica(move("vigia\\7\\saida\\SPED.txt", "vigia\\7\\SPED.txt") &&
                             ::RemoveDirectoryA("vigia\\7\\saida"),
                         "vigia: pasta de saida removida");
            if (i == 3) Verifica(cria("vigia\\7\\saida"), "vigia: pasta de saida de volta");
            cenario::EntregaAvisos();
            r[i] = Registro(api, i);
        }
        api.Finaliza_SPED();
    });
    Verifica(r[0] == 0 && r[1] == 0 && r[2] == -1 && r[3] == 0, "vigia: pasta ausente rejeita so o registro dela");
    Igual(m, Mensagem("Erro ao tentar escrever no arquivo vigia\\7\\saida\\SPED.txt"),
          "vigia: mensagem da pasta ausente");
    Igual(cenario::Le("vigia\\7\\SPED.txt"), primeiras, "vigia: pasta ausente, as linhas de antes");
    const std::string novo = cenario::Le("vigia\\7\\saida\\SPED.txt");
    Verifica(novo.rfind("|0990|", 0) == 0, "vigia: pasta de volta, um novo SPED.txt\n" + novo);

    // The watches are made by the thread of the first calls; that thread ends, and the host
    // goes on from another one after renaming SPED.txt: the rename is still seen.
    fs::create_directories("vigia\\9\\saida");
    Primeiras p{&api, entrada};
    m = Mensagens([&] {
        HANDLE fio = ::CreateThread(nullptr, 0, PrimeirasChamadas, &p, 0, nullptr);
        Verifica(fio != nullptr, "vigia: fio criado");
        if (!fio) return;
        ::WaitForSingleObject(fio, INFINITE);
        ::CloseHandle(fio);
        Verifica(move("vigia\\9\\saida\\SPED.txt", "vigia\\9\\saida\\SPED-1.txt"), "vigia: SPED.txt renomeado");
        cenario::EntregaAvisos();
        aceitos = Registro(api, 2) == 0;
        aceitos = Registro(api, 3) == 0 && aceitos;
        api.Finaliza_SPED();
    });
    Verifica(p.ok && aceitos, "vigia: outro fio: registros aceitos");
    Igual(m, std::string(), "vigia: outro fio: mensagens");
    Igual(cenario::Le("vigia\\9\\saida\\SPED-1.txt"), primeiras, "vigia: outro fio, as linhas de antes");
    Igual(cenario::Le("vigia\\9\\saida\\SPED.txt"), ultimas, "vigia: outro fio, as linhas de depois");
}

// ---- Loading and unloading ----------------------------------------------------------

HMODULE Carrega(cenario::Api& api) {
    HMODULE dll = ::LoadLibraryA("Ravelbook.dll");
    Verifica(dll != nullptr, "LoadLibrary(Ravelbook.dll)");
    if (!dll) return nullptr;
    auto faltam = cenario::Resolve(api, [&](const char* nome) { return Endereco(dll, nome); });
    for (const auto& n : faltam) Verifica(false, "exportacao ausente: " + n);
    if (!faltam.empty()) {
        ::FreeLibrary(dll);
        return nullptr;
    }
    return dll;
}

// A thread that made a record call keeps that call's reasons in its own storage; it may
// outlive the DLL, and ends after the unload without calling into it.
struct FioVivo {
    cenario::Api* api;
    HANDLE pronto, fim;
    int32_t resultado;
    std::string erros;
};
DWORD WINAPI ChamaEEspera(LPVOID p) {
    auto* f = static_cast<FioVivo*>(p);
    f->resultado = f->api->Registro0001("5");
    f->erros = f->api->ErrosDoRegistro();
    ::SetEvent(f->pronto);
    ::WaitForSingleObject(f->fim, INFINITE);
    return 0;
}

// Unloading with a run open writes nothing and lets go of the files; a new load starts
// from nothing.
void Descarga() {
    std::error_code ec;
    fs::remove_all("descarga", ec);
    fs::create_directories("descarga\\saida");
    cenario::PreparaEntrada("descarga\\entrada");
    cenario::Api api;
    HMODULE dll = Carrega(api);
    if (!dll) return;
    std::string m = Mensagens([&] {
        api.DefineTratadorMensagem(&cenario::Captura);
        Igual(api.Inicia_SPED("descarga\\saida", "descarga\\entrada"), 0, "descarga: Inicia_SPED");
        Igual(api.Registro0001("0"), 0, "descarga: Registro0001");
    });
    Igual(m, std::string(), "descarga: mensagens");
    ::FreeLibrary(dll);
    Verifica(::GetModuleHandleA("Ravelbook.dll") == nullptr, "descarga: a DLL saiu do processo");
    Igual(cenario::Le("descarga\\saida\\SPED.txt"), std::string("|0001|0|\r\n"), "descarga: SPED.txt intacto");
    Verifica(!fs::exists("descarga\\saida\\log.txt"), "descarga: sem log.txt");
    Verifica(!fs::exists("descarga\\saida\\erro.txt"), "descarga: sem erro.txt");
    // A handle still open would keep the deleted file's name in place.
    Verifica(::DeleteFileA("descarga\\saida\\SPED.txt") &&
                 ::GetFileAttributesA("descarga\\saida\\SPED.txt") == INVALID_FILE_ATTRIBUTES,
             "descarga: SPED.txt fechado");

    dll = Carrega(api);
    if (!dll) return;
    m = Mensagens([&] {
        api.DefineTratadorMensagem(&cenario::Captura);
        api.Finaliza_SPED();
        Igual(api.Registro0001("0"), -1, "recarga: sem execucao aberta");
    });
    Igual(m, Mensagem("-0   Função Inicia_SPED não chamada"), "recarga: mensagem");
    Verifica(!fs::exists("descarga\\saida\\log.txt"), "recarga: Finaliza_SPED nada escreve");
    api.DefineTratadorMensagem(nullptr);
    ::FreeLibrary(dll);
}

// A thread that made a record call (its reasons kept for it) and is still alive does not
// hold the DLL in the process: FreeLibrary unloads it, and the thread ends afterwards
// without calling into it.
void DescargaComFio() {
    std::error_code ec;
    fs::remove_all("descarga-fio", ec);
    fs::create_directories("descarga-fio\\saida");
    cenario::PreparaEntrada("descarga-fio\\entrada");
    cenario::Api api;
    HMODULE dll = Carrega(api);
    if (!dll) return;
    FioVivo vivo{&api, ::CreateEventA(nullptr, TRUE, FALSE, nullptr),
                 ::CreateEventA(nullptr, TRUE, FALSE, nullptr), 0, {}};
    HANDLE fio = nullptr;
    std::string m = Mensagens([&] {
        api.DefineTratadorMensagem(&cenario::Captura);
        Igual(api.Inicia_SPED("descarga-fio\\saida", "descarga-fio\\entrada"), 0, "descarga com fio: Inicia_SPED");
        fio = ::CreateThread(nullptr, 0, ChamaEEspera, &vivo, 0, nullptr);
        Verifica(fio != nullptr, "descarga com fio: fio criado");
        if (fio) ::WaitForSingleObject(vivo.pronto, INFINITE);
    });
    Igual(m, std::string(), "descarga com fio: mensagens");
    Igual(vivo.resultado, -1, "descarga com fio: registro do fio");
    Igual(vivo.erros, std::string("-2   Indicador de Movimento Inválido : 5|\r\n"), "descarga com fio: os erros do fio");
    ::FreeLibrary(dll);
    Verifica(::GetModuleHandleA("Ravelbook.dll") == nullptr, "descarga com fio: a DLL saiu do processo");
    if (fio) {
        ::SetEvent(vivo.fim);
        Verifica(::WaitForSingleObject(fio, 30000) == WAIT_OBJECT_0, "descarga com fio: o fio terminou");
        DWORD saida = 1;
        Verifica(::GetExitCodeThread(fio, &saida) && saida == 0, "descarga com fio: o fio terminou bem");
        ::CloseHandle(fio);
    }
    ::CloseHandle(vivo.pronto);
    ::CloseHandle(vivo.fim);
}

// ---- The runs -------------------------------------------------------------------------

int Principal() {
    Verifica(::GetModuleHandleA("borlndmm.dll") == nullptr, "borlndmm.dll ja carregada no inicio");
    cenario::Api api;
    HMODULE dll = Carrega(api);
    if (!dll) return falhas;
    Verifica(::GetModuleHandleA("borlndmm.dll") == nullptr, "a DLL carregou borlndmm.dll");
    if (!Convencao(api, dll)) return falhas;
    Igual(api.Info_Versao(), 107, "Info_Versao");
    Com(dll);

    // A host without a shared memory manager: the strings are blocks of the process heap.
    TextosDevolvidos(api, HeapDoProcesso());

    // A host that shares its memory manager has its module loaded.
    char caminho[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, caminho, MAX_PATH);
    std::string pasta(caminho, n);
    pasta.erase(pasta.find_last_of('\\') + 1);
    HMODULE mm = ::LoadLibraryA((pasta + "borlndmm.dll").c_str());
    Verifica(mm != nullptr, "LoadLibrary(borlndmm.dll)");
    if (!mm) return falhas;
    const Gerenciador compartilhado = Compartilhado(mm);
    TextosDevolvidos(api, compartilhado);

    Igual(Mensagens([&] {
              api.DefineTratadorMensagem(&cenario::Captura);
              Igual(api.Registro0000("", "", "", "", "", "", "", "", ""), -1, "Registro0000 sem execucao");
          }),
          Mensagem("-0   Função Inicia_SPED não chamada"), "mensagem ao tratador instalado");
    FalhasDeInicio(api);
    PastasMudam(api);
    TermosPreenchidos(api);
    SobrasDaReescrita(api);

    bool abriu = false;
    try {
        abriu = cenario::Cenario(api).Executa();
    } catch (const std::exception& e) {
        Verifica(false, std::string("cenario: ") + e.what());
    }
    Verifica(abriu, "cenario: Inicia_SPED");
    const borlndmm::Contagem c = compartilhado.contagem();
    Verifica(c.alocados > 0, "cenario: os textos passaram pelo borlndmm");
    Igual(c.vivos, 0, "borlndmm: blocos vivos no fim");
    Igual(c.liberados, c.alocados, "borlndmm: cada bloco liberado uma vez");
    Igual(c.estranhos, 0, "borlndmm: blocos estranhos");
    api.DefineTratadorMensagem(nullptr);
    ::FreeLibrary(dll);

    Descarga();
    DescargaComFio();
    ::FreeLibrary(mm);
    return falhas;
}

// Under United States settings the dates are month/day/year and the percentages of
// log.txt carry a decimal point.
int RegionalEUA() {
    cenario::Api api;
    HMODULE dll = Carrega(api);
    if (!dll) return falhas;
    std::string m = Mensagens([&] {
        api.DefineTratadorMensagem(&cenario::Captura);
        for (auto [data, esperado] : {std::pair{"12/31/2008", "31122008"}, {"31/12/2008", ""}}) {
            cenario::Textos t;
            char* v = t.Variavel(data);
            api.ddmmaaaaToSPEDDate(&v);
            Igual(std::string(v ? v : ""), std::string(esperado), std::string("ddmmaaaaToSPEDDate ") + data);
            api.LiberaTexto(v);
        }
        std::error_code ec;
        fs::remove_all("eua", ec);
        fs::create_directories("eua\\saida");
        cenario::PreparaEntrada("eua\\entrada");
        Igual(api.Inicia_SPED("eua\\saida", "eua\\entrada"), 0, "eua: Inicia_SPED");
        Igual(api.Registro0000("1/1/2008", "12/31/2008", "Padaria Exemplo Ltda", "11.222.333/0001-81",
                               "SP", "110042490114", "3550308", "12345", ""),
              0, "eua: Registro0000");
        Igual(api.Registro0001("0"), 0, "eua: Registro0001");
        Igual(api.Registro0001("0"), -1, "eua: Registro0001 repetido");
        api.Finaliza_SPED();
    });
    Igual(m, std::string(), "eua: mensagens");
    const std::string sped = cenario::Le("eua\\saida\\SPED.txt");
    Verifica(sped.rfind("|0000|LECD|01012008|31122008|", 0) == 0, "eua: datas mes/dia/ano\n" + sped);
    const std::string log = cenario::Le("eua\\saida\\log.txt");
    for (const char* linha : {"Registro 0001\t1\t0\t1\t50.00%\t2\r\n", "Total\t\t2\t0\t1\t33.33%\t3\r\n"})
        Verifica(log.find(linha) != std::string::npos, std::string("eua: log.txt com ") + linha + log);
    api.DefineTratadorMensagem(nullptr);
    ::FreeLibrary(dll);
    return falhas;
}

}  // namespace

int main(int argc, char** argv) {
    const bool eua = argc > 1 && std::string_view(argv[1]) == "--eua";
    int r = eua ? RegionalEUA() : Principal();
    std::printf("%s: %d falha(s)\n", eua ? "regional eua" : "hospedeiro", r);
    return r == 0 ? 0 : 1;
}
