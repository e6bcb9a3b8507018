// Layout 9 through RegistroLinha: a whole book of kind G sent line by line with its counts
// left empty comes out byte for byte with them filled in; runs that must not open; the
// books that 0000's flags and the book kind bring in; a table of bad lines.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "apoio/Ambiente.h"
#include "apoio/Livro9.h"

namespace {

using namespace livro9;
using teste::Linhas;
using teste::LinhasDe;

// Lines go in without a call to Abre, since the run is already open when a test starts. Envia is
// for lines that must be accepted and Recusa for one that must not be; both go through
// RegistroLinha and read the reasons from ErrosDoRegistro.
class Leiaute9 : public teste::AmbienteAberto {
protected:
    // Sends every line; the number of lines not written comes back.
    int Envia(const std::vector<std::string>& linhas) {
        int falhas = 0;
        for (const std::string& l : linhas) {
            if (RegistroLinha(l.c_str()) != 0) {
                ++falhas;
                // ADD_FAILURE marks the test as failed but lets the loop go on, so one run shows
                // every rejected line with its reasons. A test that ignores the returned number
                // therefore still fails when a line is rejected.
                ADD_FAILURE() << l << "\n" << ErrosDoRegistro();
            }
        }
        return falhas;
    }
    // The line is rejected, with this text among its errors, and SPED.txt is as before.
    void Recusa(const std::string& linha, const std::string& trecho) {
        // SPED.txt is read before the call and compared after it: a rejected line must leave no
        // trace in the output, not even a part of itself.
        const std::string antes = Sped();
        EXPECT_EQ(RegistroLinha(linha.c_str()), -1) << linha;
        // An empty trecho is found in any text, so passing "" checks just the -1 and the unchanged
        // file.
        EXPECT_NE(std::string(ErrosDoRegistro()).find(trecho), std::string::npos)
            << linha << "\n" << ErrosDoRegistro();
        EXPECT_EQ(Sped(), antes) << linha;
    }
};

TEST_F(Leiaute9, AWholeBookOfKindGComesOutAsSentWithItsCountsFilledIn) {
    ASSERT_EQ(Envia(LivroG()), 0);
    // The checks over the whole book run with its last line, 9999, before Finaliza_SPED. An empty
    // text here therefore means that the finished book has no missing record and no wrong total,
    // and not merely that 9999 itself was well formed.
    EXPECT_STREQ(ErrosDoRegistro(), "");
    Finaliza_SPED();
    // LivroG is what the host sends, with empty counts; Preenchido gives the same lines with the
    // counts in place. Comparing the whole file also shows that the other fields pass through
    // unchanged.
    EXPECT_EQ(Sped(), Linhas(Preenchido(LivroG())));
    EXPECT_EQ(Erro(), "");
    // log.txt counts the layout-9 records.
    EXPECT_NE(Log().find("Registro I250\t6\t0\t0\t0,00%\t6\r\n"), std::string::npos) << Log();
    // The columns of the log are OK, OBS, ERROS, %ERRO and TOTAL, so the I250 line above reads six
    // lines accepted, none with observations or errors, six in total. The 9900 lines are counted
    // too, although the host sent a single bare one.
    EXPECT_NE(Log().find("Registro 9900\t"), std::string::npos) << Log();
}

TEST_F(Leiaute9, BareClosingRecordsGetTheirCountsAsEmptyOnesDo) {
    // Each closing record sent as its code alone ("|0990|") instead of with an empty count.
    std::vector<std::string> livro = LivroG();
    // The code is looked up in this set so that another record that also happens to end in an
    // empty field is left as it is.
    const std::set<std::string> fechos = {"0990", "I990", "J990", "K990", "9990", "9999"};
    int nus = 0;
    for (std::string& l : livro)
        if (l.size() == 7 && l.ends_with("||") && fechos.contains(Codigo(l))) {
            // An empty count makes a line of seven characters, such as "|0990||". Dropping the
            // last separator leaves "|0990|", the code alone with no field after it.
            l.pop_back();
            ++nus;
        }
    // Guards the loop above: if the helper book changed its closing lines, nothing might be
    // shortened and the test would pass without testing the bare form.
    ASSERT_EQ(nus, 6);  // 0990, I990, J990, K990, 9990, 9999
    ASSERT_EQ(Envia(livro), 0);
    Finaliza_SPED();
    EXPECT_EQ(Sped(), Linhas(Preenchido(LivroG())));
    EXPECT_EQ(Erro(), "");
}

TEST_F(Leiaute9, GivenCountsAreCheckedAndAWrongOneIsRejected) {
    std::vector<std::string> livro = Preenchido(LivroG());
    // Up to the closing of block 0, with its count given.
    for (size_t i = 0; i < BlocoZero().size() - 1; ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i];
    // The wrong count comes first and the right one after it. The 7 must be rejected without
    // closing the block or adding to the count, or the 8 on the next line would no longer be
    // accepted.
    Recusa("|0990|7|", "QTD_LIN_0: a contagem é 8");
    EXPECT_EQ(RegistroLinha("|0990|8|"), 0) << ErrosDoRegistro();
}

TEST_F(Leiaute9, HostSentCountLinesOf9900AreChecked) {
    std::vector<std::string> livro = Preenchido(LivroG());
    size_t i = 0;
    // Stops at the first 9900 without sending it; i keeps that place so the second loop can go on
    // from the same line after the rejected one.
    for (; Codigo(livro[i]) != "9900"; ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i];
    // The book has six I250 lines, so 5 is wrong. The rejected line must not mark I250 as
    // totalled, because the correct "|9900|I250|6|" is still to come among the lines of the next
    // loop and has to be accepted there.
    Recusa("|9900|I250|5|", "QTD_REG_BLC: o arquivo tem 6 linhas do registro [REGRA_QTD_REG_BLC]");
    for (; i < livro.size(); ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i] << ErrosDoRegistro();
    // The same correct line a second time, now a duplicate. The empty text makes Recusa check the
    // rejection and the unchanged file; the reason is compared just below together with its line
    // end, which shows that nothing follows the rule's name.
    Recusa("|9900|I250|6|", "");
    EXPECT_NE(std::string(ErrosDoRegistro()).find("REG_BLC: registro já totalizado [REGRA_REG_BLC_DUPLICIDADE]\r\n"),
              std::string::npos);
    Finaliza_SPED();
    EXPECT_EQ(Sped(), Linhas(livro));
}

TEST_F(Leiaute9, CountLinesSentOneByOneLeaveNoTypeOut) {
    // The host's count lines without I250's; the others, with the counts the file holds.
    std::vector<std::string> livro = Preenchido(LivroG());
    // Taking out the I250 line changes how many lines block 9 and the file hold, so the filled
    // counts of the last two records no longer fit. They are sent empty instead, for the library
    // to count.
    std::erase(livro, "|9900|I250|6|");
    livro[livro.size() - 2] = "|9990||";
    livro[livro.size() - 1] = "|9999||";
    size_t i = 0;
    // By the time the loop stops, at the count line of the 9900 records themselves, other count
    // lines have already been sent one by one.
    for (; !livro[i].starts_with("|9900|9900|"); ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i];
    // A bare "|9900|" asks the library to produce the count lines. Once the host has sent some of
    // its own the two ways would mix and repeat types, so the request is refused, and the host's
    // remaining lines go on being accepted.
    Recusa("|9900|", "linhas 9900 já enviadas uma a uma");
    for (; i < livro.size(); ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i] << ErrosDoRegistro();
    // No single line is at fault, so each of them is accepted. The gap can be known only when the
    // book ends, and it comes out with the checks made on the last line.
    EXPECT_NE(std::string(ErrosDoRegistro()).find("9900: falta a linha de contagem do registro I250 [REGRA_QTD_REG_BLC_OBRIGATORIO]"),
              std::string::npos) << ErrosDoRegistro();
}

TEST_F(Leiaute9, AGivenQtdLinIsCheckedAtTheEndOfTheBook) {
    std::vector<std::string> livro = LivroG();
    // The offset of 7 passes the six letters of "Diário" and the separator after it, and the
    // replacement of length 0 inserts there, so "Diário||" becomes "Diário|999|". This holds while
    // the text has one byte per character; with "á" in two bytes the number would land before the
    // separator.
    for (std::string& l : livro)
        if (Codigo(l) == "I030") l.replace(l.find("Diário||") + 7, 0, "999");
    // The I030 with 999 is itself accepted, since the book's length is not known so early. Envia
    // would report a rejection, so the test also shows that the difference is found at the end
    // without stopping any line.
    Envia(livro);
    EXPECT_NE(std::string(ErrosDoRegistro()).find("I030: QTD_LIN 999 difere das "), std::string::npos)
        << ErrosDoRegistro();
}

// ---- Runs that must not open ----------------------------------------------------------

TEST_F(Leiaute9, ARunIsSetByItsFirstRecord) {
    // Until a 0000 is accepted the run has no layout. Refusing this line and the next two books
    // must leave it in that state, because the 0000 of layout 9 further down is sent to the same
    // run.
    Recusa("|0001|0|", "a primeira linha de um livro é o registro 0000");
    Abertura velho;
    // The layout follows from the year of the period: 2012 means layout 1 and 2017 one of layouts
    // 2 to 8. Neither can come in line by line, and the message names the layout so that the host
    // knows why.
    velho.dtIni = "01012012";
    velho.dtFin = "31122012";
    Recusa(Linha0000(velho), "livro de 2012, do leiaute 1");
    velho.dtIni = "01012017";
    velho.dtFin = "31122017";
    Recusa(Linha0000(velho), "livro de 2017, dos leiautes 2 a 8");
    ASSERT_EQ(RegistroLinha(Linha0000().c_str()), 0) << ErrosDoRegistro();
    // Now a layout-9 run: the layout-1 exports are refused.
    EXPECT_EQ(Registro0001("0"), -1);
    // Accepting the 0000 ties the run to layout 9. An export of layout 1 must then fail with a
    // reason and write nothing, or records of two layouts would end up in one file.
    EXPECT_NE(std::string(ErrosDoRegistro()).find("leiaute 9"), std::string::npos) << ErrosDoRegistro();
    EXPECT_EQ(Registro9900(), -1);
    EXPECT_EQ(Sped(), Linhas({Linha0000()}));
}

TEST_F(Leiaute9, ALayoutOneRunRefusesLines) {
    // The opposite order: Registro0000 makes this a layout 1 run, and a 0000 line that would be
    // good in a fresh run is refused from then on.
    ASSERT_EQ(Registro0000("01/01/2008", "31/12/2008", "Padaria", "11222333000181", "SP", "", "3550308", "", ""), 0);
    Recusa(Linha0000(), "esta execução grava um livro do leiaute 1");
}

TEST_F(Leiaute9, BlockCIsTheOfficialProgramsAndAnUnknownRecordIsRefused) {
    ASSERT_EQ(Envia(BlocoZero()), 0);
    // Block C is known but not imported, while X123 is in no block at all. The two get different
    // messages, so the host can tell a record it should leave out from a mistyped code.
    Recusa("|C001|0|", "o bloco C não se importa");
    Recusa("|X123|0|", "registro ausente do leiaute 9");
}

// ---- Optional records ------------------------------------------------------------------

// Block K of a consolidated book (0000 IND_ESC_CONS S), then block 9.
std::vector<std::string> FechoConsolidado() {
    // The lines agree with each other, as the checks between records need. K100 lists company
    // 0001, K200 builds the accounts 1, 1.01 and 1.01.01, K210 maps the last one to account 1.01
    // of that company, and K300 gives its value as 6500,00 less eliminations of 0,00, that is
    // 6500,00. Changing one of them means changing those that refer to it.
    return {"|K001|0|",
            "|K030|01012025|31122025|",
            "|K100|01058|0001|11222333|Livraria Ravel Ltda|100,0000|N|100,0000|01012025|31122025|",
            "|K200|01|S|1|1||ATIVO|",
            "|K200|01|S|2|1.01|1|Disponível|",
            "|K200|01|A|3|1.01.01|1.01|Caixa|",
            "|K210|0001|1.01|",
            "|K300|1.01.01|6500,00|D|0,00|D|6500,00|D|",
            "|K990||",
            "|9001|0|", "|9900|", "|9990||", "|9999||"};
}
// The G book consolidated, its block K with the lines `novas` before the first that starts
// with `antes`.
std::vector<std::string> LivroConsolidado(const std::string& antes = "", std::vector<std::string> novas = {});

// One optional record with the 0000 flags that allow it. A case fills in just the part it changes;
// a part left empty is replaced in the loop by the standard one, built from the case's own opening
// for block 0, so the flags are not lost.
struct Opcional {
    const char* nome;
    Abertura abertura;
    char livro;
    std::vector<std::string> bloco0, blocoI, blocoJ, fecho;  // replaced when given
};

TEST_F(Leiaute9, TheOptionalRecordsGoInWithTheirFlags) {
    const std::string hash(40, 'A');
    std::vector<Opcional> casos;
    {
        // The new line becomes the fourth of block 0. The flag has to be set before BlocoZero is
        // called, because the block is built with its 0000 line already in it.
        Opcional c{"0035 with TIP_ECD 1"};
        c.abertura.tipEcd = "1";
        c.bloco0 = BlocoZero(c.abertura);
        c.bloco0.insert(c.bloco0.begin() + 3, "|0035|12ABC34501DE35|SCP Projeto Norte|");
        casos.push_back(c);
    }
    {
        Opcional c{"0020 with IND_CENTRALIZADA 1"};
        c.abertura.centralizada = "1";
        c.bloco0 = BlocoZero(c.abertura);
        c.bloco0.insert(c.bloco0.begin() + 3, "|0020|0|11222333000262|RJ||3304557|||");
        casos.push_back(c);
    }
    {
        Opcional c{"I020 with IDENT_MF S"};
        c.abertura.identMf = "S";
        c.blocoI = BlocoI();
        // The declaration goes in after the first two lines of the block, ahead of the entries,
        // since it adds a field that each I200 must then carry. Campos counts the code as 0, so
        // index 3 is the amount: "|I200|9|02012025|10,00|N||" would become
        // "|I200|9|02012025|10,00|N||10,00|".
        c.blocoI.insert(c.blocoI.begin() + 2, "|I020|I200|1|VL_LCTO_MF|Valor em moeda funcional|N|");
        // Each entry repeats its amount in the extra field.
        for (std::string& l : c.blocoI)
            if (Codigo(l) == "I200") l += Campos(l)[3] + "|";
        casos.push_back(c);
    }
    {
        Opcional c{"I157 with IND_MUDANC_PC 1"};
        c.abertura.mudancaPc = "1";
        c.blocoI = BlocoI();
        for (size_t i = 0; i < c.blocoI.size(); ++i)
            if (c.blocoI[i] == "|I155|1.01||0,00|D|5000,00|0,00|5000,00|D|") {
                // The I157 goes straight after the balance it belongs to, in the period that
                // starts with the book, the one where it is allowed. Its 0,00 D repeats the
                // initial balance of that I155. One insertion is enough, so the loop ends here.
                c.blocoI.insert(c.blocoI.begin() + i + 1, "|I157|1.1.01||0,00|D|");
                break;
            }
        casos.push_back(c);
    }
    {
        Opcional c{"J801 and J932 with IND_FIN_ESC 1"};
        c.abertura.indFinEsc = "1";
        c.abertura.hashSub = hash;
        c.blocoJ = BlocoJ();
        for (size_t i = 0; i < c.blocoJ.size(); ++i)
            if (Codigo(c.blocoJ[i]) == "J900") {
                // The term takes the place of J900 and pushes it one further, to i + 1.
                c.blocoJ.insert(c.blocoJ.begin() + i, "|J801|010|Termo|001||{\\rtf1 Termo de verifica\\'e7\\'e3o.}|J801FIM|");
                // With J801 at i and J900 at i + 1, the two signatories of the book stand at i + 2
                // and i + 3, so i + 4 puts the J932 after them. The break that follows is needed:
                // the loop would otherwise meet the shifted J900 on its next step, insert again,
                // and not come to an end.
                c.blocoJ.insert(c.blocoJ.begin() + i + 4, "|J932|Pedro Auditor|11144477735|Contador|910|1SP654321O0|pedro@exemplo.com.br|1133335555|SP|SP/2025/000456|31122025|");
                break;
            }
        casos.push_back(c);
    }
    {
        Opcional c{"J935 with IND_GRANDE_PORTE 1"};
        c.abertura.grandePorte = "1";
        c.blocoJ = BlocoJ();
        // One before the end, so that J990 still closes the block; a record after the closing one
        // would be out of place.
        c.blocoJ.insert(c.blocoJ.end() - 1, "|J935|11222333000181|Auditores Associados|123|");
        casos.push_back(c);
    }
    {
        Opcional c{"block K with IND_ESC_CONS S"};
        c.abertura.escCons = "S";
        // The consolidated closing part brings its own block 9 as well, so it replaces the
        // standard one whole.
        c.fecho = FechoConsolidado();
        casos.push_back(c);
    }
    for (size_t k = 0; k < casos.size(); ++k) {
        Opcional& c = casos[k];
        SCOPED_TRACE(c.nome);
        // The fixture has opened the run for the first case. Each later one needs a fresh run,
        // because the book before it was finished and its counters and codes must not carry over.
        if (k) Reinicia();
        if (c.bloco0.empty()) c.bloco0 = BlocoZero(c.abertura);
        if (c.blocoI.empty()) c.blocoI = BlocoI();
        if (c.blocoJ.empty()) c.blocoJ = BlocoJ();
        if (c.fecho.empty()) c.fecho = Fecho();
        const std::vector<std::string> livro = Junta({c.bloco0, c.blocoI, c.blocoJ, c.fecho});
        // A soft check, so that a failing case does not keep the remaining ones from running; the
        // trace set above names the case in every failure message.
        EXPECT_EQ(Envia(livro), 0);
        EXPECT_STREQ(ErrosDoRegistro(), "");
        Finaliza_SPED();
        EXPECT_EQ(Sped(), Linhas(Preenchido(livro)));
        EXPECT_EQ(Erro(), "");
    }
}

// ---- Book kinds ------------------------------------------------------------------------

// The lines of a part without those that start with one of the prefixes.
std::vector<std::string> Sem(std::vector<std::string> l, std::initializer_list<std::string> prefixos) {
    // Callers pass the code with both separators, such as "|I200|", so that nothing but that
    // record goes. Taking out a parent does not take out its children: to drop the entries both
    // "|I200|" and "|I250|" must be given.
    std::erase_if(l, [&](const std::string& x) {
        for (const std::string& p : prefixos)
            if (x.starts_with(p)) return true;
        return false;
    });
    return l;
}

// `l` with `novas` inserted before its first line that starts with `antes`.
std::vector<std::string> Antes(std::vector<std::string> l, const std::string& antes, std::vector<std::string> novas) {
    // If no line starts with `antes`, i ends at the size and the new lines go to the end without a
    // warning. A mistyped prefix therefore shows up later, as records out of order, and not here.
    size_t i = 0;
    while (i < l.size() && !l[i].starts_with(antes)) ++i;
    l.insert(l.begin() + static_cast<std::ptrdiff_t>(i), novas.begin(), novas.end());
    return l;
}

// The I012 names an auxiliary book with a hash of 40 characters and the I015 under it the account
// it covers. The order matters, as the second belongs to the first; LivroZ takes them by index.
const std::vector<std::string> Auxiliares = {"|I012|2|Razão Auxiliar de Clientes|0|" + std::string(40, 'B') + "|", "|I015|1.01|"};
// A block J for books without statements: the closing term and one signatory, with no J005 group.
// The book name in J900 has to agree with that of the I030, which is why the ledger of subaccounts
// passes it through Trocado.
const std::vector<std::string> JSoTermos = {
    "|J001|0|",
    "|J900|TERMO DE ENCERRAMENTO|1|Livro Diário|Livraria Ravel Ltda||01012025|31122025|",
    "|J930|Maria Diretora|11144477735|Diretor|203|||||||S|",
    "|J990||"};
// Block 9 alone, with no block K before it. The bare "|9900|" stands for the count lines of all
// record types.
const std::vector<std::string> So9 = {"|9001|0|", "|9900|", "|9990||", "|9999||"};

// A book Z of parameterised layout, up to its two I510 lines.
std::vector<std::string> LivroZ() {
    // The two I510 lines define what an I550 may hold: CONTA as text up to 20 characters and VALOR
    // as a number up to 19 with 2 decimals. A detail line has then exactly two fields, as in
    // "|I550|1.01|1500,00|". The block is left open for the caller to add the details and the
    // I990.
    return Junta({BlocoZero(),
                  {"|I001|0|", "|I010|Z|9.00|", Auxiliares[0], Auxiliares[1],
                   "|I030|TERMO DE ABERTURA|1|Livro Diário||Livraria Ravel Ltda|35212345679|11222333000181|10032010||São Paulo|31122025|",
                   "|I500|10|", "|I510|CONTA|Conta do cliente|C|20||20|", "|I510|VALOR|Valor da venda|N|19|2|20|"}});
}

// `l` with the first `de` of each line replaced by `para`.
std::vector<std::string> Trocado(std::vector<std::string> l, const std::string& de, const std::string& para) {
    // One replacement per line, and a line without `de` stays as it is. Since l is the function's
    // own copy, the shared constants given to it do not change.
    for (std::string& x : l)
        if (const size_t p = x.find(de); p != std::string::npos) x.replace(p, de.size(), para);
    return l;
}

// A book in the functional currency (0000 IDENT_MF S): I020 adds its fields to I155, I157 and
// I200, and every I155 and I200 repeats its values in them.
std::vector<std::string> LivroMF() {
    Abertura a;
    a.identMf = "S";
    std::vector<std::string> i = BlocoI();
    // The position numbers run from 1 within each record and fix the order in which the extra
    // fields are later joined to its lines: six for I155, two for I157 and one for I200. The table
    // of bad lines relies on this same order.
    const std::vector<std::string> declarados = {
        "|I020|I155|1|VL_SLD_INI_MF|Saldo inicial|N|", "|I020|I155|2|IND_DC_INI_MF|Indicador|C|",
        "|I020|I155|3|VL_DEB_MF|Débitos|N|",           "|I020|I155|4|VL_CRED_MF|Créditos|N|",
        "|I020|I155|5|VL_SLD_FIN_MF|Saldo final|N|",   "|I020|I155|6|IND_DC_FIN_MF|Indicador|C|",
        "|I020|I157|1|VL_SLD_INI_MF|Saldo inicial|N|", "|I020|I157|2|IND_DC_INI_MF|Indicador|C|",
        "|I020|I200|1|VL_LCTO_MF|Valor|N|"};
    i.insert(i.begin() + 2, declarados.begin(), declarados.end());
    for (std::string& l : i) {
        // The fields are copied out before the line grows, so the values repeated are those of the
        // original fields.
        const std::vector<std::string> c = Campos(l);
        // For "|I155|1.01||0,00|D|5000,00|0,00|5000,00|D|" the indexes 3 to 8 give 0,00, D,
        // 5000,00, 0,00, 5000,00 and D, and these six are added again at the end. Being the same
        // numbers, they add up whenever the first ones do.
        if (c[0] == "I155") l += c[3] + "|" + c[4] + "|" + c[5] + "|" + c[6] + "|" + c[7] + "|" + c[8] + "|";
        if (c[0] == "I200") l += c[3] + "|";
    }
    return Junta({BlocoZero(a), i, BlocoJ(), Fecho()});
}

// A book Z that is the auxiliary ledger of subaccounts (RAS): its I510 lines declare the
// ledger's fields in order; `i550` is a consistent line of it with the field `campo` (from 1)
// set to `valor`.
const char* const CamposRas[] = {"NAT_SUB_CNT", "COD_SUB_CNT", "COD_CCUS", "CNPJ_INVTD", "COD_PATR_ITEM", "QTD",
                                 "IDENT_ITEM", "DESCR_ITEM", "DATA_RECT_INI", "SLD_ITEM_INI", "IND_SLD_ITEM_INI",
                                 "REAL_ITEM", "IND_REAL_ITEM", "SLD_ITEM_FIN", "IND_SLD_ITEM_FIN", "SLD_SCNT_INI",
                                 "IND_SLD_SCNT_INI", "DEB_SCNT", "CRED_SCNT", "SLD_SCNT_FIN", "IND_SLD_SCNT_FIN",
                                 "DATA_LCTO", "NR_LCTO", "VLR_LCTO", "IND_VLR_LCTO", "IND_ADOC_INI"};
std::vector<std::string> LivroRas() {
    std::vector<std::string> l = {
        "|I001|0|", "|I010|Z|9.00|", "|I012|2|Razão Auxiliar das Subcontas|0|" + std::string(40, 'B') + "|",
        "|I015|1.01.01.01|",
        "|I030|TERMO DE ABERTURA|1|RAZAO_AUXILIAR_DAS_SUBCONTAS||Livraria Ravel Ltda|35212345679|11222333000181|10032010||São Paulo|31122025|",
        "|I500|10|"};
    // The nine numeric fields out of the 26; the rest are declared as text. QTD is among them but
    // is declared without decimals.
    const std::set<std::string> valores = {"QTD", "SLD_ITEM_INI", "REAL_ITEM", "SLD_ITEM_FIN", "SLD_SCNT_INI", "DEB_SCNT",
                                           "CRED_SCNT", "SLD_SCNT_FIN", "VLR_LCTO"};
    // One I510 per field, in the order of the array, since the ledger's order is checked.
    // SLD_ITEM_INI gives "|I510|SLD_ITEM_INI|SLD_ITEM_INI|N|19|2|20|", QTD the same shape with an
    // empty number of decimals, and COD_CCUS gives "|I510|COD_CCUS|COD_CCUS|C|20||20|".
    for (const char* c : CamposRas)
        l.push_back(std::string("|I510|") + c + "|" + c + "|" + (valores.contains(c) ? "N|19|" : "C|20|") +
                    (valores.contains(c) && std::string(c) != "QTD" ? "2" : "") + "|20|");
    return Junta({BlocoZero(), l});
}
std::string I550(size_t campo = 0, const std::string& valor = "") {
    // The values satisfy the ledger's checks together: the subaccount starts at 0 D, takes debits
    // of 10000,00 and credits of 0 and ends at 10000,00 D, and the entry of 15012025 falls inside
    // the book's year. Because of that, changing one field breaks one rule at a time.
    std::vector<std::string> c = {"70", "1.01.01.01", "", "", "AA", "1", "MATRC AA", "Terreno Rua AA", "01042019",
                                  "100000,00", "D", "0", "D", "100000,00", "D", "0", "D", "10000,00", "0", "10000,00",
                                  "D", "15012025", "AV700", "10000,00", "D", "2"};
    // Field numbers start at 1 as in the layout, hence the minus one; 0 leaves the line as it
    // stands. I550(20, "9000,00") changes the final balance, which no longer equals 0 plus
    // 10000,00.
    if (campo) c[campo - 1] = valor;
    std::string l = "|I550|";
    for (const std::string& x : c) l += x + "|";
    return l;
}

TEST_F(Leiaute9, EachBookKindHoldsItsOwnRecords) {
    struct Caso {
        const char* nome;
        std::vector<std::string> livro;
    };
    // Each book is the G one with the parts its kind does not hold taken out and its own put in.
    // The journal A loses I052, I350 and I355 and the statements; B loses the participants, the
    // standard histories and the entries, and gets daily balances, I300 and I310, in their place;
    // Z keeps its details in I550 lines.
    const std::vector<Caso> casos = {
        {"R: the summary journal names its auxiliary books",
         Junta({BlocoZero(), Antes(BlocoI('R'), "|I030|", Auxiliares), BlocoJ(), Fecho()})},
        {"A: an auxiliary journal, without statements",
         Junta({BlocoZero(), Antes(Sem(BlocoI('A'), {"|I052|", "|I350|", "|I355|"}), "|I030|", Auxiliares), JSoTermos, So9})},
        {"B: daily trial balances instead of entries",
         Junta({Sem(BlocoZero(), {"|0150|", "|0180|"}),
                Antes(Sem(BlocoI('B'), {"|I075|", "|I200|", "|I250|"}), "|I350|",
                      {"|I300|31012025|", "|I310|1.01||5000,00|0,00|", "|I310|3.01||0,00|5000,00|"}),
                BlocoJ(), Fecho()})},
        {"Z: an auxiliary ledger of parameterised layout",
         Junta({LivroZ(), {"|I550|1.01|1500,00|", "|I550|1.01|250,50|", "|I555|TOTAL|1750,50|", "|I990||"}, JSoTermos, So9})},
        {"Z as the auxiliary ledger of subaccounts",
         Junta({LivroRas(), {I550(), I550(5, "BB"), "|I990||"}, Trocado(JSoTermos, "Livro Diário", "RAZAO_AUXILIAR_DAS_SUBCONTAS"), So9})},
        {"G in the functional currency, its balances and entries with their extra fields", LivroMF()},
    };
    // The same round trip as for the optional records: a fresh run from the second book on, every
    // line accepted, no final error, and a file equal to the lines sent with their counts filled
    // in.
    for (size_t k = 0; k < casos.size(); ++k) {
        SCOPED_TRACE(casos[k].nome);
        if (k) Reinicia();
        EXPECT_EQ(Envia(casos[k].livro), 0);
        EXPECT_STREQ(ErrosDoRegistro(), "");
        Finaliza_SPED();
        EXPECT_EQ(Sped(), Linhas(Preenchido(casos[k].livro)));
        EXPECT_EQ(Erro(), "");
    }
}

TEST_F(Leiaute9, ARecordTheKindDoesNotHoldIsRejectedAndBlockZeroOnesReportedAtTheEnd) {
    // A book of kind B holds no participants: 0150 was written before the kind was known.
    std::vector<std::string> livro = Junta({BlocoZero(), Sem(BlocoI('B'), {"|I075|"})});
    size_t i = 0;
    // The loop stops at the first entry without sending it. Everything before it has been written,
    // among it the 0150 and 0180 lines that a kind B book does not hold.
    for (; !livro[i].starts_with("|I200|"); ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i] << ErrosDoRegistro();
    Recusa(livro[i], "I200: registro que o livro de tipo B (I010 IND_ESC) não tem [REGRA_REGISTRO_NAO_SE_APLICA]");
    // The daily balances take the place of the refused entries, and the I990 is given by hand
    // because the rest of block I, from the entry on, is not sent.
    ASSERT_EQ(Envia(Junta({{"|I300|31012025|", "|I310|1.01||5000,00|0,00|", "|I990||"}, BlocoJ(), Fecho()})), 0);
    const std::string finais = ErrosDoRegistro();
    // Block 0 comes before the I010 that gives the kind, so these lines could not be refused when
    // they arrived. They are already in the file, and all that can be done is to report them with
    // the final checks.
    EXPECT_NE(finais.find("0150: registro que o livro de tipo B não tem [REGRA_REGISTRO_NAO_SE_APLICA]"), std::string::npos) << finais;
    EXPECT_NE(finais.find("0180: registro que o livro de tipo B não tem"), std::string::npos) << finais;
}

TEST_F(Leiaute9, MissingRecordsAreReportedWithTheFinalChecks) {
    Abertura a;
    a.grandePorte = "1";
    // Two gaps are made: entries are left out together with their details, and the flag for a
    // large company is set with no J935 to go with it. No line breaks a rule on its own, so Envia
    // must find nothing to report.
    const std::vector<std::string> livro = Junta({BlocoZero(a), Sem(BlocoI(), {"|I200|", "|I250|"}), BlocoJ(), Fecho()});
    Envia(livro);
    const std::string finais = ErrosDoRegistro();
    EXPECT_NE(finais.find("I200: registro obrigatório ausente do arquivo [REGRA_REGISTRO_OBRIGATORIO]"), std::string::npos) << finais;
    // I250 is missing only where an I200 is.
    EXPECT_EQ(finais.find("I250:"), std::string::npos) << finais;
    EXPECT_NE(finais.find("J935: registro obrigatório quando o 0000 traz IND_GRANDE_PORTE 1 [REGRA_REGISTRO_OBRIGATORIO]"), std::string::npos) << finais;
    // Reported, never rejecting: 9999 is written.
    EXPECT_TRUE(Sped().ends_with("|9999|" + std::to_string(Preenchido(livro).size()) + "|\r\n"));
}

TEST_F(Leiaute9, BlockKWithoutConsolidationHoldsOnlyItsEmptyOpeningAndClosing) {
    // The closing part is left off so that the run stands after J990, the point where block K
    // opens.
    const std::vector<std::string> livro = Junta({BlocoZero(), BlocoI(), BlocoJ()});
    ASSERT_EQ(Envia(livro), 0);
    // The 0000 says there is no consolidation, so K001 may only announce an empty block. The
    // rejected "|K001|0|" must not count as the opening: the "|K001|1|" after it is accepted as
    // the first, and a K030 inside the empty block is still refused.
    Recusa("|K001|0|", "IND_DAD: sem escrituração consolidada (0000 IND_ESC_CONS N) o bloco K só se abre sem dados (1) [REGRA_REGISTRO_NAO_SE_APLICA]");
    ASSERT_EQ(RegistroLinha("|K001|1|"), 0);
    Recusa("|K030|01012025|31122025|", "K030: registro do bloco K sem escrituração consolidada (0000 IND_ESC_CONS N) [REGRA_REGISTRO_NAO_SE_APLICA]");
}

TEST_F(Leiaute9, AConsolidatedBookOfDecemberMustHoldBlockK) {
    Abertura a;
    a.escCons = "S";
    // So9 skips block K although the 0000 asks for consolidation. The period ends on 31122025, and
    // a book ending in December has to bring the block. Nothing can be said until the book is
    // over, so the error comes with the final checks.
    Envia(Junta({BlocoZero(a), BlocoI(), BlocoJ(), So9}));
    EXPECT_NE(std::string(ErrosDoRegistro()).find("K001: bloco K obrigatório na escrituração consolidada [REGRA_REGISTRO_OBRIGATORIO]"),
              std::string::npos) << ErrosDoRegistro();
}

// ---- Bad lines -------------------------------------------------------------------------

// A bad line after the book's lines up to `depois` (a line's beginning; empty for a fresh
// run): rejected with `trecho` among its errors, SPED.txt unchanged; or, for an aviso,
// written with `trecho` among its observations. The book is the G one unless `livro` says.
struct LinhaRuim {
    // A label in plain words, not the rule's code. It becomes part of the test's name through
    // NomeDoCaso, while the rule itself is looked for in `trecho`.
    const char* regra;
    std::string depois, linha, trecho;
    bool aviso = false;
    std::vector<std::string> livro = {};
};

// The G book opened with other flags of 0000.
std::vector<std::string> LivroCom(void (*muda)(Abertura&)) {
    // The parameter is a plain function pointer, so the lambdas in the table can be passed as long
    // as they capture nothing. The flags are set before BlocoZero writes them into the 0000 line.
    Abertura a;
    muda(a);
    return Junta({BlocoZero(a), BlocoI(), BlocoJ(), Fecho()});
}
const std::string Hash40(40, 'B');

std::vector<std::string> LivroConsolidado(const std::string& antes, std::vector<std::string> novas) {
    Abertura a;
    a.escCons = "S";
    std::vector<std::string> k = FechoConsolidado();
    // The extra lines prepare the parent that a bad line needs. With "|K200|" and an event K110
    // the event lands after the company and before the accounts, and a K115 can then be tried
    // under it. With no prefix block K stays in its standard form.
    if (!antes.empty()) k = Antes(k, antes, novas);
    return Junta({BlocoZero(a), BlocoI(), BlocoJ(), k});
}

std::string Longo(size_t n) { return std::string(n, 'x'); }

// A participant line: the fields given, the rest of its twelve empty.
std::string P0150(std::vector<std::string> campos) {
    // Resizing fills the missing fields with empty text, so three given values still make a line
    // with the right number of fields: P0150({"F003", "Nome", "01058"}) ends in nine empty ones.
    // More than twelve would be cut without notice.
    campos.resize(12);
    std::string l = "|0150|";
    for (const std::string& c : campos) l += c + "|";
    return l;
}

// Built once, on the first call, and shared. The instantiation further down takes its size and the
// names from it, and each test picks its row by index, so these uses must see the same rows in the
// same order.
const std::vector<LinhaRuim>& LinhasRuins() {
    // Columns in order: label, last good line to send, bad line, expected text, then whether it is
    // an observation, and the book if not G. A bad line should break little besides its rule. In
    // "final balance that does not add up", 5000,00 D plus debits of 100,00 is 5100,00 and not the
    // 5000,00 given; the initial value still equals the previous final one, so the check on
    // continuity stays quiet. A prefix in the second column matches the first line that starts
    // with it, so it must be long enough to pick the right one.
    static const std::vector<LinhaRuim> casos = {
        {"no final separator", "|0001|", "|0007|00", "0007: a linha começa e termina com \"|\", sem a quebra de linha [REGRA_ESTRUTURA_INVALIDA]"},
        {"field count", "|0001|", "|0007|00|||", "0007: a linha tem 3 campos depois de REG; o registro 0007 tem 2: |REG|COD_ENT_REF|COD_INSCR| [REGRA_ESTRUTURA_INVALIDA]"},
        {"curly quote byte", "|0180|03|01012025||", P0150({"F003", "D\x92" "Angelo", "01058"}), "NOME: caractere não permitido (byte 0x92) na posição 2"},
        {"tab byte", "|0180|03|01012025||", P0150({"F003", "Nome\tCom Tab", "01058"}), "(byte 0x09) na posição 5"},
        {"delete byte", "|0180|03|01012025||", P0150({"F003", "Nome\x7F", "01058"}), "NOME: caractere não permitido (byte 0x7F) na posição 5"},
        {"required empty", "|0180|03|01012025||", P0150({"F003", "", "01058"}), "NOME: campo obrigatório não preenchido [REGRA_CAMPO_OBRIGATORIO]"},
        {"over its maximum", "|0180|03|01012025||", P0150({"F003", Longo(256), "01058"}), "NOME: tem 256 caracteres; o máximo do campo é 255 [REGRA_TAMANHO_CAMPO_INVALIDO]"},
        {"short exact code", "|0180|03|01012025||", P0150({"F003", "Nome", "1058"}), "COD_PAIS: tem 4 caracteres; o campo tem exatamente 5 [REGRA_TAMANHO_CAMPO_INVALIDO]"},
        {"country not in the table", "|0180|03|01012025||", P0150({"F003", "Nome", "09999"}), "COD_PAIS: país ausente da tabela do Banco Central (pais.res) [REGRA_TABELA_PAIS]"},
        {"municipality not in the table", "|0180|03|01012025||", P0150({"F003", "Nome", "01058", "", "", "", "SP", "", "", "3550309"}), "COD_MUN: município ausente da tabela do IBGE (municipio.res) [REGRA_TABELA_MUNICIPIO]"},
        {"state not in the list", "|0180|03|01012025||", P0150({"F003", "Nome", "01058", "", "", "", "XX"}), "UF: valor fora dos valores válidos ("},
        {"CNPJ check digit", "|0180|03|01012025||", P0150({"F003", "Nome", "01058", "12ABC34501DE36"}), "CNPJ: CNPJ inválido: 12 caracteres de A a Z ou 0 a 9 e 2 dígitos verificadores que conferem [REGRA_VALIDA_CNPJ]"},
        {"CNPJ in lower case", "|0180|03|01012025||", P0150({"F003", "Nome", "01058", "12abc34501de35"}), "[REGRA_VALIDA_CNPJ]"},
        {"CPF check digit", "|0180|03|01012025||", P0150({"F003", "Nome", "01058", "", "11144477736"}), "CPF: dígitos verificadores do CPF não conferem [REGRA_VALIDA_CPF]"},
        {"foreign participant with a state", "|0180|03|01012025||", P0150({"F003", "Nome", "00639", "", "", "", "SP"}), "UF: não se preenche para participante de fora do Brasil [REGRA_CAMPO_NAO_OBRIGATORIO_PAIS_BRASIL]"},
        {"participant twice", "|0180|03|01012025||", P0150({"F001", "Outra", "01058"}), "COD_PART: já informado numa linha anterior [REGRA_REGISTRO_DUPLICADO]"},
        {"value not in the list", "|0150|F001|", "|0180|99|01012025||", "COD_REL: valor fora dos valores válidos (01,02,"},
        {"date that does not exist", "|0150|F001|", "|0180|03|29022025||", "DT_INI_REL: data inexistente ou fora do formato DDMMAAAA [REGRA_CAMPO_INVALIDO]"},
        {"relationship ending before it starts", "|0150|F001|", "|0180|03|01062025|01012025|", "DT_INI_REL: início do relacionamento depois do seu fim [REGRA_DT_INI_MAIOR_DT_FIN_REL]", true},
        {"municipality of another state", "", "|0000|LECD|01012025|31122025|Livraria|11222333000181|RJ||3550308|||0|1|0||0|0||N|N|0|0||", "COD_MUN: o município não pertence à UF RJ [REGRA_COD_MUN_INV_UF]"},
        {"hash of the replaced book in lower case", "", "|0000|LECD|01012025|31122025|Livraria|11222333000181|SP||3550308|||0|1|1|" + std::string(40, 'a') + "|0|0||N|N|0|0||", "COD_HASH_SUB: só algarismos e as letras maiúsculas de A a F [REGRA_VALIDA_HEXADECIMAL]"},
        {"replacement without the hash", "", "|0000|LECD|01012025|31122025|Livraria|11222333000181|SP||3550308|||0|1|1||0|0||N|N|0|0||", "COD_HASH_SUB: obrigatório quando IND_FIN_ESC é 1 (escrituração substituta) [REGRA_HASH_SUBSTITUIDA]"},
        {"out of place", "|0001|", "|I250|1.01||10,00|D|||x||", "REGRA_HIERARQUIA_ARQUIVO]"},
        {"block 0 not closed", "|0180|03|01062025||", "|I001|0|", "o bloco 0 não foi encerrado (falta o 0990) [REGRA_HIERARQUIA_ARQUIVO]"},
        {"out of order", "|I075|", "|I050|01012025|01|A|2|1.02|1|Bancos|", "fora de ordem: o registro I050 vem antes do I075 sob o I010 [REGRA_HIERARQUIA_ARQUIVO]"},
        {"once under its parent", "|I010|", "|I010|G|9.00|", "I010: o registro I010 ocorre uma só vez sob o I001 [REGRA_OCORRENCIA_UNITARIA_ARQ]"},
        {"layout version", "|I001|", "|I010|G|1.00|", "COD_VER_LC: valor fora dos valores válidos (9.00) [REGRA_VERSAO_LC]"},
        {"fixed text", "|I010|", "|I030|TERMO DE ABERTUR4|1|Livro||Livraria Ravel Ltda||11222333000181||||31122025|", "DNRC_ABERT: deve conter o texto fixo \"TERMO DE ABERTURA\" [REGRA_CAMPO_INVALIDO]"},
        {"name other than 0000's", "|I010|", "|I030|TERMO DE ABERTURA|1|Livro||Outra Ltda||11222333000181||||31122025|", "NOME: diferente do NOME do registro 0000 [REGRA_IGUAL_NOME_REG0000]"},
        {"filing after the period", "|I010|", "|I030|TERMO DE ABERTURA|1|Livro||Livraria Ravel Ltda|35212345679|11222333000181|01012026|||31122025|", "DT_ARQ: data depois do fim do período do livro (0000 DT_FIN) [REGRA_DATA_INI_MAIOR_ADV]", true},
        {"account twice", "|I052||BP1.01|", "|I050|01012025|01|A|2|1.01|1|Caixa|", "COD_CTA: já informado numa linha anterior [REGRA_COD_CTA_DUPLICADO]"},
        {"aggregation twice under one account", "|I052||BP1.01|", "|I052||BP1.01|", "COD_CCUS: já informado numa linha anterior sob o mesmo I050 [REGRA_COD_CCUS_COD_AGL_DUPLICIDADE]"},
        {"history twice", "|I075|", "|I075|H01|Outro|", "COD_HIST: já informado numa linha anterior [REGRA_REGISTRO_DUPLICADO]"},
        {"cost centre twice", "|I100|", "|I100|01012025|CC01|Outra|", "COD_CCUS: já informado numa linha anterior [REGRA_COD_CCUS_DUPLICADO]"},
        {"balance period outside the book", "|I100|", "|I150|01012024|31012024|", "DT_INI: data fora do período do livro (0000 DT_INI a DT_FIN) [REGRA_DATA_INTERVALO_DO_ARQUIVO]"},
        {"amount with a sign", "|I200|1|", "|I250|1.01||-5000,00|D|||x||", "VL_DC: valor: algarismos e, se houver, uma vírgula decimal (sem sinal nem separador de milhar) [REGRA_CAMPO_INVALIDO]"},
        {"amount with thousands", "|I200|1|", "|I250|1.01||5.000,00|D|||x||", "VL_DC: valor: algarismos"},
        {"amount with three decimals", "|I200|1|", "|I250|1.01||5000,001|D|||x||", "VL_DC: mais casas decimais que as 2 do campo [REGRA_CAMPO_INVALIDO]"},
        {"account not in the chart", "|I200|1|", "|I250|9.99||5000,00|D|||x||", "COD_CTA: conta ausente do plano de contas (I050) [REGRA_CONTA_NO_PLANO_CONTAS]"},
        {"synthetic account", "|I200|1|", "|I250|1||5000,00|D|||x||", "COD_CTA: a conta não é analítica (I050 IND_CTA A) [REGRA_CONTA_ANALITICA]"},
        {"cost centre not defined", "|I200|1|", "|I250|1.01|CC99|5000,00|D|||x||", "COD_CCUS: centro de custos ausente do registro I100 [REGRA_CCUS_NO_CENTRO_CUSTOS]"},
        {"history not defined", "|I200|1|", "|I250|1.01||5000,00|D||H99|x||", "COD_HIST_PAD: histórico padronizado ausente do registro I075 [REGRA_COD_HIS_PAD_NO_HISTORICO_PADRAO]"},
        {"participant not defined", "|I200|1|", "|I250|1.01||5000,00|D|||x|P99|", "COD_PART: participante ausente do registro 0150 [REGRA_CODIGO_PARTICIPANTE]", true},
        {"entry outside the period", "|I155|4.01|", "|I200|9|02012024|10,00|N||", "DT_LCTO: data fora do período do livro (0000 DT_INI a DT_FIN) [REGRA_DATA_INTERVALO_DO_ARQUIVO]"},
        {"a record the book kind does not hold", "|I355|", "|I300|31122025|", "I300: registro que o livro de tipo G (I010 IND_ESC) não tem [REGRA_REGISTRO_NAO_SE_APLICA]"},
        {"detail line without I052", "|J100|BP1|", "|J100|BP9|D|2|BP1|A|Outros|0,00|D|0,00|D||", "COD_AGL: código de aglutinação ausente dos registros I052 [REGRA_OBRIGATORIO_I052]"},
        {"aggregation twice in one statement", "|J100|BP1.01|", "|J100|BP1.01|D|2|BP1|A|Caixa|0,00|D|6500,00|D||", "COD_AGL: já informado numa linha anterior sob o mesmo J005 [REGRA_COD_AGL_DUPLICIDADE]"},
        {"DLPA line without I052", "|J150|2|", "|J210|1|BP9|Outros|0,00|C|0,00|C||", "COD_AGL: código de aglutinação ausente dos registros I052 [REGRA_EXISTE_AGLUTINACAO_J210]"},
        {"CR inside the RTF", "|J215|", "|J800|010|Notas||{\\rtf1 a\r\nb}|J800FIM|", "ARQ_RTF: caractere não permitido (byte 0x0D) na posição 9"},
        {"RTF without its end mark", "|J215|", "|J800|010|Notas||{\\rtf1 a}|J800FI|", "IND_FIM_RTF: deve conter o texto fixo \"J800FIM\""},
        {"verification term of a book that replaces none", "|J800|", "|J801|010|Termo|001||{\\rtf1 a}|J801FIM|", "J801: o termo de verificação só existe no livro substituto (0000 IND_FIN_ESC 1) [REGRA_REGISTRO_NAO_SE_APLICA]"},
        {"auditor without IND_GRANDE_PORTE", "|J930|João", "|J935|11222333000181|Auditores|123|", "auditores independentes só com 0000 IND_GRANDE_PORTE 1 [REGRA_REGISTRO_NAO_SE_APLICA]"},
        {"signatory CPF or CNPJ of another size", "|J900|", "|J930|Maria|1114447773|Diretor|203|||||||S|", "IDENT_CPF_CNPJ: tem 10 caracteres; o campo tem 11,14 [REGRA_TAMANHO_CAMPO_INVALIDO]"},
        {"book over two years", "", "|0000|LECD|01012025|31012026|Livraria|11222333000181|SP||3550308|||0|1|0||0|0||N|N|0|0||", "DT_FIN: o período do livro fica num só ano [REGRA_PERIODO_MAXIMO_ESCRITURACAO]"},
        {"registration with punctuation", "", "|0000|LECD|01012025|31122025|Livraria|11222333000181|SP|110.042.490.114|3550308|||0|1|0||0|0||N|N|0|0||", "IE: só letras e algarismos [REGRA_CAMPO_CARACTERE_INVALIDO]"},
        {"NIRE missing", "|I010|", "|I030|TERMO DE ABERTURA|1|Livro||Livraria Ravel Ltda||11222333000181||||31122025|", "NIRE: obrigatório quando o 0000 traz IND_NIRE 1 [REGRA_CAMPO_OBRIGATORIO_NIRE]"},
        {"NIRE of another state", "|I010|", "|I030|TERMO DE ABERTURA|1|Livro||Livraria Ravel Ltda|33212345679|11222333000181||||31122025|", "NIRE: os dois primeiros dígitos não são os da UF do registro 0000 [REGRA_NIRE_UF]"},
        {"account without its superior", "|I052||BP1.01|", "|I050|01012025|01|A|2|1.02||Bancos|", "COD_CTA_SUP: obrigatório acima do nível 1 [REGRA_COD_CTA_SUP_OBRIGATORIO]"},
        {"aggregation under a synthetic account", "|I050|01012025|01|S|1|1||ATIVO|", "|I052||BP1|", "I052: só sob conta analítica (I050 IND_CTA A) [REGRA_REGISTRO_PARA_CONTA_ANALITICA]"},
        {"balances over two months", "|I100|", "|I150|01012025|28022025|", "DT_FIN: o período de saldos fica num só mês [REGRA_DATA_MES]"},
        {"late entry without its date", "|I155|4.01|", "|I200|9|02012025|10,00|X||", "DT_LCTO_EXT: obrigatória no lançamento extemporâneo (IND_LCTO X) [REGRA_DT_LCTO_EXT_OBRIGATORIA]"},
        {"posting without history", "|I200|1|", "|I250|1.01||5000,00|D|||||", "HIST: a partida tem histórico ou código de histórico padronizado [REGRA_HISTORICO_OBRIGATORIO]"},
        {"result balance of a balance-sheet account", "|I350|", "|I355|1.01||1500,00|C|", "COD_CTA: a conta não é de resultado (I050 COD_NAT 04) [REGRA_CONTA_RESULTADO]"},
        {"order number twice in the income statement", "|J150|2|", "|J150|2|DRE4.02|D|2|DRE|Outras|||0,00|C|R||", "NU_ORDEM: número de ordem já informado nesta DRE [REGRA_NU_ORDEM_DUPLICADO]"},
        {"accountant without the CRC", "|J900|", "|J930|João Contador|52998224725|Contador|900|||||||N|", "IND_CRC: obrigatório para o contador [REGRA_OBRIGATORIO_CONTADOR]"},
        {"balance of an account twice in one period", "|I155|3.01||5000,00|C|0|0|", "|I155|1.01||5000,00|D|0|0|5000,00|D|", "COD_CTA: já informado numa linha anterior sob o mesmo I150 [REGRA_DUPLICIDADE_CONTA_SALDO_PERIODICO]"},
        {"same fact twice under one DLPA line", "|J215|", "|J215|F01|Outro|10,00|C|", "COD_HIST_FAT: já informado numa linha anterior sob o mesmo J210 [REGRA_DUPLICIDADE_HIST_FAT]", true},
        {"signatory twice with one qualification", "|J930|Maria", "|J930|Maria Diretora|11144477735|Diretor|203|||||||S|", "IDENT_CPF_CNPJ: já informado numa linha anterior [REGRA_IDENT_CPF_CNPJ_COD_ASSIN_DUPLICIDADE]"},
        {"closing count given wrong", "|J930|João", "|J990|3|", "QTD_LIN_J: a contagem é 16 [REGRA_QTD_LIN_BLOCOJ]"},
        {"part of a month without a special situation", "", "|0000|LECD|15012025|31122025|Livraria|11222333000181|SP||3550308|||1|1|0||0|0||N|N|0|0||", "DT_INI: sem situação especial o livro cobre meses inteiros, a partir do primeiro dia do mês [REGRA_PERIODO_MINIMO_ESCRITURACAO]"},
        {"branch book with a second 0020", "|0020|", "|0020|0|11222333000343|RJ||3304557|||", "IND_DEC: a escrituração de filial (IND_DEC 1) tem um só registro 0020 [REGRA_OCORRENCIA_0020_ARQ]", false,
         Antes(LivroG(), "|0007|", {"|0020|1|11222333000262|RJ||3304557|||"})},
        {"branch book consolidated", "|0001|", "|0020|1|11222333000262|RJ||3304557|||", "IND_DEC: o livro de filial (IND_DEC 1) não traz escrituração consolidada (0000 IND_ESC_CONS S) [REGRA_CONGLOMERADO_NA_MATRIZ]", false,
         LivroCom([](Abertura& a) { a.escCons = "S"; })},
        {"digital auxiliary book without its hash", "|I010|", "|I012|2|Razão Auxiliar|0||", "COD_HASH_AUX: obrigatório no livro R ou B com livro auxiliar digital (TIPO 0) [REGRA_CAMPO_COD_HASH_AUX_OBRIGATORIO]", false,
         Junta({BlocoZero(), BlocoI('R'), BlocoJ(), Fecho()})},
        {"paper auxiliary book with a NIRE", "|I010|", "|I012|2|Razão Auxiliar|1||", "TIPO: com NIRE (0000 IND_NIRE 1) o livro auxiliar é digital (0) [REGRA_VALIDA_TIPO_LIVRO_AUXILIAR]", false,
         Junta({BlocoZero(), BlocoI('R'), BlocoJ(), Fecho()})},
        {"second I012 of an auxiliary journal", "|I012|", "|I012|3|Razão Auxiliar de Fornecedores|0|" + Hash40 + "|", "I012: o livro de tipo A ou Z tem um só registro I012 [REGRA_OCORRENCIA_UNITARIA_I012]", false,
         Junta({BlocoZero(), Antes(Sem(BlocoI('A'), {"|I052|", "|I350|", "|I355|"}), "|I030|", Auxiliares), JSoTermos, So9})},
        {"opening term without any filing date", "|I010|", "|I030|TERMO DE ABERTURA|1|Livro||Livraria Ravel Ltda|35212345679|11222333000181||||31122025|", "DT_ARQ_CONV: sem a data de arquivamento dos atos constitutivos (DT_ARQ), informe a da conversão [REGRA_PREENCHE_DATA_I030]", true},
        {"opening term without the end of the financial year", "|I010|", "|I030|TERMO DE ABERTURA|1|Livro||Livraria Ravel Ltda|35212345679|11222333000181|10032010||||", "DT_EX_SOCIAL: campo obrigatório não preenchido [REGRA_OBRIGATORIA_DT_EX_SOCIAL]"},
        {"superior account not in the chart", "|I052||BP1.01|", "|I050|01012025|01|A|2|1.05|9|Outra|", "COD_CTA_SUP: conta superior ausente do plano de contas (um I050 anterior) [REGRA_CODIGO_CONTA_NIVEL_SUPERIOR_INVALIDO]"},
        {"analytic superior account", "|I052||BP1.01|", "|I050|01012025|01|A|3|1.01.01|1.01|Sub|", "COD_CTA_SUP: a conta superior não é sintética (I050 IND_CTA S) [REGRA_CONTA_NIVEL_SUPERIOR_NAO_SINTETICA]"},
        {"account level not below its superior's", "|I050|01012025|01|S|2|1.02|", "|I050|01012025|01|A|2|1.02.01|1.02|Banco X|", "NIVEL: o nível não é maior que o da conta superior (2) [REGRA_NIVEL_DE_CONTA_NIVEL_SUPERIOR_INVALIDO]", false,
         Antes(LivroG(), "|I050|01012025|03|S|", {"|I050|01012025|01|S|2|1.02|1|Bancos|"})},
        {"nature other than its superior's", "|I050|01012025|01|S|2|1.02|", "|I050|01012025|02|A|3|1.02.01|1.02|Banco X|", "COD_NAT: natureza diferente da da conta superior (01) [REGRA_NATUREZA_CONTA]", false,
         Antes(LivroG(), "|I050|01012025|03|S|", {"|I050|01012025|01|S|2|1.02|1|Bancos|"})},
        {"account changed after the book's year", "|I052||BP1.01|", "|I050|01012026|01|A|2|1.05|1|Outra|", "DT_ALT: ano depois do ano do fim do livro (0000 DT_FIN) [REGRA_ANO_ALT_MAIOR_ANO_FIN]", true},
        {"final balance that does not add up", "|I150|01022025|", "|I155|1.01||5000,00|D|100,00|0|5000,00|D|", "VL_SLD_FIN: o saldo final não é o inicial mais os débitos menos os créditos, com seus indicadores D e C [REGRA_VALIDACAO_SALDO_FINAL]"},
        {"final balance on the wrong side", "|I150|01022025|", "|I155|1.01||5000,00|D|0|0|5000,00|C|", "[REGRA_VALIDACAO_SALDO_FINAL]"},
        {"chart change balance after the first period", "|I155|1.01||5000,00|D|0|0|5000,00|D|", "|I157|1.1.01||5000,00|D|", "I157: só no período de saldos que começa com o livro (I150 DT_INI igual ao DT_INI do 0000) [REGRA_EXISTE_I157_PERIODO_POSTERIOR]"},
        {"entry of zero", "|I155|4.01|", "|I200|9|02012025|0,00|N||", "VL_LCTO: o valor do lançamento é diferente de zero [REGRA_OBRIG_NAO_MF_I200]"},
        {"late entry of an old date", "|I155|4.01|", "|I200|9|02012025|10,00|X|01011980|", "DT_LCTO_EXT: data de 01/01/1980 ou anterior [REGRA_DATA_ANTIGA]", true},
        {"late entry to a result account", "|I200|9|", "|I250|4.01||10,00|D|||x||", "COD_CTA: o lançamento extemporâneo (I200 IND_LCTO X) não movimenta conta de resultado (COD_NAT 04) [REGRA_LANC_EXT_CONTA_RESULTADO]", false,
         Antes(LivroG(), "|I200|2|", {"|I200|9|02012025|10,00|X|01012024|", "|I250|1.01||10,00|D|||x||", "|I250|3.01||10,00|C|||x||"})},
        {"statements over more than a year", "|J001|", "|J005|01012024|02012025|1||", "DT_FIN: as demonstrações cobrem mais de um ano [REGRA_PERIODO_SUP_UM_ANO]", true},
        {"statements of an old date", "|J001|", "|J005|01011980|31121980|1||", "DT_INI: data de 01/01/1980 ou anterior [REGRA_DATA_ANTIGA]", true},
        {"second level-1 line of the income statement", "|J150|2|", "|J150|3|DRE2|T|1||Outro|||0,00|C|R||", "NIVEL_AGL: a DRE tem uma só linha de nível 1 [REGRA_OCO_UNICA_NIVEL_1]"},
        {"DLPA line in a DMPL", "|J215|", "|J210|0|BP3.01|Capital Social|0,00|C|5000,00|C||", "IND_TIP: os J210 de um J005 são todos DLPA (0) ou todos DMPL (1) [REGRA_EXISTE_DLPA_OU_DMPL]"},
        {"second DLPA line", "|J210|0|", "|J210|0|BP3.02|Lucros Acumulados|0,00|C|1500,00|C||", "IND_TIP: uma só DLPA (IND_TIP 0) por J005 [REGRA_UNICO_DLPA]", true,
         Antes(Sem(LivroG(), {"|J210|", "|J215|"}), "|J800|", {"|J210|0|BP3.01|Capital Social|0,00|C|5000,00|C||"})},
        {"accountant qualified otherwise", "|J930|Maria", "|J930|João|52998224725|Diretor|900|1SP123456O0|joao@exemplo.com.br|1133334444|SP|SP/2025/000123|31122025|N|", "IDENT_QUALIF: a qualificação do código 900 é Contador ou Contabilista [REGRA_TABELA_ASSINANTE_DESC]"},
        {"accountant without the certificate", "|J930|Maria", "|J930|João Contador|52998224725|Contador|900|1SP123456O0|joao@exemplo.com.br|1133334444|SP|||N|", "NUM_SEQ_CRC: o contador informa o número e a validade da certidão de regularidade profissional [REGRA_ADVERTENCIA_CONTADOR]", true},
        {"certificate number out of its format", "|J930|Maria", "|J930|João Contador|52998224725|contador|900|1SP123456O0|joao@exemplo.com.br|1133334444|SP|SP-2025-123|31122025|N|", "NUM_SEQ_CRC: no formato UF/AAAA/NÚMERO (SP/2025/000123) [REGRA_VALIDA_FORMATO_SEQUENCIAL_CRC]", true},
        {"legal person signing with an accountant's data", "|J930|Maria", "|J930|Livraria Ravel Ltda|11222333000181|Pessoa Jurídica|001|1SP123456O0||||||N|", "IND_CRC: a pessoa jurídica (001) não informa dados de CRC [REGRA_AVISO_ASSIN_CNPJ]", true},
        {"verification term's accountant without the certificate", "|J930|João", "|J932|Pedro Auditor|11144477735|Contador|910|1SP654321O0|pedro@exemplo.com.br|1133335555|SP|||", "NUM_SEQ_CRC_T: o contador informa o número e a validade da certidão de regularidade profissional [REGRA_ADV_ASS_CONTADOR_TERMO]", true,
         LivroCom([](Abertura& a) { a.indFinEsc = "1"; a.hashSub = std::string(40, 'A'); })},
        {"verification term's accountant without the CRC", "|J930|João", "|J932|Pedro Auditor|11144477735|Contador|910||pedro@exemplo.com.br|1133335555|SP|SP/2025/000456|31122025|", "IND_CRC_T: obrigatório para o contador [REGRA_OBRIGATORIO_ASS_TERMO]", false,
         LivroCom([](Abertura& a) { a.indFinEsc = "1"; a.hashSub = std::string(40, 'A'); })},
        {"consolidated period ending before it starts", "|K001|", "|K030|01072025|30062025|", "DT_FIN: antes do início do período consolidado [REGRA_DATA_MAIOR_INICIAL_CONS]", false, LivroConsolidado()},
        {"consolidated period of more than a year", "|K001|", "|K030|01012024|31122025|", "DT_FIN: o período consolidado tem no máximo um ano [REGRA_PERIODO_CONS]", false, LivroConsolidado()},
        {"consolidated period ending other than the book", "|K001|", "|K030|01012025|30122025|", "DT_FIN: diferente do DT_FIN do registro 0000 [REGRA_IGUAL_DT_FIN_REG0000]", false, LivroConsolidado()},
        {"foreign company with a CNPJ", "|K030|", "|K100|00639|0002|11222334|Outra|50,0000|N|50,0000|01012025|31122025|", "CNPJ: empresa com CNPJ é do Brasil (COD_PAIS 01058) [REGRA_OBRIGATORIO_CNPJ_BRASIL]", false, LivroConsolidado()},
        {"share over 100", "|K030|", "|K100|01058|0002|11222334|Outra|100,0001|N|50,0000|01012025|31122025|", "PER_PART: percentual acima de 100 [REGRA_PERC_MENOR_IGUAL_100]", false, LivroConsolidado()},
        {"company starting after the consolidated period", "|K030|", "|K100|01058|0002|11222334|Outra|50,0000|N|50,0000|01022025|31122025|", "DATA_INI_EMP: diferente do início do período consolidado (K030 DT_INI) [REGRA_CONSOLIDADA_INICIO_DIFERENTE]", true, LivroConsolidado()},
        {"company ending before the consolidated period", "|K030|", "|K100|01058|0002|11222334|Outra|50,0000|N|50,0000|01012025|30112025|", "DATA_FIN_EMP: diferente do fim do período consolidado (K030 DT_FIN) [REGRA_CONSOLIDADA_FINAL_DIFERENTE]", false, LivroConsolidado()},
        {"company of an old year", "|K030|", "|K100|01058|0002|11222334|Outra|50,0000|N|50,0000|01012023|31122025|", "DATA_INI_EMP: ano diferente do ano do período consolidado (K030) e do anterior [REGRA_ANO_IGUAL_ANTERIOR_K030]", false, LivroConsolidado()},
        {"company ending before it starts", "|K030|", "|K100|01058|0002|11222334|Outra|50,0000|N|50,0000|01012025|31122024|", "DATA_FIN_EMP: antes do início da escrituração da empresa [REGRA_DATA_FIN_MAIOR_IGUAL]", false, LivroConsolidado()},
        {"corporate event of another year", "|K100|", "|K110|1|01012020|", "DT_EVENTO: ano diferente do ano do fim do período consolidado (K030), do anterior e do seguinte [REGRA_ANO_IGUAL_ANTERIOR_POSTERIOR_K030]", false, LivroConsolidado()},
        {"event of a company not listed", "|K110|", "|K115|0009|1|50,0000|", "EMP_COD_PART: empresa ausente dos registros K100 [REGRA_EXISTE_EMP_COD_K100]", false, LivroConsolidado("|K200|", {"|K110|1|01062025|"})},
        {"event share over 100", "|K110|", "|K115|0001|1|100,5000|", "PER_EVT: percentual acima de 100 [REGRA_PERC_MENOR_IGUAL_100]", false, LivroConsolidado("|K200|", {"|K110|1|01062025|"})},
        {"consolidated superior account not in the chart", "|K200|01|S|1|", "|K200|01|A|3|1.05|9|Outra|", "COD_CTA_SUP: conta superior ausente do plano de contas (um K200 anterior) [REGRA_CODIGO_CONTA_NIVEL_SUPERIOR_INVALIDO]", false, LivroConsolidado()},
        {"consolidated analytic account at level 2", "|K200|01|S|1|", "|K200|01|A|2|1.02|1|Bancos|", "NIVEL: a conta analítica patrimonial ou de resultado fica do nível 3 em diante [REGRA_ANALITICA_NIVEL_2]", true, LivroConsolidado()},
        {"mapping under a synthetic consolidated account", "|K200|01|S|2|", "|K210|0001|1.01|", "K210: só sob conta consolidada analítica (K200 IND_CTA A) [REGRA_CONTA_CONSOLIDADA_ANALITICA]", false, LivroConsolidado()},
        {"mapping of a company not listed", "|K200|01|A|3|", "|K210|0009|1.01|", "COD_EMP: empresa ausente dos registros K100 [REGRA_EXISTE_EMP_COD_K100]", false, LivroConsolidado()},
        {"consolidated balance of an account not in the chart", "|K210|", "|K300|1.09|6500,00|D|0,00|D|6500,00|D|", "COD_CTA: conta ausente do plano consolidado (K200) [REGRA_EXISTE_K200_ANALITICA]", false, LivroConsolidado()},
        {"consolidated value that does not add up", "|K210|", "|K300|1.01.01|6500,00|D|500,00|D|6500,00|D|", "VAL_CS: o valor consolidado não é o aglutinado menos as eliminações, com seus indicadores D e C [REGRA_CALCULO_VALOR_CONSOLIDADO]", false, LivroConsolidado()},
        {"elimination of a company not listed", "|K300|", "|K310|0009|500,00|D|", "EMP_COD_PARTE: empresa ausente dos registros K100 [REGRA_EXISTE_EMP_COD_K100]", false, LivroConsolidado()},
        {"counterpart of a company not listed", "|K310|", "|K315|0009|1.02|500,00|C|", "EMP_COD_CONTRA: empresa ausente dos registros K100 [REGRA_EXISTE_EMP_COD_K100]", false, LivroConsolidado("|K990|", {"|K310|0001|500,00|D|"})},
        {"counterpart of the same company", "|K310|", "|K315|0001|1.02|500,00|C|", "EMP_COD_CONTRA: a mesma empresa do K310 (EMP_COD_PARTE) [REGRA_EMP_COD_CONTRA_DIFERENTE_EMP_COD_PARTE]", true, LivroConsolidado("|K990|", {"|K310|0001|500,00|D|"})},
        {"counterpart in the same account", "|K310|", "|K315|0002|1.01.01|500,00|C|", "COD_CONTRA: a mesma conta do K300 (COD_CTA) [REGRA_COD_CTA_DIFERENTE_COD_CONTRA]", true,
         Antes(LivroConsolidado("|K990|", {"|K310|0001|500,00|D|"}), "|K200|", {"|K100|01058|0002|11222334|Filial|100,0000|N|100,0000|01012025|31122025|"})},
        {"counterpart of zero", "|K310|", "|K315|0002|1.02|0,00|C|", "VALOR: deve ser maior que zero [REGRA_MAIOR_QUE_ZERO]", false,
         Antes(LivroConsolidado("|K990|", {"|K310|0001|500,00|D|"}), "|K200|", {"|K100|01058|0002|11222334|Filial|100,0000|N|100,0000|01012025|31122025|"})},
        {"functional-currency initial balance without its indicator", "|I150|01022025|", "|I155|1.01||5000,00|D|0|0|5000,00|D|5000,00||0|0|5000,00|D|", "IND_DC_INI_MF: o indicador IND_DC_INI_MF vem com o saldo VL_SLD_INI_MF diferente de zero [REGRA_IND_DC_INI_MF_OBRIGATORIO]", false, LivroMF()},
        {"functional-currency final balance without its indicator", "|I150|01022025|", "|I155|1.01||5000,00|D|0|0|5000,00|D|5000,00|D|0|0|5000,00||", "IND_DC_FIN_MF: o indicador IND_DC_FIN_MF vem com o saldo VL_SLD_FIN_MF diferente de zero [REGRA_IND_DC_FIN_MF_OBRIGATORIO]", false, LivroMF()},
        {"functional-currency final balance that does not add up", "|I150|01022025|", "|I155|1.01||5000,00|D|0|0|5000,00|D|5000,00|D|0|0|4000,00|D|", "VL_SLD_FIN_MF: o saldo final em moeda funcional não é o inicial mais os débitos menos os créditos, com seus indicadores D e C [REGRA_VALIDACAO_SALDO_FINAL_MF]", false, LivroMF()},
        {"functional-currency values all zero", "|I150|01022025|", "|I155|1.01||5000,00|D|0|0|5000,00|D|0|D|0|0|0|D|", "VL_SLD_FIN_MF: os valores em moeda funcional são todos zero [REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO_MF]", false, LivroMF()},
        {"functional-currency initial balance other than the previous final", "|I150|01022025|", "|I155|1.01||5000,00|D|0|0|5000,00|D|4000,00|D|1000,00|0|5000,00|D|", "VL_SLD_INI_MF: o saldo inicial em moeda funcional não é o final do período anterior [REGRA_VALIDACAO_SALDO_INI_DIF_FIN_MF]", false, LivroMF()},
        {"initial balance other than the previous final", "|I150|01022025|", "|I155|1.01||4000,00|D|1000,00|0|5000,00|D|", "VL_SLD_INI: o saldo inicial não é o final do período anterior (I155 VL_SLD_FIN e IND_DC_FIN) [REGRA_VALIDACAO_SALDO_INI_DIF_FIN]"},
        {"initial balance of an account the previous period did not list", "|I150|01022025|", "|I155|3.02||100,00|C|0|0|100,00|C|", "[REGRA_VALIDACAO_SALDO_INI_DIF_FIN]"},
        {"chart change balance without its functional-currency indicator", "|I155|1.01||0,00|D|5000,00|", "|I157|1.1.01||0,00|D|0,00||", "IND_DC_INI_MF: o indicador IND_DC_INI_MF vem com o saldo VL_SLD_INI_MF [REGRA_IND_DC_INI_MF_OBRIGATORIO]", false, LivroMF()},
        {"entry of zero in the functional currency", "|I155|4.01|", "|I200|9|02012025|10,00|N||0,00|", "VL_LCTO_MF: o valor do lançamento em moeda funcional é diferente de zero [REGRA_OBRIG_MF_I200]", false, LivroMF()},
        {"functional-currency amount with a thousands separator", "|I155|4.01|", "|I200|9|02012025|1500,00|N||1.500,00|", "VL_LCTO_MF: valor: algarismos e, se houver, uma vírgula decimal (sem sinal nem separador de milhar) [REGRA_VALIDA_CAMPO_ADICIONAL_NUMERICO_MF]", false, LivroMF()},
        {"functional-currency amount over 19 digits", "|I155|4.01|", "|I200|9|02012025|1500,00|N||123456789012345678,00|", "VL_LCTO_MF: tem 20 caracteres; o máximo do campo é 19 [REGRA_TAMANHO_CAMPO_INVALIDO]", false, LivroMF()},
        {"subaccount ledger of the functional currency in a book without it", "|I010|", "|I030|TERMO DE ABERTURA|1|RAZAO_AUXILIAR_DAS_SUBCONTAS_MF||Livraria Ravel Ltda|35212345679|11222333000181|10032010||São Paulo|31122025|", "NAT_LIVR: sem moeda funcional (0000 IDENT_MF N) o razão auxiliar de subcontas é RAZAO_AUXILIAR_DAS_SUBCONTAS [REGRA_VALIDA_IDENT_MF_LIVRO_RAS]", true},
        {"aggregation code with and without a cost centre", "|I052||BP1.01|", "|I052|CC01|BP1.01|", "COD_CCUS: o código de aglutinação BP1.01 já veio sem centro de custos sob a mesma conta (I050) [REGRA_AGL_CCUS_VAZIO_PREENCHIDO]"},
        {"subaccounts of one account under two identifiers", "|I053|", "|I053|002|1.01.91|91|", "COD_IDT: as subcontas de uma conta usam o mesmo COD_IDT (001) [REGRA_COD_IDT_UNICO_POR_CONTA]", false,
         Antes(LivroG(), "|I050|01012025|03|S|", {"|I053|001|1.01.90|90|"})},
        {"third subaccount of initial adoption", "|I053|001|1.01.91|", "|I053|001|1.01.92|92|", "NAT_SUB_CNT: no máximo duas subcontas de natureza 90 a 93 por conta [REGRA_NAT_090_UNICA_POR_CONTA]", false,
         Antes(LivroG(), "|I050|01012025|03|S|", {"|I053|001|1.01.90|90|", "|I053|001|1.01.91|91|"})},
        {"liabilities line aggregating an asset", "|J100|BP3|", "|J100|BP1.01|D|2|BP3|P|Caixa|0,00|C|6500,00|C||", "COD_AGL: o código aglutina conta de natureza 01 (I050 COD_NAT), fora do grupo da linha (02,03) [REGRA_OBRIGATORIO_I052_MESMO_GRUPO]"},
        {"income statement line aggregating an asset", "|J150|1|", "|J150|3|BP1.01|D|2|DRE|Caixa|||1500,00|C|R||", "COD_AGL: o código aglutina conta de natureza 01 (I050 COD_NAT), fora do grupo da linha (04) [REGRA_OBRIGATORIO_I052_MESMO_GRUPO]"},
        {"equity statement line aggregating an asset", "|J150|2|", "|J210|1|BP1.01|Caixa|0,00|D|6500,00|D||", "COD_AGL: o código aglutina conta de natureza 01 (I050 COD_NAT), fora do grupo da linha (03) [REGRA_EXISTE_AGL_J210_MESMO_GRUPO]"},
        {"verification term holding a record mark", "|J800|", "|J801|010|Termo|001||{\\rtf1 Termo do J900 anterior.}|J801FIM|", "ARQ_RTF: o documento contém a marca de registro J900 [REGRA_REGISTRO_NAO_DEVE_EXISTIR_NORTF]", false,
         LivroCom([](Abertura& a) { a.indFinEsc = "1"; a.hashSub = std::string(40, 'A'); })},
        {"negative share", "|K030|", "|K100|01058|0002|11222334|Outra|-50,0000|N|50,0000|01012025|31122025|", "PER_PART: valor: algarismos e, se houver, uma vírgula decimal (sem sinal nem separador de milhar) [REGRA_MAIOR_IGUAL_ZERO]", false, LivroConsolidado()},
        {"auxiliary ledger line with a field too many", "|I510|VALOR|", "|I550|1.01|1500,00|x|", "I550: a linha tem 3 campos depois de REG; o registro I550 tem 2: |REG|CONTA|VALOR| [REGRA_NUM_CAMPOS_RELATORIO]", false, LivroZ()},
        {"auxiliary ledger value not of its kind", "|I510|VALOR|", "|I550|1.01|15,001|", "VALOR: mais casas decimais que as 2 do campo [REGRA_TIPO_CAMPO_RAZAO_AUXILIAR]", false, LivroZ()},
        {"auxiliary ledger line all empty", "|I510|VALOR|", "|I550|||", "I550: nenhum dos campos que os I510 declaram vem preenchido [REGRA_TODOS_CAMPOS_VAZIOS]", true, LivroZ()},
        {"subaccount ledger field out of its order", "|I500|", "|I510|COD_SUB_CNT|Subconta|C|20||20|", "NM_CAMPO: o razão auxiliar de subcontas declara 26 campos, na ordem do leiaute; este é o NAT_SUB_CNT [REGRA_RAS_REGISTRO_INVALIDO]", false, LivroRas()},
        {"subaccount ledger field twice", "|I510|NAT_SUB_CNT|", "|I510|NAT_SUB_CNT|Natureza|C|2||2|", "NM_CAMPO: campo do razão auxiliar de subcontas já declarado [REGRA_RAS_REGISTRO_DUPLICADO]", false, LivroRas()},
        {"subaccount ledger nature not in the table", "|I510|IND_ADOC_INI|", I550(1, "99"), "NAT_SUB_CNT: natureza de subconta fora da tabela (", false, LivroRas()},
        {"subaccount not of I015", "|I510|IND_ADOC_INI|", I550(2, "1.01.01.09"), "COD_SUB_CNT: subconta ausente dos registros I015 [REGRA_VALIDA_RAS_SUBCONTA_I550_I015]", false, LivroRas()},
        {"investee CNPJ check digit", "|I510|IND_ADOC_INI|", I550(4, "11222333000182"), "CNPJ_INVTD: CNPJ inválido [REGRA_VALIDA_RAS_CNPJ_I550_I015]", false, LivroRas()},
        {"investee is the book's company", "|I510|IND_ADOC_INI|", I550(4, "11222333000181"), "CNPJ_INVTD: igual ao CNPJ do registro 0000 [REGRA_RAS_CNPJ_DIFERENTE_DECLARANTE]", false, LivroRas()},
        {"subaccount ledger date that does not exist", "|I510|IND_ADOC_INI|", I550(9, "31022019"), "DATA_RECT_INI: data inexistente ou fora do formato DDMMAAAA [REGRA_RAS_DATA_VALIDA_I550]", false, LivroRas()},
        {"subaccount ledger entry before the book", "|I510|IND_ADOC_INI|", I550(22, "15012024"), "DATA_LCTO: data fora do período do livro (0000 DT_INI a DT_FIN) [REGRA_RAS_LIMITE_DATA]", true, LivroRas()},
        {"subaccount final balance that does not add up", "|I510|IND_ADOC_INI|", I550(20, "9000,00"), "SLD_SCNT_FIN: o saldo final da subconta não é o inicial mais os débitos menos os créditos, com seus indicadores D e C [REGRA_RAS_VALIDA_SALDO_FINAL_SUBCONTA]", false, LivroRas()},
        {"initial adoption in another nature", "|I510|IND_ADOC_INI|", I550(26, "1"), "NAT_SUB_CNT: o item de adoção inicial (IND_ADOC_INI 1) usa subconta de natureza 90 a 95 [REGRA_RAS_COD_VALIDOS_ADOC_INIC]", false, LivroRas()},
        {"subaccount ledger field left empty", "|I510|IND_ADOC_INI|", I550(7, ""), "IDENT_ITEM: campo obrigatório do razão auxiliar de subcontas [REGRA_RAS_CAMPOS_OBRIGATORIOS]", false, LivroRas()},
        {"subaccount ledger indicator other than D or C", "|I510|IND_ADOC_INI|", I550(11, "X"), "IND_SLD_ITEM_INI: D ou C [REGRA_RAS_VALIDA_IND_DC]", false, LivroRas()},
        {"initial adoption flag other than 1 or 2", "|I510|IND_ADOC_INI|", I550(26, "3"), "IND_ADOC_INI: 1 (sim) ou 2 (não) [REGRA_RAS_VALIDA_IND_ADOC_INI]", false, LivroRas()},
        {"subaccount ledger line of zeros", "|I510|IND_ADOC_INI|", "|I550|70|1.01.01.01|||AA|1|MATRC AA|Terreno Rua AA|01042019|100000,00|D|0|D|100000,00|D|0|D|0|0|0|D|15012025|AV700|0|D|2|", "I550: os saldos, débitos, créditos e o valor do lançamento são todos zero [REGRA_RAS_SALDOS_DIFERENTES_ZERO]", false, LivroRas()},
        {"auditor person without the CVM registration", "|J930|João", "|J935|52998224725|José Auditor||", "COD_CVM_AUDITOR: obrigatório para o auditor pessoa física (CPF) [REGRA_COD_CVM_AUD_OBRIGATORIO]", false,
         LivroCom([](Abertura& a) { a.grandePorte = "1"; })},
    };
    return casos;
}

// The rules of regras.tsv that the library applies, as "record|rule" ("GERAL|..." for the
// file-wide ones).
const std::set<std::string>& RegrasDaBiblioteca() {
    // The file is read on the first call and kept for the rest of the process. If it cannot be
    // opened the loop reads nothing and the set is empty, which the test below refuses to accept
    // before it uses the set.
    static const std::set<std::string> regras = [] {
        std::set<std::string> r;
        std::ifstream f(RAVELBOOK_LEIAUTES "/9/regras.tsv");
        std::string l;
        while (std::getline(f, l)) {
            if (l.empty() || l[0] == '#') continue;
            std::vector<std::string> c;
            // Cuts the line at its tabs and keeps empty columns. The check for a missing tab must
            // come before the step: npos + 1 is 0 and would start the line over without end. For
            // the last column the length is larger than what remains, and substr stops at the end
            // of the text.
            for (size_t p = 0;; p = l.find('\t', p) + 1) {
                c.push_back(l.substr(p, l.find('\t', p) - p));
                if (l.find('\t', p) == std::string::npos) break;
            }
            // Column five says who applies the rule; shorter rows are skipped by the size check.
            // The record and the rule's name are joined with "|" to make one key, because one rule
            // can hold for several records.
            if (c.size() > 4 && c[4] == "biblioteca") r.insert(c[0] + "|" + c[1]);
        }
        return r;
    }();
    return regras;
}

// The parameter is the row's index and not the row, so GoogleTest handles a plain number and the
// row is fetched inside the test. Each row gets its own test, with a run of its own.
class LinhasRuins9 : public Leiaute9, public ::testing::WithParamInterface<size_t> {};

TEST_P(LinhasRuins9, GetTheirRejectionOrObservation) {
    const LinhaRuim& c = LinhasRuins()[GetParam()];
    // With an empty `depois` the bad line is the first of the run, which is how the bad 0000 lines
    // are tried.
    if (!c.depois.empty()) {
        const std::vector<std::string> livro = c.livro.empty() ? LivroG() : c.livro;
        size_t i = 0;
        // Sends what comes before the first line that starts with `depois` and stops on that line.
        // These lines must pass, or the bad line would be refused for some earlier reason and not
        // for its own.
        for (; i < livro.size() && !livro[i].starts_with(c.depois); ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i];
        // Without this a prefix that matches no line would make the next statement read past the
        // end of the book.
        ASSERT_LT(i, livro.size()) << c.depois;
        ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i] << ErrosDoRegistro();
    }
    // Both files are read just before the bad line goes in. SPED.txt is compared whole with its
    // earlier text, and the length of erro.txt marks where the new block starts, as earlier lines
    // of the book may have left blocks of their own.
    const std::string antes = Sped(), erroAntes = Erro();
    const int32_t r = RegistroLinha(c.linha.c_str());
    const std::string erros = ErrosDoRegistro(), obs = ObservacoesDoRegistro();
    if (c.aviso) {
        EXPECT_EQ(r, 0) << erros;
        EXPECT_NE(obs.find(c.trecho), std::string::npos) << obs;
        // An observation does not hold the line back: it is written exactly as sent, followed by
        // the line end.
        EXPECT_EQ(Sped(), antes + c.linha + "\r\n");
    } else {
        EXPECT_EQ(r, -1);
        EXPECT_NE(erros.find(c.trecho), std::string::npos) << erros;
        EXPECT_EQ(Sped(), antes);
    }
    // erro.txt has the block: the header, an echo line per field, the reasons as the host
    // reads them.
    const std::string bloco = Erro().substr(erroAntes.size());
    // The four characters after the first separator are the record's code: "|I250|1.01|" gives
    // I250. This works as well for lines that are malformed further on, like "|0007|00".
    EXPECT_TRUE(bloco.starts_with("\r\n REGISTRO " + c.linha.substr(1, 4) + "\r\n")) << bloco;
    // A line can break more than one rule, and each reason must appear on a line of its own in the
    // block, with the same words the host gets from the library.
    for (const std::string& item : LinhasDe(c.aviso ? obs : erros))
        EXPECT_NE(bloco.find("\t  " + item + "\r\n"), std::string::npos) << bloco;
    // Every rule the line broke is one that regras.tsv gives the library, for its record or the
    // whole file (an I052 answers for its account's REGRA_AGL_CCUS_VAZIO_PREENCHIDO).
    ASSERT_FALSE(RegrasDaBiblioteca().empty());
    const std::string registro = c.linha.substr(1, 4);
    // Takes the names out of the square brackets: "[REGRA_VALIDA_CNPJ]" on a participant line
    // gives the key "0150|REGRA_VALIDA_CNPJ", or "GERAL|REGRA_VALIDA_CNPJ" for a rule of the whole
    // file.
    const std::regex regra(R"(\[(REGRA_[A-Z0-9_]+)\])");
    // The joined text needs a name of its own, because the regex iterators point into it for as
    // long as the loop runs.
    const std::string todas = erros + obs;
    for (auto m = std::sregex_iterator(todas.begin(), todas.end(), regra); m != std::sregex_iterator(); ++m) {
        const std::string nome = (*m)[1];
        EXPECT_TRUE(RegrasDaBiblioteca().contains(registro + "|" + nome) || RegrasDaBiblioteca().contains("GERAL|" + nome) ||
                    (registro == "I052" && RegrasDaBiblioteca().contains("I050|" + nome)))
            << registro << " " << nome;
    }
}

