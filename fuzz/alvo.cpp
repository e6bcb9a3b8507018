// Fuzzing target: the input bytes are read as a sequence of export calls, made the way a
// host makes them, in a folder of the target's own. After every call the target checks
// what the library promises a host: results in their range, a counted string in its
// layout, and a SPED.txt that only ever grows by whole lines of a known record type, one
// line per written record (a set of count lines for 9900) and none for a rejected call;
// erro.txt and the texts of ErrosDoRegistro and ObservacoesDoRegistro hold whole CR LF
// lines only, whatever bytes the host's values hold.
// When a run closed in the layout's order (the record lines, one 9900, 9990, 9999), the
// computed closing values must agree with the lines of the file.
//
// Input format, read from the front; missing bytes read as zero:
//   byte 0: bit 0 set opens a run in the regular folders before the first call;
//   then one call after another: a byte chooses the export, then its arguments follow.
//   A text argument is a mode byte: 0xFF a big text (pattern length, pattern, two bytes of
//   size in KiB, at most 1 MiB), otherwise its value modulo 7: 0 null, 1 empty, 2 a value of
//   the dictionary (one byte more), 3 to 6 a length byte and that many bytes of the input.
//
// Everything happens below a temporary folder: the directories passed to Inicia_SPED are
// chosen from a fixed set under it, so that no input makes the library write elsewhere.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Unit_Validacao_SPED/Leiaute9.h"
#include "cli/Chamada.h"
#include "ravelbook_exportacoes.h"
#include "ravelbook.h"

namespace fs = std::filesystem;

