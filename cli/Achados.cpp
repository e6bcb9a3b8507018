// The findings of `ravelbook verificar`, kept up to PorRegra per rule.
#include "cli/Achados.h"

#include <algorithm>

#include "cli/Comum.h"
#include "cli/Leiaute.h"
#include "cli/Registros.h"
#include "cli/Regras9.h"

namespace cli {

// The finding keeps the rule's name as a view, so the Regra passed in must own text that outlives
// it; Novo copies the record and the field.
void Achados::Acha(const cli::Regra& regra, size_t linha, std::string_view registro, std::string_view campo,
                   std::string texto, bool final) {
    Acrescenta(final, Novo(linha, registro, campo, regra.severidade, regra.nome, std::move(texto)));
}

void Achados::Rejeicao(size_t linha, std::string_view registro, std::string_view erro, std::string_view regra) {
    Achado a{linha, std::string(registro), {}, Severidade::Erro, regra, "a biblioteca rejeita a linha", {}};
    if (!erro.empty()) {
        a.texto += ": ";
        a.texto += erro;
        // The library's errors start with their number: "-2   CNPJ ...", "-V   Valor ...".
        std::string_view numero = erro.substr(0, erro.find(' '));
        // An error "-2   CNPJ ..." leaves "2" here, "-V   Valor ..." leaves "V"; the cut to eight
        // characters bounds the grouping key when the text has no space.
        if (numero.starts_with('-')) numero.remove_prefix(1);
        a.erroDaBiblioteca = numero.substr(0, 8);
    }
    Acrescenta(false, std::move(a));
}

void Achados::Acrescenta(bool final, Achado a) {
    ++(a.severidade == Severidade::Erro ? erros : avisos);
    // A code outside the layout may be any text: all of them count as one.
    std::string_view registro = ProcuraRegistro(a.registro) || Regras9::Conhece(a.registro) ? std::string_view(a.registro) : std::string_view();
    // The key joins record, rule or error number, a mark telling which of the two it is, and
    // severity. A rejected I250 line with error 2 and no rule gives I250, 0x1F, "2", 0x1E, "E", so
    // a rule named "2" could not share its count.
    std::string chave;
    chave.append(registro).append(1, '\x1f').append(a.regra.empty() ? std::string_view(a.erroDaBiblioteca) : a.regra);
    chave += a.regra.empty() ? '\x1e' : '\x1d';
    chave += a.severidade == Severidade::Erro ? 'E' : 'A';
    auto [r, nova] = regras_.try_emplace(std::move(chave));
    if (nova) {
        r->second.modelo = {0, std::string(registro), {}, a.severidade, a.regra, {}, a.erroDaBiblioteca};
        // The size already includes the new entry, so the first rule gets 1, the second 2.
        r->second.ordem = regras_.size();
    }
    // The 1000th finding is still kept; from the 1001st on, only the counters move.
    if (++r->second.achados > PorRegra) return;
    if (final)
        finais.push_back(std::move(a));
    else
        correntes.emplace(a.linha, std::move(a));
}

std::vector<Achado> Achados::Excedentes() const {
    std::vector<const Regra*> excedidas;
    for (const auto& [chave, r] : regras_)
        if (r.achados > PorRegra) excedidas.push_back(&r);
    // The hash map iterates in no fixed order; sorting makes the closing findings repeatable
    // between runs.
    std::sort(excedidas.begin(), excedidas.end(), [](const Regra* a, const Regra* b) { return a->ordem < b->ordem; });
    std::vector<Achado> lista;
    for (const Regra* r : excedidas) {
        Achado a = r->modelo;
        // With 1250 findings under one key the text says 250.
        a.texto = "mais " + Decimal(static_cast<long long>(r->achados - PorRegra)) + " achado(s) desta regra";
        if (!a.erroDaBiblioteca.empty()) a.texto += " (erro -" + a.erroDaBiblioteca + " da biblioteca)";
        lista.push_back(std::move(a));
    }
    return lista;
}

}  // namespace cli
