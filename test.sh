#!/usr/bin/env bash
# Installs what is missing, builds the test build (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source ./paketler.sh
eksik_paketleri_kur

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZM_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS="-O1 -g" > /dev/null
cmake --build build/test -j"${ZM_ISLER:-$(nproc)}"
cd build/test
ctest --output-on-failure -j"${ZM_ISLER:-$(nproc)}" "$@"
