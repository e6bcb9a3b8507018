#!/usr/bin/env python3
"""Writes what the hosts inside this tree know of layout 1's records, from the layout's data
(leiautes/1 and leiautes/exportacoes.tsv, read through leiautes/leiaute.py): nothing here
restates a record or an export by hand.

    gera_derivados.py exportacoes SAIDA.h  every export with its parameter types, and the record
                                           exports with their arities, as X-lists (fuzz
                                           target, Windows test hosts)
    gera_derivados.py cli SAIDA.h          the command-line program's record list, hierarchy and
                                           the per-record facts that verificar checks
    gera_derivados.py campos-cli SAIDA.h   verificar's field facts (required marks, value lists),
                                           layout 9's fields per record and the rules out of
                                           verificar's reach
    gera_derivados.py pascal [SAIDA]       pascal/ravelbook.pas from pascal/ravelbook.pas.in
    gera_derivados.py pascal9 [SAIDA]      pascal/ravelbook9.pas (layout 9's typed functions) from
                                           pascal/ravelbook9.pas.in and leiautes/9
    gera_derivados.py confere              the checked-in generated files (the Python package's
                                           tables, the Pascal unit, the fuzz corpus) against what
                                           their generators write now; exit 1 naming each stale
                                           file and its first differing line

The build runs the first three (the headers land in the build tree); the checked-in files are
kept in the tree because a packaging format or a host needs them there (pip installs python/
alone, Pascal hosts take the unit as a file, the fuzzer starts from the committed corpus).
"""

from __future__ import annotations

import dataclasses
import importlib.util
import pathlib
import sys
import tempfile
import unicodedata

RAIZ = pathlib.Path(__file__).resolve().parent.parent
# The build and the tests run these from the source tree: no bytecode left there.
sys.dont_write_bytecode = True
sys.path.insert(0, str(RAIZ / "leiautes"))
import leiaute  # noqa: E402

ErroDeDados = leiaute.ErroDeDados


# ---- What the exports take --------------------------------------------------------------

def parametros(r: leiaute.Registro) -> list[leiaute.Campo]:
    """The export's parameters, in parameter order: the record's fields as the host passes
    them, none for a record the library computes."""
    return [r.campo(n) for n in r.parametros]


def bruto(r: leiaute.Registro) -> bool:
    """A record whose one parameter is the rest of the line as it stands (I550, I555)."""
    tipos = {c.tipo for c in parametros(r)}
    if "bruto" in tipos and len(parametros(r)) != 1:
        raise ErroDeDados(f"{r.codigo}: a raw field must be the record's only field")
    return tipos == {"bruto"}


def exportacao(r: leiaute.Registro) -> str:
    return "Registro" + r.codigo


def carrega(pasta: pathlib.Path | None = None) -> leiaute.Leiaute:
    return leiaute.carrega(1, pasta)


# ---- verificar's facts ------------------------------------------------------------------

@dataclasses.dataclass
class Fatos:
    """What ravelbook verificar checks of each record type across a book, besides the
    layout's own marks: once per file (occurrence "1"), mandatory (the layout's mark plus the
    official validator's), at most 12 lines, the children a parent must hold, and the natures
    of account COD_NAT may take."""
    uma_vez: list[str]
    obrigatorios: list[str]
    ate_doze: list[str]
    com_filhos: list[tuple[str, list[str]]]
    naturezas: list[str]


FATOS = {"obrigatorio", "no_maximo", "filhos", "valores"}


