// The record table of the command-line program, from the layout's data. The arity of each
// entry is the export's own: the build fails when the data's parameter list and the
// declaration in ravelbook.h part.
#include "cli/Registros.h"

#include "cli/Chamada.h"
#include "cli/leiaute1.h"

namespace cli {
namespace {

using chamada::Aridade;
using chamada::Chama;

// Builds the fixed table of record types and looks codes up in it. Define and Calculado each make
// one entry at compile time from an export, tying its parameter names to the function that calls
// it. Registros hands out the whole table and ProcuraRegistro a pointer to one entry; callers then
// use posicao to turn a parameter name into its index. Nothing changes after the build, so entries
// may be kept by pointer for the life of the program.
template <auto F, size_t N>
constexpr Registro Define(std::string_view codigo, const std::string_view (&parametros)[N],
                          Forma forma = Forma::Campos, std::string_view literal = {},
                          std::string_view marcaFinal = {}) {
    // N is deduced from the length of the name array, so a name added or forgotten there no longer
    // matches the export and the build stops.
    static_assert(Aridade(F) == N, "parameter list differs from the export's");
    // Chama<F> gives each export, whatever its number of parameters, the one signature that the
    // table stores. The entry keeps a view of the name array and not a copy, so the array must
    // live as long as the table.
    return Registro{codigo, &Chama<F>, parametros, forma, literal, marcaFinal};
}

template <auto F>
constexpr Registro Calculado(std::string_view codigo) {
    static_assert(Aridade(F) == 0, "a computed record takes no parameter");
    return Registro{codigo, &Chama<F>, {}, Forma::Calculado, {}, {}};
}

// The table comes from the layout's data (cli/leiaute1.h, generated); the compiler holds
// each parameter list to its export's type.
#define RB_CAMPOS(F, codigo, parametros, forma, literal, marcaFinal) \
    Define<F>(codigo, leiaute1::parametros, Forma::forma, literal, marcaFinal),
#define RB_CALCULADO(F, codigo) Calculado<F>(codigo),
constexpr Registro Tabela[] = {RAVELBOOK_LEIAUTE1_REGISTROS(RB_CAMPOS, RB_CALCULADO)};
#undef RB_CAMPOS
#undef RB_CALCULADO
static_assert(std::size(Tabela) == leiaute1::NumRegistros);

}  // namespace

size_t Registro::posicao(std::string_view nome) const {
    for (size_t i = 0; i < parametros.size(); ++i)
        if (parametros[i] == nome) return i;
    // One past the last index means not found; test for it before using the result as an index.
    return parametros.size();
}

std::span<const Registro> Registros() { return Tabela; }

const Registro* ProcuraRegistro(std::string_view codigo) {
    for (const Registro& r : Tabela)
        if (r.codigo == codigo) return &r;
    // A null result is the only sign of an unknown code, so callers must check before reading the
    // entry.
    return nullptr;
}

}  // namespace cli
