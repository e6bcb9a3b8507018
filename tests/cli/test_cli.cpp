// The command-line program as a person runs it: `gerar` on the bundled example (its files
// compared byte for byte with the committed ones), `verificar` on the example's book and
// on damaged copies of it, and the error paths of both commands.
//
// This file is compiled without the library's character set: its literals are UTF-8, as
// the program's console output is. Book files are Windows-1252 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apoio/Arquivos.h"
#include "apoio/Livro9.h"
#include "apoio/LivroRas9.h"
#include "apoio/LivroGerado.h"
#include "cli/Hierarquia.h"
#include "cli/Registros.h"
#include "ravelbook.h"

namespace {

namespace fs = std::filesystem;

// The build supplies these paths as macros. The commands below put them between single quotes for
// the shell, so a path that itself holds a single quote would end the quoting early and break the
// command it stands in.
const std::string Programa = RAVELBOOK_PROGRAMA;
const std::string Raiz = RAVELBOOK_RAIZ;
const std::string Exemplo = Raiz + "/exemplos";
const std::string Esperado = Raiz + "/tests/cli/esperado";

// The support library's helpers under the names this file's tests use.
constexpr auto& Le = teste::LeArquivo;
// These names are references bound to the functions themselves, not wrappers. `auto&` can deduce
// its type from one function only, so adding an overload of a helper in the support library would
// stop this from compiling. A call through a reference also has to pass every argument, since
// default arguments do not travel with it.
constexpr auto& Escreve = teste::EscreveArquivo;
constexpr auto& LinhasCRLF = teste::LinhasDe;
// Splitting and joining must undo each other for a file of CR LF lines. The tests cut a good book
// into lines, change some and join them again, and a byte altered elsewhere on the way would raise
// findings that have nothing to do with the damage under test.
constexpr auto& JuntaCRLF = teste::Linhas;
using teste::Divide;
using teste::Execucao;

// Common base of the tests of both commands. Each test has a folder of its own, runs the real
// program through a shell in it and looks at the exit code, the two output streams and the files
// written. `Gerar` and `Verificar` are aliases of this same class, so the two suites differ in
// name only, and a member added here is there for both.
class ComandoTeste : public ::testing::Test {
protected:
    // The folder object is created here and not in the constructor, and its path is copied into
    // `pasta` so that tests can build file names by plain concatenation. `pasta` therefore means
    // nothing before this has run or after TearDown has reset the object.
    void SetUp() override { pasta = temporaria_.emplace("ravelbook-cli").caminho(); }
    void TearDown() override { temporaria_.reset(); }

    // The program's path is quoted here, but `argumentos` goes to the shell as it stands. Callers
    // have to quote each path they pass, and can leave the text empty to run the program with no
    // command at all.
    Execucao Roda(const std::string& argumentos) const {
        return teste::Executa("'" + Programa + "' " + argumentos, pasta);
    }
    // Uses the reference tables of the layout-1 example. Scripts of layout 9 need the tables of
    // their own example, which is why the layout-9 tests build their command with `Roda` instead
    // of calling this.
    Execucao Gera(const std::string& roteiro, const std::string& saida) const {
        return Roda("gerar '" + roteiro + "' --saida '" + saida + "' --entrada '" + Exemplo + "/entrada'");
    }
    // As in `Gera`, the input folder is the layout-1 example's. It is needed for checking too,
    // because `verificar` replays the lines of the book through the library, and the library reads
    // its tables from there.
    Execucao Verifica(const std::string& sped) const {
        return Roda("verificar '" + sped + "' --entrada '" + Exemplo + "/entrada'");
    }

    std::string pasta;

private:
    // An optional, so that the folder can be made in SetUp and let go in TearDown, both inside the
    // test's run, whatever the lifetime of the fixture object around it.
    std::optional<teste::PastaTemporaria> temporaria_;
};

using Gerar = ComandoTeste;
using Verificar = ComandoTeste;

// ---- gerar -------------------------------------------------------------------------------

TEST_F(Gerar, ExampleWritesTheCommittedFilesAndPrintsItsOneLineSummary) {
    const std::string saida = pasta + "/saida";
    Execucao e = Gera(Exemplo + "/roteiro.txt", saida);
    EXPECT_EQ(e.codigo, 0) << e.erro;
    // erro.txt is among the files compared although the run succeeds: this example raises ordering
    // observations, which the library writes there without rejecting anything. The layout-9
    // example raises none, and its check asks for the opposite, that erro.txt does not exist.
    for (const char* arquivo : {"SPED.txt", "erro.txt", "log.txt"})
        EXPECT_EQ(Le(saida + "/" + arquivo), Le(Esperado + "/" + arquivo)) << arquivo;
    // The statistics stay in log.txt: nothing on standard output.
    EXPECT_EQ(e.saida, "");
    // The summary belongs on standard error, and observations do not count in it: it says that no
    // record was rejected, and the exit code stays 0, while erro.txt holds the observations. The
    // whole stream is compared, so one more message from the program would fail here.
    EXPECT_EQ(e.erro, "ravelbook: 271 linhas em " + saida + "/SPED.txt; nenhum registro rejeitado\n");
}

// Looks at the committed files alone and does not run the program. The test before it proves that
// `gerar` writes these same bytes, so together they show that what is asserted here holds for the
// program's output too. A bad file committed by mistake is caught here, where a plain comparison
// would accept it.
TEST_F(Gerar, TheExampleBookIsCompleteAndClean) {
    const auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    std::set<std::string> tipos;
    // A line starts with "|", so the record code is the four characters from position 1:
    // "|I050|01122008|..." gives "I050". The set drops repeats, and its 44 codes are as many as
    // the record functions that the header test below finds declared, so the example uses each
    // kind of record at least once.
    for (const auto& l : linhas) tipos.insert(l.substr(1, 4));
    EXPECT_EQ(tipos.size(), 44u);
    // The terms carry the count that 9999 reports, filled in by the library.
    EXPECT_EQ(linhas.back(), "|9999|271|");
    // The expected text has the accented letter as the single byte 0xF1-style escape of
    // Windows-1252, not as UTF-8, because it is looked up in the bytes of the book. The 271 must
    // equal the count in the last line, as both terms and 9999 state the size of the same file.
    EXPECT_NE(Le(Esperado + "/SPED.txt").find("|I030|TERMO DE ABERTURA|1|Di\xE1rio Geral|271|"), std::string::npos);
    EXPECT_NE(Le(Esperado + "/SPED.txt").find("|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|Livraria e Papelaria Ravel Ltda|271|"),
              std::string::npos);
    // Nothing rejected: erro.txt holds only the ordering observation that every I050 after
    // an I052 raises.
    const std::string erro = Le(Esperado + "/erro.txt");
    EXPECT_EQ(erro.find("Erro(s) do Registro"), std::string::npos);
    size_t blocos = 0;
    // The search position is assigned in the condition and moved on by one after a hit, so that
    // the next search cannot find the same place again. The loop ends when `find` gives npos. The
    // loop for the sequence breaks works the same way, and equal totals of 14 mean that no block
    // holds anything but such an observation.
    for (size_t p = 0; (p = erro.find(" REGISTRO ", p)) != std::string::npos; ++p) ++blocos;
    size_t quebras = 0;
    for (size_t p = 0; (p = erro.find("\tQuebra de seq", p)) != std::string::npos; ++p) ++quebras;
    EXPECT_EQ(blocos, 14u);
    EXPECT_EQ(quebras, 14u);
    // Compares totals only: as many LF as CR. An LF written without its CR, the usual slip when a
    // message is added to the library, makes the two numbers differ.
    EXPECT_EQ(std::count(erro.begin(), erro.end(), '\n'), std::count(erro.begin(), erro.end(), '\r'));
}

// The refusals are made by the program before any call, so the library must not see those lines.
// The script numbers its lines from 1 with comments and blank lines counted, which is why the
// first refused line, after one comment and one blank, is number 3.
TEST_F(Gerar, RefusedLinesAreNamedAndNeverReachTheLibrary) {
    const std::string roteiro = pasta + "/roteiro.txt", saida = pasta + "/saida";
    Escreve(roteiro,
            "# comment\n"
            "\n"
            "|0001|0|1|\n"      // 3: one field too many
            "|X001|0|\n"        // 4: unknown code
            "|0990|5|\n"        // 5: a computed record takes no field
            "|0001|0\n"         // 6: no closing separator
            "0001|0|\n"         // 7: not a record line
            "|0001|0|\r\n"      // 8: the one call (CR LF is a line end)
            "   # indented comment\n"
            "|0990|\n"
            "|I550|a!|b|\n");   // raw text, exactly
    Execucao e = Gera(roteiro, saida);
    EXPECT_EQ(e.codigo, 1);
    for (const char* m : {"ravelbook: linha 3: o registro 0001 leva 1 campo(s) (IND_MOV) e a linha tem 2\n",
                          "ravelbook: linha 4: registro desconhecido \"X001\"\n",
                          "ravelbook: linha 5: o registro 0990 é calculado pela biblioteca e não leva campos: escreva |0990|\n",
                          "ravelbook: linha 6: falta o \"|\" no fim da linha\n",
                          "ravelbook: linha 7: fora do formato |REG|campo|...|\n",
                          "5 linha(s) do roteiro recusada(s)"})
        EXPECT_NE(e.erro.find(m), std::string::npos) << m << "\n" << e.erro;
    // Had the refused lines been called, 0001 would have been rejected as a second one.
    EXPECT_EQ(Le(saida + "/SPED.txt"), "|0001|0|\r\n|0990|2|\r\n|I550|a!|b|\r\n");
    // erro.txt belongs to the library. Refused lines are reported on standard error alone, so with
    // no call rejected the file is not even created. Its presence here would mean that a bad line
    // had got through to a call.
    EXPECT_FALSE(fs::exists(saida + "/erro.txt"));
}

TEST_F(Gerar, RejectedRecordsGiveExitOneAndTheirScriptLine) {
    const std::string roteiro = pasta + "/roteiro.txt";
    Escreve(roteiro, "|0001|0|\n|0001|0|\n");
    Execucao e = Gera(roteiro, pasta + "/saida");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.erro.find("ravelbook: linha 2: registro 0001 rejeitado pela biblioteca (veja erro.txt)\n"),
              std::string::npos) << e.erro;
    // The message is looked for in Windows-1252, with 0xF3 for the accented letter, because
    // erro.txt is written by the library. The program's own message just above is compared in
    // UTF-8. The same word can thus have different bytes on the console and in the file.
    EXPECT_NE(Le(pasta + "/saida/erro.txt").find("-1   S\xF3 deve haver 1(um) Registro0001"), std::string::npos);
}

// The first script holds the accents as UTF-8, since that is what a plain literal of this source
// file contains, and the second as single bytes written with escapes. The book must come out the
// same, in Windows-1252. The last comparison is between the two books, so it also shows that bytes
// already in that character set are not converted a second time.
TEST_F(Gerar, ScriptInWindows1252WritesWhatItsUtf8FormWrites) {
    Escreve(pasta + "/utf8.txt", "|0150|P1|Ação|01058||||SP|||3550308|||\n");
    Escreve(pasta + "/cp1252.txt", "|0150|P1|A\xE7\xE3o|01058||||SP|||3550308|||\n");
    EXPECT_EQ(Gera(pasta + "/utf8.txt", pasta + "/a").codigo, 0);
    EXPECT_EQ(Gera(pasta + "/cp1252.txt", pasta + "/b").codigo, 0);
    EXPECT_EQ(Le(pasta + "/a/SPED.txt"), "|0150|P1|A\xE7\xE3o|01058||||SP|||3550308|||\r\n");
    EXPECT_EQ(Le(pasta + "/b/SPED.txt"), Le(pasta + "/a/SPED.txt"));
}

// Exit code 2 means that the command could not be run as asked, apart from the 1 that reports
// rejected lines or findings. Scripts that call the program rely on the difference. The cases go
// from the missing command to files and folders that cannot be read.
TEST_F(Gerar, UsageAndFileErrorsExitTwo) {
    const std::string roteiro = Exemplo + "/roteiro.txt", entrada = Exemplo + "/entrada";
    struct Caso {
        // `argumentos` is shell text with its quotes in place, and `mensagem` is the start of what
        // standard error must hold. The case with `--saida=` and `--entrada=` must complain about
        // `--x`, which shows that the form with the equals sign was understood for the two options
        // before it.
        std::string argumentos, mensagem;
    } casos[] = {
        {"", "ravelbook: falta o comando\nuso:"},
        {"gerar '" + roteiro + "' --entrada '" + entrada + "'", "ravelbook: falta --saida DIR\n"},
        {"gerar '" + roteiro + "' --saida '" + pasta + "/s'", "ravelbook: falta --entrada DIR\n"},
        {"gerar --saida '" + pasta + "/s' --entrada '" + entrada + "'", "ravelbook: gerar leva um roteiro\n"},
        {"gerar '" + pasta + "/nada.txt' --saida '" + pasta + "/s' --entrada '" + entrada + "'",
         "ravelbook: não foi possível ler o roteiro " + pasta + "/nada.txt\n"},
        {"gerar '" + roteiro + "' --saida '" + pasta + "/s' --entrada '" + pasta + "/nada'",
         "ravelbook: a pasta de entrada não existe: " + pasta + "/nada\n"},
        {"gerar '" + roteiro + "' --saida='" + pasta + "/s' --entrada='" + entrada + "' --x",
         "ravelbook: opção desconhecida --x\n"},
        {"publicar x", "ravelbook: comando desconhecido publicar\n"},
    };
    for (const Caso& c : casos) {
        Execucao e = Roda(c.argumentos);
        EXPECT_EQ(e.codigo, 2) << c.argumentos;
        // Only the beginning is compared, because a message can be followed by the usage text, as
        // the "uso:" in the first case shows. `substr` gives a shorter string when the output is
        // shorter, so too little output fails the comparison and does not throw.
        EXPECT_EQ(e.erro.substr(0, c.mensagem.size()), c.mensagem) << c.argumentos;
    }
    // After all the cases, which share the output folder `s`, there must be no book in it: a
    // command with an error in its arguments or files stops before it writes one. Checking once at
    // the end covers every case that names this folder.
    EXPECT_FALSE(fs::exists(pasta + "/s/SPED.txt"));
}

// Works on a copy of the reference tables, so that the example's own folder stays whole. Without
// options, `fs::copy` of a folder takes the files directly in it and does not go into subfolders,
// which is enough for these tables.
TEST_F(Gerar, MissingReferenceFileIsReportedByTheLibrary) {
    fs::copy(Exemplo + "/entrada", pasta + "/entrada");
    fs::remove(pasta + "/entrada/pais.res");
    Execucao e = Roda("gerar '" + Exemplo + "/roteiro.txt' --saida '" + pasta + "/s' --entrada '" + pasta + "/entrada'");
    EXPECT_EQ(e.codigo, 2);
    // The message is compared whole and has no "ravelbook: " in front, unlike the program's own
    // ones: the text comes from the library and is passed on as it is. The exit code is 2 all the
    // same, because no book could be started.
    EXPECT_EQ(e.erro, "Erro. O arquivo de entrada PAIS.RES não foi encontrado em " + pasta + "/entrada/pais.res\n");
}

// ---- gerar: layout 9 -----------------------------------------------------------------------

const std::string Exemplo9 = Exemplo + "/leiaute9";
const std::string Esperado9 = Raiz + "/tests/cli/esperado9";
// The start of the layout-9 summary, with the line count of the committed book. The same 563 is
// the default of `Recontado` further down and the size that the layout-9 damages are worked out
// from, so these have to change together when the example grows.
const std::string Resumo9 = "563 linhas em ";

// The lines of a script that reach the library: neither blank nor a comment.
std::vector<std::string> LinhasChamadas(const std::string& roteiro) {
    std::vector<std::string> linhas;
    // A comment is recognised by its first character, so an indented "#" would be returned as a
    // record line, although `gerar` itself accepts indented comments. The layout-9 example must
    // keep its comments in the first column. Tests below also use entries 0 and 1 of the result as
    // the first two lines of a book, which ties them to the order of the script.
    for (const auto& l : LinhasCRLF(Le(roteiro)))
        if (!l.empty() && l[0] != '#') linhas.push_back(l);
    return linhas;
}

// The book and log of the layout-9 example, and no erro.txt: the example is clean.
void ConfereExemplo9(const std::string& saida) {
    for (const char* arquivo : {"SPED.txt", "log.txt"})
        EXPECT_EQ(Le(saida + "/" + arquivo), Le(Esperado9 + "/" + arquivo)) << arquivo;
    // Part of the proof that the example is clean: the library creates erro.txt when it has
    // something to say, be it a rejection or an observation. A file left over from another run
    // would fail this too, so the output folder has to be a new one.
    EXPECT_FALSE(fs::exists(saida + "/erro.txt"));
}

TEST_F(Gerar, Layout9TheReadmeCommandWritesTheCommittedExample) {
    // The README's command line as written, from a folder where its relative paths hold.
    std::string comando = Le(RAVELBOOK_EXEMPLO_GERAR);
    // Guards the replacement below. If the command in the README began differently, cutting off a
    // fixed number of characters would leave a broken command, and the failure would look like one
    // of the program. The assertion prints the text found instead.
    ASSERT_EQ(comando.rfind("build/ravelbook gerar ", 0), 0u) << comando;
    comando.replace(0, std::string("build/ravelbook").size(), "'" + Programa + "'");
    // The file with the command ends in a line break. Left in place, it would end the shell
    // command before the redirections added below, and the output would not reach the files that
    // the test reads. When there is nothing but line breaks, npos + 1 is 0 and the whole text
    // goes.
    comando.erase(comando.find_last_not_of("\n") + 1);
    fs::create_directory(pasta + "/exemplos");
    // The README's paths are relative to the project folder. A link in the temporary folder makes
    // `exemplos/leiaute9` resolve there, so the command runs unchanged while its output folder,
    // `saida-9`, is made in the temporary folder and not among the sources.
    fs::create_directory_symlink(Exemplo9, pasta + "/exemplos/leiaute9");
    int estado = std::system(("cd '" + pasta + "' && " + comando + " >stdout 2>stderr").c_str());
    // `std::system` returns a wait status, not the exit code, so the code has to be taken out with
    // the macros. A process ended by a signal has no exit code; -1 stands for that and can never
    // equal the 0 expected. The program's standard error is printed to explain a failure.
    EXPECT_EQ(WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, 0) << Le(pasta + "/stderr");
    ConfereExemplo9(pasta + "/saida-9");
    EXPECT_EQ(Le(pasta + "/stdout"), "");
    // The summary repeats the output folder as it was given, here the relative `saida-9`, where
    // the tests that pass an absolute folder expect the absolute path.
    EXPECT_EQ(Le(pasta + "/stderr"), "ravelbook: " + Resumo9 + "saida-9/SPED.txt; nenhum registro rejeitado\n");
}

// Ties the committed book to its script line by line, without running the program: what the
// library is to fill in is checked by shape, and the rest must be identical. Script and book are
// not the same length, because one script line "|9900|" stands for a whole run of count lines.
TEST_F(Gerar, Layout9TheBookIsTheScriptWithItsCountsFilledIn) {
    const auto roteiro = LinhasChamadas(Exemplo9 + "/roteiro.txt");
    const auto livro = LinhasCRLF(Le(Esperado9 + "/SPED.txt"));
    const std::string total = std::to_string(livro.size());
    // A count line of the book has its number filled in, whereas the script has the same record
    // with the field empty. Only the shape is tested here. That the numbers are right is shown by
    // `verificar`, which finds nothing in this same example.
    const std::regex contagem(R"(\|(0990|I990|J990|K990|9990|9999)\|[0-9]+\|)");
    // `i` walks through the book on its own, apart from the loop over the script. It moves by one
    // for an ordinary line and by the length of the run for "|9900|", so a single index for both
    // would lose step after the count lines.
    size_t i = 0;
    for (const std::string& linha : roteiro) {
        ASSERT_LT(i, livro.size()) << linha;
        if (linha == "|9900|") {  // every count line at once
            while (i < livro.size() && livro[i].rfind("|9900|", 0) == 0) ++i;
            // The inner loop has already left `i` on the first line after the run, so the
            // increment at the end of the body must be skipped. Without this `continue`, the line
            // that follows the counts would not be compared with its script line.
            continue;
        }
        if (std::regex_match(linha, std::regex(R"(\|(0990|I990|J990|K990|9990|9999)\|\|)"))) {
            EXPECT_TRUE(std::regex_match(livro[i], contagem)) << livro[i];
            EXPECT_EQ(livro[i].substr(0, 6), linha.substr(0, 6));
        } else {
            // Every other line as it stands: the terms' "*" is the book's line count.
            std::string esperada = linha;
            // The term must have the "*" in its count field: `find` would otherwise give npos, and
            // `replace` throws for a position past the end. With the example's 563 lines, "|*|"
            // becomes "|563|", separators included, so that a "*" inside some text is not taken
            // for the field.
            if (linha.rfind("|I030|", 0) == 0 || linha.rfind("|J900|", 0) == 0)
                esperada.replace(esperada.find("|*|"), 3, "|" + total + "|");
            EXPECT_EQ(livro[i], esperada);
        }
        ++i;
    }
    // The loop checks that each script line has its place in the book; this checks the other
    // direction, that the book has nothing after the last script line. Without it, extra lines at
    // the end would go unnoticed.
    EXPECT_EQ(i, livro.size());
    EXPECT_EQ(livro.back(), "|9999|" + total + "|");
}

