"""The README's Python examples run as written and write a whole book, of layout 1 and of
layout 9."""

from __future__ import annotations

import contextlib
import io
import os
import re
import unittest

from apoio import ENTRADA, RAIZ, ComPasta


def exemplo(subsecao: str = "") -> str:
    readme = (RAIZ / "README.md").read_text(encoding="utf-8")
    secao = readme.split("\n## Python\n", 1)[1].split("\n## ", 1)[0]
    if subsecao:
        secao = secao.split(f"\n### {subsecao}\n", 1)[1].split("\n### ", 1)[0]
    return re.search(r"```python\n(.*?)```", secao, re.S).group(1)


class ExemploDoReadme(ComPasta):
    def roda(self, subsecao: str = "") -> str:
        """Runs the example in the test's folder, beside the example's reference files;
        gives what it printed."""
        (self.pasta / "exemplos" / "leiaute9").mkdir(parents=True)
        (self.pasta / "exemplos" / "entrada").symlink_to(ENTRADA)
        (self.pasta / "exemplos" / "leiaute9" / "entrada").symlink_to(
            RAIZ / "exemplos" / "leiaute9" / "entrada")
        antes = os.getcwd()
        os.chdir(self.pasta)
        self.addCleanup(os.chdir, antes)
        saida = io.StringIO()
        with contextlib.redirect_stdout(saida):
            exec(compile(exemplo(subsecao), "README.md", "exec"), {"__name__": "__main__"})
        return saida.getvalue()

    def livro_escrito(self, pasta: str, inicio: bytes) -> list[bytes]:
        """The lines of the book the example wrote, which closes with its line count; the
        terms' QTD_LIN, left empty, hold the same count."""
        linhas = (self.pasta / pasta / "SPED.txt").read_bytes().split(b"\r\n")[:-1]
        self.assertTrue(linhas[0].startswith(inicio))
        self.assertEqual(linhas[-1], b"|9999|%d|" % len(linhas))
        termos = [l.split(b"|") for l in linhas if l[:6] in (b"|I030|", b"|J900|")]
        self.assertEqual([t[5] if t[1] == b"I030" else t[6] for t in termos],
                         [b"%d" % len(linhas)] * 2)
        return linhas

    def test_escreve_um_livro_inteiro(self) -> None:
        saida = self.roda()
        self.livro_escrito("saida", b"|0000|LECD|")
        self.assertTrue(saida.endswith("True 01022008\n"))

    def test_escreve_um_livro_do_leiaute_9(self) -> None:
        saida = self.roda("Layout 9 from Python").splitlines()
        linhas = self.livro_escrito("saida9", b"|0000|LECD|01012026|31122026|")
        self.assertIn(b"|I155|1.01||0,00|D|5000,00|0,00|5000,00|D|", linhas)
        self.assertIn(b"|9900|9900|", b"\n".join(linhas))
        self.assertEqual(saida[0], "('CTA',)")
        self.assertIn("COD_CTA", saida[1])
        self.assertEqual(len(saida), 3)
        self.assertIn("I200: registro obrigatório ausente", saida[2])


if __name__ == "__main__":
    unittest.main()
