// What `ravelbook verificar` knows of the layouts beyond the record table: the rules it
// applies, one entry per name and record, and the facts of each field that the layout data
// gives (leiautes/, through the header cli/gera_leiaute.py writes at build time).
#pragma once

#include <span>
#include <string_view>

#include "cli/Achados.h"

namespace cli {

// A rule of the book: its name (the manual's REGRA_… where it has one, else one of ours of
// the same form), the layouts it applies to ("1", "9", "1,9"), its severity, the records and
// fields it concerns (comma-separated; "*" for every record) and what it asks, in one line.
struct Regra {
    std::string_view nome, leiautes;
    Severidade severidade;
    std::string_view registros, campos, descricao;
};

// The rule of the reader, which sees the line ends.
inline constexpr Regra FimDeLinhaCrLf{"REGRA_FIM_DE_LINHA_CRLF", "1", Severidade::Erro, "*", "", "cada linha termina em CR LF"};

// The rules verificar applies, in the order `--regras` lists them.
std::span<const Regra* const> Catalogo();

// A field's required mark and value list (comma-separated; empty: none).
struct FatoDeCampo {
    std::string_view registro, campo;
    bool obrigatorio;
    std::string_view valores;
};

// A rule only the official program can decide, and why.
struct RegraFora {
    std::string_view nome, leiautes, registro, motivo;
};
std::span<const RegraFora> RegrasForaDeAlcance();

}  // namespace cli
