// A consistent layout-9 book of kind G, line by line in the book's own shape, with its
// counts and QTD_LIN left empty, and the book as the library must write it. Shared by the
// tests of RegistroLinha and the Windows scenario (tests/windows/cenario.h); standard C++
// only, Windows-1252 literals.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace livro9 {

// The fields of 0000 after LECD, with the flags that the optional-record tests change.
struct Abertura {
    std::string dtIni = "01012025", dtFin = "31122025", indSitEsp = "", indFinEsc = "0",
                hashSub = "", grandePorte = "0", tipEcd = "0", codScp = "", identMf = "N",
                escCons = "N", centralizada = "0", mudancaPc = "0";
};

inline std::string Linha0000(const Abertura& a = {}) {
    return "|0000|LECD|" + a.dtIni + "|" + a.dtFin + "|Livraria Ravel Ltda|11222333000181|SP|110042490114|3550308||" +
           a.indSitEsp + "|0|1|" + a.indFinEsc + "|" + a.hashSub + "|" + a.grandePorte + "|" + a.tipEcd + "|" +
           a.codScp + "|" + a.identMf + "|" + a.escCons + "|" + a.centralizada + "|" + a.mudancaPc + "|1|";
}

inline std::string Mes(int m) { return (m < 10 ? "0" : "") + std::to_string(m); }
inline std::string FimDoMes(int m) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return std::to_string(dias[m - 1]) + Mes(m) + "2025";
}

// A bookshop of 2025: capital paid in January, one sale in December, the result closed
// into retained earnings; the chart, its aggregation codes, monthly balances, the
// statements and the terms. Counts and QTD_LIN are left empty.
inline std::vector<std::string> BlocoZero(const Abertura& a = {}) {
    return {
        Linha0000(a),
        "|0001|0|",
        "|0007|00||",
        "|0150|F001|Editora Exemplo SA|01058|12ABC34501DE35|||SP|||3550308|||",
        "|0180|03|01012025||",
        "|0150|F002|Distribuidora do Sul Ltda|01058|30L683K9000100|||SP|||3550308|||",
        "|0180|03|01062025||",
        "|0990||",
    };
}

inline std::vector<std::string> BlocoI(char livro = 'G') {
    std::vector<std::string> l = {
        "|I001|0|",
        std::string("|I010|") + livro + "|9.00|",
        "|I030|TERMO DE ABERTURA|1|Livro Diário||Livraria Ravel Ltda|35212345679|11222333000181|10032010||São Paulo|31122025|",
        "|I050|01012025|01|S|1|1||ATIVO|",
        "|I050|01012025|01|A|2|1.01|1|Caixa|",
        "|I051||1.01.01.01.01|",
        "|I052||BP1.01|",
        "|I050|01012025|03|S|1|3||PATRIMÔNIO LÍQUIDO|",
        "|I050|01012025|03|A|2|3.01|3|Capital Social|",
        "|I052||BP3.01|",
        "|I050|01012025|03|A|2|3.02|3|Lucros Acumulados|",
        "|I052||BP3.02|",
        "|I050|01012025|04|S|1|4||RESULTADO|",
        "|I050|01012025|04|A|2|4.01|4|Receita de Vendas|",
        "|I052||DRE4.01|",
        "|I075|H01|Venda de livros|",
        "|I100|01012025|CC01|Loja|",
    };
    for (int m = 1; m <= 12; ++m) {
        l.push_back("|I150|01" + Mes(m) + "2025|" + FimDoMes(m) + "|");
        if (m == 1) {
            l.push_back("|I155|1.01||0,00|D|5000,00|0,00|5000,00|D|");
            l.push_back("|I155|3.01||0,00|C|0,00|5000,00|5000,00|C|");
        } else if (m < 12) {
            l.push_back("|I155|1.01||5000,00|D|0|0|5000,00|D|");
            l.push_back("|I155|3.01||5000,00|C|0|0|5000,00|C|");
        } else {
            l.push_back("|I155|1.01||5000,00|D|1500,00|0,00|6500,00|D|");
            l.push_back("|I155|3.01||5000,00|C|0,00|0,00|5000,00|C|");
            l.push_back("|I155|3.02||0,00|C|0,00|1500,00|1500,00|C|");
            l.push_back("|I155|4.01||0,00|C|1500,00|1500,00|0,00|C|");
        }
    }
    const std::vector<std::string> resto = {
        "|I200|1|02012025|5000,00|N||",
        "|I250|1.01|CC01|5000,00|D||H01|Integralização do capital||",
        "|I250|3.01||5000,00|C|||Integralização do capital||",
        "|I200|2|15122025|1500,00|N||",
        "|I250|1.01||1500,00|D||H01|Venda à vista|F001|",
        "|I250|4.01||1500,00|C||H01|Venda à vista|F001|",
        "|I200|3|31122025|1500,00|E||",
        "|I250|4.01||1500,00|D|||Encerramento do resultado||",
        "|I250|3.02||1500,00|C|||Encerramento do resultado||",
        "|I350|31122025|",
        "|I355|4.01||1500,00|C|",
        "|I990||",
    };
    l.insert(l.end(), resto.begin(), resto.end());
    return l;
}