def fatos(lei: leiaute.Leiaute) -> Fatos:
    """Reads leiautes/1/verificar.tsv: one row per fact (record, field or "-", fact, value)."""
    arq = lei.pasta / "verificar.tsv"
    obrigatorios, ate_doze, filhos, valores = set(), set(), {}, {}
    for n, l in leiaute.le_tabela(arq):
        onde = f"{arq}:{n}"
        try:
            r = lei.registro(l["registro"])
        except KeyError as e:
            raise ErroDeDados(f"{onde}: {e}") from None
        fato, valor, campo = l["fato"], l["valor"], l["campo"]
        if fato not in FATOS:
            raise ErroDeDados(f"{onde}: unknown fact {fato!r} (one of {sorted(FATOS)})")
        if (campo == "-") != (fato != "valores"):
            raise ErroDeDados(f"{onde}: {fato!r} is a fact of a "
                              f"{'field' if fato == 'valores' else 'record (field -)'}")
        if fato == "obrigatorio":
            if valor != "S":
                raise ErroDeDados(f"{onde}: obrigatorio takes S")
            if r.obrigatorio:
                raise ErroDeDados(f"{onde}: the layout's data already marks {r.codigo} mandatory")
            obrigatorios.add(r.codigo)
        elif fato == "no_maximo":
            # verificar reports the thirteenth line; another limit would need its code.
            if valor != "12":
                raise ErroDeDados(f"{onde}: verificar knows the limit of 12 lines only")
            ate_doze.add(r.codigo)
        elif fato == "filhos":
            lista = [x for x in valor.split(",") if x]
            for f in lista:
                if f not in {x.codigo for x in lei.registros if x.pai == r.codigo}:
                    raise ErroDeDados(f"{onde}: {f} is not a child of {r.codigo} in the layout")
            if not 1 <= len(lista) <= 2 or r.codigo in filhos:
                raise ErroDeDados(f"{onde}: one row of one or two children per parent")
            filhos[r.codigo] = lista
        else:
            try:
                c = r.campo(campo)
            except KeyError as e:
                raise ErroDeDados(f"{onde}: {e}") from None
            lista = [x for x in valor.split(",") if x]
            # Where the layout's own data lists the values, that list is the one: a second
            # copy here would one day disagree with it.
            if c.valores:
                raise ErroDeDados(f"{onde}: {r.codigo}.{campo} lists {','.join(c.valores)} in the "
                                  "layout's data: remove this row")
            valores[(r.codigo, campo)] = lista
    naturezas = list(lei.registro("I050").campo("COD_NAT").valores) or valores.get(("I050", "COD_NAT"), [])
    if not naturezas:
        raise ErroDeDados(f"{arq}: no value list for I050's COD_NAT")
    ordem = [r.codigo for r in lei.registros]
    return Fatos(
        uma_vez=[r.codigo for r in lei.registros if r.ocorrencia == "1"],
        obrigatorios=[r.codigo for r in lei.registros if r.obrigatorio or r.codigo in obrigatorios],
        ate_doze=[c for c in ordem if c in ate_doze],
        com_filhos=[(c, filhos[c]) for c in ordem if c in filhos],
        naturezas=naturezas)


# ---- C++ headers ------------------------------------------------------------------------

def _aviso(fonte: str) -> list[str]:
    return [f"// Generated by scripts/gera_derivados.py from {fonte}.",
            "// Do not edit: change the data and build again."]


def _cadeia(s: str) -> str:
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _macro(nome: str, linhas: list[str]) -> list[str]:
    return [f"#define {nome} \\"] + [f"    {l} \\" for l in linhas[:-1]] + [f"    {linhas[-1]}"]


def cabecalho_exportacoes(lei: leiaute.Leiaute) -> str:
    """Every export of every build (leiautes/exportacoes.tsv, then the records') with its
    result and parameter types as X-lists. A type is the data's, word for word: a host
    defines RavelbookTratadorMensagem as its handler type before it expands the list."""
    todas = [e for e in leiaute.exportacoes(lei, leiaute.RAIZ / "exportacoes.tsv") if e.alvo == "todos"]
    declaracoes = [f"X({e.resultado}, {e.nome}, ({', '.join(t for t, _ in e.parametros)}))" for e in todas]
    chamadas = [f"X({exportacao(r)}, {_cadeia(r.codigo)}, {len(parametros(r))})" for r in lei.registros]
    s = _aviso("leiautes/exportacoes.tsv and leiautes/1 (the records and their fields)") + [
        "// The library's exports for hosts that declare or call them from a list:",
        "// RAVELBOOK_EXPORTACOES(X) gives X(result, name, parameter types) for every export of",
        "// every build, the records last in layout order; RAVELBOOK_LEIAUTE1_CHAMADAS(X) gives",
        "// X(name, code, number of texts) for each record export of layout 1.",
        "#pragma once",
        "",
        f"#define RAVELBOOK_LEIAUTE1_NUM_REGISTROS {len(lei)}",
        f"#define RAVELBOOK_LEIAUTE1_MAIOR_ARIDADE {max(len(parametros(r)) for r in lei.registros)}",
        ""]
    s += _macro("RAVELBOOK_EXPORTACOES(X)", declaracoes) + [""]
    s += _macro("RAVELBOOK_LEIAUTE1_CHAMADAS(X)", chamadas)
    return "\n".join(s) + "\n"


