#!/usr/bin/env bash
# Cross-builds the program and its tests for Windows against a kit (windows/kit.sh), makes the
# installed folder (program, DLLs, platform plug-ins, veri/, translation, icon) and packs it as one zip.
#
#   windows/derle.sh          build into build/win, the folder build/win/VeloraZembra and its zip
#   windows/derle.sh --sina   the same, then the domain suites and the smoke test under wine
#   windows/derle.sh --kit    print the kit found (ZM_WINKIT, else the kit script's folder, else
#                             ../shared/winkit/ with the same digest), or nothing
set -euo pipefail
KAYNAK="$(cd "$(dirname "$0")/.." && pwd)"
MINGW=x86_64-w64-mingw32
source "$KAYNAK/paketler.sh"

kit_bul() {
  local k
  if [ -n "${ZM_WINKIT:-}" ]; then
    [ -f "$ZM_WINKIT/.tamam" ] && echo "$ZM_WINKIT"
    return 0
  fi
  k="$("$KAYNAK/windows/kit.sh" --klasor)"
  if [ -f "$k/.tamam" ]; then echo "$k"; return 0; fi
  k="$KAYNAK/../shared/winkit/kit-$("$KAYNAK/windows/kit.sh" --ozet)"
  [ -f "$k/.tamam" ] && (cd "$k" && pwd)
  return 0
}

[ "${1:-}" = --kit ] && { kit_bul; exit 0; }
KIT="$(kit_bul)"
[ -n "$KIT" ] || { echo "Windows kiti yok: önce windows/kit.sh (README)" >&2; exit 1; }
AGAC="${ZM_WIN_AGAC:-$KAYNAK/build/win}"
ISLER="${ZM_ISLER:-$(nproc)}"
ccache_kullan "$KAYNAK"
export ZM_WINKIT="$KIT"

# The header-only libraries are the host's Debian packages, seen through a folder of their own so
# that no other host header reaches the cross compiler.
UST="$AGAC/ust"
mkdir -p "$UST/include" "$UST/share/cmake"
for b in boost nlohmann tsl; do ln -sfn "/usr/include/$b" "$UST/include/$b"; done
for c in nlohmann_json tsl-ordered-map; do ln -sfn "/usr/share/cmake/$c" "$UST/share/cmake/$c"; done

# pkg-config's --define-prefix: a kit moved to another folder (../shared/winkit/) still serves.
cmake -S "$KAYNAK" -B "$AGAC" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$KAYNAK/windows/arac_zinciri.cmake" \
  -DZM_WINKIT="$KIT" -DCMAKE_BUILD_TYPE=Release -DZM_BENCH=OFF \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DPKG_CONFIG_ARGN=--define-prefix \
  -DBoost_INCLUDE_DIR="$UST/include" -DBoost_NO_BOOST_CMAKE=ON \
  -Dnlohmann_json_DIR="$UST/share/cmake/nlohmann_json" -Dtsl-ordered-map_DIR="$UST/share/cmake/tsl-ordered-map" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$KAYNAK/windows/wine.sh;$KIT" "${ZM_BASLATICI[@]}" > /dev/null
# The program, its stand-in modules and the domain suites; the window suites are not run under wine.
mapfile -t HEDEFLER < <(cd "$AGAC" && ninja -t targets all | sed -n 's/^\(test_[a-z_0-9]*\): phony$/\1/p')
cmake --build "$AGAC" -j"$ISLER" --target VeloraZembra_kurulu "${HEDEFLER[@]}"
sure_yaz "Windows derlemesi"

# ---- the installed folder -----------------------------------------------------------------------
ONEK="$AGAC/VeloraZembra"
rm -rf "$ONEK"
cmake --install "$AGAC" --prefix "$ONEK" > /dev/null
mkdir -p "$ONEK/plugins/platforms" "$ONEK/plugins/imageformats" "$ONEK/plugins/styles" "$ONEK/translations"
cp "$KIT"/plugins/platforms/{qwindows,qoffscreen}.dll "$ONEK/plugins/platforms/"
cp "$KIT"/plugins/imageformats/qico.dll "$ONEK/plugins/imageformats/"
cp "$KIT"/plugins/styles/*.dll "$ONEK/plugins/styles/" 2>/dev/null || true
cp /usr/share/qt6/translations/qtbase_tr.qm "$ONEK/translations/"
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' > "$ONEK/qt.conf"

# Every DLL that the program and its plug-ins name, found in the kit or the mingw runtime; the
# system's own DLLs are not there and stay out.
ARAMA=("$KIT/bin" "/usr/lib/gcc/$MINGW/12-posix" "/usr/$MINGW/lib")
declare -A KONDU=()
dll_ekle() {
  local ad k
  for ad in $($MINGW-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
    [ -n "${KONDU[${ad,,}]:-}" ] && continue
    KONDU[${ad,,}]=1
    for k in "${ARAMA[@]}"; do
      if [ -f "$k/$ad" ]; then cp "$k/$ad" "$ONEK/"; dll_ekle "$k/$ad"; break; fi
    done
  done
}
while IFS= read -r -d '' f; do dll_ekle "$f"; done < <(find "$ONEK" -name '*.exe' -print0 -o -name '*.dll' -print0)

# The version as the build took it from SURUM (CMakeLists.txt).
SURUM="$(cat "$AGAC/surum.txt")"
ZIP="$AGAC/VeloraZembra-$SURUM-win64.zip"
rm -f "$ZIP"
(cd "$AGAC" && cmake -E tar cf "$ZIP" --format=zip VeloraZembra)
echo "Windows klasörü: $ONEK"
echo "Zip: $ZIP ($(du -h "$ZIP" | cut -f1))"
sure_yaz "Windows klasörü ve zip"

[ "${1:-}" = --sina ] || exit 0

# ---- under wine ----------------------------------------------------------------------------------
# The prefix made once before the suites start side by side, so that they do not race to make it.
"$KAYNAK/windows/wine.sh" "$KIT" cmd /c exit 0
(cd "$AGAC" && ctest --output-on-failure -j"$ISLER" -R '^test_' ${ZM_WINE_DISI:+-E "$ZM_WINE_DISI"})
sure_yaz "Windows sınamaları (wine)"
# The smoke test from the installed folder, as a user starts it.
RAPOR="$AGAC/duman-win.json"
(cd "$ONEK" && QT_QPA_PLATFORM=offscreen "$KAYNAK/windows/wine.sh" "$KIT" ./VeloraZembra.exe --duman "$RAPOR")
echo "Duman (wine): $RAPOR"
sure_yaz "Windows duman sınaması"
"$KAYNAK/windows/zip_sina.sh" "$ZIP"
sure_yaz "zip'ten duman sınaması"
