// The rules that the official validator applies to a layout-9 book as a whole.
//
// Amounts are held in cents and balances as signed cents, debit positive, as for layout 1.
// The names of each record's fields come from the layout data (Campos9); a line whose
// field count is not its record's is the library's finding and is not read here.
#include "cli/Regras9.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/CamposLeiaute1.h"
#include "cli/Comum.h"
#include "cli/RegrasComuns.h"
#include "cli/Valores.h"

namespace cli {
namespace {

std::string Num(size_t n) { return Decimal(static_cast<long long>(n)); }

constexpr Severidade E = Severidade::Erro;

// The counts of the closing records are the manual's rules of layout 9, which gives them
// no severity: they are errors, since a wrong count makes the book unacceptable.
namespace r {
constexpr Regra Bloco0{"REGRA_QTD_LIN_BLOCO0", "9", E, "0990", "QTD_LIN_0", "QTD_LIN_0 igual às linhas do bloco 0 no arquivo"};
constexpr Regra BlocoI{"REGRA_QTD_LIN_BLOCOI", "9", E, "I990", "QTD_LIN_I", "QTD_LIN_I igual às linhas do bloco I no arquivo"};
constexpr Regra BlocoJ{"REGRA_QTD_LIN_BLOCOJ", "9", E, "J990", "QTD_LIN_J", "QTD_LIN_J igual às linhas do bloco J no arquivo"};
constexpr Regra BlocoK{"REGRA_QTD_LIN_BLOCOK", "9", E, "K990", "QTD_LIN_K", "QTD_LIN_K igual às linhas do bloco K no arquivo"};
constexpr Regra Bloco9{"REGRA_QTD_LIN_BLOCO9", "9", E, "9990", "QTD_LIN_9", "QTD_LIN_9 igual às linhas do bloco 9 no arquivo"};
constexpr Regra Arquivo{"REGRA_QTD_LIN_ARQUIVO", "9", E, "9999", "QTD_LIN", "QTD_LIN igual às linhas do arquivo"};
constexpr Regra Termos{"REGRA_IGUAL_QTD_LIN_REG9999", "9", E, "I030,J900", "QTD_LIN", "QTD_LIN dos termos igual às linhas do arquivo"};
constexpr Regra QtdRegBlc{"REGRA_QTD_REG_BLC", "9", E, "9900", "QTD_REG_BLC", "QTD_REG_BLC igual às linhas do registro no arquivo"};
constexpr Regra Sem9900{"REGRA_QTD_REG_BLC_OBRIGATORIO", "9", E, "9900", "REG_BLC", "cada tipo de registro do arquivo tem sua linha 9900"};
constexpr Regra Duplo9900{"REGRA_REG_BLC_DUPLICIDADE", "9", E, "9900", "REG_BLC", "uma só linha 9900 por tipo de registro"};
constexpr Regra SaldoAnterior{"REGRA_SALDO_INICIAL_IGUAL_FINAL_ANTERIOR", "9", E, "I155", "VL_SLD_INI,IND_DC_INI",
                              "saldo inicial igual ao saldo final da conta no período anterior"};
constexpr Regra SaldoConta{"REGRA_VALIDACAO_SALDO_CONTA", "9", E, "I355", "VL_CTA,IND_DC",
                           "saldo antes do encerramento igual aos lançamentos de encerramento (E) da conta na data da apuração"};
// The statements against the ledger, for a book in reais (IDENT_MF N): each detail line
// equals the balances of the accounts that I052 aggregates into it.
constexpr Regra Balanco{"REGRA_VALIDA_BALANCO_SALDO_FIN", "9", E, "J100", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                        "linha de detalhe do balanço igual aos saldos finais das contas aglutinadas nela (I052)"};
constexpr Regra Dre{"REGRA_VALIDA_SALDO_COM_DRE", "9", E, "J150", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                    "linha de detalhe da DRE igual aos saldos antes do encerramento das contas aglutinadas nela (I052)"};
constexpr Regra RespLegal{"REGRA_OBRIGATORIO_UM_RESP_LEGAL", "9", E, "J930", "IND_RESP_LEGAL",
                          "há um signatário indicado como responsável legal"};
// The chart's lines come before the cost centres (I100) they may name.
constexpr Regra CentroN3{"REGRA_CCUS_NO_CENTRO_CUSTOS_N3", "9", E, "I051,I052", "COD_CCUS", "centro de custos definido num I100"};
// Balances: each period's sums, the lines with nothing in them, the transferred balances.
constexpr Regra SomaInicial{"REGRA_VALIDACAO_SOMA_SALDO_INICIAL", "9", E, "I150,I155", "VL_SLD_INI,IND_DC_INI",
                            "nos livros G e R, os saldos iniciais do período somam zero (devedores iguais aos credores)"};
constexpr Regra SomaFinal{"REGRA_VALIDACAO_SOMA_SALDO_FINAL", "9", E, "I150,I155", "VL_SLD_FIN,IND_DC_FIN",
                          "nos livros G e R, os saldos finais do período somam zero (devedores iguais aos credores)"};
constexpr Regra DebitosCreditos{"REGRA_VALIDACAO_DEB_DIF_CRED", "9", E, "I150,I155", "VL_DEB,VL_CRED",
                                "nos livros G e R, os débitos do período somam o mesmo que os créditos"};
constexpr Regra SaldoZerado{"REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO", "9", Severidade::Aviso, "I155",
                            "VL_SLD_INI,VL_DEB,VL_CRED,VL_SLD_FIN", "saldo periódico sem I157 traz algum valor diferente de zero"};
constexpr Regra SomaI157{"REGRA_VALIDA_SLD_INI_SOMA_SLD_INI_I157", "9", E, "I155,I157", "VL_SLD_INI,IND_DC_INI",
                         "saldo inicial igual à soma dos saldos transferidos (I157) abaixo dele"};
constexpr Regra MesI157{"REGRA_VALIDA_MES_I157", "9", E, "I150,I157", "DT_INI", "o período que traz I157 começa no mês do início do livro"};
constexpr Regra ContaResultado{"REGRA_VALIDACAO_CONTA_RESULTADO", "9", E, "I355,I155", "VL_SLD_FIN",
                               "conta de resultado com saldo final zero no período da data de apuração"};
// Entries and the closing of the result.
constexpr Regra QuartaFormula{"REGRA_LCTO_4_FORMULA", "9", Severidade::Aviso, "I200,I250", "IND_LCTO",
                              "lançamento normal sem mais de uma partida a débito e mais de uma a crédito"};
constexpr Regra SemEncerramento{"REGRA_REGISTRO_OBRIGATORIO_I350", "9", E, "I350,I200,I355", "DT_RES,IND_LCTO",
                                "nos livros G e R, há lançamento de encerramento (E) na data de apuração do I350"};
constexpr Regra ApuracaoDoExercicio{"REGRA_ENCERRAMENTO_EXERCICIO", "9", E, "I350", "DT_RES",
                                    "nos livros G, R e B, exercício que termina no livro tem I350 na data do seu fim (I030 DT_EX_SOCIAL)"};
// Statements.
constexpr Regra DemonstracoesDoExercicio{"REGRA_REGISTRO_OBRIGATORIO_J005_FIM_EXERCICIO", "9", E, "J005", "DT_FIN",
                                         "nos livros G, R e B, exercício que termina no livro tem J005 que termina no seu fim"};
constexpr Regra BalancoEDre{"REGRA_OBRIGATORIA_DEMONSTRACAO", "9", E, "J005,J100,J150", "",
                            "demonstrações (J005) com balanço (J100) e DRE (J150)"};
constexpr Regra ParcelasIni{"REGRA_SOMA_DAS_PARCELAS_BALANCO_INI", "9", E, "J100", "VL_CTA_INI,IND_DC_CTA_INI",
                            "saldo inicial da linha totalizadora do balanço igual à soma das linhas abaixo dela"};
constexpr Regra ParcelasFin{"REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN", "9", E, "J100", "VL_CTA_FIN,IND_DC_CTA_FIN",
                            "saldo final da linha totalizadora do balanço igual à soma das linhas abaixo dela"};
constexpr Regra AtivoPassivoIni{"REGRA_VALIDA_ATIVO_PASSIVO_INI", "9", E, "J100", "VL_CTA_INI,IND_DC_CTA_INI",
                                "no início, a linha de nível 1 do ativo iguala a do passivo e patrimônio líquido"};
constexpr Regra AtivoPassivoFin{"REGRA_VALIDA_ATIVO_PASSIVO_FIN", "9", E, "J100", "VL_CTA_FIN,IND_DC_CTA_FIN",
                                "no fim, a linha de nível 1 do ativo iguala a do passivo e patrimônio líquido"};
constexpr Regra DetalhesIni{"REGRA_BALANCO_SALDO_INI", "9", E, "J100", "VL_CTA_INI,IND_DC_CTA_INI",
                            "no início, as linhas de detalhe do ativo somam o mesmo que as do passivo e patrimônio líquido"};
constexpr Regra DetalhesFin{"REGRA_BALANCO_SALDO_FIN", "9", E, "J100", "VL_CTA_FIN,IND_DC_CTA_FIN",
                            "no fim, as linhas de detalhe do ativo somam o mesmo que as do passivo e patrimônio líquido"};
constexpr Regra BalancoInicial{"REGRA_VALIDA_BALANCO_SALDO_INI", "9", Severidade::Aviso, "J100", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                               "linha de detalhe do balanço igual aos saldos iniciais das contas aglutinadas nela (I052)"};
constexpr Regra NiveisDre{"REGRA_SOMA_NIVEIS_DRE", "9", E, "J150", "VL_CTA_FIN,IND_DC_CTA_FIN",
                          "linha totalizadora da DRE igual à soma das linhas abaixo dela"};
constexpr Regra DmplIni{"REGRA_VALIDA_DMPL_COM_SALDO_INI", "9", Severidade::Aviso, "J210", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                        "saldo inicial da linha da DMPL ou DLPA igual aos saldos iniciais das contas aglutinadas nela (I052)"};
constexpr Regra DmplFin{"REGRA_VALIDA_DMPL_COM_SALDO_FIN", "9", E, "J210", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                        "saldo final da linha da DMPL ou DLPA igual aos saldos finais das contas aglutinadas nela (I052)"};
constexpr Regra FatosJ215{"REGRA_VALIDA_TOT_AGLUTINACAO_J215", "9", E, "J210,J215", "VL_CTA_FIN,VL_FAT_CONT",
                          "saldo final da linha da DMPL ou DLPA igual ao inicial mais os fatos contábeis (J215) abaixo dela"};
// Block K: each company, event and consolidated account against what falls under it.
constexpr Regra ComEventos{"REGRA_REGISTRO_OBRIGATORIO_K110", "9", E, "K100,K110", "EVENTO",
                           "empresa com evento societário (EVENTO S) traz K110, e sem evento (N) não traz"};
constexpr Regra EmpresaDoLivro{"REGRA_OBRIGATORIO_K100_CNPJ_0000", "9", E, "K100", "CNPJ",
                               "uma das empresas consolidadas (K100) tem a raiz do CNPJ do 0000"};
constexpr Regra ComParticipantes{"REGRA_REGISTRO_OBRIGATORIO_K115", "9", E, "K110,K115", "EVENTO",
                                 "evento de 1 a 6 traz as empresas participantes (K115)"};
constexpr Regra SemParticipantes{"REGRA_REGISTRO_NAO_DEVE_EXISTIR_K115", "9", E, "K110,K115", "EVENTO",
                                 "evento 7 ou 8 não traz empresas participantes (K115)"};
constexpr Regra Percentuais{"REGRA_SOMATORIO_PER_EVT_K115", "9", E, "K110,K115", "PER_EVT",
                            "os percentuais dos participantes do evento somam até 100"};
constexpr Regra Condicao{"REGRA_CONDICAO_COMPATIVEL", "9", E, "K115", "COND_PART",
                         "condição do participante própria do evento: sucessora (1) na fusão, cisão ou incorporação, "
                         "adquirente (2) na aquisição, alienante (3) na alienação"};
constexpr Regra ComParcelas{"REGRA_OBRIGATORIEDADE_K310", "9", E, "K300,K310", "VAL_EL",
                            "eliminação maior que zero traz suas parcelas (K310)"};
constexpr Regra Eliminacoes{"REGRA_SOMATORIO_VALOR_ELIMINACOES", "9", E, "K300,K310", "VAL_EL,IND_VAL_EL",
                            "valor eliminado igual à soma das parcelas (K310)"};
constexpr Regra Contrapartidas{"REGRA_SOMATORIO_VALOR_CONTRAPARTIDA", "9", E, "K310,K315", "VALOR,IND_VALOR",
                               "parcela (K310) e suas contrapartidas (K315) somam zero"};
constexpr Regra ContaDaContrapartida{"REGRA_EXISTE_COD_CTA_K300", "9", E, "K315", "COD_CONTRA",
                                     "conta da contrapartida consolidada num K300"};
// The same sums in a book with a functional currency (IDENT_MF S), over the fields that
// I020 adds with the suffix _MF (amounts in that currency converted to reais).
constexpr Regra ValorDebMf{"REGRA_VALIDACAO_VALOR_DEB_MF", "9", E, "I155,I250", "VL_DEB_MF",
                           "débitos em moeda funcional do período iguais às partidas a débito da conta (VL_DC_MF)"};
constexpr Regra ValorCredMf{"REGRA_VALIDACAO_VALOR_CRED_MF", "9", E, "I155,I250", "VL_CRED_MF",
                            "créditos em moeda funcional do período iguais às partidas a crédito da conta (VL_DC_MF)"};
constexpr Regra SomaInicialMf{"REGRA_VALIDACAO_SOMA_SALDO_INICIAL_MF", "9", E, "I150,I155", "VL_SLD_INI_MF,IND_DC_INI_MF",
                              "nos livros G e R, os saldos iniciais em moeda funcional do período somam zero"};
constexpr Regra SomaFinalMf{"REGRA_VALIDACAO_SOMA_SALDO_FINAL_MF", "9", E, "I150,I155", "VL_SLD_FIN_MF,IND_DC_FIN_MF",
                            "nos livros G e R, os saldos finais em moeda funcional do período somam zero"};
constexpr Regra DebitosCreditosMf{"REGRA_VALIDACAO_DEB_DIF_CRED_MF", "9", E, "I150,I155", "VL_DEB_MF,VL_CRED_MF",
                                  "nos livros G e R, os débitos em moeda funcional do período somam o mesmo que os créditos"};
constexpr Regra SomaI157Mf{"REGRA_VALIDA_SLD_INI_SOMA_SLD_INI_I157_MF", "9", E, "I155,I157", "VL_SLD_INI_MF,IND_DC_INI_MF",
                           "saldo inicial em moeda funcional igual à soma dos transferidos (I157) abaixo dele"};
constexpr Regra SaldoZeradoMf{"REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO_MF", "9", E, "I155",
                              "VL_SLD_INI_MF,VL_DEB_MF,VL_CRED_MF,VL_SLD_FIN_MF",
                              "saldo periódico traz algum valor em moeda funcional diferente de zero"};
constexpr Regra TudoZerado{"REGRA_SALDOS_PERIODICOS_DIFERENTE_ZERO", "9", Severidade::Aviso, "I155",
                           "VL_SLD_INI,VL_DEB,VL_CRED,VL_SLD_FIN,VL_SLD_INI_MF,VL_DEB_MF,VL_CRED_MF,VL_SLD_FIN_MF",
                           "com moeda funcional, saldo periódico traz algum valor, em reais ou em moeda funcional, diferente de zero"};
constexpr Regra ContaResultadoMf{"REGRA_VALIDACAO_CONTA_RESULTADO_MF", "9", E, "I355,I155", "VL_SLD_FIN_MF",
                                 "conta de resultado com saldo final em moeda funcional zero no período da data de apuração"};
constexpr Regra SaldoContaMf{"REGRA_VALIDACAO_SALDO_CONTA_MF", "9", E, "I355,I200", "VL_CTA_MF,IND_DC_MF",
                             "saldo antes do encerramento em moeda funcional igual aos lançamentos de encerramento da conta"};
constexpr Regra VlLctoCredMf{"REGRA_VALIDACAO_VL_LCTO_CRED_MF", "9", E, "I200,I250", "VL_LCTO_MF",
                             "fora do livro A, partidas a crédito em moeda funcional somam o valor do lançamento nela"};
constexpr Regra Auxiliar{"REGRA_VALIDACAO_VL_LCTO_ESC_AUXILIAR", "9", Severidade::Aviso, "I200,I250", "VL_LCTO",
                         "no livro A, as partidas a débito ou as a crédito somam o valor do lançamento"};
constexpr Regra AuxiliarMf{"REGRA_VALIDACAO_VL_LCTO_ESC_MF", "9", Severidade::Aviso, "I200,I250", "VL_LCTO_MF",
                           "no livro A, as partidas a débito ou as a crédito em moeda funcional somam o valor do lançamento nela"};
constexpr Regra BalancoMf{"REGRA_VALIDA_BALANCO_SALDO_FIN_MF", "9", E, "J100", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                          "com moeda funcional, linha de detalhe do balanço igual aos saldos finais em moeda funcional das contas aglutinadas nela"};
constexpr Regra BalancoInicialMf{"REGRA_VALIDA_BALANCO_SALDO_INI_MF", "9", Severidade::Aviso, "J100", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                                 "com moeda funcional, linha de detalhe do balanço igual aos saldos iniciais em moeda funcional das contas aglutinadas nela"};
constexpr Regra DreMf{"REGRA_VALIDA_SALDO_COM_DRE_MF", "9", E, "J150", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                      "com moeda funcional, linha de detalhe da DRE igual aos saldos em moeda funcional antes do encerramento das contas aglutinadas nela"};
constexpr Regra DmplIniMf{"REGRA_VALIDA_DMPL_COM_SALDO_INI_MF", "9", Severidade::Aviso, "J210", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                          "com moeda funcional, saldo inicial da linha da DMPL ou DLPA igual aos das contas aglutinadas nela"};
constexpr Regra DmplFinMf{"REGRA_VALIDA_DMPL_COM_SALDO_FIN_MF", "9", E, "J210", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                          "com moeda funcional, saldo final da linha da DMPL ou DLPA igual aos das contas aglutinadas nela"};
// The statements' shape: the levels of their lines and the lines they need.
constexpr Regra DoisNiveis1{"REGRA_EXISTEM_2_NIVEIS_1", "9", E, "J100", "NIVEL_AGL,IND_GRP_BAL",
                            "o balanço tem uma linha de nível 1 do ativo (A) e uma do passivo e patrimônio líquido (P)"};
constexpr Regra SoDoisNiveis1{"REGRA_EXISTEM_MAIS_DE_2_NIVEIS_1", "9", E, "J100", "NIVEL_AGL", "o balanço tem exatamente duas linhas de nível 1"};
constexpr Regra ComDetalhe{"REGRA_EXISTE_IND_COD_AGLU_DETALHE", "9", E, "J100,J150", "IND_COD_AGL",
                           "balanço e DRE têm ao menos uma linha de detalhe (D)"};
constexpr Regra Nivel1Total{"REGRA_VALIDA_NIVEL_AGL", "9", E, "J100,J150", "IND_COD_AGL", "linha de nível 1 é totalizadora (T)"};
constexpr Regra SuperiorTotal{"REGRA_CODIGO_AGL_NIVEL_SUPERIOR_INVALIDO", "9", E, "J100,J150", "COD_AGL_SUP",
                              "o código superior é de uma linha totalizadora (T) da mesma demonstração"};
constexpr Regra SuperiorAcima{"REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO", "9", E, "J100,J150", "NIVEL_AGL",
                              "a linha do código superior tem nível menor que o da linha"};
constexpr Regra DreNivel1{"REGRA_NIVEL_1_INEXISTENTE", "9", E, "J150", "NIVEL_AGL", "a DRE tem uma linha de nível 1"};
constexpr Regra NotaExplicativa{"REGRA_EXISTE_NOTA_EXPLICATIVA", "9", E, "J100,J150,J210,J800", "NOTA_EXP_REF,NOTAS_EXP_REF",
                                "linha que remete a notas explicativas pede um J800 de notas, relatório, parecer ou outros (010, 011, 012, 999)"};
constexpr Regra ComApuracao{"REGRA_ENC_OBRIGATORIO", "9", E, "J005,I350", "DT_FIN",
                            "demonstrações da própria pessoa jurídica com J100 e J210, dentro do livro, terminam numa data de apuração (I350)"};
// The chart and its references.
constexpr Regra ComI051{"REGRA_I051_OBRIGATORIO", "9", E, "I050,I051", "COD_CTA",
                        "com plano referencial no 0000 (COD_PLAN_REF), cada conta analítica tem I051"};
constexpr Regra AglutinacaoDeTotal{"REGRA_AGLUTINACAO_EM_SINTETICA", "9", E, "I052", "COD_AGL",
                                   "código de aglutinação do I052 não é de linha totalizadora (T) do J100 ou J150"};
constexpr Regra MesesComSaldos{"REGRA_CONTINUIDADE_SALDOS_PERIODICOS", "9", E, "I150,I155", "DT_INI,DT_FIN",
                               "com I150, cada mês do livro tem saldos periódicos (I155)"};
constexpr Regra EntidadeTse{"REGRA_ERRO_ENTIDADE", "9", E, "0000,0007", "COD_PLAN_REF",
                            "com o TSE por entidade (0007 COD_ENT_REF 05), o plano referencial do 0000 é o de partidos (9)"};
}  // namespace r

// Each rule of the ledger in reais (0) and in the functional currency (1); none where the
// manual names none.
using DuasMoedas = const Regra* const[2];
constexpr DuasMoedas ValorDeb{&ambos::ValorDeb, &r::ValorDebMf}, ValorCred{&ambos::ValorCred, &r::ValorCredMf},
    SomaInicial{&r::SomaInicial, &r::SomaInicialMf}, SomaFinal{&r::SomaFinal, &r::SomaFinalMf},
    DebitosCreditos{&r::DebitosCreditos, &r::DebitosCreditosMf}, SomaI157{&r::SomaI157, &r::SomaI157Mf},
    ContaResultado{&r::ContaResultado, &r::ContaResultadoMf}, SaldoConta{&r::SaldoConta, &r::SaldoContaMf},
    VlLctoDeb{&ambos::VlLctoDeb, nullptr}, VlLctoCred{&ambos::VlLctoCred, &r::VlLctoCredMf}, Auxiliar{&r::Auxiliar, &r::AuxiliarMf},
    Balanco{&r::Balanco, &r::BalancoMf}, BalancoInicial{&r::BalancoInicial, &r::BalancoInicialMf}, Dre{&r::Dre, &r::DreMf},
    DmplIni{&r::DmplIni, &r::DmplIniMf}, DmplFin{&r::DmplFin, &r::DmplFinMf};
// How a text names the amounts of each ledger.
std::string Em(size_t m) { return m ? " em moeda funcional" : ""; }

constexpr const Regra* Entradas[] = {&r::Bloco0,  &r::BlocoI,   &r::BlocoJ,  &r::BlocoK,        &r::Bloco9,
                                     &r::Arquivo, &r::Termos,   &r::QtdRegBlc, &r::Sem9900,     &r::Duplo9900,
                                     &r::SaldoAnterior, &r::SaldoConta, &r::Balanco,   &r::Dre,
                                     &r::RespLegal, &LeiauteDoPeriodo, &r::CentroN3, &r::SomaInicial, &r::SomaFinal,
                                     &r::DebitosCreditos, &r::SaldoZerado, &r::SomaI157, &r::MesI157, &r::ContaResultado,
                                     &r::QuartaFormula, &r::SemEncerramento, &r::ApuracaoDoExercicio,
                                     &r::DemonstracoesDoExercicio, &r::BalancoEDre, &r::ParcelasIni, &r::ParcelasFin,
                                     &r::AtivoPassivoIni, &r::AtivoPassivoFin, &r::DetalhesIni, &r::DetalhesFin,
                                     &r::BalancoInicial, &r::NiveisDre, &r::DmplIni, &r::DmplFin, &r::FatosJ215,
                                     &r::ComEventos, &r::EmpresaDoLivro, &r::ComParticipantes, &r::SemParticipantes,
                                     &r::Percentuais, &r::Condicao, &r::ComParcelas, &r::Eliminacoes, &r::Contrapartidas,
                                     &r::ContaDaContrapartida, &r::ValorDebMf, &r::ValorCredMf, &r::SomaInicialMf,
                                     &r::SomaFinalMf, &r::DebitosCreditosMf, &r::SomaI157Mf, &r::SaldoZeradoMf, &r::TudoZerado,
                                     &r::ContaResultadoMf, &r::SaldoContaMf, &r::VlLctoCredMf, &r::Auxiliar, &r::AuxiliarMf,
                                     &r::BalancoMf, &r::BalancoInicialMf, &r::DreMf, &r::DmplIniMf, &r::DmplFinMf,
                                     &r::DoisNiveis1, &r::SoDoisNiveis1, &r::ComDetalhe, &r::Nivel1Total, &r::SuperiorTotal,
                                     &r::SuperiorAcima, &r::DreNivel1, &r::NotaExplicativa, &r::ComApuracao, &r::ComI051,
                                     &r::AglutinacaoDeTotal, &r::MesesComSaldos, &r::EntidadeTse};

// The fields of each record after REG, by name.
const std::unordered_map<std::string_view, std::vector<std::string_view>>& Nomes() {
    static const auto tabela = [] {
        std::unordered_map<std::string_view, std::vector<std::string_view>> t;
        for (const CamposDoRegistro9& c : Campos9) {
            auto& nomes = t[c.registro];
            std::string_view resto = c.campos;
            while (!resto.empty()) {
                size_t p = resto.find(',');
                nomes.push_back(resto.substr(0, p));
                resto = p == std::string_view::npos ? std::string_view() : resto.substr(p + 1);
            }
        }
        return t;
    }();
    return tabela;
}

// A balance as the book states it: its amount and D/C indicator; nothing when unreadable.
std::optional<long long> Assinado(std::string_view valor, std::string_view indicador) {
    auto v = Valor(valor);
    if (!v || (indicador != "D" && indicador != "C")) return std::nullopt;
    return indicador == "C" ? -*v : *v;
}

// The first day of a month, as a serial.
long PrimeiroDia(int mes, int ano) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "01%02d%04d", mes, ano);
    auto d = LeData(texto);
    return d ? d->serial : 0;
}

