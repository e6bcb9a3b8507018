// What `ravelbook verificar` knows of the layouts beyond the record table: the rules it
// applies, one entry per name and record, and the facts of each field that the layout data
// gives (leiautes/, through the header scripts/gera_derivados.py writes at build time).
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
inline constexpr Regra FimDeLinhaCrLf{"REGRA_FIM_DE_LINHA_CRLF", "1,9", Severidade::Erro, "*", "", "cada linha termina em CR LF"};

// The layout the book's 0000 line gives it (its field count) fits the period of DT_FIN.
inline constexpr Regra LeiauteDoPeriodo{"REGRA_LEIAUTE_DO_PERIODO", "9", Severidade::Erro, "0000", "DT_FIN",
                                        "o 0000 do leiaute 9 traz um DT_FIN de 2020 em diante"};

// The findings of the replay through the library, which reads the lines as it writes them.
inline constexpr Regra LinhaLonga{"REGRA_LINHA_LONGA_DEMAIS", "1,9", Severidade::Erro, "*", "",
                                  "linha não mais longa que os campos do registro permitem (30 MB nos textos sem limite)"};
inline constexpr Regra ForaDoFormato{"REGRA_LINHA_FORA_DO_FORMATO", "1,9", Severidade::Erro, "*", "",
                                     "cada linha tem a forma |REG|campo|...|"};
inline constexpr Regra RegistroDesconhecido{"REGRA_REGISTRO_DESCONHECIDO", "1,9", Severidade::Erro, "*", "REG",
                                            "registro do leiaute do livro"};
inline constexpr Regra QuantidadeDeCampos{"REGRA_QUANTIDADE_DE_CAMPOS", "1", Severidade::Erro, "*", "",
                                          "linha com os campos do registro (e os que I020 declara), terminada por \"|\""};
inline constexpr Regra GravacaoIgual{"REGRA_BIBLIOTECA_GRAVA_A_LINHA", "1", Severidade::Erro, "*", "*",
                                     "a biblioteca grava a linha como o arquivo a traz"};

// The rules verificar applies, in the order `--regras` lists them.
std::span<const Regra* const> Catalogo();
// Those of the replay, listed after them.
std::span<const Regra* const> CatalogoDaReproducao();

// A field's required mark and value list (comma-separated; empty: none).
struct FatoDeCampo {
    std::string_view registro, campo;
    bool obrigatorio;
    std::string_view valores;
};

// The fields of a layout-9 record after REG, comma-separated, in the line's order.
struct CamposDoRegistro9 {
    std::string_view registro, campos;
};

// A rule only the official program can decide, and why.
struct RegraFora {
    std::string_view nome, leiautes, registro, motivo;
};
std::span<const RegraFora> RegrasForaDeAlcance();

}  // namespace cli
