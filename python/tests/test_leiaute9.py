"""Layout 9 from Python: the example company of exemplos/leiaute9 written through the record
methods with typed values, byte for byte what RegistroLinha writes for the script's own
lines; the values each kind of field takes; the fields a method refuses to leave out; the
records a book's layout lacks; the method's help; the table against the layout data."""

from __future__ import annotations

import datetime
import decimal
import inspect
import pydoc
import sys
import unittest
from unittest import mock
from pathlib import Path

import ravelbook
import ravelbook.livro
from ravelbook import _biblioteca, _registros9
from ravelbook._valores import adicional9, campo9

from apoio import RAIZ, ComPasta

EXEMPLO = RAIZ / "exemplos" / "leiaute9"
ENTRADA9 = EXEMPLO / "entrada"
ROTEIRO9 = EXEMPLO / "roteiro.txt"
ARQUIVOS = ("SPED.txt", "erro.txt", "log.txt")
D = decimal.Decimal
dia = datetime.date


def linhas_do_roteiro() -> list[bytes]:
    """The script's book lines, as Windows-1252 bytes; "*" in QTD_LIN is an empty count."""
    saida = []
    for linha in ROTEIRO9.read_bytes().split(b"\r\n"):
        if not linha.strip() or linha.startswith(b"#"):
            continue
        saida.append(linha.replace(b"|*|", b"||"))
    return saida


def valor_tipado(campo: ravelbook.Campo9, texto: str) -> object:
    """The script's text of one field as the Python value a host would pass."""
    if texto in ("", "*"):
        return None
    if campo.forma == "data":
        return datetime.datetime.strptime(texto, "%d%m%Y").date()
    if campo.forma == "valor":
        return D(texto.replace(",", "."))
    if campo.forma in ("numero", "contagem") and texto.isdigit() and str(int(texto)) == texto:
        return int(texto)
    return texto


def chamadas() -> list[tuple[ravelbook.Registro9, list[ravelbook.Campo9], list[object]]]:
    """One (record, parameters, values) triple per line of the script; the fixed texts,
    which the methods write themselves, are checked and left out."""
    por_codigo = {r.codigo: r for r in ravelbook.REGISTROS9}
    saida = []
    for linha in linhas_do_roteiro():
        textos = linha.decode("cp1252").split("|")[1:-1]
        r = por_codigo[textos[0]]
        if textos == ["9900"]:
            saida.append((r, [], []))
            continue
        parametros, valores = [], []
        for campo, texto in zip(r.campos, textos[1:], strict=True):
            if campo.forma == "fixo":
                assert texto == campo.fixo, (r.codigo, campo.nome, texto)
                continue
            parametros.append(campo)
            valores.append(valor_tipado(campo, texto))
        saida.append((r, parametros, valores))
    return saida


def escreve_pela_biblioteca(pasta: Path) -> None:
    """The script's lines straight to RegistroLinha through ctypes, the package not in the way."""
    inicia, linha, finaliza = (_biblioteca.funcao(n) for n in ("Inicia_SPED", "RegistroLinha",
                                                               "Finaliza_SPED"))
    assert inicia(bytes(pasta), bytes(ENTRADA9)) == 0
    try:
        for texto in linhas_do_roteiro():
            linha(texto)
    finally:
        finaliza()


