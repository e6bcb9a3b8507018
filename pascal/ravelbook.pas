{ ravelbook.pas - import unit of the Ravelbook library, which writes the ECD bookkeeping
  file (layout "LECD") one record line per call.

  Every export of include/ravelbook.h, for hosts of the Windows DLL (Ravelbook.dll, stdcall)
  and for Free Pascal hosts on Linux (libravelbook.so, cdecl):

    uses ravelbook;
    ...
    if Inicia_SPED(PAnsiChar(Saida), PAnsiChar(Entrada)) = 0 then ...
    Registro0001('0');

  Texts are Windows-1252 bytes passed as PAnsiChar; nil is the empty text. Record functions
  and Inicia_SPED answer 0 when the line was written (the run opened) and -1 otherwise;
  validators answer True or False. Dates go to record functions as DD/MM/AAAA. QTD_LIN of
  RegistroI030 and RegistroJ900 left empty is filled in with the book's line count by
  Registro9999.

  Texts the library hands back (RemoveAlfaInvalid, RemoveNumInvalid, ddmmaaaaToSPEDDate)
  are the library's counted strings: copy them with TextoDaBiblioteca, which also releases
  them with LiberaTexto. The variable given to those three must hold nil or a text the
  library handed back, never a Pascal string: the library releases what the variable held.
  The helpers LimpaAlfa, LimpaNum and ConverteData do all of that for a Pascal string. }
unit ravelbook;

{$IFDEF FPC}
  {$MODE OBJFPC}{$H+}
{$ENDIF}
{ Some Pascal compilers name the platform MSWINDOWS only; Free Pascal defines both WINDOWS and MSWINDOWS. }
{$IFDEF MSWINDOWS}
  {$DEFINE WINDOWS}
{$ENDIF}

interface

const
{$IFDEF WINDOWS}
  RavelbookBiblioteca = 'Ravelbook.dll';
{$ELSE}
  RavelbookBiblioteca = 'ravelbook';  { libravelbook.so }
{$ENDIF}

type
  { Receives each message text of the library (Windows-1252, no line end). }
  TRavelbookTratadorMensagem = procedure(texto: PAnsiChar); {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF};

{ ---- Run lifecycle ---------------------------------------------------------------- }

function Inicia_SPED(DIR_SAIDA, DIR_ENTRADA: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
procedure Finaliza_SPED; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Info_Versao: LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Host support ----------------------------------------------------------------- }

