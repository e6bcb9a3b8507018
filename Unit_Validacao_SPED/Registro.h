// The one pipeline that turns a record call into a line of SPED.txt or an error block in
// erro.txt, following the record's description (Descricao.h).
//
// The pipeline runs the run check (once, at entry), formatting with echo lines, the
// ordering check, the single-occurrence rule, the record's rules, the counters and the
// writers (Saidas.h). Echo lines are built only when something is written to erro.txt, so
// a clean record costs the formatting of its fields and one write.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Unit_Validacao_SPED/Descricao.h"
#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/Lista.h"

namespace rb {

// The errors and the observations of the calling thread's most recent record call, for the
// host to read on that thread. A record call starts them empty; Inicia_SPED and
// Finaliza_SPED empty them for every thread (EsqueceMotivos). Called under the library's
// lock.
Listas& MotivosDaThread();
const Listas& Ultimo();
void ZeraUltimo();
// Every thread's lists count as empty from now on: each is emptied when its thread next
// reads or records.
void EsqueceMotivos();

// The record call in progress: its description and entry, the fields formatted so far
// (its echo lines are made from them), its errors and its observations. The lists are the
// calling thread's buffers (MotivosDaThread), taken when the call starts and handed back
// when it ends, so that the host reads them after the call on the same thread
// (ErrosDoRegistro, ObservacoesDoRegistro) and a record in the steady state allocates
// nothing.
class Registro {
public:
    // ---- what a record's rules see --------------------------------------------------
    // The formatted value of field i: cleaned, cut and followed by "|".
    std::string_view valor(size_t i) const;
    // The formatted value without its separator.
    std::string_view texto(size_t i) const { return SemUltimo(valor(i)); }
    // The text of field i as the host passed it (a date before its conversion).
    std::string_view passado(size_t i) const {
        return i < argumentos_.size() ? Arg(argumentos_[i]) : valores_[i].recebido();
    }
    // Adds an error: the message followed by the given value, if any (a formatted value or
    // the text as the host passed it, its bytes below 0x20 shown as blanks).
    void erro(std::string_view mensagem, std::string_view valor = {});
    // Adds an observation, which never rejects the record.
    void observacao(std::string_view texto) { listas_.observacoes.Acrescenta(texto); }
    bool rejeitado() const { return !listas_.erros.vazia(); }

    const Descricao& d;

    // ---- the pipeline's steps -------------------------------------------------------
    // `argumentos` are the host's texts, when the call has them.
    Registro(const Descricao& descricao, int indice, std::span<const char* const> argumentos = {})
        : d(descricao), argumentos_(argumentos), indice_(indice),
          listas_(std::move(MotivosDaThread())) {
        listas_.Limpa();
    }
    // A call cut short (an exception on the way) leaves the host nothing to read, as when
    // it never started.
    ~Registro() {
        if (!escrito_) listas_.Limpa();
        MotivosDaThread() = std::move(listas_);
    }
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    InfoRegistro& info() const { return Estado().TabelaRegistros[indice_]; }

    // Formats field i of the description from the text received, appending the formatted
    // value to `linha`.
    void Formata(size_t i, std::string_view recebido, std::string& linha);
    // The same for a field of a further line of the call (9900's count lines): cut, with
    // its observation, but not echoed.
    void FormataSemEco(size_t i, std::string_view recebido, std::string& linha);

    // The ordering check, with its observation when a later type was already written.
    void ConfereOrdem();
    // The observation counter, raised when the call carries an observation.
    void ContaObservacao();
    // The call's lines to SPED.txt and, with observations, its block to erro.txt; false
    // when SPED.txt could not be written, which the host then reads among the errors.
    bool GravaLinha(std::string_view linhas);
    // The block of a rejected call to erro.txt.
    void GravaRejeicao();

private:
    // The header and echo lines of this call, each followed by CR LF.
    const std::string& Eco() const;
    // Formats one value after `linha`'s end; its observation when cut.
    void FormataValor(const Campo& c, std::string_view recebido, std::string& linha);

    // Filled by Formata before any read (only fields below formatados_ are read), and left
    // uninitialised until then: zeroing the sixteen of them cost a record a fifth of its
    // path.
    struct Valor {
        const char* dados;  // the text received
        size_t tamanho;
        uint32_t inicio, fim;
        std::string_view recebido() const { return {dados, tamanho}; }
    };
    static constexpr size_t MaxCampos = 16;
    Valor valores_[MaxCampos];
    std::span<const char* const> argumentos_;
    const std::string* linha_ = nullptr;
    size_t formatados_ = 0;
    int indice_;
    bool escrito_ = false;  // the call reached a writer: its lists are the host's to read
    Listas listas_;
};

// Runs the pipeline for one call of d counted in entry `indice` of TabelaRegistros;
// `indicePai` is the entry of the parent whose rejection refuses it, 0 for none;
// `argumentos` holds one text per host-supplied field of the description (a null pointer
// is the empty text). 0 when the line was written.
int32_t Executa(const Descricao& d, int indice, int indicePai,
                std::span<const char* const> argumentos);

// The entry of D's parent when D is refused with it, 0 otherwise.
template <const Descricao& D>
constexpr int IndicePaiRecusa() {
    if constexpr (D.dependeDoPai) {
        static_assert(!D.pai->dependeDoPai, "a parent of the rule is never itself a refused child");
        return IndiceDe<*D.pai>;
    } else {
        return 0;
    }
}

// The call of an export: the build refuses a description outside the table, one that
// breaks its own rules, and an export that passes more or fewer texts than the record
// has host-supplied fields.
template <const Descricao& D, typename... Textos>
int32_t Grava(Textos... textos) {
    static_assert(DescricaoCoerente(D), "the description breaks its own rules");
    static_assert(IndiceDe<D> != 0, "the description is not in the record table");
    static_assert(sizeof...(Textos) == D.camposDoHost(),
                  "the export passes a different number of texts than the record has fields");
    static_assert((std::is_same_v<Textos, const char*> && ...), "every field is a text");
    const char* const lista[] = {textos..., nullptr};
    return Executa(D, IndiceDe<D>, IndicePaiRecusa<D>(),
                   std::span<const char* const>(lista, sizeof...(Textos)));
}

}  // namespace rb
