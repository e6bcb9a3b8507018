// The command-line program's one table of record types: for each code, the export that
// writes it, the names of its parameters in parameter order and what the library adds to
// the line on its own. Everything the program knows about a record comes from here: how
// many fields a script line must carry, which fields are dates (the parameters named
// DT_*), where a named field sits in a line of SPED.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace cli {

enum class Forma : uint8_t {
    Campos,     // one text per parameter, separated by "|"
    Calculado,  // no parameter: the library computes the line (0990, I990, J990, 9900, 9990, 9999)
    Bruto,      // one text, the rest of the line exactly as it stands (I550, I555)
};

// Calls the export with one text per parameter.
using Chamada = int32_t (*)(const char* const* argumentos);

struct Registro {
    std::string_view codigo;
    Chamada chama;
    std::span<const std::string_view> parametros;
    Forma forma = Forma::Campos;
    std::string_view literal;     // field the library writes right after the code
    std::string_view marcaFinal;  // field the library writes after the host's fields

    size_t aridade() const { return parametros.size(); }
    // Dates travel as DD/MM/AAAA to the export and as DDMMAAAA in the file.
    bool ehData(size_t i) const { return parametros[i].starts_with("DT_"); }
    // Index of the named parameter; aridade() when the record has none of that name.
    size_t posicao(std::string_view nome) const;
    // Index, among the fields of a line of SPED.txt after the code, of parameter i.
    size_t campoNaLinha(size_t i) const { return i + (literal.empty() ? 0 : 1); }
};

// The layout's record types in layout order.
std::span<const Registro> Registros();
// Null for a code outside the table.
const Registro* ProcuraRegistro(std::string_view codigo);

}  // namespace cli