// A percentage of block K (up to four decimals), in ten-thousandths; nothing when unreadable.
std::optional<long long> Percentual(std::string_view v) {
    size_t virgula = v.find(',');
    std::string_view inteira = v.substr(0, virgula), decimais = virgula == std::string_view::npos ? "" : v.substr(virgula + 1);
    auto digitos = [](std::string_view t) { return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    if (inteira.empty() || inteira.size() > 6 || !digitos(inteira) || decimais.size() > 4 || !digitos(decimais) ||
        (virgula != std::string_view::npos && decimais.empty()))
        return std::nullopt;
    long long n = 0;
    for (char c : inteira) n = n * 10 + (c - '0');
    for (size_t i = 0; i < 4; ++i) n = n * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
    return n;
}
std::string MostraPercentual(long long p) {
    std::string d = std::to_string(p % 10000);
    return std::to_string(p / 10000) + "," + std::string(4 - d.size(), '0') + d;
}

// A statement's amount, where a total may also be positive (P, as a credit: a profit or an
// increase of equity) or negative (N, as a debit).
std::optional<long long> DaDemonstracao(std::string_view valor, std::string_view indicador) {
    return Assinado(valor, indicador == "P" ? "C" : indicador == "N" ? "D" : indicador);
}

}  // namespace

