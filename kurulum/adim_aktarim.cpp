// Exchange with the sibling programs: price transfers, the material-equivalence module, the cost
// estimate for TERAVIN and a DARVENTO parts list in CSV.
#include "kurulum/adim_yardim.h"

#include "zm/aktarim/aktarim.h"
#include "zm/dosya/dosya.h"
#include "zm/kardes/esdeger_bag.h"
#include "zm/dosya/maliyet_json.h"
#include "zm/xlsx/excel.h"
#include "zm/temel/paket.h"
#include "zm/pencere/aktarim/aktarim_penceresi.h"
#include "zm/pencere/aktarim/teravin_penceresi.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/aktarim/teravin.h"
#include "zm/xlsx/xlsx.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// CRC-32 of the zip format, bit by bit: the fixture needs no library of ours.
quint32 crc32(const QByteArray& bayt) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bayt) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zip archive of stored members, every byte written here, so that a fault of our own xlsx writer
// cannot hide one of the transfer's reader or the other way round.
QByteArray sakli_zip(const std::vector<std::pair<QByteArray, QByteArray>>& uyeler) {
    QByteArray arsiv, dizin;
    const auto yaz = [](QByteArray& hedef, quint32 deger, int bayt) {
        for (int i = 0; i < bayt; ++i) hedef += static_cast<char>((deger >> (8 * i)) & 0xFF);
    };
    for (const auto& [ad, icerik] : uyeler) {
        const quint32 konum = static_cast<quint32>(arsiv.size()), crc = crc32(icerik),
                      boy = static_cast<quint32>(icerik.size());
        // Local header: version 2.0, UTF-8 name, stored, 1980-01-01 00:00.
        yaz(arsiv, 0x04034B50, 4), yaz(arsiv, 20, 2), yaz(arsiv, 0x0800, 2), yaz(arsiv, 0, 2), yaz(arsiv, 0, 2);
        yaz(arsiv, 0x21, 2), yaz(arsiv, crc, 4), yaz(arsiv, boy, 4), yaz(arsiv, boy, 4);
        yaz(arsiv, static_cast<quint32>(ad.size()), 2), yaz(arsiv, 0, 2);
        arsiv += ad + icerik;
        yaz(dizin, 0x02014B50, 4), yaz(dizin, 20, 2), yaz(dizin, 20, 2), yaz(dizin, 0x0800, 2), yaz(dizin, 0, 2);
        yaz(dizin, 0, 2), yaz(dizin, 0x21, 2), yaz(dizin, crc, 4), yaz(dizin, boy, 4), yaz(dizin, boy, 4);
        yaz(dizin, static_cast<quint32>(ad.size()), 2), yaz(dizin, 0, 2), yaz(dizin, 0, 2), yaz(dizin, 0, 2);
        yaz(dizin, 0, 2), yaz(dizin, 0, 4), yaz(dizin, konum, 4);
        dizin += ad;
    }
    const auto sayi = static_cast<quint32>(uyeler.size());
    const auto dizin_yeri = static_cast<quint32>(arsiv.size()), dizin_boyu = static_cast<quint32>(dizin.size());
    arsiv += dizin;
    yaz(arsiv, 0x06054B50, 4), yaz(arsiv, 0, 2), yaz(arsiv, 0, 2), yaz(arsiv, sayi, 2), yaz(arsiv, sayi, 2);
    yaz(arsiv, dizin_boyu, 4), yaz(arsiv, dizin_yeri, 4), yaz(arsiv, 0, 2);
    return arsiv;
}

