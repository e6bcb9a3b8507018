#!/usr/bin/env python3
"""Writes the seed corpus of the fuzzing target (fuzz/corpus/) in the input format that
fuzz/alvo.cpp reads: a whole book, a minimal one, rejected records, calls outside a run,
the validators and cleaners, the host's faults and big texts. The corpus is checked in; run
this again after a change of the layout data or of the operation numbers in alvo.cpp (the
test derivados.atualizados names a stale seed)."""
import os
import sys

# The build and the tests run these from the source tree: no bytecode left there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import gera_derivados  # noqa: E402

# Operation numbers of alvo.cpp: the layout's record exports in layout order, then the
# others; each record takes as many texts as its export has parameters (from the data, as
# alvo.cpp's table).
_LEIAUTE = gera_derivados.carrega()
REGISTROS = [r.codigo for r in _LEIAUTE.registros]
ARIDADE = {r.codigo: len(gera_derivados.parametros(r)) for r in _LEIAUTE.registros}
(INICIA, FINALIZA, VERSAO, TRATADOR, REMOVE_ALFA, REMOVE_NUM, DATA_SPED, LIBERA, VARIAVEL,
 VALIDADOR, INSC_EST, DATETIME, LINHA, HOST) = range(len(REGISTROS), len(REGISTROS) + 14)
VALIDADORES = ["vIND_DEC", "vIND_MOV", "vIND_SIT_ESP", "vCOD_ENT_REF", "vIND_ESC", "vCOD_NAT",
               "vTIPO_ESC", "vIND_DAD", "vCNPJ", "vCPF", "vUF", "vCod_Municipio", "vCOD_PAIS",
               "IsSPEDDate"]


def texto(s):
    if s is None:
        return b"\x00"
    b = s.encode("cp1252") if isinstance(s, str) else s
    if not b:
        return b"\x01"
    assert len(b) <= 255, s
    return b"\x03" + bytes([len(b)]) + b


def grande(padrao, kib):
    return b"\xff" + bytes([len(padrao) - 1]) + padrao + kib.to_bytes(2, "big")


def reg(codigo, *args):
    """A record call; arguments left out are null pointers."""
    assert len(args) <= ARIDADE[codigo], codigo
    args = args + (None,) * (ARIDADE[codigo] - len(args))
    return bytes([REGISTROS.index(codigo)]) + b"".join(
        a if isinstance(a, bytes) and a[:1] == b"\xff" else texto(a) for a in args)


def inicia(saida=0, entrada=0, nula_saida=False, nula_entrada=False):
    return bytes([INICIA, saida, entrada, 0 if nula_saida else 1, 0 if nula_entrada else 1])


LIVRO = [
    reg("0000", "01/01/2008", "31/12/2008", "Padaria Exemplo Ltda", "11.222.333/0001-81", "SP",
        "110042490114", "3550308", "12345", ""),
    reg("0001", "0"), reg("0007", "00", "ABC123"),
    reg("0020", "1", "00.000.000/0001-91", "RJ", "IE-RJ", "3304557", "IM-RJ", "12345678901"),
    reg("0150", "F001", "Moinho Fornecedor SA", "01058", "19100000000000", "", "", "SP", "", "",
        "3550308", "", ""),
    reg("0180", "03", "01/01/2008", "31/12/2008"),
    reg("0150", "C001", "Maria Cliente", "01058", "", "111.444.777-35", "", "SP", "", "",
        "3550308", "", ""),
    reg("0180", "04", "01/03/2008", "31/12/2008"), reg("0990"),
    reg("I001", "0"), reg("I010", "G", "1.00"),
    reg("I012", "2", "Livro Razão Auxiliar", "0", "ABCDEF0123456789"), reg("I015", "1.01"),
    reg("I020", "I200", "1", "CENTRO", "Centro de resultado", "C"),
    reg("I030", "1", "Livro Diário", "102", "Padaria Exemplo Ltda", "35200000000",
        "11222333000181", "01/03/2000", "", "São Paulo"),
    reg("I050", "01/01/2008", "01", "S", "1", "1", "", "ATIVO"),
    reg("I050", "01/01/2008", "01", "A", "2", "1.01", "1", "Caixa"),
    reg("I051", "10", "", "1.01.01.01.00"), reg("I052", "", "1"),
    reg("I075", "001", "Venda à vista"), reg("I100", "01/01/2008", "CC01", "Loja"),
    reg("I150", "01/01/2008", "31/12/2008"), reg("I151", "MIIB0zCCATw"),
    reg("I155", "1.01", "CC01", "0,00", "D", "1.500,00", "0,00", "1.500,00", "D"),
    reg("I200", "1", "15/01/2008", "1.500,00", "N"),
    reg("I250", "1.01", "CC01", "1.500,00", "D", "NF 1", "001", "Venda à vista", "C001"),
    reg("I300", "31/01/2008"), reg("I310", "1.01", "CC01", "1.500,00", "0,00"),
    reg("I350", "31/12/2008"), reg("I355", "3.01", "CC01", "1.500,00", "C"),
    reg("I500", "10"), reg("I510", "CONTA", "Código da conta", "C", "20", "", "20"),
    reg("I550", "1.01|1500,00|"), reg("I555", "TOTAL|1500,00|"), reg("I990"),
    reg("J001", "0"), reg("J005", "01/01/2008", "31/12/2008", "1", "Balanço Patrimonial"),
    reg("J100", "1", "1", "1", "ATIVO", "1.500,00", "D"),
    reg("J150", "3", "1", "RECEITA DE VENDAS", "1.500,00", "R"),
    reg("J800", "{\\rtf1\\ansi Notas explicativas.}\r\n"),
    reg("J900", "1", "Livro Diário", "Padaria Exemplo Ltda", "102", "01/01/2008", "31/12/2008"),
    reg("J930", "João Diretor", "111.444.777-35", "Diretor", "203", ""),
    reg("J990"), reg("9001", "0"),
]
FECHO = [reg("9900"), reg("9990"), reg("9999"), bytes([FINALIZA])]
# The same book with the terms' line count left for the library to fill in at 9999.
I030_BRANCO = reg("I030", "1", "Livro Diário", "", "Padaria Exemplo Ltda", "35200000000",
                  "11222333000181", "01/03/2000", "", "São Paulo")
