// Rules of layout 9 over what earlier lines left: the fields in the functional currency that
// I020 adds, the balances carried from one period to the next, the subaccounts of I053, the
// groups of the statements' aggregation codes, the RTF of J801 and the auxiliary ledger of
// subaccounts (RAS, a book Z whose I030 says so).
//
// Included by Linha9.cpp inside its unnamed namespace, after the helpers these rules share
// with the others (Linha9, E9, POS, Unidades, Ordem, Campo0000); it is not a header of its own.
// What it keeps grows with the chart, the cost centres and the I015 accounts, never with the
// entries.
#pragma once

// A balance signed by its indicator (debit positive); false when the value or the indicator
// is not one (the field rules say why).
bool Assinado(std::string_view valor, std::string_view dc, int64_t& saida) {
    const int64_t v = Unidades(valor, 2);
    if (v < 0 || (dc != "D" && dc != "C")) return false;
    saida = dc == "D" ? v : -v;
    return true;
}

// The final balance of an I155 line, in reais and in the functional currency.
struct SaldoFinal {
    int64_t real = 0, mf = 0;
    bool comMf = false;
};
// An account and cost centre's final balances in the last period that listed them
// (`periodo`, counting the I150 lines) and in the one before, when that was the period just
// before it.
struct SaldoDaConta {
    SaldoFinal atual, anterior;
    int periodo = 0;
    bool comAnterior = false;
};

// The auxiliary ledger of subaccounts: its I510 fields, in this order.
enum CampoRas : uint8_t {
    NAT_SUB_CNT, COD_SUB_CNT, COD_CCUS, CNPJ_INVTD, COD_PATR_ITEM, QTD, IDENT_ITEM, DESCR_ITEM, DATA_RECT_INI,
    SLD_ITEM_INI, IND_SLD_ITEM_INI, REAL_ITEM, IND_REAL_ITEM, SLD_ITEM_FIN, IND_SLD_ITEM_FIN, SLD_SCNT_INI,
    IND_SLD_SCNT_INI, DEB_SCNT, CRED_SCNT, SLD_SCNT_FIN, IND_SLD_SCNT_FIN, DATA_LCTO, NR_LCTO, VLR_LCTO,
    IND_VLR_LCTO, IND_ADOC_INI, NumCamposRas
};
constexpr std::string_view CamposRas[NumCamposRas] = {
    "NAT_SUB_CNT", "COD_SUB_CNT", "COD_CCUS", "CNPJ_INVTD", "COD_PATR_ITEM", "QTD", "IDENT_ITEM", "DESCR_ITEM",
    "DATA_RECT_INI", "SLD_ITEM_INI", "IND_SLD_ITEM_INI", "REAL_ITEM", "IND_REAL_ITEM", "SLD_ITEM_FIN",
    "IND_SLD_ITEM_FIN", "SLD_SCNT_INI", "IND_SLD_SCNT_INI", "DEB_SCNT", "CRED_SCNT", "SLD_SCNT_FIN",
    "IND_SLD_SCNT_FIN", "DATA_LCTO", "NR_LCTO", "VLR_LCTO", "IND_VLR_LCTO", "IND_ADOC_INI"};

// The natures of a subaccount (the table of I053, also that of the RAS).
constexpr std::string_view NaturezasSubconta =
    "2,3,10,11,12,60,65,70,71,72,73,75,76,77,78,80,81,82,84,85,86,90,91,92,93";

// The records whose extra fields I020 declares in the functional currency.
constexpr std::string_view RegistrosMF[] = {"I155", "I157", "I200", "I250", "I310", "I355"};

