// The names of the cases of tables of tests.
#include "apoio/Ambiente.h"
#include "apoio/CasoRegistro.h"

namespace teste {

namespace {
std::string LetrasEDigitos(std::string_view nome) {
    std::string s;
    for (char c : nome)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) s += c;
    return s;
}
}  // namespace

std::string NomeDoCaso(std::string_view rotulo, size_t i) { return LetrasEDigitos(rotulo) + "_" + std::to_string(i); }

std::string NomeNaTabela(std::span<const CasoRegistro> tabela, size_t i) {
    const std::string nome = LetrasEDigitos(tabela[i].nome);
    // An empty name takes the suffix at once. Names are compared after filtering: "A-1" and "A 1"
    // at 0 and 1 become A1_0 and A1_1.
    bool repetido = nome.empty();
    for (size_t j = 0; j < tabela.size() && !repetido; ++j)
        repetido = j != i && LetrasEDigitos(tabela[j].nome) == nome;
    return repetido ? nome + "_" + std::to_string(i) : nome;
}

}  // namespace teste
