"""Python values to the texts the library's record functions read.

Layout 1 (the record exports, one text per field):

- str: as it stands (encoded to Windows-1252, strictly);
- None: the empty field;
- datetime.date, in a date field: the day/month/year text the library converts;
- decimal.Decimal and int, in an amount field: decimal comma and exactly two decimals;
  the D/C indicator beside the amount carries its side, so a value below zero is refused,
  and so is one that two decimals cannot hold (the library would cut it silently);
- int elsewhere: its decimal digits;
- float never: binary floating point cannot hold most amounts in cents.

Layout 9 (one line in the book's own shape for RegistroLinha, see campo9): the values are
written as the book holds them (DDMMAAAA dates, amounts with the field's decimals after a
decimal comma), and text is ISO 8859-1.
"""

from __future__ import annotations

import datetime
import decimal
import re
from typing import Optional, Sequence, Union

from .erros import TipoRecusado, ValorRecusado

# The values each kind of field takes, as the record methods declare them.
Texto = Union[str, int, None]
Data = Union[str, datetime.date, None]
Quantia = Union[str, int, decimal.Decimal, None]
Bruto = Optional[str]
# Layout 9: a str is the field's text as the book holds it, in every kind of field.
Texto9 = Optional[str]
Numero9 = Union[int, str, None]
Data9 = Union[datetime.date, str, None]
Valor9 = Union[decimal.Decimal, int, str, None]
Adicional9 = Union[str, int, decimal.Decimal, None]
Adicionais9 = Sequence[Adicional9]
Campos9 = Optional[Sequence[Union[str, int, decimal.Decimal, datetime.date, None]]]


def codifica(texto: str, onde: str) -> bytes:
    try:
        dados = texto.encode("cp1252")
    except UnicodeEncodeError as e:
        raise ValorRecusado(
            f"{onde}: o caractere {texto[e.start]!r} (U+{ord(texto[e.start]):04X}) não existe "
            "em Windows-1252, o conjunto de caracteres do livro") from None
    if b"\0" in dados:
        raise ValorRecusado(f"{onde}: o texto contém o caractere NUL, que o cortaria")
    return dados


# A numeric field holds at most 255 characters; the library would cut a longer value.
_ALGARISMOS = 255


def _cabe(algarismos: int, onde: str) -> None:
    if algarismos > _ALGARISMOS:
        raise ValorRecusado(f"{onde}: o valor tem mais algarismos do que os {_ALGARISMOS} "
                            "que o campo guarda")


def _algarismos(n: int) -> int:
    # Compared first: str() of an int of thousands of digits is slow, or refused outright.
    return len(str(abs(n))) if abs(n) < 10 ** _ALGARISMOS else _ALGARISMOS + 1


_CASAS = {0: "nenhuma", 1: "uma", 2: "duas", 3: "três", 4: "quatro"}


def centavos(valor: Union[int, decimal.Decimal], onde: str) -> str:
    """An amount as layout 1 writes it: "1234,50"."""
    return com_casas(valor, 2, onde)


def com_casas(valor: Union[int, decimal.Decimal], casas: int, onde: str) -> str:
    """An amount with exactly `casas` decimals after a decimal comma ("1234,50" with two;
    "1234" with none)."""
    if isinstance(valor, decimal.Decimal):
        if not valor.is_finite():
            raise ValorRecusado(f"{onde}: {valor} não é um valor")
        sinal, digitos, expoente = valor.as_tuple()
        # Trailing zeros are no decimal places ("1.500" is 1,50). Only short integers are
        # built from here on: Decimal("1E+999999999") and "1E-999999999" are short texts.
        algarismos = list(digitos)
        while len(algarismos) > 1 and algarismos[-1] == 0:
            algarismos.pop()
            expoente += 1
        inteiro = int("".join(map(str, algarismos)))
        if inteiro == 0:
            total = 0
        else:
            if expoente < -casas:
                raise ValorRecusado(
                    f"{onde}: {valor} tem mais de {_CASAS.get(casas, casas)} casas decimais; "
                    "arredonde antes (por exemplo com Decimal.quantize)")
            _cabe(max(len(algarismos) + expoente, 1) + casas + 1, onde)
            total = inteiro * 10 ** (expoente + casas)
        negativo = sinal == 1 and total != 0
    else:
        _cabe(_algarismos(valor) + casas + 1, onde)
        total, negativo = valor * 10 ** casas, valor < 0
    if negativo:
        raise ValorRecusado(
            f"{onde}: {valor} é negativo; o valor vai sem sinal e o indicador de débito/"
            "crédito ao lado dele diz o lado")
    if not casas:
        return str(total)
    inteiro, fracao = divmod(total, 10 ** casas)
    return f"{inteiro},{fracao:0{casas}d}"


def _refusa_float_e_bool(valor: object, onde: str) -> None:
    if isinstance(valor, float):
        raise TipoRecusado(
            f"{onde}: float recusado; ponto flutuante binário não guarda dinheiro: "
            "use decimal.Decimal, int ou o texto com vírgula decimal")
    if isinstance(valor, bool):
        raise TipoRecusado(f"{onde}: bool recusado; escreva o código do campo (\"0\", \"1\"...)")


