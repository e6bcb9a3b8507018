// The layout-9 rules of the statements: each line against the accounts aggregated in it, the
// totals against the lines under them, the shape of each statement, the notes, the year's
// statements and closing.
#include "cli/Regras9Estado.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cli {

// Reads the statements as sets, each opened by a J005, and returns true for the records it takes.
// What one line can show is checked here; what needs the whole set gathers in dem until
// FechaDemonstracao.
bool Regras9::Estado::LinhaDasDemonstracoes(Codigo9 c) {
    if (c == "J005") {
        // Has to come before the assignments below: the closing of the previous set still uses its
        // own dates and daPropria.
        FechaDemonstracao();
        dem.linha = numero;
        inicioDem = LeData(F("DT_INI"));
        fimDem = LeData(F("DT_FIN"));
        daPropria = F("ID_DEM") == "1";
        if (fimDem) fimDasDemonstracoes.insert(fimDem->serial);
        return true;
    }
    if (c == "J100") return LinhaDoBalanco(), true;
    if (c == "J150") {
        ++dem.resultado;
        if (F("NIVEL_AGL") == "1") ++dem.niveis1Dre;
        if (F("IND_COD_AGL") == "D") ++dem.detalhesDre;
        // try_emplace keeps the first line of each record that refers to a note, which is where
        // FimDasDemonstracoes reports.
        if (!F("NOTA_EXP_REF").empty()) notas.try_emplace("J150", numero);
        // Without the closing entry its I350 asks for, or without entries (books B and Z), the
        // balances before the closing are unknown.
        if (F("IND_COD_AGL") == "D" && !apuracaoSemEncerramento && livro != 'B' && livro != 'Z')
            ContraAglutinadas(Dre, Momento::AntesDoEncerramento, "VL_CTA_FIN", "IND_DC_CTA_FIN");
        // The totals of J150 are checked on the final value alone. The constant 0 fills the
        // initial side, so that only an unreadable final value stops the check of the line above.
        Agrega(dem.j150, 0, DaDemonstracao(F("VL_CTA_FIN"), F("IND_DC_CTA_FIN")));
        return true;
    }
    if (c == "J800") {
        const std::string_view tipo = F("TIPO_DOC");
        if (tipo == "010" || tipo == "011" || tipo == "012" || tipo == "999") comNotas = true;
        return true;
    }
    if (c == "J210") {
        dem.comJ210 = true;
        if (!F("NOTAS_EXP_REF").empty()) notas.try_emplace("J210", numero);
        // Linha closed the previous J210 before this one, so replacing dmpl loses no check.
        dmpl = {numero, Assinado(F("VL_CTA_INI"), F("IND_DC_CTA_INI")), Assinado(F("VL_CTA_FIN"), F("IND_DC_CTA_FIN"))};
        // Only a set with ID_DEM 1 has its J210 lines compared with this book's ledger.
        if (daPropria) {
            ContraAglutinadas(DmplIni, Momento::Inicial, "VL_CTA_INI", "IND_DC_CTA_INI");
            ContraAglutinadas(DmplFin, Momento::Final, "VL_CTA_FIN", "IND_DC_CTA_FIN");
        }
        return true;
    }
    if (c == "J215") {
        // A J215 without an open J210 has no sum to enter.
        if (!dmpl.linha) return true;
        if (auto v = DaDemonstracao(F("VL_FAT_CONT"), F("IND_DC_FAT"))) dmpl.fatos += *v;
        else dmpl.legivel = false;
        return true;
    }
    return false;
}

