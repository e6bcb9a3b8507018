// Calling a record export of ravelbook.h from an array of texts, as hosts that read their
// calls from data do (the command-line program, the fuzz target). The number of texts is
// the export's own, read from its type, so that a table of such calls cannot disagree
// with the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "ravelbook.h"

namespace chamada {

using Textos = const char* const*;

template <typename... A>
constexpr size_t Aridade(int32_t(RAVELBOOK_CALL*)(A...)) {
    return sizeof...(A);
}

template <auto F, size_t... I>
int32_t ChamaCom([[maybe_unused]] Textos a, std::index_sequence<I...>) {
    return F(a[I]...);
}

// Calls F with a[0] .. a[Aridade(F) - 1].
template <auto F>
int32_t Chama(Textos a) {
    return ChamaCom<F>(a, std::make_index_sequence<Aridade(F)>{});
}

}  // namespace chamada
