// This file contains the POSIX side of filling in lines written earlier: reading back the
// kept-open file through its path, and writing the book again into a new file that takes
// the path's name in one rename.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "plataforma/Reescrita.h"
#include "plataforma/posix/interno.h"
#include "plataforma/posix/temporario.h"

namespace plataforma::posix {

namespace {

// The file that `saida` holds, opened again for reading through the path; -1 with `outro`
// set when the path names another file or none, -1 alone when it cannot be opened.
int AbreMesmo(const ArquivoSaida& saida, const char* caminho, bool& outro) {
    outro = true;
    if (saida.handle < 0) return -1;
    int fd = ::open(caminho, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        outro = errno == ENOENT || errno == ELOOP || errno == ENOTDIR;
        return -1;
    }
    struct stat st;
    outro = false;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode) || Dispositivo(st.st_dev) != saida.dispositivo ||
        static_cast<uint64_t>(st.st_ino) != saida.no) {
        ::close(fd);
        outro = true;
        return -1;
    }
    return fd;
}

}  // namespace

Leitura LeAberto(const ArquivoSaida& saida, const char* caminho, uint64_t inicio, size_t n,
                 std::string& destino) {
    bool outro;
    int fd = AbreMesmo(saida, caminho, outro);
    if (fd < 0) return outro ? Leitura::OutroArquivo : Leitura::Falha;
    destino.resize(n);
    size_t lidos = 0;
    Leitura r = Leitura::Lida;
    while (lidos < n) {
        ssize_t k = LeEm(fd, destino.data() + lidos, n - lidos, inicio + lidos);
        if (k <= 0) {
            r = k == 0 ? Leitura::OutroArquivo : Leitura::Falha;
            break;
        }
        lidos += static_cast<size_t>(k);
    }
    ::close(fd);
    return r;
}

namespace {

// A new file beside the path under the first of the rewrite's names that no other holds.
int CriaNovo(const char* caminho, std::string& nome) {
    for (int i = 0; i < NomesNovos; ++i) {
        nome = NomeNovo(caminho, i);
        int fd = ::open(nome.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The unnamed file takes the first of the rewrite's names that no other holds. false with
// `semComo` set when the system cannot name it at all.
bool DaNomeNovo(int fd, const char* caminho, std::string& nome, bool& semComo) {
    semComo = false;
    for (int i = 0; i < NomesNovos; ++i) {
        nome = NomeNovo(caminho, i);
        if (Temporarios().daNome(fd, nome.c_str())) return true;
        if (errno != EEXIST) {
            semComo = true;
            break;
        }
    }
    nome.clear();
    return false;
}

bool Copia(int origem, int novo, std::span<const Insercao> insercoes, std::string_view fim) {
    char bloco[65536];
    return CopiaComInsercoes(
        [&](char* destino, size_t n, uint64_t inicio) -> int64_t { return LeEm(origem, destino, n, inicio); },
        [&](const char* dados, size_t n) { return EscreveTudo(novo, dados, n); }, bloco, insercoes,
        fim);
}

// The new content, whole on disk, in a file of the path's folder named `nome`. It is written
// into a file without a name where the system makes one, which a process killed during the
// copy leaves nothing of; it takes a name only once complete, right before the rename.
// Elsewhere, or when the system cannot name that file, it is written under its name.
bool EscreveNovo(int origem, const char* caminho, std::span<const Insercao> insercoes,
                 std::string_view fim, std::string& nome) {
    nome.clear();
    int novo = Temporarios().criaSemNome(PastaDe(caminho).c_str());
    if (novo >= 0) {
        bool semComo = false;
        bool ok = Copia(origem, novo, insercoes, fim) && Sincroniza(novo, false) &&
                  DaNomeNovo(novo, caminho, nome, semComo);
        if (::close(novo) != 0) ok = false;
        if (ok || !semComo) return ok;
    }
    novo = CriaNovo(caminho, nome);
    if (novo < 0) {
        nome.clear();
        return false;
    }
    bool ok = Copia(origem, novo, insercoes, fim) && Sincroniza(novo, false);
    if (::close(novo) != 0) ok = false;
    return ok;
}

}  // namespace

// The new file is whole on disk before it takes the name, so that the name leads to a
// complete book, the old or the new one, whatever happens.
bool Substitui(ArquivoSaida& saida, const char* caminho, std::span<const Insercao> insercoes,
               std::string_view fim) {
    bool outro;
    int origem = AbreMesmo(saida, caminho, outro);
    if (origem < 0) return false;
    std::string nome;
    bool ok = EscreveNovo(origem, caminho, insercoes, fim, nome);
    ::close(origem);
    if (ok && ::rename(nome.c_str(), caminho) != 0) ok = false;
    if (!ok) {
        if (!nome.empty()) ::unlink(nome.c_str());
        return false;
    }
    // The writer goes on with the new file; should it not open now, the next write opens
    // the path again.
    Fecha(saida);
    (void)Prepara(saida, caminho);
    return true;
}

// Only regular files under the rewrite's own names: whatever else the folder holds, a link
// or a folder under such a name included, is the host's.
void ApagaSobras(const char* caminho) {
    for (int i = 0; i < NomesNovos; ++i) {
        const std::string nome = NomeNovo(caminho, i);
        struct stat st;
        if (::lstat(nome.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(nome.c_str());
    }
}

}  // namespace plataforma::posix