def cabecalho_cli(lei: leiaute.Leiaute) -> str:
    f = fatos(lei)
    lista = lambda xs: "{" + ", ".join(_cadeia(x) for x in xs) + "}"  # noqa: E731
    s = _aviso("leiautes/1 (the records, their fields and verificar.tsv)") + [
        "// The command-line program's view of layout 1: each record's export, parameters and",
        "// form, the hierarchy, and the facts verificar checks across a book.",
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <string_view>",
        "",
        "namespace cli::leiaute1 {",
        "",
        f"inline constexpr size_t NumRegistros = {len(lei)};",
        "",
        "// The parameters of each record export that takes any, in parameter order.",
    ]
    registros = []
    for r in lei.registros:
        p = parametros(r)
        if not p:
            registros.append(f"C({exportacao(r)}, {_cadeia(r.codigo)})")
            continue
        s.append(f"inline constexpr std::string_view p{r.codigo}[] = {lista(c.nome for c in p)};")
        forma = "Bruto" if bruto(r) else "Campos"
        registros.append(f"X({exportacao(r)}, {_cadeia(r.codigo)}, p{r.codigo}, {forma}, "
                         f"{_cadeia(r.extras.get('literal', ''))}, {_cadeia(r.extras.get('marca_final', ''))})")
    s += ["", "// Parents that need at least one child of the given types.",
          "struct FilhosObrigatorios {",
          "    std::string_view pai, filho, outroFilho;",
          "};",
          "",
          "// Records that the layout allows once per file.",
          f"inline constexpr std::string_view UmaVez[] = {lista(f.uma_vez)};",
          "// Records a book must hold.",
          f"inline constexpr std::string_view Obrigatorios[] = {lista(f.obrigatorios)};",
          "// Records of which a book holds 12 at most.",
          f"inline constexpr std::string_view AteDoze[] = {lista(f.ate_doze)};",
          "inline constexpr FilhosObrigatorios ComFilhos[] = {"]
    s += [f"    {{{_cadeia(pai)}, {_cadeia(fs[0])}, {_cadeia(fs[1] if len(fs) > 1 else '')}}},"
          for pai, fs in f.com_filhos]
    texto = ", ".join(f.naturezas[:-1]) + " e " + f.naturezas[-1] if len(f.naturezas) > 1 else f.naturezas[0]
    s += ["};",
          "// The natures of account of I050's COD_NAT, and the same as a text for a finding.",
          f"inline constexpr std::string_view Naturezas[] = {lista(f.naturezas)};",
          f"inline constexpr std::string_view NaturezasTexto = {_cadeia(texto)};",
          "",
          "}  // namespace cli::leiaute1",
          "",
          "// Each record type in layout order: X(export, code, parameters, form, literal, end marker)",
          "// for one that takes parameters, C(export, code) for a computed one."]
    s += _macro("RAVELBOOK_LEIAUTE1_REGISTROS(X, C)", registros) + [
        "",
        "// Each record type in layout order with its parent type (none for 0000 and 9999)."]
    s += _macro("RAVELBOOK_LEIAUTE1_HIERARQUIA",
                [", ".join(f"{{{_cadeia(r.codigo)}, {_cadeia(r.pai)}}}" for r in lei.registros)])
    return "\n".join(s + [""] + _cli_leiaute9(leiaute.carrega(9))) + "\n"



