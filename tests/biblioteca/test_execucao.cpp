// The run lifecycle, the text cleaners and the counted strings, through the exports.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

using teste::Existe;
using teste::Linhas;
using teste::Mensagens;
using Lista = std::vector<std::string>;

// The folders and readers the tests use (saida, entrada, raiz, Sped, Erro, Log) come from
// Ambiente. It leaves the run closed, so a test that needs an open one calls Abre first.
class Execucao : public teste::Ambiente {};

TEST_F(Execucao, RecordBeforeTheRunShowsTheRunCheckAndWritesNothing) {
    EXPECT_EQ(Registro0001("0"), -1);
    EXPECT_EQ(Mensagens::Lista(), Lista{"-0   Função Inicia_SPED não chamada"});
    EXPECT_FALSE(Existe(saida + "/SPED.txt"));
    EXPECT_FALSE(Existe(saida + "/erro.txt"));
}

TEST_F(Execucao, SecondStartFailsSilentlyAndKeepsTheRun) {
    Abre();
    ASSERT_EQ(Registro0001("0"), 0);
    // Refused without a message and without reopening: SPED.txt keeps the line already written and
    // the record counters are not reset.
    EXPECT_EQ(Inicia_SPED(saida.c_str(), entrada.c_str()), -1);
    EXPECT_TRUE(Mensagens::Lista().empty());
    EXPECT_EQ(Sped(), Linhas({"|0001|0|"}));
    EXPECT_EQ(Registro0001("0"), -1);  // still counted: single occurrence
}

TEST_F(Execucao, MissingDirectoryOrReferenceFileIsNamedAndNothingIsDeleted) {
    // An accepted start removes an old SPED.txt, so this content shows whether a refused start got
    // as far as deleting.
    teste::EscreveArquivo(saida + "/SPED.txt", "velho");
    struct Caso {
        std::string saida, entrada, apagar, mensagem;
    } casos[] = {
        {raiz + "/nao", entrada, "", "Erro. Diretório de saída informado inexistente. " + raiz + "/nao/"},
        {saida, raiz + "/nada", "", "Erro. Diretório de entrada informado inexistente. " + raiz + "/nada/"},
        {saida, entrada, "cfop.res", "Erro. O arquivo de entrada CFOP.RES não foi encontrado em " + entrada + "/cfop.res"},
        {saida, entrada, "municipio.res", "Erro. O arquivo de entrada MUNICIPIO.RES não foi encontrado em " + entrada + "/municipio.res"},
        {saida, entrada, "ncm.res", "Erro. O arquivo de entrada NCM.RES não foi encontrado em " + entrada + "/ncm.res"},
        {saida, entrada, "pais.res", "Erro. O arquivo de entrada PAIS.RES não foi encontrado em " + entrada + "/pais.res"},
    };
    for (const Caso& c : casos) {
        std::string guardado;
        // The table file is held in memory and written back at the end of the turn, so that the
        // next case lacks its own file alone and gets the message for that file.
        if (!c.apagar.empty()) {
            guardado = teste::LeArquivo(entrada + "/" + c.apagar);
            std::filesystem::remove(entrada + "/" + c.apagar);
        }
        // The refused Registro0001 that ends a turn leaves its own message, which would otherwise
        // join the one compared here.
        Mensagens::Limpa();
        EXPECT_EQ(Inicia_SPED(c.saida.c_str(), c.entrada.c_str()), -1);
        EXPECT_EQ(Mensagens::Lista(), Lista{c.mensagem});
        EXPECT_EQ(Sped(), "velho");
        EXPECT_EQ(Registro0001("0"), -1);  // the run is not open
        if (!c.apagar.empty()) teste::EscreveArquivo(entrada + "/" + c.apagar, guardado);
    }
}

