// The command-line program as a person runs it: `gerar` on the bundled example (its files
// compared byte for byte with the committed ones), `verificar` on the example's book and
// on damaged copies of it, and the error paths of both commands.
//
// This file is compiled without the library's character set: its literals are UTF-8, as
// the program's console output is. Book files are Windows-1252 bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Registros.h"

namespace {

namespace fs = std::filesystem;

const std::string Programa = RAVELBOOK_PROGRAMA;
const std::string Raiz = RAVELBOOK_RAIZ;
const std::string Exemplo = Raiz + "/exemplos";
const std::string Esperado = Raiz + "/tests/cli/esperado";

std::string Le(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Escreve(const std::string& caminho, const std::string& conteudo) {
    std::ofstream(caminho, std::ios::binary | std::ios::trunc) << conteudo;
}

std::vector<std::string> LinhasCRLF(const std::string& texto) {
    std::vector<std::string> linhas;
    size_t inicio = 0;
    for (size_t fim; (fim = texto.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
        linhas.push_back(texto.substr(inicio, fim - inicio));
    return linhas;
}

std::string JuntaCRLF(const std::vector<std::string>& linhas) {
    std::string s;
    for (const auto& l : linhas) s += l + "\r\n";
    return s;
}

struct Execucao {
    int codigo;
    std::string saida, erro;
};

class ComandoTeste : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modelo = (fs::temp_directory_path() / "ravelbook-cli-XXXXXX").string();
        pasta = mkdtemp(modelo.data());
    }
    void TearDown() override { fs::remove_all(pasta); }

    Execucao Roda(const std::string& argumentos) const {
        const std::string out = pasta + "/stdout", err = pasta + "/stderr";
        std::string comando = "'" + Programa + "' " + argumentos + " >'" + out + "' 2>'" + err + "'";
        int estado = std::system(comando.c_str());
        return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, Le(out), Le(err)};
    }
    Execucao Gera(const std::string& roteiro, const std::string& saida) const {
        return Roda("gerar '" + roteiro + "' --saida '" + saida + "' --entrada '" + Exemplo + "/entrada'");
    }
    Execucao Verifica(const std::string& sped) const {
        return Roda("verificar '" + sped + "' --entrada '" + Exemplo + "/entrada'");
    }

    std::string pasta;
};

using Gerar = ComandoTeste;
using Verificar = ComandoTeste;

// ---- gerar -------------------------------------------------------------------------------

TEST_F(Gerar, ExampleWritesTheCommittedFilesAndPrintsTheStatistics) {
    const std::string saida = pasta + "/saida";
    Execucao e = Gera(Exemplo + "/roteiro.txt", saida);
    EXPECT_EQ(e.codigo, 0) << e.erro;
    for (const char* arquivo : {"SPED.txt", "erro.txt", "log.txt"})
        EXPECT_EQ(Le(saida + "/" + arquivo), Le(Esperado + "/" + arquivo)) << arquivo;

    // The table of log.txt on standard output, in UTF-8 with plain line ends.
    std::string tabela = std::regex_replace(Le(Esperado + "/log.txt"), std::regex("\r\n"), "\n");
    tabela = std::regex_replace(tabela, std::regex("\xED"), "\xC3\xAD");  // "Estastísticas"
    EXPECT_EQ(e.saida, tabela);
    EXPECT_EQ(e.erro, "ravelbook: 271 linhas em " + saida + "/SPED.txt; nenhum registro rejeitado\n");
}

TEST_F(Gerar, TheExampleBookIsCompleteAndClean) {
    const auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    std::set<std::string> tipos;
    for (const auto& l : linhas) tipos.insert(l.substr(1, 4));
    EXPECT_EQ(tipos.size(), 44u);
    // The terms carry the count that 9999 reports, filled in by the library.
    EXPECT_EQ(linhas.back(), "|9999|271|");
    EXPECT_NE(Le(Esperado + "/SPED.txt").find("|I030|TERMO DE ABERTURA|1|Di\xE1rio Geral|271|"), std::string::npos);
    EXPECT_NE(Le(Esperado + "/SPED.txt").find("|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|Livraria e Papelaria Ravel Ltda|271|"),
              std::string::npos);
    // Nothing rejected: erro.txt holds only the ordering observation that every I050 after
    // an I052 raises.
    const std::string erro = Le(Esperado + "/erro.txt");
    EXPECT_EQ(erro.find("Erro(s) do Registro"), std::string::npos);
    size_t blocos = 0;
    for (size_t p = 0; (p = erro.find(" REGISTRO ", p)) != std::string::npos; ++p) ++blocos;
    size_t quebras = 0;
    for (size_t p = 0; (p = erro.find("\tQuebra de seq", p)) != std::string::npos; ++p) ++quebras;
    EXPECT_EQ(blocos, 14u);
    EXPECT_EQ(quebras, 14u);
    EXPECT_EQ(std::count(erro.begin(), erro.end(), '\n'), std::count(erro.begin(), erro.end(), '\r'));
}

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
    EXPECT_FALSE(fs::exists(saida + "/erro.txt"));
}

