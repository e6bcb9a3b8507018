"""Python values in the fields of a record: amounts, dates, None, int, strict
Windows-1252, and the values refused before the library is called."""

from __future__ import annotations

import datetime
import decimal
import unittest

import ravelbook

from apoio import ComPasta, cabecalho

D = decimal.Decimal


class Valores(ComPasta):
    def setUp(self) -> None:
        super().setUp()
        self._livro = self.enterContext(self.livro())
        cabecalho(self._livro)
        self._livro.i010("G", "1.00")
        self._livro.i200("1", datetime.date(2008, 12, 1), 0, "N")

    def vl_dc(self, valor) -> bytes:
        self._livro.i250("1.01", None, valor, "D", None, None, "Venda", None)
        return self.sped()[-1]

    def test_quantias_com_virgula_e_duas_casas(self) -> None:
        casos = [(D("1234.5"), b"1234,50"), (D("0.10"), b"0,10"), (D("150"), b"150,00"),
                 (D("1E+3"), b"1000,00"), (D("1.500"), b"1,50"), (D("0"), b"0,00"),
                 (D("-0.00"), b"0,00"), (150, b"150,00"), (0, b"0,00"),
                 (D("12345678901234567890123456789.99"), b"12345678901234567890123456789,99"),
                 (D("0E-999999999"), b"0,00"), (D("1.2000000000000000000000000000000000"), b"1,20"),
                 (D(10) ** 251, b"1" + b"0" * 251 + b",00"),
                 ("1.234,56", b"1234,56")]
        for valor, esperado in casos:
            with self.subTest(valor=valor):
                self.assertEqual(self.vl_dc(valor), b"|I250|1.01||" + esperado + b"|D|||Venda||")

    def test_quantias_recusadas(self) -> None:
        casos = [(D("1.005"), ravelbook.ValorRecusado, "mais de duas casas decimais"),
                 (D("0.001"), ravelbook.ValorRecusado, "mais de duas casas decimais"),
                 (D("-1"), ravelbook.ValorRecusado, "negativo"),
                 (-150, ravelbook.ValorRecusado, "negativo"),
                 (D("NaN"), ravelbook.ValorRecusado, "não é um valor"),
                 (D("1E-999999999"), ravelbook.ValorRecusado, "mais de duas casas decimais"),
                 (D("1E+999999999"), ravelbook.ValorRecusado, "mais algarismos do que os 255"),
                 (D(10) ** 252, ravelbook.ValorRecusado, "mais algarismos do que os 255"),
                 (10 ** 5000, ravelbook.ValorRecusado, "mais algarismos do que os 255"),
                 (-10 ** 5000, ravelbook.ValorRecusado, "mais algarismos do que os 255"),
                 (D("Infinity"), ravelbook.ValorRecusado, "não é um valor"),
                 (1.5, ravelbook.TipoRecusado, "float recusado"),
                 (True, ravelbook.TipoRecusado, "bool recusado")]
        antes = self.sped()
        for valor, erro, trecho in casos:
            with self.subTest(valor=valor), self.assertRaises(erro) as c:
                self.vl_dc(valor)
            self.assertIn("RegistroI250, campo VL_DC", str(c.exception))
            self.assertIn(trecho, str(c.exception))
            self.assertIsInstance(c.exception, ravelbook.ErroRavelbook)
        self.assertEqual(self.sped(), antes, "nada chega ao livro")
        self.assertNotIn(b"I250", self.erro(), "nem a erro.txt")

    def test_quantia_vazia_recusada_pela_biblioteca(self) -> None:
        # Every amount field is required: None reaches the library as the empty text, which
        # it refuses as a value with no digit.
        with self.assertRaises(ravelbook.RegistroRejeitado) as c:
            self.vl_dc(None)
        self.assertEqual(c.exception.erros, ("-V   Valor inválido: ",))

    def test_float_recusado_em_qualquer_campo(self) -> None:
        for chamada in (lambda: self._livro.i200(1.0, "01/12/2008", "1,00", "N"),
                        lambda: self._livro.i200("2", "01/12/2008", 1.0, "N")):
            with self.subTest(), self.assertRaises(ravelbook.TipoRecusado) as c:
                chamada()
            self.assertIn("ponto flutuante", str(c.exception))

    def test_datas(self) -> None:
        l = self._livro
        l.i100(datetime.date(2008, 2, 1), "1", "Loja")
        l.i100(datetime.datetime(2008, 12, 31, 23, 59), "2", "Loja")
        l.i100("1/2/2008", "3", "Loja")
        l.i100(datetime.date(200, 1, 5), "4", "Loja")
        self.assertEqual(self.sped()[-4:], [b"|I100|01022008|1|Loja|", b"|I100|31122008|2|Loja|",
                                            b"|I100|01022008|3|Loja|", b"|I100|05010200|4|Loja|"])
        for valor, campo in ((31122008, "DT_ALT"), (D("1"), "DT_ALT")):
            with self.subTest(valor=valor), self.assertRaises(ravelbook.TipoRecusado):
                l.i100(valor, "5", "Loja")
        with self.assertRaises(ravelbook.TipoRecusado) as c:
            l.i100(None, "5", datetime.date(2008, 1, 1))
        self.assertIn("campo CCUS", str(c.exception))

    def test_none_e_int(self) -> None:
        l = self._livro
        l.i050(datetime.date(2008, 12, 1), "01", "S", 1, 1, None, "ATIVO")
        self.assertEqual(self.sped()[-1], b"|I050|01122008|01|S|1|1||ATIVO|")
        with self.assertRaises(ravelbook.ValorRecusado):
            l.i050(datetime.date(2008, 12, 1), "01", "S", -1, "1", None, "ATIVO")
        with self.assertRaises(ravelbook.TipoRecusado):
            l.i050(datetime.date(2008, 12, 1), "01", "S", D("1"), "1", None, "ATIVO")
        with self.assertRaises(ravelbook.TipoRecusado):
            l.i050(datetime.date(2008, 12, 1), "01", "S", [1], "1", None, "ATIVO")
        for grande in (10 ** 255, -10 ** 5000):
            with self.subTest(grande=grande < 0), self.assertRaises(ravelbook.ValorRecusado):
                l.i050(datetime.date(2008, 12, 1), "01", "S", grande, "1", None, "ATIVO")

    def test_windows_1252_estrito(self) -> None:
        l = self._livro
        l.i075("001", "Integralização de capital — € 1,00 “cotas”")
        self.assertEqual(self.sped()[-1],
                         "|I075|001|Integralização de capital — € 1,00 “cotas”|".encode("cp1252"))
        for texto, trecho in (("Seta → fora", "'→' (U+2192)"), ("Ω", "U+03A9"),
                              ("\x81", "U+0081"), ("a\0b", "NUL")):
            with self.subTest(texto=texto), self.assertRaises(ravelbook.ValorRecusado) as c:
                l.i075("002", texto)
            self.assertIn("RegistroI075, campo DESCR_HIST", str(c.exception))
            self.assertIn(trecho, str(c.exception))
            self.assertIsInstance(c.exception, ValueError)
        self.assertEqual(self.sped()[-1][:10], b"|I075|001|")


if __name__ == "__main__":
    unittest.main()
