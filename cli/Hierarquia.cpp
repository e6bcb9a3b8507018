// The layout's record hierarchy, restated for the command-line program.
#include "cli/Hierarquia.h"

#include <iterator>

namespace cli {
namespace {

// Lists each record type with the type it stands under, in layout order, and answers which type is
// the parent of a given code. Hierarquia hands out the table itself, while PaiDe searches it row
// by row.
constexpr Filiacao Tabela[] = {
    {"0000", ""},     {"0001", "0000"}, {"0007", "0001"}, {"0020", "0001"}, {"0150", "0001"},
    {"0180", "0150"}, {"0990", "0000"}, {"I001", "0000"}, {"I010", "I001"}, {"I012", "I010"},
    {"I015", "I012"}, {"I020", "I010"}, {"I030", "I010"}, {"I050", "I010"}, {"I051", "I050"},
    {"I052", "I050"}, {"I075", "I010"}, {"I100", "I010"}, {"I150", "I010"}, {"I151", "I150"},
    {"I155", "I150"}, {"I200", "I010"}, {"I250", "I200"}, {"I300", "I010"}, {"I310", "I300"},
    {"I350", "I010"}, {"I355", "I350"}, {"I500", "I010"}, {"I510", "I010"}, {"I550", "I010"},
    {"I555", "I550"}, {"I990", "0000"}, {"J001", "0000"}, {"J005", "J001"}, {"J100", "J005"},
    {"J150", "J005"}, {"J800", "J005"}, {"J900", "J001"}, {"J930", "J900"}, {"J990", "0000"},
    {"9001", "0000"}, {"9900", "9001"}, {"9990", "0000"}, {"9999", ""},
};
// A row added or dropped by mistake stops the build.
static_assert(std::size(Tabela) == 44);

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
