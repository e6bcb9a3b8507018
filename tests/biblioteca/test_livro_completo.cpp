// A whole book from 0000 to 9999 for a small fictitious company (the bakery of apoio/Livros): every record type in
// layout order, every line byte for byte, and the closing counts checked against the
// file itself.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Leiaute1.h"
#include "apoio/Ambiente.h"
#include "apoio/Livros.h"

namespace {

using teste::Linhas;

// Records that the second variant slips in between the book's own: each is rejected.
// The participant slipped in before step 5 leaves the relationship of that step under a
// rejected participant: it is refused with it.
constexpr size_t FilhoDoRejeitado = 5;
std::vector<std::pair<size_t, std::function<int32_t()>>> Rejeitados() {
    // Step numbers are zero-based: 11 puts a second I010 right after the one written at step 10,
    // where it is refused as a repeat. The entries at 32, 35 and 53 each fall between two good
    // records of the same type, so a rejection must not disturb the next one. The last entry fails
    // on its check digits, 00 where the accepted 123.456.789-09 has 09.
    return {
        {5, [] { return Registro0150("X", "", "01058", "", "", "", "SP", "", "", "3550308", "", ""); }},
        {11, [] { return RegistroI010("G", "1.00"); }},
        {32, [] { return RegistroI155("1.01", "CC01", "0,00", "d", "0", "0", "0", "D"); }},
        {35, [] { return RegistroI250("1.01", "CC01", "1,00", "X", "", "", "", ""); }},
        {53, [] { return RegistroJ930("Fulano", "123.456.789-00", "Diretor", "203", ""); }},
    };
}

class LivroCompleto : public teste::Ambiente {
protected:
    // The book's lines up to 9001, then the three computed records of block 9.
    void Escreve(bool comRejeitados) {
        Abre();
        const teste::Livro livro = teste::LivroDaPadaria();
        auto rejeitados = Rejeitados();
        size_t r = 0;
        for (size_t i = 0; i < livro.size(); ++i) {
            while (comRejeitados && r < rejeitados.size() && rejeitados[r].first == i)
                EXPECT_EQ(rejeitados[r++].second(), -1) << "rejeitado antes do passo " << i;
            EXPECT_EQ(livro[i].chama(), comRejeitados && i == FilhoDoRejeitado ? -1 : 0)
                << livro[i].linha;
        }
        EXPECT_EQ(Registro9900(), 0);
        EXPECT_EQ(Registro9990(), 0);
        EXPECT_EQ(Registro9999(), 0);
    }
    // The variant's book lacks the refused relationship, one line of block 0 and of the file.
    static std::string Esperado(bool comRejeitados = false) {
        std::vector<std::string> linhas;
        const teste::Livro livro = teste::LivroDaPadaria();
        for (size_t i = 0; i < livro.size(); ++i) {
            if (comRejeitados && i == FilhoDoRejeitado) continue;
            linhas.push_back(comRejeitados && livro[i].linha == "|0990|9|" ? "|0990|8|" : livro[i].linha);
        }
        const char* contagens[] = {
            "0000|1", "0001|1", "0007|1", "0020|1", "0150|2", comRejeitados ? "0180|1" : "0180|2", "0990|1", "I001|1",
            "I010|1", "I012|1", "I015|1", "I020|1", "I030|1", "I050|4", "I051|4", "I052|4",
            "I075|1", "I100|1", "I150|1", "I151|1", "I155|2", "I200|1", "I250|2", "I300|1",
            "I310|1", "I350|1", "I355|1", "I500|1", "I510|2", "I550|1", "I555|1", "I990|1",
            "J001|1", "J005|1", "J100|1", "J150|1", "J800|1", "J900|1", "J930|2", "J990|1",
            "9001|1", "9900|44", "9990|1", "9999|1"};
        for (const char* c : contagens) linhas.push_back(std::string("|9900|") + c + "|");
        linhas.push_back("|9990|47|");
        linhas.push_back(comRejeitados ? "|9999|101|" : "|9999|102|");
        return Linhas(linhas);
    }
};

TEST_F(LivroCompleto, EveryLineAndEveryCountAgreesWithTheFile) {
    Escreve(false);
    const std::string sped = Sped();
    EXPECT_EQ(sped, Esperado());
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));  // no observation, no final check

    // The lines of 9900, 9990 and 9999 and the log table, counted from the file's own lines.
    teste::ConfereLivro(sped);
    const teste::ContagemDoLivro c = teste::ContaLinhas(sped);
    // Every record type of the layout is in the book.
    EXPECT_EQ(c.porTipo.size(), static_cast<size_t>(rb::NumRegistros));

    Finaliza_SPED();
    std::vector<std::string> log{"Estastísticas dos Registros:", "",
                                 "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL", std::string(53, '-')};
    // 9900 counts one line less than it writes: its own line is made up for by the totals.
    for (const auto& [tipo, n] : c.porTipo) {
        int escritos = tipo == "9900" ? n - 1 : n;
        log.push_back("Registro " + tipo + "\t" + std::to_string(escritos) + "\t0\t0\t0,00%\t" +
                      std::to_string(escritos));
    }
    // The table's order is the layout's, which the map's sorting does not give for blocks
    // 0, 9, I and J: put block 9 last.
    std::stable_partition(log.begin() + 4, log.end(),
                          [](const std::string& l) { return l.compare(9, 1, "9") != 0; });
    log.push_back(std::string(53, '-'));
    log.push_back("Total\t\t101\t0\t0\t0,00%\t101");
    EXPECT_EQ(Log(), Linhas(log));
}

TEST_F(LivroCompleto, RejectedRecordsAreCountedNowhere) {
    Escreve(true);
    EXPECT_EQ(Sped(), Esperado(true));
    const std::string erro = Erro();
    // The rejected participant is left out of the count, which stays at 2 and not 3, while the
    // relationship refused with it leaves only 1. That shortfall is the one error expected in the
    // last block.
    EXPECT_EQ(teste::ErrosDoUltimoBloco(erro), std::vector<std::string>{
        "-0Deve haver 1 ou mais Registros0180 para cada Registro0150 - Total de Registros0150 = 2 - Total de Registros0180 = 1"});
    EXPECT_EQ(erro.find("obrigatório :"), std::string::npos);
    Finaliza_SPED();
    const std::string log = Log();
    // The six errors are the five slipped-in calls and the refused 0180: 6 of 106 is 5,66%, and
    // the 100 accepted are one less than the full book's 101. The line end added to each row pins
    // its last number, so that a 3 can't match the start of 30.
    for (const char* linha : {"Registro 0150\t2\t0\t1\t33,33%\t3", "Registro 0180\t1\t0\t1\t50,00%\t2",
                              "Registro I010\t1\t0\t1\t50,00%\t2",
                              "Registro I155\t2\t0\t1\t33,33%\t3", "Registro I250\t2\t0\t1\t33,33%\t3",
                              "Registro J930\t2\t0\t1\t33,33%\t3", "Total\t\t100\t0\t6\t5,66%\t106"})
        EXPECT_NE(log.find(std::string(linha) + "\r\n"), std::string::npos) << linha << "\n" << log;
}

}  // namespace
