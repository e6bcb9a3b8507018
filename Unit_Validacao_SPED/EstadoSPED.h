// The one run state of the library, the record-type table and the run check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/plataforma.h"
#include "ravelbook.h"

namespace rb {

// One record type of the layout with the counters of the current run.
struct InfoRegistro {
    std::string_view Codigo;
    char Bloco = 0;  // first character of the code; 0 in the spare entry
    int32_t QtdOK = 0;     // lines written to SPED.txt
    int32_t QtdErros = 0;  // records rejected to erro.txt
    int32_t QtdObs = 0;    // records (written or rejected) that carried an observation
    bool UltimoRejeitado = false;  // the most recent call of this type was not written
    bool Obrigatorio = false;
    std::string_view Ocorrencia;  // "1", "V" or "1:N"
};

constexpr int NumRegistros = 44;

// The record types in layout order with their occurrence marks; entry i of the table is
// CodigosRegistro[i - 1]. The order matters beyond lookup: the ordering check compares
// indices and the mandatory-record messages are numbered by index + 1.
struct TipoRegistro {
    std::string_view codigo;
    std::string_view ocorrencia;
};
inline constexpr std::array<TipoRegistro, NumRegistros> TiposRegistro{{
    {"0000", "1"}, {"0001", "1"}, {"0007", "V"}, {"0020", "V"}, {"0150", "V"},
    {"0180", "1:N"}, {"0990", "1"}, {"I001", "1"}, {"I010", "1"}, {"I012", "V"},
    {"I015", "1:N"}, {"I020", "V"}, {"I030", "1"}, {"I050", "V"}, {"I051", "1:N"},
    {"I052", "1:N"}, {"I075", "V"}, {"I100", "V"}, {"I150", "V"}, {"I151", "1:N"},
    {"I155", "1:N"}, {"I200", "V"}, {"I250", "1:N"}, {"I300", "V"}, {"I310", "1:N"},
    {"I350", "V"}, {"I355", "1:N"}, {"I500", "1"}, {"I510", "V"}, {"I550", "V"},
    {"I555", "V"}, {"I990", "1"}, {"J001", "1"}, {"J005", "V"}, {"J100", "1:N"},
    {"J150", "1:N"}, {"J800", "1:N"}, {"J900", "1"}, {"J930", "1:N"}, {"J990", "1"},
    {"9001", "1"}, {"9900", "V"}, {"9990", "1"}, {"9999", "1"},
}};

// Index of a code in the table (1 to 44), 0 when none: usable at compile time, so that a
// record description knows its entry without a lookup per call.
constexpr int IndiceFixo(std::string_view codigo) {
    for (int i = 0; i < NumRegistros; ++i)
        if (TiposRegistro[i].codigo == codigo) return i + 1;
    return 0;
}

struct EstadoSPED {
    bool Iniciado = false;
    std::string ArqErro, ArqSPED, ArqLog, ArqCFOP, ArqMunicipio, ArqNCM, ArqPais;
    std::vector<std::string> ListaErros;
    std::vector<std::string> ListaObs;
    std::array<InfoRegistro, NumRegistros + 1> TabelaRegistros{};
    // SPED.txt and erro.txt stay open between calls.
    plataforma::ArquivoSaida SaidaSPED, SaidaErro;
    // The regional settings read when the run opened: every date of the run and the
    // percentages of log.txt follow them (the host program, too, reads them at start-up).
    plataforma::Regional Regional;
};

EstadoSPED& Estado();

// Shows a message through the host's handler or the platform's message box.
void Mensagem(std::string_view texto);
void DefineTratador(RavelbookTratadorMensagem tratador);

// The regional settings in force: those of the open run, otherwise the system's now.
plataforma::Regional RegionalVigente();

// True when a run is open; otherwise shows "-0   Função Inicia_SPED não chamada".
bool VerificaInicio();

int IndiceRegistro(std::string_view codigo);
bool QuebraSequencia(int n);
void PreencheTabela();
// The block line total: one for the closing line itself plus the written counters of the
// block's entries.
int32_t TotalBloco(char bloco);

// Closes the kept-open output files.
void FechaSaidas();

}  // namespace rb
