"""Loading the Ravelbook library and the few rules every call through ctypes obeys:
Windows-1252 texts, counted strings released with LiberaTexto, and the one message
handler of the process.

The library is looked for, in this order, at the path in RAVELBOOK_BIBLIOTECA (when that
variable is set it is the only place tried: a host that names a library means that one),
in the package's own folder (the install step builds the library and puts
libravelbook.so.1 there, see setup.py), and under the versioned name libravelbook.so.1
through the system's loader (where `cmake --install` puts it). The unversioned
libravelbook.so is a development link that may point at any version, so it is not looked
for on the system. When none loads, the ImportError names every place tried and why it
failed, the files that are not there included.
"""

from __future__ import annotations

import ctypes
import os
import sys
from pathlib import Path
from typing import Callable, Optional

from .erros import BibliotecaNaoEncontrada

VARIAVEL = "RAVELBOOK_BIBLIOTECA"
NOME_INSTALADO = "libravelbook.so.1"
NOMES_NO_PACOTE = ("libravelbook.so.1", "libravelbook.so")
# An export every Ravelbook library has had: a file without it is some other library.
_MARCA = "Inicia_SPED"

# Exports an older library lacks: it still loads, and a rejection then points at erro.txt
# for its reasons.
_OPCIONAIS = ("ErrosDoRegistro", "ObservacoesDoRegistro")


def _candidatos() -> list[tuple[str, str]]:
    """The places to try, in order: what is handed to the loader, and how the place is
    named in the ImportError."""
    nomeado = os.environ.get(VARIAVEL)
    if nomeado:
        return [(nomeado, nomeado)]
    pasta = Path(__file__).resolve().parent
    locais = [(str(pasta / n), str(pasta / n)) for n in NOMES_NO_PACOTE]
    return locais + [(NOME_INSTALADO, f"{NOME_INSTALADO}, pelo carregador do sistema "
                      "(LD_LIBRARY_PATH, /etc/ld.so.cache, /lib, /usr/lib)")]


def _carrega() -> ctypes.CDLL:
    tentativas = []
    nomeado = os.environ.get(VARIAVEL)
    for caminho, lugar in _candidatos():
        if not nomeado and os.path.isabs(caminho) and not os.path.lexists(caminho):
            tentativas.append(f"  {lugar}: o arquivo não existe")
            continue
        try:
            carregada = ctypes.CDLL(caminho)
        except OSError as e:
            tentativas.append(f"  {lugar}: {e}")
            continue
        if nomeado or hasattr(carregada, _MARCA):
            # A library named by the variable is taken as it is: funcao() then says which
            # export it lacks.
            return carregada
        tentativas.append(f"  {lugar}: não é uma biblioteca Ravelbook (não tem a função {_MARCA})")
    if nomeado:
        origem, dica = f"a que a variável {VARIAVEL} nomeia", ""
    else:
        origem = "procurada em"
        dica = (f"\ndefina {VARIAVEL} com o caminho da biblioteca, ou instale o pacote a partir "
                "da árvore de fontes (pip install ./python), que compila a biblioteca e a põe "
                "na pasta do pacote")
    raise BibliotecaNaoEncontrada(
        f"não foi possível carregar a biblioteca Ravelbook, {origem}:\n"
        + "\n".join(tentativas) + dica)


lib = _carrega()

_TRATADOR = ctypes.CFUNCTYPE(None, ctypes.c_char_p)
_PTEXTO = ctypes.POINTER(ctypes.c_void_p)

_PROTOTIPOS: dict[str, tuple[object, tuple]] = {
    "Inicia_SPED": (ctypes.c_int32, (ctypes.c_char_p, ctypes.c_char_p)),
    "Finaliza_SPED": (None, ()),
    "Info_Versao": (ctypes.c_int32, ()),
    "LiberaTexto": (None, (ctypes.c_void_p,)),
    "DefineTratadorMensagem": (None, (_TRATADOR,)),
    "RemoveAlfaInvalid": (None, (_PTEXTO, ctypes.c_char_p)),
    "RemoveNumInvalid": (None, (_PTEXTO, ctypes.c_char_p)),
    "vInscEst": (ctypes.c_bool, (ctypes.c_char_p, ctypes.c_char_p)),
    "SPEDDateToDateTime": (ctypes.c_double, (ctypes.c_char_p,)),
    "ddmmaaaaToSPEDDate": (None, (_PTEXTO,)),
    "ErrosDoRegistro": (ctypes.c_char_p, ()),
    "ObservacoesDoRegistro": (ctypes.c_char_p, ()),
    "RegistroLinha": (ctypes.c_int32, (ctypes.c_char_p,)),
}
for _nome in ("vIND_DEC", "vIND_MOV", "vIND_SIT_ESP", "vCOD_ENT_REF", "vIND_ESC", "vCOD_NAT",
              "vTIPO_ESC", "vIND_DAD", "vCNPJ", "vCPF", "vUF", "vCod_Municipio", "vCOD_PAIS",
              "IsSPEDDate"):
    _PROTOTIPOS[_nome] = (ctypes.c_bool, (ctypes.c_char_p,))


