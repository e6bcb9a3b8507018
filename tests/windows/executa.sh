#!/bin/bash
# Cross-builds Ravelbook.dll for 32-bit and 64-bit Windows and tests both under Wine:
# the export table and the imports (objdump), then the test host (hospedeiro.exe) with a
# stand-in borlndmm.dll, and the whole-book scenario, whose files must equal byte for byte
# those that the Linux library writes for the same calls (its last book, the bundled
# layout-9 example through RegistroLinha, must also be the book gerar writes).
#
#   tests/windows/executa.sh [DIR]
#
# DIR (default: build-win at the top of the repository) receives build-win32/ and
# build-win64/ (the DLLs), linux/ (the Linux library of the reference) and teste-wine/
# (the folders the tests ran in, kept for inspection). Exits non-zero on any failure.
# What is missing is installed when run as root (Debian packages).
set -euo pipefail

AQUI=$(cd "$(dirname "$0")" && pwd)
RAIZ=$(cd "$AQUI/../.." && pwd)
BASE=${1:-$RAIZ/build-win}
mkdir -p "$BASE"
BASE=$(cd "$BASE" && pwd)
JOBS=$(nproc 2>/dev/null || echo 4)

falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }

# ---- Tools ---------------------------------------------------------------------------
# shellcheck source=scripts/pacotes.sh
source "$RAIZ/scripts/pacotes.sh"
instala_windows || exit 2

if ! grep -q 'cmake/Windows.cmake' "$RAIZ/CMakeLists.txt"; then
    echo "CMakeLists.txt does not include cmake/Windows.cmake: the DLL would lack DllMain," \
         "the COM entry points and the undecorated 32-bit names." >&2
    exit 2
fi

# ---- Builds --------------------------------------------------------------------------
# The hosts declare the record exports from the layout's data: the header is generated
# into the build folder.
python3 "$RAIZ/scripts/gera_derivados.py" exportacoes "$BASE/gerado/ravelbook_exportacoes.h"
FLAGS=(-std=c++20 -Wall -Wextra -O2 -finput-charset=UTF-8 -fexec-charset=CP1252 -I"$RAIZ/include"
       -I"$BASE/gerado")

echo "== Linux library (reference)"
cmake -S "$RAIZ" -B "$BASE/linux" -DRAVELBOOK_TESTES=OFF >/dev/null
cmake --build "$BASE/linux" --target ravelbook -j"$JOBS"
mkdir -p "$BASE/linux/teste"
g++ "${FLAGS[@]}" "$AQUI/referencia_linux.cpp" -ldl -o "$BASE/linux/teste/referencia_linux"