// Feeds one J100 line to three checks: detail lines against the ledger, totals against the lines
// under them, and assets against liabilities and equity at level 1 and in the details.
void Regras9::Estado::LinhaDoBalanco() {
    ++dem.balanco;
    auto ini = Assinado(F("VL_CTA_INI"), F("IND_DC_CTA_INI")), fin = Assinado(F("VL_CTA_FIN"), F("IND_DC_CTA_FIN"));
    const std::string_view grupo = F("IND_GRP_BAL");
    const bool detalhe = F("IND_COD_AGL") == "D";
    if (!F("NOTA_EXP_REF").empty()) notas.try_emplace("J100", numero);
    if (detalhe) {
        ContraAglutinadas(Balanco, Momento::Final, "VL_CTA_FIN", "IND_DC_CTA_FIN");
        ContraAglutinadas(BalancoInicial, Momento::Inicial, "VL_CTA_INI", "IND_DC_CTA_INI");
    }
    Agrega(dem.j100, ini, fin);
    // A line of another group has already entered the totals, but belongs to neither side of the
    // balance.
    if (grupo != "A" && grupo != "P") return;
    const int g = grupo == "A" ? 0 : 1;
    if (F("NIVEL_AGL") == "1") {
        // A side with two level-1 lines keeps the values of the last one; the count lets
        // FechaDemonstracao report that there are not exactly two.
        ++dem.niveis1;
        (g ? dem.passivo1 : dem.ativo1) = true;
        (g ? dem.passivoIni : dem.ativoIni) = ini;
        (g ? dem.passivoFin : dem.ativoFin) = fin;
        dem.nivel1 = numero;
    }
    if (detalhe) {
        dem.detalhes = true;
        // A value missing at either date leaves both sums incomplete, so the detail comparison is
        // dropped for the whole set.
        if (ini && fin) {
            dem.detalheIni[g] += *ini;
            dem.detalheFin[g] += *fin;
        } else {
            dem.detalhesLegiveis = false;
        }
    }
}

void Regras9::Estado::FechaDmpl() {
    LinhaDmpl& d = dmpl;
    if (!d.linha) return;
    // An initial balance of 1000 and facts of 250 and -50 must end at 1200. The check is skipped
    // if one of the values could not be read, since the difference would prove nothing.
    if (d.legivel && d.ini && d.fin && *d.ini + d.fatos != *d.fin)
        Acha(r::FatosJ215, d.linha, "J210", "VL_CTA_FIN",
             "saldo inicial " + cli::Saldo(*d.ini) + " mais os fatos contábeis (J215) " + cli::Saldo(d.fatos) +
                 " dão " + cli::Saldo(*d.ini + d.fatos) + "; o saldo final é " + cli::Saldo(*d.fin));
    d = {};
}

// Adds the ledger balances of the accounts aggregated under a code. It returns nothing when a
// date, the code, the period or the balance of a single account is missing, because a partial sum
// would raise false findings.
std::optional<long long> Regras9::Estado::Aglutinado(std::string_view agl, Momento m, const Razao& z) {
    if (!inicioDem || !fimDem) return std::nullopt;
    auto a = aglutinadas.find(std::string(agl));
    // The initial value comes from the period of the set's first date, the other two from the
    // period of its last date.
    size_t p = PeriodoDe(m == Momento::Inicial ? inicioDem->serial : fimDem->serial);
    if (a == aglutinadas.end() || p == static_cast<size_t>(-1)) return std::nullopt;
    const auto& saldosDe = m == Momento::Inicial ? z.iniciais : z.finais;
    long long soma = 0;
    for (uint32_t conta : a->second) {
        auto f = saldosDe.find(Chave(p, conta));
        if (f == saldosDe.end()) return std::nullopt;
        soma += f->second;
        // Takes the closing postings back out of the final balance, for the periods that lie
        // wholly within the statement. An account closed by -300 in one period and -500 in another
        // ends at 0, and 0 + 300 + 500 gives the 800 it held before closing.
        for (size_t q = 0; m == Momento::AntesDoEncerramento && q < periodos.size(); ++q)
            if (periodos[q].ini >= inicioDem->serial && periodos[q].fim <= fimDem->serial)
                if (auto e = z.encerradoNoPeriodo.find(Chave(q, conta)); e != z.encerradoNoPeriodo.end()) soma -= e->second;
    }
    return soma;
}

