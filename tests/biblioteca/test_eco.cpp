// The echo of a record call in erro.txt, for every record of the layout table: its header
// line, then one line per field that has an echo (a raw field has none): a tab, the label
// padded with blanks to its width (the field's own, else the record's), a tab, the value
// received, " -> " and the formatted value with its "|". The labels' bytes themselves are
// pinned by the expected files and by the block tests' echo cases.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Leiaute1.h"
#include "apoio/Ambiente.h"
#include "ravelbook_exportacoes.h"

namespace {

// Every record export of layout 1, called with an array of its texts.
struct ChamadaDoRegistro {
    std::string_view codigo;
    size_t textos;
    int32_t (*chama)(const char* const* textos);
};
template <size_t N, auto F>
int32_t Aplica(const char* const* textos) {
    (void)textos;
    return [&]<size_t... I>(std::index_sequence<I...>) { return F(textos[I]...); }(std::make_index_sequence<N>{});
}
#define RB_CHAMADA(nome, codigo, textos) {codigo, textos, &Aplica<textos, &::nome>},
const ChamadaDoRegistro Chamadas[] = {RAVELBOOK_LEIAUTE1_CHAMADAS(RB_CHAMADA)};
#undef RB_CHAMADA

// What the echo takes from each record's description, read at build time: the descriptions
// themselves name the library's internal checks, which a host does not link.
struct Registro {
    std::string_view codigo;
    std::span<const rb::Campo> campos;
    size_t largura;
    rb::Cabecalho cabecalho;
    bool uma;  // occurs once
};
constexpr auto Registros = [] {
    std::array<Registro, rb::Tabela::enderecos.size()> r{};
    for (size_t i = 0; i < r.size(); ++i) {
        const rb::Descricao& d = *rb::Tabela::enderecos[i];
        r[i] = {d.codigo, d.campos, d.largura, d.cabecalho, d.ocorrencia == rb::Ocorrencia::Uma};
    }
    return r;
}();

// The text passed to field i, and what the echo shows of it: a blank the cleaning drops
// before one digit; a date as the library received it once converted to DDMMAAAA.
struct Valor {
    std::string passado, recebido, formatado;
};
Valor ValorDe(size_t i, rb::Tipo tipo) {
    if (tipo == rb::Tipo::Data) return {"31/12/2008", "31122008", "31122008|"};
    const std::string digito(1, static_cast<char>('1' + i % 9));
    return {" " + digito, " " + digito, digito + "|"};
}

class Eco : public teste::Ambiente, public ::testing::WithParamInterface<size_t> {};

TEST_P(Eco, HeaderThenOneLinePerFieldWithItsLabelPaddedToItsWidth) {
    const Registro& d = Registros[GetParam()];
    const ChamadaDoRegistro* chamada = nullptr;
    for (const ChamadaDoRegistro& c : Chamadas)
        if (c.codigo == d.codigo) chamada = &c;
    ASSERT_NE(chamada, nullptr) << d.codigo;
    ASSERT_LE(chamada->textos, d.campos.size()) << d.codigo;

    std::vector<Valor> valores;
    std::vector<const char*> textos;
    for (size_t i = 0; i < chamada->textos; ++i) valores.push_back(ValorDe(i, d.campos[i].tipo));
    for (const Valor& v : valores) textos.push_back(v.passado.c_str());

    // A call writes its echo when it has an error or an observation. The closing record
    // written first makes every record up to 9900 break the order (an observation); a
    // record that occurs once is called twice, the second call refused.
    Abre();
    ASSERT_EQ(Registro9999(), 0);
    if (d.uma) chamada->chama(textos.data());
    const std::string antes = Erro();
    chamada->chama(textos.data());
    const std::string erro = Erro();
    ASSERT_EQ(erro.compare(0, antes.size(), antes), 0) << d.codigo;
    const std::string bloco = erro.substr(antes.size());  // what the last call added
    const std::vector<std::string> linhas = teste::LinhasDe(bloco);

    std::vector<std::string> esperado{""};
    if (d.cabecalho != rb::Cabecalho::Nenhum)
        esperado.push_back((d.cabecalho == rb::Cabecalho::ComBranco ? " REGISTRO " : "REGISTRO ") +
                           std::string(d.codigo));
    for (size_t i = 0; i < d.campos.size(); ++i) {
        const rb::Campo& c = d.campos[i];
        if (c.tipo == rb::Tipo::Bruto) continue;
        const size_t largura = c.largura ? c.largura : d.largura;
        if (i < valores.size()) {
            esperado.push_back(teste::Eco(std::string(c.rotulo), largura, valores[i].recebido, valores[i].formatado));
            continue;
        }
        // A value the library computes (a count, 9900's record type): the same on both
        // sides of the arrow.
        const std::string vazio = teste::Eco(std::string(c.rotulo), largura, "", "");
        const std::string prefixo = vazio.substr(0, vazio.size() - 4);
        const size_t n = esperado.size();
        ASSERT_LT(n, linhas.size()) << d.codigo << "\n" << bloco;
        ASSERT_EQ(linhas[n].compare(0, prefixo.size(), prefixo), 0) << d.codigo << "\n" << bloco;
        const std::string resto = linhas[n].substr(prefixo.size());
        const size_t seta = resto.find(" -> ");
        ASSERT_NE(seta, std::string::npos) << linhas[n];
        const std::string valor = resto.substr(0, seta);
        EXPECT_FALSE(valor.empty()) << linhas[n];
        esperado.push_back(prefixo + valor + " -> " + valor + "|");
    }
    // The echo ends where the block's lists start: a blank line, then a list heading.
    ASSERT_GT(linhas.size(), esperado.size() + 1) << d.codigo << "\n" << bloco;
    EXPECT_EQ(std::vector<std::string>(linhas.begin(), linhas.begin() + static_cast<long>(esperado.size())), esperado)
        << d.codigo;
    EXPECT_EQ(linhas[esperado.size()], "") << d.codigo << "\n" << bloco;
    const std::string& titulo = linhas[esperado.size() + 1];
    EXPECT_TRUE(titulo == "\tErro(s) do Registro:" || titulo == "\tObservação do Registro:") << d.codigo << "\n" << bloco;
}

INSTANTIATE_TEST_SUITE_P(Registros, Eco, ::testing::Range<size_t>(0, Registros.size()),
                         [](const auto& info) { return std::string(Registros[info.param].codigo); });

}  // namespace
