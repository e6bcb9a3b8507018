// The date helpers from inside: the integer rule of the date parts, day counts, the
// reading of regional date text and the DDMMAAAA conversions.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "Unit_Validacao_SPED/Validadores.h"
#include "apoio/Ambiente.h"

namespace {

using plataforma::Regional;
using rb::Data;

// Renders a date as unpadded year-month-day, so 1 February 2008 gives "2008-2-1", and an absent
// one as "nenhuma". The regional test compares both sides through this text, so a failed row
// prints readable dates, and two refusals count as equal.
std::string Mostra(const std::optional<Data>& d) {
    if (!d) return "nenhuma";
    return std::to_string(d->ano) + "-" + std::to_string(d->mes) + "-" + std::to_string(d->dia);
}
// Takes year, month, day, the reverse of the Brazilian texts beside it in the tables. Nothing is
// validated here, and the optional return type lets rows mix dates with std::nullopt.
std::optional<Data> Dia(int ano, int mes, int dia) { return Data{ano, mes, dia}; }

// The whole text must be consumed: leading spaces are skipped, but a trailing space, a leading tab
// or a second sign refuses it. The sign comes before the hexadecimal prefix, so "-$10" is -(1*16 +
// 0) = -16. One step beyond either end of the 32-bit range is refused, not wrapped.
TEST(Datas, LeInteiroReadsSignedDecimalAndHexadecimal) {
    struct Caso {
        const char* texto;
        std::optional<int32_t> valor;
    } casos[] = {
        {"12", 12},           {" 12", 12},          {"   7", 7},
        {"+5", 5},            {"-3", -3},           {"007", 7},
        {"$1F", 31},          {"0x1f", 31},         {"0X1F", 31},
        {"-$10", -16},        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"1 ", std::nullopt}, {"1,", std::nullopt}, {"", std::nullopt},
        {" ", std::nullopt},  {"+", std::nullopt},  {"-", std::nullopt},
        {"$", std::nullopt},  {"0x", std::nullopt}, {"0x1g", std::nullopt},
        {"x1", std::nullopt}, {"1a", std::nullopt}, {"\t1", std::nullopt},
        {"1-", std::nullopt}, {"+-1", std::nullopt}, {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    // An empty optional equals only another empty one, so a refused text cannot pass for a value
    // of zero.
    for (const Caso& c : casos) EXPECT_EQ(rb::LeInteiro(c.texto), c.valor) << "[" << c.texto << "]";
}

// Day 0 is 30/12/1899 and earlier dates count negative. 1900 has no leap day: 1 January is 2, 28
// February is 60 and 1 March follows at 61. The Gregorian rule is also carried back before its
// adoption, down to year 1.
TEST(Datas, DaysCountFromThe30thOfDecember1899) {
    struct Caso {
        int ano, mes, dia, dias;
    } casos[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},    {1899, 12, 29, -1},   {1900, 1, 1, 2},
        {1900, 2, 28, 60},     {1900, 3, 1, 61},     {1970, 1, 1, 25569},  {2000, 2, 29, 36585},
        {2008, 12, 31, 39813}, {1600, 2, 29, -109512}, {200, 12, 31, -620546},
        {1, 1, 1, -693593},    {9999, 12, 31, 2958465},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(rb::DiasDesde1899(c.ano, c.mes, c.dia), c.dias) << c.ano << "-" << c.mes << "-" << c.dia;
}

// Years run from 1 to 9999. A century year is leap only when divisible by 400, hence 2000 has a 29
// February and 1900 does not. Zero and negative parts are refused, not normalised into a
// neighbouring month.
TEST(Datas, CalendarValidityFollowsTheGregorianLeapYears) {
    struct Caso {
        int ano, mes, dia;
        bool valida;
    } casos[] = {
        {2008, 2, 29, true},  {2009, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
        {2008, 4, 30, true},  {2008, 4, 31, false}, {2008, 12, 31, true}, {2008, 12, 32, false},
        {1, 1, 1, true},      {0, 1, 1, false},     {9999, 12, 31, true}, {10000, 1, 1, false},
        {2008, 0, 1, false},  {2008, 13, 1, false}, {2008, 1, 0, false},  {2008, 1, -1, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(rb::DataValida(c.ano, c.mes, c.dia), c.valida) << c.ano << "-" << c.mes << "-" << c.dia;
}

// Years of one or two digits fall in the hundred years that start 50 before anoAtual: with 2026
// that is 1976 to 2075, so "76" is 1976 and "75" is 2075; with 1990 it is 1940 to 2039. Three or
// four digits are taken literally, so "200" is year 200 and "0008" is year 8. A time must be valid
// and set off by a space, though it does not alter the date.
TEST(Datas, RegionalTextInTheMachinesOrderWithOptionalTime) {
    // The default settings are day, month, year with '/', which the rows using brasil depend on.
    const Regional brasil{};
    const Regional mdy{.ordem = {'M', 'D', 'Y'}, .separadorData = '-'};
    const Regional ymd{.ordem = {'Y', 'M', 'D'}, .separadorData = '.'};
    struct Caso {
        const char* texto;
        const Regional& regional;
        int anoAtual;
        std::optional<Data> data;
    } casos[] = {
        {"31/12/2008", brasil, 2026, Dia(2008, 12, 31)},
        {"1/2/2008", brasil, 2026, Dia(2008, 2, 1)},
        {"  31/12/2008  ", brasil, 2026, Dia(2008, 12, 31)},
        {"31/12/08", brasil, 2026, Dia(2008, 12, 31)},
        {"31/12/80", brasil, 2026, Dia(1980, 12, 31)},
        {"31/12/75", brasil, 2026, Dia(2075, 12, 31)},
        {"31/12/76", brasil, 2026, Dia(1976, 12, 31)},
        {"1/1/0", brasil, 2026, Dia(2000, 1, 1)},
        {"31/12/39", brasil, 1990, Dia(2039, 12, 31)},
        {"31/12/40", brasil, 1990, Dia(1940, 12, 31)},
        {"31/12/200", brasil, 2026, Dia(200, 12, 31)},
        {"1/1/0008", brasil, 2026, Dia(8, 1, 1)},
        {"31/12/2008 10:30", brasil, 2026, Dia(2008, 12, 31)},
        {"31/12/2008   0:00:59", brasil, 2026, Dia(2008, 12, 31)},
        {"31/12/2008 23:59:59", brasil, 2026, Dia(2008, 12, 31)},
        {"12-31-2008", mdy, 2026, Dia(2008, 12, 31)},
        {"2-1-08", mdy, 2026, Dia(2008, 2, 1)},
        {"2008.12.31", ymd, 2026, Dia(2008, 12, 31)},
        {"08.2.1", ymd, 2026, Dia(2008, 2, 1)},
        {"31-12-2008", mdy, 2026, std::nullopt},
        {"31/12/2008", mdy, 2026, std::nullopt},
        {"31/12/2008", ymd, 2026, std::nullopt},
        {"31122008", brasil, 2026, std::nullopt},
        {"32/12/2008", brasil, 2026, std::nullopt},
        {"29/2/2009", brasil, 2026, std::nullopt},
        {"1/1/0000", brasil, 2026, std::nullopt},
        {"31/12/20080", brasil, 2026, std::nullopt},
        {"001/12/2008", brasil, 2026, std::nullopt},
        {"31-12-2008", brasil, 2026, std::nullopt},
        {"+1/2/2008", brasil, 2026, std::nullopt},
        {"31//2008", brasil, 2026, std::nullopt},
        {"31/12/", brasil, 2026, std::nullopt},
        {"31/12/2008/", brasil, 2026, std::nullopt},
        {"31/12/2008x", brasil, 2026, std::nullopt},
        {"31/12/2008 10", brasil, 2026, std::nullopt},
        {"31/12/2008 24:00", brasil, 2026, std::nullopt},
        {"31/12/2008 10:60", brasil, 2026, std::nullopt},
        {"31/12/2008 10:30:60", brasil, 2026, std::nullopt},
        {"31/12/2008 10:3", brasil, 2026, std::nullopt},
        {"31/12/2008 10:30 x", brasil, 2026, std::nullopt},
        {"31/12/200810:30", brasil, 2026, std::nullopt},
        {"abc", brasil, 2026, std::nullopt},
        {"", brasil, 2026, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Mostra(rb::LeDataRegional(c.texto, c.regional, c.anoAtual)), Mostra(c.data))
            << "[" << c.texto << "]";
}

// Day and month are the first two pairs of characters, each read under the LeInteiro rules. Hence
// " 1" is day 1 and "$1$C2008" is 1 December 2008, while "1 " and "/1" are refused. Text after the
// year does not matter, and a year of three digits is enough.
TEST(Datas, SpedDateIsCheckedByPositionOnTheUntrimmedText) {
    struct Caso {
        const char* texto;
        bool aceita;
    } casos[] = {
        {"29022008|", true},  {"31122008", true},   {"31122008xyz", true}, {"3112200", true},
        {"01010001|", true},  {" 1122008|", true},  {"$1$C2008", true},    {"29022009|", false},
        {"31042008|", false}, {"00012008|", false}, {"01132008|", false},  {"01010000|", false},
        {"3112|", false},     {"|", false},         {"", false},           {"        ", false},
        {"1 122008|", false}, {"31/12/2008", false}, {"3,122008", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(rb::EhDataSPED(c.texto), c.aceita) << "[" << c.texto << "]";
}

// The conversions read the platform's regional settings and current year, fixed here.
class Conversao : public ::testing::Test {
protected:
    // A fixed year keeps the expansion of short years independent of the clock.
    void SetUp() override { plataforma::Sistema().anoAtual = [] { return 2026; }; }
    static std::string Converte(std::string_view texto) {
        // The output starts with junk, so an expected empty result proves that the conversion
        // cleared the string.
        std::string saida = "lixo";
        rb::ConverteDataSPED(texto, saida);
        return saida;
    }
    // As a member it is built before SetUp replaces anoAtual and destroyed after the test body, so
    // its lifetime spans each replacement.
    teste::PlataformaTrocada troca_;
};

// Blank text comes back unchanged, whereas text that is not a date gives an empty string. The
// output has a four-digit year, padded where needed: "31/12/200" becomes "31120200". Eight digits
// without separators are not regional text, so an already converted date gives "" too.
TEST_F(Conversao, RegionalDateBecomesDdmmaaaaAndUnreadableTextEmpty) {
    struct Caso {
        const char* texto;
        const char* sped;
    } casos[] = {
        {"31/12/2008", "31122008"}, {"1/2/2008", "01022008"}, {"1/2/8", "01022008"},
        {"31/12/2008 10:00", "31122008"}, {"1/1/1", "01012001"}, {"31/12/200", "31120200"},
        {"", ""}, {"   ", "   "}, {"\t", "\t"},
        {"31122008", ""}, {"32/12/2008", ""}, {"abc", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(Converte(c.texto), c.sped) << "[" << c.texto << "]";
}

TEST_F(Conversao, RegionalOrderAndSeparatorComeFromThePlatform) {
    plataforma::Sistema().regional = [] {
        return Regional{.ordem = {'M', 'D', 'Y'}, .separadorData = '-'};
    };
    EXPECT_EQ(Converte("12-31-2008"), "31122008");
    // The form accepted under the default settings is now refused, so there is no fallback to
    // them.
    EXPECT_EQ(Converte("31/12/2008"), "");
}

// The last character is dropped as the field separator. Without one, "31122008" is read as
// "3112200", that is 31/12/200, and gives -620546. A two-digit year is completed, so "311208|"
// matches "31122008|". Blank or invalid text gives 0.0, which is also the count of 30/12/1899.
TEST_F(Conversao, SpedDateToDaysIgnoresTheRegionalOrder) {
    struct Caso {
        const char* texto;
        double dias;
    } casos[] = {
        {"31122008|", 39813.0}, {"01011900|", 2.0}, {"29022000|", 36585.0},
        {"31122008", -620546.0}, {"311208|", 39813.0},
        {"", 0.0}, {"   ", 0.0}, {"ab|", 0.0}, {"|", 0.0}, {"29022009|", 0.0}, {"3112|", 0.0},
    };
    // Exact comparison of doubles is sound here because the counts are whole days.
    for (const Caso& c : casos)
        EXPECT_EQ(rb::DataSPEDParaDateTime(c.texto), c.dias) << "[" << c.texto << "]";
    // Changed halfway through the test, so the same text is converted under both orders and must
    // give the same 39813.
    plataforma::Sistema().regional = [] {
        return Regional{.ordem = {'Y', 'M', 'D'}, .separadorData = '-'};
    };
    EXPECT_EQ(rb::DataSPEDParaDateTime("31122008|"), 39813.0);
}

}  // namespace
