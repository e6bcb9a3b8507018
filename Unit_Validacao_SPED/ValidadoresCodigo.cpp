// The validators of the indicator and code fields whose values come from short fixed lists.
#include "Unit_Validacao_SPED/Limpeza.h"
#include "Unit_Validacao_SPED/Validadores.h"

namespace rb {

namespace {

// Every rule below looks at the value as passed, but a value that is empty once blanks and
// control characters are set aside is refused by all of them first.
bool Preenchido(std::string_view v) { return !Apara(v).empty(); }

// Indicators whose first character is the code: the rest of the text is not looked at, so
// a formatted value ("1|") and the bare code ("1") are the same.
bool ZeroOuUm(std::string_view v) { return Preenchido(v) && (v[0] == '0' || v[0] == '1'); }

bool DigitoAte(std::string_view v, int maximo) {
    return Preenchido(v) && v[0] >= '0' && v[0] <= '0' + maximo;
}

// Codes looked up as an unbroken run of the list text, not as separate entries: any piece of
// the text is accepted, commas included ("1,0"). The last character of the argument is the
// field separator and is left out.
bool PedacoDe(std::string_view v, std::string_view lista) {
    if (!Preenchido(v)) return false;
    std::string_view codigo = SemUltimo(v);
    return !codigo.empty() && lista.find(codigo) != std::string_view::npos;
}

}  // namespace

bool ValidaIND_DEC(std::string_view v) { return ZeroOuUm(v); }
bool ValidaTIPO_ESC(std::string_view v) { return ZeroOuUm(v); }
bool ValidaIND_DAD(std::string_view v) { return ZeroOuUm(v); }

bool ValidaIND_MOV(std::string_view v) { return DigitoAte(v, 1); }
// 0 Abertura, 1 Cisão, 2 Fusão, 3 Incorporação, 4 Extinção, 5 Transformação.
bool ValidaIND_SIT_ESP(std::string_view v) { return DigitoAte(v, 5); }

// The institutions that keep the registry of the company: the federal ones by number, the
// state boards of trade by the state's code.
bool ValidaCOD_ENT_REF(std::string_view v) {
    return PedacoDe(v, "01,02,03,04,AC,AL,AM,AP,BA,DF,CE,ES,GO,MA,MT,MS,MG,PA,PB,PE,PR,PI,RJ,"
                       "RN,RS,RR,RO,SC,SE,SP,TO,00");
}
bool ValidaIND_ESC(std::string_view v) { return PedacoDe(v, "G,R,A,B,Z"); }
bool ValidaCOD_NAT(std::string_view v) { return PedacoDe(v, "01,02,03,04,05,09"); }

}  // namespace rb
