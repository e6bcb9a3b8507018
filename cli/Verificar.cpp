// `ravelbook verificar`: replays an ECD file through the library and reports what the
// library would not write as it stands.
//
// Each line becomes the call that writes it: the literal fields the library adds itself
// (LECD, the terms' titles, J800FIM) are left out, dates go back from DDMMAAAA to the
// regional form DD/MM/AAAA, and the computed records (0990, I990, J990, the 9900 group,
// 9990, 9999) are computed again. The replay runs in a temporary folder; after each call
// the program reads what that call added to SPED.txt and erro.txt, so each line of the file
// is compared with the line the library wrote for it.
//
// Then the file's own counts are checked against what it holds, and the rules that the
// official validator applies to the book as a whole, which the library cannot see one
// record at a time, are checked as warnings.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Comandos.h"
#include "cli/Comum.h"
#include "cli/Registros.h"
#include "ravelbook.h"

namespace cli {
namespace {

std::string Num(size_t n) { return Decimal(static_cast<long long>(n)); }

void Relata(std::string_view texto) {
    Progresso::Apaga();
    Escreve(stdout, texto);
    Escreve(stdout, "\n");
}

// What one call added to erro.txt: the messages of its error block and its observations.
struct Bloco {
    std::vector<std::string> erros, observacoes;
};

Bloco LeBloco(std::string_view novo) {
    Bloco b;
    std::vector<std::string>* lista = nullptr;
    for (std::string_view l : Linhas(novo)) {
        if (l == "\tErro(s) do Registro:") {
            lista = &b.erros;
        } else if (l == "\tObservação do Registro:") {
            lista = &b.observacoes;
        } else if (lista && l.starts_with("\t  ")) {
            l.remove_prefix(3);
            if (!l.empty() && l[0] == '\t') l.remove_prefix(1);
            lista->emplace_back(l);
        } else {
            lista = nullptr;
        }
    }
    return b;
}

// DDMMAAAA as the host writes it, DD/MM/AAAA; anything else as it stands, for the library
// to refuse as it would refuse it from a host.
std::string DataRegional(std::string_view v) {
    if (v.size() != 8 || v.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(v);
    return std::string(v.substr(0, 2)) + "/" + std::string(v.substr(2, 2)) + "/" + std::string(v.substr(4));
}

struct Linha {
    size_t numero;
    std::string_view texto;
    std::string_view codigo;
    const Registro* registro;
};

// The value of a named parameter in a line of the file; nothing when the line lacks it.
std::optional<std::string_view> Campo(const Linha& l, std::string_view nome) {
    if (!l.registro || l.registro->forma != Forma::Campos) return std::nullopt;
    size_t i = l.registro->posicao(nome);
    if (i == l.registro->aridade()) return std::nullopt;
    auto campos = CamposDaLinha(l.texto);
    size_t k = l.registro->campoNaLinha(i);
    if (!campos || k >= campos->size()) return std::nullopt;
    return (*campos)[k];
}

class Verificacao {
public:
    Verificacao(std::string_view conteudo, const std::string& pasta)
        : sped_(pasta + "/SPED.txt"), erro_(pasta + "/erro.txt") {
        size_t n = 0;
        for (std::string_view t : Linhas(conteudo)) {
            std::string_view codigo = CodigoDaLinha(t);
            linhas_.push_back(Linha{++n, t, codigo, codigo.empty() ? nullptr : ProcuraRegistro(codigo)});
        }
    }

    void Reproduz();
    void ConfereContagens();
    void ConfereLivro();
    size_t total() const { return linhas_.size(); }

    size_t diferencas = 0, contagens = 0, avisos = 0;

private:
    void Diferenca(const Linha& l, std::string_view motivo) {
        ++diferencas;
        Relata("linha " + Num(l.numero) + ": " + std::string(motivo));
    }
    void Contagem(std::string_view texto) {
        ++contagens;
        Relata("contagem: " + std::string(texto));
    }
    void Avisa(std::string_view texto) {
        ++avisos;
        Relata("aviso: " + std::string(texto));
    }
    // Compares what the library wrote for a line with the line.
    void Compara(const Linha& l, std::string_view novo);
    // The same for the group of 9900 lines from index `inicio` on, written by one call.
    void ComparaContagens(size_t inicio, size_t quantas, std::string_view novo);
    void Resultado(const Linha& l, int32_t resultado, size_t quantas);
    const Linha* Primeira(std::string_view codigo) const {
        for (const Linha& l : linhas_)
            if (l.codigo == codigo) return &l;
        return nullptr;
    }

    std::vector<Linha> linhas_;
    Acompanha sped_, erro_;
};

void Verificacao::Reproduz() {
    Progresso progresso("verificando: linha", linhas_.size());
    std::vector<std::string> textos;
    std::vector<const char*> args;
    for (size_t i = 0; i < linhas_.size(); progresso.Avanca(++i)) {
        const Linha& l = linhas_[i];
        if (l.codigo.empty()) {
            Diferenca(l, "fora do formato |REG|campo|...|");
            continue;
        }
        if (!l.registro) {
            Diferenca(l, "registro desconhecido \"" + std::string(l.codigo) + "\"");
            continue;
        }
        const Registro& r = *l.registro;
        textos.clear();
        size_t quantas = 1;
        if (r.codigo == "9900") {
            // One call writes the whole group of count lines.
            if (i > 0 && linhas_[i - 1].codigo == "9900") continue;
            while (i + quantas < linhas_.size() && linhas_[i + quantas].codigo == "9900") ++quantas;
        } else if (r.forma == Forma::Bruto) {
            textos.emplace_back(l.texto.substr(r.codigo.size() + 2));
        } else if (r.forma == Forma::Campos) {
            auto campos = CamposDaLinha(l.texto);
            const size_t esperados = r.campoNaLinha(r.aridade()) + (r.marcaFinal.empty() ? 0 : 1);
            if (!campos || campos->size() != esperados) {
                Diferenca(l, "o registro " + std::string(r.codigo) + " tem " + Num(esperados) +
                                 " campo(s) e a linha tem " + Num(campos ? campos->size() : 0));
                continue;
            }
            for (size_t p = 0; p < r.aridade(); ++p) {
                std::string_view v = (*campos)[r.campoNaLinha(p)];
                textos.push_back(r.ehData(p) ? DataRegional(v) : std::string(v));
            }
        }
        args.clear();
        for (const std::string& t : textos) args.push_back(t.c_str());
        args.push_back(nullptr);
        int32_t resultado = r.chama(args.data());
        Resultado(l, resultado, quantas);
    }
}

void Verificacao::Resultado(const Linha& l, int32_t resultado, size_t quantas) {
    std::string novo = sped_.Novo();
    Bloco bloco = LeBloco(erro_.Novo());
    if (resultado != 0) {
        ++diferencas;
        Relata("linha " + Num(l.numero) + ": rejeitada pela biblioteca");
        for (const std::string& e : bloco.erros) Relata("    " + e);
        for (const std::string& o : bloco.observacoes) Relata("    observação: " + o);
        return;
    }
    // Observations of a written line are not reported: an over-long value shows as a
    // difference of the line, and the ordering observation is raised by every chart of
    // accounts with aggregation codes (each I050 after an I052), as the layout orders them.
    if (l.registro->codigo == "9900")
        ComparaContagens(l.numero - 1, quantas, novo);
    else
        Compara(l, novo);
    // A written 9999 is followed by the library's final checks of the whole run.
    for (const std::string& e : bloco.erros) Avisa("verificação final da biblioteca: " + e);
}

void Verificacao::Compara(const Linha& l, std::string_view novo) {
    auto gravadas = Linhas(novo);
    if (gravadas.empty()) {
        Diferenca(l, "a biblioteca não grava esta linha: " + std::string(l.texto));
    } else if (gravadas[0] != l.texto) {
        Diferenca(l, "gravada diferente");
        Relata("    no arquivo:      " + std::string(l.texto));
        Relata("    pela biblioteca: " + std::string(gravadas[0]));
    }
}

// The count lines are matched by the record type they count, so that one rejected record
// shows as the one count line that differs.
void Verificacao::ComparaContagens(size_t inicio, size_t quantas, std::string_view novo) {
    auto tipo = [](std::string_view linha) {
        auto campos = CamposDaLinha(linha);
        return campos && !campos->empty() ? (*campos)[0] : std::string_view();
    };
    auto gravadas = Linhas(novo);
    std::vector<bool> usada(gravadas.size(), false);
    for (size_t k = inicio; k < inicio + quantas; ++k) {
        const Linha& l = linhas_[k];
        size_t g = 0;
        while (g < gravadas.size() && (usada[g] || tipo(gravadas[g]) != tipo(l.texto))) ++g;
        if (g == gravadas.size()) {
            Diferenca(l, "a biblioteca não grava esta linha: " + std::string(l.texto));
            continue;
        }
        usada[g] = true;
        if (gravadas[g] != l.texto) {
            Diferenca(l, "gravada diferente");
            Relata("    no arquivo:      " + std::string(l.texto));
            Relata("    pela biblioteca: " + std::string(gravadas[g]));
        }
    }
    for (size_t g = 0; g < gravadas.size(); ++g) {
        if (usada[g]) continue;
        ++diferencas;
        Relata("linhas " + Num(inicio + 1) + " a " + Num(inicio + quantas) +
               ": falta a linha que a biblioteca grava " + std::string(gravadas[g]));
    }
}

void Verificacao::ConfereContagens() {
    std::map<std::string_view, size_t> porTipo;
    std::map<char, size_t> porBloco;
    for (const Linha& l : linhas_) {
        if (l.codigo.empty()) continue;
        ++porTipo[l.codigo];
        ++porBloco[l.codigo[0]];
    }
    struct Total {
        std::string_view codigo;
        char bloco;  // 0: the whole file
    };
    for (Total t : {Total{"0990", '0'}, Total{"I990", 'I'}, Total{"J990", 'J'}, Total{"9990", '9'},
                    Total{"9999", 0}}) {
        const Linha* l = Primeira(t.codigo);
        size_t tem = t.bloco ? porBloco[t.bloco] : linhas_.size();
        std::string onde = t.bloco ? "o bloco " + std::string(1, t.bloco) : std::string("o arquivo");
        if (!l) {
            Contagem("falta o registro " + std::string(t.codigo) + "; " + onde + " tem " + Num(tem) + " linhas");
            continue;
        }
        auto campos = CamposDaLinha(l->texto);
        std::string_view informa = campos && campos->size() == 1 ? (*campos)[0] : std::string_view("?");
        auto n = Numero(informa);
        if (!n || static_cast<size_t>(*n) != tem)
            Contagem("linha " + Num(l->numero) + ": " + std::string(t.codigo) + " informa " +
                     std::string(informa) + " linhas; " + onde + " tem " + Num(tem));
    }

    std::map<std::string_view, size_t> contados;
    for (const Linha& l : linhas_) {
        if (l.codigo != "9900") continue;
        auto campos = CamposDaLinha(l.texto);
        if (!campos || campos->size() != 2) {
            Contagem("linha " + Num(l.numero) + ": 9900 fora do formato |9900|REG|QTD|");
            continue;
        }
        std::string_view tipo = (*campos)[0], informa = (*campos)[1];
        if (++contados[tipo] > 1) {
            Contagem("linha " + Num(l.numero) + ": segunda linha 9900 do registro " + std::string(tipo));
            continue;
        }
        auto n = Numero(informa);
        auto achou = porTipo.find(tipo);
        size_t tem = achou == porTipo.end() ? 0 : achou->second;
        if (!n || static_cast<size_t>(*n) != tem)
            Contagem("linha " + Num(l.numero) + ": 9900 informa " + std::string(informa) +
                     " linhas " + std::string(tipo) + "; o arquivo tem " + Num(tem));
    }
    for (const auto& [tipo, tem] : porTipo)
        if (!contados.contains(tipo) && ProcuraRegistro(tipo))
            Contagem("nenhuma linha 9900 conta o registro " + std::string(tipo) + " (" + Num(tem) +
                     " linhas)");
}

void Verificacao::ConfereLivro() {
    const std::string linhas = Num(linhas_.size());
    for (std::string_view codigo : {"I030", "J900"}) {
        const Linha* l = Primeira(codigo);
        if (!l) continue;
        auto qtd = Campo(*l, "QTD_LIN");
        if (qtd && *qtd != linhas)
            Avisa("linha " + Num(l->numero) + ": QTD_LIN do " + std::string(codigo) + " é " +
                  std::string(*qtd) + "; o arquivo tem " + linhas + " linhas");
    }

    // The closing term repeats the company and period of 0000 and the book of I030.
    const Linha* j900 = Primeira("J900");
    struct Par {
        std::string_view campo, outro, deOnde;
    };
    for (Par p : {Par{"NOME", "NOME", "0000"}, Par{"DT_INI_ESCR", "DT_INI", "0000"},
                  Par{"DT_FIN_ESCR", "DT_FIN", "0000"}, Par{"NUM_ORD", "NUM_ORD", "I030"}}) {
        const Linha* outra = Primeira(p.deOnde);
        if (!j900 || !outra) continue;
        auto a = Campo(*j900, p.campo), b = Campo(*outra, p.outro);
        if (a && b && *a != *b)
            Avisa("linha " + Num(j900->numero) + ": " + std::string(p.campo) + " do J900 (" +
                  std::string(*a) + ") difere de " + std::string(p.outro) + " do " +
                  std::string(p.deOnde) + " (" + std::string(*b) + ", linha " +
                  Num(outra->numero) + ")");
    }

    for (std::string_view codigo : {"I010", "I030", "I050", "J900", "J930"})
        if (!Primeira(codigo)) Avisa("o arquivo não tem registro " + std::string(codigo));

    bool contador = false;
    for (const Linha& l : linhas_)
        if (l.codigo == "J930") contador |= Campo(l, "COD_ASSIN") == std::string_view("900");
    if (!contador) Avisa("nenhum signatário J930 com COD_ASSIN 900 (contabilista)");
}

}  // namespace

int Verificar(const OpcoesVerificar& o) {
    auto conteudo = LeArquivo(o.sped);
    if (!conteudo) {
        Aviso("não foi possível ler " + o.sped);
        return SaidaUso;
    }
    if (!EhPasta(o.entrada)) {
        Aviso("a pasta de entrada não existe: " + o.entrada);
        return SaidaUso;
    }
    PastaTemporaria pasta;
    if (!pasta.criada()) {
        Aviso("não foi possível criar uma pasta temporária");
        return SaidaUso;
    }
    InstalaTratador();
    if (Inicia_SPED(pasta.caminho().c_str(), o.entrada.c_str()) != 0) return SaidaUso;
    Verificacao v(*conteudo, pasta.caminho());
    v.Reproduz();
    Finaliza_SPED();
    v.ConfereContagens();
    v.ConfereLivro();

    std::string resumo = o.sped + ": " + Num(v.total()) + " linhas; ";
    resumo += v.diferencas ? Num(v.diferencas) + " diferença(s); " : "nenhuma diferença; ";
    resumo += v.contagens ? Num(v.contagens) + " contagem(ns) errada(s); " : "contagens conferem; ";
    resumo += v.avisos ? Num(v.avisos) + " aviso(s)" : "nenhum aviso";
    Relata(resumo);
    return v.diferencas || v.contagens || v.avisos ? SaidaProblemas : SaidaOk;
}

}  // namespace cli
