// The terms' line count filled in at the end of the book (see QtdLin.h).
#include "Unit_Validacao_SPED/QtdLin.h"

#include <string>
#include <vector>

#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Saidas.h"

namespace rb {

namespace {

// A term written with its count left blank: where its line starts in SPED.txt, the line
// itself (to find it unchanged there) and the file it went into.
struct Termo {
    uint64_t inicio = 0;
    size_t campo = 0;
    std::string linha;
    uint64_t dispositivo = 0, no = 0;
    bool perdido = false;  // where it went is not known: nothing can be filled in
};

struct Pendentes {
    std::vector<Termo> termos;
    bool semMemoria = false;     // a term could not be remembered: nothing can be filled in
    bool leituraFalhou = false;  // found by 9999's test, reported by its writer
};
Pendentes& Estado9999() {
    static Pendentes p;
    return p;
}

void Anota(std::string_view linha, size_t campo) {
    const EstadoSPED& e = Estado();
    Termo t;
    t.campo = campo;
    t.linha = linha;
    t.dispositivo = e.SaidaSPED.dispositivo;
    t.no = e.SaidaSPED.no;
    plataforma::VersaoArquivo v;
    t.perdido = !plataforma::Sistema().versao(e.ArqSPED.c_str(), v) || v.dispositivo != t.dispositivo ||
                v.no != t.no || v.tamanho < linha.size();
    if (!t.perdido) t.inicio = v.tamanho - linha.size();
    Estado9999().termos.push_back(std::move(t));
}

}  // namespace

bool QtdLinEmBranco(std::string_view passado) {
    for (char c : passado)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// The line went to the end of the file the writer holds: its size now tells where. The
// line is written and counted by now, so nothing here may make the call fail.
void AnotaQtdLin(std::string_view linha, size_t campo) noexcept {
    try {
        Anota(linha, campo);
    } catch (...) {
        Estado9999().semMemoria = true;
    }
}

void ConfereQtdLin(Registro& r) {
    if (r.rejeitado()) {
        Estado9999().leituraFalhou = false;
        return;
    }
    if (TermosSubstituidos()) r.observacao(ObsQtdLinSubstituido);
}

bool TermosSubstituidos() {
    Pendentes& p = Estado9999();
    p.leituraFalhou = false;
    EstadoSPED& e = Estado();
    if (p.termos.empty() && !p.semMemoria) return false;
    auto& sistema = plataforma::Sistema();
    // The writer holds the file at the path (an empty append opens it again if it let go
    // after a failed write, or opens a file the host put in its place).
    if (!sistema.acrescenta(e.SaidaSPED, e.ArqSPED.c_str(), "", 0)) {
        p.leituraFalhou = true;
        return false;
    }
    bool substituido = p.semMemoria;
    std::string lido;
    for (const Termo& t : p.termos) {
        if (t.perdido || t.dispositivo != e.SaidaSPED.dispositivo || t.no != e.SaidaSPED.no) {
            substituido = true;
            break;
        }
        switch (sistema.leAberto(e.SaidaSPED, e.ArqSPED.c_str(), t.inicio, t.linha.size(), lido)) {
            case plataforma::Leitura::Lida:
                substituido = lido != t.linha;
                break;
            case plataforma::Leitura::OutroArquivo:
                substituido = true;
                break;
            case plataforma::Leitura::Falha:
                p.leituraFalhou = true;
                return false;
        }
        if (substituido) break;
    }
    if (substituido) {
        p.termos.clear();
        p.semMemoria = false;
    }
    return substituido;
}

bool GravaFechamento(const Registro& r, std::string_view linha) { return GravaFechamento(r.texto(0), linha); }

bool GravaFechamento(std::string_view qtd, std::string_view linha) {
    Pendentes& p = Estado9999();
    EstadoSPED& e = Estado();
    if (p.termos.empty()) return Acrescenta(e.SaidaSPED, e.ArqSPED, linha);
    bool feito = false;
    if (!p.leituraFalhou) {
        // The count is the one this line carries; the terms are in write order, so their
        // positions ascend.
        std::vector<plataforma::Insercao> insercoes;
        for (const Termo& t : p.termos) insercoes.push_back({t.inicio + t.campo, qtd});
        feito = plataforma::Sistema().substitui(e.SaidaSPED, e.ArqSPED.c_str(), insercoes, linha);
    }
    if (!feito) {
        Mensagem(std::string(MsgEscrita) + e.ArqSPED);
        return false;
    }
    p.termos.clear();
    return true;
}

void ZeraQtdLin() {
    Estado9999().termos.clear();
    Estado9999().semMemoria = false;
    Estado9999().leituraFalhou = false;
}

}  // namespace rb
