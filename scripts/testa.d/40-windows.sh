#!/usr/bin/env bash
# The 32-bit and 64-bit DLLs under Wine against the Linux library (tests/windows/executa.sh,
# which installs MinGW-w64 and Wine when they are missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tests/windows/executa.sh "$(realpath -m "${RAVELBOOK_OBRA:-$PWD/build-testes}")-win"
