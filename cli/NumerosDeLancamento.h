// REGRA_REGISTRO_DUPLICADO of I200 (each NUM_LCTO once in the book), in memory that does
// not grow with the book.
//
// Before the replay, one pass over the file takes the NUM_LCTO of every line that starts
// with |I200| and sorts the (number, line) pairs outside memory: runs of a few megabytes,
// sorted and written to a temporary file, then merged. Of the numbers found on two lines or
// more, each line is kept with the number of its group, sorted again by line, so that the
// replay reads them back in its own order. At each I200 line the rules read, the line's
// group says whether an earlier line of the group was read: one bit per group. A book whose
// numbers are all distinct keeps nothing past the first pass.
//
// The first pass takes every I200 line, also those the rules will not read (a line of
// another shape): the groups may be larger than the rules' own, never smaller, and only
// the lines the rules read count, so the findings are those of a set of the numbers read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "cli/Achados.h"

namespace cli {

class NumerosDeLancamento {
public:
    NumerosDeLancamento();
    ~NumerosDeLancamento();
    NumerosDeLancamento(const NumerosDeLancamento&) = delete;
    NumerosDeLancamento& operator=(const NumerosDeLancamento&) = delete;

    // The first pass, from the start of a file that can be read again; `fd` is left at
    // the start. False when it cannot be read. A file that cannot be read twice (a pipe) is
    // not read here: its numbers are then kept in memory as the lines come.
    bool Prepara(int fd);
    // Each I200 line the rules read, in line order, with its NUM_LCTO: the finding when an
    // earlier one had the same number.
    void Confere(size_t linha, std::string_view numero, Achados& achados);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

}  // namespace cli