for alvo in i686:32 x86_64:64; do
    arq=${alvo%%:*}
    bits=${alvo##*:}
    dir=$BASE/build-win$bits
    echo "== Ravelbook.dll, $bits bits"
    cmake -S "$RAIZ" -B "$dir" --toolchain "$RAIZ/cmake/mingw-$arq.cmake" >/dev/null
    cmake --build "$dir" -j"$JOBS"
    mkdir -p "$dir/teste"
    estatico=(-static -static-libgcc -static-libstdc++)
    "$arq-w64-mingw32-g++" "${FLAGS[@]}" -shared "${estatico[@]}" "$AQUI/borlndmm.cpp" \
        "$AQUI/borlndmm.def" -o "$dir/teste/borlndmm.dll"
    "$arq-w64-mingw32-g++" "${FLAGS[@]}" "${estatico[@]}" "$AQUI/hospedeiro.cpp" \
        -o "$dir/teste/hospedeiro.exe"
done

# ---- Wine ----------------------------------------------------------------------------
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/ravelbook-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
# Brazilian Portuguese as the user's locale (LocaleName pt-BR, Locale 00000416).
vinho() { LC_ALL=pt_BR.UTF-8 timeout 600 wine "$@"; }

# The International settings the DLL reads: short date, date separator, decimal and
# thousands separators, date order.
regional() {
    cat >"$WINEPREFIX/drive_c/regional.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\International]
"sShortDate"="$1"
"sDate"="$2"
"sDecimal"="$3"
"sThousand"="$4"
"iDate"="$5"
EOF
    vinho regedit /S 'C:\regional.reg'
}

echo "== Wine prefix $WINEPREFIX"
vinho wineboot -i >/dev/null 2>&1
regional dd/MM/yyyy / , . 1
vinho reg query 'HKCU\Control Panel\International' | tr -d '\r' |
    grep -E '^ +(LocaleName|Locale|sShortDate|sDate|sDecimal|sThousand|iDate) ' || true

# ---- The export list: every function of ravelbook.h and the four COM entry points ------
LISTA=$BASE/exportacoes-windows.txt
if [ -n "${RAVELBOOK_EXPORTACOES:-}" ]; then
    LC_ALL=C sort "$RAVELBOOK_EXPORTACOES" >"$LISTA"
else
    { grep -o 'RAVELBOOK_CALL [A-Za-z_][A-Za-z0-9_]*(' "$RAIZ/include/ravelbook.h" |
          sed 's/RAVELBOOK_CALL //; s/($//'
      printf '%s\n' DllGetClassObject DllCanUnloadNow DllRegisterServer DllUnregisterServer
    } | LC_ALL=C sort >"$LISTA"
fi

TRABALHO=$BASE/teste-wine
rm -rf "$TRABALHO"
mkdir -p "$TRABALHO/linux"
# The scenario's last book is the bundled layout-9 example, read from exemplo9/.
copia_exemplo9() { cp -r "$RAIZ/exemplos/leiaute9" "$1/exemplo9"; }
copia_exemplo9 "$TRABALHO/linux"
echo "== Reference book, Linux"
"$BASE/linux/teste/referencia_linux" "$BASE/linux/libravelbook.so" "$TRABALHO/linux" ||
    falha "referencia Linux"
# Through RegistroLinha the example is the book gerar writes (tests/cli/esperado9).
for f in SPED.txt log.txt; do
    cmp -s "$RAIZ/tests/cli/esperado9/$f" "$TRABALHO/linux/resultado/D-$f" ||
        falha "exemplo do leiaute 9: $f difere de tests/cli/esperado9/$f"
done

for bits in 32 64; do
    dir=$BASE/build-win$bits
    dll=$dir/Ravelbook.dll
    echo "== $bits bits: export table and imports"
    objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        awk 'NR > 1 && NF { print $NF }' | LC_ALL=C sort >"$dir/teste/exportacoes.txt"
    diff "$LISTA" "$dir/teste/exportacoes.txt" || falha "$bits bits: exportacoes diferem da lista"
    importa=$(objdump -p "$dll" | awk '/DLL Name:/ { print $3 }')
    echo "imports:" $importa
    for m in $importa; do
        case "${m,,}" in
            kernel32.dll | user32.dll | msvcrt.dll | advapi32.dll | ntdll.dll | ucrtbase.dll | \
                api-ms-win-*.dll) ;;
            *) falha "$bits bits: importa $m, que nao e do sistema" ;;
        esac
    done

    echo "== $bits bits: test host"
    aqui=$TRABALHO/win$bits
    mkdir -p "$aqui"
    cp "$dll" "$dir/teste/borlndmm.dll" "$dir/teste/hospedeiro.exe" "$aqui/"
    copia_exemplo9 "$aqui"
    (cd "$aqui" && vinho hospedeiro.exe) || falha "$bits bits: hospedeiro"

    echo "== $bits bits: the book against Linux"
    if ! diff -r "$TRABALHO/linux/resultado" "$aqui/resultado"; then
        falha "$bits bits: arquivos diferentes dos do Linux"
    fi

    echo "== $bits bits: United States regional settings"
    regional M/d/yyyy / . , 0
    (cd "$aqui" && vinho hospedeiro.exe --eua) || falha "$bits bits: regional eua"
    regional dd/MM/yyyy / , . 1
done

if [ "$falhas" -ne 0 ]; then
    echo "$falhas falha(s)"
    exit 1
fi
echo "Windows: todos os testes passaram"
