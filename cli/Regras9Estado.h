// The state of the layout-9 rules of `ravelbook verificar` (Regras9) and the rules they
// apply, shared by the files that apply them by concern: Regras9.cpp (the lines, the counts,
// the signatories), Regras9Plano.cpp (the chart and its references), Regras9Saldos.cpp (the
// balances), Regras9Lancamentos.cpp (the entries and the closing of the result),
// Regras9Demonstracoes.cpp (the statements), Regras9BlocoK.cpp (the consolidation) and
// Regras9Auxiliar.cpp (the auxiliary ledger of a book Z, the I155 amounts in reais, the size).
//
// Amounts are held in cents and balances as signed cents, debit positive, as for layout 1.
// The names of each record's fields come from the layout data (Campos9); a line whose
// field count is not its record's is the library's finding and is not read here.
#pragma once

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
#include "cli/Regras9.h"
#include "cli/RegrasComuns.h"
#include "cli/Valores.h"

namespace cli {
namespace nove {

inline std::string Num(size_t n) { return Decimal(static_cast<long long>(n)); }

inline constexpr Severidade E = Severidade::Erro;

// The counts of the closing records are the manual's rules of layout 9, which gives them
// no severity: they are errors, since a wrong count makes the book unacceptable.
namespace r {
inline constexpr Regra Bloco0{"REGRA_QTD_LIN_BLOCO0", "9", E, "0990", "QTD_LIN_0", "QTD_LIN_0 igual às linhas do bloco 0 no arquivo"};
inline constexpr Regra BlocoI{"REGRA_QTD_LIN_BLOCOI", "9", E, "I990", "QTD_LIN_I", "QTD_LIN_I igual às linhas do bloco I no arquivo"};
inline constexpr Regra BlocoJ{"REGRA_QTD_LIN_BLOCOJ", "9", E, "J990", "QTD_LIN_J", "QTD_LIN_J igual às linhas do bloco J no arquivo"};
inline constexpr Regra BlocoK{"REGRA_QTD_LIN_BLOCOK", "9", E, "K990", "QTD_LIN_K", "QTD_LIN_K igual às linhas do bloco K no arquivo"};
inline constexpr Regra Bloco9{"REGRA_QTD_LIN_BLOCO9", "9", E, "9990", "QTD_LIN_9", "QTD_LIN_9 igual às linhas do bloco 9 no arquivo"};
inline constexpr Regra Arquivo{"REGRA_QTD_LIN_ARQUIVO", "9", E, "9999", "QTD_LIN", "QTD_LIN igual às linhas do arquivo"};
inline constexpr Regra Termos{"REGRA_IGUAL_QTD_LIN_REG9999", "9", E, "I030,J900", "QTD_LIN", "QTD_LIN dos termos igual às linhas do arquivo"};
inline constexpr Regra QtdRegBlc{"REGRA_QTD_REG_BLC", "9", E, "9900", "QTD_REG_BLC", "QTD_REG_BLC igual às linhas do registro no arquivo"};
inline constexpr Regra Sem9900{"REGRA_QTD_REG_BLC_OBRIGATORIO", "9", E, "9900", "REG_BLC", "cada tipo de registro do arquivo tem sua linha 9900"};
inline constexpr Regra Duplo9900{"REGRA_REG_BLC_DUPLICIDADE", "9", E, "9900", "REG_BLC", "uma só linha 9900 por tipo de registro"};
inline constexpr Regra SaldoConta{"REGRA_VALIDACAO_SALDO_CONTA", "9", E, "I355", "VL_CTA,IND_DC",
                                  "saldo antes do encerramento igual aos lançamentos de encerramento (E) da conta na data da apuração"};
// The statements against the ledger, for a book in reais (IDENT_MF N): each detail line
// equals the balances of the accounts that I052 aggregates into it.
inline constexpr Regra Balanco{"REGRA_VALIDA_BALANCO_SALDO_FIN", "9", E, "J100", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                               "linha de detalhe do balanço igual aos saldos finais das contas aglutinadas nela (I052)"};
inline constexpr Regra Dre{"REGRA_VALIDA_SALDO_COM_DRE", "9", E, "J150", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                           "linha de detalhe da DRE igual aos saldos antes do encerramento das contas aglutinadas nela (I052)"};
inline constexpr Regra RespLegal{"REGRA_OBRIGATORIO_UM_RESP_LEGAL", "9", E, "J930", "IND_RESP_LEGAL",
                                 "há um signatário indicado como responsável legal"};
inline constexpr Regra ContadorDoTermo{"REGRA_OBRIGATORIO_CONTADOR_ASS_TERMO", "9", E, "J932", "COD_ASSIN_T",
                                       "com signatários do termo de verificação (J932), um é o contador (COD_ASSIN_T 910)"};
// The chart's lines come before the cost centres (I100) they may name.
inline constexpr Regra CentroN3{"REGRA_CCUS_NO_CENTRO_CUSTOS_N3", "9", E, "I051,I052", "COD_CCUS", "centro de custos definido num I100"};
// Balances: each period's sums, the lines with nothing in them, the transferred balances.
inline constexpr Regra SomaInicial{"REGRA_VALIDACAO_SOMA_SALDO_INICIAL", "9", E, "I150,I155", "VL_SLD_INI,IND_DC_INI",
                                   "nos livros G e R, os saldos iniciais do período somam zero (devedores iguais aos credores)"};
inline constexpr Regra SomaFinal{"REGRA_VALIDACAO_SOMA_SALDO_FINAL", "9", E, "I150,I155", "VL_SLD_FIN,IND_DC_FIN",
                                 "nos livros G e R, os saldos finais do período somam zero (devedores iguais aos credores)"};
inline constexpr Regra DebitosCreditos{"REGRA_VALIDACAO_DEB_DIF_CRED", "9", E, "I150,I155", "VL_DEB,VL_CRED",
                                       "nos livros G e R, os débitos do período somam o mesmo que os créditos"};
inline constexpr Regra SaldoZerado{"REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO", "9", Severidade::Aviso, "I155",
                                   "VL_SLD_INI,VL_DEB,VL_CRED,VL_SLD_FIN", "saldo periódico sem I157 traz algum valor diferente de zero"};
inline constexpr Regra SomaI157{"REGRA_VALIDA_SLD_INI_SOMA_SLD_INI_I157", "9", E, "I155,I157", "VL_SLD_INI,IND_DC_INI",
                                "saldo inicial igual à soma dos saldos transferidos (I157) abaixo dele"};
inline constexpr Regra MesI157{"REGRA_VALIDA_MES_I157", "9", E, "I150,I157", "DT_INI", "o período que traz I157 começa no mês do início do livro"};
inline constexpr Regra ContaResultado{"REGRA_VALIDACAO_CONTA_RESULTADO", "9", E, "I355,I155", "VL_SLD_FIN",
                                      "conta de resultado com saldo final zero no período da data de apuração"};
// Entries and the closing of the result.
inline constexpr Regra QuartaFormula{"REGRA_LCTO_4_FORMULA", "9", Severidade::Aviso, "I200,I250", "IND_LCTO",
                                     "lançamento normal sem mais de uma partida a débito e mais de uma a crédito"};
inline constexpr Regra SemEncerramento{"REGRA_REGISTRO_OBRIGATORIO_I350", "9", E, "I350,I200,I355", "DT_RES,IND_LCTO",
                                       "nos livros G e R, há lançamento de encerramento (E) na data de apuração do I350"};
inline constexpr Regra ApuracaoDoExercicio{"REGRA_ENCERRAMENTO_EXERCICIO", "9", E, "I350", "DT_RES",
                                           "nos livros G, R e B, exercício que termina no livro tem I350 na data do seu fim (I030 DT_EX_SOCIAL)"};
// Statements.
inline constexpr Regra DemonstracoesDoExercicio{"REGRA_REGISTRO_OBRIGATORIO_J005_FIM_EXERCICIO", "9", E, "J005", "DT_FIN",
                                                "nos livros G, R e B, exercício que termina no livro tem J005 que termina no seu fim"};
inline constexpr Regra BalancoEDre{"REGRA_OBRIGATORIA_DEMONSTRACAO", "9", E, "J005,J100,J150", "",
                                   "demonstrações (J005) com balanço (J100) e DRE (J150)"};
inline constexpr Regra ParcelasIni{"REGRA_SOMA_DAS_PARCELAS_BALANCO_INI", "9", E, "J100", "VL_CTA_INI,IND_DC_CTA_INI",
                                   "saldo inicial da linha totalizadora do balanço igual à soma das linhas abaixo dela"};
inline constexpr Regra ParcelasFin{"REGRA_SOMA_DAS_PARCELAS_BALANCO_FIN", "9", E, "J100", "VL_CTA_FIN,IND_DC_CTA_FIN",
                                   "saldo final da linha totalizadora do balanço igual à soma das linhas abaixo dela"};
inline constexpr Regra AtivoPassivoIni{"REGRA_VALIDA_ATIVO_PASSIVO_INI", "9", E, "J100", "VL_CTA_INI,IND_DC_CTA_INI",
                                       "no início, a linha de nível 1 do ativo iguala a do passivo e patrimônio líquido"};
inline constexpr Regra AtivoPassivoFin{"REGRA_VALIDA_ATIVO_PASSIVO_FIN", "9", E, "J100", "VL_CTA_FIN,IND_DC_CTA_FIN",
                                       "no fim, a linha de nível 1 do ativo iguala a do passivo e patrimônio líquido"};
inline constexpr Regra DetalhesIni{"REGRA_BALANCO_SALDO_INI", "9", E, "J100", "VL_CTA_INI,IND_DC_CTA_INI",
                                   "no início, as linhas de detalhe do ativo somam o mesmo que as do passivo e patrimônio líquido"};
inline constexpr Regra DetalhesFin{"REGRA_BALANCO_SALDO_FIN", "9", E, "J100", "VL_CTA_FIN,IND_DC_CTA_FIN",
                                   "no fim, as linhas de detalhe do ativo somam o mesmo que as do passivo e patrimônio líquido"};
inline constexpr Regra BalancoInicial{"REGRA_VALIDA_BALANCO_SALDO_INI", "9", Severidade::Aviso, "J100", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                                      "linha de detalhe do balanço igual aos saldos iniciais das contas aglutinadas nela (I052)"};
inline constexpr Regra NiveisDre{"REGRA_SOMA_NIVEIS_DRE", "9", E, "J150", "VL_CTA_FIN,IND_DC_CTA_FIN",
                                 "linha totalizadora da DRE igual à soma das linhas abaixo dela"};
inline constexpr Regra DmplIni{"REGRA_VALIDA_DMPL_COM_SALDO_INI", "9", Severidade::Aviso, "J210", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                               "saldo inicial da linha da DMPL ou DLPA igual aos saldos iniciais das contas aglutinadas nela (I052)"};
inline constexpr Regra DmplFin{"REGRA_VALIDA_DMPL_COM_SALDO_FIN", "9", E, "J210", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                               "saldo final da linha da DMPL ou DLPA igual aos saldos finais das contas aglutinadas nela (I052)"};
inline constexpr Regra FatosJ215{"REGRA_VALIDA_TOT_AGLUTINACAO_J215", "9", E, "J210,J215", "VL_CTA_FIN,VL_FAT_CONT",
                                 "saldo final da linha da DMPL ou DLPA igual ao inicial mais os fatos contábeis (J215) abaixo dela"};
// Block K: each company, event and consolidated account against what falls under it.
inline constexpr Regra ComEventos{"REGRA_REGISTRO_OBRIGATORIO_K110", "9", E, "K100,K110", "EVENTO",
                                  "empresa com evento societário (EVENTO S) traz K110, e sem evento (N) não traz"};
inline constexpr Regra EmpresaDoLivro{"REGRA_OBRIGATORIO_K100_CNPJ_0000", "9", E, "K100", "CNPJ",
                                      "uma das empresas consolidadas (K100) tem a raiz do CNPJ do 0000"};
inline constexpr Regra ComParticipantes{"REGRA_REGISTRO_OBRIGATORIO_K115", "9", E, "K110,K115", "EVENTO",
                                        "evento de 1 a 6 traz as empresas participantes (K115)"};
inline constexpr Regra SemParticipantes{"REGRA_REGISTRO_NAO_DEVE_EXISTIR_K115", "9", E, "K110,K115", "EVENTO",
                                        "evento 7 ou 8 não traz empresas participantes (K115)"};
inline constexpr Regra Percentuais{"REGRA_SOMATORIO_PER_EVT_K115", "9", E, "K110,K115", "PER_EVT",
                                   "os percentuais dos participantes do evento somam até 100"};
inline constexpr Regra Condicao{"REGRA_CONDICAO_COMPATIVEL", "9", E, "K115", "COND_PART",
                                "condição do participante própria do evento: sucessora (1) na fusão, cisão ou incorporação, "
                                "adquirente (2) na aquisição, alienante (3) na alienação"};
inline constexpr Regra ComParcelas{"REGRA_OBRIGATORIEDADE_K310", "9", E, "K300,K310", "VAL_EL",
                                   "eliminação maior que zero traz suas parcelas (K310)"};
inline constexpr Regra Eliminacoes{"REGRA_SOMATORIO_VALOR_ELIMINACOES", "9", E, "K300,K310", "VAL_EL,IND_VAL_EL",
                                   "valor eliminado igual à soma das parcelas (K310)"};
inline constexpr Regra Contrapartidas{"REGRA_SOMATORIO_VALOR_CONTRAPARTIDA", "9", E, "K310,K315", "VALOR,IND_VALOR",
                                      "parcela (K310) e suas contrapartidas (K315) somam zero"};
inline constexpr Regra ContaDaContrapartida{"REGRA_EXISTE_COD_CTA_K300", "9", E, "K315", "COD_CONTRA",
                                            "conta da contrapartida consolidada num K300"};
// The same sums in a book with a functional currency (IDENT_MF S), over the fields that
// I020 adds with the suffix _MF (amounts in that currency converted to reais).
inline constexpr Regra ValorDebMf{"REGRA_VALIDACAO_VALOR_DEB_MF", "9", E, "I155,I250", "VL_DEB_MF",
                                  "débitos em moeda funcional do período iguais às partidas a débito da conta (VL_DC_MF)"};
inline constexpr Regra ValorCredMf{"REGRA_VALIDACAO_VALOR_CRED_MF", "9", E, "I155,I250", "VL_CRED_MF",
                                   "créditos em moeda funcional do período iguais às partidas a crédito da conta (VL_DC_MF)"};
inline constexpr Regra SomaInicialMf{"REGRA_VALIDACAO_SOMA_SALDO_INICIAL_MF", "9", E, "I150,I155", "VL_SLD_INI_MF,IND_DC_INI_MF",
                                     "nos livros G e R, os saldos iniciais em moeda funcional do período somam zero"};
inline constexpr Regra SomaFinalMf{"REGRA_VALIDACAO_SOMA_SALDO_FINAL_MF", "9", E, "I150,I155", "VL_SLD_FIN_MF,IND_DC_FIN_MF",
                                   "nos livros G e R, os saldos finais em moeda funcional do período somam zero"};
inline constexpr Regra DebitosCreditosMf{"REGRA_VALIDACAO_DEB_DIF_CRED_MF", "9", E, "I150,I155", "VL_DEB_MF,VL_CRED_MF",
                                         "nos livros G e R, os débitos em moeda funcional do período somam o mesmo que os créditos"};
inline constexpr Regra SomaI157Mf{"REGRA_VALIDA_SLD_INI_SOMA_SLD_INI_I157_MF", "9", E, "I155,I157", "VL_SLD_INI_MF,IND_DC_INI_MF",
                                  "saldo inicial em moeda funcional igual à soma dos transferidos (I157) abaixo dele"};
inline constexpr Regra TudoZerado{"REGRA_SALDOS_PERIODICOS_DIFERENTE_ZERO", "9", Severidade::Aviso, "I155",
                                  "VL_SLD_INI,VL_DEB,VL_CRED,VL_SLD_FIN,VL_SLD_INI_MF,VL_DEB_MF,VL_CRED_MF,VL_SLD_FIN_MF",
                                  "com moeda funcional, saldo periódico traz algum valor, em reais ou em moeda funcional, diferente de zero"};
inline constexpr Regra ContaResultadoMf{"REGRA_VALIDACAO_CONTA_RESULTADO_MF", "9", E, "I355,I155", "VL_SLD_FIN_MF",
                                        "conta de resultado com saldo final em moeda funcional zero no período da data de apuração"};
inline constexpr Regra SaldoContaMf{"REGRA_VALIDACAO_SALDO_CONTA_MF", "9", E, "I355,I200", "VL_CTA_MF,IND_DC_MF",
                                    "saldo antes do encerramento em moeda funcional igual aos lançamentos de encerramento da conta"};
inline constexpr Regra VlLctoCredMf{"REGRA_VALIDACAO_VL_LCTO_CRED_MF", "9", E, "I200,I250", "VL_LCTO_MF",
                                    "fora do livro A, partidas a crédito em moeda funcional somam o valor do lançamento nela"};
inline constexpr Regra Auxiliar{"REGRA_VALIDACAO_VL_LCTO_ESC_AUXILIAR", "9", Severidade::Aviso, "I200,I250", "VL_LCTO",
                                "no livro A, as partidas a débito ou as a crédito somam o valor do lançamento"};
inline constexpr Regra AuxiliarMf{"REGRA_VALIDACAO_VL_LCTO_ESC_MF", "9", Severidade::Aviso, "I200,I250", "VL_LCTO_MF",
                                  "no livro A, as partidas a débito ou as a crédito em moeda funcional somam o valor do lançamento nela"};
inline constexpr Regra BalancoMf{"REGRA_VALIDA_BALANCO_SALDO_FIN_MF", "9", E, "J100", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                                 "com moeda funcional, linha de detalhe do balanço igual aos saldos finais em moeda funcional das contas aglutinadas nela"};
inline constexpr Regra BalancoInicialMf{"REGRA_VALIDA_BALANCO_SALDO_INI_MF", "9", Severidade::Aviso, "J100", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                                        "com moeda funcional, linha de detalhe do balanço igual aos saldos iniciais em moeda funcional das contas aglutinadas nela"};
inline constexpr Regra DreMf{"REGRA_VALIDA_SALDO_COM_DRE_MF", "9", E, "J150", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                             "com moeda funcional, linha de detalhe da DRE igual aos saldos em moeda funcional antes do encerramento das contas aglutinadas nela"};
inline constexpr Regra DmplIniMf{"REGRA_VALIDA_DMPL_COM_SALDO_INI_MF", "9", Severidade::Aviso, "J210", "COD_AGL,VL_CTA_INI,IND_DC_CTA_INI",
                                 "com moeda funcional, saldo inicial da linha da DMPL ou DLPA igual aos das contas aglutinadas nela"};
inline constexpr Regra DmplFinMf{"REGRA_VALIDA_DMPL_COM_SALDO_FIN_MF", "9", E, "J210", "COD_AGL,VL_CTA_FIN,IND_DC_CTA_FIN",
                                 "com moeda funcional, saldo final da linha da DMPL ou DLPA igual aos das contas aglutinadas nela"};
// The statements' shape: the levels of their lines and the lines they need.
inline constexpr Regra DoisNiveis1{"REGRA_EXISTEM_2_NIVEIS_1", "9", E, "J100", "NIVEL_AGL,IND_GRP_BAL",
                                   "o balanço tem uma linha de nível 1 do ativo (A) e uma do passivo e patrimônio líquido (P)"};
inline constexpr Regra SoDoisNiveis1{"REGRA_EXISTEM_MAIS_DE_2_NIVEIS_1", "9", E, "J100", "NIVEL_AGL", "o balanço tem exatamente duas linhas de nível 1"};
inline constexpr Regra ComDetalhe{"REGRA_EXISTE_IND_COD_AGLU_DETALHE", "9", E, "J100,J150", "IND_COD_AGL",
                                  "balanço e DRE têm ao menos uma linha de detalhe (D)"};
inline constexpr Regra Nivel1Total{"REGRA_VALIDA_NIVEL_AGL", "9", E, "J100,J150", "IND_COD_AGL", "linha de nível 1 é totalizadora (T)"};
inline constexpr Regra SuperiorTotal{"REGRA_CODIGO_AGL_NIVEL_SUPERIOR_INVALIDO", "9", E, "J100,J150", "COD_AGL_SUP",
                                     "o código superior é de uma linha totalizadora (T) da mesma demonstração"};
inline constexpr Regra SuperiorAcima{"REGRA_NIVEL_AGL_NIVEL_SUPERIOR_INVALIDO", "9", E, "J100,J150", "NIVEL_AGL",
                                     "a linha do código superior tem nível menor que o da linha"};
inline constexpr Regra DreNivel1{"REGRA_NIVEL_1_INEXISTENTE", "9", E, "J150", "NIVEL_AGL", "a DRE tem uma linha de nível 1"};
inline constexpr Regra NotaExplicativa{"REGRA_EXISTE_NOTA_EXPLICATIVA", "9", E, "J100,J150,J210,J800", "NOTA_EXP_REF,NOTAS_EXP_REF",
                                       "linha que remete a notas explicativas pede um J800 de notas, relatório, parecer ou outros (010, 011, 012, 999)"};
inline constexpr Regra ComApuracao{"REGRA_ENC_OBRIGATORIO", "9", E, "J005,I350", "DT_FIN",
                                   "demonstrações da própria pessoa jurídica com J100 e J210, dentro do livro, terminam numa data de apuração (I350)"};
// The chart and its references.
inline constexpr Regra ComI051{"REGRA_I051_OBRIGATORIO", "9", E, "I050,I051", "COD_CTA",
                               "com plano referencial no 0000 (COD_PLAN_REF), cada conta analítica tem I051"};
inline constexpr Regra NivelDaAnalitica{"REGRA_VALIDA_NIVEL_CONTAS", "9", E, "I050", "NIVEL",
                                        "nos livros G, R e B, conta analítica do ativo, passivo ou patrimônio líquido (01, 02, 03) "
                                        "fica no nível 4 ou mais"};
inline constexpr Regra AglutinacaoDeTotal{"REGRA_AGLUTINACAO_EM_SINTETICA", "9", E, "I052", "COD_AGL",
                                          "código de aglutinação do I052 não é de linha totalizadora (T) do J100 ou J150"};
inline constexpr Regra MesesComSaldos{"REGRA_CONTINUIDADE_SALDOS_PERIODICOS", "9", E, "I150,I155", "DT_INI,DT_FIN",
                                      "com I150, cada mês do livro tem saldos periódicos (I155)"};
// The daily balances of a book B (I300, I310), where the ledger takes its postings from.
inline constexpr Regra DebBalancete{"REGRA_VALIDACAO_VALOR_DEB_BALANCETE", "9", E, "I155,I310", "VL_DEB",
                                    "no livro B, débitos do período iguais aos dos balancetes diários (I310) da conta no período"};
inline constexpr Regra CredBalancete{"REGRA_VALIDACAO_VALOR_CRED_BALANCETE", "9", E, "I155,I310", "VL_CRED",
                                     "no livro B, créditos do período iguais aos dos balancetes diários (I310) da conta no período"};
inline constexpr Regra DebBalanceteMf{"REGRA_VALIDACAO_VALOR_DEB_BALANCETE_MF", "9", E, "I155,I310", "VL_DEB_MF",
                                      "no livro B, débitos em moeda funcional iguais aos dos balancetes diários (VAL_DEBD_MF)"};
inline constexpr Regra CredBalanceteMf{"REGRA_VALIDACAO_VALOR_CRED_BALANCETE_MF", "9", E, "I155,I310", "VL_CRED_MF",
                                       "no livro B, créditos em moeda funcional iguais aos dos balancetes diários (VAL_CREDD_MF)"};
inline constexpr Regra Balancete{"REGRA_VALIDACAO_DC_BALANCETE", "9", E, "I300,I310", "VAL_DEBD,VAL_CREDD",
                                 "no balancete do dia, os débitos de todas as contas somam o mesmo que os créditos"};
inline constexpr Regra BalanceteMf{"REGRA_VALIDACAO_DC_BALANCETE_MF", "9", E, "I300,I310", "VAL_DEBD_MF,VAL_CREDD_MF",
                                   "no balancete do dia, os débitos em moeda funcional somam o mesmo que os créditos"};
// The correlated subaccounts (I053) against the chart.
inline constexpr Regra SubcontaDeUma{"REGRA_COD_CTA_DUPLICIDADE", "9", E, "I053", "COD_CNT_CORR",
                                     "uma subconta correlata pertence a uma só conta do plano"};
inline constexpr Regra SubcontaSemFilhas{"REGRA_SUB_CONTA_PAI", "9", E, "I053", "COD_CNT_CORR",
                                         "a subconta correlata, sendo conta do plano, não tem subcontas (I053) suas"};
inline constexpr Regra SubcontaNoPlano{"REGRA_SUBCONTA_NO_PLANO_CONTAS", "9", E, "I053", "COD_CNT_CORR",
                                       "a subconta correlata é conta do plano (I050)"};
inline constexpr Regra ContaResumida{"REGRA_VALIDA_CONTA_RESUMIDA_AUXILIAR", "9", E, "I015", "COD_CTA_RES",
                                     "nos livros R e B, a conta resumida do I015 é conta analítica do plano (I050)"};
inline constexpr Regra CamposMf{"REGRA_CAMPOS_ADICIONAIS_OBRIGATORIOS", "9", E, "I020", "CAMPO",
                                "com moeda funcional (fora do livro Z), o I020 declara os campos _MF de cada registro I155, I157, "
                                "I200, I250, I310 e I355 do livro"};
inline constexpr Regra EntidadeTse{"REGRA_ERRO_ENTIDADE", "9", E, "0000,0007", "COD_PLAN_REF",
                                   "com o TSE por entidade (0007 COD_ENT_REF 05), o plano referencial do 0000 é o de partidos (9)"};
// The parameterised auxiliary ledger (book Z) and the one of subaccounts (RAS), the I155
// amounts in reais and the file's size. The manual gives the initial adoption and the
// columns no severity: errors, as its text of the first says.
inline constexpr Regra CamposRas{"REGRA_RAS_REG_I1510_OBRIGATORIO_INEXISTENTE", "9", E, "I510", "NM_CAMPO",
                                 "o razão auxiliar de subcontas declara (I510) cada um dos 26 campos do seu modelo"};
inline constexpr Regra AdocaoUnica{"REGRA_RAS_LANC_UNICO_ADOC_INI", "9", E, "I550", "IND_ADOC_INI",
                                   "no razão auxiliar de subcontas, um só lançamento de adoção inicial (IND_ADOC_INI 1) por subconta e centro de custos"};
inline constexpr Regra ColunasPagina{"REGRA_COLUNAS_PAGINA", "9", E, "I500,I510", "COL_CAMPO",
                                     "as colunas do razão auxiliar (I510 COL_CAMPO, com um espaço entre elas) cabem na linha A4 paisagem, "
                                     "margens de 1,5 cm, em Courier do tamanho do I500"};
inline constexpr Regra SaldosEmReais{"REGRA_OBRIG_NAO_MF_I155", "9", E, "I155", "VL_SLD_INI,VL_DEB,VL_CRED,VL_SLD_FIN",
                                     "com moeda funcional, ao menos um saldo periódico traz valor em reais diferente de zero"};
inline constexpr Regra TamanhoArquivo{"REGRA_TAMANHO_ARQUIVO", "9", E, "0000", "DT_INI,DT_FIN",
                                      "arquivo de 5 GiB ou mais é de um só mês (0000 DT_INI e DT_FIN)"};
}  // namespace r

// Each rule of the ledger in reais (0) and in the functional currency (1); none where the
// manual names none.
using DuasMoedas = const Regra* const[2];
inline constexpr DuasMoedas ValorDeb{&ambos::ValorDeb, &r::ValorDebMf}, ValorCred{&ambos::ValorCred, &r::ValorCredMf},
           SomaInicial{&r::SomaInicial, &r::SomaInicialMf}, SomaFinal{&r::SomaFinal, &r::SomaFinalMf},
           DebitosCreditos{&r::DebitosCreditos, &r::DebitosCreditosMf}, SomaI157{&r::SomaI157, &r::SomaI157Mf},
           ContaResultado{&r::ContaResultado, &r::ContaResultadoMf}, SaldoConta{&r::SaldoConta, &r::SaldoContaMf},
           VlLctoDeb{&ambos::VlLctoDeb, nullptr}, VlLctoCred{&ambos::VlLctoCred, &r::VlLctoCredMf}, Auxiliar{&r::Auxiliar, &r::AuxiliarMf},
           Balanco{&r::Balanco, &r::BalancoMf}, BalancoInicial{&r::BalancoInicial, &r::BalancoInicialMf}, Dre{&r::Dre, &r::DreMf},
           DmplIni{&r::DmplIni, &r::DmplIniMf}, DmplFin{&r::DmplFin, &r::DmplFinMf},
           DebBalancete{&r::DebBalancete, &r::DebBalanceteMf}, CredBalancete{&r::CredBalancete, &r::CredBalanceteMf},
           Balancete{&r::Balancete, &r::BalanceteMf};
// How a text names the amounts of each ledger.
inline std::string Em(size_t m) { return m ? " em moeda funcional" : ""; }

// A balance as the book states it: its amount and D/C indicator; nothing when unreadable.
inline std::optional<long long> Assinado(std::string_view valor, std::string_view indicador) {
    auto v = Valor(valor);
    if (!v || (indicador != "D" && indicador != "C")) return std::nullopt;
    return indicador == "C" ? -*v : *v;
}

// The first day of a month, as a serial.
inline long PrimeiroDia(int mes, int ano) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "01%02d%04d", mes, ano);
    auto d = LeData(texto);
    return d ? d->serial : 0;
}

