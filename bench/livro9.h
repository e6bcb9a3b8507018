// The layout-9 book of the benchmarks: its opening (0000 to the chart, cost centres,
// histories and participants, then one I150 period), and line k of its n lines after that
// opening: one I155 balance per account of the chart (one line in ten at most: a period
// holds each account once, so the balances grow with the chart, not with the book), then
// journal entries of one I200 and four I250 as in the layout-1 book (livro.h), the values
// varying with k through the same deterministic generator. Every run, on every platform,
// writes the same book.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/livro.h"

namespace bench {

// The municipality of the opening is one of the benchmark's reference file (livro.h's
// callers write it), in its state.
// The lines before the balances and entries: every account Conta() can draw (level 2
// under five groups), the 120 cost centres and 200 histories the entries use, and 1,000
// participants.
inline std::vector<std::string> Abertura9() {
    std::vector<std::string> l = {
        "|0000|LECD|01012025|31122025|Empresa de Referencia SA|11222333000181|RO||1100100|||0|0|0||0|0||N|N|0|0||",
        "|0001|0|", "|0007|00||"};
    char b[160];
    for (unsigned p = 0; p < 1000; ++p) {
        std::snprintf(b, sizeof b, "|0150|P%05u|Participante %u|01058||||RO|||1100100|||", p, p);
        l.emplace_back(b);
    }
    l.insert(l.end(), {"|0990||", "|I001|0|", "|I010|G|9.00|",
                       "|I030|TERMO DE ABERTURA|1|Livro Diario||Empresa de Referencia SA||11222333000181|10032010||Sao Paulo|31122025|"});
    for (unsigned grupo = 1; grupo <= 5; ++grupo) {
        std::snprintf(b, sizeof b, "|I050|01012025|0%u|S|1|%u||Grupo %u|", grupo, grupo, grupo);
        l.emplace_back(b);
        for (unsigned c = 0; c < 4000; ++c) {
            if (1 + c % 5 != grupo) continue;
            std::snprintf(b, sizeof b, "|I050|01012025|0%u|A|2|%u.%u.%02u.%04u|%u|Conta %u|", grupo, 1 + c % 5,
                          1 + c % 3, c % 40, c, grupo, c);
            l.emplace_back(b);
        }
    }
    for (unsigned h = 0; h < 200; ++h) {
        std::snprintf(b, sizeof b, "|I075|%03u|Historico padronizado %u|", h, h);
        l.emplace_back(b);
    }
    for (unsigned cc = 0; cc < 120; ++cc) {
        std::snprintf(b, sizeof b, "|I100|01012025|CC%03u|Centro %u|", cc, cc);
        l.emplace_back(b);
    }
    l.emplace_back("|I150|01012025|31012025|");
    return l;
}

// Line k (from 0) of the n lines after the opening.
inline void Linha9(uint64_t k, uint64_t n, Gerador& g, std::string& s) {
    const uint64_t saldos = std::min<uint64_t>(n / 10, 4000);
    Chamada c;
    if (k < saldos) {
        const unsigned conta = static_cast<unsigned>(k);
        char v[3][96];
        for (auto& x : v) Valor(g, x, 500000000);
        char b[512];
        // Debits and credits of one amount: the final balance is the initial one, as the
        // balance's own check asks (the third draw keeps the generator's sequence).
        std::snprintf(b, sizeof b, "|I155|%u.%u.%02u.%04u||%s|D|%s|%s|%s|D|", 1 + conta % 5, 1 + conta % 3, conta % 40,
                      conta, v[0], v[1], v[1], v[0]);
        s = b;
        return;
    }
    // The layout-1 book's entries, from its first one (its I150 and balances come before).
    const uint64_t n1 = n + 1;
    Gera(n1 / 10 + 1 + (k - saldos), n1, g, c);
    auto& t = c.texto;
    s.clear();
    auto campo = [&](const char* v) {
        s += v;
        s += '|';
    };
    switch (c.tipo) {
        case Tipo::I155:
            s += "|I155|";
            for (int i = 0; i < 8; ++i) campo(t[i]);
            break;
        case Tipo::I200: {
            // DD/MM/2023 becomes DDMM2025: the book's own year, in its own format.
            const char data[] = {t[1][0], t[1][1], t[1][3], t[1][4], '2', '0', '2', '5', '\0'};
            s += "|I200|";
            campo(t[0]);
            campo(data);
            campo(t[2]);
            campo(t[3]);
            s += '|';
            break;
        }
        case Tipo::I250: {
            // Participants of the opening only.
            if (t[7][0]) std::snprintf(t[7], 96, "P%05u", g.Proximo() % 1000);
            s += "|I250|";
            for (int i = 0; i < 8; ++i) campo(t[i]);
            break;
        }
        case Tipo::I150: break;
    }
}

// A book generated in advance, its lines packed one after the other (each ended by NUL) as a
// host holds them, so that the clock sees the calls and not the generator. The clock times
// the lines after the opening: the opening is sent first, as the run is opened first (its
// participants look their municipality and country up in the reference files, which on
// Windows costs the lookups' own time, not the line's).
struct Livro9 {
    std::vector<char> textos;
    std::vector<const char*> linhas;
    size_t abertura = 0;  // how many of the lines are the opening
    explicit Livro9(uint64_t n) {
        std::vector<size_t> inicios;
        auto guarda = [&](const std::string& l) {
            inicios.push_back(textos.size());
            textos.insert(textos.end(), l.begin(), l.end());
            textos.push_back('\0');
        };
        for (const std::string& l : Abertura9()) guarda(l);
        abertura = inicios.size();
        Gerador g;
        std::string l;
        for (uint64_t k = 0; k < n; ++k) {
            Linha9(k, n, g, l);
            guarda(l);
        }
        for (size_t i : inicios) linhas.push_back(textos.data() + i);
    }
    size_t size() const { return linhas.size(); }
    // The lines after the opening that hold `lancamentos` entries: the balances of the whole
    // chart (once the book has ten lines per balance), then five lines per entry.
    static uint64_t LinhasPara(uint64_t lancamentos) {
        const uint64_t n = 5 * lancamentos;
        return n >= 36000 ? n + 4000 : n + n / 9;
    }
    // Sends lines [de, ate) through `linha` (RegistroLinha, linked or looked up in a DLL).
    template <typename F>
    void Envia(F linha, size_t de, size_t ate) const {
        for (size_t i = de; i < ate; ++i)
            if (linha(linhas[i]) != 0) Falha(std::string("a line of the layout-9 book was rejected: ") + linhas[i]);
    }
};

}  // namespace bench
