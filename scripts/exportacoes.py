#!/usr/bin/env python3
"""The library's exports as the layout data gives them (leiautes/exportacoes.tsv, and one
record function per record of leiautes/1/, read through leiautes/leiaute.py), and every
hand-written place that restates them checked against the data: the header
include/ravelbook.h (names, result types, parameter types and names, the records in
layout order), the COM entry points of the Windows DLL, the Pascal unit, the command-line
program's record table, the Windows test host's declarations, the fuzz target and its
seed script, and the Python package (its record table and its ctypes prototypes). The
.def, the version script and the export list are generated from the same data by the
build (leiautes/gera.py) and need no check.

    python3 scripts/exportacoes.py            # every check; exit 1 naming each difference
    python3 scripts/exportacoes.py --nomes    # the exported names, one a line

Other scripts import this module for the export list instead of keeping one of their own:
`exportacoes()` and `registros()` give the exports with their parameters."""
import os
import pathlib
import re
import sys

RAIZ = os.environ.get("RAVELBOOK_RAIZ") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The build and the tests leave no compiled copy of the reader in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(RAIZ, "leiautes"))
import leiaute  # noqa: E402


def le(relativo):
    with open(os.path.join(RAIZ, relativo), encoding="utf-8") as f:
        return f.read()


def sem_comentarios_c(texto):
    texto = re.sub(r"/\*.*?\*/", " ", texto, flags=re.S)
    return re.sub(r"//[^\n]*", " ", texto)


def normaliza_tipo(tipo):
    tipo = re.sub(r"\s+", " ", tipo).strip()
    tipo = re.sub(r"\s*\*", "*", tipo)
    return tipo


def parametro_c(texto):
    """'const char *DT_INI' -> ('const char*', 'DT_INI')."""
    m = re.fullmatch(r"(.*?[\s*])(\w+)", texto.strip(), flags=re.S)
    return normaliza_tipo(m.group(1)), m.group(2)


def _dados():
    """Every export of the data, the Windows DLL's own included."""
    pasta = pathlib.Path(RAIZ) / "leiautes"
    return leiaute.exportacoes(leiaute.carrega(1, pasta / "1"), pasta / "exportacoes.tsv")


def exportacoes():
    """The exports of every build (those the header declares): the data's order, the
    records last in layout order."""
    return [e for e in _dados() if e.alvo == "todos"]


def registros():
    """The record exports in layout order."""
    return [e for e in exportacoes() if e.codigo]


def exportacoes_do_cabecalho():
    """The declarations of include/ravelbook.h, in its order: (name, result, parameters)."""
    texto = sem_comentarios_c(le("include/ravelbook.h"))
    lista = []
    for m in re.finditer(r"RAVELBOOK_API\s+([\w\s*]+?)\s*RAVELBOOK_CALL\s+(\w+)\s*\((.*?)\)\s*;",
                         texto, flags=re.S):
        resultado, nome, args = normaliza_tipo(m.group(1)), m.group(2), m.group(3).strip()
        parametros = [] if args in ("", "void") else [parametro_c(a) for a in args.split(",")]
        lista.append((nome, resultado, parametros))
    return lista


class Conferencia:
    def __init__(self):
        self.falhas = []

    def falha(self, onde, texto):
        self.falhas.append(f"{onde}: {texto}")

    def mesmos_nomes(self, onde, esperados, achados):
        esperados, achados = list(esperados), list(achados)
        for n in sorted(set(esperados) - set(achados)):
            self.falha(onde, f"missing {n}")
        for n in sorted(set(achados) - set(esperados)):
            self.falha(onde, f"not in the data: {n}")
        for n in sorted({n for n in achados if achados.count(n) > 1}):
            self.falha(onde, f"listed twice: {n}")


def confere_cabecalho(c, lista):
    """The hand-written header declares exactly the data's exports, each with the data's
    result type and parameters (types and names); the records in layout order."""
    onde = "include/ravelbook.h"
    declarados = exportacoes_do_cabecalho()
    c.mesmos_nomes(onde, [e.nome for e in lista], [n for n, _, _ in declarados])
    por_nome = {n: (r, p) for n, r, p in declarados}
    for e in lista:
        if e.nome not in por_nome:
            continue
        resultado, parametros = por_nome[e.nome]
        if resultado != e.resultado:
            c.falha(onde, f"{e.nome}: returns {resultado}, the data's is {e.resultado}")
        if [n for _, n in parametros] != e.nomes_parametros:
            c.falha(onde, f"{e.nome}: parameters {[n for _, n in parametros]}, "
                          f"the data's are {e.nomes_parametros}")
        elif [t for t, _ in parametros] != [t for t, _ in e.parametros]:
            c.falha(onde, f"{e.nome}: parameter types {[t for t, _ in parametros]}, "
                          f"the data's are {[t for t, _ in e.parametros]}")
    codigos = [e.codigo for e in lista if e.codigo]
    achados = [n[len("Registro"):] for n, _, _ in declarados
               if n.startswith("Registro") and n[len("Registro"):] in codigos]
    if achados != [x for x in codigos if x in achados]:
        c.falha(onde, "the record exports are not in the layout's order")


