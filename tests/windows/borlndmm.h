// The stand-in for the host runtime's shared memory-manager module: what it counts, and
// the routines' types as a caller declares them (the runtime's register convention on
// 32-bit x86: arguments in EAX, EDX, ECX, result in EAX).
#pragma once

#include <cstdint>

#if defined(__i386__)
#define BORLNDMM_REGISTRO __attribute__((regparm(3)))
#else
#define BORLNDMM_REGISTRO
#endif

namespace borlndmm {

struct Contagem {
    int32_t alocados = 0;   // blocks handed out by SysGetMem / SysAllocMem
    int32_t liberados = 0;  // blocks taken back by SysFreeMem
    int32_t vivos = 0;      // handed out and not yet taken back
    int32_t estranhos = 0;  // frees of a pointer that is not a live block of this module
};

using SysGetMem = void*(BORLNDMM_REGISTRO*)(intptr_t tamanho);
using SysFreeMem = int32_t(BORLNDMM_REGISTRO*)(void* bloco);
using SysReallocMem = void*(BORLNDMM_REGISTRO*)(void* bloco, intptr_t tamanho);
using SysAllocMem = void*(BORLNDMM_REGISTRO*)(intptr_t tamanho);

// Extra exports of the stand-in, for the tests only (plain C convention).
using LeContagem = void (*)(Contagem* c);
using UltimoLiberado = void* (*)();
using Pertence = int32_t (*)(const void* bloco);  // 1 when the block is live here

}  // namespace borlndmm
