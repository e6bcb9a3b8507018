// The one seam between the portable core and the operating system: files, message box,
// regional settings, clock and the allocator of counted strings.
//
// Every service is an entry of a table of function pointers, so that tests can swap one
// entry to make a write fail or to capture a message without touching the real system.
// Each platform side (posix/, windows/) fills the table once; nothing else in the core
// includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plataforma {

// What a platform side keeps about an output file besides its handle (Windows: the watches
// on the folders of its path). Made and released by that side only.
struct Vigia;

// An output file kept open between calls. `dispositivo` and `no` remember which file the
// handle refers to, so that a file deleted, renamed or replaced by the host between two
// calls is noticed and opened again. `fecha` releases everything the entry holds.
struct ArquivoSaida {
    intptr_t handle = -1;
    uint64_t dispositivo = 0;
    uint64_t no = 0;
    Vigia* vigia = nullptr;
};

// What identifies one version of a file: a change of any of these means the file changed.
struct VersaoArquivo {
    uint64_t dispositivo = 0;
    uint64_t no = 0;
    uint64_t tamanho = 0;
    int64_t modificacao = 0;  // nanoseconds, platform epoch
    bool operator==(const VersaoArquivo&) const = default;
};

// A text to put into a file's content before the byte at `posicao` (the line count that
// the book's terms leave for the library to fill in at the end).
struct Insercao {
    uint64_t posicao = 0;
    std::string_view texto;
};

// What reading the kept-open file through its path found.
enum class Leitura : uint8_t {
    Lida,          // the bytes asked for
    OutroArquivo,  // the path names another file, or none, or the file is shorter
    Falha,         // the file could not be read
};

// Regional settings that the library reads: the short date order ('D', 'M', 'Y' in the
// order of the short date format), the date separator and the number separators.
struct Regional {
    char ordem[3] = {'D', 'M', 'Y'};
    char separadorData = '/';
    char separadorDecimal = ',';
    char separadorMilhar = '.';
};

struct Operacoes {
    bool (*diretorioExiste)(const char* caminho);
    bool (*arquivoExiste)(const char* caminho);
    // Whether anything is at the path: a file, a folder, or a link even if it leads nowhere.
    bool (*entradaExiste)(const char* caminho);
    bool (*apagaArquivo)(const char* caminho);  // true when the entry is gone afterwards
    // Appends the bytes whole or not at all (a short write is cut back). Reuses the open
    // handle while the path still names the same file.
    bool (*acrescenta)(ArquivoSaida& saida, const char* caminho, const char* dados, size_t n);
    void (*fecha)(ArquivoSaida& saida);
    // Makes what was written through the kept-open file durable before returning: its data
    // and, where the system needs it, the entry in its folder (the folder of `caminho`).
    // true when there is nothing to do.
    bool (*duravel)(ArquivoSaida& saida, const char* caminho);
    // Reads a whole file; false when it cannot be opened or read.
    bool (*leArquivo)(const char* caminho, std::string& conteudo);
    // The version of the file at the path; false when there is none.
    bool (*versao)(const char* caminho, VersaoArquivo& versao);
    // true when the system tells for sure that nothing at the path (the file, its content,
    // the folders that lead to it) changed since the last call with the same entry, whose
    // watch the first call makes (`fecha` releases it); false when it may have changed or
    // the system cannot tell.
    bool (*inalterado)(ArquivoSaida& arquivo, const char* caminho);
    // Shows a message to the user and returns once it has been confirmed.
    void (*mensagem)(const char* texto);
    Regional (*regional)();
    int (*anoAtual)();
    // Counted-string blocks shared with the host.
    void* (*alocaTexto)(size_t bytes);
    void (*liberaTexto)(void* bloco);

    // Filling in lines written earlier: bytes [inicio, inicio + n) of the file that `saida`
    // holds, read through the path, which must still name it.
    Leitura (*leAberto)(const ArquivoSaida& saida, const char* caminho, uint64_t inicio,
                        size_t n, std::string& destino);
    // Puts in place of the file at the path, in one rename, a new file of the same folder
    // with the content of the file `saida` holds, the insertions made (in ascending order
    // of position) and `fim` appended; `saida` then holds the new file. False when anything
    // fails: the path, its file and `saida` are then as before, and no new file is left.
    bool (*substitui)(ArquivoSaida& saida, const char* caminho,
                      std::span<const Insercao> insercoes, std::string_view fim);
    // Removes what a `substitui` of the path cut short by the end of its process may have
    // left in the path's folder: files under the names it gives its new file, nothing else.
    void (*apagaSobras)(const char* caminho);
};

// The library's one lock. Every export holds it for the whole call, so that calls from
// several threads of the host take turns and a line is never interleaved with another.
// It is recursive: a message handler of the host may call back into the library from
// inside a call, on the same thread.
void Tranca();
void Destranca();

// The platform's table. Tests may change entries and must restore them.
Operacoes& Sistema();

// The separator that the library puts between a directory and a file name.
extern const char SeparadorCaminho;

}  // namespace plataforma