struct EstadoRegras9 {
    // Under the most recent I050: its nature, the COD_IDT of its first I053, how many of its I053 are of
    // nature 90 to 93, and the aggregation codes of its I052 lines without and with a cost centre.
    std::string idtI053, naturezaConta;
    int nat90I053 = 0;
    Chaves aglSemCentro, aglComCentro;
    // "COD_AGL|COD_NAT": an aggregation code and the nature of an account it aggregates.
    Chaves naturezasAgl;
    // The I155 balances per COD_CTA|COD_CCUS (the position in `saldos`); how many I150 were
    // written, and whether every I155 of the previous period was (its I155 rejections at each
    // I150).
    Codigos<uint32_t> contasDosSaldos;
    std::vector<SaldoDaConta> saldos;
    int periodos = 0;
    int32_t rejeitadosI155 = 0;
    bool anteriorCompleto = true;
    // The accounts of I015 and whether the book is a RAS; how many of its I510 came in order.
    Chaves contasI015;
    bool ras = false;
    size_t camposRas = 0;
};
EstadoRegras9& ER9() {
    static EstadoRegras9 e;
    return e;
}

// The position in the line of the extra field that I020 declared with this name; 0 for none.
size_t Adicional(const Linha9& l, std::string_view nome) {
    for (size_t k = 0; k < l.declarados.size(); ++k)
        if (l.declarados[k].campo.nome == nome) return l.base.size() + k + 1;
    return 0;
}

bool MoedaFuncional() { return Campo0000(POS("0000", "IDENT_MF")) == "S"; }

// ---- The functional currency (0000 IDENT_MF S) ----------------------------------------
// The fields are found by the names the layout gives them in I020. REGRA_VALIDA_CAMPOS_MF_I155,
// REGRA_VALIDA_CAMPOS_MF_I157, REGRA_VALIDA_CAMPOS_MF_I200, REGRA_VALIDA_CAMPOS_MF_I250,
// REGRA_VALIDA_CAMPOS_MF_I310 and REGRA_VALIDA_CAMPOS_MF_I355 are these rules together;
// REGRA_VALIDA_CAMPO_ADICIONAL_NUMERICO_MF is the field rule of every value among them (set where
// I020 declares it).

// An indicator that goes with a nonzero balance (or always, `sempre`).
void IndicadorMF(Linha9& l, std::string_view valor, std::string_view indicador, bool sempre, std::string_view regra) {
    const size_t v = Adicional(l, valor), i = Adicional(l, indicador);
    if (!v && !i) return;
    if (!sempre && (!v || Unidades(l.v(v), 2) <= 0)) return;
    if (!i || l.v(i).empty())
        l.Falha(i, regra, "o indicador ", indicador, " vem com o saldo ", valor, sempre ? "" : " diferente de zero");
}

void ConfereMoedaFuncional(Linha9& l) {
    const int r = l.reg;
    if (r == I("I155")) {
        IndicadorMF(l, "VL_SLD_INI_MF", "IND_DC_INI_MF", false, "REGRA_IND_DC_INI_MF_OBRIGATORIO");
        // A book Z names the final indicator IND_DC_MF.
        const std::string_view fin = Adicional(l, "IND_DC_FIN_MF") || !Adicional(l, "IND_DC_MF") ? "IND_DC_FIN_MF" : "IND_DC_MF";
        IndicadorMF(l, "VL_SLD_FIN_MF", fin, false, "REGRA_IND_DC_FIN_MF_OBRIGATORIO");
        const size_t ini = Adicional(l, "VL_SLD_INI_MF"), deb = Adicional(l, "VL_DEB_MF"), cred = Adicional(l, "VL_CRED_MF"),
                     sld = Adicional(l, "VL_SLD_FIN_MF"), dcIni = Adicional(l, "IND_DC_INI_MF"), dcFin = Adicional(l, fin);
        if (ini && deb && cred && sld) {
            const int64_t a = Unidades(l.v(ini), 2), d = Unidades(l.v(deb), 2), c = Unidades(l.v(cred), 2),
                          f = Unidades(l.v(sld), 2);
            if (a == 0 && d == 0 && c == 0 && f == 0)
                l.Falha(sld, "REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO_MF",
                        "os valores em moeda funcional são todos zero");
            int64_t sIni, sFin;
            if (dcIni && dcFin && d >= 0 && c >= 0 && Assinado(l.v(ini), l.v(dcIni), sIni) &&
                Assinado(l.v(sld), l.v(dcFin), sFin) && sIni + d - c != sFin)
                l.Falha(sld, "REGRA_VALIDACAO_SALDO_FINAL_MF", "o saldo final em moeda funcional não é o inicial mais os "
                        "débitos menos os créditos, com seus indicadores D e C");
        }
    } else if (r == I("I157")) {
        IndicadorMF(l, "VL_SLD_INI_MF", "IND_DC_INI_MF", true, "REGRA_IND_DC_INI_MF_OBRIGATORIO");
    } else if (r == I("I200")) {
        if (const size_t p = Adicional(l, "VL_LCTO_MF"); p && (l.v(p).empty() || Unidades(l.v(p), 2) == 0))
            l.Falha(p, "REGRA_OBRIG_MF_I200", "o valor do lançamento em moeda funcional é diferente de zero");
    }
}