// The same book by the other way in: a small program in C that calls the library directly, with no
// `gerar` in between. Comparing with the same committed files shows that what `gerar` adds
// (reading "*", skipping comments) does not change the result.
TEST_F(Gerar, Layout9TheReadmeCHostWritesTheSameBook) {
    // A host sends its lines with the count left empty where the script has "*".
    Escreve(pasta + "/linhas.txt", JuntaCRLF(livro9::LinhasDoRoteiro(Le(Exemplo9 + "/roteiro.txt"))));
    // Made beforehand, as `LivroNove` does before it calls the library. In the tests of `gerar`,
    // the output folder is left for the program to create, so this step is one that a host has to
    // think of itself.
    fs::create_directory(pasta + "/saida");
    const std::string comando = std::string("'") + RAVELBOOK_EXEMPLO_C + "' '" + pasta + "/linhas.txt' '" + pasta +
                                "/saida' '" + Exemplo9 + "/entrada' 2>'" + pasta + "/stderr'";
    // The redirection is already part of the command, so the program's standard error lands in a
    // file of the test's folder and can be printed when the exit code is not 0. As above, the wait
    // status is unpacked, and a death by signal counts as -1.
    int estado = std::system(comando.c_str());
    EXPECT_EQ(WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, 0) << Le(pasta + "/stderr");
    ConfereExemplo9(pasta + "/saida");
}

// In layout 9 the program does not judge fields itself: lines go to the library as written, even
// one without its first "|". The exception is a line with a NUL, which the program must refuse,
// since the library takes C strings and would see only what comes before it.
TEST_F(Gerar, Layout9LinesGoToTheLibraryAsTheyStandAndRejectionsAreNamed) {
    const auto exemplo = LinhasChamadas(Exemplo9 + "/roteiro.txt");
    const std::string roteiro = pasta + "/roteiro.txt", saida = pasta + "/saida";
    // The script's first line is a comment, so the two lines taken from the example are numbers 2
    // and 3 and the bad ones begin at 4. The line with the NUL is built with its length, 12 bytes,
    // because the constructor from a plain literal would stop at the NUL and lose the rest.
    Escreve(roteiro, "# a layout-9 book\n" + exemplo[0] + "\n" + exemplo[1] + "\n" +
                         "0007|SP|\n"            // 4: not a line of the book
                         "|0007|SP|\n"           // 5: one field short
                         "|0007|SP|*|\n"        // 6: "*" outside QTD_LIN stays
                         + std::string("|0007|SP|\0|\n", 12) +  // 7: a NUL would cut the line short
                         "|0990||\n");
    Execucao e = Roda("gerar '" + roteiro + "' --saida '" + saida + "' --entrada '" + Exemplo9 + "/entrada'");
    EXPECT_EQ(e.codigo, 1);
    for (const std::string& m : {std::string("ravelbook: linha 4: linha rejeitada pela biblioteca (veja erro.txt)\n"),
                                 std::string("ravelbook: linha 5: registro 0007 rejeitado pela biblioteca (veja erro.txt)\n"),
                                 std::string("ravelbook: linha 7: a linha tem o byte 0x00, que o livro não admite\n"),
                                 "; 2 registro(s) rejeitado(s), descritos em " + saida +
                                     "/erro.txt; 1 linha(s) do roteiro recusada(s)\n"})
        EXPECT_NE(e.erro.find(m), std::string::npos) << m << "\n" << e.erro;
    // What was turned down leaves no trace in the counts: 0990 says 4, for the two opening lines,
    // the accepted 0007 and itself. The "*" of the 0007 stays a "*", which shows that the sign is
    // replaced in the QTD_LIN of the terms and not wherever it appears.
    EXPECT_EQ(Le(saida + "/SPED.txt"), exemplo[0] + "\r\n" + exemplo[1] + "\r\n|0007|SP|*|\r\n|0990|4|\r\n");
    EXPECT_NE(Le(saida + "/erro.txt").find("[REGRA_ESTRUTURA_INVALIDA]"), std::string::npos);
}

TEST_F(Gerar, Layout9OnlyA0000WithLayout9sFieldsOpensALayout9Script) {
    // One field short of layout 9's 0000: the script is read as a layout-1 one.
    std::string abertura = LinhasChamadas(Exemplo9 + "/roteiro.txt")[0];
    // The last two characters are the one-character field and its closing "|". The line left is
    // still well formed, ending in the separator of the field before, and has 21 fields. A
    // COD_PLAN_REF of more than one character in the example would need a longer cut.
    abertura.erase(abertura.size() - 2, 2);  // the last field, COD_PLAN_REF, with its "|"
    Escreve(pasta + "/roteiro.txt", abertura + "\n");
    Execucao e = Roda("gerar '" + pasta + "/roteiro.txt' --saida '" + pasta + "/saida' --entrada '" + Exemplo9 +
                      "/entrada'");
    EXPECT_EQ(e.codigo, 1);
    // The message speaks of 9 fields, those of layout 1, which proves how the script was read: its
    // 0000 is the only thing that chooses the layout, and one that misses the full number of
    // layout-9 fields does not count as a damaged layout-9 opening.
    EXPECT_NE(e.erro.find("ravelbook: linha 1: o registro 0000 leva 9 campo(s) (DT_INI, "), std::string::npos) << e.erro;
    EXPECT_NE(e.erro.find(") e a linha tem 21\n"), std::string::npos) << e.erro;
}

// Converts the example by hand to UTF-8, to show that `gerar` turns it back into the same
// Windows-1252 book. The loop variable is unsigned because a plain char may be negative for
// accented bytes, and the comparison with 0x80 would then take them for ASCII.
TEST_F(Gerar, Layout9ScriptInUtf8WritesWhatItsWindows1252FormWrites) {
    std::string utf8;
    for (unsigned char c : Le(Exemplo9 + "/roteiro.txt")) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {  // the example's accents are all Latin-1 letters
            // From 0xA0 up, a Windows-1252 byte has the value of its Unicode code point, which is
            // what the two lines below need. The bytes from 0x80 to 0x9F do not follow this, so
            // the test stops if the example ever gains one, and does not write a wrong character.
            ASSERT_GE(c, 0xA0);
            // The two-byte form of UTF-8: the upper bits go into the first byte and the lower six
            // into the second. For 0xE3 the first is 0xC0 | 3 = 0xC3 and the second 0x80 | 0x23 =
            // 0xA3.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    Escreve(pasta + "/roteiro.txt", utf8);
    Execucao e = Roda("gerar '" + pasta + "/roteiro.txt' --saida '" + pasta + "/saida' --entrada '" + Exemplo9 +
                      "/entrada'");
    EXPECT_EQ(e.codigo, 0) << e.erro;
    ConfereExemplo9(pasta + "/saida");
}

// ---- verificar -----------------------------------------------------------------------------

// The generated book of the tests: a few thousand entries over twelve periods, written by
// `gerar` once for the whole suite.
class LivroDeTeste {
public:
    // The static local is built on the first call, and later tests get the same file, which saves
    // writing a few thousand entries for each of them. Its folder lasts until the program ends.
    // Tests must copy the book before changing it, and must check for an empty path, the sign that
    // it could not be written.
    static const std::string& Sped() {
        static LivroDeTeste livro;
        return livro.sped_;
    }
    // Runs the generator again just for its line count. This relies on the generator giving the
    // same book for the same number of entries, since the script that was written came from
    // another call.
    static size_t Linhas() { return apoio::GeraLivro(Lancamentos).linhas; }
    static constexpr size_t Lancamentos = 2000;

private:
    // When `gerar` does not exit 0, `sped_` stays empty, and that is the only report of the
    // failure. The tests assert on the path first, so that they fail with that cause and not with
    // a report about a file that cannot be read.
    LivroDeTeste() {
        const std::string& pasta = pasta_.caminho();
        Escreve(pasta + "/roteiro.txt", apoio::GeraLivro(Lancamentos).roteiro);
        if (teste::Executa("'" + Programa + "' gerar '" + pasta + "/roteiro.txt' --saida '" + pasta +
                           "/saida' --entrada '" + Exemplo + "/entrada'", pasta).codigo == 0)
            sped_ = pasta + "/saida/SPED.txt";
    }
    teste::PastaTemporaria pasta_{"ravelbook-livro"};
    std::string sped_;
};

// The same book makes the library write 14 ordering observations in erro.txt when it is generated.
// None of them turns up here, so an observation in the replay is not a finding.
TEST_F(Verificar, TheExampleBookHasNoFinding) {
    Execucao e = Verifica(Esperado + "/SPED.txt");
    EXPECT_EQ(e.codigo, 0);
    EXPECT_EQ(e.saida, "verificar: 0 erro(s), 0 aviso(s), 271 linhas\n");
    EXPECT_EQ(e.erro, "");
}

// A book whose terms have no line count: the replay takes the lines as they stand (the
// library does not fill the count in then), so the counts are the only findings.
TEST_F(Verificar, TermsWithoutTheirCountAreReportedAsTheyStand) {
    std::string livro = Le(Esperado + "/SPED.txt");
    // The neighbouring fields pick out each term: the first text occurs in I030, where the count
    // stands before the name, and the second in J900, where it stands after it. Searching for
    // "|271|" alone would also meet the count of 9999.
    for (const char* de : {"Geral|271|Livraria", "Ltda|271|0112"}) {
        const size_t p = livro.find(de);
        ASSERT_NE(p, std::string::npos) << de;
        // Starting the search at `p` finds the count inside the term just located. Removing three
        // characters after the separator leaves "||", an empty field, so the line keeps its number
        // of fields. The number of lines is unchanged as well, and 9999 remains right.
        livro.erase(livro.find("|271|", p) + 1, 3);
    }
    Escreve(pasta + "/SPED.txt", livro);
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_EQ(e.saida, "linha 13 I030 QTD_LIN: erro: QTD_LIN do I030 é \"\"; o arquivo tem 271 linhas [REGRA_QUANTIDADE_LINHAS]\n"
                       "linha 221 J900 QTD_LIN: erro: QTD_LIN do J900 é \"\"; o arquivo tem 271 linhas [REGRA_QUANTIDADE_LINHAS]\n"
                       "verificar: 2 erro(s), 0 aviso(s), 271 linhas\n");
}

TEST_F(Verificar, TheGeneratedBookHasNoFinding) {
    ASSERT_FALSE(LivroDeTeste::Sped().empty());
    const auto linhas = LinhasCRLF(Le(LivroDeTeste::Sped()));
    // Compares the file written with the number of lines the generator promises. A line dropped or
    // rejected on the way would show here, before the report is looked at.
    ASSERT_EQ(linhas.size(), LivroDeTeste::Linhas());
    // Twelve periods make a full year of monthly balances, the most a book may hold. The entries
    // must be more than the 2,000 asked for, as the generator adds some of its own. Both checks
    // keep the result below from passing on a book with little in it to verify.
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](auto& l) { return l.starts_with("|I150|"); }), 12);
    EXPECT_GT(std::count_if(linhas.begin(), linhas.end(), [](auto& l) { return l.starts_with("|I200|"); }), 2000);
    Execucao e = Verifica(LivroDeTeste::Sped());
    EXPECT_EQ(e.codigo, 0);
    EXPECT_EQ(e.saida, "verificar: 0 erro(s), 0 aviso(s), " + std::to_string(linhas.size()) + " linhas\n");
}

// The benchmark's layout-9 book, at the size of the tests' one.
TEST_F(Verificar, TheGeneratedLayoutNineBookHasNoFinding) {
    // The second argument asks the generator for layout 9. The book is written into this test's
    // folder and not shared like the layout-1 one, and both commands must be given the layout-9
    // tables, which is why neither `Gera` nor `Verifica` is used.
    const apoio::LivroGerado g = apoio::GeraLivro(LivroDeTeste::Lancamentos, 9);
    Escreve(pasta + "/roteiro.txt", g.roteiro);
    const std::string entrada = Exemplo + "/leiaute9/entrada";
    ASSERT_EQ(Roda("gerar '" + pasta + "/roteiro.txt' --saida '" + pasta + "/saida' --entrada '" + entrada + "'").codigo, 0);
    const auto linhas = LinhasCRLF(Le(pasta + "/saida/SPED.txt"));
    ASSERT_EQ(linhas.size(), g.linhas);
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](auto& l) { return l.starts_with("|I150|"); }), 12);
    Execucao e = Roda("verificar '" + pasta + "/saida/SPED.txt' --entrada '" + entrada + "'");
    EXPECT_EQ(e.codigo, 0);
    EXPECT_EQ(e.saida, "verificar: 0 erro(s), 0 aviso(s), " + std::to_string(linhas.size()) + " linhas\n");
}

// One damage of a good book and one finding it must give, as printed.
struct Dano {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest requires of parameter names.
    const char* nome;
    bool gerado;         // the generated book; otherwise the example's
    std::string antes;   // the line starting with this text (its `vez`-th, from 0) is damaged
    std::string depois;  // what it becomes: "" deletes it, "\r\n" inside makes two lines
    // A text that starts with "re:" is a regular expression that has to match a whole finding. It
    // is for rows whose finding holds a value that is not worth fixing in the table. {N} is
    // replaced first, so it can be used in both forms.
    std::string achado;  // a whole line of the report; {N} stands for the damaged line's number
    // The exit code of the whole run and not of this finding alone. Rows whose damage raises
    // nothing but warnings set it to 0. A row with a warning can still keep 1 when the same damage
    // raises an error as well.
    int codigo = 1;
    size_t vez = 0;
    // A plain function pointer is enough, because the lambdas in the table capture nothing. It is
    // for damages that keep part of the line, such as doubling it or changing one field, where
    // `depois` would have to repeat the example's text. When set, `depois` is not looked at.
    std::string (*muda)(const std::string&) = nullptr;  // instead of `depois`
};

// GoogleTest prints the parameter when a case fails. With this operator it shows the name of the
// damage, where it would otherwise dump the bytes of the structure.
std::ostream& operator<<(std::ostream& o, const Dano& d) { return o << d.nome; }

class Danos : public ComandoTeste, public ::testing::WithParamInterface<Dano> {};

// Takes a good book, damages one line and looks for one finding in the report. Other findings may
// come with it: a changed amount, for instance, can also upset a total elsewhere. The layout-9
// tables further down are stricter and compare the complete report.
TEST_P(Danos, EachDamageGivesItsFinding) {
    const Dano& d = GetParam();
    const std::string origem = d.gerado ? LivroDeTeste::Sped() : Esperado + "/SPED.txt";
    ASSERT_FALSE(origem.empty());
    auto linhas = LinhasCRLF(Le(origem));
    size_t numero = 0, vistas = 0;
    for (size_t i = 0; i < linhas.size() && !numero; ++i) {
        // The count goes up only for lines with the right beginning, as the second condition is
        // not evaluated for the others. With `vez` 1, the first match is passed over (0 is not 1)
        // and the second is taken. Setting `numero` then ends the loop, so exactly one line is
        // damaged.
        if (!linhas[i].starts_with(d.antes) || vistas++ != d.vez) continue;
        // The number is counted from 1, as in the reports, and refers to the book before the
        // damage. For a deleted line, it is the number that the following line takes over.
        numero = i + 1;
        if (d.muda)
            linhas[i] = d.muda(linhas[i]);
        else if (d.depois.empty())
            linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(i));
        else
            linhas[i] = d.depois;
    }
    // Zero means that no line matched, so the book would be checked undamaged. The assertion tells
    // a table row that no longer fits the example from a rule that no longer works.
    ASSERT_NE(numero, 0u) << d.antes;
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Verifica(pasta + "/SPED.txt");
    std::string achado = std::regex_replace(d.achado, std::regex("\\{N\\}"), std::to_string(numero));
    EXPECT_EQ(e.codigo, d.codigo) << e.saida;
    if (achado.starts_with("re:")) {
        std::regex padrao(achado.substr(3));
        // The report's line ends become "|", which is where `Divide` cuts when no separator is
        // given. A finding that itself holds a "|", such as one quoting a line of the book, is cut
        // into pieces too, so a "re:" pattern cannot describe it as a whole.
        auto relato = Divide(std::regex_replace(e.saida, std::regex("\n"), "|"));
        EXPECT_TRUE(std::any_of(relato.begin(), relato.end(), [&](auto& l) { return std::regex_match(l, padrao); }))
            << achado << "\n" << e.saida;
    } else {
        // The line break put in front lets the first line of the report be matched in the same way
        // as the others. With one on both sides of the finding, a text that is merely part of a
        // longer line does not count.
        EXPECT_NE(("\n" + e.saida).find("\n" + achado + "\n"), std::string::npos) << e.saida;
    }
    EXPECT_EQ(e.erro, "");
}

// Adds one real to the initial and the final balance of an I155, so that the line still
// adds up and only its tie to the period before is broken.
std::string UmRealAMais(const std::string& linha) {
    auto campos = Divide(linha);  // "", "I155", COD_CTA, COD_CCUS, VL_SLD_INI, IND, DEB, CRED, VL_SLD_FIN, IND, ""
    // Works in cents to stay clear of rounding. "1234,05" gives 1234 * 100 + 5 = 123405, plus 100
    // is 123505, written back as "1235,05", where the added "0" keeps cents below ten at two
    // digits. The amount must have a comma and exactly two decimals: "5,5" would be read as 5,05.
    auto mais = [](const std::string& v) {
        long long c = std::stoll(v.substr(0, v.find(','))) * 100 + std::stoll(v.substr(v.find(',') + 1));
        c += 100;
        std::string s = std::to_string(c / 100) + "," + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
        return s;
    };
    // Each balance grows by one real on the side of its own indicator: the line still adds
    // up when both indicators are the same, as they are for the damaged line.
    campos[4] = mais(campos[4]);
    campos[8] = mais(campos[8]);
    std::string s;
    // `Divide` returns an empty text before the first "|" and another after the last. The first
    // one puts the opening separator back, and the loop leaves out the last, since the field
    // before it has already been closed. The rows of the table that change one field rebuild their
    // lines the same way.
    for (size_t i = 0; i + 1 < campos.size(); ++i) s += campos[i] + "|";
    return s;
}

// The name as the example's 0000 has it. The replaced lines must repeat it, because the terms are
// compared with the opening, and a slip in it would add a finding about the name to the one under
// test.
const std::string N = "Livraria e Papelaria Ravel Ltda";
const std::string J900 = "|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|" + N + "|271|01122008|31122008|";

