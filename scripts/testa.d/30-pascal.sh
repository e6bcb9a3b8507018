#!/usr/bin/env bash
# A Free Pascal host through the import unit against the Linux library (tests/pascal/testa.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/pacotes.sh
instala cmake g++ make fpc
bash tests/pascal/testa.sh "$(realpath -m "${RAVELBOOK_OBRA:-$PWD/build-testes}")"
