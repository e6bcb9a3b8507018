// The layout-9 line pipeline (Linha9.h): the line split into its fields, the field rules
// of the table, the record's own rules against what the run holds, the book's structure,
// the computed counts, and the writers shared with layout 1.
//
// Values arrive in the book's own format and are checked, never changed: the line that
// goes to SPED.txt is the line received, with only the counts that the host left empty
// filled in. What the run keeps grows with the chart and the other tables of codes
// (accounts, participants, histories, cost centres, aggregation codes), never with the
// entries, and a line in the steady state allocates nothing.
#include "Unit_Validacao_SPED/Linha9.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Unit_Validacao_SPED/Leiaute9.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/QtdLin.h"
#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Saidas.h"
#include "Unit_Validacao_SPED/Validadores.h"

namespace rb {

namespace {

using namespace l9;
constexpr int N9 = l9::NumRegistros;

constexpr std::string_view CRLF = "\r\n";
// A line holds at most this many fields: the widest record of the table, with the extra
// fields that I020 lines and the I510 lines of a book of kind Z may add.
constexpr size_t MaxCampos = 1024;
constexpr int MaxNivel = 8;

// The rules of the whole line that the manual names in its chapter on structure.
constexpr std::string_view RegraEstrutura = "REGRA_ESTRUTURA_INVALIDA";
constexpr std::string_view RegraHierarquia = "REGRA_HIERARQUIA_ARQUIVO";
constexpr std::string_view RegraNaoSeAplica = "REGRA_REGISTRO_NAO_SE_APLICA";
constexpr std::string_view RegraObrigatorio = "REGRA_REGISTRO_OBRIGATORIO";
constexpr std::string_view RegraCampoInvalido = "REGRA_CAMPO_INVALIDO";
constexpr std::string_view RegraTamanho = "REGRA_TAMANHO_CAMPO_INVALIDO";
constexpr std::string_view RegraValores = "REGRA_VALORES_VALIDOS_INVALIDO";
constexpr std::string_view RegraCampoObrigatorio = "REGRA_CAMPO_OBRIGATORIO";

// Bytes of a text read as one number, without a loop over the bytes: of up to 16 bytes, two
// that overlap when the text is shorter (the first and last eight, four or one), so that
// every read stays inside the text.
struct DoisBlocos {
    uint64_t a = 0, b = 0;
};
inline DoisBlocos Blocos(const char* p, size_t n) {
    DoisBlocos r;
    if (n >= 8) {
        std::memcpy(&r.a, p, 8);
        std::memcpy(&r.b, p + n - 8, 8);
    } else if (n >= 4) {
        uint32_t x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        r.a = x;
        r.b = y;
    } else if (n > 0) {
        r.a = static_cast<unsigned char>(p[0]) | static_cast<unsigned>(static_cast<unsigned char>(p[n / 2])) << 8 |
              static_cast<unsigned>(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    return r;
}

// A hash of a code: the codes are short, and the library's own tables need no more than an
// even spread.
inline uint64_t Espalha(std::string_view c) {
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    uint64_t h = c.size() * k;
    size_t i = 0;
    for (; i + 16 < c.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, c.data() + i, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    const DoisBlocos r = Blocos(c.data() + i, c.size() - i);
    h = (h ^ r.a) * k;
    h = (h ^ (h >> 29) ^ r.b) * k;
    return h ^ (h >> 32);
}

// Two texts of the same size compared; those of up to 16 bytes without a call.
inline bool MesmosBytes(const char* x, const char* y, size_t n) {
    if (n > 16) return std::memcmp(x, y, n) == 0;
    const DoisBlocos a = Blocos(x, n), b = Blocos(y, n);
    return ((a.a ^ b.a) | (a.b ^ b.b)) == 0;
}

// Codes that earlier lines defined, for the lines after them: the chart, the participants,
// the histories, the cost centres, the aggregation codes. Every posting looks up several of
// them, so they are kept in an open-addressing table of positions of entries that hold the
// code (a longer one in an arena of text): a lookup touches two places in memory and
// allocates nothing.
template <typename V>
class Codigos {
public:
    const V* busca(std::string_view c) const {
        if (slots_.empty()) return nullptr;
        const uint64_t h = Espalha(c);
        const auto marca = static_cast<uint32_t>(h >> 32);
        for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const uint32_t s = slots_[i];
            if (s == 0) return nullptr;
            const Entrada& e = entradas_[s - 1];
            if (e.marca == marca && e.tamanho == c.size() && MesmosBytes(Texto(e), c.data(), c.size())) return &e.valor;
        }
    }
    bool contains(std::string_view c) const { return busca(c) != nullptr; }
    bool empty() const { return entradas_.empty(); }
    // Keeps the code with its value; a code already kept keeps its first value.
    void emplace(std::string_view c, V valor = {}) {
        if (contains(c)) return;
        if ((entradas_.size() + 1) * 2 > slots_.size()) Redistribui(std::max<size_t>(64, slots_.size() * 2));
        const uint64_t h = Espalha(c);
        Entrada& e = entradas_.emplace_back();
        e.marca = static_cast<uint32_t>(h >> 32);
        e.tamanho = static_cast<uint32_t>(c.size());
        e.valor = valor;
        if (c.size() <= Curto) {
            std::copy(c.begin(), c.end(), e.curto);
        } else {
            e.inicio = static_cast<uint32_t>(texto_.size());
            texto_ += c;
        }
        Coloca(static_cast<uint32_t>(entradas_.size()), h);
    }
    void clear() {
        entradas_.clear();
        texto_.clear();
        std::fill(slots_.begin(), slots_.end(), 0u);
    }

private:
    // An entry fills half a cache line, with its code when short (as most are).
    static constexpr size_t Curto = 3 * sizeof(uint32_t) + sizeof(V) < 32 ? 32 - 3 * sizeof(uint32_t) - sizeof(V) : 8;
    struct alignas(32) Entrada {
        uint32_t marca = 0;  // the high half of the code's hash
        uint32_t tamanho = 0;
        uint32_t inicio = 0;  // in texto_, for a code longer than Curto
        V valor{};
        char curto[Curto];
    };
    const char* Texto(const Entrada& e) const { return e.tamanho <= Curto ? e.curto : texto_.data() + e.inicio; }
    void Coloca(uint32_t s, uint64_t h) {
        size_t i = h & (slots_.size() - 1);
        while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = s;
    }
    void Redistribui(size_t n) {
        slots_.assign(n, 0u);
        for (uint32_t s = 1; s <= entradas_.size(); ++s) {
            const Entrada& e = entradas_[s - 1];
            Coloca(s, Espalha(std::string_view(Texto(e), e.tamanho)));
        }
    }
    std::vector<Entrada> entradas_;
    std::vector<uint32_t> slots_;  // 0: free; otherwise the entry's position + 1
    std::string texto_;            // the codes longer than Curto
};
using Chaves = Codigos<bool>;
// An account of the chart: its kind (IND_CTA S or A), its nature (COD_NAT) and its level.
struct Conta {
    char indicador;
    char natureza[2];
    int32_t nivel;
};
using Contas = Codigos<Conta>;

// A field that a line of the book declares for later lines: an I020 extra field, or an
// I510 field of the lines of I550 and I555. Its name lives in `nomes`.
struct Declarado {
    Campo9 campo;
};

struct Estado9 {
    LeiauteExecucao leiaute = LeiauteExecucao::Nenhum;
    std::array<InfoRegistro, N9 + 1> contadores{};
    // The record open at each level of the hierarchy, the last record written at each
    // level under it and how many times in a row: where a line may go.
    std::array<int, MaxNivel> aberto{}, ultimo{}, repeticoes{};
    char livro = 0;  // I010's IND_ESC once written
    std::string blocosSemDados;  // the blocks whose opening said IND_DAD 1
    // 0000's line as written, and its fields.
    std::string linha0000;
    std::vector<std::string_view> c0000;
    std::string numOrdI030, natLivrI030;
    bool contaAnalitica = false;  // the most recent I050 is analytic
    bool filial = false;          // a 0020 line said IND_DEC 1: the book is a branch's
    std::string iniI150;          // DT_INI of the most recent I150
    char lctoI200 = 0;            // IND_LCTO of the most recent I200
    // Under the most recent J005: whether the income statement had its level-1 line, the
    // kind (IND_TIP) of its first J210 and how many J210 lines were a DLPA (0).
    bool nivel1J150 = false;
    char tipoJ210 = 0;
    int dlpaJ210 = 0;
    // Block K: the consolidated period (K030), the companies (K100 EMP_COD), the
    // consolidated chart (K200), whether the most recent K200 is analytic, and the account
    // of the most recent K300 and the company of the most recent K310.
    std::string iniK030, fimK030, contaK300, empresaK310;
    Chaves empresasK;
    Contas contasK;
    bool contaKAnalitica = false;
    Contas contas;
    Chaves participantes, historicos, centros, aglutinacoes, ordensJ150, declaradosI020, listados9900;
    // Per record type, the keys (Registro9::chave) of its lines under its parent's most recent
    // line, which `dono` tells: the parent's count of lines when the keys were kept.
    struct ChavesSob {
        Chaves chaves;
        int32_t dono = -1;
    };
    std::array<ChavesSob, N9> chavesSob;
    std::deque<std::string> nomes;
    std::array<std::vector<Declarado>, N9> adicionais;  // per record, from I020
    std::vector<Declarado> ras;                                   // from I510
    // Counts that I030 and J900 gave, checked at 9999.
    std::vector<std::pair<int, std::string>> qtdLinDadas;
    std::string chave;  // the composed key of a lookup, reused

    Estado9() {
        aberto.fill(-1);
        ultimo.fill(-1);
    }
    void Zera() { *this = Estado9{}; }
};
// The state and the buffers are objects of their own, not statics of a function: every line
// reaches them several times, and a function's static is behind a guard and a call.
Estado9 estado9;
Estado9& E9() { return estado9; }

// Buffers reused from line to line.
struct Buffers9 {
    std::array<std::string_view, MaxCampos> campos;
    std::string saida, eco, item, cabecalho;
    std::vector<char> linha;  // a line to write as received, CR LF after it
    Buffers9() : linha(4096) {
        saida.reserve(4096);
        eco.reserve(4096);
        item.reserve(512);
    }
};
Buffers9 buffers9;
Buffers9& B9() { return buffers9; }

// Eight bytes at a time: a byte is a digit when its high half is 3 and stays 3 with 6 added.
// A text shorter than eight is read as its first and last four bytes, or three of its bytes.
bool SoDigitos(std::string_view v) {
    const char* p = v.data();
    const size_t n = v.size();
    auto digitos = [](uint64_t w) {
        constexpr uint64_t altas = 0xF0F0F0F0F0F0F0F0ull, tres = 0x3030303030303030ull;
        return (w & altas) == tres && ((w + 0x0606060606060606ull) & altas) == tres;
    };
    auto oito = [&](size_t k) {
        uint64_t w;
        std::memcpy(&w, p + k, 8);
        return w;
    };
    if (n >= 8) {
        for (size_t k = 0; k + 8 < n; k += 8)
            if (!digitos(oito(k))) return false;
        return digitos(oito(n - 8));
    }
    if (n >= 4) {
        uint32_t x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        return digitos(x | uint64_t{y} << 32);
    }
    auto digito = [](char c) { return c >= '0' && c <= '9'; };
    return n > 0 && digito(p[0]) && digito(p[n / 2]) && digito(p[n - 1]);
}

int64_t Numero(std::string_view v) {
    int64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9' || n > (INT64_MAX - 9) / 10) return -1;
        n = n * 10 + (c - '0');
    }
    return v.empty() ? -1 : n;
}

bool NaLista(std::string_view lista, std::string_view v) {
    while (!lista.empty()) {
        const size_t fim = lista.find(',');
        if (lista.substr(0, fim) == v) return true;
        if (fim == std::string_view::npos) break;
        lista.remove_prefix(fim + 1);
    }
    return false;
}

// Whether a DDMMAAAA date is the last day of its month.
bool FimDeMes(std::string_view data) {
    const int dia = static_cast<int>(Numero(data.substr(0, 2))), mes = static_cast<int>(Numero(data.substr(2, 2))),
              ano = static_cast<int>(Numero(data.substr(4, 4)));
    return DataValida(ano, mes, dia) && !DataValida(ano, mes, dia + 1);
}

// An amount of the book (digits, a comma and at most `decimais` decimals) in units of its
// last decimal; -1 when it is not one or too long to add up safely.
int64_t Unidades(std::string_view v, int decimais) {
    const size_t virgula = v.find(',');
    const std::string_view inteiro = v.substr(0, virgula);
    std::string_view fracao = virgula == std::string_view::npos ? std::string_view() : v.substr(virgula + 1);
    if (inteiro.empty() || inteiro.size() + static_cast<size_t>(decimais) > 17 || !SoDigitos(inteiro) ||
        fracao.size() > static_cast<size_t>(decimais) || (!fracao.empty() && !SoDigitos(fracao)))
        return -1;
    int64_t n = Numero(inteiro);
    for (int k = 0; k < decimais; ++k) n = n * 10 + (static_cast<size_t>(k) < fracao.size() ? fracao[k] - '0' : 0);
    return n;
}

// ASCII letters compared without their case.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
    auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return minuscula(x) == minuscula(y);
           });
}

// A DDMMAAAA text as AAAAMMDD, so that dates compare as numbers.
int64_t Ordem(std::string_view data) {
    if (data.size() != 8 || !SoDigitos(data)) return -1;
    auto d = [&](size_t i) -> int64_t { return data[i] - '0'; };
    return ((d(4) * 10 + d(5)) * 10 + d(6)) * 100000 + d(7) * 10000 + (d(2) * 10 + d(3)) * 100 + d(0) * 10 + d(1);
}

// The IBGE code of a state: the first two digits of its municipalities' codes.
std::string_view CodigoDaUF(std::string_view uf) {
    for (const CodigoUF& u : Ufs)
        if (u.uf == uf) return u.codigo;
    return {};
}

