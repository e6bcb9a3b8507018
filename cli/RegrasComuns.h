// The rules that are the same in both layouts: one catalogue entry each, applied by the
// rules of layout 1 (Regras.cpp) and of layout 9 (Regras9.cpp).
#pragma once

#include "cli/Leiaute.h"

namespace cli::ambos {

// Shorthand for this namespace only; ListaRegras prints a rule of this severity as "erro".
constexpr Severidade E = Severidade::Erro;

// Inline makes one object for every file that includes this header, so a catalogue pointer to it
// is the same everywhere. ListaRegras prints the strings unescaped between tabs: keep tabs and
// line breaks out.
inline constexpr Regra ValorDeb{"REGRA_VALIDACAO_VALOR_DEB", "1,9", E, "I155,I250", "VL_DEB", "débitos do período iguais às partidas a débito da conta no período"};
inline constexpr Regra ValorCred{"REGRA_VALIDACAO_VALOR_CRED", "1,9", E, "I155,I250", "VL_CRED", "créditos do período iguais às partidas a crédito da conta no período"};
// An entry of 100,00 is met by debits of 60,00 and 40,00, not by 60,00 alone.
inline constexpr Regra VlLctoDeb{"REGRA_VALIDACAO_VL_LCTO_DEB", "1,9", E, "I200,I250", "VL_LCTO", "fora do livro A, partidas a débito somam o valor do lançamento"};
inline constexpr Regra VlLctoCred{"REGRA_VALIDACAO_VL_LCTO_CRED", "1,9", E, "I200,I250", "VL_LCTO", "fora do livro A, partidas a crédito somam o valor do lançamento"};
inline constexpr Regra ContaSemSaldo{"REGRA_CONTA_MOVIMENTADA_SEM_SALDO", "1,9", E, "I155,I250", "COD_CTA",
                              "conta com partidas num período tem saldo periódico (I155) nesse período"};
inline constexpr Regra LancamentoDuplicado{"REGRA_REGISTRO_DUPLICADO", "1,9", E, "I200", "NUM_LCTO", "número de lançamento único no livro"};
// Both halves must hold: a lone 900 signatory with a CRC still fails, so two signatories are the
// minimum.
inline constexpr Regra AssinContador{"REGRA_OBRIGATORIO_ASSIN_CONTADOR", "1,9", E, "J930", "COD_ASSIN,IND_CRC", "há um contabilista (900) com CRC e um signatário que não é contabilista"};

}  // namespace cli::ambos
