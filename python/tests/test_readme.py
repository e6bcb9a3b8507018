"""The README's Python example runs as written and writes a whole book."""

from __future__ import annotations

import contextlib
import io
import os
import re
import unittest

from apoio import ENTRADA, RAIZ, ComPasta


def exemplo() -> str:
    readme = (RAIZ / "README.md").read_text(encoding="utf-8")
    secao = readme.split("\n## Python\n", 1)[1].split("\n## ", 1)[0]
    return re.search(r"```python\n(.*?)```", secao, re.S).group(1)


class ExemploDoReadme(ComPasta):
    def test_escreve_um_livro_inteiro(self) -> None:
        (self.pasta / "exemplos").mkdir()
        (self.pasta / "exemplos" / "entrada").symlink_to(ENTRADA)
        antes = os.getcwd()
        os.chdir(self.pasta)
        self.addCleanup(os.chdir, antes)
        saida = io.StringIO()
        with contextlib.redirect_stdout(saida):
            exec(compile(exemplo(), "README.md", "exec"), {"__name__": "__main__"})
        linhas = (self.pasta / "saida" / "SPED.txt").read_bytes().split(b"\r\n")[:-1]
        self.assertEqual(linhas[0][:11], b"|0000|LECD|")
        self.assertEqual(linhas[-1], b"|9999|%d|" % len(linhas))
        # The terms' QTD_LIN, left empty, hold the same count.
        termos = [l.split(b"|") for l in linhas if l[:6] in (b"|I030|", b"|J900|")]
        self.assertEqual([t[5] if t[1] == b"I030" else t[6] for t in termos],
                         [b"%d" % len(linhas)] * 2)
        self.assertTrue(saida.getvalue().endswith("True 01022008\n"))


if __name__ == "__main__":
    unittest.main()
