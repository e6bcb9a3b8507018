// The rules of `ravelbook verificar`: what the official validator checks across the lines
// of a layout-1 book, which the library cannot see one record at a time.
//
// The book is read once, line by line; the rules keep what later lines refer to (the
// chart, the participants, the cost centres and histories, the balances of each account
// per period, the posting sums per account and period) and nothing per line; the entry
// numbers are checked by a NumerosDeLancamento, outside memory. Findings go to an `Achados`: at the line that shows them, or, when
// they can be known only once the book is read (sums, missing records), at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "cli/Achados.h"
#include "cli/NumerosDeLancamento.h"
#include "cli/Registros.h"

namespace cli {

class Regras {
public:
    Regras(Achados& achados, NumerosDeLancamento& numeros);
    ~Regras();
    Regras(const Regras&) = delete;
    Regras& operator=(const Regras&) = delete;

    // Every line, in order: its bytes, its place among the records and its count.
    // `registro` is null for a code outside the layout; `legivel` says whether the line's
    // fields will follow through Campos (the line has the record's shape).
    void Linha(size_t numero, std::string_view texto, std::string_view codigo,
               const Registro* registro, bool legivel);
    // The fields of a line after its code (literal fields included, fields declared in
    // I020 left out), right after its Linha. The library's run must be open: the
    // municipality of 0000 is looked up through it.
    void Campos(size_t numero, const Registro& registro, std::span<const std::string_view> campos);
    // After the last line: the checks of the whole book.
    void Fim();
    // The smallest line number that a line still to come may give a finding; findings of
    // earlier lines are final and may be reported.
    size_t Limite() const;

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

}  // namespace cli