namespace {

// ---- The place ------------------------------------------------------------------------

struct Pastas {
    std::string raiz, saida, entrada, entradaIncompleta, arquivo, ocupada, nada;
    std::string sped, erro, log, municipio, pais;
};
Pastas pastas;
int diagnostico = 2;  // a copy of standard error, kept if libFuzzer closes the original

const char* const MunicipioRes =
    "CODIGO  MUNICIPIO\r\n3550308 Sao Paulo\r\n3304557 Rio de Janeiro\r\n5300108 Brasilia\n";
const char* const PaisRes = "COD  PAIS\r\n1058 Brasil\r\n0639 Argentina\r\n2496 Estados Unidos\r\n";

void Escreve(const std::string& caminho, std::string_view conteudo) {
    FILE* f = std::fopen(caminho.c_str(), "wb");
    if (!f) return;
    std::fwrite(conteudo.data(), 1, conteudo.size(), f);
    std::fclose(f);
}

void Referencias(const std::string& pasta) {
    Escreve(pasta + "/cfop.res", "CFOP\r\n");
    Escreve(pasta + "/ncm.res", "NCM\r\n");
    Escreve(pasta + "/municipio.res", MunicipioRes);
    Escreve(pasta + "/pais.res", PaisRes);
}

void Prepara() {
    std::string modelo = (fs::temp_directory_path() / "ravelbook-fuzz-XXXXXX").string();
    if (!mkdtemp(modelo.data())) std::abort();
    Pastas& p = pastas;
    p.raiz = modelo;
    p.saida = p.raiz + "/saida";
    p.entrada = p.raiz + "/entrada";
    p.entradaIncompleta = p.raiz + "/incompleta";  // pais.res missing
    p.arquivo = p.raiz + "/arquivo";                // a file, not a folder
    p.ocupada = p.raiz + "/ocupada";                // its SPED.txt is a folder
    p.nada = p.raiz + "/nada";                      // never created
    for (const std::string* d : {&p.saida, &p.entrada, &p.entradaIncompleta, &p.ocupada})
        fs::create_directories(*d);
    fs::create_directories(p.ocupada + "/SPED.txt");
    Referencias(p.entrada);
    Referencias(p.entradaIncompleta);
    fs::remove(p.entradaIncompleta + "/pais.res");
    Escreve(p.arquivo, "x");
    p.sped = p.saida + "/SPED.txt";
    p.erro = p.saida + "/erro.txt";
    p.log = p.saida + "/log.txt";
    p.municipio = p.entrada + "/municipio.res";
    p.pais = p.entrada + "/pais.res";
}

void Remove() {
    std::error_code ec;
    if (!pastas.raiz.empty()) fs::remove_all(pastas.raiz, ec);
}

// ---- Reading the input ---------------------------------------------------------------

class Leitor {
public:
    Leitor(const uint8_t* dados, size_t n) : d_(dados), n_(n) {}
    bool Fim() const { return i_ >= n_; }
    uint8_t Byte() { return i_ < n_ ? d_[i_++] : 0; }
    std::string Bytes(size_t k) {
        k = std::min(k, n_ - i_);
        std::string s(reinterpret_cast<const char*>(d_ + i_), k);
        i_ += k;
        return s;
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t i_ = 0;
};

// Values that get a record past its tests, and a few that sit on an edge of a rule.
const char* const Dicionario[] = {
    "0", "1", "2", "5", "9", "G", "R", "A", "B", "Z", "D", "C", "N", "S", "01", "04", "09",
    "SP", "sp", "EX", "XX", "01/01/2008", "31/12/2008", "29/02/2008", "31/02/2008", "1/1/08",
    "31/12/2008 23:59", "31/12/2008 23:59:60", "01012008", "31122008|", "31/12/9999", "0/0/0",
    "11222333000181", "11.222.333/0001-81", "11144477735", "111.444.777-35", "00000000000000",
    "3550308", "3304557", "5300108", "9999999", "1058", "01058", "0639", "2496", "0", "1.234,56",
    "-15", "0,00", "1,", ",", "LECD", "   ", "|", "!", "\t", "\r\n", "a|b!c", "0x7FFFFFFF",
    "$FF", "2147483647", "2147483648", "-2147483648", "99999999999999999999", "Função ação",
    "\x81\x8d\x8f\x90\x9d", "\xff\xfe", "{\\rtf1 texto}", "1|2|3", "conta|1|D|",
};
constexpr size_t TamanhoDicionario = sizeof Dicionario / sizeof Dicionario[0];

struct Texto {
    bool nulo = true;
    std::string s;
    const char* c() const { return nulo ? nullptr : s.c_str(); }
    std::string_view v() const { return nulo ? std::string_view() : std::string_view(s.c_str()); }
};

// Big texts cost time in proportion to their size: an input gets 2 MiB of them, so that
// one input stays well inside the per-input time limit.
size_t orcamentoGrande = 0;

Texto LeTexto(Leitor& in) {
    Texto t;
    uint8_t modo = in.Byte();
    if (modo == 0xFF) {
        size_t n = 1 + in.Byte() % 16;
        std::string padrao = in.Bytes(n);
        if (padrao.empty()) padrao = "x";
        size_t kib = ((size_t{in.Byte()} << 8) | in.Byte()) % 1025;
        size_t tamanho = std::min(kib * 1024, orcamentoGrande);
        orcamentoGrande -= tamanho;
        t.nulo = false;
        t.s.reserve(tamanho);
        while (t.s.size() < tamanho) t.s.append(padrao, 0, std::min(padrao.size(), tamanho - t.s.size()));
        return t;
    }
    switch (modo % 7) {
        case 0: break;
        case 1: t.nulo = false; break;
        case 2: t.nulo = false; t.s = Dicionario[in.Byte() % TamanhoDicionario]; break;
        default: t.nulo = false; t.s = in.Bytes(in.Byte()); break;
    }
    return t;
}

// ---- Reporting a broken promise -------------------------------------------------------

std::vector<std::string> rastro;  // the calls of the current input, for the report

[[noreturn]] void Falha(const std::string& o_que) {
    std::string r = "\n*** broken invariant: " + o_que + "\n*** calls of this input:\n";
    for (const std::string& c : rastro) r += "    " + c + "\n";
    (void)!::write(diagnostico, r.data(), r.size());
    Remove();
    std::abort();
}

#define CONFERE(cond, texto) \
    do {                     \
        if (!(cond)) Falha(texto); \
    } while (0)

// ---- Messages ------------------------------------------------------------------------

size_t mensagens = 0;
bool contaMensagens = true;  // false while the library's own message box (stderr) is on
void RAVELBOOK_CALL TratadorA(const char* texto) {
    CONFERE(texto != nullptr, "null message text");
    (void)std::strlen(texto);
    ++mensagens;
}
void RAVELBOOK_CALL TratadorB(const char* texto) { TratadorA(texto); }

// ---- Counted strings of the host -------------------------------------------------------

// A counted string as a host runtime makes one: reference count, length, characters, NUL,
// in a malloc'd block (the allocator the library uses on this platform).
char* Contado(std::string_view s, int32_t referencias) {
    auto* b = static_cast<char*>(std::malloc(s.size() + 9));
    auto n = static_cast<int32_t>(s.size());
    std::memcpy(b, &referencias, 4);
    std::memcpy(b + 4, &n, 4);
    std::memcpy(b + 8, s.data(), s.size());
    b[8 + s.size()] = '\0';
    return b + 8;
}
int32_t Referencias(const char* p) {
    int32_t r;
    std::memcpy(&r, p - 8, 4);
    return r;
}
int32_t Comprimento(const char* p) {
    int32_t r;
    std::memcpy(&r, p - 4, 4);
    return r;
}

// The host's string variable and the references the host holds besides it.
char* variavel = nullptr;
std::vector<char*> referenciasExtras;  // one reference each, released at the end
std::vector<char*> constantes;         // reference count -1: never released, freed at the end

void ConfereResultado(const char* r, std::string_view esperado, const char* funcao) {
    if (esperado.empty()) {
        CONFERE(r == nullptr, std::string(funcao) + ": empty result is not a null pointer");
        return;
    }
    CONFERE(r != nullptr, std::string(funcao) + ": null result");
    CONFERE(Referencias(r) == 1, std::string(funcao) + ": reference count");
    CONFERE(Comprimento(r) == static_cast<int32_t>(esperado.size()), std::string(funcao) + ": length");
    CONFERE(std::string_view(r, esperado.size()) == esperado && r[esperado.size()] == '\0',
            std::string(funcao) + ": content");
}

// A new value for the variable, made by the host: null, or a counted string with one, two
// or a constant reference count.
void NovaVariavel(Leitor& in) {
    LiberaTexto(variavel);
    variavel = nullptr;
    Texto t = LeTexto(in);
    if (t.nulo) return;
    switch (in.Byte() % 3) {
        case 0: variavel = Contado(t.v(), 1); break;
        case 1:
            variavel = Contado(t.v(), 2);
            referenciasExtras.push_back(variavel);
            break;
        default:
            variavel = Contado(t.v(), -1);
            constantes.push_back(variavel);
            break;
    }
}

void LiberaHost() {
    LiberaTexto(variavel);
    variavel = nullptr;
    for (char* p : referenciasExtras) LiberaTexto(p);
    referenciasExtras.clear();
    for (char* p : constantes) std::free(p - 8);
    constantes.clear();
}

// ---- The record exports ---------------------------------------------------------------

// The record exports come from the layout's data (ravelbook_exportacoes.h, generated), each
// with the number of texts the data gives it; the compiler holds that number to the
// export's type (cli/Chamada.h).
struct Exportacao {
    const char* codigo;
    int aridade;
    int32_t (*chama)(chamada::Textos);
};

template <auto F, size_t N>
constexpr Exportacao Exporta(const char* codigo) {
    static_assert(chamada::Aridade(F) == N, "the layout data and the export differ in parameters");
    return {codigo, static_cast<int>(N), &chamada::Chama<F>};
}

// In the layout's order, which the operation numbers of fuzz/sementes.py follow.
#define RB_EXPORTA(F, codigo, aridade) Exporta<F, aridade>(codigo),
const Exportacao Registros[] = {RAVELBOOK_LEIAUTE1_CHAMADAS(RB_EXPORTA)};
#undef RB_EXPORTA
constexpr int NumRegistros = sizeof Registros / sizeof Registros[0];
static_assert(NumRegistros == RAVELBOOK_LEIAUTE1_NUM_REGISTROS);

// A code of layout 1's exports or of layout 9's table (the lines of RegistroLinha).
bool CodigoConhecido(std::string_view c) {
    for (const Exportacao& e : Registros)
        if (c == e.codigo) return true;
    return rb::l9::Indice(c) >= 0;
}

// The validators of one text.
struct Validador {
    const char* nome;
    bool (*f)(const char*);
};
const Validador Validadores[] = {
    {"vIND_DEC", vIND_DEC}, {"vIND_MOV", vIND_MOV}, {"vIND_SIT_ESP", vIND_SIT_ESP},
    {"vCOD_ENT_REF", vCOD_ENT_REF}, {"vIND_ESC", vIND_ESC}, {"vCOD_NAT", vCOD_NAT},
    {"vTIPO_ESC", vTIPO_ESC}, {"vIND_DAD", vIND_DAD}, {"vCNPJ", vCNPJ}, {"vCPF", vCPF},
    {"vUF", vUF}, {"vCod_Municipio", vCod_Municipio}, {"vCOD_PAIS", vCOD_PAIS},
    {"IsSPEDDate", IsSPEDDate},
};
constexpr int NumValidadores = sizeof Validadores / sizeof Validadores[0];

// ---- What the target knows of SPED.txt --------------------------------------------------

struct Livro {
    bool aberto = false;       // a run is open, as the results so far tell
    bool adulterado = false;   // the host touched SPED.txt during this run
    uint64_t tamanho = 0;      // bytes of SPED.txt already checked
    uint64_t tamanhoErro = 0;  // size of erro.txt after the last call
    std::vector<std::string> codigos;  // code of each line, in file order
    std::vector<std::string> nove;     // the whole lines of block 9, in file order
    std::vector<size_t> posicaoNove;   // their line numbers
    int chamadas9900 = 0;

