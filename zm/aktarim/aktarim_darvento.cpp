// DARVENTO's catalogue transfer: its firm catalogue is only read; the prices go over as a table
// that DARVENTO imports itself.

#include "zm/aktarim/aktarim.h"
#include "zm/aktarim/aktarim_ic.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/maliyet_json.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/xlsx/excel.h"
#include "zm/temel/metin.h"
#include "zm/temel/pymetin.h"
#include "zm/dosya/sistem.h"

#include <QDir>
#include <new>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace zm::aktarim {
namespace {

// Gives a reference into `kayit`, or to a shared empty string when the field is missing, so
// `kayit` must outlive the result.
const ordered_json& alan(const ordered_json& kayit, const char* ad) {
    static const ordered_json bos = "";
    const auto i = kayit.find(ad);
    return i == kayit.end() ? bos : *i;
}

QString okunamadi(const QString& neden) { return u"DARVENTO kataloğu okunamadı: "_s + neden; }

}  // namespace

QString dv_katalog_yolu() {
    const QString ortam = qEnvironmentVariable("VL_DV_KATALOG");
    if (!ortam.isEmpty()) return ortam;
    const QString yerel = qEnvironmentVariable("LOCALAPPDATA");
    const QString ic = u"VeloraDarvento/firma_katalogu.json"_s;
    // Without LOCALAPPDATA the path is relative and depends on the working directory.
    return yerel.isEmpty() ? ic : QDir(yerel).filePath(ic);
}

std::pair<QString, QString> dv_anahtar(const QString& uretici, const QString& siparis_no) {
    QString no;
    // Walks code points, not UTF-16 units, so a character outside the basic plane is tested and
    // copied whole. "ab-12.3/4 c" gives "AB1234C", and so does "AB 1234C"; the catalogue and the
    // lookup must both use this function to meet.
    for (const char32_t c : siparis_no.toStdU32String())
        if (!pymetin::bosluk_mu(c) && c != U'-' && c != U'.' && c != U'/') no += QString::fromUcs4(&c, 1);
    return {excel::unicode_katla(pymetin::strip(uretici)), no.toUpper()};
}

std::pair<QString, QString> dv_anahtar(const ordered_json& uretici, const ordered_json& siparis_no) {
    // An order number stored as a JSON number is keyed by its text.
    return dv_anahtar(pymetin::str(uretici), pymetin::str(siparis_no));
}

DvKatalog dv_katalog_oku(const QString& yol) {
    ordered_json belge;
    try {
        belge = maliyet::kesin_coz(sistem::tumunu_oku(yol));  // prices at their digits
    } catch (const DosyaHatasi& e) {
        throw AktarimHatasi(okunamadi(e.mesaj()));
    } catch (const DegerHatasi& e) {
        throw AktarimHatasi(okunamadi(e.mesaj()));
    } catch (const std::bad_alloc&) {
        // A file that does not fit in memory is reported like the other read errors, as
        // AktarimHatasi.
        throw AktarimHatasi(okunamadi(u"dosya çok büyük"_s));
    }
    if (!belge.is_object() || alan(belge, "bicim") != DV_BICIM.toStdString())
        throw AktarimHatasi(u"%1 DARVENTO firma kataloğu değil (biçim %2)."_s.arg(dosya::dosya_adi(yol), DV_BICIM));
    DvKatalog katalog;
    const ordered_json& kayitlar = alan(belge, "kayitlar");
    // The right format without a usable `kayitlar` is an empty catalogue, not an error. When it is
    // an object, its values are the records and their names are ignored.
    if (!kayitlar.is_object() && !kayitlar.is_array()) return katalog;
    for (const ordered_json& kayit : kayitlar) {
        if (!kayit.is_object()) continue;
        katalog.insert_or_assign(dv_anahtar(alan(kayit, "uretici"), alan(kayit, "siparis_no")), kayit);
    }
    return katalog;
}

