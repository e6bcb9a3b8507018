// The test fixture's folders, reference files and message capture.
#include "apoio/Ambiente.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace teste {

std::vector<std::string> ItensDaUltimaLista(const std::string& e, const std::string& titulo) {
    std::vector<std::string> itens;
    size_t p = e.rfind(titulo + "\r\n");
    if (p == std::string::npos) return itens;
    p += titulo.size() + 2;
    while (e.compare(p, 3, "\t  ") == 0) {
        size_t fim = e.find("\r\n", p);
        itens.push_back(e.substr(p + 3, fim - p - 3));
        p = fim + 2;
    }
    return itens;
}

std::vector<std::string> ErrosDoUltimoBloco(const std::string& e) {
    return ItensDaUltimaLista(e, "\tErro(s) do Registro:");
}

std::string Eco(std::string rotulo, size_t largura, std::string_view recebido,
                std::string_view formatado) {
    if (rotulo.size() < largura) rotulo.append(largura - rotulo.size(), ' ');
    return "\t" + rotulo + "\t" + std::string(recebido) + " -> " + std::string(formatado);
}

std::string Parte(const std::string& titulo, const std::vector<std::string>& itens) {
    std::vector<std::string> l{"", titulo};
    for (const auto& i : itens) l.push_back("\t  " + i);
    return Linhas(l);
}

std::string Ambiente::ErroDe(Chamada chamada, int32_t esperado) {
    std::string antes = Erro();
    EXPECT_EQ(chamada(), esperado);
    std::string depois = Erro();
    // The old text must still be the start of the new one: erro.txt may only grow. A missing file
    // reads as "", so a first error passes too.
    EXPECT_EQ(depois.compare(0, antes.size(), antes), 0);
    return depois.substr(antes.size());
}

std::string Ambiente::Escreve(Chamada chamada, const std::string& linha) {
    std::string antes = Sped();
    std::string erro = ErroDe(chamada, 0);
    EXPECT_EQ(Sped(), antes + linha + "\r\n");
    return erro;
}

void Ambiente::Rejeita(Chamada chamada, const std::vector<std::string>& erros) {
    std::string antes = Sped();
    std::string bloco = ErroDe(chamada, -1);
    EXPECT_EQ(Sped(), antes);
    std::string parte = Parte("\tErro(s) do Registro:", erros);
    // Only the tail is compared, as echo lines may precede it. The size check must stop here, or
    // the unsigned subtraction below would wrap.
    ASSERT_GE(bloco.size(), parte.size()) << bloco;
    EXPECT_EQ(bloco.substr(bloco.size() - parte.size()), parte) << bloco;
}

void Ambiente::ConfereCaso(const CasoRegistro& c) {
    using Forma = CasoRegistro::Forma;
    if (c.antes) {
        ASSERT_EQ(c.antes(), 0) << c.nome;
    }
    switch (c.forma) {
    case Forma::Escrito: {
        const std::string antes = Sped();
        const std::string erro = ErroDe(c.chamada, 0);
        EXPECT_EQ(Sped(), antes + Linhas(c.esperado)) << c.nome;
        if (c.observacao.empty()) {
            EXPECT_EQ(erro, "") << c.nome;
        } else {
            EXPECT_NE(erro.find(c.observacao), std::string::npos) << c.nome << "\n" << erro;
        }
        break;
    }
    case Forma::ComErros:
        if (c.esperado.empty()) {
            EXPECT_EQ(ErrosDoUltimoBloco(ErroDe(c.chamada, 0)), c.esperado) << c.nome;
        } else {
            Rejeita(c.chamada, c.esperado);
        }
        break;
    case Forma::ComObservacoes: {
        // The observations are this call's own: the call before it left none.
        ASSERT_EQ(Erro(), "") << c.nome;
        const std::string erro = ErroDe(c.chamada, c.resultado);
        if (c.esperado.empty()) {
            EXPECT_EQ(erro, "") << c.nome;
        } else {
            // After the echo lines, the first blank line starts the observations.
            const size_t fimDoEco = erro.find("\r\n\r\n");
            ASSERT_NE(fimDoEco, std::string::npos) << c.nome << "\n" << erro;
            EXPECT_EQ(erro.substr(fimDoEco + 2), Parte("\tObservação do Registro:", c.esperado)) << c.nome;
        }
        break;
    }
    case Forma::ComTrecho: {
        ASSERT_EQ(c.esperado.size(), 1u) << c.nome;
        EXPECT_EQ(c.chamada(), c.resultado) << c.nome;
        const std::string onde = c.resultado == 0 ? Sped() : Erro();
        EXPECT_NE(onde.find(c.esperado[0]), std::string::npos) << c.nome << "\n" << onde;
        break;
    }
    case Forma::ComEco: {
        EXPECT_EQ(c.chamada(), c.resultado) << c.nome;
        const std::string esperado = Linhas(c.esperado);
        EXPECT_EQ(Erro().substr(0, esperado.size()), esperado) << c.nome;
        break;
    }
    }
}

int32_t Contagem(const char* p) {
    int32_t n;
    std::memcpy(&n, p - 8, 4);
    return n;
}

int32_t Tamanho(const char* p) {
    int32_t n;
    std::memcpy(&n, p - 4, 4);
    return n;
}

void Monta(char* bloco, int32_t contagem, const char* texto) {
    auto n = static_cast<int32_t>(std::strlen(texto));
    std::memcpy(bloco, &contagem, 4);
    std::memcpy(bloco + 4, &n, 4);
    std::memcpy(bloco + 8, texto, static_cast<size_t>(n) + 1);
}

// Header of 8 bytes, text and closing NUL: "abc" takes 12 bytes. The caller gets the address of
// the text, so the block must be freed from p - 8.
char* Alocado(int32_t contagem, const char* texto) {
    auto* bloco = static_cast<char*>(std::malloc(std::strlen(texto) + 9));
    Monta(bloco, contagem, texto);
    return bloco + 8;
}

std::vector<std::string>& Mensagens::Lista() {
    static std::vector<std::string> lista;
    return lista;
}

// The handler is a plain function pointer without context, hence the static list. Each text is
// copied into it.
void RAVELBOOK_CALL Mensagens::Captura(const char* texto) { Lista().push_back(texto); }

void Ambiente::SetUp() {
    Finaliza_SPED();  // a test that failed half-way may have left a run open
    pasta_.emplace("ravelbook");
    raiz = pasta_->caminho();
    saida = raiz + "/saida";
    entrada = raiz + "/entrada";
    fs::create_directories(saida);
    fs::create_directories(entrada);
    EscreveArquivo(entrada + "/cfop.res", "CFOP\r\n");
    EscreveArquivo(entrada + "/ncm.res", "NCM\r\n");
    EscreveArquivo(entrada + "/municipio.res",
                   "CODIGO  MUNICIPIO\r\n3550308 Sao Paulo\r\n3304557 Rio de Janeiro\r\n"
                   "5300108 Brasilia\n");
    EscreveArquivo(entrada + "/pais.res",
                   "COD  PAIS\r\n1058 Brasil\r\n0639 Argentina\r\n2496 Estados Unidos\r\n");
    Mensagens::Limpa();
    DefineTratadorMensagem(&Mensagens::Captura);
}

void Ambiente::TearDown() {
    Finaliza_SPED();
    DefineTratadorMensagem(nullptr);
    pasta_.reset();
}

void Ambiente::Abre() {
    ASSERT_EQ(Inicia_SPED(saida.c_str(), entrada.c_str()), 0);
    ASSERT_TRUE(Mensagens::Lista().empty());
}

}  // namespace teste
