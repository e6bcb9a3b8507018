// The entry numbers of a book, checked for repeats outside memory (see the header).
#include "cli/NumerosDeLancamento.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cli/RegrasComuns.h"
#include "cli/Tabela.h"

namespace cli {
namespace {

// Records of bytes sorted in runs of at most `orcamento` bytes, kept in memory when one run
// holds them all, otherwise written to a temporary file and merged when read back. Records
// that compare equal come back in the order they were added.
class Ordenacao {
public:
    using Menor = bool (*)(std::string_view, std::string_view);
    // A run's room is taken at once: growing it by doubling would hold twice the budget.
    Ordenacao(Menor menor, size_t orcamento) : menor_(menor), orcamento_(orcamento) { dados_.reserve(orcamento + 64); }
    ~Ordenacao() {
        if (arquivo_) std::fclose(arquivo_);
    }
    Ordenacao(const Ordenacao&) = delete;
    Ordenacao& operator=(const Ordenacao&) = delete;

    // False when the temporary file cannot be written.
    bool Acrescenta(std::string_view registro) {
        const auto tamanho = static_cast<uint32_t>(registro.size());
        inicios_.push_back(dados_.size());
        dados_.append(reinterpret_cast<const char*>(&tamanho), sizeof tamanho).append(registro);
        return dados_.size() + sizeof(size_t) * inicios_.size() < orcamento_ || Despeja();
    }
    // After the last record; false when the temporary file cannot be written or read.
    bool Conclui() {
        if (corridas_.empty()) {
            Ordena();
            return true;
        }
        if (!inicios_.empty() && !Despeja()) return false;
        std::string().swap(dados_);
        std::vector<size_t>().swap(inicios_);
        if (std::fflush(arquivo_) != 0) return false;
        // The runs share the budget for their read buffers.
        const size_t buffer = std::max<size_t>(4096, std::min<size_t>(1 << 16, orcamento_ / corridas_.size()));
        for (Corrida& c : corridas_) {
            c.buffer.resize(buffer);
            if (!c.Le(fileno(arquivo_))) return false;
            if (c.Tem()) heap_.push_back(static_cast<uint32_t>(&c - corridas_.data()));
        }
        std::make_heap(heap_.begin(), heap_.end(), Ordem());
        return !erro_;
    }
    // The next record in order into `registro`; false at the end (or after a read error,
    // which Erro tells).
    bool Proximo(std::string& registro) {
        if (corridas_.empty()) {
            if (lido_ == inicios_.size()) return false;
            registro.assign(Registro(inicios_[lido_++]));
            return true;
        }
        if (heap_.empty()) return false;
        std::pop_heap(heap_.begin(), heap_.end(), Ordem());
        Corrida& c = corridas_[heap_.back()];
        registro.assign(c.Atual());
        if (!c.Avanca(fileno(arquivo_))) erro_ = true;
        if (c.Tem() && !erro_)
            std::push_heap(heap_.begin(), heap_.end(), Ordem());
        else
            heap_.pop_back();
        return !erro_;
    }
    bool Erro() const { return erro_; }

private:
    // A run of the temporary file, read through its buffer.
    struct Corrida {
        off_t inicio, fim;
        std::vector<char> buffer;
        size_t de = 0, ate = 0;  // the bytes of `buffer` not yet taken

        bool Tem() const { return ate > de; }
        std::string_view Atual() const {
            uint32_t t;
            std::memcpy(&t, buffer.data() + de, sizeof t);
            return {buffer.data() + de + sizeof t, t};
        }
        bool Avanca(int fd) {
            de += sizeof(uint32_t) + Atual().size();
            return Le(fd);
        }
        // Makes the next record whole in the buffer, when there is one.
        bool Le(int fd) {
            auto falta = [&]() -> size_t {
                if (ate - de < sizeof(uint32_t)) return sizeof(uint32_t) - (ate - de);
                uint32_t t;
                std::memcpy(&t, buffer.data() + de, sizeof t);
                return ate - de >= sizeof t + t ? 0 : sizeof t + t - (ate - de);
            };
            for (size_t f; inicio < fim && (f = falta()) > 0;) {
                std::memmove(buffer.data(), buffer.data() + de, ate - de);
                ate -= de;
                de = 0;
                if (buffer.size() < ate + f) buffer.resize(ate + f);
                size_t quer = std::min<size_t>(buffer.size() - ate, static_cast<size_t>(fim - inicio));
                ssize_t n;
                do n = ::pread(fd, buffer.data() + ate, quer, inicio);
                while (n < 0 && errno == EINTR);
                if (n <= 0) return false;
                ate += static_cast<size_t>(n);
                inicio += n;
            }
            return ate == de || ate - de >= sizeof(uint32_t) + Atual().size();
        }
    };
    // The heap's order: the smallest record on top, the earlier run first among equals.
    struct Depois {
        const Ordenacao* o;
        bool operator()(uint32_t a, uint32_t b) const {
            std::string_view x = o->corridas_[a].Atual(), y = o->corridas_[b].Atual();
            if (o->menor_(y, x)) return true;
            return !o->menor_(x, y) && b < a;
        }
    };
    Depois Ordem() const { return {this}; }

