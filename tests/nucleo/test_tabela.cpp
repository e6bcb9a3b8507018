// The record table against the layout: every type in layout order with its occurrence
// mark, mandatory flag, parent in the hierarchy and refusal with a rejected parent,
// written out here as the layout gives them so that a change of the layout data
// (leiautes/1/, from which the build generates the descriptions) that drifts from the
// layout fails by name.
#include <gtest/gtest.h>

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/TabelaRegistros.h"
#include "cli/Hierarquia.h"

namespace {

using namespace rb;

struct Linha {
    const char* codigo;
    const char* ocorrencia;  // "1", "V" or "1:N"
    bool obrigatorio;
    const char* pai;  // "" for the two without one
};

constexpr Linha Leiaute[] = {
    {"0000", "1", true, ""},       {"0001", "1", true, "0000"},   {"0007", "V", false, "0001"},
    {"0020", "V", false, "0001"},  {"0150", "V", false, "0001"},  {"0180", "1:N", false, "0150"},
    {"0990", "1", true, "0000"},   {"I001", "1", true, "0000"},   {"I010", "1", false, "I001"},
    {"I012", "V", false, "I010"},  {"I015", "1:N", false, "I012"}, {"I020", "V", false, "I010"},
    {"I030", "1", false, "I010"},  {"I050", "V", false, "I010"},  {"I051", "1:N", false, "I050"},
    {"I052", "1:N", false, "I050"}, {"I075", "V", false, "I010"}, {"I100", "V", false, "I010"},
    {"I150", "V", false, "I010"},  {"I151", "1:N", false, "I150"}, {"I155", "1:N", false, "I150"},
    {"I200", "V", false, "I010"},  {"I250", "1:N", false, "I200"}, {"I300", "V", false, "I010"},
    {"I310", "1:N", false, "I300"}, {"I350", "V", false, "I010"}, {"I355", "1:N", false, "I350"},
    {"I500", "1", false, "I010"},  {"I510", "V", false, "I010"},  {"I550", "V", false, "I010"},
    {"I555", "V", false, "I550"},  {"I990", "1", true, "0000"},   {"J001", "1", true, "0000"},
    {"J005", "V", false, "J001"},  {"J100", "1:N", false, "J005"}, {"J150", "1:N", false, "J005"},
    {"J800", "1:N", false, "J005"}, {"J900", "1", false, "J001"}, {"J930", "1:N", false, "J900"},
    {"J990", "1", true, "0000"},   {"9001", "1", true, "0000"},   {"9900", "V", true, "9001"},
    {"9990", "1", true, "0000"},   {"9999", "1", true, ""},
};
static_assert(std::size(Leiaute) == NumRegistros);

// The children refused while the most recent call of their parent type was not written.
bool DependeDoPai(std::string_view codigo) {
    for (std::string_view c : {"0180", "I015", "I051", "I052", "I151", "I155", "I250", "I310",
                               "I355", "I555", "J100", "J150", "J800", "J930"})
        if (c == codigo) return true;
    return false;
}

std::string Marca(Ocorrencia o) {
    switch (o) {
        case Ocorrencia::Uma: return "1";
        case Ocorrencia::Varias: return "V";
        case Ocorrencia::PorPai: return "1:N";
    }
    return "?";
}

class Entrada : public ::testing::TestWithParam<int> {};

TEST_P(Entrada, FollowsTheLayout) {
    const int indice = GetParam() + 1;
    const Linha& l = Leiaute[GetParam()];
    const Descricao& d = DescricaoDe(indice);
    EXPECT_EQ(d.codigo, l.codigo);
    EXPECT_EQ(d.bloco(), l.codigo[0]);
    EXPECT_EQ(Marca(d.ocorrencia), l.ocorrencia);
    EXPECT_EQ(d.obrigatorio, l.obrigatorio);
    EXPECT_EQ(d.pai ? d.pai->codigo : "", std::string_view(l.pai));
    EXPECT_EQ(d.dependeDoPai, DependeDoPai(l.codigo));
    EXPECT_EQ(Descricoes[indice - 1], &d);
    // The parent comes before its children.
    if (d.pai) {
        EXPECT_LT(IndiceRegistro(d.pai->codigo), indice);
    }
    EXPECT_EQ(IndiceRegistro(l.codigo), indice);
}

INSTANTIATE_TEST_SUITE_P(Leiaute, Entrada, ::testing::Range(0, NumRegistros),
                         [](const auto& info) { return std::string("R") + Leiaute[info.param].codigo; });

TEST(TabelaDeRegistros, SpareEntryHoldsNothing) {
    const Descricao& vaga = DescricaoDe(0);
    EXPECT_EQ(vaga.codigo, "");
    EXPECT_EQ(vaga.bloco(), '\0');
    EXPECT_FALSE(vaga.obrigatorio);
    EXPECT_EQ(&DescricaoDe(NumRegistros + 1), &vaga);
}

// The final checks' pairs, in their order: not the hierarchy (J930 is counted against J005).
TEST(TabelaDeRegistros, ParentChildPairsOfTheFinalChecks) {
    const char* esperado[][2] = {
        {"0150", "0180"}, {"I012", "I015"}, {"I050", "I051"}, {"I050", "I052"},
        {"I150", "I155"}, {"I200", "I250"}, {"I300", "I310"}, {"I350", "I355"},
        {"J005", "J100"}, {"J005", "J150"}, {"J005", "J800"}, {"J005", "J930"},
    };
    ASSERT_EQ(std::size(ParesPaiFilho), std::size(esperado));
    for (size_t i = 0; i < std::size(esperado); ++i) {
        EXPECT_EQ(DescricaoDe(ParesPaiFilho[i].pai).codigo, esperado[i][0]) << i;
        EXPECT_EQ(DescricaoDe(ParesPaiFilho[i].filho).codigo, esperado[i][1]) << i;
    }
}

// The command-line program restates the hierarchy (it only sees libravelbook.so): the
// same types in the same order, each under the parent of its description.
TEST(TabelaDeRegistros, TheProgramsHierarchyIsTheTables) {
    auto hierarquia = cli::Hierarquia();
    ASSERT_EQ(hierarquia.size(), static_cast<size_t>(NumRegistros));
    for (int i = 1; i <= NumRegistros; ++i) {
        const Descricao& d = DescricaoDe(i);
        const cli::Filiacao& f = hierarquia[i - 1];
        EXPECT_EQ(f.codigo, d.codigo);
        EXPECT_EQ(f.pai, d.pai ? d.pai->codigo : "") << d.codigo;
        EXPECT_EQ(cli::PaiDe(d.codigo), f.pai) << d.codigo;
    }
}

}  // namespace
