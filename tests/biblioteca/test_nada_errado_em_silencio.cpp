// Host mistakes or situations that must never leave a wrong book behind a result of 0, nor
// refuse a right one: an amount written with a decimal point or not readable as one, the
// children of a rejected record, a relationship that has not ended yet, and a participant
// abroad.
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::Linhas;
using teste::Chamada;

// The prefixes are globals with run-time construction, and the case tables below concatenate them.
// Globals of one source file are initialized in the order they are defined, so the prefixes must
// stay above the tables. This one is completed by the parent's code, as in "-P   Registro pai
// rejeitado: I200".
const std::string ErroPai = "-P   Registro pai rejeitado: ";
const std::string ErroPonto = "-V   Valor com ponto decimal (use vírgula): ";
// For an empty or null amount nothing follows the prefix, so the expected error is this text
// alone, trailing blank included.
const std::string ErroInvalido = "-V   Valor inválido: ";

// The tests on this fixture call records without opening a run first, and SPED.txt starts out
// empty. That is why so many of them pass "" as the earlier content.
class Regras : public teste::AmbienteAberto {
protected:
    // The call is rejected with exactly these errors and leaves SPED.txt as it was.
    void Rejeita(int32_t resultado, const std::vector<std::string>& erros, const std::string& antes) {
        // The record call is itself an argument, so it has already run when this body starts. A
        // test that expects earlier lines must read them in a statement of its own before the
        // call, since the arguments of one call have no fixed order of evaluation.
        EXPECT_EQ(resultado, -1);
        // The whole list is compared, so an additional error or a different order fails as well as
        // a missing one.
        EXPECT_EQ(UltimosErros(), erros);
        EXPECT_EQ(Sped(), antes);
    }
};

// ---- Amounts that cannot be written as received ---------------------------------------

// Accepted amounts and what the posting's line holds for them.
struct CasoAceito {
    const char* valor;
    const char* escrito;
};
// Points that group three digits are dropped and the comma stays: "1.234.567,89" gives
// "1234567,89", and "1.250" is 1250, not one and a quarter. A minus sign is dropped too, as are
// letters before or after the digits ("12a" gives "12"). Blanks and line breaks may even stand
// between digits: "1 2,3" gives "12,3".
const CasoAceito CasosAceitos[] = {
    {"1.234,56", "1234,56"},    {"1.234", "1234"},          {"1.234.567", "1234567"},
    {"1234.567", "1234567"},    {"5000,00", "5000,00"},     {"-5000,00", "5000,00"},
    {"5000", "5000"},           {"5000.", "5000"},          {"5.000.00x", "500000"},
    {"R$ 0,01", "0,01"},        {"1.234.567,89", "1234567,89"}, {"1.250", "1250"},
    {"-12,50", "12,50"},        {"12a", "12"},              {"a12", "12"},
    {"12,34 D", "12,34"},       {"0,5", "0,5"},             {"1,", "1,"},
    {",5", ",5"},               {"1 2,3", "12,3"},          {"1\r\n2", "12"},
};

// gtest finds PrintTo through the namespace of the argument's type, so it has to stay in the same
// namespace as the struct.
void PrintTo(const CasoAceito& c, std::ostream* os) { *os << '"' << c.valor << '"'; }

// The fixture already brings in gtest's Test class, so the parameter comes from
// WithParamInterface. TestWithParam would add a second Test base.
class ValorAceito : public Regras, public ::testing::WithParamInterface<CasoAceito> {};

TEST_P(ValorAceito, PostingAmount) {
    const CasoAceito& c = GetParam();
    // The point in "NF 1.50" is deliberate: this field is text, and the expected line shows it
    // unchanged while the amount beside it is cleaned.
    EXPECT_EQ(RegistroI250("1.01", "", c.valor, "D", "NF 1.50", "", "", ""), 0);
    EXPECT_EQ(Sped(), Linhas({"|I250|1.01||" + std::string(c.escrito) + "|D|NF 1.50||||"}));
}

// Cases are named by index because gtest test names take letters, digits and underscores, and
// these values hold points, commas and blanks. Case 0 is "1.234,56".
INSTANTIATE_TEST_SUITE_P(Valores, ValorAceito, ::testing::ValuesIn(CasosAceitos),
                         [](const auto& info) { return std::to_string(info.index); });

