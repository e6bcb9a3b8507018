// `ravelbook verificar`: checks a layout-1 book before it goes to the official validator.
//
// The book is streamed: read in blocks, each line handled once and forgotten (a first pass
// before takes only the entry numbers, NumerosDeLancamento.h). A line goes
// to the rules of the whole book (Regras.cpp) and is replayed through the library: it
// becomes the call that writes it (the literal fields the library adds itself — LECD, the
// terms' titles, J800FIM — left out, dates back from DDMMAAAA to the regional DD/MM/AAAA,
// the computed records computed again) in a temporary folder, and what the library writes
// is compared with the line. A successful call writes exactly one line, so the lines the
// library wrote are read back once per block and paired with the block's lines in order;
// the 9900 group is one call. The computed records (the counts) are called but not compared:
// the library counts the lines it wrote, the rules the lines the file holds. The reasons of a
// rejected line are the library's errors of that call, less the refusal of a line whose
// parent was rejected, which the parent's finding counts.
//
// Findings are printed in line order. Those of a line are final once no line still to
// come can add one before it (an entry is summed when its postings end, a statement when
// its lines end); the checks of the whole book follow at the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/Achados.h"
#include "cli/CamposLeiaute1.h"
#include "cli/Comandos.h"
#include "cli/Comum.h"
#include "cli/Leiaute.h"
#include "cli/NumerosDeLancamento.h"
#include "cli/Regras.h"
#include "cli/Regras9.h"
#include "cli/Registros.h"
#include "ravelbook.h"

namespace cli {
namespace {

std::string Num(size_t n) { return Decimal(static_cast<long long>(n)); }

// The library's error for a record whose parent it rejected.
constexpr std::string_view ErroDoPai = "-P ";

// ---- Output -------------------------------------------------------------------------

constexpr char Hex[] = "0123456789abcdef";

// A control byte (below 0x20, or DEL) would break the one line of a finding or, reaching a
// terminal, start an escape sequence.
bool Controle(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A text of a finding as the text output shows it: each control byte as \xNN.
std::string Visivel(std::string_view texto) {
    std::string s;
    s.reserve(texto.size());
    for (char ch : texto) {
        auto c = static_cast<unsigned char>(ch);
        if (!Controle(c)) {
            s += ch;
            continue;
        }
        s += "\\x";
        s += Hex[c >> 4];
        s += Hex[c & 15];
    }
    return s;
}

// A JSON string of a Windows-1252 text; `jaUtf8` for a text that is UTF-8 already (a
// file name as the command line gave it).
std::string TextoJson(std::string_view texto, bool jaUtf8 = false) {
    std::string s = "\"";
    for (char ch : jaUtf8 ? std::string(texto) : Cp1252ParaUtf8(texto)) {
        auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            s += '\\';
            s += ch;
        } else if (Controle(c)) {
            s += "\\u00";
            s += Hex[c >> 4];
            s += Hex[c & 15];
        } else {
            s += ch;
        }
    }
    return s + "\"";
}

// The findings as the user reads them: one line each on standard output, or, with
// --json, one object each, kept in a temporary file until the totals that come before
// them in the document are known.
class Saida {
public:
    explicit Saida(bool json) : json_(json) {
        if (json_) temporario_ = std::tmpfile();
    }
    ~Saida() {
        if (temporario_) std::fclose(temporario_);
    }
    Saida(const Saida&) = delete;
    Saida& operator=(const Saida&) = delete;
    bool pronta() const { return !json_ || temporario_; }

    void Emite(const Achado& a) {
        bool erro = a.severidade == Severidade::Erro;
        ++emitidos_;
        if (!json_) {
            std::string l = "linha " + (a.linha ? Num(a.linha) : "-") + " " + (a.registro.empty() ? "-" : Visivel(a.registro)) +
                            " " + (a.campo.empty() ? "-" : Visivel(a.campo)) + ": " + (erro ? "erro" : "aviso") + ": " +
                            Visivel(a.texto);
            if (!a.regra.empty()) l += " [" + std::string(a.regra) + "]";
            Progresso::Apaga();
            Escreve(stdout, l + "\n");
            return;
        }
        auto ouNulo = [](std::string_view v) { return v.empty() ? std::string("null") : TextoJson(v); };
        std::string o = std::string(emitidos_ > 1 ? ",\n    " : "\n    ") + "{\"linha\": " +
                        (a.linha ? Num(a.linha) : "null") + ", \"registro\": " + ouNulo(a.registro) +
                        ", \"campo\": " + ouNulo(a.campo) + ", \"severidade\": \"" + (erro ? "erro" : "aviso") +
                        "\", \"regra\": " + ouNulo(a.regra) + ", \"texto\": " + TextoJson(a.texto) + "}";
        std::fwrite(o.data(), 1, o.size(), temporario_);
    }

