#!/usr/bin/env bash
# What a maintainer does to add a field, done in a temporary copy of the tree: one optional
# text field at the end of record I075, in the layout data (leiautes/1/campos.tsv) and in
# the export's declaration in include/ravelbook.h, nothing else edited. The checked-in
# generated files are written again by their generators, the library and the program are
# built, and the field must reach the library's record table, the line the library writes,
# `ravelbook gerar` and `verificar`'s replay, the Python method, the Pascal declaration,
# and the export checks must agree. Then the header's declaration goes back to two fields
# while the data keeps three: the build and the export check must both name the export.
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz=$PWD
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ravelbook-manutencao.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
copia=$tmp/arvore
obra=$tmp/obra
mkdir -p "$copia"
tar -C "$raiz" --exclude='./build*' --exclude=./.git --exclude=./saida-exemplo \
  --exclude='__pycache__' -cf - . | tar -C "$copia" -xf -

falha() { echo "FALHA: $*" >&2; exit 1; }

# ---- The maintainer's edit ------------------------------------------------------------
DECLARACAO='RegistroI075(const char *COD_HIST, const char *DESCR_HIST);'
NOVA='RegistroI075(const char *COD_HIST, const char *DESCR_HIST, const char *OBS_HIST);'
python3 - "$copia" "$DECLARACAO" "$NOVA" <<'EOF'
import pathlib, sys
raiz, antes, depois = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
campos = raiz / "leiautes/1/campos.tsv"
linhas = campos.read_text(encoding="utf-8").split("\n")
i = next(i for i, l in enumerate(linhas) if l.startswith("I075\t2\t"))
nova = linhas[i].split("\t")
nova[1], nova[2], nova[-1] = "3", "OBS_HIST", "Observação do histórico:"
linhas.insert(i + 1, "\t".join(nova))
campos.write_text("\n".join(linhas), encoding="utf-8")
h = raiz / "include/ravelbook.h"
texto = h.read_text(encoding="utf-8")
assert texto.count(antes) == 1
h.write_text(texto.replace(antes, depois), encoding="utf-8")
EOF
(cd "$copia" && python3 python/gera_registros.py && python3 scripts/gera_derivados.py pascal &&
  python3 fuzz/sementes.py)

# ---- Build: the library and the program only ------------------------------------------
cmake -S "$copia" -B "$obra" -DRAVELBOOK_TESTES=OFF >/dev/null
cmake --build "$obra" --target ravelbook ravelbook_cli -j4 >/dev/null

# The record table of the library.
grep -q '"OBS_HIST"' "$obra/gerado/Leiaute1.h" || falha "OBS_HIST missing from the library's record table"

# The line the library writes through `ravelbook gerar`, and `verificar`'s replay of it.
# The example's script with the new field: a text on the first I075 line, empty on the others.
sed -e 's/^\(|I075|001|[^|]*|\)$/\1Conforme contrato social|/' -e 's/^\(|I075|[^|]*|[^|]*|\)$/\1|/' \
  "$copia/exemplos/roteiro.txt" >"$tmp/roteiro.txt"
grep -q '^|I075|001|[^|]*|Conforme contrato social|$' "$tmp/roteiro.txt" || falha "the script's I075 line"
mkdir -p "$tmp/saida"
"$obra/ravelbook" gerar "$tmp/roteiro.txt" --saida "$tmp/saida" --entrada "$copia/exemplos/entrada" >/dev/null ||
  falha "ravelbook gerar with the new field"
grep -q $'^|I075|001|Integraliza\xe7\xe3o de capital social|Conforme contrato social|\r$' "$tmp/saida/SPED.txt" ||
  falha "the I075 line of SPED.txt does not carry the new field"
grep -q $'^|I075|002|Venda de mercadorias conforme nota fiscal||\r$' "$tmp/saida/SPED.txt" ||
  falha "an I075 line without the new field is not written with it empty"
"$obra/ravelbook" verificar "$tmp/saida/SPED.txt" --entrada "$copia/exemplos/entrada" >"$tmp/verificar.txt" ||
  { cat "$tmp/verificar.txt"; falha "ravelbook verificar on the book with the new field"; }

# The Python method, the Pascal declaration.
PYTHONPATH=$copia/python RAVELBOOK_BIBLIOTECA=$obra/libravelbook.so python3 -c '
import inspect, ravelbook
nomes = list(inspect.signature(ravelbook.Livro.i075).parameters)[1:]
assert nomes == ["COD_HIST", "DESCR_HIST", "OBS_HIST"], nomes' || falha "the Python method i075"
grep -q '^function RegistroI075(COD_HIST, DESCR_HIST, OBS_HIST: PAnsiChar): LongInt;' "$copia/pascal/ravelbook.pas" ||
  falha "the Pascal declaration of RegistroI075"

# The export checks and the freshness of the checked-in generated files.
python3 "$copia/scripts/exportacoes.py" >"$tmp/exportacoes.txt" ||
  { cat "$tmp/exportacoes.txt"; falha "the export check after adding the field"; }
python3 "$copia/scripts/gera_derivados.py" confere >/dev/null || falha "the generated files after adding the field"

# ---- A mismatch: the data has three fields, the header's declaration two ----------------
python3 - "$copia/include/ravelbook.h" "$NOVA" "$DECLARACAO" <<'EOF'
import pathlib, sys
h = pathlib.Path(sys.argv[1])
h.write_text(h.read_text(encoding="utf-8").replace(sys.argv[2], sys.argv[3]), encoding="utf-8")
EOF
if cmake --build "$obra" --target ravelbook -j4 >"$tmp/build.txt" 2>&1; then
  falha "the build took a header and data that disagree on RegistroI075"
fi
grep -q 'RegistroI075' "$tmp/build.txt" || { tail -20 "$tmp/build.txt"; falha "the build's error does not name RegistroI075"; }
if python3 "$copia/scripts/exportacoes.py" >"$tmp/exportacoes.txt"; then
  falha "the export check took a header and data that disagree on RegistroI075"
fi
grep -q "include/ravelbook.h: RegistroI075: parameters" "$tmp/exportacoes.txt" ||
  { cat "$tmp/exportacoes.txt"; falha "the export check does not name RegistroI075"; }
echo "manutencao: the new field reached every place; the mismatch was named"
