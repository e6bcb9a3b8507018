"""A generation run as a context manager, with one method per record."""

from __future__ import annotations

import os
import signal
import sys
import threading
import warnings
from typing import Optional, Sequence, Union

from . import _biblioteca as b
from ._registros import REGISTROS, MetodosDosRegistros, Registro
from ._registros9 import REGISTROS9, MetodosDosRegistros9, Registro9
from ._valores import adicional9, campo, campo9
from .erros import (AvisoRavelbook, CampoObrigatorio, ErroRavelbook, InicioRecusado, LivroFechado,
                    LivroJaAberto, RegistroRejeitado, TipoRecusado, ValorRecusado)
from .resultado import Resultado
from .validadores import texto

Pasta = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

_POR_CODIGO = {r.codigo: r for r in REGISTROS}
_EXPORTS = {r.codigo: b.registro(r.exportacao, len(r.campos)) for r in REGISTROS}
_POR_CODIGO9 = {r.codigo: r for r in REGISTROS9}
_linha = b.funcao("RegistroLinha")
# Each layout's record methods, name to record code: a method of the other layout is named
# as such when a book lacks it.
_METODOS = {1: {r.metodo: r.codigo for r in REGISTROS}, 9: {r.metodo: r.codigo for r in REGISTROS9}}
_inicia = b.funcao("Inicia_SPED")
_finaliza = b.funcao("Finaliza_SPED")
_municipio = b.funcao("vCod_Municipio")
_pais = b.funcao("vCOD_PAIS")


class _Posse:
    """The package's hold on the loaded library's one run. It is taken, under _trava,
    before Inicia_SPED is called and given back only after Finaliza_SPED has returned: the
    run is never open without a holder that will close it, and a second Livro, from any
    thread, meets the holder (LivroJaAberto) rather than the library's refusal."""

    __slots__ = ("livro", "iniciou", "aberta", "abrindo", "anterior", "tratador", "adiado")

    def __init__(self, livro: "Livro") -> None:
        self.livro = livro
        self.iniciou = False  # Inicia_SPED was called and did not refuse: the run may be open
        self.aberta = False   # the run is open and the Livro handed to its with block
        self.abrindo = True   # until the opening has done all it has to
        self.anterior = None  # the SIGINT handler in place when the hold began
        self.tratador = None  # ours, while it stands in for `anterior`
        self.adiado: Optional[int] = None  # a SIGINT kept back while the run opened or closed


_trava = threading.Lock()
_posse: Optional[_Posse] = None


# ---- Interrupts ---------------------------------------------------------------------------
#
# A KeyboardInterrupt is raised wherever the main thread happens to be when SIGINT is
# handled: between Inicia_SPED's return and the note that the run is open, or on the first
# instruction of __exit__, before it closes anything. Either way the library's run would stay
# open and every later Livro of the process would be refused. So from the start of an
# opening in the main thread until the run is closed, SIGINT passes through _interrompe:
# arriving while the run is being opened or closed (a frame of _CRITICOS on the stack), it
# is kept back and handed to the handler that was in place once that is over; anywhere
# else (the with block, a record call) it goes on to that handler at once. The code that
# opens and closes also gives the hold back when anything else interrupts it.

def _prende_sinal(posse: _Posse) -> None:
    if threading.current_thread() is not threading.main_thread():
        return  # signal handlers run in the main thread only
    anterior = signal.getsignal(signal.SIGINT)
    if not callable(anterior):
        return  # ignored, the default action, or a handler from outside Python: no exception
    posse.anterior = anterior
    posse.tratador = lambda numero, quadro: _interrompe(posse, numero, quadro)
    signal.signal(signal.SIGINT, posse.tratador)


def _solta_sinal(posse: _Posse) -> None:
    tratador, posse.tratador = posse.tratador, None
    # A handler the host installed meanwhile stays.
    if tratador is not None and signal.getsignal(signal.SIGINT) is tratador:
        signal.signal(signal.SIGINT, posse.anterior)