    // The totals count every finding, also those of a rule past its first ones.
    void Conclui(const std::string& arquivo, size_t linhas, size_t erros, size_t avisos) {
        if (!json_) {
            Escreve(stdout, "verificar: " + Num(erros) + " erro(s), " + Num(avisos) + " aviso(s), " + Num(linhas) + " linhas\n");
            return;
        }
        std::string cabeca = "{\"arquivo\": " + TextoJson(arquivo, EhUtf8(arquivo)) + ", \"erros\": " + Num(erros) + ", \"avisos\": " +
                             Num(avisos) + ", \"linhas\": " + Num(linhas) + ", \"achados\": [";
        std::fwrite(cabeca.data(), 1, cabeca.size(), stdout);
        std::rewind(temporario_);
        char bloco[1 << 16];
        for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, temporario_)) > 0;) std::fwrite(bloco, 1, n, stdout);
        std::fputs(emitidos_ ? "\n]}\n" : "]}\n", stdout);
    }

private:
    bool json_;
    std::FILE* temporario_ = nullptr;
    size_t emitidos_ = 0;
};

// ---- The replay ---------------------------------------------------------------------

// The errors of the last record call, one per line, as the library lists them.
std::vector<std::string> ErrosDaUltimaChamada() {
    std::vector<std::string> erros;
    const char* texto = ErrosDoRegistro();
    for (std::string_view l : Linhas(texto ? texto : "")) {
        if (!l.empty() && l[0] == '\t') l.remove_prefix(1);
        erros.emplace_back(l);
    }
    return erros;
}

// DDMMAAAA as the host writes it, DD/MM/AAAA; anything else as it stands, for the library
// to refuse as it would refuse it from a host.
void DataRegional(std::string_view v, std::string& destino) {
    if (v.size() != 8 || v.find_first_not_of("0123456789") != std::string_view::npos) {
        destino.assign(v);
        return;
    }
    destino.assign(v.substr(0, 2)).append("/").append(v.substr(2, 2)).append("/").append(v.substr(4));
}

// The fields after the code of |REG|f1|...|fn|, into `campos` (kept between lines); false
// when the line does not end with "|".
bool DivideCampos(std::string_view linha, size_t tamanhoCodigo, std::vector<std::string_view>& campos) {
    campos.clear();
    std::string_view resto = linha.substr(tamanhoCodigo + 2);
    if (resto.empty()) return true;
    if (resto.back() != '|') return false;
    resto.remove_suffix(1);
    for (;;) {
        size_t p = resto.find('|');
        campos.push_back(resto.substr(0, p));
        if (p == std::string_view::npos) return true;
        resto.remove_prefix(p + 1);
    }
}

// The longest line the replay takes of a record. No field of layout 1 passes 255 bytes,
// except the text of J800 and the raw text of I550 and I555, which have no maximum there;
// for those the limit is layout 9's for J800, 30 megabytes. A longer line cannot be one
// the validator accepts, and is one finding without being held or replayed.
constexpr size_t MaximoDoCampo = 255;
constexpr size_t SemMaximo = size_t{30} << 20;
constexpr std::string_view RegistrosSemMaximo[] = {"J800", "I550", "I555"};

size_t MaximoDaLinha(const Registro& r) {
    if (std::find(std::begin(RegistrosSemMaximo), std::end(RegistrosSemMaximo), r.codigo) != std::end(RegistrosSemMaximo))
        return SemMaximo;
    // The computed records have at most two fields (9900: the type and its count).
    size_t campos = r.forma == Forma::Calculado ? 2 : r.campoNaLinha(r.aridade()) + (r.marcaFinal.empty() ? 0 : 1);
    return 2 + r.codigo.size() + campos * (MaximoDoCampo + 1);
}

class Verificacao {
public:
    Verificacao(const std::string& pasta, Saida& saida)
        : sped_(pasta + "/SPED.txt"), saida_(saida), regras_(achados_, numeros_) {
        for (const Registro& r : Registros()) {
            porCodigo_.emplace(r.codigo, &r);
            if (MaximoDaLinha(r) < SemMaximo) maiorLinha_ = std::max(maiorLinha_, MaximoDaLinha(r));
        }
        esperados_.reserve(LoteDeBytes + (1 << 16));
    }

    // Reads and checks the whole file; false when it cannot be read.
    bool Le(int fd, size_t tamanho);
    size_t linhas() const { return numero_; }
    size_t erros() const { return achados_.erros; }
    size_t avisos() const { return achados_.avisos; }

private:
    // The replay reads back what the library wrote once per batch of lines.
    static constexpr size_t LoteDeLinhas = 4096, LoteDeBytes = 1 << 20;

    struct Pendente {
        size_t numero;
        std::string_view esperado;  // the line, without fields that I020 declares
        const Registro* registro;
    };

    size_t Maximo(std::string_view codigo) const;
    void Processa(std::string_view texto, size_t longa);
    void Longa(size_t numero, std::string_view codigo, size_t longa);
    void Processa9(std::string_view texto, size_t longa);
    void Rejeitada9(size_t numero, std::string_view codigo, std::string_view texto);
    void Observacoes9(size_t numero, Codigo9 codigo, std::string_view texto);
    std::string_view Nome(std::string_view regra);
    void Reproduz(std::string_view texto, std::string_view codigo, const Registro& r);
    void Rejeitada(size_t numero, const Registro& r);
    void Sincroniza();
    void Compara(size_t numero, const Registro& r, std::string_view esperado, std::string_view gravada);
    void Grupo9900(size_t numero);
    void FechaLevadas();
    void Emite(size_t limite);

