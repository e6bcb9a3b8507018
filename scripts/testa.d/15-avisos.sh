#!/usr/bin/env bash
# No build prints a compiler warning: every target (library, program, tests, benchmarks)
# built with g++ in each build type, and the fuzzing target with clang, each in a build
# folder of its own where a warning is an error. Only here: the other builds keep warnings
# as warnings, so a new compiler's new warning never stops someone's build. The Release
# build's tests run here as well.
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz=$PWD
base=$(realpath -m "${RAVELBOOK_OBRA:-$raiz/build-testes}")-avisos
source scripts/pacotes.sh
instala cmake g++ make python3 libgtest-dev libgmock-dev clang libclang-rt-14-dev

# A failed build shows its log; a good one only its name.
constroi() {
  local nome=$1 pasta=$2 alvos=$3
  shift 3
  echo "$nome"
  cmake -S . -B "$pasta" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
  # shellcheck disable=SC2086
  if ! cmake --build "$pasta" -j"$(nproc)" --target $alvos >"$pasta/avisos.log" 2>&1; then
    grep -a -B 5 -A 20 -m 3 'error\|warning' "$pasta/avisos.log" || tail -n 40 "$pasta/avisos.log"
    echo "avisos: $nome não compila sem avisos (log: $pasta/avisos.log)"
    exit 1
  fi
}
for tipo in Debug Release RelWithDebInfo; do
  constroi "g++ $tipo" "$base/$tipo" "all bench_ravelbook bench_verificar" \
    -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE="$tipo" -DRAVELBOOK_TESTES=ON
done
# The Release build is the one hosts get, its core compiled with profile feedback: its tests
# run too (the ctest suite runs them on RelWithDebInfo).
echo "g++ Release: testes"
if ! ctest --test-dir "$base/Release" -j"$(nproc)" >"$base/Release/ctest.log" 2>&1; then
  grep -a -A 30 'tests failed' "$base/Release/ctest.log" || tail -n 40 "$base/Release/ctest.log"
  echo "avisos: a construção Release não passa nos testes (log: $base/Release/ctest.log)"
  exit 1
fi
constroi "clang, fuzzing" "$base/fuzz" ravelbook_fuzz -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELBOOK_FUZZ=ON -DRAVELBOOK_TESTES=OFF
echo "avisos: nenhum"
