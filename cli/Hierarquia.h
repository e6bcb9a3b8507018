// The layout's hierarchy of records as the command-line program knows it: which record
// each record type stands under. The program is a host of libravelbook.so and cannot read
// the library's own record table; it takes the hierarchy from the same layout data as the
// library's table (cli/leiaute1.h, generated at build time).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace cli {

struct Filiacao {
    std::string_view codigo, pai;  // pai empty: 0000 and 9999 stand under nothing
};

// The layout's record types in layout order, each with its parent type.
std::span<const Filiacao> Hierarquia();
// The parent type of a code; empty for 0000, 9999 and codes outside the layout.
std::string_view PaiDe(std::string_view codigo);

}  // namespace cli
