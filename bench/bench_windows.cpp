// The writers' speed on Windows (or under Wine): the book of bench/livro.h through
// Ravelbook.dll, loaded as a host loads it, against
//  - the floor: the same lines with one WriteFile each to a file kept open;
//  - the writer that opened, appended to and closed the file on every line (the DLL must be
//    ten times faster than it, and within three times the floor). The DLL's
//    platform table cannot be reached from outside, so that writer runs in the core linked
//    into this program (the same sources, built by the same compiler as the DLL), and the
//    core with its own kept-open writer is timed beside it to show that the two builds
//    agree.
// The layout-9 book of bench/livro9.h goes through the DLL's RegistroLinha against its own
// floor in the same way (within three times that floor too).
// A run ends with the book on the disk: the one flush that costs, and the whole of
// Finaliza_SPED, are printed as well.
// The regional settings must be Brazilian (short date dd/MM/yyyy): the book's dates are
// written that way.
//
//   bench_windows.exe [--registros N] [--repeticoes R]
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/livro.h"
#include "bench/livro9.h"
#include "plataforma/plataforma.h"

const char* const bench::Programa = "bench_windows";

namespace {

using namespace bench;
using Relogio = std::chrono::steady_clock;

constexpr DWORD CompartilhaTudo = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The writer the library had: one open, append and close per line.
bool AcrescentaAbreFecha(plataforma::ArquivoSaida&, const char* caminho, const char* dados,
                         size_t n) {
    HANDLE h = ::CreateFileA(caminho, FILE_APPEND_DATA | SYNCHRONIZE, CompartilhaTudo, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD escritos = 0;
    bool ok = ::WriteFile(h, dados, static_cast<DWORD>(n), &escritos, nullptr) && escritos == n;
    return ::CloseHandle(h) && ok;
}

// The library under test: its lifecycle and record functions.
struct Biblioteca {
    decltype(&Inicia_SPED) inicia = &Inicia_SPED;
    decltype(&Finaliza_SPED) finaliza = &Finaliza_SPED;
    decltype(&DefineTratadorMensagem) tratador = &DefineTratadorMensagem;
    decltype(&RegistroLinha) linha = &RegistroLinha;
    Exportacoes registros;
};

template <typename F>
void Busca(HMODULE m, const char* nome, F& f) {
    f = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m, nome)));
    if (!f) Falha(std::string("Ravelbook.dll does not export ") + nome);
}

Biblioteca CarregaDLL() {
    char caminho[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, caminho, MAX_PATH);
    std::string dll(caminho, n);
    dll = dll.substr(0, dll.find_last_of("\\/") + 1) + "Ravelbook.dll";
    HMODULE m = ::LoadLibraryA(dll.c_str());
    if (!m) Falha("cannot load " + dll);
    Biblioteca b;
    Busca(m, "Inicia_SPED", b.inicia);
    Busca(m, "Finaliza_SPED", b.finaliza);
    Busca(m, "DefineTratadorMensagem", b.tratador);
    Busca(m, "RegistroI150", b.registros.i150);
    Busca(m, "RegistroI155", b.registros.i155);
    Busca(m, "RegistroI200", b.registros.i200);
    Busca(m, "RegistroI250", b.registros.i250);
    Busca(m, "RegistroLinha", b.linha);
    return b;
}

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

Pastas CriaPastas(const char* nome = "ravelbook-bench") {
    char temp[MAX_PATH];
    DWORD n = ::GetTempPathA(MAX_PATH, temp);
    Pastas p;
    p.raiz = std::string(temp, n) + nome;
    p.saida = p.raiz + "\\saida";
    p.entrada = p.raiz + "\\entrada";
    ::CreateDirectoryA(p.raiz.c_str(), nullptr);
    ::CreateDirectoryA(p.saida.c_str(), nullptr);
    ::CreateDirectoryA(p.entrada.c_str(), nullptr);
    Escreve(p.entrada + "\\cfop.res", "CFOP\r\n");
    Escreve(p.entrada + "\\ncm.res", "NCM\r\n");
    Escreve(p.entrada + "\\pais.res", "COD  PAIS\r\n1058 Brasil\r\n");
    Escreve(p.entrada + "\\municipio.res", "CODIGO  MUNICIPIO\r\n1100100 Municipio\r\n3550308 Sao Paulo\r\n");
    return p;
}

