#!/usr/bin/env bash
# Installs what is missing, builds the test build (sanitizers on) and runs every test; then the
# Windows build under wine wherever a kit is at hand. Each stage prints its wall time.
set -euo pipefail
cd "$(dirname "$0")"
source ./paketler.sh
eksik_paketleri_kur
ccache_kullan "$PWD"
export ZM_ISLER="${ZM_ISLER:-$(nproc)}"

# The Windows build runs under wine wherever a kit was built (windows/kit.sh; never built here);
# ZM_WINDOWS=0 leaves it out, ZM_WINDOWS=1 runs it even on a small machine.
WINKIT="$(windows/derle.sh --kit)"
if [ "${ZM_WINDOWS:-}" = 0 ]; then
  echo "skipped: Windows build under wine (ZM_WINDOWS=0)"
  WINKIT=
elif [ -z "$WINKIT" ]; then
  echo "skipped: no Windows kit"
elif [ $# -gt 0 ]; then
  echo "skipped: Windows build under wine (only the suites asked for: $*)"
  WINKIT=
elif [ "${ZM_WINDOWS:-}" != 1 ] && [ "$(nproc)" -lt 4 ]; then
  # A cold cross build beside the sanitizer build would not fit CI's time on fewer cores.
  echo "skipped: Windows build under wine (only $(nproc) cores; ZM_WINDOWS=1 runs it)"
  WINKIT=
fi

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZM_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS="-O1 -g" "${ZM_BASLATICI[@]}" > /dev/null
cmake --build build/test -j"$ZM_ISLER"
sure_yaz "Linux derlemesi"

# clang 14, which fuzz/calistir.sh builds the fuzz targets with, refuses some C++20 that g++ takes:
# wherever it is installed the fuzz targets are built with it too, without sanitizers or fuzzing
# (through ccache, seconds once its objects are there).
if [ $# -gt 0 ]; then
  echo "skipped: clang build of the fuzz targets (only the suites asked for: $*)"
elif ! kurulu "${ZM_FUZZ_PAKETLER[@]}"; then
  echo "skipped: clang build of the fuzz targets (${ZM_FUZZ_PAKETLER[*]} not installed)"
else
  cmake -S . -B build/clang -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_CXX_FLAGS=-O0 -DZM_FUZZ=ON -DZM_TESTLER=OFF -DZM_BENCH=OFF "${ZM_BASLATICI[@]}" > /dev/null
  cmake --build build/clang -j"$ZM_ISLER" --target $(basename -s .cpp fuzz/fuzz_*.cpp)
  sure_yaz "clang derlemesi"
fi
(cd build/test && ctest --output-on-failure -j"$ZM_ISLER" "$@")
sure_yaz "Linux sınamaları"

if [ -n "$WINKIT" ]; then
  windows_paketlerini_kur
  windows/derle.sh --sina
  sure_yaz "Windows aşaması"
fi