std::span<const Regra* const> Regras9::Catalogo() { return Entradas; }
bool Regras9::Conhece(std::string_view codigo) { return Nomes().contains(codigo); }

int LeiauteDoLivro(std::string_view linha) {
    return CodigoDaLinha(linha) == "0000" && std::count(linha.begin(), linha.end(), '|') == 24 ? 9 : 1;
}

struct Regras9::Estado {
    explicit Estado(Achados& a) : achados(a) {}
    Achados& achados;
    size_t numero = 0;
    std::string_view codigo;
    std::vector<std::string_view> campos;
    const std::vector<std::string_view>* nomes = nullptr;

    const std::vector<std::string>* extras = nullptr;  // the fields I020 adds to the record

    // The field of the current line by name, its own or one I020 adds; empty when the
    // record has no such field.
    std::string_view F(std::string_view nome) const {
        for (size_t i = 0; i < nomes->size(); ++i)
            if ((*nomes)[i] == nome) return campos[i];
        for (size_t i = 0; extras && i < extras->size() && nomes->size() + i < campos.size(); ++i)
            if ((*extras)[i] == nome) return campos[nomes->size() + i];
        return {};
    }
    // The field of ledger m: the name itself in reais, with _MF in the functional currency.
    std::string nomeMf;
    std::string_view F(size_t m, std::string_view nome) {
        if (!m) return F(nome);
        nomeMf.assign(nome);
        nomeMf += "_MF";
        return F(nomeMf);
    }
    std::unordered_map<std::string, std::vector<std::string>> declarados;  // I020: record, its added fields in order
    void Acha(const Regra& regra, size_t linha, std::string_view registro, std::string_view campo, std::string texto,
              bool final = false) {
        achados.Acha(regra, linha, registro, campo, std::move(texto), final);
    }

    // Structure: lines per block and per record type; the counts to compare at the end.
    std::map<char, size_t> porBloco;
    std::unordered_map<std::string, size_t> porRegistro;
    struct Contagem {
        size_t linha;
        std::string registro;
        std::optional<long long> valor;
    };
    std::vector<Contagem> termos;                      // QTD_LIN of I030 and J900
    std::map<std::string, Contagem> linhas9900;        // by REG_BLC