class ExemploComoRegistroLinha(ComPasta):
    """The package writes the example company as RegistroLinha writes the script's lines, and
    as `ravelbook gerar` writes the script (the files tests/cli pins in esperado9)."""

    def test_mesmos_bytes_que_as_linhas_do_roteiro(self) -> None:
        referencia = self.pasta / "referencia"
        referencia.mkdir()
        escreve_pela_biblioteca(referencia)
        self.assertFalse((referencia / "erro.txt").exists(), "the example company has no erro")
        pacote = self.pasta / "pacote"
        pacote.mkdir()
        resultados = []
        with ravelbook.Livro(pacote, ENTRADA9, leiaute=9) as livro:
            self.assertIsInstance(livro, ravelbook.Livro)
            for r, parametros, valores in chamadas():
                # Keywords for half of the records, positions for the other half.
                if len(resultados) % 2:
                    resultados.append(getattr(livro, r.metodo)(*valores))
                else:
                    resultados.append(livro.registro(
                        r.codigo, **{c.nome: v for c, v in zip(parametros, valores)}))
        self.assertTrue(all(resultados))
        self.assertEqual(len(resultados), len(linhas_do_roteiro()))
        for nome in ARQUIVOS:
            with self.subTest(nome):
                esperado = referencia / nome
                obtido = pacote / nome
                self.assertEqual(obtido.exists(), esperado.exists())
                if esperado.exists():
                    self.assertEqual(obtido.read_bytes().replace(bytes(pacote), b"<>"),
                                     esperado.read_bytes().replace(bytes(referencia), b"<>"))
        sped = (pacote / "SPED.txt").read_bytes().split(b"\r\n")[:-1]
        self.assertEqual(sped[-1], b"|9999|%d|" % len(sped))
        for nome in ("SPED.txt", "log.txt"):
            with self.subTest("gerar", arquivo=nome):
                self.assertEqual((pacote / nome).read_bytes(),
                                 (RAIZ / "tests" / "cli" / "esperado9" / nome).read_bytes())


class Valores(unittest.TestCase):
    """campo9: each kind of field and the values it takes."""

    CASOS = [
        # forma, decimais, valor, bytes (or the exception)
        ("valor", 2, D("1234.5"), b"1234,50"),
        ("valor", 2, D("1.500"), b"1,50"),
        ("valor", 2, 150, b"150,00"),
        ("valor", 2, D("0"), b"0,00"),
        ("valor", 4, D("12.5"), b"12,5000"),
        ("valor", 2, "1234,5", b"1234,5"),  # the book's own text, checked by the library
        ("valor", 2, D("1.234"), ravelbook.ValorRecusado),
        ("valor", 2, D("-1"), ravelbook.ValorRecusado),
        ("valor", 2, D("NaN"), ravelbook.ValorRecusado),
        ("valor", 2, dia(2026, 1, 1), ravelbook.TipoRecusado),
        ("data", None, dia(2026, 2, 3), b"03022026"),
        ("data", None, "03022026", b"03022026"),
        ("data", None, 3022026, ravelbook.TipoRecusado),
        ("data", None, D("1"), ravelbook.TipoRecusado),
        ("codigo", None, "01058", b"01058"),
        ("codigo", None, 1058, ravelbook.TipoRecusado),  # the leading zero would be lost
        ("codigo", None, D("1058"), ravelbook.TipoRecusado),
        ("numero", None, 19, b"19"),
        ("numero", None, "19", b"19"),
        ("numero", None, -1, ravelbook.ValorRecusado),
        ("numero", None, D("19"), ravelbook.TipoRecusado),
        ("contagem", None, 570, b"570"),
        ("texto", None, "São Paulo", "São Paulo".encode("latin-1")),
        ("texto", None, "ÿ ¡ «»", "ÿ ¡ «»".encode("latin-1")),
        ("texto", None, 19, ravelbook.TipoRecusado),
        ("texto", None, None, b""),
        ("texto", None, "", b""),
    ]
    # Characters outside ISO 8859-1's printable set, and the field separator.
    FORA = ["\u201cx\u201d", "\u2013", "\x85", "\x80", "\x7f", "a\r\nb", "\t", "\x00", "€", "\u0100",
            "a|b"]

    def test_cada_especie(self) -> None:
        for forma, decimais, valor, esperado in self.CASOS:
            with self.subTest(forma=forma, valor=valor):
                if isinstance(esperado, bytes):
                    self.assertEqual(campo9(valor, forma, decimais, "I250, campo X"), esperado)
                else:
                    with self.assertRaises(esperado):
                        campo9(valor, forma, decimais, "I250, campo X")

    def test_texto_estritamente_iso_8859_1_em_todo_campo(self) -> None:
        for forma in ("texto", "codigo", "numero", "valor", "data", "contagem"):
            for texto in self.FORA:
                with self.subTest(forma=forma, texto=texto):
                    with self.assertRaisesRegex(ravelbook.ValorRecusado, r"^I250, campo X: .*caractere"):
                        campo9(texto, forma, 2, "I250, campo X")
                    with self.assertRaises(ravelbook.ValorRecusado):
                        adicional9(texto, "I250, campo adicional 1")

    def test_float_e_bool_recusados_em_todo_campo(self) -> None:
        for forma in ("texto", "codigo", "numero", "valor", "data", "contagem"):
            for valor in (1.5, 0.0, True):
                with self.subTest(forma=forma, valor=valor):
                    with self.assertRaises(ravelbook.TipoRecusado):
                        campo9(valor, forma, 2, "I250, campo X")
                    with self.assertRaises(ravelbook.TipoRecusado):
                        adicional9(valor, "I250, campo adicional 1")

    def test_campos_adicionais(self) -> None:
        casos = [("texto", b"texto"), (7, b"7"), (D("150.5"), b"150,5"), (D("2.00"), b"2,00"),
                 (dia(2026, 12, 31), b"31122026"), (None, b"")]
        for valor, esperado in casos:
            with self.subTest(valor=valor):
                self.assertEqual(adicional9(valor, "I050, campo adicional 1"), esperado)
        with self.assertRaises(ravelbook.ValorRecusado):
            adicional9(D("-2"), "I050, campo adicional 1")


