// The book's own counts and the check of the computed ones against them.
#include "apoio/Livro.h"

#include "apoio/Ambiente.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace teste {

// Recounts a book from its text and compares the result with the figures the book states about
// itself. ConfereLivro checks the frame of each line first, because its later cuts rely on fixed
// positions, then uses ContaLinhas for the 9900 lines, block totals and 9999. ConfereTermos works
// alone and counts line ends itself.
ContagemDoLivro ContaLinhas(const std::string& sped) {
    ContagemDoLivro c;
    for (const std::string& l : LinhasDe(sped)) {
        ++c.porTipo[l.substr(1, 4)];
        ++c.porBloco[l.empty() ? '\0' : l[1]];
        ++c.total;
    }
    return c;
}

void ConfereLivro(const std::string& sped) {
    ASSERT_TRUE(sped.ends_with("\r\n")) << "partial line at the end of the file";
    const std::vector<std::string> linhas = LinhasDe(sped);
    for (const std::string& l : linhas) {
        ASSERT_TRUE(l.size() >= 7 && l[0] == '|' && l[5] == '|' && l.back() == '|' &&
                    l.find_first_of("\r\n") == std::string::npos)
            << "malformed line: " << l;
    }
    ContagemDoLivro c = ContaLinhas(sped);
    std::set<std::string> contados;
    for (const std::string& l : linhas) {
        // The frame takes seven characters: "|9900|I250|12|" gives "9900" and "I250|12".
        const std::string codigo = l.substr(1, 4), resto = l.substr(6, l.size() - 7);
        if (codigo == "9900") {
            const std::string tipo = resto.substr(0, resto.find('|'));
            EXPECT_EQ(resto.substr(tipo.size() + 1), std::to_string(c.porTipo[tipo])) << l;
            EXPECT_TRUE(contados.insert(tipo).second) << "counted twice: " << tipo;
        } else if (codigo == "0990" || codigo == "I990" || codigo == "J990" || codigo == "9990") {
            EXPECT_EQ(resto, std::to_string(c.porBloco[codigo[0]])) << l;
        } else if (codigo == "9999") {
            EXPECT_EQ(resto, std::to_string(linhas.size())) << l;
        }
    }
    // The lookup above adds an absent type to porTipo, so contados is always a subset of its keys
    // and equal sizes mean equal sets.
    EXPECT_EQ(contados.size(), c.porTipo.size()) << "types without a count line";
}

void ConfereTermos(const std::string& sped) {
    size_t linhas = 0;
    for (size_t p = 0; (p = sped.find("\r\n", p)) != std::string::npos; p += 2) ++linhas;
    for (const char* codigo : {"|I030|", "|J900|"}) {
        size_t p = sped.rfind(std::string("\n") + codigo);
        if (p == std::string::npos) continue;
        const std::string l = sped.substr(p + 1, sped.find("\r\n", p) - p - 1);
        // |I030|TERMO DE ABERTURA|NUM_ORD|NAT_LIVR|QTD_LIN|...; J900 has NOME before it.
        size_t q = 6;
        // Each step puts q just past the next bar, so three steps lead from the first field to the
        // fourth, four to the fifth.
        for (int campo = codigo[1] == 'I' ? 3 : 4; campo > 0; --campo) q = l.find('|', q) + 1;
        EXPECT_EQ(l.substr(q, l.find('|', q) - q), std::to_string(linhas)) << l;
    }
}

}  // namespace teste
