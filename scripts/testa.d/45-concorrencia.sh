#!/usr/bin/env bash
# The test of calls from several threads, built with ThreadSanitizer in a build folder of
# its own: only that test and the core it links are built, and any report fails it.
set -euo pipefail
cd "$(dirname "$0")/../.."
obra=${RAVELBOOK_OBRA:+$RAVELBOOK_OBRA-tsan}
obra=${obra:-$PWD/build-tsan}

cmake -S . -B "$obra" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
  >/dev/null
cmake --build "$obra" -j"$(nproc)" --target testes_concorrencia
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$obra/tests/testes_concorrencia"