J900_BRANCO = reg("J900", "1", "Livro Diário", "Padaria Exemplo Ltda", " ", "01/01/2008", "31/12/2008")
LIVRO_BRANCO = [I030_BRANCO if r[:1] == bytes([REGISTROS.index("I030")]) else
                J900_BRANCO if r[:1] == bytes([REGISTROS.index("J900")]) else r for r in LIVRO]
MINIMO = [reg("0000", "01/01/2008", "31/12/2008", "Empresa Exemplo", "", "SP", "", "3550308",
              "", ""), reg("0001", "0"), reg("0990"), reg("I001", "0"), reg("I990"),
          reg("J001", "0"), reg("J990"), reg("9001", "0")]


# A small layout-9 book through RegistroLinha, its counts and QTD_LIN left empty.
LIVRO9 = [bytes([LINHA]) + texto(l) for l in [
    "|0000|LECD|01012025|31122025|Livraria Ravel Ltda|11222333000181|SP||3550308|||0|0|0||0|0||N|N|0|0||",
    "|0001|0|", "|0007|00||", "|0150|F001|Editora SA|01058|12ABC34501DE35|||SP|||3550308|||",
    "|0180|03|01012025||", "|0990||", "|I001|0|", "|I010|G|9.00|",
    "|I030|TERMO DE ABERTURA|1|Livro Diário||Livraria Ravel Ltda||11222333000181|||São Paulo|31122025|",
    "|I050|01012025|01|S|1|1||ATIVO|", "|I050|01012025|01|A|2|1.01|1|Caixa|", "|I052||BP1|",
    "|I150|01012025|31012025|", "|I155|1.01||0|D|10,00|0|10,00|D|", "|I200|1|02012025|10,00|N||",
    "|I250|1.01||10,00|D|||Venda|F001|", "|I990||", "|J001|0|",
    "|J900|TERMO DE ENCERRAMENTO|1|Livro Diário|Livraria Ravel Ltda||01012025|31122025|",
    "|J930|Maria|11144477735|Diretor|203|||||||S|", "|J990||", "|9001|0|", "|9900|", "|9990||",
    "|9999||"]]
RUIM9 = [bytes([LINHA]) + texto(l) for l in [
    "|I250|9.99||1.500,00|D|||x||", "|C001|0|", "|0001|0", "0001|0|", "|0990|99|", "|9900|0000|7|",
    "|0150|F001|Nome\u2019|01058||||||||||", "|Z999|"]] + [bytes([LINHA]) + texto(None)]


def validadores():
    valores = ["0|", "1|", "5|", "SP|", "G|", "01|", "11222333000181|", "11144477735|",
               "3550308|", "1058|", "01058|", "31122008|", "", None, b"\x81\x8d|"]
    out = []
    for i in range(len(VALIDADORES)):
        for v in valores[i % 5::5]:
            out.append(bytes([VALIDADOR, i]) + texto(v))
    return out


