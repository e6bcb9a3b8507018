#!/usr/bin/env bash
# The Python package: installed the supported way (Debian's venv, setuptools and wheel, a
# virtual environment of the system interpreter, pip without a package index) into a new
# environment, imported with the library found through RAVELBOOK_BIBLIOTECA, then its
# unittest suite run with the environment's interpreter against the build's library and
# command-line program.
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz=$PWD
obra=$(realpath -m "${RAVELBOOK_OBRA:-$raiz/build}")

faltam=()
for p in python3-venv python3-setuptools python3-wheel; do
  dpkg -s "$p" >/dev/null 2>&1 || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  echo "== instalando: ${faltam[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${faltam[@]}" >/dev/null
fi
# Built even when the build folder has them already: a library left there by an earlier
# build would otherwise be the one tested.
[ -e "$obra/CMakeCache.txt" ] || cmake -S "$raiz" -B "$obra" >/dev/null
cmake --build "$obra" --target ravelbook ravelbook_cli -j"$(nproc)"

# The package is built from a copy, so that pip's build folder and egg-info stay out of
# the source tree.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
venv=$tmp/venv
/usr/bin/python3 -m venv --system-site-packages "$venv"
cp -r "$raiz/python" "$tmp/pacote"
"$venv/bin/pip" install -q --no-build-isolation --no-index "$tmp/pacote"

export RAVELBOOK_BIBLIOTECA=$obra/libravelbook.so RAVELBOOK_PROGRAMA=$obra/ravelbook
# From an empty folder, so that the installed package is the one imported.
cd "$tmp"
"$venv/bin/python" -c "import ravelbook"
"$venv/bin/python" -m unittest discover -s "$raiz/python/tests" -t "$raiz/python/tests"