// Refused amounts and their one error, the value as received (its bytes below 0x20 shown
// as blanks). A value that also breaks another rule gets the decimal-point message only.
struct CasoRecusado {
    const char* valor;  // null: the null pointer
    std::string erro;
};
// One or two digits after the last point make it a decimal point, even with blanks behind them:
// "1,234.56" and "5000.00 ". With three digits the point is grouping, so "1,234.567" fails for its
// decimals instead. The other refusals have no digit, more than one comma, more than two decimals,
// or a letter between digits: "12,3a4" is refused where "12a" is accepted.
const CasoRecusado CasosRecusados[] = {
    {"5000.00", ErroPonto + "5000.00"},     {"1234.5", ErroPonto + "1234.5"},
    {"1,234.56", ErroPonto + "1,234.56"},   {"1.234.56", ErroPonto + "1.234.56"},
    {"-5000.00", ErroPonto + "-5000.00"},   {"5000.00 ", ErroPonto + "5000.00 "},
    {".5", ErroPonto + ".5"},               {"5000.00\t ", ErroPonto + "5000.00  "},
    {"1e3.50", ErroPonto + "1e3.50"},       {"12,345.6", ErroPonto + "12,345.6"},
    {"1e3", ErroInvalido + "1e3"},          {"1E3", ErroInvalido + "1E3"},
    {"1 x 2", ErroInvalido + "1 x 2"},      {"12,3a4", ErroInvalido + "12,3a4"},
    {"abc", ErroInvalido + "abc"},          {"", ErroInvalido},
    {nullptr, ErroInvalido},                {"   ", ErroInvalido + "   "},
    {"R$", ErroInvalido + "R$"},            {",", ErroInvalido + ","},
    {"12,345", ErroInvalido + "12,345"},    {"0,001", ErroInvalido + "0,001"},
    {"1,2,3", ErroInvalido + "1,2,3"},      {"1,,0", ErroInvalido + "1,,0"},
    {"1,234.567", ErroInvalido + "1,234.567"}, {"1,2 3 4", ErroInvalido + "1,2 3 4"},
    {"1\r\nx2", ErroInvalido + "1  x2"},
};

// Streaming a null char pointer is undefined behaviour, so the null case needs a text of its own.
void PrintTo(const CasoRecusado& c, std::ostream* os) { *os << '"' << (c.valor ? c.valor : "null") << '"'; }

class ValorRecusado : public Regras, public ::testing::WithParamInterface<CasoRecusado> {};

