// This file contains the Windows side of the platform seam: Win32 files, the message box,
// the user's regional settings and the allocator that the library shares with its host.
#include "plataforma/plataforma.h"
#include "plataforma/Reescrita.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace plataforma {

const char SeparadorCaminho = '\\';

// A recursive lock from a slim reader/writer lock, which needs no initialisation at load
// (the MinGW runtime of the 32-bit build has no std::recursive_mutex). Only the thread that
// holds the lock writes `dono` and `profundidade`; another thread may read `dono` at any
// time and never sees its own id there.
namespace {
SRWLOCK trava = SRWLOCK_INIT;
std::atomic<DWORD> dono{0};
unsigned profundidade = 0;
}  // namespace

void Tranca() {
    const DWORD eu = ::GetCurrentThreadId();
    if (dono.load(std::memory_order_relaxed) == eu) {
        ++profundidade;
        return;
    }
    ::AcquireSRWLockExclusive(&trava);
    dono.store(eu, std::memory_order_relaxed);
    profundidade = 1;
}

void Destranca() {
    if (--profundidade > 0) return;
    dono.store(0, std::memory_order_relaxed);
    ::ReleaseSRWLockExclusive(&trava);
}

namespace {

// A volume flag of recent systems that older headers lack.
#ifndef FILE_SUPPORTS_POSIX_UNLINK_RENAME
#define FILE_SUPPORTS_POSIX_UNLINK_RENAME 0x00000400
#endif

constexpr DWORD CompartilhaTudo = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool DiretorioExiste(const char* caminho) {
    DWORD a = ::GetFileAttributesA(caminho);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ArquivoExiste(const char* caminho) {
    DWORD a = ::GetFileAttributesA(caminho);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool EntradaExiste(const char* caminho) {
    return ::GetFileAttributesA(caminho) != INVALID_FILE_ATTRIBUTES;
}

// A file that another process still holds open may linger as "delete pending", its name
// taken until the last handle goes: that counts as not gone.
bool ApagaArquivo(const char* caminho) {
    ::DeleteFileA(caminho);
    if (::GetFileAttributesA(caminho) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD erro = ::GetLastError();
    return erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND;
}

// Which file a handle refers to: the volume and the file's index on it.
bool Identidade(HANDLE h, uint64_t& volume, uint64_t& indice) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) return false;
    volume = info.dwVolumeSerialNumber;
    indice = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
}

HANDLE Handle(const ArquivoSaida& saida) { return reinterpret_cast<HANDLE>(saida.handle); }

// The full path that `caminho` names now (a relative path follows the current folder);
// false when the system cannot tell. The buffer is kept between calls.
bool CaminhoCompleto(const char* caminho, std::string& completo) {
    if (completo.size() < MAX_PATH) completo.resize(MAX_PATH);
    DWORD n = ::GetFullPathNameA(caminho, static_cast<DWORD>(completo.size()), completo.data(), nullptr);
    if (n >= completo.size()) {  // too small: n is the size needed, the NUL included
        completo.resize(n);
        n = ::GetFullPathNameA(caminho, n, completo.data(), nullptr);
        if (n >= completo.size()) return false;
    }
    completo.resize(n);
    return n != 0;
}

bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the root of a full path, the trailing backslash included: "C:\",
// "\\server\share\", "\\?\C:\", "\\?\UNC\server\share\". Nothing above it can be renamed.
// 0 for a form not known here. `rede` tells a share of a server.
size_t Raiz(std::string_view c, bool& rede) {
    rede = false;
    size_t i = 0;
    if (c.size() >= 4 && c[0] == '\\' && c[1] == '\\' && (c[2] == '?' || c[2] == '.') && c[3] == '\\') {
        i = 4;
        if (c.size() >= i + 4 && (c[i] == 'U' || c[i] == 'u') && (c[i + 1] == 'N' || c[i + 1] == 'n') &&
            (c[i + 2] == 'C' || c[i + 2] == 'c') && c[i + 3] == '\\') {
            i += 4;
        } else {
            // A drive ("C:") or a volume name: one component.
            size_t fim = c.find('\\', i);
            return fim == std::string_view::npos || fim == i ? 0 : fim + 1;
        }
    } else if (c.size() >= 3 && Letra(c[0]) && c[1] == ':' && c[2] == '\\') {
        return 3;
    } else if (c.size() >= 2 && c[0] == '\\' && c[1] == '\\') {
        i = 2;
    } else {
        return 0;
    }
    // Server and share.
    rede = true;
    size_t servidor = c.find('\\', i);
    if (servidor == std::string_view::npos || servidor == i) return 0;
    size_t compartilhamento = c.find('\\', servidor + 1);
    if (compartilhamento == std::string_view::npos || compartilhamento == servidor + 1) return 0;
    return compartilhamento + 1;
}

}  // namespace

// Which file the path of an output file names is learnt by opening the path, and an open is
// what costs: an antivirus filter inspects every one, and under Wine it is a round trip to
// its server. So the folders of the path are watched instead, and the path is opened only
// once a watch has fired. The output folder's watch fires when a name in it appears, goes
// or changes (the file deleted, renamed or replaced). A folder does not report its own
// rename or removal, its parent does, so each folder above it up to the root is watched
// for its subfolders' names: any folder of the path renamed, removed or replaced fires the
// watch of the folder holding it.
//
// Each watch is a change request left pending on the folder; the system completes it by
// writing its status into the request's OVERLAPPED, so a look at all the watches is a few
// reads of memory and no call at all. Requests complete in the thread that made them (a
// host thread that ends takes its requests with it: they complete as cancelled, which
// counts as a change). Windows has completed them when the change that fires them returns;
// Wine completes them a moment later, at the requesting thread's next wait at the latest,
// so under Wine a change made just before a call may be seen one call late. A relative path also depends on the current folder, which is
// compared through the full path at every write.
constexpr DWORD MaxPastas = 64;

// One watched folder: its handle, the pending request and where the system puts the
// names that changed (not read: any change leads to the full check).
struct Pasta {
    HANDLE h = INVALID_HANDLE_VALUE;
    OVERLAPPED pedido{};
    alignas(DWORD) char mudancas[256];
};

struct Vigia {
    std::string dado;     // the path as the library gave it
    bool relativo = false;  // it depends on the current folder
    std::string caminho;  // the full path the file was opened at
    std::string agora;    // the full path now (a buffer kept between calls)
    Pasta pastas[MaxPastas];  // [0] the root ... [n - 1] the output folder
    DWORD n = 0;
    bool falhou = false;  // no watch could be made: every write opens the path
    // The volume cannot take a name away from a file that is still open (a delete leaves
    // it "delete pending", no watch fires): the open file is asked at every write.
    bool perguntaSempre = false;
};

namespace {

// A path that names the same thing from any current folder: "C:\..." or "\\...".
bool Absoluto(const char* c) {
    auto barra = [](char x) { return x == '\\' || x == '/'; };
    return (Letra(c[0]) && c[1] == ':' && barra(c[2])) || (barra(c[0]) && barra(c[1]));
}

// Read through volatile: the system writes the status while the library runs.
bool Pendente(const Pasta& p) {
    return *static_cast<const volatile ULONG_PTR*>(&p.pedido.Internal) == STATUS_PENDING;
}

bool Pede(Pasta& p, DWORD filtro) {
    p.pedido = OVERLAPPED{};
    if (::ReadDirectoryChangesW(p.h, p.mudancas, sizeof p.mudancas, FALSE, filtro, nullptr,
                                &p.pedido, nullptr))
        return true;
    p.pedido.Internal = 0;  // refused at once: nothing pending
    return false;
}

// A pending request writes into the entry until it completes: it is cancelled and waited
// for before the handle goes.
void Solta(Pasta& p) {
    if (p.h == INVALID_HANDLE_VALUE) return;
    if (Pendente(p)) {
        ::CancelIoEx(p.h, &p.pedido);
        DWORD n;
        ::GetOverlappedResult(p.h, &p.pedido, &n, TRUE);
    }
    ::CloseHandle(p.h);
    p.h = INVALID_HANDLE_VALUE;
}

// The output folder reports its files' and folders' names, the folders above it their
// subfolders' names.
DWORD Filtro(DWORD k, DWORD niveis) {
    return k + 1 == niveis ? FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME
                           : FILE_NOTIFY_CHANGE_DIR_NAME;
}

// Closes the watches from level `desde` down.
void Desarma(Vigia& v, DWORD desde = 0) {
    for (; v.n > desde; --v.n) Solta(v.pastas[v.n - 1]);
}

// The number of folders of the path, each one ending at fim[k]: the root, then the path
// before each backslash that follows it, the last one ending the output folder. 0 when the
// path has a form not known here or too many folders to watch.
DWORD Niveis(const std::string& c, size_t (&fim)[MaxPastas], bool& rede) {
    DWORD niveis = 0;
    if ((fim[niveis++] = Raiz(c, rede)) == 0) return 0;
    for (size_t b = c.find('\\', fim[0]); b != std::string::npos; b = c.find('\\', b + 1)) {
        if (c[b - 1] == '\\') continue;  // an empty component
        if (niveis == MaxPastas) return 0;
        fim[niveis++] = b;
    }
    return niveis;
}

// Makes the watches from the folder of level `desde` down to the output folder; when one
// cannot be made (a folder gone, a file system without notifications, too deep a path),
// there are none, and every write opens the path as if a watch had fired. A network
// folder is not watched: the server reports a change when it gets round to it, possibly
// after the host's next call, which would then write into the file it has just moved away.
void Arma(Vigia& v, DWORD desde) {
    Desarma(v, desde);
    size_t fim[MaxPastas];
    bool rede;
    const DWORD niveis = Niveis(v.caminho, fim, rede);
    bool ok = niveis != 0;
    if (ok && desde == 0)
        ok = !rede && ::GetDriveTypeA(std::string(v.caminho, 0, fim[0]).c_str()) != DRIVE_REMOTE;
    std::string pasta;
    for (DWORD k = desde; ok && k < niveis; ++k) {
        pasta.assign(v.caminho, 0, fim[k]);
        Pasta& p = v.pastas[k];
        p.h = ::CreateFileA(pasta.c_str(), FILE_LIST_DIRECTORY, CompartilhaTudo, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        ok = p.h != INVALID_HANDLE_VALUE;
        if (ok) ++v.n;
        ok = ok && Pede(p, Filtro(k, niveis));
    }
    if (!ok) Desarma(v);
    v.falhou = !ok;
}

// Whether no watched name has changed since the last look. A watch that has fired is
// renewed before the caller opens the path, so that a change made after that look fires it
// anew. The folders below a folder whose subfolders changed may be other folders now: their
// watches are made again, on what the path names now.
bool NadaMudou(Vigia& v) {
    if (v.falhou) return false;
    if (v.n == 0) {
        Arma(v, 0);
        return false;
    }
    for (DWORD k = 0; k < v.n; ++k) {
        if (Pendente(v.pastas[k])) continue;
        // The highest folder whose watch fired: the same folder asked again, the ones
        // below it made anew.
        const DWORD niveis = v.n;
        Arma(v, Pede(v.pastas[k], Filtro(k, niveis)) ? k + 1 : k);
        return false;
    }
    return true;
}

void FechaArquivo(ArquivoSaida& saida) {
    if (saida.handle != -1) ::CloseHandle(Handle(saida));
    saida.handle = -1;
    saida.dispositivo = saida.no = 0;
}

void Fecha(ArquivoSaida& saida) {
    FechaArquivo(saida);
    if (saida.vigia) {
        Desarma(*saida.vigia);
        delete saida.vigia;
    }
    saida = ArquivoSaida{};
}

// Opening the path for its attributes only is the cheap way to learn which file it names
// now; the share flags let it succeed whoever else has the file open. A file deleted while
// held (its name kept until the last handle goes) cannot be opened: it is not named.
bool CaminhoNomeia(const ArquivoSaida& saida, const char* caminho) {
    HANDLE h = ::CreateFileA(caminho, FILE_READ_ATTRIBUTES, CompartilhaTudo, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    uint64_t volume, indice;
    bool mesmo = Identidade(h, volume, indice) && volume == saida.dispositivo && indice == saida.no;
    ::CloseHandle(h);
    return mesmo;
}

// Whether the open file still has a name. A file deleted while held may keep its name,
// "delete pending", until its last handle goes, and only then does its folder's watch
// fire: the file itself tells that it is going.
bool Vivo(HANDLE h) {
    FILE_STANDARD_INFO info;
    return ::GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info) &&
           !info.DeletePending && info.NumberOfLinks != 0;
}

// Whether the open file is still the one the path names. In the steady state: a look at
// the watches in memory, and nothing else on a volume that takes the name of a deleted file
// away at once.
bool Confere(ArquivoSaida& saida, const char* caminho) {
    Vigia& v = *saida.vigia;
    if (v.dado != caminho) return false;
    if (v.relativo && !(CaminhoCompleto(caminho, v.agora) && v.agora == v.caminho)) return false;
    if (v.perguntaSempre && !Vivo(Handle(saida))) return false;
    return NadaMudou(v) || (Vivo(Handle(saida)) && CaminhoNomeia(saida, caminho));
}

// Whether a delete on the volume takes the name away at once, even from a file that is
// held open (and so fires the folder's watch).
bool ApagaNaHora(HANDLE h) {
    DWORD opcoes = 0;
    return ::GetVolumeInformationByHandleW(h, nullptr, 0, nullptr, nullptr, &opcoes, nullptr, 0) &&
           (opcoes & FILE_SUPPORTS_POSIX_UNLINK_RENAME);
}

// The open handle is reused only while the path still names the file it refers to; a
// file that the host deleted, renamed or replaced is opened again (and created anew).
// A file found gone takes its watches with it: a folder removed while watched lingers,
// its name taken, until its last handle is closed.
bool Prepara(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle != -1) {
        if (Confere(saida, caminho)) return true;
        FechaArquivo(saida);
        Desarma(*saida.vigia);
    }
    if (!saida.vigia) {
        saida.vigia = new (std::nothrow) Vigia;
        if (!saida.vigia) return false;
    }
    Vigia& v = *saida.vigia;
    v.dado = caminho;
    v.relativo = !Absoluto(caminho);
    if (!CaminhoCompleto(caminho, v.caminho)) return false;
    v.falhou = false;  // the watches are made at the next write
    // Append access only: every write goes at the end of the file as it is then, lines the
    // host appended included, with no call to find the end.
    HANDLE h = ::CreateFileA(caminho, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                             CompartilhaTudo, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    uint64_t volume, indice;
    if (::GetFileType(h) != FILE_TYPE_DISK || !Identidade(h, volume, indice)) {
        ::CloseHandle(h);
        return false;
    }
    v.perguntaSempre = !ApagaNaHora(h);
    saida.handle = reinterpret_cast<intptr_t>(h);
    saida.dispositivo = volume;
    saida.no = indice;
    return true;
}

// A line is in the file whole or not at all: the `escritos` bytes that went out are cut
// off the end again, through a second handle with the write access that an append-only
// handle lacks.
void CorteFinal(HANDLE h, DWORD escritos) {
    HANDLE w = ::ReOpenFile(h, FILE_WRITE_DATA | FILE_READ_ATTRIBUTES, CompartilhaTudo, 0);
    if (w == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER tamanho;
    if (::GetFileSizeEx(w, &tamanho) && tamanho.QuadPart >= escritos) {
        tamanho.QuadPart -= escritos;
        if (::SetFilePointerEx(w, tamanho, nullptr, FILE_BEGIN)) ::SetEndOfFile(w);
    }
    ::CloseHandle(w);
}

bool Acrescenta(ArquivoSaida& saida, const char* caminho, const char* dados, size_t n) {
    if (n > std::numeric_limits<DWORD>::max()) return false;
    if (!Prepara(saida, caminho)) return false;
    if (n == 0) return true;
    HANDLE h = Handle(saida);
    DWORD escritos = 0;
    if (::WriteFile(h, dados, static_cast<DWORD>(n), &escritos, nullptr) && escritos == n)
        return true;
    if (escritos > 0) CorteFinal(h, escritos);
    Fecha(saida);
    return false;
}

// The file's data and its size reach the disk; the file system journals the entry in its
// folder and commits it with them. A file never opened here has nothing to flush.
bool Duravel(ArquivoSaida& saida, const char*) {
    return saida.handle == -1 || ::FlushFileBuffers(Handle(saida));
}

bool LeArquivo(const char* caminho, std::string& conteudo) {
    conteudo.clear();
    HANDLE h = ::CreateFileA(caminho, GENERIC_READ, CompartilhaTudo, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    char bloco[65536];
    bool ok;
    for (;;) {
        DWORD lidos = 0;
        ok = ::ReadFile(h, bloco, sizeof bloco, &lidos, nullptr);
        if (!ok || lidos == 0) break;
        conteudo.append(bloco, lidos);
    }
    ::CloseHandle(h);
    return ok;
}

bool Versao(const char* caminho, VersaoArquivo& v) {
    // Backup semantics let a directory be opened too, as the POSIX side's stat does.
    HANDLE h = ::CreateFileA(caminho, FILE_READ_ATTRIBUTES, CompartilhaTudo, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!ok) return false;
    v.dispositivo = info.dwVolumeSerialNumber;
    v.no = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    v.tamanho = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    uint64_t escrita = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                       info.ftLastWriteTime.dwLowDateTime;
    v.modificacao = static_cast<int64_t>(escrita) * 100;  // 100-nanosecond ticks
    return true;
}

// The version is asked at every look-up of a reference file.
bool Inalterado(ArquivoSaida&, const char*) { return false; }

// Modal for the whole calling thread's windows, with the OK button only.
void Mensagem(const char* texto) {
    ::MessageBoxA(nullptr, texto, "Ravelbook", MB_OK | MB_TASKMODAL);
}

// One value of the user's locale; empty when the system has none.
std::string Local(LCTYPE tipo) {
    char buf[100];
    int n = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, tipo, buf, sizeof buf);
    return n > 1 ? std::string(buf, static_cast<size_t>(n - 1)) : std::string();
}

// The order of day, month and year is the order of their letters in the short date
// format ("dd/MM/yyyy"); without a usable format, the locale's order code. A separator
// the system leaves empty keeps the Brazilian one.
Regional RegionalUsuario() {
    Regional r;
    const std::string formato = Local(LOCALE_SSHORTDATE);
    char ordem[3] = {};
    size_t achados = 0;
    bool literal = false;  // text between single quotes is not a pattern
    for (char c : formato) {
        if (c == '\'') literal = !literal;
        if (literal || achados == 3) continue;
        char parte = c == 'd' ? 'D' : c == 'M' ? 'M' : c == 'y' ? 'Y' : '\0';
        if (parte && std::string_view(ordem, achados).find(parte) == std::string_view::npos)
            ordem[achados++] = parte;
    }
    if (achados == 3) {
        for (int i = 0; i < 3; ++i) r.ordem[i] = ordem[i];
    } else {
        const std::string codigo = Local(LOCALE_IDATE);
        static const char ordens[3][3] = {{'M', 'D', 'Y'}, {'D', 'M', 'Y'}, {'Y', 'M', 'D'}};
        if (codigo.size() == 1 && codigo[0] >= '0' && codigo[0] <= '2')
            for (int i = 0; i < 3; ++i) r.ordem[i] = ordens[codigo[0] - '0'][i];
    }
    if (std::string s = Local(LOCALE_SDATE); !s.empty()) r.separadorData = s[0];
    if (std::string s = Local(LOCALE_SDECIMAL); !s.empty()) r.separadorDecimal = s[0];
    if (std::string s = Local(LOCALE_STHOUSAND); !s.empty()) r.separadorMilhar = s[0];
    return r;
}

int AnoAtual() {
    SYSTEMTIME agora;
    ::GetLocalTime(&agora);
    return agora.wYear;
}

// A host that shares its memory manager has the runtime's memory-manager module loaded;
// the blocks handed to it must come from there, so that it can free them and so that its
// own strings can be freed here. The module is looked up at every call (never loaded
// here): the library may have been loaded before it. Its routines take their arguments
// in registers (EAX, EDX, ECX) on 32-bit x86.
#if defined(__i386__)
#define RAVELBOOK_REGISTRO __attribute__((regparm(3)))
#else
#define RAVELBOOK_REGISTRO
#endif
using SysGetMem = void*(RAVELBOOK_REGISTRO*)(intptr_t tamanho);
using SysFreeMem = int(RAVELBOOK_REGISTRO*)(void* bloco);

struct Compartilhado {
    SysGetMem aloca = nullptr;
    SysFreeMem libera = nullptr;
};

Compartilhado GerenciadorDoHost() {
    Compartilhado g;
    HMODULE m = ::GetModuleHandleA("borlndmm.dll");
    if (!m) return g;
    g.aloca = reinterpret_cast<SysGetMem>(
        reinterpret_cast<void*>(::GetProcAddress(m, "@Borlndmm@SysGetMem$qqri")));
    g.libera = reinterpret_cast<SysFreeMem>(
        reinterpret_cast<void*>(::GetProcAddress(m, "@Borlndmm@SysFreeMem$qqrpv")));
    if (!g.aloca || !g.libera) g = Compartilhado{};
    return g;
}

// Without a shared manager, every module of the process can reach the process heap.
void* AlocaTexto(size_t bytes) {
    if (bytes > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
    if (Compartilhado g = GerenciadorDoHost(); g.aloca) return g.aloca(static_cast<intptr_t>(bytes));
    return ::HeapAlloc(::GetProcessHeap(), 0, bytes);
}

void LiberaTexto(void* bloco) {
    if (Compartilhado g = GerenciadorDoHost(); g.libera)
        g.libera(bloco);
    else
        ::HeapFree(::GetProcessHeap(), 0, bloco);
}

// ---- Filling in lines written earlier ------------------------------------------------

// The file that `saida` holds, opened again for reading through the path (the kept-open
// handle may only write); INVALID_HANDLE_VALUE with `outro` set when the path names another
// file or none.
HANDLE AbreMesmo(const ArquivoSaida& saida, const char* caminho, bool& outro) {
    outro = true;
    if (saida.handle == -1) return INVALID_HANDLE_VALUE;
    HANDLE h = ::CreateFileA(caminho, GENERIC_READ, CompartilhaTudo, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD erro = ::GetLastError();
        outro = erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND;
        return h;
    }
    uint64_t volume, indice;
    outro = false;
    if (!Identidade(h, volume, indice)) {
        ::CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    if (::GetFileType(h) != FILE_TYPE_DISK || volume != saida.dispositivo || indice != saida.no) {
        ::CloseHandle(h);
        outro = true;
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Reads up to n bytes at `inicio`; `lidos` is 0 at the end of the file.
bool LeEm(HANDLE h, char* destino, DWORD n, uint64_t inicio, DWORD& lidos) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(inicio);
    o.OffsetHigh = static_cast<DWORD>(inicio >> 32);
    lidos = 0;
    return ::ReadFile(h, destino, n, &lidos, &o) || ::GetLastError() == ERROR_HANDLE_EOF;
}

bool EscreveTudo(HANDLE h, const char* dados, size_t n) {
    while (n > 0) {
        const DWORD parte = static_cast<DWORD>(std::min<size_t>(n, 1u << 20));
        DWORD escritos = 0;
        if (!::WriteFile(h, dados, parte, &escritos, nullptr) || escritos == 0) return false;
        dados += escritos;
        n -= escritos;
    }
    return true;
}

Leitura LeAberto(const ArquivoSaida& saida, const char* caminho, uint64_t inicio, size_t n,
                 std::string& destino) {
    bool outro;
    HANDLE h = AbreMesmo(saida, caminho, outro);
    if (h == INVALID_HANDLE_VALUE) return outro ? Leitura::OutroArquivo : Leitura::Falha;
    destino.resize(n);
    size_t feitos = 0;
    Leitura r = Leitura::Lida;
    while (feitos < n) {
        DWORD lidos;
        const DWORD quer = static_cast<DWORD>(std::min<size_t>(n - feitos, 1u << 20));
        if (!LeEm(h, destino.data() + feitos, quer, inicio + feitos, lidos) || lidos == 0) {
            r = lidos == 0 && ::GetLastError() == ERROR_HANDLE_EOF ? Leitura::OutroArquivo
                                                                    : Leitura::Falha;
            break;
        }
        feitos += lidos;
    }
    ::CloseHandle(h);
    return r;
}

// Whether the file goes when its last handle is closed: a mark that the system keeps with
// the file and carries out whatever ends the process, TerminateProcess included.
bool ApagaAoFechar(HANDLE h, bool apaga) {
    FILE_DISPOSITION_INFO d{};
    d.DeleteFile = apaga;
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d);
}

// A new file beside the path under the first of the rewrite's names that no other holds,
// marked to go with its handle until its content is complete. Where the mark cannot be
// set, a leftover is still removed by the next Inicia_SPED.
HANDLE CriaNovo(const char* caminho, std::string& nome) {
    for (int i = 0; i < NomesNovos; ++i) {
        nome = NomeNovo(caminho, i);
        HANDLE h = ::CreateFileA(nome.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            (void)ApagaAoFechar(h, true);
            return h;
        }
        const DWORD erro = ::GetLastError();
        if (erro != ERROR_FILE_EXISTS && erro != ERROR_ALREADY_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

bool Copia(HANDLE origem, HANDLE novo, std::span<const Insercao> insercoes, std::string_view fim) {
    static char bloco[65536];  // the export lock makes this the only copy at a time
    return CopiaComInsercoes(
        [&](char* destino, size_t n, uint64_t inicio) -> int64_t {
            DWORD lidos;
            if (!LeEm(origem, destino, static_cast<DWORD>(n), inicio, lidos)) return -1;
            return lidos;
        },
        [&](const char* dados, size_t n) { return EscreveTudo(novo, dados, n); }, bloco, insercoes,
        fim);
}

// The new file is whole on disk before it takes the name. The kept-open handle is let go
// first: a file held open cannot be replaced.
bool Substitui(ArquivoSaida& saida, const char* caminho, std::span<const Insercao> insercoes,
               std::string_view fim) {
    bool outro;
    HANDLE origem = AbreMesmo(saida, caminho, outro);
    if (origem == INVALID_HANDLE_VALUE) return false;
    std::string nome;
    HANDLE novo = CriaNovo(caminho, nome);
    if (novo == INVALID_HANDLE_VALUE) {
        ::CloseHandle(origem);
        return false;
    }
    // The mark comes off once the content is complete: a process that ends during the
    // copy leaves no file behind; one that ends between here and the rename leaves the
    // file under its temporary name, which the next run's start removes.
    bool ok = Copia(origem, novo, insercoes, fim) && ApagaAoFechar(novo, false) &&
              ::FlushFileBuffers(novo);
    ::CloseHandle(origem);
    if (!::CloseHandle(novo)) ok = false;
    if (ok) {
        Fecha(saida);
        ok = ::MoveFileExA(nome.c_str(), caminho, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) ::DeleteFileA(nome.c_str());
    // The writer goes on with the file at the path, the new one or, after a failure, the
    // old one; should it not open now, the next write opens the path again.
    if (saida.handle == -1) (void)Prepara(saida, caminho);
    return ok;
}

// Only files under the rewrite's own names: a folder or a link under such a name is the
// host's.
void ApagaSobras(const char* caminho) {
    for (int i = 0; i < NomesNovos; ++i) {
        const std::string nome = NomeNovo(caminho, i);
        const DWORD a = ::GetFileAttributesA(nome.c_str());
        if (a != INVALID_FILE_ATTRIBUTES &&
            !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            ::DeleteFileA(nome.c_str());
    }
}

}  // namespace

Operacoes& Sistema() {
    static Operacoes tabela{DiretorioExiste, ArquivoExiste, EntradaExiste, ApagaArquivo, Acrescenta,
                            Fecha,           Duravel,       LeArquivo,     Versao,       Inalterado,
                            Mensagem,        RegionalUsuario, AnoAtual,    AlocaTexto,   LiberaTexto,
                            LeAberto,        Substitui,     ApagaSobras};
    return tabela;
}

}  // namespace plataforma
