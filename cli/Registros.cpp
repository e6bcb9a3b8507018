// The record table of the command-line program. The arity of each entry is the export's
// own: the build fails when a parameter list here and the declaration in ravelbook.h part.
#include "cli/Registros.h"

#include "cli/Chamada.h"

namespace cli {
namespace {

using chamada::Aridade;
using chamada::Chama;

// Builds the fixed table of record types and looks codes up in it. Define and Calculado each make
// one entry at compile time from an export, tying its parameter names to the function that calls
// it. Registros hands out the whole table and ProcuraRegistro a pointer to one entry; callers then
// use posicao to turn a parameter name into its index. Nothing changes after the build, so entries
// may be kept by pointer for the life of the program.
template <auto F, size_t N>
constexpr Registro Define(std::string_view codigo, const std::string_view (&parametros)[N],
                          Forma forma = Forma::Campos, std::string_view literal = {},
                          std::string_view marcaFinal = {}) {
    // N is deduced from the length of the name array, so a name added or forgotten there no longer
    // matches the export and the build stops.
    static_assert(Aridade(F) == N, "parameter list differs from the export's");
    // Chama<F> gives each export, whatever its number of parameters, the one signature that the
    // table stores. The entry keeps a view of the name array and not a copy, so the array must
    // live as long as the table.
    return Registro{codigo, &Chama<F>, parametros, forma, literal, marcaFinal};
}

template <auto F>
constexpr Registro Calculado(std::string_view codigo) {
    static_assert(Aridade(F) == 0, "a computed record takes no parameter");
    // The empty parameter list makes aridade() 0, and the form tells LeLinha to refuse a script
    // line that carries fields.
    return Registro{codigo, &Chama<F>, {}, Forma::Calculado, {}, {}};
}

using P = std::string_view;

// The order must be that of the export's parameters, because arguments are passed by position. The
// spelling matters too: fields are looked up by these names, and a DT_ prefix marks a date.
constexpr P p0000[] = {"DT_INI", "DT_FIN", "NOME", "CNPJ", "UF", "IE", "COD_MUN", "IM", "IND_SIT_ESP"};
constexpr P p0001[] = {"IND_MOV"};
constexpr P p0007[] = {"COD_ENT_REF", "COD_INSCR"};
constexpr P p0020[] = {"IND_DEC", "CNPJ", "UF", "IE", "COD_MUN", "IM", "NIRE"};
constexpr P p0150[] = {"COD_PART", "NOME", "COD_PAIS", "CNPJ", "CPF", "NIT",
                       "UF", "IE", "IE_ST", "COD_MUN", "IM", "SUFRAMA"};
constexpr P p0180[] = {"COD_REL", "DT_INI_REL", "DT_FIN_REL"};
constexpr P pI001[] = {"IND_MOV"};
constexpr P pI010[] = {"IND_ESC", "COD_VER_LC"};
constexpr P pI012[] = {"NUM_ORD", "NAT_LIVR", "TIPO_ESC", "COD_HASH_AUX"};
constexpr P pI015[] = {"COD_CTA_RES"};
constexpr P pI020[] = {"REG_COD", "NUM_AD", "CAMPO", "DESCRICAO", "TIPO"};
constexpr P pI030[] = {"NUM_ORD", "NAT_LIVR", "QTD_LIN", "NOME", "NIRE",
                       "CNPJ", "DT_ARQ", "DT_ARQ_CONV", "DESC_MUN"};
constexpr P pI050[] = {"DT_ALT", "COD_NAT", "IND_CTA", "NIVEL", "COD_CTA", "COD_CTA_SUP", "CTA"};
constexpr P pI051[] = {"COD_ENT_REF", "COD_CCUS", "COD_CTA_REF"};
constexpr P pI052[] = {"COD_CCUS", "COD_AGL"};
constexpr P pI075[] = {"COD_HIST", "DESCR_HIST"};
constexpr P pI100[] = {"DT_ALT", "COD_CCUS", "CCUS"};
constexpr P pI150[] = {"DT_INI", "DT_FIN"};
constexpr P pI151[] = {"ASSIN_DIG"};
constexpr P pI155[] = {"COD_CTA", "COD_CCUS", "VL_SLD_INI", "IND_DC_INI",
                       "VL_DEB", "VL_CRED", "VL_SLD_FIN", "IND_DC_FIN"};
constexpr P pI200[] = {"NUM_LCTO", "DT_LCTO", "VL_LCTO", "IND_LCTO"};
constexpr P pI250[] = {"COD_CTA", "COD_CCUS", "VL_DC", "IND_DC",
                       "NUM_ARQ", "COD_HIST_PAD", "HIST", "COD_PART"};
constexpr P pI300[] = {"DT_BCTE"};
constexpr P pI310[] = {"COD_CTA", "COD_CCUS", "VAL_DEBD", "VAL_CREDD"};
constexpr P pI350[] = {"DT_RES"};
constexpr P pI355[] = {"COD_CTA", "COD_CCUS", "VL_CTA", "IND_DC"};
constexpr P pI500[] = {"TAM_FONTE"};
constexpr P pI510[] = {"NM_CAMPO", "DESC_CAMPO", "TIPO_CAMPO", "TAM_CAMPO", "DEC_CAMPO", "COL_CAMPO"};
constexpr P pI550[] = {"RZ_CONT"};
constexpr P pI555[] = {"RZ_CONT_TOT"};
constexpr P pJ001[] = {"IND_DAD"};
constexpr P pJ005[] = {"DT_INI", "DT_FIN", "ID_DEM", "CAB_DEM"};
constexpr P pJ100[] = {"COD_AGL", "NIVEL_AGL", "IND_GRP_BAL", "DESCR_COD_AGL", "VL_CTA_AGL", "IND_DC_BAL"};
constexpr P pJ150[] = {"COD_AGL", "NIVEL_AGL", "DESCR_COD_AGL", "VL_CTA_AGL", "IND_VL"};
constexpr P pJ800[] = {"ARQ_RTF"};
constexpr P pJ900[] = {"NUM_ORD", "NAT_LIVR", "NOME", "QTD_LIN", "DT_INI_ESCR", "DT_FIN_ESCR"};
constexpr P pJ930[] = {"IDENT_NOM", "IDENT_CPF", "IDENT_QUALIF", "COD_ASSIN", "IND_CRC"};
constexpr P p9001[] = {"IND_MOV"};

// The order is that of the layout and carries meaning: Regras uses the position of an entry as its
// rank when it judges the order of lines. A literal moves the fields of the written line by one,
// so DT_INI, parameter 0 of 0000, is field 1 after LECD.
constexpr Registro Tabela[] = {
    Define<Registro0000>("0000", p0000, Forma::Campos, "LECD"),
    Define<Registro0001>("0001", p0001),
    Define<Registro0007>("0007", p0007),
    Define<Registro0020>("0020", p0020),
    Define<Registro0150>("0150", p0150),
    Define<Registro0180>("0180", p0180),
    Calculado<Registro0990>("0990"),
    Define<RegistroI001>("I001", pI001),
    Define<RegistroI010>("I010", pI010),
    Define<RegistroI012>("I012", pI012),
    Define<RegistroI015>("I015", pI015),
    Define<RegistroI020>("I020", pI020),
    Define<RegistroI030>("I030", pI030, Forma::Campos, "TERMO DE ABERTURA"),
    Define<RegistroI050>("I050", pI050),
    Define<RegistroI051>("I051", pI051),
    Define<RegistroI052>("I052", pI052),
    Define<RegistroI075>("I075", pI075),
    Define<RegistroI100>("I100", pI100),
    Define<RegistroI150>("I150", pI150),
    Define<RegistroI151>("I151", pI151),
    Define<RegistroI155>("I155", pI155),
    Define<RegistroI200>("I200", pI200),
    Define<RegistroI250>("I250", pI250),
    Define<RegistroI300>("I300", pI300),
    Define<RegistroI310>("I310", pI310),
    Define<RegistroI350>("I350", pI350),
    Define<RegistroI355>("I355", pI355),
    Define<RegistroI500>("I500", pI500),
    Define<RegistroI510>("I510", pI510),
    Define<RegistroI550>("I550", pI550, Forma::Bruto),
    Define<RegistroI555>("I555", pI555, Forma::Bruto),
    Calculado<RegistroI990>("I990"),
    Define<RegistroJ001>("J001", pJ001),
    Define<RegistroJ005>("J005", pJ005),
    Define<RegistroJ100>("J100", pJ100),
    Define<RegistroJ150>("J150", pJ150),
    Define<RegistroJ800>("J800", pJ800, Forma::Campos, {}, "J800FIM"),
    Define<RegistroJ900>("J900", pJ900, Forma::Campos, "TERMO DE ENCERRAMENTO"),
    Define<RegistroJ930>("J930", pJ930),
    Calculado<RegistroJ990>("J990"),
    Define<Registro9001>("9001", p9001),
    Calculado<Registro9900>("9900"),
    Calculado<Registro9990>("9990"),
    Calculado<Registro9999>("9999"),
};
static_assert(std::size(Tabela) == 44);

}  // namespace

size_t Registro::posicao(std::string_view nome) const {
    for (size_t i = 0; i < parametros.size(); ++i)
        if (parametros[i] == nome) return i;
    // One past the last index means not found; test for it before using the result as an index.
    return parametros.size();
}

std::span<const Registro> Registros() { return Tabela; }

const Registro* ProcuraRegistro(std::string_view codigo) {
    for (const Registro& r : Tabela)
        if (r.codigo == codigo) return &r;
    // A null result is the only sign of an unknown code, so callers must check before reading the
    // entry.
    return nullptr;
}

}  // namespace cli
