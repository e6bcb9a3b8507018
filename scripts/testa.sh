#!/usr/bin/env bash
# Builds and runs the tests, suite by suite:
#
#   bash scripts/testa.sh [SUITE...]
#
# Without an argument every suite runs; otherwise only those named, in the order given.
# `ctest` is the build with the tests and every CTest suite (unit and interface tests,
# the command-line program); each script of scripts/testa.d is a suite named after its
# file without the number (10-valgrind.sh is `valgrind`). Each suite builds what it needs
# and installs the Debian packages it needs when they are missing (as root).
# RAVELBOOK_OBRA names the build folder of `ctest` (default build-testes at the top); the
# other suites build beside it, in folders named after it.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
obra=$(realpath -m "${RAVELBOOK_OBRA:-$raiz/build-testes}")
nucleos=$(nproc)
# shellcheck source=scripts/pacotes.sh
source scripts/pacotes.sh

declare -A scripts=()
nomes=(ctest)
for extra in scripts/testa.d/*.sh; do
  [ -e "$extra" ] || continue
  nome=$(basename "$extra" .sh)
  nome=${nome#*-}
  scripts[$nome]=$extra
  nomes+=("$nome")
done

pedidos=("$@")
[ ${#pedidos[@]} -gt 0 ] || pedidos=("${nomes[@]}")
for s in "${pedidos[@]}"; do
  if [ "$s" != ctest ] && [ -z "${scripts[$s]:-}" ]; then
    echo "testa.sh: suíte desconhecida: $s; as suítes são: ${nomes[*]}" >&2
    exit 2
  fi
done

passaram=0
for s in "${pedidos[@]}"; do
  if [ "$s" = ctest ]; then
    instala cmake g++ make python3 libgtest-dev libgmock-dev
    echo "== build"
    cmake -S . -B "$obra" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELBOOK_TESTES=ON >/dev/null
    cmake --build "$obra" -j"$nucleos"
    echo "== testes"
    ctest --test-dir "$obra" -j"$nucleos" --output-on-failure | tee "$obra/ctest.log"
    n=$(sed -n 's/.* tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$obra/ctest.log")
    passaram=$((passaram + n))
  else
    # Each further suite stops the command when it fails, so reaching the end means it passed.
    echo "== $(basename "${scripts[$s]}" .sh)"
    RAVELBOOK_OBRA=$obra bash "${scripts[$s]}"
    passaram=$((passaram + 1))
  fi
done
echo "== todos os testes passaram"
echo "resultado: $passaram passed, 0 failed"