    // Balances: the periods, one balance per account and period, the posting sums.
    struct Periodo {
        long ini, fim;
        size_t linha;  // its I150
        int mes, ano;  // of its start
        // The sums of its balances (signed, debit positive) in each ledger, while every one
        // is readable.
        struct Somas {
            long long ini = 0, fim = 0, deb = 0, cred = 0;
            bool legivel = true;
        } somas[2];
        bool comSaldos = false, comI157 = false;
    };
    std::vector<Periodo> periodos;
    std::unordered_map<std::string, uint32_t> contas;  // COD_CTA and COD_CCUS, joined
    struct Saldo {
        size_t linha;
        long long deb, cred;
    };
    // The initial and final balances and the closing postings (signed) per period, for each
    // account with its cost centre and for the account as a whole (its Conta with
    // TodoCentro); each in the ledger in reais and, with a functional currency, in its own.
    static constexpr std::string_view TodoCentro = "|";  // no field holds a '|'
    size_t moedas = 1;  // 2 with IDENT_MF S
    struct Movimento {
        size_t linha;  // the first posting
        long long deb = 0, cred = 0;
    };
    struct Razao {
        std::unordered_map<uint64_t, long long> finais, iniciais, encerradoNoPeriodo, encerramentos;
        std::unordered_map<uint64_t, Saldo> saldos;
        std::unordered_map<uint64_t, Movimento> movimentos;
    } razao[2];
    std::unordered_map<uint32_t, std::pair<size_t, long long>> finalAnterior;  // account: period and final balance

    // The open balance, for the I157 lines under it.
    struct SaldoAberto {
        size_t linha = 0;
        bool zerado[2] = {false, false}, comI157 = false, legivel[2] = {true, true};
        std::optional<long long> ini[2];
        long long transferido[2] = {0, 0};
    } saldoAberto;

    // The book: its dates, kind (I010 IND_ESC) and the end of its financial year (I030).
    std::optional<Data> inicioLivro, fimLivro, fimExercicio;
    std::string inicioDoLivro, exercicio;  // 0000 DT_INI and I030 DT_EX_SOCIAL as written
    char livro = 0;

    // References: the cost centres, and the chart's lines that name one before they come.
    std::unordered_set<std::string> centros;
    struct Citacao {
        size_t linha;
        std::string_view registro;
        std::string codigo;
    };
    std::vector<Citacao> centrosCitados;

    // Entries: the open one, and the closing postings per account and date.
    bool auxiliar = false;  // book kind A: entries need not balance
    struct Lancamento {
        size_t linha = 0;
        std::optional<long long> valor[2];
        long long deb[2] = {0, 0}, cred[2] = {0, 0};
        size_t debitos = 0, creditos = 0;  // postings of each side
        std::optional<Data> data;
        bool encerramento = false, normal = false;
        size_t periodo = static_cast<size_t>(-1);
    } lancamento;
    std::unordered_set<long> datasDeEncerramento;
    std::optional<Data> apuracao;
    bool apuracaoSemEncerramento = false;  // the I350 has no closing entry: its I355 lines are its finding's
    std::unordered_set<long> datasDeApuracao, fimDasDemonstracoes;

    // Statements: what each code of aggregation gathers (I052), and the statements' period.
    bool emReais = true;  // IDENT_MF N: the statements are checked against the balances in reais, else in the other ledger
    std::string contaDoPlano;  // the COD_CTA of the I050 that the next I052 lines follow
    std::unordered_map<std::string, std::vector<uint32_t>> aglutinadas;  // COD_AGL: accounts (Conta)
    std::optional<Data> inicioDem, fimDem;
    bool daPropria = false;  // J005 ID_DEM 1: the statements of the book's own company
    // The first line of each statement record that refers to notes, and whether a J800 holds them.
    std::map<std::string_view, size_t> notas;
    bool comNotas = false;
    // The codes of the totals of the statements within the book, and the first I052 of each code.
    std::unordered_set<std::string> codigosDeTotais;
    std::unordered_map<std::string, size_t> primeiroI052;
    // The chart: the open analytic account, in a book with a referential chart, and its I051 lines.
    bool comPlanoReferencial = false, tse = false;
    size_t contaAnalitica = 0, mapeamentos = 0;
    std::string codigoDaConta;
    std::optional<long long> planoReferencial;

    // The lines of the statements of the open J005, by code of aggregation: a total against
    // the lines under it (COD_AGL_SUP), the balance sheet's groups against each other.
    struct Agregado {
        size_t linha = 0;
        bool total = false;
        std::optional<long long> nivel;
        std::string superior;
        std::optional<long long> ini, fin;
        long long abaixoIni = 0, abaixoFin = 0;
        bool abaixo = false, abaixoLegivel = true;
    };
    struct Demonstracao {
        size_t linha = 0;  // the J005; 0: none open
        size_t balanco = 0, resultado = 0;  // J100 and J150 lines
        std::unordered_map<std::string, Agregado> j100, j150;
        // Level 1 of the assets and of the liabilities, and the detail lines of each group.
        std::optional<long long> ativoIni, ativoFin, passivoIni, passivoFin;
        size_t nivel1 = 0;  // the line of the later of the two level-1 lines
        size_t niveis1 = 0, niveis1Dre = 0, detalhesDre = 0;
        bool ativo1 = false, passivo1 = false, comJ210 = false;
        long long detalheIni[2] = {0, 0}, detalheFin[2] = {0, 0};
        bool detalhesLegiveis = true, detalhes = false;
    } dem;
    // The open J210, for its J215 lines.
    struct LinhaDmpl {
        size_t linha = 0;
        std::optional<long long> ini, fin;
        long long fatos = 0;
        bool legivel = true;
    } dmpl;

    // Block K: the open company (K100), event (K110), consolidated account (K300) and part of
    // its elimination (K310), each with what the lines under it add up to; the accounts of
    // the K300 lines, and those the K315 lines name (each with the first line naming it).
    std::string raizDoLivro;  // the first eight digits of 0000's CNPJ
    size_t empresas = 0;
    bool empresaDoLivro = false;
    struct EmpresaK {
        size_t linha = 0, eventos = 0;
        std::string_view evento;  // S or N
        std::string indicado;
    } empresaK;
    struct EventoK {
        size_t linha = 0, participantes = 0;
        std::string tipo;
        long long percentuais = 0;
        bool legivel = true;
    } eventoK;
    struct ContaK {
        size_t linha = 0, parcelas = 0;
        std::optional<long long> eliminado;
        long long soma = 0;
        bool legivel = true;
    } contaK;
    struct ParcelaK {
        size_t linha = 0;
        std::optional<long long> valor;
        long long contrapartidas = 0;
        bool legivel = true;
    } parcelaK;
    std::unordered_set<std::string> contasK300;
    std::unordered_map<std::string, size_t> contasContrapartida;

    // Signatories.
    size_t signatarios = 0, contadores = 0, responsaveis = 0;

    uint32_t Conta(std::string_view cta, std::string_view ccus) {
        std::string k(cta);
        k += '\x1f';
        k.append(ccus);
        return contas.try_emplace(std::move(k), static_cast<uint32_t>(contas.size())).first->second;
    }
    static uint64_t Chave(uint64_t a, uint32_t conta) { return (a << 32) | conta; }
    size_t PeriodoDe(long dia) const {
        for (size_t i = periodos.size(); i-- > 0;)
            if (periodos[i].ini <= dia && dia <= periodos[i].fim) return i;
        return static_cast<size_t>(-1);
    }

    void Conta(const Regra& regra, std::string_view campo, std::string_view o) {
        auto v = Numero(F(campo));
        size_t no = porBloco[codigo[0]];
        if (codigo == "9990") ++no;  // the 9999 still to come
        if (codigo == "9999") no = numero;
        if (!v || static_cast<size_t>(*v) != no)
            Acha(regra, numero, codigo, campo,
                 std::string(campo) + " " + Mostra(F(campo)) + "; " + std::string(o) + " tem " + Num(no) + " linha(s)");
    }
    static std::string Mostra(std::string_view v) { return v.empty() ? std::string("\"\"") : std::string(v); }

    void FechaLancamento() {
        Lancamento& l = lancamento;
        if (!l.linha) return;
        for (size_t m = 0; m < moedas; ++m) {
            if (!l.valor[m]) continue;
            const std::string campo = m ? "VL_LCTO_MF" : "VL_LCTO", valor = "valor do lançamento" + Em(m) + " " + Reais(*l.valor[m]);
            if (auxiliar && l.deb[m] != *l.valor[m] && l.cred[m] != *l.valor[m])
                Acha(*Auxiliar[m], l.linha, "I200", campo,
                     valor + "; as partidas a débito somam " + Reais(l.deb[m]) + " e as a crédito " + Reais(l.cred[m]));
            if (auxiliar) continue;
            if (VlLctoDeb[m] && l.deb[m] != *l.valor[m])
                Acha(*VlLctoDeb[m], l.linha, "I200", campo, valor + "; as partidas a débito somam " + Reais(l.deb[m]));
            if (l.cred[m] != *l.valor[m])
                Acha(*VlLctoCred[m], l.linha, "I200", campo, valor + "; as partidas a crédito somam " + Reais(l.cred[m]));
        }
        if (l.normal && l.debitos > 1 && l.creditos > 1)
            Acha(r::QuartaFormula, l.linha, "I200", "IND_LCTO",
                 "lançamento normal com " + Num(l.debitos) + " partidas a débito e " + Num(l.creditos) + " a crédito");
        l = {};
    }

    // A balance with its I157 lines read: the transferred balances add up to its initial
    // one; without them, it holds some amount.
    void FechaSaldo() {
        SaldoAberto& s = saldoAberto;
        if (!s.linha) return;
        for (size_t m = 0; m < moedas; ++m)
            if (s.comI157 && s.legivel[m] && s.ini[m] && *s.ini[m] != s.transferido[m])
                Acha(*SomaI157[m], s.linha, "I155", m ? "VL_SLD_INI_MF" : "VL_SLD_INI",
                     "saldo inicial" + Em(m) + " " + cli::Saldo(*s.ini[m]) + "; os saldos transferidos (I157) abaixo dele somam " +
                         cli::Saldo(s.transferido[m]));
        if (!s.comI157 && s.zerado[0])
            Acha(r::SaldoZerado, s.linha, "I155", "VL_SLD_INI",
                 "saldo inicial, débitos, créditos e saldo final todos zero, sem I157");
        if (moedas > 1 && s.zerado[1])
            Acha(r::SaldoZeradoMf, s.linha, "I155", "VL_SLD_INI_MF",
                 "saldo inicial, débitos, créditos e saldo final em moeda funcional todos zero");
        if (moedas > 1 && s.zerado[0] && s.zerado[1])
            Acha(r::TudoZerado, s.linha, "I155", "VL_SLD_INI", "todos os valores, em reais e em moeda funcional, zero");
        s = {};
    }