TEST_P(ValorRecusado, PostingAmount) {
    const CasoRecusado& c = GetParam();
    Rejeita(RegistroI250("1.01", "", c.valor, "D", "NF 1.50", "", "", ""), {c.erro}, "");
    // The text returned to the host must match to the last byte: the blank that ends "5000.00 " is
    // still there before the CR LF.
    EXPECT_EQ(ErrosDoRegistro(), c.erro + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Valores, ValorRecusado, ::testing::ValuesIn(CasosRecusados),
                         [](const auto& info) { return std::to_string(info.index); });

// Every amount field of the layout, and only those: each refused field gives its own error.
struct CasoPonto {
    // Used for the case's name and printout; nothing compares it with the record that chamada
    // calls.
    const char* codigo;
    // The call is stored, not made, so that it runs inside the test's open run and not while the
    // table is being built.
    Chamada chamada;
    std::vector<std::string> erros;
};
// gtest prints a case by this, not by its bytes (padding included).
void PrintTo(const CasoPonto& c, std::ostream* os) { *os << c.codigo; }
// I155 has four amounts, and one bad field does not hide the next: four bad ones give four errors
// in field order. In the second case three amounts are good, so "3.5" alone is reported.
const CasoPonto CasosPonto[] = {
    {"I155", [] { return RegistroI155("1", "", "1.00", "D", "2.00", "3.00", "4.00", "D"); },
     {ErroPonto + "1.00", ErroPonto + "2.00", ErroPonto + "3.00", ErroPonto + "4.00"}},
    {"I155", [] { return RegistroI155("1", "", "0,00", "D", "0,00", "3.5", "0,00", "D"); }, {ErroPonto + "3.5"}},
    {"I200", [] { return RegistroI200("1", "15/01/2008", "10.50", "N"); }, {ErroPonto + "10.50"}},
    {"I250", [] { return RegistroI250("1", "", "10.50", "D", "", "", "", ""); }, {ErroPonto + "10.50"}},
    {"I310", [] { return RegistroI310("1", "", "1.10", "2.20"); }, {ErroPonto + "1.10", ErroPonto + "2.20"}},
    {"I355", [] { return RegistroI355("3", "", "7.70", "C"); }, {ErroPonto + "7.70"}},
    {"J100", [] { return RegistroJ100("1", "1", "1", "ATIVO", "8.80", "D"); }, {ErroPonto + "8.80"}},
    {"J150", [] { return RegistroJ150("3", "1", "RECEITA", "9.90", "R"); }, {ErroPonto + "9.90"}},
    {"I155", [] { return RegistroI155("1", "", "1e3", "D", "abc", "", "12,345", "D"); },
     {ErroInvalido + "1e3", ErroInvalido + "abc", ErroInvalido, ErroInvalido + "12,345"}},
    {"I200", [] { return RegistroI200("1", "15/01/2008", "", "N"); }, {ErroInvalido}},
    {"I250", [] { return RegistroI250("1", "", "x", "D", "", "", "", ""); }, {ErroInvalido + "x"}},
    {"I310", [] { return RegistroI310("1", "", "1,2,3", "1,234"); }, {ErroInvalido + "1,2,3", ErroInvalido + "1,234"}},
    {"I355", [] { return RegistroI355("3", "", nullptr, "C"); }, {ErroInvalido}},
    {"J100", [] { return RegistroJ100("1", "1", "1", "ATIVO", "8e8", "D"); }, {ErroInvalido + "8e8"}},
    {"J150", [] { return RegistroJ150("3", "1", "RECEITA", "-", "R"); }, {ErroInvalido + "-"}},
};

class RegrasPonto : public Regras, public ::testing::WithParamInterface<CasoPonto> {};

TEST_P(RegrasPonto, EachAmountFieldGivesItsOwnError) {
    Rejeita(GetParam().chamada(), GetParam().erros, "");
}

// The index is part of the name because codes repeat in the table (I155 has three cases) and gtest
// requires unique names.
INSTANTIATE_TEST_SUITE_P(Valores, RegrasPonto, ::testing::ValuesIn(CasosPonto),
                         [](const auto& info) { return teste::NomeDoCaso(info.param.codigo, info.index); });

// Numeric fields that are not amounts, identifiers and dates keep their cleaning.
TEST_F(Regras, OtherNumericFieldsKeepTheirCleaning) {
    // Three treatments in one line: the code "1.01" keeps its point, the number "1.5" loses it and
    // becomes 15, and the amount "8,80" keeps its comma.
    EXPECT_EQ(RegistroJ100("1.01", "1.5", "1", "ATIVO", "8,80", "D"), 0);
    // "10.50" is a plain number here and becomes 1050 with no error. The date and the registration
    // number lose their separators, and the library supplies TERMO DE ABERTURA itself.
    EXPECT_EQ(RegistroI030("1", "Diário", "10.50", "Empresa", "", "11.222.333/0001-81", "01/03/2000", "", "Rio"), 0);
    EXPECT_EQ(Sped(), Linhas({"|J100|1.01|15|1|ATIVO|8,80|D|",
                              "|I030|TERMO DE ABERTURA|1|Diário|1050|Empresa||11222333000181|01032000||Rio|"}));
}

// The amount errors come after the record's single-occurrence and parent errors and
// before its own tests, in field order.
TEST_F(Regras, AmountErrorsComeBeforeTheRecordsOwnTests) {
    // The bad indicator "x" is passed between the two bad amounts, yet its error comes after both:
    // the amounts are checked as a group before the record's own tests.
    Rejeita(RegistroI155("1", "", "1.00", "x", "0,00", "0,00", "2.00", "y"),
            {ErroPonto + "1.00", ErroPonto + "2.00",
             "-2   Indicador da Situação do Saldo Inicial Inválido : x|",
             "-3   Indicador da Situação do Saldo Final Inválido : y|"}, "");
    // Both kinds of amount error share one sequence by field: invalid, decimal point, invalid.
    // They are not grouped by kind.
    Rejeita(RegistroI155("1", "", "1,001", "D", "1.00", "0,00", "", "y"),
            {ErroInvalido + "1,001", ErroPonto + "1.00", ErroInvalido,
             "-3   Indicador da Situação do Saldo Final Inválido : y|"}, "");
    // 31 February gets the entry rejected, which sets up the posting below to fail at three stages
    // at once: parent, amount and own test.
    ASSERT_EQ(RegistroI200("1", "31/02/2008", "1,00", "N"), -1);
    Rejeita(RegistroI250("1", "", "1.00", "X", "", "", "", ""),
            {ErroPai + "I200", ErroPonto + "1.00", "-2   Indicador da Natureza da Partida Inválido : X|"}, "");
}

// No fixture and no run are needed here. The cleaner alone turns 5000.00 into 500000, a hundred
// times the amount, so the amount fields cannot rely on it to notice a decimal point.
TEST(Limpadores, NumericCleanerStillDropsEveryPoint) {
    char* r = nullptr;
    RemoveNumInvalid(&r, "5000.00");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r), "500000");
    // The returned text is the caller's to release, and it goes back through the library's own
    // function.
    LiberaTexto(r);
}

