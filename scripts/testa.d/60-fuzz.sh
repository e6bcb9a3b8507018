#!/usr/bin/env bash
# A bounded fuzzing run: builds the libFuzzer target with clang (core and target under
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it from the seed corpus for
# RAVELBOOK_FUZZ_SEGUNDOS seconds (120 by default). A crash, a sanitizer report, a leak,
# a hang or a broken invariant of the target fails the run; the input that caused it is
# kept in the build folder and the command that replays it is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz=$PWD
obra=$(realpath -m "${RAVELBOOK_OBRA:-$raiz/build-testes}")-fz
source scripts/pacotes.sh
instala cmake make clang libclang-rt-14-dev
segundos=${RAVELBOOK_FUZZ_SEGUNDOS:-120}

cmake -S . -B "$obra" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRAVELBOOK_FUZZ=ON -DRAVELBOOK_TESTES=OFF >/dev/null
# Only the fuzzing target: the rest of the tree is built with g++.
cmake --build "$obra" --target ravelbook_fuzz -j"$(nproc)"

alvo=$obra/fuzz/ravelbook_fuzz
corpus=$obra/corpus          # what the fuzzer learns, kept between runs
achados=$obra/achados        # inputs that broke something
mkdir -p "$corpus" "$achados"
registro=$obra/fuzz.log

echo "fuzzing for ${segundos}s (log: $registro)"
set +e
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  "$alvo" "$corpus" "$raiz/fuzz/corpus" -max_total_time="$segundos" -max_len=4096 \
  -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$achados/" \
  >"$registro" 2>&1
resultado=$?
set -e
tail -n 7 "$registro"
if [ "$resultado" -ne 0 ]; then
  grep -a -A 40 -m 1 "broken invariant\|ERROR: \|runtime error" "$registro" | head -n 60 || true
  echo "fuzzing failed ($resultado); replay with:"
  for f in "$achados"/*; do [ -e "$f" ] && echo "  $alvo $f"; done
  exit 1
fi
