#!/usr/bin/env bash
# Builds the library and the command-line program and writes the example company's books:
# the layout-1 book of 2008 (SPED.txt, erro.txt and log.txt) in saida-exemplo/, the
# layout-9 book of 2026 in saida-exemplo-9/.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v cmake >/dev/null || ! command -v g++ >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq cmake g++ make >/dev/null
fi
cmake -S . -B build-exemplo -DCMAKE_BUILD_TYPE=Release -DRAVELBOOK_TESTES=OFF >/dev/null
cmake --build build-exemplo -j"$(nproc)" --target ravelbook_cli >/dev/null
status=0
mkdir -p saida-exemplo saida-exemplo-9
# The layout-9 book is clean, so it writes no erro.txt: the files of an earlier run go first,
# or the library would observe that it replaced them.
rm -f saida-exemplo-9/SPED.txt saida-exemplo-9/erro.txt saida-exemplo-9/log.txt
./build-exemplo/ravelbook gerar exemplos/roteiro.txt --saida saida-exemplo --entrada exemplos/entrada || status=$?
./build-exemplo/ravelbook gerar exemplos/leiaute9/roteiro.txt --saida saida-exemplo-9 \
  --entrada exemplos/leiaute9/entrada || status=$?
echo
echo "Leiaute 1 (livro de 2008) escrito em saida-exemplo/: SPED.txt (o livro), erro.txt (rejeições e observações), log.txt (estatísticas)"
echo "Leiaute 9 (livro de 2026) escrito em saida-exemplo-9/: SPED.txt e log.txt (erro.txt só quando há rejeições ou observações)"
exit $status
