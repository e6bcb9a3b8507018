// A record written without observations or errors allocates nothing once the run is warm:
// a book of millions of postings must not pay the heap for every line. The global
// allocation functions of this test binary count their calls; the count is read around the
// calls under test only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "apoio/Ambiente.h"

namespace {
std::atomic<long> alocacoes{0};
}  // namespace

// Every form of the global new and delete is replaced, so that no allocation of this binary
// escapes the count (nor is released by other hands than those that allocated it, as a
// sanitizer checks); each form hands over to the plain new or delete, so that a memory
// checker that puts its own functions in place of some of them (valgrind) still sees every
// block allocated and released through its own.
#define FORA_DE_LINHA __attribute__((noinline))
using std::align_val_t;
using std::nothrow_t;
using std::size_t;

FORA_DE_LINHA void* operator new(size_t n) {
    alocacoes.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
FORA_DE_LINHA void operator delete(void* p) noexcept { std::free(p); }

FORA_DE_LINHA void* operator new[](size_t n) { return ::operator new(n); }
FORA_DE_LINHA void* operator new(size_t n, const nothrow_t&) noexcept {
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}
FORA_DE_LINHA void* operator new[](size_t n, const nothrow_t& t) noexcept {
    return ::operator new(n, t);
}
FORA_DE_LINHA void operator delete[](void* p) noexcept { ::operator delete(p); }
FORA_DE_LINHA void operator delete(void* p, size_t) noexcept { ::operator delete(p); }
FORA_DE_LINHA void operator delete[](void* p, size_t) noexcept { ::operator delete(p); }
FORA_DE_LINHA void operator delete(void* p, const nothrow_t&) noexcept { ::operator delete(p); }
FORA_DE_LINHA void operator delete[](void* p, const nothrow_t&) noexcept { ::operator delete(p); }

// Over-aligned blocks (the library has no over-aligned type) come from aligned_alloc.
FORA_DE_LINHA void* operator new(size_t n, align_val_t a) {
    alocacoes.fetch_add(1, std::memory_order_relaxed);
    const size_t al = static_cast<size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
FORA_DE_LINHA void operator delete(void* p, align_val_t) noexcept { std::free(p); }
FORA_DE_LINHA void* operator new[](size_t n, align_val_t a) { return ::operator new(n, a); }
FORA_DE_LINHA void* operator new(size_t n, align_val_t a, const nothrow_t&) noexcept {
    try {
        return ::operator new(n, a);
    } catch (...) {
        return nullptr;
    }
}
FORA_DE_LINHA void* operator new[](size_t n, align_val_t a, const nothrow_t& t) noexcept {
    return ::operator new(n, a, t);
}
FORA_DE_LINHA void operator delete[](void* p, align_val_t a) noexcept { ::operator delete(p, a); }
FORA_DE_LINHA void operator delete(void* p, size_t, align_val_t a) noexcept {
    ::operator delete(p, a);
}
FORA_DE_LINHA void operator delete[](void* p, size_t, align_val_t a) noexcept {
    ::operator delete(p, a);
}
FORA_DE_LINHA void operator delete(void* p, align_val_t a, const nothrow_t&) noexcept {
    ::operator delete(p, a);
}
FORA_DE_LINHA void operator delete[](void* p, align_val_t a, const nothrow_t&) noexcept {
    ::operator delete(p, a);
}

namespace {

// One participant with its country and municipality looked up in the reference files, one
// balance, one journal entry of four postings: the records a large book repeats. Values
// vary with i so that lengths and contents change from call to call. After each call the
// host asks for the record's errors and observations, as a host that reports them does. The
// number of records not written, or written with something to say, comes back.
int Falhou(int32_t resultado) {
    return resultado != 0 || *ErrosDoRegistro() != '\0' || *ObservacoesDoRegistro() != '\0';
}

int Livro(int vezes, int parte) {
    static const char* const contas[] = {"1.1.01", "2.01.003.0004", "3.1", "4.2.02.0100"};
    static const char* const valores[] = {"1.500,00", "12,5", "987654321,99", "0,01"};
    static const char* const historicos[] = {
        "Pagamento", "", "Recebimento de cliente conforme duplicata 1234", "Provisao"};
    static const char* const datas[] = {"15/03/2008", "1/1/2008", "31/12/2008", "29/02/2008"};
    int falhas = 0;
    for (int i = 0; i < vezes; ++i) {
        const int k = i % 4;
        const bool par = k % 2 == 0;
        switch (parte) {
            case 0:  // a person in Rio de Janeiro, then a company in Sao Paulo
                falhas += Falhou(Registro0150(contas[k], "Participante", par ? "1058" : "01058",
                                       par ? "" : "11222333000181", par ? "11144477735" : "", "",
                                       par ? "rj" : "SP", "", "",
                                       par ? teste::MunicipioRJ : teste::MunicipioSP, "", ""));
                break;
            case 1:
                falhas += Falhou(RegistroI155(contas[k], par ? "CC01" : "", valores[k], "D",
                                       valores[(k + 1) % 4], valores[(k + 2) % 4],
                                       valores[(k + 3) % 4], "C"));
                break;
            case 2:
                falhas += Falhou(RegistroI200(contas[k], datas[k], valores[k], k == 3 ? "E" : "N"));
                for (int j = 0; j < 4; ++j)
                    falhas += Falhou(RegistroI250(contas[(k + j) % 4], "", valores[j], j < 2 ? "D" : "C",
                                           j ? "NF 123" : "", "H01", historicos[j],
                                           j == 1 ? "P1" : ""));
                break;
        }
    }
    return falhas;
}

class Alocacao : public teste::Ambiente {};

TEST_F(Alocacao, CleanRecordsAllocateNothingInTheSteadyState) {
    // A first run warms everything up: the pipeline's buffers, the date buffers, the kept
    // keys of both reference files.
    Abre();
    for (int parte = 0; parte < 3; ++parte) ASSERT_EQ(Livro(3, parte), 0);
    Finaliza_SPED();

    // The second run, on the same reference files, counted from its first record on. Its
    // start allocates (the paths), which shows that the counting functions are the ones in use.
    std::filesystem::remove(saida + "/SPED.txt");
    std::filesystem::remove(saida + "/log.txt");
    const long inicio = alocacoes.load();
    Abre();
    const char* preload = std::getenv("LD_PRELOAD");
    if (alocacoes.load() == inicio && preload && std::strstr(preload, "vgpreload"))
        GTEST_SKIP() << "valgrind put its allocation functions in place of the counting ones";
    ASSERT_GT(alocacoes.load(), inicio);
    long antes[3], depois[3];
    int falhas[3];
    for (int parte = 0; parte < 3; ++parte) {
        antes[parte] = alocacoes.load();
        falhas[parte] = Livro(1000, parte);
        depois[parte] = alocacoes.load();
    }
    const char* const nomes[] = {"0150", "I155", "I200 and I250"};
    for (int parte = 0; parte < 3; ++parte) {
        EXPECT_EQ(falhas[parte], 0) << nomes[parte];
        EXPECT_EQ(depois[parte] - antes[parte], 0) << nomes[parte];
    }
    EXPECT_EQ(Erro(), "");
    EXPECT_TRUE(teste::Mensagens::Lista().empty());
}

}  // namespace

namespace {

// The same for layout 9: balances and entries through RegistroLinha, once the chart, the
// cost centres, the histories and the participants are in (they grow with those tables,
// not with the entries). The lines are made before the count starts.
TEST_F(Alocacao, LayoutNineLinesAllocateNothingInTheSteadyState) {
    std::vector<std::string> abertura = {
        "|0000|LECD|01012025|31122025|Livraria Ravel Ltda|11222333000181|SP||3550308|||0|0|0||0|0||N|N|0|0||",
        "|0001|0|", "|0007|00||", "|0150|P1|Editora SA|01058|12ABC34501DE35|||SP|||3550308|||", "|0990||",
        "|I001|0|", "|I010|G|9.00|",
        "|I030|TERMO DE ABERTURA|1|Livro Diário||Livraria Ravel Ltda||11222333000181|10032010||São Paulo|31122025|",
        "|I050|01012025|01|S|1|1||ATIVO|", "|I050|01012025|01|A|2|1.1.01|1|Caixa|",
        "|I050|01012025|01|A|2|2.01.003|1|Bancos|", "|I075|H01|Venda|", "|I100|01012025|CC01|Loja|"};
    const char* const contas[] = {"1.1.01", "2.01.003"};
    const char* const valores[] = {"1500,00", "12,5", "987654321,99", "0,01"};
    // Two periods of 1,000 balances each (an account and a cost centre once per period):
    // the first warms the keys kept under a period, the second's balances are counted (its
    // I150 is a new period the run keeps, one of twelve at most).
    for (int c = 2; c <= 500; ++c) abertura.push_back("|I100|01012025|CC" + std::to_string(c) + "|Centro|");
    std::vector<std::string> saldos, lancamentos;
    for (int mes = 3; mes <= 4; ++mes) {
        saldos.push_back(mes == 3 ? "|I150|01032025|31032025|" : "|I150|01042025|30042025|");
        for (int i = 0; i < 1000; ++i) {
            const std::string v = valores[i % 4];
            saldos.push_back(std::string("|I155|") + contas[i % 2] + "|" + (i < 2 ? "" : "CC" + std::to_string(i / 2 + 1)) +
                             "|" + v + "|D|" + v + "|" + v + "|" + v + "|D|");
        }
    }
    for (int i = 0; i < 500; ++i) {
        std::string dia(i % 28 < 9 ? 1 : 0, '0');  // appends only: see -Wrestrict in g++ 12
        dia += std::to_string(i % 28 + 1);
        dia += "032025";
        lancamentos.push_back("|I200|" + std::to_string(i + 1) + "|" + dia + "|" + valores[i % 4] + "|N||");
        for (int j = 0; j < 4; ++j)
            lancamentos.push_back(std::string("|I250|") + contas[j % 2] + "|" + (j ? "" : "CC01") + "|" + valores[i % 4] + "|" +
                                  (j < 2 ? "D" : "C") + "|" + (j ? "NF 123" : "") + "|H01|" +
                                  (j == 2 ? "Recebimento de cliente conforme duplicata 1234" : "Venda") + "|" +
                                  (j == 1 ? "P1" : "") + "|");
    }
    auto envia = [](const std::vector<std::string>& linhas, size_t de, size_t ate) {
        int falhas = 0;
        for (size_t i = de; i < ate; ++i)
            falhas += Falhou(RegistroLinha(linhas[i].c_str()));
        return falhas;
    };
    Abre();
    ASSERT_EQ(envia(abertura, 0, abertura.size()), 0) << ErrosDoRegistro();
    // Warm: the buffers and the reference files' keys.
    ASSERT_EQ(envia(saldos, 0, 1002), 0) << ErrosDoRegistro();
    long antes = alocacoes.load();
    EXPECT_EQ(envia(saldos, 1002, saldos.size()), 0) << ErrosDoRegistro();
    EXPECT_EQ(alocacoes.load() - antes, 0) << "I155";
    ASSERT_EQ(envia(lancamentos, 0, 50), 0) << ErrosDoRegistro();
    antes = alocacoes.load();
    EXPECT_EQ(envia(lancamentos, 50, lancamentos.size()), 0);
    EXPECT_EQ(alocacoes.load() - antes, 0) << "I200 and I250";
    EXPECT_EQ(Erro(), "");
}

}  // namespace
