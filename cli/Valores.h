// The values of a book as the rules read them: amounts in cents, balances as signed cents
// (debit positive), dates as the library's date exports see them. Shared by the rules of
// both layouts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ravelbook.h"

namespace cli {

// ---- Values -------------------------------------------------------------------------

// An amount as the layout writes it: digits, and at most two decimals after a comma; no
// sign, no thousands separator. In cents; nothing when the text is not so shaped.
inline std::optional<long long> Valor(std::string_view v) {
    size_t virgula = v.find(',');
    std::string_view inteira = v.substr(0, virgula);
    std::string_view decimais = virgula == std::string_view::npos ? std::string_view() : v.substr(virgula + 1);
    auto digitos = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (inteira.empty() || inteira.size() > 15 || !digitos(inteira)) return std::nullopt;
    if (virgula != std::string_view::npos && (decimais.empty() || decimais.size() > 2 || !digitos(decimais)))
        return std::nullopt;
    long long n = 0;
    for (char c : inteira) n = n * 10 + (c - '0');
    long long c = 0;
    for (size_t i = 0; i < 2; ++i) c = c * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
    return n * 100 + c;
}

inline std::string Reais(long long centavos) {
    bool negativo = centavos < 0;
    unsigned long long v = negativo ? 0ULL - static_cast<unsigned long long>(centavos) : centavos;
    std::string s = std::to_string(v / 100) + ",";
    unsigned long long c = v % 100;
    s += static_cast<char>('0' + c / 10);
    s += static_cast<char>('0' + c % 10);
    return negativo ? "-" + s : s;
}

// A signed balance as the layout states it: the amount and its D/C indicator.
inline std::string Saldo(long long s) { return Reais(s < 0 ? -s : s) + (s < 0 ? " C" : " D"); }

struct Data {
    int dia, mes, ano;
    long serial;  // days, for comparisons
};

// DDMMAAAA; nothing for any other text or an impossible date. The library's date exports
// decide which dates are real and count the days.
// A book repeats its dates, line after line; the library's answer for each is kept, in a
// small table by the date's digits (a date that meets another's place is asked again).
inline std::optional<Data> LeData(std::string_view v) {
    if (v.size() != 8) return std::nullopt;
    uint32_t digitos = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        digitos = digitos * 10 + static_cast<uint32_t>(c - '0');
    }
    struct Lida {
        uint32_t chave = 0;  // the digits plus one; 0: empty
        std::optional<Data> data;
    };
    static Lida lidas[1021];
    Lida& l = lidas[digitos % 1021];
    if (l.chave == digitos + 1) return l.data;
    l.chave = digitos + 1;
    l.data = std::nullopt;
    char texto[10];
    v.copy(texto, 8);
    texto[8] = '\0';
    if (!IsSPEDDate(texto)) return std::nullopt;
    texto[8] = '|';
    texto[9] = '\0';
    l.data = Data{static_cast<int>(digitos / 1000000), static_cast<int>(digitos / 10000 % 100),
                  static_cast<int>(digitos % 10000), static_cast<long>(SPEDDateToDateTime(texto))};
    return l.data;
}

// Whether the date is the last day of its month: the day after it is no date of the month.
inline bool UltimoDoMes(const Data& d) {
    char seguinte[40];
    std::snprintf(seguinte, sizeof seguinte, "%02d%02d%04d", d.dia + 1, d.mes, d.ano);
    return !IsSPEDDate(seguinte);
}

}  // namespace cli
