// This file contains the POSIX side's regional settings and clock.
#include <ctime>

#include "plataforma/posix/interno.h"

namespace plataforma::posix {

// Brazilian settings: day/month/year with "/", decimal comma, thousands dot.
Regional RegionalBrasil() { return Regional{}; }

int AnoAtual() {
    std::time_t agora = std::time(nullptr);
    std::tm partes{};
    ::localtime_r(&agora, &partes);
    return partes.tm_year + 1900;
}

}  // namespace plataforma::posix
