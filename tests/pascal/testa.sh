#!/usr/bin/env bash
# Compiles the Free Pascal host hospede.pas against the import unit pascal/ravelbook.pas and
# the Linux library of a build, runs it on a fresh folder and compares what it printed and
# the book it wrote with esperado.txt and esperado-SPED.txt.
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
fpc -v0 -Fu"$raiz/pascal" -FU"$tmp/unidades" -FE"$tmp" -Fl"$obra" "$aqui/hospede.pas" >"$tmp/fpc.log" 2>&1 ||
  { cat "$tmp/fpc.log"; exit 1; }
LD_LIBRARY_PATH="$obra" "$tmp/hospede" "$tmp/saida" "$raiz/exemplos/entrada" >"$tmp/saida.txt"

falhou=0
cmp -s "$aqui/esperado.txt" "$tmp/saida.txt" ||
  { echo "hospede: saída diferente de esperado.txt"; diff "$aqui/esperado.txt" "$tmp/saida.txt" || true; falhou=1; }
cmp -s "$aqui/esperado-SPED.txt" "$tmp/saida/SPED.txt" ||
  { echo "hospede: SPED.txt diferente de esperado-SPED.txt"; diff "$aqui/esperado-SPED.txt" "$tmp/saida/SPED.txt" || true; falhou=1; }
[ "$falhou" -eq 0 ] && echo "hospede Pascal: ok"
exit "$falhou"