    Acompanha sped_;
    Saida& saida_;
    Achados achados_;
    NumerosDeLancamento numeros_;
    Regras regras_;
    Regras9 regras9_{achados_, numeros_};
    int leiaute_ = 0;  // the book's, known from its first line
    bool reproduz9_ = true;  // false once the book cannot be replayed (0000 of another layout's period)
    std::set<std::string, std::less<>> nomes_;  // the rule names the library gave, for the findings
    std::vector<bool> vistos_ = std::vector<bool>(Regras9::Registros());  // the layout-9 records of the file, by Regras9::Indice
    std::string chamada_;  // a layout-9 line as the replay sends it
    // The codes that rejected lines (or lines taken with them) would have defined, by the
    // record that defines them: for each, the line of the finding that counts the lines
    // refused for using it (0: none).
    std::map<std::string_view, std::unordered_map<std::string, size_t>> recusados_;
    std::unordered_map<std::string_view, const Registro*> porCodigo_;
    size_t maiorLinha_ = 0;  // the longest line of a record with a maximum
    std::map<std::string_view, size_t> declaradosEmI020_;  // extra fields per record code of the layout
    size_t numero_ = 0;
    std::string linha_;  // the line being handled, its fields ended in place for the call
    std::vector<std::string_view> campos_;
    std::vector<std::string> textos_;
    std::vector<const char*> argumentos_;
    std::vector<char*> fins_;  // the separators ended for the call, put back after it
    std::vector<Pendente> pendentes_;
    std::string esperados_;  // the lines of pendentes_, one after the other

    bool grupo9900_ = false;  // the line before was a 9900 line

    // The last line the library rejected, and how many lines below it it refused with it.
    struct Levadas {
        size_t linha = 0, quantas = 0;
    } levadas_;
    // The rejected lines whose codes later lines may still use (layout 9): their findings
    // are held to the end of the book, which gives the count of the lines they took with them.
    struct Tomadas {
        size_t doPai = 0, doCodigo = 0;
    };
    std::map<size_t, Tomadas> tomadas_;
    void FechaTomadas();
    void Conta(size_t linha, size_t doPai, size_t doCodigo);
};

size_t Verificacao::Maximo(std::string_view codigo) const {
    // Layout 9 bounds the fields itself; the replay holds any line up to 30 MB.
    if (leiaute_ == 9) return SemMaximo;
    auto achou = codigo.empty() ? porCodigo_.end() : porCodigo_.find(codigo);
    if (achou == porCodigo_.end()) return maiorLinha_;
    // Fields declared in I020 have no maximum in layout 1.
    if (declaradosEmI020_.contains(codigo)) return SemMaximo;
    return MaximoDaLinha(*achou->second);
}

// A line: its bytes (without its line end), or, for a line longer than its record's
// maximum, the first bytes of it and its length in `longa`.
void Verificacao::Processa(std::string_view texto, size_t longa) {
    if (!leiaute_) leiaute_ = LeiauteDoLivro(texto);
    if (leiaute_ == 9) return Processa9(texto, longa);
    const size_t numero = ++numero_;
    std::string_view codigo = CodigoDaLinha(texto);
    if (codigo != "9900") grupo9900_ = false;
    auto achou = codigo.empty() ? porCodigo_.end() : porCodigo_.find(codigo);
    const Registro* r = achou == porCodigo_.end() ? nullptr : achou->second;

    if (longa && r) {
        regras_.Linha(numero, {}, codigo, r, false);
        if (MaximoDaLinha(*r) < SemMaximo && !declaradosEmI020_.contains(codigo))
            achados_.Acha(LinhaLonga, numero, codigo, "", "linha de " + Num(longa) + " bytes, mais longa que os campos do registro " +
                                                      std::string(codigo) + " permitem (" + Num(MaximoDaLinha(*r)) + " bytes)");
        else
            Longa(numero, codigo, longa);
        return;
    }

    // The fields, and the standard part of a line that carries fields declared in I020.
    bool inteira = r && DivideCampos(texto, codigo.size(), campos_);
    size_t padrao = 0;
    std::string_view esperado = texto;
    if (r && r->forma == Forma::Campos) padrao = r->campoNaLinha(r->aridade()) + (r->marcaFinal.empty() ? 0 : 1);
    if (inteira && r->forma == Forma::Campos) {
        if (campos_.size() != padrao && !declaradosEmI020_.empty()) {
            auto d = declaradosEmI020_.find(codigo);
            if (d != declaradosEmI020_.end() && campos_.size() == padrao + d->second) {
                std::string_view ultimo = campos_[padrao - 1];
                esperado = texto.substr(0, static_cast<size_t>(ultimo.data() + ultimo.size() + 1 - texto.data()));
                campos_.resize(padrao);
            }
        }
    }
    bool legivel = inteira && (r->forma == Forma::Calculado || (r->forma == Forma::Campos && campos_.size() == padrao));
    // The bytes of a line cut short are not all known.
    regras_.Linha(numero, longa ? std::string_view() : texto, codigo, r, legivel);
    if (legivel) {
        regras_.Campos(numero, *r, campos_);
        if (r->codigo == "I020") {
            size_t reg = r->campoNaLinha(r->posicao("REG_COD"));
            if (auto declarado = porCodigo_.find(campos_[reg]); declarado != porCodigo_.end())
                ++declaradosEmI020_[declarado->first];
        }
    }

    if (codigo.empty()) {
        achados_.Acha(ForaDoFormato, numero, "", "", "linha fora do formato |REG|campo|...|");
        return;
    }
    if (!r) {
        achados_.Acha(RegistroDesconhecido, numero, codigo, "", "registro desconhecido no leiaute");
        return;
    }
    if (r->codigo == "9900") {
        if (!grupo9900_) Grupo9900(numero);
        grupo9900_ = true;
        return;
    }
    if (r->forma == Forma::Campos && !legivel) {
        achados_.Acha(QuantidadeDeCampos, numero, codigo, "", "o registro " + std::string(codigo) + " tem " + Num(padrao) +
                                                  " campo(s) e a linha tem " + Num(inteira ? campos_.size() : 0) +
                                                  (inteira ? "" : " (falta o \"|\" no fim)"));
        return;
    }
    Reproduz(esperado, codigo, *r);
}

