#!/usr/bin/env bash
# Proves the zip is whole: unpacks it as a user would, into a folder whose path has Turkish letters and
# spaces, and runs the smoke test there with plain wine in a new prefix of its own. Nothing of the kit
# or of mingw is on the DLL path, so a DLL missing from the zip fails here.
#
#   windows/zip_sina.sh VeloraZembra-<sürüm>-win64.zip [folder, default: beside the zip]
set -euo pipefail
ZIP="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
KOK="${2:-$(dirname "$ZIP")/zip-sinamasi}"
ACIK="$KOK/Program Dosyaları/Çağrı Şirketi"
rm -rf "$KOK"
mkdir -p "$ACIK"
(cd "$ACIK" && cmake -E tar xf "$ZIP")
PROGRAM="$(dirname "$(find "$ACIK" -name VeloraZembra.exe -print -quit)")"
[ -d "$PROGRAM" ] || { echo "zip'te VeloraZembra.exe yok: $ZIP" >&2; exit 1; }

RAPOR="$KOK/duman-zip.json"
# wine hands WINEQT_* on to the program as QT_*; the host's QT_* it keeps back.
(cd "$PROGRAM" && env -u WINEPATH WINEPREFIX="$KOK/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
   WINEQT_QPA_PLATFORM=offscreen wine ./VeloraZembra.exe --duman "$RAPOR") || {
  echo "zip'ten açılan program duman sınamasını geçmedi ($PROGRAM)" >&2
  exit 1
}
echo "Duman (zip, $PROGRAM): $RAPOR"
