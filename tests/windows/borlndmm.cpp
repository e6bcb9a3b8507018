// A stand-in for the host runtime's shared memory-manager module, borlndmm.dll, for the
// tests: the same module name and allocation routines, over a heap of its own, counting
// the blocks so that a test sees who allocates and who frees. A free of anything but a
// live block of this module is counted as foreign and refused, as the real one would
// fail it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "borlndmm.h"

namespace {

constexpr int32_t Capacidade = 65536;
void* vivos[Capacidade];
borlndmm::Contagem contagem;
void* ultimoLiberado = nullptr;

HANDLE Heap() {
    static HANDLE h = ::HeapCreate(0, 0, 0);
    return h;
}

int32_t Procura(const void* bloco) {
    for (int32_t i = 0; i < contagem.vivos; ++i)
        if (vivos[i] == bloco) return i;
    return -1;
}

void* Guarda(void* bloco) {
    if (!bloco) return nullptr;
    if (contagem.vivos == Capacidade) {
        ::HeapFree(Heap(), 0, bloco);
        return nullptr;
    }
    vivos[contagem.vivos++] = bloco;
    ++contagem.alocados;
    return bloco;
}

bool Retira(void* bloco) {
    int32_t i = Procura(bloco);
    if (i < 0) {
        ++contagem.estranhos;
        return false;
    }
    vivos[i] = vivos[--contagem.vivos];
    return true;
}

}  // namespace

extern "C" {

void* BORLNDMM_REGISTRO SysGetMem(intptr_t tamanho) {
    return tamanho > 0 ? Guarda(::HeapAlloc(Heap(), 0, static_cast<SIZE_T>(tamanho))) : nullptr;
}

void* BORLNDMM_REGISTRO SysAllocMem(intptr_t tamanho) {
    return tamanho > 0 ? Guarda(::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, static_cast<SIZE_T>(tamanho)))
                       : nullptr;
}

int32_t BORLNDMM_REGISTRO SysFreeMem(void* bloco) {
    if (!Retira(bloco)) return 1;
    ::HeapFree(Heap(), 0, bloco);
    ++contagem.liberados;
    ultimoLiberado = bloco;
    return 0;
}

void* BORLNDMM_REGISTRO SysReallocMem(void* bloco, intptr_t tamanho) {
    if (!Retira(bloco)) return nullptr;
    void* novo = ::HeapReAlloc(Heap(), 0, bloco, static_cast<SIZE_T>(tamanho));
    if (!novo) {
        vivos[contagem.vivos++] = bloco;
        return nullptr;
    }
    vivos[contagem.vivos++] = novo;
    return novo;
}

void LeContagem(borlndmm::Contagem* c) { *c = contagem; }
void* UltimoLiberado() { return ultimoLiberado; }
int32_t Pertence(const void* bloco) { return Procura(bloco) >= 0 ? 1 : 0; }

}  // extern "C"