    // A J210 with its J215 lines read: the initial balance plus the facts is the final one.
    void FechaDmpl() {
        LinhaDmpl& d = dmpl;
        if (!d.linha) return;
        if (d.legivel && d.ini && d.fin && *d.ini + d.fatos != *d.fin)
            Acha(r::FatosJ215, d.linha, "J210", "VL_CTA_FIN",
                 "saldo inicial " + cli::Saldo(*d.ini) + " mais os fatos contábeis (J215) " + cli::Saldo(d.fatos) +
                     " dão " + cli::Saldo(*d.ini + d.fatos) + "; o saldo final é " + cli::Saldo(*d.fin));
        d = {};
    }

    // The sum of the balances of the accounts that I052 aggregates into the line: their
    // final balances at the statements' end or their initial ones at the statements'
    // start; before the closing, the final balances less the closing postings of the
    // statements' periods. Nothing when an account has no balance in that period.
    enum class Momento { Inicial, Final, AntesDoEncerramento };
    std::optional<long long> Aglutinado(std::string_view agl, Momento m, const Razao& z) {
        if (!inicioDem || !fimDem) return std::nullopt;
        auto a = aglutinadas.find(std::string(agl));
        size_t p = PeriodoDe(m == Momento::Inicial ? inicioDem->serial : fimDem->serial);
        if (a == aglutinadas.end() || p == static_cast<size_t>(-1)) return std::nullopt;
        const auto& saldosDe = m == Momento::Inicial ? z.iniciais : z.finais;
        long long soma = 0;
        for (uint32_t conta : a->second) {
            auto f = saldosDe.find(Chave(p, conta));
            if (f == saldosDe.end()) return std::nullopt;
            soma += f->second;
            for (size_t q = 0; m == Momento::AntesDoEncerramento && q < periodos.size(); ++q)
                if (periodos[q].ini >= inicioDem->serial && periodos[q].fim <= fimDem->serial)
                    if (auto e = z.encerradoNoPeriodo.find(Chave(q, conta)); e != z.encerradoNoPeriodo.end()) soma -= e->second;
        }
        return soma;
    }
    // A statement line (J100, J150, J210) against the balances of the accounts aggregated in
    // it: in reais, or in the functional currency in a book that has one.
    void ContraAglutinadas(const DuasMoedas& regras, Momento m, std::string_view campo, std::string_view indicador) {
        const Regra& regra = *regras[emReais ? 0 : 1];
        auto valor = Assinado(F(campo), F(indicador));
        auto soma = Aglutinado(F("COD_AGL"), m, razao[emReais ? 0 : 1]);
        if (!valor || !soma || *soma == *valor) return;
        const char* quais = m == Momento::Inicial ? "iniciais" : m == Momento::Final ? "finais" : "antes do encerramento";
        Acha(regra, numero, codigo, campo,
             "a linha " + std::string(F("COD_AGL")) + " vale " + cli::Saldo(*valor) + " e os saldos " + quais + Em(!emReais) +
                 " das contas aglutinadas nela (I052) somam " + cli::Saldo(*soma));
    }

    // A statement line among the others of its J005: its own amounts, and its part in the
    // total it falls under.
    void Agrega(std::unordered_map<std::string, Agregado>& linhas, std::optional<long long> ini, std::optional<long long> fin) {
        Agregado& a = linhas[std::string(F("COD_AGL"))];
        if (a.linha) return;  // a code repeated is a finding of its own
        a.linha = numero;
        a.total = F("IND_COD_AGL") == "T";
        a.ini = ini;
        a.fin = fin;
        a.nivel = Numero(F("NIVEL_AGL"));
        a.superior = F("COD_AGL_SUP");
        if (a.nivel == 1 && !a.total)
            Acha(r::Nivel1Total, numero, codigo, "IND_COD_AGL", "linha " + std::string(F("COD_AGL")) + " de nível 1 que não é totalizadora (T)");
        std::string_view sup = F("COD_AGL_SUP");
        if (sup.empty()) return;
        Agregado& s = linhas[std::string(sup)];
        s.abaixo = true;
        if (ini && fin) {
            s.abaixoIni += *ini;
            s.abaixoFin += *fin;
        } else {
            s.abaixoLegivel = false;
        }
    }
    // Each total of a statement against the lines under it, in the order of the totals.
    void ConfereTotais(const std::unordered_map<std::string, Agregado>& linhas, const Regra* inicial, const Regra& final,
                       std::string_view registro) {
        std::vector<std::pair<size_t, const std::string*>> totais;
        for (const auto& [cod, a] : linhas)
            if (a.linha && a.total && a.abaixo && a.abaixoLegivel) totais.emplace_back(a.linha, &cod);
        std::sort(totais.begin(), totais.end());
        for (const auto& [linha, cod] : totais) {
            const Agregado& a = linhas.at(*cod);
            if (inicial && a.ini && *a.ini != a.abaixoIni)
                Acha(*inicial, linha, registro, "VL_CTA_INI",
                     "a linha " + *cod + " vale " + cli::Saldo(*a.ini) + " no início e as linhas abaixo dela somam " +
                         cli::Saldo(a.abaixoIni),
                     true);
            if (a.fin && *a.fin != a.abaixoFin)
                Acha(final, linha, registro, "VL_CTA_FIN",
                     "a linha " + *cod + " vale " + cli::Saldo(*a.fin) + (inicial ? " no fim" : "") +
                         " e as linhas abaixo dela somam " + cli::Saldo(a.abaixoFin),
                     true);
        }
    }
    // Each line under another against the line of its code: a total, of a lower level.
    void ConfereSuperiores(const std::unordered_map<std::string, Agregado>& linhas, std::string_view registro) {
        std::vector<std::pair<size_t, const std::string*>> ordem;
        for (const auto& [cod, a] : linhas)
            if (a.linha && !a.superior.empty()) ordem.emplace_back(a.linha, &cod);
        std::sort(ordem.begin(), ordem.end());
        for (const auto& [linha, cod] : ordem) {
            const Agregado& a = linhas.at(*cod);
            auto s = linhas.find(a.superior);
            if (s == linhas.end() || !s->second.linha || !s->second.total)
                Acha(r::SuperiorTotal, linha, registro, "COD_AGL_SUP",
                     "código superior " + a.superior +
                         (s == linhas.end() || !s->second.linha ? " ausente da demonstração" : " de uma linha que não é totalizadora (T)"),
                     true);
            else if (a.nivel && s->second.nivel && *s->second.nivel >= *a.nivel)
                Acha(r::SuperiorAcima, linha, registro, "NIVEL_AGL",
                     "linha de nível " + Decimal(*a.nivel) + " sob a linha " + a.superior + ", de nível " + Decimal(*s->second.nivel), true);
        }
    }
    void FechaDemonstracao() {
        Demonstracao& d = dem;
        if (!d.linha) return;
        if (!d.balanco || !d.resultado)
            Acha(r::BalancoEDre, d.linha, "J005", "",
                 std::string("demonstrações sem ") +
                     (!d.balanco && !d.resultado ? "balanço (J100) nem DRE (J150)" : !d.balanco ? "balanço (J100)" : "DRE (J150)"),
                 true);
        ConfereTotais(d.j100, &r::ParcelasIni, r::ParcelasFin, "J100");
        ConfereTotais(d.j150, nullptr, r::NiveisDre, "J150");
        ConfereSuperiores(d.j100, "J100");
        ConfereSuperiores(d.j150, "J150");
        const std::string onde = " nas demonstrações da linha " + Num(d.linha);
        if (d.balanco && (!d.ativo1 || !d.passivo1))
            Acha(r::DoisNiveis1, 0, "J100", "NIVEL_AGL",
                 std::string("balanço sem linha de nível 1 ") + (!d.ativo1 ? "do ativo (A)" : "do passivo e patrimônio líquido (P)") + onde,
                 true);
        if (d.balanco && d.niveis1 != 2)
            Acha(r::SoDoisNiveis1, 0, "J100", "NIVEL_AGL", "balanço com " + Num(d.niveis1) + " linha(s) de nível 1" + onde, true);
        if (d.balanco && !d.detalhes)
            Acha(r::ComDetalhe, 0, "J100", "IND_COD_AGL", "balanço sem linha de detalhe (D)" + onde, true);
        if (d.resultado && !d.detalhesDre)
            Acha(r::ComDetalhe, 0, "J150", "IND_COD_AGL", "DRE sem linha de detalhe (D)" + onde, true);
        if (d.resultado && !d.niveis1Dre) Acha(r::DreNivel1, 0, "J150", "NIVEL_AGL", "DRE sem linha de nível 1" + onde, true);
        // The statements of the company's own year, within the book, with a balance sheet and
        // changes in equity, end on a date its result is closed.
        if (daPropria && d.balanco && d.comJ210 && inicioDem && fimDem && inicioLivro && fimLivro &&
            inicioLivro->serial <= inicioDem->serial && inicioDem->serial <= fimDem->serial && fimDem->serial <= fimLivro->serial &&
            !datasDeApuracao.contains(fimDem->serial))
            Acha(r::ComApuracao, d.linha, "J005", "DT_FIN", "demonstrações com J100 e J210 sem I350 na sua data final", true);
        if (inicioDem && fimDem && inicioLivro && fimLivro && inicioLivro->serial <= inicioDem->serial &&
            fimDem->serial <= fimLivro->serial)
            for (const auto* linhas : {&d.j100, &d.j150})
                for (const auto& [cod, a] : *linhas)
                    if (a.linha && a.total) codigosDeTotais.insert(cod);
        auto grupos = [&](const Regra& regra, std::optional<long long> ativo, std::optional<long long> passivo,
                          const char* quando) {
            if (ativo && passivo && *ativo + *passivo != 0)
                Acha(regra, d.nivel1, "J100", quando[0] == 'i' ? "VL_CTA_INI" : "VL_CTA_FIN",
                     std::string("no ") + quando + ", o ativo (nível 1) vale " + cli::Saldo(*ativo) +
                         " e o passivo e patrimônio líquido (nível 1) " + cli::Saldo(*passivo),
                     true);
        };
        grupos(r::AtivoPassivoIni, d.ativoIni, d.passivoIni, "início");
        grupos(r::AtivoPassivoFin, d.ativoFin, d.passivoFin, "fim");
        auto detalhes = [&](const Regra& regra, const long long (&soma)[2], const char* quando) {
            if (d.detalhes && d.detalhesLegiveis && soma[0] + soma[1] != 0)
                Acha(regra, 0, "J100", quando[0] == 'i' ? "VL_CTA_INI" : "VL_CTA_FIN",
                     std::string("no ") + quando + " das demonstrações da linha " + Num(d.linha) +
                         ", as linhas de detalhe do ativo somam " + cli::Saldo(soma[0]) +
                         " e as do passivo e patrimônio líquido " + cli::Saldo(soma[1]),
                     true);
        };
        detalhes(r::DetalhesIni, d.detalheIni, "início");
        detalhes(r::DetalhesFin, d.detalheFin, "fim");
        d = {};
    }

