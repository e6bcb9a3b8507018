// The field validators and date helpers, in the form the record descriptions call them:
// each takes a formatted value (the field text followed by the separator "|") or, for the
// exports, whatever text the host passes. None throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plataforma/plataforma.h"

namespace rb {

// Code lists.
bool ValidaIND_DEC(std::string_view v);
bool ValidaIND_MOV(std::string_view v);
bool ValidaIND_SIT_ESP(std::string_view v);
bool ValidaCOD_ENT_REF(std::string_view v);
bool ValidaIND_ESC(std::string_view v);
bool ValidaCOD_NAT(std::string_view v);
bool ValidaTIPO_ESC(std::string_view v);
bool ValidaIND_DAD(std::string_view v);

// Identifiers and places.
bool ValidaCNPJ(std::string_view v);
bool ValidaCPF(std::string_view v);
bool ValidaInscEst(std::string_view ie, std::string_view uf);
bool ValidaUF(std::string_view v);
// These two read their reference file and need an open run (they show the run check's
// message and answer false without one).
bool ValidaCod_Municipio(std::string_view v);
bool ValidaCOD_PAIS(std::string_view v);
// Brazil's country code (1058, leading zeros aside), bare or formatted.
bool PaisBrasil(std::string_view v);
// The municipality lookup without the kept keys: the file read and scanned on every call
// (the yardstick of the kept keys' benefit).
bool ValidaCod_MunicipioSemCache(std::string_view v);
// Releases the watches on the two reference files (the library is being unloaded).
void FechaReferencias();

// Dates.
// The text-to-integer rule of the date parts: optional leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$" or "0x"/"0X"; nothing else, no
// overflow of 32 bits.
std::optional<int32_t> LeInteiro(std::string_view texto);
bool EhDataSPED(std::string_view v);
// Days since 30 December 1899 of a valid calendar date (proleptic Gregorian).
int32_t DiasDesde1899(int ano, int mes, int dia);
bool DataValida(int ano, int mes, int dia);
// Reads a date in the regional format, optionally followed by a time part; false when the
// text is not a date.
struct Data {
    int ano, mes, dia;
};
std::optional<Data> LeDataRegional(std::string_view texto, const plataforma::Regional& regional,
                                   int anoAtual);
// The conversion that record functions apply to a date argument: DDMMAAAA, the empty text
// when the date cannot be read, the argument itself when it is empty or blank.
void ConverteDataSPED(std::string_view texto, std::string& saida);
double DataSPEDParaDateTime(std::string_view v);

}  // namespace rb