    void Zera() {
        adulterado = false;
        tamanho = 0;
        codigos.clear();
        nove.clear();
        posicaoNove.clear();
        chamadas9900 = 0;
    }
};
Livro livro;
int32_t ultimoResultado = 0;  // of the last record call

uint64_t Tamanho(const std::string& caminho) {
    struct stat st;
    if (::stat(caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}

std::string LeDesde(const std::string& caminho, uint64_t inicio, uint64_t fim) {
    std::string s(fim - inicio, '\0');
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    CONFERE(fd >= 0, "cannot read " + caminho);
    size_t lidos = 0;
    while (lidos < s.size()) {
        ssize_t r = ::pread(fd, s.data() + lidos, s.size() - lidos, static_cast<off_t>(inicio + lidos));
        if (r < 0 && errno == EINTR) continue;
        CONFERE(r > 0, caminho + " shrank while being read");
        lidos += static_cast<size_t>(r);
    }
    ::close(fd);
    return s;
}

// Whole CR LF lines only: no CR without its LF, no LF without its CR, and the last line
// ended.
bool LinhasInteiras(std::string_view t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')) return false;
        if (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')) return false;
    }
    return t.empty() || t.ends_with("\r\n");
}

// erro.txt too only grows during a run, by blocks of whole lines: whatever a host's value
// holds, it is shown there without a line break of its own.
void ConfereErro() {
    uint64_t agora = Tamanho(pastas.erro);
    CONFERE(agora >= livro.tamanhoErro, "erro.txt lost bytes");
    if (agora > livro.tamanhoErro)
        CONFERE(LinhasInteiras(LeDesde(pastas.erro, livro.tamanhoErro, agora)),
                "erro.txt grew by something else than whole CR LF lines");
    livro.tamanhoErro = agora;
}

// The lines that the last call added to SPED.txt, each checked: a whole line ended by
// CR LF, "|", a code of the record table, "|", and the field separator last (the lines of
// I550 and I555 hold the host's text as passed).
std::vector<std::string> LinhasNovas() {
    ConfereErro();
    uint64_t agora = Tamanho(pastas.sped);
    CONFERE(agora >= livro.tamanho, "SPED.txt lost bytes: " + std::to_string(livro.tamanho) +
                                        " -> " + std::to_string(agora));
    std::vector<std::string> codigos;
    if (agora == livro.tamanho) return codigos;
    std::string novo = LeDesde(pastas.sped, livro.tamanho, agora);
    CONFERE(novo.size() >= 2 && novo.ends_with("\r\n"), "last line of SPED.txt without CR LF");
    size_t i = 0;
    while (i < novo.size()) {
        size_t fim = novo.find("\r\n", i);
        std::string_view linha(novo.data() + i, fim - i);
        CONFERE(linha.find('\r') == std::string_view::npos && linha.find('\n') == std::string_view::npos,
                "CR or LF inside a line");
        CONFERE(linha.size() >= 6 && linha[0] == '|' && linha[5] == '|', "line without \"|code|\"");
        std::string codigo(linha.substr(1, 4));
        CONFERE(CodigoConhecido(codigo), "unknown record code: " + codigo);
        if (codigo != "I550" && codigo != "I555")
            CONFERE(linha.back() == '|', "line " + codigo + " does not end with \"|\"");
        if (codigo[0] == '9') {
            livro.nove.emplace_back(linha);
            livro.posicaoNove.push_back(livro.codigos.size());
        }
        livro.codigos.push_back(codigo);
        codigos.push_back(codigo);
        i = fim + 2;
    }
    livro.tamanho = agora;
    return codigos;
}

std::vector<std::string> Campos(std::string_view linha) {
    std::vector<std::string> r;
    size_t i = 1;
    while (i < linha.size()) {
        size_t f = linha.find('|', i);
        if (f == std::string_view::npos) break;
        r.emplace_back(linha.substr(i, f - i));
        i = f + 1;
    }
    return r;
}

// The file of a run that ended in the layout's order: the record lines, the lines of one
// 9900 call, one 9990 and this 9999. Then every count line, the block 9 total and the file
// total must be what the file holds.
void ConfereFechamento() {
    if (livro.adulterado || livro.chamadas9900 != 1) return;
    const auto& c = livro.codigos;
    size_t m = c.size();
    if (m < 5 || c[m - 1] != "9999" || c[m - 2] != "9990" || c[m - 3] != "9900") return;
    size_t primeiro9900 = m - 3;
    while (primeiro9900 > 0 && c[primeiro9900 - 1] == "9900") --primeiro9900;
    for (size_t i = 0; i < primeiro9900; ++i)
        if (c[i] == "9900" || c[i] == "9990" || c[i] == "9999") return;
    // A book with no line before 9900 is left out: the count rule of 9900 raises its own
    // counter only when the visit of the table reaches it with a line already written, so
    // the self line of an empty book says 2 for its 3 lines, as the layout's rule has it.
    if (primeiro9900 == 0) return;

    std::map<std::string, long> contagem;
    long nove = 0;
    for (const std::string& k : c) {
        ++contagem[k];
        nove += k[0] == '9';
    }
    std::set<std::string> contados;
    for (size_t j = 0; j < livro.nove.size(); ++j) {
        std::vector<std::string> f = Campos(livro.nove[j]);
        const std::string& k = c[livro.posicaoNove[j]];
        if (k == "9900") {
            CONFERE(f.size() == 3, "malformed 9900 line: " + livro.nove[j]);
            CONFERE(contagem.count(f[1]) && std::to_string(contagem[f[1]]) == f[2],
                    "9900 disagrees with the file: " + livro.nove[j] + " (the file has " +
                        std::to_string(contagem[f[1]]) + ")");
            CONFERE(contados.insert(f[1]).second, "type counted twice: " + f[1]);
        } else if (k == "9990") {
            CONFERE(f.size() == 2 && f[1] == std::to_string(nove),
                    "9990 disagrees with block 9: " + livro.nove[j] + " (block 9 has " + std::to_string(nove) + ")");
        } else if (k == "9999") {
            CONFERE(f.size() == 2 && f[1] == std::to_string(m),
                    "9999 disagrees with the file: " + livro.nove[j] + " (the file has " + std::to_string(m) + ")");
        }
    }
    CONFERE(contados.size() == contagem.size(), "9900 left types without a count line");
    rastro.push_back("  (closing counts checked: " + std::to_string(m) + " lines)");
}

// ---- One call -------------------------------------------------------------------------

enum Operacao : int {
    OpInicia = NumRegistros,
    OpFinaliza,
    OpVersao,
    OpTratador,
    OpRemoveAlfa,
    OpRemoveNum,
    OpDataSPED,
    OpLibera,
    OpVariavel,
    OpValidador,
    OpInscEst,
    OpDateTime,
    OpLinha,
    OpHost,
    NumOperacoes
};

// The directory pairs that Inicia_SPED gets. Each either names the target's own folders
// (written as they stand, with a doubled separator or through "..") or is refused before
// anything is written; an empty output directory is the root and is paired only with an
// input directory that fails.
std::string Diretorio(Leitor& in, bool deSaida) {
    const Pastas& p = pastas;
    switch (in.Byte() % 8) {
        case 0: return deSaida ? p.saida : p.entrada;
        case 1: return (deSaida ? p.saida : p.entrada) + "/";
        case 2: return p.raiz + "/nada/../" + (deSaida ? "saida" : "entrada");
        case 3: return p.raiz + "/entrada/../" + (deSaida ? "saida" : "entrada");
        case 4: return deSaida ? p.ocupada : p.entradaIncompleta;
        case 5: return p.arquivo;
        case 6: return p.nada + "/" + in.Bytes(in.Byte());
        default: return "";
    }
}

void Inicia(Leitor& in, bool regular) {
    std::string s = regular ? pastas.saida : Diretorio(in, true);
    std::string e = regular ? pastas.entrada : Diretorio(in, false);
    bool nulaSaida = !regular && in.Byte() % 4 == 0;
    bool nulaEntrada = !regular && in.Byte() % 4 == 0;
    if (s.empty() || nulaSaida) {
        // The root: only with an input directory that does not hold the reference files.
        if (e == pastas.entrada || e == pastas.entrada + "/" || e.ends_with("/../entrada")) e = pastas.nada;
    }
    rastro.push_back("Inicia_SPED(" + (nulaSaida ? std::string("null") : s) + ", " +
                     (nulaEntrada ? std::string("null") : e) + ")");
    const bool antes = livro.aberto;
    size_t m0 = mensagens;
    int32_t r = Inicia_SPED(nulaSaida ? nullptr : s.c_str(), nulaEntrada ? nullptr : e.c_str());
    rastro.back() += " = " + std::to_string(r);
    CONFERE(r == 0 || r == -1, "Inicia_SPED: result other than 0/-1");
    if (r == 0) {
        CONFERE(!antes, "Inicia_SPED opened a second run");
        livro.aberto = true;
        livro.Zera();
        livro.tamanhoErro = 0;  // the old one is gone; the start's observations are new
        CONFERE(Tamanho(pastas.sped) == 0, "old SPED.txt survived the start");
        CONFERE(mensagens == m0, "Inicia_SPED succeeded with a message");
    } else if (!antes && contaMensagens) {
        CONFERE(mensagens > m0, "Inicia_SPED refused without a message");
    }
    LinhasNovas();
}

void Finaliza() {
    rastro.push_back("Finaliza_SPED()");
    const bool estava = livro.aberto;
    Finaliza_SPED();
    livro.aberto = false;
    LinhasNovas();
    if (estava && !livro.adulterado) {
        CONFERE(Tamanho(pastas.log) > 0, "log.txt was not written");
        std::string log = LeDesde(pastas.log, 0, Tamanho(pastas.log));
        CONFERE(log.ends_with("\r\n") && log.find("\r\nTotal\t\t") != std::string::npos,
                "log.txt without its total row");
    }
}

std::vector<std::string_view> Separa(std::string_view t) {
    std::vector<std::string_view> r;
    for (size_t i = 0; i < t.size();) {
        size_t fim = t.find("\r\n", i);
        if (fim == std::string_view::npos) fim = t.size();
        r.push_back(t.substr(i, fim - i));
        i = fim + 2;
    }
    return r;
}

// A 9999 that filled in the terms' line count wrote the book again: the old lines, the same
// but for the count inserted where I030's or J900's QTD_LIN was empty, then its own line.
void ConfereReescrita(const std::string& antes) {
    const uint64_t agora = Tamanho(pastas.sped);
    const std::string depois = agora ? LeDesde(pastas.sped, 0, agora) : std::string();
    if (depois.starts_with(antes)) return;  // appended as usual
    CONFERE(depois.ends_with("\r\n"), "rewritten SPED.txt does not end with CR LF");
    const size_t ultima = depois.rfind("\r\n", depois.size() - 3);
    const std::string_view corpo(depois.data(), ultima == std::string::npos ? 0 : ultima + 2);
    const std::string_view linha9999 = std::string_view(depois).substr(corpo.size());
    CONFERE(linha9999.starts_with("|9999|"), "rewritten SPED.txt does not end with 9999");
    const std::string qtd(linha9999.substr(6, linha9999.size() - 9));
    const auto velhas = Separa(antes), novas = Separa(corpo);
    CONFERE(velhas.size() == novas.size(), "the rewrite changed the number of lines");
    int preenchidas = 0;
    for (size_t i = 0; i < velhas.size(); ++i) {
        if (velhas[i] == novas[i]) continue;
        const std::string_view v = velhas[i];
        CONFERE(v.starts_with("|I030|") || v.starts_with("|J900|"), "the rewrite changed a line " + std::string(v));
        // The count goes after the fifth separator of I030, the sixth of J900.
        size_t p = 0;
        for (int k = v.starts_with("|I030|") ? 5 : 6; k > 0 && p != std::string_view::npos; --k)
            p = v.find('|', p) + 1;
        CONFERE(p < v.size() && v[p] == '|', "filled a QTD_LIN that was not empty");
        CONFERE(novas[i] == std::string(v.substr(0, p)) + qtd + std::string(v.substr(p)),
                "QTD_LIN filled with something else than the file count");
        ++preenchidas;
    }
    CONFERE(preenchidas > 0, "SPED.txt rewritten with nothing filled in");
    livro.tamanho = corpo.size();  // the lines are the same; 9999's is the new one
}

void ChamaRegistro(Leitor& in, const Exportacao& e) {
    Texto t[RAVELBOOK_LEIAUTE1_MAIOR_ARIDADE];
    const char* a[RAVELBOOK_LEIAUTE1_MAIOR_ARIDADE] = {};
    for (int i = 0; i < e.aridade; ++i) {
        t[i] = LeTexto(in);
        a[i] = t[i].c();
    }
    std::string desc = std::string("Registro") + e.codigo + "(";
    for (int i = 0; i < e.aridade; ++i) {
        if (i) desc += ", ";
        desc += t[i].nulo ? "null" : "\"" + t[i].s.substr(0, 40) + (t[i].s.size() > 40 ? "...\"" : "\"");
    }
    rastro.push_back(desc + ")");
    size_t m0 = mensagens;
    uint64_t erro0 = Tamanho(pastas.erro);
    const bool fecha = std::string_view(e.codigo) == "9999";
    const uint64_t tamanho0 = Tamanho(pastas.sped);
    const std::string antes = fecha && tamanho0 ? LeDesde(pastas.sped, 0, tamanho0) : std::string();
    int32_t r = e.chama(a);
    ultimoResultado = r;
    rastro.back() += " = " + std::to_string(r);
    CONFERE(r == 0 || r == -1, "result other than 0/-1");
    if (fecha && r == 0) ConfereReescrita(antes);
    std::vector<std::string> novas = LinhasNovas();
    const std::string codigo = e.codigo;
    if (r == 0) {
        CONFERE(livro.aberto, "record written without an open run");
        if (codigo == "9900") {
            CONFERE(novas.size() >= 3, "9900 wrote fewer than 3 lines");
            for (const std::string& k : novas) CONFERE(k == "9900", "9900 wrote a line " + k);
            ++livro.chamadas9900;
        } else {
            CONFERE(novas.size() == 1 && novas[0] == codigo,
                    "accepted record wrote " + std::to_string(novas.size()) + " line(s)");
        }
        if (codigo == "9999") ConfereFechamento();
    } else {
        CONFERE(novas.empty(), "rejected record wrote to SPED.txt");
        CONFERE(!contaMensagens || mensagens > m0 || Tamanho(pastas.erro) > erro0,
                "rejected record with neither a message nor a block in erro.txt");
    }
}

void Limpa(Leitor& in, bool alfa) {
    Texto t = LeTexto(in);
    const int onde = in.Byte() % 4;  // 0: no variable; 1: the variable itself as the text
    std::string entrada(onde == 1 && variavel ? std::string_view(variavel) : t.v());
    rastro.push_back(std::string(alfa ? "RemoveAlfaInvalid" : "RemoveNumInvalid") + "(" +
                     std::to_string(onde) + ", \"" + entrada.substr(0, 40) + "\")");
    std::string esperado;
    for (unsigned char ch : entrada) {
        bool fica = alfa ? !(ch < 0x20 || ch == '!' || ch == '|') : ((ch >= '0' && ch <= '9') || ch == ',');
        if (fica) esperado.push_back(static_cast<char>(ch));
    }
    if (onde == 0) {
        if (alfa)
            RemoveAlfaInvalid(nullptr, t.c());
        else
            RemoveNumInvalid(nullptr, t.c());
        return;
    }
    const char* texto = onde == 1 && variavel ? variavel : t.c();
    if (alfa)
        RemoveAlfaInvalid(&variavel, texto);
    else
        RemoveNumInvalid(&variavel, texto);
    ConfereResultado(variavel, esperado, alfa ? "RemoveAlfaInvalid" : "RemoveNumInvalid");
}

void DataSPED(Leitor& in) {
    if (in.Byte() % 8 == 0) {
        rastro.push_back("ddmmaaaaToSPEDDate(null)");
        ddmmaaaaToSPEDDate(nullptr);
        return;
    }
    NovaVariavel(in);
    char* antes = variavel;
    rastro.push_back("ddmmaaaaToSPEDDate(\"" + std::string(antes ? antes : "").substr(0, 40) + "\")");
    ddmmaaaaToSPEDDate(&variavel);
    if (variavel == antes) return;  // blank or empty: left in place
    if (!variavel) return;          // not a date
    CONFERE(Referencias(variavel) == 1 && Comprimento(variavel) == 8 && std::strlen(variavel) == 8,
            "ddmmaaaaToSPEDDate: result not in DDMMAAAA form");
    CONFERE(IsSPEDDate(variavel), std::string("ddmmaaaaToSPEDDate gave an invalid date: ") + variavel);
}

void Host(Leitor& in) {
    std::error_code ec;
    switch (in.Byte() % 8) {
        case 0:
            rastro.push_back("host: deletes SPED.txt");
            fs::remove(pastas.sped, ec);
            livro.Zera();
            livro.adulterado = true;
            break;
        case 1:
            rastro.push_back("host: deletes municipio.res");
            fs::remove(pastas.municipio, ec);
            break;
        case 2:
            rastro.push_back("host: restores municipio.res");
            if (fs::is_directory(pastas.municipio, ec)) fs::remove(pastas.municipio, ec);
            Escreve(pastas.municipio, MunicipioRes);
            break;
        case 3: {
            std::string extra = in.Bytes(in.Byte() % 32);
            rastro.push_back("host: rewrites pais.res");
            Escreve(pastas.pais, std::string(PaisRes) + extra + "\r\n");
            break;
        }
        case 4:
            rastro.push_back("host: restores pais.res");
            Escreve(pastas.pais, PaisRes);
            break;
        case 5:
            rastro.push_back("host: replaces SPED.txt by a folder");
            fs::remove(pastas.sped, ec);
            fs::create_directory(pastas.sped, ec);
            livro.Zera();
            livro.adulterado = true;
            break;
        case 6:
            rastro.push_back("host: removes the folder SPED.txt");
            if (fs::is_directory(pastas.sped, ec)) fs::remove(pastas.sped, ec);
            break;
        default:
            rastro.push_back("host: replaces municipio.res by a folder");
            fs::remove(pastas.municipio, ec);
            fs::create_directory(pastas.municipio, ec);
            break;
    }
    LinhasNovas();
}

// The texts of ErrosDoRegistro and ObservacoesDoRegistro: never null, each message one
// whole line ended by CR LF (a value quoted from the host shows its line breaks as blanks).
// Empty outside a run; a record written holds no error (but 9999 may hold its final
// checks), a record rejected in an open run at least one.
// One line of layout 9: written as whole lines of the table's codes (9900 alone writes all
// its count lines, a 9999 may write the book again with QTD_LIN filled in), or rejected
// writing nothing to SPED.txt.
void ChamaLinha(Leitor& in) {
    Texto t = LeTexto(in);
    rastro.push_back("RegistroLinha(" + (t.nulo ? std::string("null") : "\"" + t.s.substr(0, 60) + "\"") + ")");
    const size_t m0 = mensagens;
    const uint64_t erro0 = Tamanho(pastas.erro), tamanho0 = Tamanho(pastas.sped);
    const bool fecha = t.v().starts_with("|9999|");
    const std::string antes = fecha && tamanho0 ? LeDesde(pastas.sped, 0, tamanho0) : std::string();
    const int32_t r = RegistroLinha(t.c());
    ultimoResultado = r;
    rastro.back() += " = " + std::to_string(r);
    CONFERE(r == 0 || r == -1, "result other than 0/-1");
    if (fecha && r == 0) ConfereReescrita(antes);
    const std::vector<std::string> novas = LinhasNovas();
    if (r == 0) {
        CONFERE(livro.aberto, "line written without an open run");
        CONFERE(!novas.empty(), "accepted line wrote nothing");
        CONFERE(novas.size() == 1 || t.v() == "|9900|", "accepted line wrote " + std::to_string(novas.size()) + " lines");
        // The count checks of the target follow layout 1's exports.
        livro.adulterado = true;
    } else {
        CONFERE(novas.empty(), "rejected line wrote to SPED.txt");
        CONFERE(!contaMensagens || mensagens > m0 || Tamanho(pastas.erro) > erro0,
                "rejected line with neither a message nor a block in erro.txt");
    }
}

std::string Motivo(const char* texto, const char* nome) {
    CONFERE(texto != nullptr, std::string(nome) + " is a null pointer");
    std::string s(texto);
    CONFERE(LinhasInteiras(s), std::string(nome) + " holds something else than whole CR LF lines");
    return s;
}

void ConfereMotivos(int op, int32_t resultado, const std::string& erros0, const std::string& obs0) {
    const std::string erros = Motivo(ErrosDoRegistro(), "ErrosDoRegistro");
    const std::string obs = Motivo(ObservacoesDoRegistro(), "ObservacoesDoRegistro");
    if (op < NumRegistros || op == OpLinha) {
        if (!livro.aberto || resultado == 0) {
            // 9999's final checks are its errors, in either layout.
            if (!livro.aberto || (op < NumRegistros && std::string_view(Registros[op].codigo) != "9999"))
                CONFERE(erros.empty(), "errors after a record written or outside a run");
            if (!livro.aberto) CONFERE(obs.empty(), "observations outside a run");
        } else {
            CONFERE(!erros.empty(), "record rejected without an error to read");
        }
    } else if (op == OpInicia || op == OpFinaliza) {
        CONFERE(erros.empty() && obs.empty(), "errors or observations after Inicia/Finaliza");
    } else {
        CONFERE(erros == erros0 && obs == obs0, "a call other than a record changed its errors");
    }
}

void UmaOperacao(Leitor& in, int op);

void Uma(Leitor& in) {
    const int op = in.Byte() % NumOperacoes;
    const std::string erros0 = ErrosDoRegistro(), obs0 = ObservacoesDoRegistro();
    ultimoResultado = 0;
    UmaOperacao(in, op);
    ConfereMotivos(op, ultimoResultado, erros0, obs0);
}

void UmaOperacao(Leitor& in, int op) {
    if (op < NumRegistros) return ChamaRegistro(in, Registros[op]);
    switch (op) {
        case OpInicia: return Inicia(in, false);
        case OpFinaliza: return Finaliza();
        case OpVersao:
            rastro.push_back("Info_Versao()");
            CONFERE(Info_Versao() == 107, "Info_Versao is not 107");
            return;
        case OpTratador: {
            const int k = in.Byte() % 3;
            rastro.push_back("DefineTratadorMensagem(" + std::to_string(k) + ")");
            DefineTratadorMensagem(k == 0 ? nullptr : k == 1 ? TratadorA : TratadorB);
            contaMensagens = k != 0;
            return;
        }
        case OpRemoveAlfa: return Limpa(in, true);
        case OpRemoveNum: return Limpa(in, false);
        case OpDataSPED: return DataSPED(in);
        case OpLibera:
            rastro.push_back("LiberaTexto(variable)");
            LiberaTexto(variavel);
            variavel = nullptr;
            LiberaTexto(nullptr);
            return;
        case OpVariavel:
            rastro.push_back("host: new variable");
            return NovaVariavel(in);
        case OpValidador: {
            const Validador& v = Validadores[in.Byte() % NumValidadores];
            Texto t = LeTexto(in);
            rastro.push_back(std::string(v.nome) + "(\"" + t.s.substr(0, 40) + "\")");
            size_t m0 = mensagens;
            bool r = v.f(t.c());
            uint8_t byte;
            std::memcpy(&byte, &r, 1);
            CONFERE(byte == 0 || byte == 1, std::string(v.nome) + ": boolean other than 0/1");
            if (r && (v.f == vCod_Municipio || v.f == vCOD_PAIS)) CONFERE(livro.aberto, "lookup accepted without a run");
            if (livro.aberto) CONFERE(mensagens == m0, std::string(v.nome) + " showed a message in an open run");
            LinhasNovas();
            return;
        }
        case OpInscEst: {
            Texto ie = LeTexto(in), uf = LeTexto(in);
            rastro.push_back("vInscEst");
            CONFERE(vInscEst(ie.c(), uf.c()), "vInscEst refused");
            return;
        }
        case OpDateTime: {
            Texto t = LeTexto(in);
            rastro.push_back("SPEDDateToDateTime(\"" + t.s.substr(0, 40) + "\")");
            double d = SPEDDateToDateTime(t.c());
            CONFERE(std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 3e6,
                    "SPEDDateToDateTime: not a day of the years 1 to 9999");
            return;
        }
        case OpLinha: return ChamaLinha(in);
        case OpHost: return Host(in);
        default: return;
    }
}

// Back to the starting point: no run, the reference files and the handler as set up.
void Reinicia() {
    Finaliza_SPED();
    DefineTratadorMensagem(TratadorA);
    contaMensagens = true;
    std::error_code ec;
    if (fs::is_directory(pastas.sped, ec)) fs::remove(pastas.sped, ec);
    if (fs::is_directory(pastas.municipio, ec)) fs::remove(pastas.municipio, ec);
    Escreve(pastas.municipio, MunicipioRes);
    Escreve(pastas.pais, PaisRes);
    livro = Livro{};
    livro.tamanho = Tamanho(pastas.sped);
    livro.tamanhoErro = Tamanho(pastas.erro);
    rastro.clear();
    orcamentoGrande = size_t{2} << 20;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    diagnostico = ::dup(2);
    if (diagnostico < 0) diagnostico = 2;
    Prepara();
    std::atexit(Remove);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t n) {
    Reinicia();
    Leitor in(dados, n);
    if (in.Byte() & 1) Inicia(in, true);
    while (!in.Fim()) Uma(in);
    Finaliza();
    LiberaHost();
    // RAVELBOOK_FUZZ_RASTRO=1 lists the calls of each input, to see what a seed does.
    static const bool mostra = std::getenv("RAVELBOOK_FUZZ_RASTRO") != nullptr;
    if (mostra) {
        std::string r = "--- input of " + std::to_string(n) + " bytes\n";
        for (const std::string& c : rastro) r += "    " + c + "\n";
        (void)!::write(diagnostico, r.data(), r.size());
    }
    return 0;
}