procedure LiberaTexto(texto: PAnsiChar); {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
{ nil restores the default (a message box on Windows, standard error on Linux). }
procedure DefineTratadorMensagem(tratador: TRavelbookTratadorMensagem); {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
{ The errors and the observations of the most recent record call, one per line, each
  ended by CR LF; '' when there were none, outside a run and after Inicia_SPED and
  Finaliza_SPED. The text belongs to the library and lasts until the next record call,
  Inicia_SPED or Finaliza_SPED: copy it (AnsiString(ErrosDoRegistro)), never release it. }
function ErrosDoRegistro: PAnsiChar; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function ObservacoesDoRegistro: PAnsiChar; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Text cleaners ---------------------------------------------------------------- }

procedure RemoveAlfaInvalid(var resultado: PAnsiChar; texto: PAnsiChar); {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
procedure RemoveNumInvalid(var resultado: PAnsiChar; texto: PAnsiChar); {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Code-list validators: the value followed by "|" ------------------------------- }

function vIND_DEC(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vIND_MOV(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vIND_SIT_ESP(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vCOD_ENT_REF(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vIND_ESC(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vCOD_NAT(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vTIPO_ESC(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vIND_DAD(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Identifier and place validators ---------------------------------------------- }

function vCNPJ(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vCPF(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vInscEst(IE, UF: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vUF(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
{ These two read the reference files of the open run. }
function vCod_Municipio(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function vCOD_PAIS(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Date helpers ----------------------------------------------------------------- }

function IsSPEDDate(texto: PAnsiChar): Boolean; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
{ Days since 30 December 1899, the TDateTime of the date; 0 on failure. }
function SPEDDateToDateTime(texto: PAnsiChar): Double; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
procedure ddmmaaaaToSPEDDate(var texto: PAnsiChar); {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Block 0 ---------------------------------------------------------------------- }

function Registro0000(DT_INI, DT_FIN, NOME, CNPJ, UF, IE, COD_MUN, IM, IND_SIT_ESP: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro0001(IND_MOV: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro0007(COD_ENT_REF, COD_INSCR: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro0020(IND_DEC, CNPJ, UF, IE, COD_MUN, IM, NIRE: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro0150(COD_PART, NOME, COD_PAIS, CNPJ, CPF, NIT, UF, IE, IE_ST, COD_MUN, IM, SUFRAMA: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro0180(COD_REL, DT_INI_REL, DT_FIN_REL: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro0990: LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Block I ---------------------------------------------------------------------- }

function RegistroI001(IND_MOV: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI010(IND_ESC, COD_VER_LC: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI012(NUM_ORD, NAT_LIVR, TIPO_ESC, COD_HASH_AUX: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI015(COD_CTA_RES: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI020(REG_COD, NUM_AD, CAMPO, DESCRICAO, TIPO: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI030(NUM_ORD, NAT_LIVR, QTD_LIN, NOME, NIRE, CNPJ, DT_ARQ, DT_ARQ_CONV, DESC_MUN: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI050(DT_ALT, COD_NAT, IND_CTA, NIVEL, COD_CTA, COD_CTA_SUP, CTA: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI051(COD_ENT_REF, COD_CCUS, COD_CTA_REF: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI052(COD_CCUS, COD_AGL: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI075(COD_HIST, DESCR_HIST: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI100(DT_ALT, COD_CCUS, CCUS: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI150(DT_INI, DT_FIN: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI151(ASSIN_DIG: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI155(COD_CTA, COD_CCUS, VL_SLD_INI, IND_DC_INI, VL_DEB, VL_CRED, VL_SLD_FIN, IND_DC_FIN: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI200(NUM_LCTO, DT_LCTO, VL_LCTO, IND_LCTO: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI250(COD_CTA, COD_CCUS, VL_DC, IND_DC, NUM_ARQ, COD_HIST_PAD, HIST, COD_PART: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI300(DT_BCTE: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI310(COD_CTA, COD_CCUS, VAL_DEBD, VAL_CREDD: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI350(DT_RES: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI355(COD_CTA, COD_CCUS, VL_CTA, IND_DC: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI500(TAM_FONTE: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI510(NM_CAMPO, DESC_CAMPO, TIPO_CAMPO, TAM_CAMPO, DEC_CAMPO, COL_CAMPO: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
{ The fields already joined with "|", written as passed (CR and LF left out). }
function RegistroI550(RZ_CONT: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI555(RZ_CONT_TOT: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroI990: LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Block J ---------------------------------------------------------------------- }

function RegistroJ001(IND_DAD: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroJ005(DT_INI, DT_FIN, ID_DEM, CAB_DEM: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroJ100(COD_AGL, NIVEL_AGL, IND_GRP_BAL, DESCR_COD_AGL, VL_CTA_AGL, IND_DC_BAL: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroJ150(COD_AGL, NIVEL_AGL, DESCR_COD_AGL, VL_CTA_AGL, IND_VL: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroJ800(ARQ_RTF: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroJ900(NUM_ORD, NAT_LIVR, NOME, QTD_LIN, DT_INI_ESCR, DT_FIN_ESCR: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroJ930(IDENT_NOM, IDENT_CPF, IDENT_QUALIF, COD_ASSIN, IND_CRC: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function RegistroJ990: LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Block 9 ---------------------------------------------------------------------- }

function Registro9001(IND_MOV: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro9900: LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro9990: LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;
function Registro9999: LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Layout 9 --------------------------------------------------------------------- }

{ One line of a layout-9 book (2020 onwards) in its own shape, without its line end. }
function RegistroLinha(LINHA: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}; external RavelbookBiblioteca;

{ ---- Helpers ---------------------------------------------------------------------- }

{ Copies a text the library handed back and releases it with LiberaTexto; the variable is
  left nil. }
function TextoDaBiblioteca(var texto: PAnsiChar): AnsiString;
{ RemoveAlfaInvalid, RemoveNumInvalid and ddmmaaaaToSPEDDate for a Pascal string. }
function LimpaAlfa(const texto: AnsiString): AnsiString;
function LimpaNum(const texto: AnsiString): AnsiString;
function ConverteData(const data: AnsiString): AnsiString;

implementation

function TextoDaBiblioteca(var texto: PAnsiChar): AnsiString;
begin
  Result := AnsiString(texto);
  LiberaTexto(texto);
  texto := nil;
end;

function LimpaAlfa(const texto: AnsiString): AnsiString;
var
  p: PAnsiChar;
begin
  p := nil;
  RemoveAlfaInvalid(p, PAnsiChar(texto));
  Result := TextoDaBiblioteca(p);
end;

function LimpaNum(const texto: AnsiString): AnsiString;
var
  p: PAnsiChar;
begin
  p := nil;
  RemoveNumInvalid(p, PAnsiChar(texto));
  Result := TextoDaBiblioteca(p);
end;

{ The date goes to the library as one of its constant texts: reference count -1 and the
  length in front of the characters, in a block of this unit that the library reads but
  never releases. The converted date comes back as a text of the library's. }
function ConverteData(const data: AnsiString): AnsiString;
var
  bloco: array of Byte;
  p: PAnsiChar;
  n: LongInt;
begin
  Result := '';
  if data = '' then
    Exit;
  n := Length(data);
  SetLength(bloco, 8 + n + 1);
  PLongInt(@bloco[0])^ := -1;
  PLongInt(@bloco[4])^ := n;
  Move(data[1], bloco[8], n);
  bloco[8 + n] := 0;
  p := PAnsiChar(@bloco[8]);
  ddmmaaaaToSPEDDate(p);
  Result := TextoDaBiblioteca(p);
end;

end.
