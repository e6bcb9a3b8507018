"""Invariants of the layout data that catch transcription faults.

Run from the tree's root: python3 -m unittest discover -s leiautes/testes
"""

import collections
import pathlib
import sys
import tempfile
import unittest

AQUI = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(AQUI.parent))

import leiaute  # noqa: E402

# The record table of the layout-9 manual (its section 3.2), in the file's order, with level and
# occurrence; C052 is missing from that table and comes from its own page.
TABELA_9 = """
0000 0 1|0001 1 1|0007 2 0:N|0020 2 0:N|0035 2 0:N|0150 2 0:N|0180 3 1:N|0990 1 1|
C001 1 1|C040 2 1|C050 3 1:N|C051 4 0:N|C052 4 0:N|C150 3 1|C155 4 1:N|C600 3 1:N|C650 4 1:N|C990 1 1|
I001 1 1|I010 2 1|I012 3 0:N|I015 4 1:N|I020 3 0:N|I030 3 1|I050 3 1:N|I051 4 1:N|I052 4 1:N|
I053 4 1:N|I075 3 0:N|I100 3 0:N|I150 3 1:12|I155 4 1:N|I157 5 1:N|I200 3 1:N|I250 4 1:N|I300 3 0:N|
I310 4 1:N|I350 3 1:12|I355 4 1:N|I500 3 0:N|I510 3 0:N|I550 3 0:N|I555 4 0:N|I990 1 1|
J001 1 1|J005 2 1:12|J100 3 1:N|J150 3 1:N|J210 3 1:N|J215 4 1:N|J800 3 1:N|J801 2 0:1|J900 2 1|
J930 3 1:N|J932 3 1:N|J935 3 1:N|J990 1 1|
K001 1 1|K030 2 0:1|K100 3 0:N|K110 4 0:N|K115 5 0:N|K200 2 1:N|K210 3 1:N|K300 3 0:N|K310 4 0:N|
K315 5 0:N|K990 1 1|9001 1 1|9900 2 1:N|9990 1 1|9999 0 1
"""


def tabela_9():
    return [tuple(x.split()) for x in TABELA_9.replace("\n", "").split("|") if x]


def fatos_csv():
    """Per record: the number of rows campos.csv gives it and the rule names of the two CSVs."""
    return {l["registro"]: (int(l["linhas_csv"]), l["regras_csv"].split())
            for _, l in leiaute.le_tabela(AQUI / "csv9.tsv")}


def correcoes():
    return [l for _, l in leiaute.le_tabela(leiaute.RAIZ / "9" / "correcoes.tsv")]


