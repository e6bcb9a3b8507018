// The one pipeline that turns a record call into a line of SPED.txt or an error block in
// erro.txt, following the record's description (Descricao.h).
//
// The pipeline runs the run check, formatting with echo lines, the ordering check, the
// single-occurrence rule, the record's rules, the counters and the writers. Echo lines
// are built only when something is written to erro.txt, so a clean record costs the
// formatting of its fields and one write.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "Unit_Validacao_SPED/Descricao.h"
#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Limpeza.h"

namespace rb {

// What a record's tests see while it runs.
class Registro {
public:
    // The formatted value of field i: cleaned, cut and followed by "|".
    std::string_view valor(size_t i) const;
    // The formatted value without its separator.
    std::string_view texto(size_t i) const { return SemUltimo(valor(i)); }
    // The text of field i as the host passed it (a date before its conversion).
    std::string_view passado(size_t i) const { return valores_[i].passado; }
    // Adds an error: the message followed by the given formatted value, if any.
    void erro(std::string_view mensagem, std::string_view valor = {});

    // The header and echo lines of this record, each followed by CR LF.
    void Eco(std::string& saida) const;

    const Descricao& d;

    // Pipeline internals, also used by record 9900, which writes several lines per call.
    // Formats field i of the description from the text received (`passado` is the host's
    // text when the pipeline converted it), appending the formatted value to `linha`.
    explicit Registro(const Descricao& descricao, bool cabecalho = true)
        : d(descricao), cabecalho_(cabecalho) {}
    void Formata(size_t i, std::string_view recebido, std::string& linha) {
        Formata(i, recebido, recebido, linha);
    }
    void Formata(size_t i, std::string_view recebido, std::string_view passado,
                 std::string& linha);

private:
    struct Valor {
        std::string_view recebido, passado;
        uint32_t inicio = 0, fim = 0;
    };
    static constexpr size_t MaxCampos = 16;
    Valor valores_[MaxCampos];
    const std::string* linha_ = nullptr;
    size_t formatados_ = 0;
    bool cabecalho_ = true;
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
    return Executa(D, IndiceDe<D>, IndicePaiRecusa<D>(), std::span<const char* const>(lista, sizeof...(Textos)));
}

// The writers. ListaLog is the record being processed (null when none).
// GravaLinhaSPED appends the line (CR LF included) and then the record's observations;
// false, with the message shown, when SPED.txt could not be written.
bool GravaLinhaSPED(std::string_view linha, const Registro* log);
void GravaErros(const Registro* log);

// What a host is shown when an output file cannot be written, followed by its path.
inline constexpr std::string_view MsgEscrita = "Erro ao tentar escrever no arquivo ";

// Appends whole text to the output file, showing MsgEscrita and the path when that fails.
bool Acrescenta(plataforma::ArquivoSaida& saida, const std::string& caminho,
                std::string_view dados);

// Makes what went to the output file durable, showing the same message when that fails.
bool TornaDuravel(plataforma::ArquivoSaida& saida, const std::string& caminho);

// The errors and the observations of the most recent record call, each followed by CR LF,
// for the host to read (ErrosDoRegistro, ObservacoesDoRegistro). The writers that end a
// record append its lists; a record call starts them empty, and so do Inicia_SPED and
// Finaliza_SPED. The buffers keep their capacity, so reading them never allocates.
struct UltimoRegistro {
    std::string erros, observacoes;
};
const UltimoRegistro& Ultimo();
void ZeraUltimo();

// Shared between the pipeline and record 9900: the over-length and ordering observations.
inline constexpr std::string_view ObsQuebra =
    "\tQuebra de sequência conforme Lógica de Ordenação Inter-Registros.";

}  // namespace rb