namespace {
bool EmBranco(std::string_view v) {
    for (char c : v)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}
}  // namespace

// The call that writes the line. A field goes to the library where it stands in the line,
// its separator replaced by the end of the text for the call, so that a long line is not
// copied once more.
void Verificacao::Reproduz(std::string_view esperado, std::string_view codigo, const Registro& r) {
    // A long line is compared at once; a short one waits for the others of its batch.
    const bool longo = esperado.size() > (1 << 16);
    if (!longo) {
        size_t inicio = esperados_.size();
        esperados_.append(esperado);
        esperado = std::string_view(esperados_).substr(inicio);
    }
    argumentos_.clear();
    fins_.clear();
    auto noLugar = [&](std::string_view v) {
        char* fim = linha_.data() + (v.data() + v.size() - linha_.data());
        if (fim != linha_.data() + linha_.size()) {
            fins_.push_back(fim);
            *fim = '\0';
        }
        argumentos_.push_back(v.data());
    };
    if (r.forma == Forma::Bruto) {
        noLugar(std::string_view(linha_).substr(codigo.size() + 2));
    } else if (r.forma == Forma::Campos) {
        textos_.resize(std::max(textos_.size(), r.aridade()));
        for (size_t p = 0; p < r.aridade(); ++p) {
            std::string_view v = campos_[r.campoNaLinha(p)];
            if (r.ehData(p)) {
                DataRegional(v, textos_[p]);
            } else if (r.parametros[p] == "QTD_LIN" && EmBranco(v)) {
                // The library would fill a blank count in at 9999 and write the replay's
                // file again; the replay checks the line as it stands. A text that numeric
                // cleaning empties is written as the same empty field, and is not blank.
                textos_[p].assign("-");
            } else {
                noLugar(v);
                continue;
            }
            argumentos_.push_back(textos_[p].c_str());
        }
    }
    argumentos_.push_back(nullptr);
    const bool rejeitada = r.chama(argumentos_.data()) != 0;
    for (char* fim : fins_) *fim = '|';
    if (rejeitada) {
        if (!longo) esperados_.resize(esperados_.size() - esperado.size());
        Rejeitada(numero_, r);
        return;
    }
    FechaLevadas();
    pendentes_.push_back({numero_, esperado, &r});
    if (longo || pendentes_.size() >= LoteDeLinhas || esperados_.size() >= LoteDeBytes) Sincroniza();
}

// A line refused only because its parent was rejected ("-P") says nothing of its own: the
// parent's finding counts it. Any other error of the line is its own finding.
void Verificacao::Rejeitada(size_t numero, const Registro& r) {
    auto erros = ErrosDaUltimaChamada();
    std::erase_if(erros, [](const std::string& e) { return e.starts_with(ErroDoPai); });
    if (erros.empty() && !ErrosDaUltimaChamada().empty()) {
        if (levadas_.linha) ++levadas_.quantas;
        return;
    }
    FechaLevadas();
    levadas_ = {numero, 0};
    if (erros.empty()) achados_.Rejeicao(numero, r.codigo, {});
    for (const std::string& e : erros) achados_.Rejeicao(numero, r.codigo, e);
}

// The lines below a rejected line that the library refused with it: their count goes into
// the rejection's finding, which is still held (Emite keeps it until the count is known).
void Verificacao::FechaLevadas() {
    if (levadas_.linha && levadas_.quantas) {
        if (auto t = tomadas_.find(levadas_.linha); t != tomadas_.end())
            t->second.doPai = levadas_.quantas;
        else
            Conta(levadas_.linha, levadas_.quantas, 0);
    }
    levadas_ = {};
}

// At the end of the book, the lines each held rejection took with it.
void Verificacao::FechaTomadas() {
    for (const auto& [linha, t] : tomadas_) Conta(linha, t.doPai, t.doCodigo);
    tomadas_.clear();
}