Onizleme darvento_onizle(const katalog::Katalog& katalog, const QString& dv_yol, const katalog::Kurlar& verilen_kurlar,
                         bool yenileri_de) {
    // The record chosen for an item is the cost calculation's, which counts no rate of zero or below.
    const katalog::Kurlar kurlar = katalog::gecerli_kurlar(verilen_kurlar);
    const DvKatalog dv = dv_katalog_oku(dv_yol);
    Onizleme on;
    on.hedef = u"DARVENTO"_s;
    for (const auto& [kayit, sayi] : ic::secilenler(katalog, kurlar)) {
        // Trimming drops the joining space when one part is empty; with both empty, the code names
        // the item.
        QString isim = (kayit->uretici + u' ' + kayit->siparis_no).trimmed();
        if (isim.isEmpty()) isim = kayit->kod;
        // Both parts are required because the key is built from them: without an order number,
        // different items of one maker would share a key.
        if (kayit->uretici.isEmpty() || kayit->siparis_no.isEmpty()) {
            on.aktarilmayan.push_back({isim, u"üretici + sipariş no yok (DARVENTO bununla arar)"_s});
            continue;
        }
        if (!kayit->birim_fiyat) {
            on.aktarilmayan.push_back({isim, u"fiyat yok"_s});
            continue;
        }
        const Ondalik& fiyat = *kayit->birim_fiyat;
        const auto bulunan = dv.find(dv_anahtar(kayit->uretici, kayit->siparis_no));
        if (bulunan == dv.end()) {
            if (yenileri_de) {
                // The price goes over in the record's own currency, without conversion; the rates
                // only served to choose the record. The kind stays empty, as there is no DARVENTO
                // record to take it from.
                on.eklenecek.push_back({isim, fiyat, kayit->para, kayit->tanim, QString()});
                on.yazilacak.emplace_back(DvSatiri{kayit->uretici, kayit->siparis_no, QString(), fiyat, kayit->para});
            } else {
                on.aktarilmayan.push_back({isim, u"DARVENTO kataloğunuzda yok (istenirse yeni kayıt olarak eklenir)"_s});
            }
            continue;
        }
        const ordered_json& dv_kayit = bulunan->second;
        // The contains() test must come first: reading a missing key from a const JSON object with
        // [] is undefined.
        const auto eski = dv_kayit.contains("fiyat") ? eski_fiyat(dv_kayit["fiyat"]) : std::nullopt;
        const auto metni = [&](const char* ad) {
            const auto i = dv_kayit.find(ad);
            return i == dv_kayit.end() || i->is_null() ? QString() : pymetin::str(*i);
        };
        // Price and currency must both agree: 12 EUR against 12 USD is a change, while "eur"
        // against "EUR" is not. An old price that cannot be read also counts as a change, shown
        // without an old value.
        if (eski && *eski == fiyat && metin::katla(metni("para")) == metin::katla(kayit->para)) {
            ++on.ayni;
            continue;
        }
        on.degisecek.push_back({isim, eski, fiyat, kayit->para, std::nullopt});
        // The kind is copied from DARVENTO's own record, so the table repeats it instead of
        // leaving it blank.
        on.yazilacak.emplace_back(DvSatiri{kayit->uretici, kayit->siparis_no, metni("tur"), fiyat, kayit->para});
    }
    return on;
}

QString darvento_yaz(const Onizleme& on, const QString& yol) {
    excel::Kitap wb;
    excel::Sayfa& ws = wb.sayfa_ekle(u"Fiyatlar"_s);
    excel::baslik_yaz(ws, DV_BASLIKLAR, {24, 26, 16, 14, 10});
    std::vector<std::vector<xlsx::Hucre>> satirlar;
    for (const Yazilacak& y : on.yazilacak) {
        const auto* s = std::get_if<DvSatiri>(&y);
        // The list can also hold LUMIKAR rows, which have no place in this table.
        if (!s) continue;
        satirlar.push_back({excel::hucre_degeri(s->uretici), excel::hucre_degeri(s->siparis_no),
                            excel::hucre_degeri(s->tur), excel::hucre_degeri(s->fiyat), excel::hucre_degeri(s->para)});
    }
    // Formats go by position, so they must stay in step with the cells above and with
    // DV_BASLIKLAR: the price is fourth in each. With no rows the workbook is still saved, holding
    // the headings alone.
    excel::satirlari_yaz(ws, satirlar, {excel::METIN, excel::METIN, excel::METIN, excel::PARA, excel::METIN});
    excel::kaydet(wb, yol);
    return yol;
}

}  // namespace zm::aktarim