def _digitos(valor: int, onde: str) -> bytes:
    _cabe(_algarismos(valor), onde)
    if valor < 0:
        raise ValorRecusado(f"{onde}: {valor} é negativo; o campo guarda só algarismos")
    return str(valor).encode("ascii")


def campo(valor: object, tipo: str, onde: str) -> bytes:
    """The text of one field; `tipo` is the field's kind in the record table."""
    if valor is None:
        return b""
    if isinstance(valor, str):
        return codifica(valor, onde)
    _refusa_float_e_bool(valor, onde)
    if isinstance(valor, datetime.date):
        if tipo != "data":
            raise TipoRecusado(f"{onde}: datetime.date só vai num campo de data")
        return b"%02d/%02d/%04d" % (valor.day, valor.month, valor.year)
    if isinstance(valor, (int, decimal.Decimal)):
        if tipo == "valor":
            return centavos(valor, onde).encode("ascii")
        if isinstance(valor, decimal.Decimal):
            raise TipoRecusado(f"{onde}: decimal.Decimal só vai num campo de valor")
        if tipo == "data":
            raise TipoRecusado(f"{onde}: int recusado num campo de data; use datetime.date "
                               "ou o texto DD/MM/AAAA")
        return _digitos(valor, onde)
    raise TipoRecusado(f"{onde}: {type(valor).__name__} recusado; o campo leva str, int ou None"
                       + (", datetime.date" if tipo == "data" else "")
                       + (", decimal.Decimal" if tipo == "valor" else ""))


# ---- Layout 9 -----------------------------------------------------------------------------

# A character outside printable ISO 8859-1, or "|" (0x7C), the field separator.
_FORA_DO_LEIAUTE9 = re.compile("[^\x20-\x7b\x7d\x7e\xa0-\xff]")


def iso8859_1(texto: str, onde: str) -> bytes:
    """A field's text for a layout-9 line: ISO 8859-1, its printable characters only (the
    book's character set has no controls; U+0080-U+009F would be Windows-1252's curly quotes
    and dashes), and no "|", which would split the field in two."""
    fora = _FORA_DO_LEIAUTE9.search(texto)  # one pass in C: an RTF may hold megabytes
    if fora is not None:
        ch, i = fora.group(), fora.start()
        if ch == "|":
            raise ValorRecusado(f"{onde}: o caractere \"|\" (posição {i + 1}) separa os campos "
                                "da linha e não vai dentro de um campo")
        raise ValorRecusado(
            f"{onde}: o caractere {ch!r} (U+{ord(ch):04X}, posição {i + 1}) não é um caractere "
            "de ISO 8859-1, o conjunto de caracteres do leiaute 9")
    return texto.encode("latin-1")


# What each kind of layout-9 field takes besides str and None, for the messages.
_ACEITA9 = {"texto": "str", "codigo": "str (um int perderia os zeros à esquerda)",
            "numero": "int ou str", "contagem": "int ou str", "valor": "decimal.Decimal, int ou str",
            "data": "datetime.date ou str DDMMAAAA"}


def campo9(valor: object, forma: str, decimais: Optional[int], onde: str) -> bytes:
    """The text of one layout-9 field; `forma` is the field's kind in the layout-9 table."""
    if valor is None:
        return b""
    if isinstance(valor, str):
        return iso8859_1(valor, onde)
    _refusa_float_e_bool(valor, onde)
    if forma == "data" and isinstance(valor, datetime.date):
        return b"%02d%02d%04d" % (valor.day, valor.month, valor.year)
    if forma == "valor" and isinstance(valor, (int, decimal.Decimal)):
        return com_casas(valor, decimais or 0, onde).encode("ascii")
    if forma in ("numero", "contagem") and isinstance(valor, int):
        return _digitos(valor, onde)
    raise TipoRecusado(f"{onde}: {type(valor).__name__} recusado; o campo ({forma}) leva "
                       f"{_ACEITA9.get(forma, 'str')} ou None")


def adicional9(valor: object, onde: str) -> bytes:
    """An extra field that an I020 line declares, or a field that I510 lines define: text as
    it stands, an int as its digits, a Decimal with its own decimals after a decimal comma
    (Decimal("150.50") is "150,50"; the declaring line sets how many the field takes, and the
    library checks them), a date as DDMMAAAA."""
    if valor is None:
        return b""
    if isinstance(valor, str):
        return iso8859_1(valor, onde)
    _refusa_float_e_bool(valor, onde)
    if isinstance(valor, decimal.Decimal):
        expoente = valor.as_tuple().exponent if valor.is_finite() else 0
        return com_casas(valor, max(0, -expoente), onde).encode("ascii")
    if isinstance(valor, int):
        return _digitos(valor, onde)
    if isinstance(valor, datetime.date):
        return b"%02d%02d%04d" % (valor.day, valor.month, valor.year)
    raise TipoRecusado(f"{onde}: {type(valor).__name__} recusado; o campo leva str, int, "
                       "decimal.Decimal, datetime.date ou None")
