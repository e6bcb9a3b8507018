{ A Free Pascal host of the Linux library through the import unit pascal/ravelbook.pas:
  it writes a short book with the record functions, asks the validators and the helpers,
  and prints what it got, one line per question, for testa.sh to compare.

  Usage: hospede SAIDA ENTRADA }
program hospede;

{$MODE OBJFPC}{$H+}

uses
  SysUtils, ravelbook;

var
  Saida, Entrada: AnsiString;
  Mensagens: AnsiString = '';

procedure Anota(texto: PAnsiChar); cdecl;
begin
  Mensagens := Mensagens + AnsiString(texto) + ';';
end;

procedure Mostra(const pergunta: AnsiString; resposta: Boolean); overload;
begin
  WriteLn(pergunta, ' = ', BoolToStr(resposta, 'sim', 'nao'));
end;

procedure Mostra(const pergunta: AnsiString; resposta: LongInt); overload;
begin
  WriteLn(pergunta, ' = ', resposta);
end;

procedure Mostra(const pergunta, resposta: AnsiString); overload;
begin
  WriteLn(pergunta, ' = [', resposta, ']');
end;

{ A text of the library with its line ends shown as " / ", for one line of the output. }
function Linhas(texto: PAnsiChar): AnsiString;
begin
  Result := StringReplace(AnsiString(texto), #13#10, ' / ', [rfReplaceAll]);
end;

const
  Empresa = 'Papelaria Exemplo Ltda';
  CNPJ = '23456789000195';

begin
  if ParamCount <> 2 then
  begin
    WriteLn('uso: hospede SAIDA ENTRADA');
    Halt(2);
  end;
  Saida := ParamStr(1);
  Entrada := ParamStr(2);
  DefineTratadorMensagem(@Anota);

  Mostra('Info_Versao', Info_Versao);
  { Before a run: the run check's message, through the host's handler. }
  Mostra('Registro0001 sem execucao', Registro0001('0'));
  Mostra('ErrosDoRegistro sem execucao', Linhas(ErrosDoRegistro));
  Mostra('mensagens', Mensagens);

  { Validators and helpers that need no run. }
  Mostra('vCNPJ 23.456.789/0001-95|', vCNPJ('23.456.789/0001-95|'));
  Mostra('vCNPJ 23456789000100|', vCNPJ('23456789000100|'));
  Mostra('vCPF 234.567.891-73|', vCPF('234.567.891-73|'));
  Mostra('vCPF 23456789170|', vCPF('23456789170|'));
  Mostra('vUF sp', vUF('sp'));
  Mostra('vUF XX', vUF('XX'));
  Mostra('vInscEst', vInscEst('qualquer', 'SP'));
  Mostra('vIND_MOV 1|', vIND_MOV('1|'));
  Mostra('vIND_MOV 2|', vIND_MOV('2|'));
  Mostra('vIND_SIT_ESP 4|', vIND_SIT_ESP('4|'));
  Mostra('vIND_DEC 0|', vIND_DEC('0|'));
  Mostra('vTIPO_ESC 1|', vTIPO_ESC('1|'));
  Mostra('vIND_DAD 2|', vIND_DAD('2|'));
  Mostra('vCOD_ENT_REF SP|', vCOD_ENT_REF('SP|'));
  Mostra('vIND_ESC G|', vIND_ESC('G|'));
  Mostra('vIND_ESC g|', vIND_ESC('g|'));
  Mostra('vCOD_NAT 09|', vCOD_NAT('09|'));
  Mostra('vCOD_NAT 06|', vCOD_NAT('06|'));
  Mostra('IsSPEDDate 29022008|', IsSPEDDate('29022008|'));
  Mostra('IsSPEDDate 29022009|', IsSPEDDate('29022009|'));
  Mostra('SPEDDateToDateTime 31122008|', Round(SPEDDateToDateTime('31122008|')));
  Mostra('SPEDDateToDateTime = EncodeDate', SPEDDateToDateTime('31122008|') = EncodeDate(2008, 12, 31));
  Mostra('ConverteData 31/12/2008', ConverteData('31/12/2008'));
  Mostra('ConverteData 1/2/2008', ConverteData('1/2/2008'));
  Mostra('ConverteData abc', ConverteData('abc'));
  Mostra('ConverteData brancos', ConverteData('   '));
  Mostra('LimpaAlfa a|b!c', LimpaAlfa('a|b!c'));
  Mostra('LimpaNum 12.345.678/9012-34', LimpaNum('12.345.678/9012-34'));
  Mostra('LimpaNum vazio', LimpaNum(''));

  { A short book. }
  Mensagens := '';
  Mostra('Inicia_SPED', Inicia_SPED(PAnsiChar(Saida), PAnsiChar(Entrada)));
  Mostra('vCod_Municipio 3550308|', vCod_Municipio('3550308|'));
  Mostra('vCod_Municipio 3550309|', vCod_Municipio('3550309|'));
  Mostra('vCOD_PAIS 01058|', vCOD_PAIS('01058|'));
  Mostra('vCOD_PAIS 1058|', vCOD_PAIS('1058|'));
  Mostra('vCOD_PAIS 9999|', vCOD_PAIS('9999|'));
  Mostra('Registro0000', Registro0000('01/12/2008', '31/12/2008', Empresa, CNPJ, 'SP',
    '245678912103', '3550308', '', ''));
  Mostra('Registro0001', Registro0001('0'));
  Mostra('Registro0001 de novo', Registro0001('0'));
  Mostra('ErrosDoRegistro', Linhas(ErrosDoRegistro));
  Mostra('ObservacoesDoRegistro', Linhas(ObservacoesDoRegistro));
  Mostra('Registro0990', Registro0990);
  Mostra('RegistroI001', RegistroI001('0'));
  Mostra('RegistroI010', RegistroI010('G', '1.00'));
  Mostra('ErrosDoRegistro', Linhas(ErrosDoRegistro));
  Mostra('RegistroI030', RegistroI030('1', 'Diario Geral', '44', Empresa, '35212345679', CNPJ,
    '24/11/2008', '', 'Sao Paulo'));
  Mostra('RegistroI050 grupo', RegistroI050('01/12/2008', '01', 'S', '1', '1', '', 'ATIVO'));
  Mostra('RegistroI050 conta', RegistroI050('01/12/2008', '01', 'A', '2', '1.01', '1', 'Caixa'));
  Mostra('RegistroI051', RegistroI051('10', '', '1.01.01.01.01'));
  Mostra('RegistroI051', RegistroI051('10', '', '1.01.01.01.01'));
  Mostra('RegistroI052', RegistroI052('', '1.1.1'));
  Mostra('RegistroI052', RegistroI052('', '1.1.1'));
  Mostra('RegistroI150', RegistroI150('01/12/2008', '31/12/2008'));
  Mostra('RegistroI155', RegistroI155('1.01', '', '0,00', 'D', '1000,00', '0,00', '1000,00', 'D'));
  Mostra('RegistroI550', RegistroI550('bruto|com ! e |'));
  Mostra('RegistroI990', RegistroI990);
  Mostra('RegistroJ001', RegistroJ001('0'));
  Mostra('RegistroJ900', RegistroJ900('1', 'Diario Geral', Empresa, '44', '01/12/2008', '31/12/2008'));
  Mostra('RegistroJ930', RegistroJ930('Otavio Lima', '34567891228', 'Contador', '900', '1SP234567/O-3'));
  Mostra('RegistroJ930 CPF errado', RegistroJ930('Otavio Lima', '34567891220', 'Contador', '900', ''));
  Mostra('vCPF 34567891220|', vCPF('34567891220|'));
  Mostra('ErrosDoRegistro depois de vCPF', Linhas(ErrosDoRegistro));
  Mostra('RegistroJ990', RegistroJ990);
  Mostra('Registro9001', Registro9001('0'));
  Mostra('Registro9900', Registro9900);
  Mostra('Registro9990', Registro9990);
  Mostra('Registro9999', Registro9999);
  Mostra('ErrosDoRegistro', Linhas(ErrosDoRegistro));
  Finaliza_SPED;
  Mostra('ErrosDoRegistro depois de Finaliza_SPED', Linhas(ErrosDoRegistro));
  Mostra('mensagens', Mensagens);
  DefineTratadorMensagem(nil);
end.
