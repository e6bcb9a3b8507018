{ A Free Pascal host of layout 9 through the unit pascal/ravelbook9.pas: it reads a book's
  lines (the bundled example's script) and writes each through the typed function of its
  record, its dates as TDateTime and its other fields as texts, so that the unit's functions
  must build every line exactly as the script has it. A "*" in a term's QTD_LIN is the empty
  count, which the library fills in. Prints FormataValor's texts for a few amounts first,
  then each rejected line; exit 1 when there was one.

  Usage: hospede9 ROTEIRO SAIDA ENTRADA }
program hospede9;

{$MODE OBJFPC}{$H+}

uses
  SysUtils, ravelbook, ravelbook9;

var
  Campos: array of AnsiString;  { the line's fields after REG: Campos[1] is the first }

{ Field i after REG; '' past the end (the bare |9900|). }
function F(i: Integer): AnsiString;
begin
  if i < Length(Campos) then
    Result := Campos[i]
  else
    Result := '';
end;

{ A count: "*" leaves it to the library. }
function Q(i: Integer): AnsiString;
begin
  Result := F(i);
  if Result = '*' then
    Result := '';
end;

{ A date field DDMMAAAA as TDateTime; 0 when empty. }
function D(i: Integer): TDateTime;
var
  s: AnsiString;
begin
  s := F(i);
  if s = '' then
    Result := 0
  else
    Result := EncodeDate(StrToInt(Copy(s, 5, 4)), StrToInt(Copy(s, 3, 2)), StrToInt(Copy(s, 1, 2)));
end;

{ Splits |REG|f1|...|fn| into the code and Campos. }
function Separa(const Linha: AnsiString): AnsiString;
var
  i, inicio, n: Integer;
begin
  SetLength(Campos, 0);
  n := 0;
  inicio := 2;
  Result := '';
  for i := 2 to Length(Linha) do
    if Linha[i] = '|' then
    begin
      if n = 0 then
        Result := Copy(Linha, inicio, i - inicio)
      else
      begin
        SetLength(Campos, n + 1);
        Campos[n] := Copy(Linha, inicio, i - inicio);
      end;
      Inc(n);
      inicio := i + 1;
    end;
end;

function Escreve(const Codigo: AnsiString): LongInt;
begin
  case Codigo of
    '0000': Result := L9Registro0000(D(2), D(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10), F(11),
      F(12), F(13), F(14), F(15), F(16), F(17), F(18), F(19), F(20), F(21), F(22));
    '0001': Result := L9Registro0001(F(1));
    '0007': Result := L9Registro0007(F(1), F(2));
    '0150': Result := L9Registro0150(F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10),
      F(11), F(12));
    '0180': Result := L9Registro0180(F(1), D(2), D(3));
    '0990': Result := L9Registro0990(Q(1));
    'I001': Result := L9RegistroI001(F(1));
    'I010': Result := L9RegistroI010(F(1), F(2));
    'I030': Result := L9RegistroI030(F(2), F(3), Q(4), F(5), F(6), F(7), D(8), D(9), F(10), D(11));
    'I050': Result := L9RegistroI050(D(1), F(2), F(3), F(4), F(5), F(6), F(7));
    'I051': Result := L9RegistroI051(F(1), F(2));
    'I052': Result := L9RegistroI052(F(1), F(2));
    'I075': Result := L9RegistroI075(F(1), F(2));
    'I100': Result := L9RegistroI100(D(1), F(2), F(3));
    'I150': Result := L9RegistroI150(D(1), D(2));
    'I155': Result := L9RegistroI155(F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8));
    'I200': Result := L9RegistroI200(F(1), D(2), F(3), F(4), D(5));
    'I250': Result := L9RegistroI250(F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8));
    'I350': Result := L9RegistroI350(D(1));
    'I355': Result := L9RegistroI355(F(1), F(2), F(3), F(4));
    'I990': Result := L9RegistroI990(Q(1));
    'J001': Result := L9RegistroJ001(F(1));
    'J005': Result := L9RegistroJ005(D(1), D(2), F(3), F(4));
    'J100': Result := L9RegistroJ100(F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10),
      F(11));
    'J150': Result := L9RegistroJ150(F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10),
      F(11), F(12));
    'J210': Result := L9RegistroJ210(F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8));
    'J215': Result := L9RegistroJ215(F(1), F(2), F(3), F(4));
    'J800': Result := L9RegistroJ800(F(1), F(2), F(3), F(4));
    'J900': Result := L9RegistroJ900(F(2), F(3), F(4), Q(5), D(6), D(7));
    'J930': Result := L9RegistroJ930(F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), D(10),
      F(11));
    'J990': Result := L9RegistroJ990(Q(1));
    'K001': Result := L9RegistroK001(F(1));
    'K990': Result := L9RegistroK990(Q(1));
    '9001': Result := L9Registro9001(F(1));
    '9900': Result := L9Registro9900(F(1), Q(2));
    '9990': Result := L9Registro9990(Q(1));
    '9999': Result := L9Registro9999(Q(1));
  else
    begin
      WriteLn('hospede9: registro sem chamada neste hospedeiro: ', Codigo);
      Result := -1;
    end;
  end;
end;

var
  Roteiro: TextFile;
  Linha, Codigo: AnsiString;
  Numero, Rejeitadas: Integer;
begin
  if ParamCount <> 3 then
  begin
    WriteLn('uso: hospede9 ROTEIRO SAIDA ENTRADA');
    Halt(2);
  end;
  WriteLn('FormataValor ', FormataValor(1234.5), ' ', FormataValor(1234567.89), ' ', FormataValor(0), ' ',
    FormataValor(0.125, 4), ' ', FormataValor(-12.5));
  if Inicia_SPED(PAnsiChar(AnsiString(ParamStr(2))), PAnsiChar(AnsiString(ParamStr(3)))) <> 0 then
    Halt(2);
  AssignFile(Roteiro, ParamStr(1));
  Reset(Roteiro);
  Numero := 0;
  Rejeitadas := 0;
  while not Eof(Roteiro) do
  begin
    ReadLn(Roteiro, Linha);
    Inc(Numero);
    if (Linha <> '') and (Linha[Length(Linha)] = #13) then
      SetLength(Linha, Length(Linha) - 1);
    if (Linha = '') or (Linha[1] = '#') then
      Continue;
    Codigo := Separa(Linha);
    if Escreve(Codigo) <> 0 then
    begin
      WriteLn('linha ', Numero, ' rejeitada: ', StringReplace(AnsiString(ErrosDoRegistro), #13#10, ' / ',
        [rfReplaceAll]));
      Inc(Rejeitadas);
    end;
  end;
  CloseFile(Roteiro);
  Finaliza_SPED;
  if Rejeitadas <> 0 then
    Halt(1);
end.