def cabecalho9(livro: ravelbook.Livro) -> None:
    """The example company's first lines, up to I010, through the methods."""
    for r, _, valores in chamadas()[:12]:
        getattr(livro, r.metodo)(*valores)


class LivroDoLeiaute9(ComPasta):
    def livro9(self, **opcoes) -> ravelbook.Livro:
        return ravelbook.Livro(self.pasta, ENTRADA9, leiaute=9, **opcoes)

    def test_campo_obrigatorio_deixado_de_fora(self) -> None:
        with self.livro9() as livro:
            cabecalho9(livro)
            antes = self.sped()
            with self.assertRaises(ravelbook.CampoObrigatorio) as e:
                livro.i030(NAT_LIVR="Diário Geral", NOME="Livraria Ravel", CNPJ="")
            # QTD_LIN, the count the library fills, and DNRC_ABERT, the fixed text, are not
            # among them.
            self.assertEqual(e.exception.campos, ("NUM_ORD", "CNPJ", "DT_EX_SOCIAL"))
            self.assertIn("registro I030", str(e.exception))
            self.assertEqual(self.sped(), antes)
        self.assertEqual(self.erro(), b"")

    def test_float_recusado_antes_da_biblioteca(self) -> None:
        with self.livro9() as livro:
            cabecalho9(livro)
            antes = self.sped()
            with self.assertRaisesRegex(ravelbook.TipoRecusado, "registro I030, campo NUM_ORD: float"):
                livro.i030(NUM_ORD=19.0, NAT_LIVR="Diário Geral", NOME="Livraria Ravel",
                           CNPJ="23456789000195", DT_EX_SOCIAL=dia(2026, 12, 31))
            self.assertEqual(self.sped(), antes)

    def test_int_recusado_num_codigo(self) -> None:
        with self.livro9() as livro:
            cabecalho9(livro)
            with self.assertRaisesRegex(ravelbook.TipoRecusado,
                                        "registro 0150, campo COD_PAIS: int recusado.*zeros à esquerda"):
                livro.r0150("P9", "Editora", 1058)
            # The same code as text goes to the library, which checks it (the book is past
            # block 0, so the line is out of place there).
            with self.assertRaises(ravelbook.RegistroRejeitado):
                livro.r0150("P9", "Editora", "01058")

    def test_linha_rejeitada_traz_os_erros_da_biblioteca(self) -> None:
        with self.livro9(coleta_rejeicoes=True) as livro:
            cabecalho9(livro)
            r = livro.i010("X", "9.00")
            self.assertFalse(r)
            self.assertTrue(any(e.startswith("IND_ESC: ") and "[" in e for e in r.erros), r.erros)
        with self.livro9() as livro:
            cabecalho9(livro)
            with self.assertRaises(ravelbook.RegistroRejeitado) as e:
                livro.i010("X", "9.00")
            self.assertEqual(e.exception.erros, r.erros)
            self.assertEqual(str(e.exception), "\n".join(r.erros))

    def test_registro_que_o_leiaute_nao_tem(self) -> None:
        with self.livro9() as livro:
            with self.assertRaisesRegex(AttributeError, "o leiaute 9 não tem o registro I151"):
                livro.i151()
            self.assertFalse(hasattr(livro, "i151"))
            self.assertNotIn("i151", dir(livro))
            with self.assertRaisesRegex(ravelbook.ValorRecusado, "leiaute 9"):
                livro.registro("I151")
            with self.assertRaisesRegex(AttributeError, "object has no attribute 'nada'"):
                livro.nada
        with self.livro() as livro:
            with self.assertRaisesRegex(AttributeError, "o leiaute 1 não tem o registro J210"):
                livro.j210
            self.assertFalse(hasattr(livro, "k001"))

    def test_leiautes(self) -> None:
        self.assertIs(type(ravelbook.Livro(self.pasta, ENTRADA9)), ravelbook.Livro)
        self.assertEqual(ravelbook.Livro(self.pasta, ENTRADA9).leiaute, 1)
        self.assertEqual(ravelbook.Livro(self.pasta, ENTRADA9, 9).leiaute, 9)
        for leiaute in (2, 8, "9", True, None):
            with self.subTest(leiaute=leiaute):
                with self.assertRaisesRegex(ravelbook.ValorRecusado, "leiaute 1 .* leiaute 9"):
                    ravelbook.Livro(self.pasta, ENTRADA9, leiaute=leiaute)

    def test_9900_sozinho_e_os_campos_adicionais_na_linha(self) -> None:
        # The lines as the methods hand them to RegistroLinha, which here writes nothing.
        gravadas = []
        with mock.patch.object(ravelbook.livro, "_linha", lambda linha: gravadas.append(linha) or -1), \
                self.livro9(coleta_rejeicoes=True) as livro:
            livro.r9900()
            livro.r9900("I250", 12)
            livro.i050(dia(2026, 1, 1), "01", "A", 3, "1.1.01", "1.1", "Bancos",
                       ["x", D("10.5"), None])
            livro.j800("010", None, None, r"{\rtf1 x}")
            livro.r0990()
        self.assertEqual(gravadas, [b"|9900|", b"|9900|I250|12|",
                                    b"|I050|01012026|01|A|3|1.1.01|1.1|Bancos|x|10,5||",
                                    b"|J800|010|||{\\rtf1 x}|J800FIM|", b"|0990||"])
        with self.livro9() as livro:
            with self.assertRaisesRegex(ravelbook.TipoRecusado, "adicionais: uma sequência"):
                livro.i050(dia(2026, 1, 1), "01", "A", 3, "1.1.01", "1.1", "Bancos", "xyz")