// ---- Children of a rejected record -----------------------------------------------------

TEST_F(Regras, PostingsOfARejectedEntryAreRefused) {
    // A good entry and posting come first, so that a posting wrongly accepted later would show up
    // as an extra line under entry 1.
    ASSERT_EQ(RegistroI200("1", "15/01/2008", "100,00", "N"), 0);
    ASSERT_EQ(RegistroI250("1.01", "", "100,00", "D", "", "", "", ""), 0);
    const std::string antes = Sped();
    EXPECT_EQ(RegistroI200("2", "31/02/2008", "50,00", "N"), -1);
    Rejeita(RegistroI250("1.01", "", "50,00", "D", "", "", "", ""), {ErroPai + "I200"}, antes);
    // A second refusal shows that the first did not clear the parent's rejected state. It lasts
    // until an I200 is written.
    Rejeita(RegistroI250("3.01", "", "50,00", "C", "", "", "", ""), {ErroPai + "I200"}, antes);
    EXPECT_EQ(RegistroI200("3", "16/01/2008", "70,00", "N"), 0);
    EXPECT_EQ(RegistroI250("1.01", "", "70,00", "D", "", "", "", ""), 0);
    EXPECT_EQ(Sped(), antes + Linhas({"|I200|3|16012008|70,00|N|", "|I250|1.01||70,00|D|||||"}));

    // The refused posting ran its whole pipeline: echo lines in erro.txt, counted as rejected.
    const std::string erro = Erro();
    EXPECT_NE(erro.find(Linhas({"", " REGISTRO I250"})), std::string::npos);
    // The account 3.01 is used by the second refused posting and nowhere else in this test, so
    // this echo can only come from a refused record.
    EXPECT_NE(erro.find("\t3.01 -> 3.01|\r\n"), std::string::npos);
    Finaliza_SPED();
    // Two postings written (entries 1 and 3) and two refused give 2 OK, 0 observations, 2 errors,
    // 50,00% and 4 in total.
    EXPECT_NE(Log().find("Registro I250\t2\t0\t2\t50,00%\t4\r\n"), std::string::npos) << Log();
}

TEST_F(Regras, BalancesOfARejectedPeriodAreRefused) {
    ASSERT_EQ(RegistroI150("", "31/01/2008"), -1);
    Rejeita(RegistroI151("MIIB"), {ErroPai + "I150"}, "");
    Rejeita(RegistroI155("1.01", "", "0,00", "D", "1,00", "0,00", "1,00", "D"), {ErroPai + "I150"}, "");
    ASSERT_EQ(RegistroI150("01/01/2008", "31/01/2008"), 0);
    EXPECT_EQ(RegistroI155("1.01", "", "0,00", "D", "1,00", "0,00", "1,00", "D"), 0);
}

