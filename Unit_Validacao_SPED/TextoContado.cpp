// Counted strings through the allocator that library and host share.
#include "Unit_Validacao_SPED/TextoContado.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "plataforma/plataforma.h"

namespace rb {

// The host holds only a pointer to the characters, so creation returns the address 8 bytes into
// the block and release steps 8 back to reach the count and free the block. SubstituiTexto joins
// both for a host variable.
char* NovoTextoContado(std::string_view texto) {
    if (texto.empty()) return nullptr;
    if (texto.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 16)
        throw std::bad_alloc();
    // Eight bytes of header plus one for the NUL: "abc" takes 12, with its characters from byte 8.
    auto* bloco = static_cast<char*>(plataforma::Sistema().alocaTexto(texto.size() + 9));
    if (!bloco) throw std::bad_alloc();
    int32_t contagem = 1;
    auto tamanho = static_cast<int32_t>(texto.size());
    std::memcpy(bloco, &contagem, 4);
    std::memcpy(bloco + 4, &tamanho, 4);
    std::memcpy(bloco + 8, texto.data(), texto.size());
    bloco[8 + texto.size()] = '\0';
    return bloco + 8;
}

void LiberaTextoContado(char* texto) {
    if (!texto) return;
    int32_t contagem;
    std::memcpy(&contagem, texto - 8, 4);
    if (contagem < 1) return;
    --contagem;
    if (contagem == 0)
        plataforma::Sistema().liberaTexto(texto - 8);
    else
        std::memcpy(texto - 8, &contagem, 4);
}

void SubstituiTexto(char** variavel, std::string_view novo) {
    if (!variavel) return;
    // If this throws, the variable still holds its old text.
    char* feito = NovoTextoContado(novo);  // before the release: `novo` may point into it
    LiberaTextoContado(*variavel);
    *variavel = feito;
}

}  // namespace rb
