"""Reads the layout data of leiautes/: one folder per layout, each a few tab-separated tables.

This module is the one reader of the tables: the build's generators, the export check and
the tests load a layout through it and never read C++ source to learn a record. It knows the
format (columns, their values, what each must hold) and refuses a table that breaks it, with
the file, the line and what is wrong.

Format: UTF-8 text, one row per line, fields separated by one tab; the first line that is not
a comment names the columns; a line starting with "#" is a comment; an empty cell is an
absent value. A table may hold columns this module does not know only if their names start
with "x_" (notes for a reader).
"""

from __future__ import annotations

import dataclasses
import pathlib
from typing import Iterable

RAIZ = pathlib.Path(__file__).resolve().parent

TIPOS = ("texto", "numero", "valor", "data", "bruto")
OCORRENCIAS_L1 = ("1", "V", "1:N")
CABECALHOS = ("", "sem-branco", "nenhum")
# How the library computes a record instead of taking its fields from the host: the
# closing records' line counts, and 9900's one line per record type with its count.
CALCULOS = ("", "linhas-do-bloco", "linhas-do-bloco-9", "linhas-do-arquivo",
            "contagens-por-tipo")
LIVROS = ("G", "R", "A", "B", "Z")


class ErroDeDados(Exception):
    """A table that breaks the format: names the file and the line."""


@dataclasses.dataclass
class Campo:
    registro: str
    n: int
    nome: str
    tipo: str  # texto, numero, valor, data, bruto (taken as passed, layout 1's I550/I555)
    tamanho: int | None  # None: no limit
    exato: bool
    decimais: int | None
    obrigatorio: bool | None  # None: the layout is silent
    valores: tuple[str, ...]  # the value list; empty when the layout gives none
    origem: frozenset[str]  # attributes taken from another layout ("obrigatorio", "valores")
    rotulo: str = ""
    largura: int | None = None
    descricao: str = ""
    extras: dict[str, str] = dataclasses.field(default_factory=dict)


@dataclasses.dataclass
class Registro:
    codigo: str
    bloco: str
    nivel: int
    pai: str
    ocorrencia: str
    obrigatorio: bool
    livros: tuple[str, ...]
    origem: frozenset[str]
    campos: list[Campo] = dataclasses.field(default_factory=list)
    extras: dict[str, str] = dataclasses.field(default_factory=dict)

    @property
    def parametros(self) -> list[str]:
        """The parameters of the record's export: its fields as the host passes them, none
        for a record whose fields the library computes (column "calculo")."""
        return [] if self.extras.get("calculo") else [c.nome for c in self.campos]

    def campo(self, nome: str) -> Campo:
        for c in self.campos:
            if c.nome == nome:
                return c
        raise KeyError(f"{self.codigo} has no field {nome}")


@dataclasses.dataclass
class Leiaute:
    numero: int
    registros: list[Registro]
    pasta: pathlib.Path

    def registro(self, codigo: str) -> Registro:
        for r in self.registros:
            if r.codigo == codigo:
                return r
        raise KeyError(f"layout {self.numero} has no record {codigo}")

    def __len__(self) -> int:
        return len(self.registros)


def le_tabela(caminho: pathlib.Path) -> Iterable[tuple[int, dict[str, str]]]:
    """Yields (line number, row as a dict) of one table."""
    colunas: list[str] | None = None
    with open(caminho, encoding="utf-8", newline="") as f:
        for numero, linha in enumerate(f, 1):
            if linha.endswith("\r\n") or "\r" in linha:
                raise ErroDeDados(f"{caminho}:{numero}: CR in a data file (use LF)")
            linha = linha.rstrip("\n")
            if not linha or linha.startswith("#"):
                continue
            celulas = linha.split("\t")
            if colunas is None:
                colunas = celulas
                continue
            if len(celulas) != len(colunas):
                raise ErroDeDados(
                    f"{caminho}:{numero}: {len(celulas)} cells, the heading has {len(colunas)}")
            yield numero, dict(zip(colunas, celulas))


def _sim_nao(valor: str, onde: str, vazio_permitido: bool = False) -> bool | None:
    if valor == "S":
        return True
    if valor == "N":
        return False
    if valor == "" and vazio_permitido:
        return None
    raise ErroDeDados(f"{onde}: expected S or N, found {valor!r}")


