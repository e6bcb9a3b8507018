// One shape for the record tests of every block: a case is one record call and what it
// must do, checked by one runner (Ambiente::ConfereCaso) and named by one rule (NomesDe).
//
// What a case expects is one of:
//   Escrito         SPED.txt gains exactly these lines; erro.txt gains nothing, or, where
//                   an observation is expected, what the call adds holds it;
//   ComErros        a rejection: the call's block in erro.txt ends with exactly these
//                   errors and SPED.txt stays as it was (no errors: the call is written
//                   and adds no list of errors);
//   ComObservacoes  written, and the call's block holds, after its echo, exactly these
//                   observations (none: the call adds nothing to erro.txt, which was
//                   empty before it);
//   ComTrecho       the call answers as given and this piece is in SPED.txt (written) or
//                   in erro.txt (rejected);
//   ComEco          the call answers as given and erro.txt starts with these lines (the
//                   header and echo lines of the record's first block).
// A case may make one call first (`Apos`), which must be written: the earlier line a
// break of order, a second occurrence or a close counts.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace teste {

// A record call of a test: captureless, so that tables of cases can hold it.
using Chamada = int32_t (*)();

struct CasoRegistro {
    enum class Forma : uint8_t { Escrito, ComErros, ComObservacoes, ComTrecho, ComEco };

    std::string nome;  // names the case (NomesDe)
    Chamada chamada = nullptr;
    Forma forma = Forma::Escrito;
    int32_t resultado = 0;              // what the call answers: 0 written, -1 rejected
    std::vector<std::string> esperado;  // lines, errors, observations, the piece, echo lines
    std::string observacao;             // Escrito: a piece of what the call adds to erro.txt
    Chamada antes = nullptr;            // a call made first, which must answer 0

    CasoRegistro Apos(Chamada primeira) const {
        CasoRegistro c = *this;
        c.antes = primeira;
        return c;
    }
};

inline CasoRegistro Escrito(std::string nome, Chamada chamada, std::string linha,
                            std::string observacao = "") {
    return {std::move(nome), chamada, CasoRegistro::Forma::Escrito, 0, {std::move(linha)},
            std::move(observacao)};
}
inline CasoRegistro ComErros(std::string nome, Chamada chamada, std::vector<std::string> erros) {
    const int32_t resultado = erros.empty() ? 0 : -1;
    return {std::move(nome), chamada, CasoRegistro::Forma::ComErros, resultado, std::move(erros)};
}
inline CasoRegistro ComObservacoes(std::string nome, Chamada chamada,
                                   std::vector<std::string> observacoes) {
    return {std::move(nome), chamada, CasoRegistro::Forma::ComObservacoes, 0, std::move(observacoes)};
}
inline CasoRegistro ComTrecho(std::string nome, Chamada chamada, int32_t resultado,
                              std::string trecho) {
    return {std::move(nome), chamada, CasoRegistro::Forma::ComTrecho, resultado, {std::move(trecho)}};
}
inline CasoRegistro ComEco(std::string nome, Chamada chamada, int32_t resultado,
                           std::vector<std::string> linhas) {
    return {std::move(nome), chamada, CasoRegistro::Forma::ComEco, resultado, std::move(linhas)};
}

// gtest prints a case by its name, not by its bytes (padding and control bytes included).
inline void PrintTo(const CasoRegistro& c, std::ostream* os) { *os << c.nome; }

// The GoogleTest name of case i of a table: the letters and digits of its name, followed by
// "_" and i where another case of the table has the same letters and digits (or none).
std::string NomeNaTabela(std::span<const CasoRegistro> tabela, size_t i);
struct NomesDaTabela {
    std::span<const CasoRegistro> tabela;
    std::string operator()(const ::testing::TestParamInfo<CasoRegistro>& info) const {
        return NomeNaTabela(tabela, info.index);
    }
};
template <size_t N>
NomesDaTabela NomesDe(const CasoRegistro (&tabela)[N]) {
    return {tabela};
}

}  // namespace teste