// The index goes into the name together with the label. GoogleTest needs names that are unique and
// made of letters, digits and underscores, and the labels have spaces and could repeat. A row
// added in the middle shifts the indexes after it.
INSTANTIATE_TEST_SUITE_P(Todas, LinhasRuins9, ::testing::Range(size_t{0}, LinhasRuins().size()),
                         [](const auto& info) { return teste::NomeDoCaso(LinhasRuins()[info.param].regra, info.param); });

TEST_F(Leiaute9, TheErrorBlockEchoesEachFieldAsReceived) {
    ASSERT_EQ(RegistroLinha(Linha0000().c_str()), 0);
    ASSERT_EQ(RegistroLinha("|0001|0|"), 0);
    // A carriage return in the first field. In the echo it shows as a space, "0 7|", since the
    // byte itself would break the line in erro.txt; the reason still names it as 0x0D in position
    // 2, counted from 1 within the field. The good second field is echoed as well.
    EXPECT_EQ(RegistroLinha("|0007|0\r7|X|"), -1);
    EXPECT_EQ(Erro(), Linhas({"", " REGISTRO 0007", "\tCOD_ENT_REF\t0 7|", "\tCOD_INSCR\tX|", "",
                              "\tErro(s) do Registro:",
                              "\t  COD_ENT_REF: caractere não permitido (byte 0x0D) na posição 2: o arquivo é texto "
                              "ISO 8859-1, sem caracteres de controle [REGRA_CAMPO_INVALIDO]"}));
}