inline std::vector<std::string> BlocoJ() {
    return {
        "|J001|0|",
        "|J005|01012025|31122025|1||",
        "|J100|BP1|T|1||A|ATIVO|0,00|D|6500,00|D||",
        "|J100|BP1.01|D|2|BP1|A|Caixa|0,00|D|6500,00|D||",
        "|J100|BP3|T|1||P|PATRIMÔNIO LÍQUIDO|0,00|C|6500,00|C||",
        "|J100|BP3.01|D|2|BP3|P|Capital Social|0,00|C|5000,00|C||",
        "|J100|BP3.02|D|2|BP3|P|Lucros Acumulados|0,00|C|1500,00|C||",
        "|J150|1|DRE|T|1||RESULTADO DO EXERCÍCIO|||1500,00|C|R||",
        "|J150|2|DRE4.01|D|2|DRE|Receita de Vendas|||1500,00|C|R||",
        "|J210|1|BP3.02|Lucros Acumulados|0,00|C|1500,00|C||",
        "|J215|F01|Lucro do exercício|1500,00|C|",
        "|J800|010|Notas explicativas||{\\rtf1\\ansi Notas explicativas \\'e0s demonstra\\'e7\\'f5es.}|J800FIM|",
        "|J900|TERMO DE ENCERRAMENTO|1|Livro Diário|Livraria Ravel Ltda||01012025|31122025|",
        "|J930|Maria Diretora|11144477735|Diretor|203|||||||S|",
        "|J930|João Contador|52998224725|Contador|900|1SP123456O0|joao@exemplo.com.br|1133334444|SP|SP/2025/000123|31122025|N|",
        "|J990||",
    };
}

inline std::vector<std::string> Fecho() { return {"|K001|1|", "|K990||", "|9001|0|", "|9900|", "|9990||", "|9999||"}; }

inline std::vector<std::string> Junta(std::initializer_list<std::vector<std::string>> partes) {
    std::vector<std::string> l;
    for (const auto& p : partes) l.insert(l.end(), p.begin(), p.end());
    return l;
}

inline std::vector<std::string> LivroG() { return Junta({BlocoZero(), BlocoI(), BlocoJ(), Fecho()}); }

inline std::string Codigo(const std::string& l) { return l.substr(1, 4); }

// The fields of a line, REG first.
inline std::vector<std::string> Campos(const std::string& l) {
    std::vector<std::string> c;
    for (size_t p = 1; p < l.size(); p = l.find('|', p) + 1) c.push_back(l.substr(p, l.find('|', p) - p));
    return c;
}

