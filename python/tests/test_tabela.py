"""The package's record table against include/ravelbook.h and against the generator that
writes it from the header and the record descriptions."""

from __future__ import annotations

import importlib.util
import inspect
import re
import unittest
from pathlib import Path

import ravelbook
from ravelbook import _registros

from apoio import RAIZ


def _exportacoes_do_cabecalho() -> list[tuple[str, list[str]]]:
    texto = (RAIZ / "include" / "ravelbook.h").read_text(encoding="utf-8")
    saida = []
    for nome, parametros in re.findall(
            r"int32_t\s+RAVELBOOK_CALL\s+(Registro[0-9A-Z]{4})\s*\(([^)]*)\)", texto):
        nomes = [] if parametros.strip() == "void" else [
            re.search(r"(\w+)\s*$", p).group(1) for p in parametros.split(",")]
        saida.append((nome, nomes))
    return saida


class TabelaContraCabecalho(unittest.TestCase):
    def test_mesmos_registros_parametros_e_ordem(self) -> None:
        cabecalho = _exportacoes_do_cabecalho()
        tabela = [(r.exportacao, [c.nome for c in r.campos]) for r in ravelbook.REGISTROS]
        self.assertEqual(len(cabecalho), 44)
        self.assertEqual(tabela, cabecalho)
        for r in ravelbook.REGISTROS:
            self.assertEqual(r.exportacao, "Registro" + r.codigo)

    def test_cada_metodo_leva_os_parametros_do_registro(self) -> None:
        for r in ravelbook.REGISTROS:
            with self.subTest(r.codigo):
                metodo = getattr(ravelbook.Livro, r.metodo)
                nomes = list(inspect.signature(metodo).parameters)[1:]
                self.assertEqual(nomes, [c.nome for c in r.campos])
                self.assertIn(f"Registro {r.codigo}", metodo.__doc__)

    def test_nomes_dos_metodos(self) -> None:
        nomes = {r.codigo: r.metodo for r in ravelbook.REGISTROS}
        self.assertEqual((nomes["0000"], nomes["I250"], nomes["J930"], nomes["9999"]),
                         ("r0000", "i250", "j930", "r9999"))

    def test_campos_de_valor_e_de_data(self) -> None:
        tipos = {(r.codigo, c.nome): c.tipo for r in ravelbook.REGISTROS for c in r.campos}
        valores = sorted(k for k, t in tipos.items() if t == "valor")
        self.assertEqual(valores, sorted([
            ("I155", "VL_SLD_INI"), ("I155", "VL_DEB"), ("I155", "VL_CRED"), ("I155", "VL_SLD_FIN"),
            ("I200", "VL_LCTO"), ("I250", "VL_DC"), ("I310", "VAL_DEBD"), ("I310", "VAL_CREDD"),
            ("I355", "VL_CTA"), ("J100", "VL_CTA_AGL"), ("J150", "VL_CTA_AGL")]))
        datas = {k for k, t in tipos.items() if t == "data"}
        self.assertEqual(datas, {k for k in tipos if k[1].startswith("DT_")})
        self.assertEqual(sorted(r.codigo for r in ravelbook.REGISTROS if not r.campos),
                         ["0990", "9900", "9990", "9999", "I990", "J990"])


class PrototiposContraCabecalho(unittest.TestCase):
    def test_cada_funcao_do_cabecalho_com_o_tipo_e_os_parametros_dela(self) -> None:
        import ctypes
        from ravelbook import _biblioteca
        texto = (RAIZ / "include" / "ravelbook.h").read_text(encoding="utf-8")
        declaradas = {}
        for tipo, nome, parametros in re.findall(
                r"RAVELBOOK_API\s+([\w\s*]+?)\s*RAVELBOOK_CALL\s+(\w+)\s*\(([^)]*)\)", texto):
            # The record exports are Registro and a code; RegistroLinha is one of the others.
            if not re.fullmatch(r"Registro[0-9A-Z]{4}", nome):
                aridade = 0 if parametros.strip() == "void" else parametros.count(",") + 1
                declaradas[nome] = (tipo.replace(" ", ""), aridade)
        tipos = {"int32_t": ctypes.c_int32, "bool": ctypes.c_bool, "void": None,
                 "double": ctypes.c_double, "constchar*": ctypes.c_char_p}
        prototipos = _biblioteca._PROTOTIPOS
        self.assertEqual(sorted(prototipos), sorted(declaradas))
        for nome, (restype, argtypes) in prototipos.items():
            with self.subTest(nome):
                self.assertEqual((restype, len(argtypes)),
                                 (tipos[declaradas[nome][0]], declaradas[nome][1]))


class TabelaGerada(unittest.TestCase):
    def test_arquivo_instalado_e_o_que_o_gerador_escreve(self) -> None:
        # Stale labels, contracts or kinds after a change in the header or a description.
        spec = importlib.util.spec_from_file_location("gera_registros", RAIZ / "python" / "gera_registros.py")
        gerador = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(gerador)
        instalado = Path(_registros.__file__).read_text(encoding="utf-8")
        self.assertEqual(instalado, gerador.gera(),
                         "ravelbook/_registros.py está desatualizado: rode python3 python/gera_registros.py")


if __name__ == "__main__":
    unittest.main()
