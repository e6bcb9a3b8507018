// The two cleaners: what no field may contain, and what a number may contain.
#include "Unit_Validacao_SPED/Limpeza.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace rb {

namespace {
// Which of the 256 byte values a cleaner keeps, worked out once from its set.
template <bool (*Mantem)(unsigned char)>
constexpr std::array<bool, 256> Tabela() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = Mantem(static_cast<unsigned char>(c));
    return t;
}

// Runs of kept characters are appended whole: a field rarely holds a character to remove,
// so it is most often one copy.
template <bool (*Mantem)(unsigned char)>
void Acrescenta(std::string& destino, std::string_view texto) {
    static constexpr std::array<bool, 256> mantem = Tabela<Mantem>();
    const char* p = texto.data();
    const char* const fim = p + texto.size();
    while (p != fim) {
        const char* inicio = p;
        while (p != fim && mantem[static_cast<unsigned char>(*p)]) ++p;
        destino.append(inicio, static_cast<size_t>(p - inicio));
        while (p != fim && !mantem[static_cast<unsigned char>(*p)]) ++p;
    }
}
constexpr bool NaoProibido(unsigned char c) { return !Proibido(c); }
}  // namespace

void AcrescentaAlfa(std::string& destino, std::string_view texto) {
    Acrescenta<NaoProibido>(destino, texto);
}
void AcrescentaNum(std::string& destino, std::string_view texto) {
    Acrescenta<Numerico>(destino, texto);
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

bool ValorIlegivel(std::string_view v) {
    auto digito = [](char c) { return c >= '0' && c <= '9'; };
    auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const size_t primeiro = static_cast<size_t>(std::find_if(v.begin(), v.end(), digito) - v.begin());
    if (primeiro == v.size()) return true;
    const size_t ultimo = v.size() - 1 - static_cast<size_t>(std::find_if(v.rbegin(), v.rend(), digito) - v.rbegin());
    if (std::any_of(v.begin() + primeiro, v.begin() + ultimo, letra)) return true;
    const size_t virgula = v.find(',');
    if (virgula == std::string_view::npos) return false;
    const std::string_view decimais = v.substr(virgula + 1);
    return decimais.find(',') != std::string_view::npos ||
           std::count_if(decimais.begin(), decimais.end(), digito) > 2;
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