def _interrompe(posse: _Posse, numero: int, quadro) -> None:
    if posse.abrindo:
        if posse.adiado is None:
            posse.adiado = numero
        return
    q = quadro
    while q is not None:
        if q.f_code in _CRITICOS:
            if posse.adiado is None:
                posse.adiado = numero
            return
        q = q.f_back
    (posse.anterior or signal.default_int_handler)(numero, quadro)


def _entrega(posse: _Posse) -> None:
    """Hands a SIGINT kept back to the handler it was meant for (which raises
    KeyboardInterrupt, as a rule), in the frame that opened or closed the Livro."""
    numero, posse.adiado = posse.adiado, None
    if numero is None or posse.anterior is None:
        return
    quadro = sys._getframe(1)
    while quadro is not None and quadro.f_code in _CRITICOS:
        quadro = quadro.f_back
    posse.anterior(numero, quadro)


def _solta_uma_vez(posse: _Posse) -> None:
    global _posse
    if _posse is posse:
        if posse.iniciou:
            _finaliza()  # closes the run, or does nothing when Inicia_SPED had not opened it
            posse.iniciou = False
        posse.aberta = False
        b.encaminha(None)
        _posse = None
    _solta_sinal(posse)


def _solta(posse: _Posse) -> None:
    """Closes the run `posse` opened and gives the library back; an exception that breaks
    into the closing does not stop it: the closing is done again (each step is done once)
    and the exception then goes on."""
    try:
        _solta_uma_vez(posse)
    except BaseException:
        _solta_uma_vez(posse)
        raise
    _entrega(posse)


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

    `leiaute` is the book's layout: 1 (books up to 2012, the default; one library export per
    record) or 9 (books of 2020 onwards: each method builds the book's line and hands it to
    RegistroLinha). The methods have the same names in both layouts, each with its layout's
    fields; a record that the book's layout lacks raises AttributeError.

    Entering opens the run (InicioRecusado, with the library's message, when it cannot
    be opened); leaving always closes it, also when the block raises. A record the
    library rejects raises RegistroRejeitado; with coleta_rejeicoes=True it returns a
    false Resultado instead, for hosts that collect the rejections and report them at the
    end. Values that cannot be written as given (a float, an amount with three decimals, a
    character outside Windows-1252) raise before the library is called, whatever the
    option: nothing of that record is written.
    """

    LEIAUTE = 1
    _POR_CODIGO = _POR_CODIGO

    def __new__(cls, saida: Pasta = None, entrada: Pasta = None, leiaute: int = 1, **opcoes):
        if cls is Livro and leiaute == 9 and not isinstance(leiaute, bool):
            cls = Livro9
        return super().__new__(cls)

    def __init__(self, saida: Pasta, entrada: Pasta, leiaute: int = 1, *,
                 coleta_rejeicoes: bool = False) -> None:
        if leiaute != self.LEIAUTE or isinstance(leiaute, bool):
            raise ValorRecusado(f"leiaute {leiaute!r}: a biblioteca escreve o leiaute 1 (livros "
                                "até 2012) e o leiaute 9 (livros de 2020 em diante)")
        self.saida = saida
        self.entrada = entrada
        self.coleta_rejeicoes = coleta_rejeicoes
        self._mensagens: list[bytes] = []
        self._caminhos: dict[bytes, str] = {}

    # ---- The run ----------------------------------------------------------------------

    @property
    def leiaute(self) -> int:
        return self.LEIAUTE

    def __getattr__(self, nome: str):
        # Reached only when the lookup failed: a record of the other layout, or a layout-1
        # method that Livro9 hides.
        for outro, metodos in _METODOS.items():
            if outro != self.LEIAUTE and nome in metodos and nome not in _METODOS[self.LEIAUTE]:
                raise AttributeError(
                    f"o leiaute {self.LEIAUTE} não tem o registro {metodos[nome]}; ele é do leiaute "
                    f"{outro}: Livro(saida, entrada{', leiaute=9' if outro == 9 else ''})",
                    name=nome, obj=self)
        raise AttributeError(f"{type(self).__name__!r} object has no attribute {nome!r}",
                             name=nome, obj=self)

    @property
    def aberto(self) -> bool:
        posse = _posse
        return posse is not None and posse.livro is self and posse.aberta

    def __enter__(self) -> "Livro":
        posse = _Posse(self)
        try:
            self._abre(posse)
            # Open: an interrupt from here on is raised where it lands, and this clause
            # closes the run again.
            posse.abrindo = False
            _entrega(posse)
            return self
        except BaseException:
            _solta(posse)
            raise

    def _abre(self, posse: _Posse) -> None:
        global _posse
        saida, entrada = _pasta(self.saida, "saida"), _pasta(self.entrada, "entrada")
        _prende_sinal(posse)
        with _trava:
            if _posse is not None:
                raise LivroJaAberto("já há um Livro aberto: a biblioteca escreve um livro de cada vez")
            _posse = posse
        self._caminhos = {saida: os.fsdecode(saida), entrada: os.fsdecode(entrada)}
        self._mensagens = []
        b.encaminha(self._mensagens.append)
        posse.iniciou = True
        if _inicia(saida, entrada) != 0:
            posse.iniciou = False
            raise InicioRecusado("\n".join(self._textos()) or
                                 "Inicia_SPED recusou a abertura: já há uma geração aberta "
                                 "nesta biblioteca, fora deste pacote")
        posse.aberta = True

    def __exit__(self, tipo, excecao, rastro) -> None:
        posse = _posse
        if posse is None or posse.livro is not self or not posse.aberta:
            return
        self._mensagens.clear()
        _solta(posse)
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
        if not self.aberto:
            raise LivroFechado("o Livro não está aberto: use-o dentro de um bloco with")

    # ---- Records ----------------------------------------------------------------------

    def registro(self, codigo: str, *valores, **nomeados) -> Resultado:
        """The record of code `codigo` ("0150", "I250"...), with its fields as the
        record's own method takes them."""
        r = self._POR_CODIGO.get(codigo.upper() if isinstance(codigo, str) else codigo)
        if r is None:
            raise ValorRecusado(f"registro desconhecido no leiaute {self.LEIAUTE}: {codigo!r}")
        return getattr(self, r.metodo)(*valores, **nomeados)

    def _grava(self, registro: Registro, valores: tuple) -> Resultado:
        self._verifica()
        textos = [campo(v, c.tipo, f"Registro{registro.codigo}, campo {c.nome}")
                  for v, c in zip(valores, registro.campos)]
        self._mensagens.clear()
        gravado = _EXPORTS[registro.codigo](*textos) == 0
        return self._conclui(registro.codigo, f"Registro{registro.codigo}", gravado)

    def _conclui(self, codigo: str, chamada: str, gravado: bool) -> Resultado:
        """The Resultado of the record call just made; raises RegistroRejeitado for a
        rejected record unless the rejections are collected."""
        erros, observacoes = (b.linhas(t, self._caminhos) for t in _do_registro())
        resultado = Resultado(codigo, gravado, erros, observacoes, self._textos())
        if not gravado:
            if not self.coleta_rejeicoes:
                raise RegistroRejeitado(resultado)
        else:
            for m in resultado.mensagens:
                warnings.warn(f"{chamada}: {m}", AvisoRavelbook, stacklevel=4)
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


