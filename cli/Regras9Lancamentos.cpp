// The layout-9 rules of the entries: their sums against their amount, their shape, and the
// closing of the result accounts (I350, I355) against the closing entries.
#include "cli/Regras9Estado.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cli {

// Takes one record at a time and returns true when the code is one it handles, even if its fields
// could not be read. I200 opens lancamento, the I250 lines add to its sums, and FechaLancamento
// compares and clears them; that must happen before the next I200, which sets the header but
// leaves the sums as they stand. The same I250 lines feed razao, which FimDosSaldos reads. I350
// and I355 look up closing dates and totals, so the entries have to be read before them.
bool Regras9::Estado::LinhaDosLancamentos(Codigo9 c) {
    if (c == "I200") {
        numeros.Confere(numero, F("NUM_LCTO"), achados);
        lancamento.linha = numero;
        lancamento.normal = F("IND_LCTO") == "N";
        for (size_t m = 0; m < moedas; ++m) lancamento.valor[m] = Valor(F(m, "VL_LCTO"));
        lancamento.data = LeData(F("DT_LCTO"));
        lancamento.encerramento = F("IND_LCTO") == "E";
        if (lancamento.encerramento && lancamento.data) datasDeEncerramento.insert(lancamento.data->serial);
        if (lancamento.data) lancamento.periodo = PeriodoDe(lancamento.data->serial);
        return true;
    }
    if (c == "I250") {
        for (size_t m = 0; m < moedas; ++m) {
            auto v = Valor(F(m, "VL_DC"));
            std::string_view dc = F(m, "IND_DC");
            // A posting with an unreadable amount or an indicator other than D or C counts
            // nowhere, neither in the entry nor in the account.
            if (!v || (dc != "D" && dc != "C")) continue;
            if (lancamento.linha) {
                (dc == "D" ? lancamento.deb[m] : lancamento.cred[m]) += *v;
                // Counted in the first currency only, so that a line with two currencies is still
                // one posting.
                if (!m) ++(dc == "D" ? lancamento.debitos : lancamento.creditos);
            }
            Razao& z = razao[m];
            const uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS"));
            // Debits are positive and credits negative: a debit of 300 and a credit of 500 leave
            // -200.
            const long long s = dc == "D" ? *v : -*v;
            // The closing postings by date, whatever period of balances holds it.
            if (lancamento.encerramento && lancamento.data)
                z.encerramentos[Chave(static_cast<uint64_t>(lancamento.data->serial), conta)] += s;
            // Without a balance period there is no key for the movements; the closing total by
            // date above is already kept.
            if (lancamento.periodo == static_cast<size_t>(-1)) continue;
            Movimento& mov = z.movimentos.try_emplace(Chave(lancamento.periodo, conta), Movimento{numero}).first->second;
            (dc == "D" ? mov.deb : mov.cred) += *v;
            if (lancamento.encerramento) {
                z.encerradoNoPeriodo[Chave(lancamento.periodo, conta)] += s;
                // The second key gathers the account over its cost centres.
                z.encerradoNoPeriodo[Chave(lancamento.periodo, Conta(F("COD_CTA"), TodoCentro))] += s;
            }
        }
        return true;
    }
    if (c == "I350") {
        apuracao = LeData(F("DT_RES"));
        // Cleared for each I350, since the I355 lines below it read the flag to skip a comparison
        // that the missing closing entry already explains.
        apuracaoSemEncerramento = false;
        if (!apuracao) return true;
        datasDeApuracao.insert(apuracao->serial);
        if ((livro == 'G' || livro == 'R') && !datasDeEncerramento.contains(apuracao->serial)) {
            apuracaoSemEncerramento = true;
            Acha(r::SemEncerramento, numero, c, "DT_RES",
                 "nenhum lançamento de encerramento (I200 IND_LCTO E) na data de apuração " + std::string(F("DT_RES")));
        }
        return true;
    }
    if (c == "I355") {
        if (!apuracao) return true;
        const uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS"));
        const size_t p = PeriodoDe(apuracao->serial);
        for (size_t m = 0; m < moedas; ++m) {
            const Razao& z = razao[m];
            // At the closing date, the end of its balance period, the account is closed.
            if (p != static_cast<size_t>(-1) && periodos[p].fim == apuracao->serial)
                if (auto f = z.finais.find(Chave(p, conta)); f != z.finais.end() && f->second != 0)
                    Acha(*ContaResultado[m], numero, c, "COD_CTA",
                         "a conta " + std::string(F("COD_CTA")) + " tem saldo final" + Em(m) + " " + cli::Saldo(f->second) +
                             " (I155) no período da apuração; o encerramento a zera");
            auto s = Assinado(F(m, "VL_CTA"), F(m, "IND_DC"));
            if (!s || apuracaoSemEncerramento || (livro != 'G' && livro != 'R')) continue;
            // Stays zero when the account has no closing posting on that date, so a balance other
            // than zero is then reported.
            long long fechado = 0;
            if (auto e = z.encerramentos.find(Chave(static_cast<uint64_t>(apuracao->serial), conta)); e != z.encerramentos.end())
                fechado = e->second;
            // The closing must cancel the balance: 1000 needs postings that net to -1000; with
            // -900 the remaining 100 is a finding.
            if (*s + fechado != 0)
                Acha(*SaldoConta[m], numero, c, m ? "VL_CTA_MF" : "VL_CTA",
                     "saldo antes do encerramento" + Em(m) + " " + cli::Saldo(*s) + "; os lançamentos de encerramento da conta em " +
                         std::string(F("COD_CTA")) + " somam " + cli::Saldo(fechado));
        }
        return true;
    }
    return false;
}

// Judges the open entry once its I250 lines are in, then empties it, so a second call finds no
// line and does nothing.
void Regras9::Estado::FechaLancamento() {
    Lancamento& l = lancamento;
    if (!l.linha) return;
    for (size_t m = 0; m < moedas; ++m) {
        if (!l.valor[m]) continue;
        const std::string_view campo = m ? "VL_LCTO_MF" : "VL_LCTO";
        // Written only for a finding: most entries have none.
        auto valor = [&] { return "valor do lançamento" + Em(m) + " " + Reais(*l.valor[m]); };
        // An auxiliary book needs only one side to match: amount 500 with debits 500 and credits 0
        // passes, debits 300 and credits 200 do not.
        if (auxiliar && l.deb[m] != *l.valor[m] && l.cred[m] != *l.valor[m])
            Acha(*Auxiliar[m], l.linha, "I200", campo,
                 valor() + "; as partidas a débito somam " + Reais(l.deb[m]) + " e as a crédito " + Reais(l.cred[m]));
        if (auxiliar) continue;
        // The debit rule may be null for a currency, so it is tested before it is dereferenced.
        if (VlLctoDeb[m] && l.deb[m] != *l.valor[m])
            Acha(*VlLctoDeb[m], l.linha, "I200", campo, valor() + "; as partidas a débito somam " + Reais(l.deb[m]));
        if (l.cred[m] != *l.valor[m])
            Acha(*VlLctoCred[m], l.linha, "I200", campo, valor() + "; as partidas a crédito somam " + Reais(l.cred[m]));
    }
    // Two debits against one credit pass; two against two are reported.
    if (l.normal && l.debitos > 1 && l.creditos > 1)
        Acha(r::QuartaFormula, l.linha, "I200", "IND_LCTO",
             "lançamento normal com " + Num(l.debitos) + " partidas a débito e " + Num(l.creditos) + " a crédito");
    l = {};
}
}  // namespace cli
