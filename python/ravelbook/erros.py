"""The package's exceptions and warning. Every exception raised on purpose derives from
ErroRavelbook, so that a host can catch the package's refusals in one place."""

from __future__ import annotations

from typing import TYPE_CHECKING

if TYPE_CHECKING:
    from .resultado import Resultado


class ErroRavelbook(Exception):
    """Base of every exception the package raises on purpose."""


class BibliotecaNaoEncontrada(ErroRavelbook, ImportError):
    """No Ravelbook library could be loaded (raised while the package is imported, hence
    an ImportError as well). The message names every place that was tried."""


class InicioRecusado(ErroRavelbook):
    """Inicia_SPED refused to open the run; the message is the library's."""

    def __init__(self, mensagem: str) -> None:
        super().__init__(mensagem)
        self.mensagem = mensagem


class LivroFechado(ErroRavelbook):
    """A record or a reference-file check was called on a Livro that is not open."""


class LivroJaAberto(ErroRavelbook):
    """A second Livro was opened while another one is: the loaded library writes one book
    at a time."""


class ValorRecusado(ErroRavelbook, ValueError):
    """A value the package will not hand to the library: an amount with more than two
    decimal places or below zero, a character Windows-1252 cannot hold, a NUL (in a
    layout-9 book: more decimals than the field takes, a character outside ISO 8859-1 or
    a "|")."""


class CampoObrigatorio(ValorRecusado):
    """A layout-9 record called without a field the layout requires (None or the empty
    text), refused before the library is called. `campos` names the missing fields."""

    def __init__(self, texto: str, campos: tuple[str, ...]) -> None:
        super().__init__(texto)
        self.campos = campos


class TipoRecusado(ErroRavelbook, TypeError):
    """A value of a type the field does not take (a float anywhere, a date outside a date
    field, a Decimal outside an amount field...)."""


class RegistroRejeitado(ErroRavelbook):
    """The library rejected a record: nothing was written to SPED.txt and the record's
    block is in erro.txt. `erros` holds the library's error messages, exactly as erro.txt
    shows them, `observacoes` its observations, `resultado` the false Resultado."""

    def __init__(self, resultado: Resultado) -> None:
        motivos = resultado.erros or resultado.mensagens
        texto = "\n".join(motivos) if motivos else (
            f"Registro{resultado.codigo} rejeitado; os motivos estão em erro.txt")
        super().__init__(texto)
        self.resultado = resultado
        self.codigo = resultado.codigo
        self.erros = resultado.erros
        self.observacoes = resultado.observacoes
        self.mensagens = resultado.mensagens


class AvisoRavelbook(UserWarning):
    """A message the library showed during a call that succeeded (for example a failed
    write of erro.txt while the line itself reached SPED.txt)."""
