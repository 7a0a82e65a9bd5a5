#!/usr/bin/env python3
"""Draws the program icon and writes zembra.ico beside this script.

Standard library only. The picture is a white "Z" with an amber underline on a rounded navy
square. Sizes below 256 px are 32-bit BMP entries (what every Windows resource tool reads), the
256 px one is PNG. Run it again after changing the drawing and commit both files.
"""

import bisect
import struct
import zlib
from pathlib import Path

BOYUTLAR = (16, 20, 24, 32, 40, 48, 64, 128, 256)

UST_RENK = (0x2A, 0x5C, 0x8F)
ALT_RENK = (0x10, 0x2B, 0x4A)
HARF_RENK = (0xF5, 0xF7, 0xFA)
CIZGI_RENK = (0xF2, 0xA1, 0x1F)

# The letter as one polygon, in the unit square (y grows downwards).
Z_HARFI = [(0.24, 0.20), (0.78, 0.20), (0.78, 0.33), (0.43, 0.64), (0.78, 0.64), (0.78, 0.77),
           (0.22, 0.77), (0.22, 0.64), (0.57, 0.33), (0.24, 0.33)]
CIZGI = (0.22, 0.82, 0.78, 0.87)  # x0, y0, x1, y1
KENAR = 0.03
YARICAP = 0.19


def zemin_araligi(y):
    """The x interval of the rounded square on the row y, or None."""
    a, b = KENAR, 1.0 - KENAR
    if not a <= y <= b:
        return None
    dy = max(a + YARICAP - y, y - (b - YARICAP), 0.0)
    if dy > YARICAP:
        return None
    iceri = YARICAP - (YARICAP * YARICAP - dy * dy) ** 0.5
    return (a + iceri, b - iceri)


def cokgen_kesisimleri(y, noktalar):
    """Sorted x positions where the row y crosses the polygon's edges (even-odd rule)."""
    xs = []
    for (x0, y0), (x1, y1) in zip(noktalar, noktalar[1:] + noktalar[:1]):
        if (y0 <= y < y1) or (y1 <= y < y0):
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    return sorted(xs)


def cokgen_icinde(x, kesisimler):
    return bisect.bisect_right(kesisimler, x) % 2 == 1


def karistir(alt, ust, oran):
    return tuple(a + (b - a) * oran for a, b in zip(alt, ust))


def ciz(boyut):
    """RGBA rows, top row first; each pixel averaged over n×n samples."""
    n = 4 if boyut < 128 else 3
    toplam = [[[0.0, 0.0, 0.0, 0.0] for _ in range(boyut)] for _ in range(boyut)]
    for py in range(boyut):
        for sy in range(n):
            y = (py + (sy + 0.5) / n) / boyut
            zemin = zemin_araligi(y)
            if zemin is None:
                continue
            zemin_rengi = karistir(UST_RENK, ALT_RENK, y)
            kesisimler = cokgen_kesisimleri(y, Z_HARFI)
            cizgide = CIZGI[1] <= y <= CIZGI[3]
            for px in range(boyut):
                hucre = toplam[py][px]
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / boyut
                    if not zemin[0] <= x <= zemin[1]:
                        continue
                    if cokgen_icinde(x, kesisimler):
                        renk = HARF_RENK
                    elif cizgide and CIZGI[0] <= x <= CIZGI[2]:
                        renk = CIZGI_RENK
                    else:
                        renk = zemin_rengi
                    hucre[0] += renk[0]
                    hucre[1] += renk[1]
                    hucre[2] += renk[2]
                    hucre[3] += 1.0
    satirlar = []
    for satir in toplam:
        cikti = []
        for r, g, b, kapsam in satir:
            if kapsam == 0:
                cikti.append((0, 0, 0, 0))
            else:
                cikti.append((round(r / kapsam), round(g / kapsam), round(b / kapsam),
                              round(255 * kapsam / (n * n))))
        satirlar.append(cikti)
    return satirlar


def png(satirlar):
    boyut = len(satirlar)

    def parca(tur, veri):
        return (struct.pack(">I", len(veri)) + tur + veri
                + struct.pack(">I", zlib.crc32(tur + veri) & 0xFFFFFFFF))

    ham = b"".join(b"\x00" + bytes(v for piksel in satir for v in piksel) for satir in satirlar)
    return (b"\x89PNG\r\n\x1a\n"
            + parca(b"IHDR", struct.pack(">IIBBBBB", boyut, boyut, 8, 6, 0, 0, 0))
            + parca(b"IDAT", zlib.compress(ham, 9))
            + parca(b"IEND", b""))


def bmp(satirlar):
    boyut = len(satirlar)
    maske_satiri = ((boyut + 31) // 32) * 4
    baslik = struct.pack("<IiiHHIIiiII", 40, boyut, 2 * boyut, 1, 32, 0,
                         boyut * boyut * 4 + boyut * maske_satiri, 0, 0, 0, 0)
    renk = bytearray()
    maske = bytearray()
    for satir in reversed(satirlar):  # bottom-up
        bitler = bytearray(maske_satiri)
        for x, (r, g, b, a) in enumerate(satir):
            renk += bytes((b, g, r, a))
            if a == 0:
                bitler[x // 8] |= 0x80 >> (x % 8)
        maske += bitler
    return baslik + bytes(renk) + bytes(maske)


def ico(goruntuler):
    """goruntuler: (size, encoded image) pairs."""
    basliklar = struct.pack("<HHH", 0, 1, len(goruntuler))
    konum = 6 + 16 * len(goruntuler)
    veriler = b""
    for boyut, veri in goruntuler:
        kenar = 0 if boyut >= 256 else boyut
        basliklar += struct.pack("<BBBBHHII", kenar, kenar, 0, 0, 1, 32, len(veri), konum)
        konum += len(veri)
        veriler += veri
    return basliklar + veriler


def main():
    goruntuler = []
    for boyut in BOYUTLAR:
        satirlar = ciz(boyut)
        goruntuler.append((boyut, png(satirlar) if boyut >= 256 else bmp(satirlar)))
    hedef = Path(__file__).with_name("zembra.ico")
    hedef.write_bytes(ico(goruntuler))
    print(f"{hedef}: {len(goruntuler)} görüntü")


if __name__ == "__main__":
    main()
