// The layout-9 rules of the parameterised auxiliary ledger (book Z) that need the whole of
// its I510 lines or earlier I550 lines: the fields the ledger of subaccounts (RAS) must
// declare, one initial adoption per subaccount and cost centre, the columns against the
// printed line. Beside them, two rules of the book as a whole: a book with a functional
// currency holds some amount in reais in its I155 lines, and a file of 5 GiB or more is of
// one month.
#include "cli/Regras9Estado.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cli {
namespace {

// The fields of the ledger of subaccounts, in the order its I510 lines declare them; the
// library checks that order line by line, these rules that none is left out.
constexpr std::string_view CamposDoRas[] = {
    "NAT_SUB_CNT", "COD_SUB_CNT", "COD_CCUS", "CNPJ_INVTD", "COD_PATR_ITEM", "QTD", "IDENT_ITEM", "DESCR_ITEM",
    "DATA_RECT_INI", "SLD_ITEM_INI", "IND_SLD_ITEM_INI", "REAL_ITEM", "IND_REAL_ITEM", "SLD_ITEM_FIN",
    "IND_SLD_ITEM_FIN", "SLD_SCNT_INI", "IND_SLD_SCNT_INI", "DEB_SCNT", "CRED_SCNT", "SLD_SCNT_FIN",
    "IND_SLD_SCNT_FIN", "DATA_LCTO", "NR_LCTO", "VLR_LCTO", "IND_VLR_LCTO", "IND_ADOC_INI"};

// The characters of a printed line of the book Z: A4 landscape (297 mm) less two margins of
// 15 mm, in Courier, whose characters are 0.6 of the font size (points of 25.4/72 mm) wide.
long long CaracteresPorLinha(long long fonte) { return (267 * 72 * 100) / (6 * 254 * fonte); }

// The size from which a book is of one month. No automated test reads that much (a sparse
// file of it takes 12 s to read); by hand: `truncate -s 5G` on a copy of a book of a year.
constexpr unsigned long long CincoGiB = 5ull << 30;

}  // namespace

void Regras9::Estado::LinhaDoAuxiliar(Codigo9 c) {
    if (c == "I030") {
        const std::string_view nat = F("NAT_LIVR");
        ras = nat == "RAZAO_AUXILIAR_DAS_SUBCONTAS" || nat == "RAZAO_AUXILIAR_DAS_SUBCONTAS_MF";
    } else if (c == "I500") {
        fonte = Numero(F("TAM_FONTE"));
    } else if (c == "I510") {
        camposAuxiliar.emplace_back(F("NM_CAMPO"));
        auto largura = Numero(F("COL_CAMPO"));
        if (largura) colunas += *largura;
        else colunasLegiveis = false;
    } else if (c == "I550" && ras) {
        // The line's fields are those of the I510 lines, in their order.
        auto campo = [&](std::string_view nome) -> std::optional<std::string_view> {
            auto i = std::find(camposAuxiliar.begin(), camposAuxiliar.end(), nome);
            size_t k = static_cast<size_t>(i - camposAuxiliar.begin());
            if (i == camposAuxiliar.end() || k >= campos.size()) return std::nullopt;
            return campos[k];
        };
        auto adocao = campo("IND_ADOC_INI"), sub = campo("COD_SUB_CNT"), ccus = campo("COD_CCUS");
        if (!adocao || *adocao != "1" || !sub || !ccus) return;
        std::string chave(*sub);
        chave += '|';
        chave.append(*ccus);
        auto [i, novo] = adocoes.try_emplace(std::move(chave), numero);
        if (!novo)
            Acha(r::AdocaoUnica, numero, c, "IND_ADOC_INI",
                 "outro lançamento de adoção inicial da subconta " + Mostra(*sub) +
                     (ccus->empty() ? " sem centro de custos" : " com o centro de custos " + std::string(*ccus)) +
                     " (o primeiro na linha " + Num(i->second) + ")");
    } else if (c == "I155") {
        comI155 = true;
        for (std::string_view nome : {"VL_SLD_INI", "VL_DEB", "VL_CRED", "VL_SLD_FIN"})
            if (auto v = Valor(F(nome)); v && *v) i155EmReais = true;
    }
}

void Regras9::Estado::FimDoAuxiliar() {
    if (ras) {
        std::string faltam;
        for (std::string_view nome : CamposDoRas)
            if (std::find(camposAuxiliar.begin(), camposAuxiliar.end(), nome) == camposAuxiliar.end())
                faltam += (faltam.empty() ? "" : ", ") + std::string(nome);
        if (!faltam.empty())
            Acha(r::CamposRas, 0, "I510", "NM_CAMPO", "o razão auxiliar de subcontas não declara (I510) o(s) campo(s) " + faltam, true);
    }
    // A font out of 4 to 12 is the library's finding.
    if (!camposAuxiliar.empty() && colunasLegiveis && fonte && *fonte >= 4 && *fonte <= 12) {
        const long long linha = colunas + static_cast<long long>(camposAuxiliar.size()) - 1, cabem = CaracteresPorLinha(*fonte);
        if (linha > cabem)
            Acha(r::ColunasPagina, 0, "I510", "COL_CAMPO",
                 "as colunas somam " + Decimal(colunas) + " caracteres e, com os espaços entre elas, " + Decimal(linha) +
                     "; na fonte " + Decimal(*fonte) + " a linha do livro tem " + Decimal(cabem),
                 true);
    }
    if (!emReais && comI155 && !i155EmReais)
        Acha(r::SaldosEmReais, 0, "I155", "",
             "com moeda funcional, nenhum saldo periódico traz valor em reais diferente de zero", true);
    if (bytes >= CincoGiB && inicioLivro && fimLivro && (inicioLivro->mes != fimLivro->mes || inicioLivro->ano != fimLivro->ano))
        Acha(r::TamanhoArquivo, 0, "0000", "DT_FIN",
             "arquivo de " + Decimal(static_cast<long long>(bytes)) + " bytes (5 GiB ou mais) com livro de mais de um mês", true);
}

}  // namespace cli