// In a book with a functional currency the values are compared with that currency's ledger, under
// the second rule of the pair. An unknown value or sum gives no finding.
void Regras9::Estado::ContraAglutinadas(const DuasMoedas& regras, Momento m, std::string_view campo, std::string_view indicador) {
    const Regra& regra = *regras[emReais ? 0 : 1];
    auto valor = Assinado(F(campo), F(indicador));
    auto soma = Aglutinado(F("COD_AGL"), m, razao[emReais ? 0 : 1]);
    if (!valor || !soma || *soma == *valor) return;
    const char* quais = m == Momento::Inicial ? "iniciais" : m == Momento::Final ? "finais" : "antes do encerramento";
    Acha(regra, numero, codigo, campo,
         "a linha " + std::string(F("COD_AGL")) + " vale " + cli::Saldo(*valor) + " e os saldos " + quais + Em(!emReais) +
             " das contas aglutinadas nela (I052) somam " + cli::Saldo(*soma));
}

// Stores the line under its code and adds its values to the code directly above it, so each total
// is compared with its immediate lines and not with deeper ones, which would count amounts twice.
void Regras9::Estado::Agrega(std::unordered_map<std::string, Agregado>& linhas, std::optional<long long> ini, std::optional<long long> fin) {
    // The entry may exist already, with linha 0, if a line below it was read first; its sums are
    // then kept.
    Agregado& a = linhas[std::string(F("COD_AGL"))];
    if (a.linha) return;  // a code repeated is a finding of its own
    a.linha = numero;
    a.total = F("IND_COD_AGL") == "T";
    a.ini = ini;
    a.fin = fin;
    a.nivel = Numero(F("NIVEL_AGL"));
    a.superior = F("COD_AGL_SUP");
    // Decided at once, since it needs nothing but this line.
    if (a.nivel == 1 && !a.total)
        Acha(r::Nivel1Total, numero, codigo, "IND_COD_AGL", "linha " + std::string(F("COD_AGL")) + " de nível 1 que não é totalizadora (T)");
    std::string_view sup = F("COD_AGL_SUP");
    if (sup.empty()) return;
    // Creates the entry if the superior has not been read yet. It keeps linha 0 if no line with
    // that code ever comes, and ConfereSuperiores takes this as absent.
    Agregado& s = linhas[std::string(sup)];
    s.abaixo = true;
    if (ini && fin) {
        s.abaixoIni += *ini;
        s.abaixoFin += *fin;
    } else {
        // One unreadable line below excludes the total from ConfereTotais, for the initial and the
        // final value alike.
        s.abaixoLegivel = false;
    }
}

// A total of 900 over lines of 500 and 300 is a finding. A null `inicial` means that the statement
// has no initial value to check, as for J150.
void Regras9::Estado::ConfereTotais(const std::unordered_map<std::string, Agregado>& linhas, const Regra* inicial, const Regra& final,
                   std::string_view registro) {
    std::vector<std::pair<size_t, const std::string*>> totais;
    // Leaves out codes that were merely referred to, lines that are not totals and totals with
    // nothing under them. Sorting by line makes the order of the findings independent of the hash
    // table.
    for (const auto& [cod, a] : linhas)
        if (a.linha && a.total && a.abaixo && a.abaixoLegivel) totais.emplace_back(a.linha, &cod);
    std::sort(totais.begin(), totais.end());
    for (const auto& [linha, cod] : totais) {
        const Agregado& a = linhas.at(*cod);
        if (inicial && a.ini && *a.ini != a.abaixoIni)
            Acha(*inicial, linha, registro, "VL_CTA_INI",
                 "a linha " + *cod + " vale " + cli::Saldo(*a.ini) + " no início e as linhas abaixo dela somam " +
                     cli::Saldo(a.abaixoIni),
                 true);
        if (a.fin && *a.fin != a.abaixoFin)
            Acha(final, linha, registro, "VL_CTA_FIN",
                 "a linha " + *cod + " vale " + cli::Saldo(*a.fin) + (inicial ? " no fim" : "") +
                     " e as linhas abaixo dela somam " + cli::Saldo(a.abaixoFin),
                 true);
    }
}

