// This file contains the POSIX side's allocator of the counted strings handed to the host:
// the C heap, which the host releases through LiberaTexto.
#include <cstdlib>

#include "plataforma/posix/interno.h"

namespace plataforma::posix {

void* AlocaTexto(size_t bytes) { return std::malloc(bytes); }
void LiberaTexto(void* bloco) { std::free(bloco); }

}  // namespace plataforma::posix
