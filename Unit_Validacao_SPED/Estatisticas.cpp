// The statistics table that closes a run: per record type touched, the lines written,
// the records with observations and the records rejected, with the rejection percentage.
#include "Unit_Validacao_SPED/Estatisticas.h"

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/Linha9.h"
#include "Unit_Validacao_SPED/Saidas.h"

namespace rb {

// Adding total before dividing by twice the total is what rounds: 1 rejected of 3 gives 20003 / 6
// = 3333, shown as 33.33 with the regional separators.
std::string Percentual(int64_t rejeitados, int64_t total, const plataforma::Regional& regional) {
    // In hundredths, rounded half up, with integers only.
    int64_t centesimos = total > 0 ? (rejeitados * 20000 + total) / (2 * total) : 0;
    std::string inteiro = Decimal(centesimos / 100);
    std::string r;
    for (size_t i = 0; i < inteiro.size(); ++i) {
        // A separator goes in when the digits still to copy are a multiple of three, and the test
        // on i keeps one from leading the number.
        if (i > 0 && (inteiro.size() - i) % 3 == 0) r += regional.separadorMilhar;
        r += inteiro[i];
    }
    r += regional.separadorDecimal;
    r += static_cast<char>('0' + centesimos % 100 / 10);
    r += static_cast<char>('0' + centesimos % 10);
    return r;
}

void GravaEstatisticas() {
    if (!VerificaInicio()) return;
    EstadoSPED& e = Estado();
    const plataforma::Regional regional = e.Regional;
    const std::string regua(53, '-');
    std::string t = "Estastísticas dos Registros:\r\n\r\nREGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL\r\n";
    t += regua + "\r\n";
    int64_t ok = 0, erros = 0, obs = 0;
    auto linha = [&](std::string_view codigo, const InfoRegistro& r) {
        ok += r.QtdOK;
        erros += r.QtdErros;
        obs += r.QtdObs;
        if (r.QtdOK <= 0 && r.QtdErros <= 0 && r.QtdObs <= 0) return;
        int64_t total = int64_t{r.QtdOK} + r.QtdErros;
        t += "Registro ";
        t += codigo;
        t += '\t' + Decimal(r.QtdOK) + '\t' + Decimal(r.QtdObs) + '\t' + Decimal(r.QtdErros) +
             '\t' + Percentual(r.QtdErros, total, regional) + "%\t" + Decimal(total) + "\r\n";
    };
    for (int i = 0; i <= NumRegistros; ++i) linha(DescricaoDe(i).codigo, e.TabelaRegistros[i]);
    // The layout-9 record types, after those of layout 1 (a run of one layout counts in
    // the other's table only the calls it rejected).
    for (int i = 0; i < NumRegistros9(); ++i) linha(CodigoRegistro9(i), Contadores9(i));
    t += regua + "\r\n";
    t += "Total\t\t" + Decimal(ok) + '\t' + Decimal(obs) + '\t' + Decimal(erros) + '\t' +
         Percentual(erros, ok + erros, regional) + "%\t" + Decimal(ok + erros) + "\r\n";
    plataforma::ArquivoSaida log;
    if (Acrescenta(log, e.ArqLog, t)) TornaDuravel(log, e.ArqLog);
    plataforma::Sistema().fecha(log);
}

}  // namespace rb