// The extra field that I020 declares, as the line's Campo9: "N" holds an amount of money with
// two decimals, at most 19 digits in the records of the functional currency.
Campo9 CampoAdicional(std::string_view registro, std::string_view nome, bool numerico) {
    const bool mf = numerico && std::find(std::begin(RegistrosMF), std::end(RegistrosMF), registro) != std::end(RegistrosMF);
    return Campo9{.nome = nome, .tipo = numerico ? Tipo9::Valor : Tipo9::Texto, .tamanho = mf ? 19u : 0u, .exato = false,
                  .decimais = int8_t(numerico ? 2 : -1),
                  .regras = mf ? std::string_view("REGRA_VALIDA_CAMPO_ADICIONAL_NUMERICO_MF") : std::string_view()};
}

// ---- Balances carried from one period to the next (I155) -------------------------------

std::string_view ChaveDoSaldo(const Linha9& l) {
    std::string& k = E9().chave;
    k.assign(l.v(POS("I155", "COD_CTA")));
    k += '|';
    k += l.v(POS("I155", "COD_CCUS"));
    return k;
}

// From the second period on, each initial balance is the previous period's final one for the
// account and cost centre (zero where the previous period did not list them, when every line
// of it was written).
// The final balance of the line's account and cost centre in the period before the current
// one; nothing when that period did not list them.
const SaldoFinal* SaldoDoPeriodoAnterior(const Linha9& l) {
    const EstadoRegras9& s = ER9();
    const uint32_t* i = s.contasDosSaldos.busca(ChaveDoSaldo(l));
    if (!i) return nullptr;
    const SaldoDaConta& c = s.saldos[*i];
    if (c.periodo == s.periodos - 1) return &c.atual;
    return c.periodo == s.periodos && c.comAnterior ? &c.anterior : nullptr;
}

void ConfereSaldoAnterior(Linha9& l) {
    EstadoRegras9& s = ER9();
    if (s.periodos < 2) return;
    const SaldoFinal* antes = SaldoDoPeriodoAnterior(l);
    if (!antes && !s.anteriorCompleto) return;
    int64_t ini;
    if (Assinado(l.v(POS("I155", "VL_SLD_INI")), l.v(POS("I155", "IND_DC_INI")), ini) && ini != (antes ? antes->real : 0))
        l.Falha(POS("I155", "VL_SLD_INI"), "REGRA_VALIDACAO_SALDO_INI_DIF_FIN",
                "o saldo inicial não é o final do período anterior (I155 VL_SLD_FIN e IND_DC_FIN)");
    const size_t v = Adicional(l, "VL_SLD_INI_MF"), dc = Adicional(l, "IND_DC_INI_MF");
    if (!MoedaFuncional() || !v || !dc || (antes && !antes->comMf)) return;
    if (Assinado(l.v(v), l.v(dc), ini) && ini != (antes ? antes->mf : 0))
        l.Falha(v, "REGRA_VALIDACAO_SALDO_INI_DIF_FIN_MF",
                "o saldo inicial em moeda funcional não é o final do período anterior");
}

