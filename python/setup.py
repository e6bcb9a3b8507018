"""The install step carries the library: installed from the source tree
(`pip install ./python`), the package's build compiles libravelbook.so.1 with CMake in
build-python/ at the top of the tree and puts it in the package's folder, where
`import ravelbook` finds it without any environment variable. A libravelbook.so.1 already
in ravelbook/ is carried as it is instead. Installed from a copy of this folder alone, the
package carries no library and finds the installed one (`cmake --install`) through the
system's loader. Everything else is in pyproject.toml."""

from __future__ import annotations

import os
import shutil
import subprocess
from pathlib import Path

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

AQUI = Path(__file__).resolve().parent
RAIZ = AQUI.parent
BIBLIOTECA = "libravelbook.so.1"


class ComBiblioteca(build_py):
    def run(self) -> None:
        super().run()
        if (AQUI / "ravelbook" / BIBLIOTECA).exists():
            return  # package data: copied by build_py with the sources
        if not (RAIZ / "CMakeLists.txt").exists() or not (RAIZ / "include" / "ravelbook.h").exists():
            self.warn(f"{RAIZ} não é a árvore de fontes do Ravelbook: o pacote vai sem "
                      f"{BIBLIOTECA} e usará a biblioteca instalada no sistema")
            return
        obra = RAIZ / "build-python"
        subprocess.run(["cmake", "-S", str(RAIZ), "-B", str(obra), "-DCMAKE_BUILD_TYPE=Release"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", str(obra), "--target", "ravelbook",
                        "--parallel", str(os.cpu_count() or 1)], check=True,
                       stdout=subprocess.DEVNULL)
        destino = Path(self.build_lib) / "ravelbook" / BIBLIOTECA
        # The file itself, not the link: libravelbook.so.1 is the library's SONAME.
        shutil.copyfile(obra / BIBLIOTECA, destino)


class ComCodigoNativo(Distribution):
    """The wheel holds a Linux library, so it is tagged for this platform and not as pure
    Python."""

    def has_ext_modules(self) -> bool:
        return True


setup(cmdclass={"build_py": ComBiblioteca}, distclass=ComCodigoNativo)
