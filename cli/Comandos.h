// The two commands of the program.
#pragma once

#include <string>

namespace cli {

// Exit codes shared by both commands.
constexpr int SaidaOk = 0;        // gerar: nothing rejected; verificar: nothing to report
constexpr int SaidaProblemas = 1; // gerar: a record rejected or a script line refused;
                                  // verificar: a finding of severity erro
constexpr int SaidaUso = 2;       // bad arguments, a file or folder that cannot be used

struct OpcoesGerar {
    std::string roteiro, saida, entrada;
};
// Runs a call script: one record call per line as the script is read, then its one-line
// result on standard error (the statistics are in log.txt).
int Gerar(const OpcoesGerar& opcoes);

struct OpcoesVerificar {
    std::string sped, entrada;
    bool json = false;
};
// Checks an ECD file by the rules of the official validator and by replaying it through
// the library; prints the findings and their totals.
int Verificar(const OpcoesVerificar& opcoes);
// Prints verificar's rules, one a line: name, layouts, severity (erro, aviso), records,
// description, separated by tabs; then the rules out of its reach, severity "fora", with
// their reason.
int ListaRegras();

}  // namespace cli