def _inteiro(valor: str, onde: str) -> int | None:
    if valor == "":
        return None
    if not valor.isdigit():
        raise ErroDeDados(f"{onde}: expected a number, found {valor!r}")
    return int(valor)


def _desconhecidas(linha: dict[str, str], conhecidas: set[str], onde: str) -> dict[str, str]:
    extras = {k: v for k, v in linha.items() if k not in conhecidas}
    for k in extras:
        if not k.startswith("x_") and k not in _COLUNAS_DE_LEIAUTE:
            raise ErroDeDados(f"{onde}: unknown column {k!r}")
    return extras


# Columns a layout may add for its own pipeline (layout 1's echo, messages and writers);
# they travel in `extras` and the generator of that layout reads them.
_COLUNAS_DE_LEIAUTE = {
    "depende_do_pai", "largura", "cabecalho", "literal", "marca_final", "calculo",
    "qtd_lin", "grava", "verificacao", "unico", "fixo", "regras", "descricao", "executa",
    "ao_menos_um_por",
}

_REG = {"codigo", "bloco", "nivel", "pai", "ocorrencia", "obrigatorio", "livros"}
_CAMPO = {"registro", "n", "campo", "tipo", "tamanho", "exato", "decimais", "obrigatorio",
          "valores", "rotulo", "largura", "descricao"}


def carrega(numero: int, pasta: pathlib.Path | None = None) -> Leiaute:
    """Loads layout `numero` from leiautes/<numero>/ (or from `pasta`)."""
    pasta = pasta or RAIZ / str(numero)
    registros: list[Registro] = []
    por_codigo: dict[str, Registro] = {}
    arq = pasta / "registros.tsv"
    for n, l in le_tabela(arq):
        onde = f"{arq}:{n}"
        cod = l["codigo"]
        if len(cod) != 4 or cod in por_codigo:
            raise ErroDeDados(f"{onde}: record code {cod!r} not 4 characters or repeated")
        if l["bloco"] != cod[0]:
            raise ErroDeDados(f"{onde}: block {l['bloco']!r} is not the code's first character")
        pai = l["pai"]
        if pai and pai not in por_codigo:
            raise ErroDeDados(f"{onde}: parent {pai} not defined before {cod}")
        nivel = _inteiro(l["nivel"], onde)
        if nivel is None:
            raise ErroDeDados(f"{onde}: level missing")
        livros = tuple(x for x in l.get("livros", "").split(",") if x)
        for x in livros:
            if x not in LIVROS:
                raise ErroDeDados(f"{onde}: book kind {x!r} not one of {LIVROS}")
        r = Registro(
            codigo=cod, bloco=l["bloco"], nivel=nivel, pai=pai, ocorrencia=l["ocorrencia"],
            obrigatorio=bool(_sim_nao(l["obrigatorio"], onde)), livros=livros,
            origem=frozenset(), extras=_desconhecidas(l, _REG, onde))
        registros.append(r)
        por_codigo[cod] = r
    arq = pasta / "campos.tsv"
    for n, l in le_tabela(arq):
        onde = f"{arq}:{n}"
        r = por_codigo.get(l["registro"])
        if r is None:
            raise ErroDeDados(f"{onde}: field of unknown record {l['registro']!r}")
        pos = _inteiro(l["n"], onde)
        if pos != len(r.campos) + 1:
            raise ErroDeDados(f"{onde}: field number {pos}, expected {len(r.campos) + 1}")
        if l["tipo"] not in TIPOS:
            raise ErroDeDados(f"{onde}: kind {l['tipo']!r} not one of {TIPOS}")
        valores = tuple(v for v in l.get("valores", "").split(",") if v)
        r.campos.append(Campo(
            registro=r.codigo, n=pos, nome=l["campo"], tipo=l["tipo"],
            tamanho=_inteiro(l["tamanho"], onde), exato=bool(_sim_nao(l["exato"], onde)),
            decimais=_inteiro(l["decimais"], onde),
            obrigatorio=_sim_nao(l.get("obrigatorio", ""), onde, vazio_permitido=True),
            valores=valores, origem=frozenset(), rotulo=l.get("rotulo", ""),
            largura=_inteiro(l.get("largura", ""), onde), descricao=l.get("descricao", ""),
            extras=_desconhecidas(l, _CAMPO, onde)))
    herdado = pasta / "herdado9.tsv"
    if herdado.exists():
        _aplica_herdado(herdado, por_codigo)
    return Leiaute(numero=numero, registros=registros, pasta=pasta)


