// The rules that the official validator applies to a layout-9 book as a whole.
//
// Amounts are held in cents and balances as signed cents, debit positive, as for layout 1.
// The names of each record's fields come from the layout data (Campos9); a line whose
// field count is not its record's is the library's finding and is not read here.
#include "cli/Regras9.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/CamposLeiaute1.h"
#include "cli/Comum.h"
#include "cli/RegrasComuns.h"
#include "cli/Valores.h"

namespace cli {
namespace {

std::string Num(size_t n) { return Decimal(static_cast<long long>(n)); }

constexpr Severidade E = Severidade::Erro;

// The counts of the closing records are the manual's rules of layout 9, which gives them
// no severity: they are errors, since a wrong count makes the book unacceptable.
namespace r {
constexpr Regra Bloco0{"REGRA_QTD_LIN_BLOCO0", "9", E, "0990", "QTD_LIN_0", "QTD_LIN_0 igual às linhas do bloco 0 no arquivo"};
constexpr Regra BlocoI{"REGRA_QTD_LIN_BLOCOI", "9", E, "I990", "QTD_LIN_I", "QTD_LIN_I igual às linhas do bloco I no arquivo"};
constexpr Regra BlocoJ{"REGRA_QTD_LIN_BLOCOJ", "9", E, "J990", "QTD_LIN_J", "QTD_LIN_J igual às linhas do bloco J no arquivo"};
constexpr Regra BlocoK{"REGRA_QTD_LIN_BLOCOK", "9", E, "K990", "QTD_LIN_K", "QTD_LIN_K igual às linhas do bloco K no arquivo"};
constexpr Regra Bloco9{"REGRA_QTD_LIN_BLOCO9", "9", E, "9990", "QTD_LIN_9", "QTD_LIN_9 igual às linhas do bloco 9 no arquivo"};
constexpr Regra Arquivo{"REGRA_QTD_LIN_ARQUIVO", "9", E, "9999", "QTD_LIN", "QTD_LIN igual às linhas do arquivo"};
constexpr Regra Termos{"REGRA_IGUAL_QTD_LIN_REG9999", "9", E, "I030,J900", "QTD_LIN", "QTD_LIN dos termos igual às linhas do arquivo"};
constexpr Regra QtdRegBlc{"REGRA_QTD_REG_BLC", "9", E, "9900", "QTD_REG_BLC", "QTD_REG_BLC igual às linhas do registro no arquivo"};
constexpr Regra Sem9900{"REGRA_QTD_REG_BLC_OBRIGATORIO", "9", E, "9900", "REG_BLC", "cada tipo de registro do arquivo tem sua linha 9900"};
constexpr Regra Duplo9900{"REGRA_REG_BLC_DUPLICIDADE", "9", E, "9900", "REG_BLC", "uma só linha 9900 por tipo de registro"};
constexpr Regra SaldoAnterior{"REGRA_SALDO_INICIAL_IGUAL_FINAL_ANTERIOR", "9", E, "I155", "VL_SLD_INI,IND_DC_INI",
                              "saldo inicial igual ao saldo final da conta no período anterior"};
constexpr Regra SaldoConta{"REGRA_VALIDACAO_SALDO_CONTA", "9", E, "I355", "VL_CTA,IND_DC",
                           "saldo antes do encerramento igual aos lançamentos de encerramento (E) da conta na data da apuração"};
// The statements against the ledger, for a book in reais (IDENT_MF N): each detail line
// equals the balances of the accounts that I052 aggregates into it.
constexpr Regra Balanco{"REGRA_VALIDA_BALANCO_SALDO_FIN", "9", E, "J100", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                        "linha de detalhe do balanço igual aos saldos finais das contas aglutinadas nela (I052)"};
constexpr Regra Dre{"REGRA_VALIDA_SALDO_COM_DRE", "9", E, "J150", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                    "linha de detalhe da DRE igual aos saldos antes do encerramento das contas aglutinadas nela (I052)"};
constexpr Regra RespLegal{"REGRA_OBRIGATORIO_UM_RESP_LEGAL", "9", E, "J930", "IND_RESP_LEGAL",
                          "há um signatário indicado como responsável legal"};
}  // namespace r

constexpr const Regra* Entradas[] = {&r::Bloco0,  &r::BlocoI,   &r::BlocoJ,  &r::BlocoK,        &r::Bloco9,
                                     &r::Arquivo, &r::Termos,   &r::QtdRegBlc, &r::Sem9900,     &r::Duplo9900,
                                     &r::SaldoAnterior, &r::SaldoConta, &r::Balanco,   &r::Dre,
                                     &r::RespLegal, &LeiauteDoPeriodo};

// The fields of each record after REG, by name.
const std::unordered_map<std::string_view, std::vector<std::string_view>>& Nomes() {
    static const auto tabela = [] {
        std::unordered_map<std::string_view, std::vector<std::string_view>> t;
        for (const CamposDoRegistro9& c : Campos9) {
            auto& nomes = t[c.registro];
            std::string_view resto = c.campos;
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

// A balance as the book states it: its amount and D/C indicator; nothing when unreadable.
std::optional<long long> Assinado(std::string_view valor, std::string_view indicador) {
    auto v = Valor(valor);
    if (!v || (indicador != "D" && indicador != "C")) return std::nullopt;
    return indicador == "C" ? -*v : *v;
}

}  // namespace

std::span<const Regra* const> Regras9::Catalogo() { return Entradas; }
bool Regras9::Conhece(std::string_view codigo) { return Nomes().contains(codigo); }

int LeiauteDoLivro(std::string_view linha) {
    return CodigoDaLinha(linha) == "0000" && std::count(linha.begin(), linha.end(), '|') == 24 ? 9 : 1;
}

struct Regras9::Estado {
    Estado(Achados& a, NumerosDeLancamento& n) : achados(a), numeros(n) {}
    Achados& achados;
    NumerosDeLancamento& numeros;
    size_t numero = 0;
    std::string_view codigo;
    std::vector<std::string_view> campos;
    const std::vector<std::string_view>* nomes = nullptr;

    // The field of the current line by name; empty when the record has no such field.
    std::string_view F(std::string_view nome) const {
        for (size_t i = 0; i < nomes->size(); ++i)
            if ((*nomes)[i] == nome) return campos[i];
        return {};
    }
    void Acha(const Regra& regra, size_t linha, std::string_view registro, std::string_view campo, std::string texto,
              bool final = false) {
        achados.Acha(regra, linha, registro, campo, std::move(texto), final);
    }

    // Structure: lines per block and per record type; the counts to compare at the end.
    std::map<char, size_t> porBloco;
    std::unordered_map<std::string, size_t> porRegistro;
    struct Contagem {
        size_t linha;
        std::string registro;
        std::optional<long long> valor;
    };
    std::vector<Contagem> termos;                      // QTD_LIN of I030 and J900
    std::map<std::string, Contagem> linhas9900;        // by REG_BLC

    // Balances: the periods, one balance per account and period, the posting sums.
    struct Periodo {
        long ini, fim;
    };
    std::vector<Periodo> periodos;
    std::unordered_map<std::string, uint32_t> contas;  // COD_CTA and COD_CCUS, joined
    struct Saldo {
        size_t linha;
        long long deb, cred;
    };
    // The final balances and the closing postings (signed) per period, for each account with
    // its cost centre and for the account as a whole (its Conta with TodoCentro).
    static constexpr std::string_view TodoCentro = "|";  // no field holds a '|'
    std::unordered_map<uint64_t, long long> finais, encerradoNoPeriodo;
    std::unordered_map<uint64_t, Saldo> saldos;
    struct Movimento {
        size_t linha;  // the first posting
        long long deb = 0, cred = 0;
    };
    std::unordered_map<uint64_t, Movimento> movimentos;
    std::unordered_map<uint32_t, std::pair<size_t, long long>> finalAnterior;  // account: period and final balance

    // Entries: the open one, and the closing postings per account and date.
    bool auxiliar = false;  // book kind A: entries need not balance
    struct Lancamento {
        size_t linha = 0;
        std::optional<long long> valor;
        long long deb = 0, cred = 0;
        std::optional<Data> data;
        bool encerramento = false;
        size_t periodo = static_cast<size_t>(-1);
    } lancamento;
    std::unordered_map<uint64_t, long long> encerramentos;
    std::optional<Data> apuracao;

    // Statements: what each code of aggregation gathers (I052), and the statements' period.
    bool emReais = true;  // IDENT_MF N: the statements are checked against the balances in reais
    std::string contaDoPlano;  // the COD_CTA of the I050 that the next I052 lines follow
    std::unordered_map<std::string, std::vector<uint32_t>> aglutinadas;  // COD_AGL: accounts (Conta)
    std::optional<Data> inicioDem, fimDem;

    // Signatories.
    size_t signatarios = 0, contadores = 0, responsaveis = 0;

    uint32_t Conta(std::string_view cta, std::string_view ccus) {
        std::string k(cta);
        k += '\x1f';
        k.append(ccus);
        return contas.try_emplace(std::move(k), static_cast<uint32_t>(contas.size())).first->second;
    }
    static uint64_t Chave(uint64_t a, uint32_t conta) { return (a << 32) | conta; }
    size_t PeriodoDe(long dia) const {
        for (size_t i = periodos.size(); i-- > 0;)
            if (periodos[i].ini <= dia && dia <= periodos[i].fim) return i;
        return static_cast<size_t>(-1);
    }

    void Conta(const Regra& regra, std::string_view campo, std::string_view o) {
        auto v = Numero(F(campo));
        size_t no = porBloco[codigo[0]];
        if (codigo == "9990") ++no;  // the 9999 still to come
        if (codigo == "9999") no = numero;
        if (!v || static_cast<size_t>(*v) != no)
            Acha(regra, numero, codigo, campo,
                 std::string(campo) + " " + Mostra(F(campo)) + "; " + std::string(o) + " tem " + Num(no) + " linha(s)");
    }
    static std::string Mostra(std::string_view v) { return v.empty() ? std::string("\"\"") : std::string(v); }

    void FechaLancamento() {
        Lancamento& l = lancamento;
        if (!l.linha) return;
        if (l.valor && !auxiliar) {
            if (l.deb != *l.valor)
                Acha(ambos::VlLctoDeb, l.linha, "I200", "VL_LCTO",
                     "valor do lançamento " + Reais(*l.valor) + "; as partidas a débito somam " + Reais(l.deb));
            if (l.cred != *l.valor)
                Acha(ambos::VlLctoCred, l.linha, "I200", "VL_LCTO",
                     "valor do lançamento " + Reais(*l.valor) + "; as partidas a crédito somam " + Reais(l.cred));
        }
        l = {};
    }

    // A detail line of the balance sheet (J100) against the final balances of the accounts
    // aggregated into it at the statements' end, or of the income statement (J150) against
    // their balances before the closing: the final balance less the closing postings of the
    // statements' periods. Nothing is said when an account has no balance in that period.
    void ContraAglutinadas(const Regra& regra) {
        if (!emReais || F("IND_COD_AGL") != "D" || !inicioDem || !fimDem) return;
        auto valor = Assinado(F("VL_CTA_FIN"), F("IND_DC_CTA_FIN"));
        auto a = aglutinadas.find(std::string(F("COD_AGL")));
        size_t fim = PeriodoDe(fimDem->serial);
        if (!valor || a == aglutinadas.end() || fim == static_cast<size_t>(-1)) return;
        const bool dre = &regra == &r::Dre;
        long long soma = 0;
        for (uint32_t conta : a->second) {
            auto f = finais.find(Chave(fim, conta));
            if (f == finais.end()) return;
            soma += f->second;
            for (size_t p = 0; dre && p < periodos.size(); ++p)
                if (periodos[p].ini >= inicioDem->serial && periodos[p].fim <= fimDem->serial)
                    if (auto e = encerradoNoPeriodo.find(Chave(p, conta)); e != encerradoNoPeriodo.end()) soma -= e->second;
        }
        if (soma != *valor)
            Acha(regra, numero, codigo, "VL_CTA_FIN",
                 "a linha " + std::string(F("COD_AGL")) + " vale " + cli::Saldo(*valor) + " e os saldos " +
                     (dre ? "antes do encerramento" : "finais") + " das contas aglutinadas nela (I052) somam " +
                     cli::Saldo(soma));
    }

    void Linha();
    void Fim();
};

void Regras9::Estado::Linha() {
    const std::string_view c = codigo;
    if (c != "I250") FechaLancamento();
    if (c == "0990") return Conta(r::Bloco0, "QTD_LIN_0", "o bloco 0");
    if (c == "I990") return Conta(r::BlocoI, "QTD_LIN_I", "o bloco I");
    if (c == "J990") return Conta(r::BlocoJ, "QTD_LIN_J", "o bloco J");
    if (c == "K990") return Conta(r::BlocoK, "QTD_LIN_K", "o bloco K");
    if (c == "9990") return Conta(r::Bloco9, "QTD_LIN_9", "o bloco 9");
    if (c == "9999") return Conta(r::Arquivo, "QTD_LIN", "o arquivo");
    if (c == "I030" || c == "J900") {
        termos.push_back({numero, std::string(c), Numero(F("QTD_LIN"))});
        return;
    }
    if (c == "9900") {
        std::string reg(F("REG_BLC"));
        auto [i, novo] = linhas9900.try_emplace(reg, Contagem{numero, reg, Numero(F("QTD_REG_BLC"))});
        if (!novo)
            Acha(r::Duplo9900, numero, c, "REG_BLC",
                 "segunda linha 9900 do registro " + reg + " (a primeira na linha " + Num(i->second.linha) + ")");
        return;
    }
    if (c == "0000") {
        emReais = F("IDENT_MF") != "S";
        return;
    }
    if (c == "I050") {
        contaDoPlano = F("COD_CTA");
        return;
    }
    if (c == "I052") {
        std::string_view ccus = F("COD_CCUS");
        aglutinadas[std::string(F("COD_AGL"))].push_back(Conta(contaDoPlano, ccus.empty() ? TodoCentro : ccus));
        return;
    }
    if (c == "J005") {
        inicioDem = LeData(F("DT_INI"));
        fimDem = LeData(F("DT_FIN"));
        return;
    }
    if (c == "J100" || c == "J150") return ContraAglutinadas(c == "J100" ? r::Balanco : r::Dre);
    if (c == "I010") {
        auxiliar = F("IND_ESC") == "A";
        return;
    }
    if (c == "I150") {
        auto ini = LeData(F("DT_INI")), fim = LeData(F("DT_FIN"));
        if (ini && fim) periodos.push_back({ini->serial, fim->serial});
        return;
    }
    if (c == "I155") {
        if (periodos.empty()) return;
        size_t p = periodos.size() - 1;
        uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS"));
        auto ini = Assinado(F("VL_SLD_INI"), F("IND_DC_INI")), fin = Assinado(F("VL_SLD_FIN"), F("IND_DC_FIN"));
        auto deb = Valor(F("VL_DEB")), cred = Valor(F("VL_CRED"));
        if (deb && cred) saldos.try_emplace(Chave(p, conta), Saldo{numero, *deb, *cred});
        if (auto a = finalAnterior.find(conta); ini && a != finalAnterior.end() && a->second.first + 1 == p &&
                                                a->second.second != *ini)
            Acha(r::SaldoAnterior, numero, c, "VL_SLD_INI",
                 "saldo inicial " + cli::Saldo(*ini) + "; o saldo final da conta no período anterior é " +
                     cli::Saldo(a->second.second));
        if (fin) {
            finalAnterior[conta] = {p, *fin};
            finais[Chave(p, conta)] += *fin;
            finais[Chave(p, Conta(F("COD_CTA"), TodoCentro))] += *fin;
        }
        return;
    }
    if (c == "I200") {
        numeros.Confere(numero, F("NUM_LCTO"), achados);
        lancamento.linha = numero;
        lancamento.valor = Valor(F("VL_LCTO"));
        lancamento.data = LeData(F("DT_LCTO"));
        lancamento.encerramento = F("IND_LCTO") == "E";
        if (lancamento.data) lancamento.periodo = PeriodoDe(lancamento.data->serial);
        return;
    }
    if (c == "I250") {
        auto v = Valor(F("VL_DC"));
        std::string_view dc = F("IND_DC");
        if (!v || (dc != "D" && dc != "C")) return;
        if (lancamento.linha) (dc == "D" ? lancamento.deb : lancamento.cred) += *v;
        if (lancamento.periodo == static_cast<size_t>(-1)) return;
        uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS"));
        Movimento& m = movimentos.try_emplace(Chave(lancamento.periodo, conta), Movimento{numero}).first->second;
        (dc == "D" ? m.deb : m.cred) += *v;
        if (lancamento.encerramento) {
            const long long s = dc == "D" ? *v : -*v;
            encerramentos[Chave(static_cast<uint64_t>(lancamento.data->serial), conta)] += s;
            encerradoNoPeriodo[Chave(lancamento.periodo, conta)] += s;
            encerradoNoPeriodo[Chave(lancamento.periodo, Conta(F("COD_CTA"), TodoCentro))] += s;
        }
        return;
    }
    if (c == "I350") {
        apuracao = LeData(F("DT_RES"));
        return;
    }
    if (c == "I355") {
        auto s = Assinado(F("VL_CTA"), F("IND_DC"));
        if (!s || !apuracao) return;
        long long fechado = 0;
        if (auto e = encerramentos.find(Chave(static_cast<uint64_t>(apuracao->serial), Conta(F("COD_CTA"), F("COD_CCUS"))));
            e != encerramentos.end())
            fechado = e->second;
        if (*s + fechado != 0)
            Acha(r::SaldoConta, numero, c, "VL_CTA",
                 "saldo antes do encerramento " + cli::Saldo(*s) + "; os lançamentos de encerramento da conta em " +
                     std::string(F("COD_CTA")) + " somam " + cli::Saldo(fechado));
        return;
    }
    if (c == "J930") {
        ++signatarios;
        if (F("COD_ASSIN") == "900") ++contadores;
        if (F("IND_RESP_LEGAL") == "S") ++responsaveis;
    }
}

void Regras9::Estado::Fim() {
    FechaLancamento();
    for (const Contagem& t : termos)
        if (!t.valor || static_cast<size_t>(*t.valor) != numero)
            Acha(r::Termos, t.linha, t.registro, "QTD_LIN",
                 "QTD_LIN " + (t.valor ? Decimal(*t.valor) : std::string("\"\"")) + "; o arquivo tem " + Num(numero) +
                     " linha(s)",
                 true);
    for (const auto& [reg, l] : linhas9900) {
        auto n = porRegistro.find(reg);
        size_t no = n == porRegistro.end() ? 0 : n->second;
        if (!l.valor || static_cast<size_t>(*l.valor) != no)
            Acha(r::QtdRegBlc, l.linha, "9900", "QTD_REG_BLC",
                 "QTD_REG_BLC do registro " + reg + " " + (l.valor ? Decimal(*l.valor) : std::string("\"\"")) +
                     "; o arquivo tem " + Num(no) + " linha(s) dele",
                 true);
    }
    if (!linhas9900.empty()) {
        std::vector<std::string> faltam;
        for (const auto& [reg, n] : porRegistro)
            if (!linhas9900.contains(reg)) faltam.push_back(reg);
        std::sort(faltam.begin(), faltam.end());
        for (const std::string& reg : faltam)
            Acha(r::Sem9900, 0, "9900", "REG_BLC", "o registro " + reg + " não tem linha 9900", true);
    }
    // The balances against the postings of their period, in the order of the balances.
    std::vector<std::pair<size_t, uint64_t>> ordem;
    for (const auto& [k, s] : saldos) ordem.emplace_back(s.linha, k);
    std::sort(ordem.begin(), ordem.end());
    for (const auto& [linha, k] : ordem) {
        const Saldo& s = saldos.at(k);
        auto m = movimentos.find(k);
        long long deb = m == movimentos.end() ? 0 : m->second.deb, cred = m == movimentos.end() ? 0 : m->second.cred;
        if (s.deb != deb)
            Acha(ambos::ValorDeb, linha, "I155", "VL_DEB",
                 "débitos de " + Reais(s.deb) + "; as partidas (I250) do período a esta conta somam " + Reais(deb), true);
        if (s.cred != cred)
            Acha(ambos::ValorCred, linha, "I155", "VL_CRED",
                 "créditos de " + Reais(s.cred) + "; as partidas (I250) do período a esta conta somam " + Reais(cred), true);
    }
    std::vector<std::pair<size_t, uint64_t>> sem;
    for (const auto& [k, m] : movimentos)
        if (!saldos.contains(k)) sem.emplace_back(m.linha, k);
    std::sort(sem.begin(), sem.end());
    for (const auto& [linha, k] : sem)
        Acha(ambos::ContaSemSaldo, linha, "I250", "COD_CTA",
             "partidas a esta conta no período " + Num((k >> 32) + 1) + " de saldos (I150), sem saldo periódico (I155)", true);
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

void Regras9::Linha(size_t numero, std::string_view texto, std::string_view codigo) {
    Estado& e = *e_;
    e.numero = numero;
    if (codigo.empty()) return;
    auto n = Nomes().find(codigo);
    if (n == Nomes().end()) return;
    ++e.porBloco[codigo[0]];
    ++e.porRegistro[std::string(codigo)];
    // A line cut short, or one of another shape, is the library's finding.
    if (texto.empty() || texto.size() < codigo.size() + 2 || texto.back() != '|') return;
    e.campos.clear();
    std::string_view resto = texto.substr(codigo.size() + 2);
    while (!resto.empty()) {
        size_t p = resto.find('|');
        e.campos.push_back(resto.substr(0, p));
        resto.remove_prefix(p + 1);
    }
    // Fields that I020 declares follow the record's own.
    if (e.campos.size() < n->second.size()) return;
    e.codigo = n->first;
    e.nomes = &n->second;
    e.Linha();
}

void Regras9::Fim() { e_->Fim(); }

size_t Regras9::Limite() const { return e_->lancamento.linha ? e_->lancamento.linha : e_->numero + 1; }

}  // namespace cli
