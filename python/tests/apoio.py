"""What the package's tests share: the repository's paths, fresh output folders, the
example company's reference files, and readers of SPED.txt and erro.txt."""

from __future__ import annotations

import os
import shutil
import tempfile
import unittest
from pathlib import Path

import ravelbook

RAIZ = Path(__file__).resolve().parents[2]
ENTRADA = RAIZ / "exemplos" / "entrada"
ROTEIRO = RAIZ / "exemplos" / "roteiro.txt"


def programa() -> Path:
    """The command-line program of the build whose library the tests load."""
    if os.environ.get("RAVELBOOK_PROGRAMA"):
        return Path(os.environ["RAVELBOOK_PROGRAMA"])
    return Path(os.environ.get("RAVELBOOK_BIBLIOTECA", "build/libravelbook.so")).resolve().parent / "ravelbook"


class ComPasta(unittest.TestCase):
    """Each test gets an empty output folder, removed afterwards."""

    def setUp(self) -> None:
        self.pasta = Path(tempfile.mkdtemp(prefix="ravelbook-py-"))
        self.addCleanup(shutil.rmtree, self.pasta, ignore_errors=True)

    def livro(self, **opcoes) -> ravelbook.Livro:
        return ravelbook.Livro(self.pasta, ENTRADA, **opcoes)

    def sped(self) -> list[bytes]:
        caminho = self.pasta / "SPED.txt"
        return caminho.read_bytes().split(b"\r\n")[:-1] if caminho.exists() else []

    def erro(self) -> bytes:
        caminho = self.pasta / "erro.txt"
        return caminho.read_bytes() if caminho.exists() else b""

    def linhas_do_bloco(self, titulo: str) -> list[str]:
        """Every line erro.txt lists under `titulo` ("\\tErro(s) do Registro:"), in order,
        without its tab and two blanks."""
        saida, dentro = [], False
        for linha in self.erro().decode("cp1252").split("\r\n"):
            if linha.startswith("\t  ") and dentro:
                saida.append(linha[3:])
            else:
                dentro = linha == titulo
        return saida


def cabecalho(livro: ravelbook.Livro) -> None:
    """Block 0 of a small bakery and the opening of block I."""
    import datetime
    livro.r0000(datetime.date(2008, 12, 1), datetime.date(2008, 12, 31), "Padaria Ravel Ltda",
                "23456789000195", "SP", None, "3550308")
    livro.r0001("0")
    livro.r0990()
    livro.i001("0")
