#!/usr/bin/env bash
# Builds the library and the command-line program and writes the example company's book:
# SPED.txt, erro.txt and log.txt land in saida-exemplo/.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v cmake >/dev/null || ! command -v g++ >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq cmake g++ make >/dev/null
fi
cmake -S . -B build-exemplo -DCMAKE_BUILD_TYPE=Release -DRAVELBOOK_TESTES=OFF >/dev/null
cmake --build build-exemplo -j"$(nproc)" --target ravelbook_cli >/dev/null
mkdir -p saida-exemplo
status=0
./build-exemplo/ravelbook gerar exemplos/roteiro.txt --saida saida-exemplo --entrada exemplos/entrada || status=$?
echo
echo "Livro escrito em saida-exemplo/: SPED.txt (o livro), erro.txt (rejeições e observações), log.txt (estatísticas)"
exit $status
