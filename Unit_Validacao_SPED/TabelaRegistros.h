// The record table: the 44 record types of the layout in layout order, each one its
// description, and the parent/child pairs that the final checks of 9999 count.
//
// The position of a description in the list gives its index in TabelaRegistros (the
// position plus one; index 0 is the spare entry that the lookup of an unknown code
// returns). The index matters beyond the lookup: the ordering check compares indices and
// the mandatory-record messages of 9999 are numbered by index + 1.
#pragma once

#include <array>
#include <type_traits>

#include "Unit_Validacao_SPED/Descricao.h"

namespace rb {

constexpr int NumRegistros = 44;

// Defined in the block sources of Ravelbook/, one beside its export.
namespace registro {
extern const Descricao R0000, R0001, R0007, R0020, R0150, R0180, R0990,
    RI001, RI010, RI012, RI015, RI020, RI030, RI050, RI051, RI052, RI075, RI100, RI150,
    RI151, RI155, RI200, RI250, RI300, RI310, RI350, RI355, RI500, RI510, RI550, RI555,
    RI990, RJ001, RJ005, RJ100, RJ150, RJ800, RJ900, RJ930, RJ990, R9001, R9900, R9990,
    R9999;
}  // namespace registro

// The table as a list of template arguments: a description's index is found by the
// identity of the argument, not by comparing addresses, which the compiler cannot do at
// compile time once null-pointer checks are kept (the sanitizer builds).
template <const Descricao&>
struct Marca {};
template <const Descricao&... Ds>
struct ListaDescricoes {
    static constexpr std::array<const Descricao*, sizeof...(Ds)> enderecos{{&Ds...}};
    template <const Descricao& D>
    static constexpr int indice = [] {
        int i = 0, achado = 0;
        ((++i, achado = std::is_same_v<Marca<D>, Marca<Ds>> ? i : achado), ...);
        return achado;
    }();
};

using Tabela = ListaDescricoes<
    registro::R0000, registro::R0001, registro::R0007, registro::R0020, registro::R0150,
    registro::R0180, registro::R0990,
    registro::RI001, registro::RI010, registro::RI012, registro::RI015, registro::RI020,
    registro::RI030, registro::RI050, registro::RI051, registro::RI052, registro::RI075,
    registro::RI100, registro::RI150, registro::RI151, registro::RI155, registro::RI200,
    registro::RI250, registro::RI300, registro::RI310, registro::RI350, registro::RI355,
    registro::RI500, registro::RI510, registro::RI550, registro::RI555, registro::RI990,
    registro::RJ001, registro::RJ005, registro::RJ100, registro::RJ150, registro::RJ800,
    registro::RJ900, registro::RJ930, registro::RJ990,
    registro::R9001, registro::R9900, registro::R9990, registro::R9999>;
static_assert(Tabela::enderecos.size() == NumRegistros);

// Entry i of TabelaRegistros is the type of Descricoes[i - 1].
inline constexpr const auto& Descricoes = Tabela::enderecos;

// Index of a description in TabelaRegistros (1 to 44), 0 for one outside the table.
template <const Descricao& D>
inline constexpr int IndiceDe = Tabela::indice<D>;

// The description of entry i of TabelaRegistros; entry 0 is the spare one: no code, no
// block, not mandatory.
const Descricao& DescricaoDe(int indice);

// The parent/child pairs of the final checks, applied in this order: a file must not
// hold fewer children than parents. They are not the hierarchy (J930 is counted against
// J005 here, though it sits under J900).
struct PaiFilho {
    int pai, filho;
};
inline constexpr PaiFilho ParesPaiFilho[] = {
    {IndiceDe<registro::R0150>, IndiceDe<registro::R0180>},
    {IndiceDe<registro::RI012>, IndiceDe<registro::RI015>},
    {IndiceDe<registro::RI050>, IndiceDe<registro::RI051>},
    {IndiceDe<registro::RI050>, IndiceDe<registro::RI052>},
    {IndiceDe<registro::RI150>, IndiceDe<registro::RI155>},
    {IndiceDe<registro::RI200>, IndiceDe<registro::RI250>},
    {IndiceDe<registro::RI300>, IndiceDe<registro::RI310>},
    {IndiceDe<registro::RI350>, IndiceDe<registro::RI355>},
    {IndiceDe<registro::RJ005>, IndiceDe<registro::RJ100>},
    {IndiceDe<registro::RJ005>, IndiceDe<registro::RJ150>},
    {IndiceDe<registro::RJ005>, IndiceDe<registro::RJ800>},
    {IndiceDe<registro::RJ005>, IndiceDe<registro::RJ930>},
};

}  // namespace rb
