// The book's line count in its terms: a QTD_LIN of I030 or J900 left blank is filled in by
// record 9999 with the count its own line carries, through a new file that takes the name
// SPED.txt in one rename, so that a host reading the book between calls always finds a
// complete file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apoio/Ambiente.h"
#include "apoio/Livros.h"

namespace {

namespace fs = std::filesystem;
using teste::Linhas;
using teste::LinhasDe;

// The field of a line (0: the code).
std::string Campo(const std::string& linha, size_t n) {
    size_t p = 1;
    for (size_t i = 0; i < n; ++i) p = linha.find('|', p) + 1;
    return linha.substr(p, linha.find('|', p) - p);
}

std::string LinhaDe(const std::string& sped, const std::string& codigo) {
    for (const std::string& l : LinhasDe(sped))
        if (l.compare(0, 6, "|" + codigo + "|") == 0) return l;
    return "";
}

class QtdLin : public teste::Ambiente {
protected:
    // Writes the book; after each call, `entre` sees the call's code and result.
    void Escreve(const char* qtdI030, const char* qtdJ900,
                 const std::function<void(const std::string&, int32_t)>& entre = {}) {
        for (const teste::Passo& c : teste::LivroPequeno(qtdI030, qtdJ900)) {
            const int32_t r = c.chama();
            if (entre) entre(c.codigo, r);
            if (c.codigo != "9999") {
                ASSERT_EQ(r, 0) << c.codigo;
            }
        }
    }
    void Reinicia() {
        TearDown();
        SetUp();
    }
    std::vector<std::string> Pasta() const {
        std::vector<std::string> nomes;
        for (const auto& e : fs::directory_iterator(saida)) nomes.push_back(e.path().filename().string());
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }
};

TEST_F(QtdLin, BlankCountsAreFilledWithTheFileCount) {
    Abre();
    Escreve("", "");
    const std::string sped = Sped();
    const std::vector<std::string> linhas = LinhasDe(sped);
    const std::string total = std::to_string(linhas.size());
    EXPECT_EQ(linhas.back(), "|9999|" + total + "|");
    EXPECT_EQ(Campo(LinhaDe(sped, "I030"), 4), total);
    EXPECT_EQ(Campo(LinhaDe(sped, "J900"), 5), total);
    EXPECT_EQ(std::string(ErrosDoRegistro()) + ObservacoesDoRegistro(), "");
    EXPECT_EQ(Pasta(), (std::vector<std::string>{"SPED.txt"}));  // no new file left over
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));

    // The book is the one a host that knew the count would have written, byte for byte.
    Finaliza_SPED();
    const std::string log = Log();
    Reinicia();
    Abre();
    Escreve(total.c_str(), total.c_str());
    EXPECT_EQ(Sped(), sped);
    Finaliza_SPED();
    EXPECT_EQ(Log(), log);
}

// The writer goes on with the new file: what comes after 9999 lands in it, and the run
// closes as usual.
TEST_F(QtdLin, WriterGoesOnWithTheNewFile) {
    Abre();
    Escreve("", "");
    const std::string livro = Sped();
    EXPECT_EQ(Registro9001("0"), -1);  // already written
    ASSERT_EQ(Registro9900(), 0);
    const std::string depois = Sped();
    ASSERT_GT(depois.size(), livro.size());
    EXPECT_EQ(depois.substr(0, livro.size()), livro);
    EXPECT_EQ(depois.find("|9900|0000|1|", livro.size()), livro.size());
    Finaliza_SPED();
    EXPECT_NE(Log().find("Registro 9999\t1\t0\t0\t"), std::string::npos);
}

// Blank is nothing, or nothing above the blank, as received; a count the host gives is
// written as given, and one that cleaning empties stays empty.
TEST_F(QtdLin, WhatCountsAsLeftBlank) {
    struct Caso {
        const char* qtd;
        bool preenche;
        const char* escrito;  // when not filled in
    } const casos[] = {
        {nullptr, true, ""}, {"", true, ""},      {"   ", true, ""},  {" \t\r\n\x01", true, ""},
        {"abc", false, ""},  {"102", false, "102"}, {" 7 ", false, "7"}, {"1.000", false, "1000"},
    };
    for (const Caso& c : casos) {
        Reinicia();
        Abre();
        Escreve(c.qtd, "55");
        const std::string sped = Sped();
        const std::string total = std::to_string(LinhasDe(sped).size());
        const std::string nome = c.qtd ? '"' + std::string(c.qtd) + '"' : "null";
        EXPECT_EQ(Campo(LinhaDe(sped, "I030"), 4), c.preenche ? total : c.escrito) << nome;
        EXPECT_EQ(Campo(LinhaDe(sped, "J900"), 5), "55") << nome;
        EXPECT_EQ(ObservacoesDoRegistro(), std::string()) << nome;  // blank is no observation
    }
}

// A reader between two calls finds whole lines, and one that holds SPED.txt open across
// 9999 still reads the complete old book.
TEST_F(QtdLin, ReaderBetweenCallsFindsWholeLines) {
    Abre();
    std::string antes9999;
    int leitor = -1;
    Escreve("", "", [&](const std::string& codigo, int32_t) {
        const std::string sped = Sped();
        ASSERT_TRUE(sped.ends_with("\r\n")) << "after " << codigo;
        for (const std::string& l : LinhasDe(sped))
            ASSERT_TRUE(l.size() >= 7 && l[0] == '|' && l[5] == '|' && l.back() == '|')
                << "after " << codigo << ": " << l;
        if (codigo == "9990") {
            antes9999 = sped;
            leitor = ::open((saida + "/SPED.txt").c_str(), O_RDONLY);
        }
    });
    ASSERT_GE(leitor, 0);
    std::string visto(antes9999.size() + 100, '\0');
    const ssize_t n = ::pread(leitor, visto.data(), visto.size(), 0);
    ::close(leitor);
    visto.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_EQ(visto, antes9999);
    EXPECT_EQ(Campo(LinhaDe(antes9999, "I030"), 4), "");
    EXPECT_EQ(Sped().substr(0, 20), antes9999.substr(0, 20));
}

