// The book's own counts, taken from the lines of SPED.txt, and the check that every value
// the library computed (block totals, 9900 count lines, 9990, 9999) agrees with them:
// shared by the whole-book test and the fault tests.
#pragma once

#include <map>
#include <string>

namespace teste {

struct ContagemDoLivro {
    std::map<std::string, int> porTipo;
    std::map<char, int> porBloco;
    int total = 0;
};
ContagemDoLivro ContaLinhas(const std::string& sped);

// Every line whole and of a known form ("|" + code + "|" ... "|"), and every computed
// count equal to what the file holds: the block totals, one 9900 count line for each type
// present, 9990 and 9999.
void ConfereLivro(const std::string& sped);
// The terms I030 and J900, where the book has them, carry its line count in QTD_LIN.
void ConfereTermos(const std::string& sped);

}  // namespace teste
