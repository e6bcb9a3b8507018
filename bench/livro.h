// The book that the benchmarks write: record k of a book of n records, in layout order.
// Record 0 is the I150 period, the next n/10 are its I155 balances (one line in ten), the
// rest are journal entries of one I200 and four I250. The values vary with k (accounts,
// cost centres, amounts, dates, histories) through a small deterministic generator, so
// every run, on every platform, writes the same book.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ravelbook.h"

namespace bench {

// Each program names itself in its failure messages.
extern const char* const Programa;

[[noreturn]] inline void Falha(const std::string& motivo) {
    std::fprintf(stderr, "%s: %s\n", Programa, motivo.c_str());
    std::exit(2);
}

// The lines of a SPED.txt, each with its CR LF: the floor writes them again one by one.
inline std::vector<std::string_view> LinhasDoLivro(std::string_view texto) {
    std::vector<std::string_view> r;
    while (!texto.empty()) {
        size_t fim = texto.find("\r\n");
        if (fim == std::string_view::npos) Falha("SPED.txt line without CR LF");
        r.push_back(texto.substr(0, fim + 2));
        texto.remove_prefix(fim + 2);
    }
    return r;
}

// A clean book shows nothing; any message means the figures are not those of the clean
// path. The handler counts them and prints the first few.
inline int mensagens = 0;
inline void RAVELBOOK_CALL ContaMensagem(const char* texto) {
    if (mensagens++ < 5) std::fprintf(stderr, "library message: %s\n", texto);
}

enum class Tipo : uint8_t { I150, I155, I200, I250 };

struct Gerador {
    uint64_t estado = 0x9E3779B97F4A7C15ull;
    uint32_t Proximo() {
        estado = estado * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(estado >> 33);
    }
};

// The texts of one call, in fixed buffers (no allocation while a book is generated).
struct Chamada {
    Tipo tipo = Tipo::I150;
    int campos = 0;
    char texto[8][96];
    const char* Arg(int i) const { return texto[i]; }
};

inline void Valor(Gerador& g, char* destino, uint32_t escala) {
    uint32_t v = g.Proximo() % escala;
    std::snprintf(destino, 96, "%u,%02u", v / 100, v % 100);
}

inline void Conta(Gerador& g, char* destino) {
    uint32_t c = g.Proximo() % 4000;
    std::snprintf(destino, 96, "%u.%u.%02u.%04u", 1 + c % 5, 1 + c % 3, c % 40, c);
}

inline void Gera(uint64_t k, uint64_t n, Gerador& g, Chamada& c) {
    const uint64_t saldos = n / 10;
    auto& t = c.texto;
    if (k == 0) {
        c.tipo = Tipo::I150;
        c.campos = 2;
        std::snprintf(t[0], 96, "01/01/2023");
        std::snprintf(t[1], 96, "31/12/2023");
        return;
    }
    if (k <= saldos) {
        c.tipo = Tipo::I155;
        c.campos = 8;
        Conta(g, t[0]);
        if (k % 3 == 0)
            t[1][0] = 0;
        else
            std::snprintf(t[1], 96, "CC%03u", g.Proximo() % 120);
        Valor(g, t[2], 900000000);
        std::snprintf(t[3], 96, "%s", g.Proximo() % 2 ? "D" : "C");
        Valor(g, t[4], 500000000);
        Valor(g, t[5], 500000000);
        Valor(g, t[6], 900000000);
        std::snprintf(t[7], 96, "%s", g.Proximo() % 2 ? "D" : "C");
        return;
    }
    const uint64_t j = k - saldos - 1;
    const uint64_t lancamento = j / 5;
    if (j % 5 == 0) {
        c.tipo = Tipo::I200;
        c.campos = 4;
        std::snprintf(t[0], 96, "L%09llu", static_cast<unsigned long long>(lancamento + 1));
        uint32_t dia = 1 + g.Proximo() % 28, mes = 1 + g.Proximo() % 12;
        std::snprintf(t[1], 96, "%02u/%02u/2023", dia, mes);
        Valor(g, t[2], 2000000000);
        std::snprintf(t[3], 96, "%s", lancamento % 50 == 49 ? "E" : "N");
        return;
    }
    c.tipo = Tipo::I250;
    c.campos = 8;
    Conta(g, t[0]);
    if (g.Proximo() % 4 == 0)
        t[1][0] = 0;
    else
        std::snprintf(t[1], 96, "CC%03u", g.Proximo() % 120);
    Valor(g, t[2], 100000000);
    std::snprintf(t[3], 96, "%s", j % 5 <= 2 ? "D" : "C");
    if (g.Proximo() % 3 == 0)
        t[4][0] = 0;
    else
        std::snprintf(t[4], 96, "NF-%06u", g.Proximo() % 999999);
    std::snprintf(t[5], 96, "%03u", g.Proximo() % 200);
    static const char* const historicos[] = {
        "Pagamento a fornecedor conforme nota fiscal",
        "Recebimento de cliente - duplicata",
        "Provisao de ferias e encargos do mes",
        "Transferencia entre contas bancarias",
        "Apropriacao de despesas antecipadas - seguros e alugueis do exercicio",
    };
    std::snprintf(t[6], 96, "%s %u", historicos[g.Proximo() % 5], g.Proximo() % 100000);
    if (g.Proximo() % 5 == 0)
        std::snprintf(t[7], 96, "P%05u", g.Proximo() % 30000);
    else
        t[7][0] = 0;
}

// The four record functions of the book, linked in or looked up in a loaded library.
struct Exportacoes {
    decltype(&RegistroI150) i150 = &RegistroI150;
    decltype(&RegistroI155) i155 = &RegistroI155;
    decltype(&RegistroI200) i200 = &RegistroI200;
    decltype(&RegistroI250) i250 = &RegistroI250;
};

inline int32_t Executa(const Exportacoes& x, Tipo tipo, const char* const* a) {
    switch (tipo) {
        case Tipo::I150:
            return x.i150(a[0], a[1]);
        case Tipo::I155:
            return x.i155(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        case Tipo::I200:
            return x.i200(a[0], a[1], a[2], a[3]);
        case Tipo::I250:
            return x.i250(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }
    return -1;
}

inline int32_t Executa(const Exportacoes& x, const Chamada& c) {
    const char* a[8];
    for (int i = 0; i < 8; ++i) a[i] = c.Arg(i);
    return Executa(x, c.tipo, a);
}

// A book generated in advance, its texts packed one after the other as a host holds its
// values, so that the clock sees the calls and not the generator.
struct Livro {
    struct Registro {
        Tipo tipo;
        const char* a[8];
    };
    std::vector<Registro> registros;
    std::vector<char> textos;

    explicit Livro(uint64_t n) {
        Gerador g;
        Chamada c;
        std::vector<std::pair<Tipo, std::array<size_t, 8>>> posicoes;
        posicoes.reserve(n);
        for (uint64_t k = 0; k < n; ++k) {
            Gera(k, n, g, c);
            std::array<size_t, 8> pos{};
            for (int i = 0; i < 8; ++i) {
                pos[i] = textos.size();
                if (i < c.campos)
                    textos.insert(textos.end(), c.texto[i], c.texto[i] + std::strlen(c.texto[i]));
                textos.push_back(0);
            }
            posicoes.emplace_back(c.tipo, pos);
        }
        registros.reserve(n);
        for (const auto& [tipo, pos] : posicoes) {
            Registro r{tipo, {}};
            for (int i = 0; i < 8; ++i) r.a[i] = textos.data() + pos[i];
            registros.push_back(r);
        }
    }
    size_t size() const { return registros.size(); }
};

}  // namespace bench
