// `ravelbook verificar`: checks a layout-1 book before it goes to the official validator.
//
// The book is streamed: read in blocks, each line handled once and forgotten. A line goes
// to the rules of the whole book (Regras.cpp) and is replayed through the library: it
// becomes the call that writes it (the literal fields the library adds itself — LECD, the
// terms' titles, J800FIM — left out, dates back from DDMMAAAA to the regional DD/MM/AAAA,
// the computed records computed again) in a temporary folder, and what the library writes
// is compared with the line. A successful call writes exactly one line, so the lines the
// library wrote are read back once per block and paired with the block's lines in order;
// the 9900 group is one call and is compared by the record type each line counts. The
// reasons of a rejected line are the library's errors of that call.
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
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/Achados.h"
#include "cli/Comandos.h"
#include "cli/Comum.h"
#include "cli/Regras.h"
#include "cli/Registros.h"
#include "ravelbook.h"

namespace cli {
namespace {

std::string Num(size_t n) { return Decimal(static_cast<long long>(n)); }

// ---- Output -------------------------------------------------------------------------

// A JSON string of a Windows-1252 text; `jaUtf8` for a text that is UTF-8 already (a
// file name as the command line gave it).
std::string TextoJson(std::string_view texto, bool jaUtf8 = false) {
    std::string s = "\"";
    for (char ch : jaUtf8 ? std::string(texto) : Cp1252ParaUtf8(texto)) {
        auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            s += '\\';
            s += ch;
        } else if (c < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            s += "\\u00";
            s += hex[c >> 4];
            s += hex[c & 15];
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
        ++(erro ? erros : avisos);
        if (!json_) {
            std::string l = "linha " + (a.linha ? Num(a.linha) : "-") + " " + (a.registro.empty() ? "-" : a.registro) + " " +
                            (a.campo.empty() ? "-" : a.campo) + ": " + (erro ? "erro" : "aviso") + ": " + a.texto;
            if (!a.regra.empty()) l += " [" + std::string(a.regra) + "]";
            Progresso::Apaga();
            Escreve(stdout, l + "\n");
            return;
        }
        auto ouNulo = [](std::string_view v) { return v.empty() ? std::string("null") : TextoJson(v); };
        std::string o = std::string(erros + avisos > 1 ? ",\n    " : "\n    ") + "{\"linha\": " +
                        (a.linha ? Num(a.linha) : "null") + ", \"registro\": " + ouNulo(a.registro) +
                        ", \"campo\": " + ouNulo(a.campo) + ", \"severidade\": \"" + (erro ? "erro" : "aviso") +
                        "\", \"regra\": " + ouNulo(a.regra) + ", \"texto\": " + TextoJson(a.texto) + "}";
        std::fwrite(o.data(), 1, o.size(), temporario_);
    }

    void Conclui(const std::string& arquivo, size_t linhas) {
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
        std::fputs(erros + avisos ? "\n]}\n" : "]}\n", stdout);
    }

    size_t erros = 0, avisos = 0;

private:
    bool json_;
    std::FILE* temporario_ = nullptr;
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

class Verificacao {
public:
    Verificacao(const std::string& pasta, Saida& saida)
        : sped_(pasta + "/SPED.txt"), saida_(saida), regras_(achados_) {
        for (const Registro& r : Registros()) porCodigo_.emplace(r.codigo, &r);
    }

    // Reads and checks the whole file; false when it cannot be read.
    bool Le(int fd, size_t tamanho);
    size_t linhas() const { return numero_; }

private:
    struct Pendente {
        size_t numero;
        std::string_view esperado;  // the line, without fields that I020 declares
        const Registro* registro;
    };

    void Processa(std::string_view texto);
    void Reproduz(std::string_view texto, std::string_view codigo, const Registro& r);
    void Rejeitada(size_t numero, const Registro& r);
    void Sincroniza();
    void Compara(size_t numero, const Registro& r, std::string_view esperado, std::string_view gravada);
    void FechaGrupo9900();
    void Emite(size_t limite);

    Acompanha sped_;
    Saida& saida_;
    Achados achados_;
    Regras regras_;
    std::unordered_map<std::string_view, const Registro*> porCodigo_;
    std::map<std::string, size_t, std::less<>> declaradosEmI020_;  // extra fields per record code
    size_t numero_ = 0;
    std::vector<std::string_view> campos_;
    std::vector<std::string> textos_;
    std::vector<const char*> argumentos_;
    std::vector<Pendente> pendentes_;
    std::vector<std::pair<size_t, std::string>> grupo9900_;
};

void Verificacao::Processa(std::string_view texto) {
    const size_t numero = ++numero_;
    std::string_view codigo = CodigoDaLinha(texto);
    if (!grupo9900_.empty() && codigo != "9900") FechaGrupo9900();
    auto achou = codigo.empty() ? porCodigo_.end() : porCodigo_.find(codigo);
    const Registro* r = achou == porCodigo_.end() ? nullptr : achou->second;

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
    regras_.Linha(numero, texto, codigo, r, legivel);
    if (legivel) {
        regras_.Campos(numero, *r, campos_);
        if (r->codigo == "I020") {
            size_t reg = r->campoNaLinha(r->posicao("REG_COD"));
            ++declaradosEmI020_[std::string(campos_[reg])];
        }
    }

    if (codigo.empty()) {
        achados_.Erro(numero, "", "", "", "linha fora do formato |REG|campo|...|");
        return;
    }
    if (!r) {
        achados_.Erro(numero, codigo, "", "", "registro desconhecido no leiaute");
        return;
    }
    if (r->codigo == "9900") {
        // The library writes the whole group of count lines in one call.
        if (grupo9900_.empty()) Sincroniza();
        grupo9900_.emplace_back(numero, std::string(texto));
        return;
    }
    if (r->forma == Forma::Campos && !legivel) {
        achados_.Erro(numero, codigo, "", "", "o registro " + std::string(codigo) + " tem " + Num(padrao) +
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

void Verificacao::Reproduz(std::string_view esperado, std::string_view codigo, const Registro& r) {
    argumentos_.clear();
    if (r.forma == Forma::Bruto) {
        textos_.resize(1);
        textos_[0].assign(esperado.substr(codigo.size() + 2));
        argumentos_.push_back(textos_[0].c_str());
    } else if (r.forma == Forma::Campos) {
        textos_.resize(std::max(textos_.size(), r.aridade()));
        for (size_t p = 0; p < r.aridade(); ++p) {
            std::string_view v = campos_[r.campoNaLinha(p)];
            if (r.ehData(p))
                DataRegional(v, textos_[p]);
            else if (r.parametros[p] == "QTD_LIN" && EmBranco(v))
                // The library would fill a blank count in at 9999 and write the replay's
                // file again; the replay checks the line as it stands. A text that numeric
                // cleaning empties is written as the same empty field, and is not blank.
                textos_[p].assign("-");
            else
                textos_[p].assign(v);
            argumentos_.push_back(textos_[p].c_str());
        }
    }
    argumentos_.push_back(nullptr);
    if (r.chama(argumentos_.data()) != 0)
        Rejeitada(numero_, r);
    else
        pendentes_.push_back({numero_, esperado, &r});
}

void Verificacao::Rejeitada(size_t numero, const Registro& r) {
    auto erros = ErrosDaUltimaChamada();
    if (erros.empty()) achados_.Erro(numero, r.codigo, "", "", "a biblioteca rejeita a linha");
    for (const std::string& e : erros) achados_.Erro(numero, r.codigo, "", "", "a biblioteca rejeita a linha: " + e);
}

// Pairs the lines the library wrote since the last time with the calls that wrote them.
void Verificacao::Sincroniza() {
    if (pendentes_.empty()) return;
    std::string novo = sped_.Novo();
    auto gravadas = Linhas(novo);
    for (size_t k = 0; k < pendentes_.size(); ++k) {
        const Pendente& p = pendentes_[k];
        if (k < gravadas.size())
            Compara(p.numero, *p.registro, p.esperado, gravadas[k]);
        else
            achados_.Erro(p.numero, p.registro->codigo, "", "", "a biblioteca não grava esta linha");
    }
    pendentes_.clear();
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
            achados_.Erro(numero, r.codigo, campo, "",
                          "a biblioteca grava \"" + std::string((*b)[k]) + "\" onde o arquivo tem \"" + std::string((*a)[k]) +
                              "\": " + std::string(gravada));
            return;
        }
    }
    achados_.Erro(numero, r.codigo, "", "", "a biblioteca grava esta linha assim: " + std::string(gravada));
}

// The count lines are matched by the record type they count, so that one rejected record
// shows as the one count line that differs.
void Verificacao::FechaGrupo9900() {
    Sincroniza();
    const Registro& r = *porCodigo_.at("9900");
    const char* nada = nullptr;
    if (r.chama(&nada) != 0) {
        Rejeitada(grupo9900_.front().first, r);
        grupo9900_.clear();
        return;
    }
    auto tipo = [](std::string_view linha) {
        auto campos = CamposDaLinha(linha);
        return campos && !campos->empty() ? (*campos)[0] : std::string_view();
    };
    std::string novo = sped_.Novo();
    auto gravadas = Linhas(novo);
    std::vector<bool> usada(gravadas.size(), false);
    for (const auto& [numero, texto] : grupo9900_) {
        size_t g = 0;
        while (g < gravadas.size() && (usada[g] || tipo(gravadas[g]) != tipo(texto))) ++g;
        if (g == gravadas.size()) {
            achados_.Erro(numero, "9900", "", "", "a biblioteca não grava esta linha");
            continue;
        }
        usada[g] = true;
        Compara(numero, r, texto, gravadas[g]);
    }
    for (size_t g = 0; g < gravadas.size(); ++g)
        if (!usada[g])
            achados_.Erro(grupo9900_.front().first, "9900", "", "", "falta a linha que a biblioteca grava " + std::string(gravadas[g]));
    grupo9900_.clear();
}

void Verificacao::Emite(size_t limite) {
    auto& c = achados_.correntes;
    std::stable_sort(c.begin(), c.end(), [](const Achado& a, const Achado& b) { return a.linha < b.linha; });
    size_t k = 0;
    while (k < c.size() && c[k].linha < limite) saida_.Emite(c[k++]);
    c.erase(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(k));
}

bool Verificacao::Le(int fd, size_t tamanho) {
    constexpr size_t Bloco = 1 << 20;
    Progresso progresso("verificando:", tamanho >> 10, 1024, "KiB");
    std::string buffer;
    size_t lidos = 0;
    for (bool fim = false; !fim;) {
        size_t antes = buffer.size();
        buffer.resize(antes + Bloco);
        ssize_t n;
        do n = ::read(fd, buffer.data() + antes, Bloco);
        while (n < 0 && errno == EINTR);
        if (n < 0) return false;
        buffer.resize(antes + static_cast<size_t>(n));
        fim = n == 0;
        lidos += static_cast<size_t>(n);
        std::string_view resto(buffer);
        for (size_t p; (p = resto.find('\n')) != std::string_view::npos; resto.remove_prefix(p + 1)) {
            std::string_view linha = resto.substr(0, p);
            if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
            Processa(linha);
        }
        if (fim && !resto.empty()) {
            if (resto.back() == '\r') resto.remove_suffix(1);
            Processa(resto);
            resto = {};
        }
        if (fim && !grupo9900_.empty()) FechaGrupo9900();
        Sincroniza();
        if (fim) {
            regras_.Fim();
            Emite(static_cast<size_t>(-1));
            auto& finais = achados_.finais;
            // Those about no one line (a missing record) close the list.
            auto chave = [](const Achado& a) { return a.linha ? a.linha : static_cast<size_t>(-1); };
            std::stable_sort(finais.begin(), finais.end(), [&](const Achado& a, const Achado& b) { return chave(a) < chave(b); });
            for (const Achado& a : finais) saida_.Emite(a);
            finais.clear();
        } else {
            Emite(regras_.Limite());
        }
        buffer.erase(0, buffer.size() - resto.size());
        progresso.Avanca(lidos >> 10);
    }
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
    saida.Conclui(o.sped, v.linhas());
    std::fflush(stdout);
    return saida.erros ? SaidaProblemas : SaidaOk;
}

}  // namespace cli
