// The layout-9 rules of block K: each company with its events, each event with its
// participants, each elimination with its parts and their counterparts.
#include "cli/Regras9Estado.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cli {

// Linha has already closed the groups this record ends, so a nonzero linha in a parent means that
// the record belongs to it.
void Regras9::Estado::LinhaDoBlocoK() {
    const std::string_view c = codigo;
    if (c == "K100") {
        empresaK = {numero, 0, F("EVENTO") == "S" ? "S" : "N", {}};
        ++empresas;
        std::string_view cnpj = F("CNPJ");
        // Without the first test, an empty root would match a K100 whose CNPJ is empty.
        if (!raizDoLivro.empty() && cnpj.substr(0, 8) == raizDoLivro) empresaDoLivro = true;
    } else if (c == "K110") {
        if (empresaK.linha) ++empresaK.eventos;
        // Opened even without a K100, so that its participants are still checked.
        eventoK = {numero, 0, std::string(F("EVENTO")), 0, true};
    } else if (c == "K115") {
        if (!eventoK.linha) return;
        ++eventoK.participantes;
        // One unreadable percentage makes the sum useless, and FechaEventoK then skips the limit
        // of 100.
        if (auto p = Percentual(F("PER_EVT"))) eventoK.percentuais += *p;
        else eventoK.legivel = false;
        const std::string_view cond = F("COND_PART"), ev = eventoK.tipo;
        // Condition 1 goes with events 3 to 6, condition 2 with event 1 and condition 3 with event
        // 2; other conditions pass. Condition 2 in an event 3 is a finding.
        const bool compativel = cond == "1"   ? ev == "3" || ev == "4" || ev == "5" || ev == "6"
                                : cond == "2" ? ev == "1"
                                : cond == "3" ? ev == "2"
                                              : true;
        if (!compativel)
            Acha(r::Condicao, numero, c, "COND_PART", "condição " + std::string(cond) + " do participante num evento " + eventoK.tipo);
    } else if (c == "K300") {
        // Kept for the whole block, because a K315 may name an account whose K300 comes later.
        contasK300.emplace(F("COD_CTA"));
        contaK = {numero, 0, Assinado(F("VAL_EL"), F("IND_VAL_EL")), 0, true};
    } else if (c == "K310") {
        auto v = Assinado(F("VALOR"), F("IND_VALOR"));
        parcelaK = {numero, v, 0, true};
        if (!contaK.linha) return;
        // Counted even when its value is unreadable, so that the K300 is not reported as having no
        // parts.
        ++contaK.parcelas;
        if (v) contaK.soma += *v;
        else contaK.legivel = false;
    } else if (c == "K315") {
        // Keeps the first line that names the account, so a missing K300 gives one finding per
        // account.
        contasContrapartida.try_emplace(std::string(F("COD_CONTRA")), numero);
        if (!parcelaK.linha) return;
        if (auto v = Assinado(F("VALOR"), F("IND_VALOR"))) parcelaK.contrapartidas += *v;
        else parcelaK.legivel = false;
    }
}

void Regras9::Estado::FechaEmpresaK() {
    EmpresaK& k = empresaK;
    if (!k.linha) return;
    // EVENTO S requires at least one K110, and N requires none.
    if ((k.evento == "S") != (k.eventos > 0))
        Acha(r::ComEventos, k.linha, "K100", "EVENTO",
             k.eventos ? "empresa sem evento societário (EVENTO N) com " + Num(k.eventos) + " K110"
                       : std::string("empresa com evento societário (EVENTO S) sem K110"),
             true);
    // Zeroes linha, so closing again does nothing.
    k = {};
}

void Regras9::Estado::FechaEventoK() {
    EventoK& k = eventoK;
    if (!k.linha) return;
    // Types 1 to 6 need participants and 7 and 8 forbid them; another type has neither demand.
    const bool exige = k.tipo.size() == 1 && k.tipo[0] >= '1' && k.tipo[0] <= '6', proibe = k.tipo == "7" || k.tipo == "8";
    if (exige && !k.participantes)
        Acha(r::ComParticipantes, k.linha, "K110", "EVENTO", "evento " + k.tipo + " sem empresas participantes (K115)", true);
    if (proibe && k.participantes)
        Acha(r::SemParticipantes, k.linha, "K110", "EVENTO",
             "evento " + k.tipo + " com " + Num(k.participantes) + " empresa(s) participante(s) (K115)", true);
    // Percentages are integers in units of 0.0001: 60 and 40.0001 add up to 1000001, above the
    // 1000000 allowed. A sum below 100 passes.
    if (k.legivel && k.percentuais > 100 * 10000)
        Acha(r::Percentuais, k.linha, "K110", "EVENTO",
             "os percentuais dos participantes (K115) somam " + MostraPercentual(k.percentuais) + ", acima de 100", true);
    k = {};
}

void Regras9::Estado::FechaParcelaK() {
    ParcelaK& k = parcelaK;
    if (!k.linha) return;
    // The signs must cancel: a part of 500 needs counterparts such as -300 and -200. Without any
    // K315, a part other than zero is reported.
    if (k.legivel && k.valor && *k.valor + k.contrapartidas != 0)
        Acha(r::Contrapartidas, k.linha, "K310", "VALOR",
             "parcela " + cli::Saldo(*k.valor) + " e contrapartidas (K315) " + cli::Saldo(k.contrapartidas) +
                 " não somam zero",
             true);
    k = {};
}

void Regras9::Estado::FechaContaK() {
    ContaK& k = contaK;
    if (!k.linha) return;
    // An elimination of zero may have no parts; once parts exist, their sum must equal it, so 1000
    // against 600 and 300 is a finding.
    if (k.eliminado && *k.eliminado && !k.parcelas)
        Acha(r::ComParcelas, k.linha, "K300", "VAL_EL", "eliminação de " + cli::Saldo(*k.eliminado) + " sem parcelas (K310)",
             true);
    else if (k.eliminado && k.legivel && k.parcelas && *k.eliminado != k.soma)
        Acha(r::Eliminacoes, k.linha, "K300", "VAL_EL",
             "valor eliminado " + cli::Saldo(*k.eliminado) + "; as parcelas (K310) somam " + cli::Saldo(k.soma), true);
    k = {};
}

void Regras9::Estado::FimDoBlocoK() {
    if (empresas && !empresaDoLivro)
        Acha(r::EmpresaDoLivro, 0, "K100", "CNPJ",
             "nenhuma empresa consolidada (K100) tem a raiz do CNPJ do 0000 (" + raizDoLivro + ")", true);
    {
        // Sorted by line, so that the findings follow the file and not the container's order.
        std::vector<std::pair<size_t, const std::string*>> sem;
        for (const auto& [conta, linha] : contasContrapartida)
            if (!contasK300.contains(conta)) sem.emplace_back(linha, &conta);
        std::sort(sem.begin(), sem.end());
        for (const auto& [linha, conta] : sem)
            Acha(r::ContaDaContrapartida, linha, "K315", "COD_CONTRA", "conta " + *conta + " sem K300", true);
    }
}

}  // namespace cli