void AnotaSaldo(const Linha9& l) {
    SaldoFinal s;
    Assinado(l.v(POS("I155", "VL_SLD_FIN")), l.v(POS("I155", "IND_DC_FIN")), s.real);
    const size_t v = Adicional(l, "VL_SLD_FIN_MF");
    size_t dc = Adicional(l, "IND_DC_FIN_MF");
    if (!dc) dc = Adicional(l, "IND_DC_MF");
    s.comMf = v && dc && Assinado(l.v(v), l.v(dc), s.mf);
    EstadoRegras9& e = ER9();
    const std::string_view k = ChaveDoSaldo(l);
    const uint32_t* i = e.contasDosSaldos.busca(k);
    if (!i) {
        e.contasDosSaldos.emplace(k, static_cast<uint32_t>(e.saldos.size()));
        e.saldos.emplace_back();
    }
    SaldoDaConta& c = e.saldos[i ? *i : e.saldos.size() - 1];
    if (c.periodo == e.periodos) return;
    c.comAnterior = c.periodo == e.periodos - 1;
    c.anterior = c.atual;
    c.atual = s;
    c.periodo = e.periodos;
}

// ---- The auxiliary ledger of subaccounts (I510, I550) ----------------------------------

bool LivroRas(std::string_view natureza) {
    return natureza == "RAZAO_AUXILIAR_DAS_SUBCONTAS" || natureza == "RAZAO_AUXILIAR_DAS_SUBCONTAS_MF";
}

// An I510 of a RAS declares the next field of the ledger's list, once.
void ConfereI510Ras(Linha9& l) {
    const std::string_view nome = l.v(POS("I510", "NM_CAMPO"));
    const auto& ras = E9().ras;
    const bool repetido = std::any_of(ras.begin(), ras.end(), [&](const Declarado& d) { return d.campo.nome == nome; });
    const size_t k = ras.size();
    if (repetido)
        l.Falha(POS("I510", "NM_CAMPO"), "REGRA_RAS_REGISTRO_DUPLICADO", "campo do razão auxiliar de subcontas já declarado");
    else if (k >= NumCamposRas || nome != CamposRas[k])
        l.Falha(POS("I510", "NM_CAMPO"), "REGRA_RAS_REGISTRO_INVALIDO", "o razão auxiliar de subcontas declara ",
                Decimal(static_cast<int64_t>(NumCamposRas)), " campos, na ordem do leiaute",
                k < NumCamposRas ? "; este é o " : "", k < NumCamposRas ? CamposRas[k] : "");
}

