// What every test program does with files and processes, whichever side of the library it
// tests: file contents as bytes, the CR LF lines of a text, the fields of a line, a fresh
// temporary folder, a child program run with its output captured.
#pragma once

#include <string>
#include <vector>

namespace teste {

std::string LeArquivo(const std::string& caminho);  // "" when missing
void EscreveArquivo(const std::string& caminho, const std::string& conteudo);
bool Existe(const std::string& caminho);
// Lines joined with CR LF, each one ended: Linhas({"a", "b"}) == "a\r\nb\r\n".
std::string Linhas(const std::vector<std::string>& linhas);
// The other way round: the lines of a text, without their CR LF; a last line without CR LF
// (a partial line) is kept as it stands, so that the caller sees it.
std::vector<std::string> LinhasDe(const std::string& texto);
// The pieces of a text between its separators: Divide("|a||b|") == {"", "a", "", "b", ""}.
std::vector<std::string> Divide(const std::string& linha, char separador = '|');

// A new, empty folder under the system's temporary folder, removed with everything in it
// when the object goes. `prefixo` starts its name, so that a folder left by a crash tells
// whose it was.
class PastaTemporaria {
public:
    explicit PastaTemporaria(const std::string& prefixo = "ravelbook");
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    const std::string& caminho() const { return caminho_; }

private:
    std::string caminho_;
};

// A child program's exit code (-1 when it did not exit normally) and what it wrote.
struct Execucao {
    int codigo;
    std::string saida, erro;
};
// Runs `comando` through the shell, its standard output and error caught in two files of
// `pasta` (named stdout and stderr there).
Execucao Executa(const std::string& comando, const std::string& pasta);

}  // namespace teste