// Waits for the end of the set because a superior may come after the lines that name it.
void Regras9::Estado::ConfereSuperiores(const std::unordered_map<std::string, Agregado>& linhas, std::string_view registro) {
    std::vector<std::pair<size_t, const std::string*>> ordem;
    for (const auto& [cod, a] : linhas)
        if (a.linha && !a.superior.empty()) ordem.emplace_back(a.linha, &cod);
    std::sort(ordem.begin(), ordem.end());
    for (const auto& [linha, cod] : ordem) {
        const Agregado& a = linhas.at(*cod);
        auto s = linhas.find(a.superior);
        // Agrega made an entry for each superior named, so finding the code is not enough: linha
        // tells whether its line was really read.
        if (s == linhas.end() || !s->second.linha || !s->second.total)
            Acha(r::SuperiorTotal, linha, registro, "COD_AGL_SUP",
                 "código superior " + a.superior +
                     (s == linhas.end() || !s->second.linha ? " ausente da demonstração" : " de uma linha que não é totalizadora (T)"),
                 true);
        else if (a.nivel && s->second.nivel && *s->second.nivel >= *a.nivel)
            Acha(r::SuperiorAcima, linha, registro, "NIVEL_AGL",
                 "linha de nível " + Decimal(*a.nivel) + " sob a linha " + a.superior + ", de nível " + Decimal(*s->second.nivel), true);
    }
}

// Runs the checks that need the complete set, then empties dem. It is called at the next J005 and
// at the end of the book, and does nothing if no J005 is open.
void Regras9::Estado::FechaDemonstracao() {
    Demonstracao& d = dem;
    if (!d.linha) return;
    if (!d.balanco || !d.resultado)
        Acha(r::BalancoEDre, d.linha, "J005", "",
             std::string("demonstrações sem ") +
                 (!d.balanco && !d.resultado ? "balanço (J100) nem DRE (J150)" : !d.balanco ? "balanço (J100)" : "DRE (J150)"),
             true);
    ConfereTotais(d.j100, &r::ParcelasIni, r::ParcelasFin, "J100");
    ConfereTotais(d.j150, nullptr, r::NiveisDre, "J150");
    ConfereSuperiores(d.j100, "J100");
    ConfereSuperiores(d.j150, "J150");
    const std::string onde = " nas demonstrações da linha " + Num(d.linha);
    if (d.balanco && (!d.ativo1 || !d.passivo1))
        Acha(r::DoisNiveis1, 0, "J100", "NIVEL_AGL",
             std::string("balanço sem linha de nível 1 ") + (!d.ativo1 ? "do ativo (A)" : "do passivo e patrimônio líquido (P)") + onde,
             true);
    // The count includes both sides: one line for each gives 2, while two for the assets and one
    // for the other side give 3.
    if (d.balanco && d.niveis1 != 2)
        Acha(r::SoDoisNiveis1, 0, "J100", "NIVEL_AGL", "balanço com " + Num(d.niveis1) + " linha(s) de nível 1" + onde, true);
    if (d.balanco && !d.detalhes)
        Acha(r::ComDetalhe, 0, "J100", "IND_COD_AGL", "balanço sem linha de detalhe (D)" + onde, true);
    if (d.resultado && !d.detalhesDre)
        Acha(r::ComDetalhe, 0, "J150", "IND_COD_AGL", "DRE sem linha de detalhe (D)" + onde, true);
    if (d.resultado && !d.niveis1Dre) Acha(r::DreNivel1, 0, "J150", "NIVEL_AGL", "DRE sem linha de nível 1" + onde, true);
    // The statements of the company's own year, within the book, with a balance sheet and
    // changes in equity, end on a date its result is closed.
    if (daPropria && d.balanco && d.comJ210 && inicioDem && fimDem && inicioLivro && fimLivro &&
        inicioLivro->serial <= inicioDem->serial && inicioDem->serial <= fimDem->serial && fimDem->serial <= fimLivro->serial &&
        !datasDeApuracao.contains(fimDem->serial))
        Acha(r::ComApuracao, d.linha, "J005", "DT_FIN", "demonstrações com J100 e J210 sem I350 na sua data final", true);
    // These codes go to Estado and not to dem, so they survive the reset below; sets that reach
    // outside the book's dates do not contribute.
    if (inicioDem && fimDem && inicioLivro && fimLivro && inicioLivro->serial <= inicioDem->serial &&
        fimDem->serial <= fimLivro->serial)
        for (const auto* linhas : {&d.j100, &d.j150})
            for (const auto& [cod, a] : *linhas)
                if (a.linha && a.total) codigosDeTotais.insert(cod);
    // The two sides carry opposite signs, so 1000 against -1000 balances. The first letter of
    // `quando` chooses the field to report, so the text must begin with "i" for the initial value.
    auto grupos = [&](const Regra& regra, std::optional<long long> ativo, std::optional<long long> passivo,
                      const char* quando) {
        if (ativo && passivo && *ativo + *passivo != 0)
            Acha(regra, d.nivel1, "J100", quando[0] == 'i' ? "VL_CTA_INI" : "VL_CTA_FIN",
                 std::string("no ") + quando + ", o ativo (nível 1) vale " + cli::Saldo(*ativo) +
                     " e o passivo e patrimônio líquido (nível 1) " + cli::Saldo(*passivo),
                 true);
    };
    grupos(r::AtivoPassivoIni, d.ativoIni, d.passivoIni, "início");
    grupos(r::AtivoPassivoFin, d.ativoFin, d.passivoFin, "fim");
    // The same test on the sums of the detail lines, which can fail even when the two level-1
    // lines agree.
    auto detalhes = [&](const Regra& regra, const long long (&soma)[2], const char* quando) {
        if (d.detalhes && d.detalhesLegiveis && soma[0] + soma[1] != 0)
            Acha(regra, 0, "J100", quando[0] == 'i' ? "VL_CTA_INI" : "VL_CTA_FIN",
                 std::string("no ") + quando + " das demonstrações da linha " + Num(d.linha) +
                     ", as linhas de detalhe do ativo somam " + cli::Saldo(soma[0]) +
                     " e as do passivo e patrimônio líquido " + cli::Saldo(soma[1]),
                 true);
    };
    detalhes(r::DetalhesIni, d.detalheIni, "início");
    detalhes(r::DetalhesFin, d.detalheFin, "fim");
    // Clears the lines, sums and flags, so that nothing of this set enters the next.
    d = {};
}

