"""Opening and closing a Livro when something breaks in: a KeyboardInterrupt at any moment
of the opening or the closing never leaves the library's run open, and two threads that
open a Livro at once get one run and one LivroJaAberto."""

from __future__ import annotations

import os
import subprocess
import sys
import textwrap
import threading
import time
import unittest
from unittest import mock

import ravelbook
from ravelbook import livro as modulo_livro

from apoio import ENTRADA, ComPasta

# Run in a process of its own: it installs SIGINT handlers and a trace function.
# Each interrupt is a real SIGINT, raised by a trace function on the Nth instruction of
# whatever runs inside the `with` statement (the package's code and what it calls), for
# every N up to the length of a whole opening and closing; then at random moments from
# another thread. Every interrupt must come out of the `with` statement as the one
# KeyboardInterrupt, and the next Livro must open.
INTERRUPCOES = textwrap.dedent(r"""
    import dis, random, signal, sys, threading, time
    import ravelbook

    saida, entrada = sys.argv[1], sys.argv[2]
    recebidos = []

    def ao_interromper(numero, quadro):
        recebidos.append(numero)
        raise KeyboardInterrupt

    signal.signal(signal.SIGINT, ao_interromper)
    contagem = [0, None]  # instructions seen, the one that raises SIGINT
    RETORNO = dis.opmap["RETURN_VALUE"]

    def rastreia(quadro, evento, arg):
        quadro.f_trace_opcodes = True
        return local

    def local(quadro, evento, arg):
        # A signal is handled where the interpreter looks for one, never on a return: the
        # one instruction left out.
        if evento == "opcode" and quadro.f_code.co_code[quadro.f_lasti] != RETORNO:
            contagem[0] += 1
            if contagem[0] == contagem[1]:
                signal.raise_signal(signal.SIGINT)
        return local

    def sem_run_aberta(como):
        assert signal.getsignal(signal.SIGINT) is ao_interromper, como
        with ravelbook.Livro(saida, entrada) as livro:  # the library opens a run again
            assert livro.r0001("0"), como

    def uma_abertura(n):
        contagem[:] = [0, n]
        antes = len(recebidos)
        interrompido = False
        sys.settrace(rastreia)
        try:
            with ravelbook.Livro(saida, entrada):
                pass
        except KeyboardInterrupt:
            interrompido = True
        finally:
            sys.settrace(None)
        return contagem[0], interrompido, len(recebidos) - antes

    total, interrompido, _ = uma_abertura(0)
    assert not interrompido and total > 100, total
    for n in range(1, total + 1):
        vistos, interrompido, entregues = uma_abertura(n)
        assert interrompido and entregues == 1, (n, vistos, interrompido, entregues)
        sem_run_aberta(f"instrução {n} de {total}")

    # Real time: a SIGINT sent by another thread after a random delay up to twice the time
    # of an opening and closing, waited for inside the try.
    inicio = time.perf_counter()
    for _ in range(20):
        with ravelbook.Livro(saida, entrada):
            pass
    duracao = (time.perf_counter() - inicio) / 20
    principal = threading.main_thread().ident
    for i in range(300):
        antes = len(recebidos)
        envio = threading.Timer(random.uniform(0, 2 * duracao),
                                signal.pthread_kill, (principal, signal.SIGINT))
        try:
            envio.start()
            with ravelbook.Livro(saida, entrada):
                pass
            while len(recebidos) == antes:
                time.sleep(0.0001)
        except KeyboardInterrupt:
            pass
        envio.join()
        assert len(recebidos) == antes + 1, i
        sem_run_aberta(f"sinal {i}")
    print(f"{total} instruções, 300 sinais: ok")
""")


class Interrupcao(ComPasta):
    def test_interrupcao_em_qualquer_instrucao(self) -> None:
        r = subprocess.run([sys.executable, "-c", INTERRUPCOES, str(self.pasta), str(ENTRADA)],
                           capture_output=True, text=True, timeout=600, env=os.environ.copy())
        self.assertEqual(r.returncode, 0, r.stderr[-3000:])
        self.assertRegex(r.stdout, r"^\d+ instruções, 300 sinais: ok\n$")

    def test_interrupcao_nas_chamadas_da_biblioteca(self) -> None:
        """An interrupt that breaks in right before or right after the library opens or
        closes the run, as a patched export raising it: also outside the main thread, where
        no signal handler helps."""
        def interrompe(real, antes):
            vezes = [0]

            def chamada(*args):
                vezes[0] += 1
                if antes and vezes[0] == 1:
                    raise KeyboardInterrupt
                resultado = real(*args)
                if vezes[0] == 1:
                    raise KeyboardInterrupt
                return resultado
            return chamada

        for thread in (False, True):
            for nome in ("_inicia", "_finaliza"):
                for antes in (True, False):
                    with self.subTest(thread=thread, exportacao=nome, antes=antes):
                        real = getattr(modulo_livro, nome)
                        erros: list = []

                        def abre() -> None:
                            try:
                                with mock.patch.object(modulo_livro, nome, interrompe(real, antes)):
                                    with self.livro():
                                        pass
                            except KeyboardInterrupt as e:
                                erros.append(e)

                        if thread:
                            t = threading.Thread(target=abre)
                            t.start()
                            t.join()
                        else:
                            abre()
                        self.assertEqual(len(erros), 1)
                        with self.livro() as livro:
                            self.assertTrue(livro.r0001("0"))


class DuasThreads(ComPasta):
    def test_quem_chega_depois_recebe_livro_ja_aberto(self) -> None:
        # A slow Inicia_SPED (a large municipio.res, a slow disk) widens the moment in which
        # both threads have looked and neither has opened yet.
        real = modulo_livro._inicia

        def lento(*args):
            time.sleep(0.02)
            return real(*args)

        for nome, inicia, pares in (("lento", lento, 10), ("real", real, 200)):
            with self.subTest(inicia=nome), mock.patch.object(modulo_livro, "_inicia", inicia):
                for _ in range(pares):
                    largada, fim = threading.Barrier(2), threading.Barrier(2, timeout=30)
                    resultados: list = []

                    def abre() -> None:
                        largada.wait()
                        try:
                            with self.livro():
                                resultados.append("aberto")
                                fim.wait()  # held open until the other one has tried
                        except ravelbook.ErroRavelbook as e:
                            resultados.append(type(e).__name__)
                            fim.wait()

                    threads = [threading.Thread(target=abre) for _ in range(2)]
                    for t in threads:
                        t.start()
                    for t in threads:
                        t.join()
                    self.assertEqual(sorted(resultados), ["LivroJaAberto", "aberto"])
        with self.livro() as livro:
            self.assertTrue(livro.r0001("0"))


if __name__ == "__main__":
    unittest.main()
