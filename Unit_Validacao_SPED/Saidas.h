// The writers of the output files: a record's line to SPED.txt, a record's block to
// erro.txt, and the one append (with its durability step) that log.txt goes through too.
// They write what they are given; the run is checked by whoever calls them.
#pragma once

#include <string>
#include <string_view>

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Lista.h"
#include "plataforma/plataforma.h"

namespace rb {

// What a host is shown when an output file cannot be written, followed by its path.
inline constexpr std::string_view MsgEscrita = "Erro ao tentar escrever no arquivo ";

// Shows MsgEscrita and the path; false.
bool FalhaEscrita(const std::string& caminho);

// Appends whole text to the output file, showing MsgEscrita and the path when that fails.
// Inline, as GravaLinhaSPED: a line's write is the system call of every record, and each
// frame between it and the host is one more return to find again after it.
inline bool Acrescenta(plataforma::ArquivoSaida& saida, const std::string& caminho,
                       std::string_view dados) {
    return plataforma::Sistema().acrescenta(saida, caminho.c_str(), dados.data(), dados.size()) ||
           FalhaEscrita(caminho);
}

// Makes what went to the output file durable, showing the same message when that fails.
bool TornaDuravel(plataforma::ArquivoSaida& saida, const std::string& caminho);

// Appends finished record lines (CR LF included) to SPED.txt; false, with the message
// shown, when they could not be written.
inline bool GravaLinhaSPED(std::string_view linhas) {
    EstadoSPED& e = Estado();
    return Acrescenta(e.SaidaSPED, e.ArqSPED, linhas);
}

// Appends one block to erro.txt: an empty line, the echo (header and echo lines, each
// ended by CR LF; possibly none), then "\tErro(s) do Registro:" with the errors and
// "\tObservação do Registro:" with the observations, each list only when it holds
// something, each item after a tab and two blanks. Nothing when both lists are empty.
void GravaErros(std::string_view eco, const Lista& erros, const Lista& observacoes);

}  // namespace rb