void Apaga(const Pastas& p) {
    for (const char* n : {"SPED.txt", "erro.txt", "log.txt", "piso.txt"})
        ::DeleteFileA((p.saida + "\\" + n).c_str());
    for (const char* n : {"cfop.res", "ncm.res", "pais.res", "municipio.res"})
        ::DeleteFileA((p.entrada + "\\" + n).c_str());
    ::RemoveDirectoryA(p.saida.c_str());
    ::RemoveDirectoryA(p.entrada.c_str());
    ::RemoveDirectoryA(p.raiz.c_str());
}

double Segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One book; nanoseconds per record, the run opened and closed outside the clock. The close
// (log.txt written, the three files flushed to the disk) is timed on its own into
// `fechamento` when asked.
double TempoLivro(const Biblioteca& b, const Pastas& p, const Livro& livro,
                  std::vector<double>* fechamento = nullptr) {
    if (b.inicia(p.saida.c_str(), p.entrada.c_str()) != 0) Falha("Inicia_SPED failed");
    auto inicio = Relogio::now();
    for (const Livro::Registro& r : livro.registros)
        if (Executa(b.registros, r.tipo, r.a) != 0)
            Falha("a record of the book was rejected (are the regional settings Brazilian?)");
    double s = Segundos(Relogio::now() - inicio);
    inicio = Relogio::now();
    b.finaliza();
    if (fechamento) fechamento->push_back(Segundos(Relogio::now() - inicio) * 1e9);
    return s * 1e9 / static_cast<double>(livro.size());
}

// The layout-9 book through the DLL's RegistroLinha; nanoseconds per line.
double TempoLivro9(const Biblioteca& b, const Pastas& p, const Livro9& livro) {
    if (b.inicia(p.saida.c_str(), p.entrada.c_str()) != 0) Falha("Inicia_SPED failed");
    livro.Envia(b.linha, 0, livro.abertura);
    auto inicio = Relogio::now();
    livro.Envia(b.linha, livro.abertura, livro.size());
    double s = Segundos(Relogio::now() - inicio);
    b.finaliza();
    return s * 1e9 / static_cast<double>(livro.size() - livro.abertura);
}

// The floor's file is flushed once at the end, timed into `flush`: what making a book
// durable costs the system by itself.
double Piso(const Pastas& p, const std::vector<std::string_view>& linhas, std::vector<double>& flush) {
    std::string caminho = p.saida + "\\piso.txt";
    HANDLE h = ::CreateFileA(caminho.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, CompartilhaTudo,
                             nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) Falha("cannot open " + caminho);
    auto inicio = Relogio::now();
    for (std::string_view l : linhas) {
        DWORD escritos = 0;
        if (!::WriteFile(h, l.data(), static_cast<DWORD>(l.size()), &escritos, nullptr) ||
            escritos != l.size())
            Falha("short write on the floor file");
    }
    double s = Segundos(Relogio::now() - inicio);
    inicio = Relogio::now();
    if (!::FlushFileBuffers(h)) Falha("cannot flush " + caminho);
    flush.push_back(Segundos(Relogio::now() - inicio) * 1e9);
    ::CloseHandle(h);
    ::DeleteFileA(caminho.c_str());
    return s * 1e9 / static_cast<double>(linhas.size());
}

