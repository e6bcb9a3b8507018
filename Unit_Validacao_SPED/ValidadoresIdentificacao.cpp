// The validators of company and person numbers, state codes, and the municipality and
// country codes that the reference files of the input directory list.
#include <algorithm>
#include <array>
#include <functional>
#include <unordered_set>

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/Validadores.h"

namespace rb {

namespace {

// The first N numeric characters of the text (digits and commas, as the numeric cleaner
// keeps them), completed with zeros on the right. False when there is none, or when a comma
// is among them: punctuation of a written number disappears, a decimal comma does not.
template <size_t N>
bool Digitos(std::string_view v, std::array<int, N>& d) {
    size_t n = 0;
    for (char c : v) {
        if (n == N) break;
        if (!Numerico(static_cast<unsigned char>(c))) continue;
        if (c == ',') return false;
        d[n++] = c - '0';
    }
    if (n == 0) return false;
    std::fill(d.begin() + n, d.end(), 0);
    return true;
}

// The two modulus-11 check digits that close a CNPJ and a CPF. Weights grow from 2 at the
// rightmost digit of the sum; the CNPJ's start again at 2 after 9, the CPF's never do. A
// remainder of 0 or 1 gives the check digit 0.
template <size_t N>
bool ConfereDigitos(std::string_view v, int pesoMaximo) {
    std::array<int, N> d;
    if (!Digitos(v, d)) return false;
    for (size_t n = N - 2; n < N; ++n) {
        int soma = 0;
        for (size_t i = 0; i < n; ++i)
            soma += d[i] * (2 + static_cast<int>((n - 1 - i) % static_cast<size_t>(pesoMaximo - 1)));
        int r = soma % 11;
        if (d[n] != (r < 2 ? 0 : 11 - r)) return false;
    }
    return true;
}

// The 27 federation units and "EX" for abroad.
constexpr std::string_view Estados[] = {"MG", "SP", "RJ", "AL", "AM", "BA", "DF",
                                        "MS", "MT", "TO", "AC", "MA", "RO", "RR",
                                        "PE", "RS", "PA", "PB", "CE", "GO", "SC",
                                        "ES", "AP", "PI", "RN", "SE", "PR", "EX"};

constexpr char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// ---- Reference files ----------------------------------------------------------------
// Both files hold one entry per line after a heading line, the code at the start of the
// line. A run validates thousands of codes against the same few thousand lines, so the
// compared keys of each file are kept in a set and the file is read again only when it is
// no longer the version that was read (the host may update it during a run).

struct HashTexto {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using Chaves = std::unordered_set<std::string, HashTexto, std::equal_to<>>;

struct Referencia {
    std::string caminho;
    plataforma::VersaoArquivo versao;
    bool carregada = false;
    Chaves chaves;
    plataforma::ArquivoSaida vigia;  // the watch on the file, where the system has one
};

// Calls `f` with every line after the heading, without its line end (CR LF or LF).
template <typename F>
void CadaLinha(std::string_view conteudo, F&& f) {
    bool cabecalho = true;
    while (!conteudo.empty()) {
        size_t fim = conteudo.find('\n');
        std::string_view linha = conteudo.substr(0, fim);
        conteudo = fim == std::string_view::npos ? std::string_view() : conteudo.substr(fim + 1);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        if (!cabecalho) f(linha);
        cabecalho = false;
    }
}

// A municipality is its seven-digit code, compared as it stands.
std::string_view ChaveMunicipio(std::string_view linha) { return linha.substr(0, 7); }

// Country codes are numbers that files and hosts write with or without leading zeros
// ("1058", "01058"): the key is the number without them ("0" for zero itself).
std::string_view SemZeros(std::string_view codigo) {
    while (codigo.size() > 1 && codigo.front() == '0') codigo.remove_prefix(1);
    return codigo;
}

bool SoDigitos(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A country line gives the number at its start, after leading blanks and control
// characters; a line whose first four columns are blank also gives the empty key, which
// the empty code matches.
void ChavesPais(std::string_view linha, Chaves& chaves) {
    std::string_view resto = linha;
    while (!resto.empty() && static_cast<unsigned char>(resto.front()) <= 32) resto.remove_prefix(1);
    size_t n = 0;
    while (n < resto.size() && resto[n] >= '0' && resto[n] <= '9') ++n;
    if (n > 0) chaves.emplace(SemZeros(resto.substr(0, n)));
    if (Apara(linha.substr(0, 4)).empty()) chaves.emplace();
}

// Whether the file at `caminho` has the key, loading it when the kept keys are not those of
// the file's current version. While the system's watch on the file reports no change, the
// version is not even asked. A file that cannot be examined or read has no keys: it was
// there when the run opened, so its loss is the host's affair and nothing is shown.
template <typename Carrega>
bool Consulta(Referencia& ref, const std::string& caminho, Carrega carrega, std::string_view chave) {
    try {
        auto& sistema = plataforma::Sistema();
        if (ref.caminho != caminho) {
            sistema.fecha(ref.vigia);
            ref.carregada = false;
        }
        if (sistema.inalterado(ref.vigia, caminho.c_str()) && ref.carregada)
            return ref.chaves.contains(chave);
        plataforma::VersaoArquivo versao;
        if (!sistema.versao(caminho.c_str(), versao)) {
            ref.carregada = false;
            return false;
        }
        if (!ref.carregada || ref.caminho != caminho || !(ref.versao == versao)) {
            ref.carregada = false;
            ref.chaves.clear();
            std::string conteudo;
            if (!sistema.leArquivo(caminho.c_str(), conteudo)) return false;
            CadaLinha(conteudo, [&](std::string_view linha) { carrega(linha, ref.chaves); });
            ref.caminho = caminho;
            ref.versao = versao;
            ref.carregada = true;
        }
        return ref.chaves.contains(chave);
    } catch (...) {
        ref.carregada = false;
        return false;
    }
}

Referencia& Municipios() {
    static Referencia ref;
    return ref;
}
Referencia& Paises() {
    static Referencia ref;
    return ref;
}

}  // namespace

void FechaReferencias() {
    plataforma::Sistema().fecha(Municipios().vigia);
    plataforma::Sistema().fecha(Paises().vigia);
}

bool ValidaCNPJ(std::string_view v) { return ConfereDigitos<14>(v, 9); }
bool ValidaCPF(std::string_view v) { return ConfereDigitos<11>(v, 11); }

// No state's rule for its registration numbers is applied.
bool ValidaInscEst(std::string_view, std::string_view) { return true; }

// Case does not matter and the separator may be there or not; blanks are not removed.
bool ValidaUF(std::string_view v) {
    if (!v.empty() && v.back() == '|') v.remove_suffix(1);
    if (v.size() != 2) return false;
    char a = Maiuscula(v[0]), b = Maiuscula(v[1]);
    return std::any_of(std::begin(Estados), std::end(Estados),
                       [&](std::string_view e) { return e[0] == a && e[1] == b; });
}

bool ValidaCod_Municipio(std::string_view v) {
    if (!VerificaInicio()) return false;
    return Consulta(
        Municipios(), Estado().ArqMunicipio,
        [](std::string_view linha, Chaves& chaves) { chaves.emplace(ChaveMunicipio(linha)); },
        SemUltimo(v));
}

bool ValidaCod_MunicipioSemCache(std::string_view v) {
    if (!VerificaInicio()) return false;
    try {
        std::string conteudo;
        if (!plataforma::Sistema().leArquivo(Estado().ArqMunicipio.c_str(), conteudo)) return false;
        std::string_view codigo = SemUltimo(v);
        bool achou = false;
        CadaLinha(conteudo, [&](std::string_view linha) { achou |= ChaveMunicipio(linha) == codigo; });
        return achou;
    } catch (...) {
        return false;
    }
}

bool ValidaCOD_PAIS(std::string_view v) {
    if (!VerificaInicio()) return false;
    std::string_view codigo = SemUltimo(v);
    if (!SoDigitos(codigo)) return false;  // no line's code holds anything but digits
    return Consulta(Paises(), Estado().ArqPais, ChavesPais, SemZeros(codigo));
}

bool PaisBrasil(std::string_view v) {
    if (!v.empty() && v.back() == '|') v.remove_suffix(1);
    return SemZeros(v) == "1058";
}

}  // namespace rb
