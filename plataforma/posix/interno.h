// What the files of the POSIX side give each other. The side is split by concern: the
// files and their writes (arquivos.cpp), filling in lines written earlier (reescrita.cpp),
// messages, the allocator of counted strings, the regional settings and the clock, and the
// table that gathers them (sistema.cpp). What only some systems have is chosen by the
// build, one file per system: the change notifications (linux/notificacoes.cpp, or
// outros/notificacoes.cpp where there are none) and the calls that name files (the
// identity of a file by its path, unnamed temporary files: linux/arquivos.cpp or
// outros/arquivos.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "plataforma/plataforma.h"

namespace plataforma::posix {

// ---- Chosen by the build for the system ---------------------------------------------------

// A device number the same way whichever call reported it.
uint64_t Dispositivo(dev_t d);

// Whether the path still names the file of the open handle, by its type and identity only.
bool NomeiaAberto(const ArquivoSaida& saida, const char* caminho);

// Whether the watches of the path tell for sure that nothing changed since the last look
// (the first look makes them; `conteudo`: the file's content too). false when it may have
// changed or the system cannot tell.
bool Vigiado(Vigia*& v, const char* caminho, bool conteudo);
// Releases the watches (null is nothing to release) and nulls the pointer.
void Solta(Vigia*& v);

// ---- arquivos.cpp -------------------------------------------------------------------------

// The open handle, reused while the path still names its file, else the file opened again
// (and created anew).
bool Prepara(ArquivoSaida& saida, const char* caminho);
void Fecha(ArquivoSaida& saida);
// fdatasync (a folder: fsync); a sync the file system does not offer leaves nothing to do.
bool Sincroniza(int fd, bool pasta);
// Reads up to n bytes at `inicio`: the count read, 0 at the end of the file, -1 on failure.
ssize_t LeEm(int fd, char* destino, size_t n, uint64_t inicio);
bool EscreveTudo(int fd, const char* dados, size_t n);
// The folder of a path: "." for a bare name, "/" for a name at the root.
std::string PastaDe(std::string_view caminho);

bool DiretorioExiste(const char* caminho);
bool ArquivoExiste(const char* caminho);
bool EntradaExiste(const char* caminho);
bool ApagaArquivo(const char* caminho);
bool Acrescenta(ArquivoSaida& saida, const char* caminho, const char* dados, size_t n);
bool Duravel(ArquivoSaida& saida, const char* caminho);
bool LeArquivo(const char* caminho, std::string& conteudo);
bool Versao(const char* caminho, VersaoArquivo& v);
bool Inalterado(ArquivoSaida& arquivo, const char* caminho);

// ---- reescrita.cpp ------------------------------------------------------------------------

Leitura LeAberto(const ArquivoSaida& saida, const char* caminho, uint64_t inicio, size_t n,
                 std::string& destino);
bool Substitui(ArquivoSaida& saida, const char* caminho, std::span<const Insercao> insercoes,
               std::string_view fim);
void ApagaSobras(const char* caminho);

// ---- mensagens.cpp, textos.cpp, regional.cpp -----------------------------------------------

void Mensagem(const char* texto);
void* AlocaTexto(size_t bytes);
void LiberaTexto(void* bloco);
Regional RegionalBrasil();
int AnoAtual();

}  // namespace plataforma::posix
