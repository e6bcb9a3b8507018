// The statistics table that closes a run in log.txt.
#pragma once

#include <cstdint>
#include <string>

#include "plataforma/plataforma.h"

namespace rb {

// rejected * 100 / (written + rejected) with the pattern "###,##0.00" and the regional
// separators; 0 when nothing was written or rejected. Halves round up.
std::string Percentual(int64_t rejeitados, int64_t total, const plataforma::Regional& regional);

void GravaEstatisticas();

}  // namespace rb
