#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (address and undefined-behaviour sanitizers) into
# build/fuzz and fuzzes each for the given seconds, two at a time.
#   fuzz/calistir.sh [seconds per target, default 600] [target …, default all]
# The seed corpus (fuzz/korpus/<name>) is only read; what the fuzzer finds new goes to
# build/fuzz/korpus/<name>, and crash, leak, timeout and out-of-memory inputs that fail again on
# their own to build/fuzz/bulgu/<run>/<name>/, with the log beside. Add an input that a fix cures
# to the seed corpus: the replay test then keeps it cured.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./paketler.sh
ZM_PAKETLER+=("${ZM_FUZZ_PAKETLER[@]}")
eksik_paketleri_kur

sure=${1:-600}
shift || true
kok=$PWD/build/fuzz
# Each run keeps its findings apart, so its counts are its own.
bulgu=$kok/bulgu/$(date +%Y%m%d-%H%M%S)

cmake -S . -B "$kok" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DZM_SANITIZE=ON -DZM_FUZZ=ON -DZM_TESTLER=OFF -DZM_BENCH=OFF > /dev/null
hedefler=("$@")
if [ ${#hedefler[@]} -eq 0 ]; then
  for k in fuzz/fuzz_*.cpp; do hedefler+=("$(basename "$k" .cpp)"); done
fi
# The load limit keeps the build from starving others on a shared machine.
cmake --build "$kok" -j4 --target "${hedefler[@]}" -- -l "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

calistir() {
  local hedef=$1 ad=${1#fuzz_}
  mkdir -p "$kok/korpus/$ad" "$bulgu/$ad"
  # Fork mode keeps going after a finding, so one run counts them all.
  "$kok/fuzz/$hedef" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$sure" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_funcs=0 \
      -artifact_prefix="$bulgu/$ad/" "$kok/korpus/$ad" "fuzz/korpus/$ad" > "$bulgu/$ad.log" 2>&1 || true
  # An input is a finding only when it fails again on its own: the fork mode's wrap-up may leave
  # an input behind whose job was merely stopped.
  local girdi
  for girdi in "$bulgu/$ad"/*-*; do
    [ -f "$girdi" ] || continue
    if timeout 60 "$kok/fuzz/$hedef" -timeout=10 -rss_limit_mb=2048 "$girdi" > /dev/null 2>&1; then
      mkdir -p "$bulgu/$ad/tekrarlanmayan"
      mv "$girdi" "$bulgu/$ad/tekrarlanmayan/"
    fi
  done
  local calisma
  calisma=$(grep -oE '^#[0-9]+' "$bulgu/$ad.log" | tail -1 | tr -d '#')
  printf '%-22s %12s runs  crash %s  leak %s  timeout %s  oom %s\n' "$hedef" "${calisma:-?}" \
      "$(find "$bulgu/$ad" -maxdepth 1 -name 'crash-*' | wc -l)" \
      "$(find "$bulgu/$ad" -maxdepth 1 -name 'leak-*' | wc -l)" \
      "$(find "$bulgu/$ad" -maxdepth 1 -name 'timeout-*' | wc -l)" \
      "$(find "$bulgu/$ad" -maxdepth 1 -name 'oom-*' | wc -l)"
}

for hedef in "${hedefler[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
  calistir "$hedef" &
done
wait
