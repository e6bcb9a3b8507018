"""A generation run as a context manager, with one method per record."""

from __future__ import annotations

import os
import warnings
from typing import Optional, Union

from . import _biblioteca as b
from ._registros import REGISTROS, MetodosDosRegistros, Registro
from ._valores import campo
from .erros import (AvisoRavelbook, ErroRavelbook, InicioRecusado, LivroFechado, LivroJaAberto,
                    RegistroRejeitado, ValorRecusado)
from .resultado import Resultado
from .validadores import texto

Pasta = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

_POR_CODIGO = {r.codigo: r for r in REGISTROS}
_EXPORTS = {r.codigo: b.registro(r.exportacao, len(r.campos)) for r in REGISTROS}
_inicia = b.funcao("Inicia_SPED")
_finaliza = b.funcao("Finaliza_SPED")
_municipio = b.funcao("vCod_Municipio")
_pais = b.funcao("vCOD_PAIS")

# The one loaded library holds one run at a time; this is the Livro that holds it.
_aberto: Optional["Livro"] = None


def _pasta(p: Pasta, nome: str) -> bytes:
    # Folder names reach the system as they are on disk, hence the file-system encoding.
    dados = os.fsencode(p)
    if b"\0" in dados:
        raise ValorRecusado(f"{nome}: o caminho contém o caractere NUL")
    return dados


def _mensagens_do_registro():
    erros, observacoes = (b.funcao(n) for n in ("ErrosDoRegistro", "ObservacoesDoRegistro"))
    if erros is None or observacoes is None:
        return lambda: (b"", b"")
    return lambda: (erros(), observacoes())


_do_registro = _mensagens_do_registro()


class Livro(MetodosDosRegistros):
    """One generation run: SPED.txt, erro.txt and log.txt in `saida`, the reference files
    (cfop.res, municipio.res, ncm.res, pais.res) in `entrada`.

        with ravelbook.Livro("saida", "entrada") as livro:
            livro.r0000(DT_INI=date(2008, 12, 1), ...)

    Entering opens the run (InicioRecusado, with the library's message, when it cannot
    be opened); leaving always closes it, also when the block raises. A record the
    library rejects raises RegistroRejeitado; with coleta_rejeicoes=True it returns a
    false Resultado instead, for hosts that collect the rejections and report them at the
    end. Values that cannot be written as given (a float, an amount with three decimals, a
    character outside Windows-1252) raise before the library is called, whatever the
    option: nothing of that record is written.
    """

    def __init__(self, saida: Pasta, entrada: Pasta, *, coleta_rejeicoes: bool = False) -> None:
        self.saida = saida
        self.entrada = entrada
        self.coleta_rejeicoes = coleta_rejeicoes
        self._mensagens: list[bytes] = []
        self._caminhos: dict[bytes, str] = {}

    # ---- The run ----------------------------------------------------------------------

    @property
    def aberto(self) -> bool:
        return _aberto is self

    def __enter__(self) -> "Livro":
        global _aberto
        if _aberto is not None:
            raise LivroJaAberto("já há um Livro aberto: a biblioteca escreve um livro de cada vez")
        saida, entrada = _pasta(self.saida, "saida"), _pasta(self.entrada, "entrada")
        self._caminhos = {saida: os.fsdecode(saida), entrada: os.fsdecode(entrada)}
        self._mensagens = []
        b.encaminha(self._mensagens.append)
        try:
            if _inicia(saida, entrada) != 0:
                raise InicioRecusado("\n".join(self._textos()) or
                                     "Inicia_SPED recusou a abertura: já há uma geração aberta "
                                     "nesta biblioteca, fora deste pacote")
        except BaseException:
            b.encaminha(None)
            raise
        _aberto = self
        return self

    def __exit__(self, tipo, excecao, rastro) -> None:
        global _aberto
        if _aberto is not self:
            return
        self._mensagens.clear()
        try:
            _finaliza()
        finally:
            _aberto = None
            b.encaminha(None)
        if self._mensagens:
            texto = "\n".join(self._textos())
            # The run is closed either way; what the library could not write is said, without
            # hiding an exception that was already on its way out of the block.
            if excecao is None:
                raise ErroRavelbook(f"Finaliza_SPED: {texto}")
            if hasattr(excecao, "add_note"):
                excecao.add_note(f"Finaliza_SPED: {texto}")

    def _textos(self) -> tuple[str, ...]:
        return tuple(b.decodifica_com_caminhos(m, self._caminhos) for m in self._mensagens)

    def _verifica(self) -> None:
        if _aberto is not self:
            raise LivroFechado("o Livro não está aberto: use-o dentro de um bloco with")

    # ---- Records ----------------------------------------------------------------------

    def registro(self, codigo: str, *valores, **nomeados) -> Resultado:
        """The record of code `codigo` ("0150", "I250"...), with its fields as the
        record's own method takes them."""
        r = _POR_CODIGO.get(codigo.upper() if isinstance(codigo, str) else codigo)
        if r is None:
            raise ValorRecusado(f"registro desconhecido: {codigo!r}")
        return getattr(self, r.metodo)(*valores, **nomeados)

    def _grava(self, registro: Registro, valores: tuple) -> Resultado:
        self._verifica()
        textos = [campo(v, c.tipo, f"Registro{registro.codigo}, campo {c.nome}")
                  for v, c in zip(valores, registro.campos)]
        self._mensagens.clear()
        gravado = _EXPORTS[registro.codigo](*textos) == 0
        erros, observacoes = (b.linhas(t, self._caminhos) for t in _do_registro())
        resultado = Resultado(registro.codigo, gravado, erros, observacoes, self._textos())
        if not gravado:
            if not self.coleta_rejeicoes:
                raise RegistroRejeitado(resultado)
        else:
            for m in resultado.mensagens:
                warnings.warn(f"Registro{registro.codigo}: {m}", AvisoRavelbook, stacklevel=3)
        return resultado

    # ---- Checks that read the run's reference files -------------------------------------

    def municipio_valido(self, codigo: str) -> bool:
        """True when municipio.res of this run holds the IBGE municipality code."""
        return self._consulta(_municipio, codigo, "municipio_valido")

    def pais_valido(self, codigo: str) -> bool:
        """True when pais.res of this run holds the country code (leading zeros aside)."""
        return self._consulta(_pais, codigo, "pais_valido")

    def _consulta(self, f, codigo: str, nome: str) -> bool:
        self._verifica()
        return bool(f(texto(codigo, nome) + b"|"))