// Line numbers written out belong to the 271-line example; rows on the generated book use {N}. A
// finding need not be on the damaged line: deleting an I050's balance is reported at the posting
// that needs it. The amounts can be followed by hand, as in FinalBalance: 0,00 plus 17000,00 minus
// 0,00 is 17000,00, and the line says 17001,00. A row whose finding is the totals line checks that
// the change raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Regras, Danos,
    ::testing::Values(
        // 1. Structure
        Dano{"OrphanRecord", false, "|I200|1|", "", "linha 88 I250 -: erro: registro I250 fora de um registro I200 aberto (o registro pai no leiaute) [REGRA_REGISTRO_PAI]"},
        Dano{"OutOfOrder", false, "|I075|001|", "|I100|01122008|3|Loja Nova|",
             "linha 63 I075 -: erro: registro I075 depois de I100 sob o mesmo I010 (linha 9): fora da ordem do leiaute [REGRA_ORDEM_DOS_REGISTROS]"},
        Dano{"OnceOnly", false, "|0007|", "|0001|0|", "linha 3 0001 -: erro: registro 0001 repetido: só pode haver um no arquivo (o primeiro está na linha 2) [REGRA_OCORRENCIA_UNICA_ARQUIVO]"},
        Dano{"MandatoryMissing", false, "|I030|", "", "linha - I030 -: erro: falta o registro I030, obrigatório [REGRA_REGISTRO_OBRIGATORIO]"},
        Dano{"ParentWithoutChild", false, "|J800|", "|J005|01122008|31122008|2|Outra|",
             "linha 220 J005 -: erro: J005 sem nenhum registro J100 nem J150 [REGRA_REGISTRO_FILHO_OBRIGATORIO]"},
        Dano{"ThirteenPeriods", false, "|I151|", "|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n"
             "|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n"
             "|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n|I150|01122008|31122008|\r\n"
             "|I150|01122008|31122008|", "linha 82 I150 -: erro: mais de 12 registros I150 no arquivo [REGRA_OCORRENCIA_ATE_DOZE]"},
        Dano{"NotTheLastLine", false, "|9999|", "|9999|271|\r\n|9990|47|", "linha 271 9999 -: erro: o registro 9999 deve ser a última linha do arquivo [REGRA_ULTIMO_REGISTRO_9999]"},
        // 2. Counts
        Dano{"BlockCount", false, "|I990|", "|I990|190|", "linha 198 I990 QTD_LIN_I: erro: I990 informa 190 linhas; o bloco I tem 191 [REGRA_QUANTIDADE_LINHAS]"},
        Dano{"RecordTypeCount", false, "|9900|I250|", "|9900|I250|34|", "linha 248 9900 QTD_REG_BLC: erro: 9900 informa 34 linhas I250; o arquivo tem 35 [REGRA_QUANTIDADE_REGISTROS]"},
        Dano{"CountLineMissing", false, "|9900|I250|", "", "linha - 9900 REG_BLC: erro: nenhuma linha 9900 conta o registro I250 (35 linhas) [REGRA_REGISTRO_SEM_9900]"},
        Dano{"FileCount", false, "|9999|", "|9999|272|", "linha 271 9999 QTD_LIN: erro: 9999 informa 272 linhas; o arquivo tem 271 [REGRA_QUANTIDADE_LINHAS]"},
        Dano{"OpeningTermCount", false, "|I030|", "|I030|TERMO DE ABERTURA|1|Di\xE1rio Geral|270|" + N + "|35212345679|23456789000195|24112008||S\xE3o Paulo|",
             "linha 13 I030 QTD_LIN: erro: QTD_LIN do I030 é 270; o arquivo tem 271 linhas [REGRA_QUANTIDADE_LINHAS]"},
        Dano{"ClosingTermCountEmpty", false, "|J900|", "|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|" + N + "||01122008|31122008|",
             "linha 221 J900 QTD_LIN: erro: QTD_LIN do J900 é \"\"; o arquivo tem 271 linhas [REGRA_QUANTIDADE_LINHAS]"},
        Dano{"ClosingTermName", false, "|J900|", "|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|Ravel S.A.|271|01122008|31122008|",
             "linha 221 J900 NOME: erro: NOME do J900 (Ravel S.A.) difere de NOME do 0000 (" + N + ", linha 1) [REGRA_IGUAL_TERMO_ENCERRAMENTO]"},
        Dano{"ClosingTermBook", false, "|J900|", "|J900|TERMO DE ENCERRAMENTO|2|Di\xE1rio Geral|" + N + "|271|01122008|31122008|",
             "linha 221 J900 NUM_ORD: erro: NUM_ORD do J900 (2) difere de NUM_ORD do I030 (1, linha 13) [REGRA_IGUAL_TERMO_ENCERRAMENTO]"},
        Dano{"ClosingTermEnd", false, "|J900|", "|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|" + N + "|271|01122008|30122008|",
             "linha 221 J900 DT_FIN_ESCR: erro: DT_FIN_ESCR do J900 (30122008) difere de DT_FIN do 0000 (31122008, linha 1) [REGRA_IGUAL_TERMO_ENCERRAMENTO]"},
        // 3. The opening
        Dano{"MunicipalityOfAnotherState", false, "|0000|", "|0000|LECD|01122008|31122008|" + N + "|23456789000195|RJ|245678912103|3550308|34567890||",
             "linha 1 0000 COD_MUN: erro: o município 3550308 não é da UF RJ (os códigos de RJ começam por 33) [REGRA_COD_MUN_INV_UF]"},
        Dano{"StartMidMonth", false, "|0000|", "|0000|LECD|02122008|31122008|" + N + "|23456789000195|SP|245678912103|3550308|34567890||",
             "linha 1 0000 DT_INI: erro: sem situação especial (IND_SIT_ESP), o período começa no primeiro dia de um mês; DT_INI é 02122008 [REGRA_PERIODO_MINIMO_ESCRITURACAO]"},
        Dano{"EndMidMonth", false, "|0000|", "|0000|LECD|01122008|30122008|" + N + "|23456789000195|SP|245678912103|3550308|34567890||",
             "linha 1 0000 DT_FIN: erro: sem situação especial (IND_SIT_ESP), o período termina no último dia de um mês; DT_FIN é 30122008 [REGRA_FIM_PERIODO]"},
        Dano{"TwoYears", false, "|0000|", "|0000|LECD|01122008|31012009|" + N + "|23456789000195|SP|245678912103|3550308|34567890||",
             "linha 1 0000 DT_FIN: erro: o período do livro (01122008 a 31012009) passa de um ano para outro [REGRA_PERIODO_NUM_SO_ANO]"},
        Dano{"SpecialSituationZeroAfter2012", false, "|0000|", "|0000|LECD|01122013|31122013|" + N + "|23456789000195|SP|245678912103|3550308|34567890|0|",
             "linha 1 0000 IND_SIT_ESP: erro: a situação especial 0 só vale para livros que terminam até 31/12/2012; DT_FIN é 31122013 [REGRA_SITUACAO_ESPECIAL_ATE_2012]"},
        Dano{"CnpjCheckDigits", false, "|0000|", "|0000|LECD|01122008|31122008|" + N + "|23456789000100|SP|245678912103|3550308|34567890||",
             "linha 1 0000 CNPJ: erro: CNPJ 23456789000100 com dígitos verificadores errados [REGRA_CNPJ_DIGITOS_VERIFICADORES]"},
        // 4. The chart
        Dano{"SuperiorAccountMissing", false, "|I050|01122008|01|A|2|1.01|", "|I050|01122008|01|A|2|1.01|9|Caixa|",
             "linha 15 I050 COD_CTA_SUP: erro: a conta superior 9 não está no plano de contas antes desta linha [REGRA_COD_CTA_SUP_OBRIGATORIO]"},
        Dano{"SuperiorAccountAnalytic", false, "|I050|01122008|01|A|2|1.02|", "|I050|01122008|01|A|2|1.02|1.01|Bancos Conta Movimento|",
             "linha 18 I050 COD_CTA_SUP: erro: a conta superior 1.01 (linha 15) é analítica; deve ser sintética (S) [REGRA_COD_CTA_SUP_OBRIGATORIO]"},
        Dano{"DuplicateAccount", false, "|I050|01122008|01|A|2|1.02|", "|I050|01122008|01|A|2|1.01|1|Bancos Conta Movimento|",
             "linha 18 I050 COD_CTA: erro: conta 1.01 repetida no plano de contas (primeira na linha 15) [REGRA_REGISTRO_DUPLICADO]"},
        // Fields: required marks and value lists of the layout data; codes that repeat; the
        // terms against 0000; dates after the book's end; the text of the lines.
        Dano{"RequiredFieldEmpty", false, "|I200|3|", "|I200||03122008|5000,00|N|",
             "linha {N} I200 NUM_LCTO: erro: campo obrigatório NUM_LCTO vazio [REGRA_CAMPO_OBRIGATORIO]"},
        Dano{"LowerCaseState", false, "|0000|", "|0000|LECD|01122008|31122008|" + N + "|23456789000195|sp|245678912103|3550308|34567890||",
             "linha 1 0000 UF: erro: UF \"sp\" fora da lista de valores (AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MS,MT,PA,PB,PE,PI,PR,RJ,"
             "RN,RO,RR,RS,SC,SE,SP,TO) [REGRA_VALORES_VALIDOS_INVALIDO]"},
        Dano{"SignatoryNotAQualification", false, "|J930|", "", "re:linha [0-9]+ J930 COD_ASSIN: erro: COD_ASSIN \"[0-9]+\" fora da lista.*", 1, 0,
             [](const std::string& l) { auto c = Divide(l); c[5] = "123"; std::string s; for (size_t i = 0; i + 1 < c.size(); ++i) s += c[i] + "|"; return s; }},
        Dano{"ParticipantRepeated", false, "|0150|", "", "re:linha [0-9]+ 0150 COD_PART: erro: participante .* repetido \\[REGRA_REGISTRO_DUPLICADO\\]", 1, 0,
             [](const std::string& l) { return l + "\r\n" + l; }},
        Dano{"HistoryRepeated", false, "|I075|", "", "re:linha [0-9]+ I075 COD_HIST: erro: histórico padronizado .* repetido \\[REGRA_REGISTRO_DUPLICADO\\]", 1, 0,
             [](const std::string& l) { return l + "\r\n" + l; }},
        Dano{"CostCentreRepeated", false, "|I100|", "", "re:linha [0-9]+ I100 COD_CCUS: erro: centro de custos 1 repetido na data 01122008 \\[REGRA_COD_CCUS_DUPLICADO\\]", 1, 0,
             [](const std::string& l) { return l + "\r\n" + l; }},
        Dano{"OpeningTermName", false, "|I030|", "", "re:linha 13 I030 NOME: erro: NOME do I030 \\(Outra\\) difere do NOME do 0000.*\\[REGRA_IGUAL_NOME_REG0000\\]", 1, 0,
             [](const std::string& l) { auto c = Divide(l); c[6] = "Outra"; std::string s; for (size_t i = 0; i + 1 < c.size(); ++i) s += c[i] + "|"; return s; }},
        Dano{"OpeningTermCnpj", false, "|I030|", "", "re:linha 13 I030 CNPJ: erro: CNPJ do I030 \\(11222333000181\\) difere do CNPJ do 0000.*\\[REGRA_IGUAL_CNPJ_REG0000\\]", 1, 0,
             [](const std::string& l) { auto c = Divide(l); c[8] = "11222333000181"; std::string s; for (size_t i = 0; i + 1 < c.size(); ++i) s += c[i] + "|"; return s; }},
        Dano{"StatementsAfterTheBook", false, "|J005|", "|J005|01122008|31012009|1|Demonstra\xE7\xF5" "es|",
             "linha {N} J005 DT_FIN: erro: DT_FIN 31012009 posterior ao fim do livro (31122008) [REGRA_DATA_INI_MAIOR]"},
        Dano{"ArchivingAfterTheBook", false, "|I030|", "|I030|TERMO DE ABERTURA|1|Di\xE1rio Geral|271|" + N + "|35212345679|23456789000195|05012009||S\xE3o Paulo|",
             "linha 13 I030 DT_ARQ: aviso: DT_ARQ 05012009 posterior ao fim do livro (31122008) [REGRA_DATA_INI_MAIOR_ADV]", 0},
        Dano{"AccountChangedAfterTheBook", false, "|I050|01122008|01|A|2|1.01|", "|I050|05012009|01|A|2|1.01|1|Caixa|",
             "linha 15 I050 DT_ALT: aviso: DT_ALT 05012009 posterior ao fim do livro (31122008) [REGRA_ANO_ALT_MAIOR_ANO_FIN]", 0},
        Dano{"LayoutVersionOfAnotherLayout", false, "|I010|", "|I010|G|9.00|",
             "linha 9 I010 COD_VER_LC: erro: versão do leiaute 9.00; um livro do leiaute 1 traz 1.00 [REGRA_VERSAO_LC]"},
        Dano{"NatureOtherThanTheSuperiors", false, "|I050|01122008|01|A|2|1.01|", "|I050|01122008|02|A|2|1.01|1|Caixa|",
             "linha 15 I050 COD_NAT: aviso: natureza 02 diferente da natureza 01 da conta superior 1 (linha 14) [REGRA_NATUREZA_CONTA]", 0},
        Dano{"PostingsWithoutBalance", false, "|I155|1.01||", "",
             "linha 94 I250 COD_CTA: erro: conta com partidas no período sem saldo periódico (I155) nele [REGRA_CONTA_MOVIMENTADA_SEM_SALDO]"},
        Dano{"IncomeStatementWithoutBalanceSheet", false, "|J150|3.1|", "|J005|01122008|31122008|1|Outra|\r\n|J150|3.1|1|Receita Bruta de Vendas|42000,00|R|",
             "linha {N} J005 -: erro: demonstrações com DRE (J150) e sem balanço (J100) [REGRA_OBRIGATORIA_DEMONSTRACAO]"},
        Dano{"BalanceSheetLineAgainstTheLedger", false, "|J100|1.1.2|", "|J100|1.1.2|3|1|Clientes|10100,00|D|",
             "linha 204 J100 VL_CTA_AGL: aviso: a linha 1.1.2 vale 10100,00 D e os saldos finais das contas aglutinadas nela (I052) somam 10000,00 D [REGRA_VALIDA_BALANCO_SALDO_FIN]"},
        Dano{"BalanceSheetLineInTheWrongGroup", false, "|J100|2.1.1|", "|J100|2.1.1|3|1|Fornecedores|20000,00|C|",
             "linha 208 J100 IND_GRP_BAL: aviso: a conta da linha 28, de natureza 02, está aglutinada numa linha do ativo (IND_GRP_BAL 1) [REGRA_OBRIGATORIO_I052_MESMO_GRUPO]", 0},
        Dano{"ResultBeforeClosingDiffers", false, "|I355|4.01|1|", "|I355|4.01|1|30001,00|C|",
             "linha 181 I355 VL_CTA: aviso: saldo antes do encerramento 30001,00 C; o saldo final da conta no período (0,00 D) sem os lançamentos de encerramento (30000,00 D) é 30000,00 C [REGRA_VALIDACAO_SALDO_CONTA]", 0},
        Dano{"BareLineFeed", false, "|I075|", "", "re:linha [0-9]+ I075 -: erro: linha terminada por LF sem CR \\[REGRA_FIM_DE_LINHA_CRLF\\]", 1, 0,
             [](const std::string& l) { return l + "\n" + l.substr(0, 6) + "X99|Outro|"; }},
        Dano{"UndefinedByte", false, "|I075|", "", "re:linha [0-9]+ I075 DESCR_HIST: erro: byte 0x81, que o Windows-1252 não define \\[REGRA_CARACTERE_INDEFINIDO\\]", 1, 0,
             [](const std::string& l) { return l.substr(0, l.size() - 1) + "\x81|"; }},
        Dano{"DaysOutsideEveryPeriod", false, "|I150|", "|I150|01122008|30122008|",
             "linha {N} I150 DT_INI: erro: 1 dia(s) do livro fora de todo período de saldos (I150) [REGRA_PERIODOS_COBREM_O_LIVRO]", 1},
        Dano{"AccountNature", false, "|I050|01122008|01|A|2|1.02|", "|I050|01122008|07|A|2|1.02|1|Bancos Conta Movimento|",
             "linha 18 I050 COD_NAT: erro: COD_NAT \"07\" fora da lista de valores (01,02,03,04,05,09) [REGRA_VALORES_VALIDOS_INVALIDO]"},
        Dano{"AggregationUnderSynthetic", false, "|I050|01122008|01|S|1|1||", "|I050|01122008|01|S|1|1||ATIVO|\r\n|I052||1.1|",
             "linha 15 I052 -: erro: registro I052 sob a conta sintética da linha 14; só contas analíticas o levam [REGRA_REGISTRO_PARA_CONTA_ANALITICA]"},
        // 5. References
        Dano{"AccountNotInChart", false, "|I250|1.01||5000,00|", "|I250|9.99||5000,00|D|Cheque 000001||Saque para o caixa||",
             "linha 95 I250 COD_CTA: erro: conta 9.99 fora do plano de contas (I050) [REGRA_CONTA_PARA_LANCAMENTO]"},
        Dano{"PostingToSynthetic", false, "|I250|1.01||5000,00|", "|I250|1||5000,00|D|Cheque 000001||Saque para o caixa||",
             "linha 95 I250 COD_CTA: erro: conta 1 é sintética (linha 14); só contas analíticas recebem valores [REGRA_CONTA_PARA_LANCAMENTO]"},
        Dano{"UnknownCostCentre", false, "|I250|4.01|1|30000,00|C|", "|I250|4.01|7|30000,00|C|NF 1001|002|Venda a prazo||",
             "linha 102 I250 COD_CCUS: erro: centro de custos 7 fora dos centros de custos (I100) [REGRA_CCUS_NO_CENTRO_CUSTOS]"},
        Dano{"UnknownHistory", false, "|I250|1.04||60000,00|", "|I250|1.04||60000,00|D|NF 4512|009|Compra de mercadorias a prazo||",
             "linha 98 I250 COD_HIST_PAD: erro: histórico padronizado 009 fora dos históricos (I075) [REGRA_HISTORICO_PADRONIZADO]"},
        Dano{"UnknownParticipant", false, "|I250|2.02||50000,00|", "|I250|2.02||50000,00|C|Contrato de m\xFAtuo 01/2008||Empr\xE9stimo recebido da controladora|P009|",
             "linha 93 I250 COD_PART: erro: participante P009 fora dos participantes (0150) [REGRA_CODIGO_PARTICIPANTE]"},
        Dano{"ResultRecordWithBalanceAccount", false, "|I355|4.01|1|", "|I355|1.01||30000,00|C|",
             "linha 181 I355 COD_CTA: erro: conta 1.01 de natureza 01; o I355 leva contas de resultado (04) [REGRA_CONTA_RESULTADO]"},
        Dano{"AggregationCodeNotInChart", false, "|J100|1.1.2|", "|J100|1.1.9|3|1|Clientes|10000,00|D|",
             "linha 204 J100 COD_AGL: erro: código de aglutinação 1.1.9 sem conta do plano que o indique (I052) [REGRA_EXISTE_AGLUTINACAO]"},
        // 6. Entries
        Dano{"DebitsDifferFromEntry", false, "|I250|1.02||100000,00|D|", "|I250|1.02||100001,00|D|Contrato social|001|Integraliza\xE7\xE3o do capital em dinheiro||",
             "linha 88 I200 VL_LCTO: erro: os débitos das partidas (I250) somam 100001,00; o valor do lançamento é 100000,00 [REGRA_VALIDACAO_VL_LCTO_DEB]"},
        Dano{"CreditsDifferFromEntry", false, "|I250|3.01||100000,00|C|", "|I250|3.01||99999,00|C|Contrato social|001|Integraliza\xE7\xE3o do capital em dinheiro||",
             "linha 88 I200 VL_LCTO: erro: os créditos das partidas (I250) somam 99999,00; o valor do lançamento é 100000,00 [REGRA_VALIDACAO_VL_LCTO_CRED]"},
        Dano{"EntryNumberRepeated", false, "|I200|3|", "|I200|2|03122008|5000,00|N|",
             "linha 94 I200 NUM_LCTO: erro: número de lançamento 2 repetido [REGRA_REGISTRO_DUPLICADO]"},
        Dano{"EntryOutsideThePeriod", false, "|I200|3|", "|I200|3|03012009|5000,00|N|",
             "linha 94 I200 DT_LCTO: erro: data do lançamento 03012009 fora do período do livro (01122008 a 31122008) [REGRA_DATA_INTERVALO_DO_ARQUIVO]"},
        Dano{"PostingWithoutHistory", false, "|I250|1.01||5000,00|", "|I250|1.01||5000,00|D|Cheque 000001||||",
             "linha 95 I250 HIST: erro: partida sem histórico (HIST) nem histórico padronizado (COD_HIST_PAD) [REGRA_HISTORICO_OBRIGATORIO]"},
        Dano{"AmountWithThousands", false, "|I250|1.01||5000,00|", "|I250|1.01||5.000,00|D|Cheque 000001||Saque para o caixa||",
             "linha 95 I250 VL_DC: erro: valor \"5.000,00\" fora do formato: algarismos e até duas casas decimais após a vírgula, sem sinal [REGRA_FORMATO_VALOR]"},
        // 7. Balances
        Dano{"FinalBalance", false, "|I155|1.01||", "|I155|1.01||0,00|D|17000,00|0,00|17001,00|D|",
             "linha 72 I155 VL_SLD_FIN: erro: saldo final 17001,00 D não é o saldo inicial 0,00 D mais os débitos 17000,00 menos os créditos 0,00 (17000,00 D) [REGRA_VALIDACAO_SALDO_FINAL]"},
        Dano{"BalanceTwiceInAPeriod", false, "|I155|1.02||", "|I155|1.01||0,00|D|17000,00|0,00|17000,00|D|",
             "linha 73 I155 COD_CTA: erro: segundo saldo da conta 1.01 no mesmo período (o primeiro na linha 72) [REGRA_DUPLICIDADE_CONTA_SALDO_PERIODICO]"},
        Dano{"PeriodOfTwoMonths", false, "|I150|", "|I150|01122008|31012009|",
             "linha 70 I150 DT_FIN: erro: período 01122008 a 31012009 não está dentro de um só mês [REGRA_DATA_MES]"},
        Dano{"PostingsDifferFromBalance", false, "|I155|1.01||", "|I155|1.01||0,00|D|17001,00|0,00|17001,00|D|",
             "linha 72 I155 VL_DEB: erro: débitos de 17001,00; as partidas (I250) do período a esta conta somam 17000,00 [REGRA_VALIDACAO_VALOR_DEB]"},
        Dano{"PeriodsOverlap", true, "|I150|01022008|", "|I150|31012008|29022008|",
             "linha {N} I150 DT_INI: erro: período 31012008 a 29022008 sobrepõe-se ao da linha 183 [REGRA_DUPLICIDADE_PERIODO_SALDO_PERIODICO]"},
        Dano{"BalanceNotCarriedOver", true, "|I155|1.02||", "",
             "re:linha {N} I155 VL_SLD_INI: erro: saldo inicial [0-9,]+ ([DC]) difere do saldo final [0-9,]+ \\1 do período anterior "
             "\\(linha [0-9]+\\) \\[REGRA_CONTINUIDADE_SALDOS_PERIODICOS\\]", 1, 1, UmRealAMais},
        // 8. Statements
        Dano{"BalanceSheetParentSum", false, "|J100|2.2.2|", "|J100|2.2.2|3|2|Lucros Acumulados|3900,00|C|",
             "linha 210 J100 VL_CTA_AGL: erro: a linha 2.2 vale 103800,00 C e as linhas abaixo dela somam 103900,00 C [REGRA_SOMA_DAS_PARCELAS_BALANCO]"},
        Dano{"AssetsDifferFromLiabilities", false, "|J100|2.2.2|", "|J100|2.2.2|3|2|Lucros Acumulados|3800,00|C|\r\n|J100|3|1|2|OUTROS|100,00|C|",
             "linha 201 J100 VL_CTA_AGL: erro: o ativo (173800,00 D) difere do passivo e patrimônio líquido (173900,00 C) [REGRA_VALIDA_ATIVO_PASSIVO]"},
        Dano{"IncomeStatementParentSum", false, "|J150|3.4.1|", "|J150|3.4.1|2|Despesas com Aluguel|5600,00|D|",
             "linha 216 J150 VL_CTA_AGL: erro: a linha 3.4 vale -13000,00 e as linhas abaixo dela somam -13100,00 [REGRA_SOMA_DAS_PARCELAS_DRE]"},
        Dano{"IncomeStatementSubtotal", false, "|J150|3.5|", "|J150|3.5|1|Lucro L\xEDquido do Exerc\xED" "cio|3900,00|P|",
             "linha 219 J150 VL_CTA_AGL: erro: o subtotal 3.5 vale 3900,00 e as linhas do seu nível desde o subtotal anterior somam 3800,00 [REGRA_SOMA_DAS_PARCELAS_DRE]"},
        Dano{"AggregationCodeTwice", false, "|J100|1.1.3|", "|J100|1.1.2|3|1|Estoques|34800,00|D|",
             "linha 205 J100 COD_AGL: erro: código de aglutinação 1.1.2 repetido na mesma demonstração [REGRA_COD_AGL_DUPLICIDADE]"},
        // 9. Signatories
        Dano{"AccountantWithoutCrc", false, "|J930|Ot\xE1vio", "|J930|Ot\xE1vio Brand\xE3o Lima|34567891228|Contador|900||",
             "linha 223 J930 IND_CRC: erro: contabilista (COD_ASSIN 900) sem número de CRC [REGRA_OBRIGATORIO_ASSIN_CONTADOR]"},
        Dano{"NoAccountant", false, "|J930|Ot\xE1vio", "|J930|Ot\xE1vio Brand\xE3o Lima|34567891228|Contador|999|1SP234567/O-3|",
             "linha - J930 COD_ASSIN: erro: nenhum signatário contabilista (COD_ASSIN 900) com número de CRC [REGRA_OBRIGATORIO_ASSIN_CONTADOR]"},
        Dano{"OnlyTheAccountant", false, "|J930|Helena", "|J930|Helena Ravel Moura|23456789173|Contador|900|1SP000001/O-1|",
             "linha - J930 COD_ASSIN: erro: nenhum signatário além do contabilista (COD_ASSIN diferente de 900) [REGRA_OBRIGATORIO_ASSIN_CONTADOR]"},
        // 10. Text
        Dano{"ControlCharacter", false, "|I250|1.01||5000,00|", "|I250|1.01||5000,00|D|Cheque 000001||Saque\tpara o caixa||",
             "linha 95 I250 HIST: erro: caractere de controle (código 9) dentro da linha [REGRA_CARACTERE_DE_CONTROLE]"},
        Dano{"TextInUtf8", false, "|I250|1.01||5000,00|", "|I250|1.01||5000,00|D|Cheque 000001||Saque em esp\xC3\xA9" "cie||",
             "linha 95 I250 HIST: aviso: texto em UTF-8 (o arquivo deve estar em Windows-1252): o programa que o gerou não converteu os caracteres acentuados [REGRA_TEXTO_EM_WINDOWS_1252]", 0},
        // The replay through the library
        Dano{"RejectedByTheLibrary", false, "|0020|", "|0020|0|23456789000200|RJ|87654320|3304557||33299876543|",
             "linha 4 0020 -: erro: a biblioteca rejeita a linha: -2   CNPJ ou CPF Inválido : 23456789000200|"},
        Dano{"WrittenDifferently", false, "|I155|1.01||", "|I155|1.01||0,00|D|17.000,00|0,00|17.000,00|D|",
             "linha 72 I155 VL_DEB: erro: a biblioteca grava \"17000,00\" onde o arquivo tem \"17.000,00\": |I155|1.01||0,00|D|17000,00|0,00|17000,00|D| [REGRA_BIBLIOTECA_GRAVA_A_LINHA]"},
        Dano{"UnknownRecord", false, "|I001|", "|I002|0|", "linha 8 I002 -: erro: registro desconhecido no leiaute [REGRA_REGISTRO_DESCONHECIDO]"},
        Dano{"WrongFieldCount", false, "|I010|", "|I010|G|", "linha 9 I010 -: erro: o registro I010 tem 2 campo(s) e a linha tem 1 [REGRA_QUANTIDADE_DE_CAMPOS]"},
        Dano{"NotARecordLine", false, "|0007|", "0007|SP|245678912103|", "linha 3 - -: erro: linha fora do formato |REG|campo|...| [REGRA_LINHA_FORA_DO_FORMATO]"},
        Dano{"FieldDeclaredInI020", false, "|I200|1|", "|I200|1|01122008|100000,00|N|NF 123|", "verificar: 0 erro(s), 0 aviso(s), 271 linhas", 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// The example's script with lines left out, written again by gerar so that every count
// agrees, and the one warning each gives.
struct Omissao {
    const char* nome;
    // The text is searched for in the whole script and its first occurrence is cut out, which is
    // why the line end has to be part of it: without it, an empty line would be left behind. With
    // the field below set, it is just the beginning of the lines to drop.
    std::vector<std::string> linhas;  // script lines left out (the first of each), with their line end
    bool todasAsDoTipo;               // instead: every script line that starts with one of them
    // The complete standard output, totals included, and not one finding among others as in the
    // table before. A further warning fails the case.
    std::string relato;
};

class Omissoes : public ComandoTeste, public ::testing::WithParamInterface<Omissao> {};

// The damaged books of the table above keep their old counts. Here the lines are left out of the
// script and the book is written anew, so that its counts are right and the omission is the single
// thing to report.
TEST_P(Omissoes, AWarningAloneExitsZero) {
    const Omissao& o = GetParam();
    std::string roteiro = Le(Exemplo + "/roteiro.txt");
    for (const std::string& fora : o.linhas) {
        if (o.todasAsDoTipo) {
            std::string resto;
            // The script is cut at LF and each line kept gets its LF back, so a CR before it would
            // stay part of the line. `roteiro` is replaced when the pass is over, and the next
            // beginning in the list works on what is left.
            std::istringstream entrada(roteiro);
            for (std::string l; std::getline(entrada, l);)
                if (!l.starts_with(fora)) resto += l + "\n";
            roteiro = resto;
        } else {
            // Guards the erase: for a text that is not there, `find` gives npos and `erase` throws
            // an exception, which says less than the text that was looked for.
            ASSERT_NE(roteiro.find(fora), std::string::npos) << fora;
            roteiro.erase(roteiro.find(fora), fora.size());
        }
    }
    Escreve(pasta + "/roteiro.txt", roteiro);
    // The library has to accept the shortened script in full. If it rejected a line, the counts
    // would still be right, but the book would lack more than what the case leaves out.
    ASSERT_EQ(Gera(pasta + "/roteiro.txt", pasta + "/saida").codigo, 0);
    Execucao e = Verifica(pasta + "/saida/SPED.txt");
    EXPECT_EQ(e.codigo, 0);
    EXPECT_EQ(e.saida, o.relato);
}

INSTANTIATE_TEST_SUITE_P(
    Exemplo, Omissoes,
    ::testing::Values(
        // An analytic account without I052 in a book with statements.
        Omissao{"AccountWithoutAggregationCode", {"|I052||1.1.1|\n"}, false,
                "linha 202 J100 VL_CTA_AGL: aviso: a linha 1.1.1 vale 129000,00 D e os saldos finais das contas aglutinadas "
                "nela (I052) somam 112000,00 D [REGRA_VALIDA_BALANCO_SALDO_FIN]\n"
                "linha 15 I050 COD_CTA: aviso: conta analítica sem código de aglutinação (I052), num livro com demonstrações [REGRA_CONTA_SEM_AGLUTINACAO]\n"
                "verificar: 0 erro(s), 2 aviso(s), 270 linhas\n"},
        // A journal (G) without its entries.
        Omissao{"JournalWithoutEntries", {"|I200|", "|I250|"}, true,
                "linha - I200 -: aviso: livro diário (G) sem registro I200 [REGRA_DIARIO_COM_LANCAMENTOS]\n"
                "verificar: 0 erro(s), 1 aviso(s), 223 linhas\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Verificar, FindingsComeInLineOrderAndThoseOfTheWholeBookLast) {
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    for (auto& l : linhas) {
        if (l.starts_with("|I250|1.02||100000,00|D|")) l = "|I250|1.02||100001,00|D|Contrato social|001|x||";  // line 89
        if (l.starts_with("|I200|3|")) l = "|I200|2|03122008|5000,00|N|";                                       // line 94
        if (l.starts_with("|J930|Ot\xE1vio")) l = "|J930|Ot\xE1vio Brand\xE3o Lima|34567891228|Contador|999||";
    }
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_EQ(e.saida,
              "linha 88 I200 VL_LCTO: erro: os débitos das partidas (I250) somam 100001,00; o valor do lançamento é 100000,00 [REGRA_VALIDACAO_VL_LCTO_DEB]\n"
              "linha 94 I200 NUM_LCTO: erro: número de lançamento 2 repetido [REGRA_REGISTRO_DUPLICADO]\n"
              "linha 73 I155 VL_DEB: erro: débitos de 170000,00; as partidas (I250) do período a esta conta somam 170001,00 [REGRA_VALIDACAO_VALOR_DEB]\n"
              "linha - J930 COD_ASSIN: erro: nenhum signatário contabilista (COD_ASSIN 900) com número de CRC [REGRA_OBRIGATORIO_ASSIN_CONTADOR]\n"
              "verificar: 4 erro(s), 0 aviso(s), 271 linhas\n");
}

TEST_F(Verificar, JsonHoldsTheSameFindings) {
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    for (auto& l : linhas) {
        // The literal is cut in two because a hexadecimal escape takes in every hexadecimal digit
        // that follows: without the break, the "c" of the next part would become part of 0xA9. The
        // two bytes are an accented letter in UTF-8, which is what the warning is about.
        if (l.starts_with("|I250|1.01||5000,00|")) l = "|I250|1.01||5000,00|D|Cheque \"1\"||Saque em esp\xC3\xA9" "cie||";
        if (l.starts_with("|J930|Ot\xE1vio")) l = "|J930|Ot\xE1vio Brand\xE3o Lima|34567891228|Contador|999||";
    }
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Roda("verificar '" + pasta + "/SPED.txt' --entrada '" + Exemplo + "/entrada' --json");
    EXPECT_EQ(e.codigo, 1);
    // The findings are the same and in the same order as in the text output. A finding about the
    // whole book has `null` for its line, where the text has "-". Errors and warnings are counted
    // apart, and the exit code is 1 because one of the two is an error.
    EXPECT_EQ(e.saida,
              "{\"arquivo\": \"" + pasta + "/SPED.txt\", \"erros\": 1, \"avisos\": 1, \"linhas\": 271, \"achados\": [\n"
              "    {\"linha\": 95, \"registro\": \"I250\", \"campo\": \"HIST\", \"severidade\": \"aviso\", \"regra\": \"REGRA_TEXTO_EM_WINDOWS_1252\", "
              "\"texto\": \"texto em UTF-8 (o arquivo deve estar em Windows-1252): o programa que o gerou não converteu os caracteres acentuados\"},\n"
              "    {\"linha\": null, \"registro\": \"J930\", \"campo\": \"COD_ASSIN\", \"severidade\": \"erro\", \"regra\": \"REGRA_OBRIGATORIO_ASSIN_CONTADOR\", "
              "\"texto\": \"nenhum signatário contabilista (COD_ASSIN 900) com número de CRC\"}\n"
              "]}\n");
    e = Roda("verificar '" + Esperado + "/SPED.txt' --entrada '" + Exemplo + "/entrada' --json");
    EXPECT_EQ(e.codigo, 0);
    // With nothing to report, the list is closed on the same line. The output must stay valid JSON
    // in this case as well, and `achados` is there even when it is empty, so a reader need not
    // test for it.
    EXPECT_EQ(e.saida, "{\"arquivo\": \"" + Esperado + "/SPED.txt\", \"erros\": 0, \"avisos\": 0, \"linhas\": 271, \"achados\": []}\n");
}

TEST_F(Verificar, BadBytesAndLongLinesGiveFindingsNotFailures) {
    // No line end at all, a NUL, bytes of every value and a line of 3 MB.
    std::string conteudo = std::string("|0000|LECD|") + '\0' + "\x01\xFF|\r\n";
    for (int c = 0; c < 256; ++c) conteudo += static_cast<char>(c);
    // 3 << 20 is 3,145,728 characters in a single field, below the limit that J800 has in layout
    // 1. The last line has no line end at all, as in a file that was cut short.
    conteudo += "\r\n|J800|" + std::string(3 << 20, 'x') + "|J800FIM|\r\n|9999|";
    Escreve(pasta + "/SPED.txt", conteudo);
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.saida.find("linha 1 0000 DT_INI: erro: caractere de controle (código 0) dentro da linha [REGRA_CARACTERE_DE_CONTROLE]\n"), std::string::npos) << e.saida;
    EXPECT_NE(e.saida.find("linha 2 - -: erro: linha fora do formato |REG|campo|...| [REGRA_LINHA_FORA_DO_FORMATO]\n"), std::string::npos);
    EXPECT_NE(e.saida.find("verificar: "), std::string::npos);
    // The totals are the last thing printed, so a report that ends with them was carried through
    // to the end in spite of the input. When it fails, only the last 200 characters are shown,
    // since the report may be very long.
    EXPECT_TRUE(e.saida.ends_with(" linhas\n")) << e.saida.substr(e.saida.size() - 200);
    // An empty file can be read, so it is a book with everything missing and not a usage error:
    // the exit code is 1, and the missing 0000 is among the findings, with "-" for a line.
    Escreve(pasta + "/vazio.txt", "");
    e = Verifica(pasta + "/vazio.txt");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.saida.find("linha - 0000 -: erro: falta o registro 0000, obrigatório [REGRA_REGISTRO_OBRIGATORIO]\n"), std::string::npos);
}

// NUL, CR, ESC and DEL in a record code and in fields reach the findings escaped: \xNN in
// the text output (a backslash as it is), \u00NN in JSON; each finding stays one line.
TEST_F(Verificar, ControlBytesInFindingsAreEscaped) {
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    // The line holds a DEL in the account code, a NUL in the next text, and a CR and an ESC in the
    // history. The literals are split after 0x7F and 0x1B, as the characters that follow are
    // hexadecimal digits and would be read into the escape. The NUL is added as a single char,
    // because inside a literal it would end the text.
    linhas[94] = std::string("|I250|9\x7F" "9||5000,00|D|Cheque") + '\0' + "000001||Saque\rpara\\o\x1B" "caixa||";
    linhas.insert(linhas.begin() + 7, "|I\x1B" "00|0|");
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    // The line break is the one control character allowed in the output, as it separates the
    // findings. Bytes are compared as unsigned: those of the accented UTF-8 letters would be
    // negative as plain chars and would be taken for control characters.
    auto semControle = [](const std::string& saida) {
        return std::none_of(saida.begin(), saida.end(), [](char c) {
            auto b = static_cast<unsigned char>(c);
            return (b < 0x20 && b != '\n') || b == 0x7F;
        });
    };
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(semControle(e.saida)) << e.saida;
    // In "Cheque\\x00000001", the escape is \\x00 and the six digits after it are the rest of the
    // field. The library receives a C string and so writes "Cheque" alone. It also drops the CR
    // and the ESC from the history, which is why that text reads as one word in the line it would
    // write.
    for (const char* achado : {
             "linha 8 I\\x1b00 -: erro: registro desconhecido no leiaute [REGRA_REGISTRO_DESCONHECIDO]\n",
             "linha 96 I250 COD_CTA: erro: conta 9\\x7f9 fora do plano de contas (I050) [REGRA_CONTA_PARA_LANCAMENTO]\n",
             "linha 96 I250 NUM_ARQ: erro: a biblioteca grava \"Cheque\" onde o arquivo tem \"Cheque\\x00000001\": "
             "|I250|9\\x7f9||5000,00|D|Cheque||Saquepara\\ocaixa|| [REGRA_BIBLIOTECA_GRAVA_A_LINHA]\n"})
        EXPECT_NE(e.saida.find(achado), std::string::npos) << achado << "\n" << e.saida;

    e = Roda("verificar '" + pasta + "/SPED.txt' --entrada '" + Exemplo + "/entrada' --json");
    EXPECT_TRUE(semControle(e.saida)) << e.saida;
    for (const char* achado : {"\"registro\": \"I\\u001b00\"", "\"texto\": \"conta 9\\u007f9 fora do plano de contas (I050)\"",
                               "onde o arquivo tem \\\"Cheque\\u0000000001\\\": |I250|9\\u007f9||5000,00|D|Cheque||Saquepara\\\\ocaixa||\"}"})
        EXPECT_NE(e.saida.find(achado), std::string::npos) << achado << "\n" << e.saida;
}

// A finding of the same kind on every line is printed 1,000 times; one closing finding per
// such rule, with the end-of-book findings, tells how many more there were, and the totals
// count them all. A finding without a rule name counts under its record code and, for a
// line the library rejects, the library's error number.
TEST_F(Verificar, AfterAThousandFindingsOfARuleOnlyTheirCountIsPrinted) {
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    // 1,003 postings to an account outside the chart, after line 95; 1,100 lines of an
    // unknown record; 1,050 second 0001 lines, which the library rejects too.
    const size_t postagens = 1003, desconhecidos = 1100, repetidos = 1050;
    linhas.insert(linhas.begin() + 95, postagens, "|I250|9.99||0,00|D|Cheque 000001||Saque para o caixa||");
    // Inserted after the postings, which go further down the book, so that their position did not
    // have to be corrected. The unknown lines are put at the same place next and so end up before
    // these. The book thus has the unknown records first, then the repeated 0001, then the
    // postings, the order in which the rules give their first finding.
    linhas.insert(linhas.begin() + 3, repetidos, "|0001|0|");
    linhas.insert(linhas.begin() + 3, desconhecidos, "|X001|0|");
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    std::vector<std::string> achados;
    std::istringstream saida(e.saida);
    for (std::string l; std::getline(saida, l);) achados.push_back(l);
    // Counts the report's lines that contain a piece of text. The closing findings are worded
    // differently, so they are not counted among the thousand.
    auto quantos = [&](const std::string& trecho) {
        return std::count_if(achados.begin(), achados.end(), [&](const std::string& l) { return l.find(trecho) != std::string::npos; });
    };
    EXPECT_EQ(quantos("conta 9.99 fora do plano de contas (I050) [REGRA_CONTA_PARA_LANCAMENTO]"), 1000);
    EXPECT_EQ(quantos("registro desconhecido no leiaute"), 1000);
    // The same 1,050 lines also break the rule on a single occurrence, but the two kinds are
    // counted apart: the rejection has no rule name, so it is kept under its record and the
    // library's error number. Each kind gets its own thousand lines and its own closing finding.
    EXPECT_EQ(quantos("erro: a biblioteca rejeita a linha: -1"), 1000);
    // The closing findings, in the order their rules first gave a finding, last but the totals.
    const std::vector<std::string> fim(achados.end() - 5, achados.end());
    // 1,100 lines less the 1,000 printed leave 100. No record is named, because each unknown line
    // could have a code of its own, whereas the other closing findings name the record they speak
    // of.
    EXPECT_EQ(fim[0], "linha - - -: erro: mais 100 achado(s) desta regra [REGRA_REGISTRO_DESCONHECIDO]");
    EXPECT_EQ(fim[1], "linha - 0001 -: erro: mais " + std::to_string(repetidos - 1000) + " achado(s) desta regra [REGRA_OCORRENCIA_UNICA_ARQUIVO]");
    EXPECT_EQ(fim[2], "linha - 0001 -: erro: mais " + std::to_string(repetidos - 1000) +
                          " achado(s) desta regra (erro -1 da biblioteca)");
    EXPECT_EQ(fim[3], "linha - I250 -: erro: mais 3 achado(s) desta regra [REGRA_CONTA_PARA_LANCAMENTO]");
    // Every finding is counted: those printed (all erros here) and those left out.
    const size_t impressos = achados.size() - 5, omitidos = 100 + 2 * (repetidos - 1000) + 3;
    // Five lines of the report are not ordinary findings: four closing ones and the totals. The
    // closing ones are not counted as errors themselves; what they stand for is, 100 + 50 + 50 + 3
    // = 203 findings on top of those printed.
    EXPECT_EQ(fim[4], "verificar: " + std::to_string(impressos + omitidos) + " erro(s), 0 aviso(s), " +
                          std::to_string(271 + postagens + desconhecidos + repetidos) + " linhas");
    // --json lists what the text prints, closing findings included, and the same totals.
    e = Roda("verificar '" + pasta + "/SPED.txt' --entrada '" + Exemplo + "/entrada' --json");
    size_t objetos = 0;
    for (size_t p = 0; (p = e.saida.find("{\"linha\": ", p)) != std::string::npos; ++p) ++objetos;
    // Counts the objects of the list: the findings printed one by one and the four closing ones,
    // which are objects like the others. The totals are not in the list, so there is nothing more
    // to take away, unlike in the lines of the text output.
    EXPECT_EQ(objetos, impressos + 4);
    EXPECT_NE(e.saida.find("\"erros\": " + std::to_string(impressos + omitidos) + ","), std::string::npos);
}

// A line longer than its record's fields allow is one finding and is not replayed; for
// J800, which has no maximum in layout 1, the limit is 30 MB.
TEST_F(Verificar, ALineLongerThanItsRecordAllowsIsOneFinding) {
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    // The line has 37 characters up to the history, then 100,000 and the two closing separators,
    // which makes the 100,039 bytes of the finding. It remains an I250 of the right shape, so its
    // length is the one thing wrong with it.
    linhas[94] = "|I250|1.01||5000,00|D|Cheque 000001||" + std::string(100000, 'x') + "||";
    const size_t j800 = 219;
    ASSERT_TRUE(linhas[j800].starts_with("|J800|"));
    // 30 << 20 is 31,457,280, the limit in bytes. The text alone is one byte above it, and with
    // "|J800|" and "|J800FIM|" the line has 31,457,296. The limit is on the line and not on the
    // field.
    linhas[j800] = "|J800|" + std::string((30 << 20) + 1, 'x') + "|J800FIM|";
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    // The third finding follows from the first: the posting on the oversized line is worth 5000,00
    // and is not added up, so the postings to its account come to 12000,00 where the balance says
    // 17000,00. It stands last because the comparison is made after the book has been read.
    EXPECT_EQ(e.saida,
              "linha 95 I250 -: erro: linha de 100039 bytes, mais longa que os campos do registro I250 permitem (2054 bytes) [REGRA_LINHA_LONGA_DEMAIS]\n"
              // The file's counts hold the two lines, whether the library wrote them or not.
              "linha 220 J800 -: erro: linha de 31457296 bytes, mais longa que 30 MB (31457280 bytes): a biblioteca não a reproduz [REGRA_LINHA_LONGA_DEMAIS]\n"
              "linha 72 I155 VL_DEB: erro: débitos de 17000,00; as partidas (I250) do período a esta conta somam 12000,00 [REGRA_VALIDACAO_VALOR_DEB]\n"
              "verificar: 3 erro(s), 0 aviso(s), 271 linhas\n");
}

// One damage, its findings only: the entry the library rejects takes its postings with it
// (-P), which are no findings of their own, and the book's counts, which hold every line of
// the file, are still right whatever the library wrote.
TEST_F(Verificar, ARejectedEntryGivesItsFindingsAndNoCascade) {
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    ASSERT_EQ(linhas[93], "|I200|3|03122008|5000,00|N|");
    // A decimal point in place of the comma. The rule on the format of amounts and the library's
    // replay both object, which gives two findings on the one line. The two postings under the
    // entry are mentioned in the second finding and have none of their own.
    linhas[93] = "|I200|3|03122008|5000.00|N|";
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_EQ(e.saida,
              "linha 94 I200 VL_LCTO: erro: valor \"5000.00\" fora do formato: algarismos e até duas casas decimais após a "
              "vírgula, sem sinal [REGRA_FORMATO_VALOR]\n"
              "linha 94 I200 -: erro: a biblioteca rejeita a linha: -V   Valor com ponto decimal (use vírgula): 5000.00 (e com "
              "ela 2 linha(s) abaixo dela, recusada(s) por ter o pai rejeitado)\n"
              "verificar: 2 erro(s), 0 aviso(s), 271 linhas\n");
}

// The entry numbers of a book too large for one sorted run (they go through the temporary
// file): each repeat is found at its line, in line order; an I200 of another shape, which
// the rules do not read, does not count as a first one. A book read through a pipe, which
// cannot be read twice, gives the same report.
TEST_F(Verificar, RepeatedEntryNumbersOfALargeBookAreFoundAtTheirLines) {
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    ASSERT_EQ(linhas[93], "|I200|3|03122008|5000,00|N|");
    // Sets the size of the test: the X numbers occur twice each, 400,000 entries in all. It has to
    // stay large enough for the numbers to be sorted in more than one run; with a small value, the
    // test would pass without using the temporary file.
    const size_t metade = 200000;
    // The first line repeats number 2 of the example, an early repeat before the long series. The
    // second has the number Y but too few fields, and must not be remembered as the first use of
    // Y, or the complete entry added after the loop would be reported as a repeat.
    std::vector<std::string> novas = {"|I200|2|03122008|0,00|N|", "|I200|Y|03122008|"};
    // The remainder makes the numbers run from X0 to X199999 and then once more in the same order,
    // so a number and its repeat are exactly 200,000 lines apart. With such a distance, the two
    // cannot be found by looking at neighbouring lines.
    for (size_t i = 0; i < 2 * metade; ++i) novas.push_back("|I200|X" + std::to_string(i % metade) + "|03122008|0,00|N|");
    novas.push_back("|I200|Y|03122008|0,00|N|");
    const size_t primeira = 96;  // the line of the first new one
    linhas.insert(linhas.begin() + primeira - 1, novas.begin(), novas.end());
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    std::vector<std::string> repetidos;
    for (const std::string& l : Divide(e.saida, '\n'))
        if (l.find("[REGRA_REGISTRO_DUPLICADO]") != std::string::npos) repetidos.push_back(l);
    // The thousand findings that are printed and the closing one. The repeats are 200,001: number
    // 2 and the 200,000 X numbers.
    ASSERT_EQ(repetidos.size(), 1001u);
    EXPECT_EQ(repetidos[0], "linha 96 I200 NUM_LCTO: erro: número de lançamento 2 repetido [REGRA_REGISTRO_DUPLICADO]");
    for (size_t k = 1; k < 1000; ++k)
        ASSERT_EQ(repetidos[k], "linha " + std::to_string(primeira + 2 + metade + k - 1) + " I200 NUM_LCTO: erro: número de lançamento X" +
                                    std::to_string(k - 1) + " repetido [REGRA_REGISTRO_DUPLICADO]");
    // 200,001 repeats less the 1,000 printed leave 199,001 for the closing finding.
    EXPECT_EQ(repetidos[1000], "linha - I200 -: erro: mais " + std::to_string(metade + 1 - 1000) +
                                   " achado(s) desta regra [REGRA_REGISTRO_DUPLICADO]");
    Execucao canal = teste::Executa("cat '" + pasta + "/SPED.txt' | '" + Programa + "' verificar /dev/stdin --entrada '" +
                                        Exemplo + "/entrada'",
                                    pasta);
    EXPECT_EQ(canal.codigo, e.codigo);
    // The reports can be compared whole because the text output does not name the file it was made
    // from. With `cat` in front, the exit code of the pipeline is that of its last command, the
    // program.
    EXPECT_EQ(canal.saida, e.saida);
}

// --regras: one rule a line, five fields separated by tabs; the rules verificar applies
// (erro or aviso), then those only the official program decides (fora), with their reason.
TEST_F(Verificar, TheRulesAreListedOneALine) {
    Execucao e = Roda("verificar --regras");
    EXPECT_EQ(e.codigo, 0);
    std::set<std::string> nomes, severidades;
    size_t fora = 0;
    // The last line break leaves an empty text after it, which is skipped. Every other line must
    // have five columns, and a failed assertion prints the line at fault.
    for (const std::string& l : Divide(e.saida, '\n')) {
        if (l.empty()) continue;
        auto c = Divide(l, '\t');
        ASSERT_EQ(c.size(), 5u) << l;
        EXPECT_TRUE(std::regex_match(c[0], std::regex("REGRA_[A-Z0-9_]+"))) << l;
        // The second column lists the layouts that a rule belongs to, and there are three possible
        // texts for it. A new layout, or the two written in another order, fails here.
        EXPECT_TRUE(c[1] == "1" || c[1] == "9" || c[1] == "1,9") << l;
        EXPECT_FALSE(c[3].empty() || c[4].empty()) << l;
        severidades.insert(c[2]);
        fora += c[2] == "fora";
        nomes.insert(c[0]);
    }
    // Compares the sets for equality, which says two things: no other severity occurs, and each of
    // the three occurs at least once.
    EXPECT_EQ(severidades, (std::set<std::string>{"erro", "aviso", "fora"}));
    EXPECT_GT(fora, 0u);
    // A sample of names, not the full list: rules that the damage tables exercise, some of layout
    // 9, and others that are only listed. A rule that is renamed is noticed here even when no
    // damage covers it.
    for (std::string nome : {"REGRA_CAMPO_OBRIGATORIO", "REGRA_VALORES_VALIDOS_INVALIDO", "REGRA_REGISTRO_DUPLICADO",
                             "REGRA_COD_CCUS_DUPLICADO", "REGRA_IGUAL_NOME_REG0000", "REGRA_IGUAL_CNPJ_REG0000",
                             "REGRA_DATA_INI_MAIOR", "REGRA_PERIODOS_COBREM_O_LIVRO", "REGRA_CONTA_MOVIMENTADA_SEM_SALDO",
                             "REGRA_OBRIGATORIA_DEMONSTRACAO", "REGRA_FIM_DE_LINHA_CRLF", "REGRA_CARACTERE_INDEFINIDO",
                             "REGRA_VALIDA_HASH_ARQUIVO", "REGRA_CCUS_NO_CENTRO_CUSTOS_N3", "REGRA_LCTO_4_FORMULA",
                             "REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO", "REGRA_VALIDA_TOT_AGLUTINACAO_J215",
                             "REGRA_SOMA_NIVEIS_DRE", "REGRA_VALIDA_ATIVO_PASSIVO_FIN", "REGRA_ASSINATURA_DIGITAL",
                             "REGRA_HASH_DO_LIVRO_SUBSTITUIDO", "REGRA_CADASTROS_DA_AUTORIDADE",
                             "REGRA_RAS_REG_I1510_OBRIGATORIO_INEXISTENTE"})
        EXPECT_TRUE(nomes.contains(nome)) << nome;
    // The list is about no particular book, so a file name beside the option is a mistake in the
    // command and gives the usage code.
    EXPECT_EQ(Roda("verificar --regras x.txt").codigo, 2);
}

TEST_F(Verificar, UsageAndFileErrorsExitTwo) {
    Execucao e = Verifica(pasta + "/nada.txt");
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erro, "ravelbook: não foi possível ler " + pasta + "/nada.txt\n");
    // A folder can be opened on some systems without an error and fails only when it is read. The
    // program must report it like a file that is not there, and must not take it for an empty
    // book, which would exit with 1.
    e = Verifica(pasta);
    EXPECT_EQ(e.codigo, 2);
    e = Roda("verificar '" + Esperado + "/SPED.txt' --entrada '" + pasta + "/nada'");
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erro, "ravelbook: a pasta de entrada não existe: " + pasta + "/nada\n");
    // In turn: no book, two books, an option of the other command, an unknown option, and `--json`
    // given to `gerar`. Nothing may appear on standard output, so that a caller who reads the
    // report from there does not take an error message for one.
    for (std::string argumentos : {"verificar --entrada x", "verificar a b --entrada x", "verificar a --saida b --entrada x",
                                   "verificar a --entrada x --xml", "gerar a --saida b --entrada c --json"}) {
        e = Roda(argumentos);
        EXPECT_EQ(e.codigo, 2) << argumentos;
        EXPECT_EQ(e.saida, "") << argumentos;
    }
}

