"""The validators, date helpers and cleaners answer as the C exports do, on plain values;
and the counted strings the library hands back are all released."""

from __future__ import annotations

import ctypes
import datetime
import unittest

import ravelbook
from ravelbook import _biblioteca

from apoio import ComPasta

C = _biblioteca.lib


def _c(export: str, *args: bytes):
    f = getattr(C, export)
    f.restype = ctypes.c_bool
    f.argtypes = (ctypes.c_char_p,) * len(args)
    return f(*args)


# (function, export, plain value, what the export receives, expected answer)
CASOS = [
    (ravelbook.cnpj_valido, "vCNPJ", "23.456.789/0001-95", "23.456.789/0001-95", True),
    (ravelbook.cnpj_valido, "vCNPJ", "23456789000196", "23456789000196", False),
    (ravelbook.cnpj_valido, "vCNPJ", "00000000000000", "00000000000000", True),
    (ravelbook.cnpj_valido, "vCNPJ", "", "", False),
    (ravelbook.cpf_valido, "vCPF", "234.567.891-73", "234.567.891-73", True),
    (ravelbook.cpf_valido, "vCPF", "11111111111", "11111111111", True),
    (ravelbook.cpf_valido, "vCPF", "2345678917,3", "2345678917,3", False),
    (ravelbook.uf_valida, "vUF", "sp", "sp", True),
    (ravelbook.uf_valida, "vUF", "EX", "EX", True),
    (ravelbook.uf_valida, "vUF", "S P", "S P", False),
    (ravelbook.ind_mov_valido, "vIND_MOV", "1", "1|", True),
    (ravelbook.ind_mov_valido, "vIND_MOV", "2", "2|", False),
    (ravelbook.ind_dec_valido, "vIND_DEC", "0", "0|", True),
    (ravelbook.ind_dec_valido, "vIND_DEC", " 1", " 1|", False),
    (ravelbook.ind_sit_esp_valido, "vIND_SIT_ESP", "4", "4|", True),
    (ravelbook.ind_sit_esp_valido, "vIND_SIT_ESP", "", "|", False),
    (ravelbook.cod_ent_ref_valido, "vCOD_ENT_REF", "SP", "SP|", True),
    (ravelbook.cod_ent_ref_valido, "vCOD_ENT_REF", "sp", "sp|", False),
    (ravelbook.ind_esc_valido, "vIND_ESC", "G", "G|", True),
    (ravelbook.ind_esc_valido, "vIND_ESC", "X", "X|", False),
    (ravelbook.cod_nat_valido, "vCOD_NAT", "09", "09|", True),
    (ravelbook.cod_nat_valido, "vCOD_NAT", "06", "06|", False),
    (ravelbook.tipo_esc_valido, "vTIPO_ESC", "1", "1|", True),
    (ravelbook.ind_dad_valido, "vIND_DAD", "2", "2|", False),
    (ravelbook.data_sped_valida, "IsSPEDDate", "29022008", "29022008", True),
    (ravelbook.data_sped_valida, "IsSPEDDate", "29022009", "29022009", False),
    (ravelbook.data_sped_valida, "IsSPEDDate", "", "", False),
]


