// What a record and a field of layout 9 are, as the generated table (leiaute9_tabela.h,
// made at build time from leiautes/9/*.tsv) lists them, and the lookups in that table.
//
// Layout 9 takes each line in the book's own shape, so the table describes the line as
// the file holds it: per field its kind, its size (exact or a maximum), its decimals,
// whether it must be filled, its value list, a fixed text and the generic checks that its
// rules call for by name. The rules a record applies beyond these are C++ (Linha9.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace rb::l9 {

enum class Tipo9 : uint8_t {
    Texto,   // alphanumeric: any printable ISO 8859-1 character but "|"
    Numero,  // digits only: codes, counts, indicators carry all their digits
    Valor,   // digits, and a comma before at most the field's decimals
    Data,    // DDMMAAAA, a day that exists
};

// The generic checks a field's rules ask for (the "regras" column of campos.tsv).
namespace Checagem {
inline constexpr uint16_t Cnpj = 1, Cpf = 2, Uf = 4, Municipio = 8, Pais = 16, Hexadecimal = 32,
                          Alfanumerico = 64;  // letters and digits only
}

// The book kinds of I010's IND_ESC, one bit each.
inline constexpr uint8_t LivroG = 1, LivroR = 2, LivroA = 4, LivroB = 8, LivroZ = 16;
constexpr uint8_t BitLivro(char k) {
    switch (k) {
        case 'G': return LivroG;
        case 'R': return LivroR;
        case 'A': return LivroA;
        case 'B': return LivroB;
        case 'Z': return LivroZ;
        default: return 0;
    }
}

struct Campo9 {
    std::string_view nome;
    Tipo9 tipo;
    uint32_t tamanho;  // 0: the layout gives none
    std::string_view tamanhos;  // "11,14": the exact sizes it may take instead of one
    bool exato;        // the size is exact, not a maximum
    int8_t decimais;   // -1: none
    bool obrigatorio;
    std::string_view valores;  // "A,B,C"; empty when any value of the kind goes
    std::string_view fixo;     // the text the field always holds; empty when none
    uint16_t checagens;
    std::string_view regras;  // the field's rule names, separated by blanks
};

enum class Ocorrencia9 : uint8_t {
    Um,      // "1": once under its parent (the file's for level 0 and 1)
    ZeroUm,  // "0:1"
    ZeroN,   // "0:N"
    UmN,     // "1:N"
    Ate12,   // "1:12": one to twelve under its parent
};

struct Registro9 {
    std::string_view codigo;
    uint8_t nivel;
    int16_t pai;  // index in Registros, -1 for none
    Ocorrencia9 ocorrencia;
    bool obrigatorio;
    uint8_t livros;        // the book kinds that may hold it
    uint8_t obrigatorioEm;  // the book kinds that must hold it
    uint16_t campo0;        // its first field (after REG) in Campos
    uint16_t ncampos;
    int16_t definidoPor;    // the record whose lines define its fields (I510), -1 for none
    // The fields (positions after REG, 0 ending the list) that must not repeat under one
    // parent line, and the rule that says so; empty when the run cannot decide it.
    std::array<uint8_t, 4> chave;
    std::string_view regraChave;
};

// A rule that the layout makes an aviso: an observation, the line is written.
struct Regra9 {
    std::string_view registro;  // empty for a rule of the whole file
    std::string_view nome;
};

struct CodigoUF {
    std::string_view uf, codigo;  // the state and the first two digits of its municipalities
};

}  // namespace rb::l9

#include "leiaute9_tabela.h"

namespace rb::l9 {

// A record code as one number, its four characters in order.
constexpr uint32_t Chave(std::string_view codigo) {
    uint32_t k = 0;
    for (char c : codigo) k = k << 8 | static_cast<unsigned char>(c);
    return k;
}

// The codes as numbers in ascending order, each with its index: a line's code is found by
// a binary search of a few integer comparisons.
struct CodigoIndice {
    uint32_t chave;
    int indice;
};
inline constexpr auto CodigosOrdenados = [] {
    std::array<CodigoIndice, NumRegistros> t{};
    for (int i = 0; i < NumRegistros; ++i) t[i] = {Chave(Registros[i].codigo), i};
    for (size_t i = 1; i < t.size(); ++i)  // insertion sort: the build does it once
        for (size_t j = i; j > 0 && t[j - 1].chave > t[j].chave; --j) std::swap(t[j - 1], t[j]);
    return t;
}();

// Index of a record code in Registros, -1 when layout 9 has none.
constexpr int Indice(std::string_view codigo) {
    if (codigo.size() != 4) return -1;
    const uint32_t k = Chave(codigo);
    size_t a = 0, b = CodigosOrdenados.size();
    while (a < b) {
        const size_t m = (a + b) / 2;
        if (CodigosOrdenados[m].chave < k)
            a = m + 1;
        else
            b = m;
    }
    return a < CodigosOrdenados.size() && CodigosOrdenados[a].chave == k ? CodigosOrdenados[a].indice : -1;
}
// The index of a record the code names, checked when the build evaluates it.
template <size_t N>
consteval int I(const char (&codigo)[N]) {
    const int i = Indice(std::string_view(codigo, N - 1));
    if (i < 0) throw "record not in layout 9";
    return i;
}

constexpr const Campo9& CampoDe(int registro, size_t i) { return Campos[Registros[registro].campo0 + i]; }

// The position of a field of a record (after REG), checked at build time.
template <size_t N>
consteval size_t PosicaoDe(int registro, const char (&nome)[N]) {
    for (size_t i = 0; i < Registros[registro].ncampos; ++i)
        if (CampoDe(registro, i).nome == std::string_view(nome, N - 1)) return i;
    throw "field not in the record";
}

// Whether the layout makes the rule an aviso for the record (or for the whole file).
constexpr bool EhAviso(std::string_view registro, std::string_view regra) {
    for (const Regra9& r : Avisos)
        if (r.nome == regra && (r.registro == registro || r.registro.empty())) return true;
    return false;
}

}  // namespace rb::l9
