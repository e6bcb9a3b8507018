// The one export of layout 9: a line of the book in its own shape, any record.
#include "Ravelbook/Exporta.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/Linha9.h"

extern "C" {

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroLinha(const char* LINHA) {
    return rb::Protegido([&] { return rb::ExecutaLinha(rb::Arg(LINHA)); }, int32_t{-1});
}

}  // extern "C"
