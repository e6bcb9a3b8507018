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
OCORRENCIAS_L9 = ("1", "0:1", "0:N", "1:N", "1:12")
OCORRENCIAS = {1: OCORRENCIAS_L1, 9: OCORRENCIAS_L9}
SEVERIDADES = ("erro", "aviso", "")
ALCANCES = ("biblioteca", "verificar", "fora")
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
    tamanhos: tuple[int, ...] = ()  # exact alternative sizes (CPF 11 or CNPJ 14); tamanho is then None
    regras: tuple[str, ...] = ()  # the field's rule names (layout 9)
    fixo: str = ""  # the fixed text the field holds (layout 9's LECD, TERMO DE ABERTURA, J800FIM)
    definido_por: str = ""  # stands for the fields that this record's lines define (I510)
    tabela: str = ""  # the external table of its codes (x_tabela)


@dataclasses.dataclass
class Regra:
    """A validation rule of a layout: one per record and name (GERAL for the file-wide ones)."""
    registro: str
    nome: str
    severidade: str  # erro, aviso, or "" where the layout gives none
    campos: tuple[str, ...]
    alcance: str  # biblioteca, verificar or fora
    motivo: str
    descricao: str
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
    obrigatorio_em: tuple[str, ...] = ()  # book kinds where it is mandatory (layout 9)
    importado: bool = True  # False for block C, which the official program fills in
    chave: tuple[str, ...] = ()  # the fields that must not repeat
    descricao: str = ""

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
    regras: list[Regra] = dataclasses.field(default_factory=list)
    ufs: dict[str, str] = dataclasses.field(default_factory=dict)  # UF -> IBGE code (layout 9)

    def registro(self, codigo: str) -> Registro:
        for r in self.registros:
            if r.codigo == codigo:
                return r
        raise KeyError(f"layout {self.numero} has no record {codigo}")

    def __len__(self) -> int:
        return len(self.registros)

    def regras_de(self, registro: str) -> list[Regra]:
        """The rules of one record ("GERAL" for the file-wide ones)."""
        return [r for r in self.regras if r.registro == registro]

    def regra(self, registro: str, nome: str) -> Regra:
        for r in self.regras:
            if r.registro == registro and r.nome == nome:
                return r
        raise KeyError(f"layout {self.numero} has no rule {nome} in {registro}")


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
# Layout 9's own columns (its pipeline is data-driven; layout 1 has none of them).
_REG_9 = {"obrigatorio_em", "importado", "chave"}
_CAMPO_9 = {"tamanhos", "definido_por"}
_REGRA = {"registro", "regra", "severidade", "campos", "alcance", "motivo", "descricao"}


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
        livros = _livros(l.get("livros", ""), onde)
        ocorrencias = OCORRENCIAS.get(numero)
        if ocorrencias and l["ocorrencia"] not in ocorrencias:
            raise ErroDeDados(f"{onde}: occurrence {l['ocorrencia']!r} not one of {ocorrencias}")
        if numero != 1:
            _nivel_do_pai(por_codigo, pai, nivel, onde)
        obrigatorio_em = _livros(l.get("obrigatorio_em", ""), onde)
        if not set(obrigatorio_em) <= set(livros):
            raise ErroDeDados(f"{onde}: mandatory in {obrigatorio_em}, a kind that cannot hold it")
        r = Registro(
            codigo=cod, bloco=l["bloco"], nivel=nivel, pai=pai, ocorrencia=l["ocorrencia"],
            obrigatorio=bool(_sim_nao(l["obrigatorio"], onde)), livros=livros,
            origem=frozenset(), extras=_desconhecidas(l, _REG | _REG_9, onde),
            obrigatorio_em=obrigatorio_em,
            importado=_sim_nao(l.get("importado", "S"), onde) is not False,
            chave=tuple(x for x in l.get("chave", "").split(",") if x),
            descricao=l.get("descricao", ""))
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
        c = Campo(
            registro=r.codigo, n=pos, nome=l["campo"], tipo=l["tipo"],
            tamanho=_inteiro(l["tamanho"], onde), exato=bool(_sim_nao(l["exato"], onde)),
            decimais=_inteiro(l["decimais"], onde),
            obrigatorio=_sim_nao(l.get("obrigatorio", ""), onde, vazio_permitido=True),
            valores=valores, origem=frozenset(), rotulo=l.get("rotulo", ""),
            largura=_inteiro(l.get("largura", ""), onde), descricao=l.get("descricao", ""),
            extras=_desconhecidas(l, _CAMPO | _CAMPO_9, onde),
            tamanhos=tuple(_inteiro(x, onde) or 0 for x in l.get("tamanhos", "").split(",") if x),
            regras=tuple(l.get("regras", "").split()), fixo=l.get("fixo", ""),
            definido_por=l.get("definido_por", ""), tabela=l.get("x_tabela", ""))
        if numero != 1:
            _confere_campo(c, r, por_codigo, onde)
        r.campos.append(c)
    herdado = pasta / "herdado9.tsv"
    if herdado.exists():
        _aplica_herdado(herdado, por_codigo)
    lei = Leiaute(numero=numero, registros=registros, pasta=pasta)
    if (pasta / "regras.tsv").exists():
        lei.regras = _carrega_regras(pasta / "regras.tsv", por_codigo)
        _confere_nomes_de_regras(lei, pasta / "campos.tsv")
    if (pasta / "uf.tsv").exists():
        lei.ufs = {l["uf"]: l["codigo"] for _, l in le_tabela(pasta / "uf.tsv")}
    return lei


def _livros(valor: str, onde: str) -> tuple[str, ...]:
    livros = tuple(x for x in valor.split(",") if x)
    for x in livros:
        if x not in LIVROS:
            raise ErroDeDados(f"{onde}: book kind {x!r} not one of {LIVROS}")
    return livros


