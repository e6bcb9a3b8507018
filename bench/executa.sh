#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; prints the tables of figures with PASS or
# FAIL per target and exits non-zero when a target is missed (layout 9's book through
# RegistroLinha in the first table too, beside layout 1's). The second table times
# `ravelbook verificar` against `ravelbook gerar` on a generated book of 200,000 entries of
# each layout and gives the peak memory of both, then their peak memory on a generated
# book of 10 million lines of each layout, and on hostile books and scripts (a million
# empty lines, a million bare I250 lines, one 100 MB line, a chart of a million accounts).
#
#   bash bench/executa.sh [--wine] [options of bench_ravelbook]
#
#   --registros N    records per timed layout-1 book (default 200000)
#   --lancamentos9 N entries of the timed layout-9 book (default 200000, about a million lines)
#   --repeticoes R   repetitions of each timing, medians compared (default 7)
#   --memoria N      records of the large book of the memory check (default 10000000)
#   --dir PASTA      where the books are written (default: a new temporary folder); the
#                    large book takes about 1 GB there for a moment
#   --sem-memoria    leaves the memory check out
#   --wine           then also cross-builds the 32-bit Ravelbook.dll with MinGW-w64 and
#                    times it under Wine against the floor and the open/append/close
#                    writer (bench_windows.exe; needs i686-w64-mingw32-g++ and wine)
#
# RAVELBOOK_BENCH_LANCAMENTOS changes the entries of the timed books, RAVELBOOK_BENCH_LINHAS
# the lines of the large ones (0 leaves them out; they take about 3 GB of the temporary
# folder for a moment). RAVELBOOK_OBRA_BENCH names the build folder (default build-bench at the top); the
# Windows build goes to its win32/ subfolder.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
obra=${RAVELBOOK_OBRA_BENCH:-$raiz/build-bench}

wine=
args=()
for a in "$@"; do
  if [ "$a" = --wine ]; then wine=1; else args+=("$a"); fi
done

# Build output is shown only when a step fails.
quieto() {
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; exit 2; }
  rm -f "$log"
}

quieto cmake -S . -B "$obra" -DCMAKE_BUILD_TYPE=Release
quieto cmake --build "$obra" -j"$(nproc)" --target bench_ravelbook bench_verificar ravelbook_cli
status=0
"$obra/bench/bench_ravelbook" "${args[@]}" || status=$?
# verificar on a book of each layout against gerar writing it.
"$obra/bench/bench_verificar" "$obra/ravelbook" "$raiz/exemplos/entrada" "$raiz/exemplos/leiaute9/entrada" \
  --lancamentos "${RAVELBOOK_BENCH_LANCAMENTOS:-200000}" --linhas "${RAVELBOOK_BENCH_LINHAS:-10000000}" || status=1
[ -z "$wine" ] && exit "$status"

for p in i686-w64-mingw32-g++ wine wineboot wineserver; do
  command -v "$p" >/dev/null || { echo "--wine needs $p" >&2; exit 2; }
done
win=$obra/win32
quieto cmake -S . -B "$win" --toolchain "$raiz/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
quieto cmake --build "$win" -j"$(nproc)" --target ravelbook
quieto i686-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -finput-charset=UTF-8 -fexec-charset=CP1252 \
  -DRAVELBOOK_COMPILANDO -I"$raiz" -I"$raiz/include" "$raiz/bench/bench_windows.cpp" \
  "$win/libravelbook_nucleo.a" -static -static-libgcc -static-libstdc++ -o "$win/bench_windows.exe"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/ravelbook-bench-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
# Brazilian regional settings, as the book's dates are written.
cat >"$WINEPREFIX/drive_c/regional.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Control Panel\International]
"sShortDate"="dd/MM/yyyy"
"sDate"="/"
"sDecimal"=","
"sThousand"="."
"iDate"="1"
EOF
wine regedit /S 'C:\regional.reg'
echo
echo "$(wine --version) on this machine"
(cd "$win" && timeout 1800 wine bench_windows.exe --registros 10000 --repeticoes 3) || status=1
exit "$status"