// Each pair of the rule: the child is written while its parent type was never called,
// refused after a rejected parent, written again once a parent is written.
struct Par {
    // The code expected at the end of the refusal message, so it must name the record that
    // paiRejeitado calls.
    const char* pai;
    Chamada paiRejeitado, paiEscrito, filho;
};
void PrintTo(const Par& c, std::ostream* os) { *os << c.pai; }
// A parent with several children has one row for each of them, as J005 has for J100, J150 and
// J800. The rejected call differs from the written one by an empty name or date or a bad
// indicator, so the parent fails for its own data.
const Par Pares[] = {
    {"0150", [] { return Registro0150("P", "", "01058", "", "", "", "SP", "", "", "3550308", "", ""); },
     [] { return Registro0150("P", "Nome", "01058", "", "", "", "SP", "", "", "3550308", "", ""); },
     [] { return Registro0180("03", "01/01/2008", "31/12/2008"); }},
    {"I012", [] { return RegistroI012("1", "Razão", "5", ""); }, [] { return RegistroI012("1", "Razão", "0", ""); },
     [] { return RegistroI015("1.01"); }},
    {"I050", [] { return RegistroI050("", "01", "A", "1", "1", "", "Caixa"); },
     [] { return RegistroI050("01/01/2008", "01", "A", "1", "1", "", "Caixa"); },
     [] { return RegistroI051("10", "", "1.01"); }},
    {"I050", [] { return RegistroI050("", "01", "A", "1", "1", "", "Caixa"); },
     [] { return RegistroI050("01/01/2008", "01", "A", "1", "1", "", "Caixa"); },
     [] { return RegistroI052("", "1"); }},
    {"I150", [] { return RegistroI150("", ""); }, [] { return RegistroI150("01/01/2008", "31/01/2008"); },
     [] { return RegistroI151("MIIB"); }},
    {"I150", [] { return RegistroI150("", ""); }, [] { return RegistroI150("01/01/2008", "31/01/2008"); },
     [] { return RegistroI155("1", "", "0", "D", "0", "0", "0", "D"); }},
    {"I200", [] { return RegistroI200("1", "", "1", "N"); }, [] { return RegistroI200("1", "02/01/2008", "1", "N"); },
     [] { return RegistroI250("1", "", "1", "D", "", "", "", ""); }},
    {"I300", [] { return RegistroI300(""); }, [] { return RegistroI300("02/01/2008"); },
     [] { return RegistroI310("1", "", "1", "1"); }},
    {"I350", [] { return RegistroI350(""); }, [] { return RegistroI350("31/12/2008"); },
     [] { return RegistroI355("3", "", "1", "C"); }},
    {"J005", [] { return RegistroJ005("", "31/12/2008", "1", "x"); },
     [] { return RegistroJ005("01/01/2008", "31/12/2008", "1", "x"); },
     [] { return RegistroJ100("1", "1", "1", "ATIVO", "1", "D"); }},
    {"J005", [] { return RegistroJ005("", "31/12/2008", "1", "x"); },
     [] { return RegistroJ005("01/01/2008", "31/12/2008", "1", "x"); },
     [] { return RegistroJ150("3", "1", "RECEITA", "1", "R"); }},
    {"J005", [] { return RegistroJ005("", "31/12/2008", "1", "x"); },
     [] { return RegistroJ005("01/01/2008", "31/12/2008", "1", "x"); },
     [] { return RegistroJ800("{\\rtf1}"); }},
    {"J900", [] { return RegistroJ900("1", "Diário", "Empresa", "10", "", "31/12/2008"); },
     [] { return RegistroJ900("1", "Diário", "Empresa", "10", "01/01/2008", "31/12/2008"); },
     [] { return RegistroJ930("Ana", "", "Contador", "900", ""); }},
};

class RegrasPar : public Regras, public ::testing::WithParamInterface<Par> {};