// The book as it must come out: "|9900|" becomes one count line per record type (in the
// order the types first appear, then 9900, 9990 and 9999), and every empty count is the
// one the file holds.
inline std::vector<std::string> Preenchido(std::vector<std::string> livro) {
    std::vector<std::string> saida;
    std::map<std::string, int> porTipo;
    std::vector<std::string> ordem;
    auto conta = [&](const std::string& codigo) {
        if (porTipo[codigo]++ == 0) ordem.push_back(codigo);
    };
    for (const std::string& l : livro)
        if (l != "|9900|") conta(Codigo(l));
    for (const std::string& l : livro) {
        if (l != "|9900|") {
            saida.push_back(l);
            continue;
        }
        std::vector<std::string> tipos;
        for (const std::string& t : ordem)
            if (t != "9990" && t != "9999") tipos.push_back(t);
        tipos.insert(tipos.end(), {"9900", "9990", "9999"});
        for (const std::string& t : tipos) {
            const int n = t == "9900" ? static_cast<int>(tipos.size()) : t == "9990" || t == "9999" ? 1 : porTipo[t];
            saida.push_back("|9900|" + t + "|" + std::to_string(n) + "|");
        }
    }
    std::map<char, int> porBloco;
    for (const std::string& l : saida) ++porBloco[l[1]];
    const std::string total = std::to_string(saida.size());
    for (std::string& l : saida) {
        const std::string c = Codigo(l);
        if (l.size() == 7 && c.ends_with("990")) l = "|" + c + "|" + std::to_string(porBloco[c[0]]) + "|";
        if (l == "|9999||") l = "|9999|" + total + "|";
        if (c == "I030" || c == "J900") {
            // QTD_LIN: the fourth field of I030, the fifth of J900.
            size_t p = 0;
            for (int k = c == "I030" ? 5 : 6; k > 0; --k) p = l.find('|', p) + 1;
            if (l[p] == '|') l.insert(p, total);
        }
    }
    return saida;
}

// The lines of a layout-9 call script of gerar (exemplos/leiaute9/roteiro.txt) as a host
// sends them to RegistroLinha: "#" lines and blank lines left out, line ends removed, and
// the "*" that such a script puts in QTD_LIN of I030 and J900 given as the empty count.
inline std::vector<std::string> LinhasDoRoteiro(const std::string& texto) {
    std::vector<std::string> linhas;
    for (size_t inicio = 0; inicio < texto.size();) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::string l = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty() || l[0] == '#') continue;
        if (l.rfind("|I030|", 0) == 0 || l.rfind("|J900|", 0) == 0) {
            const size_t estrela = l.find("|*|");
            if (estrela != std::string::npos) l.erase(estrela + 1, 1);
        }
        linhas.push_back(l);
    }
    return linhas;
}

// The layout-9 example's script lines (LinhasDoRoteiro) as a consolidated book: 0000's
// IND_ESC_CONS S and, for the empty block K, the book's company and one it acquired in June,
// two consolidated accounts of the example's chart and the elimination between them.
inline std::vector<std::string> Consolidado(std::vector<std::string> linhas) {
    const std::vector<std::string> blocoK = {
        "|K001|0|",
        "|K030|01012026|31122026|",
        "|K100|01058|0001|23456789|Livraria e Papelaria Ravel Ltda|100,0000|S|100,0000|01012026|31122026|",
        "|K110|1|01062026|",
        "|K115|0001|2|60,0000|",
        "|K100|01058|0002|34567890|Ravel Distribuidora Ltda|60,0000|N|60,0000|01012026|31122026|",
        "|K200|01|S|1|1||ATIVO|",
        "|K200|01|S|2|1.01|1|Disponível|",
        "|K200|01|A|3|1.01.01|1.01|Bancos|",
        "|K210|0001|1.1.1.01|",
        "|K210|0002|1.1.1.01|",
        "|K200|02|S|1|2||PASSIVO|",
        "|K200|02|S|2|2.01|2|Circulante|",
        "|K200|02|A|3|2.01.01|2.01|Fornecedores|",
        "|K210|0001|2.1.1.01|",
        "|K300|1.01.01|130000,00|D|1500,00|D|128500,00|D|",
        "|K310|0001|1500,00|D|",
        "|K315|0002|2.01.01|1500,00|C|",
        "|K300|2.01.01|66300,00|C|1500,00|C|64800,00|C|",
        "|K310|0002|1500,00|C|",
        "|K315|0001|1.01.01|1500,00|D|",
    };
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (linhas[i].rfind("|0000|", 0) == 0) linhas[i].replace(linhas[i].rfind("|N|N|"), 5, "|N|S|");
        if (linhas[i] == "|K001|1|") {
            linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(i));
            linhas.insert(linhas.begin() + static_cast<std::ptrdiff_t>(i), blocoK.begin(), blocoK.end());
            break;
        }
    }
    return linhas;
}

