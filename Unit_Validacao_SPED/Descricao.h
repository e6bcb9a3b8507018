// What a record type is: its place in the layout, its rules and its fields, all of it on
// one constexpr description that the one pipeline reads.
//
// A record is data: its code, how often it may occur and under which parent, whether the
// file must hold it, its fields in parameter order (kind, maximum length, echo label), the
// width its labels are padded to, its single-occurrence message and a small function with
// its own rules. The descriptions live in the block sources of Ravelbook/; the record
// table (TabelaRegistros.h) lists them in layout order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rb {

enum class Tipo : uint8_t {
    Alfa,   // left-trimmed, forbidden characters removed
    Num,    // digits and commas only
    Valor,  // an amount: numeric, and refused when written with a decimal point or unreadable
    Data,   // regional date converted to DDMMAAAA, then numeric of 8
    Bruto,  // taken as passed (only line breaks are left out), no separator, no echo
};

// Alphanumeric fields without a maximum length.
constexpr uint32_t SemLimite = UINT32_MAX;

struct Campo {
    std::string_view nome;
    Tipo tipo;
    uint32_t max;
    std::string_view rotulo;  // without its trailing blanks
    uint8_t largura = 0;      // the record's width when 0
};

enum class Cabecalho : uint8_t {
    ComBranco,  // " REGISTRO 0150"
    SemBranco,  // "REGISTRO 0990": the closing records of blocks 0, I and J
    Nenhum,     // 9999 echoes its count only
};

// The layout's occurrence mark.
enum class Ocorrencia : uint8_t {
    Uma,     // "1": once per file; a second written line is refused with the "-1" message
    Varias,  // "V": any number
    PorPai,  // "1:N": any number under each parent record
};

// A value that the library computes from the written counters instead of taking it from
// the host: the closing records' line counts, their one field.
enum class Calculo : uint8_t {
    Nenhum,
    LinhasDoBloco,    // the closing line itself plus the block's written lines
    LinhasDoBloco9,   // the same, plus the 9999 line not yet written and the one line of
                      // each 9900 call that its counter leaves out
    LinhasDoArquivo,  // every written line plus the same two
};

class Registro;
using Regras = void (*)(Registro&);

struct Descricao {
    std::string_view codigo;
    Ocorrencia ocorrencia = Ocorrencia::Varias;
    bool obrigatorio = false;      // the file must hold at least one line of this type
    const Descricao* pai = nullptr;  // the parent type in the layout's hierarchy
    // A child line belongs to the most recent line of its parent type before it. When the
    // host's parent was rejected, its children would land under the previous parent of
    // that type (postings under another entry, balances under another period, a
    // relationship under another participant), so such a child is refused as long as the
    // most recent call of its parent type was not written. Block openings and I010 are
    // not parents in this sense, and a child refused this way refuses nothing in turn.
    bool dependeDoPai = false;
    std::span<const Campo> campos;
    uint8_t largura = 0;
    std::string_view unico;        // the "-1" message of a record marked "1"
    Regras regras = nullptr;
    std::string_view literal;      // a field the library writes right after the code
    std::string_view marcaFinal;   // a field the library writes after the host's fields
    Cabecalho cabecalho = Cabecalho::ComBranco;
    Calculo calculo = Calculo::Nenhum;
    // The field that holds the file's line count, filled in at the end of the book when
    // the host leaves it blank (the terms I030 and J900); -1 when none.
    int8_t qtdLin = -1;
    // Writes the record's line (CR LF included) in place of the plain append to SPED.txt,
    // showing the write message when that fails (record 9999).
    bool (*grava)(const Registro& r, std::string_view linha) = nullptr;

    // The block letter: the first character of the code.
    constexpr char bloco() const { return codigo.empty() ? '\0' : codigo[0]; }
    // The texts the host passes: none for a record whose value the library computes.
    constexpr size_t camposDoHost() const {
        return calculo == Calculo::Nenhum ? campos.size() : 0;
    }
};

// What the build checks of every description: labels fit their width, numeric maximums
// fit the formatter's byte, a computed record has exactly one field, and a record has its
// single-occurrence message exactly when it may occur once.
constexpr bool DescricaoCoerente(const Descricao& d) {
    if (d.codigo.size() != 4 || d.campos.size() > 16) return false;
    if (d.calculo != Calculo::Nenhum && d.campos.size() != 1) return false;
    if ((d.ocorrencia == Ocorrencia::Uma) != !d.unico.empty()) return false;
    for (const Campo& c : d.campos) {
        if (c.rotulo.size() > (c.largura ? c.largura : d.largura)) return false;
        if (c.tipo != Tipo::Alfa && c.tipo != Tipo::Bruto && (c.max == 0 || c.max > 255))
            return false;
        if (c.tipo == Tipo::Data && c.max != 8) return false;
    }
    return true;
}

// A table of descriptions as a list of template arguments: a description's index is found
// by the identity of the argument, not by comparing addresses, which the compiler cannot
// do at compile time once null-pointer checks are kept (the sanitizer builds).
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

}  // namespace rb