unsigned long Numero(const char* texto) {
    char* fim = nullptr;
    unsigned long v = std::strtoul(texto, &fim, 10);
    if (!fim || *fim || v == 0) Falha(std::string("invalid number: ") + texto);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long registros = 50000;
    int repeticoes = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view a = argv[i];
        if (a == "--registros") registros = Numero(argv[i + 1]);
        else if (a == "--repeticoes") repeticoes = static_cast<int>(Numero(argv[i + 1]));
        else Falha("unknown option: " + std::string(a));
    }
    if (registros < 100) Falha("--registros must be at least 100");

    const Biblioteca dll = CarregaDLL();
    const Biblioteca ligada;
    dll.tratador(&ContaMensagem);
    ligada.tratador(&ContaMensagem);
    const Livro livro(registros);
    const Pastas p = CriaPastas();

    TempoLivro(dll, p, livro);
    const std::string sped = Le(p.saida + "\\SPED.txt");
    const std::vector<std::string_view> linhas = LinhasDoLivro(sped);
    if (linhas.size() != livro.size()) Falha("SPED.txt does not hold one line per record");
    if (!Le(p.saida + "\\erro.txt").empty()) Falha("the book left lines in erro.txt");

    const Livro9 livro9(registros);
    const Pastas p9 = CriaPastas("ravelbook-bench9");
    TempoLivro9(dll, p9, livro9);
    const std::string sped9 = Le(p9.saida + "\\SPED.txt");
    std::vector<std::string_view> linhas9 = LinhasDoLivro(sped9);
    if (linhas9.size() != livro9.size()) Falha("the layout-9 SPED.txt does not hold one line per line sent");
    linhas9.erase(linhas9.begin(), linhas9.begin() + static_cast<std::ptrdiff_t>(livro9.abertura));
    if (!Le(p9.saida + "\\erro.txt").empty()) Falha("the layout-9 book left lines in erro.txt");

    auto& sistema = plataforma::Sistema();
    const auto mantido = sistema.acrescenta;
    std::vector<double> piso, viaDLL, ligadoAtual, ligadoAntigo, flush, fechamento, piso9, viaDLL9, flush9;
    for (int r = 0; r < repeticoes; ++r) {
        for (int k = 0; k < 6; ++k) {
            switch ((r + k) % 6) {
                case 4: piso9.push_back(Piso(p9, linhas9, flush9)); break;
                case 5: viaDLL9.push_back(TempoLivro9(dll, p9, livro9)); break;
                case 0: piso.push_back(Piso(p, linhas, flush)); break;
                case 1: viaDLL.push_back(TempoLivro(dll, p, livro, &fechamento)); break;
                case 2: ligadoAtual.push_back(TempoLivro(ligada, p, livro)); break;
                case 3:
                    sistema.acrescenta = AcrescentaAbreFecha;
                    ligadoAntigo.push_back(TempoLivro(ligada, p, livro));
                    sistema.acrescenta = mantido;
                    break;
            }
            if (k != 0 && Le(p.saida + "\\SPED.txt") != sped)
                Falha("the book changed between runs");
        }
    }
    Apaga(p);
    Apaga(p9);
    if (mensagens) Falha("the library showed messages");

    const double mPiso = Mediana(piso), mDLL = Mediana(viaDLL);
    const double mAtual = Mediana(ligadoAtual), mAntigo = Mediana(ligadoAntigo);
    std::printf("\nravelbook bench, Windows: %lu records per book, %d repetitions, medians\n",
                registros, repeticoes);
    std::printf("%-46s %12s %10s  %s\n", "measure", "value", "target", "");
    std::printf("%s\n", std::string(76, '-').c_str());
    std::printf("%-46s %9.0f ns\n", "floor: one WriteFile per line, open file", mPiso);
    std::printf("%-46s %9.0f ns\n", "book through Ravelbook.dll, per record", mDLL);
    std::printf("%-46s %9.0f ns\n", "book, core linked in, kept-open writer", mAtual);
    std::printf("%-46s %9.0f ns\n", "book, core linked in, open/append/close", mAntigo);
    std::printf("%-46s %9.0f us\n", "FlushFileBuffers of the floor's file, once", Mediana(flush) / 1e3);
    std::printf("%-46s %9.0f us\n", "Finaliza_SPED of the DLL book (log, flushes)", Mediana(fechamento) / 1e3);
    const bool piso3 = mDLL / mPiso <= 3.0, antigo10 = mAntigo / mDLL >= 10.0;
    std::printf("%-46s %11.2fx %10s  %s\n", "(1) DLL book / floor", mDLL / mPiso, "<= 3.00x",
                piso3 ? "PASS" : "FAIL");
    std::printf("%-46s %11.2fx %10s  %s\n", "(2) open/append/close / DLL book", mAntigo / mDLL,
                ">= 10.00x", antigo10 ? "PASS" : "FAIL");
    const double mPiso9 = Mediana(piso9), mDLL9 = Mediana(viaDLL9);
    std::printf("%-46s %9.0f ns\n", "layout 9: floor, one WriteFile per line", mPiso9);
    std::printf("%-46s %9.0f ns\n", "layout 9: RegistroLinha of the DLL, per line", mDLL9);
    const bool piso9ok = mDLL9 / mPiso9 <= 3.0;
    std::printf("%-46s %11.2fx %10s  %s\n", "(3) layout 9 DLL book / floor", mDLL9 / mPiso9, "<= 3.00x",
                piso9ok ? "PASS" : "FAIL");
    const bool passou = piso3 && antigo10 && piso9ok;
    std::printf("%s\n", passou ? "result: PASS" : "result: FAIL");
    return passou ? 0 : 1;
}