// Adds to the rejection's finding at `linha` the lines refused with it: below it for having
// it as their parent, and anywhere for using a code that it (or a line it took) would have defined.
void Verificacao::Conta(size_t linha, size_t doPai, size_t doCodigo) {
    if (!doPai && !doCodigo) return;
    auto [de, ate] = achados_.correntes.equal_range(linha);
    Achado* ultima = nullptr;
    for (auto i = de; i != ate; ++i)
        if (i->second.texto.starts_with("a biblioteca rejeita")) ultima = &i->second;
    if (!ultima) return;
    std::string& t = ultima->texto;
    t += " (e com ela ";
    if (doPai) t += Num(doPai) + " linha(s) abaixo dela, recusada(s) por ter o pai rejeitado";
    if (doPai && doCodigo) t += ", e ";
    if (doCodigo) t += Num(doCodigo) + " linha(s) recusada(s) por usar um código que a rejeição deixou sem definição";
    t += ")";
}

// Pairs the lines the library wrote since the last time with the calls that wrote them.
void Verificacao::Sincroniza() {
    if (pendentes_.empty()) return;
    std::string novo = sped_.Novo();
    auto gravadas = Linhas(novo);
    for (size_t k = 0; k < pendentes_.size(); ++k) {
        const Pendente& p = pendentes_[k];
        // The counts of the computed records are the library's of the lines it wrote; the
        // rules compare the book's counts with the lines the file holds.
        if (p.registro->forma == Forma::Calculado) continue;
        if (k < gravadas.size())
            Compara(p.numero, *p.registro, p.esperado, gravadas[k]);
        else
            achados_.Acha(GravacaoIgual, p.numero, p.registro->codigo, "", "a biblioteca não grava esta linha");
    }
    pendentes_.clear();
    esperados_.clear();
}

// A line the library writes differently: the first field that differs, with both values.
void Verificacao::Compara(size_t numero, const Registro& r, std::string_view esperado, std::string_view gravada) {
    if (esperado == gravada) return;
    auto a = CamposDaLinha(esperado), b = CamposDaLinha(gravada);
    if (a && b && a->size() == b->size()) {
        for (size_t k = 0; k < a->size(); ++k) {
            if ((*a)[k] == (*b)[k]) continue;
            size_t desvio = r.literal.empty() ? 0 : 1;
            std::string_view campo = k >= desvio && k - desvio < r.aridade() ? r.parametros[k - desvio] : std::string_view();
            if (r.forma == Forma::Calculado) campo = {};
            achados_.Acha(GravacaoIgual, numero, r.codigo, campo,
                          "a biblioteca grava \"" + std::string((*b)[k]) + "\" onde o arquivo tem \"" + std::string((*a)[k]) +
                              "\": " + std::string(gravada));
            return;
        }
    }
    achados_.Acha(GravacaoIgual, numero, r.codigo, "", "a biblioteca grava esta linha assim: " + std::string(gravada));
}

// The library writes the whole group of count lines in one call, at the group's first
// line. Its counts are those of the lines it wrote, not compared: the rules compare the
// book's 9900 lines with the lines the file holds.
void Verificacao::Grupo9900(size_t numero) {
    Sincroniza();
    const Registro& r = *porCodigo_.at("9900");
    const char* nada = nullptr;
    if (r.chama(&nada) != 0) return Rejeitada(numero, r);
    sped_.Novo();
}

void Verificacao::Longa(size_t numero, std::string_view codigo, size_t longa) {
    achados_.Acha(LinhaLonga, numero, codigo, "",
                  "linha de " + Num(longa) + " bytes, mais longa que 30 MB (" + Num(SemMaximo) + " bytes): a biblioteca não a reproduz");
}

// ---- The replay of a layout-9 book ---------------------------------------------------
//
// Each line goes to RegistroLinha as it stands, which writes it unchanged or rejects it;
// nothing is read back. The counts go with their value left empty, for the library to
// fill in from the lines it wrote (the 9900 group as the one bare "|9900|"): the rules
// compare the book's counts with the lines the file holds, whatever the library refused.

// The field of a layout-9 line by its 1-based place after REG; empty past the end.
std::string_view CampoNaPosicao(std::string_view linha, size_t n) {
    size_t p = linha.find('|', 1);
    for (size_t k = 0; k < n && p != std::string_view::npos; ++k) {
        size_t q = linha.find('|', p + 1);
        if (q == std::string_view::npos) return {};
        if (k + 1 == n) return linha.substr(p + 1, q - p - 1);
        p = q;
    }
    return {};
}

// The record that defines each code a later line refers to, and the field that holds it.
struct Definicao {
    std::string_view registro, campo;
};
constexpr Definicao Definidores[] = {{"I050", "COD_CTA"}, {"I100", "COD_CCUS"}, {"I075", "COD_HIST"}, {"0150", "COD_PART"}, {"I052", "COD_AGL"}};
// A field that refers to a code, and the record that defines it.
constexpr Definicao Referencias[] = {{"I050", "COD_CTA"},   {"I050", "COD_CTA_SUP"}, {"I100", "COD_CCUS"},
                                     {"I075", "COD_HIST_PAD"}, {"0150", "COD_PART"},  {"I052", "COD_AGL"}};