// SPED.txt replaced by the host during the run: the terms are not where they were written,
// so nothing is filled in and 9999 says so.
TEST_F(QtdLin, BookReplacedDuringTheRunIsNotFilledIn) {
    const std::string obs = "QTD_LIN não preenchido: o arquivo SPED.txt foi substituído durante a geração";
    struct Caso {
        const char* nome;
        const char* depois;  // the call after which the host acts
        std::function<void(const std::string&)> acao;
    } const casos[] = {
        {"a copy renamed over it", "J990", [](const std::string& s) {
             fs::copy_file(s, s + ".copia");
             fs::rename(s + ".copia", s);
         }},
        {"deleted", "I990", [](const std::string& s) { fs::remove(s); }},
        {"deleted right before 9999", "9990", [](const std::string& s) { fs::remove(s); }},
        {"rewritten in place", "9990", [](const std::string& s) {
             std::string t = teste::LeArquivo(s);
             t.replace(t.find("|I030|"), 6, "|XXXX|");
             teste::EscreveArquivo(s, t);
         }},
    };
    for (const Caso& c : casos) {
        Reinicia();
        Abre();
        const std::string caminho = saida + "/SPED.txt";
        Escreve("", "", [&](const std::string& codigo, int32_t r) {
            if (codigo == c.depois) c.acao(caminho);
            if (codigo == "9999") {
                EXPECT_EQ(r, 0) << c.nome;
                EXPECT_EQ(ObservacoesDoRegistro(), obs + "\r\n") << c.nome;
            }
        });
        const std::string sped = Sped();
        EXPECT_TRUE(sped.ends_with("|9999|25|\r\n")) << c.nome << "\n" << sped;
        if (LinhaDe(sped, "I030") != "") {
            EXPECT_EQ(Campo(LinhaDe(sped, "I030"), 4), "") << c.nome;
        }
        EXPECT_NE(Erro().find("\t  " + obs + "\r\n"), std::string::npos) << c.nome;
        Finaliza_SPED();
        EXPECT_NE(Log().find("Registro 9999\t1\t1\t0\t"), std::string::npos) << c.nome;
    }
}

// The host's own lines appended to SPED.txt do not move the terms: they are filled in.
TEST_F(QtdLin, HostLinesAppendedAreKept) {
    Abre();
    Escreve("", "", [&](const std::string& codigo, int32_t) {
        if (codigo == "9990") {
            int fd = ::open((saida + "/SPED.txt").c_str(), O_WRONLY | O_APPEND);
            ASSERT_EQ(::write(fd, "|HOST|\r\n", 8), 8);
            ::close(fd);
        }
    });
    const std::string sped = Sped();
    EXPECT_NE(sped.find("\r\n|HOST|\r\n|9999|"), std::string::npos);
    EXPECT_EQ(Campo(LinhaDe(sped, "I030"), 4), Campo(LinhaDe(sped, "9999"), 1));
}

// What a rewrite cut short by the end of its process left (SPED.txt.novo, .novo1 …
// .novo99, all of them) goes when the next run starts, without a word in erro.txt, and that
// run's 9999 writes its book. Only those files: other names, and a folder or a link under
// one of those names, are the host's and stay.
TEST_F(QtdLin, LeftoversOfAnInterruptedRewriteGoAtTheStart) {
    for (int i = 0; i < 100; ++i)
        teste::EscreveArquivo(saida + "/SPED.txt.novo" + (i ? std::to_string(i) : ""), "sobra\r\n");
    const std::vector<std::string> doHost = {"SPED.txt.novo01", "SPED.txt.novo100", "SPED.txt.novox",
                                             "erro.txt.novo"};
    for (const std::string& n : doHost) teste::EscreveArquivo(saida + "/" + n, "host\r\n");
    fs::remove(saida + "/SPED.txt.novo5");
    fs::create_directory(saida + "/SPED.txt.novo5");
    fs::remove(saida + "/SPED.txt.novo7");
    teste::EscreveArquivo(raiz + "/alvo", "alvo\r\n");
    fs::create_symlink(raiz + "/alvo", saida + "/SPED.txt.novo7");
    Abre();
    EXPECT_FALSE(teste::Existe(saida + "/erro.txt"));
    Escreve("", "");
    const std::string sped = Sped();
    const std::string total = std::to_string(LinhasDe(sped).size());
    EXPECT_EQ(Campo(LinhaDe(sped, "I030"), 4), total);
    EXPECT_EQ(std::string(ErrosDoRegistro()), "");
    std::vector<std::string> esperado = doHost;
    esperado.insert(esperado.end(), {"SPED.txt", "SPED.txt.novo5", "SPED.txt.novo7"});
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(Pasta(), esperado);
    EXPECT_TRUE(fs::is_directory(saida + "/SPED.txt.novo5"));
    EXPECT_TRUE(fs::is_symlink(saida + "/SPED.txt.novo7"));
    EXPECT_EQ(teste::LeArquivo(raiz + "/alvo"), "alvo\r\n");
    for (const std::string& n : doHost) EXPECT_EQ(teste::LeArquivo(saida + "/" + n), "host\r\n") << n;
}

}  // namespace
