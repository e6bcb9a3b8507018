// The copy that both platform sides make when the book is written again with its terms'
// line counts filled in: the old file's bytes up to each insertion, the insertion, the
// rest, then the closing text. Only the reading and the writing differ between systems.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plataforma/plataforma.h"

namespace plataforma {

// The names under which a rewrite of the file at `caminho` puts its new file beside it, until
// the new file takes the path's name: the path followed by ".novo", ".novo1" … ".novo99", the
// first that no other file holds. A process that ends during a rewrite may leave one behind;
// these names, and no other, are what `apagaSobras` removes.
constexpr int NomesNovos = 100;
inline std::string NomeNovo(std::string_view caminho, int i) {
    std::string nome(caminho);
    nome += ".novo";
    if (i > 0) nome += std::to_string(i);
    return nome;
}

// `le(destino, n, inicio)` reads up to n bytes at `inicio` and gives the count read, 0 at
// the end of the file, a negative value on failure; `escreve(dados, n)` writes them all or
// fails. The file is copied through `bloco`, so it is never held whole.
template <typename Le, typename Escreve>
bool CopiaComInsercoes(Le&& le, Escreve&& escreve, std::span<char> bloco,
                       std::span<const Insercao> insercoes, std::string_view fim) {
    uint64_t pos = 0;
    for (size_t i = 0; i <= insercoes.size(); ++i) {
        const bool ultimo = i == insercoes.size();
        const uint64_t ate = ultimo ? UINT64_MAX : insercoes[i].posicao;
        while (pos < ate) {
            const size_t quer = static_cast<size_t>(std::min<uint64_t>(bloco.size(), ate - pos));
            const int64_t k = le(bloco.data(), quer, pos);
            if (k < 0) return false;
            if (k == 0) {
                if (!ultimo) return false;  // an insertion past the end
                break;
            }
            if (!escreve(bloco.data(), static_cast<size_t>(k))) return false;
            pos += static_cast<uint64_t>(k);
        }
        if (!ultimo && !escreve(insercoes[i].texto.data(), insercoes[i].texto.size()))
            return false;
    }
    return escreve(fim.data(), fim.size());
}

}  // namespace plataforma