// The 1-based place of a field after REG in a layout-9 record; 0 when it has none.
size_t Posicao9(std::string_view registro, std::string_view campo) {
    for (const CamposDoRegistro9& c : Campos9) {
        if (c.registro != registro) continue;
        size_t n = 1;
        for (std::string_view resto = c.campos;; ++n) {
            size_t p = resto.find(',');
            if (resto.substr(0, p) == campo) return n;
            if (p == std::string_view::npos) return 0;
            resto.remove_prefix(p + 1);
        }
    }
    return 0;
}

std::string_view Verificacao::Nome(std::string_view regra) {
    if (regra.empty()) return {};
    auto i = nomes_.find(regra);
    if (i == nomes_.end()) i = nomes_.emplace(regra).first;
    return *i;
}

// The items of ErrosDoRegistro or ObservacoesDoRegistro: "CAMPO: motivo [REGRA_...]".
struct Item {
    std::string_view campo, regra;
    std::string texto;
};
std::vector<Item> Itens(const char* lista) {
    std::vector<Item> itens;
    for (std::string_view l : Linhas(lista ? lista : "")) {
        while (!l.empty() && (l.back() == '\r' || l.front() == '\t')) l = l.back() == '\r' ? l.substr(0, l.size() - 1) : l.substr(1);
        if (l.empty()) continue;
        Item i{{}, {}, std::string(l)};
        if (size_t dp = l.find(": "); dp != std::string_view::npos && dp < 40) i.campo = l.substr(0, dp);
        // The rule's name goes to the finding's own place for it.
        if (size_t a = l.rfind(" [REGRA_"); a != std::string_view::npos && l.back() == ']') {
            i.regra = l.substr(a + 2, l.size() - a - 3);
            i.texto.resize(a);
        }
        itens.push_back(std::move(i));
    }
    return itens;
}

void Verificacao::Processa9(std::string_view texto, size_t longa) {
    const size_t numero = ++numero_;
    const Codigo9 codigo = CodigoDaLinha(texto);
    const size_t indice = regras9_.Linha(numero, longa ? std::string_view() : texto, codigo);
    if (numero == 1) {
        // Layout 9 is the layout of books ending in 2020 or later; the library takes no line
        // of a book whose 0000 it refuses, so such a book is not replayed.
        std::string_view fim = CampoNaPosicao(texto, 3);
        auto data = fim.size() == 8 && fim.find_first_not_of("0123456789") == std::string_view::npos ? Numero(fim.substr(4)) : std::nullopt;
        if (!data || *data < 2020) {
            achados_.Acha(LeiauteDoPeriodo, numero, "0000", "DT_FIN",
                          "o 0000 tem os campos do leiaute 9, e DT_FIN " + std::string(fim) +
                              " não é de 2020 em diante: o livro não é reproduzido na biblioteca");
            reproduz9_ = false;
        }
    }
    if (longa) return Longa(numero, codigo, longa);
    if (codigo.empty()) {
        achados_.Acha(ForaDoFormato, numero, "", "", "linha fora do formato |REG|campo|...|");
        return;
    }
    if (indice == Regras9::Registros()) {
        achados_.Acha(RegistroDesconhecido, numero, codigo, "", "registro desconhecido no leiaute");
        return;
    }
    vistos_[indice] = true;
    if (!reproduz9_) return;
    if (codigo != "9900") grupo9900_ = false;
    std::string_view chamada = texto;
    if (codigo == "9900") {
        if (grupo9900_) return;
        grupo9900_ = true;
        chamada = "|9900|";
    } else if (codigo == "0990" || codigo == "I990" || codigo == "J990" || codigo == "K990" || codigo == "9990" ||
               codigo == "9999") {  // the counts
        chamada_.assign("|").append(codigo).append("||");
        chamada = chamada_;
    } else if (codigo == "I030" || codigo == "J900") {
        // QTD_LIN left empty: the library fills it in at 9999 with its own count.
        std::string_view qtd = CampoNaPosicao(texto, Posicao9(codigo, "QTD_LIN"));
        if (!qtd.empty()) {
            size_t inicio = static_cast<size_t>(qtd.data() - texto.data());
            chamada_.assign(texto.substr(0, inicio)).append(texto.substr(inicio + qtd.size()));
            chamada = chamada_;
        }
    }
    // linha_ holds the line with a NUL after it; the others are chamada_.
    const char* c = chamada.data() == linha_.data() ? linha_.c_str() : chamada == "|9900|" ? "|9900|" : chamada_.c_str();
    if (RegistroLinha(c) != 0) return Rejeitada9(numero, codigo, texto);
    FechaLevadas();
    Observacoes9(numero, codigo, texto);
}