class Layout9(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lei = leiaute.carrega(9)

    def test_registros_da_tabela_na_ordem(self):
        self.assertEqual([(r.codigo, str(r.nivel), r.ocorrencia) for r in self.lei.registros],
                         [tuple(x) for x in tabela_9()])

    def test_pai_e_o_registro_anterior_um_nivel_acima(self):
        vistos = []
        for r in self.lei.registros:
            esperado = next((p.codigo for p in reversed(vistos) if p.nivel == r.nivel - 1), "")
            self.assertEqual(r.pai, esperado if r.nivel else "", r.codigo)
            vistos.append(r)

    def test_blocos_abrem_e_fecham(self):
        for b in "0CIJK9":
            cods = [r.codigo for r in self.lei.registros if r.bloco == b]
            self.assertTrue(cods[0].endswith("001") or cods[0] == "0000", b)
            self.assertIn(b + "990", cods)

    def test_livros_e_obrigatoriedade(self):
        for r in self.lei.registros:
            self.assertTrue(r.livros, r.codigo)
            self.assertTrue(set(r.obrigatorio_em) <= set(r.livros), r.codigo)
            if r.obrigatorio:
                self.assertEqual(r.obrigatorio_em, r.livros, r.codigo)
            self.assertEqual(r.importado, r.bloco != "C", r.codigo)
        # the kinds of the book that 3.5 settles: a few that a slip would change
        casos = {"I012": "R,A,B,Z", "I200": "G,R,A", "I300": "B", "I500": "Z", "J801": "G,R,A,B,Z",
                 "K001": "G,R,B", "0150": "G,R,A,Z"}
        for cod, livros in casos.items():
            self.assertEqual(",".join(self.lei.registro(cod).livros), livros, cod)

    def test_quantidade_de_campos_contra_o_csv(self):
        fatos = fatos_csv()
        acrescidos = collections.Counter(
            c["registro"] for c in correcoes() if c["tipo"] == "campo" and c["no_csv"] == "(nenhum)")
        for r in self.lei.registros:
            # campos.csv counts REG; the layout data does not
            self.assertEqual(len(r.campos), fatos[r.codigo][0] - 1 + acrescidos[r.codigo], r.codigo)

    def test_nomes_dos_campos_contra_o_csv_corrigidos(self):
        renomes = {(c["registro"], c["adotado"]) for c in correcoes() if c["tipo"] == "campo"}
        for r in self.lei.registros:
            for c in r.campos:
                self.assertRegex(c.nome, r"^[A-Z][A-Z0-9_]*[A-Z0-9]$|^DESCRIÇÃO$", (r.codigo, c.nome))
                self.assertFalse(c.nome.endswith("_") and (r.codigo, c.nome) not in renomes)

    def test_toda_regra_do_csv_tem_linha_ou_correcao(self):
        nomes = {(r.registro, r.nome) for r in self.lei.regras}
        corrigidas = {(c["registro"], c["no_csv"]) for c in correcoes() if c["tipo"] != "campo"}
        for reg, (_, regras) in fatos_csv().items():
            for x in regras:
                self.assertTrue((reg, x) in nomes or (reg, x) in corrigidas, (reg, x))

    def test_correcoes_apontam_para_o_que_existe(self):
        nomes = {(r.registro, r.nome) for r in self.lei.regras}
        for c in correcoes():
            if c["tipo"] == "regra-campo":
                self.assertIn((c["registro"], c["adotado"]), nomes)
            elif c["tipo"] == "regra" and c["adotado"] != c["no_csv"]:
                alvo = [(r.registro, r.nome) for r in self.lei.regras if r.nome == c["adotado"]]
                self.assertTrue(alvo, c)
            elif c["tipo"] == "campo":
                self.lei.registro(c["registro"]).campo(c["adotado"])

    def test_regras_validas(self):
        for r in self.lei.regras:
            self.assertTrue(r.descricao, (r.registro, r.nome))
            self.assertIn(r.alcance, leiaute.ALCANCES)
        # the rules the library is asked to apply on the spot sit where they belong
        casos = [("I250", "REGRA_CODIGO_PARTICIPANTE", "aviso", "biblioteca"),
                 ("I200", "REGRA_REGISTRO_DUPLICADO", "erro", "verificar"),
                 ("I050", "REGRA_COD_CTA_DUPLICADO", "erro", "biblioteca"),
                 ("J100", "REGRA_OBRIGATORIO_I052", "erro", "biblioteca"),
                 ("J100", "REGRA_VALIDA_BALANCO_SALDO_FIN", "erro", "verificar"),
                 ("J801", "REGRA_VALIDA_HASH_ARQUIVO", "erro", "fora"),
                 ("I051", "REGRA_NAO_EXISTE_COD_CTA_PAD", "aviso", "fora"),
                 ("0150", "REGRA_CAMPO_NAO_OBRIGATORIO_PAIS_BRASIL", "erro", "biblioteca")]
        for reg, nome, sev, alc in casos:
            r = self.lei.regra(reg, nome)
            self.assertEqual((r.severidade, r.alcance), (sev, alc), (reg, nome))

    def test_valores_validos_preenchidos(self):
        # fields whose page gives a list of valid values or a table of codes
        for reg, campo, valores in [
                ("0000", "IND_FIN_ESC", "0,1"), ("0000", "COD_PLAN_REF", "1,2,3,4,5,6,7,8,9,10"),
                ("I010", "IND_ESC", "G,R,A,B,Z"), ("I010", "COD_VER_LC", "9.00"),
                ("0180", "COD_REL", "01,02,03,04,05,06,07,08,09,10,11"),
                ("I050", "COD_NAT", "01,02,03,04,05,09"), ("J215", "IND_DC_FAT", "D,C,P,N"),
                ("J932", "COD_ASSIN_T", "910,920"), ("K110", "EVENTO", "1,2,3,4,5,6,7,8")]:
            self.assertEqual(",".join(self.lei.registro(reg).campo(campo).valores), valores)
        self.assertEqual(len(self.lei.registro("J930").campo("COD_ASSIN").valores), 19)
        self.assertEqual(len(self.lei.registro("0007").campo("COD_ENT_REF").valores), 33)
        for r in self.lei.registros:
            for c in r.campos:
                indicador = c.nome.startswith("IND_") and c.tamanho == 1
                if indicador and not c.nome.startswith("IND_SIT"):
                    self.assertTrue(c.valores, (r.codigo, c.nome))
                if c.nome in ("UF", "UF_CRC", "UF_CRC_T"):
                    self.assertEqual(set(c.valores), set(self.lei.ufs), (r.codigo, c.nome))

    def test_tamanhos(self):
        casos = [("0000", "CNPJ", 14, True), ("K100", "CNPJ", 8, True), ("0150", "COD_PAIS", 5, True),
                 ("I200", "VL_LCTO", 19, False), ("J150", "NU_ORDEM", 19, False),
                 ("J930", "EMAIL", 60, False), ("I030", "DNRC_ABERT", 17, True),
                 ("0000", "COD_HASH_SUB", 40, True), ("0000", "NOME", 255, False)]
        for reg, campo, tam, exato in casos:
            c = self.lei.registro(reg).campo(campo)
            self.assertEqual((c.tamanho, c.exato), (tam, exato), (reg, campo))
        for reg, campo in [("J930", "IDENT_CPF_CNPJ"), ("J932", "IDENT_CPF_CNPJ_T"), ("J935", "NI_CPF_CNPJ")]:
            c = self.lei.registro(reg).campo(campo)
            self.assertEqual((c.tamanho, c.tamanhos, c.exato), (None, (11, 14), True))
        self.assertEqual(self.lei.registro("0000").campo("LECD").fixo, "LECD")
        self.assertEqual(self.lei.registro("I550").campos[0].definido_por, "I510")

    def test_ufs_e_codigos_do_ibge(self):
        self.assertEqual(len(self.lei.ufs), 27)
        self.assertEqual((self.lei.ufs["SP"], self.lei.ufs["DF"], self.lei.ufs["RS"]), ("35", "53", "43"))


class Layout1(unittest.TestCase):
    def test_carrega_com_o_herdado(self):
        l1 = leiaute.carrega(1)
        self.assertEqual(len(l1), 44)
        self.assertEqual(l1.regras, [])
        r = l1.registro("0000")
        self.assertEqual((r.livros, r.origem), (tuple("GRABZ"), frozenset({"livros"})))
        uf = r.campo("UF")
        self.assertEqual((uf.obrigatorio, len(uf.valores), uf.origem),
                         (True, 27, frozenset({"obrigatorio", "valores"})))
        # lists that cannot fit layout 1 stay out
        self.assertEqual(r.campo("IND_SIT_ESP").valores, ())
        self.assertEqual(l1.registro("I010").campo("COD_VER_LC").valores, ())
        self.assertEqual(l1.registro("I151").origem, frozenset())

    def test_niveis_coerentes(self):
        l1 = leiaute.carrega(1)
        niveis = {r.codigo: r.nivel for r in l1.registros}
        for r in l1.registros:
            if r.pai:
                self.assertEqual(niveis[r.pai], r.nivel - 1, r.codigo)


class Recusas(unittest.TestCase):
    """A table with a fault is refused with its file and line."""

    def copia(self, arquivo, antes, depois):
        d = pathlib.Path(tempfile.mkdtemp())
        for f in (leiaute.RAIZ / "9").iterdir():
            texto = f.read_text(encoding="utf-8")
            if f.name == arquivo:
                self.assertIn(antes, texto)
                texto = texto.replace(antes, depois, 1)
            (d / f.name).write_text(texto, encoding="utf-8")
        return d

    def test_casos(self):
        casos = [
            ("registros.tsv", "I150\tI\t3\tI010\t1:12", "I150\tI\t3\tI010\t2:12", "occurrence"),
            ("registros.tsv", "I155\tI\t4\tI150", "I155\tI\t5\tI150", "level 5 under I150"),
            ("campos.tsv", "0000\t2\tDT_INI\tdata\t8", "0000\t2\tDT_INI\tdata\t6", "a date"),
            ("campos.tsv", "REGRA_TABELA_UF", "REGRA_TABELA_UFX", "names REGRA_TABELA_UFX"),
            ("regras.tsv", "\terro\t", "\tgrave\t", "severity"),
            ("regras.tsv", "\tverificar\t\t", "\tfora\t\t", "reason"),
        ]
        for arquivo, antes, depois, texto in casos:
            with self.subTest(arquivo=arquivo, depois=depois):
                with self.assertRaisesRegex(leiaute.ErroDeDados, texto):
                    leiaute.carrega(9, self.copia(arquivo, antes, depois))


if __name__ == "__main__":
    unittest.main()