TEST_F(Gerar, RejectedRecordsGiveExitOneAndTheirScriptLine) {
    const std::string roteiro = pasta + "/roteiro.txt";
    Escreve(roteiro, "|0001|0|\n|0001|0|\n");
    Execucao e = Gera(roteiro, pasta + "/saida");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.erro.find("ravelbook: linha 2: registro 0001 rejeitado pela biblioteca (veja erro.txt)\n"),
              std::string::npos) << e.erro;
    EXPECT_NE(Le(pasta + "/saida/erro.txt").find("-1   S\xF3 deve haver 1(um) Registro0001"), std::string::npos);
}

TEST_F(Gerar, ScriptInWindows1252WritesWhatItsUtf8FormWrites) {
    Escreve(pasta + "/utf8.txt", "|0150|P1|Ação|01058||||SP|||3550308|||\n");
    Escreve(pasta + "/cp1252.txt", "|0150|P1|A\xE7\xE3o|01058||||SP|||3550308|||\n");
    EXPECT_EQ(Gera(pasta + "/utf8.txt", pasta + "/a").codigo, 0);
    EXPECT_EQ(Gera(pasta + "/cp1252.txt", pasta + "/b").codigo, 0);
    EXPECT_EQ(Le(pasta + "/a/SPED.txt"), "|0150|P1|A\xE7\xE3o|01058||||SP|||3550308|||\r\n");
    EXPECT_EQ(Le(pasta + "/b/SPED.txt"), Le(pasta + "/a/SPED.txt"));
}

TEST_F(Gerar, UsageAndFileErrorsExitTwo) {
    const std::string roteiro = Exemplo + "/roteiro.txt", entrada = Exemplo + "/entrada";
    struct Caso {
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
        EXPECT_EQ(e.erro.substr(0, c.mensagem.size()), c.mensagem) << c.argumentos;
    }
    EXPECT_FALSE(fs::exists(pasta + "/s/SPED.txt"));
}

TEST_F(Gerar, MissingReferenceFileIsReportedByTheLibrary) {
    fs::copy(Exemplo + "/entrada", pasta + "/entrada");
    fs::remove(pasta + "/entrada/pais.res");
    Execucao e = Roda("gerar '" + Exemplo + "/roteiro.txt' --saida '" + pasta + "/s' --entrada '" + pasta + "/entrada'");
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erro, "Erro. O arquivo de entrada PAIS.RES não foi encontrado em " + pasta + "/entrada/pais.res\n");
}

// ---- verificar -----------------------------------------------------------------------------

TEST_F(Verificar, TheExampleBookReplaysUnchanged) {
    Execucao e = Verifica(Esperado + "/SPED.txt");
    EXPECT_EQ(e.codigo, 0);
    EXPECT_EQ(e.saida, Esperado + "/SPED.txt: 271 linhas; nenhuma diferença; contagens conferem; nenhum aviso\n");
    EXPECT_EQ(e.erro, "");
}

// One damage of the example's book and a line of the report it must give.
struct Dano {
    const char* nome;
    std::string antes, depois;  // the first line starting with `antes` becomes `depois` ("" deletes)
    std::string relato;
};

std::ostream& operator<<(std::ostream& o, const Dano& d) { return o << d.nome; }

class Danos : public ComandoTeste, public ::testing::WithParamInterface<Dano> {};

TEST_P(Danos, EachDamageIsReported) {
    const Dano& d = GetParam();
    auto linhas = LinhasCRLF(Le(Esperado + "/SPED.txt"));
    bool achou = false;
    for (auto l = linhas.begin(); l != linhas.end(); ++l) {
        if (l->rfind(d.antes, 0) != 0) continue;
        if (d.depois.empty())
            linhas.erase(l);
        else
            *l = d.depois;
        achou = true;
        break;
    }
    ASSERT_TRUE(achou) << d.antes;
    Escreve(pasta + "/SPED.txt", JuntaCRLF(linhas));
    Execucao e = Verifica(pasta + "/SPED.txt");
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.saida.find(d.relato), std::string::npos) << e.saida;
}

const std::string N = "Livraria e Papelaria Ravel Ltda";

