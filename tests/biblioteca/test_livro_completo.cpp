// A whole book from 0000 to 9999 for a small fictitious company: every record type in
// layout order, every line byte for byte, and the closing counts checked against the
// file itself.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Leiaute1.h"
#include "apoio/Ambiente.h"
#include "apoio/Livro.h"

namespace {

using teste::Linhas;

struct Passo {
    std::function<int32_t()> chamada;
    std::string linha;  // what it writes; a rejected call has none
};

// The company's book. Accounts 1 and 3 are groups, 1.01 and 3.01 their analytic accounts;
// one sale of 1.500,00 in January, posted, balanced, and closed into the statements.
// Every account's chart lines come before its mappings, so that no type comes back after
// a later one (which the ordering check would observe).
std::vector<Passo> Livro() {
    return {
        {[] { return Registro0000("01/01/2008", "31/12/2008", "Padaria Exemplo Ltda", "11.222.333/0001-81", "SP", "110042490114", "3550308", "12345", ""); },
         "|0000|LECD|01012008|31122008|Padaria Exemplo Ltda|11222333000181|SP|110042490114|3550308|12345||"},
        {[] { return Registro0001("0"); }, "|0001|0|"},
        {[] { return Registro0007("00", "ABC123"); }, "|0007|00|ABC123|"},
        {[] { return Registro0020("1", "00.000.000/0001-91", "RJ", "IE-RJ", "3304557", "IM-RJ", "12345678901"); },
         "|0020|1|00000000000191|RJ|IE-RJ|3304557|IM-RJ|12345678901|"},
        {[] { return Registro0150("F001", "Moinho Fornecedor SA", "01058", "19100000000000", "", "", "SP", "", "", "3550308", "", ""); },
         "|0150|F001|Moinho Fornecedor SA|01058|19100000000000|||SP|||3550308|||"},
        {[] { return Registro0180("03", "01/01/2008", "31/12/2008"); }, "|0180|03|01012008|31122008|"},
        {[] { return Registro0150("C001", "Maria Cliente", "01058", "", "111.444.777-35", "", "SP", "", "", "3550308", "", ""); },
         "|0150|C001|Maria Cliente|01058||11144477735||SP|||3550308|||"},
        {[] { return Registro0180("04", "01/03/2008", "31/12/2008"); }, "|0180|04|01032008|31122008|"},
        {[] { return Registro0990(); }, "|0990|9|"},

        {[] { return RegistroI001("0"); }, "|I001|0|"},
        {[] { return RegistroI010("G", "1.00"); }, "|I010|G|1.00|"},
        {[] { return RegistroI012("2", "Livro Razão Auxiliar", "0", "ABCDEF0123456789"); }, "|I012|2|Livro Razão Auxiliar|0|ABCDEF0123456789|"},
        {[] { return RegistroI015("1.01"); }, "|I015|1.01|"},
        {[] { return RegistroI020("I200", "1", "CENTRO", "Centro de resultado", "C"); }, "|I020|I200|1|CENTRO|Centro de resultado|C|"},
        {[] { return RegistroI030("1", "Livro Diário", "102", "Padaria Exemplo Ltda", "35200000000", "11222333000181", "01/03/2000", "", "São Paulo"); },
         "|I030|TERMO DE ABERTURA|1|Livro Diário|102|Padaria Exemplo Ltda|35200000000|11222333000181|01032000||São Paulo|"},
        {[] { return RegistroI050("01/01/2008", "01", "S", "1", "1", "", "ATIVO"); }, "|I050|01012008|01|S|1|1||ATIVO|"},
        {[] { return RegistroI050("01/01/2008", "01", "A", "2", "1.01", "1", "Caixa"); }, "|I050|01012008|01|A|2|1.01|1|Caixa|"},
        {[] { return RegistroI050("01/01/2008", "04", "S", "1", "3", "", "RESULTADO"); }, "|I050|01012008|04|S|1|3||RESULTADO|"},
        {[] { return RegistroI050("01/01/2008", "04", "A", "2", "3.01", "3", "Receita de Vendas"); }, "|I050|01012008|04|A|2|3.01|3|Receita de Vendas|"},
        {[] { return RegistroI051("10", "", "1.01.01.01.00"); }, "|I051|10||1.01.01.01.00|"},
        {[] { return RegistroI051("10", "", "1.01.01.01.01"); }, "|I051|10||1.01.01.01.01|"},
        {[] { return RegistroI051("10", "", "3.01.01.01.00"); }, "|I051|10||3.01.01.01.00|"},
        {[] { return RegistroI051("10", "CC01", "3.01.01.01.01"); }, "|I051|10|CC01|3.01.01.01.01|"},
        {[] { return RegistroI052("", "1"); }, "|I052||1|"},
        {[] { return RegistroI052("", "1.01"); }, "|I052||1.01|"},
        {[] { return RegistroI052("", "3"); }, "|I052||3|"},
        {[] { return RegistroI052("CC01", "3.01"); }, "|I052|CC01|3.01|"},
        {[] { return RegistroI075("001", "Venda à vista"); }, "|I075|001|Venda à vista|"},
        {[] { return RegistroI100("01/01/2008", "CC01", "Loja"); }, "|I100|01012008|CC01|Loja|"},
        {[] { return RegistroI150("01/01/2008", "31/12/2008"); }, "|I150|01012008|31122008|"},
        {[] { return RegistroI151("MIIB0zCCATw"); }, "|I151|MIIB0zCCATw|"},
        {[] { return RegistroI155("1.01", "CC01", "0,00", "D", "1.500,00", "0,00", "1.500,00", "D"); },
         "|I155|1.01|CC01|0,00|D|1500,00|0,00|1500,00|D|"},
        {[] { return RegistroI155("3.01", "CC01", "0,00", "C", "0,00", "1.500,00", "1.500,00", "C"); },
         "|I155|3.01|CC01|0,00|C|0,00|1500,00|1500,00|C|"},
        {[] { return RegistroI200("1", "15/01/2008", "1.500,00", "N"); }, "|I200|1|15012008|1500,00|N|"},
        {[] { return RegistroI250("1.01", "CC01", "1.500,00", "D", "NF 1", "001", "Venda à vista", "C001"); },
         "|I250|1.01|CC01|1500,00|D|NF 1|001|Venda à vista|C001|"},
        {[] { return RegistroI250("3.01", "CC01", "1.500,00", "C", "NF 1", "001", "Venda à vista", "C001"); },
         "|I250|3.01|CC01|1500,00|C|NF 1|001|Venda à vista|C001|"},
        {[] { return RegistroI300("31/01/2008"); }, "|I300|31012008|"},
        {[] { return RegistroI310("1.01", "CC01", "1.500,00", "0,00"); }, "|I310|1.01|CC01|1500,00|0,00|"},
        {[] { return RegistroI350("31/12/2008"); }, "|I350|31122008|"},
        {[] { return RegistroI355("3.01", "CC01", "1.500,00", "C"); }, "|I355|3.01|CC01|1500,00|C|"},
        {[] { return RegistroI500("10"); }, "|I500|10|"},
        {[] { return RegistroI510("CONTA", "Código da conta", "C", "20", "", "20"); }, "|I510|CONTA|Código da conta|C|20||20|"},
        {[] { return RegistroI510("VALOR", "Valor", "N", "15", "2", "15"); }, "|I510|VALOR|Valor|N|15|2|15|"},
        {[] { return RegistroI550("1.01|1500,00|"); }, "|I550|1.01|1500,00|"},
        {[] { return RegistroI555("TOTAL|1500,00|"); }, "|I555|TOTAL|1500,00|"},
        {[] { return RegistroI990(); }, "|I990|37|"},

        {[] { return RegistroJ001("0"); }, "|J001|0|"},
        {[] { return RegistroJ005("01/01/2008", "31/12/2008", "1", "Balanço Patrimonial e Resultado"); },
         "|J005|01012008|31122008|1|Balanço Patrimonial e Resultado|"},
        {[] { return RegistroJ100("1", "1", "1", "ATIVO", "1.500,00", "D"); }, "|J100|1|1|1|ATIVO|1500,00|D|"},
        {[] { return RegistroJ150("3", "1", "RECEITA DE VENDAS", "1.500,00", "R"); }, "|J150|3|1|RECEITA DE VENDAS|1500,00|R|"},
        {[] { return RegistroJ800("{\\rtf1\\ansi Notas explicativas.}\r\n"); }, "|J800|{\\rtf1\\ansi Notas explicativas.}|J800FIM|"},
        {[] { return RegistroJ900("1", "Livro Diário", "Padaria Exemplo Ltda", "102", "01/01/2008", "31/12/2008"); },
         "|J900|TERMO DE ENCERRAMENTO|1|Livro Diário|Padaria Exemplo Ltda|102|01012008|31122008|"},
        {[] { return RegistroJ930("João Diretor", "111.444.777-35", "Diretor", "203", ""); }, "|J930|João Diretor|11144477735|Diretor|203||"},
        {[] { return RegistroJ930("Ana Contadora", "123.456.789-09", "Contador", "900", "SP-123456/O-1"); },
         "|J930|Ana Contadora|12345678909|Contador|900|SP-123456/O-1|"},
        {[] { return RegistroJ990(); }, "|J990|9|"},
        {[] { return Registro9001("0"); }, "|9001|0|"},
    };
}

// Records that the second variant slips in between the book's own: each is rejected.
// The participant slipped in before step 5 leaves the relationship of that step under a
// rejected participant: it is refused with it.
constexpr size_t FilhoDoRejeitado = 5;
std::vector<std::pair<size_t, std::function<int32_t()>>> Rejeitados() {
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
        auto livro = Livro();
        auto rejeitados = Rejeitados();
        size_t r = 0;
        for (size_t i = 0; i < livro.size(); ++i) {
            while (comRejeitados && r < rejeitados.size() && rejeitados[r].first == i)
                EXPECT_EQ(rejeitados[r++].second(), -1) << "rejeitado antes do passo " << i;
            EXPECT_EQ(livro[i].chamada(), comRejeitados && i == FilhoDoRejeitado ? -1 : 0)
                << livro[i].linha;
        }
        EXPECT_EQ(Registro9900(), 0);
        EXPECT_EQ(Registro9990(), 0);
        EXPECT_EQ(Registro9999(), 0);
    }
    // The variant's book lacks the refused relationship, one line of block 0 and of the file.
    static std::string Esperado(bool comRejeitados = false) {
        std::vector<std::string> linhas;
        auto livro = Livro();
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
    EXPECT_EQ(teste::ErrosDoUltimoBloco(erro), std::vector<std::string>{
        "-0Deve haver 1 ou mais Registros0180 para cada Registro0150 - Total de Registros0150 = 2 - Total de Registros0180 = 1"});
    EXPECT_EQ(erro.find("obrigatório :"), std::string::npos);
    Finaliza_SPED();
    const std::string log = Log();
    for (const char* linha : {"Registro 0150\t2\t0\t1\t33,33%\t3", "Registro 0180\t1\t0\t1\t50,00%\t2",
                              "Registro I010\t1\t0\t1\t50,00%\t2",
                              "Registro I155\t2\t0\t1\t33,33%\t3", "Registro I250\t2\t0\t1\t33,33%\t3",
                              "Registro J930\t2\t0\t1\t33,33%\t3", "Total\t\t100\t0\t6\t5,66%\t106"})
        EXPECT_NE(log.find(std::string(linha) + "\r\n"), std::string::npos) << linha << "\n" << log;
}

}  // namespace
