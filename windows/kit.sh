#!/usr/bin/env bash
# Builds the Windows cross kit from Debian's source packages into one prefix named by the digest of
# this recipe. Re-runnable: each package leaves a stamp, and a run goes on from the first missing one.
#
#   windows/kit.sh [-jN]     build (Qt with N jobs, the small libraries beside it with fewer)
#   windows/kit.sh --klasor  print the kit's folder (it may not exist yet)
#   windows/kit.sh --ozet    print the recipe's digest
#
# Folders under ZM_WINKIT_KOK (default ~/.cache/zm-winkit): kaynak/ the source packages,
# derleme/ the build trees, gunluk/ one log per package, kit-<digest>/ the kit itself, with
# .damga/<package> holding the seconds its build took.
set -euo pipefail
PENCERE="$(cd "$(dirname "$0")" && pwd)"
ARAC="$PENCERE/arac_zinciri.cmake"
KOK="${ZM_WINKIT_KOK:-$HOME/.cache/zm-winkit}"
MINGW=x86_64-w64-mingw32

# Debian bookworm's versions; zlib is pinned to the release (a security version may have no source).
declare -A SURUM=(
  [zlib]=1:1.2.13.dfsg-1
  [pugixml]=1.13-0.2
  [libzip]=1.7.3-1
  [libxlsxwriter]=1.1.4-2
  [googletest]=1.12.1-0.2
  [icu]=72.1-3+deb12u1
  [qt6-base]=6.4.2+dfsg-10
)
KUCUKLER=(zlib pugixml libzip libxlsxwriter googletest icu)

# --- the recipe: one function per package ------------------------------------------------------

tarif_zlib() {
  local k; k="$(kaynak_ac zlib)"
  # Debian's source drops win32/, but the CMake build still names its resource script.
  mkdir -p "$k/win32"
  printf '#include <winver.h>\n1 VERSIONINFO\nFILEVERSION 1,2,13,0\nBEGIN\nEND\n' \
    > "$k/win32/zlib1.rc"
  cmake_derle zlib "$k"
  # zlib.pc says -lz; the import library is named libzlib.dll.a.
  cp -f "$KIT/lib/libzlib.dll.a" "$KIT/lib/libz.dll.a"
}

tarif_pugixml() {
  cmake_derle pugixml "$(kaynak_ac pugixml)" -DBUILD_SHARED_LIBS=ON -DPUGIXML_BUILD_TESTS=OFF
}

tarif_libzip() {
  cmake_derle libzip "$(kaynak_ac libzip)" -DBUILD_SHARED_LIBS=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF
}

tarif_libxlsxwriter() {
  local k; k="$(kaynak_ac libxlsxwriter)"
  # Its Windows file access (UTF-8 names opened wide, as libzip does) is kept from MinGW builds,
  # which would open names in the ANSI code page: lifted here.
  sed -i '/^#undef _WIN32$/d' "$k/src/packager.c" "$k/src/utility.c"
  perl -0pi -e 's/if\(MSVC\)(\s*list\(APPEND LXW_SOURCES third_party\/minizip\/iowin32.c\))/if(WIN32)$1/' \
    "$k/CMakeLists.txt"
  cmake_derle libxlsxwriter "$k" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
}

tarif_googletest() {
  cmake_derle googletest "$(kaynak_ac googletest)" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
}

tarif_icu() {
  local k agac yerel capraz
  k="$(kaynak_ac icu)"; agac="$(paket_agaci icu)"; yerel="$agac/yerel"; capraz="$agac/capraz"
  # The data and its tools come from a native build of the same version.
  if [ ! -f "$yerel/.derlendi" ]; then
    rm -rf "$yerel"; mkdir -p "$yerel"
    (cd "$yerel" && "$k/source/configure" --disable-tests --disable-samples --disable-extras \
       && make -j"$KUCUK_ISLER")
    touch "$yerel/.derlendi"
  fi
  # Installed into the tree first, so that a change elsewhere in the recipe only copies it again.
  if [ ! -f "$capraz/.derlendi" ]; then
    rm -rf "$capraz"; mkdir -p "$capraz"
    (cd "$capraz" && "$k/source/configure" --host=$MINGW --with-cross-build="$yerel" --prefix=/ \
       --enable-shared --disable-static --disable-tests --disable-samples --disable-extras \
       --disable-tools --with-data-packaging=library --disable-rpath \
       CC=$MINGW-gcc-posix CXX=$MINGW-g++-posix LIBS=-lstdc++ \
     && make -j"$KUCUK_ISLER" && make install DESTDIR="$capraz/kurulu")
    touch "$capraz/.derlendi"
  fi
  cp -a "$capraz/kurulu/." "$KIT/"
}

tarif_qt6_base() {
  local k; k="$(kaynak_ac qt6-base)"
  # Core, Gui, Widgets, Test and the windows and offscreen platform plug-ins; everything third-party
  # from Qt's own copies, so that nothing of the host's libraries is found.
  cmake_derle qt6-base "$k" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_glib=OFF -DFEATURE_fontconfig=OFF -DFEATURE_openssl=OFF -DFEATURE_sql_sqlite=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
}

