"""The package's record table against the layout data it is generated from, and against
the generator; the package's version against the product's."""

from __future__ import annotations

import importlib.metadata
import importlib.util
import inspect
import sys
import unittest
from pathlib import Path

import ravelbook
from ravelbook import _registros

from apoio import RAIZ


def _modulo(caminho: Path):
    spec = importlib.util.spec_from_file_location(caminho.stem, caminho)
    m = importlib.util.module_from_spec(spec)
    sys.modules[caminho.stem] = m
    spec.loader.exec_module(m)
    return m


class TabelaContraDados(unittest.TestCase):
    def test_mesmos_registros_parametros_e_ordem(self) -> None:
        derivados = _modulo(RAIZ / "scripts" / "gera_derivados.py")
        dados = [("Registro" + r.codigo, [c.nome for c in derivados.parametros(r)])
                 for r in derivados.carrega().registros]
        tabela = [(r.exportacao, [c.nome for c in r.campos]) for r in ravelbook.REGISTROS]
        self.assertEqual(tabela, dados)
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


class PrototiposContraDados(unittest.TestCase):
    def test_cada_exportacao_que_nao_e_registro_com_o_tipo_e_os_parametros_dela(self) -> None:
        # The exports other than the record functions, as the layout data lists them
        # (leiautes/exportacoes.tsv); the COM entry points are the DLL's only.
        import ctypes
        from ravelbook import _biblioteca
        leiaute = _modulo(RAIZ / "leiautes" / "leiaute.py")
        declaradas = {e.nome: (e.resultado.replace(" ", ""), len(e.parametros))
                      for e in leiaute.exportacoes() if e.registro is None and e.alvo == "todos"}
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
        # Stale labels or kinds after a change of the layout data.
        gerador = _modulo(RAIZ / "python" / "gera_registros.py")
        instalado = Path(_registros.__file__).read_text(encoding="utf-8")
        self.assertEqual(instalado, gerador.gera(),
                         "ravelbook/_registros.py está desatualizado: rode python3 python/gera_registros.py")

    def test_versao_do_pacote_e_a_do_produto(self) -> None:
        versao = (RAIZ / "leiautes" / "versao").read_text(encoding="ascii").strip()
        self.assertEqual(_registros.VERSAO, versao)
        try:
            instalada = importlib.metadata.version("ravelbook")
        except importlib.metadata.PackageNotFoundError:
            self.skipTest("the package is not installed")
        self.assertEqual(instalada, versao)


if __name__ == "__main__":
    unittest.main()
