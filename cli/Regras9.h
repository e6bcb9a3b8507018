// The rules of `ravelbook verificar` for a layout-9 book that the library cannot decide one
// line at a time: the counts against the lines the file holds, the chart's references to
// later lines, the balances of each period against the postings and against the period
// before, the entries' sums, the closing of the result accounts, the statements against the
// ledger and against themselves, block K's sums, the signatories, the auxiliary ledger of a
// book Z against its I510 lines and the file's size; each in reais and, in a book with a
// functional currency, in that currency's ledger too.
//
// Like the rules of layout 1, they read the book once and keep what later lines refer to
// (the periods, one balance per account and period, the posting sums per account and
// period, the closing postings per account and date, the codes of aggregation, the lines
// of the open statements, block K's open records) and nothing per entry.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "cli/Achados.h"
#include "cli/Leiaute.h"
#include "cli/NumerosDeLancamento.h"

namespace cli {

class Regras9 {
public:
    Regras9(Achados& achados, NumerosDeLancamento& numeros);
    ~Regras9();
    Regras9(const Regras9&) = delete;
    Regras9& operator=(const Regras9&) = delete;

    // Every line, in order, without its line end; `texto` is empty for a line cut short.
    // Its record's place among those of layout 9 (Indice).
    size_t Linha(size_t numero, std::string_view texto, std::string_view codigo);
    // After the last line, with the file's size in bytes: the checks of the whole book.
    void Fim(unsigned long long bytes);
    // The smallest line number that a line still to come may give a finding.
    size_t Limite() const;

    // Whether the code is a record of layout 9.
    static bool Conhece(std::string_view codigo);
    // The records of layout 9, and the place of one among them (Registros() when it is none).
    static size_t Registros();
    static size_t Indice(std::string_view codigo);
    // The rules of layout 9 of its own (those shared with layout 1 are in Regras' list).
    static std::span<const Regra* const> Catalogo();

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// The layout a book's 0000 line makes it: 9 when it has layout 9's 22 fields after REG
// (23 with REG), 1 otherwise.
int LeiauteDoLivro(std::string_view primeiraLinha);

}  // namespace cli
