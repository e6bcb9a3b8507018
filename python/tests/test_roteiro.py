"""The example company written from Python: byte for byte what `ravelbook gerar` writes
from exemplos/roteiro.txt. The script's texts become the Python values a host would pass:
dates as datetime.date, amounts as decimal.Decimal, empty fields as None."""

from __future__ import annotations

import datetime
import decimal
import subprocess
import tempfile
import unittest
from pathlib import Path

import ravelbook

from apoio import ENTRADA, ROTEIRO, ComPasta, programa

ARQUIVOS = ("SPED.txt", "erro.txt", "log.txt")


def chamadas() -> list[tuple[ravelbook.Registro, list[object]]]:
    """One (record, values) pair per call line of the script."""
    por_codigo = {r.codigo: r for r in ravelbook.REGISTROS}
    saida = []
    for linha in ROTEIRO.read_text(encoding="utf-8").splitlines():
        if not linha.strip() or linha.lstrip().startswith("#"):
            continue
        codigo = linha[1:5]
        r = por_codigo[codigo]
        resto = linha[6:]
        if r.campos and r.campos[0].tipo == "bruto":
            saida.append((r, [resto]))
            continue
        textos = resto.split("|")[:-1] if r.campos else []
        valores: list[object] = []
        for campo, texto in zip(r.campos, textos, strict=True):
            if texto == "":
                valores.append(None)
            elif campo.nome == "QTD_LIN" and texto == "*":
                valores.append("*")
            elif campo.tipo == "data":
                valores.append(datetime.datetime.strptime(texto, "%d/%m/%Y").date())
            elif campo.tipo == "valor":
                valores.append(decimal.Decimal(texto.replace(",", ".")))
            else:
                valores.append(texto)
        saida.append((r, valores))
    return saida


def escreve(pasta: Path, qtd_lin: object) -> list[ravelbook.Resultado]:
    resultados = []
    with ravelbook.Livro(pasta, ENTRADA) as livro:
        for r, valores in chamadas():
            valores = [qtd_lin if v == "*" else v for v in valores]
            # Keywords for half of the records, positions for the other half: both are the API.
            if len(resultados) % 2:
                resultados.append(livro.registro(r.codigo, *valores))
            else:
                resultados.append(getattr(livro, r.metodo)(
                    **{c.nome: v for c, v in zip(r.campos, valores)}))
    return resultados


class ExemploComoGerar(ComPasta):
    @classmethod
    def setUpClass(cls) -> None:
        cls._gerar = tempfile.TemporaryDirectory(prefix="ravelbook-gerar-")
        subprocess.run([str(programa()), "gerar", str(ROTEIRO), "--saida", cls._gerar.name,
                        "--entrada", str(ENTRADA)], check=True, capture_output=True)
        cls.esperado = {n: (Path(cls._gerar.name) / n).read_bytes() for n in ARQUIVOS}

    @classmethod
    def tearDownClass(cls) -> None:
        cls._gerar.cleanup()

    def confere(self) -> None:
        for nome in ARQUIVOS:
            with self.subTest(nome):
                self.assertEqual((self.pasta / nome).read_bytes(), self.esperado[nome])

    def test_com_a_contagem_de_linhas_dada(self) -> None:
        contagem = len(self.esperado["SPED.txt"].split(b"\r\n")) - 1
        resultados = escreve(self.pasta, contagem)
        self.assertTrue(all(resultados))
        self.assertEqual(len(resultados), 228)
        self.confere()

    def test_com_a_contagem_preenchida_pela_biblioteca(self) -> None:
        escreve(self.pasta, None)
        self.confere()


if __name__ == "__main__":
    unittest.main()