// ---- the record table -------------------------------------------------------------------

// The program's table gives each record the parameter names of its declaration in
// ravelbook.h: the dates it converts are the parameters named DT_*.
TEST(TabelaDoPrograma, ParameterNamesAreThoseOfTheHeader) {
    const std::string cabecalho = Le(Raiz + "/include/ravelbook.h");
    std::map<std::string, std::vector<std::string>> declarados;
    // The code must be exactly four characters followed by the opening bracket. This keeps
    // `RegistroLinha` out, whose name goes on after four. The list of parameters is everything up
    // to the closing bracket, line breaks included, as long declarations take up several lines.
    std::regex declaracao(R"(RAVELBOOK_CALL Registro(\w{4})\(([^)]*)\))");
    std::regex parametro(R"(const char \*(\w+))");
    for (std::sregex_iterator d(cabecalho.begin(), cabecalho.end(), declaracao), fim; d != fim; ++d) {
        // Copied into a variable because the iterator below keeps references into the text it
        // searches. A temporary would be gone before the first step.
        std::string lista = (*d)[2];
        // The entry is created here even when the function has no parameters, as with the records
        // that the library computes. Without that, those records would be missing from the 44
        // counted below.
        auto& nomes = declarados[(*d)[1]];
        for (std::sregex_iterator p(lista.begin(), lista.end(), parametro); p != fim; ++p)
            nomes.push_back((*p)[1]);
    }
    ASSERT_EQ(declarados.size(), 44u);
    for (const cli::Registro& r : cli::Registros()) {
        std::vector<std::string> nomes(r.parametros.begin(), r.parametros.end());
        // For a code that the header does not declare, the lookup gives an empty list, so a record
        // of the table with parameters fails the comparison. The order counts too: the program
        // passes the fields of a line by position.
        EXPECT_EQ(nomes, declarados[std::string(r.codigo)]) << r.codigo;
    }
}