def cabecalho_campos_cli(lei: leiaute.Leiaute) -> str:
    """verificar's field facts: for every field of layout 1 that has them, its required mark
    and its value list (layout 1's own or those it takes from layout 9); the fields of each
    layout-9 record; and the rules of layout 9 that only the official program can decide,
    with their reason. Texts are Windows-1252 hex escapes, so the header is plain ASCII
    whatever the compiler's charset."""
    literal = leiaute.literal_cpp
    l9 = leiaute.carrega(9)
    s = _aviso("leiautes/1 and leiautes/9 (the fields and the rules out of reach)") + [
        "#pragma once", "", '#include "cli/Leiaute.h"', "", "namespace cli {", "",
        "inline constexpr FatoDeCampo FatosDeCampo1[] = {"]
    for r in lei.registros:
        for c in r.campos:
            valores = c.valores
            # Layout 1 codes the balance sheet's groups 1 and 2 (the library takes those
            # only); layout 9's A and P are its own letters for them.
            if (r.codigo, c.nome) == ("J100", "IND_GRP_BAL"):
                valores = ()
            if c.obrigatorio or valores:
                s.append(f"    {{{literal(r.codigo)}, {literal(c.nome)}, {'true' if c.obrigatorio else 'false'}, "
                         f"{literal(','.join(valores))}}},")
    s += ["};", "", "inline constexpr RegraFora RegrasFora[] = {"]
    for g in l9.regras:
        if g.alcance != "fora":
            continue
        # A rule concerns layout 1 too where layout 1 has the record and the fields it reads.
        r1 = next((r for r in lei.registros if r.codigo == g.registro), None)
        nomes1 = {c.nome for c in r1.campos} if r1 else set()
        ambos = r1 is not None and all(c in nomes1 for c in g.campos)
        s.append(f"    {{{literal(g.nome)}, {literal('1,9' if ambos else '9')}, {literal(g.registro)}, "
                 f"{literal(g.motivo)}}},")
    # Layout 9: each record's fields after REG, by name, for the rules that read a book of
    # that layout line by line.
    s += ["};", "", "inline constexpr CamposDoRegistro9 Campos9[] = {"]
    for r in l9.registros:
        s.append(f"    {{{literal(r.codigo)}, {literal(','.join(c.nome for c in r.campos))}}},")
    return "\n".join(s + ["};", "", "}  // namespace cli", ""])

def termos9(lei9: leiaute.Leiaute) -> list[tuple[str, int]]:
    """The terms of layout 9 (I030, J900): the records whose QTD_LIN, the book's line count,
    sits among other fields; with the index of that field after REG."""
    return [(r.codigo, r.parametros.index("QTD_LIN")) for r in lei9.registros
            if "QTD_LIN" in r.parametros and len(r.parametros) > 1]


def _cli_leiaute9(lei9: leiaute.Leiaute) -> list[str]:
    """What gerar knows of layout 9: a script whose 0000 line has layout 9's fields is a
    layout-9 book, sent line by line; "*" in a term's QTD_LIN goes as the empty count."""
    s = ["namespace cli::leiaute9 {",
         "",
         "// The fields of a layout-9 0000 line after REG (LECD first).",
         f"inline constexpr size_t CamposDo0000 = {len(lei9.registro('0000').parametros)};",
         "",
         "// The terms whose QTD_LIN the library fills at 9999: the record, and the index of the",
         "// field after REG.",
         "struct Termo {",
         "    std::string_view codigo;",
         "    size_t qtdLin;",
         "};",
         "inline constexpr Termo Termos[] = {"]
    s += [f"    {{{_cadeia(c)}, {i}}}," for c, i in termos9(lei9)]
    s += ["};", "", "}  // namespace cli::leiaute9"]
    return s


# ---- The Pascal unit --------------------------------------------------------------------

