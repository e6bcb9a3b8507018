#!/usr/bin/env python3
"""Writes the reference files that ship with the library (referencia/) from the public code
tables in `;`-separated UTF-8 CSV:

    scripts/referencias.py DIR_DOS_CSV

DIR_DOS_CSV holds municipios.csv (codigo;nome;uf: the IBGE municipality list) and
paises.csv (codigo;nome;nota: the Central Bank country codes, withdrawn ones included).
Each reference file is Windows-1252 with CR LF line ends: a heading line, then one line per
code, the code, a blank and the name. cfop.res and ncm.res hold their heading only: the
book never looks codes up in them, but a run needs them in place."""
import csv
import os
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DESTINO = os.path.join(RAIZ, "referencia")


def le(caminho, colunas):
    with open(caminho, encoding="utf-8", newline="") as f:
        linhas = list(csv.reader(f, delimiter=";"))
    if linhas[0] != colunas:
        sys.exit(f"{caminho}: cabeçalho {linhas[0]}, esperado {colunas}")
    return linhas[1:]


def escreve(nome, cabecalho, linhas):
    texto = "".join(l + "\r\n" for l in [cabecalho] + linhas)
    with open(os.path.join(DESTINO, nome), "wb") as f:
        f.write(texto.encode("cp1252"))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    origem = sys.argv[1]
    municipios = le(os.path.join(origem, "municipios.csv"), ["codigo", "nome", "uf"])
    paises = le(os.path.join(origem, "paises.csv"), ["codigo", "nome", "nota"])
    for codigo, nome, uf in municipios:
        if len(codigo) != 7 or not codigo.isdigit() or len(uf) != 2:
            sys.exit(f"municipios.csv: linha estranha {codigo};{nome};{uf}")
    for codigo, nome, _ in paises:
        if len(codigo) != 4 or not codigo.isdigit():
            sys.exit(f"paises.csv: linha estranha {codigo};{nome}")
    os.makedirs(DESTINO, exist_ok=True)
    escreve("municipio.res", "CODIGO  MUNICIPIO", [f"{c} {n}" for c, n, _ in municipios])
    escreve("pais.res", "CODIGO PAIS", [f"{c} {n}" for c, n, _ in paises])
    escreve("cfop.res", "CFOP DESCRICAO", [])
    escreve("ncm.res", "NCM      DESCRICAO", [])
    print(f"{len(municipios)} municípios, {len(paises)} países em {DESTINO}")


if __name__ == "__main__":
    main()
