// Dates: the DDMMAAAA text of the layout, the host's regional date text, and day counts.
#include <algorithm>
#include <limits>

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/Validadores.h"

namespace rb {

namespace {

int ValorDigito(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool Bissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

// A piece of the text by position; empty when the text ends before it.
std::string_view Parte(std::string_view t, size_t inicio, size_t n) {
    return inicio < t.size() ? t.substr(inicio, n) : std::string_view();
}

// Reading of regional date text, left to right.
struct Leitura {
    std::string_view t;
    size_t i = 0;

    bool Fim() const { return i == t.size(); }
    bool Aceita(char c) {
        if (Fim() || t[i] != c) return false;
        ++i;
        return true;
    }
    // `minimo` to `maximo` decimal digits; `lidos` receives how many there were.
    std::optional<int> Numero(size_t minimo, size_t maximo, size_t& lidos) {
        int valor = 0;
        lidos = 0;
        while (lidos < maximo && !Fim() && t[i] >= '0' && t[i] <= '9') {
            valor = valor * 10 + (t[i++] - '0');
            ++lidos;
        }
        if (lidos < minimo || (!Fim() && t[i] >= '0' && t[i] <= '9')) return std::nullopt;
        return valor;
    }
    std::optional<int> Numero(size_t minimo, size_t maximo) {
        size_t lidos;
        return Numero(minimo, maximo, lidos);
    }
    // A time of day after the date, "h:mm" or "h:mm:ss"; it is read only to be dropped.
    bool Hora() {
        auto h = Numero(1, 2);
        if (!h || *h > 23 || !Aceita(':')) return false;
        auto m = Numero(2, 2);
        if (!m || *m > 59) return false;
        if (Aceita(':')) {
            auto s = Numero(2, 2);
            if (!s || *s > 59) return false;
        }
        return Fim();
    }
};

void Preenche(char* destino, int valor, int largura) {
    for (int k = largura - 1; k >= 0; --k, valor /= 10) destino[k] = static_cast<char>('0' + valor % 10);
}

}  // namespace

// Leading blanks, an optional sign, then decimal digits or, after "$" or "0x", hexadecimal
// ones; a value outside the signed 32-bit range is refused.
std::optional<int32_t> LeInteiro(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (t.size() - i >= 2 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size()) return std::nullopt;
    constexpr int64_t limite = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t valor = 0;
    for (; i < t.size(); ++i) {
        int d = ValorDigito(t[i], base);
        if (d < 0) return std::nullopt;
        valor = valor * base + d;
        if (valor > limite) return std::nullopt;
    }
    if (negativo) valor = -valor;
    if (valor == limite) return std::nullopt;
    return static_cast<int32_t>(valor);
}

bool DataValida(int ano, int mes, int dia) {
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1) return false;
    return dia <= dias[mes - 1] + (mes == 2 && Bissexto(ano) ? 1 : 0);
}

// Counted in eras of 400 years from 1 March of year 0, so that the leap day closes a year;
// 1 March 0000 lies 693899 days before 30 December 1899.
int32_t DiasDesde1899(int ano, int mes, int dia) {
    int a = ano - (mes <= 2 ? 1 : 0);
    int era = (a >= 0 ? a : a - 399) / 400;
    int anoDaEra = a - era * 400;
    int diaDoAno = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
    int diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    return era * 146097 + diaDaEra - 693899;
}

// The layout's date: day at positions 1-2, month at 3-4 and year at 5-8 of the text as
// passed, so that the field separator after a formatted date is not looked at. The length
// is not checked ("3112200" is the year 200).
bool EhDataSPED(std::string_view v) {
    if (Apara(v).empty()) return false;
    auto dia = LeInteiro(Parte(v, 0, 2));
    auto mes = LeInteiro(Parte(v, 2, 2));
    auto ano = LeInteiro(Parte(v, 4, 4));
    return dia && mes && ano && DataValida(*ano, *mes, *dia);
}

namespace {

// Three numbers in the regional order and separator: day and month of one or two digits,
// the year of one to four. A year of one or two digits falls in the hundred years that
// begin fifty years before the current one.
//
// `anoAtual()` gives the current year. A record's date carries four digits, and asking the
// clock and the time zone for the year costs more than reading the whole date: the year is
// asked only when it decides something.
template <typename Ano>
std::optional<Data> LeData(std::string_view texto, const plataforma::Regional& regional,
                           Ano anoAtual) {
    Leitura l{AparaBrancos(texto)};
    int dia = 0, mes = 0, ano = 0;
    size_t digitosAno = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && !l.Aceita(regional.separadorData)) return std::nullopt;
        const bool eAno = regional.ordem[k] == 'Y';
        size_t lidos;
        auto valor = l.Numero(1, eAno ? 4 : 2, lidos);
        if (!valor) return std::nullopt;
        switch (regional.ordem[k]) {
            case 'D': dia = *valor; break;
            case 'M': mes = *valor; break;
            case 'Y':
                ano = *valor;
                digitosAno = lidos;
                break;
            default: return std::nullopt;
        }
    }
    if (!l.Fim()) {
        if (!l.Aceita(' ')) return std::nullopt;
        while (l.Aceita(' ')) {
        }
        if (!l.Hora()) return std::nullopt;
    }
    if (digitosAno >= 1 && digitosAno <= 2) {
        int pivo = anoAtual() - 50;
        ano += pivo / 100 * 100;
        if (ano < pivo) ano += 100;
    }
    if (!DataValida(ano, mes, dia)) return std::nullopt;
    return Data{ano, mes, dia};
}

}  // namespace

std::optional<Data> LeDataRegional(std::string_view texto, const plataforma::Regional& regional,
                                   int anoAtual) {
    return LeData(texto, regional, [anoAtual] { return anoAtual; });
}

void ConverteDataSPED(std::string_view texto, std::string& saida) {
    if (Apara(texto).empty()) {
        saida.assign(texto);
        return;
    }
    auto d = LeData(texto, RegionalVigente(), plataforma::Sistema().anoAtual);
    if (!d) {
        saida.clear();
        return;
    }
    char b[8];
    Preenche(b, d->dia, 2);
    Preenche(b + 2, d->mes, 2);
    Preenche(b + 4, d->ano, 4);
    saida.assign(b, sizeof b);
}

// The text becomes "DD/MM/AAAA" and is read in that order whatever the machine's regional
// settings: the layout's DDMMAAAA does not follow them.
double DataSPEDParaDateTime(std::string_view v) {
    if (Apara(v).empty()) return 0;
    try {
        std::string t(SemUltimo(v));
        t.insert(std::min<size_t>(2, t.size()), 1, '/');
        t.insert(std::min<size_t>(5, t.size()), 1, '/');
        constexpr plataforma::Regional diaMesAno{.ordem = {'D', 'M', 'Y'}, .separadorData = '/'};
        auto d = LeData(t, diaMesAno, plataforma::Sistema().anoAtual);
        return d ? DiasDesde1899(d->ano, d->mes, d->dia) : 0.0;
    } catch (...) {
        return 0;
    }
}

}  // namespace rb
