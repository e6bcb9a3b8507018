// The layout-9 rules of the chart and its references: the level of the balance-sheet accounts,
// cost centres named before their I100, analytic accounts mapped to the referential chart,
// correlated subaccounts (I053), the summarised accounts of I015, the TSE's chart, the fields
// I020 adds, aggregation codes of totals.
#include "cli/Regras9Estado.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cli {

// Gathers what the chart says and leaves most of the judging to FimDoPlano, because a line can
// name an account or centre that is declared further down. The I051, I052 and I053 lines belong to
// the last I050 read, held in contaDoPlano. FechaConta judges whether an analytic account had its
// I051, when the next account or the first period arrives. Returns true for the codes it handles.
bool Regras9::Estado::LinhaDoPlano(Codigo9 c) {
    if (c == "0007") {
        if (F("COD_ENT_REF") == "05" && planoReferencial != 9) tse = true;
        return true;
    }
    if (c == "I015") {
        resumidas.emplace_back(numero, F("COD_CTA_RES"));
        return true;
    }
    if (c == "I053") {
        const std::string sub(F("COD_CNT_CORR"));
        comSubcontas.insert(contaDoPlano);
        // The first account to name a subaccount keeps it. If account A names S and later B does,
        // the finding falls on B's line and cites A's; A naming S twice is accepted.
        auto [i, nova] = subcontas.try_emplace(sub, Subconta{contaDoPlano, numero});
        if (!nova && i->second.conta != contaDoPlano)
            Acha(r::SubcontaDeUma, numero, c, "COD_CNT_CORR",
                 "subconta " + sub + " também da conta " + i->second.conta + " (linha " + Num(i->second.linha) + ")");
        return true;
    }
    if (c == "I050") {
        doPlano.emplace(F("COD_CTA"));
        if (F("IND_CTA") == "A") {
            analiticas.emplace(F("COD_CTA"));
            NivelDaAnalitica();
        }
        // Must come before the next lines replace contaAnalitica and codigoDaConta, which still
        // describe the previous account here.
        FechaConta();
        contaDoPlano = F("COD_CTA");
        if (comPlanoReferencial && F("IND_CTA") == "A") contaAnalitica = numero, codigoDaConta = contaDoPlano;
        return true;
    }
    if (c == "I051" || c == "I052" || c == "I100") {
        std::string_view ccus = F("COD_CCUS");
        if (c == "I100") {
            centros.emplace(ccus);
            return true;
        }
        // Kept with its line and checked at the end, so the place of the I100 in the book does not
        // matter.
        if (!ccus.empty()) centrosCitados.push_back({numero, codigo, std::string(ccus)});
        if (c == "I051") {
            ++mapeamentos;
            return true;
        }
        // Keeps the first line that uses the code, where FimDoPlano puts its single finding.
        primeiroI052.try_emplace(std::string(F("COD_AGL")), numero);
        aglutinadas[std::string(F("COD_AGL"))].push_back(Conta(contaDoPlano, ccus.empty() ? TodoCentro : ccus));
        return true;
    }
    if (c == "I020") {
        declarados[std::string(F("REG_COD"))].emplace_back(F("CAMPO"));
        return true;
    }
    return false;
}

// Reads the current I050, so it can only be called while that line is being handled. Books other
// than G, R and B, and natures other than 01 to 03, are left out. Level 3 is reported, level 4
// passes, and an unreadable level is skipped.
void Regras9::Estado::NivelDaAnalitica() {
    if (livro != 'G' && livro != 'R' && livro != 'B') return;
    std::string_view nat = F("COD_NAT");
    if (nat != "01" && nat != "02" && nat != "03") return;
    auto nivel = Numero(F("NIVEL"));
    if (nivel && *nivel < 4)
        Acha(r::NivelDaAnalitica, numero, "I050", "NIVEL",
             "conta analítica " + std::string(F("COD_CTA")) + ", de natureza " + std::string(nat) + ", no nível " +
                 Decimal(*nivel) + "; num livro " + livro + " fica no nível 4 ou mais");
}

// Reports the open analytic account if no I051 was counted since it began. A zero contaAnalitica
// means none is open, which is also the case when the book has no referential chart.
void Regras9::Estado::FechaConta() {
    if (contaAnalitica && !mapeamentos)
        Acha(r::ComI051, contaAnalitica, "I050", "COD_CTA",
             "conta analítica " + codigoDaConta + " sem I051, num livro com plano referencial (0000 COD_PLAN_REF)", true);
    // The count is cleared even when there was no account to judge; otherwise an I051 under a
    // synthetic account would count for the next analytic one.
    contaAnalitica = mapeamentos = 0;
}

