#!/usr/bin/env bash
# Builds everything and runs every test: the unit and interface tests, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, valgrind on the whole-book test,
# the command-line program, the Pascal host, the Windows DLLs under Wine and a bounded
# fuzzing run. Installs what it needs (Debian packages) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
obra=${RAVELBOOK_OBRA:-$raiz/build-testes}
nucleos=$(nproc)

instala() {
  local faltam=()
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || faltam+=("$p"); done
  [ ${#faltam[@]} -eq 0 ] && return 0
  echo "== instalando: ${faltam[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${faltam[@]}" >/dev/null
}
instala cmake g++ make python3 libgtest-dev libgmock-dev valgrind clang libclang-rt-14-dev

echo "== build"
cmake -S . -B "$obra" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$obra" -j"$nucleos"
echo "== testes"
ctest --test-dir "$obra" -j"$nucleos" --output-on-failure | tee "$obra/ctest.log"
passaram=$(sed -n 's/.* tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$obra/ctest.log")

# Each further suite stops the command when it fails, so reaching the end means it passed.
for extra in scripts/testa.d/*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra" .sh)"
  RAVELBOOK_OBRA=$obra bash "$extra"
  passaram=$((passaram + 1))
done
echo "== todos os testes passaram"
echo "resultado: $passaram passed, 0 failed"