// A percentage of block K (up to four decimals), in ten-thousandths; nothing when unreadable.
inline std::optional<long long> Percentual(std::string_view v) {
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
inline std::string MostraPercentual(long long p) {
    std::string d = std::to_string(p % 10000);
    return std::to_string(p / 10000) + "," + std::string(4 - d.size(), '0') + d;
}

// A statement's amount, where a total may also be positive (P, as a credit: a profit or an
// increase of equity) or negative (N, as a debit).
inline std::optional<long long> DaDemonstracao(std::string_view valor, std::string_view indicador) {
    return Assinado(valor, indicador == "P" ? "C" : indicador == "N" ? "D" : indicador);
}

}  // namespace nove

// The files of these rules name them and their helpers without the prefix.
using namespace nove;

struct Regras9::Estado {
    Estado(Achados& a, NumerosDeLancamento& n) : achados(a), numeros(n) {}
    Achados& achados;
    NumerosDeLancamento& numeros;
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
    std::unordered_map<std::string, size_t> porRegistro;  // filled in from linhasDoRegistro at the end
    std::vector<size_t> linhasDoRegistro;                  // by the record's place in Nomes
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
    // The open daily balance (I300) of a book B: its period and each ledger's day totals.
    struct Balancete {
        size_t linha = 0, periodo = static_cast<size_t>(-1);
        long long deb[2] = {0, 0}, cred[2] = {0, 0};
        bool legivel[2] = {true, true};
    } balancete;
    void FechaBalancete();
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
    // The chart's analytic accounts, and the summarised accounts of I015 with their lines.
    std::unordered_set<std::string> analiticas, doPlano, comSubcontas;
    // Each correlated subaccount: the account it belongs to and its first I053.
    struct Subconta {
        std::string conta;
        size_t linha;
    };
    std::unordered_map<std::string, Subconta> subcontas;
    std::vector<std::pair<size_t, std::string>> resumidas;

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
    size_t signatarios = 0, contadores = 0, responsaveis = 0, doTermo = 0, contadoresDoTermo = 0;