def confere_com(c, todas_):
    """The COM entry points that only the Windows DLL defines are the data's "dll" rows."""
    texto = le("plataforma/windows/dllmain.cpp")
    achados = re.findall(r'extern "C" HRESULT STDAPICALLTYPE (\w+)\(', texto)
    c.mesmos_nomes("plataforma/windows/dllmain.cpp",
                   [e.nome for e in todas_ if e.alvo == "dll"], achados)


# The Pascal types of the C ones, a parameter passed by reference for a pointer to a text.
PASCAL_RESULTADO = {"int32_t": "LongInt", "bool": "Boolean", "double": "Double",
                    "const char*": "PAnsiChar"}
PASCAL_PARAMETRO = {"const char*": ("", "PAnsiChar"), "char*": ("", "PAnsiChar"),
                    "char**": ("var", "PAnsiChar"),
                    "RavelbookTratadorMensagem": ("", "TRavelbookTratadorMensagem")}
CONVENCAO_PASCAL = "{$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}"


def confere_pascal(c, lista, onde="pascal/ravelbook.pas", tratador=True):
    """The unit's external declarations are the exports of the list, with the data's
    parameters and the platform's convention (ravelbook9.pas declares RegistroLinha only)."""
    texto = re.sub(r"\{[^$][^}]*\}", " ", le(onde))  # comments, not directives
    interface = texto.split("implementation", 1)[0]
    declaracoes = {}
    for m in re.finditer(r"\b(function|procedure)\s+(\w+)\s*(\((.*?)\))?\s*(:\s*(\w+))?\s*;"
                         r"([^;]*;)?\s*external\s+RavelbookBiblioteca\s*;", interface, flags=re.S):
        tipo, nome, args, resultado, convencao = m.group(1), m.group(2), m.group(4), m.group(6), m.group(7)
        parametros = []
        for grupo in (args or "").split(";"):
            if not grupo.strip():
                continue
            nomes, tipo_p = grupo.rsplit(":", 1)
            modo = "var" if nomes.strip().startswith("var ") else ""
            nomes = nomes.strip()[4:] if modo else nomes
            parametros += [(modo, tipo_p.strip(), n.strip()) for n in nomes.split(",")]
        declaracoes.setdefault(nome, []).append((tipo, parametros, resultado, (convencao or "").strip(" ;")))
    externos = len(re.findall(r"external\s+RavelbookBiblioteca\s*;", interface))
    if externos != sum(len(v) for v in declaracoes.values()):
        c.falha(onde, "an external declaration that does not read as one export with its convention")
    c.mesmos_nomes(onde, [e.nome for e in lista],
                   [n for n, v in declaracoes.items() for _ in v])
    for e in lista:
        if e.nome not in declaracoes:
            continue
        tipo, parametros, resultado, convencao = declaracoes[e.nome][0]
        if convencao != CONVENCAO_PASCAL:
            c.falha(onde, f"{e.nome}: convention '{convencao}', not {CONVENCAO_PASCAL}")
        esperado = "procedure" if e.resultado == "void" else "function"
        if tipo != esperado or (resultado or None) != PASCAL_RESULTADO.get(e.resultado):
            c.falha(onde, f"{e.nome}: {tipo} returning {resultado}, the data's is {e.resultado}")
        achados = [n for _, _, n in parametros]
        if achados != e.nomes_parametros:
            c.falha(onde, f"{e.nome}: parameters {achados}, the data's are {e.nomes_parametros}")
            continue
        for (modo, tipo_p, n), (tipo_c, _) in zip(parametros, e.parametros):
            if PASCAL_PARAMETRO.get(tipo_c) != (modo, tipo_p):
                c.falha(onde, f"{e.nome}: {n} is '{(modo + ' ' + tipo_p).strip()}', the data's is {tipo_c}")
    if not tratador:
        return
    tratador = re.search(r"TRavelbookTratadorMensagem\s*=\s*procedure\s*\(texto:\s*PAnsiChar\)\s*;\s*([^;]*);",
                         interface)
    if not tratador or tratador.group(1).strip() != CONVENCAO_PASCAL:
        c.falha(onde, f"TRavelbookTratadorMensagem: not a procedure(texto: PAnsiChar) with {CONVENCAO_PASCAL}")