// An empty folder, or a null one (the empty text), is no folder: joined to the separator
// it would name the root. The start is refused with the message of a folder that does not
// exist, before anything is looked at or touched: the other folder's old files and the
// rewrite's leftovers stay, and neither the root nor the current folder gains or loses a
// file. The root is only looked at (the tests may run as root).
TEST_F(Execucao, EmptyOrNullDirectoryIsRefusedAndNothingIsTouched) {
    // What is at a path: its identity, size and time, or "-" for nothing.
    auto estado = [](const std::string& caminho) {
        // lstat describes a symbolic link itself and not its target. The time is kept to the
        // nanosecond, so a file rewritten with the same content and size still shows as touched.
        struct stat st;
        if (::lstat(caminho.c_str(), &st) != 0) return std::string("-");
        return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    };
    // Four names in three folders give twelve fixed entries, present or not; the listing of the
    // current folder adds whatever else lies there, so a file under an unexpected name is noticed
    // too.
    auto fotografia = [&] {
        std::vector<std::string> f;
        for (const char* nome : {"SPED.txt", "erro.txt", "log.txt", "SPED.txt.novo"})
            for (const std::string& pasta : {std::string("/"), std::string("./"), saida + "/"})
                f.push_back(pasta + nome + " " + estado(pasta + nome));
        for (const auto& e : std::filesystem::directory_iterator("."))
            f.push_back(e.path().string() + " " + estado(e.path().string()));
        // directory_iterator gives no fixed order; without the sort two equal snapshots could
        // compare as different.
        std::sort(f.begin(), f.end());
        return f;
    };
    // The message ends in the folder plus its separator, as in "/nao/" of the test above; with an
    // empty folder the separator stands alone.
    const std::string semSaida = "Erro. Diretório de saída informado inexistente. /";
    const std::string semEntrada = "Erro. Diretório de entrada informado inexistente. /";
    struct Caso {
        // The cases hold pointers into the fixture's strings and references to the two messages
        // above, so those must outlive the loop. In the last two cases both folders are bad and
        // the output folder's message is expected: it is checked first.
        const char *saida, *entrada;
        const std::string& mensagem;
    } const casos[] = {
        {"", entrada.c_str(), semSaida},      {nullptr, entrada.c_str(), semSaida},
        {saida.c_str(), "", semEntrada},      {saida.c_str(), nullptr, semEntrada},
        {"", "", semSaida},                   {nullptr, nullptr, semSaida},
    };
    teste::EscreveArquivo(saida + "/SPED.txt", "velho");
    teste::EscreveArquivo(saida + "/SPED.txt.novo", "sobra");
    for (const Caso& c : casos) {
        // Null needs its own branch, since a std::string cannot be built from it; the quotes tell
        // the empty text from null in a failure.
        auto mostra = [](const char* p) { return p ? std::string("\"").append(p).append("\"") : std::string("null"); };
        const std::string nome = mostra(c.saida) + ", " + mostra(c.entrada);
        const std::vector<std::string> antes = fotografia();
        Mensagens::Limpa();
        EXPECT_EQ(Inicia_SPED(c.saida, c.entrada), -1) << nome;
        EXPECT_EQ(Mensagens::Lista(), Lista{c.mensagem}) << nome;
        EXPECT_EQ(fotografia(), antes) << nome;
        EXPECT_EQ(Sped(), "velho") << nome;
        EXPECT_EQ(teste::LeArquivo(saida + "/SPED.txt.novo"), "sobra") << nome;
        Mensagens::Limpa();
        EXPECT_EQ(Registro0001("0"), -1) << nome;  // the run is not open
        // The refused record must not leave an erro.txt or log.txt behind either.
        EXPECT_EQ(fotografia(), antes) << nome;
    }
}

TEST_F(Execucao, OldOutputFilesAreReplacedWithAnObservationEach) {
    for (const char* f : {"SPED.txt", "erro.txt", "log.txt"}) teste::EscreveArquivo(saida + "/" + f, "velho");
    Abre();
    EXPECT_FALSE(Existe(saida + "/SPED.txt"));
    EXPECT_FALSE(Existe(saida + "/log.txt"));
    // erro.txt is deleted like the other two but exists again at once, because the three
    // observations are written to it. SPED.txt and log.txt are still absent at this point.
    EXPECT_EQ(Erro(), Linhas({
        "",
        "",
        "\tObservação do Registro:",
        "\t  \tO arquivo de SPED previamente existente foi substituído pelo novo arquivo gerado.",
        "\t  \tO arquivo de ERRO previamente existente foi substituído pelo novo arquivo gerado.",
        "\t  \tO arquivo de LOG previamente existente foi substituído pelo novo arquivo gerado.",
    }));
}

TEST_F(Execucao, EmptyOutputDirectoryGetsNoErrorFile) {
    Abre();
    EXPECT_FALSE(Existe(saida + "/erro.txt"));
}

TEST_F(Execucao, FinishWritesTheEmptyStatisticsOnceAndThenDoesNothing) {
    Abre();
    Finaliza_SPED();
    const std::string regua(53, '-');
    const std::string vazio = Linhas({"Estastísticas dos Registros:", "",
                                      "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL", regua, regua,
                                      "Total\t\t0\t0\t0\t0,00%\t0"});
    EXPECT_EQ(Log(), vazio);
    // A second finish must neither append a second table to log.txt nor show a message; the text
    // is compared whole, so a repeated table would fail.
    Finaliza_SPED();
    EXPECT_EQ(Log(), vazio);
    EXPECT_TRUE(Mensagens::Lista().empty());
    EXPECT_EQ(Registro0001("0"), -1);
}