PASCAL = RAIZ / "pascal" / "ravelbook.pas"
MODELO_PASCAL = RAIZ / "pascal" / "ravelbook.pas.in"
MARCA_PASCAL = "@REGISTROS@"
CONVENCAO_PASCAL = "{$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}"
BLOCOS = {"0": "Block 0", "I": "Block I", "J": "Block J", "9": "Block 9"}


def _titulo_pascal(titulo: str) -> str:
    return ("{ ---- " + titulo + " ").ljust(85, "-") + " }"


def pascal(lei: leiaute.Leiaute) -> str:
    """The unit: the template with the record declarations, one section per block."""
    linhas = []
    for i, r in enumerate(lei.registros):
        if i == 0 or r.bloco != lei.registros[i - 1].bloco:
            if i:
                linhas.append("")
            if r.bloco not in BLOCOS:
                raise ErroDeDados(f"{r.codigo}: block {r.bloco} has no title in the Pascal unit")
            linhas += [_titulo_pascal(BLOCOS[r.bloco]), ""]
        # A run of records that take the line as it stands is headed by what that means.
        if bruto(r) and not (i and bruto(lei.registros[i - 1])):
            linhas.append('{ The fields already joined with "|", written as passed (CR and LF left out). }')
        p = parametros(r)
        args = f"({', '.join(c.nome for c in p)}: PAnsiChar)" if p else ""
        linhas.append(f"function {exportacao(r)}{args}: LongInt; {CONVENCAO_PASCAL}; external RavelbookBiblioteca;")
    modelo = MODELO_PASCAL.read_text(encoding="utf-8")
    if modelo.count(MARCA_PASCAL + "\n") != 1:
        raise ErroDeDados(f"{MODELO_PASCAL}: one line {MARCA_PASCAL} marks the record declarations")
    return modelo.replace(MARCA_PASCAL + "\n", "\n".join(linhas) + "\n")


# ---- The Pascal unit of layout 9 --------------------------------------------------------

PASCAL9 = RAIZ / "pascal" / "ravelbook9.pas"
MODELO_PASCAL9 = RAIZ / "pascal" / "ravelbook9.pas.in"
MARCAS_PASCAL9 = ("@DECLARACOES@", "@IMPLEMENTACOES@")
BLOCOS9 = {**BLOCOS, "K": "Block K"}
LARGURA_PASCAL = 100


def _identificador_pascal(nome: str) -> str:
    """A field's name as a Pascal identifier: the layout writes I020's DESCRIÇÃO with its
    accents, which an identifier cannot hold."""
    ascii_ = unicodedata.normalize("NFKD", nome).encode("ascii", "ignore").decode("ascii")
    if not ascii_.isidentifier():
        raise ErroDeDados(f"{nome}: no Pascal identifier for this field name")
    return ascii_


def _literal_pascal(s: str) -> str:
    return "'" + s.replace("'", "''") + "'"


def _comentario_pascal(s: str) -> str:
    return "{ " + s.replace("}", ")").replace("{", "(") + " }"


def _quebra(inicio: str, partes: list[str], separador: str, fim: str, recuo: str) -> list[str]:
    """inicio, the parts joined with the separator and fim, broken after a separator where a
    line would pass the unit's width."""
    linhas, atual = [], inicio
    for i, parte in enumerate(partes):
        pedaco = parte + (fim if i == len(partes) - 1 else separador.rstrip())
        if atual != inicio and len(atual) + 1 + len(pedaco) > LARGURA_PASCAL:
            linhas.append(atual)
            atual = recuo + pedaco
        else:
            atual += ("" if atual == inicio else " ") + pedaco
    return linhas + [atual]


