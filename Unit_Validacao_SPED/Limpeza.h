// Text cleaners and the small text helpers that formatters and validators share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rb {

// The forbidden characters: control characters 0x00-0x1F, "!" and "|".
constexpr bool Proibido(unsigned char c) { return c < 0x20 || c == '!' || c == '|'; }
// The numeric characters: the ten digits and the decimal comma.
constexpr bool Numerico(unsigned char c) { return (c >= '0' && c <= '9') || c == ','; }

// Append the cleaned text to `destino` (no allocation when it has the capacity).
void AcrescentaAlfa(std::string& destino, std::string_view texto);
void AcrescentaNum(std::string& destino, std::string_view texto);

std::string LimpaAlfa(std::string_view texto);
std::string LimpaNum(std::string_view texto);

// Blanks and control characters (codes up to 32) removed from both ends.
std::string_view Apara(std::string_view texto);
// Blanks (code 32 only) removed from both ends.
std::string_view AparaBrancos(std::string_view texto);
// The text without its last character (the field separator of a formatted value).
constexpr std::string_view SemUltimo(std::string_view texto) {
    return texto.empty() ? texto : texto.substr(0, texto.size() - 1);
}

// A text argument as the exports receive it: a null pointer is the empty text.
inline std::string_view Arg(const char* p) { return p ? std::string_view(p) : std::string_view(); }

// An amount written with a decimal point ("5000.00", "1234.5", "1,234.56"): its last "."
// stands after every "," and is followed by one or two digits and then nothing but
// characters of code 32 or below. A dot followed by three digits is a thousands
// separator ("1.234"), and "1.234,56" has a decimal comma.
bool PontoDecimal(std::string_view valor);

// Decimal text of an integer.
std::string Decimal(int64_t n);

}  // namespace rb
