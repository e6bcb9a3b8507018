// The two cleaners: what no field may contain, and what a number may contain.
#include "Unit_Validacao_SPED/Limpeza.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace rb {

namespace {
// Which of the 256 byte values a cleaner keeps, worked out once from its set.
template <bool (*Mantem)(unsigned char)>
constexpr std::array<bool, 256> Tabela() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = Mantem(static_cast<unsigned char>(c));
    return t;
}

// The bytes that each cleaner removes, marked as ZerosDaPalavra marks them. Proibido: below
// 0x20 (no bit of 0xE0 set), '!' and '|'.
constexpr uint64_t ProibidosDe(uint64_t w) {
    return ZerosDaPalavra(w & Cada(0xE0)) | ZerosDaPalavra(w ^ Cada('!')) |
           ZerosDaPalavra(w ^ Cada('|'));
}
// Numerico keeps the digits (high half 3, low half below 10) and the comma.
constexpr uint64_t NaoNumericosDe(uint64_t w) {
    const uint64_t tres = ZerosDaPalavra((w & Cada(0xF0)) ^ Cada(0x30));
    const uint64_t abaixoDeDez = (~((w & Cada(0x0F)) + Cada(0x06)) & Cada(0x10)) << 3;
    return ~((tres & abaixoDeDez) | ZerosDaPalavra(w ^ Cada(','))) & Cada(0x80);
}

// Runs of kept characters are appended whole: a field rarely holds a character to remove,
// so it is most often one copy, found eight bytes at a time.
template <bool (*Mantem)(unsigned char), uint64_t (*Removidos)(uint64_t)>
void Acrescenta(std::string& destino, std::string_view texto) {
    static constexpr std::array<bool, 256> mantem = Tabela<Mantem>();
    const char* p = texto.data();
    const char* const fim = p + texto.size();
    while (p != fim) {
        const char* inicio = p;
        if constexpr (std::endian::native == std::endian::little) {
            while (fim - p >= 8) {
                uint64_t w;
                std::memcpy(&w, p, 8);
                if (const uint64_t r = Removidos(w)) {
                    p += std::countr_zero(r) / 8;
                    break;
                }
                p += 8;
            }
        }
        while (p != fim && mantem[static_cast<unsigned char>(*p)]) ++p;
        destino.append(inicio, static_cast<size_t>(p - inicio));
        while (p != fim && !mantem[static_cast<unsigned char>(*p)]) ++p;
    }
}
constexpr bool NaoProibido(unsigned char c) { return !Proibido(c); }

// The word classifiers agree with the byte tests on every byte value, in every position.
template <bool (*Mantem)(unsigned char), uint64_t (*Removidos)(uint64_t)>
constexpr bool Concordam() {
    for (int c = 0; c < 256; ++c)
        for (int i = 0; i < 8; ++i) {
            // The other bytes kept ('0' is kept by both), so only this one can be marked.
            uint64_t w = Cada('0');
            w = (w & ~(uint64_t{0xFF} << (8 * i))) | (uint64_t(c) << (8 * i));
            const uint64_t esperado = Mantem(static_cast<unsigned char>(c)) ? 0 : uint64_t{0x80} << (8 * i);
            if (Removidos(w) != esperado) return false;
        }
    return true;
}
static_assert(Concordam<NaoProibido, ProibidosDe>());
static_assert(Concordam<Numerico, NaoNumericosDe>());
}  // namespace

void AcrescentaAlfa(std::string& destino, std::string_view texto) {
    Acrescenta<NaoProibido, ProibidosDe>(destino, texto);
}
void AcrescentaNum(std::string& destino, std::string_view texto) {
    Acrescenta<Numerico, NaoNumericosDe>(destino, texto);
}

std::string LimpaAlfa(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    AcrescentaAlfa(r, texto);
    return r;
}

std::string LimpaNum(std::string_view texto) {
    std::string r;
    AcrescentaNum(r, texto);
    return r;
}

std::string_view Apara(std::string_view t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= 32) t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32) t.remove_suffix(1);
    return t;
}

std::string_view AparaBrancos(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

bool PontoDecimal(std::string_view v) {
    const size_t ponto = v.rfind('.');
    if (ponto == std::string_view::npos || v.find(',', ponto) != std::string_view::npos)
        return false;
    size_t i = ponto + 1;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    const size_t digitos = i - ponto - 1;
    if (digitos < 1 || digitos > 2) return false;
    for (; i < v.size(); ++i)
        if (static_cast<unsigned char>(v[i]) > 32) return false;
    return true;
}

// One pass, as every amount of every record goes through it: each fault is final as soon
// as it is seen.
bool ValorIlegivel(std::string_view v) {
    bool digito = false;     // a digit was seen
    bool letra = false;      // a letter was seen after a digit
    int virgulas = 0, decimais = 0;
    for (const char c : v) {
        if (c >= '0' && c <= '9') {
            if (letra) return true;
            digito = true;
            if (virgulas && ++decimais > 2) return true;
        } else if (c == ',') {
            if (++virgulas > 1) return true;
        } else if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && digito) {
            letra = true;
        }
    }
    return !digito;
}

void AcrescentaVisivel(std::string& destino, std::string_view texto) {
    const char* p = texto.data();
    const char* const fim = p + texto.size();
    while (p != fim) {
        const char* inicio = p;
        while (p != fim && static_cast<unsigned char>(*p) >= 0x20) ++p;
        destino.append(inicio, static_cast<size_t>(p - inicio));
        for (; p != fim && static_cast<unsigned char>(*p) < 0x20; ++p) destino.push_back(' ');
    }
}

std::string Decimal(int64_t n) {
    std::array<char, 24> b;
    auto r = std::to_chars(b.data(), b.data() + b.size(), n);
    return std::string(b.data(), r.ptr);
}

}  // namespace rb
