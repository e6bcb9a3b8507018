"""A run from Python: opening and closing, rejections with the library's messages, the
result object, and one run at a time."""

from __future__ import annotations

import datetime
import os
import tempfile
import unittest
import warnings

import ravelbook

from apoio import ENTRADA, ComPasta, cabecalho

ROTULO_IND_MOV = ("Indicador de movimento: 0- Bloco com dados informados; "
                  "1- Bloco sem dados informados:  ")
UNICO_I001 = ("-1   Só deve haver 1(um) RegistroI001 no arquivo do SPED Contábil :: "
              "Função RegistroI001 chamada mais de 1(uma) vez")
QUEBRA = "\tQuebra de sequência conforme Lógica de Ordenação Inter-Registros."


class Abertura(ComPasta):
    def _stderr(self, acao) -> bytes:
        """What the library writes to standard error (file descriptor 2) during `acao`."""
        with tempfile.TemporaryFile() as capturado:
            guardado = os.dup(2)
            os.dup2(capturado.fileno(), 2)
            try:
                acao()
            finally:
                os.dup2(guardado, 2)
                os.close(guardado)
            capturado.seek(0)
            return capturado.read()

    def test_inicio_recusado_leva_a_mensagem_da_biblioteca(self) -> None:
        faltando = self.pasta / "não-existe"
        casos = [
            ((faltando, ENTRADA), f"Erro. Diretório de saída informado inexistente. {faltando}/"),
            ((self.pasta, faltando), f"Erro. Diretório de entrada informado inexistente. {faltando}/"),
            ((self.pasta, self.pasta),
             f"Erro. O arquivo de entrada CFOP.RES não foi encontrado em {self.pasta}/cfop.res"),
        ]
        for (saida, entrada), mensagem in casos:
            with self.subTest(mensagem):
                def abre():
                    with self.assertRaises(ravelbook.InicioRecusado) as c:
                        with ravelbook.Livro(saida, entrada):
                            self.fail("o bloco não deve rodar")
                    self.assertEqual(str(c.exception), mensagem)
                    self.assertIsInstance(c.exception, ravelbook.ErroRavelbook)
                self.assertEqual(self._stderr(abre), b"")
        # Nothing is left open: the next run opens.
        with self.livro() as livro:
            self.assertTrue(livro.aberto)

    def test_o_livro_fecha_quando_o_bloco_levanta(self) -> None:
        with self.assertRaises(ZeroDivisionError):
            with self.livro() as livro:
                cabecalho(livro)
                1 / 0
        self.assertFalse(livro.aberto)
        self.assertTrue((self.pasta / "log.txt").exists(), "Finaliza_SPED escreve log.txt")
        with self.assertRaises(ravelbook.LivroFechado):
            livro.i010("G", "1.00")
        with self.livro() as outro:
            self.assertTrue(outro.r0001("0"))

    def test_rejeicao_que_sai_do_bloco_tambem_fecha(self) -> None:
        with self.assertRaises(ravelbook.RegistroRejeitado):
            with self.livro() as livro:
                livro.r0001("7")
        self.assertFalse(livro.aberto)
        self.assertIn(b"Registro 0001\t0\t0\t1\t", (self.pasta / "log.txt").read_bytes())

    def test_um_livro_de_cada_vez(self) -> None:
        with self.livro() as primeiro:
            with self.assertRaises(ravelbook.LivroJaAberto):
                with ravelbook.Livro(tempfile.gettempdir(), ENTRADA):
                    self.fail("o segundo livro não deve abrir")
            with self.assertRaises(ravelbook.LivroJaAberto):
                with primeiro:
                    pass
            self.assertTrue(primeiro.r0001("0"), "o primeiro continua aberto")
        self.assertEqual(self.sped(), [b"|0001|0|"])

    def test_metodos_fora_do_bloco(self) -> None:
        livro = self.livro()
        for chamada in (lambda: livro.r0001("0"), lambda: livro.municipio_valido("3550308")):
            with self.subTest(chamada=chamada), self.assertRaises(ravelbook.LivroFechado):
                chamada()
        self.assertFalse((self.pasta / "SPED.txt").exists())

    def test_varias_execucoes_no_mesmo_processo(self) -> None:
        for _ in range(3):
            with self.livro() as livro:
                cabecalho(livro)
            self.assertEqual(len(self.sped()), 4)