def _funcao9(r: leiaute.Registro) -> tuple[list[str], list[str]]:
    """The typed function of one record: its heading's lines and its body's."""
    campos = [c for c in r.campos if not c.fixo]
    if not campos:
        raise ErroDeDados(f"{r.codigo}: a record of fixed texts only has no Pascal function")
    # Neighbouring parameters of one type share a declaration.
    grupos: list[tuple[str, list[str]]] = []
    for c in campos:
        tipo = "TDateTime" if c.tipo == "data" else "AnsiString"
        if not grupos or grupos[-1][0] != tipo:
            grupos.append((tipo, []))
        grupos[-1][1].append(_identificador_pascal(c.nome))
    partes = []
    for tipo, nomes in grupos:
        nomes = [("const " if tipo == "AnsiString" else "") + nomes[0]] + nomes[1:]
        partes += [n + "," for n in nomes[:-1]] + [f"{nomes[-1]}: {tipo};"]
    partes[-1] = partes[-1][:-1]
    cabeca = _quebra(f"function L9Registro{r.codigo}(", partes, "", "): LongInt;", "  ")
    # The line as pieces: fixed texts join the "|" around them into one literal.
    partes, literal = [], "|" + r.codigo + "|"
    for c in r.campos:
        if c.fixo:
            literal += c.fixo + "|"
            continue
        nome = _identificador_pascal(c.nome)
        partes += [_literal_pascal(literal), f"Data({nome})" if c.tipo == "data" else nome]
        literal = "|"
    partes.append(_literal_pascal(literal))
    corpo = _quebra("  Result := Envia(", partes, " +", ");", "    ")
    if r.codigo == "9900":
        # 9900 with neither field: every 9900 line at once, which the library writes for the
        # bare line.
        nomes = [_identificador_pascal(c.nome) for c in campos]
        condicao = " and ".join(f"({n} = '')" for n in nomes)
        corpo = [f"  if {condicao} then", "    Result := Envia('|9900|')", "  else"] + \
                ["  " + l for l in corpo]
    return cabeca, corpo


def pascal9(lei9: leiaute.Leiaute) -> str:
    """The unit ravelbook9: the template with one typed function per record the host writes
    (block C is the official program's), one section per block."""
    declaracoes, implementacoes = [], []
    registros = [r for r in lei9.registros if r.importado]
    for i, r in enumerate(registros):
        if i == 0 or r.bloco != registros[i - 1].bloco:
            if r.bloco not in BLOCOS9:
                raise ErroDeDados(f"{r.codigo}: block {r.bloco} has no title in the Pascal unit")
            declaracoes += [_titulo_pascal(BLOCOS9[r.bloco]), ""]
        cabeca, corpo = _funcao9(r)
        nota = r.codigo + ": " + r.descricao if r.descricao else r.codigo
        if any(c.definido_por for c in r.campos):
            nota += " (the fields that the I510 lines define, joined with \"|\")"
        declaracoes += [_comentario_pascal(nota)] + cabeca + [""]
        implementacoes += cabeca + ["begin"] + corpo + ["end;", ""]
    modelo = MODELO_PASCAL9.read_text(encoding="utf-8")
    for marca in MARCAS_PASCAL9:
        if modelo.count(marca + "\n") != 1:
            raise ErroDeDados(f"{MODELO_PASCAL9}: one line {marca} marks where the generated text goes")
    return (modelo.replace(MARCAS_PASCAL9[0] + "\n", "\n".join(declaracoes) + "\n")
                  .replace(MARCAS_PASCAL9[1] + "\n", "\n".join(implementacoes)))


# ---- The checked-in files ---------------------------------------------------------------

def _modulo(caminho: pathlib.Path):
    spec = importlib.util.spec_from_file_location(caminho.stem, caminho)
    m = importlib.util.module_from_spec(spec)
    sys.modules[caminho.stem] = m
    spec.loader.exec_module(m)
    return m


