#!/usr/bin/env bash
# Installs what is missing, builds the program (release build) and starts it with the arguments:
#   ./run.sh [dosya] [--katalog katalog.json] [--cik]
set -euo pipefail
cd "$(dirname "$0")"
source ./paketler.sh
eksik_paketleri_kur

cmake -S . -B build/calistir -G Ninja -DCMAKE_BUILD_TYPE=Release -DZM_TESTLER=OFF -DZM_BENCH=OFF > /dev/null
cmake --build build/calistir --target VeloraZembra -j"$(nproc)"
exec build/calistir/VeloraZembra "$@"