// REGRA_VALIDA_CONTEUDO_I550_LIVRO_RAS: the rules of an I550 of a RAS whose I510 lines
// declared the ledger's fields in order; field k is at position k + 1.
void ConfereI550Ras(Linha9& l) {
    auto v = [&](CampoRas c) { return l.v(c + 1); };
    for (CampoRas c = NAT_SUB_CNT; c < NumCamposRas; c = CampoRas(c + 1))
        if (c != COD_CCUS && c != CNPJ_INVTD && c != REAL_ITEM && v(c).empty())
            l.Falha(c + 1, "REGRA_RAS_CAMPOS_OBRIGATORIOS", "campo obrigatório do razão auxiliar de subcontas");
    std::string_view nat = v(NAT_SUB_CNT);
    if (nat.size() == 2 && nat[0] == '0') nat.remove_prefix(1);
    if (!v(NAT_SUB_CNT).empty() && !NaLista(NaturezasSubconta, nat))
        l.Falha(NAT_SUB_CNT + 1, "REGRA_VALIDA_RAS_NAT_SUB_CNT_I550", "natureza de subconta fora da tabela (", NaturezasSubconta, ")");
    ConfereReferencia(l, COD_SUB_CNT + 1, ER9().contasI015, "REGRA_VALIDA_RAS_SUBCONTA_I550_I015",
                      "subconta ausente dos registros I015");
    if (const std::string_view cnpj = v(CNPJ_INVTD); !cnpj.empty()) {
        if (!CnpjValido(cnpj))
            l.Falha(CNPJ_INVTD + 1, "REGRA_VALIDA_RAS_CNPJ_I550_I015", "CNPJ inválido");
        else if (cnpj == Campo0000(POS("0000", "CNPJ")))
            l.Falha(CNPJ_INVTD + 1, "REGRA_RAS_CNPJ_DIFERENTE_DECLARANTE", "igual ao CNPJ do registro 0000");
    }
    for (CampoRas c : {DATA_RECT_INI, DATA_LCTO}) {
        const std::string_view d = v(c);
        if (!d.empty() && (Ordem(d) < 0 || !DataValida(static_cast<int>(Numero(d.substr(4, 4))),
                                                       static_cast<int>(Numero(d.substr(2, 2))),
                                                       static_cast<int>(Numero(d.substr(0, 2))))))
            l.Falha(c + 1, "REGRA_RAS_DATA_VALIDA_I550", "data inexistente ou fora do formato DDMMAAAA");
    }
    // Books of layout 9 are of 2020 on: the lower limit is the book's start.
    if (const int64_t d = Ordem(v(DATA_LCTO)); d > 0 && DataValida(static_cast<int>(d / 10000), static_cast<int>(d / 100 % 100),
                                                                   static_cast<int>(d % 100)) &&
                                               (d < Ordem(Campo0000(POS("0000", "DT_INI"))) ||
                                                d > Ordem(Campo0000(POS("0000", "DT_FIN")))))
        l.Falha(DATA_LCTO + 1, "REGRA_RAS_LIMITE_DATA", "data fora do período do livro (0000 DT_INI a DT_FIN)");
    for (CampoRas c : {IND_SLD_ITEM_INI, IND_REAL_ITEM, IND_SLD_ITEM_FIN, IND_SLD_SCNT_INI, IND_SLD_SCNT_FIN})
        if (!v(c).empty() && v(c) != "D" && v(c) != "C") l.Falha(c + 1, "REGRA_RAS_VALIDA_IND_DC", "D ou C");
    const std::string_view adoc = v(IND_ADOC_INI);
    if (!adoc.empty() && adoc != "1" && adoc != "2") l.Falha(IND_ADOC_INI + 1, "REGRA_RAS_VALIDA_IND_ADOC_INI", "1 (sim) ou 2 (não)");
    if (adoc == "1" && !(nat.size() == 2 && nat[0] == '9' && nat[1] >= '0' && nat[1] <= '5'))
        l.Falha(NAT_SUB_CNT + 1, "REGRA_RAS_COD_VALIDOS_ADOC_INIC", "o item de adoção inicial (IND_ADOC_INI 1) usa subconta de natureza 90 a 95");
    int64_t ini, fin;
    const int64_t deb = Unidades(v(DEB_SCNT), 2), cred = Unidades(v(CRED_SCNT), 2);
    if (deb >= 0 && cred >= 0 && Assinado(v(SLD_SCNT_INI), v(IND_SLD_SCNT_INI), ini) &&
        Assinado(v(SLD_SCNT_FIN), v(IND_SLD_SCNT_FIN), fin)) {
        if (ini + deb - cred != fin)
            l.Falha(SLD_SCNT_FIN + 1, "REGRA_RAS_VALIDA_SALDO_FINAL_SUBCONTA",
                    "o saldo final da subconta não é o inicial mais os débitos menos os créditos, com seus indicadores D e C");
        if (ini == 0 && deb == 0 && cred == 0 && fin == 0 && Unidades(v(VLR_LCTO), 2) == 0)
            l.Falha(0, "REGRA_RAS_SALDOS_DIFERENTES_ZERO", "os saldos, débitos, créditos e o valor do lançamento são todos zero");
    }
}

