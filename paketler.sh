# The one list of Debian packages the build needs; sourced by run.sh and test.sh.
ZM_PAKETLER=(
  cmake ninja-build g++ pkg-config ccache
  clang-format-14  # the layout check (tests/bicim.cmake)
  qt6-base-dev qt6-translations-l10n
  libboost-dev libboost-stacktrace-dev
  nlohmann-json3-dev libtsl-ordered-map-dev
  libxlsxwriter-dev libzip-dev libpugixml-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Real consumers of the workbooks we write and read, used by the tests and benchmarks.
  libreoffice-calc-nogui python3-openpyxl python3-xlsxwriter
)

# clang with libFuzzer, which fuzz/calistir.sh builds the fuzz targets with.
ZM_FUZZ_PAKETLER=(clang-14 libclang-rt-14-dev)

# The Windows cross build and wine, and what the kit script needs besides.
ZM_WIN_PAKETLER=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 dpkg-dev perl)

# Whether every package named is installed.
kurulu() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || return 1
  done
}

# The packages named, else the build's list.
eksik_paketleri_kur() {
  local eksik=() p paketler=("$@")
  [ $# -gt 0 ] || paketler=("${ZM_PAKETLER[@]}")
  for p in "${paketler[@]}"; do
    kurulu "$p" || eksik+=("$p")
  done
  [ ${#eksik[@]} -eq 0 ] && return 0
  echo "Eksik paketler kuruluyor: ${eksik[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${eksik[@]}"
}

windows_paketlerini_kur() { eksik_paketleri_kur "${ZM_WIN_PAKETLER[@]}"; }

# CMake's compiler launcher for the checkout in $1: ccache when installed. Paths under the checkout are
# hashed relative to it and the build folder's own path not at all, so a clone in another folder (CI
# right after a session) reuses a work tree's objects. Without ccache the launcher is cleared, in case
# an earlier configure set it.
ZM_BASLATICI=()
ccache_kullan() {
  if command -v ccache > /dev/null; then
    export CCACHE_BASEDIR="$1" CCACHE_NOHASHDIR=true
    ZM_BASLATICI=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  else
    ZM_BASLATICI=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
  fi
}

# "süre: <stage> <seconds>" since the previous call (or the script's start).
_sure_basi=0
sure_yaz() { echo "süre: $1 $((SECONDS - _sure_basi)) s"; _sure_basi=$SECONDS; }
