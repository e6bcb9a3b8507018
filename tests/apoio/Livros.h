// The example books of the tests, in one place, and the checks of a written book.
//
// A book is a list of steps, one record call each, in layout order: the code, the call, and
// the line it writes where the test knows it. Two books come as steps: the small book (the
// mandatory records, the terms with the line count of their choice, and, if asked, one
// participant) and the bakery's complete book (every record type, every line given byte for
// byte). A generated book of any size comes as a call script of `ravelbook gerar`
// (apoio/LivroGerado.h, a header of its own so that the benchmarks take it without this
// library).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apoio/LivroGerado.h"

namespace teste {

struct Passo {
    std::string codigo;
    std::function<int32_t()> chama;
    std::string linha;  // what it writes, where the book gives it; "" otherwise
};
using Livro = std::vector<Passo>;

// 0000, 0001, [0150 and its 0180,] 0990, I001, I030, I990, J001, J900, J990, 9001, 9900, 9990,
// 9999 of "Empresa Exemplo": QTD_LIN of I030 and J900 as given ("" leaves it to 9999, a null
// pointer goes to the library as one). The participant's municipality and country are in
// the fixture's reference files.
Livro LivroPequeno(const char* qtdI030 = "", const char* qtdJ900 = "", bool comParticipante = false);

// The bakery's book, from 0000 to 9001 with each line it writes (the computed records of
// block 9 are the caller's): every record type of the layout, in layout order. Accounts 1
// and 3 are groups, 1.01 and 3.01 their analytic accounts; one sale of 1.500,00 in January,
// posted, balanced, and closed into the statements. Every account's chart lines come before
// its mappings, so that no type comes back after a later one (which the ordering check
// would observe). Its texts are the library's bytes (Windows-1252).
Livro LivroDaPadaria();

// ---- A written book and its own counts --------------------------------------------------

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