    std::string_view Registro(size_t inicio) const {
        uint32_t t;
        std::memcpy(&t, dados_.data() + inicio, sizeof t);
        return {dados_.data() + inicio + sizeof t, t};
    }
    void Ordena() {
        std::stable_sort(inicios_.begin(), inicios_.end(),
                         [&](size_t a, size_t b) { return menor_(Registro(a), Registro(b)); });
    }
    bool Despeja() {
        if (!arquivo_ && !(arquivo_ = std::tmpfile())) return false;
        Ordena();
        const off_t inicio = corridas_.empty() ? 0 : corridas_.back().fim;
        off_t fim = inicio;
        for (size_t i : inicios_) {
            std::string_view r = Registro(i);
            const size_t n = sizeof(uint32_t) + r.size();
            if (std::fwrite(dados_.data() + i, 1, n, arquivo_) != n) return false;
            fim += static_cast<off_t>(n);
        }
        corridas_.push_back({inicio, fim, {}});
        dados_.clear();
        inicios_.clear();
        return true;
    }

    Menor menor_;
    size_t orcamento_;
    std::string dados_;            // the records of the run being filled, each after its size
    std::vector<size_t> inicios_;  // where each record of dados_ starts
    size_t lido_ = 0;              // records of an in-memory run already read
    std::FILE* arquivo_ = nullptr;
    std::vector<Corrida> corridas_;
    std::vector<uint32_t> heap_;
    bool erro_ = false;
};

// A record of the first sort: the number's hash, the line, the number. Sorted by hash and
// number: equal numbers meet, in line order.
struct Numerado {
    uint64_t hash, linha;
    static std::string Registro(std::string_view numero, uint64_t linha) {
        Numerado n{std::hash<std::string_view>{}(numero), linha};
        std::string r(reinterpret_cast<const char*>(&n), sizeof n);
        return r.append(numero);
    }
    static Numerado De(std::string_view r) {
        Numerado n;
        std::memcpy(&n, r.data(), sizeof n);
        return n;
    }
    static std::string_view Numero(std::string_view r) { return r.substr(sizeof(Numerado)); }
    static bool Menor(std::string_view a, std::string_view b) {
        uint64_t ha = De(a).hash, hb = De(b).hash;
        return ha != hb ? ha < hb : Numero(a) < Numero(b);
    }
};

// A record of the second sort: a line whose number is on other lines too, and its group.
struct Agrupado {
    uint64_t linha;
    uint64_t grupo;
    std::string_view Bytes() const { return {reinterpret_cast<const char*>(this), sizeof *this}; }
    static Agrupado De(std::string_view r) {
        Agrupado a;
        std::memcpy(&a, r.data(), sizeof a);
        return a;
    }
    static bool Menor(std::string_view a, std::string_view b) { return De(a).linha < De(b).linha; }
};

// The runs of the first sort hold about 8 MiB, those of the second 4 MiB; a NUM_LCTO longer
// than the longest line the replay holds (30 MB) is on a line the rules do not read.
constexpr size_t OrcamentoNumeros = size_t{8} << 20, OrcamentoGrupos = size_t{4} << 20;
constexpr size_t MaiorNumero = size_t{30} << 20;

}  // namespace

struct NumerosDeLancamento::Estado {
    bool preparado = false;
    Tabela<> vistos;  // without the first pass: the numbers read
    std::unique_ptr<Ordenacao> grupos;
    std::vector<bool> lido;  // per group: a line of it was read
    bool temProximo = false;
    Agrupado proximo{};
    std::string registro;