class Ajuda(unittest.TestCase):
    def test_ajuda_de_um_metodo(self) -> None:
        texto = pydoc.render_doc(ravelbook.Livro9.i250, renderer=pydoc.plaintext)
        for trecho in [
            "i250(self, COD_CTA: 'Texto9' = None, COD_CCUS: 'Texto9' = None, VL_DC: 'Valor9' = None,",
            "Registro I250 (leiaute 9): Partida do lançamento.",
            "COD_CTA: texto, até 255, obrigatório. Código da conta",
            "VL_DC: valor, até 19, 2 decimais, obrigatório. Valor da partida",
            "IND_DC: código, exatamente 1, obrigatório. Débito (D) ou crédito (C)",
            "COD_CCUS: texto, até 255, opcional.",
            "adicionais: os campos adicionais que linhas I020 anteriores declaram para o I250,",
        ]:
            self.assertIn(trecho, texto)
        j800 = ravelbook.Livro9.j800.__doc__
        self.assertIn('IND_FIM_RTF: texto fixo "J800FIM", que o método escreve.', j800)
        self.assertNotIn("IND_FIM_RTF", inspect.signature(ravelbook.Livro9.j800).parameters)
        self.assertIn("J930", ravelbook.Livro9.j930.__doc__)
        self.assertIn("IDENT_CPF_CNPJ: código, exatamente 11 ou 14, obrigatório.",
                      ravelbook.Livro9.j930.__doc__)
        self.assertIn("QTD_LIN: contagem, sem limite, obrigatório, None: a biblioteca a preenche.",
                      ravelbook.Livro9.i030.__doc__)