def limpadores():
    out = []
    for op in (REMOVE_ALFA, REMOVE_NUM):
        for v, onde in (("a|b!c", 2), ("1.234,56", 2), (None, 2), ("x", 0), ("\x01\x1f!|", 2)):
            out.append(bytes([op]) + texto(v) + bytes([onde]))
        out.append(bytes([op]) + texto("") + bytes([1]))  # the variable itself as the text
    for v, tipo in (("31/12/2008", 0), ("1/1/08", 1), ("  ", 2), ("31/02/2008", 0), ("x", 2)):
        out.append(bytes([DATA_SPED, 1]) + texto(v) + bytes([tipo]))
    out.append(bytes([DATA_SPED, 0]))
    out += [bytes([VARIAVEL]) + texto("velho") + b"\x01", bytes([REMOVE_ALFA]) + texto("novo") + b"\x01",
            bytes([LIBERA]), bytes([INSC_EST]) + texto("IE") + texto(None),
            bytes([DATETIME]) + texto("31122008|"), bytes([DATETIME]) + texto("3112208|"),
            bytes([VERSAO])]
    return out


def escreve(pasta, nome, partes, abre=True):
    with open(os.path.join(pasta, nome), "wb") as f:
        f.write(bytes([1 if abre else 0]) + b"".join(partes))


def escreve_corpus(pasta):
    os.makedirs(pasta, exist_ok=True)
    escreve(pasta, "livro-completo", LIVRO + FECHO)
    escreve(pasta, "livro-minimo", MINIMO + FECHO)
    escreve(pasta, "leiaute9", LIVRO9 + [bytes([FINALIZA])])
    escreve(pasta, "leiaute9-rejeitados", LIVRO9[:8] + RUIM9 + LIVRO9[8:] + [reg("0001", "0"), bytes([FINALIZA])])
    escreve(pasta, "termos-em-branco", LIVRO_BRANCO + FECHO + [reg("9900")])
    # The host deletes SPED.txt after the opening term: nothing is filled in.
    escreve(pasta, "termos-sem-o-arquivo", MINIMO[:4] + [I030_BRANCO, bytes([HOST, 0])] + MINIMO[4:] +
            [J900_BRANCO] + FECHO)
    # Rejected records in between, a second run, records after the close.
    escreve(pasta, "rejeitados", MINIMO[:2] + [reg("0001", "0"), reg("I010", "G", "1.00"),
            reg("I155", "1.01", "CC01", "0,00", "d", "0", "0", "0", "D"), reg("0000")] +
            MINIMO[2:] + [reg("9999"), reg("9900"), reg("9990"), reg("9999"), reg("0001", "0")])
    escreve(pasta, "fora-da-execucao", [reg("0000"), reg("9900"), bytes([VALIDADOR, 11]) + texto("3550308|"),
            bytes([FINALIZA, FINALIZA]), inicia(), inicia(), bytes([TRATADOR, 0]), reg("0001", "7"),
            bytes([TRATADOR, 1])] + MINIMO + FECHO, abre=False)
    escreve(pasta, "diretorios", [inicia(1, 1), bytes([FINALIZA]), inicia(2, 0), inicia(3, 3), bytes([FINALIZA]),
            inicia(4, 0), inicia(0, 4), inicia(5, 5), bytes([INICIA, 6, 4]) + b"../x" + bytes([6, 4]) + b"/..\x81" + b"\x01\x01",
            inicia(7, 0), inicia(0, 0, True, False), inicia(0, 0, False, True), inicia()] + MINIMO, abre=False)
    escreve(pasta, "validadores", validadores() + [bytes([FINALIZA])] + validadores()[:6], abre=True)
    escreve(pasta, "limpadores", limpadores(), abre=False)
    escreve(pasta, "falhas-do-host", MINIMO[:3] + [bytes([HOST, 0]), reg("I001", "0"),
            bytes([HOST, 5]), reg("I990"), bytes([HOST, 6]), reg("I990"),
            bytes([HOST, 1]), bytes([VALIDADOR, 11]) + texto("3550308|"), bytes([HOST, 2]),
            bytes([VALIDADOR, 11]) + texto("3550308|"), bytes([HOST, 7]),
            bytes([VALIDADOR, 11]) + texto("3550308|"), bytes([HOST, 3, 6]) + b"7777 X",
            bytes([VALIDADOR, 12]) + texto("7777|"), bytes([HOST, 4]), bytes([HOST, 5]),
            bytes([FINALIZA]), inicia(), bytes([HOST, 6, HOST, 2]), inicia()] + MINIMO + FECHO)
    escreve(pasta, "textos-grandes", [reg("0000", "01/01/2008", "31/12/2008", grande(b"Nome ", 1024), "", "SP", "",
            "3550308", "", ""), reg("J800", grande(b"{\\rtf1 \r\n|}", 1024)),
            reg("I550", grande(b"a|\r\nb\x00", 64)), bytes([REMOVE_ALFA]) + grande(b"x!", 1024) + b"\x02"])


def main():
    escreve_corpus(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus"))


if __name__ == "__main__":
    main()
