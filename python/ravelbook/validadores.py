"""The library's validators, date helpers and cleaners as plain functions on plain values.

The code-list validators of the library take a formatted value (the field followed by
"|"): these functions add the separator, so a host passes the value as it would pass it
to a record. Every counted string the library hands back is read and released here.
"""

from __future__ import annotations

import ctypes
import datetime
from typing import Optional

from . import _biblioteca as b
from ._valores import codifica
from .erros import TipoRecusado

_f = b.funcao


def texto(valor: str, onde: str) -> bytes:
    if not isinstance(valor, str):
        raise TipoRecusado(f"{onde}: {type(valor).__name__} recusado; passe um str")
    return codifica(valor, onde)


def _lista(export: str):
    f = _f(export)

    def valida(valor: str) -> bool:
        return bool(f(texto(valor, export) + b"|"))

    valida.__name__ = export[1:].lower() + "_valido"
    valida.__doc__ = f"True when the library's {export} accepts the value."
    return valida


ind_dec_valido = _lista("vIND_DEC")
ind_mov_valido = _lista("vIND_MOV")
ind_sit_esp_valido = _lista("vIND_SIT_ESP")
cod_ent_ref_valido = _lista("vCOD_ENT_REF")
ind_esc_valido = _lista("vIND_ESC")
cod_nat_valido = _lista("vCOD_NAT")
tipo_esc_valido = _lista("vTIPO_ESC")
ind_dad_valido = _lista("vIND_DAD")

_cnpj, _cpf, _uf, _ie = _f("vCNPJ"), _f("vCPF"), _f("vUF"), _f("vInscEst")
_data_valida, _para_data, _converte = _f("IsSPEDDate"), _f("SPEDDateToDateTime"), _f("ddmmaaaaToSPEDDate")
_limpa_alfa, _limpa_num = _f("RemoveAlfaInvalid"), _f("RemoveNumInvalid")
_versao = _f("Info_Versao")


def cnpj_valido(cnpj: str) -> bool:
    """CNPJ by its check digits; punctuation ignored ("23.456.789/0001-95")."""
    return bool(_cnpj(texto(cnpj, "cnpj_valido")))


def cpf_valido(cpf: str) -> bool:
    """CPF by its check digits; punctuation ignored ("234.567.891-73")."""
    return bool(_cpf(texto(cpf, "cpf_valido")))


def uf_valida(uf: str) -> bool:
    """A federation unit ("SP", "sp"; "EX" for abroad)."""
    return bool(_uf(texto(uf, "uf_valida")))


def inscricao_estadual_valida(ie: str, uf: str) -> bool:
    """The state registration: the library applies no state's rule and accepts every value."""
    return bool(_ie(texto(ie, "inscricao_estadual_valida"), texto(uf, "inscricao_estadual_valida")))


def data_sped_valida(data: str) -> bool:
    """True when the DDMMAAAA text ("31122008") is a real calendar date."""
    return bool(_data_valida(texto(data, "data_sped_valida")))


def data_sped(data: str) -> Optional[datetime.date]:
    """The date of a DDMMAAAA text ("31122008"); None when it is not one."""
    dias = _para_data(texto(data, "data_sped") + b"|")
    if dias == 0:
        # 0 is the library's failure; it would also be 30 December 1899, never a book date.
        return None
    return datetime.date(1899, 12, 30) + datetime.timedelta(days=int(dias))


def para_data_sped(data: str) -> str:
    """The DDMMAAAA text of a date written as the library reads dates ("31/12/2008" gives
    "31122008"); "" when it cannot be read. A blank text comes back as it is."""
    constante = b.Constante(texto(data, "para_data_sped"))
    variavel = ctypes.c_void_p(constante.ponteiro)
    _converte(ctypes.byref(variavel))
    if variavel.value == constante.ponteiro:
        return data
    return b.texto_contado(variavel.value)


def _limpa(f, valor: str, onde: str) -> str:
    variavel = ctypes.c_void_p()
    f(ctypes.byref(variavel), texto(valor, onde))
    return b.texto_contado(variavel.value)


def limpa_alfa(valor: str) -> str:
    """The text without control characters, "!" and "|" (RemoveAlfaInvalid)."""
    return _limpa(_limpa_alfa, valor, "limpa_alfa")


def limpa_num(valor: str) -> str:
    """Only the digits and commas of the text (RemoveNumInvalid)."""
    return _limpa(_limpa_num, valor, "limpa_num")


def versao() -> int:
    """The library's version number (Info_Versao)."""
    return int(_versao())
