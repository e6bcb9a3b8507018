// What every export shares: C linkage from ravelbook.h and no exception crossing into
// the host.
#pragma once

#include "ravelbook.h"

namespace rb {

// Runs the body of an export; any exception (memory exhausted, most likely) becomes the
// export's failure result.
template <typename F, typename R>
R Protegido(F&& corpo, R falha) noexcept {
    try {
        return corpo();
    } catch (...) {
        return falha;
    }
}

template <typename F>
void Protegido(F&& corpo) noexcept {
    try {
        corpo();
    } catch (...) {
    }
}

}  // namespace rb
