// The rules that the official validator applies to a layout-1 book as a whole.
//
// Amounts are held in cents (a book's values have two decimals at most) and balances as
// signed cents, debit positive: a D/C indicator is the sign of its amount.
#include "cli/Regras.h"
#include "cli/RegrasComuns.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/Comum.h"
#include "cli/Hierarquia.h"
#include "cli/Leiaute.h"
#include "cli/CamposLeiaute1.h"
#include "cli/Tabela.h"
#include "cli/Valores.h"
#include "cli/leiaute1.h"
#include "ravelbook.h"

namespace cli {
namespace {

// Stands for "no index" in the record table and in `periodos`. As the largest size_t it compares
// above every real index, so code has to rule it out before comparing or indexing: in Estrutura,
// `indice < p.ultimoFilho` would hold for a parent's first child if Nenhum were not tested first.
constexpr size_t Nenhum = static_cast<size_t>(-1);

std::string Num(size_t n) { return Decimal(static_cast<long long>(n)); }
std::string Txt(std::string_view v) { return std::string(v); }
// A value quoted in a text: an empty one shows as "".
std::string Mostra(std::string_view v) { return v.empty() ? std::string("\"\"") : std::string(v); }

// Index of a code in the layout-ordered table; Nenhum outside it.
size_t Indice(std::string_view codigo) {
    auto tabela = Registros();
    // The position found is shared by vezes, primeira, orfao, fatos and porRegistro, which are all
    // sized from the same table, so one index serves them all. Because the table is in layout
    // order, comparing two indices also compares the places of two records in the layout.
    for (size_t i = 0; i < tabela.size(); ++i)
        if (tabela[i].codigo == codigo) return i;
    return Nenhum;
}

// The IBGE code of each state: the first two digits of its municipalities' codes.
constexpr std::pair<std::string_view, std::string_view> CodigosDosEstados[] = {
    {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
    {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
    {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
    {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"},
};

// A key of the per-account tables: period, account and cost centre, each as a number.
uint64_t Chave(uint32_t periodo, uint32_t conta, uint32_t ccus) {
    // The cost centre takes bits 0 to 21, the account 22 to 43 and the period the bits above.
    // Period 1, account 3, centre 2 gives 17592186044416 + 12582912 + 2 = 17592198627330. The
    // parts stay apart as long as account and centre numbers are below 4194304. Centre 0 means
    // none, so Chave(p, c, 0) is also the key of the account as a whole. Fim takes the key apart
    // with the same 22-bit mask: change both together.
    return (static_cast<uint64_t>(periodo) << 44) | (static_cast<uint64_t>(conta) << 22) | ccus;
}

using Conjunto = Tabela<>;

// ---- The catalogue ------------------------------------------------------------------
//
// One entry per rule name and record; every finding names its entry. The fields of each
// record go to one function of Regras::Estado (the table `funcoes` says which); the rules
// that sum, balance or close the book are applied where their state is kept (structure,
// opening, chart, references, balances, entries, statements, signatories), at the end
// when they need the whole book.
namespace r {
constexpr Severidade E = Severidade::Erro, A = Severidade::Aviso;
constexpr Regra FilhoObrigatorio{"REGRA_REGISTRO_FILHO_OBRIGATORIO", "1", E, "*", "", "registro pai traz o registro filho que o leiaute exige dele"};
constexpr Regra UmPorArquivo{"REGRA_OCORRENCIA_UNICA_ARQUIVO", "1", E, "*", "", "registro de ocorrência única aparece uma só vez no arquivo"};
constexpr Regra AteDoze{"REGRA_OCORRENCIA_ATE_DOZE", "1", E, "*", "", "registro de até 12 ocorrências não aparece mais de 12 vezes"};
constexpr Regra Primeiro0000{"REGRA_PRIMEIRO_REGISTRO_0000", "1", E, "0000", "", "o arquivo começa pelo registro 0000, e só a primeira linha é 0000"};
constexpr Regra RegistroPai{"REGRA_REGISTRO_PAI", "1", E, "*", "", "registro dentro de um registro pai aberto, como o leiaute os encaixa"};
constexpr Regra Ordem{"REGRA_ORDEM_DOS_REGISTROS", "1", E, "*", "", "registros filhos na ordem do leiaute"};
constexpr Regra Ultimo9999{"REGRA_ULTIMO_REGISTRO_9999", "1", E, "9999", "", "o registro 9999 é a última linha do arquivo"};
constexpr Regra Obrigatorio{"REGRA_REGISTRO_OBRIGATORIO", "1", E, "*", "", "registro obrigatório presente no arquivo"};
constexpr Regra DiarioSemLancamentos{"REGRA_DIARIO_COM_LANCAMENTOS", "1", A, "I150,I200", "", "livro diário (G) traz saldos periódicos e lançamentos"};
constexpr Regra QuantidadeLinhas{"REGRA_QUANTIDADE_LINHAS", "1", E, "0990,I990,J990,9990,9999", "QTD_LIN_0,QTD_LIN_I,QTD_LIN_J,QTD_LIN_9,QTD_LIN", "contagens de linhas dos encerramentos iguais às linhas do bloco ou do arquivo"};
constexpr Regra QuantidadeLinhasTermos{"REGRA_QUANTIDADE_LINHAS", "1", E, "I030,J900", "QTD_LIN", "quantidade de linhas dos termos igual às linhas do arquivo"};
constexpr Regra QuantidadeRegistros{"REGRA_QUANTIDADE_REGISTROS", "1", E, "9900", "QTD_REG_BLC", "contagem de cada tipo de registro igual às suas linhas no arquivo"};
constexpr Regra RegistroSem9900{"REGRA_REGISTRO_SEM_9900", "1", E, "9900", "REG_BLC", "cada tipo de registro do arquivo tem sua linha 9900"};
constexpr Regra Duplicado9900{"REGRA_REGISTRO_DUPLICADO", "1", E, "9900", "REG_BLC", "uma só linha 9900 por tipo de registro"};
constexpr Regra PeriodoInvertido{"REGRA_DT_FIN_ANTERIOR_DT_INI", "1", E, "0000", "DT_FIN", "fim do livro não anterior ao seu início"};
constexpr Regra PeriodoDeUmAno{"REGRA_PERIODO_NUM_SO_ANO", "1", E, "0000", "DT_FIN", "período do livro dentro de um só ano"};
constexpr Regra PeriodoMinimo{"REGRA_PERIODO_MINIMO_ESCRITURACAO", "1", E, "0000", "DT_INI", "sem situação especial, o livro começa no primeiro dia de um mês"};
constexpr Regra FimPeriodo{"REGRA_FIM_PERIODO", "1", E, "0000", "DT_FIN", "sem situação especial, o livro termina no último dia de um mês"};
constexpr Regra SituacaoZero{"REGRA_SITUACAO_ESPECIAL_ATE_2012", "1", E, "0000", "IND_SIT_ESP", "situação especial 0 só em livros que terminam até 31/12/2012"};
constexpr Regra Cnpj{"REGRA_CNPJ_DIGITOS_VERIFICADORES", "1", E, "0000", "CNPJ", "CNPJ com dígitos verificadores certos"};
constexpr Regra Uf{"REGRA_UF_INVALIDA", "1", E, "0000", "UF", "UF conhecida"};
constexpr Regra Municipio{"REGRA_MUNICIPIO_NA_TABELA", "1", E, "0000", "COD_MUN", "município da tabela de municípios da pasta de entrada"};
constexpr Regra MunicipioDaUf{"REGRA_COD_MUN_INV_UF", "1", E, "0000", "COD_MUN", "município da UF informada"};
constexpr Regra NivelDaConta{"REGRA_MAIOR_QUE_ZERO", "1", E, "I050", "NIVEL", "nível da conta 1 ou mais"};
constexpr Regra ContaSuperior{"REGRA_COD_CTA_SUP_OBRIGATORIO", "1", E, "I050", "COD_CTA_SUP", "conta de nível acima de 1 sob uma conta sintética do nível logo acima, já no plano"};
constexpr Regra ContaDuplicada{"REGRA_REGISTRO_DUPLICADO", "1", E, "I050", "COD_CTA", "código de conta único no plano"};
constexpr Regra ParaContaAnalitica{"REGRA_REGISTRO_PARA_CONTA_ANALITICA", "1", E, "I051,I052", "", "I051 e I052 só sob contas analíticas"};
constexpr Regra SemAglutinacao{"REGRA_CONTA_SEM_AGLUTINACAO", "1", A, "I050,I052", "COD_CTA", "num livro com demonstrações, cada conta analítica tem código de aglutinação (I052)"};
constexpr Regra ContaParaLancamento{"REGRA_CONTA_PARA_LANCAMENTO", "1", E, "I155,I250,I310,I355", "COD_CTA", "conta do plano e analítica"};
// The same rule is applied at two moments: for I155, I250, I310 and I355 at the line itself, by
// ContaDeLancamento, and for I051 and I052 only in Fim, because the I100 lines that define the
// centres come after the chart.
constexpr Regra CentroDeCustos{"REGRA_CCUS_NO_CENTRO_CUSTOS", "1", E, "I051,I052,I155,I250,I310,I355", "COD_CCUS", "centro de custos definido num I100"};
constexpr Regra HistoricoPadronizado{"REGRA_HISTORICO_PADRONIZADO", "1", E, "I250", "COD_HIST_PAD", "histórico padronizado definido num I075"};
constexpr Regra Participante{"REGRA_CODIGO_PARTICIPANTE", "1", E, "I250", "COD_PART", "participante definido num 0150"};
constexpr Regra ContaResultado{"REGRA_CONTA_RESULTADO", "1", E, "I355", "COD_CTA", "a conta é de resultado (natureza 04)"};
constexpr Regra FormatoValor{"REGRA_FORMATO_VALOR", "1", E, "I155,I200,I250,I310,I355,J100,J150", "*", "valor com algarismos e até duas casas decimais após a vírgula, sem sinal"};
constexpr Regra SaldoFinal{"REGRA_VALIDACAO_SALDO_FINAL", "1", E, "I155", "VL_SLD_FIN", "saldo final igual ao inicial mais os débitos menos os créditos"};
constexpr Regra SaldoDuplicado{"REGRA_DUPLICIDADE_CONTA_SALDO_PERIODICO", "1", E, "I155", "COD_CTA", "um saldo por conta e centro de custos em cada período"};
constexpr Regra Continuidade{"REGRA_CONTINUIDADE_SALDOS_PERIODICOS", "1", E, "I155", "VL_SLD_INI", "saldo inicial igual ao saldo final do período anterior"};
constexpr Regra DataMes{"REGRA_DATA_MES", "1", E, "I150", "DT_INI,DT_FIN", "período de saldos dentro do livro e de um só mês"};
constexpr Regra PeriodoDuplicado{"REGRA_DUPLICIDADE_PERIODO_SALDO_PERIODICO", "1", E, "I150", "DT_INI", "períodos de saldos sem sobreposição"};
constexpr Regra HistoricoObrigatorio{"REGRA_HISTORICO_OBRIGATORIO", "1", E, "I250", "HIST,COD_HIST_PAD", "partida com histórico ou histórico padronizado"};
constexpr Regra DataDoLancamento{"REGRA_DATA_INTERVALO_DO_ARQUIVO", "1", E, "I200", "DT_LCTO", "data do lançamento dentro do livro"};
constexpr Regra SomaBalanco{"REGRA_SOMA_DAS_PARCELAS_BALANCO", "1", E, "J100", "VL_CTA_AGL", "linha do balanço igual à soma das linhas abaixo dela"};
constexpr Regra SomaDre{"REGRA_SOMA_DAS_PARCELAS_DRE", "1", E, "J150", "VL_CTA_AGL", "linha e subtotal da DRE iguais à soma das linhas que resumem"};
constexpr Regra ExisteAglutinacao{"REGRA_EXISTE_AGLUTINACAO", "1", E, "J100,J150", "COD_AGL", "linha de detalhe com código de aglutinação de um I052"};
constexpr Regra AtivoPassivo{"REGRA_VALIDA_ATIVO_PASSIVO", "1", E, "J100", "VL_CTA_AGL", "ativo igual a passivo mais patrimônio líquido"};
constexpr Regra AglutinacaoDuplicada{"REGRA_COD_AGL_DUPLICIDADE", "1", E, "J100,J150", "COD_AGL", "código de aglutinação único na demonstração"};
constexpr Regra NivelAglutinacao{"REGRA_MAIOR_QUE_ZERO", "1", E, "J100,J150", "NIVEL_AGL", "nível da linha 1 ou mais"};
constexpr Regra SaltoDeNivel{"REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO", "1", A, "J100,J150", "NIVEL_AGL", "linha um nível abaixo da linha sob a qual está"};
constexpr Regra TermoDeEncerramento{"REGRA_IGUAL_TERMO_ENCERRAMENTO", "1", E, "J900", "NOME,DT_INI_ESCR,DT_FIN_ESCR,NUM_ORD", "termo de encerramento com o nome e o período do 0000 e o número do I030"};
constexpr Regra CaractereDeControle{"REGRA_CARACTERE_DE_CONTROLE", "1", E, "*", "*", "nenhum caractere de controle dentro da linha"};
constexpr Regra TextoUtf8{"REGRA_TEXTO_EM_WINDOWS_1252", "1", A, "*", "*", "texto em Windows-1252, não em UTF-8"};
constexpr Regra CampoObrigatorio{"REGRA_CAMPO_OBRIGATORIO", "1", E, "*", "*", "campo obrigatório preenchido"};
constexpr Regra ValoresValidos{"REGRA_VALORES_VALIDOS_INVALIDO", "1", E, "*", "*",
                               "campo com lista de valores leva um valor da lista, exatamente como ela o escreve"};
constexpr Regra ParticipanteDuplicado{"REGRA_REGISTRO_DUPLICADO", "1", E, "0150", "COD_PART", "código de participante único"};
constexpr Regra HistoricoDuplicado{"REGRA_REGISTRO_DUPLICADO", "1", E, "I075", "COD_HIST", "código de histórico padronizado único"};
constexpr Regra CentroDuplicado{"REGRA_COD_CCUS_DUPLICADO", "1", E, "I100", "COD_CCUS,DT_ALT",
                                "centro de custos único em cada data de alteração"};
constexpr Regra NomeDoTermo{"REGRA_IGUAL_NOME_REG0000", "1", E, "I030", "NOME", "nome do termo de abertura igual ao do 0000"};
constexpr Regra CnpjDoTermo{"REGRA_IGUAL_CNPJ_REG0000", "1", E, "I030", "CNPJ", "CNPJ do termo de abertura igual ao do 0000"};
constexpr Regra ArquivamentoPosterior{"REGRA_DATA_INI_MAIOR_ADV", "1", A, "I030", "DT_ARQ",
                                      "data de arquivamento dos atos constitutivos não posterior ao fim do livro"};
// I010's own label asks for 1.00; a book of layout 1 with another version is of another
// layout, or mistyped.
constexpr Regra VersaoDoLeiaute{"REGRA_VERSAO_LC", "1", E, "I010", "COD_VER_LC", "versão do leiaute contábil 1.00"};
// Layout 9 asks the same nature as the superior account's; layout 1 says nothing of it, so a
// difference is only a warning here.
constexpr Regra NaturezaDaSuperior{"REGRA_NATUREZA_CONTA", "1", A, "I050", "COD_NAT,COD_CTA_SUP",
                                   "conta com a natureza da sua conta superior"};
constexpr Regra AlteracaoPosterior{"REGRA_ANO_ALT_MAIOR_ANO_FIN", "1", A, "I050", "DT_ALT",
                                   "data de alteração da conta não posterior ao fim do livro"};
constexpr Regra DemonstracaoPosterior{"REGRA_DATA_INI_MAIOR", "1", E, "J005", "DT_INI,DT_FIN",
                                      "período das demonstrações dentro do livro"};
constexpr Regra PeriodosIncompletos{"REGRA_PERIODOS_COBREM_O_LIVRO", "1", E, "I150", "DT_INI,DT_FIN",
                                    "os períodos dos saldos periódicos cobrem cada dia do livro"};
constexpr Regra DemonstracaoSemBalanco{"REGRA_OBRIGATORIA_DEMONSTRACAO", "1", E, "J005,J100,J150", "",
                                       "demonstrações com DRE (J150) trazem o balanço (J100)"};
constexpr Regra BalancoContraSaldos{"REGRA_VALIDA_BALANCO_SALDO_FIN", "1", A, "J100", "VL_CTA_AGL,IND_DC_BAL",
                                    "linha do balanço igual aos saldos finais das contas aglutinadas nela (I052)"};
constexpr Regra GrupoDoBalanco{"REGRA_OBRIGATORIO_I052_MESMO_GRUPO", "1", A, "J100", "IND_GRP_BAL",
                               "contas aglutinadas na linha do balanço com natureza do seu grupo (ativo 01; passivo 02 ou 03)"};
constexpr Regra SaldoAntesDoEncerramento{"REGRA_VALIDACAO_SALDO_CONTA", "1", A, "I355", "VL_CTA,IND_DC",
                                         "saldo antes do encerramento igual ao saldo da conta sem os lançamentos de encerramento"};
constexpr Regra CaractereIndefinido{"REGRA_CARACTERE_INDEFINIDO", "1", E, "*", "*",
                                    "nenhum byte que o Windows-1252 não define (0x81, 0x8D, 0x8F, 0x90, 0x9D)"};
}  // namespace r

// Catalogo shows exactly this list. Declaring a rule in namespace r does not enter it here: a new
// rule also needs its address in this array, or it can give findings without appearing in the
// catalogue. The entries of `ambos` and FimDeLinhaCrLf are declared elsewhere and are listed by
// address in the same way.
constexpr const Regra* Entradas[] = {
    &r::FilhoObrigatorio, &r::UmPorArquivo, &r::AteDoze, &r::Primeiro0000, &r::RegistroPai, &r::Ordem, &r::Ultimo9999, &r::Obrigatorio, &r::DiarioSemLancamentos, &r::QuantidadeLinhas, &r::QuantidadeLinhasTermos, &r::QuantidadeRegistros, &r::RegistroSem9900, &r::Duplicado9900, &r::PeriodoInvertido, &r::PeriodoDeUmAno, &r::PeriodoMinimo, &r::FimPeriodo, &r::SituacaoZero, &r::Cnpj, &r::Uf, &r::Municipio, &r::MunicipioDaUf, &r::NivelDaConta, &r::ContaSuperior, &r::ContaDuplicada, &r::ParaContaAnalitica, &r::SemAglutinacao, &r::ContaParaLancamento, &r::CentroDeCustos, &r::HistoricoPadronizado, &r::Participante, &r::ContaResultado, &r::FormatoValor, &r::SaldoFinal, &r::SaldoDuplicado, &r::Continuidade, &ambos::ValorDeb, &ambos::ValorCred, &r::DataMes, &r::PeriodoDuplicado, &ambos::VlLctoDeb, &ambos::VlLctoCred, &r::HistoricoObrigatorio, &r::DataDoLancamento, &r::SomaBalanco, &r::SomaDre, &r::ExisteAglutinacao, &r::AtivoPassivo, &r::AglutinacaoDuplicada, &r::NivelAglutinacao, &r::SaltoDeNivel, &r::TermoDeEncerramento, &ambos::AssinContador, &r::CaractereDeControle, &r::TextoUtf8,
    &r::CampoObrigatorio, &r::ValoresValidos, &r::ParticipanteDuplicado, &r::HistoricoDuplicado, &ambos::LancamentoDuplicado,
    &r::CentroDuplicado, &r::NomeDoTermo, &r::CnpjDoTermo, &r::ArquivamentoPosterior, &r::AlteracaoPosterior, &r::NaturezaDaSuperior, &r::VersaoDoLeiaute,
    &r::DemonstracaoPosterior, &r::PeriodosIncompletos, &ambos::ContaSemSaldo, &r::DemonstracaoSemBalanco, &r::BalancoContraSaldos,
    &r::GrupoDoBalanco, &r::SaldoAntesDoEncerramento, &FimDeLinhaCrLf, &r::CaractereIndefinido,
};

}  // namespace

std::span<const Regra* const> Catalogo() { return Entradas; }

// Besides the manual's rules that need what only the official program holds (leiautes/9's
// alcance fora), three checks of the filing that no rule of the manual names: they are listed
// so that a clean report is not read as covering them.
constexpr RegraFora ForaDoManual[] = {
    {"REGRA_ASSINATURA_DIGITAL", "1,9", "J930", "o livro é assinado com o certificado digital de cada signatário no programa oficial, que confere as assinaturas"},
    {"REGRA_HASH_DO_LIVRO_SUBSTITUIDO", "9", "0000", "que COD_HASH_SUB é o hash do livro substituído só o ambiente oficial sabe, pelo livro que recebeu"},
    {"REGRA_CADASTROS_DA_AUTORIDADE", "1,9", "0000,I030,J930", "a situação do CNPJ, do NIRE e do registro no CRC está nos cadastros das autoridades, que o programa oficial consulta"},
};

// The two lists are joined once, on the first call, into a function-local static. The span points
// into that vector, so it stays valid for later callers because the vector is const and is not
// built again.
std::span<const RegraFora> RegrasForaDeAlcance() {
    static const std::vector<RegraFora> todas = [] {
        std::vector<RegraFora> v(std::begin(RegrasFora), std::end(RegrasFora));
        v.insert(v.end(), std::begin(ForaDoManual), std::end(ForaDoManual));
        return v;
    }();
    return todas;
}

// ---- The state of the rules, by concern ----------------------------------------------
//
// Each rule reads and keeps only the state of its own concern; Regras::Estado joins them.
namespace {

// Structure and counts: the open records, how often each type came, the counts the book states.
struct EstadoDaEstrutura {
    // One open record: its layout index and the line it began on, which is where findings made at
    // its closing are placed. ultimoFilho holds the highest layout index among its children so
    // far, so that a child that comes too late is recognised, and temFilhoObrigatorio is set by
    // Estrutura and read by Fecha.
    struct Aberto {
        size_t indice, linha;
        size_t ultimoFilho = Nenhum;  // layout index of its latest child
        bool temFilhoObrigatorio = false;
    };
    // The open records from the outermost to the innermost, the latest at the back. Estrutura
    // keeps it so that a record's parent, when it was found, stands right below it.
    std::vector<Aberto> pilha;
    // Both are indexed by layout position. primeira keeps the line of a type's first occurrence,
    // so that a repeated single record can point back to it; it stays 0 while vezes is 0.
    std::vector<size_t> vezes, primeira;
    std::vector<bool> orfao;  // the last line of the type was already reported out of place
    // Lines per block, keyed by the first character of the code, so 0000, 0150 and 0990 all count
    // under '0'. Codes outside the layout are counted here too, since they are lines of the block
    // all the same.
    std::map<char, size_t> porBloco;
    std::map<std::string, size_t, std::less<>> desconhecidos;  // counts of codes outside the layout
    size_t linhas = 0, ultimaLinha9999 = 0;

    // A count as the book states it. linha 0 means the record did not come, and Fim then skips the
    // comparison. The value stays as text so that a finding can quote exactly what was written,
    // even when it is no number.
    struct Informado {
        size_t linha = 0;
        std::string valor;
    };
    Informado qtd0990, qtdI990, qtdJ990, qtd9990, qtd9999, qtdLinI030, qtdLinJ900;
    struct Contagem {
        size_t linha;
        std::string_view valor;  // kept in the table
    };
    Tabela<Contagem> contagens9900;

    // Per record of the table, the required marks and value lists of its fields.
    struct Fato {
        // The index of the parameter, not of the field in the line: Fatos passes it through
        // campoNaLinha, which adds one for records where the library writes a literal after the
        // code.
        size_t posicao;
        bool obrigatorio;
        // The accepted values separated by commas; an empty text means that the field has no list
        // and only its required mark is checked.
        std::string_view valores;
    };
    std::vector<std::vector<Fato>> fatos;
};

// The opening (0000, I010, I030) that later lines and the terms must repeat.
struct EstadoDaAbertura {
    // Each stays empty when its date cannot be read or no 0000 came. The rules that compare with
    // the book's period test them first and give no finding then, so one bad date in 0000 does not
    // put every dated line at fault.
    std::optional<Data> inicio, fim;  // the book's period, from 0000
    std::string nome0000, dtIni0000, dtFin0000, numOrdI030;
    size_t linha0000 = 0, linhaI030 = 0;
    std::string indEsc;
    std::string cnpj0000;
};

// The chart of accounts and what each I052 aggregates.
struct EstadoDoPlano {
    // 32 bytes: a chart may hold millions of accounts.
    struct Conta {
        size_t linha;
        const char* natureza;  // kept in the chart's table
        long nivel;
        // A number from 1 upwards in the order of insertion. It stands for the account in the keys
        // of Chave, in place of the code, so that the balance and posting tables hold integers and
        // no text.
        uint32_t id;
        uint16_t tamanhoNatureza;
        char tipo;  // S or A
        bool temI052 = false;
        std::string_view Natureza() const { return {natureza, tamanhoNatureza}; }
    };
    Tabela<Conta> contas;
    // Null from the start of each I050 until Plano accepts it, and after an unreadable or repeated
    // one. The I051 and I052 lines below are then tied to no account, not to the previous one by
    // mistake.
    Conta* contaCorrente = nullptr;  // the I050 of the I051/I052 lines that follow
    // The accounts (and cost centres) each I052 aggregates into a statement line: per
    // aggregation code, the latest of a chain of entries in `agregadas` (position plus one).
    struct Agregada {
        // Points into `contas` and is read when the statements come, long after the chart was
        // filled. This relies on the table keeping its entries at the same address while more
        // accounts are inserted.
        const Conta* conta;     // null: the I052 of a rejected or repeated account
        std::string_view ccus;  // kept in textosDoPlano
        uint32_t proxima;       // the code's previous entry, plus one; 0: none
    };
    Tabela<uint32_t> aglutinacoes;
    Lista<Agregada> agregadas;
};

// The codes lines refer to: participants, histories, cost centres.
struct EstadoDasReferencias {
    Conjunto participantes, historicos;
    // The number, not the code, goes into the keys of Chave. Since 0 is kept for "no centre",
    // numbering has to start at 1, which EmI100 does by offering size() + 1.
    Tabela<uint32_t> centros;  // I100 cost centres, numbered from 1 (0: none)
    struct Referencia {
        size_t linha;
        size_t indice;
        std::string_view ccus;  // kept in textosDoPlano
    };
    Lista<Referencia> centrosDoPlano;
    Arena textosDoPlano;  // I051/I052 cost centres, checked at the end (I100 comes later)
    Conjunto centrosPorData;  // COD_CCUS and DT_ALT of each I100
};

// The periods, the balances of each account per period and the posting sums they are compared with.
struct EstadoDosSaldos {
    struct Periodo {
        size_t linha;
        Data ini, fim;
    };
    std::vector<Periodo> periodos;
    // An index into periodos in the order the I150 lines were accepted. It is Nenhum while the
    // open I150 was unreadable or overlapped another, and the I155 lines below it are then checked
    // for their own arithmetic but not kept.
    size_t periodoCorrente = Nenhum;  // index in periodos of the open I150
    struct SaldoPeriodico {
        size_t linha;
        // deb and cred are unsigned amounts in cents, as the I155 states them; fin carries its
        // sign, debit positive. An account that ends with 70,00 C has fin -7000.
        long long deb, cred, fin;
    };
    // One entry per period, account and centre (0 for a balance without centre). The first I155 of
    // a key stays; a second one is reported and left out, so that later comparisons refer to one
    // balance.
    std::unordered_map<uint64_t, SaldoPeriodico> saldos;
    std::unordered_set<uint64_t> contasComCentro;  // (period, account) with an I155 per cost centre
    struct Movimento {
        long long deb = 0, cred = 0;
        size_t linha = 0;  // the first posting
    };
    // Each posting goes into both. movimentoExato keeps centres apart, with 0 for postings without
    // one; movimentoConta adds up the account whatever the centre. Debits of 10,00 in centre 2 and
    // 5,00 without centre give 1000 and 500 in the first and 1500 in the second. Which one a
    // balance is compared with depends on whether the account's balances are stated by centre.
    std::unordered_map<uint64_t, Movimento> movimentoExato, movimentoConta;
    // Per (period, account) kept by cost centre: the sum of its centres' final balances.
    std::unordered_map<uint64_t, long long> saldoPorCentros;
    // The postings of closing entries (IND_LCTO E), signed, like the movements.
    std::unordered_map<uint64_t, long long> encerramentoExato, encerramentoConta;
    size_t periodoI350 = Nenhum;  // the period of the open I350's date
    size_t linhasI155 = 0, linhasI250 = 0;
};

// The entries: the sums of the open one.
struct EstadoDosLancamentos {
    struct Lancamento {
        size_t linha = 0;
        long long valor = 0, deb = 0, cred = 0;
        // False by default, so an entry that was never opened, or was already closed, is not
        // compared. EmI200 sets it; an amount or indicator that cannot be read in the I200 or in
        // one of its I250 lines clears it again.
        bool legivel = false;
        // The position in periodos of the period that holds the entry's date, found once at the
        // I200 and used by all its postings. With Nenhum the postings still count towards the
        // entry's own sums, but not towards an account's movement.
        size_t periodo = Nenhum;
        bool encerramento = false;  // IND_LCTO E: closes the result accounts
    } lancamento;
};

// The statements: the open one, line by line, and its J005.
struct EstadoDasDemonstracoes {
    // A statement line that is still open because lines below it may follow. valor is in signed
    // cents. filhosValidos turns false as soon as a line below could not be used, and the sum is
    // then not compared, since a partial sum would give a false finding.
    struct No {
        size_t linha;
        long nivel;
        long long valor;
        bool valido, subtotal;
        std::string codigo;
        char grupo = 0;  // J100's IND_GRP_BAL
        bool temFilhos = false;
        bool filhosValidos = true;
        long long somaFilhos = 0, corrente = 0;  // sum of the lines below; signed sum since the last subtotal among them
    };
    struct Demonstracao {
        size_t indice = Nenhum;  // J100 or J150; Nenhum when none is open
        size_t linhaJ005 = 0;
        std::vector<No> pilha;
        // An invisible line above level 1. It gives the first-level lines a parent, so that
        // FechaNo needs no special case and first-level subtotals find their running sum in
        // raiz.corrente. Its own total is not compared with anything.
        No raiz{0, 0, 0, true, false, {}};
        Conjunto codigos;
        long long ativo = 0, passivo = 0;
        size_t linhaAtivo = 0;
        // The index in periodos of the period that ends on the J005's DT_FIN; the final balances
        // of that period are the ones the balance sheet is held against. With Nenhum that
        // comparison is left out.
        size_t periodo = Nenhum;  // the balances' period that ends with the statements
        bool valida = true, temAtivo = false, temPassivo = false;
    } demonstracao;
    std::optional<Data> fimJ005;
    size_t linhaJ005 = 0;
    bool temDemonstracoes = false;
    // The J005 open, and which statements it has.
    size_t j005 = 0;
    bool j005TemJ100 = false, j005TemJ150 = false;
};

// The signatories.
struct EstadoDosSignatarios {
    bool temContabilista = false, temOutroSignatario = false, temJ930 = false;
};

}  // namespace

// The concerns are joined by inheritance, so the rules reach all state by plain names. A member
// name used in two of these bases would be ambiguous here, so a new field needs a name that the
// other bases do not have.
struct Regras::Estado : EstadoDaEstrutura, EstadoDaAbertura, EstadoDoPlano, EstadoDasReferencias, EstadoDosSaldos,
                        EstadoDosLancamentos, EstadoDasDemonstracoes, EstadoDosSignatarios {
    // Both arguments are kept as references: the objects belong to the caller and must outlive the
    // rules. The index constants further down are member initialisers, so they are already set
    // when this body runs.
    Estado(Achados& a, NumerosDeLancamento& n) : achados(a), numeros(n) {
        vezes.assign(Registros().size(), 0);
        primeira.assign(Registros().size(), 0);
        orfao.assign(Registros().size(), false);
        fatos.resize(Registros().size());
        for (const FatoDeCampo& f : FatosDeCampo1) {
            size_t i = Indice(f.registro);
            // A fact whose record is outside the table, or whose field the record does not have,
            // is passed over. posicao answers aridade() for an unknown name, and storing that
            // would later make Fatos read past the record's parameters.
            if (i == Nenhum || R(i).posicao(f.campo) == R(i).aridade()) continue;
            fatos[i].push_back({R(i).posicao(f.campo), f.obrigatorio, f.valores});
        }
        // Which function reads the fields of each record.
        const std::pair<std::string_view, PorLinha> funcoes[] = {
            {"0000", &Estado::Em0000},
            {"I155", &Estado::EmI155},
            {"I250", &Estado::EmI250},
            {"I200", &Estado::EmI200},
            {"J100", &Estado::EmDemonstracao},
            {"J150", &Estado::EmDemonstracao},
            {"I010", &Estado::EmI010},
            {"I030", &Estado::EmI030},
            {"I050", &Estado::EmI050},
            {"I051", &Estado::EmI051I052},
            {"I052", &Estado::EmI051I052},
            {"I075", &Estado::EmI075},
            {"I100", &Estado::EmI100},
            {"0150", &Estado::Em0150},
            {"I150", &Estado::EmI150},
            {"I350", &Estado::EmI350},
            {"I310", &Estado::EmI310I355},
            {"I355", &Estado::EmI310I355},
            {"J005", &Estado::EmJ005},
            {"J900", &Estado::EmJ900},
            {"J930", &Estado::EmJ930},
            {"9900", &Estado::Em9900},
            {"0990", &Estado::EmEncerramento},
            {"I990", &Estado::EmEncerramento},
            {"J990", &Estado::EmEncerramento},
            {"9990", &Estado::EmEncerramento},
            {"9999", &Estado::EmEncerramento},
        };
        porRegistro.assign(Registros().size(), nullptr);
        // The code must be in the record table: Indice would give Nenhum for another one, and this
        // would write far outside the vector. Records without an entry in `funcoes` keep the null
        // pointer, which Campos takes as "nothing beyond the field facts".
        for (auto [codigo, f] : funcoes) porRegistro[Indice(codigo)] = f;
    }

    Achados& achados;
    NumerosDeLancamento& numeros;

    // Looked up once, so that the per-line code compares integers and not codes. Each is Nenhum if
    // the table lacks the code, and a comparison with a real index is then simply false.
    const size_t i0000 = Indice("0000"), i0150 = Indice("0150"), i0990 = Indice("0990"),
                 i9900 = Indice("9900"), i9990 = Indice("9990"), i9999 = Indice("9999"),
                 iI010 = Indice("I010"), iI020 = Indice("I020"), iI030 = Indice("I030"),
                 iI050 = Indice("I050"), iI051 = Indice("I051"), iI052 = Indice("I052"),
                 iI075 = Indice("I075"), iI100 = Indice("I100"), iI150 = Indice("I150"),
                 iI155 = Indice("I155"), iI200 = Indice("I200"), iI250 = Indice("I250"),
                 iI310 = Indice("I310"), iI350 = Indice("I350"), iI355 = Indice("I355"), iI990 = Indice("I990"),
                 iJ005 = Indice("J005"), iJ100 = Indice("J100"), iJ150 = Indice("J150"),
                 iJ900 = Indice("J900"), iJ930 = Indice("J930"), iJ990 = Indice("J990");

    // -------------------------------------------------------------------------------

    const Registro& R(size_t i) const { return Registros()[i]; }
    std::string_view Cod(size_t i) const { return R(i).codigo; }

    // A finding of a line of the record at `indice`; Final: one known only at the end.
    void Acha(const Regra& regra, size_t linha, size_t indice, std::string_view campo, std::string texto) {
        achados.Acha(regra, linha, Cod(indice), campo, std::move(texto));
    }
    void Final(const Regra& regra, size_t linha, std::string_view registro, std::string_view campo, std::string texto) {
        achados.Acha(regra, linha, registro, campo, std::move(texto), true);
    }

    void Estrutura(size_t numero, size_t indice);
    void Fatos(size_t n, size_t indice, std::span<const std::string_view> c);
    void DepoisDoFim(size_t n, size_t indice, std::string_view campo, std::string_view v, const Regra& regra);
    void Fecha(const Aberto& a);
    void Bytes(size_t numero, std::string_view texto, const Registro* r);

    void Abertura(size_t n, std::span<const std::string_view> c);
    void Plano(size_t n, std::span<const std::string_view> c);
    void Saldos(size_t n, std::span<const std::string_view> c);
    void Partida(size_t n, std::span<const std::string_view> c);
    void FechaLancamento();
    void LinhaDeDemonstracao(size_t n, size_t indice, std::span<const std::string_view> c);
    void FechaNo(No& no, No& pai);
    // A statement's amount as the user wrote it: with D/C in the balance sheet, with its
    // sign (revenue positive) in the income statement.
    std::string ValorDe(const Demonstracao& d, long long v) const { return d.indice == iJ100 ? Saldo(v) : Reais(v); }
    void FechaDemonstracao();
    void ContraOsSaldos(const No& no);
    std::optional<long long> SaldoFinal(size_t periodo, const Conta& conta, std::string_view ccus) const;
    void AntesDoEncerramento(size_t n, std::span<const std::string_view> c, const Conta* conta, uint32_t centro);
    void ContaDeLancamento(size_t n, size_t indice, std::string_view cta, std::string_view ccus,
                           const Conta** conta, uint32_t* centro);
    std::optional<long long> Montante(size_t n, size_t indice, std::string_view campo, std::string_view v);

    // The rules of each record's line (fields, codes, terms), one function per record.
    using PorLinha = void (Estado::*)(size_t, size_t, const Registro&, std::span<const std::string_view>);
    // Indexed by layout position; null for a record that has no function of its own.
    std::vector<PorLinha> porRegistro;
    void Em0000(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI155(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI250(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI200(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmDemonstracao(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI010(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI030(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI050(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI051I052(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI075(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI100(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void Em0150(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI150(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI350(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmI310I355(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmJ005(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmJ900(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmJ930(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void Em9900(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void EmEncerramento(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c);
    void Fim();
};

namespace {

// The per-record facts (once per file, mandatory, at most 12, the children a parent needs,
// the natures of account) come from the layout's data: cli/leiaute1.h, generated.
using leiaute1::AteDoze;
using leiaute1::ComFilhos;
using leiaute1::FilhosObrigatorios;
using leiaute1::Naturezas;
using leiaute1::NaturezasTexto;
using leiaute1::Obrigatorios;
using leiaute1::UmaVez;

const FilhosObrigatorios* RegraDeFilhos(std::string_view pai) {
    // Null means that the layout data asks no child of this record. Fecha, Estrutura and Limite
    // all go through here, so the three agree on which records wait for a child.
    for (const auto& f : ComFilhos)
        if (f.pai == pai) return &f;
    return nullptr;
}

template <size_t N>
bool Contem(const std::string_view (&lista)[N], std::string_view c) {
    return std::find(std::begin(lista), std::end(lista), c) != std::end(lista);
}

// The name of the field that holds byte `pos` of a line |REG|f1|...|; "" inside the code.
std::string_view CampoDaPosicao(const Registro* r, std::string_view linha, size_t pos) {
    // Counts the bars before the byte. In |I250|100|7| a byte of "100" has two bars before it,
    // which gives k = 0, the first field; a byte of the code has only one and gets no name. When
    // the library writes a literal after the code, field 0 is that literal and the parameters
    // start at 1, hence desvio.
    size_t barras = static_cast<size_t>(std::count(linha.begin(), linha.begin() + pos, '|'));
    if (!r || barras < 2) return {};
    size_t k = barras - 2;  // index among the fields after the code
    size_t desvio = r->literal.empty() ? 0 : 1;
    if (k < desvio || k - desvio >= r->aridade()) return {};
    return r->parametros[k - desvio];
}

}  // namespace

// ---- Rule 10: the bytes of a line ---------------------------------------------------

void Regras::Estado::Bytes(size_t numero, std::string_view texto, const Registro* r) {
    bool alto = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        auto c = static_cast<unsigned char>(texto[i]);
        if (c >= 0x80) alto = true;
        // Bytes from 0x20 up pass; the first one below it is reported and ends the scan, so a line
        // gives at most one finding of this kind however many control characters it holds.
        if (c >= 0x20) continue;
        achados.Acha(cli::r::CaractereDeControle, numero, r ? r->codigo : std::string_view(), CampoDaPosicao(r, texto, i),
                     "caractere de controle (código " + Num(c) + ") dentro da linha");
        break;
    }
    if (!alto) return;
    // The UTF-8 test has to come before the search for undefined bytes. In UTF-8 the letter Á is
    // C3 81, and 0x81 is one of the bytes that Windows-1252 leaves undefined: without this order,
    // a file that was merely not converted would be reported as holding undefined bytes.
    if (!EhUtf8(texto)) {
        for (size_t i = 0; i < texto.size(); ++i) {
            auto c = static_cast<unsigned char>(texto[i]);
            if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) continue;
            achados.Acha(cli::r::CaractereIndefinido, numero, r ? r->codigo : std::string_view(), CampoDaPosicao(r, texto, i),
                         std::string("byte 0x") + "0123456789ABCDEF"[c >> 4] + "0123456789ABCDEF"[c & 15] +
                             ", que o Windows-1252 não define");
            break;
        }
        return;
    }
    // Finds the first byte outside ASCII, to name the field it stands in. The loop needs no bound
    // because `alto` has already shown that the line has such a byte.
    size_t p = 0;
    while (static_cast<unsigned char>(texto[p]) < 0x80) ++p;
    achados.Acha(cli::r::TextoUtf8, numero, r ? r->codigo : std::string_view(), CampoDaPosicao(r, texto, p),
                  "texto em UTF-8 (o arquivo deve estar em Windows-1252): o programa que o gerou "
                  "não converteu os caracteres acentuados");
}

// ---- Rule 1: structure --------------------------------------------------------------

void Regras::Estado::Fecha(const Aberto& a) {
    // The entry's sums are compared when its record closes, that is, when the next line that does
    // not belong under it arrives. Estrutura runs before the line's fields are read, so a
    // following I200 finds the previous entry already settled when it overwrites `lancamento`.
    if (a.indice == iI200) FechaLancamento();
    // The marks are judged only if this J005 is the one that set them. Setting j005 to 0
    // afterwards also releases its line in Limite.
    if (a.indice == iJ005 && j005 == a.linha) {
        if (j005TemJ150 && !j005TemJ100)
            achados.Acha(r::DemonstracaoSemBalanco, a.linha, "J005", "", "demonstrações com DRE (J150) e sem balanço (J100)");
        j005 = 0;
    }
    const FilhosObrigatorios* f = RegraDeFilhos(Cod(a.indice));
    // The finding is placed on the parent's line, since it is the parent that lacks something.
    // Where the layout accepts either of two children, one of them is enough to set
    // temFilhoObrigatorio, and the text then names both.
    if (!f || a.temFilhoObrigatorio) return;
    std::string falta = "registro " + Txt(f->filho);
    if (!f->outroFilho.empty()) falta = "registro " + Txt(f->filho) + " nem " + Txt(f->outroFilho);
    Acha(r::FilhoObrigatorio, a.linha, a.indice, "", Txt(Cod(a.indice)) + " sem nenhum " + falta);
}

void Regras::Estado::Estrutura(size_t numero, size_t indice) {
    std::string_view codigo = Cod(indice);
    if (++vezes[indice] == 1) primeira[indice] = numero;
    if (Contem(UmaVez, codigo) && vezes[indice] > 1)
        Acha(r::UmPorArquivo, numero, indice, "", "registro " + Txt(codigo) + " repetido: só pode haver um no arquivo (o primeiro está na linha " +
                                         Num(primeira[indice]) + ")");
    // Equality, not "more than 12", gives one finding at the 13th line and silence from the 14th
    // on. The single-occurrence test above differs: it reports every repetition.
    if (Contem(AteDoze, codigo) && vezes[indice] == 13)
        Acha(r::AteDoze, numero, indice, "", "mais de 12 registros " + Txt(codigo) + " no arquivo");
    if (numero == 1 && indice != i0000)
        Acha(r::Primeiro0000, numero, indice, "", "o arquivo deve começar pelo registro 0000");

    // These two have no parent: everything still open is closed first, the innermost record before
    // the ones that hold it. 0000 then becomes the bottom of the stack; 9999 is not pushed, and
    // only its line is kept for Fim, which checks that nothing follows it.
    if (indice == i0000 || indice == i9999) {
        while (!pilha.empty()) {
            // The entry is copied before pop_back destroys it, because Fecha still needs its line
            // and its marks.
            Aberto a = pilha.back();
            pilha.pop_back();
            Fecha(a);
        }
        if (indice == i0000) {
            if (numero != 1) Acha(r::Primeiro0000, numero, indice, "", "o registro 0000 deve ser a primeira linha do arquivo");
            pilha.push_back({indice, numero});
        } else {
            ultimaLinha9999 = numero;
        }
        return;
    }

    std::string_view pai = PaiDe(codigo);
    // Looks from the innermost open record outwards for the nearest parent, so k is the depth at
    // which it stands. With four records open and the parent second from the bottom, k is 2 and
    // the two above it are closed further down. k = 0 means that no such parent is open.
    size_t k = pilha.size();
    while (k > 0 && Cod(pilha[k - 1].indice) != pai) --k;
    if (k == 0) {
        // A run of misplaced lines of one type gives a single finding. The mark is cleared when a
        // line of the type next comes in its place, so a later, separate displacement is reported
        // again.
        if (!orfao[indice])
            Acha(r::RegistroPai, numero, indice, "", "registro " + Txt(codigo) + " fora de um registro " + Txt(pai) +
                                             " aberto (o registro pai no leiaute)");
        orfao[indice] = true;
        // Goes on as if the parent were there, so that its own children are not all
        // reported too: keeps the open records that are ancestors of the parent.
        std::vector<std::string_view> acima;
        // Walks from the missing parent's own parent up to the top of the hierarchy. Open records
        // on this path would still be open if the missing parent had been there, so they stay; the
        // others are closed as usual.
        for (std::string_view p = PaiDe(pai); !p.empty(); p = PaiDe(p)) acima.push_back(p);
        while (!pilha.empty() &&
               std::find(acima.begin(), acima.end(), Cod(pilha.back().indice)) == acima.end()) {
            Aberto a = pilha.back();
            pilha.pop_back();
            Fecha(a);
        }
        pilha.push_back({indice, numero});
        return;
    }
    orfao[indice] = false;
    while (pilha.size() > k) {
        Aberto a = pilha.back();
        pilha.pop_back();
        Fecha(a);
    }
    // A reference into the stack: it must not be used after the push_back at the end, which may
    // move the elements.
    Aberto& p = pilha.back();
    if (p.ultimoFilho != Nenhum && indice < p.ultimoFilho)
        Acha(r::Ordem, numero, indice, "", "registro " + Txt(codigo) + " depois de " + Txt(Cod(p.ultimoFilho)) +
                                         " sob o mesmo " + Txt(pai) + " (linha " + Num(p.linha) +
                                         "): fora da ordem do leiaute");
    // Keeps the highest index seen, not the latest. Children with layout indices 5, 9, 6 and 9
    // give one finding, for the 6: the second 9 is in order again. Equal indices are accepted,
    // since a child may repeat.
    p.ultimoFilho = std::max(p.ultimoFilho == Nenhum ? indice : p.ultimoFilho, indice);
    if (const FilhosObrigatorios* f = RegraDeFilhos(pai); f && (f->filho == codigo || f->outroFilho == codigo))
        p.temFilhoObrigatorio = true;
    pilha.push_back({indice, numero});
}

// ---- Rule 3: the opening ------------------------------------------------------------

void Regras::Estado::Abertura(size_t n, std::span<const std::string_view> c) {
    const Registro& r = R(i0000);
    // The name must be one of the record's parameters: posicao answers aridade() for another, and
    // the index would then fall outside `c`. PorNome, further down, checks this and gives an empty
    // field instead. The local `r` does not hide the catalogue: in `r::Cnpj` the name before :: is
    // looked up only among namespaces and types.
    auto campo = [&](std::string_view nome) { return c[r.campoNaLinha(r.posicao(nome))]; };
    linha0000 = n;
    nome0000 = campo("NOME");
    dtIni0000 = campo("DT_INI");
    dtFin0000 = campo("DT_FIN");
    cnpj0000 = campo("CNPJ");
    inicio = LeData(dtIni0000);
    fim = LeData(dtFin0000);
    std::string_view sitEsp = campo("IND_SIT_ESP");
    // The period is judged only when both dates read. An inverted period is reported as such and
    // not also as one that crosses years. Without a special situation, 01/01/2020 to 31/12/2020
    // passes both tests below, while a start on 15/01/2020 is reported at DT_INI.
    if (inicio && fim) {
        if (inicio->serial > fim->serial)
            Acha(r::PeriodoInvertido, n, i0000, "DT_FIN", "DT_FIN (" + dtFin0000 + ") anterior a DT_INI (" + dtIni0000 + ")");
        else if (inicio->ano != fim->ano)
            Acha(r::PeriodoDeUmAno, n, i0000, "DT_FIN", "o período do livro (" + dtIni0000 + " a " + dtFin0000 +
                                             ") passa de um ano para outro");
        if (sitEsp.empty()) {
            if (inicio->dia != 1)
                Acha(r::PeriodoMinimo, n, i0000, "DT_INI",
                     "sem situação especial (IND_SIT_ESP), o período começa no primeiro dia de um mês; DT_INI é " + dtIni0000);
            if (!UltimoDoMes(*fim))
                Acha(r::FimPeriodo, n, i0000, "DT_FIN",
                     "sem situação especial (IND_SIT_ESP), o período termina no último dia de um mês; DT_FIN é " + dtFin0000);
        }
        if (sitEsp == "0" && fim->serial > LeData("31122012")->serial)
            Acha(r::SituacaoZero, n, i0000, "IND_SIT_ESP", "a situação especial 0 só vale para livros que terminam até 31/12/2012; DT_FIN é " + dtFin0000);
    }
    std::string cnpj(campo("CNPJ"));
    if (!vCNPJ(cnpj.c_str())) Acha(r::Cnpj, n, i0000, "CNPJ", "CNPJ " + cnpj + " com dígitos verificadores errados");
    std::string uf(campo("UF"));
    if (!vUF((uf + "|").c_str())) Acha(r::Uf, n, i0000, "UF", "UF desconhecida: " + uf);
    std::string mun(campo("COD_MUN"));
    if (!vCod_Municipio((mun + "|").c_str())) {
        Acha(r::Municipio, n, i0000, "COD_MUN", "município " + mun + " fora da tabela de municípios da pasta de entrada");
    } else {
        // Reached only when the municipality is in the table. Each state has one row, so there is
        // at most one finding: with UF SP the code must begin with 35, and one that begins with 33
        // is reported. An unknown UF matches no row and keeps just the finding it already has.
        for (auto [sigla, codigo] : CodigosDosEstados)
            if (sigla == uf && !std::string_view(mun).starts_with(codigo))
                Acha(r::MunicipioDaUf, n, i0000, "COD_MUN",
                     "o município " + mun + " não é da UF " + uf + " (os códigos de " + uf + " começam por " +
                         Txt(codigo) + ")");
    }
}

// ---- Rule 4: the chart --------------------------------------------------------------

void Regras::Estado::Plano(size_t n, std::span<const std::string_view> c) {
    const Registro& r = R(iI050);
    auto campo = [&](std::string_view nome) { return c[r.campoNaLinha(r.posicao(nome))]; };
    std::string_view cod = campo("COD_CTA"), sup = campo("COD_CTA_SUP"), nat = campo("COD_NAT");
    std::string_view ind = campo("IND_CTA");
    // Cleared before any check, so that each way out of this function that does not accept the
    // account leaves the following I051 and I052 lines without one.
    contaCorrente = nullptr;
    auto nivel = Numero(campo("NIVEL"));
    if (!nivel || *nivel < 1)
        Acha(r::NivelDaConta, n, iI050, "NIVEL", "nível da conta deve ser 1 ou mais; é \"" + Txt(campo("NIVEL")) + "\"");
    if (nivel && *nivel > 1) {
        // Looks only among the accounts already inserted, which is how the rule that the superior
        // account comes first is kept. The tests below form one chain, so a line gets only the
        // first problem found: a difference of nature is looked at only once the superior exists,
        // is synthetic and is exactly one level up.
        const Conta* s = contas.Procura(sup);
        if (sup.empty())
            Acha(r::ContaSuperior, n, iI050, "COD_CTA_SUP",
                 "conta de nível " + Num(*nivel) + " sem conta superior (COD_CTA_SUP)");
        else if (!s)
            Acha(r::ContaSuperior, n, iI050, "COD_CTA_SUP",
                 "a conta superior " + Txt(sup) + " não está no plano de contas antes desta linha");
        else if (s->tipo != 'S')
            Acha(r::ContaSuperior, n, iI050, "COD_CTA_SUP",
                 "a conta superior " + Txt(sup) + " (linha " + Num(s->linha) + ") é analítica; deve ser sintética (S)");
        else if (s->nivel != *nivel - 1)
            Acha(r::ContaSuperior, n, iI050, "COD_CTA_SUP",
                 "a conta superior " + Txt(sup) + " é de nível " + Num(s->nivel) + "; esta conta, de nível " +
                     Num(*nivel) + ", deve estar sob uma de nível " + Num(*nivel - 1));
        else if (s->Natureza() != nat)
            Acha(r::NaturezaDaSuperior, n, iI050, "COD_NAT",
                 "natureza " + Txt(nat) + " diferente da natureza " + Txt(s->Natureza()) + " da conta superior " +
                     Txt(sup) + " (linha " + Num(s->linha) + ")");
    }
    // The first definition stays and later references go to it. contaCorrente is null by now, so
    // what stands below the repeated account does not mark the first one as having an I052.
    if (const Conta* ja = contas.Procura(cod)) {
        Acha(r::ContaDuplicada, n, iI050, "COD_CTA", "conta " + Txt(cod) + " repetida no plano de contas (primeira na linha " +
                                         Num(ja->linha) + ")");
        return;
    }
    // A nature longer than the field's two digits has already been reported; what the
    // messages quote of it is bounded.
    auto padrao = std::find(std::begin(Naturezas), std::end(Naturezas), nat);
    // Conta holds a bare pointer and a 16-bit length, so the text has to live as long as the
    // chart. A known nature points to the constant table and costs no storage; another one is
    // copied into the table's own storage, cut to the 65535 characters that the length can
    // express.
    std::string_view natureza = padrao != std::end(Naturezas) ? *padrao : contas.Guarda(nat.substr(0, UINT16_MAX));
    // size() is read before the insertion, so the first account gets id 1. An account with an
    // unreadable level is still inserted, with level 0, so that its balances and postings are not
    // reported as going to an unknown account. An IND_CTA that is not one character becomes '?',
    // which passes neither the S nor the A test.
    Conta conta{n, natureza.data(), nivel ? static_cast<long>(*nivel) : 0, static_cast<uint32_t>(contas.size() + 1),
                static_cast<uint16_t>(natureza.size()), ind.size() == 1 ? ind[0] : '?'};
    contaCorrente = contas.Insere(cod, conta).first;
}

// ---- Rule 5: references to the chart and the tables ---------------------------------

void Regras::Estado::ContaDeLancamento(size_t n, size_t indice, std::string_view cta, std::string_view ccus,
                                       const Conta** conta, uint32_t* centro) {
    *conta = nullptr;
    *centro = 0;
    const Conta* c = contas.Procura(cta);
    if (!c)
        Acha(r::ContaParaLancamento, n, indice, "COD_CTA", "conta " + Txt(cta) + " fora do plano de contas (I050)");
    else if (c->tipo != 'A')
        Acha(r::ContaParaLancamento, n, indice, "COD_CTA",
             "conta " + Txt(cta) + " é sintética (linha " + Num(c->linha) + "); só contas analíticas recebem valores");
    else
        *conta = c;
    if (ccus.empty()) return;
    const uint32_t* cc = centros.Procura(ccus);
    if (!cc)
        Acha(r::CentroDeCustos, n, indice, "COD_CCUS", "centro de custos " + Txt(ccus) + " fora dos centros de custos (I100)");
    else
        *centro = *cc;
}

// Gives the amount in cents, without sign, since the sign comes from a separate D/C field. On
// failure the finding is already made, so the caller only has to leave out what depends on the
// amount.
std::optional<long long> Regras::Estado::Montante(size_t n, size_t indice, std::string_view campo, std::string_view v) {
    auto valor = Valor(v);
    if (!valor)
        Acha(r::FormatoValor, n, indice, campo, "valor \"" + Txt(v) + "\" fora do formato: algarismos e até duas casas decimais após a vírgula, sem sinal");
    return valor;
}

// ---- Rule 7: balances ---------------------------------------------------------------

void Regras::Estado::Saldos(size_t n, std::span<const std::string_view> c) {
    const Registro& r = R(iI155);
    auto campo = [&](std::string_view nome) { return c[r.campoNaLinha(r.posicao(nome))]; };
    ++linhasI155;
    const Conta* conta;
    uint32_t centro;
    ContaDeLancamento(n, iI155, campo("COD_CTA"), campo("COD_CCUS"), &conta, &centro);
    auto ini = Montante(n, iI155, "VL_SLD_INI", campo("VL_SLD_INI"));
    auto deb = Montante(n, iI155, "VL_DEB", campo("VL_DEB"));
    auto cred = Montante(n, iI155, "VL_CRED", campo("VL_CRED"));
    auto fin = Montante(n, iI155, "VL_SLD_FIN", campo("VL_SLD_FIN"));
    std::string_view dcIni = campo("IND_DC_INI"), dcFin = campo("IND_DC_FIN");
    bool indicadores = (dcIni == "D" || dcIni == "C") && (dcFin == "D" || dcFin == "C");
    // The balance equation needs the four amounts and both indicators; with one of them missing
    // the line is also not kept, and later comparisons treat the balance as not stated.
    if (!ini || !deb || !cred || !fin || !indicadores) return;
    long long sIni = dcIni == "C" ? -*ini : *ini, sFin = dcFin == "C" ? -*fin : *fin;
    // Works in signed cents, so one equation covers debit and credit balances. 100,00 C with
    // debits of 30,00 and no credits gives -10000 + 3000 - 0 = -7000, and the line must then state
    // 70,00 C.
    if (sIni + *deb - *cred != sFin)
        Acha(r::SaldoFinal, n, iI155, "VL_SLD_FIN",
             "saldo final " + Saldo(sFin) + " não é o saldo inicial " + Saldo(sIni) + " mais os débitos " + Reais(*deb) +
                 " menos os créditos " + Reais(*cred) + " (" + Saldo(sIni + *deb - *cred) + ")");
    // The equation above concerns the line alone and was checked even for an unknown account. From
    // here on the balance is kept under a key, which needs an accepted account, an accepted period
    // and, when a centre is named, a known one: otherwise it would be filed as the balance without
    // centre.
    if (!conta || periodoCorrente == Nenhum || (!campo("COD_CCUS").empty() && centro == 0)) return;
    uint64_t chave = Chave(static_cast<uint32_t>(periodoCorrente), conta->id, centro);
    if (auto ja = saldos.find(chave); ja != saldos.end()) {
        Acha(r::SaldoDuplicado, n, iI155, "COD_CTA",
             "segundo saldo da conta " + Txt(campo("COD_CTA")) +
                 (centro ? " no centro de custos " + Txt(campo("COD_CCUS")) : std::string()) + " no mesmo período (o primeiro na linha " +
                 Num(ja->second.linha) + ")");
        return;
    }
    saldos.emplace(chave, SaldoPeriodico{n, *deb, *cred, sFin});
    if (centro) {
        // Written together with saldoPorCentros, under the same key. SaldoFinal relies on this
        // when it takes the sum with at(), which throws if the key is absent.
        contasComCentro.insert(Chave(static_cast<uint32_t>(periodoCorrente), conta->id, 0));
        saldoPorCentros[Chave(static_cast<uint32_t>(periodoCorrente), conta->id, 0)] += sFin;
    }
    if (periodoCorrente == 0) return;
    // "Previous" is the I150 accepted just before this one in the file. An account that had no
    // balance there gives no finding, so one that first appears in the middle of the year may
    // start with any balance.
    auto antes = saldos.find(Chave(static_cast<uint32_t>(periodoCorrente - 1), conta->id, centro));
    if (antes != saldos.end() && antes->second.fin != sIni)
        Acha(r::Continuidade, n, iI155, "VL_SLD_INI",
             "saldo inicial " + Saldo(sIni) + " difere do saldo final " + Saldo(antes->second.fin) +
                 " do período anterior (linha " + Num(antes->second.linha) + ")");
}

// ---- Rule 6: entries ----------------------------------------------------------------

void Regras::Estado::FechaLancamento() {
    // Takes the sums and resets the entry before any test. Fim calls this once more after closing
    // the open records, and the reset entry, whose legivel is false, makes that second call do
    // nothing.
    Lancamento l = lancamento;
    lancamento = Lancamento{};
    // An entry with a part that could not be read has incomplete sums, and comparing them would
    // repeat the first problem under another name. Books whose IND_ESC is A are left out as well.
    if (!l.legivel || indEsc == "A") return;
    if (l.deb != l.valor)
        Acha(ambos::VlLctoDeb, l.linha, iI200, "VL_LCTO",
             "os débitos das partidas (I250) somam " + Reais(l.deb) + "; o valor do lançamento é " + Reais(l.valor));
    if (l.cred != l.valor)
        Acha(ambos::VlLctoCred, l.linha, iI200, "VL_LCTO",
             "os créditos das partidas (I250) somam " + Reais(l.cred) + "; o valor do lançamento é " + Reais(l.valor));
}

void Regras::Estado::Partida(size_t n, std::span<const std::string_view> c) {
    const Registro& r = R(iI250);
    auto campo = [&](std::string_view nome) { return c[r.campoNaLinha(r.posicao(nome))]; };
    ++linhasI250;
    const Conta* conta;
    uint32_t centro;
    ContaDeLancamento(n, iI250, campo("COD_CTA"), campo("COD_CCUS"), &conta, &centro);
    std::string_view histPad = campo("COD_HIST_PAD"), hist = campo("HIST"), part = campo("COD_PART");
    if (histPad.empty() && hist.empty())
        Acha(r::HistoricoObrigatorio, n, iI250, "HIST", "partida sem histórico (HIST) nem histórico padronizado (COD_HIST_PAD)");
    if (!histPad.empty() && !historicos.Contem(histPad))
        Acha(r::HistoricoPadronizado, n, iI250, "COD_HIST_PAD", "histórico padronizado " + Txt(histPad) + " fora dos históricos (I075)");
    if (!part.empty() && !participantes.Contem(part))
        Acha(r::Participante, n, iI250, "COD_PART", "participante " + Txt(part) + " fora dos participantes (0150)");
    auto valor = Montante(n, iI250, "VL_DC", campo("VL_DC"));
    std::string_view dc = campo("IND_DC");
    // One unreadable posting makes both sums of the entry unusable, so the comparison at its
    // closing is given up for the whole entry.
    if (!valor || (dc != "D" && dc != "C")) {
        lancamento.legivel = false;
        return;
    }
    (dc == "D" ? lancamento.deb : lancamento.cred) += *valor;
    // The amount was already added to the entry, because the entry must balance even when an
    // account code is wrong. The account's movement needs more: a known account, a period that
    // holds the entry's date and, if a centre is named, a known centre.
    if (!conta || lancamento.periodo == Nenhum || (!campo("COD_CCUS").empty() && centro == 0)) return;
    auto p = static_cast<uint32_t>(lancamento.periodo);
    // The two references point into different maps, so creating an entry in the second leaves the
    // first reference valid. A posting without centre uses the same key in both and is still
    // counted once in each.
    Movimento& exato = movimentoExato[Chave(p, conta->id, centro)];
    Movimento& total = movimentoConta[Chave(p, conta->id, 0)];
    // Line numbers start at 1, so 0 tells that the movement is new. The first posting's line is
    // where Fim places the finding of an account without balance.
    if (!total.linha) total.linha = n;
    (dc == "D" ? exato.deb : exato.cred) += *valor;
    (dc == "D" ? total.deb : total.cred) += *valor;
    if (lancamento.encerramento) {
        // Closing entries are counted twice on purpose: in the movements above, like any posting,
        // and here by themselves with debit positive, so that AntesDoEncerramento can take them
        // out of the final balance.
        encerramentoExato[Chave(p, conta->id, centro)] += dc == "D" ? *valor : -*valor;
        encerramentoConta[Chave(p, conta->id, 0)] += dc == "D" ? *valor : -*valor;
    }
}

// An I355 states a result account's balance before the closing entries: its final balance
// in the period of the I350's date, less what the closing entries (I200 IND_LCTO E) of that
// period posted to it.
void Regras::Estado::AntesDoEncerramento(size_t n, std::span<const std::string_view> c, const Conta* conta, uint32_t centro) {
    const Registro& r = R(iI355);
    auto campo = [&](std::string_view nome) { return c[r.campoNaLinha(r.posicao(nome))]; };
    auto valor = Montante(n, iI355, "VL_CTA", campo("VL_CTA"));
    std::string_view dc = campo("IND_DC");
    // A book without postings (an auxiliary book's extract) shows no closing entries to take out.
    if (!valor || (dc != "D" && dc != "C") || !conta || periodoI350 == Nenhum || !linhasI250 ||
        (!campo("COD_CCUS").empty() && !centro))
        return;
    auto fin = SaldoFinal(periodoI350, *conta, campo("COD_CCUS"));
    if (!fin) return;
    uint64_t chave = Chave(static_cast<uint32_t>(periodoI350), conta->id, centro);
    const auto& origem = centro || !contasComCentro.contains(chave) ? encerramentoExato : encerramentoConta;
    auto enc = origem.find(chave);
    long long fechamento = enc == origem.end() ? 0 : enc->second;
    // Taking the closing postings out of the final balance gives back the balance before them. An
    // account with final balance 0,00 that was closed by a credit of 500,00 has fechamento -50000,
    // so antes is 0 + 50000: the I355 must state 500,00 D.
    long long antes = *fin - fechamento, informado = dc == "C" ? -*valor : *valor;
    if (antes != informado)
        achados.Acha(r::SaldoAntesDoEncerramento, n, "I355", "VL_CTA",
                     "saldo antes do encerramento " + Saldo(informado) + "; o saldo final da conta no período (" + Saldo(*fin) +
                         ") sem os lançamentos de encerramento (" + Saldo(fechamento) + ") é " + Saldo(antes));
}

// ---- Rule 8: statements -------------------------------------------------------------

// Closes a line of a statement once the lines below it are known, and adds it to the line
// above it.
void Regras::Estado::FechaNo(No& no, No& pai) {
    Demonstracao& d = demonstracao;
    const Regra& regra = d.indice == iJ100 ? r::SomaBalanco : r::SomaDre;
    // Three kinds of line are told apart here. One with lines below it must equal their sum; a
    // subtotal without lines below it must equal the running sum of its own level; any other is a
    // detail line, which needs an I052 and, in the balance sheet, is also held against the account
    // balances.
    if (no.temFilhos) {
        if (no.valido && no.filhosValidos && no.somaFilhos != no.valor)
            Acha(regra, no.linha, d.indice, "VL_CTA_AGL",
                 "a linha " + no.codigo + " vale " + ValorDe(d, no.valor) + " e as linhas abaixo dela somam " +
                     ValorDe(d, no.somaFilhos));
    } else if (no.subtotal) {
        if (no.valido && pai.filhosValidos && no.valor != pai.corrente)
            Acha(regra, no.linha, d.indice, "VL_CTA_AGL",
                 "o subtotal " + no.codigo + " vale " + ValorDe(d, no.valor) +
                     " e as linhas do seu nível desde o subtotal anterior somam " + ValorDe(d, pai.corrente));
    } else if (!aglutinacoes.Contem(no.codigo)) {
        Acha(r::ExisteAglutinacao, no.linha, d.indice, "COD_AGL",
             "código de aglutinação " + no.codigo + " sem conta do plano que o indique (I052)");
    } else if (d.indice == iJ100) {
        ContraOsSaldos(no);
    }
    // Set even when the line's value is unusable: the line above still has lines under it and must
    // not be taken for a detail line, which would ask an aggregation code of it.
    pai.temFilhos = true;
    if (!no.valido) {
        pai.filhosValidos = false;
        return;
    }
    if (no.subtotal && !no.temFilhos) {
        // A subtotal restates the lines before it: it starts the next run of its level
        // and is not added once more to the line above.
        pai.corrente = no.valor;
        return;
    }
    pai.somaFilhos += no.valor;
    pai.corrente += no.valor;
}

void Regras::Estado::FechaDemonstracao() {
    Demonstracao& d = demonstracao;
    if (d.indice == Nenhum) return;
    // Closes from the innermost line outwards: a line's sum is complete only once the lines below
    // it have been added. The node is moved out and popped first, so that back() is then its
    // parent, or the stack is empty and raiz takes that place.
    while (!d.pilha.empty()) {
        No no = std::move(d.pilha.back());
        d.pilha.pop_back();
        FechaNo(no, d.pilha.empty() ? d.raiz : d.pilha.back());
    }
    // Credit amounts are negative, so equal sides add up to zero: assets of 1000,00 D are 100000,
    // liabilities and equity of 1000,00 C are -100000. The test is skipped when one side did not
    // come, or when a level or value in the statement could not be used.
    if (d.indice == iJ100 && d.valida && d.temAtivo && d.ativo != -d.passivo)
        Acha(r::AtivoPassivo, d.linhaAtivo, iJ100, "VL_CTA_AGL",
             "o ativo (" + Saldo(d.ativo) + ") difere do passivo e patrimônio líquido (" + Saldo(d.passivo) + ")");
    // Puts indice back to Nenhum, which makes a second call return at once. Linha can therefore
    // call this at every line outside a statement.
    d = Demonstracao{};
}

// The final balance of an account (or of one of its cost centres) in a period; nothing
// when the book states none.
std::optional<long long> Regras::Estado::SaldoFinal(size_t periodo, const Conta& conta, std::string_view ccus) const {
    uint32_t centro = 0;
    if (!ccus.empty()) {
        const uint32_t* cc = centros.Procura(ccus);
        if (!cc) return std::nullopt;
        centro = *cc;
    }
    uint64_t chave = Chave(static_cast<uint32_t>(periodo), conta.id, centro);
    // An account kept by cost centre, when asked for without one, answers with the sum of its
    // centres' balances in that period, not with a single I155 line.
    if (!centro && contasComCentro.contains(chave)) return saldoPorCentros.at(chave);
    auto s = saldos.find(chave);
    if (s == saldos.end()) return std::nullopt;
    return s->second.fin;
}

// A detail line of the balance sheet against the accounts aggregated into it: their
// natures belong to its group, and their final balances at the statements' date add up to
// it. Both are avisos for layout 1, whose own text asks neither.
void Regras::Estado::ContraOsSaldos(const No& no) {
    const Demonstracao& d = demonstracao;
    const uint32_t* cabeca = aglutinacoes.Procura(no.codigo);
    if (!cabeca) return;
    long long soma = 0;
    bool completa = no.valido && d.periodo != Nenhum, grupoVisto = false;
    // Follows the chain from the latest I052 of the code back to the first; links are positions
    // plus one, so 0 ends it. The loop goes on after `completa` turns false, because the natures
    // of the remaining accounts are still checked.
    for (uint32_t k = *cabeca; k; k = agregadas[k - 1].proxima) {
        const Agregada& a = agregadas[k - 1];
        if (!a.conta) {
            completa = false;
            continue;
        }
        std::string_view nat = a.conta->Natureza();
        // Group 1 must not hold accounts of nature 02, 03 or 04, nor group 2 those of 01 or 04;
        // other natures pass. Only the first account out of place along the chain is reported,
        // which is the one whose I052 comes latest in the file.
        bool fora = (no.grupo == '1' && (nat == "02" || nat == "03" || nat == "04")) ||
                    (no.grupo == '2' && (nat == "01" || nat == "04"));
        if (fora && !grupoVisto) {
            grupoVisto = true;
            achados.Acha(r::GrupoDoBalanco, no.linha, "J100", "IND_GRP_BAL",
                         "a conta da linha " + Num(a.conta->linha) + ", de natureza " + Txt(nat) +
                             ", está aglutinada numa linha do " + (no.grupo == '1' ? "ativo" : "passivo e patrimônio líquido") +
                             " (IND_GRP_BAL " + std::string(1, no.grupo) + ")");
        }
        if (!completa) continue;
        auto s = SaldoFinal(d.periodo, *a.conta, a.ccus);
        // One account without a stated balance makes the sum incomplete, and an incomplete sum is
        // not compared: its difference would say nothing about the statement line.
        if (s) soma += *s; else completa = false;
    }
    if (completa && soma != no.valor)
        achados.Acha(r::BalancoContraSaldos, no.linha, "J100", "VL_CTA_AGL",
                     "a linha " + no.codigo + " vale " + Saldo(no.valor) + " e os saldos finais das contas aglutinadas nela (I052) somam " +
                         Saldo(soma));
}

void Regras::Estado::LinhaDeDemonstracao(size_t n, size_t indice, std::span<const std::string_view> c) {
    const Registro& r = R(indice);
    auto campo = [&](std::string_view nome) { return c[r.campoNaLinha(r.posicao(nome))]; };
    Demonstracao& d = demonstracao;
    // The first line of a statement, or a change between J100 and J150. The previous statement is
    // closed before its state is replaced. Accepted periods do not overlap, so at most one ends on
    // the J005's final date; without a readable date the loop does not run and no period is set.
    if (d.indice != indice) {
        FechaDemonstracao();
        d.indice = indice;
        d.linhaJ005 = linhaJ005;
        for (size_t p = 0; p < periodos.size() && fimJ005; ++p)
            if (periodos[p].fim.serial == fimJ005->serial) d.periodo = p;
    }
    std::string_view cod = campo("COD_AGL");
    if (!d.codigos.Insere(cod).second)
        Acha(r::AglutinacaoDuplicada, n, indice, "COD_AGL", "código de aglutinação " + Txt(cod) + " repetido na mesma demonstração");
    auto nivel = Numero(campo("NIVEL_AGL"));
    auto valor = Montante(n, indice, "VL_CTA_AGL", campo("VL_CTA_AGL"));
    long long sinal = 0;
    bool subtotal = false;
    if (indice == iJ100) {
        std::string_view dc = campo("IND_DC_BAL");
        // 0 stands for an indicator that is not recognised and makes the line invalid below. In
        // the income statement R and P add while D and N subtract, and P and N are also the
        // subtotals.
        sinal = dc == "D" ? 1 : dc == "C" ? -1 : 0;
    } else {
        std::string_view ind = campo("IND_VL");
        sinal = ind == "R" || ind == "P" ? 1 : ind == "D" || ind == "N" ? -1 : 0;
        subtotal = ind == "P" || ind == "N";
    }
    if (!nivel || *nivel < 1) {
        Acha(r::NivelAglutinacao, n, indice, "NIVEL_AGL", "nível \"" + Txt(campo("NIVEL_AGL")) + "\" deve ser 1 ou mais");
        d.valida = false;
        return;
    }
    bool valido = valor && sinal != 0;
    if (!valido) d.valida = false;
    // Lines at the same level or deeper can receive nothing more, so they are closed. With levels
    // 1, 2 and 3 open, a new line of level 2 closes the 3 and then the 2, and goes under the 1.
    while (!d.pilha.empty() && d.pilha.back().nivel >= *nivel) {
        No no = std::move(d.pilha.back());
        d.pilha.pop_back();
        FechaNo(no, d.pilha.empty() ? d.raiz : d.pilha.back());
    }
    // After the closing above, the last open line is the new one's parent, so the level must be
    // exactly one more, or 1 when nothing is open. A level 3 right under a level 1 is reported,
    // and the sum of that parent is given up, since the missing level leaves unclear what it adds
    // up.
    long esperado = d.pilha.empty() ? 1 : d.pilha.back().nivel + 1;
    if (*nivel != esperado) {
        Acha(r::SaltoDeNivel, n, indice, "NIVEL_AGL", "linha de nível " + Num(*nivel) + " logo abaixo de uma de nível " + Num(esperado - 1) +
                                              ": as somas desta demonstração não foram conferidas");
        d.valida = false;
        valido = false;
        (d.pilha.empty() ? d.raiz : d.pilha.back()).filhosValidos = false;
    }
    long long v = valido ? *valor * sinal : 0;
    // Only first-level lines count towards the two sides, because lower lines are already part of
    // them. Several first-level lines of one group are added up, and a difference is reported at
    // the first line of the assets.
    if (indice == iJ100 && *nivel == 1 && valido) {
        std::string_view grupo = campo("IND_GRP_BAL");
        if (grupo == "1") {
            d.ativo += v;
            if (!d.temAtivo) d.linhaAtivo = n;
            d.temAtivo = true;
        } else if (grupo == "2") {
            d.passivo += v;
            d.temPassivo = true;
        }
    }
    No no{n, static_cast<long>(*nivel), v, valido, subtotal, Txt(cod)};
    if (indice == iJ100 && campo("IND_GRP_BAL").size() == 1) no.grupo = campo("IND_GRP_BAL")[0];
    d.pilha.push_back(std::move(no));
}

// ---- Fields: required marks and value lists of the layout data ----------------------

void Regras::Estado::Fatos(size_t n, size_t indice, std::span<const std::string_view> c) {
    const Registro& reg = R(indice);
    // The counts, computed or given, are compared with the file's lines by their own rule.
    if (reg.forma == Forma::Calculado) return;
    for (const Fato& f : fatos[indice]) {
        // The number of lines is compared with the real one at the end of the book, so here an
        // empty or odd value would only be reported twice.
        if (reg.parametros[f.posicao] == "QTD_LIN") continue;
        std::string_view v = c[reg.campoNaLinha(f.posicao)];
        std::string_view nome = reg.parametros[f.posicao];
        if (v.empty()) {
            if (f.obrigatorio) achados.Acha(r::CampoObrigatorio, n, reg.codigo, nome, "campo obrigatório " + Txt(nome) + " vazio");
            continue;
        }
        if (f.valores.empty()) continue;
        bool achou = false;
        // Compares whole items of the list, exactly as written: with "D,C" the value C is tried
        // against "D" and then "C", and a value 1 does not match an item 10. find gives npos at
        // the last item, for which substr takes the rest, and the loop ends.
        for (std::string_view resto = f.valores; !achou;) {
            size_t virgula = resto.find(',');
            achou = resto.substr(0, virgula) == v;
            if (virgula == std::string_view::npos) break;
            resto.remove_prefix(virgula + 1);
        }
        if (!achou)
            achados.Acha(r::ValoresValidos, n, reg.codigo, nome,
                         Txt(nome) + " \"" + Txt(v) + "\" fora da lista de valores (" + Txt(f.valores) + ")");
    }
}

// A date of the book's own lines that falls after the book's end.
void Regras::Estado::DepoisDoFim(size_t n, size_t indice, std::string_view campo, std::string_view v, const Regra& regra) {
    auto d = LeData(v);
    // An unreadable date, or a book without a readable end, gives nothing here: the comparison
    // needs both.
    if (d && fim && d->serial > fim->serial)
        achados.Acha(regra, n, Cod(indice), campo, Txt(campo) + " " + Txt(v) + " posterior ao fim do livro (" + dtFin0000 + ")");
}

// ---- Per line -----------------------------------------------------------------------

Regras::Regras(Achados& achados, NumerosDeLancamento& numeros) : e_(std::make_unique<Estado>(achados, numeros)) {}
Regras::~Regras() = default;

void Regras::Linha(size_t numero, std::string_view texto, std::string_view codigo, const Registro* r, bool legivel) {
    Estado& e = *e_;
    // Assumes that line numbers come one by one from 1: the latest number is then also the number
    // of lines, which Fim compares with the counts the book states.
    e.linhas = numero;
    e.Bytes(numero, texto, r);
    // Done before the return for unknown codes, so that their lines count in the block's total.
    // The code must not be empty to have a first character; a line without code counts only
    // towards the whole file.
    if (!codigo.empty()) ++e.porBloco[codigo[0]];
    if (!r) {
        // At most 256 different unknown codes are kept, so a file full of garbage cannot fill the
        // memory; codes already in the map go on being counted. The counts serve the 9900 lines
        // that name such a code.
        if (!codigo.empty() && (e.desconhecidos.contains(codigo) || e.desconhecidos.size() < 256))
            ++e.desconhecidos[Txt(codigo)];
        return;
    }
    // `r` has to point into the table that Registros() returns, not to a copy: the index is the
    // distance from its first element.
    size_t indice = static_cast<size_t>(r - Registros().data());
    // A statement ends at the first line that is not one of its lines.
    if (indice != e.iJ100 && indice != e.iJ150) e.FechaDemonstracao();
    // Runs also for lines whose fields could not be read, because the nesting and the counts
    // depend only on the code. It closes earlier records here, before Campos takes the new line's
    // fields into the state.
    e.Estrutura(numero, indice);
    if (!legivel) {
        // An unreadable I200 gives no entry value and an unreadable I250 leaves a posting out of
        // the sums, so in both cases the entry is not compared when it closes.
        if (indice == e.iI250 || indice == e.iI200) e.lancamento.legivel = false;
        if (indice == e.iJ100 || indice == e.iJ150) {
            if (e.demonstracao.indice != indice) {
                e.FechaDemonstracao();
                e.demonstracao.indice = indice;
            }
            // The line's level and value are unknown, so it could belong to the line above it or
            // to the first level: both sums are given up, and so is the comparison of assets with
            // liabilities.
            e.demonstracao.valida = false;
            if (!e.demonstracao.pilha.empty()) e.demonstracao.pilha.back().filhosValidos = false;
            e.demonstracao.raiz.filhosValidos = false;
        }
        if (indice == e.iI050) e.contaCorrente = nullptr;
    }
}

// ---- Per line: one function per record, from the table -------------------------------

namespace {
// The fields of a line by name; "" for a field its record does not have.
struct PorNome {
    const Registro& r;
    std::span<const std::string_view> c;
    std::string_view operator()(std::string_view nome) const {
        size_t p = r.posicao(nome);
        return p == r.aridade() ? std::string_view() : c[r.campoNaLinha(p)];
    }
};
}  // namespace

void Regras::Estado::EmI200(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    // Starts the new entry with empty sums. The previous one has been compared by now, because
    // Linha runs the structure rules before the fields of a line are read.
    e.lancamento = Estado::Lancamento{n, 0, 0, 0, true, Nenhum, campo("IND_LCTO") == "E"};
    std::string_view num = campo("NUM_LCTO"), data = campo("DT_LCTO");
    e.numeros.Confere(n, num, e.achados);
    auto valor = e.Montante(n, i, "VL_LCTO", campo("VL_LCTO"));
    if (valor) e.lancamento.valor = *valor; else e.lancamento.legivel = false;
    auto d = LeData(data);
    if (d && e.inicio && e.fim && (d->serial < e.inicio->serial || d->serial > e.fim->serial))
        e.Acha(r::DataDoLancamento, n, i, "DT_LCTO",
               "data do lançamento " + Txt(data) + " fora do período do livro (" + e.dtIni0000 + " a " + e.dtFin0000 + ")");
    if (d)
        for (size_t p = 0; p < e.periodos.size(); ++p)
            if (d->serial >= e.periodos[p].ini.serial && d->serial <= e.periodos[p].fim.serial) {
                e.lancamento.periodo = p;
                break;
            }
}

void Regras::Estado::EmDemonstracao(size_t n, size_t i, const Registro&, std::span<const std::string_view> c) {
    Estado& e = *this;
    e.temDemonstracoes = true;
    (i == e.iJ100 ? e.j005TemJ100 : e.j005TemJ150) = true;
    e.LinhaDeDemonstracao(n, i, c);
}

void Regras::Estado::EmI010(size_t n, size_t, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    e.indEsc = campo("IND_ESC");
    if (std::string_view v = campo("COD_VER_LC"); !v.empty() && v != "1.00")
        e.achados.Acha(r::VersaoDoLeiaute, n, "I010", "COD_VER_LC",
                       "versão do leiaute " + Txt(v) + "; um livro do leiaute 1 traz 1.00");
}

void Regras::Estado::EmI030(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    e.linhaI030 = n;
    e.numOrdI030 = campo("NUM_ORD");
    e.qtdLinI030 = {n, Txt(campo("QTD_LIN"))};
    // The opening term names the company of 0000.
    if (e.linha0000 && campo("NOME") != e.nome0000)
        e.achados.Acha(r::NomeDoTermo, n, "I030", "NOME", "NOME do I030 (" + Txt(campo("NOME")) + ") difere do NOME do 0000 (" +
                                                             e.nome0000 + ", linha " + Num(e.linha0000) + ")");
    if (e.linha0000 && campo("CNPJ") != e.cnpj0000)
        e.achados.Acha(r::CnpjDoTermo, n, "I030", "CNPJ", "CNPJ do I030 (" + Txt(campo("CNPJ")) + ") difere do CNPJ do 0000 (" +
                                                             e.cnpj0000 + ", linha " + Num(e.linha0000) + ")");
    e.DepoisDoFim(n, i, "DT_ARQ", campo("DT_ARQ"), r::ArquivamentoPosterior);
}

void Regras::Estado::EmI050(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    e.Plano(n, c);
    e.DepoisDoFim(n, i, "DT_ALT", campo("DT_ALT"), r::AlteracaoPosterior);
}

void Regras::Estado::EmI051I052(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    Estado::Conta* conta = e.contaCorrente;
    if (conta && conta->tipo != 'A')
        e.Acha(r::ParaContaAnalitica, n, i, "",
               "registro " + Txt(r.codigo) + " sob a conta sintética da linha " + Num(conta->linha) + "; só contas analíticas o levam");
    // The centre cannot be checked yet, because the I100 lines come after the chart. It is copied
    // into textosDoPlano with its line and record, and Fim looks it up once all the centres are
    // known.
    if (std::string_view cc = campo("COD_CCUS"); !cc.empty()) e.centrosDoPlano.push_back({n, i, e.textosDoPlano.Guarda(cc)});
    if (i == e.iI052) {
        if (conta) conta->temI052 = true;
        // Insere has to leave an existing entry as it is and give its address: the value found is
        // the previous head of the code's chain. The first I052 of a code is stored as entry 1
        // with proxima 0, the next as entry 2 with proxima 1, and the head then says 2, so
        // ContraOsSaldos visits 2, then 1, then stops.
        uint32_t* cabeca = e.aglutinacoes.Insere(campo("COD_AGL"), 0).first;
        std::string_view cc = campo("COD_CCUS");
        e.agregadas.push_back({conta, cc.empty() ? cc : e.textosDoPlano.Guarda(cc), *cabeca});
        *cabeca = static_cast<uint32_t>(e.agregadas.size());
    }
}

void Regras::Estado::EmI075(size_t n, size_t, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    if (!e.historicos.Insere(campo("COD_HIST")).second)
        e.achados.Acha(r::HistoricoDuplicado, n, "I075", "COD_HIST", "histórico padronizado " + Txt(campo("COD_HIST")) + " repetido");
}

void Regras::Estado::EmI100(size_t n, size_t, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    // size() is read before the insertion, so centres are numbered from 1. A centre that comes
    // again with another date must keep its first number, or its balances would be split between
    // two keys; this relies on Insere not replacing an entry.
    e.centros.Insere(campo("COD_CCUS"), static_cast<uint32_t>(e.centros.size() + 1));
    // The bar cannot occur inside a field, since it separates the fields of a line, so two
    // different pairs cannot join into the same text.
    if (!e.centrosPorData.Insere(Txt(campo("COD_CCUS")) + '|' + Txt(campo("DT_ALT"))).second)
        e.achados.Acha(r::CentroDuplicado, n, "I100", "COD_CCUS", "centro de custos " + Txt(campo("COD_CCUS")) +
                                                                      " repetido na data " + Txt(campo("DT_ALT")));
}

void Regras::Estado::Em0150(size_t n, size_t, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    if (!e.participantes.Insere(campo("COD_PART")).second)
        e.achados.Acha(r::ParticipanteDuplicado, n, "0150", "COD_PART", "participante " + Txt(campo("COD_PART")) + " repetido");
}

void Regras::Estado::EmI150(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    // Reset first: if the dates do not read or the period overlaps another, the I155 lines that
    // follow must not be filed under the previous period.
    e.periodoCorrente = Nenhum;
    std::string_view di = campo("DT_INI"), df = campo("DT_FIN");
    auto ini = LeData(di), fim = LeData(df);
    if (!ini || !fim) return;
    // A period outside the book, or not within one month, is reported but still accepted, so that
    // its balances go on being checked. Only unreadable dates and an overlap keep it out. The
    // local `fim` is the end of this period; e.fim is the end of the book.
    if (e.inicio && e.fim && (ini->serial < e.inicio->serial || fim->serial > e.fim->serial))
        e.Acha(r::DataMes, n, i, "DT_INI", "período " + Txt(di) + " a " + Txt(df) + " fora do período do livro (" +
                                                   e.dtIni0000 + " a " + e.dtFin0000 + ")");
    if (ini->serial > fim->serial || ini->mes != fim->mes || ini->ano != fim->ano)
        e.Acha(r::DataMes, n, i, "DT_FIN", "período " + Txt(di) + " a " + Txt(df) + " não está dentro de um só mês");
    for (const auto& p : e.periodos)
        if (ini->serial <= p.fim.serial && fim->serial >= p.ini.serial) {
            e.Acha(r::PeriodoDuplicado, n, i, "DT_INI",
                   "período " + Txt(di) + " a " + Txt(df) + " sobrepõe-se ao da linha " + Num(p.linha));
            return;
        }
    e.periodos.push_back({n, *ini, *fim});
    e.periodoCorrente = e.periodos.size() - 1;
}

void Regras::Estado::EmI350(size_t, size_t, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    // Reset for each I350, so a date that is unreadable or in no period leaves Nenhum and the I355
    // lines below are not compared with a balance.
    e.periodoI350 = Nenhum;
    if (auto d = LeData(campo("DT_RES")))
        for (size_t p = 0; p < e.periodos.size(); ++p)
            if (d->serial >= e.periodos[p].ini.serial && d->serial <= e.periodos[p].fim.serial) e.periodoI350 = p;
}

void Regras::Estado::EmI310I355(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    const Estado::Conta* conta;
    uint32_t centro;
    e.ContaDeLancamento(n, i, campo("COD_CTA"), campo("COD_CCUS"), &conta, &centro);
    if (i == e.iI355 && conta && conta->Natureza() != "04")
        e.Acha(r::ContaResultado, n, i, "COD_CTA",
               "conta " + Txt(campo("COD_CTA")) + " de natureza " + Txt(conta->Natureza()) + "; o I355 leva contas de resultado (04)");
    if (i == e.iI310) {
        // The amounts are read only for the format finding that Montante makes; the results are
        // not used, as no rule here adds up the I310 lines.
        e.Montante(n, i, "VAL_DEBD", campo("VAL_DEBD"));
        e.Montante(n, i, "VAL_CREDD", campo("VAL_CREDD"));
    } else {
        e.AntesDoEncerramento(n, c, conta, centro);
    }
}

void Regras::Estado::EmJ005(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    // The statements that follow take linhaJ005 and fimJ005 when their first line comes. The
    // statement before this line was already closed by Linha, so changing them here cannot touch
    // it.
    e.linhaJ005 = n;
    e.j005 = n;
    e.j005TemJ100 = e.j005TemJ150 = false;
    e.DepoisDoFim(n, i, "DT_INI", campo("DT_INI"), r::DemonstracaoPosterior);
    e.DepoisDoFim(n, i, "DT_FIN", campo("DT_FIN"), r::DemonstracaoPosterior);
    e.fimJ005 = LeData(campo("DT_FIN"));
}

void Regras::Estado::EmJ900(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    e.qtdLinJ900 = {n, Txt(campo("QTD_LIN"))};
    // The closing term repeats the company and period of 0000 and the book of I030.
    struct Par {
        std::string_view campo, outro, deOnde;
        const std::string* valor;
        size_t linha;
    };
    for (Par p : {Par{"NOME", "NOME", "0000", &e.nome0000, e.linha0000},
                  Par{"DT_INI_ESCR", "DT_INI", "0000", &e.dtIni0000, e.linha0000},
                  Par{"DT_FIN_ESCR", "DT_FIN", "0000", &e.dtFin0000, e.linha0000},
                  Par{"NUM_ORD", "NUM_ORD", "I030", &e.numOrdI030, e.linhaI030}}) {
        std::string_view v = campo(p.campo);
        // `linha` is the line of the record to repeat; 0 means it has not come, and there is then
        // nothing to compare with. The comparison is of the texts as written, so a date must be
        // repeated with the same digits.
        if (p.linha && v != *p.valor)
            e.Acha(r::TermoDeEncerramento, n, i, p.campo, Txt(p.campo) + " do J900 (" + Txt(v) + ") difere de " + Txt(p.outro) + " do " +
                                         Txt(p.deOnde) + " (" + *p.valor + ", linha " + Num(p.linha) + ")");
    }
}

void Regras::Estado::EmJ930(size_t n, size_t i, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *this;
    const PorNome campo{r, c};
    e.temJ930 = true;
    if (campo("COD_ASSIN") == "900") {
        // An accountant without CRC number is reported here and does not count as the accountant
        // the book needs. If no other line has one, Fim adds its own finding for the whole book.
        if (campo("IND_CRC").empty())
            e.Acha(ambos::AssinContador, n, i, "IND_CRC", "contabilista (COD_ASSIN 900) sem número de CRC");
        else
            e.temContabilista = true;
    } else {
        e.temOutroSignatario = true;
    }
}

void Regras::Estado::Em9900(size_t n, size_t i, const Registro&, std::span<const std::string_view> c) {
    Estado& e = *this;
    std::string_view tipo = c.size() > 0 ? c[0] : std::string_view();
    std::string_view qtd = c.size() > 1 ? c[1] : std::string_view();
    // The first 9900 of a type is the one compared with the file at the end; a repeated one is
    // only reported. The count is copied into the table's storage because it is read in Fim.
    if (const Estado::Contagem* ja = e.contagens9900.Procura(tipo))
        e.Acha(r::Duplicado9900, n, i, "REG_BLC", "segunda linha 9900 do registro " + Txt(tipo) + " (a primeira na linha " +
                                        Num(ja->linha) + ")");
    else
        e.contagens9900.Insere(tipo, {n, e.contagens9900.Guarda(qtd)});
}

void Regras::Estado::EmEncerramento(size_t n, size_t i, const Registro&, std::span<const std::string_view> c) {
    Estado& e = *this;
    Estado::Informado& q = i == e.i0990 ? e.qtd0990 : i == e.iI990 ? e.qtdI990 : i == e.iJ990 ? e.qtdJ990
                            : i == e.i9990 ? e.qtd9990 : e.qtd9999;
    // Keeps the first closing line of each kind. A line with any number of fields other than one
    // is kept as "?", so that the finding in Fim shows that it states no count.
    if (!q.linha) q = {n, c.size() == 1 ? Txt(c[0]) : std::string("?")};
}

void Regras::Estado::Em0000(size_t n, size_t, const Registro&, std::span<const std::string_view> c) { Abertura(n, c); }
void Regras::Estado::EmI155(size_t n, size_t, const Registro&, std::span<const std::string_view> c) { Saldos(n, c); }
void Regras::Estado::EmI250(size_t n, size_t, const Registro&, std::span<const std::string_view> c) { Partida(n, c); }

void Regras::Campos(size_t n, const Registro& r, std::span<const std::string_view> c) {
    Estado& e = *e_;
    size_t i = static_cast<size_t>(&r - Registros().data());
    // Expects Linha to have run for the same line first, as that is where the previous entry or
    // statement is closed. `r` must be an element of the record table, since its index is computed
    // from its address.
    e.Fatos(n, i, c);
    if (Estado::PorLinha f = e.porRegistro[i]) (e.*f)(n, i, r, c);
}

size_t Regras::Limite() const {
    size_t limite = e_->linhas + 1;
    // An open record gives a finding at its own line when it closes: an entry its sums, a
    // parent still without the child it needs that it has none.
    for (const auto& a : e_->pilha)
        if (a.indice == e_->iI200 || (RegraDeFilhos(e_->Cod(a.indice)) && !a.temFilhoObrigatorio))
            limite = std::min(limite, a.linha);
    // A statement's findings can fall on lines that have already left its stack, such as the first
    // line of the assets. Going back to its J005, which comes before them, covers these too.
    if (e_->demonstracao.indice != Nenhum && e_->demonstracao.linhaJ005)
        limite = std::min(limite, e_->demonstracao.linhaJ005);
    for (const auto& no : e_->demonstracao.pilha) limite = std::min(limite, no.linha);
    if (e_->j005) limite = std::min(limite, e_->j005);
    return limite;
}

// ---- The whole book -----------------------------------------------------------------

void Regras::Fim() { e_->Fim(); }

void Regras::Estado::Fim() {
    // Closes what the end of the file left open, in the same order as between lines: the statement
    // first, then the open records from the innermost outwards. The rules below read totals, so
    // they must come after this.
    FechaDemonstracao();
    while (!pilha.empty()) {
        Aberto a = pilha.back();
        pilha.pop_back();
        Fecha(a);
    }
    FechaLancamento();

    // Rule 1: the last line, the mandatory records.
    if (ultimaLinha9999 && ultimaLinha9999 != linhas)
        Final(r::Ultimo9999, ultimaLinha9999, "9999", "", "o registro 9999 deve ser a última linha do arquivo");
    for (std::string_view codigo : Obrigatorios)
        if (vezes[Indice(codigo)] == 0)
            Final(r::Obrigatorio, 0, codigo, "", "falta o registro " + Txt(codigo) + ", obrigatório");
    if (indEsc == "G")
        for (std::string_view codigo : {"I150", "I200"})
            if (vezes[Indice(codigo)] == 0)
                Final(r::DiarioSemLancamentos, 0, codigo, "", "livro diário (G) sem registro " + Txt(codigo));

    // Rule 2: the counts the book states against the lines it holds.
    struct Total {
        Informado* informado;
        std::string_view codigo, campo;
        char bloco;  // 0: the whole file
    };
    for (Total t : {Total{&qtd0990, "0990", "QTD_LIN_0", '0'}, Total{&qtdI990, "I990", "QTD_LIN_I", 'I'},
                    Total{&qtdJ990, "J990", "QTD_LIN_J", 'J'}, Total{&qtd9990, "9990", "QTD_LIN_9", '9'},
                    Total{&qtd9999, "9999", "QTD_LIN", 0}}) {
        // A closing record that did not come states nothing, so there is nothing to compare. One
        // that came with a text that is no number is reported like a wrong count, with the text
        // quoted.
        if (!t.informado->linha) continue;
        // A block's total includes its closing line, because porBloco counts every code that
        // begins with the block's character; 9999 therefore counts in block 9 as well as in the
        // file.
        size_t tem = t.bloco ? porBloco[t.bloco] : linhas;
        auto n = Numero(t.informado->valor);
        if (!n || static_cast<size_t>(*n) != tem)
            Final(r::QuantidadeLinhas, t.informado->linha, t.codigo, t.campo,
                              Txt(t.codigo) + " informa " + Mostra(t.informado->valor) + " linhas; " +
                                  (t.bloco ? "o bloco " + std::string(1, t.bloco) : std::string("o arquivo")) + " tem " + Num(tem));
    }
    for (auto [termo, q] : {std::pair{"I030", &qtdLinI030}, std::pair{"J900", &qtdLinJ900}})
        if (q->linha && q->valor != Num(linhas))
            Final(r::QuantidadeLinhasTermos, q->linha, termo, "QTD_LIN",
                              "QTD_LIN do " + Txt(termo) + " é " + Mostra(q->valor) + "; o arquivo tem " + Num(linhas) + " linhas");
    contagens9900.ParaCada([&](std::string_view tipo, const Contagem& q) {
        size_t i = Indice(tipo);
        // A type in the layout takes its count from vezes, an unknown one from desconhecidos, and
        // one that the file does not hold counts 0. A 9900 line that states 5 lines of a record
        // that never came is thus reported against 0.
        size_t tem = i != Nenhum ? vezes[i] : desconhecidos.contains(tipo) ? desconhecidos.find(tipo)->second : 0;
        auto n = Numero(q.valor);
        if (!n || static_cast<size_t>(*n) != tem)
            Final(r::QuantidadeRegistros, q.linha, "9900", "QTD_REG_BLC",
                              "9900 informa " + Mostra(q.valor) + " linhas " + Txt(tipo) + "; o arquivo tem " + Num(tem));
    });
    // Without a single 9900 line this would report every type in the file, so the check needs at
    // least one. It covers only types of the layout; unknown codes are not asked to have a 9900
    // line.
    if (vezes[i9900])
        for (size_t i = 0; i < vezes.size(); ++i)
            if (vezes[i] && !contagens9900.Contem(Cod(i)))
                Final(r::RegistroSem9900, 0, "9900", "REG_BLC",
                                  "nenhuma linha 9900 conta o registro " + Txt(Cod(i)) + " (" + Num(vezes[i]) + " linhas)");

    // Rule 4: an analytic account without aggregation code cannot reach the statements.
    if (temDemonstracoes) {
        std::vector<const Conta*> semI052;
        // The chart is kept in line order.
        contas.ParaCada([&](std::string_view, const Conta& conta) {
            if (conta.tipo == 'A' && !conta.temI052)
                Final(r::SemAglutinacao, conta.linha, "I050", "COD_CTA",
                                   "conta analítica sem código de aglutinação (I052), num livro com demonstrações");
        });
    }
    // Rule 5: the cost centres of the chart, which I100 lists after it.
    for (size_t k = 0; k < centrosDoPlano.size(); ++k) {
        const Referencia& ref = centrosDoPlano[k];
        if (!centros.Contem(ref.ccus))
            Final(r::CentroDeCustos, ref.linha, Cod(ref.indice), "COD_CCUS",
                              "centro de custos " + Txt(ref.ccus) + " fora dos centros de custos (I100)");
    }

    // Rule 7: the movements of each balance against the postings of its period.
    if (linhasI155 && linhasI250) {
        std::vector<std::pair<uint64_t, const SaldoPeriodico*>> lista;
        for (const auto& [chave, saldo] : saldos) lista.emplace_back(chave, &saldo);
        // The map has no defined order, so the balances are sorted by line to give the findings in
        // the order of the file, the same on every run.
        std::sort(lista.begin(), lista.end(), [](auto& a, auto& b) { return a.second->linha < b.second->linha; });
        for (const auto& [chave, saldo] : lista) {
            // Takes the key of Chave apart: the low 22 bits are the cost centre, and clearing them
            // gives the key of the account as a whole. The width must stay the one that Chave
            // uses.
            bool porCentro = (chave & ((1u << 22) - 1)) != 0;
            uint64_t daConta = chave & ~static_cast<uint64_t>((1u << 22) - 1);
            // A balance by centre is compared with the postings to that centre. One without
            // centre, of an account that also has balances by centre, gets only the postings
            // without centre. If the account has no balances by centre, its one balance answers
            // for all its postings: 10,00 in centre 2 plus 5,00 without centre must give 15,00.
            const auto& origem = porCentro || contasComCentro.contains(daConta) ? movimentoExato : movimentoConta;
            auto m = origem.find(porCentro ? chave : daConta);
            // No posting at all counts as zero debits and credits, so a balance that states
            // movement without any posting behind it is reported too.
            Movimento mov = m == origem.end() ? Movimento{} : m->second;
            if (mov.deb != saldo->deb)
                Final(ambos::ValorDeb, saldo->linha, "I155", "VL_DEB",
                                  "débitos de " + Reais(saldo->deb) + "; as partidas (I250) do período a esta conta somam " +
                                      Reais(mov.deb));
            if (mov.cred != saldo->cred)
                Final(ambos::ValorCred, saldo->linha, "I155", "VL_CRED",
                                  "créditos de " + Reais(saldo->cred) + "; as partidas (I250) do período a esta conta somam " +
                                      Reais(mov.cred));
        }
    }

    // The periods of the balances cover every day of the book.
    if (!periodos.empty() && inicio && fim) {
        // Sorted in a copy, because the indices of `periodos` are part of the balance keys and
        // must not change.
        std::vector<Periodo> ordem = periodos;
        std::sort(ordem.begin(), ordem.end(), [](const Periodo& a, const Periodo& b) { return a.ini.serial < b.ini.serial; });
        long proximo = inicio->serial;  // the first day not yet covered
        size_t falhas = 0;
        // Reports only the first gap, with its length in days, on the line of the period after it.
        // For a book of a common year with periods for January and March only, proximo is 1
        // February when March is reached and 28 days are reported on March's line; the days after
        // March raise falhas but give no second finding.
        auto falta = [&](long ate, size_t linha) {
            if (ate >= proximo && falhas++ == 0)
                achados.Acha(r::PeriodosIncompletos, linha, "I150", "DT_INI",
                             Num(static_cast<size_t>(ate - proximo + 1)) + " dia(s) do livro fora de todo período de saldos (I150)",
                             true);
        };
        for (const Periodo& p : ordem) {
            falta(p.ini.serial - 1, p.linha);
            // max keeps the mark from going back when a period ends before what is already
            // covered, as one that lies before the start of the book does.
            proximo = std::max(proximo, p.fim.serial + 1);
        }
        // The days after the last period have no following I150, so the finding goes to the latest
        // period's line.
        falta(fim->serial, ordem.back().linha);
    }
    // An account posted to in a period has a balance in it.
    if (linhasI155)
        for (const auto& [chave, mov] : movimentoConta)
            if (!saldos.contains(chave) && !contasComCentro.contains(chave))
                achados.Acha(ambos::ContaSemSaldo, mov.linha, "I250", "COD_CTA",
                             "conta com partidas no período sem saldo periódico (I155) nele", true);

    // Rule 9: the signatories.
    if (!temContabilista && temJ930)
        Final(ambos::AssinContador, 0, "J930", "COD_ASSIN",
                          "nenhum signatário contabilista (COD_ASSIN 900) com número de CRC");
    if (!temOutroSignatario && temJ930)
        Final(ambos::AssinContador, 0, "J930", "COD_ASSIN",
                          "nenhum signatário além do contabilista (COD_ASSIN diferente de 900)");
}

}  // namespace cli
