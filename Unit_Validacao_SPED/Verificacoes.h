// The checks that record descriptions combine into their own tests. Each adds its message
// to the record's errors when field i fails it; the message is followed by the field's
// formatted value unless it stands alone.
#pragma once

#include <string_view>

#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Validadores.h"

namespace rb::verifica {

using Validador = bool (*)(std::string_view);

// The validator must accept the formatted value.
inline void Valida(Registro& r, size_t i, Validador v, std::string_view mensagem) {
    if (!v(r.valor(i))) r.erro(mensagem, r.valor(i));
}

// Same, for an identifier that may be left empty: only a field that holds digits is tested.
inline void ValidaSePreenchido(Registro& r, size_t i, Validador v, std::string_view mensagem) {
    if (!r.texto(i).empty() && !v(r.valor(i))) r.erro(mensagem, r.valor(i));
}

inline void DataSPED(Registro& r, size_t i, std::string_view mensagem) {
    Valida(r, i, EhDataSPED, mensagem);
}

// An indicator: the field without its separator must be exactly one of the letters.
inline void Indicador(Registro& r, size_t i, std::string_view letras, std::string_view mensagem) {
    std::string_view t = r.texto(i);
    if (t.size() != 1 || letras.find(t[0]) == std::string_view::npos) r.erro(mensagem, r.valor(i));
}

// A mandatory text: blank after blanks are removed from both ends. The message stands alone.
inline void Preenchido(Registro& r, size_t i, std::string_view mensagem) {
    if (AparaBrancos(r.texto(i)).empty()) r.erro(mensagem);
}

}  // namespace rb::verifica
