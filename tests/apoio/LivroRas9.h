// Layout-9 books of other kinds made of the example's script lines (livro9::LinhasDoRoteiro),
// for verificar's rules of those kinds. Standard C++ only.
#pragma once

#include <string>
#include <vector>

#include "apoio/Livro9.h"

namespace livro9 {

// The example as its auxiliary ledger of subaccounts (RAS, a book Z): block 0, the opening
// term named as that ledger, the subaccounts it details (I015), the font and the 26 fields
// of the manual's model (I500, I510: columns of 11 characters in font 4, 311 of the 315 a
// line holds), three items of 2026 (the first an initial adoption of a subaccount of nature
// 90), the closing term and its signatories; no block K. Its literals are ASCII, since the
// example's lines are Windows-1252.
inline std::vector<std::string> RazaoDeSubcontas(const std::vector<std::string>& linhas) {
    const std::string ras = "RAZAO_AUXILIAR_DAS_SUBCONTAS";
    const char* const campos[] = {"NAT_SUB_CNT", "COD_SUB_CNT", "COD_CCUS", "CNPJ_INVTD", "COD_PATR_ITEM", "QTD",
                                  "IDENT_ITEM", "DESCR_ITEM", "DATA_RECT_INI", "SLD_ITEM_INI", "IND_SLD_ITEM_INI",
                                  "REAL_ITEM", "IND_REAL_ITEM", "SLD_ITEM_FIN", "IND_SLD_ITEM_FIN", "SLD_SCNT_INI",
                                  "IND_SLD_SCNT_INI", "DEB_SCNT", "CRED_SCNT", "SLD_SCNT_FIN", "IND_SLD_SCNT_FIN",
                                  "DATA_LCTO", "NR_LCTO", "VLR_LCTO", "IND_VLR_LCTO", "IND_ADOC_INI"};
    const std::string valores = "|QTD|SLD_ITEM_INI|REAL_ITEM|SLD_ITEM_FIN|SLD_SCNT_INI|DEB_SCNT|CRED_SCNT|SLD_SCNT_FIN|VLR_LCTO|";
    std::vector<std::string> saida;
    bool fora = false;  // the lines of the journal that the ledger does not hold
    for (std::string l : linhas) {
        const std::string codigo = Codigo(l);
        if (codigo == "I010") {
            saida.insert(saida.end(), {"|I010|Z|9.00|", "|I012|19|Diario Geral|0|" + std::string(40, 'B') + "|",
                                       "|I015|1.1.3.01|", "|I015|1.2.1.01|"});
            fora = true;
            continue;
        }
        if (codigo == "I030" || codigo == "J900") {
            std::vector<std::string> c = Campos(l);
            c[3] = ras;
            l.clear();
            for (const std::string& v : c) l += "|" + v;
            l += "|";
            saida.push_back(l);
            if (codigo == "I030") {
                saida.push_back("|I500|4|");
                for (const char* nome : campos) {
                    const bool valor = valores.find(std::string("|") + nome + "|") != std::string::npos;
                    saida.push_back(std::string("|I510|") + nome + "|" + nome + "|" + (valor ? "N|19|" : "C|20|") +
                                    (valor && std::string(nome) != "QTD" ? "2" : "") + "|11|");
                }
                saida.insert(saida.end(),
                             {"|I550|90|1.2.1.01|||M01|1|Estante de aco|Estantes da loja 1|02012019|10000,00|D|0|D|10000,00|D|"
                              "0|D|2000,00|0|2000,00|D|02012026|AD1|2000,00|D|1|",
                              "|I550|90|1.2.1.01|||M01|1|Estante de aco|Estantes da loja 1|02012019|10000,00|D|1000,00|C|9000,00|D|"
                              "2000,00|D|0|200,00|1800,00|D|31122026|AD2|200,00|C|2|",
                              "|I550|76|1.1.3.01|1||L07|40|Colecao infantil|Livros consignados|10032026|8000,00|D|0|D|8000,00|D|"
                              "0|D|0|400,00|400,00|C|10032026|AVP1|400,00|C|2|",
                              "|I990||"});
            }
            fora = codigo == "I030";
            continue;
        }
        if (codigo == "J001") fora = false;
        if (codigo == "J005") fora = true;
        if (codigo == "J930" || codigo == "J990") fora = false;
        if (!fora && codigo[0] != 'K') saida.push_back(l);
    }
    return saida;
}

// The example as an auxiliary journal (A) of January with a functional currency: one
// period with the bank's and the capital's balances, 5000,00 at its start, and one entry of
// 100,00 between them; in reais those amounts or, without `emReais`, balances and postings
// of zero (the entry's amount stays, as the library takes none of zero).
inline std::vector<std::string> JaneiroEmMoedaFuncional(const std::vector<std::string>& linhas, bool emReais) {
    const std::string cem = emReais ? "100,00" : "0,00";
    auto saldo = [&](const std::string& conta, const std::string& dc, const std::string& deb, const std::string& cred) {
        const std::string fin = "5100,00";
        return "|I155|" + conta + "||" + (emReais ? "5000,00" : "0,00") + "|" + dc + "|" + (emReais ? deb : "0,00") + "|" +
               (emReais ? cred : "0,00") + "|" + (emReais ? fin : "0,00") + "|" + dc + "|5000,00|" + dc + "|" + deb + "|" + cred +
               "|" + fin + "|" + dc + "|";
    };
    const std::vector<std::string> periodo = {"|I150|01012026|31012026|", saldo("1.1.1.01", "D", "100,00", "0,00"),
                                              saldo("3.1.1.01", "C", "0,00", "100,00")};
    const std::vector<std::string> lancamento = {"|I200|1|15012026|100,00|N||100,00|",
                                                 "|I250|1.1.1.01||" + cem + "|D|||Aporte||100,00|D|",
                                                 "|I250|3.1.1.01||" + cem + "|C|||Aporte||100,00|C|"};
    std::vector<std::string> saida;
    for (std::string l : Auxiliar(linhas)) {
        const std::string codigo = Codigo(l);
        if (codigo == "0000" || codigo == "J900") l.replace(l.find("|31122026|"), 10, "|31012026|");
        if (codigo == "I150" && Codigo(saida.back()) != "I155") saida.insert(saida.end(), periodo.begin(), periodo.end());
        if (codigo == "I200" && Codigo(saida.back()) != "I250") saida.insert(saida.end(), lancamento.begin(), lancamento.end());
        if (codigo != "I150" && codigo != "I155" && codigo != "I157" && codigo != "I200" && codigo != "I250") saida.push_back(l);
    }
    // ComMoedaFuncional declares the fields (I020) and appends to these lines copies of
    // those in reais, which they already hold: the copies go.
    const std::vector<std::string> antes = saida;
    saida = ComMoedaFuncional(saida);
    for (std::string& l : saida)
        if (const std::string c = Codigo(l); c == "I155" || c == "I200" || c == "I250")
            for (const std::string& a : antes)
                if (l.starts_with(a)) l = a;
    return saida;
}

}  // namespace livro9
