"""The rules of layout 9 that regras.tsv gives to the library (alcance biblioteca) and the rule
names the library's layout-9 code carries, kept from drifting apart.

The library names a rule in three ways: a literal "REGRA_..." in its code; a field rule of
campos.tsv that the field check takes from the table by a prefix (RegraDoCampo(f, "REGRA_TABELA_",
...)); the rule of a record's key, which the generator picks (gera_leiaute9.regra_da_chave), and the
count rule of a closing record, read from its field. A rule that only groups others (it has no
message of its own, such as REGRA_CONTA_PARA_LANCAMENTO) is named in a comment beside them.

Which record emits a literal is not read from the C++: the table of bad lines of
tests/biblioteca/test_leiaute9.cpp checks that per record on every rule it provokes.
"""

import pathlib
import re
import sys
import unittest

AQUI = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(AQUI.parent))

import gera_leiaute9  # noqa: E402
import leiaute  # noqa: E402

# The library's layout-9 line rules.
FONTES = [leiaute.RAIZ.parent / "Unit_Validacao_SPED" / n for n in ("Linha9.cpp", "Linha9Regras.h")]


def fonte() -> str:
    return "\n".join(p.read_text(encoding="utf-8") for p in FONTES)


def sem_comentarios(texto: str) -> str:
    return re.sub(r"//[^\n]*", "", texto)


def prefixos(codigo: str) -> set[str]:
    """The prefixes by which the field check takes a field's own rule name from the table."""
    return set(re.findall(r'RegraDoCampo\(\s*\w+,\s*[^,"]*"(REGRA_[A-Z0-9_]*)"', codigo))


def literais(codigo: str) -> set[str]:
    """The rule names the code's texts hold, the prefixes of RegraDoCampo apart (those that are
    also names, such as REGRA_VALIDA_CPF, come through the table)."""
    textos = re.findall(r'"((?:[^"\\\n]|\\.)*)"', codigo)
    todos = {n for t in textos for n in re.findall(r"REGRA_[A-Z0-9_]+", t)}
    return todos - prefixos(codigo)


def da_tabela(lei: leiaute.Leiaute, codigo: str) -> set[tuple[str, str]]:
    """(record, rule) that the library emits from the layout data rather than from a literal."""
    pre = prefixos(codigo)
    saida = set()
    for r in lei.registros:
        if not r.importado:
            continue
        for f in r.campos:
            saida |= {(r.codigo, x) for x in f.regras if any(x.startswith(p) for p in pre)}
        chave = gera_leiaute9.regra_da_chave(lei, r)
        if chave:
            saida.add((r.codigo, chave))
        # A closing record's count (0990, I990, ..., 9999): the rule of its one field.
        if (r.codigo.endswith("990") or r.codigo == "9999") and "CampoDe(l.reg, 0).regras" in codigo:
            saida |= {(r.codigo, x) for x in r.campos[0].regras}
    return saida


class RegrasDaBiblioteca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lei = leiaute.carrega(9)
        cls.codigo = sem_comentarios(fonte())
        cls.mencoes = set(re.findall(r"REGRA_[A-Z0-9_]+", fonte()))

    def test_toda_regra_da_biblioteca_esta_no_codigo(self):
        tabela = da_tabela(self.lei, self.codigo)
        nomes = literais(self.codigo)
        faltam = [f"{g.registro} {g.nome}" for g in self.lei.regras
                  if g.alcance == "biblioteca" and g.nome not in nomes and (g.registro, g.nome) not in tabela
                  and g.nome not in self.mencoes]
        self.assertEqual(faltam, [], "rules of scope biblioteca that the library's code does not name")

    def test_so_regras_sem_mensagem_propria_ficam_em_comentario(self):
        # A rule with a severity has its own message: named in a comment only, it is not applied.
        tabela = {n for _, n in da_tabela(self.lei, self.codigo)}
        nomes = literais(self.codigo) | tabela
        so_comentario = sorted({g.nome for g in self.lei.regras if g.alcance == "biblioteca" and g.severidade
                                and g.nome not in nomes and g.nome in self.mencoes}
                               - set(AGRUPADORAS))
        self.assertEqual(so_comentario, [])

    def test_o_cabecalho_so_diz_aplicadas_regras_da_biblioteca(self):
        # include/ravelbook.h lists the rules RegistroLinha applies (names broken across its
        # lines end in "_" and are skipped).
        texto = (leiaute.RAIZ.parent / "include" / "ravelbook.h").read_text(encoding="utf-8")
        inicio = texto.index("Rules applied per line")
        trecho = texto[inicio:texto.index("erro.txt, for a line", inicio)]
        biblioteca = {g.nome for g in self.lei.regras if g.alcance == "biblioteca"}
        nomes = {n for n in re.findall(r"REGRA_[A-Z0-9_]+", trecho) if not n.endswith("_")}
        self.assertEqual(sorted(nomes - biblioteca), [])

    def test_todo_nome_do_codigo_e_regra_da_biblioteca(self):
        biblioteca = {g.nome for g in self.lei.regras if g.alcance == "biblioteca"}
        alheios = sorted(literais(self.codigo) - biblioteca)
        self.assertEqual(alheios, [], "rule names in the library's code that regras.tsv does not give it")


# Rules with a severity in the table that have no message of their own, each named in the code's
# comment beside the rules that give it.
AGRUPADORAS = {
    "REGRA_CONTA_PARA_LANCAMENTO": "REGRA_CONTA_NO_PLANO_CONTAS and REGRA_CONTA_ANALITICA together",
    "REGRA_EXISTE_I052_CTA_SINTETICA": "the condition of REGRA_REGISTRO_PARA_CONTA_ANALITICA of I052",
}


if __name__ == "__main__":
    unittest.main()
