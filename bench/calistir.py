#!/usr/bin/env python3
"""Runs every benchmark and prints the median of several runs against its goal.

    bench/calistir.py [BUILD] [--tekrar N] [--suz REGEX]

BUILD is a release build tree (default build/rel; make it with -DCMAKE_BUILD_TYPE=Release
-DZM_SANITIZE=OFF and build every target). Each bench_* program of BUILD/bench runs once with N
repetitions (default 5) and reports the median of each benchmark: CPU time, wall time and its
counters. A program of AYRI_SUREC measures the peak of a whole process: each of its benchmarks runs
N times, each time in a process of its own. A goal is a counter the benchmark sets itself
(bench/hedef.h): "hedef_ms" bounds the CPU time, "hedef_gercek_ms" the wall time, "hedef_X" the
counter X from above, "hedef_enaz_X" from below. The table marks each goal met (✓) or missed (✗);
a program that does not exit 0 is a failure of its own. The exit status is 1 when a goal was missed
or a program failed.

The machine's load average is printed beside each program: CPU times hold up under load far
better than wall times, but neither is a quiet machine's figure.
"""
import argparse
import glob
import json
import os
import re
import statistics
import subprocess
import sys

BIRIM = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
# The goal is a process's peak doing the work once; a second run in the same process starts higher,
# since glibc keeps resident the tops of the arenas the worker threads used.
AYRI_SUREC = {"bench_bellek", "bench_fiyat_tablosu", "bench_katalog_dosya", "bench_liste_csv"}


def yuk():
    return "%.1f %.1f %.1f" % os.getloadavg()


def hedefler(b):
    """(text of the goal, met) for each goal counter of the median run `b`."""
    carpan = BIRIM[b["time_unit"]]
    sonuc = []
    for ad, deger in sorted(b.items()):
        if not ad.startswith("hedef_") or not isinstance(deger, (int, float)):
            continue
        if ad == "hedef_ms":
            olcu = b["cpu_time"] * carpan
            sonuc.append(("CPU < %g ms" % deger, olcu < deger))
        elif ad == "hedef_gercek_ms":
            olcu = b["real_time"] * carpan
            sonuc.append(("wall < %g ms" % deger, olcu < deger))
        elif ad.startswith("hedef_enaz_"):
            sayac = ad[len("hedef_enaz_"):]
            sonuc.append(("%s ≥ %g" % (sayac, deger), sayac in b and b[sayac] >= deger))
        else:
            sayac = ad[len("hedef_"):]
            sonuc.append(("%s ≤ %g" % (sayac, deger), sayac in b and b[sayac] <= deger))
    return sonuc


def sayaclar(b):
    ortak = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
             "real_time", "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "family_index",
             "per_family_instance_index", "label", "error_occurred", "error_message"}
    return ", ".join("%s %.4g" % (k, v) for k, v in sorted(b.items())
                     if k not in ortak and not k.startswith("hedef_") and isinstance(v, (int, float)))


def ortam():
    o = dict(os.environ)
    o.setdefault("QT_QPA_PLATFORM", "offscreen")
    return o


def surec(program, *secenekler):
    """(exit status, the JSON report or None, stderr) of one run of `program`."""
    islem = subprocess.run([program, "--benchmark_format=json", *secenekler], capture_output=True, text=True,
                           env=ortam())
    veri = None
    try:
        veri = json.loads(islem.stdout)
    except json.JSONDecodeError:
        pass
    return islem.returncode, veri, islem.stderr


def calistir(program, tekrar):
    if os.path.basename(program) not in AYRI_SUREC:
        return surec(program, "--benchmark_repetitions=%d" % tekrar, "--benchmark_report_aggregates_only=true")
    adlar = subprocess.run([program, "--benchmark_list_tests"], capture_output=True, text=True, env=ortam())
    if adlar.returncode != 0:
        return adlar.returncode, None, adlar.stderr
    medyanlar = []
    for ad in adlar.stdout.split():
        kosular = []
        for _ in range(tekrar):
            kod, veri, hata = surec(program, "--benchmark_filter=^%s$" % re.escape(ad))
            if kod != 0 or veri is None:
                return kod, None, hata
            kosular += [b for b in veri.get("benchmarks", []) if b.get("run_type") != "aggregate"]
        if not kosular or any(b.get("error_occurred") for b in kosular):
            medyanlar += kosular[:1]
            continue
        medyan = dict(kosular[0], run_type="aggregate", aggregate_name="median")
        for alan, deger in kosular[0].items():
            if isinstance(deger, (int, float)) and not isinstance(deger, bool) and not alan.startswith("hedef_"):
                medyan[alan] = statistics.median(b[alan] for b in kosular)
        medyanlar.append(medyan)
    return 0, {"benchmarks": medyanlar}, ""


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default="build/rel")
    ap.add_argument("--tekrar", type=int, default=5)
    ap.add_argument("--suz", default="", help="only the programs whose name matches")
    a = ap.parse_args()

    programlar = sorted(p for p in glob.glob(os.path.join(a.build, "bench", "bench_*"))
                        if os.access(p, os.X_OK) and os.path.isfile(p) and re.search(a.suz, os.path.basename(p)))
    if not programlar:
        print("no bench_* programs under %s/bench: build the release tree first" % a.build, file=sys.stderr)
        return 1
    print("# Benchmarks: median of %d runs (load average at start %s; the machine may be shared)" % (a.tekrar, yuk()))
    print()
    print("| program | benchmark | CPU ms | wall ms | counters | goal | met | load |")
    print("|---|---|---|---|---|---|---|---|")
    kotu = 0
    for program in programlar:
        ad = os.path.basename(program)
        yuk_once = yuk()
        kod, veri, hata = calistir(program, a.tekrar)
        if kod != 0 or veri is None:
            kotu += 1
            son = hata.strip().splitlines()[-1:] if hata.strip() else []
            print("| %s | — | — | — | — | exits with %d %s | ✗ | %s |" % (ad, kod, " ".join(son)[:80], yuk_once))
            if veri is None:
                continue
        for b in veri.get("benchmarks", []):
            if b.get("aggregate_name") != "median" and b.get("run_type") == "aggregate":
                continue
            if b.get("error_occurred"):
                kotu += 1
                print("| %s | %s | — | — | — | %s | ✗ | %s |" % (ad, b["run_name"], b.get("error_message", ""), yuk_once))
                continue
            carpan = BIRIM[b["time_unit"]]
            goal = hedefler(b)
            kotu += sum(1 for _, tamam in goal if not tamam)
            print("| %s | %s | %.2f | %.2f | %s | %s | %s | %s |" % (
                ad, b.get("run_name", b["name"]), b["cpu_time"] * carpan, b["real_time"] * carpan, sayaclar(b),
                "; ".join(g for g, _ in goal) or "—", " ".join("✓" if t else "✗" for _, t in goal) or "", yuk_once))
        sys.stdout.flush()
    print()
    print("load average at end: %s" % yuk())
    return 1 if kotu else 0


if __name__ == "__main__":
    sys.exit(main())