// LUMIKAR's price workbook as LUMIKAR lays it out, with only its headers: "Malzeme" first,
// "Hazır ve Norm" third, "Ayarlar" fourth with the currency TL.
void lumikar_kitabi_yaz(const QString& yol) {
    const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const QByteArray tur = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QByteArray icerik_turu = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    const auto metin = [](const char* hucre, const char* m) {
        return QByteArray(R"(<c r=")") + hucre + R"(" t="inlineStr"><is><t>)" + m + "</t></is></c>";
    };
    const QByteArray sayfalar[] = {
        {},
        {},
        R"(<row r="1">)" + metin("A1", "Kod") + metin("B1", "Birim fiyat") + metin("C1", "Açıklama") + "</row>",
        R"(<row r="1">)" + metin("A1", "Para birimi") + metin("B1", "TL") + "</row>"};
    const char* adlar[] = {"Malzeme", "İşçilik", "Hazır ve Norm", "Ayarlar"};
    QByteArray turler =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType=")" +
        icerik_turu +
        R"(sheet.main+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType=")" +
        icerik_turu + R"(styles+xml"/>)";
    QByteArray kitap =
        "<workbook " + ns + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    QByteArray iliskiler = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::vector<std::pair<QByteArray, QByteArray>> uyeler;
    for (int i = 0; i < 4; ++i) {
        const QByteArray no = QByteArray::number(i + 1);
        turler += R"(<Override PartName="/xl/worksheets/sheet)" + no + R"(.xml" ContentType=")" + icerik_turu +
                  R"(worksheet+xml"/>)";
        kitap += R"(<sheet name=")" + QByteArray(adlar[i]) + R"(" sheetId=")" + no + R"(" r:id="rId)" + no + R"("/>)";
        iliskiler += R"(<Relationship Id="rId)" + no + R"(" Type=")" + tur + R"(worksheet" Target="worksheets/sheet)" +
                     no + R"(.xml"/>)";
        uyeler.emplace_back("xl/worksheets/sheet" + no + ".xml",
                            "<worksheet " + ns + "><sheetData>" + sayfalar[i] + "</sheetData></worksheet>");
    }
    iliskiler += R"(<Relationship Id="rId5" Type=")" + tur + R"(styles" Target="styles.xml"/></Relationships>)";
    uyeler.insert(uyeler.begin(),
                  {{"[Content_Types].xml", turler + "</Types>"},
                   {"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                                   R"(<Relationship Id="rId1" Type=")" +
                                       tur + R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
                   {"xl/workbook.xml", kitap + "</sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels", iliskiler}});
    uyeler.emplace_back(
        "xl/styles.xml",
        "<styleSheet " + ns +
            R"(><fonts count="1"><font/></fonts><fills count="1"><fill/></fills>)"
            R"(<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>)"
            R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs></styleSheet>)");
    dosya_yaz(yol, sakli_zip(uyeler));
}

// The rows of the sheet `sayfa` (the first sheet when empty) below the header, from column A.
std::vector<xlsx::Satir> veri_satirlari(const QString& yol, const QString& sayfa = {}) {
    const xlsx::Okuyucu kitap(yol);
    const qsizetype sira = sayfa.isEmpty() ? 0 : kitap.sayfa_adlari().indexOf(sayfa);
    if (sira < 0) throw std::out_of_range((dosya::dosya_adi(yol) + u": sayfa yok: "_s + sayfa).toStdString());
    std::vector<xlsx::Satir> satirlar = kitap.satirlar(sira);
    if (!satirlar.empty()) satirlar.erase(satirlar.begin());
    return satirlar;
}

// What a row written by a transfer holds: the text of its cells as the preview meant them.
QString hucre_metni(const xlsx::Satir& satir, size_t sutun) {
    return sutun < satir.size() ? aktarim::hucre_metni(satir[sutun]) : QString();
}

// A price by its value alone: 12.50 and 12.5 are one price.
QString sade(const Ondalik& fiyat) { return QString::fromStdString(fiyat.ondaliklari_sadelestir().duz_metin()); }

// The first entry where two lists differ, as "written ≠ expected".
QString ilk_fark(const QStringList& yazilan, const QStringList& beklenen) {
    for (qsizetype i = 0; i < std::max(yazilan.size(), beklenen.size()); ++i) {
        const QString y = yazilan.value(i, u"—"_s), b = beklenen.value(i, u"—"_s);
        if (y != b) return y + u" ≠ "_s + b;
    }
    return u"yok"_s;
}

QString fiyat_metni(const xlsx::Satir& satir, size_t sutun) {
    const auto fiyat = sutun < satir.size() ? aktarim::eski_fiyat(satir[sutun]) : std::nullopt;
    return fiyat ? sade(*fiyat) : u"fiyatsız"_s;
}

}  // namespace

Ek aktarim(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString lumikar = gecici_yol(o, aktarim::LUMIKAR_DOSYA);
    lumikar_kitabi_yaz(lumikar);
    // The previews as the dialogs held them when accepted: what must stand in the written files.
    aktarim::Onizleme lumikar_on, dv_on;
    p.pencere_ac = [&lumikar_on](QDialog* d) {
        if (auto* pencere = qobject_cast<pencere::AktarimPenceresi*>(d)) lumikar_on = pencere->on;
        return true;
    };
    const QString yedek = p.lumikar_aktar(lumikar);
    dogrula(!yedek.isEmpty() && QFileInfo(yedek).isFile());
    // The sheet held only its header: every code of the preview stands below it, in order, with its price.
    QStringList beklenen, yazilan;
    for (const aktarim::Yazilacak& y : lumikar_on.yazilacak)
        if (const auto* s = std::get_if<aktarim::HazirSatiri>(&y)) beklenen << s->kod + u' ' + sade(s->fiyat);
    const std::vector<xlsx::Satir> lumikar_satirlari = veri_satirlari(lumikar, u"Hazır ve Norm"_s);
    for (const xlsx::Satir& s : lumikar_satirlari) yazilan << hucre_metni(s, 0) + u' ' + fiyat_metni(s, 1);
    dogrula(!beklenen.isEmpty() && yazilan == beklenen,
            u"LUMIKAR: "_s + QString::number(yazilan.size()) + u" satır yazılmış, "_s +
                QString::number(beklenen.size()) + u" bekleniyordu; ilk fark: "_s + ilk_fark(yazilan, beklenen));

    // A converted price against the sample record and the typed rate, not against the preview.
    const katalog::Kayit& eur = kodlu_eur_kaydi(p.katalog);
    const auto eur_satiri =
        std::ranges::find_if(lumikar_satirlari, [&eur](const xlsx::Satir& s) { return hucre_metni(s, 0) == eur.kod; });
    const QString yazilan_fiyat = eur_satiri == lumikar_satirlari.end() ? u"satır yok"_s : fiyat_metni(*eur_satiri, 1);
    const QString tl_fiyat = sade(sayi::kurus(*eur.birim_fiyat * EUR_KURU));
    dogrula(yazilan_fiyat == tl_fiyat, u"LUMIKAR: "_s + eur.kod + u": "_s + yazilan_fiyat + u" ≠ "_s + tl_fiyat);

    const QString dv_katalog = gecici_yol(o, u"firma_katalogu.json"_s);
    dosya_yaz(dv_katalog, R"({"bicim": "dv-katalog-1", "kayitlar": []})");
    // DARVENTO's catalogue holds nothing yet: only records offered as new ones can be written.
    p.pencere_ac = [&dv_on](QDialog* d) {
        if (auto* pencere = qobject_cast<pencere::AktarimPenceresi*>(d)) {
            pencere->yeniler->setChecked(true);
            dv_on = pencere->on;
        }
        return true;
    };
    const QString dv = p.darvento_aktar(dv_katalog, gecici_yol(o, u"dv.xlsx"_s));
    dogrula(!dv.isEmpty(), u"DARVENTO dosyası yazılmadı"_s);
    beklenen.clear();
    yazilan.clear();
    for (const aktarim::Yazilacak& y : dv_on.yazilacak)
        if (const auto* s = std::get_if<aktarim::DvSatiri>(&y))
            beklenen << s->uretici + u' ' + s->siparis_no + u' ' + sade(s->fiyat) + u' ' + s->para;
    const std::vector<xlsx::Satir> dv_satirlari = veri_satirlari(dv);
    for (const xlsx::Satir& s : dv_satirlari)
        yazilan << hucre_metni(s, 0) + u' ' + hucre_metni(s, 1) + u' ' + fiyat_metni(s, 3) + u' ' + hucre_metni(s, 4);
    dogrula(!beklenen.isEmpty() && yazilan == beklenen,
            u"DARVENTO: "_s + QString::number(yazilan.size()) + u" satır yazılmış, "_s +
                QString::number(beklenen.size()) + u" bekleniyordu; ilk fark: "_s + ilk_fark(yazilan, beklenen));
    return {{"lumikar_kod", lumikar_satirlari.size()}, {"darvento_satir", dv_satirlari.size()}};
}

Ek malzeme_esdeger(Ortam&) {
    const MalzemeEsdeger* modul = esdeger_bag::modul();
    dogrula(modul, u"eşdeğer modülü yok: "_s + esdeger_bag::yol());
    const QString yol = modul->ZEMBRA_YOLU();
    Ek ek{{"yol", yol.toStdString()}};
    if (DERLENMIS) ek["sha"] = kopya_ozeti(yol, u"ESDEGER_KAYNAK.txt"_s, u"malzeme_esdeger"_s).toStdString();
    sozlesme_denetle(yol, esdeger_bag::SOZLESME);
    dogrula(esdeger_bag::esle(u"X5CrNi18-10"_s, {u"S235JR"_s, u"1.4301"_s}) == u"1.4301"_s);
    return ek;
}

Ek teravin(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString hedef = gecici_yol(o, u"ornek.ezt.json"_s);
    p.dosya_sec = [hedef](const QString&, const QString&, bool, const QString&) { return hedef; };
    p.pencere_ac = [](QDialog* d) {
        if (auto* pencere = qobject_cast<pencere::TeravinPenceresi*>(d))
            pencere->para->setCurrentIndex(pencere->para->findData(u"EUR"_s));
        return true;
    };
    const bool yazildi = p.teravin_dosyasi() == hedef;
    const Ek iletiler = o.iletiler_eki();
    dogrula(yazildi, iletiler.empty() ? Ek::array() : Ek::array({iletiler.back()}));

    // Read as TERAVIN reads it: numbers at their digits, never through a double.
    const Ek veri = maliyet::kesin_oku(hedef).first;
    const Ek bicim = veri.is_object() ? veri.value("bicim", Ek()) : Ek();
    dogrula(bicim == "ezt-1" && veri.value("para_birimi", Ek()) == "EUR",
            QString::fromStdString(bicim.is_string() ? bicim.get<std::string>() : bicim.dump()));
    const Ek kaynak = veri.value("kaynak", Ek());
    dogrula(kaynak.is_object() && kaynak.value("kimlik", Ek()) == p.dosya.kimlik.toStdString());
    const QStringList hatalar = teravin::denetle(veri);
    dogrula(hatalar.isEmpty(), u"["_s + hatalar.join(u", "_s) + u"]"_s);
    // The window's rows added up by hand: one row per cost type and one for the scrap, each turned
    // into EUR at the typed rate by itself; the TL total is the cost before the margin.
    const ElleToplam tl = elle_topla(*p.sonuc);
    Ondalik eur = sayi::kurus(tl.fire / EUR_KURU);
    for (const auto& [tur, tutar] : tl.turler) eur += sayi::kurus(tutar / EUR_KURU);
    const auto dosyada = [&veri](const char* anahtar) {
        const Ek deger = veri.value(anahtar, Ek());
        return deger.is_string() ? sayi::disaridan_oku(deger.get<std::string>()) : std::nullopt;
    };
    dogrula(dosyada("toplam_try") == tl.maliyet && dosyada("toplam") == eur,
            Ek::array({veri.value("toplam_try", Ek()), tl.maliyet, veri.value("toplam", Ek()), eur}));
    return {{"satir", veri.value("satirlar", Ek::array()).size()},
            {"toplam_eur", veri.value("toplam", Ek())},
            {"toplam_try", veri.value("toplam_try", Ek())}};
}

Ek darvento_csv(Ortam& o) {
    const QString yol = gecici_yol(o, u"ornek_parca_listesi.csv"_s);
    pencere::AnaPencere& p = yazip_ac(
        o, yol,
        csv_metni({"Miktar;Birim;Malzeme;Üretici;Sipariş no;Tanıtma;Not", "2;adet;ÖRNEK kontaktör;ÖRNEK;K-1;=K1;"}));
    const liste::Kalem& k = ilk_kalem(p);
    dogrula(k.tanim == u"ÖRNEK kontaktör"_s && k.malzeme.isEmpty(), u"("_s + k.tanim + u", "_s + k.malzeme + u")"_s);
    return {{"tanim", k.tanim.toStdString()}};
}

}  // namespace zm::kurulum