INSTANTIATE_TEST_SUITE_P(
    Exemplo, Danos,
    ::testing::Values(
        Dano{"Rejected", "|0000|", "|0000|LECD|01122008|31122008|" + N + "|23456789000100|SP|245678912103|3550308|34567890||",
             "linha 1: rejeitada pela biblioteca\n    -2   CNPJ ou CPF Inválido : 23456789000100|\n"},
        Dano{"WrittenDifferently", "|I155|1.01|", "|I155|1.01||0,00|D|17.000,00|0,00|17.000,00|D|",
             "gravada diferente\n    no arquivo:      |I155|1.01||0,00|D|17.000,00|0,00|17.000,00|D|\n"
             "    pela biblioteca: |I155|1.01||0,00|D|17000,00|0,00|17000,00|D|\n"},
        Dano{"UnknownRecord", "|I001|", "|I002|0|", "linha 8: registro desconhecido \"I002\"\n"},
        Dano{"WrongFieldCount", "|I010|", "|I010|G|", "linha 9: o registro I010 tem 2 campo(s) e a linha tem 1\n"},
        Dano{"ImpossibleDate", "|I150|", "|I150|32122008|31122008|",
             "linha 70: rejeitada pela biblioteca\n    -2   Data Inicial Inválida (DDMMAAAA) : |\n"},
        Dano{"BlockCount", "|I990|", "|I990|190|", "contagem: linha 198: I990 informa 190 linhas; o bloco I tem 191\n"},
        Dano{"RecordTypeCount", "|9900|I250|", "|9900|I250|34|", "9900 informa 34 linhas I250; o arquivo tem 35\n"},
        Dano{"CountLineMissing", "|9900|I250|", "", "contagem: nenhuma linha 9900 conta o registro I250 (35 linhas)\n"},
        Dano{"FileCount", "|9999|", "|9999|272|", "contagem: linha 271: 9999 informa 272 linhas; o arquivo tem 271\n"},
        Dano{"ClosingRecordMissing", "|0990|", "", "contagem: falta o registro 0990; o bloco 0 tem 6 linhas\n"},
        Dano{"OpeningTermCount", "|I030|", "|I030|TERMO DE ABERTURA|1|Di\xE1rio Geral|270|" + N + "|35212345679|23456789000195|24112008||S\xE3o Paulo|",
             "aviso: linha 13: QTD_LIN do I030 é 270; o arquivo tem 271 linhas\n"},
        Dano{"ClosingTermName", "|J900|", "|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|Ravel S.A.|271|01122008|31122008|",
             "NOME do J900 (Ravel S.A.) difere de NOME do 0000 (" + N + ", linha 1)\n"},
        Dano{"ClosingTermStart", "|J900|", "|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|" + N + "|271|02122008|31122008|",
             "DT_INI_ESCR do J900 (02122008) difere de DT_INI do 0000 (01122008, linha 1)\n"},
        Dano{"ClosingTermEnd", "|J900|", "|J900|TERMO DE ENCERRAMENTO|1|Di\xE1rio Geral|" + N + "|271|01122008|30122008|",
             "DT_FIN_ESCR do J900 (30122008) difere de DT_FIN do 0000 (31122008, linha 1)\n"},
        Dano{"ClosingTermBook", "|J900|", "|J900|TERMO DE ENCERRAMENTO|2|Di\xE1rio Geral|" + N + "|271|01122008|31122008|",
             "NUM_ORD do J900 (2) difere de NUM_ORD do I030 (1, linha 13)\n"},
        Dano{"NoFormOfBookkeeping", "|I010|", "", "aviso: o arquivo não tem registro I010\n"},
        Dano{"NoAccountant", "|J930|Ot\xE1vio", "|J930|Ot\xE1vio Brand\xE3o Lima|34567891228|Contador|999|1SP234567/O-3|",
             "aviso: nenhum signatário J930 com COD_ASSIN 900 (contabilista)\n"},
        Dano{"ChildMissingUnderItsParent", "|J800|", "",
             "aviso: verificação final da biblioteca: -0Deve haver 1 ou mais RegistrosJ800 para cada RegistroJ005"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Verificar, FileErrorsExitTwo) {
    Execucao e = Verifica(pasta + "/nada.txt");
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erro, "ravelbook: não foi possível ler " + pasta + "/nada.txt\n");
    e = Roda("verificar '" + Esperado + "/SPED.txt' --entrada '" + pasta + "/nada'");
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erro, "ravelbook: a pasta de entrada não existe: " + pasta + "/nada\n");
}

// ---- the record table -------------------------------------------------------------------

// The program's table gives each record the parameter names of its declaration in
// ravelbook.h: the dates it converts are the parameters named DT_*.
TEST(TabelaDoPrograma, ParameterNamesAreThoseOfTheHeader) {
    const std::string cabecalho = Le(Raiz + "/include/ravelbook.h");
    std::map<std::string, std::vector<std::string>> declarados;
    std::regex declaracao(R"(RAVELBOOK_CALL Registro(\w{4})\(([^)]*)\))");
    std::regex parametro(R"(const char \*(\w+))");
    for (std::sregex_iterator d(cabecalho.begin(), cabecalho.end(), declaracao), fim; d != fim; ++d) {
        std::string lista = (*d)[2];
        auto& nomes = declarados[(*d)[1]];
        for (std::sregex_iterator p(lista.begin(), lista.end(), parametro); p != fim; ++p)
            nomes.push_back((*p)[1]);
    }
    ASSERT_EQ(declarados.size(), 44u);
    for (const cli::Registro& r : cli::Registros()) {
        std::vector<std::string> nomes(r.parametros.begin(), r.parametros.end());
        EXPECT_EQ(nomes, declarados[std::string(r.codigo)]) << r.codigo;
    }
}

}  // namespace