    std::string chaveDaConta;  // kept so that a known account costs no allocation
    uint32_t Conta(std::string_view cta, std::string_view ccus) {
        chaveDaConta.assign(cta);
        chaveDaConta += '\x1f';
        chaveDaConta.append(ccus);
        if (auto i = contas.find(chaveDaConta); i != contas.end()) return i->second;
        return contas.emplace(chaveDaConta, static_cast<uint32_t>(contas.size())).first->second;
    }
    static uint64_t Chave(uint64_t a, uint32_t conta) { return (a << 32) | conta; }
    size_t PeriodoDe(long dia) const {
        for (size_t i = periodos.size(); i-- > 0;)
            if (periodos[i].ini <= dia && dia <= periodos[i].fim) return i;
        return static_cast<size_t>(-1);
    }

    void Conta(const Regra& regra, std::string_view campo, std::string_view o);
    static std::string Mostra(std::string_view v) { return v.empty() ? std::string("\"\"") : std::string(v); }

    void FechaLancamento();

    // A balance with its I157 lines read: the transferred balances add up to its initial
    // one; without them, it holds some amount.
    void FechaSaldo();

    // A J210 with its J215 lines read: the initial balance plus the facts is the final one.
    void FechaDmpl();

    // The sum of the balances of the accounts that I052 aggregates into the line: their
    // final balances at the statements' end or their initial ones at the statements'
    // start; before the closing, the final balances less the closing postings of the
    // statements' periods. Nothing when an account has no balance in that period.
    enum class Momento { Inicial, Final, AntesDoEncerramento };
    std::optional<long long> Aglutinado(std::string_view agl, Momento m, const Razao& z);
    // A statement line (J100, J150, J210) against the balances of the accounts aggregated in
    // it: in reais, or in the functional currency in a book that has one.
    void ContraAglutinadas(const DuasMoedas& regras, Momento m, std::string_view campo, std::string_view indicador);

