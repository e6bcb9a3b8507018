#!/usr/bin/env python3
"""The check of the export list (scripts/exportacoes.py) against faults planted in a copy
of the files it reads: each fault must fail the check, naming the file and the export."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIDOS = ["include/ravelbook.h", "plataforma/windows/dllmain.cpp", "Ravelbook/Ravelbook.def",
         "Ravelbook/ravelbook.map", "tests/dados/exportacoes.txt", "pascal/ravelbook.pas",
         "cli/Registros.cpp", "tests/windows/cenario.h", "fuzz/alvo.cpp", "fuzz/sementes.py",
         "scripts/exportacoes.py", "python/ravelbook/_registros.py", "python/ravelbook/_biblioteca.py"]

NOVA = "RAVELBOOK_API bool RAVELBOOK_CALL vNovo(const char *texto);\n"
UF = "RAVELBOOK_API bool RAVELBOOK_CALL vUF(const char *texto);\n"

# name, file, text replaced, replacement, the messages expected (each a fragment of one line)
FALHAS = [
    ("export added to the header", "include/ravelbook.h", UF, UF + NOVA,
     ["Ravelbook/Ravelbook.def: missing vNovo", "Ravelbook/ravelbook.map: missing vNovo",
      "tests/dados/exportacoes.txt: missing vNovo", "pascal/ravelbook.pas: missing vNovo",
      "tests/windows/cenario.h: missing vNovo", "fuzz/alvo.cpp: never calls vNovo",
      "python/ravelbook/_biblioteca.py: missing vNovo"]),
    ("record parameter renamed in the header", "include/ravelbook.h",
     "RegistroI010(const char *IND_ESC, const char *COD_VER_LC)",
     "RegistroI010(const char *IND_ESC, const char *COD_VER)",
     ["pascal/ravelbook.pas: RegistroI010: parameters", "cli/Registros.cpp: I010: parameters",
      "python/ravelbook/_registros.py: I010: parameters"]),
    ("record export added to the header", "include/ravelbook.h",
     "RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI990(void);",
     "RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI991(void);\n"
     "RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI990(void);",
     ["include/ravelbook.h: 45 record exports", "cli/Registros.cpp: missing I991",
      "fuzz/alvo.cpp: the record exports are not the header's", "fuzz/alvo.cpp: never calls RegistroI991",
      "python/ravelbook/_registros.py: missing I991"]),
    ("name left out of the .def", "Ravelbook/Ravelbook.def", "  vUF\n", "",
     ["Ravelbook/Ravelbook.def: missing vUF"]),
    ("COM entry point left out of the .def", "Ravelbook/Ravelbook.def", "  DllCanUnloadNow\n", "",
     ["Ravelbook/Ravelbook.def: missing DllCanUnloadNow"]),
    ("name listed twice in the version script", "Ravelbook/ravelbook.map", "    vUF;\n",
     "    vUF;\n    vUF;\n", ["Ravelbook/ravelbook.map: listed twice: vUF"]),
    ("name left out of the published list", "tests/dados/exportacoes.txt", "vUF\n", "",
     ["tests/dados/exportacoes.txt: missing vUF"]),
    ("published list out of byte order", "tests/dados/exportacoes.txt", "Registro0000\nRegistro0001\n",
     "Registro0001\nRegistro0000\n", ["tests/dados/exportacoes.txt: not in byte order"]),
    ("Pascal convention of one platform only", "pascal/ravelbook.pas",
     "procedure Finaliza_SPED; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF};",
     "procedure Finaliza_SPED; stdcall;", ["pascal/ravelbook.pas: Finaliza_SPED: convention"]),
    ("Pascal parameter left out", "pascal/ravelbook.pas",
     "function RegistroI050(DT_ALT, COD_NAT, IND_CTA,", "function RegistroI050(DT_ALT, IND_CTA,",
     ["pascal/ravelbook.pas: RegistroI050: parameters"]),
    ("Pascal text variable passed by value", "pascal/ravelbook.pas",
     "procedure ddmmaaaaToSPEDDate(var texto: PAnsiChar)", "procedure ddmmaaaaToSPEDDate(texto: PAnsiChar)",
     ["pascal/ravelbook.pas: ddmmaaaaToSPEDDate: texto is 'PAnsiChar'"]),
    ("Pascal result type", "pascal/ravelbook.pas", "function vUF(texto: PAnsiChar): Boolean;",
     "function vUF(texto: PAnsiChar): LongInt;", ["pascal/ravelbook.pas: vUF: function returning LongInt"]),
    ("Pascal handler type without its convention", "pascal/ravelbook.pas",
     "TRavelbookTratadorMensagem = procedure(texto: PAnsiChar); {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF};",
     "TRavelbookTratadorMensagem = procedure(texto: PAnsiChar);",
     ["pascal/ravelbook.pas: TRavelbookTratadorMensagem"]),
    ("CLI parameter name", "cli/Registros.cpp", '"COD_HIST_PAD"', '"COD_HISTPAD"',
     ["cli/Registros.cpp: I250: parameters"]),
    ("CLI code on another record's export", "cli/Registros.cpp", 'Define<RegistroI015>("I015"',
     'Define<RegistroI012>("I015"', ["cli/Registros.cpp: I015 calls RegistroI012"]),
    ("Windows host declaration with another type", "tests/windows/cenario.h",
     "X(bool, vUF, (const char*))", "X(bool, vUF, (char*))", ["tests/windows/cenario.h: vUF: bool (char*)"]),
    ("fuzz target without one record", "fuzz/alvo.cpp", '    Exporta<RegistroI015>("I015"),\n', "",
     ["fuzz/alvo.cpp: the record exports are not the header's"]),
    ("Python prototype with a parameter too few", "python/ravelbook/_biblioteca.py",
     '"vInscEst": (ctypes.c_bool, (ctypes.c_char_p, ctypes.c_char_p)),',
     '"vInscEst": (ctypes.c_bool, (ctypes.c_char_p,)),',
     ["python/ravelbook/_biblioteca.py: vInscEst: 1 parameter(s)"]),
    ("Python record table out of step", "python/ravelbook/_registros.py", "Campo('COD_VER_LC'",
     "Campo('COD_VERSAO'", ["python/ravelbook/_registros.py: I010: parameters"]),
    ("seed script's validators out of step", "fuzz/sementes.py", '"vCNPJ", "vCPF"', '"vCPF", "vCNPJ"',
     ["fuzz/sementes.py: VALIDADORES"]),
]


def confere(raiz):
    ambiente = dict(os.environ, RAVELBOOK_RAIZ=raiz, PYTHONDONTWRITEBYTECODE="1")
    p = subprocess.run([sys.executable, os.path.join(raiz, "scripts/exportacoes.py")],
                       capture_output=True, text=True, env=ambiente)
    return p.returncode, p.stdout + p.stderr


class Conferencia(unittest.TestCase):
    def setUp(self):
        self.pasta = tempfile.mkdtemp()
        for f in LIDOS:
            os.makedirs(os.path.dirname(os.path.join(self.pasta, f)), exist_ok=True)
            shutil.copy(os.path.join(RAIZ, f), os.path.join(self.pasta, f))

    def tearDown(self):
        shutil.rmtree(self.pasta)

    def test_the_tree_as_it_stands_agrees(self):
        rc, saida = confere(self.pasta)
        self.assertEqual(rc, 0, saida)

    def test_each_fault_is_named(self):
        for nome, arquivo, antes, depois, esperadas in FALHAS:
            with self.subTest(nome):
                caminho = os.path.join(self.pasta, arquivo)
                with open(caminho, encoding="utf-8") as f:
                    original = f.read()
                self.assertIn(antes, original)
                with open(caminho, "w", encoding="utf-8") as f:
                    f.write(original.replace(antes, depois, 1))
                try:
                    rc, saida = confere(self.pasta)
                finally:
                    with open(caminho, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertEqual(rc, 1, saida)
                for e in esperadas:
                    self.assertIn(e, saida)


if __name__ == "__main__":
    unittest.main()
