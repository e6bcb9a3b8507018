// A finding of `ravelbook verificar`: what the official validator would reject in a book
// (erro), or what looks wrong but is uncertain for layout 1 (aviso).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cli {

enum class Severidade { Erro, Aviso };
struct Regra;

struct Achado {
    size_t linha = 0;      // 0: the finding is about no one line (a missing record, the book)
    std::string registro;  // empty: no record type applies
    std::string campo;     // empty: no field applies
    Severidade severidade = Severidade::Erro;
    std::string_view regra;  // the validator's name of the rule; empty when it has none
    std::string texto;       // Windows-1252, like every text of the program
    std::string erroDaBiblioteca;  // the library's error number ("2", "V") of a rejected line
};

// Where the checks put their findings: those of the lines read so far, which the reader
// hands on in line order as soon as no later line can add one before them, and those
// known only when the whole book has been read.
//
// A broken book can give a finding of the same kind on every line. Only the first
// PorRegra findings of each rule are kept; the others are counted, and a closing finding
// per such rule says how many were left out. A finding without a rule name counts under
// its record code (one for every code outside the layout) and, for a line the library
// rejects, the library's error number. The totals count every finding.
class Achados {
public:
    static constexpr size_t PorRegra = 1000;

    void Erro(size_t linha, std::string_view registro, std::string_view campo, std::string_view regra,
              std::string texto) {
        Acrescenta(false, Novo(linha, registro, campo, Severidade::Erro, regra, std::move(texto)));
    }
    void Aviso(size_t linha, std::string_view registro, std::string_view campo, std::string_view regra,
               std::string texto) {
        Acrescenta(false, Novo(linha, registro, campo, Severidade::Aviso, regra, std::move(texto)));
    }
    void ErroFinal(size_t linha, std::string_view registro, std::string_view campo, std::string_view regra,
                   std::string texto) {
        Acrescenta(true, Novo(linha, registro, campo, Severidade::Erro, regra, std::move(texto)));
    }
    void AvisoFinal(size_t linha, std::string_view registro, std::string_view campo, std::string_view regra,
                    std::string texto) {
        Acrescenta(true, Novo(linha, registro, campo, Severidade::Aviso, regra, std::move(texto)));
    }
    // A finding of a rule of the catalogue, at its severity; `final`: known only at the end.
    void Acha(const cli::Regra& regra, size_t linha, std::string_view registro, std::string_view campo, std::string texto,
              bool final = false);
    // A line the library rejects, with one of the errors it gives (`erro`, as it lists it,
    // "-2   CNPJ ou CPF Inválido : ..."), or none.
    // `regra`: the rule the library names in the error (layout 9), kept as long as the findings.
    void Rejeicao(size_t linha, std::string_view registro, std::string_view erro, std::string_view regra = {});

    // The kept findings of the lines, by line and, within a line, in the order found.
    std::multimap<size_t, Achado> correntes;
    // The kept findings of the whole book, in the order found.
    std::vector<Achado> finais;
    // The closing findings of the rules that had more than PorRegra findings.
    std::vector<Achado> Excedentes() const;

    size_t erros = 0, avisos = 0;  // every finding, kept or not

private:
    struct Regra {
        size_t achados = 0;
        Achado modelo;  // record, severity, rule and library error of the closing finding
        size_t ordem;   // closing findings come in the order their rules first appeared
    };
    static Achado Novo(size_t linha, std::string_view registro, std::string_view campo, Severidade s,
                       std::string_view regra, std::string texto) {
        return {linha, std::string(registro), std::string(campo), s, regra, std::move(texto), {}};
    }
    void Acrescenta(bool final, Achado a);
    std::unordered_map<std::string, Regra> regras_;
};

}  // namespace cli