# Two mends to the windows platform plug-in. Debian's source leaves out Wacom's tablet headers
# (their licence forbids changes): the plug-in is built without its tablet support, and pens work
# as mice. Without OpenGL, Qt 6.4 still compiles a software-OpenGL test that needs it; without
# Direct2D it leaves out the DirectWrite font database that the plug-in still names.
hazirla_qt6_base() {
  local k; k="$(kaynak_ac qt6-base)/src/plugins/platforms/windows"
  sed -i 's/QT_CONFIG(tabletevent)/0/' "$k"/*.cpp "$k"/*.h
  sed -i 's/^qt_internal_extend_target(QWindowsIntegrationPlugin CONDITION QT_FEATURE_tabletevent$/qt_internal_extend_target(QWindowsIntegrationPlugin CONDITION FALSE/' \
    "$k/CMakeLists.txt"
  sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$k/qwindowswindow.cpp"
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$k/qwindowsintegration.cpp"
}

# --- machinery ---------------------------------------------------------------------------------

# Unpacks a source package (Debian's patches applied) once; prints its folder.
kaynak_ac() {
  local paket="$1" surum="${SURUM[$1]}" klasor
  klasor="$KOK/kaynak/$paket-${surum#*:}"
  if [ ! -f "$klasor/.acildi" ]; then
    mkdir -p "$KOK/kaynak/indir"
    (cd "$KOK/kaynak/indir" && apt-get source --download-only "$paket=$surum" >&2)
    rm -rf "$klasor"
    dpkg-source --no-check -x "$KOK/kaynak/indir/${paket}_${surum#*:}.dsc" "$klasor" >&2
    touch "$klasor/.acildi"
  fi
  echo "$klasor"
}

# The build tree of a package. The two long builds (Qt, ICU) keep theirs per package digest, so
# that a change elsewhere in the recipe reinstalls them instead of building them again.
paket_agaci() {
  case "$1" in
    qt6-base|icu) echo "$KOK/derleme/$1-$(paket_ozeti "$1")" ;;
    *) echo "$DERLEME/$1" ;;
  esac
}

# Configures, builds and installs one CMake package into the kit.
cmake_derle() {
  local ad="$1" kaynak="$2"; shift 2
  local agac isler="$KUCUK_ISLER"
  agac="$(paket_agaci "$ad")"
  [ "$ad" = qt6-base ] && isler="$ISLER"
  [ -f "$agac/CMakeCache.txt" ] || cmake -G Ninja -S "$kaynak" -B "$agac" -DCMAKE_TOOLCHAIN_FILE="$ARAC" \
      -DZM_WINKIT="$KIT" -DCMAKE_INSTALL_PREFIX="$KIT" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$agac" -j"$isler"
  cmake --install "$agac" --prefix "$KIT"
}

paket_ozeti() {
  { declare -f "tarif_${1//-/_}"; echo "${SURUM[$1]}"; cat "$ARAC"; } | sha256sum | cut -c1-16
}

tarif_ozeti() {
  { declare -f kaynak_ac paket_agaci cmake_derle hazirla_qt6_base
    for p in "${KUCUKLER[@]}" qt6-base; do paket_ozeti "$p"; done; } \
    | sha256sum | cut -c1-16
}

# Builds one package unless its stamp is there; the stamp holds the seconds it took. A package's
# tree is locked, so that two runs never build it at once.
paket() {
  local ad="$1" bas kilit
  [ -f "$KIT/.damga/$ad" ] && return 0
  exec {kilit}> "$KOK/derleme/$ad.kilit"
  flock "$kilit"
  bas=$(date +%s)
  echo "[$(date -u +%H:%M:%S)] $ad başladı"
  # In the background, so that errexit holds inside the recipe. A package's preparation (a patch to
  # its source) stands apart from its recipe, so that adding one keeps the package's build tree.
  (if declare -F "hazirla_${ad//-/_}" > /dev/null; then "hazirla_${ad//-/_}"; fi
   "tarif_${ad//-/_}") > "$KOK/gunluk/$ad.log" 2>&1 &
  if wait $!; then
    echo $(( $(date +%s) - bas )) > "$KIT/.damga/$ad"
    echo "[$(date -u +%H:%M:%S)] $ad bitti ($(cat "$KIT/.damga/$ad") s)"
  else
    echo "[$(date -u +%H:%M:%S)] $ad başarısız: $KOK/gunluk/$ad.log" >&2
    exec {kilit}>&-
    return 1
  fi
  exec {kilit}>&-
}

OZET="$(tarif_ozeti)"
KIT="$KOK/kit-$OZET"
DERLEME="$KOK/derleme/$OZET"
case "${1:-}" in
  --ozet) echo "$OZET"; exit 0 ;;
  --klasor) echo "$KIT"; exit 0 ;;
esac
ISLER="${1#-j}"; [[ "$ISLER" =~ ^[0-9]+$ ]] || ISLER="${ZM_ISLER:-2}"
KUCUK_ISLER=$(( ISLER >= 8 ? ISLER / 4 : 1 ))
# The build's packages, the cross compiler and wine; apt's source lists beside its binary ones.
source "$PENCERE/../paketler.sh"
eksik_paketleri_kur
windows_paketlerini_kur
if [ -z "$(apt-cache showsrc zlib 2>/dev/null)" ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    > /etc/apt/sources.list.d/zm-kaynak.sources
  apt-get update -qq
fi
mkdir -p "$KIT/.damga" "$DERLEME" "$KOK/gunluk"
export ZM_WINKIT="$KIT"

# Qt is the long pole: it builds beside the small libraries, which it does not need.
paket qt6-base & qt=$!
for p in "${KUCUKLER[@]}"; do paket "$p"; done
wait "$qt"
touch "$KIT/.tamam"
echo "Kit hazır: $KIT"
