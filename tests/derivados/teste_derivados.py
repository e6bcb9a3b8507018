#!/usr/bin/env python3
"""The generators of what the hosts know of layout 1 (scripts/gera_derivados.py), in a copy
of the files they read: the freshness check names each stale checked-in file and its first
differing line, and a fault in the data of verificar's facts is refused with its place."""
import contextlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COPIADOS = ["scripts/gera_derivados.py", "leiautes", "python/gera_registros.py",
            "python/ravelbook/_registros.py", "python/ravelbook/_registros9.py", "pascal",
            "fuzz/sementes.py", "fuzz/corpus"]

# name, file, text replaced, replacement, command, the messages expected
FALHAS = [
    ("Pascal unit edited by hand", "pascal/ravelbook.pas", "function RegistroI050(DT_ALT, COD_NAT,",
     "function RegistroI050(DT_ALT,", ["confere"],
     ["pascal/ravelbook.pas: stale, line 115: the tree has 'function RegistroI050(DT_ALT, IND_CTA"]),
    ("field added to the data only", "leiautes/1/campos.tsv",
     "I075\t2\tDESCR_HIST\ttexto\t255\tN\t\t\tDescrição do histórico padronizado:\n",
     "I075\t2\tDESCR_HIST\ttexto\t255\tN\t\t\tDescrição do histórico padronizado:\n"
     "I075\t3\tOBS\ttexto\t255\tN\t\t\tObservação:\n", ["confere"],
     ["python/ravelbook/_registros.py: stale, line ", "pascal/ravelbook.pas: stale, line 118: ",
      "fuzz/corpus/livro-completo: stale"]),
    ("seed left in the tree", "fuzz/corpus/livro-minimo", None, None, ["confere"],
     ["fuzz/corpus/livro-minimo: missing from the tree"]),
    ("unknown fact", "leiautes/1/verificar.tsv", "I150\t-\tno_maximo\t12",
     "I150\t-\tno_minimo\t12", ["cli", "saida.h"], ["verificar.tsv:", "unknown fact 'no_minimo'"]),
    ("child that is not the parent's", "leiautes/1/verificar.tsv", "I200\t-\tfilhos\tI250",
     "I200\t-\tfilhos\tI155", ["cli", "saida.h"], ["I155 is not a child of I200"]),
]


class Derivados(unittest.TestCase):
    def setUp(self):
        self.pasta = tempfile.mkdtemp()
        for f in COPIADOS:
            origem, destino = os.path.join(RAIZ, f), os.path.join(self.pasta, f)
            os.makedirs(os.path.dirname(destino), exist_ok=True)
            (shutil.copytree if os.path.isdir(origem) else shutil.copy)(origem, destino)

    def tearDown(self):
        shutil.rmtree(self.pasta)

    def roda(self, *args):
        p = subprocess.run([sys.executable, os.path.join(self.pasta, "scripts/gera_derivados.py"), *args],
                           capture_output=True, text=True, cwd=self.pasta,
                           env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        return p.returncode, p.stdout + p.stderr

    def test_the_tree_as_it_stands_is_fresh(self):
        rc, saida = self.roda("confere")
        self.assertEqual(rc, 0, saida)

    @contextlib.contextmanager
    def plantada(self, arquivo, antes, depois):
        """The file with `antes` replaced by `depois` (removed when `antes` is None) for the
        time of the block, then as it was."""
        caminho = os.path.join(self.pasta, arquivo)
        original = pathlib.Path(caminho).read_bytes()
        if antes is None:
            os.remove(caminho)
        else:
            self.assertIn(antes, original.decode("utf-8"))
            pathlib.Path(caminho).write_bytes(original.decode("utf-8").replace(antes, depois, 1).encode("utf-8"))
        try:
            yield
        finally:
            pathlib.Path(caminho).write_bytes(original)

    def test_each_fault_is_named(self):
        for nome, arquivo, antes, depois, comando, esperadas in FALHAS:
            with self.subTest(nome), self.plantada(arquivo, antes, depois):
                rc, saida = self.roda(*comando)
                self.assertEqual(rc, 1, saida)
                for e in esperadas:
                    self.assertIn(e, saida)

if __name__ == "__main__":
    unittest.main()