// Runs the checks that need the complete sets, so it belongs after the last line is read. It
// closes the account first, for a chart that no I150 followed.
void Regras9::Estado::FimDoPlano() {
    FechaConta();
    if (tse)
        Acha(r::EntidadeTse, 1, "0000", "COD_PLAN_REF",
             "o 0007 indica o TSE (COD_ENT_REF 05) e o plano referencial não é o dos partidos políticos (9)", true);
    {
        std::vector<std::pair<size_t, const std::string*>> emTotais;
        for (const auto& [cod, linha] : primeiroI052)
            if (codigosDeTotais.contains(cod)) emTotais.emplace_back(linha, &cod);
        // Puts the findings in line order rather than the container's. The pointers lead to keys
        // of primeiroI052, which must not change while they are in use.
        std::sort(emTotais.begin(), emTotais.end());
        for (const auto& [linha, cod] : emTotais)
            Acha(r::AglutinacaoDeTotal, linha, "I052", "COD_AGL", "código de aglutinação " + *cod + " de uma linha totalizadora (T) das demonstrações", true);
    }
    // One finding per citing line: a missing centre named by three lines gives three.
    for (const Citacao& c : centrosCitados)
        if (!centros.contains(c.codigo))
            Acha(r::CentroN3, c.linha, c.registro, "COD_CCUS", "centro de custos " + c.codigo + " sem I100", true);
    if (livro == 'R' || livro == 'B')
        for (const auto& [linha, conta] : resumidas)
            if (!analiticas.contains(conta))
                Acha(r::ContaResumida, linha, "I015", "COD_CTA_RES", "conta " + conta + " fora das contas analíticas do plano (I050)", true);
    // With a functional currency, each of these records that the book holds has its fields
    // in that currency declared (book Z has a list of its own).
    static constexpr std::pair<std::string_view, std::string_view> Exigidos[] = {
        {"I155", "VL_SLD_INI_MF"}, {"I155", "IND_DC_INI_MF"}, {"I155", "VL_DEB_MF"}, {"I155", "VL_CRED_MF"},
        {"I155", "VL_SLD_FIN_MF"}, {"I155", "IND_DC_FIN_MF"}, {"I157", "VL_SLD_INI_MF"}, {"I157", "IND_DC_INI_MF"},
        {"I200", "VL_LCTO_MF"},    {"I250", "VL_DC_MF"},      {"I250", "IND_DC_MF"},  {"I310", "VAL_DEBD_MF"},
        {"I310", "VAL_CREDD_MF"},  {"I355", "VL_CTA_MF"},     {"I355", "IND_DC_MF"}};
    // Fields are demanded only for records the book holds. With I200 and I250 as the only ones
    // listed, VL_LCTO_MF, VL_DC_MF and IND_DC_MF must be declared, and VAL_DEBD_MF is not asked
    // for.
    if (moedas > 1 && livro != 'Z')
        for (const auto& [registro, campo] : Exigidos) {
            if (!porRegistro.contains(std::string(registro))) continue;
            auto d = declarados.find(std::string(registro));
            // The test against end() comes first, because a record without an I020 has no field
            // list to search.
            if (d == declarados.end() || std::find(d->second.begin(), d->second.end(), campo) == d->second.end())
                Acha(r::CamposMf, 0, "I020", "CAMPO",
                     "o livro tem moeda funcional e " + std::string(registro) + " e nenhum I020 declara o campo " +
                         std::string(registro) + "." + std::string(campo),
                     true);
        }
    std::vector<std::pair<size_t, const std::string*>> citadas;
    for (const auto& [sub, s] : subcontas) citadas.emplace_back(s.linha, &sub);
    // Sorted by the line of the first I053 naming each subaccount, so the findings follow the
    // book.
    std::sort(citadas.begin(), citadas.end());
    for (const auto& [linha, sub] : citadas) {
        // Only a subaccount found in the chart is tested for subaccounts of its own. If A names B
        // and B names C, B is reported.
        if (!doPlano.contains(*sub))
            Acha(r::SubcontaNoPlano, linha, "I053", "COD_CNT_CORR", "subconta " + *sub + " fora do plano de contas (I050)", true);
        else if (comSubcontas.contains(*sub))
            Acha(r::SubcontaSemFilhas, linha, "I053", "COD_CNT_CORR", "subconta " + *sub + " com subcontas (I053) suas", true);
    }
}

}  // namespace cli