    // A statement line among the others of its J005: its own amounts, and its part in the
    // total it falls under.
    void Agrega(std::unordered_map<std::string, Agregado>& linhas, std::optional<long long> ini, std::optional<long long> fin);
    // Each total of a statement against the lines under it, in the order of the totals.
    void ConfereTotais(const std::unordered_map<std::string, Agregado>& linhas, const Regra* inicial, const Regra& final,
                       std::string_view registro);
    // Each line under another against the line of its code: a total, of a lower level.
    void ConfereSuperiores(const std::unordered_map<std::string, Agregado>& linhas, std::string_view registro);
    void FechaDemonstracao();

    void FechaEmpresaK();
    void FechaEventoK();
    void FechaParcelaK();
    void FechaContaK();
    // The lines and the end of the book, by concern: each Linha... tells whether the line
    // was its record's.
    bool LinhaDaEstrutura(Codigo9 c);
    bool LinhaDoPlano(Codigo9 c);
    bool LinhaDosSaldos(Codigo9 c);
    bool LinhaDosLancamentos(Codigo9 c);
    bool LinhaDasDemonstracoes(Codigo9 c);
    void FimDaEstrutura();
    void FimDoPlano();
    void FimDosSaldos();
    void FimDasDemonstracoes();
    void FimDoBlocoK();
    void LinhaDoBlocoK();

    // The auxiliary ledger of a book Z: whether it is the one of subaccounts (I030), its
    // font (I500), the fields its I510 lines name in their order and the sum of their
    // columns; the first initial-adoption line of each subaccount and cost centre.
    bool ras = false;
    std::optional<long long> fonte;
    std::vector<std::string> camposAuxiliar;
    long long colunas = 0;
    bool colunasLegiveis = true;
    std::unordered_map<std::string, size_t> adocoes;
    // I155 lines read, and whether one holds an amount in reais other than zero.
    bool comI155 = false, i155EmReais = false;
    unsigned long long bytes = 0;  // the file's
    void LinhaDoAuxiliar(Codigo9 c);  // every line, before those of the other concerns
    void FimDoAuxiliar();

    // An analytic account of a book with a referential chart is mapped to it (I051).
    void FechaConta();
    // Of the I050 line: a balance-sheet analytic account of a book G, R or B at level 4 or more.
    void NivelDaAnalitica();

    void LinhaDoBalanco();
    void Linha();
    void Fim();
};

}  // namespace cli