    void FechaEmpresaK() {
        EmpresaK& k = empresaK;
        if (!k.linha) return;
        if ((k.evento == "S") != (k.eventos > 0))
            Acha(r::ComEventos, k.linha, "K100", "EVENTO",
                 k.eventos ? "empresa sem evento societário (EVENTO N) com " + Num(k.eventos) + " K110"
                           : std::string("empresa com evento societário (EVENTO S) sem K110"),
                 true);
        k = {};
    }
    void FechaEventoK() {
        EventoK& k = eventoK;
        if (!k.linha) return;
        const bool exige = k.tipo.size() == 1 && k.tipo[0] >= '1' && k.tipo[0] <= '6', proibe = k.tipo == "7" || k.tipo == "8";
        if (exige && !k.participantes)
            Acha(r::ComParticipantes, k.linha, "K110", "EVENTO", "evento " + k.tipo + " sem empresas participantes (K115)", true);
        if (proibe && k.participantes)
            Acha(r::SemParticipantes, k.linha, "K110", "EVENTO",
                 "evento " + k.tipo + " com " + Num(k.participantes) + " empresa(s) participante(s) (K115)", true);
        if (k.legivel && k.percentuais > 100 * 10000)
            Acha(r::Percentuais, k.linha, "K110", "EVENTO",
                 "os percentuais dos participantes (K115) somam " + MostraPercentual(k.percentuais) + ", acima de 100", true);
        k = {};
    }
    void FechaParcelaK() {
        ParcelaK& k = parcelaK;
        if (!k.linha) return;
        if (k.legivel && k.valor && *k.valor + k.contrapartidas != 0)
            Acha(r::Contrapartidas, k.linha, "K310", "VALOR",
                 "parcela " + cli::Saldo(*k.valor) + " e contrapartidas (K315) " + cli::Saldo(k.contrapartidas) +
                     " não somam zero",
                 true);
        k = {};
    }
    void FechaContaK() {
        ContaK& k = contaK;
        if (!k.linha) return;
        if (k.eliminado && *k.eliminado && !k.parcelas)
            Acha(r::ComParcelas, k.linha, "K300", "VAL_EL", "eliminação de " + cli::Saldo(*k.eliminado) + " sem parcelas (K310)",
                 true);
        else if (k.eliminado && k.legivel && k.parcelas && *k.eliminado != k.soma)
            Acha(r::Eliminacoes, k.linha, "K300", "VAL_EL",
                 "valor eliminado " + cli::Saldo(*k.eliminado) + "; as parcelas (K310) somam " + cli::Saldo(k.soma), true);
        k = {};
    }
    void LinhaDoBlocoK();

    // An analytic account of a book with a referential chart is mapped to it (I051).
    void FechaConta() {
        if (contaAnalitica && !mapeamentos)
            Acha(r::ComI051, contaAnalitica, "I050", "COD_CTA",
                 "conta analítica " + codigoDaConta + " sem I051, num livro com plano referencial (0000 COD_PLAN_REF)", true);
        contaAnalitica = mapeamentos = 0;
    }

    void LinhaDoBalanco();
    void Linha();
    void Fim();
};

void Regras9::Estado::LinhaDoBlocoK() {
    const std::string_view c = codigo;
    if (c == "K100") {
        empresaK = {numero, 0, F("EVENTO") == "S" ? "S" : "N", {}};
        ++empresas;
        std::string_view cnpj = F("CNPJ");
        if (!raizDoLivro.empty() && cnpj.substr(0, 8) == raizDoLivro) empresaDoLivro = true;
    } else if (c == "K110") {
        if (empresaK.linha) ++empresaK.eventos;
        eventoK = {numero, 0, std::string(F("EVENTO")), 0, true};
    } else if (c == "K115") {
        if (!eventoK.linha) return;
        ++eventoK.participantes;
        if (auto p = Percentual(F("PER_EVT"))) eventoK.percentuais += *p;
        else eventoK.legivel = false;
        const std::string_view cond = F("COND_PART"), ev = eventoK.tipo;
        const bool compativel = cond == "1"   ? ev == "3" || ev == "4" || ev == "5" || ev == "6"
                                : cond == "2" ? ev == "1"
                                : cond == "3" ? ev == "2"
                                              : true;
        if (!compativel)
            Acha(r::Condicao, numero, c, "COND_PART", "condição " + std::string(cond) + " do participante num evento " + eventoK.tipo);
    } else if (c == "K300") {
        contasK300.emplace(F("COD_CTA"));
        contaK = {numero, 0, Assinado(F("VAL_EL"), F("IND_VAL_EL")), 0, true};
    } else if (c == "K310") {
        auto v = Assinado(F("VALOR"), F("IND_VALOR"));
        parcelaK = {numero, v, 0, true};
        if (!contaK.linha) return;
        ++contaK.parcelas;
        if (v) contaK.soma += *v;
        else contaK.legivel = false;
    } else if (c == "K315") {
        contasContrapartida.try_emplace(std::string(F("COD_CONTRA")), numero);
        if (!parcelaK.linha) return;
        if (auto v = Assinado(F("VALOR"), F("IND_VALOR"))) parcelaK.contrapartidas += *v;
        else parcelaK.legivel = false;
    }
}

void Regras9::Estado::LinhaDoBalanco() {
    ++dem.balanco;
    auto ini = Assinado(F("VL_CTA_INI"), F("IND_DC_CTA_INI")), fin = Assinado(F("VL_CTA_FIN"), F("IND_DC_CTA_FIN"));
    const std::string_view grupo = F("IND_GRP_BAL");
    const bool detalhe = F("IND_COD_AGL") == "D";
    if (!F("NOTA_EXP_REF").empty()) notas.try_emplace("J100", numero);
    if (detalhe) {
        ContraAglutinadas(Balanco, Momento::Final, "VL_CTA_FIN", "IND_DC_CTA_FIN");
        ContraAglutinadas(BalancoInicial, Momento::Inicial, "VL_CTA_INI", "IND_DC_CTA_INI");
    }
    Agrega(dem.j100, ini, fin);
    if (grupo != "A" && grupo != "P") return;
    const int g = grupo == "A" ? 0 : 1;
    if (F("NIVEL_AGL") == "1") {
        ++dem.niveis1;
        (g ? dem.passivo1 : dem.ativo1) = true;
        (g ? dem.passivoIni : dem.ativoIni) = ini;
        (g ? dem.passivoFin : dem.ativoFin) = fin;
        dem.nivel1 = numero;
    }
    if (detalhe) {
        dem.detalhes = true;
        if (ini && fin) {
            dem.detalheIni[g] += *ini;
            dem.detalheFin[g] += *fin;
        } else {
            dem.detalhesLegiveis = false;
        }
    }
}