// The hierarchy that verificar restates covers every record of the table in its order, and
// each parent stands before its children.
TEST(TabelaDoPrograma, TheHierarchyCoversTheTableInItsOrder) {
    auto tabela = cli::Registros();
    auto hierarquia = cli::Hierarquia();
    // Fatal on failure, because the loop uses one index for both lists and would read past the end
    // of the shorter one.
    ASSERT_EQ(hierarquia.size(), tabela.size());
    for (size_t i = 0; i < tabela.size(); ++i) {
        EXPECT_EQ(hierarquia[i].codigo, tabela[i].codigo);
        if (hierarquia[i].pai.empty()) continue;
        // Searches only the part of the list before the record itself. A parent that comes later
        // is not found there, and the end of that part is returned, which is what the check below
        // takes for a failure. A record with an empty parent stands at the top and was passed
        // over.
        auto pai = std::find_if(hierarquia.begin(), hierarquia.begin() + static_cast<std::ptrdiff_t>(i),
                                [&](const cli::Filiacao& f) { return f.codigo == hierarquia[i].pai; });
        EXPECT_NE(pai, hierarquia.begin() + static_cast<std::ptrdiff_t>(i)) << hierarquia[i].codigo;
    }
    // The first and the last record of a book belong to no other record, and an empty text says
    // so. They are asked for through `PaiDe`, which the loop over the list does not use.
    EXPECT_TRUE(cli::PaiDe("0000").empty());
    EXPECT_TRUE(cli::PaiDe("9999").empty());
}

}  // namespace

// ---- verificar, layout 9 -------------------------------------------------------------------

namespace {

// The layout-9 example as the library writes it: the script's lines sent through
// RegistroLinha ("*" in QTD_LIN, like an empty count, filled in by the library); or the
// example made a consolidated book (livro9::Consolidado) or one with a functional currency
// (livro9::ComMoedaFuncional).
enum class Variante {
    Exemplo,
    Consolidado,
    MoedaFuncional,
    Auxiliar,
    AuxiliarEmMoedaFuncional,
    Substituto,
    Resumido,
    Balancetes,
    BalancetesEmMoedaFuncional
};
// Calls the library in the test's own process, without going through `gerar`, and returns the
// lines of the finished book. The calls have to come in this order: the start with its folders,
// the lines, the end, and only then the reading of the file.
std::vector<std::string> LivroNove(const std::string& pasta, Variante v = Variante::Exemplo) {
    // The same subfolder serves for every call, so a second book in one test takes the place of
    // the first. Nothing is lost, as the lines are returned and the callers write them to a file
    // of their own.
    std::string saida = pasta + "/nove";
    fs::create_directories(saida);
    EXPECT_EQ(Inicia_SPED(saida.c_str(), (Exemplo + "/leiaute9/entrada").c_str()), 0);
    // The changes below work on the script's lines and not on a written book. The library computes
    // the counts afterwards, so each variant comes out with counts that fit its own number of
    // lines.
    auto linhas = livro9::LinhasDoRoteiro(Le(Exemplo + "/leiaute9/roteiro.txt"));
    if (v == Variante::Consolidado) linhas = livro9::Consolidado(linhas);
    if (v == Variante::MoedaFuncional) linhas = livro9::ComMoedaFuncional(linhas);
    if (v == Variante::Auxiliar) linhas = livro9::Auxiliar(linhas);
    if (v == Variante::Substituto) linhas = livro9::Substituto(linhas);
    if (v == Variante::Resumido) linhas = livro9::Resumido(linhas);
    if (v == Variante::Balancetes) linhas = livro9::Balancetes(linhas);
    // The order of the two steps matters: the book is first given its daily balances, and the
    // functional currency is then added to the result. The other way round, the new I310 lines
    // would lack the amounts in that currency.
    if (v == Variante::BalancetesEmMoedaFuncional) linhas = livro9::ComMoedaFuncional(livro9::Balancetes(linhas));
    if (v == Variante::AuxiliarEmMoedaFuncional) linhas = livro9::ComMoedaFuncional(livro9::Auxiliar(linhas));
    // A rejected line is reported at once, with its text. The base book must be faultless, or the
    // damage tests built on it would report findings that no damage explains.
    for (const std::string& l : linhas) EXPECT_EQ(RegistroLinha(l.c_str()), 0) << l;
    Finaliza_SPED();
    return LinhasCRLF(Le(saida + "/SPED.txt"));
}

}  // namespace

TEST_F(Verificar, TheLayoutNineExampleHasNoFinding) {
    // The variants take turns in one folder. `AuxiliarEmMoedaFuncional` is not among them; it is
    // used as the starting point of a damage in the test of the auxiliary journal.
    for (Variante v : {Variante::Exemplo, Variante::Consolidado, Variante::MoedaFuncional, Variante::Auxiliar, Variante::Substituto,
                       Variante::Resumido, Variante::Balancetes, Variante::BalancetesEmMoedaFuncional}) {
        auto linhas = LivroNove(pasta, v);
        // Keeps the test from passing on a stump: a book that had lost most of its lines could not
        // be called the example without findings. Being fatal, it ends the whole test and not just
        // this variant.
        ASSERT_GT(linhas.size(), 400u);
        Escreve(pasta + "/SPED9.txt", JuntaCRLF(linhas));
        Execucao e = Roda("verificar '" + pasta + "/SPED9.txt' --entrada '" + Exemplo + "/leiaute9/entrada'");
        EXPECT_EQ(e.codigo, 0) << e.saida;
        EXPECT_EQ(e.saida, "verificar: 0 erro(s), 0 aviso(s), " + std::to_string(linhas.size()) + " linhas\n");
    }
}