class Validadores(unittest.TestCase):
    def test_como_as_exportacoes(self) -> None:
        for funcao, export, valor, formatado, esperado in CASOS:
            with self.subTest(funcao=funcao.__name__, valor=valor):
                self.assertIs(funcao(valor), esperado)
                self.assertEqual(_c(export, formatado.encode("cp1252")), esperado)

    def test_inscricao_estadual_aceita_tudo(self) -> None:
        self.assertIs(ravelbook.inscricao_estadual_valida("", "XX"), True)

    def test_so_texto(self) -> None:
        for chamada in (lambda: ravelbook.cnpj_valido(23456789000195),
                        lambda: ravelbook.uf_valida(None), lambda: ravelbook.limpa_num(1.5)):
            with self.subTest(), self.assertRaises(ravelbook.TipoRecusado):
                chamada()
        with self.assertRaises(ravelbook.ValorRecusado):
            ravelbook.limpa_alfa("→")

    def test_datas(self) -> None:
        casos = [("31122008", datetime.date(2008, 12, 31)), ("01011900", datetime.date(1900, 1, 1)),
                 ("31042008", None), ("ab", None), ("", None)]
        for texto, esperado in casos:
            with self.subTest(texto=texto):
                self.assertEqual(ravelbook.data_sped(texto), esperado)
        casos = [("31/12/2008", "31122008"), ("1/2/2008", "01022008"), ("31122008", ""),
                 ("32/12/2008", ""), ("abc", ""), ("", ""), ("   ", "   ")]
        for texto, esperado in casos:
            with self.subTest(texto=texto):
                self.assertEqual(ravelbook.para_data_sped(texto), esperado)

    def test_limpeza(self) -> None:
        casos = [(ravelbook.limpa_alfa, "a|b!c", "abc"), (ravelbook.limpa_alfa, "  a b ", "  a b "),
                 (ravelbook.limpa_alfa, "Ação\r\n\t", "Ação"), (ravelbook.limpa_alfa, "|!", ""),
                 (ravelbook.limpa_num, "1.234,56", "1234,56"), (ravelbook.limpa_num, "-15", "15"),
                 (ravelbook.limpa_num, "12.345.678/9012-34", "12345678901234"),
                 (ravelbook.limpa_num, "", ""), (ravelbook.limpa_alfa, "x" * 300, "x" * 300)]
        for funcao, texto, esperado in casos:
            with self.subTest(funcao=funcao.__name__, texto=texto[:20]):
                self.assertEqual(funcao(texto), esperado)

    def test_versao(self) -> None:
        self.assertEqual(ravelbook.versao(), 107)


class TextosLiberados(ComPasta):
    def test_cada_texto_devolvido_e_liberado_uma_vez(self) -> None:
        recebidos, liberados = [], []
        original = _biblioteca.libera

        def conta(p: int) -> None:
            # A string handed to the host holds exactly one reference.
            self.assertEqual(ctypes.c_int32.from_address(p - 8).value, 1)
            liberados.append(p)
            original(p)

        _biblioteca.libera = conta
        self.addCleanup(setattr, _biblioteca, "libera", original)
        for texto in ("a|b", "", "x" * 1000):
            recebidos.append(ravelbook.limpa_alfa(texto))
            recebidos.append(ravelbook.limpa_num(texto + "12"))
        for texto in ("31/12/2008", "abc", "", "  "):
            ravelbook.para_data_sped(texto)
        # Empty results are null pointers; the unchanged blank text is the host's own.
        self.assertEqual(len(liberados), 6)

    def test_memoria_nao_cresce_em_execucoes_repetidas(self) -> None:
        libc = ctypes.CDLL(None)
        if not hasattr(libc, "mallinfo2"):
            self.skipTest("sem mallinfo2")

        class Mallinfo2(ctypes.Structure):
            _fields_ = [(n, ctypes.c_size_t) for n in (
                "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks",
                "uordblks", "fordblks", "keepcost")]

        libc.mallinfo2.restype = Mallinfo2

        def uso() -> int:
            m = libc.mallinfo2()
            return m.uordblks + m.hblkhd

        def rodada() -> None:
            texto = "Histórico " * 100
            for _ in range(200):
                ravelbook.limpa_alfa(texto)
                ravelbook.limpa_num(texto + "1,00")
                ravelbook.para_data_sped("31/12/2008")
            with self.livro(coleta_rejeicoes=True) as livro:
                livro.r0001("0")
                livro.r0001("9")
                livro.r9999()

        rodada()
        antes = uso()
        for _ in range(10):
            rodada()
        # 10 rounds of 600 strings of about a kilobyte: a leak would be megabytes.
        self.assertLess(uso() - antes, 256 * 1024)


if __name__ == "__main__":
    unittest.main()
