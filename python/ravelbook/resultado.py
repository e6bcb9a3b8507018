"""What a record call gives back."""

from __future__ import annotations

from dataclasses import dataclass


@dataclass(frozen=True)
class Resultado:
    """The outcome of one record call.

    True when the line was written to SPED.txt. `erros` and `observacoes` are the
    library's messages for this record, each exactly as it stands in erro.txt after its
    tab and two blanks (an observation that begins with a tab keeps it); both are empty
    for a clean line. Record 9999 is written even when the final checks find something:
    their messages follow its own errors in `erros`. `mensagens` holds what the library
    showed through its message handler during the call (a failed write, for example).
    """

    codigo: str
    gravado: bool
    erros: tuple[str, ...] = ()
    observacoes: tuple[str, ...] = ()
    mensagens: tuple[str, ...] = ()

    def __bool__(self) -> bool:
        return self.gravado