namespace {

// One edit of a copy of the layout-9 example: the first line starting with `linha` gets `de`
// replaced by `para`; with `de` empty, the line is removed (`para` empty) or doubled
// (`para` "2").
struct Edicao {
    // `de` is looked for within the chosen line and its first occurrence is replaced, so it has to
    // bring enough of its surroundings along when the same amount stands in several fields.
    std::string linha, de, para;
};

// Applies the edit; the number of the line it changed (the copy's, when doubled).
size_t Edita(std::vector<std::string>& linhas, const Edicao& d) {
    auto i = std::find_if(linhas.begin(), linhas.end(), [&](const std::string& l) { return l.starts_with(d.linha); });
    EXPECT_NE(i, linhas.end()) << d.linha;
    // The function returns a value, so the fatal assertions of GoogleTest cannot be used in it.
    // The failure is recorded above, and returning 0, which is no line number, keeps the code
    // below from using an iterator at the end.
    if (i == linhas.end()) return 0;
    size_t numero = static_cast<size_t>(i - linhas.begin()) + 1;
    if (d.de.empty()) {
        // The number returned for a removed line is the one it had. The line after it now has that
        // number, which `ConfereDanos` uses to take away further lines below.
        if (d.para.empty()) linhas.erase(i);
        else linhas.insert(i + 1, *i), ++numero;
        return numero;
    }
    size_t p = i->find(d.de);
    EXPECT_NE(p, std::string::npos) << *i;
    // For the edit that turns "|0990|" into "|0990|1", the line "|0990|10|" becomes "|0990|110|",
    // which is the 110 that its finding quotes. When `de` is missing, the line is left as it is
    // and the failure is already on record.
    if (p != std::string::npos) i->replace(p, d.de.size(), d.para);
    return numero;
}

// The counts of a book of `total` lines with `n9900` lines 9900 (the example's: 563 and 37),
// for a damage that adds or removes a line and is to give only its own finding.
// `de` and `de9900`: those of the book damaged (the consolidated example's: 592 and 46).
std::vector<Edicao> Recontado(int total, int n9900, int de = 563, int de9900 = 37) {
    // The counts are replaced together with their separators, so that "|563|" is matched as a
    // whole field and not as digits within a longer number.
    const std::string t = std::to_string(total), d = "|" + std::to_string(de) + "|";
    // Block 9 has three lines besides the 9900 ones, hence the 3 added for 9990: 37 of them make
    // 40. `Recontado(562, 36)`, for one 9900 line removed, puts 562 in both terms and in 9999, 36
    // in the count of the 9900 lines and 39 in 9990. Counts of other blocks and records are left
    // to the caller.
    return {{"|I030|", d, "|" + t + "|"},
            {"|J900|", d, "|" + t + "|"},
            {"|9900|9900|", "|" + std::to_string(de9900) + "|", "|" + std::to_string(n9900) + "|"},
            {"|9990|", "|" + std::to_string(de9900 + 3) + "|", "|" + std::to_string(n9900 + 3) + "|"},
            {"|9999|", d, "|" + t + "|"}};
}

// The edits one after the other.
std::vector<Edicao> Mais(std::vector<Edicao> a, const std::vector<Edicao>& b) {
    // `a` is a copy, so the list passed in is not changed and can be used for several cases. The
    // order is kept, since an edit can depend on what an earlier one has left.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A damage of a copy of a good book and the findings it gives: `achado` holds them one a
// line, each without its "linha N " (N: the damaged line, or `onde` when set) unless it names
// its own line. An edit may add lines (a "\r\n" in `para`).
struct DanoNove {
    Edicao dano;
    std::string achado;
    // These are applied after the damage and look for their lines in the book as it then is. Their
    // purpose is to keep counts and the like right, so that the report holds what the damage
    // itself causes.
    std::vector<Edicao> ajustes = {};  // edits that keep the rest of the book true
    // Set to "-" for findings about the whole book, which have no line. It applies to each finding
    // of the case that does not begin with "linha ".
    std::string onde = {};
    // For a record that is removed with its children. The I150 of December goes with its 17
    // balances, 18 lines in all, and the book of 563 lines is left with 545.
    size_t abaixo = 0;  // a line removed takes this many lines after it with it
};

// Runs one copy of the good book for each case and compares the complete report, so a finding too
// many fails as much as one that is missing. The expected totals are worked out from the case's
// own list and need not be written in the tables.
void ConfereDanos(const std::string& pasta, const std::vector<std::string>& bom, const std::vector<DanoNove>& casos) {
    for (const DanoNove& c : casos) {
        auto linhas = bom;
        size_t numero = Edita(linhas, c.dano);
        // The first line was removed by `Edita`, so its place is now taken by the line that
        // followed it. Taking away `abaixo` lines from that same place removes the children
        // without moving the index.
        if (c.abaixo) linhas.erase(linhas.begin() + static_cast<std::ptrdiff_t>(numero - 1),
                                   linhas.begin() + static_cast<std::ptrdiff_t>(numero - 1 + c.abaixo));
        for (const Edicao& a : c.ajustes) Edita(linhas, a);
        const std::string texto = JuntaCRLF(linhas);
        // Every line end counts, a bare LF's too, as verificar reads the book.
        const size_t total = static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n'));
        Escreve(pasta + "/d.txt", texto);
        // This is a free function and cannot use the fixture's `Roda`, so it builds the command
        // itself and is given the test's folder.
        Execucao e = teste::Executa("'" + Programa + "' verificar '" + pasta + "/d.txt' --entrada '" + Exemplo + "/leiaute9/entrada'", pasta);
        std::string esperado;
        size_t erros = 0, avisos = 0;
        for (const std::string& a : Divide(c.achado, '\n')) {
            // The conditional yields one of the two counters itself and not a copy, so the
            // increment changes it. What is not marked as a warning counts as an error, including
            // the lines that the library rejects.
            ++(a.find(": aviso: ") != std::string::npos ? avisos : erros);
            esperado += (a.starts_with("linha ") ? "" : "linha " + (c.onde.empty() ? std::to_string(numero) : c.onde) + " ") + a + "\n";
        }
        // The rule for the exit code, stated once for all cases: 1 as soon as there is an error,
        // and 0 when there are warnings only. Here the good book is an existing file in order, so
        // 2 is not expected.
        EXPECT_EQ(e.codigo, erros ? 1 : 0) << c.dano.para;
        EXPECT_EQ(e.saida, esperado + "verificar: " + std::to_string(erros) + " erro(s), " + std::to_string(avisos) +
                               " aviso(s), " + std::to_string(total) + " linhas\n");
    }
}

}  // namespace

// Each damage of a copy of the layout-9 example gives exactly its findings.
TEST_F(Verificar, LayoutNineDamagesGiveTheirOneFinding) {
    ConfereDanos(pasta, LivroNove(pasta), {
        {{"|0990|", "|0990|", "|0990|1"}, "0990 QTD_LIN_0: erro: QTD_LIN_0 110; o bloco 0 tem 10 linha(s) [REGRA_QTD_LIN_BLOCO0]"},
        {{"|I990|", "|I990|", "|I990|1"}, "I990 QTD_LIN_I: erro: QTD_LIN_I 1471; o bloco I tem 471 linha(s) [REGRA_QTD_LIN_BLOCOI]"},
        {{"|J990|", "|J990|", "|J990|1"}, "J990 QTD_LIN_J: erro: QTD_LIN_J 140; o bloco J tem 40 linha(s) [REGRA_QTD_LIN_BLOCOJ]"},
        {{"|K990|", "|K990|", "|K990|1"}, "K990 QTD_LIN_K: erro: QTD_LIN_K 12; o bloco K tem 2 linha(s) [REGRA_QTD_LIN_BLOCOK]"},
        {{"|9990|", "|40|", "|41|"}, "9990 QTD_LIN_9: erro: QTD_LIN_9 41; o bloco 9 tem 40 linha(s) [REGRA_QTD_LIN_BLOCO9]"},
        {{"|9999|", "|563|", "|564|"}, "9999 QTD_LIN: erro: QTD_LIN 564; o arquivo tem 563 linha(s) [REGRA_QTD_LIN_ARQUIVO]"},
        {{"|I030|", "|563|", "|562|"}, "I030 QTD_LIN: erro: QTD_LIN 562; o arquivo tem 563 linha(s) [REGRA_IGUAL_QTD_LIN_REG9999]"},
        {{"|J900|", "|563|", "|562|"}, "J900 QTD_LIN: erro: QTD_LIN 562; o arquivo tem 563 linha(s) [REGRA_IGUAL_QTD_LIN_REG9999]"},
        {{"|9900|I250|", "|9900|I250|", "|9900|I250|1"},
         "9900 QTD_REG_BLC: erro: QTD_REG_BLC do registro I250 1142; o arquivo tem 142 linha(s) dele [REGRA_QTD_REG_BLC]"},
        {{"|9900|I250|", "", ""}, "9900 REG_BLC: erro: o registro I250 não tem linha 9900 [REGRA_QTD_REG_BLC_OBRIGATORIO]",
         Recontado(562, 36), "-"},
        {{"|9900|I250|", "", "2"},
         "9900 REG_BLC: erro: segunda linha 9900 do registro I250 (a primeira na linha 542) [REGRA_REG_BLC_DUPLICIDADE]",
         Recontado(564, 38)},
        {{"|I155|1.1.1.01|", "|D|52000,00|", "|D|52000,01|"},
         "I155 -: erro: a biblioteca rejeita a linha: VL_SLD_FIN: o saldo final não é o inicial mais os débitos menos os "
         "créditos, com seus indicadores D e C [REGRA_VALIDACAO_SALDO_FINAL]\n"
         "linha 94 I150 DT_INI: erro: os débitos (I155) do período somam 177700,01 e os créditos 177700,00 "
         "[REGRA_VALIDACAO_DEB_DIF_CRED]\n"
         "I155 VL_DEB: erro: débitos de 52000,01; as partidas (I250) do período a esta conta somam 52000,00 "
         "[REGRA_VALIDACAO_VALOR_DEB]"},
        // The balance carried from January into February.
        {{"|I155|1.1.2.01||12000,00|D|18000,00|", "|12000,00|", "|12000,01|"},
         "I155 -: erro: a biblioteca rejeita a linha: VL_SLD_INI: o saldo inicial não é o final do período anterior "
         "(I155 VL_SLD_FIN e IND_DC_FIN) [REGRA_VALIDACAO_SALDO_INI_DIF_FIN]\n"
         "I155 -: erro: a biblioteca rejeita a linha: VL_SLD_FIN: o saldo final não é o inicial mais os débitos menos os "
         "créditos, com seus indicadores D e C [REGRA_VALIDACAO_SALDO_FINAL]\n"
         "linha 110 I150 DT_INI: erro: os saldos iniciais (I155) do período somam 0,01 D, não zero "
         "[REGRA_VALIDACAO_SOMA_SALDO_INICIAL]"},
        // The amount of an entry is both its debits' sum and its credits'.
        {{"|I200|1|06012026|", "16500,00", "16500,01"},
         "I200 VL_LCTO: erro: valor do lançamento 16500,01; as partidas a débito somam 16500,00 "
         "[REGRA_VALIDACAO_VL_LCTO_DEB]\n"
         "I200 VL_LCTO: erro: valor do lançamento 16500,01; as partidas a crédito somam 16500,00 "
         "[REGRA_VALIDACAO_VL_LCTO_CRED]"},
        {{"|I200|3|", "|I200|3|", "|I200|1|"},
         "I200 NUM_LCTO: erro: número de lançamento 1 repetido [REGRA_REGISTRO_DUPLICADO]"},
        {{"|I355|4.2.01|", "334200,00", "334200,01"},
         "I355 VL_CTA: erro: saldo antes do encerramento 334200,01 D; os lançamentos de encerramento da conta em 4.2.01 "
         "somam 334200,00 C [REGRA_VALIDACAO_SALDO_CONTA]"},
        // A statement line against the accounts its I052 lines aggregate: the balance sheet at
        // their final balances, the income statement before the closing (here the two cost
        // centres of the rent account); and the total above each line, which no longer adds up.
        {{"|J100|1.1.1|", "128500,00", "128500,01"},
         "J100 VL_CTA_FIN: erro: a linha 1.1.1 vale 128500,01 D e os saldos finais das contas aglutinadas nela (I052) "
         "somam 128500,00 D [REGRA_VALIDA_BALANCO_SALDO_FIN]\n"
         "linha 485 J100 VL_CTA_FIN: erro: a linha 1.1 vale 190100,00 D no fim e as linhas abaixo dela somam 190100,01 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN]\n"
         "linha - J100 VL_CTA_FIN: erro: no fim das demonstrações da linha 483, as linhas de detalhe do ativo somam "
         "214100,01 D e as do passivo e patrimônio líquido 214100,00 C [REGRA_BALANCO_SALDO_FIN]"},
        {{"|J150|4|", "|120000,00|D|D|", "|120000,01|D|D|"},
         "J150 VL_CTA_FIN: erro: a linha 3.2.1 vale 120000,01 D e os saldos antes do encerramento das contas aglutinadas "
         "nela (I052) somam 120000,00 D [REGRA_VALIDA_SALDO_COM_DRE]\n"
         "linha 505 J150 VL_CTA_FIN: erro: a linha 3.2 vale 208500,00 D e as linhas abaixo dela somam 208500,01 D "
         "[REGRA_SOMA_NIVEIS_DRE]"},
        {{"|J930|Ot", "|900|", "|205|"},
         "J930 COD_ASSIN: erro: nenhum signatário é o contador (COD_ASSIN 900) [REGRA_OBRIGATORIO_ASSIN_CONTADOR]", {}, "-"},
        {{"|J930|Helena", "|S|", "|N|"},
         "J930 IND_RESP_LEGAL: erro: nenhum signatário é o responsável legal (IND_RESP_LEGAL S) "
         "[REGRA_OBRIGATORIO_UM_RESP_LEGAL]",
         {}, "-"},
        // A rejected account takes its I051 and I052 with it, and the balances, postings and
        // statement line that use its code (12 I155, 33 I250, the J100 of its I052's COD_AGL)
        // are not findings of their own: its finding counts them.
        {{"|I050|01012026|01|A|4|1.1.1.01|", "|01|A|4|1.1.1.01", "|99|A|4|1.1.1.01"},
         "I050 -: erro: a biblioteca rejeita a linha: COD_NAT: valor fora dos valores válidos (01,02,03,04,05,09) "
         "[REGRA_TABELA_NATUREZA]\n"
         "I050 -: erro: a biblioteca rejeita a linha: COD_NAT: natureza diferente da da conta superior (01) "
         "(e com ela 2 linha(s) abaixo dela, recusada(s) por ter o pai rejeitado, e 46 linha(s) recusada(s) por usar "
         "um código que a rejeição deixou sem definição) [REGRA_NATUREZA_CONTA]"},
        // A rejected I010 takes the book's block I with it; the closing term, which has no
        // opening term left to match, is no finding of its own.
        {{"|I010|", "|9.00|", "|1.00|"},
         "I010 -: erro: a biblioteca rejeita a linha: COD_VER_LC: valor fora dos valores válidos (9.00) (e com ela 468 "
         "linha(s) abaixo dela, recusada(s) por ter o pai rejeitado, e 18 linha(s) recusada(s) por usar um código que a "
         "rejeição deixou sem definição) [REGRA_VERSAO_LC]"},
        // A line ended by a bare LF is still read as a line, and its record counted.
        {{"|I075|03|", "|I075|03|", "|I075|99|Outro|\n|I075|03|"}, "I075 -: erro: linha terminada por LF sem CR [REGRA_FIM_DE_LINHA_CRLF]",
         Mais(Recontado(564, 37), {{"|9900|I075|", "|7|", "|8|"}, {"|I990|", "|471|", "|472|"}})},
        // The cost centre of an I052 comes later, in I100.
        {{"|I052||1.1.1|", "|I052||", "|I052|9|"}, "I052 COD_CCUS: erro: centro de custos 9 sem I100 [REGRA_CCUS_NO_CENTRO_CUSTOS_N3]"},
        // A balance of an account without postings in January, and nothing transferred to it.
        {{"|I155|4.2.02|1|0,00|D|4500,00|", "|I155|4.2.02|1|", "|I155|4.2.04||0,00|D|0,00|0,00|0,00|D|\r\n|I155|4.2.02|1|"},
         "I155 VL_SLD_INI: aviso: saldo inicial, débitos, créditos e saldo final todos zero, sem I157 "
         "[REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO]",
         Mais(Recontado(564, 37), {{"|9900|I155|", "|172|", "|173|"}, {"|I990|", "|471|", "|472|"}})},
        // Balances transferred from another chart (I157): in the book's first month, adding up
        // to the initial balance.
        {{"|I155|1.1.1.01|", "|75500,00|D|", "|75500,00|D|\r\n|I157|1.1.1.01||48000,01|D|"},
         "I155 VL_SLD_INI: erro: saldo inicial 48000,00 D; os saldos transferidos (I157) abaixo dele somam 48000,01 D "
         "[REGRA_VALIDA_SLD_INI_SOMA_SLD_INI_I157]",
         Mais(Recontado(565, 38), {{"|9900|I155|", "|9900|I155|", "|9900|I157|1|\r\n|9900|I155|"}, {"|I990|", "|471|", "|472|"}})},
        {{"|I155|1.1.1.01||75500,00|D|", "|39000,00|D|", "|39000,00|D|\r\n|I157|1.1.1.01||75500,00|D|"},
         "linha 112 I157 -: erro: a biblioteca rejeita a linha: I157: só no período de saldos que começa com o livro (I150 "
         "DT_INI igual ao DT_INI do 0000) [REGRA_EXISTE_I157_PERIODO_POSTERIOR]\n"
         "linha 110 I150 DT_INI: erro: o período traz I157 e não começa no mês do início do livro (0000 DT_INI 01012026) "
         "[REGRA_VALIDA_MES_I157]",
         Mais(Recontado(565, 38), {{"|9900|I155|", "|9900|I155|", "|9900|I157|1|\r\n|9900|I155|"}, {"|I990|", "|471|", "|472|"}})},
        // The credit of the first entry in two postings: three debits and two credits.
        {{"|I250|1.1.1.01||16500,00|C||03|", "|16500,00|C||03|Aluguel e folha de janeiro||",
          "|10000,00|C||03|Aluguel e folha de janeiro||\r\n|I250|1.1.1.01||6500,00|C||03|Aluguel e folha de janeiro||"},
         "linha 278 I200 IND_LCTO: aviso: lançamento normal com 3 partidas a débito e 2 a crédito [REGRA_LCTO_4_FORMULA]",
         Mais(Recontado(564, 37), {{"|9900|I250|", "|142|", "|143|"}, {"|I990|", "|471|", "|472|"}})},
        // The closing entry made a normal one: the I350 has no closing, and its I355 and the
        // income statement, which rest on it, give no finding of their own.
        {{"|I200|52|", "|E|", "|N|"},
         "linha 474 I350 DT_RES: erro: nenhum lançamento de encerramento (I200 IND_LCTO E) na data de apuração 31122026 "
         "[REGRA_REGISTRO_OBRIGATORIO_I350]"},
        {{"|I350|", "31122026", "30122026"},
         "I350 DT_RES: erro: nenhum lançamento de encerramento (I200 IND_LCTO E) na data de apuração 30122026 "
         "[REGRA_REGISTRO_OBRIGATORIO_I350]\n"
         "linha 483 J005 DT_FIN: erro: demonstrações com J100 e J210 sem I350 na sua data final [REGRA_ENC_OBRIGATORIO]\n"
         "linha - I350 DT_RES: erro: o exercício termina em 31122026 (I030 DT_EX_SOCIAL) e nenhum I350 apura o resultado "
         "nessa data [REGRA_ENCERRAMENTO_EXERCICIO]"},
        {{"|I030|", "|31122026|", "|30112026|"},
         "I350 DT_RES: erro: o exercício termina em 30112026 (I030 DT_EX_SOCIAL) e nenhum I350 apura o resultado nessa data "
         "[REGRA_ENCERRAMENTO_EXERCICIO]\n"
         "J005 DT_FIN: erro: o exercício termina em 30112026 (I030 DT_EX_SOCIAL) e nenhum J005 termina nessa data "
         "[REGRA_REGISTRO_OBRIGATORIO_J005_FIM_EXERCICIO]",
         {}, "-"},
        // A result account left with a balance: the period's sums, the ledger and the income
        // statement's line before the closing all see it.
        {{"|I155|4.2.04|", "|4000,00|4000,00|0,00|D|", "|4000,00|3999,99|0,01|D|"},
         "linha 480 I355 COD_CTA: erro: a conta 4.2.04 tem saldo final 0,01 D (I155) no período da apuração; o "
         "encerramento a zera [REGRA_VALIDACAO_CONTA_RESULTADO]\n"
         "linha 508 J150 VL_CTA_FIN: erro: a linha 3.2.3 vale 4000,00 D e os saldos antes do encerramento das contas "
         "aglutinadas nela (I052) somam 4000,01 D [REGRA_VALIDA_SALDO_COM_DRE]\n"
         "linha 260 I150 DT_FIN: erro: os saldos finais (I155) do período somam 0,01 D, não zero [REGRA_VALIDACAO_SOMA_SALDO_FINAL]\n"
         "linha 260 I150 DT_INI: erro: os débitos (I155) do período somam 713500,00 e os créditos 713499,99 "
         "[REGRA_VALIDACAO_DEB_DIF_CRED]\n"
         "I155 VL_CRED: erro: créditos de 3999,99; as partidas (I250) do período a esta conta somam 4000,00 "
         "[REGRA_VALIDACAO_VALOR_CRED]"},
        // The statements' own sums: a total against the lines under it (and so its own total),
        // the two level-1 lines, the detail lines of each group.
        {{"|J100|1.1|", "|190100,00|", "|190100,01|"},
         "linha 484 J100 VL_CTA_FIN: erro: a linha 1 vale 214100,00 D no fim e as linhas abaixo dela somam 214100,01 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN]\n"
         "J100 VL_CTA_FIN: erro: a linha 1.1 vale 190100,01 D no fim e as linhas abaixo dela somam 190100,00 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN]"},
        {{"|J100|2|", "|214100,00|C|", "|214100,01|C|"},
         "J100 VL_CTA_FIN: erro: a linha 2 vale 214100,01 C no fim e as linhas abaixo dela somam 214100,00 C "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN]\n"
         "J100 VL_CTA_FIN: erro: no fim, o ativo (nível 1) vale 214100,00 D e o passivo e patrimônio líquido (nível 1) "
         "214100,01 C [REGRA_VALIDA_ATIVO_PASSIVO_FIN]"},
        {{"|J100|2|", "|173000,00|C|", "|173000,01|C|"},
         "J100 VL_CTA_INI: erro: a linha 2 vale 173000,01 C no início e as linhas abaixo dela somam 173000,00 C "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_INI]\n"
         "J100 VL_CTA_INI: erro: no início, o ativo (nível 1) vale 173000,00 D e o passivo e patrimônio líquido (nível 1) "
         "173000,01 C [REGRA_VALIDA_ATIVO_PASSIVO_INI]"},
        {{"|J100|1.1.1|", "|48000,00|", "|48000,01|"},
         "J100 VL_CTA_INI: aviso: a linha 1.1.1 vale 48000,01 D e os saldos iniciais das contas aglutinadas nela (I052) "
         "somam 48000,00 D [REGRA_VALIDA_BALANCO_SALDO_INI]\n"
         "linha 485 J100 VL_CTA_INI: erro: a linha 1.1 vale 145000,00 D no início e as linhas abaixo dela somam 145000,01 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_INI]\n"
         "linha - J100 VL_CTA_INI: erro: no início das demonstrações da linha 483, as linhas de detalhe do ativo somam "
         "173000,01 D e as do passivo e patrimônio líquido 173000,00 C [REGRA_BALANCO_SALDO_INI]"},
        {{"|J100|1.1.2|", "|11000,00|", "|11000,01|"},
         "J100 VL_CTA_FIN: erro: a linha 1.1.2 vale 11000,01 D e os saldos finais das contas aglutinadas nela (I052) somam "
         "11000,00 D [REGRA_VALIDA_BALANCO_SALDO_FIN]\n"
         "linha 485 J100 VL_CTA_FIN: erro: a linha 1.1 vale 190100,00 D no fim e as linhas abaixo dela somam 190100,01 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN]\n"
         "linha - J100 VL_CTA_FIN: erro: no fim das demonstrações da linha 483, as linhas de detalhe do ativo somam "
         "214100,01 D e as do passivo e patrimônio líquido 214100,00 C [REGRA_BALANCO_SALDO_FIN]"},
        {{"|J150|3|3.1|", "|222800,00|", "|222800,01|"},
         "linha 501 J150 VL_CTA_FIN: erro: a linha 3 vale 14300,00 C e as linhas abaixo dela somam 14300,01 C "
         "[REGRA_SOMA_NIVEIS_DRE]\n"
         "J150 VL_CTA_FIN: erro: a linha 3.1 vale 222800,01 C e as linhas abaixo dela somam 222800,00 C [REGRA_SOMA_NIVEIS_DRE]"},
        // Statements without their income statement.
        {{"|J150|", "", ""},
         "linha 483 J005 -: erro: demonstrações sem DRE (J150) [REGRA_OBRIGATORIA_DEMONSTRACAO]",
         Mais(Recontado(554, 36), {{"|J150|", "", ""}, {"|J150|", "", ""}, {"|J150|", "", ""}, {"|J150|", "", ""},
                                   {"|J150|", "", ""}, {"|J150|", "", ""}, {"|J150|", "", ""}, {"|9900|J150|", "", ""}, {"|J990|", "|40|", "|32|"}})},
        // The statement of changes in equity: against the ledger at the statements' start and
        // end, and each line's facts (J215).
        {{"|J210|1|2.3.1|", "|80000,00|", "|80000,01|"},
         "J210 VL_CTA_FIN: erro: a linha 2.3.1 vale 80000,01 C e os saldos finais das contas aglutinadas nela (I052) somam "
         "80000,00 C [REGRA_VALIDA_DMPL_COM_SALDO_FIN]\n"
         "J210 VL_CTA_FIN: erro: saldo inicial 60000,00 C mais os fatos contábeis (J215) 20000,00 C dão 80000,00 C; o saldo "
         "final é 80000,01 C [REGRA_VALIDA_TOT_AGLUTINACAO_J215]"},
        {{"|J210|1|2.3.1|", "|60000,00|", "|60000,01|"},
         "J210 VL_CTA_INI: aviso: a linha 2.3.1 vale 60000,01 C e os saldos iniciais das contas aglutinadas nela (I052) "
         "somam 60000,00 C [REGRA_VALIDA_DMPL_COM_SALDO_INI]\n"
         "J210 VL_CTA_FIN: erro: saldo inicial 60000,01 C mais os fatos contábeis (J215) 20000,00 C dão 80000,01 C; o saldo "
         "final é 80000,00 C [REGRA_VALIDA_TOT_AGLUTINACAO_J215]"},
        {{"|J215|01|", "|20000,00|", "|20000,01|"},
         "linha 509 J210 VL_CTA_FIN: erro: saldo inicial 60000,00 C mais os fatos contábeis (J215) 20000,01 C dão 80000,01 "
         "C; o saldo final é 80000,00 C [REGRA_VALIDA_TOT_AGLUTINACAO_J215]"},
        // The shape of the statements: the level-1 lines of the balance sheet, a total above
        // each line, at a lower level; the detail lines of the income statement.
        {{"|J100|2|T|1||P|", "|T|1||P|", "|T|2|1|P|"},
         "linha 484 J100 VL_CTA_INI: erro: a linha 1 vale 173000,00 D no início e as linhas abaixo dela somam 0,00 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_INI]\n"
         "linha 484 J100 VL_CTA_FIN: erro: a linha 1 vale 214100,00 D no fim e as linhas abaixo dela somam 0,00 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN]\n"
         "linha 492 J100 NIVEL_AGL: erro: linha de nível 2 sob a linha 2, de nível 2 [REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha 495 J100 NIVEL_AGL: erro: linha de nível 2 sob a linha 2, de nível 2 [REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha 497 J100 NIVEL_AGL: erro: linha de nível 2 sob a linha 2, de nível 2 [REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha - J100 NIVEL_AGL: erro: balanço sem linha de nível 1 do passivo e patrimônio líquido (P) nas demonstrações da "
         "linha 483 [REGRA_EXISTEM_2_NIVEIS_1]\n"
         "linha - J100 NIVEL_AGL: erro: balanço com 1 linha(s) de nível 1 nas demonstrações da linha 483 "
         "[REGRA_EXISTEM_MAIS_DE_2_NIVEIS_1]"},
        {{"|J100|1|T|1|", "|T|1|", "|D|1|"},
         "J100 IND_COD_AGL: erro: linha 1 de nível 1 que não é totalizadora (T) [REGRA_VALIDA_NIVEL_AGL]\n"
         "J100 -: erro: a biblioteca rejeita a linha: COD_AGL: código de aglutinação ausente dos registros I052 "
         "[REGRA_OBRIGATORIO_I052]\n"
         "linha 485 J100 COD_AGL_SUP: erro: código superior 1 de uma linha que não é totalizadora (T) "
         "[REGRA_CODIGO_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha 489 J100 COD_AGL_SUP: erro: código superior 1 de uma linha que não é totalizadora (T) "
         "[REGRA_CODIGO_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha - J100 VL_CTA_INI: erro: no início das demonstrações da linha 483, as linhas de detalhe do ativo somam "
         "346000,00 D e as do passivo e patrimônio líquido 173000,00 C [REGRA_BALANCO_SALDO_INI]\n"
         "linha - J100 VL_CTA_FIN: erro: no fim das demonstrações da linha 483, as linhas de detalhe do ativo somam "
         "428200,00 D e as do passivo e patrimônio líquido 214100,00 C [REGRA_BALANCO_SALDO_FIN]"},
        {{"|J100|1.1.2|", "|D|3|1.1|", "|D|2|1.1|"},
         "J100 NIVEL_AGL: erro: linha de nível 2 sob a linha 1.1, de nível 2 [REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO]"},
        {{"|J150|8|3|", "|T|1||", "|T|2|3.9|"},
         "J150 COD_AGL_SUP: erro: código superior 3.9 ausente da demonstração [REGRA_CODIGO_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha 502 J150 NIVEL_AGL: erro: linha de nível 2 sob a linha 3, de nível 2 [REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha 505 J150 NIVEL_AGL: erro: linha de nível 2 sob a linha 3, de nível 2 [REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO]\n"
         "linha - J150 NIVEL_AGL: erro: DRE sem linha de nível 1 nas demonstrações da linha 483 [REGRA_NIVEL_1_INEXISTENTE]"},
        {{"|J150|3|3.1|", "", ""},
         "J150 IND_COD_AGL: erro: DRE sem linha de detalhe (D) nas demonstrações da linha 483 [REGRA_EXISTE_IND_COD_AGLU_DETALHE]",
         Mais(Recontado(556, 37), {{"|J150|1|", "", ""}, {"|J150|2|", "", ""}, {"|J150|7|", "", ""}, {"|J150|4|", "", ""},
                                   {"|J150|5|", "", ""}, {"|J150|6|", "", ""}, {"|9900|J150|", "|8|", "|1|"}, {"|J990|", "|40|", "|33|"}}),
         "-"},
        // A note referred to, with no J800 of notes.
        {{"|J100|1.1.2|", "|11000,00|D||", "|11000,00|D|5|"},
         "J100 NOTA_EXP_REF: erro: remete a notas explicativas e nenhum J800 é de notas, relatório, parecer ou outros (TIPO_DOC "
         "010, 011, 012, 999) [REGRA_EXISTE_NOTA_EXPLICATIVA]",
         {{"|J800|", "|010|", "|001|"}}},
        // The chart: a balance-sheet account at level 3; an aggregation code of a total; an
        // analytic account without its mapping.
        {{"|I050|01012026|01|A|4|1.1.1.01|", "|A|4|1.1.1.01|1.1.1|", "|A|3|1.1.1.01|1.1|"},
         "I050 NIVEL: erro: conta analítica 1.1.1.01, de natureza 01, no nível 3; num livro G fica no nível 4 ou mais "
         "[REGRA_VALIDA_NIVEL_CONTAS]"},
        {{"|I052||1.1.1|", "|I052||1.1.1|", "|I052||1.1|"},
         "linha 486 J100 -: erro: a biblioteca rejeita a linha: COD_AGL: código de aglutinação ausente dos registros I052 "
         "[REGRA_OBRIGATORIO_I052]\n"
         "I052 COD_AGL: erro: código de aglutinação 1.1 de uma linha totalizadora (T) das demonstrações [REGRA_AGLUTINACAO_EM_SINTETICA]"},
        {{"|I051||1.01.01.02.01|", "", ""},
         "linha 17 I050 COD_CTA: erro: conta analítica 1.1.1.01 sem I051, num livro com plano referencial (0000 COD_PLAN_REF) "
         "[REGRA_I051_OBRIGATORIO]",
         Mais(Recontado(562, 37), {{"|9900|I051|", "|16|", "|15|"}, {"|I990|", "|471|", "|470|"}})},
        // Correlated subaccounts (I053): in the chart, of one account, without their own.
        {{"|I052||1.1.1|", "|I052||1.1.1|", "|I052||1.1.1|\r\n|I053|1|9.9|2|"},
         "linha 20 I053 COD_CNT_CORR: erro: subconta 9.9 fora do plano de contas (I050) [REGRA_SUBCONTA_NO_PLANO_CONTAS]",
         Mais(Recontado(565, 38), {{"|9900|I052|", "|9900|I052|", "|9900|I053|1|\r\n|9900|I052|"}, {"|I990|", "|471|", "|472|"}})},
        {{"|I052||1.1.1|", "|I052||1.1.1|", "|I052||1.1.1|\r\n|I053|1|1.1.2.01|2|"},
         "linha 29 I053 COD_CNT_CORR: erro: subconta 1.1.2.01 também da conta 1.1.1.01 (linha 20) [REGRA_COD_CTA_DUPLICIDADE]",
         Mais(Recontado(566, 38), {{"|I052||1.1.3|", "|I052||1.1.3|", "|I052||1.1.3|\r\n|I053|2|1.1.2.01|2|"},
                                   {"|9900|I052|", "|9900|I052|", "|9900|I053|2|\r\n|9900|I052|"}, {"|I990|", "|471|", "|473|"}})},
        {{"|I052||1.1.1|", "|I052||1.1.1|", "|I052||1.1.1|\r\n|I053|1|1.1.2.01|2|"},
         "linha 20 I053 COD_CNT_CORR: erro: subconta 1.1.2.01 com subcontas (I053) suas [REGRA_SUB_CONTA_PAI]",
         Mais(Recontado(566, 38), {{"|I052||1.1.2|", "|I052||1.1.2|", "|I052||1.1.2|\r\n|I053|2|1.1.3.01|2|"},
                                   {"|9900|I052|", "|9900|I052|", "|9900|I053|2|\r\n|9900|I052|"}, {"|I990|", "|471|", "|473|"}})},
        {{"|0007|", "|SP|245678912103|", "|05||"},
         "linha 1 0000 COD_PLAN_REF: erro: o 0007 indica o TSE (COD_ENT_REF 05) e o plano referencial não é o dos partidos "
         "políticos (9) [REGRA_ERRO_ENTIDADE]"},
        // December without its balances (the I150 and its 17 I155).
        {{"|I150|01122026|", "", ""},
         "I150 DT_INI: erro: o mês 12/2026 não tem saldos periódicos (I150 com I155) [REGRA_CONTINUIDADE_SALDOS_PERIODICOS]",
         Mais(Recontado(545, 37), {{"|9900|I150|", "|12|", "|11|"}, {"|9900|I155|", "|172|", "|155|"}, {"|I990|", "|471|", "|453|"}}),
         "-", 17},
        {{"|0000|", "31122026", "31122019"},
         "0000 DT_FIN: erro: o 0000 tem os campos do leiaute 9, e DT_FIN 31122019 não é de 2020 em diante: o livro não é "
         "reproduzido na biblioteca [REGRA_LEIAUTE_DO_PERIODO]"},
    });
}

