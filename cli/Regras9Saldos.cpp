// The layout-9 rules of the balances: each period's sums, the balances against the postings
// (or a book B's daily balances) and against the period before, the balances transferred (I157),
// the months without balances.
#include "cli/Regras9Estado.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cli {

// A day's balance with its I310 lines read: the debits of every account are its credits.
void Regras9::Estado::FechaBalancete() {
    Balancete& b = balancete;
    // Nothing is open before an I300. The call must come before the next I300, which replaces the
    // whole balancete and its sums.
    if (!b.linha) return;
    for (size_t m = 0; m < moedas; ++m)
        if (b.legivel[m] && b.deb[m] != b.cred[m])
            Acha(*nove::Balancete[m], b.linha, "I300", "DT_BCTE",
                 "os débitos" + Em(m) + " do dia (I310) somam " + Reais(b.deb[m]) + " e os créditos " + Reais(b.cred[m]));
    b = {};
}

// Reads the periods and their balances into three places: the sums of the period, the totals by
// account in razao, and saldoAberto, the I155 whose I157 lines are still to come. The daily
// balances go to balancete for the day and to the same movimentos that I250 fills, so FimDosSaldos
// can compare either source in one way. Returns true for the codes it handles.
bool Regras9::Estado::LinhaDosSaldos(Codigo9 c) {
    if (c == "I150") {
        // The last account of the chart has no I050 after it to close it, so the first period
        // does.
        FechaConta();
        auto ini = LeData(F("DT_INI")), fim = LeData(F("DT_FIN"));
        if (ini && fim) periodos.push_back({ini->serial, fim->serial, numero, ini->mes, ini->ano});
        return true;
    }
    if (c == "I155") {
        if (periodos.empty()) return true;
        // The balances belong to the latest period. Its index is the upper half of the key that
        // Chave builds, with the account in the lower half.
        size_t p = periodos.size() - 1;
        const uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS")), todo = Conta(F("COD_CTA"), TodoCentro);
        Periodo& per = periodos[p];
        per.comSaldos = true;
        // Starts a new open balance and drops the old one, so FechaSaldo must have judged that one
        // already.
        saldoAberto = {numero};
        for (size_t m = 0; m < moedas; ++m) {
            Razao& z = razao[m];
            auto ini = Assinado(F(m, "VL_SLD_INI"), F(m, "IND_DC_INI")), fin = Assinado(F(m, "VL_SLD_FIN"), F(m, "IND_DC_FIN"));
            auto deb = Valor(F(m, "VL_DEB")), cred = Valor(F(m, "VL_CRED"));
            // Keeps the first I155 of an account in the period; the initial and final totals below
            // add up repeated ones.
            if (deb && cred) z.saldos.try_emplace(Chave(p, conta), Saldo{numero, *deb, *cred});
            // An amount that could not be read does not count as zero.
            saldoAberto.zerado[m] = ini && fin && deb && cred && !*ini && !*fin && !*deb && !*cred;
            saldoAberto.ini[m] = ini;
            Periodo::Somas& soma = per.somas[m];
            // One unreadable amount would put the period's sums out of balance, so it marks that
            // currency illegible and FimDosSaldos skips it.
            if (ini && fin && deb && cred) {
                soma.ini += *ini;
                soma.fim += *fin;
                soma.deb += *deb;
                soma.cred += *cred;
            } else {
                soma.legivel = false;
            }
            if (ini) {
                // Added under the account with its centre and under the account as a whole:
                // centres with 300 and 200 give 500 for the second key.
                z.iniciais[Chave(p, conta)] += *ini;
                z.iniciais[Chave(p, todo)] += *ini;
            }
            if (fin) {
                z.finais[Chave(p, conta)] += *fin;
                z.finais[Chave(p, todo)] += *fin;
            }
            // The balance carried from the period before is the library's
            // REGRA_VALIDACAO_SALDO_INI_DIF_FIN, applied as the line is written.
        }
        return true;
    }
    if (c == "I300") {
        auto dia = LeData(F("DT_BCTE"));
        // With an unreadable date the day can still be checked for debits against credits, but its
        // lines enter no period.
        balancete = {numero, dia ? PeriodoDe(dia->serial) : static_cast<size_t>(-1)};
        return true;
    }
    if (c == "I310") {
        for (size_t m = 0; m < moedas; ++m) {
            auto deb = Valor(F(m, "VAL_DEBD")), cred = Valor(F(m, "VAL_CREDD"));
            if (!deb || !cred) {
                // Half a line would falsify the day's comparison, so neither amount is added and
                // the day goes unjudged in this currency.
                balancete.legivel[m] = false;
                continue;
            }
            balancete.deb[m] += *deb;
            balancete.cred[m] += *cred;
            // The day's sums come before this test because they need no period, while the
            // movements do.
            if (!balancete.linha || balancete.periodo == static_cast<size_t>(-1)) continue;
            Movimento& mov = razao[m].movimentos.try_emplace(Chave(balancete.periodo, Conta(F("COD_CTA"), F("COD_CCUS"))), Movimento{numero})
                                 .first->second;
            mov.deb += *deb;
            mov.cred += *cred;
        }
        return true;
    }
    if (c == "I157") {
        // An open I155 also guarantees that there is a period, which periodos.back() below
        // requires.
        if (!saldoAberto.linha) return true;
        saldoAberto.comI157 = true;
        for (size_t m = 0; m < moedas; ++m) {
            if (auto v = Assinado(F(m, "VL_SLD_INI"), F(m, "IND_DC_INI"))) saldoAberto.transferido[m] += *v;
            else saldoAberto.legivel[m] = false;
        }
        Periodo& per = periodos.back();
        // The flag is set just below, so a period is reported once, at its first I157. A book that
        // starts in January with I157 in a period starting in March is reported.
        if (!per.comI157 && inicioLivro && (per.mes != inicioLivro->mes || per.ano != inicioLivro->ano))
            Acha(r::MesI157, per.linha, "I150", "DT_INI",
                 "o período traz I157 e não começa no mês do início do livro (0000 DT_INI " +
                     inicioDoLivro + ")",
                 true);
        per.comI157 = true;
        return true;
    }
    return false;
}

