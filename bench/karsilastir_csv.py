#!/usr/bin/env python3
"""The CSV parts-list reader side by side with pandas.read_csv(sep=";"), on the same files.

    bench/karsilastir_csv.py [BENCH_LISTE_CSV]      (default: build/rel/bench/bench_liste_csv)

Ours is bench_liste_csv (a release build), which writes zm-bench-csv-<rows>.csv into the temporary
folder and opens it as a parts list: decoding, splitting, header recognition, quantities, item keys
and the file's SHA-256. The peer reads the same file with pandas.read_csv(sep=";") in its own
process. Each side runs five times; the table gives the median wall-clock time of the read alone
(ours computes the digest on a second thread, which its own CPU time would leave out) and the
median memory it added, both as the resident set grown while reading (peak) and what the result
still holds, as multiples of the file's size. pandas is Debian's python3-pandas: when it is missing
and this runs as root, the script installs it with apt-get; otherwise it says so.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

TEKRAR = 5
SATIRLAR = (5_000, 100_000, 1_048_575)

OKU_PANDAS = r'''
import json, os, sys, time
import pandas

def durum(ad):
    with open("/proc/self/status") as f:
        for satir in f:
            if satir.startswith(ad):
                return int(satir.split()[1]) * 1024
    return 0

yol = sys.argv[1]
boy = os.path.getsize(yol)
once = durum("VmRSS:")
with open("/proc/self/clear_refs", "w") as f:
    f.write("5")
bas = time.perf_counter()
tablo = pandas.read_csv(yol, sep=";")
sure = time.perf_counter() - bas
print(json.dumps({"ms": sure * 1000, "satir": len(tablo),
                  "bellek_kati": (durum("VmRSS:") - once) / boy, "tepe_kati": (durum("VmHWM:") - once) / boy}))
'''


def python_bul():
    for aday in ("/usr/bin/python3", shutil.which("python3")):
        if aday and subprocess.run([aday, "-c", "import pandas"], capture_output=True).returncode == 0:
            return aday
    return None


def pandas_kur():
    if python_bul() or os.geteuid() != 0 or not shutil.which("apt-get"):
        return python_bul()
    print("python3-pandas is missing: installing it with apt-get …", file=sys.stderr)
    subprocess.run(["apt-get", "install", "-y", "-q", "python3-pandas"], stdout=subprocess.DEVNULL, check=False)
    return python_bul()


def bizim(bench, satir):
    """Medians over TEKRAR runs of bench_liste_csv's case of `satir` rows: ms, memory multiples, file."""
    olcumler = []
    for _ in range(TEKRAR):
        cikti = subprocess.run([bench, "--benchmark_filter=^CsvListesiAc/%d$" % satir, "--benchmark_format=json"],
                               check=True, capture_output=True, text=True).stdout
        b = json.loads(cikti)["benchmarks"][0]
        olcumler.append((b["real_time"], b["bellek_kati"], b["tepe_kati"]))
    return tuple(statistics.median(o[i] for o in olcumler) for i in range(3))


def onlarin(python, yol):
    olcumler = []
    for _ in range(TEKRAR):
        cikti = subprocess.run([python, "-c", OKU_PANDAS, yol], check=True, capture_output=True, text=True).stdout
        v = json.loads(cikti)
        olcumler.append((v["ms"], v["bellek_kati"], v["tepe_kati"]))
    return tuple(statistics.median(o[i] for o in olcumler) for i in range(3))


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/rel/bench/bench_liste_csv"
    python = pandas_kur()
    print("# CSV parts-list reader against pandas.read_csv(sep=\";\")")
    print("load average at start: %.1f %.1f %.1f (the machine may be shared)" % os.getloadavg())
    if not python:
        print("python3-pandas is not installed: only our own figures follow.")
    print()
    print("| rows (MB) | ours: ms, peak ×, kept × | pandas: ms, peak ×, kept × | pandas / ours (time) |")
    print("|---|---|---|---|")
    for satir in SATIRLAR:
        ms, kalan, tepe = bizim(bench, satir)
        yol = os.path.join(tempfile.gettempdir(), "zm-bench-csv-%d.csv" % satir)
        mb = os.path.getsize(yol) / 1e6
        biz = "%.1f ms, %.1f×, %.1f×" % (ms, tepe, kalan)
        if not python:
            print("| %d (%.1f) | %s | – | – |" % (satir, mb, biz))
            continue
        p_ms, p_kalan, p_tepe = onlarin(python, yol)
        print("| %d (%.1f) | %s | %.1f ms, %.1f×, %.1f× | %.2f× |" % (satir, mb, biz, p_ms, p_tepe, p_kalan, p_ms / ms))
        sys.stdout.flush()
    print()
    print("load average at end: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
