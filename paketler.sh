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

eksik_paketleri_kur() {
  local eksik=() p
  for p in "${ZM_PAKETLER[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || eksik+=("$p")
  done
  [ ${#eksik[@]} -eq 0 ] && return 0
  echo "Eksik paketler kuruluyor: ${eksik[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${eksik[@]}"
}
