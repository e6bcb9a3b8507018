// Record descriptions and the one pipeline that turns a record call into a line of
// SPED.txt or an error block in erro.txt.
//
// A record is data: its code, its fields in parameter order (kind, maximum length, echo
// label), the width its labels are padded to, its single-occurrence message and a small
// function with its own tests. The pipeline runs the run check, formatting with echo
// lines, the ordering check, the single-occurrence rule, the tests, the counters and the
// writers. Echo lines are built only when something is written to erro.txt, so a clean
// record costs the formatting of its fields and one write.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Limpeza.h"

namespace rb {

enum class Tipo : uint8_t {
    Alfa,   // left-trimmed, forbidden characters removed
    Num,    // digits and commas only
    Valor,  // an amount: numeric, and refused when written with a decimal point
    Data,   // regional date converted to DDMMAAAA, then numeric of 8
    Bruto,  // taken as passed (only line breaks are left out), no separator, no echo
};

// Alphanumeric fields without a maximum length.
constexpr uint32_t SemLimite = UINT32_MAX;

struct Campo {
    std::string_view nome;
    Tipo tipo;
    uint32_t max;
    std::string_view rotulo;  // without its trailing blanks
    uint8_t largura = 0;      // the record's width when 0
};

enum class Cabecalho : uint8_t {
    ComBranco,  // " REGISTRO 0150"
    SemBranco,  // "REGISTRO 0990": the closing records of blocks 0, I and J
    Nenhum,     // 9999 echoes its count only
};

class Registro;
using Teste = void (*)(Registro&);
using Calculo = int32_t (*)();

struct Descricao {
    std::string_view codigo;
    std::span<const Campo> campos;
    uint8_t largura = 0;
    std::string_view unico;        // the "-1" message of a record marked "1"
    Teste teste = nullptr;
    std::string_view literal;      // a field the library writes right after the code
    std::string_view marcaFinal;   // a field the library writes after the host's fields
    Cabecalho cabecalho = Cabecalho::ComBranco;
    Calculo calculo = nullptr;     // computes the value of the record's only field
    int indice = IndiceFixo(codigo);
    // The field that holds the file's line count, filled in at the end of the book when
    // the host leaves it blank (the terms I030 and J900); -1 when none.
    int8_t qtdLin = -1;
    // Writes the record's line (CR LF included) in place of the plain append to SPED.txt,
    // showing the write message when that fails (record 9999).
    bool (*grava)(const Registro& r, std::string_view linha) = nullptr;
};

// What a record's tests see while it runs.
class Registro {
public:
    // The formatted value of field i: cleaned, cut and followed by "|".
    std::string_view valor(size_t i) const;
    // The formatted value without its separator.
    std::string_view texto(size_t i) const { return SemUltimo(valor(i)); }
    // The text of field i as the host passed it (a date before its conversion).
    std::string_view passado(size_t i) const {
        return i < argumentos_.size() ? Arg(argumentos_[i]) : valores_[i].recebido;
    }
    // Adds an error: the message followed by the given formatted value, if any.
    void erro(std::string_view mensagem, std::string_view valor = {});

    // The header and echo lines of this record, each followed by CR LF.
    void Eco(std::string& saida) const;

    const Descricao& d;

    // Pipeline internals, also used by record 9900, which writes several lines per call.
    // Formats field i of the description from the text received, appending the formatted
    // value to `linha`. `argumentos` are the host's texts, when the call has them.
    explicit Registro(const Descricao& descricao, bool cabecalho = true,
                      std::span<const char* const> argumentos = {})
        : d(descricao), argumentos_(argumentos), cabecalho_(cabecalho) {}
    void Formata(size_t i, std::string_view recebido, std::string& linha);

private:
    struct Valor {
        std::string_view recebido;
        uint32_t inicio = 0, fim = 0;
    };
    static constexpr size_t MaxCampos = 16;
    Valor valores_[MaxCampos];
    std::span<const char* const> argumentos_;
    const std::string* linha_ = nullptr;
    size_t formatados_ = 0;
    bool cabecalho_ = true;
};

// Runs the pipeline for one call; `argumentos` holds one text per field of the
// description (a null pointer is the empty text). 0 when the line was written.
int32_t Executa(const Descricao& d, std::span<const char* const> argumentos);

template <typename... Args>
int32_t Grava(const Descricao& d, Args... args) {
    const char* const lista[] = {args..., nullptr};
    return Executa(d, std::span<const char* const>(lista, sizeof...(Args)));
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

namespace rb {

// What the build checks of every description: labels fit their width, numeric maximums
// fit the formatter's byte, a computed record has exactly one field.
constexpr bool DescricaoCoerente(const Descricao& d) {
    if (d.codigo.size() != 4 || d.indice == 0 || d.campos.size() > 16) return false;
    if (d.calculo && d.campos.size() != 1) return false;
    for (const Campo& c : d.campos) {
        if (c.rotulo.size() > (c.largura ? c.largura : d.largura)) return false;
        if (c.tipo != Tipo::Alfa && c.tipo != Tipo::Bruto && (c.max == 0 || c.max > 255))
            return false;
        if (c.tipo == Tipo::Data && c.max != 8) return false;
    }
    return true;
}

}  // namespace rb