// ---- Entry points ----------------------------------------------------------------------

// The statement group that a line's aggregated accounts belong to: the natures allowed.
std::string_view NaturezasDoGrupo(const Linha9& l) {
    if (l.reg == I("J150")) return "04";
    if (l.reg == I("J210")) return "03";
    const std::string_view g = l.v(POS("J100", "IND_GRP_BAL"));
    return g == "A" ? "01" : g == "P" ? "02,03" : "";
}
constexpr std::string_view NaturezasDeConta[] = {"01", "02", "03", "04", "05", "09"};

// The line's rules of this file, after those of ConfereRegistro.
void ConfereRegras9(Linha9& l) {
    EstadoRegras9& s = ER9();
    const int r = l.reg;
    if (MoedaFuncional()) ConfereMoedaFuncional(l);
    if (r == I("I030")) {
        const std::string_view nat = l.v(POS("I030", "NAT_LIVR"));
        if (LivroRas(nat) && nat.ends_with("_MF") != MoedaFuncional())
            l.Falha(POS("I030", "NAT_LIVR"), "REGRA_VALIDA_IDENT_MF_LIVRO_RAS", MoedaFuncional()
                    ? "com moeda funcional (0000 IDENT_MF S) o razão auxiliar de subcontas é RAZAO_AUXILIAR_DAS_SUBCONTAS_MF"
                    : "sem moeda funcional (0000 IDENT_MF N) o razão auxiliar de subcontas é RAZAO_AUXILIAR_DAS_SUBCONTAS");
    } else if (r == I("I052")) {
        // REGRA_AGL_CCUS_VAZIO_PREENCHIDO, of the account (I050): one code, with and without a centre.
        const std::string_view agl = l.v(POS("I052", "COD_AGL"));
        const bool semCentro = l.v(POS("I052", "COD_CCUS")).empty();
        if (!agl.empty() && (semCentro ? s.aglComCentro : s.aglSemCentro).contains(agl))
            l.Falha(POS("I052", "COD_CCUS"), "REGRA_AGL_CCUS_VAZIO_PREENCHIDO", "o código de aglutinação ", agl,
                    semCentro ? " já veio com centro de custos" : " já veio sem centro de custos", " sob a mesma conta (I050)");
    } else if (r == I("I053")) {
        const std::string_view idt = l.v(POS("I053", "COD_IDT"));
        if (!s.idtI053.empty() && idt != s.idtI053)
            l.Falha(POS("I053", "COD_IDT"), "REGRA_COD_IDT_UNICO_POR_CONTA", "as subcontas de uma conta usam o mesmo COD_IDT (",
                    s.idtI053, ")");
        const std::string_view nat = l.v(POS("I053", "NAT_SUB_CNT"));
        if ((nat == "90" || nat == "91" || nat == "92" || nat == "93") && s.nat90I053 >= 2)
            l.Falha(POS("I053", "NAT_SUB_CNT"), "REGRA_NAT_090_UNICA_POR_CONTA",
                    "no máximo duas subcontas de natureza 90 a 93 por conta");
    } else if (r == I("I155")) {
        ConfereSaldoAnterior(l);
    } else if (r == I("I510") && s.ras) {
        ConfereI510Ras(l);
    } else if (r == I("I550") || r == I("I555")) {
        bool algum = false;
        for (size_t i = 1; i < l.n(); ++i) algum = algum || !l.v(i).empty();
        if (!algum) l.Falha(0, "REGRA_TODOS_CAMPOS_VAZIOS", "nenhum dos campos que os I510 declaram vem preenchido");
        if (r == I("I550") && s.ras && s.camposRas == NumCamposRas) ConfereI550Ras(l);
    } else if (r == I("J100") || r == I("J150") || r == I("J210")) {
        // The accounts that the line's detail code aggregates (I052) are of the statement's group.
        const size_t cod = r == I("J150") ? POS("J150", "COD_AGL") : r == I("J210") ? POS("J210", "COD_AGL") : POS("J100", "COD_AGL");
        const bool detalhe = r == I("J210") || l.v(cod + 1) == "D";
        const std::string_view grupo = NaturezasDoGrupo(l);
        if (detalhe && !l.v(cod).empty() && !grupo.empty()) {
            for (std::string_view nat : NaturezasDeConta) {
                if (NaLista(grupo, nat)) continue;
                std::string& k = E9().chave;
                k.assign(l.v(cod));
                k += '|';
                k += nat;
                if (s.naturezasAgl.contains(k)) {
                    l.Falha(cod, r == I("J210") ? "REGRA_EXISTE_AGL_J210_MESMO_GRUPO" : "REGRA_OBRIGATORIO_I052_MESMO_GRUPO",
                            "o código aglutina conta de natureza ", nat, " (I050 COD_NAT), fora do grupo da linha (", grupo, ")");
                    break;
                }
            }
        }
    } else if (r == I("J801")) {
        // The document holds no mark of the book's own records.
        const std::string_view rtf = l.v(POS("J801", "ARQ_RTF"));
        for (std::string_view marca : {"C001", "I001", "J001", "K001", "J800", "J801", "J900"})
            if (rtf.find(marca) != std::string_view::npos) {
                l.Falha(POS("J801", "ARQ_RTF"), "REGRA_REGISTRO_NAO_DEVE_EXISTIR_NORTF", "o documento contém a marca de registro ",
                        marca);
                break;
            }
    }
}

