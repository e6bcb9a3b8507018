// The layout-9 rules of `ravelbook verificar` for the book as a whole: the lines read in
// turn and handed to the rules of each concern, the counts of lines and records, the
// signatories.
#include "cli/Regras9Estado.h"

namespace cli {
namespace {

// Catalogo hands out this table as it stands, so a layout-9 rule given to Acha is listed only if
// its address is here. ambos::AssinContador, raised in FimDaEstrutura, stays out because Regras
// lists the rules that both layouts share.
constexpr const Regra* Entradas[] = {&r::Bloco0,  &r::BlocoI,   &r::BlocoJ,  &r::BlocoK,        &r::Bloco9,
                                     &r::Arquivo, &r::Termos,   &r::QtdRegBlc, &r::Sem9900,     &r::Duplo9900,
                                     &r::SaldoConta, &r::Balanco,   &r::Dre,
                                     &r::RespLegal, &LeiauteDoPeriodo, &r::CentroN3, &r::SomaInicial, &r::SomaFinal,
                                     &r::DebitosCreditos, &r::SaldoZerado, &r::SomaI157, &r::MesI157, &r::ContaResultado,
                                     &r::QuartaFormula, &r::SemEncerramento, &r::ApuracaoDoExercicio,
                                     &r::DemonstracoesDoExercicio, &r::BalancoEDre, &r::ParcelasIni, &r::ParcelasFin,
                                     &r::AtivoPassivoIni, &r::AtivoPassivoFin, &r::DetalhesIni, &r::DetalhesFin,
                                     &r::BalancoInicial, &r::NiveisDre, &r::DmplIni, &r::DmplFin, &r::FatosJ215,
                                     &r::ComEventos, &r::EmpresaDoLivro, &r::ComParticipantes, &r::SemParticipantes,
                                     &r::Percentuais, &r::Condicao, &r::ComParcelas, &r::Eliminacoes, &r::Contrapartidas,
                                     &r::ContaDaContrapartida, &r::ValorDebMf, &r::ValorCredMf, &r::SomaInicialMf,
                                     &r::SomaFinalMf, &r::DebitosCreditosMf, &r::SomaI157Mf, &r::TudoZerado,
                                     &r::ContaResultadoMf, &r::SaldoContaMf, &r::VlLctoCredMf, &r::Auxiliar, &r::AuxiliarMf,
                                     &r::BalancoMf, &r::BalancoInicialMf, &r::DreMf, &r::DmplIniMf, &r::DmplFinMf,
                                     &r::DoisNiveis1, &r::SoDoisNiveis1, &r::ComDetalhe, &r::Nivel1Total, &r::SuperiorTotal,
                                     &r::SuperiorAcima, &r::DreNivel1, &r::NotaExplicativa, &r::ComApuracao, &r::ComI051,
                                     &r::NivelDaAnalitica, &r::AglutinacaoDeTotal, &r::MesesComSaldos, &r::EntidadeTse,
                                     &r::ContadorDoTermo, &r::ContaResumida, &r::CamposMf, &r::DebBalancete, &r::CredBalancete,
                                     &r::DebBalanceteMf, &r::CredBalanceteMf, &r::Balancete, &r::BalanceteMf,
                                     &r::SubcontaDeUma, &r::SubcontaSemFilhas, &r::SubcontaNoPlano,
                                     &r::CamposRas, &r::AdocaoUnica, &r::ColunasPagina, &r::SaldosEmReais, &r::TamanhoArquivo};

// The fields of each record after REG, by name; the record's place in the table counts
// its lines.
struct NomesDoRegistro {
    // A name's position here is its field's position in the line after the code, so the order in
    // Campos9 matters.
    std::vector<std::string_view> nomes;
    // Given from 0 in the order in which Campos9 first mentions each record; it indexes
    // linhasDoRegistro.
    size_t indice = 0;
};
// Built once, at the first call, and not changed afterwards. Linha relies on that when it leaves a
// pointer to a record's names in Estado.
const std::unordered_map<std::string_view, NomesDoRegistro>& Nomes() {
    static const auto tabela = [] {
        std::unordered_map<std::string_view, NomesDoRegistro> t;
        for (const CamposDoRegistro9& c : Campos9) {
            // A record may take several rows of Campos9: the first sets its index, and later ones
            // append their names to those already there.
            auto [i, novo] = t.try_emplace(c.registro);
            // The size already includes the record just inserted, so the first one gets 0.
            if (novo) i->second.indice = t.size() - 1;
            auto& nomes = i->second.nomes;
            std::string_view resto = c.campos;
            // "A,B" gives A, then B: when no comma is left, substr takes the whole rest and the
            // loop ends.
            while (!resto.empty()) {
                size_t p = resto.find(',');
                nomes.push_back(resto.substr(0, p));
                resto = p == std::string_view::npos ? std::string_view() : resto.substr(p + 1);
            }
        }
        return t;
    }();
    return tabela;
}

}  // namespace

std::span<const Regra* const> Regras9::Catalogo() { return Entradas; }
bool Regras9::Conhece(std::string_view codigo) { return Nomes().contains(codigo); }
size_t Regras9::Registros() { return Nomes().size(); }
// For an unknown code the result is one past the last valid place, so it cannot index an array of
// Registros() elements.
size_t Regras9::Indice(std::string_view codigo) {
    auto n = Nomes().find(codigo);
    return n == Nomes().end() ? Registros() : n->second.indice;
}

// Bars stand at both ends of the line, so 23 fields with REG make 24 bars. A line with 23 or 25
// bars, or with another code, is taken as layout 1.
int LeiauteDoLivro(std::string_view linha) {
    return CodigoDaLinha(linha) == "0000" && std::count(linha.begin(), linha.end(), '|') == 24 ? 9 : 1;
}

// Compares a declared count with the lines read so far, the closing line included; an unreadable
// count is a finding too. If block 9 has 5 lines up to its 9990, the expected value is 6. For 9999
// the number of the line itself is the file's total.
void Regras9::Estado::Conta(const Regra& regra, std::string_view campo, std::string_view o) {
    auto v = Numero(F(campo));
    size_t no = porBloco[codigo[0]];
    if (codigo == "9990") ++no;  // the 9999 still to come
    if (codigo == "9999") no = numero;
    if (!v || static_cast<size_t>(*v) != no)
        Acha(regra, numero, codigo, campo,
             std::string(campo) + " " + Mostra(F(campo)) + "; " + std::string(o) + " tem " + Num(no) + " linha(s)");
}

// Closes the groups that this record ends before handing it on, because a group's sums can be
// checked only after its last child line. An I250 keeps the entry open, an I157 the balance, a
// J215 the J210 and an I310 the daily balance; another record closes them.
void Regras9::Estado::Linha() {
    const Codigo9 c = codigo;
    if (c != "I250") FechaLancamento();
    if (c != "I157") FechaSaldo();
    if (c != "J215") FechaDmpl();
    if (c != "I310") FechaBalancete();
    // Block K nests two levels deep, and the inner group is closed first. A K310 closes the
    // previous K310 but keeps its K300 open, while a K300 closes both. Lines of block 9 take part
    // so that the last groups do not stay open when K990 is absent.
    if (c[0] == 'K' || c[0] == '9') {
        if (c != "K315") FechaParcelaK();
        if (c != "K310" && c != "K315") FechaContaK();
        if (c != "K115") FechaEventoK();
        if (c != "K110" && c != "K115") FechaEmpresaK();
        // K990 goes on to LinhaDaEstrutura, which checks its count.
        if (c != "K990" && c[0] == 'K') return LinhaDoBlocoK();
    }
    // Claims no record: I030 and I155 are read here and still go through the chain below.
    LinhaDoAuxiliar(c);
    // The first handler that returns true ends the chain, so a handler must return false for a
    // record that a later one also needs.
    LinhaDaEstrutura(c) || LinhaDoPlano(c) || LinhaDosSaldos(c) || LinhaDosLancamentos(c) || LinhaDasDemonstracoes(c);
}

bool Regras9::Estado::LinhaDaEstrutura(Codigo9 c) {
    if (c == "0990") return Conta(r::Bloco0, "QTD_LIN_0", "o bloco 0"), true;
    if (c == "I990") return Conta(r::BlocoI, "QTD_LIN_I", "o bloco I"), true;
    if (c == "J990") return Conta(r::BlocoJ, "QTD_LIN_J", "o bloco J"), true;
    if (c == "K990") return Conta(r::BlocoK, "QTD_LIN_K", "o bloco K"), true;
    if (c == "9990") return Conta(r::Bloco9, "QTD_LIN_9", "o bloco 9"), true;
    if (c == "9999") return Conta(r::Arquivo, "QTD_LIN", "o arquivo"), true;
    // The file's total is unknown at this point, so the declared count waits for FimDaEstrutura.
    if (c == "I030" || c == "J900") {
        if (c == "I030") {
            exercicio = F("DT_EX_SOCIAL");
            fimExercicio = LeData(exercicio);
        }
        termos.push_back({numero, std::string(c), Numero(F("QTD_LIN"))});
        return true;
    }
    // Keeps the first 9900 of each record, the one FimDaEstrutura compares; a repeated one gives a
    // finding here and its count is dropped.
    if (c == "9900") {
        std::string reg(F("REG_BLC"));
        auto [i, novo] = linhas9900.try_emplace(reg, Contagem{numero, reg, Numero(F("QTD_REG_BLC"))});
        if (!novo)
            Acha(r::Duplo9900, numero, c, "REG_BLC",
                 "segunda linha 9900 do registro " + reg + " (a primeira na linha " + Num(i->second.linha) + ")");
        return true;
    }
    // Later records depend on these values: the currency chooses the ledger and the rule of each
    // pair, and the dates limit which statements the book must answer for.
    if (c == "0000") {
        emReais = F("IDENT_MF") != "S";
        moedas = emReais ? 1 : 2;
        inicioLivro = LeData(F("DT_INI"));
        inicioDoLivro = F("DT_INI");
        raizDoLivro = F("CNPJ").substr(0, 8);
        comPlanoReferencial = !F("COD_PLAN_REF").empty();
        planoReferencial = Numero(F("COD_PLAN_REF"));
        fimLivro = LeData(F("DT_FIN"));
        return true;
    }

    if (c == "I010") {
        auxiliar = F("IND_ESC") == "A";
        // Zero stands for an empty IND_ESC, so the comparisons with a book's letter simply fail.
        livro = F("IND_ESC").empty() ? 0 : F("IND_ESC")[0];
        return true;
    }
    if (c == "J932") {
        ++doTermo;
        if (F("COD_ASSIN_T") == "910") ++contadoresDoTermo;
        return true;
    }
    if (c == "J930") {
        ++signatarios;
        if (F("COD_ASSIN") == "900") ++contadores;
        if (F("IND_RESP_LEGAL") == "S") ++responsaveis;
    }
    return false;
}

void Regras9::Estado::Fim() {
    // Only records that have lines enter porRegistro, which FimDaEstrutura reads. The size test
    // covers a file without a known record, where linhasDoRegistro was never sized.
    for (const auto& [reg, n] : Nomes())
        if (n.indice < linhasDoRegistro.size() && linhasDoRegistro[n.indice]) porRegistro[std::string(reg)] = linhasDoRegistro[n.indice];
    // No further line will close what is still open, so the groups are closed here, block K again
    // from the inside out, before the checks of the whole book use what they collected.
    FechaLancamento();
    FechaBalancete();
    FechaSaldo();
    FechaDmpl();
    FechaDemonstracao();
    FechaParcelaK();
    FechaContaK();
    FechaEventoK();
    FechaEmpresaK();
    FimDoBlocoK();
    FimDosSaldos();
    FimDoPlano();
    FimDasDemonstracoes();
    FimDoAuxiliar();
    FimDaEstrutura();
}

void Regras9::Estado::FimDaEstrutura() {
    // By now numero is the number of the last line, and so the file's line count.
    for (const Contagem& t : termos)
        if (!t.valor || static_cast<size_t>(*t.valor) != numero)
            Acha(r::Termos, t.linha, t.registro, "QTD_LIN",
                 "QTD_LIN " + (t.valor ? Decimal(*t.valor) : std::string("\"\"")) + "; o arquivo tem " + Num(numero) +
                     " linha(s)",
                 true);
    // A record without lines counts as 0, so a 9900 that declares 0 for it is accepted.
    for (const auto& [reg, l] : linhas9900) {
        auto n = porRegistro.find(reg);
        size_t no = n == porRegistro.end() ? 0 : n->second;
        if (!l.valor || static_cast<size_t>(*l.valor) != no)
            Acha(r::QtdRegBlc, l.linha, "9900", "QTD_REG_BLC",
                 "QTD_REG_BLC do registro " + reg + " " + (l.valor ? Decimal(*l.valor) : std::string("\"\"")) +
                     "; o arquivo tem " + Num(no) + " linha(s) dele",
                 true);
    }
    // A file with no 9900 at all gives no finding here, instead of one for each record. The codes
    // are sorted to give the findings a fixed order.
    if (!linhas9900.empty()) {
        std::vector<std::string> faltam;
        for (const auto& [reg, n] : porRegistro)
            if (!linhas9900.contains(reg)) faltam.push_back(reg);
        std::sort(faltam.begin(), faltam.end());
        for (const std::string& reg : faltam)
            Acha(r::Sem9900, 0, "9900", "REG_BLC", "o registro " + reg + " não tem linha 9900", true);
    }
    if (doTermo && !contadoresDoTermo)
        Acha(r::ContadorDoTermo, 0, "J932", "COD_ASSIN_T", "nenhum signatário do termo de verificação é o contador (COD_ASSIN_T 910)",
             true);
    // The accountant must sign, and someone else too: with two J930 lines, both of code 900 or
    // neither of them gives a finding, and one of each passes.
    if (signatarios) {
        if (!contadores || contadores == signatarios)
            Acha(ambos::AssinContador, 0, "J930", "COD_ASSIN",
                 contadores ? "nenhum signatário além do contador (COD_ASSIN 900)"
                            : "nenhum signatário é o contador (COD_ASSIN 900)",
                 true);
        if (!responsaveis)
            Acha(r::RespLegal, 0, "J930", "IND_RESP_LEGAL", "nenhum signatário é o responsável legal (IND_RESP_LEGAL S)",
                 true);
    }
}

Regras9::Regras9(Achados& achados, NumerosDeLancamento& numeros) : e_(std::make_unique<Estado>(achados, numeros)) {}
Regras9::~Regras9() = default;

// Counts the line first and looks at its shape afterwards, so a malformed line of a known record
// still enters the block and record totals although no rule reads its fields.
size_t Regras9::Linha(size_t numero, std::string_view texto, std::string_view codigo) {
    Estado& e = *e_;
    // Set even for empty or unknown codes, because the file's total and Limite depend on it.
    e.numero = numero;
    if (codigo.empty()) return Registros();
    auto n = Nomes().find(codigo);
    if (n == Nomes().end()) return Registros();
    ++e.porBloco[codigo[0]];
    if (e.linhasDoRegistro.empty()) e.linhasDoRegistro.assign(Nomes().size(), 0);
    ++e.linhasDoRegistro[n->second.indice];
    // A line cut short, or one of another shape, is the library's finding.
    if (texto.empty() || texto.size() < codigo.size() + 2 || texto.back() != '|') return n->second.indice;
    e.campos.clear();
    // Fields are short: a plain scan costs less than a search call for each.
    const char* inicio = texto.data() + codigo.size() + 2;
    // Each bar ends a field, so "|K100|a||b|" gives "a", an empty field and "b"; empty fields must
    // be kept, since names are matched by position.
    for (const char *p = inicio, *fim = texto.data() + texto.size(); p < fim; ++p)
        if (*p == '|') {
            e.campos.emplace_back(inicio, static_cast<size_t>(p - inicio));
            inicio = p + 1;
        }
    // Fields that I020 declares follow the record's own.
    if (e.campos.size() < n->second.nomes.size()) return n->second.indice;
    // Taken from the static table's key, not from the caller's text, which may not outlast the
    // call.
    e.codigo = n->first;
    e.nomes = &n->second.nomes;
    // Cleared for each line, or a record without I020 fields would keep those of the record before
    // it.
    e.extras = nullptr;
    if (!e.declarados.empty())
        if (auto d = e.declarados.find(std::string(codigo)); d != e.declarados.end()) e.extras = &d->second;
    e.Linha();
    return n->second.indice;
}

void Regras9::Fim(unsigned long long bytes) {
    // Must be set before Fim, where FimDoAuxiliar compares it with 5 GiB.
    e_->bytes = bytes;
    e_->Fim();
}

size_t Regras9::Limite() const {
    // The open entry, balance, daily balance and J210 may still get a finding at their line.
    size_t limite = e_->numero + 1;
    // A line of 0 means that nothing is open. A group whose closing reports at its opening line
    // without Acha's final true, as FechaDmpl does, has to be in this list.
    for (size_t aberta : {e_->lancamento.linha, e_->saldoAberto.linha, e_->dmpl.linha, e_->balancete.linha})
        if (aberta) limite = std::min(limite, aberta);
    return limite;
}

}  // namespace cli

