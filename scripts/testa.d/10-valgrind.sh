#!/usr/bin/env bash
# Memcheck on the main build: the whole-book test through the shared library, as a host
# loads it, and every test of the core binary. Any invalid access, use of an undefined
# value or leak fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
obra=$(realpath -m "${RAVELBOOK_OBRA:-$PWD/build-testes}")
testes=$obra/tests
source scripts/pacotes.sh
instala cmake g++ make python3 libgtest-dev libgmock-dev valgrind

# The test build of the `ctest` suite, brought up to date (or made, when run alone).
cmake -S . -B "$obra" -DRAVELBOOK_TESTES=ON >/dev/null
cmake --build "$obra" -j"$(nproc)" --target testes_biblioteca testes_nucleo

# The allocation test of the core binary counts calls of its own operator new, which
# memcheck would replace: memcheck keeps to the C allocator there (it still sees every
# block, through malloc and free).
memcheck=(valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,possible
          --error-exitcode=1 --soname-synonyms=somalloc=nouserintercepts -q)

# The whole-book suite; block 9's tests stand in where that suite is not there.
filtro='LivroCompleto.*'
if ! "$testes/testes_biblioteca" --gtest_list_tests --gtest_filter="$filtro" | grep -q '^  '; then
  filtro='Bloco9.*'
fi
echo "memcheck: testes_biblioteca --gtest_filter=$filtro"
"${memcheck[@]}" "$testes/testes_biblioteca" --gtest_filter="$filtro" --gtest_brief=1
echo "memcheck: testes_nucleo"
"${memcheck[@]}" "$testes/testes_nucleo" --gtest_brief=1
