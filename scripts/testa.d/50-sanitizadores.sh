#!/usr/bin/env bash
# The whole test suite again, built with g++ under AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own: any report stops the test that
# caused it, and a leak found at exit fails it too.
set -euo pipefail
cd "$(dirname "$0")/../.."
obra=$(realpath -m "${RAVELBOOK_OBRA:-$PWD/build-testes}")-asan
source scripts/pacotes.sh
instala cmake g++ make python3 libgtest-dev libgmock-dev

sanitizadores="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$obra" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug -DRAVELBOOK_TESTES=ON \
  -DCMAKE_CXX_FLAGS="-O1 $sanitizadores" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizadores" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizadores" \
  >/dev/null
cmake --build "$obra" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$obra" -j"$(nproc)" --output-on-failure
