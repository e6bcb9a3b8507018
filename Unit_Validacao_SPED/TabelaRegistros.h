// The record table: the record types of the layout in layout order, each one its
// description, and the parent/child pairs that the final checks of 9999 count. The build
// generates it from the layout data (leiautes/1/) into Leiaute1.h; this header gives the
// pipeline its lookups.
//
// The position of a description in the list gives its index in TabelaRegistros (the
// position plus one; index 0 is the spare entry that the lookup of an unknown code
// returns). The index matters beyond the lookup: the ordering check compares indices and
// the mandatory-record messages of 9999 are numbered by index + 1.
#pragma once

#include "Leiaute1.h"
#include "Unit_Validacao_SPED/Descricao.h"

namespace rb {

// Entry i of TabelaRegistros is the type of Descricoes[i - 1].
inline constexpr const auto& Descricoes = Tabela::enderecos;

// Index of a description in TabelaRegistros (1 to NumRegistros), 0 for one outside the
// table.
template <const Descricao& D>
inline constexpr int IndiceDe = Tabela::indice<D>;

// The description of entry i of TabelaRegistros; entry 0 is the spare one: no code, no
// block, not mandatory.
const Descricao& DescricaoDe(int indice);

}  // namespace rb