TEST_P(RegrasPar, ChildFollowsItsParent) {
    const Par& p = GetParam();
    // A parent that was never called is not a rejected parent: the child is written, and its line
    // is part of antes below.
    EXPECT_EQ(p.filho(), 0);
    ASSERT_EQ(p.paiRejeitado(), -1);
    const std::string antes = Sped();
    Rejeita(p.filho(), {ErroPai + p.pai}, antes);
    Rejeita(p.filho(), {ErroPai + p.pai}, antes);
    ASSERT_EQ(p.paiEscrito(), 0);
    EXPECT_EQ(p.filho(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pares, RegrasPar, ::testing::ValuesIn(Pares),
                         [](const auto& info) { return teste::NomeDoCaso(info.param.pai, info.index); });

// The rule knows its pairs only: a rejected block opening or a parent of another pair
// refuses nothing, and a refused child is no rejected parent.
TEST_F(Regras, OnlyThePairsOfTheRule) {
    ASSERT_EQ(RegistroI001("5"), -1);
    EXPECT_EQ(RegistroI010("G", "1.00"), 0);
    ASSERT_EQ(RegistroJ001("5"), -1);
    EXPECT_EQ(RegistroJ005("01/01/2008", "31/12/2008", "1", "x"), 0);
    // A J005 was written just before, but the latest call counts: J005 is now rejected and stays
    // so through the J900 and J930 below.
    ASSERT_EQ(RegistroJ005("", "31/12/2008", "1", "x"), -1);
    EXPECT_EQ(RegistroJ900("1", "Diário", "Empresa", "10", "01/01/2008", "31/12/2008"), 0);
    EXPECT_EQ(RegistroJ930("Ana", "", "Contador", "900", ""), 0);  // its parent here is J900
    ASSERT_EQ(RegistroI200("1", "", "1", "N"), -1);
    // Refused because of the I200 above. I300 and I310 then pass, since neither belongs to that
    // pair.
    ASSERT_EQ(RegistroI250("1", "", "1", "D", "", "", "", ""), -1);
    EXPECT_EQ(RegistroI300("02/01/2008"), 0);
    EXPECT_EQ(RegistroI310("1", "", "1", "1"), 0);
    // A new run forgets the rejected parents of the last one.
    Reinicia();
    // The same call as the one refused above. No I200 has been written since, so the restart alone
    // explains the 0.
    EXPECT_EQ(RegistroI250("1", "", "1", "D", "", "", "", ""), 0);
}

// ---- A relationship that has not ended -------------------------------------------------

struct CasoFim {
    const char* fim;
    // Holds either outcome: a text starting with "|" is the line expected in SPED.txt, anything
    // else is the expected error.
    const char* linhaOuErro;
};
void PrintTo(const CasoFim& c, std::ostream* os) { *os << (c.fim ? c.fim : "null"); }
// Empty, null and blank-only dates all mean no end yet and leave the last field empty. Anything
// else must be a real date. The message does not repeat the refused value, so the three bad dates
// share one text.
const CasoFim CasosFim[] = {
    {"", "|0180|03|01012010||"},
    {nullptr, "|0180|03|01012010||"},
    {"   ", "|0180|03|01012010||"},
    {" \t ", "|0180|03|01012010||"},
    {"31/12/2010", "|0180|03|01012010|31122010|"},
    {"31/02/2010", "-3   Data Final Inválida (DDMMAAAA) : |"},
    {"em aberto", "-3   Data Final Inválida (DDMMAAAA) : |"},
    {" x ", "-3   Data Final Inválida (DDMMAAAA) : |"},
};

class RegrasFim : public Regras, public ::testing::WithParamInterface<CasoFim> {};

TEST_P(RegrasFim, EndDateEmptyOrReal) {
    const CasoFim& c = GetParam();
    const std::string esperado = c.linhaOuErro;
    if (esperado.starts_with("|")) {
        EXPECT_EQ(Registro0180("03", "01/01/2010", c.fim), 0) << esperado;
        EXPECT_EQ(Sped(), Linhas({esperado}));
    } else {
        Rejeita(Registro0180("03", "01/01/2010", c.fim), {esperado}, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Relacionamento, RegrasFim, ::testing::ValuesIn(CasosFim),
                         [](const auto& info) {
                             // A null end date is replaced before the name is built; the index
                             // keeps the names of the blank cases apart.
                             return teste::NomeDoCaso(info.param.fim ? info.param.fim : "nulo", info.index);
                         });

TEST_F(Regras, RelationshipStartDateIsStillRequired) {
    // The end date is empty as well, but the start date's error is the sole one expected.
    Rejeita(Registro0180("03", "", ""), {"-2   Data Inicial Inválida (DDMMAAAA) : |"}, "");
}

}  // namespace
