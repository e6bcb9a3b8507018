// The book's line count in its opening and closing terms (QTD_LIN of I030 and J900), filled
// in by the library when the host leaves it blank.
//
// The count exists only once the last line is written, and the terms come long before it:
// the lines of the terms are remembered where they were written, and record 9999 puts in
// place of SPED.txt, in one rename, a copy of the book with the count inserted in both and
// its own line at the end. SPED.txt is thus a complete file at every moment, the old one or
// the new one.
#pragma once

#include <cstddef>
#include <string_view>

namespace rb {

class Registro;

// Whether a QTD_LIN as the host passed it leaves the count to the library: nothing, or
// nothing but characters of code 32 or below. A value that cleaning empties ("abc") does not.
bool QtdLinEmBranco(std::string_view passado);

// After a term's line (CR LF included) went into SPED.txt with its QTD_LIN left blank:
// `campo` is the position in the line where the count goes (its separator's).
void AnotaQtdLin(std::string_view linha, size_t campo) noexcept;

// Record 9999's test: whether the terms' lines are still where they were written, in the
// file the writer holds. When SPED.txt was replaced in between, nothing is filled in and
// the record carries an observation saying so.
void ConfereQtdLin(Registro& r);

// The same test for a 9999 line that is not rejected, as layout 9 makes it: true when the
// terms are no longer where they were written (nothing will be filled in), in which case
// the line carries ObsQtdLinSubstituido.
bool TermosSubstituidos();
inline constexpr std::string_view ObsQtdLinSubstituido =
    "QTD_LIN não preenchido: o arquivo SPED.txt foi substituído durante a geração";

// Record 9999's writer: its line appended, or the book with the count filled in and the
// line at the end put in place of SPED.txt. When that fails, SPED.txt is as before, the
// write message is shown and the terms stay to be filled by another 9999.
bool GravaFechamento(const Registro& r, std::string_view linha);
// The same with the count that the 9999 line carries.
bool GravaFechamento(std::string_view qtd, std::string_view linha);

// A new run remembers no term.
void ZeraQtdLin();

}  // namespace rb