// The layout-9 example's script lines as a book of another kind (I010 IND_ESC), with the
// auxiliary book it goes with (I012) and the account that one details (I015); the lines for
// which `fica` is false are left out.
template <class Fica>
std::vector<std::string> OutroLivro(const std::vector<std::string>& linhas, char livro, const std::string& auxiliar,
                                    const std::string& conta, Fica fica) {
    std::vector<std::string> saida;
    for (const std::string& l : linhas) {
        if (!fica(l)) continue;
        if (Codigo(l) != "I010") {
            saida.push_back(l);
            continue;
        }
        saida.push_back(std::string("|I010|") + livro + "|9.00|");
        saida.push_back("|I012|2|" + auxiliar + "|0|" + std::string(40, 'B') + "|");
        saida.push_back("|I015|" + conta + "|");
    }
    return saida;
}

// An auxiliary journal (A), without the aggregation codes, the closing of the result, the
// statements and block K, which such a book does not hold; its summarised account is the
// bank's.
inline std::vector<std::string> Auxiliar(const std::vector<std::string>& linhas) {
    bool demonstracoes = false;
    return OutroLivro(linhas, 'A', "Diário Geral", "1.1.1.01", [&](const std::string& l) {
        const std::string codigo = Codigo(l);
        if (codigo == "J005") demonstracoes = true;
        if (codigo == "J900") demonstracoes = false;
        return !demonstracoes && codigo != "I052" && codigo != "I350" && codigo != "I355" && codigo[0] != 'K';
    });
}

// A summarised journal (R), whose auxiliary book details the clients' account.
inline std::vector<std::string> Resumido(const std::vector<std::string>& linhas) {
    return OutroLivro(linhas, 'R', "Diário Auxiliar de Clientes", "1.1.2.01", [](const std::string&) { return true; });
}

// The layout-9 example's script lines as a book of daily balances (I010 IND_ESC B): each day's
// postings summed per account and cost centre into its balance (I300, I310), without the
// participants and standard histories that such a book does not hold.
inline std::vector<std::string> Balancetes(const std::vector<std::string>& linhas) {
    std::vector<std::string> saida;
    std::vector<std::string> dias;  // in the order of the entries
    std::map<std::string, std::vector<std::pair<std::string, std::pair<long long, long long>>>> porDia;
    auto centavos = [](const std::string& v) {
        const size_t virgula = v.find(',');
        return std::stoll(v.substr(0, virgula)) * 100 + (virgula == std::string::npos ? 0 : std::stoll(v.substr(virgula + 1)));
    };
    auto reais = [](long long c) {
        const std::string d = std::to_string(c % 100);
        return std::to_string(c / 100) + "," + (d.size() < 2 ? "0" : "") + d;
    };
    std::string dia;
    for (const std::string& l : linhas) {
        const std::string codigo = Codigo(l);
        const std::vector<std::string> c = Campos(l);
        if (codigo == "0150" || codigo == "0180" || codigo == "I075") continue;
        if (codigo == "I200") {
            dia = c[2];
            if (!porDia.contains(dia)) dias.push_back(dia);
            porDia[dia];
            continue;
        }
        if (codigo == "I250") {
            auto& contas = porDia[dia];
            const std::string conta = c[1] + "|" + c[2];
            auto i = std::find_if(contas.begin(), contas.end(), [&](const auto& p) { return p.first == conta; });
            if (i == contas.end()) i = contas.insert(contas.end(), {conta, {0, 0}});
            (c[4] == "D" ? i->second.first : i->second.second) += centavos(c[3]);
            continue;
        }
        if (codigo == "I350") {
            for (const std::string& d : dias) {
                saida.push_back("|I300|" + d + "|");
                for (const auto& [conta, valores] : porDia[d])
                    saida.push_back("|I310|" + conta + "|" + reais(valores.first) + "|" + reais(valores.second) + "|");
            }
            dias.clear();
        }
        saida.push_back(codigo == "I010" ? "|I010|B|9.00|" : l);
    }
    return saida;
}

