#!/usr/bin/env python3
"""The check of the export list (scripts/exportacoes.py) against faults planted in a copy
of the files it reads, the layout data among them: each fault must fail the check, naming
the file and the export."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIDOS = ["leiautes/leiaute.py", "leiautes/exportacoes.tsv", "leiautes/versao",
         "leiautes/1/registros.tsv", "leiautes/1/campos.tsv",
         "include/ravelbook.h", "plataforma/windows/dllmain.cpp", "pascal/ravelbook.pas",
         "pascal/ravelbook9.pas",
         "fuzz/alvo.cpp", "fuzz/sementes.py", "scripts/gera_derivados.py",
         "scripts/exportacoes.py", "python/ravelbook/_registros.py", "python/ravelbook/_biblioteca.py"]

NOVA = "RAVELBOOK_API bool RAVELBOOK_CALL vNovo(const char *texto);\n"
UF = "RAVELBOOK_API bool RAVELBOOK_CALL vUF(const char *texto);\n"
UF_DADOS = "vUF\tbool\tconst char* texto\ttodos\n"
I150 = "RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI150(const char *DT_INI, const char *DT_FIN);\n"
I151 = "RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI151(const char *ASSIN_DIG);\n"
I010 = "I010\t2\tCOD_VER_LC\ttexto\t255\tN\t\t\tC\u00f3digo da Vers\u00e3o do Leiaute Cont\u00e1bil (preencher com 1.00):\n"

# name, file, text replaced, replacement, the messages expected (each a fragment of one line)
FALHAS = [
    ("export added to the data", "leiautes/exportacoes.tsv", UF_DADOS,
     UF_DADOS + "vNovo\tbool\tconst char* texto\ttodos\n",
     ["include/ravelbook.h: missing vNovo", "pascal/ravelbook.pas: missing vNovo",
      "fuzz/alvo.cpp: never calls vNovo",
      "python/ravelbook/_biblioteca.py: missing vNovo"]),
    ("export added to the header alone", "include/ravelbook.h", UF, UF + NOVA,
     ["include/ravelbook.h: not in the data: vNovo"]),
    ("result type of the header", "include/ravelbook.h", UF, UF.replace("bool", "int32_t"),
     ["include/ravelbook.h: vUF: returns int32_t, the data's is bool"]),
    ("parameter type of the header", "include/ravelbook.h",
     "RemoveNumInvalid(char **resultado, const char *texto)",
     "RemoveNumInvalid(char *resultado, const char *texto)",
     ["include/ravelbook.h: RemoveNumInvalid: parameter types"]),
    ("record parameter renamed in the header", "include/ravelbook.h",
     "RegistroI010(const char *IND_ESC, const char *COD_VER_LC)",
     "RegistroI010(const char *IND_ESC, const char *COD_VER)",
     ["include/ravelbook.h: RegistroI010: parameters ['IND_ESC', 'COD_VER'], "
      "the data's are ['IND_ESC', 'COD_VER_LC']"]),
    ("record field renamed in the data", "leiautes/1/campos.tsv", I010,
     I010.replace("COD_VER_LC", "COD_VER"),
     ["include/ravelbook.h: RegistroI010: parameters", "pascal/ravelbook.pas: RegistroI010: parameters",
      "python/ravelbook/_registros.py: I010: parameters"]),
    # The data and an export disagree on a field count: the build refuses the generated
    # export against the header's declaration, and the check names the export.
    ("field added to a record in the data", "leiautes/1/campos.tsv", I010,
     I010 + "I010\t3\tNOVO\ttexto\t255\tN\t\t\tNovo campo:\n",
     ["include/ravelbook.h: RegistroI010: parameters ['IND_ESC', 'COD_VER_LC'], "
      "the data's are ['IND_ESC', 'COD_VER_LC', 'NOVO']",
      "pascal/ravelbook.pas: RegistroI010: parameters", "python/ravelbook/_registros.py: I010: parameters"]),
    ("record added to the data", "leiautes/1/registros.tsv", "\nI990\t", "\nI991\tI\t1\t0000\tV\tN\tN"
     "\t20\t\t\t\t\t\t\t\t\t\t\tnew record\nI990\t",
     ["include/ravelbook.h: missing RegistroI991", "python/ravelbook/_registros.py: missing I991"]),
    ("record export left out of the header", "include/ravelbook.h",
     "RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI015(const char *COD_CTA_RES);\n", "",
     ["include/ravelbook.h: missing RegistroI015"]),
    ("records of the header out of the layout's order", "include/ravelbook.h", I150 + I151, I151 + I150,
     ["include/ravelbook.h: the record exports are not in the layout's order"]),
    ("COM entry point left out of the data", "leiautes/exportacoes.tsv",
     "DllCanUnloadNow\tHRESULT\t\tdll\n", "",
     ["plataforma/windows/dllmain.cpp: not in the data: DllCanUnloadNow"]),
    ("export listed twice in the data", "leiautes/exportacoes.tsv", UF_DADOS, UF_DADOS + UF_DADOS,
     ["export vUF listed twice"]),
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
    ("layout 9's Pascal unit with the other convention", "pascal/ravelbook9.pas",
     "function RegistroLinha(LINHA: PAnsiChar): LongInt; {$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF};",
     "function RegistroLinha(LINHA: PAnsiChar): LongInt; cdecl;",
     ["pascal/ravelbook9.pas: RegistroLinha: convention"]),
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
