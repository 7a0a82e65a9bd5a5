"""Workbooks written and read by openpyxl and xlsxwriter, the readers and writers users know.

  oku YOL          every cell holding a value, as openpyxl reads it (cached values), one JSON
                   line each: [sheet, row, column, type, value as text]
  openpyxl YOL     writes the openpyxl fixture
  xlsxwriter YOL   writes the xlsxwriter fixture
"""
import datetime
import json
import sys


def oku(yol):
    import openpyxl
    kitap = openpyxl.load_workbook(yol, data_only=True)
    for s, sayfa in enumerate(kitap.worksheets):
        for satir in sayfa.iter_rows():
            for hucre in satir:
                v = hucre.value
                if v is None:
                    continue
                if isinstance(v, bool):
                    tur, metin = "b", "1" if v else "0"
                elif isinstance(v, int):
                    tur, metin = "t", str(v)
                elif isinstance(v, float):
                    tur, metin = "k", repr(v)
                elif isinstance(v, datetime.datetime):
                    ms = round((v - datetime.datetime(1970, 1, 1)).total_seconds() * 1000)
                    tur, metin = "ds", str(ms)
                elif isinstance(v, datetime.time):
                    tur, metin = "s", str((v.hour * 3600 + v.minute * 60 + v.second) * 1000 + round(v.microsecond / 1000))
                elif isinstance(v, datetime.timedelta):
                    tur, metin = "k", repr(v.total_seconds() / 86400)
                else:
                    tur, metin = "m", str(v)
                print(json.dumps([s, hucre.row, hucre.column, tur, metin], ensure_ascii=False))


METINLER = ["Kod", "Çelik Ş-235 ığüöİ", " boşluklu ", "₺ 😀", "a<b>&\"c\"", "0012345", "satır\nsonu"]


def openpyxl_yaz(yol):
    import openpyxl
    kitap = openpyxl.Workbook()
    ws = kitap.active
    ws.title = "Fiyatlar"
    ws.append(["Kod", "Miktar", "Fiyat", "Tarih", "Saat", "Var", "Toplam"])
    for i, m in enumerate(METINLER):
        ws.append([m, i * 7, i * 1.25 + 0.1, datetime.datetime(2024, 1, 5 + i, 10, 30), datetime.time(13, i),
                   i % 2 == 0, "=B%d*C%d" % (i + 2, i + 2)])
        ws.cell(row=i + 2, column=3).number_format = "#,##0.00"
        ws.cell(row=i + 2, column=4).number_format = "dd.mm.yyyy hh:mm"
    ws.cell(row=12, column=9, value=-1e-5)
    ws.cell(row=12, column=2).number_format = "0.00"   # styled, no value
    ikinci = kitap.create_sheet("Boşluklu Sayfa")
    ikinci["B3"] = 99999999999
    ikinci["C3"] = 2.5
    ikinci["D4"] = "son"
    kitap.save(yol)


def xlsxwriter_yaz(yol):
    import xlsxwriter
    kitap = xlsxwriter.Workbook(yol)
    ws = kitap.add_worksheet("Liste")
    tarih = kitap.add_format({"num_format": "yyyy-mm-dd"})
    para = kitap.add_format({"num_format": "#,##0.00"})
    ws.write_row(0, 0, ["Kod", "Tutar", "Tarih", "Formül", "Doğru"])
    for i, m in enumerate(METINLER):
        ws.write_string(i + 1, 0, m)
        ws.write_number(i + 1, 1, i * 3.5, para)
        ws.write_datetime(i + 1, 2, datetime.datetime(2023, 12, 1 + i), tarih)
        ws.write_formula(i + 1, 3, "=B%d*2" % (i + 2), None, i * 7.0)
        ws.write_boolean(i + 1, 4, i % 3 == 0)
    ws.write_blank(20, 20, None, para)
    kacis = kitap.add_worksheet("Kaçış")
    # xlsxwriter escapes what XML cannot hold and a literal escape: reading must undo both.
    kacis.write_string(0, 0, "x\x01y")
    kacis.write_string(1, 0, "_x0041_")
    kitap.close()


if __name__ == "__main__":
    {"oku": oku, "openpyxl": openpyxl_yaz, "xlsxwriter": xlsxwriter_yaz}[sys.argv[1]](sys.argv[2])
