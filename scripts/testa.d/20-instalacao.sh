#!/usr/bin/env bash
# The kit as a host developer meets it: `cmake --install` of the library and the program
# of the main build into a fresh prefix, hosts built against it (tests/cli/instalacao.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/pacotes.sh
instala cmake g++ make pkgconf
bash tests/cli/instalacao.sh "$(realpath -m "${RAVELBOOK_OBRA:-$PWD/build-testes}")"
