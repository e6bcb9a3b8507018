#!/usr/bin/env bash
# The kit as a host developer meets it: `cmake --install` into a fresh prefix, then a C host
# built with pkg-config, a C++ host built with find_package(ravelbook), and the installed
# program run on the bundled example (it must find the installed library by itself).
#
#   tests/cli/instalacao.sh [BUILD_DIR]     (default: $RAVELBOOK_OBRA, else build)
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/../.." && pwd)
obra=$(realpath -m "${1:-${RAVELBOOK_OBRA:-$raiz/build}}")

if ! command -v pkg-config >/dev/null 2>&1; then
  echo "== instalando pkgconf"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq pkgconf >/dev/null
fi
cmake -S "$raiz" -B "$obra" >/dev/null
cmake --build "$obra" --target ravelbook ravelbook_cli -j"$(nproc)" >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefixo=$tmp/prefixo
cmake --install "$obra" --prefix "$prefixo" >/dev/null

falha() { echo "instalação: $*"; exit 1; }
libdir=$(dirname "$(find "$prefixo" -name libravelbook.so -print -quit)")
[ -n "$libdir" ] && [ "$libdir" != . ] || falha "libravelbook.so não instalada"
for f in include/ravelbook.h share/ravelbook/pascal/ravelbook.pas share/ravelbook/pascal/ravelbook9.pas bin/ravelbook \
  share/ravelbook/entrada/{cfop,municipio,ncm,pais}.res share/ravelbook/entrada/FONTES.txt; do
  [ -e "$prefixo/$f" ] || falha "falta $f"
done
# The versioned library with its link: hosts record libravelbook.so.1.
[ -f "$libdir/libravelbook.so.1" ] && [ -L "$libdir/libravelbook.so" ] ||
  falha "libravelbook.so.1 com libravelbook.so ao lado"
[ "$(readlink -f "$libdir/libravelbook.so")" = "$(readlink -f "$libdir/libravelbook.so.1")" ] ||
  falha "libravelbook.so não leva a libravelbook.so.1"
readelf -d "$libdir/libravelbook.so.1" | grep -F '(SONAME)' | grep -qF '[libravelbook.so.1]' ||
  falha "SONAME da biblioteca instalada"

# A C host through pkg-config.
cat >"$tmp/hospede.c" <<'FIM'
#include <stdio.h>
#include <ravelbook.h>
int main(void) {
    printf("%d %d %d\n", (int)Info_Versao(), vCNPJ("23456789000195|"), vCPF("23456789170|"));
    return 0;
}
FIM
export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror -o "$tmp/hospede_c" "$tmp/hospede.c" $(pkg-config --cflags --libs ravelbook)
[ "$(LD_LIBRARY_PATH=$libdir "$tmp/hospede_c")" = "107 1 0" ] || falha "hospede C"
readelf -d "$tmp/hospede_c" | grep -F '(NEEDED)' | grep -qF '[libravelbook.so.1]' ||
  falha "hospede C não pede libravelbook.so.1"
[ "$(pkg-config --modversion ravelbook)" = "$(cat "$raiz/leiautes/versao")" ] ||
  falha "versão do ravelbook.pc"

# A C++ host through the CMake package.
mkdir "$tmp/consumidor"
cat >"$tmp/consumidor/CMakeLists.txt" <<'FIM'
cmake_minimum_required(VERSION 3.16)
project(consumidor LANGUAGES CXX)
find_package(ravelbook 1.0 REQUIRED)
add_executable(consumidor main.cpp)
target_link_libraries(consumidor PRIVATE ravelbook::ravelbook)
FIM
cat >"$tmp/consumidor/main.cpp" <<'FIM'
#include <ravelbook.h>
#include <iostream>
int main() {
    char* limpo = nullptr;
    RemoveNumInvalid(&limpo, "1.234,56");
    std::cout << Info_Versao() << ' ' << limpo << '\n';
    LiberaTexto(limpo);
}
FIM
cmake -S "$tmp/consumidor" -B "$tmp/consumidor/obra" -DCMAKE_PREFIX_PATH="$prefixo" >/dev/null
cmake --build "$tmp/consumidor/obra" >/dev/null
[ "$("$tmp/consumidor/obra/consumidor")" = "107 1234,56" ] || falha "hospede CMake"

# The installed program, without any library path given.
"$prefixo/bin/ravelbook" gerar "$raiz/exemplos/roteiro.txt" --saida "$tmp/saida" \
  --entrada "$raiz/exemplos/entrada" >/dev/null 2>&1 || falha "ravelbook gerar instalado"
cmp -s "$tmp/saida/SPED.txt" "$aqui/esperado/SPED.txt" || falha "SPED.txt do programa instalado"

# The same book against the installed reference tables.
"$prefixo/bin/ravelbook" gerar "$raiz/exemplos/roteiro.txt" --saida "$tmp/saida-tabelas" \
  --entrada "$prefixo/share/ravelbook/entrada" >/dev/null 2>&1 || falha "ravelbook gerar com as tabelas instaladas"
for f in SPED.txt erro.txt; do
  cmp -s "$tmp/saida-tabelas/$f" "$aqui/esperado/$f" || falha "$f com as tabelas instaladas"
done
echo "instalação: ok"