void Regras9::Estado::FimDasDemonstracoes() {
    // A single J800 of one of the accepted types, anywhere in the book, answers for all the
    // references; that is why they are checked only now.
    if (!comNotas)
        for (const auto& [registro, linha] : notas)
            Acha(r::NotaExplicativa, linha, registro, registro == "J210" ? "NOTAS_EXP_REF" : "NOTA_EXP_REF",
                 "remete a notas explicativas e nenhum J800 é de notas, relatório, parecer ou outros (TIPO_DOC 010, 011, 012, 999)",
                 true);
    // A financial year that ends within the book is closed and stated at its end.
    if (fimExercicio && inicioLivro && fimLivro && inicioLivro->serial <= fimExercicio->serial &&
        fimExercicio->serial <= fimLivro->serial && (livro == 'G' || livro == 'R' || livro == 'B')) {
        // The date must match exactly: for a year ending on 31 December, an I350 of 30 December
        // does not count. The J005 below is held to the same day.
        if (!datasDeApuracao.contains(fimExercicio->serial))
            Acha(r::ApuracaoDoExercicio, 0, "I350", "DT_RES",
                 "o exercício termina em " + exercicio + " (I030 DT_EX_SOCIAL) e nenhum I350 apura o resultado nessa data", true);
        if (!fimDasDemonstracoes.contains(fimExercicio->serial))
            Acha(r::DemonstracoesDoExercicio, 0, "J005", "DT_FIN",
                 "o exercício termina em " + exercicio + " (I030 DT_EX_SOCIAL) e nenhum J005 termina nessa data", true);
    }
}

}  // namespace cli
