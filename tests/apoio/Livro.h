// Checks of a whole book against itself, for tests that write one.
#pragma once

#include <string>

namespace teste {

// Every line whole and of a known form, and every computed count equal to what the file
// holds: the block totals, each 9900 count line, 9990 and 9999.
void ConfereLivro(const std::string& sped);
// The terms I030 and J900, where the book has them, carry its line count in QTD_LIN.
void ConfereTermos(const std::string& sped);

}  // namespace teste
