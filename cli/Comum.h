// What both commands share: texts, files, the temporary folder, the console.
//
// Inside the program every text is Windows-1252, as the library's are (the program's own
// literals included: it is compiled with the library's character set). The console is
// UTF-8: whatever reaches standard output or standard error is converted on the way out.
#pragma once

#include <cstring>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// ---- Texts --------------------------------------------------------------------------

std::string Cp1252ParaUtf8(std::string_view texto);
// Whether the bytes are well-formed UTF-8.
bool EhUtf8(std::string_view texto);
// Nothing when a character has no Windows-1252 byte.
std::optional<std::string> Utf8ParaCp1252(std::string_view texto);

// The lines of a text; each line without its LF and CR. A last line without a line end
// counts; the empty piece after a final line end does not.
std::vector<std::string_view> Linhas(std::string_view texto);
// The pieces between "|": "a|b|" gives {"a", "b", ""}.
std::vector<std::string_view> Divide(std::string_view texto);
// The record code of a line shaped |REG|...; empty when the line is not so shaped.
std::string_view CodigoDaLinha(std::string_view linha);

// A record code as the checks compare it with the codes they name: a compare of its few
// bytes in place, not a call, on every line.
struct Codigo9 {
    std::string_view v;
    Codigo9(std::string_view s) : v(s) {}
    operator std::string_view() const { return v; }
    char operator[](size_t i) const { return v[i]; }
    bool empty() const { return v.empty(); }
    template <size_t N>
    bool operator==(const char (&literal)[N]) const {
        return v.size() == N - 1 && std::memcmp(v.data(), literal, N - 1) == 0;
    }
    bool operator==(std::string_view o) const { return v == o; }
};

// The fields after the code of a line |REG|f1|...|fn| (none for |REG|); nothing when the
// line is not so shaped or does not end with "|".
std::optional<std::vector<std::string_view>> CamposDaLinha(std::string_view linha);
std::optional<long long> Numero(std::string_view texto);
std::string Decimal(long long n);

// ---- Files --------------------------------------------------------------------------

std::optional<std::string> LeArquivo(const std::string& caminho);
bool EhPasta(const std::string& caminho);

// A fresh folder under the system's temporary directory, removed with its content at the
// end of the object's life.
class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    const std::string& caminho() const { return caminho_; }
    bool criada() const { return !caminho_.empty(); }

private:
    std::string caminho_;
};

// The lines of an open file, one at a time: each without its LF and CR. A last line
// without a line end counts; the empty piece after a final line end does not.
class LinhasDoArquivo {
public:
    explicit LinhasDoArquivo(int fd) : fd_(fd) {}
    // False at the end of the file or on a read error (then erro()).
    bool Proxima(std::string& linha);
    bool erro() const { return erro_; }
    size_t lidos() const { return lidos_; }  // bytes read from the file so far

private:
    int fd_;
    char bloco_[1 << 16];
    size_t inicio_ = 0, fim_ = 0, lidos_ = 0;
    bool erro_ = false;
};

// Reads what a file has gained since the last call: the library appends to SPED.txt and
// erro.txt, and the replay needs to see, after each call, what that call wrote.
class Acompanha {
public:
    explicit Acompanha(std::string caminho) : caminho_(std::move(caminho)) {}
    ~Acompanha();
    Acompanha(const Acompanha&) = delete;
    Acompanha& operator=(const Acompanha&) = delete;
    std::string Novo();

private:
    std::string caminho_;
    int fd_ = -1;
};

// ---- Console ------------------------------------------------------------------------

// Writes a Windows-1252 text as UTF-8.
void Escreve(std::FILE* saida, std::string_view texto);
// "ravelbook: " and the text, on standard error, with a line end.
void Aviso(std::string_view texto);

// The library's messages, on standard error.
void InstalaTratador();

// A progress line on standard error, only when it is a terminal and the work is long
// (five steps or more): "rotulo feitos de total unidade", shown at each step.
class Progresso {
public:
    Progresso(std::string_view rotulo, size_t total, size_t passo = 1000, std::string_view unidade = {});
    ~Progresso();
    void Avanca(size_t feitos);
    static void Apaga();  // clears the line before another text is written

private:
    std::string rotulo_, unidade_;
    size_t total_ = 0, passo_ = 1000, mostrado_ = 0;
    bool ativo_ = false;
};

}  // namespace cli
