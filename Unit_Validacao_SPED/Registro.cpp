// The record pipeline: the call in progress, the field formatters and the steps from the
// host's texts to the call's line or rejection.
#include "Unit_Validacao_SPED/Registro.h"

#include <memory>
#include <vector>

#include "Unit_Validacao_SPED/Linha9.h"
#include "Unit_Validacao_SPED/QtdLin.h"
#include "Unit_Validacao_SPED/Saidas.h"
#include "Unit_Validacao_SPED/Validadores.h"

namespace rb {

namespace {

constexpr std::string_view CRLF = "\r\n";

// Buffers reused from call to call: a record in the steady state allocates nothing.
struct Buffers {
    std::string linha;
    std::string eco;
    std::string calculado;
    std::string datas[16];
    Buffers() {
        linha.reserve(4096);
        eco.reserve(4096);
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

// The blanks that pad a label to its width.
std::string_view Enchimento(const Descricao& d, const Campo& c) {
    static const std::string brancos(255, ' ');
    const size_t largura = Largura(d, c);
    return std::string_view(brancos).substr(0, largura > c.rotulo.size() ? largura - c.rotulo.size() : 0);
}

constexpr std::string_view MsgPontoDecimal = "-V   Valor com ponto decimal (use vírgula): ";
constexpr std::string_view MsgValorInvalido = "-V   Valor inválido: ";

constexpr std::string_view ObsQuebra =
    "\tQuebra de sequência conforme Lógica de Ordenação Inter-Registros.";

// Every line of the file is counted once in a written counter, except the 9999 line (not
// yet written when 9990 and 9999 count) and one line of each 9900 call (its own line is
// one more than its counter): hence the 2 of block 9 and of the file.
int32_t Calcula(Calculo calculo, char bloco) {
    switch (calculo) {
        case Calculo::LinhasDoBloco: return TotalBloco(bloco);
        case Calculo::LinhasDoBloco9: return TotalBloco(bloco) + 2;
        case Calculo::LinhasDoArquivo: {
            int32_t total = 2;
            for (const InfoRegistro& e : Estado().TabelaRegistros) total += e.QtdOK;
            return total;
        }
        case Calculo::Nenhum: break;
    }
    return 0;
}

// Each thread keeps the lists of its own last record call, so that a host's thread reads the
// reasons of its own call, never those of a call another thread made in between. A thread
// holds a block of the library's reserve, stamped with the run generation it took it in:
// Inicia_SPED and Finaliza_SPED start a new generation, which hands every block back to
// the reserve (a thread's stale stamp means it holds none) without touching another
// thread's memory. The blocks keep their capacity from run to run, so a record in the
// steady state allocates nothing; a thread that ended leaves its block to the next
// generation. The thread's own part is plain data: a thread_local with a destructor would,
// in the Windows DLL, keep the DLL loaded until every thread that called it had ended.
// All of it is read and written under the library's lock only.
struct Reserva {
    std::vector<std::unique_ptr<Listas>> blocos;  // every block, owned here
    std::vector<Listas*> livres;
};
Reserva& DaReserva() {
    static Reserva r;
    return r;
}
uint64_t geracaoAtual = 1;

struct DaThread {
    Listas* listas;
    uint64_t geracao;
};
thread_local DaThread daThread{nullptr, 0};

Listas* Atual() { return daThread.geracao == geracaoAtual ? daThread.listas : nullptr; }

}  // namespace

Listas& MotivosDaThread() {
    if (Listas* l = Atual()) return *l;
    Reserva& r = DaReserva();
    if (r.livres.empty()) {
        r.blocos.push_back(std::make_unique<Listas>());
        r.livres.push_back(r.blocos.back().get());
    }
    Listas* l = r.livres.back();
    r.livres.pop_back();
    l->Limpa();
    daThread = {l, geracaoAtual};
    return *l;
}

const Listas& Ultimo() {
    static const Listas vazias;
    const Listas* l = Atual();
    return l ? *l : vazias;
}

void ZeraUltimo() {
    if (Listas* l = Atual()) l->Limpa();
}

void EsqueceMotivos() {
    ++geracaoAtual;
    Reserva& r = DaReserva();
    r.livres.clear();
    for (const auto& b : r.blocos) r.livres.push_back(b.get());
}

std::string_view Registro::valor(size_t i) const {
    const Valor& v = valores_[i];
    return std::string_view(*linha_).substr(v.inicio, v.fim - v.inicio);
}

void Registro::erro(std::string_view mensagem, std::string_view valor) {
    listas_.erros.AcrescentaCitando(mensagem, valor);
}

void Registro::FormataValor(const Campo& c, std::string_view recebido, std::string& linha) {
    const size_t inicio = linha.size();
    if (c.tipo == Tipo::Bruto) {
        // Taken as passed; only CR and LF are left out, since they would split the line.
        for (char ch : recebido)
            if (ch != '\r' && ch != '\n') linha.push_back(ch);
        return;
    }
    if (c.tipo == Tipo::Alfa) {
        std::string_view t = recebido;
        while (!t.empty() && static_cast<unsigned char>(t.front()) <= 32) t.remove_prefix(1);
        AcrescentaAlfa(linha, t);
    } else {
        AcrescentaNum(linha, recebido);
    }
    const size_t n = linha.size() - inicio;
    if (c.max != SemLimite && n > c.max) {
        listas_.observacoes.Acrescenta(
            c.rotulo, Enchimento(d, c), "\tQuantidade de caracteres maior que o permitido - Permitido: ",
            Decimal(c.max), "; Passados: ", Decimal(static_cast<int64_t>(n)));
        linha.resize(inicio + c.max);
    }
    linha.push_back('|');
}

void Registro::Formata(size_t i, std::string_view recebido, std::string& linha) {
    Valor& v = valores_[i];
    v.dados = recebido.data();
    v.tamanho = recebido.size();
    v.inicio = static_cast<uint32_t>(linha.size());
    linha_ = &linha;
    formatados_ = i + 1;
    FormataValor(d.campos[i], recebido, linha);
    v.fim = static_cast<uint32_t>(linha.size());
}

void Registro::FormataSemEco(size_t i, std::string_view recebido, std::string& linha) {
    FormataValor(d.campos[i], recebido, linha);
}

const std::string& Registro::Eco() const {
    std::string& s = Buf().eco;
    s.clear();
    if (d.cabecalho != Cabecalho::Nenhum) {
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
        AcrescentaVisivel(s, valores_[i].recebido());
        s += " -> ";
        s += valor(i);
        s += CRLF;
    }
    return s;
}

void Registro::ConfereOrdem() {
    if (QuebraSequencia(indice_ + 1)) listas_.observacoes.Acrescenta(ObsQuebra);
}

void Registro::ContaObservacao() {
    if (!listas_.observacoes.vazia()) ++info().QtdObs;
}

bool Registro::GravaLinha(std::string_view linhas) {
    const bool gravou = d.grava ? d.grava(*this, linhas) : GravaLinhaSPED(linhas);
    if (!listas_.observacoes.vazia()) GravaErros(Eco(), listas_.erros, listas_.observacoes);
    escrito_ = true;
    // The line not written rejects the record: the host reads why in its errors.
    if (!gravou) erro(MsgEscrita, Estado().ArqSPED);
    return gravou;
}

void Registro::GravaRejeicao() {
    GravaErros(Eco(), listas_.erros, listas_.observacoes);
    escrito_ = true;
}

int32_t Executa(const Descricao& d, int indice, int indicePai,
                std::span<const char* const> argumentos) {
    ZeraUltimo();
    if (!VerificaInicio()) return -1;
    Registro r(d, indice, argumentos);
    InfoRegistro& info = r.info();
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

    // Numeric cleaning keeps the digits and the comma only, so "5000.00" would be written as
    // 500000, "1e3" as 13 and "abc" empty: the amounts refused as received, one bit per field.
    uint32_t recusados = 0;
    for (size_t i = 0; i < d.campos.size(); ++i) {
        std::string_view passado;
        if (d.calculo != Calculo::Nenhum) {
            buf.calculado = Decimal(Calcula(d.calculo, d.bloco()));
            passado = buf.calculado;
        } else {
            passado = Arg(argumentos[i]);
        }
        std::string_view recebido = passado;
        if (d.campos[i].tipo == Tipo::Data) {
            ConverteDataSPED(passado, buf.datas[i]);
            recebido = buf.datas[i];
        }
        if (d.campos[i].tipo == Tipo::Valor && (PontoDecimal(passado) || ValorIlegivel(passado)))
            recusados |= 1u << i;
        r.Formata(i, recebido, linha);
    }
    if (!d.marcaFinal.empty()) {
        linha += d.marcaFinal;
        linha += '|';
    }
    // A run of layout 9 takes its lines through RegistroLinha only.
    if (const std::string_view outro = ConfereLeiauteUm(); !outro.empty()) {
        r.erro(outro);
        r.GravaRejeicao();
        ++info.QtdErros;
        return -1;
    }

    r.ConfereOrdem();
    if (d.ocorrencia == Ocorrencia::Uma && info.QtdOK > 0) r.erro(d.unico);
    if (indicePai && Estado().TabelaRegistros[indicePai].UltimoRejeitado)
        r.erro("-P   Registro pai rejeitado: ", DescricaoDe(indicePai).codigo);
    // One error per refused field; a decimal point is the likelier mistake and is named.
    for (size_t i = 0; recusados >> i; ++i)
        if (recusados >> i & 1)
            r.erro(PontoDecimal(r.passado(i)) ? MsgPontoDecimal : MsgValorInvalido, r.passado(i));
    if (d.regras) d.regras(r);
    r.ContaObservacao();

    if (r.rejeitado()) {
        r.GravaRejeicao();
        ++info.QtdErros;
        return -1;
    }
    linha += CRLF;
    // A line that could not be written is a rejected record, so that the closing counts
    // always agree with the file.
    if (!r.GravaLinha(linha)) {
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
