// The run lifecycle exports (Inicia_SPED, Finaliza_SPED, Info_Versao), the text cleaners
// and the host-support exports.
#include "Ravelbook/Exporta.h"
#include "Unit_Validacao_SPED/EstadoSPED.h"
#include "Unit_Validacao_SPED/Estatisticas.h"
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/Linha9.h"
#include "Unit_Validacao_SPED/QtdLin.h"
#include "Unit_Validacao_SPED/Registro.h"
#include "Unit_Validacao_SPED/Saidas.h"
#include "Unit_Validacao_SPED/TextoContado.h"

namespace rb {
namespace {

int32_t IniciaExecucao(std::string_view dirSaida, std::string_view dirEntrada) {
    EstadoSPED& e = Estado();
    EsqueceMotivos();
    if (e.Iniciado) return -1;
    FechaSaidas();

    const std::string sep(1, plataforma::SeparadorCaminho);
    const std::string saida(dirSaida), entrada(dirEntrada);
    e.ArqErro = saida + sep + "erro.txt";
    e.ArqSPED = saida + sep + "SPED.txt";
    e.ArqLog = saida + sep + "log.txt";
    e.ArqCFOP = entrada + sep + "cfop.res";
    e.ArqMunicipio = entrada + sep + "municipio.res";
    e.ArqNCM = entrada + sep + "ncm.res";
    e.ArqPais = entrada + sep + "pais.res";

    // An empty folder is no folder: joined to the separator it would name the root, and the
    // run would write, and delete, the files there.
    auto& sistema = plataforma::Sistema();
    if (saida.empty() || !sistema.diretorioExiste((saida + sep).c_str())) {
        Mensagem("Erro. Diretório de saída informado inexistente. " + saida + sep);
        return -1;
    }
    if (entrada.empty() || !sistema.diretorioExiste((entrada + sep).c_str())) {
        Mensagem("Erro. Diretório de entrada informado inexistente. " + entrada + sep);
        return -1;
    }
    const std::pair<const std::string*, std::string_view> referencias[] = {
        {&e.ArqCFOP, "Erro. O arquivo de entrada CFOP.RES não foi encontrado em "},
        {&e.ArqMunicipio, "Erro. O arquivo de entrada MUNICIPIO.RES não foi encontrado em "},
        {&e.ArqNCM, "Erro. O arquivo de entrada NCM.RES não foi encontrado em "},
        {&e.ArqPais, "Erro. O arquivo de entrada PAIS.RES não foi encontrado em "},
    };
    for (const auto& [caminho, mensagem] : referencias) {
        if (!sistema.arquivoExiste(caminho->c_str())) {
            Mensagem(std::string(mensagem) + *caminho);
            return -1;
        }
    }

    // An old file that survives its deletion would have the new run appended to it, a
    // corrupt book: the run does not open then. A folder in the way cannot go at all, so
    // it refuses the start before anything is deleted.
    const std::pair<const std::string*, std::string_view> antigos[] = {
        {&e.ArqSPED, "\tO arquivo de SPED previamente existente foi substituído pelo novo arquivo gerado."},
        {&e.ArqErro, "\tO arquivo de ERRO previamente existente foi substituído pelo novo arquivo gerado."},
        {&e.ArqLog, "\tO arquivo de LOG previamente existente foi substituído pelo novo arquivo gerado."},
    };
    Lista observacoes;
    auto recusa = [&](const std::string& caminho) {
        Mensagem(std::string(MsgEscrita) + caminho);
        return -1;
    };
    for (const auto& [caminho, observacao] : antigos)
        if (sistema.diretorioExiste(caminho->c_str())) return recusa(*caminho);
    for (const auto& [caminho, observacao] : antigos) {
        if (!sistema.entradaExiste(caminho->c_str())) continue;
        if (!sistema.apagaArquivo(caminho->c_str())) return recusa(*caminho);
        observacoes.Acrescenta(observacao);
    }
    // What a rewrite of the book cut short by the end of its process left beside it is the
    // library's own: it goes without a word.
    sistema.apagaSobras(e.ArqSPED.c_str());

    e.Regional = sistema.regional();
    e.Iniciado = true;
    // The start observations are no record's: a block without echo lines, and nothing for
    // the host to read as the last record's.
    GravaErros({}, Lista{}, observacoes);
    PreencheTabela();
    ZeraQtdLin();
    ZeraLeiaute9();
    return 0;
}

void FinalizaExecucao() {
    EsqueceMotivos();
    EstadoSPED& e = Estado();
    if (!e.Iniciado) return;
    // A finished book is on disk when the call returns, not only in the system's cache.
    TornaDuravel(e.SaidaSPED, e.ArqSPED);
    TornaDuravel(e.SaidaErro, e.ArqErro);
    GravaEstatisticas();
    FechaSaidas();
    e.Iniciado = false;
}

}  // namespace
}  // namespace rb

using rb::Protegido;

extern "C" {

RAVELBOOK_API int32_t RAVELBOOK_CALL Inicia_SPED(const char* DIR_SAIDA, const char* DIR_ENTRADA) {
    return Protegido([&] { return rb::IniciaExecucao(rb::Arg(DIR_SAIDA), rb::Arg(DIR_ENTRADA)); },
                     int32_t{-1});
}

RAVELBOOK_API void RAVELBOOK_CALL Finaliza_SPED(void) {
    Protegido([] {
        // Closed even when finishing failed half-way.
        struct Fecha {
            ~Fecha() { rb::Estado().Iniciado = false; }
        } fecha;
        rb::FinalizaExecucao();
    });
}

// Hosts compare this number with the one they were written against, so it stays 107
// whatever the product version (leiautes/versao) becomes.
RAVELBOOK_API int32_t RAVELBOOK_CALL Info_Versao(void) { return 107; }

RAVELBOOK_API void RAVELBOOK_CALL LiberaTexto(char* texto) {
    Protegido([&] { rb::LiberaTextoContado(texto); });
}

RAVELBOOK_API void RAVELBOOK_CALL DefineTratadorMensagem(RavelbookTratadorMensagem tratador) {
    Protegido([&] { rb::DefineTratador(tratador); });
}

RAVELBOOK_API const char* RAVELBOOK_CALL ErrosDoRegistro(void) {
    return Protegido([] { return rb::Ultimo().erros.texto().c_str(); }, "");
}

RAVELBOOK_API const char* RAVELBOOK_CALL ObservacoesDoRegistro(void) {
    return Protegido([] { return rb::Ultimo().observacoes.texto().c_str(); }, "");
}

RAVELBOOK_API void RAVELBOOK_CALL RemoveAlfaInvalid(char** resultado, const char* texto) {
    Protegido([&] { rb::SubstituiTexto(resultado, rb::LimpaAlfa(rb::Arg(texto))); });
}

RAVELBOOK_API void RAVELBOOK_CALL RemoveNumInvalid(char** resultado, const char* texto) {
    Protegido([&] { rb::SubstituiTexto(resultado, rb::LimpaNum(rb::Arg(texto))); });
}

}  // extern "C"
