// One sequence of calls made the same way by the Windows test host (through Ravelbook.dll)
// and by a Linux program (through libravelbook.so): a whole book written twice in one
// output folder, the text helpers and the validators. Both leave their files in
// resultado/ (the book's SPED.txt, erro.txt and log.txt, and a transcript of every result
// and message), which must be byte for byte the same on both systems.
//
// The functions are declared here as a host declares them, independently of ravelbook.h:
// stdcall on 32-bit Windows, text arguments as the host runtime's counted strings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../apoio/Livro9.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define RB_STDCALL __stdcall
#else
#define RB_STDCALL
#endif

namespace cenario {

typedef void(RB_STDCALL* Tratador)(const char* texto);

// Windows has completed a folder's change notifications when the change returns; Wine
// delivers them to the waiting thread at its next wait. The host waits once after acting
// on the files, so that under Wine too the library's next call finds them delivered.
inline void EntregaAvisos() {
#ifdef _WIN32
    ::SleepEx(0, TRUE);
#endif
}

// Every export of the library but the COM entry points: result, name, parameters.
#define RB_EXPORTACOES(X)                                                                     \
    X(int32_t, Inicia_SPED, (const char*, const char*))                                       \
    X(void, Finaliza_SPED, ())                                                                \
    X(int32_t, Info_Versao, ())                                                               \
    X(void, LiberaTexto, (char*))                                                             \
    X(void, DefineTratadorMensagem, (Tratador))                                               \
    X(const char*, ErrosDoRegistro, ())                                                       \
    X(const char*, ObservacoesDoRegistro, ())                                                 \
    X(void, RemoveAlfaInvalid, (char**, const char*))                                         \
    X(void, RemoveNumInvalid, (char**, const char*))                                          \
    X(bool, vIND_DEC, (const char*))                                                          \
    X(bool, vIND_MOV, (const char*))                                                          \
    X(bool, vIND_SIT_ESP, (const char*))                                                      \
    X(bool, vCOD_ENT_REF, (const char*))                                                      \
    X(bool, vIND_ESC, (const char*))                                                          \
    X(bool, vCOD_NAT, (const char*))                                                          \
    X(bool, vTIPO_ESC, (const char*))                                                         \
    X(bool, vIND_DAD, (const char*))                                                          \
    X(bool, vCNPJ, (const char*))                                                             \
    X(bool, vCPF, (const char*))                                                              \
    X(bool, vInscEst, (const char*, const char*))                                             \
    X(bool, vUF, (const char*))                                                               \
    X(bool, vCod_Municipio, (const char*))                                                    \
    X(bool, vCOD_PAIS, (const char*))                                                         \
    X(bool, IsSPEDDate, (const char*))                                                        \
    X(double, SPEDDateToDateTime, (const char*))                                              \
    X(void, ddmmaaaaToSPEDDate, (char**))                                                     \
    X(int32_t, Registro0000, (const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*, const char*, const char*))             \
    X(int32_t, Registro0001, (const char*))                                                   \
    X(int32_t, Registro0007, (const char*, const char*))                                      \
    X(int32_t, Registro0020, (const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*))                                       \
    X(int32_t, Registro0150, (const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*))                                       \
    X(int32_t, Registro0180, (const char*, const char*, const char*))                         \
    X(int32_t, Registro0990, ())                                                              \
    X(int32_t, RegistroI001, (const char*))                                                   \
    X(int32_t, RegistroI010, (const char*, const char*))                                      \
    X(int32_t, RegistroI012, (const char*, const char*, const char*, const char*))            \
    X(int32_t, RegistroI015, (const char*))                                                   \
    X(int32_t, RegistroI020, (const char*, const char*, const char*, const char*, const char*)) \
    X(int32_t, RegistroI030, (const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*, const char*, const char*))             \
    X(int32_t, RegistroI050, (const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*))                                       \
    X(int32_t, RegistroI051, (const char*, const char*, const char*))                         \
    X(int32_t, RegistroI052, (const char*, const char*))                                      \
    X(int32_t, RegistroI075, (const char*, const char*))                                      \
    X(int32_t, RegistroI100, (const char*, const char*, const char*))                         \
    X(int32_t, RegistroI150, (const char*, const char*))                                      \
    X(int32_t, RegistroI151, (const char*))                                                   \
    X(int32_t, RegistroI155, (const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*, const char*))                          \
    X(int32_t, RegistroI200, (const char*, const char*, const char*, const char*))            \
    X(int32_t, RegistroI250, (const char*, const char*, const char*, const char*, const char*, \
                              const char*, const char*, const char*))                          \
    X(int32_t, RegistroI300, (const char*))                                                   \
    X(int32_t, RegistroI310, (const char*, const char*, const char*, const char*))            \
    X(int32_t, RegistroI350, (const char*))                                                   \
    X(int32_t, RegistroI355, (const char*, const char*, const char*, const char*))            \
    X(int32_t, RegistroI500, (const char*))                                                   \
    X(int32_t, RegistroI510, (const char*, const char*, const char*, const char*, const char*, \
                              const char*))                                                    \
    X(int32_t, RegistroI550, (const char*))                                                   \
    X(int32_t, RegistroI555, (const char*))                                                   \
    X(int32_t, RegistroI990, ())                                                              \
    X(int32_t, RegistroJ001, (const char*))                                                   \
    X(int32_t, RegistroJ005, (const char*, const char*, const char*, const char*))            \
    X(int32_t, RegistroJ100, (const char*, const char*, const char*, const char*, const char*, \
                              const char*))                                                    \
    X(int32_t, RegistroJ150, (const char*, const char*, const char*, const char*, const char*)) \
    X(int32_t, RegistroJ800, (const char*))                                                   \
    X(int32_t, RegistroJ900, (const char*, const char*, const char*, const char*, const char*, \
                              const char*))                                                    \
    X(int32_t, RegistroJ930, (const char*, const char*, const char*, const char*, const char*)) \
    X(int32_t, RegistroJ990, ())                                                              \
    X(int32_t, Registro9001, (const char*))                                                   \
    X(int32_t, Registro9900, ())                                                              \
    X(int32_t, Registro9990, ())                                                              \
    X(int32_t, Registro9999, ())                                                              \
    X(int32_t, RegistroLinha, (const char*))

struct Api {
#define RB_MEMBRO(resultado, nome, parametros) resultado(RB_STDCALL* nome) parametros = nullptr;
    RB_EXPORTACOES(RB_MEMBRO)
#undef RB_MEMBRO
};

// Fills the table through `busca` (name -> address or null); returns the names not found.
template <typename Busca>
std::vector<std::string> Resolve(Api& api, Busca busca) {
    std::vector<std::string> faltam;
#define RB_BUSCA(resultado, nome, parametros)                        \
    if (void* f = busca(#nome))                                      \
        api.nome = reinterpret_cast<decltype(api.nome)>(f);          \
    else                                                             \
        faltam.push_back(#nome);
    RB_EXPORTACOES(RB_BUSCA)
#undef RB_BUSCA
    return faltam;
}

// Text arguments as the host runtime builds its string constants: reference count -1,
// length, characters, NUL; the empty text is a null pointer. A copy of every block shows
// at the end that the library wrote through none of them.
class Textos {
public:
    const char* operator()(std::string_view s) {
        if (s.empty()) return nullptr;
        std::vector<char> bloco(8 + s.size() + 1, '\0');
        const int32_t contagem = -1, tamanho = static_cast<int32_t>(s.size());
        std::memcpy(bloco.data(), &contagem, 4);
        std::memcpy(bloco.data() + 4, &tamanho, 4);
        std::memcpy(bloco.data() + 8, s.data(), s.size());
        copias_.push_back(bloco);
        blocos_.push_back(std::move(bloco));
        return blocos_.back().data() + 8;
    }
    // A modifiable variable for the exports that replace a string.
    char* Variavel(std::string_view s) { return const_cast<char*>((*this)(s)); }
    bool Intactos() const {
        for (size_t i = 0; i < blocos_.size(); ++i)
            if (blocos_[i] != copias_[i]) return false;
        return true;
    }

private:
    std::deque<std::vector<char>> blocos_, copias_;
};

inline void Escreve(const std::filesystem::path& caminho, std::string_view conteudo) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
}

inline std::string Le(const std::filesystem::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An input folder with the four reference files (municipalities 3550308, 3304557 and
// 5300108; countries 1058, 0639 and 2496).
inline void PreparaEntrada(const std::filesystem::path& pasta) {
    std::filesystem::create_directories(pasta);
    Escreve(pasta / "cfop.res", "CFOP\r\n");
    Escreve(pasta / "ncm.res", "NCM\r\n");
    Escreve(pasta / "municipio.res",
            "CODIGO  MUNICIPIO\r\n3550308 Sao Paulo\r\n3304557 Rio de Janeiro\r\n"
            "5300108 Brasilia\n");
    Escreve(pasta / "pais.res",
            "COD  PAIS\r\n1058 Brasil\r\n0639 Argentina\r\n2496 Estados Unidos\r\n");
}

// Where the message handler writes; the transcript of the run being made.
inline std::string* destinoMensagens = nullptr;

inline void RB_STDCALL Captura(const char* texto) {
    if (!destinoMensagens) return;
    *destinoMensagens += "mensagem: ";
    *destinoMensagens += texto ? texto : "(nulo)";
    *destinoMensagens += "\r\n";
}

class Cenario {
public:
    explicit Cenario(const Api& api) : a(api) {}

    // Runs everything from the current directory; false when the run could not be made
    // at all (the files then tell the rest).
    bool Executa() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const char* d : {"saida", "entrada", "resultado"}) fs::remove_all(d, ec);
        fs::create_directories("saida");
        fs::create_directories("resultado");
        PreparaEntrada("entrada");

        destinoMensagens = &t;
        a.DefineTratadorMensagem(&Captura);
        Inteiro("Info_Versao", a.Info_Versao());
        Inteiro("Registro0001 sem execucao", a.Registro0001(T("0")));
        Motivos("Registro0001 sem execucao");
        Finaliza("Finaliza_SPED sem execucao");
        Auxiliares();

        // First book: an old SPED.txt is replaced, every record is written.
        Escreve("saida/SPED.txt", "velho\r\n");
        const bool abriu = Inteiro("Inicia_SPED", a.Inicia_SPED(T("saida"), T("entrada"))) == 0;
        Motivos("Inicia_SPED");
        Inteiro("Inicia_SPED aberta", a.Inicia_SPED(T("saida"), T("entrada")));
        Booleano("vCod_Municipio 3550308|", a.vCod_Municipio(T("3550308|")));
        Booleano("vCod_Municipio 1234567|", a.vCod_Municipio(T("1234567|")));
        Booleano("vCOD_PAIS 01058|", a.vCOD_PAIS(T("01058|")));
        Booleano("vCOD_PAIS 9999|", a.vCOD_PAIS(T("9999|")));
        Livro(false);
        Finaliza("Finaliza_SPED");
        Finaliza("Finaliza_SPED de novo");
        Guarda("A", {"SPED.txt", "erro.txt", "log.txt"});

        // Second book in the same folder: the three old files are replaced; rejected
        // records slip in, and the host moves, deletes and replaces files between calls.
        Inteiro("Inicia_SPED", a.Inicia_SPED(T("saida"), T("entrada")));
        Livro(true);
        Finaliza("Finaliza_SPED");
        Guarda("B", {"SPED.txt", "SPED-bloco0.txt", "SPED-blocoIJ.txt", "erro.txt", "erro-blocoI.txt",
                     "log.txt"});

        // Third book: layout 9 through RegistroLinha, its counts left to the library; the
        // book written must be the one sent with them filled in. A folder of its own, so
        // that no old file is replaced.
        std::filesystem::create_directories("saida9");
        Inteiro("Inicia_SPED leiaute 9", a.Inicia_SPED(T("saida9"), T("entrada")));
        for (const std::string& linha : livro9::LivroG()) {
            Inteiro("RegistroLinha " + linha.substr(1, 4), a.RegistroLinha(T(linha)));
            Motivos(linha.substr(1, 4));
        }
        Finaliza("Finaliza_SPED leiaute 9");
        std::string esperado;
        for (const std::string& linha : livro9::Preenchido(livro9::LivroG())) esperado += linha + "\r\n";
        const bool livro9 = Le("saida9/SPED.txt") == esperado && !std::filesystem::exists("saida9/erro.txt");
        if (!livro9) t += "C: SPED.txt difere do livro enviado, ou erro.txt escrito\r\n";
        for (const char* nome : {"SPED.txt", "log.txt"})
            std::filesystem::copy_file(std::filesystem::path("saida9") / nome,
                                       std::filesystem::path("resultado") / (std::string("C-") + nome),
                                       std::filesystem::copy_options::overwrite_existing);

        a.DefineTratadorMensagem(nullptr);
        destinoMensagens = nullptr;
        if (!textos.Intactos()) t += "ARGUMENTOS ALTERADOS\r\n";
        Escreve("resultado/transcricao.txt", t);
        return abriu && livro9;
    }

private:
    const Api& a;
    Textos textos;
    std::string t;  // the transcript

    const char* T(std::string_view s) { return textos(s); }

    int32_t Inteiro(std::string_view nome, int32_t r) {
        t += std::string(nome) + " = " + std::to_string(r) + "\r\n";
        return r;
    }
    void Booleano(std::string_view nome, bool r) {
        t += std::string(nome) + " = " + (r ? "true" : "false") + "\r\n";
    }
    void Texto(std::string_view nome, const char* r) {
        t += std::string(nome) + " = " + (r ? "[" + std::string(r) + "]" : "(nulo)") + "\r\n";
    }
    void Finaliza(std::string_view nome) {
        a.Finaliza_SPED();
        t += std::string(nome) + "\r\n";
        Motivos(nome);
    }
    // What the host reads after a call: the last record's errors and observations, noted
    // when there are any (the library never hands back a null pointer).
    void Motivos(std::string_view depois) {
        for (auto [nome, texto] : {std::pair{"erros", a.ErrosDoRegistro()},
                                   std::pair{"observacoes", a.ObservacoesDoRegistro()}}) {
            if (!texto)
                t += std::string(depois) + ": " + nome + " nulo\r\n";
            else if (*texto)
                t += std::string(depois) + ": " + nome + " [" + texto + "]\r\n";
        }
    }
    // Copies the book's files to resultado/ under the variant's letter; a missing file is
    // noted in the transcript.
    void Guarda(const std::string& variante, std::initializer_list<const char*> nomes) {
        namespace fs = std::filesystem;
        for (const char* nome : nomes) {
            const fs::path de = fs::path("saida") / nome;
            if (fs::exists(de)) {
                fs::copy_file(de, fs::path("resultado") / (variante + "-" + nome),
                              fs::copy_options::overwrite_existing);
            } else {
                t += variante + ": " + nome + " ausente\r\n";
            }
        }
    }

    // The text cleaners, the date helpers and the validators that need no run. Results
    // handed back are released through LiberaTexto.
    void Auxiliares() {
        for (const char* s : {"Açúcar|doce!\tfim\x01", "R$ -1.234,56 (quinze)", "|!|", "", "abc"}) {
            char* r = nullptr;
            a.RemoveAlfaInvalid(&r, T(s));
            Texto(std::string("RemoveAlfaInvalid ") + s, r);
            a.RemoveNumInvalid(&r, T(s));  // releases the previous result
            Texto(std::string("RemoveNumInvalid ") + s, r);
            a.LiberaTexto(r);
        }
        for (const char* s : {"31/12/2008", "1/2/2008", "29/02/2008", "31/12/2008 10:30:00",
                              "31122008", "32/12/2008", "29/02/2009", "abc", "   ", ""}) {
            char* v = textos.Variavel(s);
            char* antes = v;
            a.ddmmaaaaToSPEDDate(&v);
            Texto(std::string("ddmmaaaaToSPEDDate ") + s, v);
            if (v != antes) a.LiberaTexto(v);
        }
        for (const char* s : {"29022008|", "31122008", "31122008xyz", "29022009|", "31042008|",
                              "00012008|", "3112200", "3112|", "|", ""})
            Booleano(std::string("IsSPEDDate ") + s, a.IsSPEDDate(T(s)));
        for (const char* s : {"31122008|", "01011900|", "29022008|", "31122008", "ab|", ""}) {
            char numero[64];
            std::snprintf(numero, sizeof numero, "%.3f", a.SPEDDateToDateTime(T(s)));
            t += std::string("SPEDDateToDateTime ") + s + " = " + numero + "\r\n";
        }
        struct {
            const char* nome;
            bool (RB_STDCALL* f)(const char*);
            const char* valor;
        } const validadores[] = {
            {"vCNPJ", a.vCNPJ, "11.222.333/0001-81"}, {"vCNPJ", a.vCNPJ, "11.222.333/0001-82"},
            {"vCPF", a.vCPF, "111.444.777-35"},       {"vCPF", a.vCPF, "123"},
            {"vUF", a.vUF, "SP"},                     {"vUF", a.vUF, "sp|"},
            {"vUF", a.vUF, "XX|"},                    {"vIND_DEC", a.vIND_DEC, "1|"},
            {"vIND_MOV", a.vIND_MOV, "2|"},           {"vIND_SIT_ESP", a.vIND_SIT_ESP, "5|"},
            {"vCOD_ENT_REF", a.vCOD_ENT_REF, "10|"},  {"vIND_ESC", a.vIND_ESC, "R|"},
            {"vIND_ESC", a.vIND_ESC, "X|"},           {"vCOD_NAT", a.vCOD_NAT, "09|"},
            {"vCOD_NAT", a.vCOD_NAT, "06|"},          {"vTIPO_ESC", a.vTIPO_ESC, "1|"},
            {"vIND_DAD", a.vIND_DAD, "0|"},           {"vCod_Municipio sem execucao", a.vCod_Municipio, "3550308|"},
        };
        for (const auto& v : validadores)
            Booleano(std::string(v.nome) + " " + v.valor, v.f(T(v.valor)));
        Booleano("vInscEst", a.vInscEst(T("123"), T("SP")));
    }

    // The whole book of a small bakery, from 0000 to 9999.
    void Livro(bool variante) {
        namespace fs = std::filesystem;
        auto R = [&](const char* nome, int32_t r) {
            Inteiro(nome, r);
            Motivos(nome);
        };
        R("0000", a.Registro0000(T("01/01/2008"), T("31/12/2008"), T("Padaria Exemplo Ltda"), T("11.222.333/0001-81"), T("SP"), T("110042490114"), T("3550308"), T("12345"), T("")));
        R("0001", a.Registro0001(T("0")));
        R("0007", a.Registro0007(T("00"), T("ABC123")));
        R("0020", a.Registro0020(T("1"), T("00.000.000/0001-91"), T("RJ"), T("IE-RJ"), T("3304557"), T("IM-RJ"), T("12345678901")));
        R("0150", a.Registro0150(T("F001"), T("Moinho Fornecedor SA"), T("01058"), T("19100000000000"), T(""), T(""), T("SP"), T(""), T(""), T("3550308"), T(""), T("")));
        if (variante)
            R("0150 rejeitado", a.Registro0150(T("X"), T(""), T("01058"), T(""), T(""), T(""), T("SP"), T(""), T(""), T("3550308"), T(""), T("")));
        R("0180", a.Registro0180(T("03"), T("01/01/2008"), T("31/12/2008")));
        R("0150", a.Registro0150(T("C001"), T("Maria Cliente"), T("01058"), T(""), T("111.444.777-35"), T(""), T("SP"), T(""), T(""), T("3550308"), T(""), T("")));
        R("0180", a.Registro0180(T("04"), T("01/03/2008"), T("31/12/2008")));
        R("0990", a.Registro0990());
        if (variante) {
            fs::rename("saida/SPED.txt", "saida/SPED-bloco0.txt");  // a new SPED.txt follows
            EntregaAvisos();
        }

        R("I001", a.RegistroI001(T(variante ? "01" : "0")));  // "01": cut, with an observation
        R("I010", a.RegistroI010(T("G"), T("1.00")));
        if (variante) R("I010 rejeitado", a.RegistroI010(T("G"), T("1.00")));
        R("I012", a.RegistroI012(T("2"), T("Livro Razão Auxiliar"), T("0"), T("ABCDEF0123456789")));
        R("I015", a.RegistroI015(T("1.01")));
        R("I020", a.RegistroI020(T("I200"), T("1"), T("CENTRO"), T("Centro de resultado"), T("C")));
        // The line count left to the library: filled in at 9999 in the first book; the second
        // moves SPED.txt away during the run, so nothing is filled in there and 9999 says so.
        R("I030", a.RegistroI030(T("1"), T("Livro Diário"), T(""), T("Padaria Exemplo Ltda"), T("35200000000"), T("11222333000181"), T("01/03/2000"), T(""), T("São Paulo")));
        R("I050", a.RegistroI050(T("01/01/2008"), T("01"), T("S"), T("1"), T("1"), T(""), T("ATIVO")));
        R("I050", a.RegistroI050(T("01/01/2008"), T("01"), T("A"), T("2"), T("1.01"), T("1"), T("Caixa")));
        R("I050", a.RegistroI050(T("01/01/2008"), T("04"), T("S"), T("1"), T("3"), T(""), T("RESULTADO")));
        R("I050", a.RegistroI050(T("01/01/2008"), T("04"), T("A"), T("2"), T("3.01"), T("3"), T("Receita de Vendas")));
        R("I051", a.RegistroI051(T("10"), T(""), T("1.01.01.01.00")));
        R("I051", a.RegistroI051(T("10"), T(""), T("1.01.01.01.01")));
        R("I051", a.RegistroI051(T("10"), T(""), T("3.01.01.01.00")));
        R("I051", a.RegistroI051(T("10"), T("CC01"), T("3.01.01.01.01")));
        R("I052", a.RegistroI052(T(""), T("1")));
        R("I052", a.RegistroI052(T(""), T("1.01")));
        R("I052", a.RegistroI052(T(""), T("3")));
        R("I052", a.RegistroI052(T("CC01"), T("3.01")));
        R("I075", a.RegistroI075(T("001"), T("Venda à vista")));
        R("I100", a.RegistroI100(T("01/01/2008"), T("CC01"), T("Loja")));
        R("I150", a.RegistroI150(T("01/01/2008"), T("31/12/2008")));
        R("I151", a.RegistroI151(T("MIIB0zCCATw")));
        R("I155", a.RegistroI155(T("1.01"), T("CC01"), T("0,00"), T("D"), T("1.500,00"), T("0,00"), T("1.500,00"), T("D")));
        if (variante) {
            R("I155 rejeitado", a.RegistroI155(T("1.01"), T("CC01"), T("0,00"), T("d"), T("0"), T("0"), T("0"), T("D")));
            // Validators and helpers are no record call: the rejection stays to be read.
            Booleano("vCNPJ depois de I155", a.vCNPJ(T("1|")));
            Booleano("vCod_Municipio depois de I155", a.vCod_Municipio(T("1|")));
            Booleano("IsSPEDDate depois de I155", a.IsSPEDDate(T("1|")));
            Motivos("validadores depois de I155");
        }
        R("I155", a.RegistroI155(T("3.01"), T("CC01"), T("0,00"), T("C"), T("0,00"), T("1.500,00"), T("1.500,00"), T("C")));
        R("I200", a.RegistroI200(T("1"), T("15/01/2008"), T("1.500,00"), T("N")));
        R("I250", a.RegistroI250(T("1.01"), T("CC01"), T("1.500,00"), T("D"), T("NF 1"), T("001"), T("Venda à vista"), T("C001")));
        if (variante)
            R("I250 rejeitado", a.RegistroI250(T("1.01"), T("CC01"), T("1,00"), T("X"), T(""), T(""), T(""), T("")));
        R("I250", a.RegistroI250(T("3.01"), T("CC01"), T("1.500,00"), T("C"), T("NF 1"), T("001"), T("Venda à vista"), T("C001")));
        R("I300", a.RegistroI300(T("31/01/2008")));
        R("I310", a.RegistroI310(T("1.01"), T("CC01"), T("1.500,00"), T("0,00")));
        R("I350", a.RegistroI350(T("31/12/2008")));
        R("I355", a.RegistroI355(T("3.01"), T("CC01"), T("1.500,00"), T("C")));
        R("I500", a.RegistroI500(T("10")));
        R("I510", a.RegistroI510(T("CONTA"), T("Código da conta"), T("C"), T("20"), T(""), T("20")));
        R("I510", a.RegistroI510(T("VALOR"), T("Valor"), T("N"), T("15"), T("2"), T("15")));
        R("I550", a.RegistroI550(T("1.01|1500,00|")));
        R("I555", a.RegistroI555(T("TOTAL|1500,00|")));
        R("I990", a.RegistroI990());
        // The next error block starts a new erro.txt. (Moved rather than deleted: under Wine
        // a file deleted while another handle holds it keeps its name, and opens, until
        // that handle closes, which Windows does not do.)
        if (variante) {
            fs::rename("saida/erro.txt", "saida/erro-blocoI.txt");
            EntregaAvisos();
        }

        R("J001", a.RegistroJ001(T("0")));
        R("J005", a.RegistroJ005(T("01/01/2008"), T("31/12/2008"), T("1"), T("Balanço Patrimonial e Resultado")));
        R("J100", a.RegistroJ100(T("1"), T("1"), T("1"), T("ATIVO"), T("1.500,00"), T("D")));
        R("J150", a.RegistroJ150(T("3"), T("1"), T("RECEITA DE VENDAS"), T("1.500,00"), T("R")));
        R("J800", a.RegistroJ800(T("{\\rtf1\\ansi Notas explicativas.}\r\n")));
        R("J900", a.RegistroJ900(T("1"), T("Livro Diário"), T("Padaria Exemplo Ltda"), T(" "), T("01/01/2008"), T("31/12/2008")));
        R("J930", a.RegistroJ930(T("João Diretor"), T("111.444.777-35"), T("Diretor"), T("203"), T("")));
        if (variante)
            R("J930 rejeitado", a.RegistroJ930(T("Fulano"), T("123.456.789-00"), T("Diretor"), T("203"), T("")));
        R("J930", a.RegistroJ930(T("Ana Contadora"), T("123.456.789-09"), T("Contador"), T("900"), T("SP-123456/O-1")));
        R("J990", a.RegistroJ990());
        if (variante) {
            // Another file takes SPED.txt's name (moved in once the old one is moved away,
            // as a program saving safely does): the rest of the book goes into it.
            Escreve("saida/SPED.novo", "substituto\r\n");
            fs::rename("saida/SPED.txt", "saida/SPED-blocoIJ.txt");
            fs::rename("saida/SPED.novo", "saida/SPED.txt");
            EntregaAvisos();
        }

        R("9001", a.Registro9001(T("0")));
        R("9900", a.Registro9900());
        R("9990", a.Registro9990());
        R("9999", a.Registro9999());
    }
};

}  // namespace cenario