class TabelaContraDados(unittest.TestCase):
    def _dados(self):
        sys.path.insert(0, str(RAIZ / "leiautes"))
        self.addCleanup(sys.path.remove, str(RAIZ / "leiautes"))
        import leiaute
        return leiaute.carrega(9)

    def test_registros_campos_e_metodos(self) -> None:
        lei = self._dados()
        dados = [(r.codigo, [(c.nome, c.tipo, c.tamanho, c.decimais, bool(c.obrigatorio), c.fixo)
                             for c in r.campos]) for r in lei.registros if r.importado]
        tabela = [(r.codigo, [(c.nome, c.tipo, c.tamanho, c.decimais, c.obrigatorio, c.fixo)
                              for c in r.campos]) for r in ravelbook.REGISTROS9]
        self.assertEqual(tabela, dados)
        adicionais = set(lei.registro("I020").campo("REG_COD").valores)
        for r in ravelbook.REGISTROS9:
            with self.subTest(r.codigo):
                nomes = list(inspect.signature(getattr(ravelbook.Livro9, r.metodo)).parameters)[1:]
                self.assertEqual(nomes, [c.nome for c in r.campos if c.forma != "fixo"]
                                 + (["adicionais"] if r.codigo in adicionais else []))
        formas = {(r.codigo, c.nome): c.forma for r in ravelbook.REGISTROS9 for c in r.campos}
        self.assertEqual(sorted(k for k, f in formas.items() if f == "fixo"),
                         [("0000", "LECD"), ("I030", "DNRC_ABERT"), ("J800", "IND_FIM_RTF"),
                          ("J801", "IND_FIM_RTF"), ("J900", "DNRC_ENCER")])
        self.assertEqual(sorted(k for k, f in formas.items() if f == "contagem"),
                         [("0990", "QTD_LIN_0"), ("9900", "QTD_REG_BLC"), ("9990", "QTD_LIN_9"),
                          ("9999", "QTD_LIN"), ("I030", "QTD_LIN"), ("I990", "QTD_LIN_I"),
                          ("J900", "QTD_LIN"), ("J990", "QTD_LIN_J"), ("K990", "QTD_LIN_K")])
        self.assertEqual((formas["0150", "COD_PAIS"], formas["I050", "NIVEL"],
                          formas["I030", "NUM_ORD"], formas["I250", "COD_CTA"],
                          formas["I200", "DT_LCTO_EXT"], formas["K100", "PER_PART"]),
                         ("codigo", "numero", "numero", "texto", "data", "valor"))

    def test_arquivo_instalado_e_o_que_o_gerador_escreve(self) -> None:
        sys.path.insert(0, str(RAIZ / "python"))
        self.addCleanup(sys.path.remove, str(RAIZ / "python"))
        import gera_registros
        self.assertEqual(Path(_registros9.__file__).read_text(encoding="utf-8"), gera_registros.gera9(),
                         "ravelbook/_registros9.py está desatualizado: rode python3 python/gera_registros.py")


if __name__ == "__main__":
    unittest.main()