void Regras9::Estado::Linha() {
    const std::string_view c = codigo;
    if (c != "I250") FechaLancamento();
    if (c != "I157") FechaSaldo();
    if (c != "J215") FechaDmpl();
    if (c[0] == 'K' || c[0] == '9') {
        if (c != "K315") FechaParcelaK();
        if (c != "K310" && c != "K315") FechaContaK();
        if (c != "K115") FechaEventoK();
        if (c != "K110" && c != "K115") FechaEmpresaK();
        if (c != "K990" && c[0] == 'K') return LinhaDoBlocoK();
    }
    if (c == "0990") return Conta(r::Bloco0, "QTD_LIN_0", "o bloco 0");
    if (c == "I990") return Conta(r::BlocoI, "QTD_LIN_I", "o bloco I");
    if (c == "J990") return Conta(r::BlocoJ, "QTD_LIN_J", "o bloco J");
    if (c == "K990") return Conta(r::BlocoK, "QTD_LIN_K", "o bloco K");
    if (c == "9990") return Conta(r::Bloco9, "QTD_LIN_9", "o bloco 9");
    if (c == "9999") return Conta(r::Arquivo, "QTD_LIN", "o arquivo");
    if (c == "I030" || c == "J900") {
        if (c == "I030") {
            exercicio = F("DT_EX_SOCIAL");
            fimExercicio = LeData(exercicio);
        }
        termos.push_back({numero, std::string(c), Numero(F("QTD_LIN"))});
        return;
    }
    if (c == "9900") {
        std::string reg(F("REG_BLC"));
        auto [i, novo] = linhas9900.try_emplace(reg, Contagem{numero, reg, Numero(F("QTD_REG_BLC"))});
        if (!novo)
            Acha(r::Duplo9900, numero, c, "REG_BLC",
                 "segunda linha 9900 do registro " + reg + " (a primeira na linha " + Num(i->second.linha) + ")");
        return;
    }
    if (c == "0000") {
        emReais = F("IDENT_MF") != "S";
        moedas = emReais ? 1 : 2;
        inicioLivro = LeData(F("DT_INI"));
        inicioDoLivro = F("DT_INI");
        raizDoLivro = F("CNPJ").substr(0, 8);
        comPlanoReferencial = !F("COD_PLAN_REF").empty();
        planoReferencial = Numero(F("COD_PLAN_REF"));
        fimLivro = LeData(F("DT_FIN"));
        return;
    }

    if (c == "0007") {
        if (F("COD_ENT_REF") == "05" && planoReferencial != 9) tse = true;
        return;
    }
    if (c == "I050") {
        FechaConta();
        contaDoPlano = F("COD_CTA");
        if (comPlanoReferencial && F("IND_CTA") == "A") contaAnalitica = numero, codigoDaConta = contaDoPlano;
        return;
    }
    if (c == "I051" || c == "I052" || c == "I100") {
        std::string_view ccus = F("COD_CCUS");
        if (c == "I100") {
            centros.emplace(ccus);
            return;
        }
        if (!ccus.empty()) centrosCitados.push_back({numero, codigo, std::string(ccus)});
        if (c == "I051") {
            ++mapeamentos;
            return;
        }
        primeiroI052.try_emplace(std::string(F("COD_AGL")), numero);
        aglutinadas[std::string(F("COD_AGL"))].push_back(Conta(contaDoPlano, ccus.empty() ? TodoCentro : ccus));
        return;
    }
    if (c == "J005") {
        FechaDemonstracao();
        dem.linha = numero;
        inicioDem = LeData(F("DT_INI"));
        fimDem = LeData(F("DT_FIN"));
        daPropria = F("ID_DEM") == "1";
        if (fimDem) fimDasDemonstracoes.insert(fimDem->serial);
        return;
    }
    if (c == "J100") return LinhaDoBalanco();
    if (c == "J150") {
        ++dem.resultado;
        if (F("NIVEL_AGL") == "1") ++dem.niveis1Dre;
        if (F("IND_COD_AGL") == "D") ++dem.detalhesDre;
        if (!F("NOTA_EXP_REF").empty()) notas.try_emplace("J150", numero);
        // Without the closing entry its I350 asks for, the balances before the closing are unknown.
        if (F("IND_COD_AGL") == "D" && !apuracaoSemEncerramento)
            ContraAglutinadas(Dre, Momento::AntesDoEncerramento, "VL_CTA_FIN", "IND_DC_CTA_FIN");
        Agrega(dem.j150, 0, DaDemonstracao(F("VL_CTA_FIN"), F("IND_DC_CTA_FIN")));
        return;
    }
    if (c == "J800") {
        const std::string_view tipo = F("TIPO_DOC");
        if (tipo == "010" || tipo == "011" || tipo == "012" || tipo == "999") comNotas = true;
        return;
    }
    if (c == "J210") {
        dem.comJ210 = true;
        if (!F("NOTAS_EXP_REF").empty()) notas.try_emplace("J210", numero);
        dmpl = {numero, Assinado(F("VL_CTA_INI"), F("IND_DC_CTA_INI")), Assinado(F("VL_CTA_FIN"), F("IND_DC_CTA_FIN"))};
        if (daPropria) {
            ContraAglutinadas(DmplIni, Momento::Inicial, "VL_CTA_INI", "IND_DC_CTA_INI");
            ContraAglutinadas(DmplFin, Momento::Final, "VL_CTA_FIN", "IND_DC_CTA_FIN");
        }
        return;
    }
    if (c == "J215") {
        if (!dmpl.linha) return;
        if (auto v = DaDemonstracao(F("VL_FAT_CONT"), F("IND_DC_FAT"))) dmpl.fatos += *v;
        else dmpl.legivel = false;
        return;
    }
    if (c == "I020") {
        declarados[std::string(F("REG_COD"))].emplace_back(F("CAMPO"));
        return;
    }
    if (c == "I010") {
        auxiliar = F("IND_ESC") == "A";
        livro = F("IND_ESC").empty() ? 0 : F("IND_ESC")[0];
        return;
    }
    if (c == "I150") {
        FechaConta();
        auto ini = LeData(F("DT_INI")), fim = LeData(F("DT_FIN"));
        if (ini && fim) periodos.push_back({ini->serial, fim->serial, numero, ini->mes, ini->ano});
        return;
    }
    if (c == "I155") {
        if (periodos.empty()) return;
        size_t p = periodos.size() - 1;
        const uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS")), todo = Conta(F("COD_CTA"), TodoCentro);
        Periodo& per = periodos[p];
        per.comSaldos = true;
        saldoAberto = {numero};
        for (size_t m = 0; m < moedas; ++m) {
            Razao& z = razao[m];
            auto ini = Assinado(F(m, "VL_SLD_INI"), F(m, "IND_DC_INI")), fin = Assinado(F(m, "VL_SLD_FIN"), F(m, "IND_DC_FIN"));
            auto deb = Valor(F(m, "VL_DEB")), cred = Valor(F(m, "VL_CRED"));
            if (deb && cred) z.saldos.try_emplace(Chave(p, conta), Saldo{numero, *deb, *cred});
            saldoAberto.zerado[m] = ini && fin && deb && cred && !*ini && !*fin && !*deb && !*cred;
            saldoAberto.ini[m] = ini;
            Periodo::Somas& soma = per.somas[m];
            if (ini && fin && deb && cred) {
                soma.ini += *ini;
                soma.fim += *fin;
                soma.deb += *deb;
                soma.cred += *cred;
            } else {
                soma.legivel = false;
            }
            if (ini) {
                z.iniciais[Chave(p, conta)] += *ini;
                z.iniciais[Chave(p, todo)] += *ini;
            }
            if (fin) {
                z.finais[Chave(p, conta)] += *fin;
                z.finais[Chave(p, todo)] += *fin;
            }
            if (m) continue;
            if (auto a = finalAnterior.find(conta); ini && a != finalAnterior.end() && a->second.first + 1 == p &&
                                                    a->second.second != *ini)
                Acha(r::SaldoAnterior, numero, c, "VL_SLD_INI",
                     "saldo inicial " + cli::Saldo(*ini) + "; o saldo final da conta no período anterior é " +
                         cli::Saldo(a->second.second));
            if (fin) finalAnterior[conta] = {p, *fin};
        }
        return;
    }
    if (c == "I157") {
        if (!saldoAberto.linha) return;
        saldoAberto.comI157 = true;
        for (size_t m = 0; m < moedas; ++m) {
            if (auto v = Assinado(F(m, "VL_SLD_INI"), F(m, "IND_DC_INI"))) saldoAberto.transferido[m] += *v;
            else saldoAberto.legivel[m] = false;
        }
        Periodo& per = periodos.back();
        if (!per.comI157 && inicioLivro && (per.mes != inicioLivro->mes || per.ano != inicioLivro->ano))
            Acha(r::MesI157, per.linha, "I150", "DT_INI",
                 "o período traz I157 e não começa no mês do início do livro (0000 DT_INI " +
                     inicioDoLivro + ")",
                 true);
        per.comI157 = true;
        return;
    }
    if (c == "I200") {
        lancamento.linha = numero;
        lancamento.normal = F("IND_LCTO") == "N";
        for (size_t m = 0; m < moedas; ++m) lancamento.valor[m] = Valor(F(m, "VL_LCTO"));
        lancamento.data = LeData(F("DT_LCTO"));
        lancamento.encerramento = F("IND_LCTO") == "E";
        if (lancamento.encerramento && lancamento.data) datasDeEncerramento.insert(lancamento.data->serial);
        if (lancamento.data) lancamento.periodo = PeriodoDe(lancamento.data->serial);
        return;
    }
    if (c == "I250") {
        for (size_t m = 0; m < moedas; ++m) {
            auto v = Valor(F(m, "VL_DC"));
            std::string_view dc = F(m, "IND_DC");
            if (!v || (dc != "D" && dc != "C")) continue;
            if (lancamento.linha) {
                (dc == "D" ? lancamento.deb[m] : lancamento.cred[m]) += *v;
                if (!m) ++(dc == "D" ? lancamento.debitos : lancamento.creditos);
            }
            Razao& z = razao[m];
            const uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS"));
            const long long s = dc == "D" ? *v : -*v;
            // The closing postings by date, whatever period of balances holds it.
            if (lancamento.encerramento && lancamento.data)
                z.encerramentos[Chave(static_cast<uint64_t>(lancamento.data->serial), conta)] += s;
            if (lancamento.periodo == static_cast<size_t>(-1)) continue;
            Movimento& mov = z.movimentos.try_emplace(Chave(lancamento.periodo, conta), Movimento{numero}).first->second;
            (dc == "D" ? mov.deb : mov.cred) += *v;
            if (lancamento.encerramento) {
                z.encerradoNoPeriodo[Chave(lancamento.periodo, conta)] += s;
                z.encerradoNoPeriodo[Chave(lancamento.periodo, Conta(F("COD_CTA"), TodoCentro))] += s;
            }
        }
        return;
    }
    if (c == "I350") {
        apuracao = LeData(F("DT_RES"));
        apuracaoSemEncerramento = false;
        if (!apuracao) return;
        datasDeApuracao.insert(apuracao->serial);
        if ((livro == 'G' || livro == 'R') && !datasDeEncerramento.contains(apuracao->serial)) {
            apuracaoSemEncerramento = true;
            Acha(r::SemEncerramento, numero, c, "DT_RES",
                 "nenhum lançamento de encerramento (I200 IND_LCTO E) na data de apuração " + std::string(F("DT_RES")));
        }
        return;
    }
    if (c == "I355") {
        if (!apuracao) return;
        const uint32_t conta = Conta(F("COD_CTA"), F("COD_CCUS"));
        const size_t p = PeriodoDe(apuracao->serial);
        for (size_t m = 0; m < moedas; ++m) {
            const Razao& z = razao[m];
            // At the closing date, the end of its balance period, the account is closed.
            if (p != static_cast<size_t>(-1) && periodos[p].fim == apuracao->serial)
                if (auto f = z.finais.find(Chave(p, conta)); f != z.finais.end() && f->second != 0)
                    Acha(*ContaResultado[m], numero, c, "COD_CTA",
                         "a conta " + std::string(F("COD_CTA")) + " tem saldo final" + Em(m) + " " + cli::Saldo(f->second) +
                             " (I155) no período da apuração; o encerramento a zera");
            auto s = Assinado(F(m, "VL_CTA"), F(m, "IND_DC"));
            if (!s || apuracaoSemEncerramento) continue;
            long long fechado = 0;
            if (auto e = z.encerramentos.find(Chave(static_cast<uint64_t>(apuracao->serial), conta)); e != z.encerramentos.end())
                fechado = e->second;
            if (*s + fechado != 0)
                Acha(*SaldoConta[m], numero, c, m ? "VL_CTA_MF" : "VL_CTA",
                     "saldo antes do encerramento" + Em(m) + " " + cli::Saldo(*s) + "; os lançamentos de encerramento da conta em " +
                         std::string(F("COD_CTA")) + " somam " + cli::Saldo(fechado));
        }
        return;
    }
    if (c == "J930") {
        ++signatarios;
        if (F("COD_ASSIN") == "900") ++contadores;
        if (F("IND_RESP_LEGAL") == "S") ++responsaveis;
    }
}

