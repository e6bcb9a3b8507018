// The record pipeline, the field formatters and the two writers of SPED.txt and erro.txt.
#include "Unit_Validacao_SPED/Registro.h"

#include <array>
#include <utility>

#include "Unit_Validacao_SPED/QtdLin.h"
#include "Unit_Validacao_SPED/Validadores.h"

namespace rb {

namespace {

constexpr std::string_view CRLF = "\r\n";

// Buffers reused from call to call: a record in the steady state allocates nothing.
struct Buffers {
    std::string linha;
    std::string bloco;
    std::string calculado;
    std::string datas[16];
    Buffers() {
        linha.reserve(4096);
        bloco.reserve(4096);
    }
};
Buffers& Buf() {
    static Buffers b;
    return b;
}

uint8_t Largura(const Descricao& d, const Campo& c) { return c.largura ? c.largura : d.largura; }

void AcrescentaRotulo(std::string& s, const Descricao& d, const Campo& c) {
    s += c.rotulo;
    if (c.rotulo.size() < Largura(d, c)) s.append(Largura(d, c) - c.rotulo.size(), ' ');
}

}  // namespace

std::string_view Registro::valor(size_t i) const {
    const Valor& v = valores_[i];
    return std::string_view(*linha_).substr(v.inicio, v.fim - v.inicio);
}

void Registro::erro(std::string_view mensagem, std::string_view valor) {
    std::string& m = Estado().ListaErros.emplace_back(mensagem);
    m += valor;
}

void Registro::Formata(size_t i, std::string_view recebido, std::string& linha) {
    const Campo& c = d.campos[i];
    Valor& v = valores_[i];
    v.recebido = recebido;
    v.inicio = static_cast<uint32_t>(linha.size());
    linha_ = &linha;
    formatados_ = i + 1;
    if (c.tipo == Tipo::Bruto) {
        // Taken as passed; only CR and LF are left out, since they would split the line.
        for (char ch : recebido)
            if (ch != '\r' && ch != '\n') linha.push_back(ch);
        v.fim = static_cast<uint32_t>(linha.size());
        return;
    }
    if (c.tipo == Tipo::Alfa) {
        std::string_view t = recebido;
        while (!t.empty() && static_cast<unsigned char>(t.front()) <= 32) t.remove_prefix(1);
        AcrescentaAlfa(linha, t);
    } else {
        AcrescentaNum(linha, recebido);
    }
    size_t n = linha.size() - v.inicio;
    if (c.max != SemLimite && n > c.max) {
        std::string& obs = Estado().ListaObs.emplace_back();
        AcrescentaRotulo(obs, d, c);
        obs += "\tQuantidade de caracteres maior que o permitido - Permitido: ";
        obs += Decimal(c.max);
        obs += "; Passados: ";
        obs += Decimal(static_cast<int64_t>(n));
        linha.resize(v.inicio + c.max);
    }
    linha.push_back('|');
    v.fim = static_cast<uint32_t>(linha.size());
}

void Registro::Eco(std::string& s) const {
    if (cabecalho_ && d.cabecalho != Cabecalho::Nenhum) {
        s += d.cabecalho == Cabecalho::ComBranco ? " REGISTRO " : "REGISTRO ";
        s += d.codigo;
        s += CRLF;
    }
    for (size_t i = 0; i < formatados_; ++i) {
        const Campo& c = d.campos[i];
        if (c.tipo == Tipo::Bruto) continue;
        s += '\t';
        AcrescentaRotulo(s, d, c);
        s += '\t';
        s += valores_[i].recebido;
        s += " -> ";
        s += valor(i);
        s += CRLF;
    }
}

namespace {
bool Escreveu(bool ok, const std::string& caminho) {
    if (!ok) Mensagem(std::string(MsgEscrita) + caminho);
    return ok;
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

namespace {

UltimoRegistro& UltimoMutavel() {
    static UltimoRegistro u = [] {
        UltimoRegistro r;
        r.erros.reserve(1024);
        r.observacoes.reserve(1024);
        return r;
    }();
    return u;
}

void Guarda(std::string& destino, const std::vector<std::string>& lista) {
    for (const std::string& item : lista) {
        destino += item;
        destino += CRLF;
    }
}

// Before a writer clears the lists, the host's copy of them.
void GuardaListas() {
    UltimoRegistro& u = UltimoMutavel();
    Guarda(u.erros, Estado().ListaErros);
    Guarda(u.observacoes, Estado().ListaObs);
}

}  // namespace

const UltimoRegistro& Ultimo() { return UltimoMutavel(); }

void ZeraUltimo() {
    UltimoMutavel().erros.clear();
    UltimoMutavel().observacoes.clear();
}

namespace {

void AcrescentaLista(std::string& s, std::string_view titulo, const std::vector<std::string>& l) {
    s += CRLF;
    s += titulo;
    s += CRLF;
    for (const std::string& item : l) {
        s += "\t  ";
        s += item;
        s += CRLF;
    }
}

// The block of one record in erro.txt: an empty line, its header and echo lines, its
// errors and its observations.
void GravaBloco(const Registro* log) {
    EstadoSPED& e = Estado();
    std::string& b = Buf().bloco;
    b.clear();
    b += CRLF;
    if (log) log->Eco(b);
    if (!e.ListaErros.empty()) AcrescentaLista(b, "\tErro(s) do Registro:", e.ListaErros);
    if (!e.ListaObs.empty()) AcrescentaLista(b, "\tObservação do Registro:", e.ListaObs);
    Acrescenta(e.SaidaErro, e.ArqErro, b);
}

void LimpaListas() {
    Estado().ListaErros.clear();
    Estado().ListaObs.clear();
}

}  // namespace

bool GravaLinhaSPED(std::string_view linha, const Registro* log) {
    if (!VerificaInicio()) return false;
    EstadoSPED& e = Estado();
    bool gravou = log && log->d.grava ? log->d.grava(*log, linha)
                                      : Acrescenta(e.SaidaSPED, e.ArqSPED, linha);
    if (!e.ListaObs.empty()) GravaBloco(log);
    GuardaListas();
    // The line not written rejects the record: the host reads why in its errors.
    if (!gravou) {
        std::string& erros = UltimoMutavel().erros;
        erros += MsgEscrita;
        erros += e.ArqSPED;
        erros += CRLF;
    }
    LimpaListas();
    return gravou;
}

void GravaErros(const Registro* log) {
    if (!VerificaInicio()) return;
    EstadoSPED& e = Estado();
    if (!e.ListaErros.empty() || !e.ListaObs.empty()) GravaBloco(log);
    GuardaListas();
    LimpaListas();
}

namespace {

// A child line belongs to the most recent line of its parent type before it. When the
// host's parent was rejected, its children would land under the previous parent of that
// type (postings under another entry, balances under another period, a relationship
// under another participant), so they are refused as long as the most recent call of
// the parent type was not written. These pairs only: block openings are not parents
// here, and a child refused this way refuses nothing in turn.
constexpr std::pair<std::string_view, std::string_view> FilhosRecusados[] = {
    {"0180", "0150"}, {"I015", "I012"}, {"I051", "I050"}, {"I052", "I050"},
    {"I151", "I150"}, {"I155", "I150"}, {"I250", "I200"}, {"I310", "I300"},
    {"I355", "I350"}, {"I555", "I550"}, {"J100", "J005"}, {"J150", "J005"},
    {"J800", "J005"}, {"J930", "J900"},
};

// The parent's table index by the child's, 0 for a type without one.
constexpr std::array<int, NumRegistros + 1> PaiRecusa = [] {
    std::array<int, NumRegistros + 1> pai{};
    for (const auto& [filho, p] : FilhosRecusados) pai[IndiceFixo(filho)] = IndiceFixo(p);
    return pai;
}();

constexpr bool SemCascata() {
    for (const auto& [filho, p] : FilhosRecusados) {
        if (IndiceFixo(filho) == 0 || IndiceFixo(p) == 0 || PaiRecusa[IndiceFixo(p)] != 0)
            return false;
    }
    return true;
}
static_assert(SemCascata(), "a parent of the rule is never itself a refused child");

}  // namespace

int32_t Executa(const Descricao& d, std::span<const char* const> argumentos) {
    ZeraUltimo();
    if (!VerificaInicio()) return -1;
    EstadoSPED& e = Estado();
    LimpaListas();
    InfoRegistro& info = e.TabelaRegistros[d.indice];
    // Until its line is in the file, this call counts as rejected for its children; an
    // exception on the way leaves it so too.
    info.UltimoRejeitado = true;
    Buffers& buf = Buf();
    std::string& linha = buf.linha;
    linha.clear();
    linha += '|';
    linha += d.codigo;
    linha += '|';
    if (!d.literal.empty()) {
        linha += d.literal;
        linha += '|';
    }

    Registro r(d, true, argumentos);
    // Numeric cleaning keeps the comma only, so "5000.00" would be written as 500000: the
    // amounts written with a decimal point, one bit per field.
    uint32_t comPonto = 0;
    for (size_t i = 0; i < d.campos.size(); ++i) {
        std::string_view passado;
        if (d.calculo) {
            buf.calculado = Decimal(d.calculo());
            passado = buf.calculado;
        } else {
            passado = Arg(i < argumentos.size() ? argumentos[i] : nullptr);
        }
        std::string_view recebido = passado;
        if (d.campos[i].tipo == Tipo::Data) {
            ConverteDataSPED(passado, buf.datas[i]);
            recebido = buf.datas[i];
        }
        if (d.campos[i].tipo == Tipo::Valor && PontoDecimal(passado)) comPonto |= 1u << i;
        r.Formata(i, recebido, linha);
    }
    if (!d.marcaFinal.empty()) {
        linha += d.marcaFinal;
        linha += '|';
    }

    if (QuebraSequencia(d.indice + 1)) e.ListaObs.emplace_back(ObsQuebra);
    if (info.Ocorrencia == "1" && info.QtdOK > 0) e.ListaErros.emplace_back(d.unico);
    if (const int pai = PaiRecusa[d.indice]; pai && e.TabelaRegistros[pai].UltimoRejeitado)
        r.erro("-P   Registro pai rejeitado: ", e.TabelaRegistros[pai].Codigo);
    for (size_t i = 0; comPonto >> i; ++i)
        if (comPonto >> i & 1) r.erro("-V   Valor com ponto decimal (use vírgula): ", r.passado(i));
    if (d.teste) d.teste(r);
    if (!e.ListaObs.empty()) ++info.QtdObs;

    if (!e.ListaErros.empty()) {
        GravaErros(&r);
        ++info.QtdErros;
        return -1;
    }
    linha += CRLF;
    // A line that could not be written is a rejected record, so that the closing counts
    // always agree with the file.
    if (!GravaLinhaSPED(linha, &r)) {
        ++info.QtdErros;
        return -1;
    }
    info.UltimoRejeitado = false;
    ++info.QtdOK;
    if (d.qtdLin >= 0 && QtdLinEmBranco(r.passado(static_cast<size_t>(d.qtdLin))))
        AnotaQtdLin(linha, static_cast<size_t>(r.valor(static_cast<size_t>(d.qtdLin)).data() - linha.data()));
    return 0;
}

}  // namespace rb
