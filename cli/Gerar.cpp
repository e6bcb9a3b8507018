// `ravelbook gerar`: writes a book from a call script, one record call per script line.
//
// A script line has the shape of a line of the book, |REG|arg1|arg2|...|, with the
// arguments of the record function in its parameter order and the dates as a host passes
// them (31/12/2008). The computed records are bare (|0990|); for I550 and I555 the rest of
// the line after the code is the record's text, exactly. Blank lines and lines that begin
// with "#" are skipped. A line that cannot be a call (unknown code, wrong number of
// fields) is reported with its number and nothing is called for it.
//
// The opening and closing terms (I030, J900) carry the book's line count, which exists only
// once the book is written: their QTD_LIN may be "*", passed to the library as the empty
// text, which it fills in with the count when record 9999 closes the book.
//
// A layout-9 script (books of 2020 onwards) is the book itself: its lines in the book's own
// shape, dates DDMMAAAA, amounts with a decimal comma, the counts left empty for the library
// (|0990||, a bare |9900|, "*" in the terms' QTD_LIN). The script's first record line says
// which: a 0000 line with layout 9's fields (LECD first, 22 after REG) makes the script a
// layout-9 one, and each of its lines then goes to RegistroLinha as it stands, the library
// judging its shape and fields; any other first line keeps the layout-1 calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/Comandos.h"
#include "cli/Comum.h"
#include "cli/Registros.h"
#include "cli/leiaute1.h"
#include "ravelbook.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Estrela = "*";

std::string Prefixo(size_t linha) { return "linha " + Decimal(static_cast<long long>(linha)) + ": "; }

std::string ListaParametros(const Registro& r) {
    std::string s;
    for (std::string_view p : r.parametros) {
        if (!s.empty()) s += ", ";
        s += p;
    }
    return s;
}

// The call of one script line, or the reason it is not one. The arguments point into the
// line itself, each field ended in place, so that a long line is held once.
const Registro* LeLinha(std::string& texto, std::vector<const char*>& argumentos, std::string& motivo) {
    argumentos.clear();
    std::string_view codigo = CodigoDaLinha(texto);
    if (codigo.empty()) {
        motivo = "fora do formato |REG|campo|...|";
        return nullptr;
    }
    const Registro* r = ProcuraRegistro(codigo);
    if (!r) {
        motivo = "registro desconhecido \"" + std::string(codigo) + "\"";
        return nullptr;
    }
    std::string_view resto = std::string_view(texto).substr(codigo.size() + 2);
    if (r->forma == Forma::Bruto) {
        argumentos.push_back(resto.data());
        return r;
    }
    if (r->forma == Forma::Calculado) {
        if (resto.empty()) return r;
        motivo = "o registro " + std::string(codigo) + " é calculado pela biblioteca e não leva campos: escreva |" +
                 std::string(codigo) + "|";
        return nullptr;
    }
    auto campos = CamposDaLinha(texto);
    if (!campos) {
        motivo = "falta o \"|\" no fim da linha";
        return nullptr;
    }
    if (campos->size() != r->aridade()) {
        motivo = "o registro " + std::string(codigo) + " leva " + Decimal(static_cast<long long>(r->aridade())) +
                 " campo(s) (" + ListaParametros(*r) + ") e a linha tem " + Decimal(static_cast<long long>(campos->size()));
        return nullptr;
    }
    for (size_t i = 0; i < campos->size(); ++i) {
        std::string_view v = (*campos)[i];
        const bool conta = r->parametros[i] == "QTD_LIN" && v == Estrela;
        // Every field of the line is followed by its "|".
        texto[static_cast<size_t>(v.data() + v.size() - texto.data())] = '\0';
        argumentos.push_back(conta ? "" : v.data());
    }
    return r;
}

// Whether the line is a layout-9 0000: its code and layout 9's number of fields.
bool Abre0000Leiaute9(std::string_view texto) {
    if (CodigoDaLinha(texto) != "0000" || texto.back() != '|') return false;
    return static_cast<size_t>(std::count(texto.begin(), texto.end(), '|')) == leiaute9::CamposDo0000 + 2;
}

// A layout-9 line as RegistroLinha takes it: a term's QTD_LIN "*" becomes the empty count,
// in place; every other byte stays.
void PreparaLinha9(std::string& texto) {
    std::string_view codigo = CodigoDaLinha(texto);
    for (const leiaute9::Termo& t : leiaute9::Termos) {
        if (codigo != t.codigo) continue;
        // From the "|" before REG to the one before field qtdLin.
        size_t barra = texto.find('|');
        for (size_t n = 0; n <= t.qtdLin && barra != std::string::npos; ++n) barra = texto.find('|', barra + 1);
        if (barra != std::string::npos && texto.compare(barra + 1, 2, "*|") == 0) texto.erase(barra + 1, 1);
        return;
    }
}

// Whether the whole script is UTF-8, read once beforehand; false when it cannot be read
// again from its start (a pipe): its lines are then taken one by one.
bool RoteiroUtf8(int fd, bool& porLinha) {
    porLinha = ::lseek(fd, 0, SEEK_SET) != 0;
    if (porLinha) return false;
    LinhasDoArquivo linhas(fd);
    bool utf8 = true;
    for (std::string l; utf8 && linhas.Proxima(l);) utf8 = EhUtf8(l);
    porLinha = ::lseek(fd, 0, SEEK_SET) != 0;
    return utf8 && !porLinha;
}

