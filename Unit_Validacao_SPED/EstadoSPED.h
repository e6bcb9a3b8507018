// The one run state of the library, the record-type table and the run check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "plataforma/plataforma.h"
#include "Unit_Validacao_SPED/TabelaRegistros.h"
#include "ravelbook.h"

namespace rb {

// The counters of one record type in the current run; entry i of TabelaRegistros counts
// the type of DescricaoDe(i) (TabelaRegistros.h).
struct InfoRegistro {
    int32_t QtdOK = 0;     // lines written to SPED.txt
    int32_t QtdErros = 0;  // records rejected to erro.txt
    int32_t QtdObs = 0;    // records (written or rejected) that carried an observation
    bool UltimoRejeitado = false;  // the most recent call of this type was not written
};

struct EstadoSPED {
    bool Iniciado = false;
    std::string ArqErro, ArqSPED, ArqLog, ArqCFOP, ArqMunicipio, ArqNCM, ArqPais;
    std::array<InfoRegistro, NumRegistros + 1> TabelaRegistros{};
    // SPED.txt and erro.txt stay open between calls.
    plataforma::ArquivoSaida SaidaSPED, SaidaErro;
    // The regional settings read when the run opened: every date of the run and the
    // percentages of log.txt follow them (the host program, too, reads them at start-up).
    plataforma::Regional Regional;
};

// Inline, as VerificaInicio's common case: every record call reaches them.
inline EstadoSPED& Estado() {
    static EstadoSPED estado;
    return estado;
}

// Shows a message through the host's handler or the platform's message box.
void Mensagem(std::string_view texto);
void DefineTratador(RavelbookTratadorMensagem tratador);

// The regional settings in force: those of the open run, otherwise the system's now.
plataforma::Regional RegionalVigente();

// Shows "-0   Função Inicia_SPED não chamada"; false.
bool SemInicio();
// True when a run is open; otherwise shows "-0   Função Inicia_SPED não chamada".
inline bool VerificaInicio() { return Estado().Iniciado || SemInicio(); }

// Index of a code in TabelaRegistros (1 to NumRegistros), 0 when none.
int IndiceRegistro(std::string_view codigo);
bool QuebraSequencia(int n);
// Sets every counter of TabelaRegistros to zero, as a new run starts.
void PreencheTabela();
// The block line total: one for the closing line itself plus the written counters of the
// block's entries.
int32_t TotalBloco(char bloco);

// Closes the kept-open output files.
void FechaSaidas();

}  // namespace rb
