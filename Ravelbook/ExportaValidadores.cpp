// The exported validators and date helpers: the host checks its values with the same rules
// that the record functions apply.
#include "Ravelbook/Exporta.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/TextoContado.h"
#include "Unit_Validacao_SPED/Validadores.h"

using rb::Arg;
using rb::Protegido;

namespace {
// One text in, accepted or not; no exception reaches the host.
bool Valida(bool (*validador)(std::string_view), const char* texto) noexcept {
    return Protegido([&] { return validador(Arg(texto)); }, false);
}
}  // namespace

extern "C" {

RAVELBOOK_API bool RAVELBOOK_CALL vIND_DEC(const char* texto) { return Valida(rb::ValidaIND_DEC, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vIND_MOV(const char* texto) { return Valida(rb::ValidaIND_MOV, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vIND_SIT_ESP(const char* texto) {
    return Valida(rb::ValidaIND_SIT_ESP, texto);
}
RAVELBOOK_API bool RAVELBOOK_CALL vCOD_ENT_REF(const char* texto) {
    return Valida(rb::ValidaCOD_ENT_REF, texto);
}
RAVELBOOK_API bool RAVELBOOK_CALL vIND_ESC(const char* texto) { return Valida(rb::ValidaIND_ESC, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vCOD_NAT(const char* texto) { return Valida(rb::ValidaCOD_NAT, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vTIPO_ESC(const char* texto) { return Valida(rb::ValidaTIPO_ESC, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vIND_DAD(const char* texto) { return Valida(rb::ValidaIND_DAD, texto); }

RAVELBOOK_API bool RAVELBOOK_CALL vCNPJ(const char* texto) { return Valida(rb::ValidaCNPJ, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vCPF(const char* texto) { return Valida(rb::ValidaCPF, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vInscEst(const char* IE, const char* UF) {
    return Protegido([&] { return rb::ValidaInscEst(Arg(IE), Arg(UF)); }, false);
}
RAVELBOOK_API bool RAVELBOOK_CALL vUF(const char* texto) { return Valida(rb::ValidaUF, texto); }
RAVELBOOK_API bool RAVELBOOK_CALL vCod_Municipio(const char* texto) {
    return Valida(rb::ValidaCod_Municipio, texto);
}
RAVELBOOK_API bool RAVELBOOK_CALL vCOD_PAIS(const char* texto) { return Valida(rb::ValidaCOD_PAIS, texto); }

RAVELBOOK_API bool RAVELBOOK_CALL IsSPEDDate(const char* texto) { return Valida(rb::EhDataSPED, texto); }

RAVELBOOK_API double RAVELBOOK_CALL SPEDDateToDateTime(const char* texto) {
    return Protegido([&] { return rb::DataSPEDParaDateTime(Arg(texto)); }, 0.0);
}

// A blank or empty text is left in place, the host's own string untouched; anything else
// is replaced by a new string of the library (or by the empty text, null).
RAVELBOOK_API void RAVELBOOK_CALL ddmmaaaaToSPEDDate(char** texto) {
    if (!texto) return;
    Protegido([&] {
        std::string_view entrada = Arg(*texto);
        std::string data;
        rb::ConverteDataSPED(entrada, data);
        if (data == entrada && rb::Apara(entrada).empty()) return;
        rb::SubstituiTexto(texto, data);
    });
}

}  // extern "C"
