#!/usr/bin/env bash
# Compiles the Free Pascal host hospede.pas against the import unit pascal/ravelbook.pas and
# the Linux library of a build, runs it on a fresh folder and compares what it printed and
# the book it wrote with esperado.txt and esperado-SPED.txt. Then layout 9 through the unit
# pascal/ravelbook9.pas: hospede9.pas writes the bundled example, which must be the book and
# log that gerar writes (tests/cli/esperado9, no erro.txt), and the README's Pascal example
# of its section "Layout 9" runs as written.
#
#   tests/pascal/testa.sh [BUILD_DIR]     (default: $RAVELBOOK_OBRA, else build)
#
# Installs the Debian package fpc when the compiler is missing; brings the build's library
# up to date first, so that a library left by an earlier build is never the one tested.
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/../.." && pwd)
obra=$(realpath -m "${1:-${RAVELBOOK_OBRA:-$raiz/build}}")

if ! command -v fpc >/dev/null 2>&1; then
  echo "== instalando fpc"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq fpc >/dev/null
fi
[ -e "$obra/CMakeCache.txt" ] || cmake -S "$raiz" -B "$obra" >/dev/null
cmake --build "$obra" --target ravelbook -j"$(nproc)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/unidades" "$tmp/saida"
compila() {  # compila FONTE: the program beside the other units, in $tmp
  fpc -v0 -Fu"$raiz/pascal" -FU"$tmp/unidades" -FE"$tmp" -Fl"$obra" "$1" >"$tmp/fpc.log" 2>&1 ||
    { cat "$tmp/fpc.log"; exit 1; }
}
compila "$aqui/hospede.pas"
LD_LIBRARY_PATH="$obra" "$tmp/hospede" "$tmp/saida" "$raiz/exemplos/entrada" >"$tmp/saida.txt"

compila "$aqui/hospede9.pas"
mkdir "$tmp/saida9"
LD_LIBRARY_PATH="$obra" "$tmp/hospede9" "$raiz/exemplos/leiaute9/roteiro.txt" "$tmp/saida9" \
  "$raiz/exemplos/leiaute9/entrada" >"$tmp/saida9.txt" || { cat "$tmp/saida9.txt"; echo "hospede9: falhou"; exit 1; }

# The README's example, from a folder where its relative paths hold.
python3 "$raiz/tests/apoio/exemplo_readme.py" "Layout 9" pascal "$tmp/livro9.pas"
compila "$tmp/livro9.pas"
mkdir -p "$tmp/readme/exemplos"
ln -s "$raiz/exemplos/leiaute9" "$tmp/readme/exemplos/leiaute9"
(cd "$tmp/readme" && LD_LIBRARY_PATH="$obra" "$tmp/livro9" >"$tmp/livro9.txt")

falhou=0
for f in SPED.txt log.txt; do
  cmp -s "$raiz/tests/cli/esperado9/$f" "$tmp/saida9/$f" ||
    { echo "hospede9: $f diferente de tests/cli/esperado9/$f"; diff "$raiz/tests/cli/esperado9/$f" "$tmp/saida9/$f" | head -20 || true; falhou=1; }
done
[ ! -e "$tmp/saida9/erro.txt" ] || { echo "hospede9: escreveu erro.txt"; falhou=1; }
# Amounts in the book's format: a decimal comma, no thousands separator, the sign kept.
[ "$(cat "$tmp/saida9.txt")" = "FormataValor 1234,50 1234567,89 0,00 0,1250 -12,50" ] ||
  { echo "hospede9: FormataValor"; cat "$tmp/saida9.txt"; falhou=1; }
# Block 0 of the example book, then I001; I010 rejected, its error printed.
{ head -n 3 "$raiz/tests/cli/esperado9/SPED.txt"; printf '|0990|4|\r\n|I001|0|\r\n'; } >"$tmp/livro9-esperado.txt"
cmp -s "$tmp/livro9-esperado.txt" "$tmp/readme/saida9/SPED.txt" ||
  { echo "exemplo Pascal do README: SPED.txt diferente"; diff "$tmp/livro9-esperado.txt" "$tmp/readme/saida9/SPED.txt" || true; falhou=1; }
LC_ALL=C grep -q "COD_VER_LC: .*\[REGRA_VERSAO_LC\]" "$tmp/livro9.txt" ||
  { echo "exemplo Pascal do README: sem o erro de COD_VER_LC"; cat "$tmp/livro9.txt"; falhou=1; }
cmp -s "$aqui/esperado.txt" "$tmp/saida.txt" ||
  { echo "hospede: saída diferente de esperado.txt"; diff "$aqui/esperado.txt" "$tmp/saida.txt" || true; falhou=1; }
cmp -s "$aqui/esperado-SPED.txt" "$tmp/saida/SPED.txt" ||
  { echo "hospede: SPED.txt diferente de esperado-SPED.txt"; diff "$aqui/esperado-SPED.txt" "$tmp/saida/SPED.txt" || true; falhou=1; }
[ "$falhou" -eq 0 ] && echo "hospede Pascal: ok (leiaute 1, leiaute 9 e o exemplo do README)"
exit "$falhou"
