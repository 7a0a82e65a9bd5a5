#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine (CMake's emulator for the tests): the kit's
# and the mingw runtime's DLLs on the search path, the kit's Qt plug-ins, a wine prefix of its own.
set -euo pipefail
# The first argument is the kit folder.
ZM_WINKIT="$1"; shift
MINGW=x86_64-w64-mingw32
windows_yolu() { local y="${1//\//\\}"; echo "Z:$y"; }
export WINEPATH="$(windows_yolu "$ZM_WINKIT/bin");$(windows_yolu "/usr/lib/gcc/$MINGW/12-posix");$(windows_yolu "/usr/$MINGW/lib")"
# wine keeps the host's QT_* variables from Windows programs and hands WINEQT_* on as QT_*.
for ad in $(compgen -e | grep '^QT_' || true); do export "WINE$ad=${!ad}"; done
export WINEPREFIX="${ZM_WINEPREFIX:-$HOME/.cache/zm-winkit/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# A new prefix answers as Windows 10 does (the registry's version values included).
# wine makes the prefix only where its parent folder is there (a fresh machine has no ~/.cache/zm-winkit).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  { wine wineboot -i && wine winecfg /v win10; } > /dev/null 2>&1 || true
fi
exec wine "$@"
