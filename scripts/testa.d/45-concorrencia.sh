#!/usr/bin/env bash
# Calls from several threads. The test of the core is built with ThreadSanitizer in a build
# folder of its own, only that test and the core it links, and any report fails it. Then
# the 32-bit DLL built by the Windows suite is driven from several threads under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz=$PWD
base=$(realpath -m "${RAVELBOOK_OBRA:-$raiz/build-testes}")
obra=$base-tsan
source scripts/pacotes.sh
instala cmake g++ make python3 libgtest-dev libgmock-dev
instala_windows

cmake -S . -B "$obra" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug -DRAVELBOOK_TESTES=ON \
  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
  >/dev/null
cmake --build "$obra" -j"$(nproc)" --target testes_concorrencia
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$obra/tests/testes_concorrencia"

# The DLL of the Windows suite's build folder (40-windows.sh runs first), configured here
# when run alone. It is always brought up to date: a DLL left there by an earlier build
# (one made before a merge, say) would otherwise be driven as it is, and the test would
# judge code that is no longer the source's.
win=$base-win/build-win32
if [ ! -e "$win/CMakeCache.txt" ]; then
  cmake -S . -B "$win" --toolchain cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$win" -j"$(nproc)" --target ravelbook
pasta=$(mktemp -d "${TMPDIR:-/tmp}/ravelbook-threads.XXXXXX")
export WINEPREFIX=$pasta/prefixo WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true; rm -rf "$pasta" || true' EXIT
# The host's declaration of the record export comes from the layout's data.
python3 scripts/gera_derivados.py exportacoes "$pasta/gerado/ravelbook_exportacoes.h"
i686-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -static -I"$pasta/gerado" \
  tests/concorrencia/hospedeiro_windows.cpp -o "$pasta/hospedeiro_windows.exe"
mkdir -p "$pasta/saida" "$pasta/entrada"
for f in cfop.res ncm.res municipio.res pais.res; do printf 'X\r\n' >"$pasta/entrada/$f"; done
cp "$win/Ravelbook.dll" "$pasta/"
wineboot -i >/dev/null 2>&1
# Wine may end a crashed program with status 0: the host's own last line tells success.
relato=$(cd "$pasta" && timeout 600 wine hospedeiro_windows.exe Ravelbook.dll \
  "Z:${pasta//\//\\}\\saida" "Z:${pasta//\//\\}\\entrada" 2>&1) || true
printf '%s\n' "$relato" | tail -n 5
ultima=${relato##*$'\n'}
[ "${ultima%$'\r'}" = '1200 lines, 0 wrong results, 0 messages' ]  # the console writes CR LF