TEST_F(Execucao, NewRunStartsFromNothing) {
    Abre();
    ASSERT_EQ(Registro0001("0"), 0);
    ASSERT_EQ(Registro9990(), 0);
    Finaliza_SPED();
    Abre();
    EXPECT_EQ(Registro0001("0"), 0);  // counters reset, no ordering observation
    EXPECT_EQ(Sped(), Linhas({"|0001|0|"}));
    // erro.txt is not empty here, since the second Abre replaced the first run's files and noted
    // it, so the test looks for the ordering text alone.
    EXPECT_EQ(Erro().find("Quebra"), std::string::npos);
}

TEST(Versao, IsAlways107) { EXPECT_EQ(Info_Versao(), 107); }

using teste::Alocado;
using teste::Contagem;
using teste::Tamanho;

std::string Alfa(const char* texto) {
    char* r = nullptr;
    RemoveAlfaInvalid(&r, texto);
    // The length is read from the block and not found by a terminator, and the copy is made before
    // LiberaTexto gives the block back. A null result counts as the empty text.
    std::string s = r ? std::string(r, Tamanho(r)) : "";
    if (r) {
        EXPECT_EQ(Contagem(r), 1);
    }
    LiberaTexto(r);
    return s;
}
std::string Num(const char* texto) {
    char* r = nullptr;
    RemoveNumInvalid(&r, texto);
    std::string s = r ? std::string(r, Tamanho(r)) : "";
    LiberaTexto(r);
    return s;
}

TEST(Limpeza, CleanersKeepWhatTheLayoutAllows) {
    // The text cleaner drops control bytes, "|" and "!" but keeps bytes from 0x7F up. The number
    // cleaner keeps digits and the comma, so "1.234,56" becomes "1234,56" and "-15" loses its sign
    // and becomes "15".
    struct Caso {
        std::string entrada, alfa, num;
    } casos[] = {
        {"", "", ""},
        {"a|b!c", "abc", ""},
        {"  a b ", "  a b ", ""},
        {"1.234,56", "1.234,56", "1234,56"},
        {"-15", "-15", "15"},
        {"31/12/2008", "31/12/2008", "31122008"},
        {"12.345.678/9012-34", "12.345.678/9012-34", "12345678901234"},
        {"linha\r\nnova\tcom tab", "linhanovacom tab", ""},
        {"Função ação", "Função ação", ""},
        {"\x7f\x80\xff", "\x7f\x80\xff", ""},
        {"\x01\x1f!|", "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Alfa(c.entrada.c_str()), c.alfa) << c.entrada;
        EXPECT_EQ(Num(c.entrada.c_str()), c.num) << c.entrada;
    }
    EXPECT_EQ(Alfa(nullptr), "");
    std::string longo(300, 'x');
    EXPECT_EQ(Alfa(longo.c_str()), longo);
    // One bad character far into a long text: 300 characters less the "!" leave 299, with the tail
    // closed up behind the gap.
    longo[279] = '!';
    EXPECT_EQ(Alfa(longo.c_str()), std::string(299, 'x'));
}

TEST(Limpeza, ResultReplacesAndReleasesTheHostVariable) {
    // Alocado takes the reference count first. With a count of 1 the variable is the sole owner,
    // so replacing its text must free the block.
    char* antigo = Alocado(1, "velho");
    char* variavel = antigo;
    RemoveAlfaInvalid(&variavel, "novo!");  // the old block is freed (valgrind checks it)
    ASSERT_NE(variavel, nullptr);
    EXPECT_EQ(std::string(variavel), "novo");
    EXPECT_EQ(Tamanho(variavel), 4);

    // With two owners, replacing the text in one variable takes the count from 2 to 1 and leaves
    // the block to the other, which is released near the end.
    char* partilhado = Alocado(2, "dois");
    char* outra = partilhado;
    RemoveNumInvalid(&outra, "x");  // empty result: a null pointer
    EXPECT_EQ(outra, nullptr);
    EXPECT_EQ(Contagem(partilhado), 1);

    // A count of -1 marks a constant: neither replacing nor releasing it changes the count or
    // frees the block.
    char* constante = Alocado(-1, "const");
    char* c = constante;
    RemoveAlfaInvalid(&c, constante);  // the argument may be the variable itself
    EXPECT_EQ(std::string(c), "const");
    EXPECT_EQ(Contagem(constante), -1);

    RemoveAlfaInvalid(nullptr, "x");  // no variable: nothing to do, no crash
    LiberaTexto(nullptr);
    LiberaTexto(constante);
    EXPECT_EQ(Contagem(constante), -1);

    LiberaTexto(variavel);
    LiberaTexto(partilhado);
    LiberaTexto(c);
    // The allocation begins 8 bytes before the text. LiberaTexto leaves a constant alone, so the
    // test frees this block itself.
    std::free(constante - 8);
}

}  // namespace