def escreve_gerados(destino: pathlib.Path) -> list[pathlib.Path]:
    """Writes every checked-in generated file under `destino`, at its place in the tree;
    returns their paths relative to the tree."""
    feitos = []
    gerador = _modulo(RAIZ / "python" / "gera_registros.py")
    for nome, gera in (("_registros.py", gerador.gera), ("_registros9.py", gerador.gera9)):
        py = destino / "python" / "ravelbook" / nome
        py.parent.mkdir(parents=True, exist_ok=True)
        py.write_text(gera(), encoding="utf-8")
        feitos.append(py)
    pas = destino / "pascal" / "ravelbook.pas"
    pas.parent.mkdir(parents=True, exist_ok=True)
    pas.write_bytes(pascal(carrega()).encode("utf-8"))
    feitos.append(pas)
    pas9 = destino / "pascal" / "ravelbook9.pas"
    pas9.write_bytes(pascal9(leiaute.carrega(9)).encode("utf-8"))
    feitos.append(pas9)
    corpus = destino / "fuzz" / "corpus"
    _modulo(RAIZ / "fuzz" / "sementes.py").escreve_corpus(str(corpus))
    feitos += sorted(corpus.iterdir())
    return [p.relative_to(destino) for p in feitos]


def _mostra(linha: bytes) -> str:
    """A line as text where it is UTF-8 (the generated sources), else as bytes (the seeds)."""
    try:
        return repr(linha.decode("utf-8")[:120])
    except UnicodeDecodeError:
        return repr(linha[:120])


def _primeira_diferenca(a: bytes, b: bytes) -> str:
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(la, lb), 1):
        if x != y:
            return f"line {i}: the tree has {_mostra(x)}, the data gives {_mostra(y)}"
    i = min(len(la), len(lb)) + 1
    return f"line {i}: " + ("the tree's file goes on" if len(la) > len(lb) else "the tree's file ends")


def confere() -> list[str]:
    """The stale files, each with its first differing line."""
    falhas = []
    with tempfile.TemporaryDirectory() as tmp:
        destino = pathlib.Path(tmp)
        gerados = escreve_gerados(destino)
        no_corpus = {p.name for p in (RAIZ / "fuzz" / "corpus").iterdir()}
        for nome in sorted(no_corpus - {p.name for p in gerados if p.parts[:2] == ("fuzz", "corpus")}):
            falhas.append(f"fuzz/corpus/{nome}: in the tree, but fuzz/sementes.py writes no such seed")
        for rel in gerados:
            atual = RAIZ / rel
            novo = (destino / rel).read_bytes()
            if not atual.exists():
                falhas.append(f"{rel}: missing from the tree")
            elif atual.read_bytes() != novo:
                falhas.append(f"{rel}: stale, {_primeira_diferenca(atual.read_bytes(), novo)}")
    return falhas


COMO = {"python/ravelbook/_registros.py": "python3 python/gera_registros.py",
        "python/ravelbook/_registros9.py": "python3 python/gera_registros.py",
        "pascal/ravelbook.pas": "python3 scripts/gera_derivados.py pascal",
        "pascal/ravelbook9.pas": "python3 scripts/gera_derivados.py pascal9",
        "fuzz/corpus": "python3 fuzz/sementes.py"}


def main(argv: list[str]) -> int:
    try:
        if argv[:1] == ["confere"] and len(argv) == 1:
            falhas = confere()
            for f in falhas:
                print(f)
            if falhas:
                print("write them again with: " + "; ".join(dict.fromkeys(COMO.values())))
                return 1
            print("the generated files in the tree are what the layout data gives")
            return 0
        if argv[:1] == ["pascal"] and len(argv) <= 2:
            destino = pathlib.Path(argv[1]) if len(argv) == 2 else PASCAL
            destino.write_bytes(pascal(carrega()).encode("utf-8"))
            return 0
        if argv[:1] == ["pascal9"] and len(argv) <= 2:
            destino = pathlib.Path(argv[1]) if len(argv) == 2 else PASCAL9
            destino.write_bytes(pascal9(leiaute.carrega(9)).encode("utf-8"))
            return 0
        geradores = {"exportacoes": cabecalho_exportacoes, "cli": cabecalho_cli,
                     "campos-cli": cabecalho_campos_cli}
        if len(argv) == 2 and argv[0] in geradores:
            texto = geradores[argv[0]](carrega())
            destino = pathlib.Path(argv[1])
            destino.parent.mkdir(parents=True, exist_ok=True)
            destino.write_text(texto, encoding="utf-8")
            return 0
    except ErroDeDados as e:
        print(f"gera_derivados.py: {e}", file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
