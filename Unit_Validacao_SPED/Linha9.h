// The layout-9 line pipeline: one line of the book in its own shape ("|I250|1.1.01||100,00|
// D|...|") checked against the layout-9 table and the run, then written to SPED.txt or
// rejected to erro.txt.
//
// A run's layout is set by its first record: a layout-1 export starts a layout-1 run, a
// 0000 line whose DT_FIN is in 2020 or later a layout-9 run. Within a run, a call of the
// other layout is rejected.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "Unit_Validacao_SPED/EstadoSPED.h"

namespace rb {

// The layout of the open run: none until its first record call.
enum class LeiauteExecucao : uint8_t { Nenhum, Um, Nove };

// One line through the pipeline (RegistroLinha); 0 when it was written, -1 otherwise.
int32_t ExecutaLinha(std::string_view linha);

// A new run: nothing of the previous run's layout-9 state is kept.
void ZeraLeiaute9();

// The rejection a layout-1 record call gets in a run of layout 9, empty otherwise; the
// first layout-1 call of a run sets its layout to 1.
std::string_view ConfereLeiauteUm();

// The layout of the open run.
LeiauteExecucao LeiauteDaExecucao();

// The statistics of log.txt: the code and counters of each layout-9 record type, and last
// those of the lines whose record layout 9 does not have (no code).
int NumRegistros9();
std::string_view CodigoRegistro9(int i);
const InfoRegistro& Contadores9(int i);

}  // namespace rb
