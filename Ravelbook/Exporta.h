// What every export shares: C linkage from ravelbook.h, the library's lock held for the
// whole call, and no exception crossing into the host.
#pragma once

#include "plataforma/plataforma.h"
#include "ravelbook.h"

namespace rb {

// Holds the library's lock while it lives.
struct Travado {
    Travado() { plataforma::Tranca(); }
    ~Travado() { plataforma::Destranca(); }
    Travado(const Travado&) = delete;
    Travado& operator=(const Travado&) = delete;
};

// Runs the body of an export under the lock; any exception (memory exhausted, most likely)
// becomes the export's failure result.
template <typename F, typename R>
R Protegido(F&& corpo, R falha) noexcept {
    Travado travado;
    try {
        return corpo();
    } catch (...) {
        return falha;
    }
}

template <typename F>
void Protegido(F&& corpo) noexcept {
    Travado travado;
    try {
        corpo();
    } catch (...) {
    }
}

}  // namespace rb
