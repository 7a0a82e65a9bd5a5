#!/usr/bin/env python3
"""The workbook layer side by side with the Python writers and readers, in one run.

    bench/karsilastir.py [BENCH_EXCEL]      (default: build/rel/bench/bench_excel)

Each case runs alone in its own process five times; the table gives the median wall time and the
median peak resident memory of that process. Ours comes from bench_excel (a release build); the
peers are python3-xlsxwriter and python3-openpyxl (the Debian packages), which must be importable
by /usr/bin/python3 or the python3 on PATH; the script says so when they are not. The peers write
and read the same table: half the columns texts, a quarter quantities, a quarter prices, every cell
with its column's number format.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TEKRAR = 5
OLCULER = [(100_000, 20), (5_000, 19)]

YAZ_XLSXWRITER = r'''
import sys, xlsxwriter
satir, sutun, yol, sabit = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4] == "1"
kitap = xlsxwriter.Workbook(yol, {"constant_memory": sabit})
ws = kitap.add_worksheet("Parça Listesi")
b = [kitap.add_format({"num_format": f}) for f in ("@", "#,##0.###", "#,##0.00")]
bas = kitap.add_format({"bold": True, "bg_color": "#DCE6F1"})
for c in range(sutun):
    ws.write_string(0, c, "Sütun %d" % (c + 1), bas)
for r in range(satir):
    for c in range(sutun):
        if c < sutun // 2:
            ws.write_string(r + 1, c, "K-%d-%d Çelik" % (r, c), b[0])
        elif c < sutun * 3 // 4:
            ws.write_number(r + 1, c, (r * 7 + c) / 1000, b[1])
        else:
            ws.write_number(r + 1, c, (r * 13 + c) / 100, b[2])
kitap.close()
'''

YAZ_OPENPYXL = r'''
import sys, openpyxl
from openpyxl.cell import WriteOnlyCell
satir, sutun, yol = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
kitap = openpyxl.Workbook(write_only=True)
ws = kitap.create_sheet("Parça Listesi")
ws.append(["Sütun %d" % (c + 1) for c in range(sutun)])
bicim = ["@" if c < sutun // 2 else "#,##0.###" if c < sutun * 3 // 4 else "#,##0.00" for c in range(sutun)]
for r in range(satir):
    hucreler = []
    for c in range(sutun):
        v = "K-%d-%d Çelik" % (r, c) if c < sutun // 2 else (r * 7 + c) / 1000 if c < sutun * 3 // 4 else (r * 13 + c) / 100
        h = WriteOnlyCell(ws, value=v)
        h.number_format = bicim[c]
        hucreler.append(h)
    ws.append(hucreler)
kitap.save(yol)
'''

OKU_OPENPYXL = r'''
import sys, openpyxl
kitap = openpyxl.load_workbook(sys.argv[1], read_only=sys.argv[2] == "1", data_only=True)
n = sum(1 for _ in kitap.worksheets[0].iter_rows(values_only=True))
assert n > 1
'''


def olc(komut):
    """Wall time (s) and peak resident memory (MiB) of one run of `komut`."""
    bas = time.perf_counter()
    islem = subprocess.Popen(komut, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, durum, kaynak = os.wait4(islem.pid, 0)
    sure = time.perf_counter() - bas
    if os.waitstatus_to_exitcode(durum) != 0:
        raise RuntimeError("%s: %s" % (" ".join(komut[:3]), islem.stderr.read().decode(errors="replace")[-500:]))
    return sure, kaynak.ru_maxrss / 1024


def ortanca(komut):
    olcumler = [olc(komut) for _ in range(TEKRAR)]
    return statistics.median(o[0] for o in olcumler), statistics.median(o[1] for o in olcumler)


def bizim(bench, ad, satir, sutun):
    """Median over TEKRAR processes of our case's time (bench_excel's mean per iteration) and of their peaks."""
    sureler, tepeler = [], []
    for _ in range(TEKRAR):
        cikti = subprocess.run([bench, "--benchmark_filter=^BM_%s/%d/%d(/|$)" % (ad, satir, sutun), "--benchmark_format=json"],
                               check=True, capture_output=True, text=True).stdout
        b = json.loads(cikti)["benchmarks"][0]
        sureler.append(b["real_time"] / 1000)
        tepeler.append(b["tepe_MiB"])
    return statistics.median(sureler), statistics.median(tepeler)


def python_bul():
    for aday in ("/usr/bin/python3", shutil.which("python3")):
        if not aday:
            continue
        var = {m: subprocess.run([aday, "-c", "import " + m], capture_output=True).returncode == 0 for m in ("openpyxl", "xlsxwriter")}
        if all(var.values()):
            return aday, var
    return None, {}


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/rel/bench/bench_excel"
    python, _ = python_bul()
    yuk = os.getloadavg()
    print("# Workbook layer against the Python writers and readers")
    print("load average at start: %.1f %.1f %.1f (the machine is shared)" % yuk)
    if not python:
        print("python3-openpyxl / python3-xlsxwriter are not installed: only our own figures follow.")
    print()
    print("| case | ours | peer | peer / ours (time) |")
    print("|---|---|---|---|")
    with tempfile.TemporaryDirectory() as klasor:
        for satir, sutun in OLCULER:
            # Our reading case reads the file it keeps between runs: made anew, once, before timing.
            okunan = os.path.join(tempfile.gettempdir(), "zm-bench-%dx%d.xlsx" % (satir, sutun))
            if os.path.exists(okunan):
                os.remove(okunan)
            subprocess.run([bench, "--benchmark_filter=^BM_oku/%d/%d(/|$)" % (satir, sutun)], check=True, capture_output=True)
            for ad, akranlar in (("yaz", [("xlsxwriter", [python, "-c", YAZ_XLSXWRITER, "%d" % satir, "%d" % sutun, os.path.join(klasor, "x.xlsx"), "0"]),
                                          ("xlsxwriter constant_memory", [python, "-c", YAZ_XLSXWRITER, "%d" % satir, "%d" % sutun, os.path.join(klasor, "x.xlsx"), "1"]),
                                          ("openpyxl write_only", [python, "-c", YAZ_OPENPYXL, "%d" % satir, "%d" % sutun, os.path.join(klasor, "o.xlsx")])]),
                                 ("oku", [("openpyxl read_only", [python, "-c", OKU_OPENPYXL, okunan, "1"]),
                                          ("openpyxl", [python, "-c", OKU_OPENPYXL, okunan, "0"])])):
                biz_sure, biz_tepe = bizim(bench, ad, satir, sutun)
                baslik = "%s %d×%d" % ("write" if ad == "yaz" else "read", satir, sutun)
                if not python:
                    print("| %s | %.3f s, %.0f MiB | – | – |" % (baslik, biz_sure, biz_tepe))
                    continue
                for akran, komut in akranlar:
                    sure, tepe = ortanca(komut)
                    print("| %s | %.3f s, %.0f MiB | %s: %.3f s, %.0f MiB | %.1f× |" % (baslik, biz_sure, biz_tepe, akran, sure, tepe, sure / biz_sure))
                    sys.stdout.flush()
    print()
    print("load average at end: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
