"""Ravelbook from Python: write the ECD digital accounting book (layout "LECD") and check
its values with the library's own rules.

    import datetime, decimal, ravelbook

    with ravelbook.Livro("saida", "entrada") as livro:
        livro.r0000(DT_INI=datetime.date(2008, 12, 1), DT_FIN=datetime.date(2008, 12, 31),
                    NOME="Padaria Ravel Ltda", CNPJ="23456789000195", UF="SP",
                    COD_MUN="3550308")
        ...
        livro.i250(COD_CTA="1.01", VL_DC=decimal.Decimal("150.00"), IND_DC="D", HIST="Venda")
        ...
        livro.r9999()

A book of 2020 onwards is layout 9: Livro("saida", "entrada", leiaute=9) has the same
method names with layout 9's fields (livro.r0000(DT_INI=..., ...), livro.i250(...)), and
each builds the book's line and hands it to the library's RegistroLinha.

The library is the one named by RAVELBOOK_BIBLIOTECA, else one in this package's folder,
else the installed libravelbook.so.1; importing the package loads it.
"""

from ._registros import REGISTROS, Campo, Registro
from ._registros9 import REGISTROS9, Campo9, Registro9
from .erros import (AvisoRavelbook, BibliotecaNaoEncontrada, CampoObrigatorio, ErroRavelbook,
                    InicioRecusado, LivroFechado, LivroJaAberto, RegistroRejeitado, TipoRecusado,
                    ValorRecusado)
from .livro import Livro, Livro9
from .resultado import Resultado
from .validadores import (cnpj_valido, cod_ent_ref_valido, cod_nat_valido, cpf_valido,
                          data_sped, data_sped_valida, ind_dad_valido, ind_dec_valido,
                          ind_esc_valido, ind_mov_valido, ind_sit_esp_valido,
                          inscricao_estadual_valida, limpa_alfa, limpa_num, para_data_sped,
                          tipo_esc_valido, uf_valida, versao)

__all__ = [
    "REGISTROS", "Campo", "Registro", "REGISTROS9", "Campo9", "Registro9", "Livro", "Livro9", "Resultado",
    "AvisoRavelbook", "BibliotecaNaoEncontrada", "CampoObrigatorio", "ErroRavelbook", "InicioRecusado",
    "LivroFechado", "LivroJaAberto", "RegistroRejeitado", "TipoRecusado", "ValorRecusado",
    "cnpj_valido", "cpf_valido", "uf_valida", "inscricao_estadual_valida",
    "ind_dec_valido", "ind_mov_valido", "ind_sit_esp_valido", "cod_ent_ref_valido",
    "ind_esc_valido", "cod_nat_valido", "tipo_esc_valido", "ind_dad_valido",
    "data_sped_valida", "data_sped", "para_data_sped", "limpa_alfa", "limpa_num", "versao",
]