// The record codes in 256 places by a hash of their four characters: a line's code is
// found in one or two probes (Indice's binary search takes six).
struct PorCodigo {
    uint32_t chave = 0;
    int16_t indice = -1;
};
constexpr size_t Lugar(uint32_t chave) { return (chave * 0x9E3779B1u) >> 24; }
inline constexpr auto TabelaCodigos = [] {
    std::array<PorCodigo, 256> t{};
    for (int i = 0; i < N9; ++i) {
        const uint32_t k = Chave(Registros[i].codigo);
        size_t s = Lugar(k);
        while (t[s].indice >= 0) s = (s + 1) & 255;
        t[s] = {k, static_cast<int16_t>(i)};
    }
    return t;
}();
// Indice, for the code of every line.
int IndiceDaLinha(std::string_view codigo) {
    if (codigo.size() != 4) return -1;
    const uint32_t k = Chave(codigo);
    for (size_t s = Lugar(k);; s = (s + 1) & 255) {
        if (TabelaCodigos[s].indice < 0) return -1;
        if (TabelaCodigos[s].chave == k) return TabelaCodigos[s].indice;
    }
}

// ---- The line in progress ------------------------------------------------------------

// The bytes a text of the book may not hold: 0x00-0x1F and 0x80-0x9F (bits 5 and 6 both
// clear) and 0x7F. Most lines hold none, and their fields then skip the byte-by-byte scan
// that names the byte.
constexpr bool Controle(unsigned char b) { return (b & 0x60) == 0 || b == 0x7F; }

class Linha9 {
public:
    // The lists are the calling thread's (MotivosDaThread), filled in place for the host to
    // read after the call.
    explicit Linha9(std::string_view texto) : texto_(texto), listas_(MotivosDaThread()) { listas_.Limpa(); }
    Linha9(const Linha9&) = delete;
    Linha9& operator=(const Linha9&) = delete;

    // Splits the line: false when it is not "|" fields "|" (or holds too many fields). In
    // the same pass, eight bytes at a time, it learns whether the line holds a control byte
    // (limpa).
    bool Separa() {
        n_ = 0;
        const char* p = texto_.data();
        const size_t tamanho = texto_.size();
        if (tamanho < 2 || p[0] != '|' || p[tamanho - 1] != '|') {
            // The record code names the line in erro.txt even when the line cannot be split.
            codigo_ = texto_.substr(!texto_.empty() && texto_[0] == '|' ? 1 : 0);
            codigo_ = codigo_.substr(0, std::min<size_t>(codigo_.find('|'), 16));
            return false;
        }
        auto& campos = buffers9.campos;
        // A "|" at j ends the field that began at `inicio`; the scan starts after the one
        // that opens the line.
        size_t inicio = 1, k = 1;
        auto barra = [&](size_t j) {
            if (n_ == MaxCampos) return false;
            campos[n_++] = std::string_view(p + inicio, j - inicio);
            inicio = j + 1;
            return true;
        };
        // Of each byte's low seven bits y, taken eight at a time: y + 0x60 sets the high bit
        // from 0x20 up, and y + 1 only for 0x7F (and 0xFF, a letter, which sends the line to
        // the byte-by-byte scan of its fields). The line is clean when every byte set the
        // first and none the second.
        constexpr uint64_t baixos = 0x7F7F7F7F7F7F7F7Full, altos = 0x8080808080808080ull;
        uint64_t imprimiveis = altos, apagados = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; k + 8 <= tamanho; k += 8) {
                uint64_t w;
                std::memcpy(&w, p + k, 8);
                const uint64_t y = w & baixos;
                imprimiveis &= y + 0x6060606060606060ull;
                apagados |= y + 0x0101010101010101ull;
                uint64_t b = ZerosDaPalavra(w ^ Cada('|'));
                if (n_ + 8 > MaxCampos) [[unlikely]] {
                    for (; b; b &= b - 1)
                        if (!barra(k + static_cast<size_t>(std::countr_zero(b)) / 8)) return Demais();
                    continue;
                }
                // Room for the word's eight: no count to check.
                for (; b; b &= b - 1) {
                    const size_t j = k + static_cast<size_t>(std::countr_zero(b)) / 8;
                    campos[n_++] = std::string_view(p + inicio, j - inicio);
                    inicio = j + 1;
                }
            }
        }
        bool controle = (imprimiveis & altos) != altos || (apagados & altos) != 0;
        for (; k < tamanho; ++k) {
            controle = controle || Controle(static_cast<unsigned char>(p[k]));
            if (p[k] == '|' && !barra(k)) return Demais();
        }
        limpa_ = !controle;
        codigo_ = campos[0].substr(0, std::min<size_t>(campos[0].size(), 16));
        return true;
    }

    // A closing record sent bare ("|0990|") stands for its count left empty ("|0990||").
    void AcrescentaVazio() {
        if (n_ < MaxCampos) buffers9.campos[n_++] = {};
    }

    size_t n() const { return n_; }
    std::string_view texto() const { return texto_; }
    std::string_view v(size_t i) const { return i < n_ ? buffers9.campos[i] : std::string_view(); }
    std::string_view codigo() const { return codigo_; }
    // The line holds no control byte (known once split).
    bool limpa() const { return limpa_; }
    int reg = -1;
    // The descriptions of the fields after REG, once the record is known; position i of
    // the line is desc[i - 1].
    std::span<const Campo9> base;
    std::span<const Declarado> declarados;

    std::string_view NomeCampo(size_t i) const {
        if (i == 0 || reg < 0) return {};
        if (i <= base.size()) return base[i - 1].nome;
        if (i - base.size() <= declarados.size()) return declarados[i - base.size() - 1].campo.nome;
        return {};
    }
    const Campo9* Desc(size_t i) const {
        if (i == 0) return nullptr;
        if (i <= base.size()) return &base[i - 1];
        if (i - base.size() <= declarados.size()) return &declarados[i - base.size() - 1].campo;
        return nullptr;
    }

    // A rule broken by field i (0: the whole line): an observation when the layout makes
    // the rule an aviso, an error otherwise. Cold: a line that breaks a rule is the
    // exception, and the checks of a clean line then stay together in memory, apart from
    // the texts of their findings.
    template <typename... Partes>
    [[gnu::cold, gnu::noinline]] void Falha(size_t i, std::string_view regra, const Partes&... partes) {
        std::string& m = B9().item;
        m.clear();
        if (i == 0 || NomeCampo(i).empty()) {
            AcrescentaVisivel(m, codigo());
            if (i != 0) {
                m += " campo ";
                m += Decimal(static_cast<int64_t>(i + 1));
            }
        } else {
            m += NomeCampo(i);
        }
        m += ": ";
        (m.append(std::string_view(partes)), ...);
        if (!regra.empty()) {
            m += " [";
            m += regra;
            m += ']';
        }
        const bool aviso = !regra.empty() && reg >= 0 && EhAviso(Registros[reg].codigo, regra);
        (aviso ? listas_.observacoes : listas_.erros).Acrescenta(std::string_view(m));
    }
    void Erro(size_t i, std::string_view texto) { Falha(i, {}, texto); }

    bool rejeitada() const { return !listas_.erros.vazia(); }
    bool comObservacao() const { return !listas_.observacoes.vazia(); }
    Listas& listas() { return listas_; }

    // The block of erro.txt: the header, then one echo line per field after REG.
    [[gnu::cold]] void GravaBloco() {
        std::string& s = B9().eco;
        s.clear();
        s += " REGISTRO ";
        AcrescentaVisivel(s, codigo());
        s += CRLF;
        for (size_t i = 1; i < n_; ++i) {
            s += '\t';
            const std::string_view nome = NomeCampo(i);
            if (nome.empty()) {
                s += "CAMPO ";
                s += Decimal(static_cast<int64_t>(i + 1));
            } else {
                s += nome;
            }
            s += '\t';
            AcrescentaVisivel(s, v(i));
            s += '|';
            s += CRLF;
        }
        GravaErros(s, listas_.erros, listas_.observacoes);
    }

private:
    bool Demais() {
        codigo_ = buffers9.campos[0].substr(0, std::min<size_t>(buffers9.campos[0].size(), 16));
        return false;
    }
    std::string_view texto_, codigo_;
    size_t n_ = 0;
    bool limpa_ = false;
    Listas& listas_;
};

// The record's rules and what its written line leaves, within the pipeline's own code
// (Executa9): every line reaches both once, and a call apart is one more place of code to
// fetch again after the previous line's write.
[[gnu::always_inline]] inline void ConfereRegistro(Linha9& l);
[[gnu::always_inline]] inline void AplicaRegistro(const Linha9& l, std::string_view escrita);

// ---- Field rules ---------------------------------------------------------------------

// The alphanumeric CNPJ: twelve characters [A-Z0-9], each worth its code minus 48, then two
// numeric check digits by the modulo-11 weights that go from 2 to 9 from the right.
bool CnpjValido(std::string_view v) {
    if (v.size() != 14) return false;
    int valores[14];
    for (size_t i = 0; i < 14; ++i) {
        const char c = v[i];
        const bool digito = c >= '0' && c <= '9';
        if (!digito && !(i < 12 && c >= 'A' && c <= 'Z')) return false;
        valores[i] = c - '0';
    }
    for (size_t n = 12; n < 14; ++n) {
        int soma = 0;
        for (size_t i = 0; i < n; ++i) soma += valores[i] * (2 + static_cast<int>((n - 1 - i) % 8));
        const int r = soma % 11;
        if (valores[n] != (r < 2 ? 0 : 11 - r)) return false;
    }
    return true;
}

bool CpfValido(std::string_view v) { return v.size() == 11 && SoDigitos(v) && ValidaCPF(v); }

bool UfValida(std::string_view v) { return !CodigoDaUF(v).empty(); }

