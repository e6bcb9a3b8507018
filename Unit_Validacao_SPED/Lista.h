// The errors or the observations of one record call, in the order raised.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Unit_Validacao_SPED/Limpeza.h"

namespace rb {

// Each item is followed by CR LF in one text, the form in which ErrosDoRegistro and
// ObservacoesDoRegistro hand them to the host; the end of each item is kept apart, so that
// erro.txt can put each after its indent. A cleared list keeps its capacity, so a record
// in the steady state allocates nothing for it.
class Lista {
public:
    // Adds one item made of the parts, in order: texts of the library's own.
    template <typename... Partes>
    void Acrescenta(const Partes&... partes) {
        (texto_.append(std::string_view(partes)), ...);
        Termina();
    }
    // Adds one item: a message of the library followed by a value that may come from the
    // caller, whose bytes below 0x20 become blanks, so that no item holds a line break but
    // its own end.
    void AcrescentaCitando(std::string_view mensagem, std::string_view citado) {
        texto_.append(mensagem);
        AcrescentaVisivel(texto_, citado);
        Termina();
    }
    // Adds every item of the other list.
    void Acrescenta(const Lista& outra) {
        for (size_t i = 0; i < outra.tamanho(); ++i) Acrescenta(outra.item(i));
    }

    bool vazia() const { return fins_.empty(); }
    size_t tamanho() const { return fins_.size(); }
    std::string_view item(size_t i) const {
        const size_t inicio = i ? fins_[i - 1] + 2 : 0;
        return std::string_view(texto_).substr(inicio, fins_[i] - inicio);
    }
    // Every item followed by CR LF; a NUL follows the last character.
    const std::string& texto() const { return texto_; }
    void Limpa() {
        texto_.clear();
        fins_.clear();
    }

private:
    void Termina() {
        fins_.push_back(texto_.size());
        texto_ += "\r\n";
    }
    std::string texto_;
    std::vector<size_t> fins_;
};

// The two lists of one record call.
struct Listas {
    Lista erros, observacoes;
    void Limpa() {
        erros.Limpa();
        observacoes.Limpa();
    }
};

}  // namespace rb
