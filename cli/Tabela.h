// The tables of codes of `ravelbook verificar` (the chart, the participants, the cost
// centres, the histories, the entry numbers...): a book may hold millions of codes, so an
// entry costs its code's bytes and a few words, not the nodes and the strings of a
// standard hash table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// Texts kept for the life of the object, one after the other in large blocks; a text
// stays where it was put.
class Arena {
public:
    std::string_view Guarda(std::string_view texto) {
        if (texto.empty()) return {};
        char* destino;
        if (texto.size() > Bloco / 16) {
            // A long text gets a block of its own: the current one keeps its room.
            blocos_.push_back(std::make_unique<char[]>(texto.size()));
            destino = blocos_.back().get();
        } else {
            if (livre_ < texto.size()) {
                blocos_.push_back(std::make_unique<char[]>(Bloco));
                atual_ = blocos_.back().get();
                livre_ = Bloco;
            }
            destino = atual_ + (Bloco - livre_);
            livre_ -= texto.size();
        }
        std::memcpy(destino, texto.data(), texto.size());
        return {destino, texto.size()};
    }

private:
    static constexpr size_t Bloco = 1 << 16;
    std::vector<std::unique_ptr<char[]>> blocos_;
    char* atual_ = nullptr;  // the block being filled
    size_t livre_ = 0;
};

// A list that grows in fixed chunks: its elements never move and its room is never more
// than one chunk beyond them.
template <typename T>
class Lista {
public:
    size_t size() const { return tamanho_; }
    T& operator[](size_t i) { return pedacos_[i / Pedaco][i % Pedaco]; }
    const T& operator[](size_t i) const { return pedacos_[i / Pedaco][i % Pedaco]; }
    T& push_back(T v) {
        if (tamanho_ % Pedaco == 0) pedacos_.push_back(std::make_unique<T[]>(Pedaco));
        T& lugar = (*this)[tamanho_++];
        lugar = std::move(v);
        return lugar;
    }

private:
    static constexpr size_t Pedaco = 4096;
    std::vector<std::unique_ptr<T[]>> pedacos_;
    size_t tamanho_ = 0;
};

struct Nada {};

// Codes with a value each, in the order they came; the values never move. An open
// addressing index of 32-bit positions, at most three quarters full.
template <typename V = Nada>
class Tabela {
public:
    struct Entrada {
        std::string_view codigo;
        V valor;
    };

    size_t size() const { return entradas_.size(); }
    bool empty() const { return entradas_.size() == 0; }

    V* Procura(std::string_view codigo) {
        size_t i = Posicao(codigo);
        return indice_.empty() || !indice_[i] ? nullptr : &entradas_[indice_[i] - 1].valor;
    }
    const V* Procura(std::string_view codigo) const { return const_cast<Tabela*>(this)->Procura(codigo); }
    bool Contem(std::string_view codigo) const { return Procura(codigo) != nullptr; }

    // The entry of the code, and whether it is new (then with `valor`).
    std::pair<V*, bool> Insere(std::string_view codigo, V valor = {}) {
        if (4 * (entradas_.size() + 1) > 3 * indice_.size()) Cresce();
        size_t i = Posicao(codigo);
        if (indice_[i]) return {&entradas_[indice_[i] - 1].valor, false};
        Entrada& e = entradas_.push_back({arena_.Guarda(codigo), std::move(valor)});
        indice_[i] = static_cast<uint32_t>(entradas_.size());
        return {&e.valor, true};
    }
    // A text that lives as long as the table (a value's own text).
    std::string_view Guarda(std::string_view texto) { return arena_.Guarda(texto); }

    // Each entry in the order the codes came.
    template <typename F>
    void ParaCada(F&& f) const {
        for (size_t k = 0; k < entradas_.size(); ++k) f(entradas_[k].codigo, entradas_[k].valor);
    }

private:
    size_t Posicao(std::string_view codigo) const {
        if (indice_.empty()) return 0;
        size_t mascara = indice_.size() - 1;
        for (size_t i = std::hash<std::string_view>{}(codigo) & mascara;; i = (i + 1) & mascara)
            if (!indice_[i] || entradas_[indice_[i] - 1].codigo == codigo) return i;
    }
    void Cresce() {
        std::vector<uint32_t> antigo(std::max<size_t>(16, 2 * indice_.size()), 0);
        antigo.swap(indice_);
        size_t mascara = indice_.size() - 1;
        for (uint32_t p : antigo) {
            if (!p) continue;
            size_t i = std::hash<std::string_view>{}(entradas_[p - 1].codigo) & mascara;
            while (indice_[i]) i = (i + 1) & mascara;
            indice_[i] = p;
        }
    }

    Arena arena_;
    Lista<Entrada> entradas_;
    std::vector<uint32_t> indice_;  // 0: free; otherwise the entry's position plus one
};

}  // namespace cli
