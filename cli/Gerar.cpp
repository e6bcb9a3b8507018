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
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/Comandos.h"
#include "cli/Comum.h"
#include "cli/Registros.h"
#include "ravelbook.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Estrela = "*";

struct Passo {
    size_t linha;
    const Registro* registro;
    std::vector<std::string> argumentos;
};

struct Roteiro {
    std::vector<Passo> chamadas;
    size_t recusadas = 0;
};

std::string Prefixo(size_t linha) { return "linha " + Decimal(static_cast<long long>(linha)) + ": "; }

std::string ListaParametros(const Registro& r) {
    std::string s;
    for (std::string_view p : r.parametros) {
        if (!s.empty()) s += ", ";
        s += p;
    }
    return s;
}

// The call of one script line, or the reason it is not one.
bool LeLinha(std::string_view texto, size_t numero, Passo& c, std::string& motivo) {
    std::string_view codigo = CodigoDaLinha(texto);
    if (codigo.empty()) {
        motivo = "fora do formato |REG|campo|...|";
        return false;
    }
    const Registro* r = ProcuraRegistro(codigo);
    if (!r) {
        motivo = "registro desconhecido \"" + std::string(codigo) + "\"";
        return false;
    }
    c = Passo{numero, r, {}};
    std::string_view resto = texto.substr(codigo.size() + 2);
    if (r->forma == Forma::Bruto) {
        c.argumentos.emplace_back(resto);
        return true;
    }
    if (r->forma == Forma::Calculado) {
        if (resto.empty()) return true;
        motivo = "o registro " + std::string(codigo) +
                 " é calculado pela biblioteca e não leva campos: escreva |" +
                 std::string(codigo) + "|";
        return false;
    }
    auto campos = CamposDaLinha(texto);
    if (!campos) {
        motivo = "falta o \"|\" no fim da linha";
        return false;
    }
    if (campos->size() != r->aridade()) {
        motivo = "o registro " + std::string(codigo) + " leva " +
                 Decimal(static_cast<long long>(r->aridade())) + " campo(s) (" +
                 ListaParametros(*r) + ") e a linha tem " +
                 Decimal(static_cast<long long>(campos->size()));
        return false;
    }
    for (size_t i = 0; i < campos->size(); ++i) {
        const bool conta = r->parametros[i] == "QTD_LIN" && (*campos)[i] == Estrela;
        c.argumentos.emplace_back(conta ? std::string_view() : (*campos)[i]);
    }
    return true;
}

Roteiro LeRoteiro(std::string_view conteudo) {
    Roteiro roteiro;
    // A script is written in UTF-8 (as any text editor does today) or in Windows-1252, the
    // library's character set; the first is converted, the second taken as it is.
    const bool utf8 = EhUtf8(conteudo);
    size_t numero = 0;
    for (std::string_view bruta : Linhas(conteudo)) {
        ++numero;
        size_t inicio = bruta.find_first_not_of(" \t");
        if (inicio == std::string_view::npos || bruta[inicio] == '#') continue;
        std::string texto(bruta);
        if (utf8) {
            auto convertida = Utf8ParaCp1252(bruta);
            if (!convertida) {
                Aviso(Prefixo(numero) + "caractere sem representação em Windows-1252");
                ++roteiro.recusadas;
                continue;
            }
            texto = std::move(*convertida);
        }
        Passo c;
        std::string motivo;
        if (!LeLinha(texto, numero, c, motivo)) {
            Aviso(Prefixo(numero) + motivo);
            ++roteiro.recusadas;
            continue;
        }
        roteiro.chamadas.push_back(std::move(c));
    }
    return roteiro;
}

// The run of the script into `saida`; the script lines whose record was rejected go to
// `rejeitadas`. False when the run did not open (the library has said why).
bool Executa(const Roteiro& roteiro, const std::string& saida, const std::string& entrada,
             std::vector<const Passo*>& rejeitadas) {
    if (Inicia_SPED(saida.c_str(), entrada.c_str()) != 0) return false;
    Progresso progresso("gravando: registro", roteiro.chamadas.size());
    std::vector<const char*> args;
    size_t feitas = 0;
    for (const Passo& c : roteiro.chamadas) {
        args.clear();
        for (const std::string& a : c.argumentos) args.push_back(a.c_str());
        args.push_back(nullptr);
        if (c.registro->chama(args.data()) != 0) rejeitadas.push_back(&c);
        progresso.Avanca(++feitas);
    }
    Finaliza_SPED();
    return true;
}

}  // namespace

int Gerar(const OpcoesGerar& o) {
    auto conteudo = LeArquivo(o.roteiro);
    if (!conteudo) {
        Aviso("não foi possível ler o roteiro " + o.roteiro);
        return SaidaUso;
    }
    if (!EhPasta(o.entrada)) {
        Aviso("a pasta de entrada não existe: " + o.entrada);
        return SaidaUso;
    }
    std::error_code ec;
    if (!EhPasta(o.saida) && !fs::create_directories(o.saida, ec)) {
        Aviso("não foi possível criar a pasta de saída " + o.saida);
        return SaidaUso;
    }
    InstalaTratador();
    Roteiro roteiro = LeRoteiro(*conteudo);

    std::vector<const Passo*> rejeitadas;
    if (!Executa(roteiro, o.saida, o.entrada, rejeitadas)) return SaidaUso;
    for (const Passo* c : rejeitadas)
        Aviso(Prefixo(c->linha) + "registro " + std::string(c->registro->codigo) +
              " rejeitado pela biblioteca (veja erro.txt)");

    std::string estatisticas = LeArquivo(o.saida + "/log.txt").value_or("");
    std::string tabela;
    for (std::string_view l : Linhas(estatisticas)) (tabela += l) += '\n';
    Escreve(stdout, tabela);
    std::fflush(stdout);

    const std::string sped = o.saida + "/SPED.txt";
    std::string resumo = Decimal(static_cast<long long>(Linhas(LeArquivo(sped).value_or("")).size())) +
                         " linhas em " + sped;
    if (rejeitadas.empty() && roteiro.recusadas == 0) {
        resumo += "; nenhum registro rejeitado";
    } else {
        if (!rejeitadas.empty())
            resumo += "; " + Decimal(static_cast<long long>(rejeitadas.size())) +
                      " registro(s) rejeitado(s), descritos em " + o.saida + "/erro.txt";
        if (roteiro.recusadas)
            resumo += "; " + Decimal(static_cast<long long>(roteiro.recusadas)) +
                      " linha(s) do roteiro recusada(s)";
    }
    Aviso(resumo);
    return rejeitadas.empty() && roteiro.recusadas == 0 ? SaidaOk : SaidaProblemas;
}

}  // namespace cli
