// The test fixture's folders, reference files and message capture.
#include "apoio/Ambiente.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace teste {

std::string LeArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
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

std::vector<std::string>& Mensagens::Lista() {
    static std::vector<std::string> lista;
    return lista;
}

void RAVELBOOK_CALL Mensagens::Captura(const char* texto) { Lista().push_back(texto); }

void Ambiente::SetUp() {
    Finaliza_SPED();  // a test that failed half-way may have left a run open
    std::string modelo = (fs::temp_directory_path() / "ravelbook-XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    saida = raiz + "/saida";
    entrada = raiz + "/entrada";
    fs::create_directories(saida);
    fs::create_directories(entrada);
    EscreveArquivo(entrada + "/cfop.res", "CFOP\r\n");
    EscreveArquivo(entrada + "/ncm.res", "NCM\r\n");
    EscreveArquivo(entrada + "/municipio.res",
                   "CODIGO  MUNICIPIO\r\n3550308 Sao Paulo\r\n3304557 Rio de Janeiro\r\n"
                   "5300108 Brasilia\n");
    EscreveArquivo(entrada + "/pais.res",
                   "COD  PAIS\r\n1058 Brasil\r\n0639 Argentina\r\n2496 Estados Unidos\r\n");
    Mensagens::Limpa();
    DefineTratadorMensagem(&Mensagens::Captura);
}

void Ambiente::TearDown() {
    Finaliza_SPED();
    DefineTratadorMensagem(nullptr);
    std::error_code ec;
    fs::remove_all(raiz, ec);
}

void Ambiente::Abre() {
    ASSERT_EQ(Inicia_SPED(saida.c_str(), entrada.c_str()), 0);
    ASSERT_TRUE(Mensagens::Lista().empty());
}

}  // namespace teste
