// The calls that make the new file of a rewrite without a name, in a table of their own so
// that tests can make unnamed files unavailable (the named temporary is used then) or stop
// the process at a chosen point of the rewrite.
#pragma once

namespace plataforma::posix {

struct ChamadasTemporario {
    // A new file without a name in the folder, open for writing; -1 when the system or its
    // file system makes none (the file then never shows in the folder, and goes with its
    // last descriptor, whatever ends the process).
    int (*criaSemNome)(const char* pasta);
    // Gives the unnamed file of the descriptor the name; false with errno set (EEXIST: the
    // name is taken).
    bool (*daNome)(int descritor, const char* nome);
};

// The table in use. Tests may change entries and must restore them.
ChamadasTemporario& Temporarios();

}  // namespace plataforma::posix