def _nivel_do_pai(por_codigo: dict[str, Registro], pai: str, nivel: int, onde: str) -> None:
    """A record sits one level below its parent; only the file's opening and closing have none."""
    if not pai:
        if nivel != 0:
            raise ErroDeDados(f"{onde}: level {nivel} without a parent")
        return
    if por_codigo[pai].nivel != nivel - 1:
        raise ErroDeDados(f"{onde}: level {nivel} under {pai} of level {por_codigo[pai].nivel}")


def _confere_campo(c: Campo, r: Registro, por_codigo: dict[str, Registro], onde: str) -> None:
    """What a layout-9 field must hold to be usable by a checker."""
    if c.tipo not in ("texto", "numero", "valor", "data"):
        raise ErroDeDados(f"{onde}: kind {c.tipo!r} is not one of layout 9's")
    if (c.decimais is not None) != (c.tipo == "valor"):
        raise ErroDeDados(f"{onde}: decimals go with the kind valor, and only with it")
    if c.tamanhos and c.tamanho is not None:
        raise ErroDeDados(f"{onde}: both a size and alternative sizes")
    if c.exato and c.tamanho is None and not c.tamanhos:
        raise ErroDeDados(f"{onde}: an exact size needs a size")
    if c.tipo == "data" and (c.tamanho != 8 or not c.exato):
        raise ErroDeDados(f"{onde}: a date has exactly 8 digits")
    if c.fixo and (c.valores or len(c.fixo) != c.tamanho):
        raise ErroDeDados(f"{onde}: a fixed text has its size and no value list")
    if c.definido_por and c.definido_por not in por_codigo:
        raise ErroDeDados(f"{onde}: defined by unknown record {c.definido_por!r}")
    if c.tamanho is not None and c.exato:
        for v in c.valores:
            if len(v) != c.tamanho:
                raise ErroDeDados(f"{onde}: value {v!r} does not have the exact size {c.tamanho}")
    if any(x.nome == c.nome for x in r.campos):
        raise ErroDeDados(f"{onde}: field {c.nome} repeated in {r.codigo}")


def _carrega_regras(arq: pathlib.Path, por_codigo: dict[str, Registro]) -> list[Regra]:
    regras: list[Regra] = []
    vistas: set[tuple[str, str]] = set()
    for n, l in le_tabela(arq):
        onde = f"{arq}:{n}"
        reg, nome = l["registro"], l["regra"]
        if reg != "GERAL" and reg not in por_codigo:
            raise ErroDeDados(f"{onde}: rule of unknown record {reg!r}")
        if not nome.startswith("REGRA_") or not nome.replace("_", "").isalnum() or not nome.isupper():
            raise ErroDeDados(f"{onde}: rule name {nome!r} not of the form REGRA_...")
        if (reg, nome) in vistas:
            raise ErroDeDados(f"{onde}: rule {nome} repeated in {reg}")
        vistas.add((reg, nome))
        if l["severidade"] not in SEVERIDADES:
            raise ErroDeDados(f"{onde}: severity {l['severidade']!r} not one of {SEVERIDADES}")
        if l["alcance"] not in ALCANCES:
            raise ErroDeDados(f"{onde}: scope {l['alcance']!r} not one of {ALCANCES}")
        if (l["alcance"] == "fora") != bool(l["motivo"]):
            raise ErroDeDados(f"{onde}: a reason goes with the scope fora, and only with it")
        campos = tuple(x for x in l["campos"].split(",") if x)
        for c in campos:
            if reg == "GERAL" or not any(x.nome == c for x in por_codigo[reg].campos):
                raise ErroDeDados(f"{onde}: {reg} has no field {c}")
        regras.append(Regra(registro=reg, nome=nome, severidade=l["severidade"], campos=campos,
                            alcance=l["alcance"], motivo=l["motivo"], descricao=l["descricao"],
                            extras=_desconhecidas(l, _REGRA, onde)))
    return regras


def _confere_nomes_de_regras(lei: Leiaute, arq: pathlib.Path) -> None:
    """Every rule a field names is a rule of its record."""
    nomes = {(r.registro, r.nome) for r in lei.regras}
    for r in lei.registros:
        for c in r.campos:
            for x in c.regras:
                if (r.codigo, x) not in nomes:
                    raise ErroDeDados(f"{arq}: {r.codigo}.{c.nome} names {x}, not a rule of {r.codigo}")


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



def literal_cpp(texto: str) -> str:
    """A C++ string literal of the text's Windows-1252 bytes, written in ASCII: the generated
    sources need no charset conversion (the clang fuzzing build compiles them as they are)."""
    try:
        dados = texto.encode("cp1252")
    except UnicodeEncodeError as e:
        raise ErroDeDados(f"text outside Windows-1252: {texto!r}") from e
    partes, escape = ['"'], False
    for b in dados:
        c = chr(b)
        if escape and c in "0123456789abcdefABCDEF":
            partes.append('" "')  # a hex escape would absorb the digit
        escape = False
        if c in '"\\':
            partes.append("\\" + c)
        elif 0x20 <= b < 0x7F:
            partes.append(c)
        else:
            partes.append(f"\\x{b:02X}")
            escape = True
    partes.append('"')
    return "".join(partes)

def versao() -> str:
    """The product version, e.g. "1.0.7": its one place is leiautes/versao."""
    return (RAIZ / "versao").read_text(encoding="ascii").strip()


if __name__ == "__main__":
    import sys

    for numero in sys.argv[1:] or ["1"]:
        lei = carrega(int(numero))
        print(f"layout {numero}: {len(lei)} records, "
              f"{sum(len(r.campos) for r in lei.registros)} fields"
              + (f", {len(lei.regras)} rules" if lei.regras else ""))
