// This file contains the Windows side of the platform seam: Win32 files, the message box,
// the user's regional settings and the allocator that the library shares with its host.
#include "plataforma/plataforma.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <limits>
#include <string_view>

namespace plataforma {

const char SeparadorCaminho = '\\';

namespace {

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

void Fecha(ArquivoSaida& saida) {
    if (saida.handle != -1) ::CloseHandle(Handle(saida));
    saida = ArquivoSaida{};
}

// Opening the path for its attributes only is the cheap way to learn which file it names
// now; the share flags let it succeed whoever else has the file open.
bool CaminhoNomeia(const ArquivoSaida& saida, const char* caminho) {
    HANDLE h = ::CreateFileA(caminho, FILE_READ_ATTRIBUTES, CompartilhaTudo, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    uint64_t volume, indice;
    bool mesmo = Identidade(h, volume, indice) && volume == saida.dispositivo && indice == saida.no;
    ::CloseHandle(h);
    return mesmo;
}

// The open handle is reused only while the path still names the file it refers to; a
// file that the host deleted, renamed or replaced is opened again (and created anew).
bool Prepara(ArquivoSaida& saida, const char* caminho) {
    if (saida.handle != -1) {
        if (CaminhoNomeia(saida, caminho)) return true;
        Fecha(saida);
    }
    // Write access besides append, so that a failed write can be cut back.
    HANDLE h = ::CreateFileA(caminho, FILE_APPEND_DATA | FILE_WRITE_DATA | FILE_READ_ATTRIBUTES |
                                          SYNCHRONIZE,
                             CompartilhaTudo, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    uint64_t volume, indice;
    if (::GetFileType(h) != FILE_TYPE_DISK || !Identidade(h, volume, indice)) {
        ::CloseHandle(h);
        return false;
    }
    saida.handle = reinterpret_cast<intptr_t>(h);
    saida.dispositivo = volume;
    saida.no = indice;
    return true;
}

bool Acrescenta(ArquivoSaida& saida, const char* caminho, const char* dados, size_t n) {
    if (n > std::numeric_limits<DWORD>::max()) return false;
    if (!Prepara(saida, caminho)) return false;
    if (n == 0) return true;
    HANDLE h = Handle(saida);
    LARGE_INTEGER antes;
    if (!::SetFilePointerEx(h, LARGE_INTEGER{}, &antes, FILE_END)) {
        Fecha(saida);
        return false;
    }
    DWORD escritos = 0;
    if (::WriteFile(h, dados, static_cast<DWORD>(n), &escritos, nullptr) && escritos == n)
        return true;
    // A line is in the file whole or not at all: cut off what went out.
    if (::SetFilePointerEx(h, antes, nullptr, FILE_BEGIN)) ::SetEndOfFile(h);
    Fecha(saida);
    return false;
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

}  // namespace

Operacoes& Sistema() {
    static Operacoes tabela{DiretorioExiste, ArquivoExiste, EntradaExiste, ApagaArquivo, Acrescenta, Fecha,
                            LeArquivo,       Versao,        Mensagem,     RegionalUsuario,
                            AnoAtual,        AlocaTexto,    LiberaTexto};
    return tabela;
}

}  // namespace plataforma
