#!/usr/bin/env python3
"""Prints (or writes to SAIDA) the one code block of a language in a section of README.md,
so that a test runs the README's example as written.

    exemplo_readme.py SECAO LINGUAGEM [SAIDA]     e.g. "Layout 9" pascal livro9.pas

Exit 1, naming what is missing, when the section or its one block of that language is not
there."""
import pathlib
import re
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent.parent


def bloco(secao: str, linguagem: str) -> str:
    readme = (RAIZ / "README.md").read_text(encoding="utf-8")
    partes = readme.split(f"\n## {secao}\n", 1)
    if len(partes) != 2:
        raise LookupError(f'README.md: no section "## {secao}"')
    texto = partes[1].split("\n## ", 1)[0]
    blocos = re.findall(rf"^```{re.escape(linguagem)}\n(.*?)^```$", texto, re.S | re.M)
    if len(blocos) != 1:
        raise LookupError(f'README.md, "## {secao}": {len(blocos)} blocks of {linguagem}, one expected')
    return blocos[0]


def main(argv: list[str]) -> int:
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        texto = bloco(argv[0], argv[1])
    except LookupError as e:
        print(e, file=sys.stderr)
        return 1
    if len(argv) == 3:
        pathlib.Path(argv[2]).write_text(texto, encoding="utf-8")
    else:
        sys.stdout.write(texto)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