def funcao(nome: str):
    """The export `nome` with its prototype; None for an optional export the library
    lacks. A missing required export means the file is not this library."""
    try:
        f = getattr(lib, nome)
    except AttributeError:
        if nome in _OPCIONAIS:
            return None
        raise BibliotecaNaoEncontrada(
            f"a biblioteca carregada ({lib._name}) não tem a função {nome}: "
            "não é uma biblioteca Ravelbook desta versão") from None
    restype, argtypes = _PROTOTIPOS.get(nome, (ctypes.c_int32, None))
    f.restype = restype
    if argtypes is not None:
        f.argtypes = argtypes
    return f


def registro(exportacao: str, aridade: int):
    f = funcao(exportacao)
    f.argtypes = (ctypes.c_char_p,) * aridade
    return f


# ---- Texts ----------------------------------------------------------------------------

# Bytes that Windows-1252 leaves undefined; Windows itself reads them as the C1 controls of
# the same number, which keeps every byte the library hands back readable and lossless.
_INDEFINIDOS = frozenset(b"\x81\x8d\x8f\x90\x9d")


def decodifica(dados: bytes) -> str:
    try:
        return dados.decode("cp1252")
    except UnicodeDecodeError:
        return "".join(chr(b) if b in _INDEFINIDOS else bytes((b,)).decode("cp1252")
                       for b in dados)


def linhas(dados: Optional[bytes], caminhos: dict[bytes, str]) -> tuple[str, ...]:
    """The lines of a text that ends each of them with CR LF."""
    if not dados:
        return ()
    texto = decodifica_com_caminhos(dados, caminhos)
    if texto.endswith("\r\n"):
        texto = texto[:-2]
    return tuple(texto.split("\r\n"))


def texto_contado(ponteiro: Optional[int]) -> str:
    """Reads a counted string the library handed over and releases it."""
    if not ponteiro:
        return ""
    try:
        tamanho = ctypes.c_int32.from_address(ponteiro - 4).value
        return decodifica(ctypes.string_at(ponteiro, tamanho))
    finally:
        libera(ponteiro)


def libera(ponteiro: int) -> None:
    _libera(ponteiro)


class Constante:
    """A counted string with reference count -1: the library reads it and never frees it,
    so a Python buffer can stand in the variable that ddmmaaaaToSPEDDate replaces."""

    def __init__(self, dados: bytes) -> None:
        self._bloco = ctypes.create_string_buffer(8 + len(dados) + 1)
        ctypes.c_int32.from_buffer(self._bloco, 0).value = -1
        ctypes.c_int32.from_buffer(self._bloco, 4).value = len(dados)
        ctypes.memmove(ctypes.addressof(self._bloco) + 8, dados, len(dados))
        self.ponteiro = ctypes.addressof(self._bloco) + 8


_libera = funcao("LiberaTexto")

# ---- Messages ---------------------------------------------------------------------------

# Where the handler hands each message, as the library's bytes: the open Livro's
# collector, or None.
_destino: Optional[Callable[[bytes], None]] = None


def _recebe(texto: Optional[bytes]) -> None:
    if _destino is not None:
        _destino(texto or b"")
    else:
        # No Livro is open: say it where the library itself would, on standard error.
        print(decodifica(texto or b""), file=sys.stderr)


def decodifica_com_caminhos(dados: bytes, caminhos: dict[bytes, str]) -> str:
    """A message of the library that may quote folder names. The library's own words are
    Windows-1252, but a folder name is quoted as the bytes the host passed, which are the
    file system's (UTF-8 here): each known folder is put back as the host wrote it."""
    partes = [dados]
    for bruto, nome in sorted(caminhos.items(), key=lambda c: -len(c[0])):
        if not bruto:
            continue
        novas: list = []
        for p in partes:
            if isinstance(p, str):
                novas.append(p)
                continue
            pedacos = p.split(bruto)
            for i, pedaco in enumerate(pedacos):
                if i:
                    novas.append(nome)
                novas.append(pedaco)
        partes = novas
    return "".join(p if isinstance(p, str) else decodifica(p) for p in partes)


def encaminha(destino: Optional[Callable[[bytes], None]]) -> None:
    global _destino
    _destino = destino


# Kept for the life of the process: the library calls it from now on.
_tratador = _TRATADOR(_recebe)
funcao("DefineTratadorMensagem")(_tratador)