// The example with a functional currency: the ledger in that currency (the _MF fields) is
// checked as the one in reais, and the statements against it.
TEST_F(Verificar, LayoutNineFunctionalCurrencyDamagesGiveTheirFindings) {
    // This variant has 577 lines, 14 more than the plain example: 13 in block I, whose count goes
    // from 471 to 484, and one more 9900 line. `umaLinha` is for one added line of a record
    // already in the book. `comI157` adds a record of a new kind, so a 9900 line for it comes
    // along and the total rises by two.
    const std::vector<Edicao> umaLinha = Mais(Recontado(578, 38, 577, 38), {{"|I990|", "|484|", "|485|"}}),
                              comI157 = Mais(Recontado(579, 39, 577, 38), {{"|I990|", "|484|", "|485|"},
                                                                           {"|9900|I155|", "|9900|I155|", "|9900|I157|1|\r\n|9900|I155|"}});
    // Reais and functional currency have equal amounts in this book, so an edit has to quote
    // several fields to reach the right one. In "|16500,00|N||16500,00|", the second amount is the
    // functional one; replacing "16500,00" alone would change the first. The statements carry no
    // second set of amounts and are compared with the ledger in the functional currency, as their
    // findings say.
    ConfereDanos(pasta, LivroNove(pasta, Variante::MoedaFuncional), {
        {{"|I155|1.1.1.01|", "|75500,00|D|48000,00|D|52000,00|24500,00|75500,00|D|", "|75500,00|D|48000,00|D|52000,00|24500,01|75499,99|D|"},
         "linha 124 I155 -: erro: a biblioteca rejeita a linha: VL_SLD_INI_MF: o saldo inicial em moeda funcional não é o "
         "final do período anterior [REGRA_VALIDACAO_SALDO_INI_DIF_FIN_MF]\n"
         "linha 107 I150 DT_FIN: erro: os saldos finais em moeda funcional (I155) do período somam 0,01 C, não zero "
         "[REGRA_VALIDACAO_SOMA_SALDO_FINAL_MF]\n"
         "linha 107 I150 DT_INI: erro: os débitos em moeda funcional (I155) do período somam 177700,00 e os créditos 177700,01 "
         "[REGRA_VALIDACAO_DEB_DIF_CRED_MF]\n"
         "I155 VL_CRED_MF: erro: créditos em moeda funcional de 24500,01; as partidas (I250) do período a esta conta somam "
         "24500,00 [REGRA_VALIDACAO_VALOR_CRED_MF]"},
        {{"|I155|1.1.2.01||12000,00|D|18000,00|", "|30000,00|D|12000,00|D|18000,00|0,00|30000,00|D|",
          "|30000,00|D|12000,01|D|18000,00|0,00|30000,01|D|"},
         "linha 125 I155 -: erro: a biblioteca rejeita a linha: VL_SLD_INI_MF: o saldo inicial em moeda funcional não é o "
         "final do período anterior [REGRA_VALIDACAO_SALDO_INI_DIF_FIN_MF]\n"
         "linha 123 I150 DT_INI: erro: os saldos iniciais em moeda funcional (I155) do período somam 0,01 D, não zero "
         "[REGRA_VALIDACAO_SOMA_SALDO_INICIAL_MF]\n"
         "linha 123 I150 DT_FIN: erro: os saldos finais em moeda funcional (I155) do período somam 0,01 D, não zero "
         "[REGRA_VALIDACAO_SOMA_SALDO_FINAL_MF]"},
        {{"|I155|1.1.1.01|", "|75500,00|D|48000,00|D|52000,00|24500,00|75500,00|D|",
          "|75500,00|D|48000,00|D|52000,00|24500,00|75500,00|D|\r\n|I157|1.1.1.01||48000,00|D|48000,01|D|"},
         "I155 VL_SLD_INI_MF: erro: saldo inicial em moeda funcional 48000,00 D; os saldos transferidos (I157) abaixo dele "
         "somam 48000,01 D [REGRA_VALIDA_SLD_INI_SOMA_SLD_INI_I157_MF]",
         comI157},
        // A balance of nothing, in both ledgers; then one with postings only in the functional
        // currency's.
        {{"|I155|4.2.02|1|0,00|D|4500,00|", "|I155|4.2.02|1|", "|I155|4.2.04||0,00|D|0,00|0,00|0,00|D|0,00|D|0,00|0,00|0,00|D|\r\n|I155|4.2.02|1|"},
         "I155 -: erro: a biblioteca rejeita a linha: VL_SLD_FIN_MF: os valores em moeda funcional são todos zero "
         "[REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO_MF]\n"
         "I155 VL_SLD_INI: aviso: saldo inicial, débitos, créditos e saldo final todos zero, sem I157 "
         "[REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO]\n"
         "I155 VL_SLD_INI: aviso: todos os valores, em reais e em moeda funcional, zero [REGRA_SALDOS_PERIODICOS_DIFERENTE_ZERO]",
         Mais(umaLinha, {{"|9900|I155|", "|172|", "|173|"}})},
        {{"|I155|4.2.02|1|0,00|D|4500,00|", "|I155|4.2.02|1|", "|I155|4.2.04||0,00|D|0,00|0,00|0,00|D|0,00|D|1,00|1,00|0,00|D|\r\n|I155|4.2.02|1|"},
         "I155 VL_SLD_INI: aviso: saldo inicial, débitos, créditos e saldo final todos zero, sem I157 "
         "[REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO]\n"
         "I155 VL_DEB_MF: erro: débitos em moeda funcional de 1,00; as partidas (I250) do período a esta conta somam 0,00 "
         "[REGRA_VALIDACAO_VALOR_DEB_MF]\n"
         "I155 VL_CRED_MF: erro: créditos em moeda funcional de 1,00; as partidas (I250) do período a esta conta somam 0,00 "
         "[REGRA_VALIDACAO_VALOR_CRED_MF]",
         Mais(umaLinha, {{"|9900|I155|", "|172|", "|173|"}})},
        {{"|I020|I355|2|", "|IND_DC_MF|IND_DC_MF|", "|IND_DC_MOEDA|IND_DC_MOEDA|"},
         "I020 CAMPO: erro: o livro tem moeda funcional e I355 e nenhum I020 declara o campo I355.IND_DC_MF "
         "[REGRA_CAMPOS_ADICIONAIS_OBRIGATORIOS]",
         {}, "-"},
        {{"|I200|1|", "|16500,00|N||16500,00|", "|16500,00|N||16500,01|"},
         "I200 VL_LCTO_MF: erro: valor do lançamento em moeda funcional 16500,01; as partidas a crédito somam 16500,00 "
         "[REGRA_VALIDACAO_VL_LCTO_CRED_MF]"},
        {{"|I355|4.2.01|", "|334200,00|D|334200,00|D|", "|334200,00|D|334200,01|D|"},
         "I355 VL_CTA_MF: erro: saldo antes do encerramento em moeda funcional 334200,01 D; os lançamentos de encerramento "
         "da conta em 4.2.01 somam 334200,00 C [REGRA_VALIDACAO_SALDO_CONTA_MF]"},
        {{"|I155|4.2.04|", "|0,00|D|0,00|D|4000,00|4000,00|0,00|D|", "|0,00|D|0,00|D|4000,00|3999,99|0,01|D|"},
         "linha 493 I355 COD_CTA: erro: a conta 4.2.04 tem saldo final em moeda funcional 0,01 D (I155) no período da "
         "apuração; o encerramento a zera [REGRA_VALIDACAO_CONTA_RESULTADO_MF]\n"
         "linha 521 J150 VL_CTA_FIN: erro: a linha 3.2.3 vale 4000,00 D e os saldos antes do encerramento em moeda funcional "
         "das contas aglutinadas nela (I052) somam 4000,01 D [REGRA_VALIDA_SALDO_COM_DRE_MF]\n"
         "linha 273 I150 DT_FIN: erro: os saldos finais em moeda funcional (I155) do período somam 0,01 D, não zero "
         "[REGRA_VALIDACAO_SOMA_SALDO_FINAL_MF]\n"
         "linha 273 I150 DT_INI: erro: os débitos em moeda funcional (I155) do período somam 713500,00 e os créditos "
         "713499,99 [REGRA_VALIDACAO_DEB_DIF_CRED_MF]\n"
         "I155 VL_CRED_MF: erro: créditos em moeda funcional de 3999,99; as partidas (I250) do período a esta conta somam "
         "4000,00 [REGRA_VALIDACAO_VALOR_CRED_MF]"},
        {{"|J100|1.1.1|", "128500,00", "128500,01"},
         "J100 VL_CTA_FIN: erro: a linha 1.1.1 vale 128500,01 D e os saldos finais em moeda funcional das contas aglutinadas "
         "nela (I052) somam 128500,00 D [REGRA_VALIDA_BALANCO_SALDO_FIN_MF]\n"
         "linha 498 J100 VL_CTA_FIN: erro: a linha 1.1 vale 190100,00 D no fim e as linhas abaixo dela somam 190100,01 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN]\n"
         "linha - J100 VL_CTA_FIN: erro: no fim das demonstrações da linha 496, as linhas de detalhe do ativo somam "
         "214100,01 D e as do passivo e patrimônio líquido 214100,00 C [REGRA_BALANCO_SALDO_FIN]"},
        {{"|J100|1.1.1|", "48000,00", "48000,01"},
         "J100 VL_CTA_INI: aviso: a linha 1.1.1 vale 48000,01 D e os saldos iniciais em moeda funcional das contas "
         "aglutinadas nela (I052) somam 48000,00 D [REGRA_VALIDA_BALANCO_SALDO_INI_MF]\n"
         "linha 498 J100 VL_CTA_INI: erro: a linha 1.1 vale 145000,00 D no início e as linhas abaixo dela somam 145000,01 D "
         "[REGRA_SOMA_DAS_PARCELAS_BALANCO_INI]\n"
         "linha - J100 VL_CTA_INI: erro: no início das demonstrações da linha 496, as linhas de detalhe do ativo somam "
         "173000,01 D e as do passivo e patrimônio líquido 173000,00 C [REGRA_BALANCO_SALDO_INI]"},
        {{"|J210|1|2.3.1|", "|80000,00|", "|80000,01|"},
         "J210 VL_CTA_FIN: erro: a linha 2.3.1 vale 80000,01 C e os saldos finais em moeda funcional das contas aglutinadas "
         "nela (I052) somam 80000,00 C [REGRA_VALIDA_DMPL_COM_SALDO_FIN_MF]\n"
         "J210 VL_CTA_FIN: erro: saldo inicial 60000,00 C mais os fatos contábeis (J215) 20000,00 C dão 80000,00 C; o saldo "
         "final é 80000,01 C [REGRA_VALIDA_TOT_AGLUTINACAO_J215]"},
        {{"|J210|1|2.3.1|", "|60000,00|", "|60000,01|"},
         "J210 VL_CTA_INI: aviso: a linha 2.3.1 vale 60000,01 C e os saldos iniciais em moeda funcional das contas "
         "aglutinadas nela (I052) somam 60000,00 C [REGRA_VALIDA_DMPL_COM_SALDO_INI_MF]\n"
         "J210 VL_CTA_FIN: erro: saldo inicial 60000,01 C mais os fatos contábeis (J215) 20000,00 C dão 80000,01 C; o saldo "
         "final é 80000,00 C [REGRA_VALIDA_TOT_AGLUTINACAO_J215]"},
    });
}