// The library's observations of a line it wrote are avisos; those of 9999 are its final
// checks (a mandatory record, a record before I010 its book kind does not hold), errors
// unless the record is in the file and only the replay refused it.
void Verificacao::Observacoes9(size_t numero, Codigo9 codigo, std::string_view) {
    for (const Item& i : Itens(ObservacoesDoRegistro()))
        achados_.Aviso(numero, codigo, i.campo == codigo ? "" : i.campo, Nome(i.regra), "a biblioteca observa: " + i.texto);
    if (codigo != "9999") return;
    for (const Item& i : Itens(ErrosDoRegistro())) {
        if (i.regra == "REGRA_REGISTRO_OBRIGATORIO" && Regras9::Conhece(i.campo) && vistos_[Regras9::Indice(i.campo)]) continue;
        achados_.Erro(0, i.campo, "", Nome(i.regra), "a biblioteca aponta no fim do livro: " + i.texto);
    }
}

// A rejected line: one finding per error of the library, less those the rejection of
// another line explains: a line under a rejected parent, and a reference to a code that a
// rejected line would have defined. The codes this line would have defined are refused too.
void Verificacao::Rejeitada9(size_t numero, std::string_view codigo, std::string_view texto) {
    auto itens = Itens(ErrosDoRegistro());
    bool doPai = std::any_of(itens.begin(), itens.end(), [](const Item& i) {
        return i.regra == "REGRA_HIERARQUIA_ARQUIVO" && i.texto.find("registro pai ") != std::string::npos &&
               i.texto.find(" rejeitado") != std::string::npos;
    });
    size_t dono = 0;  // the finding of the first refused code this line uses
    if (!doPai)
        std::erase_if(itens, [&](const Item& i) {
            for (const Definicao& ref : Referencias) {
                if (ref.campo != i.campo || ref.registro == codigo) continue;
                auto r = recusados_.find(ref.registro);
                if (r == recusados_.end()) continue;
                auto c = r->second.find(std::string(CampoNaPosicao(texto, Posicao9(codigo, i.campo))));
                if (c == r->second.end()) continue;
                if (!dono) dono = c->second;
                return true;
            }
            return false;
        });
    const bool peloCodigo = !doPai && itens.empty() && ErrosDoRegistro() && *ErrosDoRegistro();
    // The finding that answers for this line: its parent's, the code's, or its own.
    const size_t responde = doPai ? levadas_.linha : peloCodigo ? dono : numero;
    for (const Definicao& d : Definidores)
        if (d.registro == codigo) {
            recusados_[d.registro].try_emplace(std::string(CampoNaPosicao(texto, Posicao9(codigo, d.campo))), responde);
            if (responde) tomadas_.try_emplace(responde);
        }
    if (doPai) {
        if (levadas_.linha) ++levadas_.quantas;
        return;
    }
    if (peloCodigo) {
        if (dono) ++tomadas_[dono].doCodigo;
        return;
    }
    FechaLevadas();
    levadas_ = {numero, 0};
    if (itens.empty()) achados_.Rejeicao(numero, codigo, {});
    for (const Item& i : itens) achados_.Rejeicao(numero, codigo, i.texto, Nome(i.regra));
}

// Prints the findings of the lines before `limite`.
void Verificacao::Emite(size_t limite) {
    if (leiaute_ == 9) limite = std::min(limite, regras9_.Limite());
    if (!pendentes_.empty()) limite = std::min(limite, pendentes_.front().numero);
    if (levadas_.linha) limite = std::min(limite, levadas_.linha);
    if (!tomadas_.empty()) limite = std::min(limite, tomadas_.begin()->first);
    auto& c = achados_.correntes;
    while (!c.empty() && c.begin()->first < limite) {
        saida_.Emite(c.begin()->second);
        c.erase(c.begin());
    }
}

