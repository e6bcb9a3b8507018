// Counted strings handed to and taken from the host: reference count at p-8, length at
// p-4, the characters at p and a NUL after them; -1 as count marks a constant.
#pragma once

#include <string_view>

namespace rb {

// A new counted string with reference count 1; a null pointer for the empty text. Throws
// std::bad_alloc when the allocator refuses.
char* NovoTextoContado(std::string_view texto);
// Releases one reference: a positive count is decremented and the block freed at zero; a
// null pointer, a constant (-1) or another count below one is left alone.
void LiberaTextoContado(char* texto);
// Stores `novo` in the host's variable, releasing what it held.
void SubstituiTexto(char** variavel, std::string_view novo);

}  // namespace rb
