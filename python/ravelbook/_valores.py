"""Python values to the texts the library's record functions read.

- str: as it stands (encoded to Windows-1252, strictly);
- None: the empty field;
- datetime.date, in a date field: the day/month/year text the library converts;
- decimal.Decimal and int, in an amount field: decimal comma and exactly two decimals;
  the D/C indicator beside the amount carries its side, so a value below zero is refused,
  and so is one that two decimals cannot hold (the library would cut it silently);
- int elsewhere: its decimal digits;
- float never: binary floating point cannot hold most amounts in cents.
"""

from __future__ import annotations

import datetime
import decimal
from typing import Optional, Union

from .erros import TipoRecusado, ValorRecusado

# The values each kind of field takes, as the record methods declare them.
Texto = Union[str, int, None]
Data = Union[str, datetime.date, None]
Quantia = Union[str, int, decimal.Decimal, None]
Bruto = Optional[str]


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


def centavos(valor: Union[int, decimal.Decimal], onde: str) -> str:
    """An amount as the layout writes it: "1234,50"."""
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
            if expoente < -2:
                raise ValorRecusado(
                    f"{onde}: {valor} tem mais de duas casas decimais; arredonde antes "
                    "(por exemplo com Decimal.quantize)")
            _cabe(max(len(algarismos) + expoente, 1) + 3, onde)
            total = inteiro * 10 ** (expoente + 2)
        negativo = sinal == 1 and total != 0
    else:
        _cabe(_algarismos(valor) + 3, onde)
        total, negativo = valor * 100, valor < 0
    if negativo:
        raise ValorRecusado(
            f"{onde}: {valor} é negativo; o valor vai sem sinal e o indicador de débito/"
            "crédito ao lado dele diz o lado")
    return f"{total // 100},{total % 100:02d}"


def campo(valor: object, tipo: str, onde: str) -> bytes:
    """The text of one field; `tipo` is the field's kind in the record table."""
    if valor is None:
        return b""
    if isinstance(valor, str):
        return codifica(valor, onde)
    if isinstance(valor, float):
        raise TipoRecusado(
            f"{onde}: float recusado; ponto flutuante binário não guarda dinheiro: "
            "use decimal.Decimal, int ou o texto com vírgula decimal")
    if isinstance(valor, bool):
        raise TipoRecusado(f"{onde}: bool recusado; escreva o código do campo (\"0\", \"1\"...)")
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
        _cabe(_algarismos(valor), onde)
        if valor < 0:
            raise ValorRecusado(f"{onde}: {valor} é negativo; o campo guarda só algarismos")
        return str(valor).encode("ascii")
    raise TipoRecusado(f"{onde}: {type(valor).__name__} recusado; o campo leva str, int ou None"
                       + (", datetime.date" if tipo == "data" else "")
                       + (", decimal.Decimal" if tipo == "valor" else ""))