void Regras9::Estado::Fim() {
    FechaLancamento();
    FechaSaldo();
    FechaDmpl();
    FechaDemonstracao();
    FechaParcelaK();
    FechaContaK();
    FechaEventoK();
    FechaEmpresaK();
    if (empresas && !empresaDoLivro)
        Acha(r::EmpresaDoLivro, 0, "K100", "CNPJ",
             "nenhuma empresa consolidada (K100) tem a raiz do CNPJ do 0000 (" + raizDoLivro + ")", true);
    {
        std::vector<std::pair<size_t, const std::string*>> sem;
        for (const auto& [conta, linha] : contasContrapartida)
            if (!contasK300.contains(conta)) sem.emplace_back(linha, &conta);
        std::sort(sem.begin(), sem.end());
        for (const auto& [linha, conta] : sem)
            Acha(r::ContaDaContrapartida, linha, "K315", "COD_CONTRA", "conta " + *conta + " sem K300", true);
    }
    // Each period's balances, in the books whose entries balance.
    for (const Periodo& p : periodos)
        for (size_t m = 0; m < moedas; ++m) {
            const Periodo::Somas& s = p.somas[m];
            if (!p.comSaldos || !s.legivel || (livro != 'G' && livro != 'R')) continue;
            if (s.ini)
                Acha(*SomaInicial[m], p.linha, "I150", "DT_INI",
                     "os saldos iniciais" + Em(m) + " (I155) do período somam " + cli::Saldo(s.ini) + ", não zero", true);
            if (s.fim)
                Acha(*SomaFinal[m], p.linha, "I150", "DT_FIN",
                     "os saldos finais" + Em(m) + " (I155) do período somam " + cli::Saldo(s.fim) + ", não zero", true);
            if (s.deb != s.cred)
                Acha(*DebitosCreditos[m], p.linha, "I150", "DT_INI",
                     "os débitos" + Em(m) + " (I155) do período somam " + Reais(s.deb) + " e os créditos " + Reais(s.cred), true);
        }
    FechaConta();
    if (tse)
        Acha(r::EntidadeTse, 1, "0000", "COD_PLAN_REF",
             "o 0007 indica o TSE (COD_ENT_REF 05) e o plano referencial não é o dos partidos políticos (9)", true);
    if (!comNotas)
        for (const auto& [registro, linha] : notas)
            Acha(r::NotaExplicativa, linha, registro, registro == "J210" ? "NOTAS_EXP_REF" : "NOTA_EXP_REF",
                 "remete a notas explicativas e nenhum J800 é de notas, relatório, parecer ou outros (TIPO_DOC 010, 011, 012, 999)",
                 true);
    {
        std::vector<std::pair<size_t, const std::string*>> emTotais;
        for (const auto& [cod, linha] : primeiroI052)
            if (codigosDeTotais.contains(cod)) emTotais.emplace_back(linha, &cod);
        std::sort(emTotais.begin(), emTotais.end());
        for (const auto& [linha, cod] : emTotais)
            Acha(r::AglutinacaoDeTotal, linha, "I052", "COD_AGL", "código de aglutinação " + *cod + " de uma linha totalizadora (T) das demonstrações", true);
    }
    // Every month of the book in a period with balances.
    if (!periodos.empty() && inicioLivro && fimLivro) {
        for (int a = inicioLivro->ano, m = inicioLivro->mes; a < fimLivro->ano || (a == fimLivro->ano && m <= fimLivro->mes);
             m == 12 ? (m = 1, ++a) : ++m) {
            const long inicio = PrimeiroDia(m, a), seguinte = m == 12 ? PrimeiroDia(1, a + 1) : PrimeiroDia(m + 1, a);
            const bool coberto = std::any_of(periodos.begin(), periodos.end(), [&](const Periodo& p) {
                return p.comSaldos && p.ini < seguinte && p.fim >= inicio;
            });
            if (!coberto)
                Acha(r::MesesComSaldos, 0, "I150", "DT_INI",
                     "o mês " + std::string(m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(a) +
                         " não tem saldos periódicos (I150 com I155)",
                     true);
        }
    }
    for (const Citacao& c : centrosCitados)
        if (!centros.contains(c.codigo))
            Acha(r::CentroN3, c.linha, c.registro, "COD_CCUS", "centro de custos " + c.codigo + " sem I100", true);
    // A financial year that ends within the book is closed and stated at its end.
    if (fimExercicio && inicioLivro && fimLivro && inicioLivro->serial <= fimExercicio->serial &&
        fimExercicio->serial <= fimLivro->serial && (livro == 'G' || livro == 'R' || livro == 'B')) {
        if (!datasDeApuracao.contains(fimExercicio->serial))
            Acha(r::ApuracaoDoExercicio, 0, "I350", "DT_RES",
                 "o exercício termina em " + exercicio + " (I030 DT_EX_SOCIAL) e nenhum I350 apura o resultado nessa data", true);
        if (!fimDasDemonstracoes.contains(fimExercicio->serial))
            Acha(r::DemonstracoesDoExercicio, 0, "J005", "DT_FIN",
                 "o exercício termina em " + exercicio + " (I030 DT_EX_SOCIAL) e nenhum J005 termina nessa data", true);
    }
    for (const Contagem& t : termos)
        if (!t.valor || static_cast<size_t>(*t.valor) != numero)
            Acha(r::Termos, t.linha, t.registro, "QTD_LIN",
                 "QTD_LIN " + (t.valor ? Decimal(*t.valor) : std::string("\"\"")) + "; o arquivo tem " + Num(numero) +
                     " linha(s)",
                 true);
    for (const auto& [reg, l] : linhas9900) {
        auto n = porRegistro.find(reg);
        size_t no = n == porRegistro.end() ? 0 : n->second;
        if (!l.valor || static_cast<size_t>(*l.valor) != no)
            Acha(r::QtdRegBlc, l.linha, "9900", "QTD_REG_BLC",
                 "QTD_REG_BLC do registro " + reg + " " + (l.valor ? Decimal(*l.valor) : std::string("\"\"")) +
                     "; o arquivo tem " + Num(no) + " linha(s) dele",
                 true);
    }
    if (!linhas9900.empty()) {
        std::vector<std::string> faltam;
        for (const auto& [reg, n] : porRegistro)
            if (!linhas9900.contains(reg)) faltam.push_back(reg);
        std::sort(faltam.begin(), faltam.end());
        for (const std::string& reg : faltam)
            Acha(r::Sem9900, 0, "9900", "REG_BLC", "o registro " + reg + " não tem linha 9900", true);
    }
    // The balances against the postings of their period, in the order of the balances.
    for (size_t moeda = 0; moeda < moedas; ++moeda) {
        const Razao& z = razao[moeda];
        std::vector<std::pair<size_t, uint64_t>> ordem;
        for (const auto& [k, s] : z.saldos) ordem.emplace_back(s.linha, k);
        std::sort(ordem.begin(), ordem.end());
        for (const auto& [linha, k] : ordem) {
            const Saldo& s = z.saldos.at(k);
            auto m = z.movimentos.find(k);
            long long deb = m == z.movimentos.end() ? 0 : m->second.deb, cred = m == z.movimentos.end() ? 0 : m->second.cred;
            if (s.deb != deb)
                Acha(*ValorDeb[moeda], linha, "I155", moeda ? "VL_DEB_MF" : "VL_DEB",
                     "débitos" + Em(moeda) + " de " + Reais(s.deb) + "; as partidas (I250) do período a esta conta somam " + Reais(deb),
                     true);
            if (s.cred != cred)
                Acha(*ValorCred[moeda], linha, "I155", moeda ? "VL_CRED_MF" : "VL_CRED",
                     "créditos" + Em(moeda) + " de " + Reais(s.cred) + "; as partidas (I250) do período a esta conta somam " +
                         Reais(cred),
                     true);
        }
    }
    std::vector<std::pair<size_t, uint64_t>> sem;
    for (const auto& [k, m] : razao[0].movimentos)
        if (!razao[0].saldos.contains(k)) sem.emplace_back(m.linha, k);
    std::sort(sem.begin(), sem.end());
    for (const auto& [linha, k] : sem)
        Acha(ambos::ContaSemSaldo, linha, "I250", "COD_CTA",
             "partidas a esta conta no período " + Num((k >> 32) + 1) + " de saldos (I150), sem saldo periódico (I155)", true);
    if (signatarios) {
        if (!contadores || contadores == signatarios)
            Acha(ambos::AssinContador, 0, "J930", "COD_ASSIN",
                 contadores ? "nenhum signatário além do contador (COD_ASSIN 900)"
                            : "nenhum signatário é o contador (COD_ASSIN 900)",
                 true);
        if (!responsaveis)
            Acha(r::RespLegal, 0, "J930", "IND_RESP_LEGAL", "nenhum signatário é o responsável legal (IND_RESP_LEGAL S)",
                 true);
    }
}

Regras9::Regras9(Achados& achados) : e_(std::make_unique<Estado>(achados)) {}
Regras9::~Regras9() = default;

void Regras9::Linha(size_t numero, std::string_view texto, std::string_view codigo) {
    Estado& e = *e_;
    e.numero = numero;
    if (codigo.empty()) return;
    auto n = Nomes().find(codigo);
    if (n == Nomes().end()) return;
    ++e.porBloco[codigo[0]];
    ++e.porRegistro[std::string(codigo)];
    // A line cut short, or one of another shape, is the library's finding.
    if (texto.empty() || texto.size() < codigo.size() + 2 || texto.back() != '|') return;
    e.campos.clear();
    std::string_view resto = texto.substr(codigo.size() + 2);
    while (!resto.empty()) {
        size_t p = resto.find('|');
        e.campos.push_back(resto.substr(0, p));
        resto.remove_prefix(p + 1);
    }
    // Fields that I020 declares follow the record's own.
    if (e.campos.size() < n->second.size()) return;
    e.codigo = n->first;
    e.nomes = &n->second;
    auto d = e.declarados.find(std::string(codigo));
    e.extras = d == e.declarados.end() ? nullptr : &d->second;
    e.Linha();
}

void Regras9::Fim() { e_->Fim(); }

size_t Regras9::Limite() const {
    // The open entry, balance and J210 may still get a finding at their line.
    size_t limite = e_->numero + 1;
    for (size_t aberta : {e_->lancamento.linha, e_->saldoAberto.linha, e_->dmpl.linha})
        if (aberta) limite = std::min(limite, aberta);
    return limite;
}

}  // namespace cli