def confere_fuzz(c, lista, registros_):
    onde = "fuzz/alvo.cpp"
    texto = sem_comentarios_c(le(onde))
    # The record exports come from the data at build time (scripts/gera_derivados.py).
    for e in lista:
        if e.codigo:
            continue
        if not re.search(rf"\b{e.nome}\b", texto):
            c.falha(onde, f"never calls {e.nome}")
    validadores = re.findall(r'\{"(\w+)", (\w+)\}', texto.split("const Validador Validadores[]", 1)[1].split("};", 1)[0])
    for nome, funcao in validadores:
        if nome != funcao:
            c.falha(onde, f"validator {nome} calls {funcao}")
    operacoes = re.search(r"OpInicia = NumRegistros,(.*?)\};", texto, flags=re.S)
    outras = ["OpInicia"] + re.findall(r"(Op\w+),", operacoes.group(1)) if operacoes else []
    sys.path.insert(0, os.path.join(RAIZ, "fuzz"))
    import sementes
    if sementes.HOST - sementes.INICIA + 1 != len(outras):
        c.falha("fuzz/sementes.py", f"{sementes.HOST - sementes.INICIA + 1} operations after the records, "
                                    f"fuzz/alvo.cpp has {len(outras)}")
    if sementes.VALIDADORES != [n for n, _ in validadores]:
        c.falha("fuzz/sementes.py", "VALIDADORES is not the list of fuzz/alvo.cpp, in its order")
    if sementes.REGISTROS != [r.codigo for r in registros_]:
        c.falha("fuzz/sementes.py", "REGISTROS is not the data's record exports")


def confere_python(c, lista, registros_):
    """The Python package: its record table (generated from the header, checked in) and
    the ctypes prototypes of the other exports."""
    onde = "python/ravelbook/_registros.py"
    texto = le(onde)
    tabela = []
    for m in re.finditer(r"Registro\('(\w{4})', '(\w+)', '\w+', \((.*?)\), ['\"]", texto, flags=re.S):
        tabela.append((m.group(1), m.group(2), re.findall(r"Campo\('(\w+)'", m.group(3))))
    if [t[0] for t in tabela] != [r.codigo for r in registros_]:
        c.mesmos_nomes(onde, [r.codigo for r in registros_], [t[0] for t in tabela])
        c.falha(onde, "the records are not the data's, in the data's order "
                      "(python3 python/gera_registros.py writes them again)")
    por_codigo = {r.codigo: r for r in registros_}
    for codigo, exportacao, campos in tabela:
        r = por_codigo.get(codigo)
        if not r:
            continue
        if exportacao != r.nome:
            c.falha(onde, f"{codigo} calls {exportacao}")
        if campos != r.nomes_parametros:
            c.falha(onde, f"{codigo}: parameters {campos}, the data's are {r.nomes_parametros}")
    onde = "python/ravelbook/_biblioteca.py"
    texto = le(onde)
    prototipos = {m.group(1): m.group(2) for m in re.finditer(
        r'^    "(\w+)": \(([^()]*?), \((.*?)\)\),$', texto, flags=re.M)}
    contagens = {m.group(1): len([a for a in m.group(3).split(",") if a.strip()]) for m in re.finditer(
        r'^    "(\w+)": \(([^()]*?), \((.*?)\)\),$', texto, flags=re.M)}
    laco = re.search(r"for _nome in \((.*?)\):\n\s+_PROTOTIPOS\[_nome\] = \(ctypes.c_bool, \(ctypes.c_char_p,\)\)",
                     texto, flags=re.S)
    for nome in re.findall(r'"(\w+)"', laco.group(1) if laco else ""):
        contagens[nome] = 1
    c.mesmos_nomes(onde, [e.nome for e in lista if not e.codigo], list(contagens))
    for e in lista:
        if e.nome in contagens and contagens[e.nome] != len(e.parametros):
            c.falha(onde, f"{e.nome}: {contagens[e.nome]} parameter(s), the data's has {len(e.parametros)}")


def main():
    try:
        todas_ = _dados()
    except leiaute.ErroDeDados as e:
        print(f"leiautes: {e}")
        return 1
    lista = [e for e in todas_ if e.alvo == "todos"]
    if "--nomes" in sys.argv[1:]:
        print("\n".join(e.nome for e in lista))
        return 0
    registros_ = [e for e in lista if e.codigo]
    c = Conferencia()
    confere_cabecalho(c, lista)
    confere_com(c, todas_)
    confere_pascal(c, lista)
    confere_pascal(c, [e for e in lista if e.nome == "RegistroLinha"], "pascal/ravelbook9.pas", tratador=False)
    confere_fuzz(c, lista, registros_)
    confere_python(c, lista, registros_)
    for f in c.falhas:
        print(f)
    if c.falhas:
        print(f"{len(c.falhas)} difference(s) from the layout data")
        return 1
    print(f"{len(lista)} exports of the layout data: the header and every restatement agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
