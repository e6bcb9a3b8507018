# Sourced by the test command and by each of its suites: `instala PACKAGE...` installs the
# Debian packages of the list that are missing (as root; apt-get).
instala() {
  local faltam=()
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || faltam+=("$p"); done
  [ ${#faltam[@]} -eq 0 ] && return 0
  echo "== instalando: ${faltam[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${faltam[@]}" >/dev/null
}

# MinGW-w64 for both Windows targets and Wine for both (32-bit Wine needs the i386
# architecture). Without root it says what to run and fails.
instala_windows() {
  local falta=
  for p in i686-w64-mingw32-g++ x86_64-w64-mingw32-g++ i686-w64-mingw32-objdump wine cmake g++; do
    command -v "$p" >/dev/null 2>&1 || falta=1
  done
  [ -x /usr/lib/wine/wine ] && [ -x /usr/lib/wine/wine64 ] || falta=1
  [ -z "$falta" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "MinGW-w64 or Wine is missing; run as root to install them:" >&2
    echo "  dpkg --add-architecture i386 && apt-get update &&" \
         "apt-get install -y g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32 wine64" >&2
    return 2
  fi
  dpkg --add-architecture i386
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y \
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32 wine64 cmake g++
}