// Judges the open I155 once its I157 lines are in, and before the next I155. An initial balance of
// 1000 with transfers of 600 and 400 passes; with 600 and 300 it is reported. An unreadable
// transfer or initial balance leaves that currency out of the comparison.
void Regras9::Estado::FechaSaldo() {
    SaldoAberto& s = saldoAberto;
    if (!s.linha) return;
    for (size_t m = 0; m < moedas; ++m)
        if (s.comI157 && s.legivel[m] && s.ini[m] && *s.ini[m] != s.transferido[m])
            Acha(*SomaI157[m], s.linha, "I155", m ? "VL_SLD_INI_MF" : "VL_SLD_INI",
                 "saldo inicial" + Em(m) + " " + cli::Saldo(*s.ini[m]) + "; os saldos transferidos (I157) abaixo dele somam " +
                     cli::Saldo(s.transferido[m]));
    // Transfers explain a line of zeros, so only one without I157 is reported.
    if (!s.comI157 && s.zerado[0])
        Acha(r::SaldoZerado, s.linha, "I155", "VL_SLD_INI",
             "saldo inicial, débitos, créditos e saldo final todos zero, sem I157");
    // All four amounts zero in the functional currency is the library's
    // REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO_MF, decided on the line.
    if (moedas > 1 && s.zerado[0] && s.zerado[1])
        Acha(r::TudoZerado, s.linha, "I155", "VL_SLD_INI", "todos os valores, em reais e em moeda funcional, zero");
    s = {};
}

