// Files, lines, temporary folders and child programs for the tests.
#include "apoio/Arquivos.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace teste {

std::string LeArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    // Inserting an empty or unopened buffer only sets the fail bit of s; its text stays "", so a
    // missing file and an empty one read the same.
    s << f.rdbuf();
    return s.str();
}

void EscreveArquivo(const std::string& caminho, const std::string& conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << conteudo;
}

bool Existe(const std::string& caminho) { return fs::exists(caminho); }

std::string Linhas(const std::vector<std::string>& linhas) {
    std::string r;
    for (const auto& l : linhas) r += l + "\r\n";
    return r;
}

std::vector<std::string> LinhasDe(const std::string& texto) {
    std::vector<std::string> r;
    // For "a\r\nb" the steps give "a", then "b" up to the end of the text; fim + 2 then lies past
    // the end and stops the loop. A text ending in CR LF gives no extra empty line.
    for (size_t p = 0; p < texto.size();) {
        size_t fim = texto.find("\r\n", p);
        if (fim == std::string::npos) fim = texto.size();
        r.push_back(texto.substr(p, fim - p));
        p = fim + 2;
    }
    return r;
}

std::vector<std::string> Divide(const std::string& linha, char separador) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (size_t fim; (fim = linha.find(separador, inicio)) != std::string::npos; inicio = fim + 1)
        partes.push_back(linha.substr(inicio, fim - inicio));
    // What follows the last separator always counts as a piece, even when empty, so n separators
    // give n + 1 pieces and an empty text gives one.
    partes.push_back(linha.substr(inicio));
    return partes;
}

PastaTemporaria::PastaTemporaria(const std::string& prefixo) {
    std::string modelo = (fs::temp_directory_path() / (prefixo + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so modelo must be a mutable string.
    if (mkdtemp(modelo.data()) == nullptr) throw fs::filesystem_error("mkdtemp", modelo, std::error_code(errno, std::generic_category()));
    caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(caminho_, ec);
}

Execucao Executa(const std::string& comando, const std::string& pasta) {
    const std::string out = pasta + "/stdout", err = pasta + "/stderr";
    // The quotes let pasta hold blanks, but not a single quote.
    const std::string linha = comando + " >'" + out + "' 2>'" + err + "'";
    const int estado = std::system(linha.c_str());
    // std::system waits for the shell and returns a wait status, not the exit code, so the macros
    // unpack it before the captured files are read.
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, LeArquivo(out), LeArquivo(err)};
}

}  // namespace teste