// What a written line leaves for these rules.
void AplicaRegras9(const Linha9& l) {
    EstadoRegras9& s = ER9();
    const int r = l.reg;
    if (r == I("I015")) {
        s.contasI015.emplace(l.v(POS("I015", "COD_CTA_RES")));
    } else if (r == I("I030")) {
        s.ras = LivroRas(l.v(POS("I030", "NAT_LIVR")));
    } else if (r == I("I050")) {
        s.naturezaConta.assign(l.v(POS("I050", "COD_NAT")));
        s.idtI053.clear();
        s.nat90I053 = 0;
        // Most accounts have no I052: their codes are cleared only when there are some.
        if (!s.aglSemCentro.empty()) s.aglSemCentro.clear();
        if (!s.aglComCentro.empty()) s.aglComCentro.clear();
    } else if (r == I("I052")) {
        const std::string_view agl = l.v(POS("I052", "COD_AGL"));
        if (agl.empty()) return;
        (l.v(POS("I052", "COD_CCUS")).empty() ? s.aglSemCentro : s.aglComCentro).emplace(agl);
        std::string& k = E9().chave;
        k.assign(agl);
        k += '|';
        k += s.naturezaConta;
        s.naturezasAgl.emplace(k);
    } else if (r == I("I053")) {
        if (s.idtI053.empty()) s.idtI053.assign(l.v(POS("I053", "COD_IDT")));
        const std::string_view nat = l.v(POS("I053", "NAT_SUB_CNT"));
        if (nat == "90" || nat == "91" || nat == "92" || nat == "93") ++s.nat90I053;
    } else if (r == I("I150")) {
        const int32_t rejeitados = Contador(I("I155")).QtdErros;
        s.anteriorCompleto = rejeitados == s.rejeitadosI155;
        s.rejeitadosI155 = rejeitados;
        ++s.periodos;
    } else if (r == I("I155")) {
        AnotaSaldo(l);
    } else if (r == I("I510") && s.ras) {
        if (s.camposRas < NumCamposRas && l.v(POS("I510", "NM_CAMPO")) == CamposRas[s.camposRas]) ++s.camposRas;
    }
}
