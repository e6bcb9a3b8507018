// The layout's record hierarchy for the command-line program, from the layout's data.
#include "cli/Hierarquia.h"

#include "cli/leiaute1.h"

#include <iterator>

namespace cli {
namespace {

constexpr Filiacao Tabela[] = {RAVELBOOK_LEIAUTE1_HIERARQUIA};
static_assert(std::size(Tabela) == leiaute1::NumRegistros);

}  // namespace

std::span<const Filiacao> Hierarquia() { return Tabela; }

std::string_view PaiDe(std::string_view codigo) {
    for (const Filiacao& f : Tabela)
        if (f.codigo == codigo) return f.pai;
    // A root and an unknown code both give the empty text, which is where a walk up the parents
    // ends.
    return {};
}

}  // namespace cli
