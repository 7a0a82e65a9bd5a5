#!/usr/bin/env bash
# Installs what is missing, builds the test build (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source ./paketler.sh
eksik_paketleri_kur

# The Windows build runs under wine wherever a kit was built (windows/kit.sh; never built here);
# ZM_WINDOWS=0 leaves it out.
WINKIT="$(windows/derle.sh --kit)"
if [ "${ZM_WINDOWS:-1}" = 0 ]; then
  echo "skipped: Windows build under wine (ZM_WINDOWS=0)"
  WINKIT=
elif [ -z "$WINKIT" ]; then
  echo "skipped: no Windows kit"
fi

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZM_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS="-O1 -g" > /dev/null
cmake --build build/test -j"${ZM_ISLER:-$(nproc)}"
(cd build/test && ctest --output-on-failure -j"${ZM_ISLER:-$(nproc)}" "$@")

if [ -n "$WINKIT" ]; then
  windows_paketlerini_kur
  windows/derle.sh --sina
fi