// Lines of the book written, counted without holding them: its line ends, and a last line
// without one.
size_t LinhasGravadas(const std::string& caminho) {
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    size_t n = 0;
    char bloco[1 << 16], ultimo = '\n';
    for (ssize_t lidos; (lidos = ::read(fd, bloco, sizeof bloco)) != 0;) {
        if (lidos < 0 && errno == EINTR) continue;
        if (lidos < 0) break;
        n += static_cast<size_t>(std::count(bloco, bloco + lidos, '\n'));
        ultimo = bloco[lidos - 1];
    }
    ::close(fd);
    return n + (ultimo != '\n');
}

}  // namespace

int Gerar(const OpcoesGerar& o) {
    int fd = ::open(o.roteiro.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        Aviso("não foi possível ler o roteiro " + o.roteiro);
        return SaidaUso;
    }
    if (!EhPasta(o.entrada)) {
        ::close(fd);
        Aviso("a pasta de entrada não existe: " + o.entrada);
        return SaidaUso;
    }
    std::error_code ec;
    if (!EhPasta(o.saida) && !fs::create_directories(o.saida, ec)) {
        ::close(fd);
        Aviso("não foi possível criar a pasta de saída " + o.saida);
        return SaidaUso;
    }
    InstalaTratador();
    // A script is written in UTF-8 (as any text editor does today) or in Windows-1252, the
    // library's character set; the first is converted, the second taken as it is.
    bool porLinha = false;
    const bool utf8 = RoteiroUtf8(fd, porLinha);
    if (Inicia_SPED(o.saida.c_str(), o.entrada.c_str()) != 0) {
        ::close(fd);
        return SaidaUso;
    }

    // One call per line as the script is read: the script is never held.
    LinhasDoArquivo linhas(fd);
    Progresso progresso("gravando:", static_cast<size_t>(st.st_size) >> 10, 1024, "KiB");
    std::string texto, motivo;
    std::vector<const char*> argumentos;
    size_t numero = 0, rejeitadas = 0, recusadas = 0;
    int leiaute = 0;  // set by the first record line: 1, or 9 for a layout-9 0000
    auto recusa = [&](std::string_view porque) {
        Aviso(Prefixo(numero) + std::string(porque));
        ++recusadas;
    };
    while (linhas.Proxima(texto)) {
        ++numero;
        progresso.Avanca(linhas.lidos() >> 10);
        size_t inicio = texto.find_first_not_of(" \t");
        if (inicio == std::string::npos || texto[inicio] == '#') continue;
        const bool ascii = std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii && (utf8 || (porLinha && EhUtf8(texto)))) {
            auto convertida = Utf8ParaCp1252(texto);
            if (!convertida) {
                recusa("caractere sem representação em Windows-1252");
                continue;
            }
            texto = std::move(*convertida);
        }
        if (leiaute == 0) leiaute = Abre0000Leiaute9(texto) ? 9 : 1;
        if (leiaute == 9) {
            // The library takes the line as a C text: a NUL would end it early, and what
            // followed would be lost without a word.
            if (texto.find('\0') != std::string::npos) {
                recusa("a linha tem o byte 0x00, que o livro não admite");
                continue;
            }
            PreparaLinha9(texto);
            if (RegistroLinha(texto.c_str()) != 0) {
                std::string_view codigo = CodigoDaLinha(texto);
                Aviso(Prefixo(numero) +
                      (codigo.empty() ? std::string("linha rejeitada") : "registro " + std::string(codigo) + " rejeitado") +
                      " pela biblioteca (veja erro.txt)");
                ++rejeitadas;
            }
            continue;
        }
        const Registro* r = LeLinha(texto, argumentos, motivo);
        if (!r) {
            recusa(motivo);
            continue;
        }
        argumentos.push_back(nullptr);
        if (r->chama(argumentos.data()) != 0) {
            Aviso(Prefixo(numero) + "registro " + std::string(r->codigo) + " rejeitado pela biblioteca (veja erro.txt)");
            ++rejeitadas;
        }
    }
    const bool lido = !linhas.erro();
    ::close(fd);
    std::string().swap(texto);
    Finaliza_SPED();
    if (!lido) {
        Aviso("não foi possível ler o roteiro " + o.roteiro);
        return SaidaUso;
    }

    // The statistics stay in log.txt; the console gets the one line of the result.
    const std::string sped = o.saida + "/SPED.txt";
    std::string resumo = Decimal(static_cast<long long>(LinhasGravadas(sped))) + " linhas em " + sped;
    if (rejeitadas == 0 && recusadas == 0) {
        resumo += "; nenhum registro rejeitado";
    } else {
        if (rejeitadas)
            resumo += "; " + Decimal(static_cast<long long>(rejeitadas)) + " registro(s) rejeitado(s), descritos em " + o.saida +
                      "/erro.txt";
        if (recusadas) resumo += "; " + Decimal(static_cast<long long>(recusadas)) + " linha(s) do roteiro recusada(s)";
    }
    Aviso(resumo);
    return rejeitadas == 0 && recusadas == 0 ? SaidaOk : SaidaProblemas;
}

}  // namespace cli
