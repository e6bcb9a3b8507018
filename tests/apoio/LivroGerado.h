// A generated book of any size, as a call script of `ravelbook gerar`: a company's year
// with a chart of 60 accounts, twelve monthly balance periods, `lancamentos` journal
// entries of two or three postings (result accounts per cost centre), the closing entry
// of the result accounts, a balance sheet and an income statement that add up, the
// accountant among the signatories. Every figure follows from the entries, so the book
// is one that the official validator accepts; QTD_LIN of the terms is the book's real
// line count, so that `gerar` writes it in one pass.
//
// Layout 9 (`leiaute` 9) gives the same company's book of 2024, the same entries in that
// layout's lines (dates DDMMAAAA, counts left to the library, QTD_LIN "*"), with the
// opening and closing balances in the balance sheet, the balance-sheet accounts two levels
// deeper and an empty block K.
//
// ASCII only: the same text whatever character set the including program is built with.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace apoio {

struct LivroGerado {
    std::string roteiro;  // the call script
    size_t linhas = 0;    // lines of the book it writes
};

inline LivroGerado GeraLivro(size_t lancamentos, int leiaute = 1) {
    const bool nove = leiaute == 9;
    struct Conta {
        std::string codigo, aglutinacao, nome;
        char grupo;  // 1 assets, 2 liabilities, 3 equity, 4 result
    };
    std::vector<Conta> contas;
    auto acrescenta = [&](char grupo, int quantas, const std::string& prefixoAgl, const char* nome) {
        for (int k = 1; k <= quantas; ++k) {
            std::string n = std::to_string(k);
            if (k < 10) n.insert(0, 1, '0');
            // Layout 9 puts the balance-sheet accounts of a book G at level 4 (groups g.1, g.1.1).
            std::string meio = nove && grupo != '4' ? ".1.1." : ".";
            contas.push_back({std::string(1, grupo) + meio + n, prefixoAgl + n, std::string(nome) + " " + n, grupo});
        }
    };
    acrescenta('1', 20, "1.1.", "Ativo");
    acrescenta('2', 12, "2.1.", "Passivo");
    acrescenta('3', 4, "2.2.", "Patrimonio");
    acrescenta('4', 20, "3.", "Resultado");
    const size_t lucros = 20 + 12 + 1;  // 3.02, where the result is closed
    const size_t n = contas.size();

    // Sums per month and per key (account x 3 + cost centre 0..2) in cents.
    struct Mov {
        long long deb = 0, cred = 0;
    };
    std::vector<std::vector<Mov>> mov(12, std::vector<Mov>(n * 3));
    uint64_t semente = 0x9E3779B97F4A7C15ull;
    auto sorteia = [&](uint64_t limite) {
        semente ^= semente << 13;
        semente ^= semente >> 7;
        semente ^= semente << 17;
        return semente % limite;
    };
    auto reais = [](long long c) {
        std::string s = std::to_string(c / 100) + ",";
        s += static_cast<char>('0' + (c % 100) / 10);
        s += static_cast<char>('0' + c % 10);
        return s;
    };
    constexpr int dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // 2008, and 2024
    const std::string ano = nove ? "2024" : "2008", barra = nove ? "" : "/";
    auto data = [&](int dia, int mes) {
        return std::string(dia < 10 ? "0" : "") + std::to_string(dia) + barra + (mes < 10 ? "0" : "") + std::to_string(mes) +
               barra + ano;
    };

    struct Partida {
        size_t conta;
        int centro;
        long long valor;
        char dc;
    };
    // The entries are drawn twice from the same seed: once to sum them for the balances,
    // which come first in the book, and once to write them.
    auto lancamento = [&](size_t i, std::vector<Partida>& p) {
        p.clear();
        auto escolhe = [&](size_t fora) {
            size_t c;
            do c = sorteia(n); while (c == fora);
            return c;
        };
        auto centro = [&](size_t c) { return contas[c].grupo == '4' ? static_cast<int>(1 + sorteia(2)) : 0; };
        long long valor = 200 + static_cast<long long>(sorteia(500000));
        size_t a = escolhe(n);
        size_t b = escolhe(a);
        p.push_back({a, centro(a), valor, 'D'});
        if (i % 3 == 0) {
            p.push_back({b, centro(b), valor, 'C'});
        } else {
            long long parte = 100 + static_cast<long long>(sorteia(static_cast<uint64_t>(valor - 100)));
            size_t c = escolhe(b);
            p.push_back({b, centro(b), parte, 'C'});
            p.push_back({c, centro(c), valor - parte, 'C'});
        }
    };
    auto mesDe = [&](size_t i) { return static_cast<int>(i * 12 / (lancamentos ? lancamentos : 1)); };

    std::vector<Partida> partidas;
    uint64_t inicio = semente;
    for (size_t i = 0; i < lancamentos; ++i) {
        lancamento(i, partidas);
        for (const Partida& p : partidas) {
            Mov& m = mov[mesDe(i)][p.conta * 3 + p.centro];
            (p.dc == 'D' ? m.deb : m.cred) += p.valor;
        }
    }
    // The closing entry: every result balance of the year to retained earnings.
    std::vector<long long> saldoAno(n * 3, 0);
    for (int m = 0; m < 12; ++m)
        for (size_t k = 0; k < n * 3; ++k) saldoAno[k] += mov[m][k].deb - mov[m][k].cred;
    std::vector<Partida> encerramento;
    long long debitos = 0, creditos = 0;
    for (size_t k = 0; k < n * 3; ++k) {
        if (contas[k / 3].grupo != '4' || saldoAno[k] == 0) continue;
        long long s = saldoAno[k];
        encerramento.push_back({k / 3, static_cast<int>(k % 3), s > 0 ? s : -s, s > 0 ? 'C' : 'D'});
        (s > 0 ? creditos : debitos) += s > 0 ? s : -s;
    }
    if (debitos != creditos)
        encerramento.push_back({lucros, 0, debitos > creditos ? debitos - creditos : creditos - debitos,
                                debitos > creditos ? 'C' : 'D'});
    long long valorEncerramento = debitos > creditos ? debitos : creditos;
    for (const Partida& p : encerramento) {
        Mov& m = mov[11][p.conta * 3 + p.centro];
        (p.dc == 'D' ? m.deb : m.cred) += p.valor;
    }

    LivroGerado g;
    std::string& s = g.roteiro;
    s.reserve(lancamentos * 200 + 100000);
    size_t chamadas = 0;
    std::set<std::string> tipos;
    auto linha = [&](const std::string& l) {
        s += l;
        s += '\n';
        ++chamadas;
        tipos.insert(l.substr(1, 4));
    };
    const std::string nome = "Comercio Gerado Ltda", inicioDoAno = data(1, 1), fimDoAno = data(31, 12);
    // A count the library fills in: bare in layout 1, its field empty in layout 9.
    const std::string conta = nove ? "||" : "|";
    if (nove) {
        linha("|0000|LECD|" + inicioDoAno + "|" + fimDoAno + "|" + nome + "|23456789000195|SP|245678912103|3550308|34567890||0|1|0||0|0||N|N|0|0|1|");
        linha("|0001|0|");
        linha("|0007|SP|245678912103|");
    } else {
        linha("|0000|" + inicioDoAno + "|" + fimDoAno + "|" + nome + "|23456789000195|SP|245678912103|3550308|34567890||");
        linha("|0001|0|");
    }
    linha("|0150|P001|Participante Gerado S.A.|01058|34567812000135|||PR|1234567850||4106902|||");
    if (nove) linha("|0180|04|01012020||");
    linha("|0990" + conta);
    linha("|I001|0|");
    linha(nove ? "|I010|G|9.00|" : "|I010|G|1.00|");
    if (nove)
        linha("|I030|TERMO DE ABERTURA|1|Diario Geral|*|" + nome + "|35212345679|23456789000195|24112007||Sao Paulo|" + fimDoAno + "|");
    else
        linha("|I030|1|Diario Geral|@QTD_LIN@|" + nome + "|35212345679|23456789000195|24/11/2007||Sao Paulo|");
    for (char grupo : {'1', '2', '3', '4'}) {
        const char* nomes[] = {"ATIVO", "PASSIVO", "PATRIMONIO LIQUIDO", "RESULTADO"};
        const std::string g(1, grupo), nat = "|I050|" + inicioDoAno + "|0" + g;
        linha(nat + "|S|1|" + g + "||" + nomes[grupo - '1'] + "|");
        std::string nivel = "2", superior = g;
        if (nove && grupo != '4') {
            linha(nat + "|S|2|" + g + ".1|" + g + "|" + nomes[grupo - '1'] + " - GRUPO|");
            linha(nat + "|S|3|" + g + ".1.1|" + g + ".1|" + nomes[grupo - '1'] + " - SUBGRUPO|");
            nivel = "4", superior = g + ".1.1";
        }
        for (const Conta& c : contas) {
            if (c.grupo != grupo) continue;
            linha(nat + "|A|" + nivel + "|" + c.codigo + "|" + superior + "|" + c.nome + "|");
            linha((nove ? "|I051||" : "|I051|10||") + c.codigo + ".01.01.01|");
            linha("|I052||" + c.aglutinacao + "|");
        }
    }
    linha("|I075|001|Historico padronizado|");
    linha("|I100|" + inicioDoAno + "|1|Loja 1|");
    linha("|I100|" + inicioDoAno + "|2|Loja 2|");
    std::vector<long long> saldo(n * 3, 0);
    for (int m = 0; m < 12; ++m) {
        linha("|I150|" + data(1, m + 1) + "|" + data(dias[m], m + 1) + "|");
        for (size_t k = 0; k < n * 3; ++k) {
            const Mov& v = mov[m][k];
            long long fim = saldo[k] + v.deb - v.cred;
            if (saldo[k] == 0 && v.deb == 0 && v.cred == 0) continue;
            auto dc = [](long long x) { return x < 0 ? std::string("C") : std::string("D"); };
            auto abs = [](long long x) { return x < 0 ? -x : x; };
            linha("|I155|" + contas[k / 3].codigo + "|" + (k % 3 ? std::to_string(k % 3) : "") + "|" + reais(abs(saldo[k])) + "|" +
                  dc(saldo[k]) + "|" + reais(v.deb) + "|" + reais(v.cred) + "|" + reais(abs(fim)) + "|" + dc(fim) + "|");
            saldo[k] = fim;
        }
    }
    auto partida = [&](const Partida& p, size_t i) {
        std::string hp = i % 5 == 0 ? "001" : "", part = i % 7 == 0 ? "P001" : "";
        linha("|I250|" + contas[p.conta].codigo + "|" + (p.centro ? std::to_string(p.centro) : "") + "|" + reais(p.valor) + "|" +
              p.dc + "|Doc " + std::to_string(i + 1) + "|" + hp + "|Lancamento " + std::to_string(i + 1) + "|" + part + "|");
    };
    semente = inicio;
    for (size_t i = 0; i < lancamentos; ++i) {
        lancamento(i, partidas);
        int m = mesDe(i);
        int dia = 1 + static_cast<int>(i % static_cast<size_t>(dias[m]));
        linha("|I200|" + std::to_string(i + 1) + "|" + data(dia, m + 1) + "|" + reais(partidas[0].valor) + (nove ? "|N||" : "|N|"));
        for (const Partida& p : partidas) partida(p, i);
    }
    if (!encerramento.empty()) {
        linha("|I200|" + std::to_string(lancamentos + 1) + "|" + fimDoAno + "|" + reais(valorEncerramento) + (nove ? "|E||" : "|E|"));
        for (const Partida& p : encerramento) partida(p, lancamentos);
        linha("|I350|" + fimDoAno + "|");
        for (size_t k = 0; k < n * 3; ++k)
            if (contas[k / 3].grupo == '4' && saldoAno[k] != 0)
                linha("|I355|" + contas[k / 3].codigo + "|" + (k % 3 ? std::to_string(k % 3) : "") + "|" +
                      reais(saldoAno[k] < 0 ? -saldoAno[k] : saldoAno[k]) + "|" + (saldoAno[k] < 0 ? "C" : "D") + "|");
    }
    linha("|I990" + conta);

    // The statements from the balances at the end of the year (result accounts closed).
    auto dcBal = [&](long long x) { return reais(x < 0 ? -x : x) + "|" + (x < 0 ? "C" : "D") + "|"; };
    std::vector<long long> porConta(n, 0);
    for (size_t k = 0; k < n * 3; ++k) porConta[k / 3] += saldo[k];
    auto soma = [&](char grupo) {
        long long t = 0;
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == grupo) t += porConta[c];
        return t;
    };
    linha("|J001|0|");
    if (nove) {
        // The balance sheet from zero opening balances; the income statement before the
        // closing, with the figures of the year before at zero.
        linha("|J005|" + inicioDoAno + "|" + fimDoAno + "|1||");
        auto j100 = [&](const std::string& agl, const char* tipo, int nivel, const std::string& sup, char grupo,
                        const std::string& descr, long long fim) {
            linha("|J100|" + agl + "|" + tipo + "|" + std::to_string(nivel) + "|" + sup + "|" + grupo + "|" + descr +
                  (grupo == 'A' ? "|0,00|D|" : "|0,00|C|") + dcBal(fim) + "|");
        };
        j100("1", "T", 1, "", 'A', "ATIVO", soma('1'));
        j100("1.1", "T", 2, "1", 'A', "ATIVO CIRCULANTE", soma('1'));
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '1') j100(contas[c].aglutinacao, "D", 3, "1.1", 'A', contas[c].nome, porConta[c]);
        j100("2", "T", 1, "", 'P', "PASSIVO E PATRIMONIO LIQUIDO", soma('2') + soma('3'));
        j100("2.1", "T", 2, "2", 'P', "PASSIVO", soma('2'));
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '2') j100(contas[c].aglutinacao, "D", 3, "2.1", 'P', contas[c].nome, porConta[c]);
        j100("2.2", "T", 2, "2", 'P', "PATRIMONIO LIQUIDO", soma('3'));
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '3') j100(contas[c].aglutinacao, "D", 3, "2.2", 'P', contas[c].nome, porConta[c]);
        auto j150 = [&](size_t ordem, const std::string& agl, const char* tipo, int nivel, const std::string& sup,
                        const std::string& descr, long long antes) {
            linha("|J150|" + std::to_string(ordem) + "|" + agl + "|" + tipo + "|" + std::to_string(nivel) + "|" + sup + "|" +
                  descr + "|0,00|D|" + dcBal(antes) + (antes < 0 ? "R" : "D") + "||");
        };
        // The total first, shown last (NU_ORDEM).
        auto antes = [&](size_t c) { return saldoAno[c * 3] + saldoAno[c * 3 + 1] + saldoAno[c * 3 + 2]; };
        long long resultado = 0;
        size_t detalhes = 0;
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '4') resultado += antes(c), ++detalhes;
        j150(detalhes + 1, "3", "T", 1, "", "RESULTADO DO EXERCICIO", resultado);
        size_t ordem = 1;
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '4') j150(ordem++, contas[c].aglutinacao, "D", 2, "3", contas[c].nome, antes(c));
        linha("|J900|TERMO DE ENCERRAMENTO|1|Diario Geral|" + nome + "|*|" + inicioDoAno + "|" + fimDoAno + "|");
        linha("|J930|Helena Ravel Moura|23456789173|Administrador|205|||||||S|");
        linha("|J930|Otavio Brandao Lima|34567891228|Contador|900|1SP234567/O-3|otavio@exemplo.com.br|1132145678|SP|"
              "SP/2025/004321|30062025|N|");
    } else {
        linha("|J005|01/01/2008|31/12/2008|1|Demonstracoes de 2008|");
        linha("|J100|1|1|1|ATIVO|" + dcBal(soma('1')));
        linha("|J100|1.1|2|1|ATIVO CIRCULANTE|" + dcBal(soma('1')));
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '1') linha("|J100|" + contas[c].aglutinacao + "|3|1|" + contas[c].nome + "|" + dcBal(porConta[c]));
        linha("|J100|2|1|2|PASSIVO E PATRIMONIO LIQUIDO|" + dcBal(soma('2') + soma('3')));
        linha("|J100|2.1|2|2|PASSIVO|" + dcBal(soma('2')));
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '2') linha("|J100|" + contas[c].aglutinacao + "|3|2|" + contas[c].nome + "|" + dcBal(porConta[c]));
        linha("|J100|2.2|2|2|PATRIMONIO LIQUIDO|" + dcBal(soma('3')));
        for (size_t c = 0; c < n; ++c)
            if (contas[c].grupo == '3') linha("|J100|" + contas[c].aglutinacao + "|3|2|" + contas[c].nome + "|" + dcBal(porConta[c]));
        long long resultado = 0;
        for (size_t c = 0; c < n; ++c) {
            if (contas[c].grupo != '4') continue;
            long long b = saldoAno[c * 3] + saldoAno[c * 3 + 1] + saldoAno[c * 3 + 2];
            resultado -= b;
            linha("|J150|" + contas[c].aglutinacao + "|1|" + contas[c].nome + "|" + reais(b < 0 ? -b : b) + "|" + (b <= 0 ? "R" : "D") + "|");
        }
        linha("|J150|3.99|1|Resultado do exercicio|" + reais(resultado < 0 ? -resultado : resultado) + "|" +
              (resultado < 0 ? "N" : "P") + "|");
        linha("|J900|1|Diario Geral|" + nome + "|@QTD_LIN@|01/01/2008|31/12/2008|");
        linha("|J930|Helena Ravel Moura|23456789173|Administrador|205||");
        linha("|J930|Otavio Brandao Lima|34567891228|Contador|900|1SP234567/O-3|");
    }
    linha("|J990" + conta);
    if (nove) {
        linha("|K001|1|");
        linha("|K990||");
    }
    linha("|9001|0|");
    const size_t antesDe9900 = tipos.size();
    linha("|9900|");
    linha("|9990" + conta);
    linha("|9999" + conta);
    // 9900 writes a line per record type written before it, its own and those of 9990 and
    // 9999: the one call stands for antesDe9900 + 3 lines.
    g.linhas = chamadas - 1 + antesDe9900 + 3;
    const std::string qtd = std::to_string(g.linhas);
    for (size_t p; (p = s.find("@QTD_LIN@")) != std::string::npos;) s.replace(p, 9, qtd);
    return g;
}

}  // namespace apoio
