// Text cleaners and the small text helpers that formatters and validators share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rb {

// Texts read eight bytes at a time, as words: the bytes of a word that are zero, each
// marked by its high bit, exactly (no carry crosses from one byte to the next), and a word
// of eight copies of one byte.
constexpr uint64_t ZerosDaPalavra(uint64_t x) {
    constexpr uint64_t baixos = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & baixos) + baixos) | x | baixos);
}
constexpr uint64_t Cada(unsigned char c) { return 0x0101010101010101ull * c; }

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

// An amount that cannot be read as one, whatever cleaning would make of it: an ASCII letter
// anywhere between two digits ("1e3", which cleaning would write as 13), more than one
// comma, more than two digits after its comma ("12,345"), or no digit at all ("", "abc").
// A currency sign, thousands points and a leading sign are no fault ("R$ 0,01",
// "1.234.567,89", "-12,50").
bool ValorIlegivel(std::string_view valor);

// Appends a text that came from the caller to a text the library shows (an echo line, a
// value quoted in a message), each byte below 0x20 as a blank: a CR or LF of the caller's
// can neither split nor forge a line of erro.txt.
void AcrescentaVisivel(std::string& destino, std::string_view texto);

// Decimal text of an integer.
std::string Decimal(int64_t n);

}  // namespace rb