def _aplica_herdado(arq: pathlib.Path, por_codigo: dict[str, Registro]) -> None:
    """Marks that layout 1 takes from layout 9 where its own specification is silent.

    Each row names a record, a field ("-" for the record itself), an attribute and its value;
    the attribute is then marked as coming from layout 9 (`origem`)."""
    for n, l in le_tabela(arq):
        onde = f"{arq}:{n}"
        r = por_codigo.get(l["registro"])
        if r is None:
            raise ErroDeDados(f"{onde}: unknown record {l['registro']!r}")
        atributo, valor = l["atributo"], l["valor"]
        if l["campo"] == "-":
            if atributo != "livros":
                raise ErroDeDados(f"{onde}: a record inherits only 'livros'")
            r.livros = tuple(x for x in valor.split(",") if x)
            r.origem = r.origem | {"livros"}
            continue
        try:
            c = r.campo(l["campo"])
        except KeyError as e:
            raise ErroDeDados(f"{onde}: {e}") from None
        if atributo == "obrigatorio":
            if c.obrigatorio is not None:
                raise ErroDeDados(f"{onde}: the layout's own data already marks it")
            c.obrigatorio = _sim_nao(valor, onde)
        elif atributo == "valores":
            if c.valores:
                raise ErroDeDados(f"{onde}: the layout's own data already lists the values")
            c.valores = tuple(v for v in valor.split(",") if v)
        else:
            raise ErroDeDados(f"{onde}: a field inherits only 'obrigatorio' or 'valores'")
        c.origem = c.origem | {atributo}


@dataclasses.dataclass
class Exportacao:
    """One exported function: name, C result type, C parameters as (type, name) pairs, and
    where it is exported ("todos", or "dll" for the Windows DLLs only)."""
    nome: str
    resultado: str
    parametros: list[tuple[str, str]]
    alvo: str = "todos"
    registro: Registro | None = None  # the record of a record export

    @property
    def nomes_parametros(self) -> list[str]:
        return [n for _, n in self.parametros]

    @property
    def codigo(self) -> str | None:
        """The record code of a record export ("0150" of Registro0150), else None."""
        return self.registro.codigo if self.registro else None


ALVOS = ("todos", "dll")


def _parametro(texto: str, onde: str) -> tuple[str, str]:
    tipo, _, nome = texto.strip().rpartition(" ")
    if not tipo or not nome.isidentifier():
        raise ErroDeDados(f"{onde}: parameter {texto!r} is not 'type NAME'")
    return " ".join(tipo.split()), nome


def exportacoes(leiaute: Leiaute | None = None,
                arquivo: pathlib.Path | None = None) -> list[Exportacao]:
    """Every export: those of leiautes/exportacoes.tsv in its order, then one per record of
    layout 1 in layout order (int32_t, one const char* per parameter)."""
    arquivo = arquivo or RAIZ / "exportacoes.tsv"
    leiaute = leiaute or carrega(1)
    lista: list[Exportacao] = []
    for n, l in le_tabela(arquivo):
        onde = f"{arquivo}:{n}"
        if l["alvo"] not in ALVOS:
            raise ErroDeDados(f"{onde}: target {l['alvo']!r} not one of {ALVOS}")
        parametros = [_parametro(p, onde) for p in l["parametros"].split(",") if p.strip()]
        lista.append(Exportacao(l["nome"], l["resultado"], parametros, l["alvo"]))
    for r in leiaute.registros:
        lista.append(Exportacao(f"Registro{r.codigo}", "int32_t",
                                [("const char*", p) for p in r.parametros], "todos", r))
    nomes = [e.nome for e in lista]
    for nome in sorted({x for x in nomes if nomes.count(x) > 1}):
        raise ErroDeDados(f"{arquivo}: export {nome} listed twice")
    return lista


def versao() -> str:
    """The product version, e.g. "1.0.7": its one place is leiautes/versao."""
    return (RAIZ / "versao").read_text(encoding="ascii").strip()


if __name__ == "__main__":
    import sys

    for numero in sys.argv[1:] or ["1"]:
        lei = carrega(int(numero))
        print(f"layout {numero}: {len(lei)} records, "
              f"{sum(len(r.campos) for r in lei.registros)} fields")
