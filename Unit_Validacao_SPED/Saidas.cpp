// The writers of SPED.txt and erro.txt, and the append that every output file goes through.
#include "Unit_Validacao_SPED/Saidas.h"

#include "Unit_Validacao_SPED/EstadoSPED.h"

namespace rb {

namespace {

// Record lines and error blocks both go through Acrescenta, which gives the platform the output
// kept in EstadoSPED together with its path; Escreveu shows the message on failure and passes the
// result on. GravaLinhaSPED returns that result, and the pipeline rejects the record on false.
// GravaErros drops it, so a lost erro.txt block shows the message but changes no count.
constexpr std::string_view CRLF = "\r\n";

bool Escreveu(bool ok, const std::string& caminho) {
    if (!ok) Mensagem(std::string(MsgEscrita) + caminho);
    return ok;
}

void AcrescentaLista(std::string& s, std::string_view titulo, const Lista& l) {
    // The text so far already ends in CR LF, so this one leaves an empty line before the title.
    s += CRLF;
    s += titulo;
    s += CRLF;
    for (size_t i = 0; i < l.tamanho(); ++i) {
        s += "\t  ";
        s += l.item(i);
        s += CRLF;
    }
}

}  // namespace

bool Acrescenta(plataforma::ArquivoSaida& saida, const std::string& caminho,
                std::string_view dados) {
    return Escreveu(
        plataforma::Sistema().acrescenta(saida, caminho.c_str(), dados.data(), dados.size()),
        caminho);
}

bool TornaDuravel(plataforma::ArquivoSaida& saida, const std::string& caminho) {
    return Escreveu(plataforma::Sistema().duravel(saida, caminho.c_str()), caminho);
}

bool GravaLinhaSPED(std::string_view linhas) {
    EstadoSPED& e = Estado();
    return Acrescenta(e.SaidaSPED, e.ArqSPED, linhas);
}

void GravaErros(std::string_view eco, const Lista& erros, const Lista& observacoes) {
    if (erros.vazia() && observacoes.vazia()) return;
    // Reused from block to block: a record in the steady state allocates nothing.
    static std::string bloco = [] {
        std::string b;
        b.reserve(4096);
        return b;
    }();
    bloco.clear();
    bloco += CRLF;
    bloco += eco;
    if (!erros.vazia()) AcrescentaLista(bloco, "\tErro(s) do Registro:", erros);
    if (!observacoes.vazia()) AcrescentaLista(bloco, "\tObservação do Registro:", observacoes);
    EstadoSPED& e = Estado();
    // The block goes out in one append, not piece by piece.
    Acrescenta(e.SaidaErro, e.ArqErro, bloco);
}

}  // namespace rb
