// The example books and the checks of a written book.
#include "apoio/Livros.h"

#include <gtest/gtest.h>

#include <set>

#include "apoio/Ambiente.h"

namespace teste {

namespace {
// A text the host may pass as a null pointer, kept for a call made later.
struct Texto {
    // Constructing std::string from a null pointer is undefined, so null becomes an empty text
    // here and `nulo` alone remembers the difference.
    explicit Texto(const char* p) : nulo(p == nullptr), texto(p ? p : "") {}
    // Gives null back for null and "" for "", so the two cases stay distinct. The pointer leads
    // into this object's own string, so it lasts only as long as this Texto does.
    const char* c_str() const { return nulo ? nullptr : texto.c_str(); }
    bool nulo;
    std::string texto;
};

// A step of a book that gives its lines: the code is the line's.
Passo P(std::function<int32_t()> chama, std::string linha) {
    // Skips the leading bar: "|I050|01012008|..." gives "I050". The code is copied out before
    // `linha` is moved in the return.
    std::string codigo = linha.substr(1, 4);
    return {std::move(codigo), std::move(chama), std::move(linha)};
}
}  // namespace

// Builds the calls without making any of them. The two line counts are parameters, so that a test
// can pass a real count, some other text or null. The steps give no expected line (their last
// field is empty), so a book made from them is checked by its counts rather than line by line.
Livro LivroPequeno(const char* qtdI030_, const char* qtdJ900_, bool comParticipante) {
    // The lambdas below run after this function has returned, when the caller's pointers may no
    // longer be valid, so each captures its own copy of the text.
    const Texto qtdI030(qtdI030_), qtdJ900(qtdJ900_);
    // The order is that of the calls: blocks 0, I, J and 9, each opened by its 001 record and
    // closed by its 990, with 9999 last. With one line per call and one 9900 line for each of the
    // 13 record types, the book has 12 + 13 = 25 lines.
    Livro livro{
        {"0000", [] { return Registro0000("01/01/2008", "31/12/2008", "Empresa Exemplo", "", "SP", "",
                                          MunicipioSP, "", ""); }, ""},
        {"0001", [] { return Registro0001("0"); }, ""},
        {"0990", Registro0990, ""},
        {"I001", [] { return RegistroI001("0"); }, ""},
        {"I030", [qtdI030] { return RegistroI030("1", "Diario Geral", qtdI030.c_str(), "Empresa Exemplo",
                                                 "35212345679", "", "24/11/2007", "", "Sao Paulo"); }, ""},
        {"I990", RegistroI990, ""},
        {"J001", [] { return RegistroJ001("0"); }, ""},
        {"J900", [qtdJ900] { return RegistroJ900("1", "Diario Geral", "Empresa Exemplo", qtdJ900.c_str(),
                                                 "01/01/2008", "31/12/2008"); }, ""},
        {"J990", RegistroJ990, ""},
        {"9001", [] { return Registro9001("0"); }, ""},
        {"9900", Registro9900, ""},
        {"9990", Registro9990, ""},
        {"9999", Registro9999, ""},
    };
    if (comParticipante)
        livro.insert(livro.begin() + 2, {
            {"0150", [] { return Registro0150("F001", "Fornecedor SA", "01058", "19100000000000", "", "", "SP",
                                              "", "", MunicipioSP, "", ""); }, ""},
            {"0180", [] { return Registro0180("03", "01/01/2008", "31/12/2008"); }, ""},
        });
    return livro;
}

// Each step pairs a call with the exact line it must write, so the arguments show the host's
// format and the literals the file's: "01/01/2008" becomes 01012008, "11.222.333/0001-81" loses
// its punctuation, "1.500,00" becomes 1500,00, and the final line break of the J800 text is
// dropped.
Livro LivroDaPadaria() {
    // The counts in the literals depend on the number of steps: 9 lines in block 0, 37 in I, 9 in
    // J. The 102 of both terms is those 55, the 9001, 44 lines of 9900 (one per record type), 9990
    // and 9999. The last three records are not in this list, so the caller adds them. A step added
    // here changes its block's count and the 102, and a new record type adds one more 9900 line.
    return {
        P([] { return Registro0000("01/01/2008", "31/12/2008", "Padaria Exemplo Ltda", "11.222.333/0001-81", "SP", "110042490114", "3550308", "12345", ""); },
          "|0000|LECD|01012008|31122008|Padaria Exemplo Ltda|11222333000181|SP|110042490114|3550308|12345||"),
        P([] { return Registro0001("0"); }, "|0001|0|"),
        P([] { return Registro0007("00", "ABC123"); }, "|0007|00|ABC123|"),
        P([] { return Registro0020("1", "00.000.000/0001-91", "RJ", "IE-RJ", "3304557", "IM-RJ", "12345678901"); },
          "|0020|1|00000000000191|RJ|IE-RJ|3304557|IM-RJ|12345678901|"),
        P([] { return Registro0150("F001", "Moinho Fornecedor SA", "01058", "19100000000000", "", "", "SP", "", "", "3550308", "", ""); },
          "|0150|F001|Moinho Fornecedor SA|01058|19100000000000|||SP|||3550308|||"),
        P([] { return Registro0180("03", "01/01/2008", "31/12/2008"); }, "|0180|03|01012008|31122008|"),
        P([] { return Registro0150("C001", "Maria Cliente", "01058", "", "111.444.777-35", "", "SP", "", "", "3550308", "", ""); },
          "|0150|C001|Maria Cliente|01058||11144477735||SP|||3550308|||"),
        P([] { return Registro0180("04", "01/03/2008", "31/12/2008"); }, "|0180|04|01032008|31122008|"),
        P([] { return Registro0990(); }, "|0990|9|"),

        P([] { return RegistroI001("0"); }, "|I001|0|"),
        P([] { return RegistroI010("G", "1.00"); }, "|I010|G|1.00|"),
        P([] { return RegistroI012("2", "Livro Razão Auxiliar", "0", "ABCDEF0123456789"); }, "|I012|2|Livro Razão Auxiliar|0|ABCDEF0123456789|"),
        P([] { return RegistroI015("1.01"); }, "|I015|1.01|"),
        P([] { return RegistroI020("I200", "1", "CENTRO", "Centro de resultado", "C"); }, "|I020|I200|1|CENTRO|Centro de resultado|C|"),
        P([] { return RegistroI030("1", "Livro Diário", "102", "Padaria Exemplo Ltda", "35200000000", "11222333000181", "01/03/2000", "", "São Paulo"); },
          "|I030|TERMO DE ABERTURA|1|Livro Diário|102|Padaria Exemplo Ltda|35200000000|11222333000181|01032000||São Paulo|"),
        P([] { return RegistroI050("01/01/2008", "01", "S", "1", "1", "", "ATIVO"); }, "|I050|01012008|01|S|1|1||ATIVO|"),
        P([] { return RegistroI050("01/01/2008", "01", "A", "2", "1.01", "1", "Caixa"); }, "|I050|01012008|01|A|2|1.01|1|Caixa|"),
        P([] { return RegistroI050("01/01/2008", "04", "S", "1", "3", "", "RESULTADO"); }, "|I050|01012008|04|S|1|3||RESULTADO|"),
        P([] { return RegistroI050("01/01/2008", "04", "A", "2", "3.01", "3", "Receita de Vendas"); }, "|I050|01012008|04|A|2|3.01|3|Receita de Vendas|"),
        P([] { return RegistroI051("10", "", "1.01.01.01.00"); }, "|I051|10||1.01.01.01.00|"),
        P([] { return RegistroI051("10", "", "1.01.01.01.01"); }, "|I051|10||1.01.01.01.01|"),
        P([] { return RegistroI051("10", "", "3.01.01.01.00"); }, "|I051|10||3.01.01.01.00|"),
        P([] { return RegistroI051("10", "CC01", "3.01.01.01.01"); }, "|I051|10|CC01|3.01.01.01.01|"),
        P([] { return RegistroI052("", "1"); }, "|I052||1|"),
        P([] { return RegistroI052("", "1.01"); }, "|I052||1.01|"),
        P([] { return RegistroI052("", "3"); }, "|I052||3|"),
        P([] { return RegistroI052("CC01", "3.01"); }, "|I052|CC01|3.01|"),
        P([] { return RegistroI075("001", "Venda à vista"); }, "|I075|001|Venda à vista|"),
        P([] { return RegistroI100("01/01/2008", "CC01", "Loja"); }, "|I100|01012008|CC01|Loja|"),
        P([] { return RegistroI150("01/01/2008", "31/12/2008"); }, "|I150|01012008|31122008|"),
        P([] { return RegistroI151("MIIB0zCCATw"); }, "|I151|MIIB0zCCATw|"),
        P([] { return RegistroI155("1.01", "CC01", "0,00", "D", "1.500,00", "0,00", "1.500,00", "D"); },
          "|I155|1.01|CC01|0,00|D|1500,00|0,00|1500,00|D|"),
        P([] { return RegistroI155("3.01", "CC01", "0,00", "C", "0,00", "1.500,00", "1.500,00", "C"); },
          "|I155|3.01|CC01|0,00|C|0,00|1500,00|1500,00|C|"),
        P([] { return RegistroI200("1", "15/01/2008", "1.500,00", "N"); }, "|I200|1|15012008|1500,00|N|"),
        P([] { return RegistroI250("1.01", "CC01", "1.500,00", "D", "NF 1", "001", "Venda à vista", "C001"); },
          "|I250|1.01|CC01|1500,00|D|NF 1|001|Venda à vista|C001|"),
        P([] { return RegistroI250("3.01", "CC01", "1.500,00", "C", "NF 1", "001", "Venda à vista", "C001"); },
          "|I250|3.01|CC01|1500,00|C|NF 1|001|Venda à vista|C001|"),
        P([] { return RegistroI300("31/01/2008"); }, "|I300|31012008|"),
        P([] { return RegistroI310("1.01", "CC01", "1.500,00", "0,00"); }, "|I310|1.01|CC01|1500,00|0,00|"),
        P([] { return RegistroI350("31/12/2008"); }, "|I350|31122008|"),
        P([] { return RegistroI355("3.01", "CC01", "1.500,00", "C"); }, "|I355|3.01|CC01|1500,00|C|"),
        P([] { return RegistroI500("10"); }, "|I500|10|"),
        P([] { return RegistroI510("CONTA", "Código da conta", "C", "20", "", "20"); }, "|I510|CONTA|Código da conta|C|20||20|"),
        P([] { return RegistroI510("VALOR", "Valor", "N", "15", "2", "15"); }, "|I510|VALOR|Valor|N|15|2|15|"),
        P([] { return RegistroI550("1.01|1500,00|"); }, "|I550|1.01|1500,00|"),
        P([] { return RegistroI555("TOTAL|1500,00|"); }, "|I555|TOTAL|1500,00|"),
        P([] { return RegistroI990(); }, "|I990|37|"),

        P([] { return RegistroJ001("0"); }, "|J001|0|"),
        P([] { return RegistroJ005("01/01/2008", "31/12/2008", "1", "Balanço Patrimonial e Resultado"); },
          "|J005|01012008|31122008|1|Balanço Patrimonial e Resultado|"),
        P([] { return RegistroJ100("1", "1", "1", "ATIVO", "1.500,00", "D"); }, "|J100|1|1|1|ATIVO|1500,00|D|"),
        P([] { return RegistroJ150("3", "1", "RECEITA DE VENDAS", "1.500,00", "R"); }, "|J150|3|1|RECEITA DE VENDAS|1500,00|R|"),
        P([] { return RegistroJ800("{\\rtf1\\ansi Notas explicativas.}\r\n"); }, "|J800|{\\rtf1\\ansi Notas explicativas.}|J800FIM|"),
        P([] { return RegistroJ900("1", "Livro Diário", "Padaria Exemplo Ltda", "102", "01/01/2008", "31/12/2008"); },
          "|J900|TERMO DE ENCERRAMENTO|1|Livro Diário|Padaria Exemplo Ltda|102|01012008|31122008|"),
        P([] { return RegistroJ930("João Diretor", "111.444.777-35", "Diretor", "203", ""); }, "|J930|João Diretor|11144477735|Diretor|203||"),
        P([] { return RegistroJ930("Ana Contadora", "123.456.789-09", "Contador", "900", "SP-123456/O-1"); },
          "|J930|Ana Contadora|12345678909|Contador|900|SP-123456/O-1|"),
        P([] { return RegistroJ990(); }, "|J990|9|"),
        P([] { return Registro9001("0"); }, "|9001|0|"),
    };
}

ContagemDoLivro ContaLinhas(const std::string& sped) {
    ContagemDoLivro c;
    for (const std::string& l : LinhasDe(sped)) {
        // "|I050|..." counts under "I050" here and under 'I' in the block tally below. The 9900,
        // 990 and 9999 lines are tallied like the others, since the book's own counts include
        // them.
        ++c.porTipo[l.substr(1, 4)];
        ++c.porBloco[l.empty() ? '\0' : l[1]];
        ++c.total;
    }
    return c;
}

// The shape of the lines is checked first, because the later steps cut them at fixed positions. A
// failed ASSERT leaves only this function; the calling test goes on unless it looks for the
// failure itself.
void ConfereLivro(const std::string& sped) {
    // An empty book fails here too, as it has no line break to end with.
    ASSERT_TRUE(sped.ends_with("\r\n")) << "partial line at the end of the file";
    const std::vector<std::string> linhas = LinhasDe(sped);
    for (const std::string& l : linhas) {
        // The size is tested first, which keeps the fixed positions in range. The shortest line
        // accepted has one empty field, such as "|0990||". A lone CR or LF within a field also
        // fails.
        ASSERT_TRUE(l.size() >= 7 && l[0] == '|' && l[5] == '|' && l.back() == '|' &&
                    l.find_first_of("\r\n") == std::string::npos)
            << "malformed line: " << l;
    }
    ContagemDoLivro c = ContaLinhas(sped);
    // Record types that already have a 9900 line.
    std::set<std::string> contados;
    for (const std::string& l : linhas) {
        // `resto` is the line without its code and last bar: "|9900|I050|4|" gives "I050|4". The
        // minimum of 7 characters checked above keeps the subtraction from wrapping.
        const std::string codigo = l.substr(1, 4), resto = l.substr(6, l.size() - 7);
        if (codigo == "9900") {
            const std::string tipo = resto.substr(0, resto.find('|'));
            // For "I050|4" the type is "I050" and the text after the bar, "4", must equal the
            // lines found. The 9900 type counts its own lines, so its figure equals the number of
            // record types.
            EXPECT_EQ(resto.substr(tipo.size() + 1), std::to_string(c.porTipo[tipo])) << l;
            EXPECT_TRUE(contados.insert(tipo).second) << "counted twice: " << tipo;
        } else if (codigo == "0990" || codigo == "I990" || codigo == "J990" || codigo == "9990") {
            // A closing record counts itself. The first digit of 9990 selects block 9, whose tally
            // also takes in the 9999 line that follows it.
            EXPECT_EQ(resto, std::to_string(c.porBloco[codigo[0]])) << l;
        } else if (codigo == "9999") {
            EXPECT_EQ(resto, std::to_string(linhas.size())) << l;
        }
    }
    // The lookup above adds a type missing from `porTipo`, so each counted type is a key there,
    // and equal sizes mean that both hold the same types.
    EXPECT_EQ(contados.size(), c.porTipo.size()) << "types without a count line";
}

// Compares the line count stated in the opening and closing terms with the line breaks in the
// text. It relies on the layouts that carry the term's title as first field, as the field
// positions below assume.
void ConfereTermos(const std::string& sped) {
    size_t linhas = 0;
    for (size_t p = 0; (p = sped.find("\r\n", p)) != std::string::npos; p += 2) ++linhas;
    for (const char* codigo : {"|I030|", "|J900|"}) {
        // The line feed in front makes the code match only at the start of a line, never within a
        // field. With several such records the last one is taken.
        size_t p = sped.rfind(std::string("\n") + codigo);
        // A term the book lacks is passed over, so this function does not prove that the terms are
        // present.
        if (p == std::string::npos) continue;
        // `p` is at the line feed that ends the previous line, so the search from there finds the
        // end of the term's own line.
        const std::string l = sped.substr(p + 1, sped.find("\r\n", p) - p - 1);
        // |I030|TERMO DE ABERTURA|NUM_ORD|NAT_LIVR|QTD_LIN|...; J900 has NOME before it.
        size_t q = 6;
        // `q` starts just after "|I030|" and moves one field at each turn: past the title, the
        // number and the book's name it reaches 102 in the bakery's opening term. `codigo[1]` is
        // the block letter, since `codigo[0]` is the bar.
        for (int campo = codigo[1] == 'I' ? 3 : 4; campo > 0; --campo) q = l.find('|', q) + 1;
        // Compared as text, so a count with leading zeros or spaces fails.
        EXPECT_EQ(l.substr(q, l.find('|', q) - q), std::to_string(linhas)) << l;
    }
}

}  // namespace teste
