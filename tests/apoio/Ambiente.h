// Test fixture: a fresh folder with an output and an input directory (the four reference
// files in place), messages captured through the host handler, file contents as bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ravelbook.h"

namespace teste {

std::string LeArquivo(const std::string& caminho);  // "" when missing
void EscreveArquivo(const std::string& caminho, const std::string& conteudo);
bool Existe(const std::string& caminho);
// Lines joined with CR LF, each one ended: Linhas({"a", "b"}) == "a\r\nb\r\n".
std::string Linhas(const std::vector<std::string>& linhas);

// Messages shown by the library since the last Limpa().
struct Mensagens {
    static std::vector<std::string>& Lista();
    static void Limpa() { Lista().clear(); }
    static void RAVELBOOK_CALL Captura(const char* texto);
};

// Municipality and country codes present in the fixture's reference files.
constexpr const char* MunicipioSP = "3550308";
constexpr const char* MunicipioRJ = "3304557";

// The errors of the last error block of an erro.txt text, in order.
std::vector<std::string> ErrosDoUltimoBloco(const std::string& erro);

// Counted strings as the host's runtime lays them out: the reference count at p-8, the
// length at p-4. Monta writes one into a buffer of the test (a constant, count -1, lives
// there); Alocado into a malloc'd block that the library may release.
int32_t Contagem(const char* p);
int32_t Tamanho(const char* p);
void Monta(char* bloco, int32_t contagem, const char* texto);
char* Alocado(int32_t contagem, const char* texto);

class Ambiente : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a run on the fixture's folders; asserts that it opened.
    void Abre();
    std::string Sped() const { return LeArquivo(saida + "/SPED.txt"); }
    std::string Erro() const { return LeArquivo(saida + "/erro.txt"); }
    std::string Log() const { return LeArquivo(saida + "/log.txt"); }

    std::string raiz, saida, entrada;
};

// The fixture with its run already open; Reinicia gives a fresh run in fresh folders, for
// tables of cases.
class AmbienteAberto : public Ambiente {
protected:
    void SetUp() override {
        Ambiente::SetUp();
        Abre();
    }
    void Reinicia() {
        TearDown();
        SetUp();
    }
};

}  // namespace teste

#ifdef RAVELBOOK_TESTE_NUCLEO
#include "plataforma/plataforma.h"
namespace teste {
// The real append, for fakes that fail only some writes.
inline auto& OriginalAcrescenta() {
    static decltype(plataforma::Operacoes::acrescenta) f = nullptr;
    return f;
}
}  // namespace teste
#endif
