// A finding of `ravelbook verificar`: what the official validator would reject in a book
// (erro), or what looks wrong but is uncertain for layout 1 (aviso).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Severidade { Erro, Aviso };

struct Achado {
    size_t linha = 0;      // 0: the finding is about no one line (a missing record, the book)
    std::string registro;  // empty: no record type applies
    std::string campo;     // empty: no field applies
    Severidade severidade = Severidade::Erro;
    std::string_view regra;  // the validator's name of the rule; empty when it has none
    std::string texto;       // Windows-1252, like every text of the program
};

// Where the checks put their findings: those of the lines read so far, which the reader
// hands on in line order as soon as no later line can add one before them, and those
// known only when the whole book has been read.
struct Achados {
    std::vector<Achado> correntes, finais;

    void Erro(size_t linha, std::string_view registro, std::string_view campo,
              std::string_view regra, std::string texto) {
        correntes.push_back({linha, std::string(registro), std::string(campo), Severidade::Erro,
                             regra, std::move(texto)});
    }
    void Aviso(size_t linha, std::string_view registro, std::string_view campo,
               std::string_view regra, std::string texto) {
        correntes.push_back({linha, std::string(registro), std::string(campo), Severidade::Aviso,
                             regra, std::move(texto)});
    }
    void ErroFinal(size_t linha, std::string_view registro, std::string_view campo,
                   std::string_view regra, std::string texto) {
        finais.push_back({linha, std::string(registro), std::string(campo), Severidade::Erro,
                          regra, std::move(texto)});
    }
    void AvisoFinal(size_t linha, std::string_view registro, std::string_view campo,
                    std::string_view regra, std::string texto) {
        finais.push_back({linha, std::string(registro), std::string(campo), Severidade::Aviso,
                          regra, std::move(texto)});
    }
};

}  // namespace cli