// Makes the comparisons that need the whole book: the sums of the periods, the months covered, and
// the balances against the movements in both directions. It relies on the postings and daily
// balances having been read.
void Regras9::Estado::FimDosSaldos() {
    // Each period's balances, in the books whose entries balance.
    for (const Periodo& p : periodos)
        for (size_t m = 0; m < moedas; ++m) {
            const Periodo::Somas& s = p.somas[m];
            // Besides the illegible sums, a period with no I155 is passed over here; the search
            // for uncovered months below deals with it.
            if (!p.comSaldos || !s.legivel || (livro != 'G' && livro != 'R')) continue;
            // The balances are signed, so 800 and -800 cancel and any remainder is the finding.
            if (s.ini)
                Acha(*SomaInicial[m], p.linha, "I150", "DT_INI",
                     "os saldos iniciais" + Em(m) + " (I155) do período somam " + cli::Saldo(s.ini) + ", não zero", true);
            if (s.fim)
                Acha(*SomaFinal[m], p.linha, "I150", "DT_FIN",
                     "os saldos finais" + Em(m) + " (I155) do período somam " + cli::Saldo(s.fim) + ", não zero", true);
            if (s.deb != s.cred)
                Acha(*DebitosCreditos[m], p.linha, "I150", "DT_INI",
                     "os débitos" + Em(m) + " (I155) do período somam " + Reais(s.deb) + " e os créditos " + Reais(s.cred), true);
        }
    // Every month of the book in a period with balances.
    if (!periodos.empty() && inicioLivro && fimLivro) {
        // Includes both end months and steps from December to January: November to the following
        // February is four months.
        for (int a = inicioLivro->ano, m = inicioLivro->mes; a < fimLivro->ano || (a == fimLivro->ano && m <= fimLivro->mes);
             m == 12 ? (m = 1, ++a) : ++m) {
            const long inicio = PrimeiroDia(m, a), seguinte = m == 12 ? PrimeiroDia(1, a + 1) : PrimeiroDia(m + 1, a);
            const bool coberto = std::any_of(periodos.begin(), periodos.end(), [&](const Periodo& p) {
                // One day in common is enough. A period from 31 January to 15 February covers both
                // months, since seguinte is the first day after the month and is itself excluded.
                return p.comSaldos && p.ini < seguinte && p.fim >= inicio;
            });
            if (!coberto)
                Acha(r::MesesComSaldos, 0, "I150", "DT_INI",
                     "o mês " + std::string(m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(a) +
                         " não tem saldos periódicos (I150 com I155)",
                     true);
        }
    }
    // The balances against the postings of their period (the daily balances' in a book B), in
    // the order of the balances; a book Z has neither.
    const bool diario = livro == 'G' || livro == 'R' || livro == 'A';
    const char* deOnde = diario ? "; as partidas (I250) do período a esta conta somam " : "; os balancetes diários (I310) do período a esta conta somam ";
    // A book that is neither daily nor B skips the loop, so deOnde is not used for it.
    for (size_t moeda = 0; moeda < moedas && (diario || livro == 'B'); ++moeda) {
        const Razao& z = razao[moeda];
        std::vector<std::pair<size_t, uint64_t>> ordem;
        for (const auto& [k, s] : z.saldos) ordem.emplace_back(s.linha, k);
        std::sort(ordem.begin(), ordem.end());
        for (const auto& [linha, k] : ordem) {
            const Saldo& s = z.saldos.at(k);
            auto m = z.movimentos.find(k);
            // An account without movements counts as zero on both sides: a balance with debits of
            // 500 is then reported, and one with zeros passes.
            long long deb = m == z.movimentos.end() ? 0 : m->second.deb, cred = m == z.movimentos.end() ? 0 : m->second.cred;
            if (s.deb != deb)
                Acha(*(diario ? ValorDeb : DebBalancete)[moeda], linha, "I155", moeda ? "VL_DEB_MF" : "VL_DEB",
                     "débitos" + Em(moeda) + " de " + Reais(s.deb) + deOnde + Reais(deb), true);
            if (s.cred != cred)
                Acha(*(diario ? ValorCred : CredBalancete)[moeda], linha, "I155", moeda ? "VL_CRED_MF" : "VL_CRED",
                     "créditos" + Em(moeda) + " de " + Reais(s.cred) + deOnde + Reais(cred), true);
        }
    }
    // The other direction: movements whose account has no balance in the period. Only the first
    // currency is examined, so two currencies do not give the finding twice.
    std::vector<std::pair<size_t, uint64_t>> sem;
    for (const auto& [k, m] : razao[0].movimentos)
        if (!razao[0].saldos.contains(k)) sem.emplace_back(m.linha, k);
    // Ordered by the line of the first movement under the key, which is also where the finding is
    // placed.
    std::sort(sem.begin(), sem.end());
    // The upper half of the key is the period's index from zero, so index 2 is shown as period 3.
    for (const auto& [linha, k] : sem)
        Acha(ambos::ContaSemSaldo, linha, "I250", "COD_CTA",
             "partidas a esta conta no período " + Num((k >> 32) + 1) + " de saldos (I150), sem saldo periódico (I155)", true);
}

}  // namespace cli