// An auxiliary journal (A) need not balance its entries, but the debits or the credits of
// each are its amount: a warning.
TEST_F(Verificar, LayoutNineAuxiliaryJournalEntriesAddUpOnOneSide) {
    // The same edit in the plain example gives two errors, one for the debits and one for the
    // credits. Here, one side equal to the amount would do, and a single warning comes up because
    // 16500,01 is neither. The expected exit code is therefore 0.
    ConfereDanos(pasta, LivroNove(pasta, Variante::Auxiliar),
                 {{{"|I200|1|", "16500,00", "16500,01"},
                   "I200 VL_LCTO: aviso: valor do lançamento 16500,01; as partidas a débito somam 16500,00 e as a crédito "
                   "16500,00 [REGRA_VALIDACAO_VL_LCTO_ESC_AUXILIAR]"}});
    // The same rule for the functional amount. The amount in reais before it stays at 16500,00, so
    // the entry is still right in that ledger and has no finding there.
    ConfereDanos(pasta, LivroNove(pasta, Variante::AuxiliarEmMoedaFuncional),
                 {{{"|I200|1|", "|16500,00|N||16500,00|", "|16500,00|N||16500,01|"},
                   "I200 VL_LCTO_MF: aviso: valor do lançamento em moeda funcional 16500,01; as partidas a débito somam "
                   "16500,00 e as a crédito 16500,00 [REGRA_VALIDACAO_VL_LCTO_ESC_MF]"}});
}

// A book of daily balances (B): each day's debits are its credits, and the balances of each
// period take their debits and credits from the days'.
TEST_F(Verificar, LayoutNineDailyBalancesAddUp) {
    // One cent in a daily balance is seen from two sides: the day's debits of 16500,01 no longer
    // equal its credits, and the month's balance of 4500,00 no longer equals the days' 4500,01.
    // Neither finding is on the damaged line, so both give their line numbers. The second case
    // does the same with a credit.
    ConfereDanos(pasta, LivroNove(pasta, Variante::Balancetes),
                 {{{"|I310|4.2.02|1|", "|4500,00|0,00|", "|4500,01|0,00|"},
                   "linha 265 I300 DT_BCTE: erro: os débitos do dia (I310) somam 16500,01 e os créditos 16500,00 "
                   "[REGRA_VALIDACAO_DC_BALANCETE]\n"
                   "linha 94 I155 VL_DEB: erro: débitos de 4500,00; os balancetes diários (I310) do período a esta conta somam "
                   "4500,01 [REGRA_VALIDACAO_VALOR_DEB_BALANCETE]"},
                  {{"|I310|1.1.1.01||0,00|16500,00|", "|0,00|16500,00|", "|0,00|16500,01|"},
                   "linha 265 I300 DT_BCTE: erro: os débitos do dia (I310) somam 16500,00 e os créditos 16500,01 "
                   "[REGRA_VALIDACAO_DC_BALANCETE]\n"
                   "linha 82 I155 VL_CRED: erro: créditos de 24500,00; os balancetes diários (I310) do período a esta conta somam "
                   "24500,01 [REGRA_VALIDACAO_VALOR_CRED_BALANCETE]"}});
    // With the functional currency, 12 more lines stand before these records, so the numbers of
    // the case above all move by 12: 265 becomes 277, 94 becomes 106 and 82 becomes 94. The edit
    // changes the second pair of amounts and leaves the reais in balance.
    ConfereDanos(pasta, LivroNove(pasta, Variante::BalancetesEmMoedaFuncional),
                 {{{"|I310|4.2.02|1|", "|4500,00|0,00|4500,00|0,00|", "|4500,00|0,00|4500,01|0,00|"},
                   "linha 277 I300 DT_BCTE: erro: os débitos em moeda funcional do dia (I310) somam 16500,01 e os créditos "
                   "16500,00 [REGRA_VALIDACAO_DC_BALANCETE_MF]\n"
                   "linha 106 I155 VL_DEB_MF: erro: débitos em moeda funcional de 4500,00; os balancetes diários (I310) do período "
                   "a esta conta somam 4500,01 [REGRA_VALIDACAO_VALOR_DEB_BALANCETE_MF]"},
                  {{"|I310|1.1.1.01||0,00|16500,00|", "|0,00|16500,00|0,00|16500,00|", "|0,00|16500,00|0,00|16500,01|"},
                   "linha 277 I300 DT_BCTE: erro: os débitos em moeda funcional do dia (I310) somam 16500,00 e os créditos "
                   "16500,01 [REGRA_VALIDACAO_DC_BALANCETE_MF]\n"
                   "linha 94 I155 VL_CRED_MF: erro: créditos em moeda funcional de 24500,00; os balancetes diários (I310) do "
                   "período a esta conta somam 24500,01 [REGRA_VALIDACAO_VALOR_CRED_BALANCETE_MF]"}});
}

// A summarised journal (R) details accounts of its chart.
TEST_F(Verificar, LayoutNineSummarisedJournalDetailsAnAccountOfItsChart) {
    // The account 1.1 does exist in the chart, but it is a synthetic one, a total of others. The
    // case shows that being in the chart is not enough: the account detailed by the journal must
    // be an analytic one.
    ConfereDanos(pasta, LivroNove(pasta, Variante::Resumido),
                 {{{"|I015|", "1.1.2.01", "1.1"},
                   "I015 COD_CTA_RES: erro: conta 1.1 fora das contas analíticas do plano (I050) [REGRA_VALIDA_CONTA_RESUMIDA_AUXILIAR]"}});
}

// A book that replaces another: its verification term is signed by the accountant.
TEST_F(Verificar, LayoutNineVerificationTermHasItsAccountant) {
    // Code 910 is replaced by 920, which leaves the term signed but by no accountant. What is
    // missing is a signatory, not a property of this line, so the finding belongs to the whole
    // book and has "-" for its line.
    ConfereDanos(pasta, LivroNove(pasta, Variante::Substituto),
                 {{{"|J932|", "|910|", "|920|"},
                   "J932 COD_ASSIN_T: erro: nenhum signatário do termo de verificação é o contador (COD_ASSIN_T 910) "
                   "[REGRA_OBRIGATORIO_CONTADOR_ASS_TERMO]",
                   {}, "-"}});
}

// Block K of the consolidated example: each company with its events, each event with its
// participants, each elimination with its parts and their counterparts.
TEST_F(Verificar, LayoutNineConsolidatedDamagesGiveTheirFindings) {
    ConfereDanos(pasta, LivroNove(pasta, Variante::Consolidado), {
        {{"|K100|01058|0001|", "|S|100", "|N|100"},
         "K100 EVENTO: erro: empresa sem evento societário (EVENTO N) com 1 K110 [REGRA_REGISTRO_OBRIGATORIO_K110]"},
        {{"|K100|01058|0002|", "|N|60", "|S|60"},
         "K100 EVENTO: erro: empresa com evento societário (EVENTO S) sem K110 [REGRA_REGISTRO_OBRIGATORIO_K110]"},
        {{"|K100|01058|0001|", "|23456789|", "|23456788|"},
         "K100 CNPJ: erro: nenhuma empresa consolidada (K100) tem a raiz do CNPJ do 0000 (23456789) "
         "[REGRA_OBRIGATORIO_K100_CNPJ_0000]",
         {}, "-"},
        {{"|K110|", "|1|01", "|7|01"},
         "linha 526 K115 COND_PART: erro: condição 2 do participante num evento 7 [REGRA_CONDICAO_COMPATIVEL]\n"
         "K110 EVENTO: erro: evento 7 com 1 empresa(s) participante(s) (K115) [REGRA_REGISTRO_NAO_DEVE_EXISTIR_K115]"},
        {{"|K115|", "|2|60", "|3|60"}, "K115 COND_PART: erro: condição 3 do participante num evento 1 [REGRA_CONDICAO_COMPATIVEL]"},
        {{"|K115|", "", ""},
         "linha 525 K110 EVENTO: erro: evento 1 sem empresas participantes (K115) [REGRA_REGISTRO_OBRIGATORIO_K115]",
         Mais(Recontado(590, 45, 592, 46), {{"|9900|K115|", "", ""}, {"|K990|", "|22|", "|21|"}})},
        {{"|K115|", "", "2"},
         "linha 525 K110 EVENTO: erro: os percentuais dos participantes (K115) somam 120,0000, acima de 100 "
         "[REGRA_SOMATORIO_PER_EVT_K115]",
         Mais(Recontado(593, 46, 592, 46), {{"|9900|K115|", "|1|", "|2|"}, {"|K990|", "|22|", "|23|"}})},
        {{"|K310|0001|", "|1500,00|", "|1400,00|"},
         "linha 537 K300 VAL_EL: erro: valor eliminado 1500,00 D; as parcelas (K310) somam 1400,00 D "
         "[REGRA_SOMATORIO_VALOR_ELIMINACOES]\n"
         "K310 VALOR: erro: parcela 1400,00 D e contrapartidas (K315) 1500,00 C não somam zero "
         "[REGRA_SOMATORIO_VALOR_CONTRAPARTIDA]"},
        {{"|K310|0001|", "", ""},
         "linha 537 K300 VAL_EL: erro: eliminação de 1500,00 D sem parcelas (K310) [REGRA_OBRIGATORIEDADE_K310]",
         Mais(Recontado(590, 46, 592, 46),
              {{"|K315|0002|", "", ""}, {"|9900|K310|", "|2|", "|1|"}, {"|9900|K315|", "|2|", "|1|"}, {"|K990|", "|22|", "|20|"}})},
        {{"|K315|0002|", "|1500,00|", "|1400,00|"},
         "linha 538 K310 VALOR: erro: parcela 1500,00 D e contrapartidas (K315) 1400,00 C não somam zero "
         "[REGRA_SOMATORIO_VALOR_CONTRAPARTIDA]"},
        {{"|K315|0002|", "|2.01.01|", "|2.01.02|"}, "K315 COD_CONTRA: erro: conta 2.01.02 sem K300 [REGRA_EXISTE_COD_CTA_K300]"},
    });
}

namespace {

// A layout-9 book the library writes of the script lines `linhas`, as LivroNove does.
std::vector<std::string> LivroNoveDe(const std::string& pasta, const std::vector<std::string>& linhas) {
    std::string saida = pasta + "/nove";
    fs::create_directories(saida);
    EXPECT_EQ(Inicia_SPED(saida.c_str(), (Exemplo + "/leiaute9/entrada").c_str()), 0);
    // The same check as in `LivroNove`: each line has to be accepted, and one that is not is
    // printed. The counterpart with ready-made lines is needed because these books are not among
    // the variants of the example.
    for (const std::string& l : linhas) EXPECT_EQ(RegistroLinha(l.c_str()), 0) << l;
    Finaliza_SPED();
    return LinhasCRLF(Le(saida + "/SPED.txt"));
}

// A good book of another kind has no finding; each damage of it gives exactly its findings.
void ConfereLivro(const std::string& pasta, const std::vector<std::string>& bom, const std::vector<DanoNove>& casos) {
    // The undamaged book is checked first. If it already had findings, they would turn up in each
    // damage below, and it would not be clear whether the book or the rule was at fault.
    Escreve(pasta + "/bom.txt", JuntaCRLF(bom));
    Execucao e = teste::Executa("'" + Programa + "' verificar '" + pasta + "/bom.txt' --entrada '" + Exemplo + "/leiaute9/entrada'", pasta);
    EXPECT_EQ(e.saida, "verificar: 0 erro(s), 0 aviso(s), " + std::to_string(bom.size()) + " linhas\n");
    ConfereDanos(pasta, bom, casos);
}

}  // namespace

// The example as the auxiliary ledger of subaccounts (book Z): every field of the ledger
// declared, one initial adoption per subaccount and cost centre, the columns within the
// printed line.
TEST_F(Verificar, LayoutNineSubaccountLedgerDamagesGiveTheirFindings) {
    // The beginning of one particular I550 line, long enough to tell it from the other lines of
    // the same account. `Edita` takes the first line that starts with it. It serves for the damage
    // of the first case and for an adjustment of the last.
    const std::string segundo = "|I550|90|1.2.1.01|||M01|1|Estante de aco|Estantes da loja 1|02012019|10000,00|D|1000,00|";
    // In the second case, a column grows from 11 to 16 characters. The 26 columns then take 291,
    // the 25 spaces between them bring the line to 316, and the printed line has room for 315. In
    // the third, a column's declaration is removed, so the ledger lines also lose their last
    // field, or they would have more values than columns.
    ConfereLivro(pasta, LivroNoveDe(pasta, livro9::RazaoDeSubcontas(livro9::LinhasDoRoteiro(Le(Exemplo + "/leiaute9/roteiro.txt")))), {
        {{segundo, "|AD2|200,00|C|2|", "|AD2|200,00|C|1|"},
         "I550 IND_ADOC_INI: erro: outro lançamento de adoção inicial da subconta 1.2.1.01 sem centro de custos (o primeiro na "
         "linha 44) [REGRA_RAS_LANC_UNICO_ADOC_INI]"},
        {{"|I510|NAT_SUB_CNT|", "|11|", "|16|"},
         "I510 COL_CAMPO: erro: as colunas somam 291 caracteres e, com os espaços entre elas, 316; na fonte 4 a linha do livro "
         "tem 315 [REGRA_COLUNAS_PAGINA]",
         {}, "-"},
        // Without its last field, which the library cannot tell from a ledger still to declare it.
        {{"|I510|IND_ADOC_INI|", "", ""},
         "I510 NM_CAMPO: erro: o razão auxiliar de subcontas não declara (I510) o(s) campo(s) IND_ADOC_INI "
         "[REGRA_RAS_REG_I1510_OBRIGATORIO_INEXISTENTE]",
         Mais(Recontado(77, 23, 78, 23), {{"|I550|90|1.2.1.01|||M01|1|Estante de aco|Estantes da loja 1|02012019|10000,00|D|0|",
                                           "|AD1|2000,00|D|1|", "|AD1|2000,00|D|"},
                                          {segundo, "|AD2|200,00|C|2|", "|AD2|200,00|C|"},
                                          {"|I550|76|", "|AVP1|400,00|C|2|", "|AVP1|400,00|C|"},
                                          {"|9900|I510|", "|26|", "|25|"},
                                          {"|I990|", "|37|", "|36|"}}),
         "-"},
    });
}

// A book with a functional currency holds some balance in reais; the book of zeros also
// gives the warnings of each balance and of the entry.
TEST_F(Verificar, LayoutNineFunctionalCurrencyBookHasBalancesInReais) {
    const auto roteiro = livro9::LinhasDoRoteiro(Le(Exemplo + "/leiaute9/roteiro.txt"));
    // The list of damages is empty, so this checks only that the book with balances in reais has
    // no finding. It is the counterpart of the book of zeros below, which differs in the flag
    // given to `JaneiroEmMoedaFuncional`.
    ConfereLivro(pasta, LivroNoveDe(pasta, livro9::JaneiroEmMoedaFuncional(roteiro, true)), {});
    auto zerado = LivroNoveDe(pasta, livro9::JaneiroEmMoedaFuncional(roteiro, false));
    Escreve(pasta + "/zerado.txt", JuntaCRLF(zerado));
    Execucao e = Roda("verificar '" + pasta + "/zerado.txt' --entrada '" + Exemplo + "/leiaute9/entrada'");
    // The whole output is compared. The three warnings belong to their lines, two balances of
    // nothing and an entry of 100,00 whose postings are zero in reais. The one error is about the
    // book, as it takes all the balances together to know that none has a value in reais, so it
    // comes last and without a line number.
    EXPECT_EQ(e.saida, "linha 92 I155 VL_SLD_INI: aviso: saldo inicial, débitos, créditos e saldo final todos zero, sem I157 "
                       "[REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO]\n"
                       "linha 93 I155 VL_SLD_INI: aviso: saldo inicial, débitos, créditos e saldo final todos zero, sem I157 "
                       "[REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO]\n"
                       "linha 94 I200 VL_LCTO: aviso: valor do lançamento 100,00; as partidas a débito somam 0,00 e as a crédito "
                       "0,00 [REGRA_VALIDACAO_VL_LCTO_ESC_AUXILIAR]\n"
                       "linha - I155 -: erro: com moeda funcional, nenhum saldo periódico traz valor em reais diferente de zero "
                       "[REGRA_OBRIG_NAO_MF_I155]\nverificar: 1 erro(s), 3 aviso(s), " + std::to_string(zerado.size()) + " linhas\n");
}