bool Verificacao::Le(int fd, size_t tamanho) {
    constexpr size_t Bloco = 1 << 16;
    if (!numeros_.Prepara(fd)) return false;
    Progresso progresso("verificando:", tamanho >> 10, 1024, "KiB");
    std::vector<char> bloco(Bloco);
    // The line being read: kept up to one byte past the maximum of its record (known once
    // its code is), then only counted.
    size_t comprimento = 0, maximo = 0;
    bool cortada = false, cr = false;
    auto acaba = [&](bool lf) {
        // A line end of LF alone: the book's lines end in CR LF.
        if (lf && !cr) achados_.Acha(FimDeLinhaCrLf, numero_ + 1, CodigoDaLinha(linha_), "", "linha terminada por LF sem CR");
        if (cr) {
            --comprimento;
            if (!cortada) linha_.pop_back();
        }
        if (!cortada && linha_.size() > maximo && maximo) cortada = true;
        Processa(linha_, cortada ? comprimento : 0);
        // Emite bounds a layout-9 book by its rules itself.
        Emite(leiaute_ == 9 ? std::numeric_limits<size_t>::max() : regras_.Limite());
        linha_.clear();
        if (linha_.capacity() > (1 << 20)) linha_.shrink_to_fit();
        comprimento = maximo = 0;
        cortada = cr = false;
    };
    unsigned long long lidos = 0;  // REGRA_TAMANHO_ARQUIVO counts past 4 GiB
    for (;;) {
        ssize_t n;
        do n = ::read(fd, bloco.data(), Bloco);
        while (n < 0 && errno == EINTR);
        if (n < 0) return false;
        if (n == 0) break;
        lidos += static_cast<size_t>(n);
        std::string_view resto(bloco.data(), static_cast<size_t>(n));
        while (!resto.empty()) {
            size_t p = resto.find('\n');
            std::string_view pedaco = resto.substr(0, p);
            comprimento += pedaco.size();
            if (!pedaco.empty()) cr = pedaco.back() == '\r';
            if (!cortada) {
                if (!maximo) {
                    // The code ends within the first bytes of any line the layout knows.
                    size_t olhar = std::min(pedaco.size(), maiorLinha_ + 2 - linha_.size());
                    linha_.append(pedaco.substr(0, olhar));
                    pedaco.remove_prefix(olhar);
                    std::string_view codigo = CodigoDaLinha(linha_);
                    if (!codigo.empty() || linha_.size() > maiorLinha_ || (!linha_.empty() && linha_[0] != '|'))
                        maximo = Maximo(codigo);
                }
                if (maximo) {
                    // One byte past the maximum, for a CR that may end the line.
                    size_t cabe = maximo + 1 >= linha_.size() ? maximo + 1 - linha_.size() : 0;
                    if (pedaco.size() > cabe) {
                        cortada = true;
                    } else {
                        if (linha_.capacity() < linha_.size() + pedaco.size())
                            linha_.reserve(std::min(maximo + 1, std::max(linha_.size() + pedaco.size(), 2 * linha_.capacity())));
                        linha_.append(pedaco);
                    }
                }
            }
            if (p == std::string_view::npos) break;
            resto.remove_prefix(p + 1);
            acaba(true);
        }
        progresso.Avanca(static_cast<size_t>(lidos >> 10));
    }
    if (comprimento) acaba(false);
    Sincroniza();
    FechaLevadas();
    FechaTomadas();
    if (leiaute_ == 9)
        regras9_.Fim(lidos);
    else
        regras_.Fim();
    Emite(static_cast<size_t>(-1));
    auto& finais = achados_.finais;
    // Those about no one line (a missing record) close the list; then how many findings
    // each rule had beyond those printed.
    auto chave = [](const Achado& a) { return a.linha ? a.linha : static_cast<size_t>(-1); };
    std::stable_sort(finais.begin(), finais.end(), [&](const Achado& a, const Achado& b) { return chave(a) < chave(b); });
    for (const Achado& a : finais) saida_.Emite(a);
    finais.clear();
    for (const Achado& a : achados_.Excedentes()) saida_.Emite(a);
    return true;
}

}  // namespace

int Verificar(const OpcoesVerificar& o) {
    int fd = ::open(o.sped.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        Aviso("não foi possível ler " + o.sped);
        return SaidaUso;
    }
    if (!EhPasta(o.entrada)) {
        ::close(fd);
        Aviso("a pasta de entrada não existe: " + o.entrada);
        return SaidaUso;
    }
    PastaTemporaria pasta;
    Saida saida(o.json);
    if (!pasta.criada() || !saida.pronta()) {
        ::close(fd);
        Aviso("não foi possível criar uma pasta temporária");
        return SaidaUso;
    }
    InstalaTratador();
    if (Inicia_SPED(pasta.caminho().c_str(), o.entrada.c_str()) != 0) {
        ::close(fd);
        return SaidaUso;
    }
    Verificacao v(pasta.caminho(), saida);
    bool lido = v.Le(fd, static_cast<size_t>(st.st_size));
    ::close(fd);
    if (!lido) {
        Finaliza_SPED();
        Aviso("não foi possível ler " + o.sped);
        return SaidaUso;
    }
    Finaliza_SPED();
    saida.Conclui(o.sped, v.linhas(), v.erros(), v.avisos());
    std::fflush(stdout);
    return v.erros() ? SaidaProblemas : SaidaOk;
}

std::span<const Regra* const> CatalogoDaReproducao() {
    static constexpr const Regra* Entradas[] = {&LinhaLonga, &ForaDoFormato, &RegistroDesconhecido, &QuantidadeDeCampos, &GravacaoIgual};
    return Entradas;
}

int ListaRegras() {
    std::string texto;
    std::vector<const Regra*> todas(Catalogo().begin(), Catalogo().end());
    todas.insert(todas.end(), Regras9::Catalogo().begin(), Regras9::Catalogo().end());
    todas.insert(todas.end(), CatalogoDaReproducao().begin(), CatalogoDaReproducao().end());
    for (const Regra* r : todas)
        texto += std::string(r->nome) + "\t" + std::string(r->leiautes) + "\t" +
                 (r->severidade == Severidade::Erro ? "erro" : "aviso") + "\t" + std::string(r->registros) + "\t" +
                 std::string(r->descricao) + "\n";
    for (const RegraFora& r : RegrasForaDeAlcance())
        texto += std::string(r.nome) + "\t" + std::string(r.leiautes) + "\tfora\t" + std::string(r.registro) + "\t" +
                 std::string(r.motivo) + "\n";
    Escreve(stdout, texto);
    return SaidaOk;
}

}  // namespace cli