// The layout-9 example's script lines as a book that replaces another (0000's IND_FIN_ESC 1,
// with the hash of the one replaced): the verification term (J801) and its accountant (J932).
inline std::vector<std::string> Substituto(const std::vector<std::string>& linhas) {
    std::vector<std::string> saida;
    for (std::string l : linhas) {
        const std::string codigo = Codigo(l);
        if (codigo == "0000") {
            std::vector<std::string> c = Campos(l);
            c[13] = "1";
            c[14] = std::string(40, 'A');
            l.clear();
            for (const std::string& v : c) l += "|" + v;
            l += "|";
        }
        if (codigo == "J900") saida.push_back("|J801|010|Termo de verificação|001||{\\rtf1 Termo de verifica\\'e7\\'e3o.}|J801FIM|");
        if (codigo == "J990")
            saida.push_back("|J932|Otávio Brandão Lima|34567891228|Contador|910|1SP234567/O-3|otavio.lima@contabilidadelima.com.br|"
                            "1132145678|SP|SP/2027/004321|30062027|");
        saida.push_back(l);
    }
    return saida;
}

// The layout-9 example's script lines as a book with a functional currency (0000's IDENT_MF
// S): I020 adds to I155, I157, I200, I250 and I355 the fields of the amounts in that
// currency converted to reais (and to I310, for a book B), which repeat the amounts in reais.
inline std::vector<std::string> ComMoedaFuncional(const std::vector<std::string>& linhas) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> campos = {
        {"I155", {"VL_SLD_INI_MF", "IND_DC_INI_MF", "VL_DEB_MF", "VL_CRED_MF", "VL_SLD_FIN_MF", "IND_DC_FIN_MF"}},
        {"I157", {"VL_SLD_INI_MF", "IND_DC_INI_MF"}},
        {"I200", {"VL_LCTO_MF"}},
        {"I250", {"VL_DC_MF", "IND_DC_MF"}},
        {"I310", {"VAL_DEBD_MF", "VAL_CREDD_MF"}},
        {"I355", {"VL_CTA_MF", "IND_DC_MF"}}};
    // The fields repeated: the first (REG is 0) and how many; for each record, its amounts from
    // the third field on.
    const std::map<std::string, std::pair<size_t, size_t>> repetidos = {
        {"I155", {3, 6}}, {"I157", {3, 2}}, {"I200", {3, 1}}, {"I250", {3, 2}}, {"I310", {3, 2}}, {"I355", {3, 2}}};
    std::vector<std::string> saida;
    for (std::string l : linhas) {
        const std::string codigo = Codigo(l);
        const std::vector<std::string> c = Campos(l);
        if (codigo == "0000") {
            l.clear();
            for (size_t i = 0; i < c.size(); ++i) l += "|" + (i == 18 ? std::string("S") : c[i]);
            l += "|";
        }
        if (auto r = repetidos.find(codigo); r != repetidos.end())
            for (size_t i = 0; i < r->second.second; ++i) l += c[r->second.first + i] + "|";
        if (codigo == "I030")
            for (const auto& [registro, nomes] : campos) {
                // The records the book holds; I157 goes with I155, which it follows.
                const std::string de = registro == "I157" ? "I155" : registro;
                if (std::none_of(linhas.begin(), linhas.end(), [&](const std::string& x) { return Codigo(x) == de; })) continue;
                for (size_t i = 0; i < nomes.size(); ++i)
                    saida.push_back("|I020|" + registro + "|" + std::to_string(i + 1) + "|" + nomes[i] + "|" + nomes[i] + "|" +
                                    (nomes[i].starts_with("IND_") ? "C" : "N") + "|");
            }
        saida.push_back(l);
    }
    return saida;
}

}  // namespace livro9
