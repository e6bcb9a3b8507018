"""Where the package finds the library: the environment variable (and then only there),
the package's own folder, the installed libravelbook.so.1; a clear ImportError otherwise.
Each case imports the package in a new interpreter."""

from __future__ import annotations

import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import ravelbook
from ravelbook import _biblioteca

BIBLIOTECA = Path(_biblioteca.lib._name).resolve()


def _zlib() -> Path:
    """The file of zlib, which stands for a library that is not Ravelbook: where the loader
    mapped it."""
    ctypes.CDLL("libz.so.1")
    with open("/proc/self/maps") as mapas:
        return next(Path(linha.split()[-1]) for linha in mapas if "/libz.so" in linha)


PACOTE = Path(ravelbook.__file__).resolve().parent


class Carga(unittest.TestCase):
    def setUp(self) -> None:
        self.tmp = Path(tempfile.mkdtemp(prefix="ravelbook-carga-"))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        # A copy of the installed package, with no library beside it.
        shutil.copytree(PACOTE, self.tmp / "pacote" / "ravelbook",
                        ignore=shutil.ignore_patterns("__pycache__", "libravelbook.so*"))

    def importa(self, **ambiente: str) -> subprocess.CompletedProcess:
        env = {k: v for k, v in os.environ.items()
               if k not in ("RAVELBOOK_BIBLIOTECA", "LD_LIBRARY_PATH")}
        env.update(ambiente, PYTHONPATH=str(self.tmp / "pacote"))
        return subprocess.run(
            [sys.executable, "-c", "import ravelbook, ravelbook._biblioteca as b; "
             "print(b.lib._name, ravelbook.versao())"],
            env=env, capture_output=True, text=True, cwd=self.tmp)

    def test_pela_variavel(self) -> None:
        r = self.importa(RAVELBOOK_BIBLIOTECA=str(BIBLIOTECA))
        self.assertEqual(r.stdout, f"{BIBLIOTECA} 107\n", r.stderr)

    def test_a_variavel_e_o_unico_lugar_quando_definida(self) -> None:
        shutil.copy(BIBLIOTECA, self.tmp / "pacote" / "ravelbook" / "libravelbook.so.1")
        faltando = self.tmp / "não" / "libravelbook.so"
        r = self.importa(RAVELBOOK_BIBLIOTECA=str(faltando))
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("ravelbook.erros.BibliotecaNaoEncontrada: não foi possível carregar a "
                      "biblioteca Ravelbook, a que a variável RAVELBOOK_BIBLIOTECA nomeia:\n"
                      f"  {faltando}: ", r.stderr)

    def test_na_pasta_do_pacote(self) -> None:
        local = self.tmp / "pacote" / "ravelbook" / "libravelbook.so.1"
        shutil.copy(BIBLIOTECA, local)
        r = self.importa()
        self.assertEqual(r.stdout, f"{local} 107\n", r.stderr)

    def test_instalada_pelo_nome_versionado(self) -> None:
        (self.tmp / "lib").mkdir()
        shutil.copy(BIBLIOTECA, self.tmp / "lib" / "libravelbook.so.1")
        r = self.importa(LD_LIBRARY_PATH=str(self.tmp / "lib"))
        self.assertEqual(r.stdout, "libravelbook.so.1 107\n", r.stderr)

    def test_nenhuma(self) -> None:
        # Every place tried, with why it failed: the package's files that are not there, a
        # file that is some other library, the system's loader.
        pasta = self.tmp / "pacote" / "ravelbook"
        shutil.copy(_zlib(), pasta / "libravelbook.so")
        r = self.importa(LD_LIBRARY_PATH=str(self.tmp))
        self.assertIn(
            "ravelbook.erros.BibliotecaNaoEncontrada: não foi possível carregar a biblioteca "
            "Ravelbook, procurada em:\n"
            f"  {pasta / 'libravelbook.so.1'}: o arquivo não existe\n"
            f"  {pasta / 'libravelbook.so'}: não é uma biblioteca Ravelbook (não tem a função "
            "Inicia_SPED)\n"
            "  libravelbook.so.1, pelo carregador do sistema (LD_LIBRARY_PATH, /etc/ld.so.cache, "
            "/lib, /usr/lib): libravelbook.so.1: cannot open shared object file: No such file or "
            "directory\n"
            "defina RAVELBOOK_BIBLIOTECA com o caminho da biblioteca, ou instale o pacote a partir "
            "da árvore de fontes (pip install ./python), que compila a biblioteca e a põe na pasta "
            "do pacote\n", r.stderr)
        self.assertTrue(issubclass(ravelbook.BibliotecaNaoEncontrada, ImportError))

    def test_outra_biblioteca(self) -> None:
        r = self.importa(RAVELBOOK_BIBLIOTECA="libz.so.1")
        self.assertIn("não é uma biblioteca Ravelbook", r.stderr)


if __name__ == "__main__":
    unittest.main()
