// Test fixture: a fresh folder with an output and an input directory (the four reference
// files in place), messages captured through the host handler, file contents as bytes.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apoio/Arquivos.h"
#include "apoio/CasoRegistro.h"
#include "ravelbook.h"

namespace teste {

// Messages shown by the library since the last Limpa().
struct Mensagens {
    static std::vector<std::string>& Lista();
    static void Limpa() { Lista().clear(); }
    static void RAVELBOOK_CALL Captura(const char* texto);
};

// Municipality and country codes present in the fixture's reference files.
constexpr const char* MunicipioSP = "3550308";
constexpr const char* MunicipioRJ = "3304557";

// The items of the last "\tTITULO:" list of an erro.txt text ("\tErro(s) do Registro:",
// "\tObservação do Registro:"), in order, without the tab and two blanks before each.
std::vector<std::string> ItensDaUltimaLista(const std::string& erro, const std::string& titulo);
// The errors of the last error block of an erro.txt text, in order.
std::vector<std::string> ErrosDoUltimoBloco(const std::string& erro);

// One echo line of erro.txt: a tab, the label padded with blanks to its record's width, a
// tab, the value received, " -> " and the formatted value.
std::string Eco(std::string rotulo, size_t largura, std::string_view recebido,
                std::string_view formatado);
// The tail that erro.txt gets for a record whose last part is this list: an empty line,
// the heading and each item after a tab and two blanks.
std::string Parte(const std::string& titulo, const std::vector<std::string>& itens);

// A name for case i of a table of cases: the letters and digits of the label, "_" and i.
std::string NomeDoCaso(std::string_view rotulo, size_t i);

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
    // The errors of the last error block in erro.txt, in order.
    std::vector<std::string> UltimosErros() const { return ErrosDoUltimoBloco(Erro()); }

    // What one call adds to erro.txt; the call must answer `esperado`.
    std::string ErroDe(Chamada chamada, int32_t esperado);
    // The call writes exactly this line to SPED.txt; what it added to erro.txt is returned.
    std::string Escreve(Chamada chamada, const std::string& linha);
    // The call is rejected with exactly these errors, last in its block, and SPED.txt
    // stays as it was.
    void Rejeita(Chamada chamada, const std::vector<std::string>& erros);
    // The record test of a case of any block (apoio/CasoRegistro.h).
    void ConfereCaso(const CasoRegistro& caso);

    std::string raiz, saida, entrada;

private:
    std::optional<PastaTemporaria> pasta_;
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
#include <optional>

#include "plataforma/plataforma.h"
namespace teste {
// Entries of the platform table swapped by a test are put back, the whole table as it was,
// when the guard goes: whatever the test swapped and however it ended.
class PlataformaTrocada {
public:
    PlataformaTrocada() : original_(plataforma::Sistema()) {}
    ~PlataformaTrocada() { plataforma::Sistema() = original_; }
    PlataformaTrocada(const PlataformaTrocada&) = delete;
    PlataformaTrocada& operator=(const PlataformaTrocada&) = delete;
    // The table as it was when the guard came.
    const plataforma::Operacoes& original() const { return original_; }

private:
    plataforma::Operacoes original_;
};

// The real append, for fakes that fail only some writes.
inline auto& OriginalAcrescenta() {
    static decltype(plataforma::Operacoes::acrescenta) f = nullptr;
    return f;
}
}  // namespace teste
#endif
