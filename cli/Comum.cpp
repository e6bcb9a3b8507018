// Texts, files and the console of the command-line program.
#include "cli/Comum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ravelbook.h"

namespace cli {

namespace fs = std::filesystem;

// ---- Texts --------------------------------------------------------------------------

namespace {

// Unicode of the bytes 0x80 to 0x9F; the five bytes that Windows-1252 leaves undefined
// stand for the control character of the same number, as Windows converts them.
constexpr char32_t Faixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, so c must stay below 0x10000; the Windows-1252 characters it is
// given do. The euro sign, 0x20AC, becomes E2 82 AC.
void AcrescentaUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one character at `i`, advancing it; nothing for a malformed sequence.
std::optional<char32_t> LeUtf8(std::string_view t, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return ++i, char32_t{c};
    size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;  // continuation bytes
    // A count of zero here means a stray continuation byte. The length test comes before any byte
    // after the first is read, so a sequence cut off by the end of the text is malformed, not an
    // overrun.
    if (n == 0 || c > 0xF4 || i + n >= t.size()) return std::nullopt;
    // The mask drops the length bits of the first byte: five bits remain for a two-byte sequence,
    // four for three bytes, three for four.
    char32_t v = c & (0x3F >> n);
    for (size_t k = 1; k <= n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return std::nullopt;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    constexpr char32_t minimo[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past Unicode's end. C0 80, for instance,
    // decodes to 0, below the minimum of 0x80 for two bytes.
    if (v < minimo[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
    // The index moves only on success; a failed decode leaves it at the start of the bad sequence.
    i += n + 1;
    return v;
}

}  // namespace

std::string Cp1252ParaUtf8(std::string_view texto) {
    std::string s;
    s.reserve(texto.size() + texto.size() / 8);
    for (char ch : texto) {
        auto c = static_cast<unsigned char>(ch);
        AcrescentaUtf8(s, c >= 0x80 && c < 0xA0 ? Faixa80[c - 0x80] : char32_t{c});
    }
    return s;
}

bool EhUtf8(std::string_view texto) {
    for (size_t i = 0; i < texto.size();)
        if (!LeUtf8(texto, i)) return false;
    return true;
}

// Gives nothing both for malformed UTF-8 and for a valid character that Windows-1252 lacks; there
// is no substitute character.
std::optional<std::string> Utf8ParaCp1252(std::string_view texto) {
    std::string s;
    s.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        auto c = LeUtf8(texto, i);
        if (!c) return std::nullopt;
        // Here code point and byte are equal. 0x80 to 0x9F must go through the table instead,
        // where position k stands for byte 0x80 + k: the euro sign, at position 0, becomes 0x80.
        if (*c < 0x80 || (*c >= 0xA0 && *c <= 0xFF)) {
            s += static_cast<char>(*c);
            continue;
        }
        size_t k = 0;
        while (k < 32 && Faixa80[k] != *c) ++k;
        if (k == 32) return std::nullopt;
        s += static_cast<char>(0x80 + k);
    }
    return s;
}

// The lines are views into the text, which must outlive them. A final LF opens no extra line:
// "a\n" gives one line, "a\n\nb" gives three, the middle one empty.
std::vector<std::string_view> Linhas(std::string_view texto) {
    std::vector<std::string_view> linhas;
    while (!texto.empty()) {
        size_t fim = texto.find('\n');
        std::string_view linha = texto.substr(0, fim);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        linhas.push_back(linha);
        if (fim == std::string_view::npos) break;
        texto.remove_prefix(fim + 1);
    }
    return linhas;
}

// Always gives one part more than there are bars: "a||b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string_view> Divide(std::string_view texto) {
    std::vector<std::string_view> partes;
    for (;;) {
        size_t p = texto.find('|');
        partes.push_back(texto.substr(0, p));
        if (p == std::string_view::npos) return partes;
        texto.remove_prefix(p + 1);
    }
}

// An empty result covers a missing first or second bar as well as an empty code, so callers cannot
// tell these apart.
std::string_view CodigoDaLinha(std::string_view linha) {
    if (linha.empty() || linha[0] != '|') return {};
    size_t fim = linha.find('|', 1);
    if (fim == std::string_view::npos) return {};
    return linha.substr(1, fim - 1);
}

std::optional<std::vector<std::string_view>> CamposDaLinha(std::string_view linha) {
    std::string_view codigo = CodigoDaLinha(linha);
    if (codigo.empty()) return std::nullopt;
    // The 2 skips the bars on both sides of the code.
    std::string_view resto = linha.substr(codigo.size() + 2);
    // "|0990|" has no fields at all, while "|0990||" goes on to Divide with an empty text and has
    // one empty field.
    if (resto.empty()) return std::vector<std::string_view>{};
    if (resto.back() != '|') return std::nullopt;
    resto.remove_suffix(1);
    return Divide(resto);
}

std::optional<long long> Numero(std::string_view texto) {
    long long n = 0;
    if (texto.empty()) return std::nullopt;
    auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
    // The whole text must be consumed, so "12a" fails, as do a leading space or plus sign and a
    // value too large for long long.
    if (erro != std::errc() || fim != texto.data() + texto.size() || n < 0) return std::nullopt;
    return n;
}

std::string Decimal(long long n) { return std::to_string(n); }

// ---- Files --------------------------------------------------------------------------

std::optional<std::string> LeArquivo(const std::string& caminho) {
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a folder read-only can succeed, so it is refused here. An empty file is no failure:
    // it gives an empty text.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string conteudo;
    char bloco[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        conteudo.append(bloco, static_cast<size_t>(n));
    }
    ::close(fd);
    return conteudo;
}

bool EhPasta(const std::string& caminho) {
    std::error_code ec;
    // The error-code overload turns a missing or unreadable path into false instead of an
    // exception.
    return fs::is_directory(caminho, ec);
}

PastaTemporaria::PastaTemporaria() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string modelo = (base / "ravelbook-XXXXXX").string();
    // mkdtemp replaces the six X's in place, hence the writable string. On failure the path is not
    // set, and the destructor takes an empty path to mean there is nothing to remove.
    if (::mkdtemp(modelo.data())) caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
    if (caminho_.empty()) return;
    std::error_code ec;
    fs::remove_all(caminho_, ec);
}

// Bytes left in the block after a line stay between inicio_ and fim_ for the next call. True means
// a line was read, even an empty one; false means the end or a read error, which erro_ tells
// apart.
bool LinhasDoArquivo::Proxima(std::string& linha) {
    linha.clear();
    bool algo = false, medida = false;
    for (;;) {
        if (inicio_ == fim_) {
            ssize_t n;
            do n = ::read(fd_, bloco_, sizeof bloco_);
            while (n < 0 && errno == EINTR);
            if (n <= 0) {
                erro_ = n < 0;
                inicio_ = fim_ = 0;
                if (algo && !linha.empty() && linha.back() == '\r') linha.pop_back();
                // A last line without LF still counts, since algo records that bytes were seen;
                // after a read error the partial line is not reported as one.
                return algo && !erro_;
            }
            inicio_ = 0;
            fim_ = static_cast<size_t>(n);
            // Must match the descriptor's file position, because the look-ahead below starts from
            // it.
            lidos_ += fim_;
        }
        algo = true;
        const char* comeco = bloco_ + inicio_;
        const void* lf = std::memchr(comeco, '\n', fim_ - inicio_);
        size_t ate = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bloco_) : fim_;
        if (!lf && !medida) {
            // A line longer than what is left of the block: in a file, its length is
            // looked up first, so that it is held once in a text of exactly its size.
            medida = true;
            size_t total = linha.size() + (ate - inicio_);
            char olhar[1 << 16];
            // pread leaves the file position alone, so the normal reads later get the same bytes
            // again. Where it fails, as on a pipe, the loop ends and the line simply grows as it
            // is appended to.
            for (off_t p = static_cast<off_t>(lidos_);;) {
                ssize_t n = ::pread(fd_, olhar, sizeof olhar, p);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                const void* fim = std::memchr(olhar, '\n', static_cast<size_t>(n));
                total += fim ? static_cast<size_t>(static_cast<const char*>(fim) - olhar) : static_cast<size_t>(n);
                if (fim) break;
                p += n;
            }
            if (total > linha.capacity()) {
                std::string exato;
                exato.reserve(total);
                exato.append(linha);
                linha.swap(exato);
            }
        }
        linha.append(comeco, ate - inicio_);
        // Steps over the LF, or marks the block as used up so that the next turn refills it.
        inicio_ = lf ? ate + 1 : fim_;
        if (lf) {
            // Tested on the assembled line, not on the block, because CR and LF may fall in
            // different blocks.
            if (!linha.empty() && linha.back() == '\r') linha.pop_back();
            return true;
        }
    }
}

Acompanha::~Acompanha() {
    if (fd_ >= 0) ::close(fd_);
}

std::string Acompanha::Novo() {
    // A file that does not exist yet gives an empty text, and the next call tries again. Once
    // open, the descriptor stays open, and its position marks where the last call stopped.
    if (fd_ < 0) fd_ = ::open(caminho_.c_str(), O_RDONLY | O_CLOEXEC);
    std::string novo;
    if (fd_ < 0) return novo;
    // Read straight into a text of the size gained: a long line is held once, not in a
    // text grown by doubling.
    struct stat st {};
    off_t lido = ::lseek(fd_, 0, SEEK_CUR);
    if (::fstat(fd_, &st) == 0 && lido >= 0 && st.st_size > lido) novo.reserve(static_cast<size_t>(st.st_size - lido));
    char bloco[1 << 14];
    for (;;) {
        const size_t antes = novo.size();
        const bool reservado = novo.capacity() > antes;
        // The spare capacity is made part of the text so that read can write straight into it.
        if (reservado) novo.resize(novo.capacity());
        // With no room left, the read goes to the small block. The last read, which only finds the
        // end of the file, therefore does not make the text grow.
        char* destino = reservado ? novo.data() + antes : bloco;
        ssize_t n = ::read(fd_, destino, reservado ? novo.size() - antes : sizeof bloco);
        // Cuts off what read did not fill. This has to precede the EINTR retry and the exit, or
        // zero bytes would stay in the text; a result of -1 counts as none.
        if (reservado) novo.resize(antes + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (!reservado) novo.append(bloco, static_cast<size_t>(n));
    }
    return novo;
}

// ---- Console ------------------------------------------------------------------------

namespace {

// Shared by everything that prints here, so that a message first clears the progress line instead
// of being written onto its end.
bool progressoNaTela = false;

void RAVELBOOK_CALL MostraMensagem(const char* texto) {
    Progresso::Apaga();
    // A null message prints as an empty line.
    Escreve(stderr, texto ? std::string_view(texto) : std::string_view());
    Escreve(stderr, "\n");
}

}  // namespace

void Escreve(std::FILE* saida, std::string_view texto) {
    std::string s = Cp1252ParaUtf8(texto);
    std::fwrite(s.data(), 1, s.size(), saida);
}

void Aviso(std::string_view texto) {
    Progresso::Apaga();
    Escreve(stderr, "ravelbook: ");
    Escreve(stderr, texto);
    Escreve(stderr, "\n");
}

void InstalaTratador() { DefineTratadorMensagem(&MostraMensagem); }

// Work of a few steps is done in a blink; the line shows only beyond that.
constexpr size_t PassosParaProgresso = 5;

// A step of 0 becomes 1, which keeps the divisions in Avanca valid. With a step of 100 the line
// shows only from a total of 500, and only when standard error is a terminal.
Progresso::Progresso(std::string_view rotulo, size_t total, size_t passo, std::string_view unidade)
    : rotulo_(rotulo), unidade_(unidade), total_(total), passo_(passo ? passo : 1),
      ativo_(total >= PassosParaProgresso * passo_ && ::isatty(STDERR_FILENO)) {}

Progresso::~Progresso() {
    if (ativo_) Apaga();
}

void Progresso::Avanca(size_t feitos) {
    // Redraws only when a multiple of the step is crossed: with a step of 100 and 150 shown last,
    // 199 prints nothing and 200 does.
    if (!ativo_ || feitos / passo_ == mostrado_ / passo_) return;
    mostrado_ = feitos;
    // The carriage return writes over the previous count in place, which fits as long as the count
    // does not get shorter.
    std::string linha = "\r" + rotulo_ + " " + Decimal(static_cast<long long>(feitos)) +
                        " de " + Decimal(static_cast<long long>(total_));
    if (!unidade_.empty()) linha += " " + unidade_;
    Escreve(stderr, linha);
    std::fflush(stderr);
    progressoNaTela = true;
}

void Progresso::Apaga() {
    if (!progressoNaTela) return;
    // Returns to the first column and clears to the end of the line. The flag tested above keeps
    // these control characters out of output that never had a progress line.
    std::fputs("\r\033[K", stderr);
    progressoNaTela = false;
}

}  // namespace cli