TEST_F(Leiaute9, AConsolidatedBookOfDecemberMustHoldItsPeriod) {
    std::vector<std::string> livro = LivroConsolidado();
    // K210 must go together with K100: it names company 0001, and without the K100 it would be
    // rejected for that and hide what is tested. K001, the accounts and their balance stay, so the
    // block is there but has no period.
    std::erase_if(livro, [](const std::string& l) { return l.starts_with("|K030|") || l.starts_with("|K100|") || l.starts_with("|K210|"); });
    Envia(livro);
    EXPECT_NE(std::string(ErrosDoRegistro()).find("K030: período consolidado obrigatório na escrituração consolidada de dezembro [REGRA_OBRIGATORIO_K030]"),
              std::string::npos) << ErrosDoRegistro();
}

TEST_F(Leiaute9, AChildOfARejectedParentIsRejected) {
    const std::vector<std::string> livro = LivroG();
    size_t i = 0;
    for (; !livro[i].starts_with("|I200|"); ++i) ASSERT_EQ(RegistroLinha(livro[i].c_str()), 0) << livro[i];
    // The date lies in 2030, outside the book of 2025, so the entry is rejected. Its first detail
    // line, good in itself, is sent next.
    EXPECT_EQ(RegistroLinha("|I200|1|02012030|5000,00|N||"), -1);
    EXPECT_EQ(RegistroLinha(livro[i + 1].c_str()), -1);
    // The detail must not attach itself to some earlier accepted record. The library remembers
    // that the last I200 was refused, and the message names that parent, so the host looks for the
    // cause there and not in the I250.
    EXPECT_NE(std::string(ErrosDoRegistro()).find("I250: registro pai I200 rejeitado [REGRA_HIERARQUIA_ARQUIVO]"),
              std::string::npos) << ErrosDoRegistro();
}

TEST_F(Leiaute9, NullAndHugeLinesGetAClearRejection) {
    // A null pointer is treated as a badly formed line: it returns -1 with a reason instead of
    // being read.
    EXPECT_EQ(RegistroLinha(nullptr), -1);
    EXPECT_NE(std::string(ErrosDoRegistro()).find("[REGRA_ESTRUTURA_INVALIDA]"), std::string::npos);
    std::string muitos = "|0000";
    // The 5000 separators after the code make 4999 empty fields. A 0000 is the right first record,
    // so what is refused here is the number of fields, with its own message.
    for (int i = 0; i < 5000; ++i) muitos += "|";
    EXPECT_EQ(RegistroLinha(muitos.c_str()), -1);
    EXPECT_NE(std::string(ErrosDoRegistro()).find("a linha tem campos demais"), std::string::npos);
    // Neither call may write: the file still reads as empty, with no piece of the long line in it.
    EXPECT_EQ(Sped(), "");
}

}  // namespace
