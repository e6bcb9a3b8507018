// The reference tables that ship with the library (referencia/, installed under
// share/ravelbook/entrada): in the format the library reads, complete, and usable as the
// input folder of a run as they stand.
#include <string>
#include <vector>

#include "apoio/Ambiente.h"

namespace {

const std::string Pasta = RAVELBOOK_REFERENCIA;

// The lines of a reference file; each must end in CR LF.
std::vector<std::string> LinhasDoArquivo(const std::string& nome) {
    const std::string texto = teste::LeArquivo(Pasta + "/" + nome);
    EXPECT_TRUE(texto.empty() || texto.ends_with("\r\n")) << nome << ": last line without CR LF";
    return teste::LinhasDe(texto);
}

// A line holds the code (digits of the given count), a blank and a name; no stray line
// break, and no UTF-8 sequence (the names are Windows-1252: "São Paulo" is 'S', 0xE3, 'o').
void ConfereLinhas(const std::string& nome, size_t digitos, size_t esperadas) {
    const std::vector<std::string> linhas = LinhasDoArquivo(nome);
    ASSERT_EQ(linhas.size(), esperadas + 1) << nome;
    for (size_t i = 1; i < linhas.size(); ++i) {
        const std::string& l = linhas[i];
        ASSERT_GT(l.size(), digitos + 1) << nome << ":" << i;
        EXPECT_EQ(l.find_first_not_of("0123456789"), digitos) << nome << ": " << l;
        EXPECT_EQ(l[digitos], ' ') << nome << ": " << l;
        EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << nome << ": " << l;
        for (size_t k = 0; k + 1 < l.size(); ++k) {
            const auto a = static_cast<unsigned char>(l[k]), b = static_cast<unsigned char>(l[k + 1]);
            EXPECT_FALSE(a >= 0xC2 && a <= 0xDF && b >= 0x80 && b <= 0xBF) << nome << ": UTF-8 in " << l;
        }
    }
}

TEST(Tabelas, FilesAreInTheFormatTheLibraryReads) {
    ConfereLinhas("municipio.res", 7, 5571);
    ConfereLinhas("pais.res", 4, 262);
    EXPECT_EQ(LinhasDoArquivo("cfop.res").size(), 1u);
    EXPECT_EQ(LinhasDoArquivo("ncm.res").size(), 1u);
    EXPECT_NE(teste::LeArquivo(Pasta + "/municipio.res").find("\r\n3550308 S\xE3o Paulo\r\n"),
              std::string::npos);
}

class TabelasNumaExecucao : public teste::Ambiente {};

TEST_F(TabelasNumaExecucao, CodesFoundAndRefused) {
    ASSERT_EQ(Inicia_SPED(saida.c_str(), Pasta.c_str()), 0);
    struct Caso {
        bool (*valida)(const char*);
        const char* codigo;
        bool aceito;
    } const casos[] = {
        {vCod_Municipio, "3509502|", true},  // Campinas
        {vCod_Municipio, "3550308|", true},  {vCod_Municipio, "1100015|", true},  // first
        {vCod_Municipio, "5300108|", true},  {vCod_Municipio, "9999999|", false},
        {vCod_Municipio, "350950|", false},
        {vCOD_PAIS, "1058|", true},          {vCOD_PAIS, "01058|", true},
        {vCOD_PAIS, "0477|", true},  // withdrawn from the current table, kept for old books
        {vCOD_PAIS, "1988|", true},          {vCOD_PAIS, "9999|", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.valida(c.codigo), c.aceito) << c.codigo;
    EXPECT_EQ(Registro0150("P1", "Cliente de Campinas", "1058", "", "11144477735", "", "SP", "",
                           "", "3509502", "", ""), 0);
    EXPECT_EQ(Registro0150("P2", "Cliente sem cidade", "1058", "", "11144477735", "", "SP", "",
                           "", "9999999", "", ""), -1);
    EXPECT_TRUE(teste::Mensagens::Lista().empty());
}

}  // namespace