class Registros(ComPasta):
    def test_posicional_e_nomeado(self) -> None:
        with self.livro() as livro:
            cabecalho(livro)
            livro.i010("G", "1.00")
            livro.i050(datetime.date(2008, 12, 1), "01", "S", 1, "1", None, "ATIVO")
            livro.i050(CTA="Caixa", COD_CTA_SUP="1", COD_CTA="1.01", NIVEL=2, IND_CTA="A",
                       COD_NAT="01", DT_ALT=datetime.date(2008, 12, 1))
            livro.registro("i051", "10", COD_CTA_REF="1.01.01.01.01")
            with self.assertRaises(TypeError):
                livro.i051(COD_CONTA="1.01")
            with self.assertRaises(ravelbook.ValorRecusado):
                livro.registro("X123")
        self.assertEqual(self.sped()[-3:], [
            b"|I050|01122008|01|S|1|1||ATIVO|",
            b"|I050|01122008|01|A|2|1.01|1|Caixa|",
            b"|I051|10||1.01.01.01.01|",
        ])

    def test_rejeicao_com_as_mensagens_exatas(self) -> None:
        with self.livro() as livro:
            cabecalho(livro)
            with self.assertRaises(ravelbook.RegistroRejeitado) as c:
                livro.i001("5")
        e = c.exception
        esperado = (UNICO_I001, "-2   Indicador de Movimento Inválido : 5|")
        self.assertEqual(e.erros, esperado)
        self.assertEqual(str(e), "\n".join(esperado))
        self.assertEqual(e.codigo, "I001")
        self.assertEqual(e.observacoes, ())
        self.assertFalse(e.resultado)
        self.assertEqual(list(e.erros), self.linhas_do_bloco("\tErro(s) do Registro:"))
        self.assertEqual(len(self.sped()), 4)

    def test_coleta_de_rejeicoes(self) -> None:
        with self.livro(coleta_rejeicoes=True) as livro:
            cabecalho(livro)
            rejeitado = livro.i001("01")
            gravado = livro.i010("G", "1.00")
        self.assertFalse(rejeitado)
        self.assertFalse(rejeitado.gravado)
        self.assertEqual(rejeitado.erros, (UNICO_I001,))
        # Cut to one character, with its observation; the block shows both parts.
        self.assertEqual(rejeitado.observacoes, (
            ROTULO_IND_MOV + "\tQuantidade de caracteres maior que o permitido - "
            "Permitido: 1; Passados: 2",))
        self.assertEqual(list(rejeitado.observacoes), self.linhas_do_bloco("\tObservação do Registro:"))
        self.assertTrue(gravado)
        self.assertEqual(self.sped()[-1], b"|I010|G|1.00|")

    def test_gravado_limpo_cortado_e_fora_de_ordem(self) -> None:
        with self.livro() as livro:
            cabecalho(livro)
            limpo = livro.i010("G", "1.00")
            fora_de_ordem = livro.r0020("0", "23456789000276", "RJ", None, "3304557", None, None)
            cortado = livro.i020("I2000", "1", "NUM_NF", "Número da nota", "C")
        self.assertIsInstance(limpo, ravelbook.Resultado)
        self.assertEqual((bool(limpo), limpo.erros, limpo.observacoes), (True, (), ()))
        # The ordering observation begins with its own tab, as erro.txt shows it.
        self.assertEqual((bool(fora_de_ordem), fora_de_ordem.observacoes), (True, (QUEBRA,)))
        self.assertTrue(cortado)
        self.assertEqual(len(cortado.observacoes), 1)
        self.assertTrue(cortado.observacoes[0].endswith("Permitido: 4; Passados: 5"))
        self.assertEqual(self.linhas_do_bloco("\tObservação do Registro:"),
                         [QUEBRA, cortado.observacoes[0]])

    def test_9999_gravado_com_as_verificacoes_finais_nos_erros(self) -> None:
        with self.livro() as livro:
            livro.r0001("0")
            livro.r9900()
            livro.r9990()
            fim = livro.r9999()
        linhas = self.sped()
        self.assertTrue(fim)
        self.assertEqual(linhas[-1], b"|9999|%d|" % len(linhas))
        # No 0000, no block I: the final checks speak, and the line is written all the same.
        self.assertTrue(fim.erros)
        texto = self.erro().decode("cp1252")
        for erro in fim.erros:
            self.assertIn("\t  " + erro + "\r\n", texto)

    def test_mensagem_de_escrita_num_registro_gravado_vira_aviso(self) -> None:
        with self.livro() as livro:
            cabecalho(livro)
            # erro.txt becomes a folder: the line reaches SPED.txt, its observation cannot.
            (self.pasta / "erro.txt").unlink(missing_ok=True)
            (self.pasta / "erro.txt").mkdir()
            with warnings.catch_warnings(record=True) as avisos:
                warnings.simplefilter("always")
                r = livro.i010("GG", "1.00")
        self.assertTrue(r)
        self.assertEqual(self.sped()[-1], b"|I010|G|1.00|")
        caminho = f"{self.pasta}/erro.txt"
        self.assertEqual(r.mensagens, (f"Erro ao tentar escrever no arquivo {caminho}",))
        self.assertEqual([str(a.message) for a in avisos],
                         [f"RegistroI010: Erro ao tentar escrever no arquivo {caminho}"])
        self.assertTrue(all(issubclass(a.category, ravelbook.AvisoRavelbook) for a in avisos))

    def test_falha_de_escrita_rejeita_com_a_mensagem(self) -> None:
        # The folder's name is not ASCII: the message quotes it as the host wrote it.
        pasta = self.pasta / "saída"
        pasta.mkdir()
        with ravelbook.Livro(pasta, ENTRADA, coleta_rejeicoes=True) as livro:
            livro.r0001("0")
            (pasta / "SPED.txt").unlink()
            (pasta / "SPED.txt").mkdir()
            r = livro.i001("0")
        mensagem = f"Erro ao tentar escrever no arquivo {pasta}/SPED.txt"
        self.assertFalse(r)
        self.assertEqual(r.erros, (mensagem,))
        self.assertEqual(r.mensagens, (mensagem,))

    def test_falha_ao_fechar_e_dita(self) -> None:
        with self.assertRaises(ravelbook.ErroRavelbook) as c:
            with self.livro() as livro:
                cabecalho(livro)
                (self.pasta / "log.txt").mkdir()
        self.assertIn("Finaliza_SPED: Erro ao tentar escrever no arquivo", str(c.exception))
        self.assertFalse(livro.aberto)


class ArquivosDeReferencia(ComPasta):
    def test_municipio_e_pais(self) -> None:
        casos = [("municipio_valido", "3550308", True), ("municipio_valido", "9999999", False),
                 ("municipio_valido", "", False), ("pais_valido", "1058", True),
                 ("pais_valido", "01058", True), ("pais_valido", "9998", False)]
        with self.livro() as livro:
            for metodo, codigo, esperado in casos:
                with self.subTest(metodo=metodo, codigo=codigo):
                    self.assertIs(getattr(livro, metodo)(codigo), esperado)


if __name__ == "__main__":
    unittest.main()
