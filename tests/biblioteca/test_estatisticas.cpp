// The statistics table that Finaliza_SPED writes to log.txt.
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::Linhas;

// Drives a run to its end through the exported calls and reads back the table left in log.txt.
// Each record call adds to the counts of its type, and Finaliza_SPED turns them into rows. The
// second case makes that write fail and checks that the run closes all the same.
class Estatisticas : public teste::Ambiente {};

TEST_F(Estatisticas, RowsFollowTableOrderWithTheRejectionPercentage) {
    Abre();
    ASSERT_EQ(Registro0000("01/01/2008", "31/12/2008", "Empresa", "", "SP", "", teste::MunicipioSP, "", ""), 0);
    ASSERT_EQ(RegistroI001("5"), -1);  // rejected
    ASSERT_EQ(RegistroI010("GG", "1.00"), 0);  // written, cut with an observation
    Finaliza_SPED();
    const std::string regua(53, '-');
    // TOTAL is OK plus ERROS, without OBS: 2 + 1 = 3, so the error rate is 1/3 = 33,33%.
    EXPECT_EQ(Log(), Linhas({
        "Estastísticas dos Registros:",
        "",
        "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL",
        regua,
        "Registro 0000\t1\t0\t0\t0,00%\t1",
        "Registro I001\t0\t0\t1\t100,00%\t1",
        "Registro I010\t1\t1\t0\t0,00%\t1",
        regua,
        "Total\t\t2\t1\t1\t33,33%\t3",
    }));
}

TEST_F(Estatisticas, FailedLogWriteIsShownAndTheRunStillCloses) {
    Abre();
    std::string log = saida + "/log.txt";
    std::filesystem::create_directory(log);  // log.txt cannot be opened as a file
    Finaliza_SPED();
    EXPECT_EQ(teste::Mensagens::Lista(), std::vector<std::string>{"Erro ao tentar escrever no arquivo " + log});
    EXPECT_EQ(Registro0001("0"), -1);  // closed
}

}  // namespace
