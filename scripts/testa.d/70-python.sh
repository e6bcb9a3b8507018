#!/usr/bin/env bash
# The Python package. First as the README says, from a fresh copy of the tree: the README's
# commands of the Python section, run as they stand (the package's install step builds the
# library into the package), then `import ravelbook` with no environment variable from an
# empty folder. Then the unittest suite, with that environment's interpreter, against the
# library and command-line program of the main build.
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz=$PWD
obra=$(realpath -m "${RAVELBOOK_OBRA:-$raiz/build-testes}")
source scripts/pacotes.sh
instala cmake g++ make python3-venv python3-setuptools python3-wheel

# Built even when the build folder has them already: a library left there by an earlier
# build would otherwise be the one tested.
[ -e "$obra/CMakeCache.txt" ] || cmake -S "$raiz" -B "$obra" >/dev/null
cmake --build "$obra" --target ravelbook ravelbook_cli -j"$(nproc)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A fresh clone: the files git knows of and those it would add (not the ignored builds).
arvore=$tmp/arvore
mkdir "$arvore"
if git -C "$raiz" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$raiz" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$raiz/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$raiz" --null -T - -cf - | tar -C "$arvore" -xf -
else
  tar -C "$raiz" --exclude='./build*' --exclude=./saida-exemplo -cf - . | tar -C "$arvore" -xf -
fi

# The README's commands, VENV a folder of this run; the apt-get line is `instala` above.
venv=$tmp/venv
passos=$(awk '/^## Python/ { secao = 1 } secao && /^```sh/ { bloco = 1; next }
              bloco && /^```/ { exit } bloco' "$raiz/README.md")
grep -q 'pip install' <<<"$passos" || { echo "python: README sem os passos de instalação"; exit 1; }
(
  cd "$arvore"
  unset RAVELBOOK_BIBLIOTECA LD_LIBRARY_PATH
  while IFS= read -r passo; do
    case $passo in apt-get*) continue ;; esac
    echo "\$ $passo"
    bash -euo pipefail -c "${passo//VENV/$venv}" >"$tmp/passo.log" 2>&1 ||
      { cat "$tmp/passo.log"; echo "python: o passo do README falhou"; exit 1; }
  done <<<"$passos"
)
# From an empty folder, so that the installed package is the one imported, with its own
# library.
mkdir "$tmp/vazia"
carregada=$(cd "$tmp/vazia" && env -u RAVELBOOK_BIBLIOTECA -u LD_LIBRARY_PATH "$venv/bin/python" -c \
  "import ravelbook, ravelbook._biblioteca as b; print(b.lib._name)")
case $carregada in
  "$venv"/lib/python3*/site-packages/ravelbook/libravelbook.so.1) echo "import ravelbook: $carregada" ;;
  *) echo "python: a biblioteca carregada não é a do pacote: $carregada"; exit 1 ;;
esac

export RAVELBOOK_BIBLIOTECA=$obra/libravelbook.so RAVELBOOK_PROGRAMA=$obra/ravelbook
cd "$tmp/vazia"
"$venv/bin/python" -m unittest discover -s "$raiz/python/tests" -t "$raiz/python/tests"
