// The exported validators and date helpers as the host calls them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/Ambiente.h"
#include "ravelbook.h"

namespace {

using teste::Mensagens;
using Lista = std::vector<std::string>;
using Validador = bool(RAVELBOOK_CALL*)(const char*);

// One row of a table: the text handed to a validator, nullptr included, and the verdict it must
// give. Confere walks the rows, so a new case needs no assertion of its own.
struct Caso {
    const char* texto;
    bool aceita;
};

// EXPECT_EQ does not end the test, so the rows after a failed one still run. The brackets in the
// message keep blanks and a missing separator visible.
void Confere(const char* nome, Validador v, std::initializer_list<Caso> casos) {
    for (const Caso& c : casos) EXPECT_EQ(v(c.texto), c.aceita) << nome << "([" << c.texto << "])";
}

TEST(Validadores, CodeListsRejectEmptyAndBlankText) {
    for (Validador v : {vIND_DEC, vIND_MOV, vIND_SIT_ESP, vCOD_ENT_REF, vIND_ESC, vCOD_NAT,
                        vTIPO_ESC, vIND_DAD}) {
        EXPECT_FALSE(v(nullptr));
        EXPECT_FALSE(v(""));
        EXPECT_FALSE(v("   "));
        EXPECT_FALSE(v("\t|"));
    }
}

TEST(Validadores, FirstCharacterIndicators) {
    // One table serves the three because the first character decides: "10" passes on its 1, while
    // " 1" fails since the leading blank is not skipped.
    for (Validador v : {vIND_DEC, vTIPO_ESC, vIND_DAD})
        Confere("zero ou um", v, {{"0|", true}, {"1|", true}, {"10", true}, {"0", true},
                                  {"2|", false}, {" 1", false}, {"|", false}, {"a|", false}});
    Confere("vIND_MOV", vIND_MOV, {{"0|", true}, {"1|", true}, {"1x", true},
                                   {"2|", false}, {"x|", false}, {" 0|", false}});
    Confere("vIND_SIT_ESP", vIND_SIT_ESP,
            {{"0|", true}, {"1|", true}, {"2|", true}, {"3|", true}, {"4|", true}, {"5|", true},
             {"6|", false}, {"9|", false}, {"|", false}, {"x|", false}, {" 1|", false}});
}

TEST(Validadores, ListCodesArePiecesOfTheListText) {
    // The rows agree with a search for the text, less its last character, inside the
    // comma-separated list. "A,B|" is a piece of that list; "G" fails because dropping its last
    // character leaves nothing to look for.
    Confere("vIND_ESC", vIND_ESC, {{"G|", true}, {"Z|", true}, {"A,B|", true}, {",|", true},
                                   {"g|", false}, {" G|", false}, {"X|", false}, {"G", false},
                                   {"G,R,A,B,Z,|", false}});
    // "5,0|" passes where 05 meets 09 in the list. "01" without a separator is cut to "0" and
    // passes; "1" is cut to an empty text and is refused.
    Confere("vCOD_NAT", vCOD_NAT, {{"01|", true}, {"09|", true}, {"0|", true}, {"1|", true},
                                   {"5,0|", true}, {"01", true}, {"06|", false}, {"10|", false},
                                   {" 1|", false}, {"1", false}});
    Confere("vCOD_ENT_REF", vCOD_ENT_REF,
            {{"SP|", true}, {"TO|", true}, {"00|", true}, {"01|", true}, {"AC,AL|", true},
             {"SP", true}, {"XX|", false}, {"sp|", false}, {"SP |", false}, {"X", false}});
}

// Valid numbers were built digit by digit with the modulus-11 weights; the rejected ones
// change one check digit or break the number.
TEST(Validadores, CnpjByItsCheckDigits) {
    // For 112223330001 the weights 5,4,3,2,9,8,7,6,5,4,3,2 sum to 102; the remainder by 11 is 3,
    // so the first digit is 8. With that 8 and a leading weight 6 the sum is 120, remainder 10, so
    // the second is 1. Digits past the fourteenth are ignored, but a thirteen-digit shift to the
    // right by a leading zero is not undone.
    Confere("vCNPJ", vCNPJ,
            {{"11.222.333/0001-81|", true}, {"11222333000181", true}, {"60.401.530/0001-73", true},
             {"33683011000172|", true}, {"12345678000195", true}, {"00000000000000", true},
             {"112223330019", true},  // completed with zeros on the right
             {"11222333000181999", true}, {"11222333000181,5", true},
             {"11.222.333/0001-82|", false}, {"11222333000191", false}, {"11222333000180", false},
             {"011222333000181", false}, {"1122233300,181", false}, {"", false}, {"|", false},
             {"abc", false}, {nullptr, false}});
}

TEST(Validadores, CpfByItsCheckDigits) {
    // For 529982247 the weights 10 down to 2 give 295, remainder 9, first digit 2; weights 11 down
    // to 2 then give 347, remainder 6, second digit 5. A short number is filled with zeros on the
    // right, not the left.
    Confere("vCPF", vCPF,
            {{"529.982.247-25|", true}, {"52998224725", true}, {"123.456.789-09", true},
             {"390.533.447-05|", true}, {"00000000000", true}, {"11111111111", true},
             {"100000037", true},         // tested as 10000003700
             {"10000000019083", true},    // a CNPJ whose first eleven digits are a CPF
             {"52998224725,3", true},
             {"529.982.247-26", false}, {"52998224735", false}, {"100000038", false},
             {"11222333000181", false}, {"5299822,4725", false}, {"", false}, {"|", false},
             {nullptr, false}});
    // The same text passes vCPF above on its first eleven digits, so a true from vCPF does not
    // tell a CPF from a CNPJ.
    EXPECT_TRUE(vCNPJ("10000000019083"));
}

TEST(Validadores, StateCodesAndRegistrations) {
    // Case does not matter, but the length does: two letters and at most one separator, with no
    // blanks trimmed.
    Confere("vUF", vUF, {{"SP", true}, {"sp", true}, {"SP|", true}, {"ex", true}, {"EX|", true},
                         {"df", true}, {"Pr|", true}, {"XX", false}, {" SP", false},
                         {"SP |", false}, {"S P", false}, {"SPX", false}, {"SP||", false},
                         {"S|", false}, {"|", false}, {"", false}, {nullptr, false}});
    // An unknown state and null arguments are accepted too, so a true here says nothing about the
    // registration.
    EXPECT_TRUE(vInscEst("", "XX"));
    EXPECT_TRUE(vInscEst(nullptr, nullptr));
    EXPECT_TRUE(vInscEst("ISENTO", "SP"));
}

TEST(Validadores, DateExportsTakeNullAsTheEmptyText) {
    EXPECT_FALSE(IsSPEDDate(nullptr));
    EXPECT_TRUE(IsSPEDDate("31122008|"));
    EXPECT_FALSE(IsSPEDDate("|"));  // a date that the conversion emptied
    EXPECT_EQ(SPEDDateToDateTime(nullptr), 0.0);
    // The result counts days from 30/12/1899, which makes 31/12/2008 day 39813. Null gives 0.0,
    // the same value as that starting day.
    EXPECT_EQ(SPEDDateToDateTime("31122008|"), 39813.0);
    // Here the address of the string variable is itself null; the call has to return without
    // following it.
    ddmmaaaaToSPEDDate(nullptr);
}

// ---- Reference files ----------------------------------------------------------------

class Referencias : public teste::Ambiente {};

TEST_F(Referencias, LookupsNeedAnOpenRunTheOthersDoNot) {
    // No run is open yet, so each of the two lookups is refused and leaves one message. The list
    // must therefore hold the same text twice.
    EXPECT_FALSE(vCod_Municipio("3550308|"));
    EXPECT_FALSE(vCOD_PAIS("1058|"));
    EXPECT_EQ(Mensagens::Lista(), Lista(2, "-0   Função Inicia_SPED não chamada"));
    Mensagens::Limpa();
    EXPECT_TRUE(vCNPJ("11222333000181"));
    EXPECT_TRUE(vCPF("52998224725"));
    EXPECT_TRUE(vUF("SP"));
    EXPECT_TRUE(vInscEst("1", "SP"));
    EXPECT_TRUE(Mensagens::Lista().empty());
}

TEST_F(Referencias, MunicipalityIsTheFirstSevenColumns) {
    Abre();
    // Seven columns are compared and the eighth character may be anything, hence "3550308x"
    // passes. It must exist, though: "3550308" alone is refused, and a leading zero shifts the
    // columns and spoils the match.
    Confere("vCod_Municipio", vCod_Municipio,
            {{"3550308|", true}, {"3304557|", true}, {"5300108|", true}, {"3550308x", true},
             {"3550308", false}, {"355030|", false}, {"03550308|", false}, {"3550309|", false},
             {"CODIGO |", false}, {"|", false}, {"", false}, {nullptr, false}});
    EXPECT_TRUE(Mensagens::Lista().empty());
}

TEST_F(Referencias, CountryCodesCompareWithoutLeadingZeros) {
    Abre();
    // Zeros are dropped on both sides before comparing, so "639|" and "00639|" find the same
    // country. "10580|" still fails because trailing zeros count.
    Confere("vCOD_PAIS", vCOD_PAIS,
            {{"1058|", true}, {"01058|", true}, {"0639|", true}, {"639|", true},
             {"00639|", true}, {"2496|", true}, {"105|", false}, {"10580|", false},
             {"1058", false}, {"1058 |", false}, {"COD|", false}, {"|", false}, {"", false}});
    EXPECT_TRUE(Mensagens::Lista().empty());
}

TEST_F(Referencias, HeadingNeverMatchesAndBlankLinesMatchTheEmptyCode) {
    // The first line looks like a valid code on purpose: it is skipped by position, not by
    // content. The empty second line is what makes "|" pass.
    teste::EscreveArquivo(entrada + "/municipio.res", "9999999 CODIGO\r\n\r\n3550308 Sao Paulo");
    teste::EscreveArquivo(entrada + "/pais.res",
                          "1111 COD\n 105 Um\n\t77 Dois\n    Sem codigo\nZ 12\n0000 Zero\r\n");
    Abre();
    Confere("vCod_Municipio", vCod_Municipio,
            {{"9999999|", false}, {"|", true}, {"3550308|", true}});
    Confere("vCOD_PAIS", vCOD_PAIS,
            {{"1111|", false}, {"105|", true}, {"0105|", true}, {"77|", true}, {"|", true},
             {"12|", false}, {"0|", true}, {"00|", true}, {"Z|", false}});
}

TEST_F(Referencias, EmptyCodeIsRefusedWithoutABlankLine) {
    Abre();
    EXPECT_FALSE(vCod_Municipio("|"));
    EXPECT_FALSE(vCOD_PAIS("|"));
}

TEST_F(Referencias, ReferenceFileChangedDuringTheRunIsSeenByTheNextCall) {
    Abre();
    EXPECT_TRUE(vCod_Municipio("3550308|"));
    EXPECT_FALSE(vCod_Municipio("1111111|"));
    EXPECT_TRUE(vCOD_PAIS("1058|"));
    EXPECT_FALSE(vCOD_PAIS("9999|"));
    // The run stays open while both files are replaced, so a table kept from the first calls would
    // fail the four checks below.
    teste::EscreveArquivo(entrada + "/municipio.res", "CODIGO\r\n1111111 Nova\r\n");
    teste::EscreveArquivo(entrada + "/pais.res", "COD\r\n9999 Novo\r\n");
    EXPECT_TRUE(vCod_Municipio("1111111|"));
    EXPECT_FALSE(vCod_Municipio("3550308|"));
    EXPECT_TRUE(vCOD_PAIS("9999|"));
    EXPECT_FALSE(vCOD_PAIS("1058|"));
}

TEST_F(Referencias, ReferenceFileDeletedDuringTheRunRefusesSilently) {
    Abre();
    EXPECT_TRUE(vCod_Municipio("3550308|"));
    EXPECT_TRUE(vCOD_PAIS("1058|"));
    std::filesystem::remove(entrada + "/municipio.res");
    std::filesystem::remove(entrada + "/pais.res");
    EXPECT_FALSE(vCod_Municipio("3550308|"));
    EXPECT_FALSE(vCOD_PAIS("1058|"));
    EXPECT_TRUE(Mensagens::Lista().empty());
    // Back in place, the file is read again.
    teste::EscreveArquivo(entrada + "/municipio.res", "CODIGO\r\n3550308 Sao Paulo\r\n");
    EXPECT_TRUE(vCod_Municipio("3550308|"));
}

TEST_F(Referencias, NextRunReadsItsOwnFolder) {
    Abre();
    EXPECT_TRUE(vCod_Municipio("3550308|"));
    Finaliza_SPED();
    std::string outra = raiz + "/outra";
    std::filesystem::create_directories(outra);
    // The other reference files are copied unchanged, so the two runs differ in the municipality
    // table alone.
    for (const char* f : {"cfop.res", "ncm.res", "pais.res"})
        std::filesystem::copy_file(entrada + "/" + f, outra + "/" + f);
    teste::EscreveArquivo(outra + "/municipio.res", "CODIGO\r\n4106902 Curitiba\r\n");
    ASSERT_EQ(Inicia_SPED(saida.c_str(), outra.c_str()), 0);
    EXPECT_TRUE(vCod_Municipio("4106902|"));
    EXPECT_FALSE(vCod_Municipio("3550308|"));
}

// ---- ddmmaaaaToSPEDDate and the host's counted strings -------------------------------

using teste::Alocado;
using teste::Contagem;
using teste::Monta;
using teste::Tamanho;

TEST(DataSPED, RegionalDatesBecomeDdmmaaaa) {
    struct CasoData {
        const char* texto;
        const char* sped;  // nullptr: the empty text
    } casos[] = {
        {"31/12/2008", "31122008"}, {"1/2/2008", "01022008"}, {" 29/2/2008 ", "29022008"},
        {"31122008", nullptr},      {"32/12/2008", nullptr},  {"abc", nullptr},
    };
    for (const CasoData& c : casos) {
        // The string starts with one reference. On success the variable must hold a new counted
        // text of length 8 that the test releases; on failure it becomes null and there is nothing
        // to release.
        char* t = Alocado(1, c.texto);
        ddmmaaaaToSPEDDate(&t);
        if (!c.sped) {
            EXPECT_EQ(t, nullptr) << c.texto;
            continue;
        }
        ASSERT_NE(t, nullptr) << c.texto;
        EXPECT_STREQ(t, c.sped);
        EXPECT_EQ(Contagem(t), 1);
        EXPECT_EQ(Tamanho(t), 8);
        LiberaTexto(t);
    }
}

TEST(DataSPED, ConstantIsNeitherFreedNorChanged) {
    alignas(8) char bloco[32] = {};
    // A count of -1 marks a constant. The text starts 8 bytes into the block, after the count and
    // length, so comparing the whole block also catches a changed count.
    Monta(bloco, -1, "31/12/2008");
    char antes[32];
    std::memcpy(antes, bloco, sizeof bloco);
    char* t = bloco + 8;
    ddmmaaaaToSPEDDate(&t);
    ASSERT_NE(t, bloco + 8);
    EXPECT_STREQ(t, "31122008");
    EXPECT_EQ(Contagem(t), 1);
    EXPECT_EQ(std::memcmp(antes, bloco, sizeof bloco), 0);
    LiberaTexto(t);

    t = bloco + 8;
    Monta(bloco, -1, "lixo");
    ddmmaaaaToSPEDDate(&t);
    EXPECT_EQ(t, nullptr);
    EXPECT_STREQ(bloco + 8, "lixo");
}

TEST(DataSPED, SharedStringLosesOneReference) {
    char* dono = Alocado(2, "1/2/2008");
    char* t = dono;
    ddmmaaaaToSPEDDate(&t);
    EXPECT_STREQ(t, "01022008");
    // One of the two references moved away from the old text, so the count falls from 2 to 1 and
    // the other holder still reads it unchanged.
    EXPECT_EQ(Contagem(dono), 1);
    EXPECT_STREQ(dono, "1/2/2008");
    LiberaTexto(t);
    LiberaTexto(dono);
}

TEST(DataSPED, EmptyAndBlankTextsStayInPlace) {
    char* t = nullptr;
    ddmmaaaaToSPEDDate(&t);
    EXPECT_EQ(t, nullptr);

    alignas(8) char bloco[16] = {};
    Monta(bloco, -1, "   ");
    t = bloco + 8;
    ddmmaaaaToSPEDDate(&t);
    // Blank text keeps its pointer, unlike "lixo" above, which is replaced by null.
    EXPECT_EQ(t, bloco + 8);
    EXPECT_STREQ(t, "   ");

    char* alocado = Alocado(1, "\t");
    t = alocado;
    ddmmaaaaToSPEDDate(&t);
    EXPECT_EQ(t, alocado);
    EXPECT_EQ(Contagem(t), 1);
    LiberaTexto(t);
}

}  // namespace