    void Avanca() {
        temProximo = grupos->Proximo(registro);
        if (temProximo) proximo = Agrupado::De(registro);
    }
    bool Primeira(int fd);
};

bool NumerosDeLancamento::Estado::Primeira(int fd) {
    Ordenacao numeros(&Numerado::Menor, OrcamentoNumeros);
    bool escrito = true;
    // The line being read: how many of its bytes match "|I200|", then its number.
    static constexpr std::string_view Prefixo = "|I200|";
    size_t linha = 1, casados = 0;
    enum class Parte { Prefixo, Numero, Resto } parte = Parte::Prefixo;
    std::string numero;
    std::vector<char> bloco(1 << 20);
    for (;;) {
        ssize_t n;
        do n = ::read(fd, bloco.data(), bloco.size());
        while (n < 0 && errno == EINTR);
        if (n < 0) return false;
        if (n == 0) break;
        const char* p = bloco.data();
        const char* const fimDoBloco = p + n;
        while (p < fimDoBloco) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(fimDoBloco - p)));
            const char* fim = lf ? lf : fimDoBloco;
            if (parte == Parte::Prefixo) {
                while (p < fim && casados < Prefixo.size() && *p == Prefixo[casados]) ++p, ++casados;
                if (casados == Prefixo.size())
                    parte = Parte::Numero;
                else if (p < fim)
                    parte = Parte::Resto;
            }
            if (parte == Parte::Numero) {
                const char* barra = static_cast<const char*>(std::memchr(p, '|', static_cast<size_t>(fim - p)));
                const char* ate = barra ? barra : fim;
                if (numero.size() + static_cast<size_t>(ate - p) > MaiorNumero) {
                    parte = Parte::Resto;
                } else {
                    numero.append(p, ate);
                    if (barra) {
                        escrito = escrito && numeros.Acrescenta(Numerado::Registro(numero, linha));
                        parte = Parte::Resto;
                    }
                }
            }
            p = fim;
            if (lf) {
                ++p;
                ++linha;
                casados = 0;
                parte = Parte::Prefixo;
                numero.clear();
            }
        }
    }
    if (!escrito || !numeros.Conclui()) return false;

    // Equal numbers are neighbours: each group of two lines or more goes to the second sort.
    grupos = std::make_unique<Ordenacao>(&Agrupado::Menor, OrcamentoGrupos);
    std::string anterior, atual;
    bool temAnterior = false, emGrupo = false;
    uint64_t grupo = 0;
    while (numeros.Proximo(atual)) {
        if (temAnterior && Numerado::De(atual).hash == Numerado::De(anterior).hash &&
            Numerado::Numero(atual) == Numerado::Numero(anterior)) {
            if (!emGrupo) {
                escrito = escrito && grupos->Acrescenta(Agrupado{Numerado::De(anterior).linha, grupo}.Bytes());
                emGrupo = true;
            }
            escrito = escrito && grupos->Acrescenta(Agrupado{Numerado::De(atual).linha, grupo}.Bytes());
        } else {
            if (emGrupo) ++grupo;
            emGrupo = false;
        }
        anterior.swap(atual);
        temAnterior = true;
    }
    if (emGrupo) ++grupo;
    if (!escrito || numeros.Erro() || !grupos->Conclui()) return false;
    lido.assign(grupo, false);
    Avanca();
    return !grupos->Erro();
}

NumerosDeLancamento::NumerosDeLancamento() : e_(std::make_unique<Estado>()) {}
NumerosDeLancamento::~NumerosDeLancamento() = default;

bool NumerosDeLancamento::Prepara(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::lseek(fd, 0, SEEK_SET) != 0) return true;
    // A temporary file that cannot be written leaves the numbers to memory.
    Estado& e = *e_;
    e.preparado = e.Primeira(fd);
    if (!e.preparado) e.grupos.reset();
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

void NumerosDeLancamento::Confere(size_t linha, std::string_view numero, Achados& achados) {
    Estado& e = *e_;
    bool repetido;
    if (!e.preparado) {
        repetido = !e.vistos.Insere(numero).second;
    } else {
        while (e.temProximo && e.proximo.linha < linha) e.Avanca();
        repetido = false;
        if (e.temProximo && e.proximo.linha == linha) {
            repetido = e.lido[e.proximo.grupo];
            e.lido[e.proximo.grupo] = true;
            e.Avanca();
        }
    }
    if (repetido)
        achados.Acha(ambos::LancamentoDuplicado, linha, "I200", "NUM_LCTO", "número de lançamento " + std::string(numero) + " repetido");
}

}  // namespace cli