bool Hexadecimal(std::string_view v) {
    return std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The rule name the field gives for a check, or the generic one when it gives none.
std::string_view RegraDoCampo(const Campo9& f, std::string_view prefixo, std::string_view geral) {
    std::string_view r = f.regras;
    while (!r.empty()) {
        const size_t fim = r.find(' ');
        const std::string_view nome = r.substr(0, fim);
        if (nome.starts_with(prefixo)) return nome;
        if (fim == std::string_view::npos) break;
        r.remove_prefix(fim + 1);
    }
    return geral;
}

// The rule a malformed value breaks: a sign where the field is never negative, the rule of an
// extra field declared by I020 or I510, the general one otherwise.
std::string_view RegraDoValor(const Campo9& f, std::string_view v) {
    if (!v.empty() && v[0] == '-') return RegraDoCampo(f, "REGRA_MAIOR_IGUAL_ZERO", RegraCampoInvalido);
    return RegraDoCampo(f, "REGRA_VALIDA_CAMPO_ADICIONAL", RegraDoCampo(f, "REGRA_TIPO_CAMPO", RegraCampoInvalido));
}

// `calculado`: a count that the library fills when the host leaves it empty; `limpa`: the
// line holds no control byte.
[[gnu::cold]] void ConfereCampo(Linha9& l, size_t i, const Campo9& f, bool calculado, bool limpa) {
    const std::string_view v = l.v(i);
    for (size_t k = 0; !limpa && k < v.size(); ++k) {
        const auto b = static_cast<unsigned char>(v[k]);
        if (Controle(b)) {
            static constexpr char hex[] = "0123456789ABCDEF";
            const char byte[] = {'0', 'x', hex[b >> 4], hex[b & 15], '\0'};
            l.Falha(i, RegraCampoInvalido, "caractere não permitido (byte ", byte, ") na posição ",
                    Decimal(static_cast<int64_t>(k + 1)),
                    ": o arquivo é texto ISO 8859-1, sem caracteres de controle");
            return;
        }
    }
    if (!f.fixo.empty()) {
        if (v != f.fixo) l.Falha(i, RegraCampoInvalido, "deve conter o texto fixo \"", f.fixo, "\"");
        return;
    }
    if (v.empty()) {
        if (f.obrigatorio && !calculado)
            l.Falha(i, RegraDoCampo(f, "REGRA_OBRIGATORI", RegraCampoObrigatorio), "campo obrigatório não preenchido");
        return;
    }
    size_t tamanho = v.size();
    switch (f.tipo) {
        case Tipo9::Texto: break;
        case Tipo9::Numero:
            if (!SoDigitos(v)) {
                l.Falha(i, RegraCampoInvalido, "campo numérico: só algarismos, com todos os dígitos "
                        "(sem sinal, pontos, vírgula ou brancos)");
                return;
            }
            break;
        case Tipo9::Valor: {
            const size_t virgula = v.find(',');
            const std::string_view inteiro = v.substr(0, virgula);
            const std::string_view decimais =
                virgula == std::string_view::npos ? std::string_view() : v.substr(virgula + 1);
            const size_t maxDec = f.decimais < 0 ? 0 : static_cast<size_t>(f.decimais);
            if (!SoDigitos(inteiro) || (virgula != std::string_view::npos && !SoDigitos(decimais))) {
                l.Falha(i, RegraDoValor(f, v), "valor: algarismos e, se houver, uma vírgula decimal "
                        "(sem sinal nem separador de milhar)");
                return;
            }
            if (decimais.size() > maxDec) {
                l.Falha(i, RegraDoValor(f, v), "mais casas decimais que as ", Decimal(static_cast<int64_t>(maxDec)),
                        " do campo");
                return;
            }
            tamanho = inteiro.size() + decimais.size();
            break;
        }
        case Tipo9::Data:
            if (v.size() != 8 || !SoDigitos(v) ||
                !DataValida(static_cast<int>(Numero(v.substr(4, 4))), static_cast<int>(Numero(v.substr(2, 2))),
                            static_cast<int>(Numero(v.substr(0, 2))))) {
                l.Falha(i, RegraCampoInvalido, "data inexistente ou fora do formato DDMMAAAA");
                return;
            }
            break;
    }
    if (!f.tamanhos.empty()) {
        if (!NaLista(f.tamanhos, Decimal(static_cast<int64_t>(tamanho)))) {
            l.Falha(i, RegraTamanho, "tem ", Decimal(static_cast<int64_t>(tamanho)), " caracteres; o campo tem ",
                    f.tamanhos);
            return;
        }
    }
    // Alphanumeric fields without a size hold at most 255 characters.
    const size_t limite = f.tamanho ? f.tamanho : (f.tipo == Tipo9::Texto && f.tamanhos.empty() ? 255 : 0);
    if (limite && f.exato && tamanho != limite) {
        l.Falha(i, RegraTamanho, "tem ", Decimal(static_cast<int64_t>(tamanho)), " caracteres; o campo tem exatamente ",
                Decimal(static_cast<int64_t>(limite)));
        return;
    }
    if (limite && !f.exato && tamanho > limite) {
        l.Falha(i, RegraTamanho, "tem ", Decimal(static_cast<int64_t>(tamanho)), " caracteres; o máximo do campo é ",
                Decimal(static_cast<int64_t>(limite)));
        return;
    }
    if (!f.valores.empty() && !NaLista(f.valores, v)) {
        // A list that is a table of the layout carries the field's own rule for it.
        l.Falha(i, RegraDoCampo(f, "REGRA_TABELA_", RegraDoCampo(f, "REGRA_VERSAO_LC", RegraValores)),
                "valor fora dos valores válidos (", f.valores, ")");
        return;
    }
    if ((f.checagens & Checagem::Alfanumerico) &&
        !std::all_of(v.begin(), v.end(), [](char x) {
            return (x >= '0' && x <= '9') || (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z');
        }))
        l.Falha(i, "REGRA_CAMPO_CARACTERE_INVALIDO", "só letras e algarismos");
    const uint16_t c = f.checagens;
    if ((c & Checagem::Cnpj) && (c & Checagem::Cpf)) {
        if (v.size() == 11 ? !CpfValido(v) : !CnpjValido(v))
            l.Falha(i, RegraDoCampo(f, v.size() == 11 ? "REGRA_VALIDA_CPF" : "REGRA_VALIDA_CN", RegraCampoInvalido),
                    v.size() == 11 || v.size() == 14 ? "dígitos verificadores do CPF ou CNPJ não conferem"
                                                     : "um CPF tem 11 caracteres, um CNPJ 14");
    } else if ((c & Checagem::Cnpj) && !CnpjValido(v)) {
        l.Falha(i, RegraDoCampo(f, "REGRA_VALIDA_CN", RegraCampoInvalido),
                "CNPJ inválido: 12 caracteres de A a Z ou 0 a 9 e 2 dígitos verificadores que conferem");
    } else if ((c & Checagem::Cpf) && !CpfValido(v)) {
        l.Falha(i, RegraDoCampo(f, "REGRA_VALIDA_CPF", RegraCampoInvalido), "dígitos verificadores do CPF não conferem");
    }
    if ((c & Checagem::Uf) && !UfValida(v))
        l.Falha(i, RegraDoCampo(f, "REGRA_TABELA_UF", RegraCampoInvalido), "não é a sigla de uma das 27 unidades da federação");
    if ((c & Checagem::Hexadecimal) && !Hexadecimal(v))
        l.Falha(i, RegraDoCampo(f, "REGRA_VALIDA_HEXADECIMAL", RegraCampoInvalido),
                "só algarismos e as letras maiúsculas de A a F");
    if (c & (Checagem::Municipio | Checagem::Pais)) {
        std::string& formatado = E9().chave;
        formatado.assign(v);
        formatado += '|';
        if ((c & Checagem::Municipio) && !ValidaCod_Municipio(formatado))
            l.Falha(i, RegraDoCampo(f, "REGRA_TABELA_MUNICIPIO", RegraCampoInvalido),
                    "município ausente da tabela do IBGE (municipio.res)");
        if ((c & Checagem::Pais) && !ValidaCOD_PAIS(formatado))
            l.Falha(i, RegraDoCampo(f, "REGRA_TABELA_PAIS", RegraCampoInvalido),
                    "país ausente da tabela do Banco Central (pais.res)");
    }
}

// The one-character values of a list, bit c for character c.
struct Caracteres {
    uint64_t bits[2] = {};
    constexpr bool operator==(const Caracteres&) const = default;
};
// What ConfereCampo asks of the common fields, packed for the build to work out once: a
// text, a number, an amount or a date, with its size, its list of sizes and its list of
// one-character values. A value that passes these raises nothing in ConfereCampo; one that
// does not, and every field with a fixed text, a named check or a longer list of values,
// goes through ConfereCampo, which says what is wrong.
struct Plano {
    uint64_t tamanhos = 0;  // bit n: size n is one of the list's; 0: no list
    uint32_t limite = 0;    // the maximum or exact size; 0: none
    Tipo9 tipo = Tipo9::Texto;
    int8_t decimais = 0;
    uint8_t marcas = 0;
    uint8_t valores = 0;  // its list of one-character values in Listas9
};
namespace Marca {
inline constexpr uint8_t Obrigatorio = 1, Exato = 2, Lista = 4, Lenta = 8;
}

// The plan of a field with its list of values apart: the table keeps each list once.
struct PlanoComLista {
    Plano plano;
    Caracteres valores;
};
constexpr PlanoComLista PlanoDe(const Campo9& f) {
    Plano p;
    Caracteres valores;
    p.tipo = f.tipo;
    p.decimais = f.decimais < 0 ? 0 : f.decimais;
    p.limite = f.tamanho ? f.tamanho : (f.tipo == Tipo9::Texto && f.tamanhos.empty() ? 255 : 0);
    if (f.obrigatorio) p.marcas |= Marca::Obrigatorio;
    if (f.exato) p.marcas |= Marca::Exato;
    if (!f.fixo.empty() || f.checagens) p.marcas |= Marca::Lenta;
    // Sizes as ConfereCampo writes them: one or two digits, no leading zero.
    for (std::string_view r = f.tamanhos; !r.empty();) {
        const size_t fim = r.find(',');
        const std::string_view t = r.substr(0, fim);
        const bool canonico = (t.size() == 1 && t[0] >= '0' && t[0] <= '9') ||
                              (t.size() == 2 && t[0] >= '1' && t[0] <= '6' && t[1] >= '0' && t[1] <= '9' &&
                               (t[0] - '0') * 10 + (t[1] - '0') < 64);
        if (!canonico) p.marcas |= Marca::Lenta;
        else p.tamanhos |= uint64_t{1} << (t.size() == 1 ? t[0] - '0' : (t[0] - '0') * 10 + (t[1] - '0'));
        if (fim == std::string_view::npos) break;
        r.remove_prefix(fim + 1);
    }
    if (!f.valores.empty()) p.marcas |= Marca::Lista;
    for (std::string_view r = f.valores; !r.empty();) {
        const size_t fim = r.find(',');
        const std::string_view v = r.substr(0, fim);
        // An empty value never meets a field that is filled.
        if (v.size() > 1 || (v.size() == 1 && static_cast<unsigned char>(v[0]) >= 128)) p.marcas |= Marca::Lenta;
        else if (v.size() == 1) valores.bits[v[0] >> 6] |= uint64_t{1} << (v[0] & 63);
        if (fim == std::string_view::npos) break;
        r.remove_prefix(fim + 1);
    }
    return {p, valores};
}
// The distinct lists of one-character values of the table (the first one empty) and their
// count; Listas9 keeps them.
inline constexpr auto ListasDeValores = [] {
    std::pair<std::array<Caracteres, std::size(Campos) + 1>, size_t> t{};
    t.second = 1;
    for (const Campo9& f : Campos) {
        const Caracteres v = PlanoDe(f).valores;
        if (std::find(t.first.begin(), t.first.begin() + t.second, v) == t.first.begin() + t.second)
            t.first[t.second++] = v;
    }
    return t;
}();
inline constexpr auto Listas9 = [] {
    std::array<Caracteres, ListasDeValores.second> t{};
    std::copy(ListasDeValores.first.begin(), ListasDeValores.first.begin() + t.size(), t.begin());
    return t;
}();
static_assert(Listas9.size() <= 256, "Plano::valores holds the list's position in a byte");
// Entry i is the plan of Campos[i].
inline constexpr auto Planos = [] {
    std::array<Plano, std::size(Campos)> t{};
    for (size_t i = 0; i < t.size(); ++i) {
        const PlanoComLista p = PlanoDe(Campos[i]);
        t[i] = p.plano;
        t[i].valores = static_cast<uint8_t>(std::find(Listas9.begin(), Listas9.end(), p.valores) - Listas9.begin());
    }
    return t;
}();

// Whether ConfereCampo would raise nothing for the value, on a line without control bytes;
// false when it may raise something (it then decides).
bool Passa(const Plano& p, std::string_view v) {
    if (p.marcas & Marca::Lenta) return false;
    // An empty field that must be filled may be a count the library computes.
    if (v.empty()) return !(p.marcas & Marca::Obrigatorio);
    size_t tamanho = v.size();
    switch (p.tipo) {
        case Tipo9::Texto: break;
        case Tipo9::Numero:
            if (!SoDigitos(v)) return false;
            break;
        case Tipo9::Valor: {
            const size_t virgula = v.find(',');
            if (virgula == std::string_view::npos) {
                if (!SoDigitos(v)) return false;
                break;
            }
            const std::string_view decimais = v.substr(virgula + 1);
            if (!SoDigitos(v.substr(0, virgula)) || !SoDigitos(decimais) ||
                decimais.size() > static_cast<size_t>(p.decimais))
                return false;
            tamanho = v.size() - 1;
            break;
        }
        case Tipo9::Data:
            if (v.size() != 8 || !SoDigitos(v) ||
                !DataValida(static_cast<int>(Numero(v.substr(4, 4))), static_cast<int>(Numero(v.substr(2, 2))),
                            static_cast<int>(Numero(v.substr(0, 2)))))
                return false;
            break;
    }
    if (p.tamanhos && (tamanho >= 64 || !(p.tamanhos >> tamanho & 1))) return false;
    if (p.limite && ((p.marcas & Marca::Exato) ? tamanho != p.limite : tamanho > p.limite)) return false;
    if (p.marcas & Marca::Lista) {
        const auto c = static_cast<unsigned char>(v[0]);
        if (v.size() != 1 || c >= 128 || !(Listas9[p.valores].bits[c >> 6] >> (c & 63) & 1)) return false;
    }
    return true;
}

// ---- What the run holds --------------------------------------------------------------

std::string_view Campo0000(size_t i) {
    const auto& c = E9().c0000;
    return i < c.size() ? c[i] : std::string_view();
}
// Position in the line of a field of a record, known at build time.
#define POS(registro, nome) (::rb::l9::PosicaoDe(::rb::l9::I(registro), nome) + 1)

InfoRegistro& Contador(int reg) { return E9().contadores[reg < 0 ? N9 : reg]; }

// The closing records of the blocks and of the file, with the one field that carries
// their count.
bool Encerramento(int reg) {
    return reg == I("0990") || reg == I("I990") || reg == I("J990") || reg == I("K990") ||
           reg == I("9990") || reg == I("9999");
}

int64_t LinhasDoBloco(char bloco) {
    int64_t total = 0;
    for (int i = 0; i < N9; ++i)
        if (Registros[i].codigo[0] == bloco) total += E9().contadores[i].QtdOK;
    return total;
}
int64_t LinhasDoArquivo() {
    int64_t total = 0;
    for (int i = 0; i < N9; ++i) total += E9().contadores[i].QtdOK;
    return total;
}

// The count a closing record carries: its own line and those written before it that it
// covers (block 9 and the file count the 9999 line too).
int64_t ContagemDe(int reg) {
    if (reg == I("9999")) return LinhasDoArquivo() + 1;
    if (reg == I("9990")) return LinhasDoBloco('9') + 2;
    return LinhasDoBloco(Registros[reg].codigo[0]) + 1;
}

// The count of a 9900 line for a record type: its lines; for 9900 itself, one line per
// type written and one each for 9900, 9990 and 9999; 9990 and 9999 have one.
int64_t Contagem9900(std::string_view tipo) {
    if (tipo == "9990" || tipo == "9999") return 1;
    if (tipo == "9900") {
        int64_t tipos = 3;
        for (int i = 0; i < N9; ++i)
            if (i != I("9900") && E9().contadores[i].QtdOK > 0) ++tipos;
        return tipos;
    }
    const int r = Indice(tipo);
    return r < 0 ? 0 : E9().contadores[r].QtdOK;
}

// ---- The record's own rules ----------------------------------------------------------

void ConfereReferencia(Linha9& l, size_t i, const Chaves& chaves, std::string_view regra,
                       std::string_view texto) {
    if (!l.v(i).empty() && !chaves.contains(l.v(i))) l.Falha(i, regra, texto);
}

// An account that takes postings and balances (REGRA_CONTA_PARA_LANCAMENTO: in the chart,
// and analytic); its nature, or nothing when it fails.
const Conta* ConfereConta(Linha9& l, size_t i) {
    if (l.v(i).empty()) return nullptr;
    const Conta* conta = E9().contas.busca(l.v(i));
    if (!conta) {
        l.Falha(i, "REGRA_CONTA_NO_PLANO_CONTAS", "conta ausente do plano de contas (I050)");
        return nullptr;
    }
    if (conta->indicador != 'A') {
        l.Falha(i, "REGRA_CONTA_ANALITICA", "a conta não é analítica (I050 IND_CTA A)");
        return nullptr;
    }
    return conta;
}

// The line's key (its fields that must not repeat under one parent line, joined by "|"),
// empty when every one of them is; and the keys kept under the parent's current line,
// emptied when that line changed.
std::string_view ChaveDaLinha(const Linha9& l) {
    std::string& k = E9().chave;
    k.clear();
    bool algum = false;
    for (uint8_t p : Registros[l.reg].chave) {
        if (!p) break;
        if (!k.empty() || algum) k += '|';
        k += l.v(p);
        algum = algum || !l.v(p).empty();
    }
    if (!algum) k.clear();
    return k;
}
Chaves& ChavesSobOPai(int reg) {
    Estado9::ChavesSob& c = E9().chavesSob[reg];
    const int pai = Registros[reg].pai;
    const int32_t dono = pai < 0 ? 0 : E9().contadores[pai].QtdOK;
    if (c.dono != dono) {
        c.chaves.clear();
        c.dono = dono;
    }
    return c.chaves;
}

// A key that repeats under the same parent line (9900's REG_BLC has its own count of the
// types already totalled, which its lines sent one by one and "|9900|" alone share).
void ConfereChave(Linha9& l) {
    const Registro9& d = Registros[l.reg];
    if (d.regraChave.empty() || l.reg == I("9900")) return;
    const std::string_view k = ChaveDaLinha(l);
    // Under a parent that occurs once in the file, the key is the file's.
    const bool doPai = d.pai >= 0 && Registros[d.pai].ocorrencia != Ocorrencia9::Um;
    if (!k.empty() && ChavesSobOPai(l.reg).contains(k))
        l.Falha(d.chave[0], d.regraChave, "já informado numa linha anterior", doPai ? " sob o mesmo " : "",
                doPai ? Registros[d.pai].codigo : "");
}

void AnotaChave(const Linha9& l) {
    if (Registros[l.reg].regraChave.empty() || l.reg == I("9900")) return;
    const std::string_view k = ChaveDaLinha(l);
    if (!k.empty()) ChavesSobOPai(l.reg).emplace(k);
}

void ConfereAnoDoLeiaute(Linha9& l) {
    const std::string_view fim = l.v(POS("0000", "DT_FIN"));
    const int64_t ordem = Ordem(fim);
    if (ordem < 0) return;  // the field rule says why
    const int64_t ano = ordem / 10000;
    if (ano >= 2020) return;
    if (ano <= 2012) {
        l.Falha(POS("0000", "DT_FIN"), {}, "livro de ", Decimal(ano),
                ", do leiaute 1: grave-o pelas funções do leiaute 1 (Registro0000 a Registro9999), "
                "não por RegistroLinha");
    } else {
        l.Falha(POS("0000", "DT_FIN"), {}, "livro de ", Decimal(ano), ", dos leiautes 2 a 8 (2013 a 2019), que a "
                "biblioteca não grava: ela grava o leiaute 1 (livros até 2012, pelas funções Registro0000 "
                "a Registro9999) e o leiaute 9 (livros de 2020 em diante, por RegistroLinha)");
    }
}

void Confere0000(Linha9& l) {
    ConfereAnoDoLeiaute(l);
    const std::string_view ini = l.v(POS("0000", "DT_INI")), fim = l.v(POS("0000", "DT_FIN"));
    if (Ordem(ini) > 0 && Ordem(fim) > 0 && Ordem(ini) > Ordem(fim))
        l.Falha(POS("0000", "DT_INI"), "REGRA_DATA_INI_MAIOR", "data inicial depois da final");
    if (Ordem(ini) > 0 && Ordem(fim) > 0 && ini.substr(4) != fim.substr(4))
        l.Falha(POS("0000", "DT_FIN"), "REGRA_PERIODO_MAXIMO_ESCRITURACAO", "o período do livro fica num só ano");
    if (Ordem(ini) > 0 && l.v(POS("0000", "IND_SIT_INI_PER")) == "0" && ini.substr(0, 2) != "01")
        l.Falha(POS("0000", "DT_INI"), "REGRA_INICIO_PERIODO",
                "com IND_SIT_INI_PER 0 o livro começa no primeiro dia do mês");
    // Without a special situation the book covers whole months; REGRA_INICIO_PERIODO has
    // already said so of a normal opening (IND_SIT_INI_PER 0).
    if (Ordem(ini) > 0 && l.v(POS("0000", "IND_SIT_ESP")).empty() && l.v(POS("0000", "IND_SIT_INI_PER")) != "0" &&
        ini.substr(0, 2) != "01")
        l.Falha(POS("0000", "DT_INI"), "REGRA_PERIODO_MINIMO_ESCRITURACAO",
                "sem situação especial o livro cobre meses inteiros, a partir do primeiro dia do mês");
    if (Ordem(fim) > 0 && l.v(POS("0000", "IND_SIT_ESP")).empty() && !FimDeMes(fim))
        l.Falha(POS("0000", "DT_FIN"), "REGRA_FIM_PERIODO", "sem situação especial o livro termina no último dia do mês");
    const std::string_view uf = l.v(POS("0000", "UF")), mun = l.v(POS("0000", "COD_MUN"));
    if (!mun.empty() && UfValida(uf) && mun.substr(0, 2) != CodigoDaUF(uf))
        l.Falha(POS("0000", "COD_MUN"), "REGRA_COD_MUN_INV_UF", "o município não pertence à UF ", uf);
    const bool substituta = l.v(POS("0000", "IND_FIN_ESC")) == "1";
    if (substituta && l.v(POS("0000", "COD_HASH_SUB")).empty())
        l.Falha(POS("0000", "COD_HASH_SUB"), "REGRA_HASH_SUBSTITUIDA",
                "obrigatório quando IND_FIN_ESC é 1 (escrituração substituta)");
    const std::string_view tip = l.v(POS("0000", "TIP_ECD")), scp = l.v(POS("0000", "COD_SCP"));
    if (tip == "2" && scp.empty())
        l.Falha(POS("0000", "COD_SCP"), "REGRA_SCP_OBRIGATORIO", "obrigatório quando TIP_ECD é 2 (ECD da SCP)");
    if ((tip == "0" || tip == "1") && !scp.empty())
        l.Falha(POS("0000", "COD_SCP"), "REGRA_SCP_NAO_PREENCHER", "não se preenche quando TIP_ECD é 0 ou 1");
    if (!scp.empty() && scp == l.v(POS("0000", "CNPJ")))
        l.Falha(POS("0000", "COD_SCP"), "REGRA_CNPJ_DIFERENTE_SCP", "igual ao CNPJ da escrituração");
    if (l.v(POS("0000", "IND_ESC_CONS")) == "S" && l.v(POS("0000", "IND_SIT_ESP")).empty() &&
        fim.size() == 8 && fim.substr(2, 2) != "12")
        l.Falha(POS("0000", "IND_ESC_CONS"), "REGRA_CONGLOMERADO_MES_12",
                "escrituração consolidada só em dezembro, ou com IND_SIT_ESP preenchido");
}

// Dates that must lie inside the book's period (0000's DT_INI to DT_FIN).
void DentroDoPeriodo(Linha9& l, size_t i, std::string_view regra) {
    const int64_t d = Ordem(l.v(i));
    if (d < 0) return;
    if (d < Ordem(Campo0000(POS("0000", "DT_INI"))) || d > Ordem(Campo0000(POS("0000", "DT_FIN"))))
        l.Falha(i, regra, "data fora do período do livro (0000 DT_INI a DT_FIN)");
}

// Whether a period (AAAAMMDD) ends after the day a year from its start.
bool MaisDeUmAno(int64_t ini, int64_t fim) { return ini > 0 && fim > 0 && fim > ini + 10000; }

// A percentage of the book (an amount with four decimals) over 100.
bool MaisDeCem(Linha9& l, size_t i) { return Unidades(l.v(i), l.Desc(i)->decimais) > 100 * 10000; }

// Dates the layout flags as too old: 01/01/1980 or before.
void DataAntiga(Linha9& l, size_t i) {
    if (const int64_t d = Ordem(l.v(i)); d > 0 && d <= 19800101)
        l.Falha(i, "REGRA_DATA_ANTIGA", "data de 01/01/1980 ou anterior");
}

void IgualA(Linha9& l, size_t i, std::string_view outro, std::string_view regra, std::string_view onde) {
    if (l.v(i) != outro) l.Falha(i, regra, "diferente do ", onde);
}

// A line of a hierarchy of codes (the chart, the statements): its level, its code and its
// superior's. Level 1 has no superior; a deeper one has one, other than itself. The rules in
// order: the level's minimum, superior equal, superior missing, superior where none goes.
void ConfereSuperior(Linha9& l, size_t nivel, size_t codigo, size_t superior, std::array<std::string_view, 4> regras) {
    const int64_t n = Numero(l.v(nivel));
    if (n < 0) return;
    const std::string_view sup = l.v(superior);
    if (n < 1)
        l.Falha(nivel, regras[0], "o nível é 1 ou mais");
    else if (n == 1 && !sup.empty())
        l.Falha(superior, regras[3], "o nível 1 não tem superior");
    else if (n > 1 && sup.empty())
        l.Falha(superior, regras[2], "obrigatório acima do nível 1");
    else if (n > 1 && sup == l.v(codigo))
        l.Falha(superior, regras[1], "igual ao próprio código");
}

// REGRA_CTA_DE_NIVEL_SUPERIOR_INVALIDA (I050) and REGRA_CTA_CONSOLIDADA_DE_NIVEL_SUPERIOR_INVALIDA
// (K200): above level 1 the superior is an earlier synthetic account of the chart,
// of a lower level, and of the same nature from level 3 on.
void ConfereContaSuperior(Linha9& l, const Contas& plano, size_t nivelPos, size_t codigo, size_t superiorPos,
                          size_t natureza, std::string_view registro) {
    const int64_t nivel = Numero(l.v(nivelPos));
    const std::string_view sup = l.v(superiorPos);
    if (nivel <= 1 || sup.empty() || sup == l.v(codigo)) return;  // ConfereSuperior says why
    const Conta* superior = plano.busca(sup);
    if (!superior) {
        l.Falha(superiorPos, "REGRA_CODIGO_CONTA_NIVEL_SUPERIOR_INVALIDO", "conta superior ausente do plano de contas (um ",
                registro, " anterior)");
        return;
    }
    if (superior->indicador != 'S')
        l.Falha(superiorPos, "REGRA_CONTA_NIVEL_SUPERIOR_NAO_SINTETICA", "a conta superior não é sintética (", registro,
                " IND_CTA S)");
    if (superior->nivel >= nivel)
        l.Falha(nivelPos, "REGRA_NIVEL_DE_CONTA_NIVEL_SUPERIOR_INVALIDO", "o nível não é maior que o da conta superior (",
                Decimal(superior->nivel), ")");
    const std::string_view natSup(superior->natureza, 2);
    if (nivel > 2 && l.v(natureza) != natSup)
        l.Falha(natureza, "REGRA_NATUREZA_CONTA", "natureza diferente da da conta superior (", natSup, ")");
}

// A consolidated company: one of an earlier K100.
void ConfereEmpresa(Linha9& l, size_t i) {
    ConfereReferencia(l, i, E9().empresasK, "REGRA_EXISTE_EMP_COD_K100", "empresa ausente dos registros K100");
}

// The years of a date of block K against the consolidated period's final year (K030): the
// same or the one before (and, where `seguinte`, the one after).
void AnoDoPeriodoK(Linha9& l, size_t i, int64_t anoK030, bool seguinte, std::string_view regra) {
    const int64_t d = Ordem(l.v(i));
    if (d < 0 || anoK030 <= 0) return;
    const int64_t ano = d / 10000;
    if (ano != anoK030 && ano != anoK030 - 1 && !(seguinte && ano == anoK030 + 1))
        l.Falha(i, regra, seguinte ? "ano diferente do ano do fim do período consolidado (K030), do anterior e do seguinte"
                                   : "ano diferente do ano do período consolidado (K030) e do anterior");
}

void ConfereBlocoK(Linha9& l) {
    Estado9& e = E9();
    const int r = l.reg;
    if (r == I("K030")) {
        const int64_t ini = Ordem(l.v(POS("K030", "DT_INI"))), fim = Ordem(l.v(POS("K030", "DT_FIN")));
        if (ini > 0 && fim > 0 && fim < ini)
            l.Falha(POS("K030", "DT_FIN"), "REGRA_DATA_MAIOR_INICIAL_CONS", "antes do início do período consolidado");
        else if (MaisDeUmAno(ini, fim))
            l.Falha(POS("K030", "DT_FIN"), "REGRA_PERIODO_CONS", "o período consolidado tem no máximo um ano");
        IgualA(l, POS("K030", "DT_FIN"), Campo0000(POS("0000", "DT_FIN")), "REGRA_IGUAL_DT_FIN_REG0000", "DT_FIN do registro 0000");
        const std::string_view fim0000 = Campo0000(POS("0000", "DT_FIN"));
        if (fim0000.size() == 8 && fim0000.substr(2, 2) != "12")
            l.Falha(0, "REGRA_OBRIGATORIO_K030", "o período consolidado só vem no livro que termina em dezembro (0000 DT_FIN)");
    } else if (r == I("K100")) {
        if (!l.v(POS("K100", "CNPJ")).empty() && l.v(POS("K100", "COD_PAIS")) != "01058")
            l.Falha(POS("K100", "CNPJ"), "REGRA_OBRIGATORIO_CNPJ_BRASIL", "empresa com CNPJ é do Brasil (COD_PAIS 01058)");
        for (size_t i : {POS("K100", "PER_PART"), POS("K100", "PER_CONS")})
            if (MaisDeCem(l, i)) l.Falha(i, "REGRA_PERC_MENOR_IGUAL_100", "percentual acima de 100");
        const std::string_view ini = l.v(POS("K100", "DATA_INI_EMP")), fim = l.v(POS("K100", "DATA_FIN_EMP"));
        if (!e.iniK030.empty() && Ordem(ini) > 0 && ini != e.iniK030)
            l.Falha(POS("K100", "DATA_INI_EMP"), "REGRA_CONSOLIDADA_INICIO_DIFERENTE",
                    "diferente do início do período consolidado (K030 DT_INI)");
        if (!e.fimK030.empty() && Ordem(fim) > 0 && fim != e.fimK030)
            l.Falha(POS("K100", "DATA_FIN_EMP"), "REGRA_CONSOLIDADA_FINAL_DIFERENTE",
                    "diferente do fim do período consolidado (K030 DT_FIN)");
        AnoDoPeriodoK(l, POS("K100", "DATA_INI_EMP"), Ordem(e.iniK030) / 10000, false, "REGRA_ANO_IGUAL_ANTERIOR_K030");
        AnoDoPeriodoK(l, POS("K100", "DATA_FIN_EMP"), Ordem(e.fimK030) / 10000, false, "REGRA_ANO_IGUAL_ANTERIOR_K030");
        if (Ordem(ini) > 0 && Ordem(fim) > 0 && Ordem(fim) < Ordem(ini))
            l.Falha(POS("K100", "DATA_FIN_EMP"), "REGRA_DATA_FIN_MAIOR_IGUAL", "antes do início da escrituração da empresa");
        else if (MaisDeUmAno(Ordem(ini), Ordem(fim)))
            l.Falha(POS("K100", "DATA_FIN_EMP"), "REGRA_PERIODO_CONS", "o período da empresa tem no máximo um ano");
    } else if (r == I("K110")) {
        AnoDoPeriodoK(l, POS("K110", "DT_EVENTO"), Ordem(e.fimK030) / 10000, true, "REGRA_ANO_IGUAL_ANTERIOR_POSTERIOR_K030");
    } else if (r == I("K115")) {
        ConfereEmpresa(l, POS("K115", "EMP_COD_PART"));
        if (MaisDeCem(l, POS("K115", "PER_EVT")))
            l.Falha(POS("K115", "PER_EVT"), "REGRA_PERC_MENOR_IGUAL_100", "percentual acima de 100");
    } else if (r == I("K200")) {
        ConfereSuperior(l, POS("K200", "NIVEL"), POS("K200", "COD_CTA"), POS("K200", "COD_CTA_SUP"),
                        {"REGRA_MAIOR_QUE_UM", "REGRA_COD_CTA_IGUAL_COD_CTA_SUP", "REGRA_COD_CTA_SUP_OBRIGATORIO",
                         "REGRA_CONTA_SUPERIOR_NAO_SE_APLICA"});
        ConfereContaSuperior(l, e.contasK, POS("K200", "NIVEL"), POS("K200", "COD_CTA"), POS("K200", "COD_CTA_SUP"),
                             POS("K200", "COD_NAT"), "K200");
        const std::string_view nat = l.v(POS("K200", "COD_NAT"));
        if (l.v(POS("K200", "IND_CTA")) == "A" && (nat == "01" || nat == "02" || nat == "03" || nat == "04") &&
            Numero(l.v(POS("K200", "NIVEL"))) >= 0 && Numero(l.v(POS("K200", "NIVEL"))) <= 2)
            l.Falha(POS("K200", "NIVEL"), "REGRA_ANALITICA_NIVEL_2",
                    "a conta analítica patrimonial ou de resultado fica do nível 3 em diante");
    } else if (r == I("K210")) {
        if (!e.contaKAnalitica)
            l.Falha(0, "REGRA_CONTA_CONSOLIDADA_ANALITICA", "só sob conta consolidada analítica (K200 IND_CTA A)");
        ConfereEmpresa(l, POS("K210", "COD_EMP"));
    } else if (r == I("K300")) {
        const std::string_view cta = l.v(POS("K300", "COD_CTA"));
        const Conta* conta = cta.empty() ? nullptr : e.contasK.busca(cta);
        if (!cta.empty() && (!conta || conta->indicador != 'A'))
            l.Falha(POS("K300", "COD_CTA"), "REGRA_EXISTE_K200_ANALITICA",
                    conta ? "a conta consolidada não é analítica (K200 IND_CTA A)" : "conta ausente do plano consolidado (K200)");
        // The consolidated value is the aggregated one less the eliminations, each signed by
        // its indicator (debit positive).
        auto assinado = [&](size_t valor, size_t ind, int64_t& saida) {
            const int64_t v = Unidades(l.v(valor), l.Desc(valor)->decimais);
            const std::string_view dc = l.v(ind);
            saida = dc == "D" ? v : -v;
            return v >= 0 && (dc == "D" || dc == "C");
        };
        int64_t ag, el, cs;
        if (assinado(POS("K300", "VAL_AG"), POS("K300", "IND_VAL_AG"), ag) &&
            assinado(POS("K300", "VAL_EL"), POS("K300", "IND_VAL_EL"), el) &&
            assinado(POS("K300", "VAL_CS"), POS("K300", "IND_VAL_CS"), cs) && ag - el != cs)
            l.Falha(POS("K300", "VAL_CS"), "REGRA_CALCULO_VALOR_CONSOLIDADO",
                    "o valor consolidado não é o aglutinado menos as eliminações, com seus indicadores D e C");
    } else if (r == I("K310")) {
        ConfereEmpresa(l, POS("K310", "EMP_COD_PARTE"));
    } else if (r == I("K315")) {
        ConfereEmpresa(l, POS("K315", "EMP_COD_CONTRA"));
        if (l.v(POS("K315", "EMP_COD_CONTRA")) == e.empresaK310)
            l.Falha(POS("K315", "EMP_COD_CONTRA"), "REGRA_EMP_COD_CONTRA_DIFERENTE_EMP_COD_PARTE",
                    "a mesma empresa do K310 (EMP_COD_PARTE)");
        if (l.v(POS("K315", "COD_CONTRA")) == e.contaK300)
            l.Falha(POS("K315", "COD_CONTRA"), "REGRA_COD_CTA_DIFERENTE_COD_CONTRA", "a mesma conta do K300 (COD_CTA)");
        if (Unidades(l.v(POS("K315", "VALOR")), l.Desc(POS("K315", "VALOR"))->decimais) == 0)
            l.Falha(POS("K315", "VALOR"), "REGRA_MAIOR_QUE_ZERO", "deve ser maior que zero");
    }
}

// The signatories of the book (J930) and of the verification term (J932): the accountant
// (900; 910 on the term) gives the CRC, e-mail, phone and CRC state; a legal representative
// is not the accountant; a CNPJ signs the term only as the auditor (920).
// J930 and J932 have their fields in the same places.
void ConfereSignatario(Linha9& l, bool termo) {
    const size_t ident = 2, qualif = POS("J930", "IDENT_QUALIF"), assin = POS("J930", "COD_ASSIN"),
                 crc = POS("J930", "IND_CRC"), ufCrc = POS("J930", "UF_CRC"), seq = POS("J930", "NUM_SEQ_CRC"),
                 validade = POS("J930", "DT_CRC");
    const std::string_view cod = l.v(assin);
    // The accountant's qualification spelled out as the table of signatories gives it.
    if (cod == (termo ? "910" : "900")) {
        const std::string_view q = l.v(qualif);
        const bool confere = IgualSemCaixa(q, "Contador") || IgualSemCaixa(q, "Contabilista") ||
                             IgualSemCaixa(q, "Contador ou Contabilista") ||
                             (termo && IgualSemCaixa(q, "Contador/Contabilista Responsável Pelo Termo de Verificação "
                                                        "para Fins de Substituição da ECD"));
        if (!confere)
            l.Falha(qualif, "REGRA_TABELA_ASSINANTE_DESC", "a qualificação do código ", cod, " é Contador ou Contabilista");
        if (l.v(seq).empty() || l.v(validade).empty())
            l.Falha(l.v(seq).empty() ? seq : validade, termo ? "REGRA_ADV_ASS_CONTADOR_TERMO" : "REGRA_ADVERTENCIA_CONTADOR",
                    "o contador informa o número e a validade da certidão de regularidade profissional");
    }
    // A legal person (001) signs without the data of an accountant's registration.
    if (!termo && cod == "001") {
        for (size_t i : {crc, ufCrc, seq, validade})
            if (!l.v(i).empty())
                l.Falha(i, "REGRA_AVISO_ASSIN_CNPJ", "a pessoa jurídica (001) não informa dados de CRC");
    }
    // The certificate's number: UF/AAAA/NÚMERO.
    if (const std::string_view n = l.v(seq); !n.empty()) {
        const size_t a = n.find('/'), b = a == std::string_view::npos ? a : n.find('/', a + 1);
        if (b == std::string_view::npos || !UfValida(n.substr(0, a)) || b - a - 1 != 4 ||
            !SoDigitos(n.substr(a + 1, 4)) || !SoDigitos(n.substr(b + 1)))
            l.Falha(seq, "REGRA_VALIDA_FORMATO_SEQUENCIAL_CRC", "no formato UF/AAAA/NÚMERO (SP/2025/000123)");
    }
    if (!termo && cod == "900" && l.v(POS("J930", "IND_RESP_LEGAL")) == "S")
        l.Falha(POS("J930", "IND_RESP_LEGAL"), "REGRA_QUALIF_INV_RESP_LEGAL", "o contador (900) não é o responsável legal");
    if (termo && l.v(ident).size() == 14 && cod != "920")
        l.Falha(assin, "REGRA_QUALIF_INVALIDA_ASS_TERMO", "um CNPJ assina o termo como auditor independente (920)");
    if (cod == (termo ? "910" : "900")) {
        for (size_t i = 5; i <= 8; ++i)
            if (l.v(i).empty())
                l.Falha(i, termo ? "REGRA_OBRIGATORIO_ASS_TERMO" : "REGRA_OBRIGATORIO_CONTADOR", "obrigatório para o contador");
    }
}

// The rules over what earlier lines left that have a file of their own.
#include "Unit_Validacao_SPED/Linha9Regras.h"

void ConfereRegistro(Linha9& l) {
    ConfereRegras9(l);
    Estado9& e = E9();
    const int r = l.reg;
    if (Registros[r].codigo[0] == 'K') {
        ConfereBlocoK(l);
    } else if (r == I("0000")) {
        Confere0000(l);
    } else if (r == I("0150")) {
        if (l.v(POS("0150", "COD_PAIS")) != "01058") {
            for (size_t i : {POS("0150", "UF"), POS("0150", "COD_MUN")})
                if (!l.v(i).empty())
                    l.Falha(i, "REGRA_CAMPO_NAO_OBRIGATORIO_PAIS_BRASIL", "não se preenche para participante de fora do Brasil");
        }
    } else if (r == I("0180")) {
        const int64_t fim = Ordem(l.v(POS("0180", "DT_FIN_REL")));
        if (fim > 0 && Ordem(l.v(POS("0180", "DT_INI_REL"))) > fim)
            l.Falha(POS("0180", "DT_INI_REL"), "REGRA_DT_INI_MAIOR_DT_FIN_REL", "início do relacionamento depois do seu fim");
    } else if (r == I("0035")) {
        if (l.v(POS("0035", "COD_SCP")) == Campo0000(POS("0000", "CNPJ")))
            l.Falha(POS("0035", "COD_SCP"), "REGRA_CNPJ_DIFERENTE_SCP", "igual ao CNPJ do registro 0000");
    } else if (r == I("0020")) {
        // A branch's book (IND_DEC 1) names its one establishment and is never consolidated.
        const bool filial = l.v(POS("0020", "IND_DEC")) == "1";
        if ((filial || e.filial) && Contador(r).QtdOK > 0)
            l.Falha(POS("0020", "IND_DEC"), "REGRA_OCORRENCIA_0020_ARQ", "a escrituração de filial (IND_DEC 1) tem um só registro 0020");
        if (filial && Campo0000(POS("0000", "IND_ESC_CONS")) == "S")
            l.Falha(POS("0020", "IND_DEC"), "REGRA_CONGLOMERADO_NA_MATRIZ",
                    "o livro de filial (IND_DEC 1) não traz escrituração consolidada (0000 IND_ESC_CONS S)");
        const std::string_view cnpj = l.v(POS("0020", "CNPJ")), cnpj0000 = Campo0000(POS("0000", "CNPJ"));
        if (cnpj == cnpj0000)
            l.Falha(POS("0020", "CNPJ"), "REGRA_DUPLICIDADE_CNPJ_REG_0000_REG_0020", "igual ao CNPJ do registro 0000");
        else if (cnpj.substr(0, 8) != cnpj0000.substr(0, 8))
            l.Falha(POS("0020", "CNPJ"), "REGRA_VERIFICA_CNPJ_REG_0000_REG_0020",
                    "a raiz (8 primeiros caracteres) difere da do CNPJ do registro 0000");
    } else if (r == I("I012")) {
        if ((e.livro == 'A' || e.livro == 'Z') && Contador(r).QtdOK > 0)
            l.Falha(0, "REGRA_OCORRENCIA_UNITARIA_I012", "o livro de tipo A ou Z tem um só registro I012");
        const std::string_view tipo = l.v(POS("I012", "TIPO"));
        if (Campo0000(POS("0000", "IND_NIRE")) == "1" && tipo == "1")
            l.Falha(POS("I012", "TIPO"), "REGRA_VALIDA_TIPO_LIVRO_AUXILIAR",
                    "com NIRE (0000 IND_NIRE 1) o livro auxiliar é digital (0)");
        if ((e.livro == 'R' || e.livro == 'B') && tipo == "0" && l.v(POS("I012", "COD_HASH_AUX")).empty())
            l.Falha(POS("I012", "COD_HASH_AUX"), "REGRA_CAMPO_COD_HASH_AUX_OBRIGATORIO",
                    "obrigatório no livro R ou B com livro auxiliar digital (TIPO 0)");
    } else if (r == I("I020")) {
        const std::string_view alvo = l.v(POS("I020", "REG_COD"));
        std::string& k = e.chave;
        k.assign(alvo);
        k += '|';
        k += l.v(POS("I020", "NUM_AD"));
        if (e.declaradosI020.contains(k))
            l.Falha(POS("I020", "NUM_AD"), "REGRA_REG_COD_NUM_AD_DUPLICADO", "campo adicional já declarado");
        else if (const int a = Indice(alvo); a >= 0 && Numero(l.v(POS("I020", "NUM_AD"))) !=
                                                           static_cast<int64_t>(e.adicionais[a].size() + 1))
            l.Falha(POS("I020", "NUM_AD"), RegraCampoInvalido, "os campos adicionais de um registro são numerados de 1 em diante, em ordem");
    } else if (r == I("I030")) {
        IgualA(l, POS("I030", "NOME"), Campo0000(POS("0000", "NOME")), "REGRA_IGUAL_NOME_REG0000", "NOME do registro 0000");
        IgualA(l, POS("I030", "CNPJ"), Campo0000(POS("0000", "CNPJ")), "REGRA_IGUAL_CNPJ_REG0000", "CNPJ do registro 0000");
        if (const std::string_view num = l.v(POS("I030", "NUM_ORD")); SoDigitos(num) && Numero(num) == 0)
            l.Falha(POS("I030", "NUM_ORD"), "REGRA_MAIOR_QUE_ZERO", "deve ser maior que zero");
        const std::string_view nire = l.v(POS("I030", "NIRE"));
        if (nire.empty() == (Campo0000(POS("0000", "IND_NIRE")) == "1"))
            l.Falha(POS("I030", "NIRE"), "REGRA_CAMPO_OBRIGATORIO_NIRE",
                    nire.empty() ? "obrigatório quando o 0000 traz IND_NIRE 1" : "não se preenche quando o 0000 traz IND_NIRE 0");
        else if (!nire.empty() && nire.substr(0, 2) != CodigoDaUF(Campo0000(POS("0000", "UF"))))
            l.Falha(POS("I030", "NIRE"), "REGRA_NIRE_UF", "os dois primeiros dígitos não são os da UF do registro 0000");
        if (l.v(POS("I030", "DT_ARQ")).empty() && l.v(POS("I030", "DT_ARQ_CONV")).empty())
            l.Falha(POS("I030", "DT_ARQ_CONV"), "REGRA_PREENCHE_DATA_I030",
                    "sem a data de arquivamento dos atos constitutivos (DT_ARQ), informe a da conversão");
        if (Ordem(l.v(POS("I030", "DT_ARQ"))) > Ordem(Campo0000(POS("0000", "DT_FIN"))))
            l.Falha(POS("I030", "DT_ARQ"), "REGRA_DATA_INI_MAIOR_ADV", "data depois do fim do período do livro (0000 DT_FIN)");
    } else if (r == I("I050")) {
        ConfereSuperior(l, POS("I050", "NIVEL"), POS("I050", "COD_CTA"), POS("I050", "COD_CTA_SUP"),
                        {"REGRA_MAIOR_QUE_UM", "REGRA_COD_CTA_IGUAL_COD_CTA_SUP", "REGRA_COD_CTA_SUP_OBRIGATORIO",
                         "REGRA_CONTA_SUPERIOR_NAO_SE_APLICA"});
        ConfereContaSuperior(l, e.contas, POS("I050", "NIVEL"), POS("I050", "COD_CTA"), POS("I050", "COD_CTA_SUP"),
                             POS("I050", "COD_NAT"), "I050");
        const int64_t alt = Ordem(l.v(POS("I050", "DT_ALT"))), fim = Ordem(Campo0000(POS("0000", "DT_FIN")));
        if (alt > 0 && fim > 0 && alt / 10000 > fim / 10000)
            l.Falha(POS("I050", "DT_ALT"), "REGRA_ANO_ALT_MAIOR_ANO_FIN", "ano depois do ano do fim do livro (0000 DT_FIN)");
    } else if (r == I("I051") || r == I("I053")) {
        if (!e.contaAnalitica)
            l.Falha(0, "REGRA_REGISTRO_PARA_CONTA_ANALITICA", "só sob conta analítica (I050 IND_CTA A)");
    } else if (r == I("I052")) {
        // REGRA_EXISTE_I052_CTA_SINTETICA says the same of I052: one message.
        if (!e.contaAnalitica)
            l.Falha(0, "REGRA_REGISTRO_PARA_CONTA_ANALITICA", "só sob conta analítica (I050 IND_CTA A)");
    } else if (r == I("I100")) {
        if (Ordem(l.v(POS("I100", "DT_ALT"))) > Ordem(Campo0000(POS("0000", "DT_FIN"))))
            l.Falha(POS("I100", "DT_ALT"), "REGRA_DT_ALT_DATA_MAIOR", "data depois do fim do período do livro (0000 DT_FIN)");
    } else if (r == I("I150")) {
        DentroDoPeriodo(l, POS("I150", "DT_INI"), "REGRA_DATA_INTERVALO_DO_ARQUIVO");
        DentroDoPeriodo(l, POS("I150", "DT_FIN"), "REGRA_DATA_INTERVALO_DO_ARQUIVO");
        const std::string_view ini = l.v(POS("I150", "DT_INI")), fim = l.v(POS("I150", "DT_FIN"));
        if (Ordem(ini) > Ordem(fim))
            l.Falha(POS("I150", "DT_INI"), "REGRA_DT_INI_MAIOR_DT_FIN", "data inicial depois da final");
        if (Ordem(ini) > 0 && Ordem(fim) > 0 && ini.substr(2) != fim.substr(2))
            l.Falha(POS("I150", "DT_FIN"), "REGRA_DATA_MES", "o período de saldos fica num só mês");
        if (Ordem(ini) > 0 && ini.substr(0, 2) != "01" && ini != Campo0000(POS("0000", "DT_INI")))
            l.Falha(POS("I150", "DT_INI"), "REGRA_DT_INI_INICIO_MES", "o período começa no primeiro dia do mês, ou com o livro");
        if (Ordem(fim) > 0 && !FimDeMes(fim) && fim != Campo0000(POS("0000", "DT_FIN")))
            l.Falha(POS("I150", "DT_FIN"), "REGRA_DT_FIN_FIM_MES", "o período termina no último dia do mês, ou com o livro");
    } else if (r == I("I157")) {
        if (e.iniI150 != Campo0000(POS("0000", "DT_INI")))
            l.Falha(0, "REGRA_EXISTE_I157_PERIODO_POSTERIOR",
                    "só no período de saldos que começa com o livro (I150 DT_INI igual ao DT_INI do 0000)");
        if (l.v(POS("I157", "IND_DC_INI")).empty())
            l.Falha(POS("I157", "IND_DC_INI"), "REGRA_IND_DC_INI_OBRIGATORIO", "o indicador vem mesmo com saldo zero");
    } else if (r == I("I155") || r == I("I250") || r == I("I310") || r == I("I355")) {
        // COD_CTA and COD_CCUS are the first two fields of the four.
        const Conta* conta = ConfereConta(l, 1);
        if (r == I("I155")) {
            for (size_t i : {POS("I155", "IND_DC_INI"), POS("I155", "IND_DC_FIN")})
                if (l.v(i).empty())
                    l.Falha(i, i == POS("I155", "IND_DC_INI") ? "REGRA_IND_DC_INI_OBRIGATORIO" : "REGRA_IND_DC_FIN_OBRIGATORIO",
                            "o indicador vem mesmo com saldo zero");
            // The final balance is the initial one plus the debits minus the credits, each
            // balance signed by its indicator (debit positive).
            auto valor = [&](size_t i) { return Unidades(l.v(i), l.Desc(i)->decimais); };
            const int64_t ini = valor(POS("I155", "VL_SLD_INI")), deb = valor(POS("I155", "VL_DEB")),
                          cred = valor(POS("I155", "VL_CRED")), fin = valor(POS("I155", "VL_SLD_FIN"));
            const std::string_view dcIni = l.v(POS("I155", "IND_DC_INI")), dcFin = l.v(POS("I155", "IND_DC_FIN"));
            if (ini >= 0 && deb >= 0 && cred >= 0 && fin >= 0 && (dcIni == "D" || dcIni == "C") &&
                (dcFin == "D" || dcFin == "C") && (dcIni == "D" ? ini : -ini) + deb - cred != (dcFin == "D" ? fin : -fin))
                l.Falha(POS("I155", "VL_SLD_FIN"), "REGRA_VALIDACAO_SALDO_FINAL",
                        "o saldo final não é o inicial mais os débitos menos os créditos, com seus indicadores D e C");
        }
        if (r == I("I250") && e.lctoI200 == 'X' && conta && std::string_view(conta->natureza, 2) == "04")
            l.Falha(1, "REGRA_LANC_EXT_CONTA_RESULTADO",
                    "o lançamento extemporâneo (I200 IND_LCTO X) não movimenta conta de resultado (COD_NAT 04)");
        if (r == I("I250") && l.v(POS("I250", "HIST")).empty() && l.v(POS("I250", "COD_HIST_PAD")).empty())
            l.Falha(POS("I250", "HIST"), "REGRA_HISTORICO_OBRIGATORIO", "a partida tem histórico ou código de histórico padronizado");
        if (r == I("I355") && conta && std::string_view(conta->natureza, 2) != "04")
            l.Falha(1, "REGRA_CONTA_RESULTADO", "a conta não é de resultado (I050 COD_NAT 04)");
        ConfereReferencia(l, 2, e.centros, "REGRA_CCUS_NO_CENTRO_CUSTOS", "centro de custos ausente do registro I100");
        if (r == I("I250")) {
            ConfereReferencia(l, POS("I250", "COD_HIST_PAD"), e.historicos, "REGRA_COD_HIS_PAD_NO_HISTORICO_PADRAO",
                              "histórico padronizado ausente do registro I075");
            ConfereReferencia(l, POS("I250", "COD_PART"), e.participantes, "REGRA_CODIGO_PARTICIPANTE",
                              "participante ausente do registro 0150");
        }
    } else if (r == I("I200")) {
        DentroDoPeriodo(l, POS("I200", "DT_LCTO"), "REGRA_DATA_INTERVALO_DO_ARQUIVO");
        if (Unidades(l.v(POS("I200", "VL_LCTO")), l.Desc(POS("I200", "VL_LCTO"))->decimais) == 0)
            l.Falha(POS("I200", "VL_LCTO"), "REGRA_OBRIG_NAO_MF_I200", "o valor do lançamento é diferente de zero");
        DataAntiga(l, POS("I200", "DT_LCTO"));
        DataAntiga(l, POS("I200", "DT_LCTO_EXT"));
        const std::string_view ext = l.v(POS("I200", "DT_LCTO_EXT"));
        const bool extemporaneo = l.v(POS("I200", "IND_LCTO")) == "X";
        if (extemporaneo && ext.empty())
            l.Falha(POS("I200", "DT_LCTO_EXT"), "REGRA_DT_LCTO_EXT_OBRIGATORIA", "obrigatória no lançamento extemporâneo (IND_LCTO X)");
        else if (!extemporaneo && !ext.empty())
            l.Falha(POS("I200", "DT_LCTO_EXT"), "REGRA_DT_LCTO_EXT_INDEVIDA", "só no lançamento extemporâneo (IND_LCTO X)");
        else if (Ordem(ext) > 0 && Ordem(ext) >= Ordem(Campo0000(POS("0000", "DT_INI"))))
            l.Falha(POS("I200", "DT_LCTO_EXT"), "REGRA_DT_LCTO_EXT_INV", "anterior ao início do livro (0000 DT_INI)");
    } else if (r == I("I500")) {
        if (const int64_t t = Numero(l.v(POS("I500", "TAM_FONTE"))); t >= 0 && (t < 4 || t > 12))
            l.Falha(POS("I500", "TAM_FONTE"), "REGRA_TAM_FONTE", "de 4 a 12");
    } else if (r == I("J005")) {
        DataAntiga(l, POS("J005", "DT_INI"));
        DataAntiga(l, POS("J005", "DT_FIN"));
        const int64_t ini = Ordem(l.v(POS("J005", "DT_INI"))), fim = Ordem(l.v(POS("J005", "DT_FIN")));
        if (MaisDeUmAno(ini, fim))
            l.Falha(POS("J005", "DT_FIN"), "REGRA_PERIODO_SUP_UM_ANO", "as demonstrações cobrem mais de um ano");
        if (l.v(POS("J005", "ID_DEM")) == "2" && l.v(POS("J005", "CAB_DEM")).empty())
            l.Falha(POS("J005", "CAB_DEM"), "REGRA_CAB_DEM_OBRIGATORIO", "obrigatório com ID_DEM 2");
    } else if (r == I("I300")) {
        DentroDoPeriodo(l, POS("I300", "DT_BCTE"), "REGRA_DATA_INTERVALO_DO_ARQUIVO");
    } else if (r == I("I350")) {
        DentroDoPeriodo(l, POS("I350", "DT_RES"), "REGRA_DATA_INTERVALO_DO_ARQUIVO");
    } else if (r == I("J100") || r == I("J150") || r == I("J210")) {
        // J100 and J150 name their aggregation code and its kind in the same places; a
        // detail line (D) must aggregate accounts of I052, a total line (T) none. J210
        // lines aggregate I052 codes always.
        const size_t cod = r == I("J150") ? POS("J150", "COD_AGL") : POS("J100", "COD_AGL");
        const std::string_view codigo = r == I("J210") ? l.v(POS("J210", "COD_AGL")) : l.v(cod);
        const size_t i = r == I("J210") ? POS("J210", "COD_AGL") : cod;
        const bool detalhe = r == I("J210") || l.v(i + 1) == "D";
        if (detalhe && !codigo.empty() && !e.aglutinacoes.contains(codigo))
            l.Falha(i, r == I("J210") ? "REGRA_EXISTE_AGLUTINACAO_J210" : "REGRA_OBRIGATORIO_I052",
                    "código de aglutinação ausente dos registros I052");
        if (r != I("J210"))
            ConfereSuperior(l, i + 2, i, i + 3,
                            {"REGRA_MAIOR_QUE_ZERO", "REGRA_COD_AGL_IGUAL_COD_AGL_SUPERIOR", "REGRA_COD_AGL_SUP_OBRIGATORIO",
                             "REGRA_COD_AGL_NAO_SE_APLICA"});
        if (r == I("J150") && e.nivel1J150 && l.v(POS("J150", "NIVEL_AGL")) == "1")
            l.Falha(POS("J150", "NIVEL_AGL"), "REGRA_OCO_UNICA_NIVEL_1", "a DRE tem uma só linha de nível 1");
        if (r == I("J210")) {
            const std::string_view tipo = l.v(POS("J210", "IND_TIP"));
            if (e.tipoJ210 && tipo.size() == 1 && tipo[0] != e.tipoJ210)
                l.Falha(POS("J210", "IND_TIP"), "REGRA_EXISTE_DLPA_OU_DMPL",
                        "os J210 de um J005 são todos DLPA (0) ou todos DMPL (1)");
            else if (tipo == "0" && e.dlpaJ210 > 0)
                l.Falha(POS("J210", "IND_TIP"), "REGRA_UNICO_DLPA", "uma só DLPA (IND_TIP 0) por J005");
        }
        if (r == I("J150") && e.ordensJ150.contains(l.v(POS("J150", "NU_ORDEM"))))
            l.Falha(POS("J150", "NU_ORDEM"), "REGRA_NU_ORDEM_DUPLICADO", "número de ordem já informado nesta DRE");
    } else if (r == I("J801")) {
        if (Campo0000(POS("0000", "IND_FIN_ESC")) != "1")
            l.Falha(0, RegraNaoSeAplica, "o termo de verificação só existe no livro substituto (0000 IND_FIN_ESC 1)");
    } else if (r == I("J935")) {
        if (Campo0000(POS("0000", "IND_GRANDE_PORTE")) != "1")
            l.Falha(0, RegraNaoSeAplica, "auditores independentes só com 0000 IND_GRANDE_PORTE 1");
        if (l.v(POS("J935", "NI_CPF_CNPJ")).size() == 11 && l.v(POS("J935", "COD_CVM_AUDITOR")).empty())
            l.Falha(POS("J935", "COD_CVM_AUDITOR"), "REGRA_COD_CVM_AUD_OBRIGATORIO",
                    "obrigatório para o auditor pessoa física (CPF)");
    } else if (r == I("J930") || r == I("J932")) {
        if (r == I("J932") && Campo0000(POS("0000", "IND_FIN_ESC")) != "1")
            l.Falha(0, RegraNaoSeAplica, "signatários do termo de verificação só no livro substituto (0000 IND_FIN_ESC 1)");
        ConfereSignatario(l, r == I("J932"));
    } else if (r == I("J900")) {
        // Without a written I030 there is nothing to match: its absence is reported at 9999,
        // and its rejection was reported at its own line.
        if (Contador(I("I030")).QtdOK > 0) {
            IgualA(l, POS("J900", "NUM_ORD"), e.numOrdI030, "REGRA_IGUAL_NUM_ORD_REGI030", "NUM_ORD do registro I030");
            IgualA(l, POS("J900", "NAT_LIVRO"), e.natLivrI030, "REGRA_VALIDA_CONTEUDO_NAT_LIVR", "NAT_LIVR do registro I030");
        }
        IgualA(l, POS("J900", "NOME"), Campo0000(POS("0000", "NOME")), "REGRA_IGUAL_NOME_REG0000", "NOME do registro 0000");
        IgualA(l, POS("J900", "DT_INI_ESCR"), Campo0000(POS("0000", "DT_INI")), "REGRA_IGUAL_DT_INI_REG0000",
               "DT_INI do registro 0000");
        IgualA(l, POS("J900", "DT_FIN_ESCR"), Campo0000(POS("0000", "DT_FIN")), "REGRA_IGUAL_DT_FIN_REG0000",
               "DT_FIN do registro 0000");
    }
}

// An account of a chart (I050, K200) kept for the lines after it; whether it is analytic.
bool AnotaConta(const Linha9& l, Contas& plano, size_t natureza, size_t indicador, size_t nivel, size_t codigo) {
    const std::string_view nat = l.v(natureza), ind = l.v(indicador);
    plano.emplace(l.v(codigo), Conta{ind.empty() ? ' ' : ind[0], {nat[0], nat[1]}, static_cast<int32_t>(Numero(l.v(nivel)))});
    return ind == "A";
}

// What a written line leaves for the lines after it.
void AplicaRegistro(const Linha9& l, std::string_view escrita) {
    Estado9& e = E9();
    const int r = l.reg;
    if (r == I("0000")) {
        e.linha0000.assign(escrita);
        // The fields again, now in the copy the run keeps.
        e.c0000.clear();
        std::string_view resto(e.linha0000);
        resto = resto.substr(1, resto.find("\r\n") - 2);
        while (true) {
            const size_t fim = resto.find('|');
            e.c0000.push_back(resto.substr(0, fim));
            if (fim == std::string_view::npos) break;
            resto.remove_prefix(fim + 1);
        }
        e.leiaute = LeiauteExecucao::Nove;
    } else if (Registros[r].nivel == 1 && Registros[r].codigo.ends_with("001")) {
        if (l.v(1) == "1") e.blocosSemDados += Registros[r].codigo[0];
    } else if (r == I("0150")) {
        e.participantes.emplace(l.v(POS("0150", "COD_PART")));
    } else if (r == I("I010")) {
        e.livro = l.v(POS("I010", "IND_ESC"))[0];
    } else if (r == I("I020")) {
        const int a = Indice(l.v(POS("I020", "REG_COD")));
        std::string& k = e.chave;
        k.assign(l.v(POS("I020", "REG_COD")));
        k += '|';
        k += l.v(POS("I020", "NUM_AD"));
        e.declaradosI020.emplace(k);
        if (a >= 0) {
            const std::string& nome = e.nomes.emplace_back(l.v(POS("I020", "CAMPO")));
            const bool n = l.v(POS("I020", "TIPO")) == "N";
            e.adicionais[a].push_back({CampoAdicional(Registros[a].codigo, nome, n)});
        }
    } else if (r == I("I030")) {
        e.numOrdI030.assign(l.v(POS("I030", "NUM_ORD")));
        e.natLivrI030.assign(l.v(POS("I030", "NAT_LIVR")));
    } else if (r == I("I050")) {
        e.contaAnalitica = AnotaConta(l, e.contas, POS("I050", "COD_NAT"), POS("I050", "IND_CTA"), POS("I050", "NIVEL"),
                                      POS("I050", "COD_CTA"));
    } else if (r == I("I052")) {
        e.aglutinacoes.emplace(l.v(POS("I052", "COD_AGL")));
    } else if (r == I("I075")) {
        e.historicos.emplace(l.v(POS("I075", "COD_HIST")));
    } else if (r == I("I100")) {
        e.centros.emplace(l.v(POS("I100", "COD_CCUS")));
    } else if (r == I("I510")) {
        const std::string& nome = e.nomes.emplace_back(l.v(POS("I510", "NM_CAMPO")));
        const std::string_view tipo = l.v(POS("I510", "TIPO_CAMPO"));
        const int64_t tam = Numero(l.v(POS("I510", "TAM_CAMPO")));
        const int64_t dec = Numero(l.v(POS("I510", "DEC_CAMPO")));
        e.ras.push_back({Campo9{.nome = nome, .tipo = tipo == "N" ? Tipo9::Valor : Tipo9::Texto,
                                .tamanho = static_cast<uint32_t>(tam > 0 && tam < 100000 ? tam : 0),
                                .exato = false, .decimais = static_cast<int8_t>(dec > 0 && dec < 100 ? dec : 0),
                                .regras = "REGRA_TIPO_CAMPO_RAZAO_AUXILIAR"}});
    } else if (r == I("0020")) {
        e.filial = e.filial || l.v(POS("0020", "IND_DEC")) == "1";
    } else if (r == I("K030")) {
        e.iniK030.assign(l.v(POS("K030", "DT_INI")));
        e.fimK030.assign(l.v(POS("K030", "DT_FIN")));
    } else if (r == I("K100")) {
        e.empresasK.emplace(l.v(POS("K100", "EMP_COD")));
    } else if (r == I("K200")) {
        e.contaKAnalitica = AnotaConta(l, e.contasK, POS("K200", "COD_NAT"), POS("K200", "IND_CTA"), POS("K200", "NIVEL"),
                                       POS("K200", "COD_CTA"));
    } else if (r == I("K300")) {
        e.contaK300.assign(l.v(POS("K300", "COD_CTA")));
    } else if (r == I("K310")) {
        e.empresaK310.assign(l.v(POS("K310", "EMP_COD_PARTE")));
    } else if (r == I("I150")) {
        e.iniI150.assign(l.v(POS("I150", "DT_INI")));
    } else if (r == I("I200")) {
        e.lctoI200 = l.v(POS("I200", "IND_LCTO"))[0];
    } else if (r == I("J005")) {
        e.ordensJ150.clear();
        e.nivel1J150 = false;
        e.tipoJ210 = 0;
        e.dlpaJ210 = 0;
    } else if (r == I("J150")) {
        e.ordensJ150.emplace(l.v(POS("J150", "NU_ORDEM")));
        e.nivel1J150 = e.nivel1J150 || l.v(POS("J150", "NIVEL_AGL")) == "1";
    } else if (r == I("J210")) {
        if (!e.tipoJ210) e.tipoJ210 = l.v(POS("J210", "IND_TIP"))[0];
        if (l.v(POS("J210", "IND_TIP")) == "0") ++e.dlpaJ210;
    }
    AplicaRegras9(l);
    AnotaChave(l);
}

// ---- Structure -----------------------------------------------------------------------

std::string_view CodigoDe(int reg) { return reg >= 0 ? Registros[reg].codigo : std::string_view("(nenhum)"); }

void ConfereLugar(Linha9& l) {
    Estado9& e = E9();
    const int r = l.reg;
    const Registro9& d = Registros[r];
    if (e.livro && !(d.livros & BitLivro(e.livro))) {
        const char livro[] = {e.livro, '\0'};
        l.Falha(0, RegraNaoSeAplica, "registro que o livro de tipo ", livro, " (I010 IND_ESC) não tem");
        return;
    }
    if (d.pai >= 0 && Contador(d.pai).UltimoRejeitado && Registros[d.pai].nivel >= 2) {
        l.Falha(0, RegraHierarquia, "registro pai ", Registros[d.pai].codigo, " rejeitado");
        return;
    }
    if (d.nivel == 0) {
        if (r == I("9999") && e.ultimo[1] != I("9990"))
            l.Falha(0, RegraHierarquia, "o registro 9999 fecha o arquivo, depois do 9990");
        else if (r == I("0000") && Contador(r).QtdOK > 0)
            l.Falha(0, "REGRA_OCORRENCIA_UNITARIA_ARQ", "o arquivo tem um só registro 0000");
        return;
    }
    if (d.nivel >= MaxNivel) return;
    if (e.aberto[d.nivel - 1] != d.pai) {
        l.Falha(0, RegraHierarquia, "fora do lugar: o registro ", d.codigo, " vem sob um registro ",
                CodigoDe(d.pai), ", e a linha anterior está sob ", CodigoDe(e.aberto[d.nivel - 1]));
        return;
    }
    const int u = e.ultimo[d.nivel];
    if (u > r) {
        l.Falha(0, RegraHierarquia, "fora de ordem: o registro ", d.codigo, " vem antes do ", Registros[u].codigo,
                " sob o ", CodigoDe(d.pai));
        return;
    }
    if (u == r && (d.ocorrencia == Ocorrencia9::Um || d.ocorrencia == Ocorrencia9::ZeroUm))
        l.Falha(0, d.ocorrencia == Ocorrencia9::Um ? "REGRA_OCORRENCIA_UNITARIA_ARQ" : RegraHierarquia, "o registro ", d.codigo,
                " ocorre uma só vez sob o ", CodigoDe(d.pai));
    else if (u == r && d.ocorrencia == Ocorrencia9::Ate12 && e.repeticoes[d.nivel] >= 12)
        l.Falha(0, RegraHierarquia, "o registro ", d.codigo, " ocorre no máximo 12 vezes sob o ", CodigoDe(d.pai));
    else if (d.nivel == 1 && u >= 0 && u != r && Registros[u].codigo[0] != d.codigo[0] &&
             !Registros[u].codigo.ends_with("990"))
        l.Falha(0, RegraHierarquia, "o bloco ", Registros[u].codigo.substr(0, 1), " não foi encerrado (falta o ",
                Registros[u].codigo.substr(0, 1), "990)");
    // Block K holds the consolidation; without one, only its opening without data and its
    // closing.
    if (d.codigo[0] == 'K' && d.nivel >= 2 && Campo0000(POS("0000", "IND_ESC_CONS")) != "S")
        l.Falha(0, RegraNaoSeAplica, "registro do bloco K sem escrituração consolidada (0000 IND_ESC_CONS N)");
    if (r == I("K001") && Campo0000(POS("0000", "IND_ESC_CONS")) != "S" &&
        l.v(POS("K001", "IND_DAD")) != "1")
        l.Falha(POS("K001", "IND_DAD"), RegraNaoSeAplica,
                "sem escrituração consolidada (0000 IND_ESC_CONS N) o bloco K só se abre sem dados (1)");
}

void AnotaLugar(int r) {
    Estado9& e = E9();
    const int nivel = Registros[r].nivel;
    if (nivel >= MaxNivel) return;
    e.aberto[nivel] = r;
    if (e.ultimo[nivel] == r) {
        ++e.repeticoes[nivel];
    } else {
        e.ultimo[nivel] = r;
        e.repeticoes[nivel] = 1;
    }
    // Every level, blended: a loop from nivel + 1 becomes two calls of memset.
    for (int k = 0; k < MaxNivel; ++k) {
        e.aberto[k] = k > nivel ? -1 : e.aberto[k];
        e.ultimo[k] = k > nivel ? -1 : e.ultimo[k];
    }
}

// The fields after REG that a line of the record holds: its own and those that earlier
// lines declared for it (REGRA_CAMPOS_ADICIONAIS: I020's extra fields are accepted).
void Descreve(Linha9& l) {
    const Registro9& d = Registros[l.reg];
    if (d.definidoPor == I("I510")) {
        l.base = {};
        l.declarados = E9().ras;
        return;
    }
    l.base = std::span<const Campo9>(&Campos[d.campo0], d.ncampos);
    l.declarados = E9().adicionais[l.reg];
}

[[gnu::cold]] void ListaCampos(Linha9& l) {
    std::string& lista = B9().cabecalho;
    lista.clear();
    for (const Campo9& f : l.base) {
        if (!lista.empty()) lista += '|';
        lista += f.nome;
    }
    for (const Declarado& f : l.declarados) {
        if (!lista.empty()) lista += '|';
        lista += f.campo.nome;
    }
    const size_t esperado = l.base.size() + l.declarados.size();
    // The lines of I550 and I555 have as many fields as I510 declared.
    l.Falha(0, Registros[l.reg].definidoPor >= 0 ? "REGRA_NUM_CAMPOS_RELATORIO" : RegraEstrutura, "a linha tem ",
            Decimal(static_cast<int64_t>(l.n() - 1)), " campos depois de REG; o registro ",
            Registros[l.reg].codigo, " tem ", Decimal(static_cast<int64_t>(esperado)), ": |REG|", lista, "|");
}

// ---- Block 9 -------------------------------------------------------------------------

// "|9900|" alone: one count line per record type written, then those of 9900, 9990 and
// 9999, as one write.
int32_t Grava9900Todos(Linha9& l) {
    Estado9& e = E9();
    const int r = I("9900");
    std::string& lote = B9().saida;
    lote.clear();
    const int64_t qtd9900 = Contagem9900("9900");
    int64_t linhas = 0;
    for (int i = 0; i < N9; ++i) {
        if (i == r) continue;
        if (e.contadores[i].QtdOK <= 0 && i != I("9990") && i != I("9999")) continue;
        if (i == I("9990")) {
            lote += "|9900|9900|" + Decimal(qtd9900) + "|\r\n";
            ++linhas;
        }
        lote += "|9900|";
        lote += Registros[i].codigo;
        lote += '|';
        lote += Decimal(Contagem9900(Registros[i].codigo));
        lote += "|\r\n";
        ++linhas;
    }
    InfoRegistro& info = Contador(r);
    if (!GravaLinhaSPED(lote)) {
        l.listas().erros.Acrescenta(MsgEscrita, Estado().ArqSPED);
        ++info.QtdErros;
        return -1;
    }
    info.QtdOK += static_cast<int32_t>(linhas);
    info.UltimoRejeitado = false;
    for (int i = 0; i < N9; ++i)
        if (e.contadores[i].QtdOK > 0 || i == I("9990") || i == I("9999")) e.listados9900.emplace(Registros[i].codigo);
    AnotaLugar(r);
    return 0;
}

// ---- The final checks of 9999 --------------------------------------------------------

// Records that 0000's flags make mandatory: the record, 0000's field and its value.
struct PorIndicador {
    int registro;
    size_t campo;
    std::string_view valor;
};
constexpr PorIndicador ObrigatoriosPorIndicador[] = {
    {I("0035"), POS("0000", "TIP_ECD"), "1"},          {I("0020"), POS("0000", "IND_CENTRALIZADA"), "1"},
    {I("I020"), POS("0000", "IDENT_MF"), "S"},         {I("I157"), POS("0000", "IND_MUDANC_PC"), "1"},
    {I("J801"), POS("0000", "IND_FIN_ESC"), "1"},      {I("J932"), POS("0000", "IND_FIN_ESC"), "1"},
    {I("J935"), POS("0000", "IND_GRANDE_PORTE"), "1"},
};

// A record the book kind makes mandatory is missing only where its parent is: under a
// parent line that was written, and, under a block opening, one that says the block holds
// data (IND_DAD 0).
bool PaiPresente(const Registro9& d) {
    if (d.pai < 0) return true;
    const Registro9& pai = Registros[d.pai];
    if (E9().contadores[d.pai].QtdOK == 0) return false;
    return pai.nivel != 1 || E9().blocosSemDados.find(pai.codigo[0]) == std::string::npos;
}

void VerificacoesFinais9(Linha9& l, int64_t total) {
    Estado9& e = E9();
    Lista erros;
    const uint8_t livro = BitLivro(e.livro);
    for (int i = 0; i < N9; ++i) {
        const Registro9& d = Registros[i];
        const InfoRegistro& c = e.contadores[i];
        const bool obrigatorio = (livro ? (d.obrigatorioEm & livro) != 0 : d.obrigatorio) && PaiPresente(d);
        if (obrigatorio && c.QtdOK == 0)
            erros.Acrescenta(d.codigo, ": registro obrigatório ausente do arquivo [", RegraObrigatorio, "]");
        if (livro && c.QtdOK > 0 && !(d.livros & livro))
            erros.Acrescenta(d.codigo, ": registro que o livro de tipo ", std::string_view(&e.livro, 1),
                             " não tem [", RegraNaoSeAplica, "]");
    }
    // Block K holds the consolidation when the book is consolidated, in December or in a
    // special situation.
    const std::string_view fim = Campo0000(POS("0000", "DT_FIN"));
    if (Campo0000(POS("0000", "IND_ESC_CONS")) == "S" &&
        (fim.substr(2, 2) == "12" || !Campo0000(POS("0000", "IND_SIT_ESP")).empty()) &&
        e.contadores[I("K001")].QtdOK == 0)
        erros.Acrescenta("K001: bloco K obrigatório na escrituração consolidada [", RegraObrigatorio, "]");
    if (Campo0000(POS("0000", "IND_ESC_CONS")) == "S" && fim.substr(2, 2) == "12" && e.contadores[I("K001")].QtdOK > 0 &&
        e.contadores[I("K030")].QtdOK == 0)
        erros.Acrescenta("K030: período consolidado obrigatório na escrituração consolidada de dezembro [REGRA_OBRIGATORIO_K030]");
    for (const PorIndicador& p : ObrigatoriosPorIndicador)
        if (Campo0000(p.campo) == p.valor && e.contadores[p.registro].QtdOK == 0)
            erros.Acrescenta(Registros[p.registro].codigo, ": registro obrigatório quando o 0000 traz ",
                             CampoDe(I("0000"), p.campo - 1).nome, " ", p.valor, " [", RegraObrigatorio, "]");
    // Every record type of the file has its 9900 line.
    for (int i = 0; i < N9; ++i)
        if (e.contadores[i].QtdOK > 0 && !e.listados9900.contains(Registros[i].codigo))
            erros.Acrescenta("9900: falta a linha de contagem do registro ", Registros[i].codigo,
                             " [REGRA_QTD_REG_BLC_OBRIGATORIO]");
    const std::string qtd = Decimal(total);
    for (const auto& [reg, dada] : e.qtdLinDadas)
        if (dada != qtd)
            erros.Acrescenta(Registros[reg].codigo, ": QTD_LIN ", dada, " difere das ", qtd,
                             " linhas do arquivo (9999) [REGRA_IGUAL_QTD_LIN_REG9999]");
    GravaErros({}, erros, Lista{});
    l.listas().erros.Acrescenta(erros);
}

// ---- The pipeline --------------------------------------------------------------------

// The line as received, with the counts the host left empty filled in (in `saida`); the
// position of an empty QTD_LIN of I030 or J900 comes back in `qtdLin`.
std::string_view MontaSaida(const Linha9& l, std::string& saida, size_t& qtdLin) {
    qtdLin = std::string_view::npos;
    const int r = l.reg;
    const size_t qtd = r == I("I030") ? POS("I030", "QTD_LIN") : r == I("J900") ? POS("J900", "QTD_LIN") : 0;
    if (!qtd && !Encerramento(r) && r != I("9900")) {
        // Nothing to fill in: the line as received, copied by the line's own code rather
        // than by std::string's members, which live apart in the standard library.
        std::vector<char>& b = buffers9.linha;
        const size_t n = l.texto().size();
        if (b.size() < n + 2) b.resize(n + 2);
        std::memcpy(b.data(), l.texto().data(), n);
        b[n] = '\r';
        b[n + 1] = '\n';
        return {b.data(), n + 2};
    }
    saida.clear();
    saida += '|';
    for (size_t i = 0; i < l.n(); ++i) {
        const std::string_view v = l.v(i);
        if (i == 1 && v.empty() && Encerramento(r)) {
            saida += Decimal(ContagemDe(r));
        } else if (r == I("9900") && i == POS("9900", "QTD_REG_BLC") && v.empty()) {
            saida += Decimal(Contagem9900(l.v(POS("9900", "REG_BLC"))));
        } else {
            if (i == qtd && qtd && v.empty()) qtdLin = saida.size();
            saida += v;
        }
        saida += '|';
    }
    saida += CRLF;
    return saida;
}

[[gnu::cold]] int32_t Rejeita(Linha9& l) {
    l.GravaBloco();
    InfoRegistro& info = Contador(l.reg);
    ++info.QtdErros;
    if (l.comObservacao()) ++info.QtdObs;
    info.UltimoRejeitado = true;
    return -1;
}

int32_t Executa9(std::string_view texto) {
    ZeraUltimo();
    if (!VerificaInicio()) return -1;
    Estado9& e = E9();
    Linha9 l(texto);
    if (!l.Separa()) {
        l.Falha(0, RegraEstrutura, l.n() == MaxCampos ? "a linha tem campos demais"
                                                      : "a linha começa e termina com \"|\", sem a quebra de linha");
        return Rejeita(l);
    }
    l.reg = IndiceDaLinha(l.codigo());
    if (e.leiaute == LeiauteExecucao::Um) {
        l.Falha(0, {}, "esta execução grava um livro do leiaute 1, aberto por uma função RegistroXXXX: "
                "continue por elas, ou finalize e abra outra execução para o leiaute 9");
        return Rejeita(l);
    }
    if (e.leiaute == LeiauteExecucao::Nenhum && l.codigo() != "0000") {
        l.Falha(0, {}, "a primeira linha de um livro é o registro 0000, que diz o leiaute (DT_FIN)");
        return Rejeita(l);
    }
    if (l.reg < 0) {
        if (l.codigo().size() == 4 && l.codigo()[0] == 'C')
            l.Falha(0, {}, "o bloco C não se importa: o programa oficial o preenche a partir do livro anterior");
        else
            l.Falha(0, {}, "registro ausente do leiaute 9");
        return Rejeita(l);
    }
    if (l.reg == I("9900") && l.n() == 1) {
        ConfereLugar(l);
        if (!e.listados9900.empty())
            l.Falha(0, "REGRA_REG_BLC_DUPLICIDADE", "linhas 9900 já enviadas uma a uma: envie as que faltam com seu REG_BLC");
        if (l.rejeitada()) return Rejeita(l);
        return Grava9900Todos(l);
    }
    if (Encerramento(l.reg) && l.n() == 1) l.AcrescentaVazio();
    Descreve(l);
    if (l.n() - 1 != l.base.size() + l.declarados.size()) {
        ListaCampos(l);
        return Rejeita(l);
    }
    const bool qtdLin = l.reg == I("I030") || l.reg == I("J900");
    const size_t campo0 = Registros[l.reg].campo0;
    for (size_t i = 1; i < l.n(); ++i) {
        if (l.limpa() && i <= l.base.size() && Passa(Planos[campo0 + i - 1], l.v(i))) continue;
        const bool calculado = (i == 1 && Encerramento(l.reg)) ||
                               (qtdLin && l.NomeCampo(i) == "QTD_LIN") ||
                               (l.reg == I("9900") && i == POS("9900", "QTD_REG_BLC"));
        ConfereCampo(l, i, *l.Desc(i), calculado, l.limpa());
    }
    ConfereLugar(l);
    ConfereRegistro(l);
    ConfereChave(l);
    // A count the host gives is checked against the one the library computes.
    if (Encerramento(l.reg) && !l.v(1).empty() && Numero(l.v(1)) != ContagemDe(l.reg))
        l.Falha(1, CampoDe(l.reg, 0).regras, "a contagem é ", Decimal(ContagemDe(l.reg)));
    if (l.reg == I("9900")) {
        const std::string_view tipo = l.v(POS("9900", "REG_BLC"));
        if (Indice(tipo) < 0)
            l.Falha(POS("9900", "REG_BLC"), "REG_BLC_INEXISTENTE", "registro ausente do leiaute 9");
        else if (e.listados9900.contains(tipo))
            l.Falha(POS("9900", "REG_BLC"), "REGRA_REG_BLC_DUPLICIDADE", "registro já totalizado");
        else if (!l.v(POS("9900", "QTD_REG_BLC")).empty() && Numero(l.v(POS("9900", "QTD_REG_BLC"))) != Contagem9900(tipo))
            l.Falha(POS("9900", "QTD_REG_BLC"), "REGRA_QTD_REG_BLC", "o arquivo tem ", Decimal(Contagem9900(tipo)),
                    " linhas do registro");
    }
    if (l.rejeitada()) return Rejeita(l);

    size_t posQtdLin;
    const std::string_view saida = MontaSaida(l, B9().saida, posQtdLin);
    InfoRegistro& info = Contador(l.reg);
    bool gravou;
    if (l.reg == I("9999")) {
        if (TermosSubstituidos()) l.listas().observacoes.Acrescenta(ObsQtdLinSubstituido);
        gravou = GravaFechamento(Decimal(ContagemDe(l.reg)), saida);
    } else {
        gravou = GravaLinhaSPED(saida);
    }
    if (l.comObservacao()) {
        l.GravaBloco();
        ++info.QtdObs;
    }
    if (!gravou) {
        l.listas().erros.Acrescenta(MsgEscrita, Estado().ArqSPED);
        ++info.QtdErros;
        info.UltimoRejeitado = true;
        return -1;
    }
    ++info.QtdOK;
    info.UltimoRejeitado = false;
    AnotaLugar(l.reg);
    AplicaRegistro(l, saida);
    if (l.reg == I("9900")) e.listados9900.emplace(l.v(POS("9900", "REG_BLC")));
    if (qtdLin) {
        const size_t i = l.reg == I("I030") ? POS("I030", "QTD_LIN") : POS("J900", "QTD_LIN");
        if (posQtdLin != std::string_view::npos)
            AnotaQtdLin(saida, posQtdLin);
        else
            e.qtdLinDadas.emplace_back(l.reg, std::string(l.v(i)));
    }
    if (l.reg == I("9999")) VerificacoesFinais9(l, LinhasDoArquivo());
    return 0;
}

}  // namespace

int32_t ExecutaLinha(std::string_view linha) { return Executa9(linha); }

void ZeraLeiaute9() {
    E9().Zera();
    ER9() = EstadoRegras9{};
}

std::string_view ConfereLeiauteUm() {
    Estado9& e = E9();
    if (e.leiaute == LeiauteExecucao::Nove)
        return "-L   Esta execução grava um livro do leiaute 9, aberto por RegistroLinha: envie as linhas "
               "por RegistroLinha, ou finalize e abra outra execução para o leiaute 1";
    e.leiaute = LeiauteExecucao::Um;
    return {};
}

LeiauteExecucao LeiauteDaExecucao() { return E9().leiaute; }

int NumRegistros9() { return l9::NumRegistros + 1; }
std::string_view CodigoRegistro9(int i) { return i < l9::NumRegistros ? l9::Registros[i].codigo : std::string_view(); }
const InfoRegistro& Contadores9(int i) { return E9().contadores[i]; }

}  // namespace rb
