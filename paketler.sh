# The one list of Debian packages the build needs; sourced by run.sh and test.sh.
ZM_PAKETLER=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n
  libboost-dev libboost-stacktrace-dev
  nlohmann-json3-dev libtsl-ordered-map-dev
  libxlsxwriter-dev libzip-dev libpugixml-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Real consumers of the workbooks we write and read, used by the tests and benchmarks.
  libreoffice-calc-nogui python3-openpyxl python3-xlsxwriter
)

# The Windows cross build and wine, and what the kit script needs besides.
ZM_WIN_PAKETLER=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 dpkg-dev perl)

# The packages named, else the build's list.
eksik_paketleri_kur() {
  local eksik=() p paketler=("$@")
  [ $# -gt 0 ] || paketler=("${ZM_PAKETLER[@]}")
  for p in "${paketler[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || eksik+=("$p")
  done
  [ ${#eksik[@]} -eq 0 ] && return 0
  echo "Eksik paketler kuruluyor: ${eksik[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${eksik[@]}"
}

windows_paketlerini_kur() { eksik_paketleri_kur "${ZM_WIN_PAKETLER[@]}"; }