class _Ausente:
    """A layout-1 record method on a layout-9 book, whose layout lacks the record: looking it
    up fails, and Livro.__getattr__ says which layout has it."""

    def __set_name__(self, dono: type, nome: str) -> None:
        self.nome = nome

    def __get__(self, livro, dono=None):
        raise AttributeError(self.nome)


def _sequencia(valores: object, onde: str) -> Sequence:
    if valores is None:
        return ()
    if isinstance(valores, (str, bytes)) or not isinstance(valores, Sequence):
        raise TipoRecusado(f"{onde}: uma sequência de valores (lista ou tupla), um por campo; "
                           f"{type(valores).__name__} recusado")
    return valores


class Livro9(MetodosDosRegistros9, Livro):
    """A layout-9 run: Livro(saida, entrada, leiaute=9). Each record method builds the line
    in the book's own shape from its fields and hands it to RegistroLinha:

    - text and codes are str, strictly ISO 8859-1 (no control character, nor "|");
      a field of exact size (a code, an indicator, a CNPJ, COD_MUN, COD_PAIS "01058") takes
      str only, since an int would lose its leading zeros;
    - numbers without an exact size (counts, levels, NUM_ORD) take int or str;
    - amounts take decimal.Decimal or int, written with the field's decimals after a decimal
      comma (Decimal("1234.5") is "1234,50" in a field of two);
    - dates take datetime.date, written DDMMAAAA;
    - a str is the field's text as the book holds it, in any field; None leaves it empty;
      a float is refused everywhere.

    A required field left out raises CampoObrigatorio before the library is called, except
    the counts the library fills in (the closing records' counts, QTD_REG_BLC of 9900, QTD_LIN
    of I030 and J900); the fixed texts (LECD, the terms' DNRC_ABERT and DNRC_ENCER, J800FIM,
    J801FIM) are no parameters: the method writes them. The records that I020 lines give
    extra fields take them as the trailing sequence `adicionais`.
    """

    LEIAUTE = 9
    _POR_CODIGO = _POR_CODIGO9

    def __init__(self, saida: Pasta, entrada: Pasta, leiaute: int = 9, *,
                 coleta_rejeicoes: bool = False) -> None:
        super().__init__(saida, entrada, leiaute, coleta_rejeicoes=coleta_rejeicoes)

    def __dir__(self):
        return [n for n in super().__dir__() if n not in _AUSENTES9]

    def _grava9(self, registro: Registro9, valores: tuple, adicionais: Sequence) -> Resultado:
        self._verifica()
        onde = f"registro {registro.codigo}, campo "
        partes = [registro.codigo.encode("ascii")]
        faltam = []
        dados = iter(valores)
        for c in registro.campos:
            if c.forma == "fixo":
                partes.append(c.fixo.encode("latin-1"))
                continue
            v = next(dados)
            if c.forma == "campos":
                partes += [adicional9(x, f"{onde}{c.nome}[{i}]")
                           for i, x in enumerate(_sequencia(v, onde + c.nome))]
                continue
            texto = campo9(v, c.forma, c.decimais, onde + c.nome)
            if not texto and c.obrigatorio and c.forma != "contagem":
                faltam.append(c.nome)
            partes.append(texto)
        partes += [adicional9(x, f"registro {registro.codigo}, campo adicional {i + 1}")
                   for i, x in enumerate(_sequencia(adicionais, f"registro {registro.codigo}, adicionais"))]
        if registro.codigo == "9900" and not any(partes[1:]):
            # |9900| alone: the library writes every count line of block 9 at once.
            partes, faltam = partes[:1], []
        if faltam:
            raise CampoObrigatorio(f"registro {registro.codigo}: campo(s) obrigatório(s) não "
                                   f"informado(s): {', '.join(faltam)}", tuple(faltam))
        self._mensagens.clear()
        gravado = _linha(b"|" + b"|".join(partes) + b"|") == 0
        return self._conclui(registro.codigo, f"RegistroLinha {registro.codigo}", gravado)


_AUSENTES9 = frozenset(_METODOS[1]) - frozenset(_METODOS[9])
for _metodo in _AUSENTES9:
    _ausente = _Ausente()
    setattr(Livro9, _metodo, _ausente)
    _ausente.__set_name__(Livro9, _metodo)


# The frames in which a SIGINT is kept back: those that close the run.
# (An opening is marked by its _Posse instead: once it is done, an interrupt in the rest
# of __enter__ is raised at once, and __enter__ closes the run again.)
_CRITICOS = frozenset(f.__code__ for f in (Livro.__exit__, _solta, _solta_uma_vez, _solta_sinal))
