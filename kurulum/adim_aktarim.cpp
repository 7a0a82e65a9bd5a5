// Exchange with the sibling programs: price transfers, the material-equivalence module, the cost
// estimate for TERAVIN and a DARVENTO parts list in CSV.
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/aktarim/aktarim.h"
#include "zm/dosya/dosya.h"
#include "zm/kardes/esdeger_bag.h"
#include "zm/dosya/maliyet_json.h"
#include "zm/xlsx/excel.h"
#include "zm/maliyet/ornek.h"
#include "zm/temel/paket.h"
#include "zm/pencere/aktarim/aktarim_penceresi.h"
#include "zm/pencere/aktarim/teravin_penceresi.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/aktarim/teravin.h"
#include "zm/xlsx/xlsx.h"
#include "zm/dosya/sistem.h"

#include <QComboBox>
#include <QSettings>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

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

const QStringList LUMIKAR_SAYFALARI = {u"Malzeme"_s, u"İşçilik"_s, u"Hazır ve Norm"_s, u"Ayarlar"_s};

// LUMIKAR's price workbook as LUMIKAR lays it out, with only its headers: "Malzeme" first,
// "Hazır ve Norm" third, "Ayarlar" fourth with the currency TL. Returns the bytes written.
QByteArray lumikar_kitabi_yaz(const QString& yol) {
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
        kitap += R"(<sheet name=")" + LUMIKAR_SAYFALARI[i].toUtf8() + R"(" sheetId=")" + no + R"(" r:id="rId)" + no +
                 R"("/>)";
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
    const QByteArray bayt = sakli_zip(uyeler);
    dosya_yaz(yol, bayt);
    return bayt;
}

// The rows of the sheet `sayfa` (the first sheet when empty), from column A.
std::vector<xlsx::Satir> sayfa_satirlari(const QString& yol, const QString& sayfa = {}) {
    const xlsx::Okuyucu kitap(yol);
    const qsizetype sira = sayfa.isEmpty() ? 0 : kitap.sayfa_adlari().indexOf(sayfa);
    if (sira < 0) throw std::out_of_range((dosya::dosya_adi(yol) + u": sayfa yok: "_s + sayfa).toStdString());
    return kitap.satirlar(sira).yogun();
}

// The texts of a row's cells.
QStringList satir_metinleri(const xlsx::Satir& satir) {
    QStringList metinler;
    for (const xlsx::Hucre& h : satir) metinler << hucre_metni(h);
    return metinler;
}

// The sheet's header is the one given, and the rows below it follow.
std::vector<xlsx::Satir> basligin_altindakiler(const QString& yer, std::vector<xlsx::Satir> satirlar,
                                               const QStringList& baslik) {
    const QStringList bulunan = satirlar.empty() ? QStringList() : satir_metinleri(satirlar.front());
    dogrula(bulunan == baslik, yer + u" başlığı: ["_s + bulunan.join(u", "_s) + u"]"_s);
    satirlar.erase(satirlar.begin());
    return satirlar;
}

// The text of a written row's cell in a column, or, for a number, its value.
QString sutun_metni(const xlsx::Satir& satir, size_t sutun) { return hucre_metni(sayfa_hucresi(satir, sutun)); }

// The first entry where two lists differ, as "written ≠ expected".
QString ilk_fark(const QStringList& yazilan, const QStringList& beklenen) {
    for (qsizetype i = 0; i < std::max(yazilan.size(), beklenen.size()); ++i) {
        const QString y = yazilan.value(i, u"—"_s), b = beklenen.value(i, u"—"_s);
        if (y != b) return y + u" ≠ "_s + b;
    }
    return u"yok"_s;
}

// What the transfers must write, from the sample's records as generated: LUMIKAR gets every priced
// record with a code, by that code in TL; DARVENTO every priced record with maker and order number,
// as a new record without a kind, at its own price and currency. Sorted: the order of the rows is
// no claim.
// The TL price comes from the record and the rate the run typed, not from the transfer's preview.
QStringList lumikar_beklenen(const Ornek& ornek, const Girdiler& girdiler) {
    QStringList beklenen;
    for (const OrnekKalem& o : ornek.kalemler) {
        if (!o.kayit) continue;
        const katalog::Kayit& k = *o.kayit;
        const std::optional<Ondalik> kur = yazilan_kur(girdiler, k.para);
        if (!k.kod.isEmpty() && k.birim_fiyat && kur)
            beklenen << k.kod + u' ' + sade(kurusa(*k.birim_fiyat * *kur)) + u' ' + k.tanim;
    }
    beklenen.sort();
    return beklenen;
}

QStringList dv_beklenen(const Ornek& ornek) {
    QStringList beklenen;
    for (const OrnekKalem& o : ornek.kalemler) {
        if (!o.kayit) continue;
        const katalog::Kayit& k = *o.kayit;
        if (!k.uretici.isEmpty() && !k.siparis_no.isEmpty() && k.birim_fiyat)
            beklenen << k.uretici + u' ' + k.siparis_no + u"  "_s + sade(*k.birim_fiyat) + u' ' + k.para;
    }
    beklenen.sort();
    return beklenen;
}

void satirlari_denetle(const QString& hedef, QStringList yazilan, const QStringList& beklenen) {
    yazilan.sort();
    dogrula(!beklenen.isEmpty() && yazilan == beklenen,
            hedef + u": "_s + QString::number(yazilan.size()) + u" satır yazılmış, "_s +
                QString::number(beklenen.size()) + u" bekleniyordu; ilk fark: "_s + ilk_fark(yazilan, beklenen));
}

}  // namespace

Ek aktarim(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString lumikar = gecici_yol(o, aktarim::LUMIKAR_DOSYA);
    const QByteArray onceki = lumikar_kitabi_yaz(lumikar);
    const QDateTime once = QDateTime::currentDateTime();
    const std::size_t lumikar_iletisi = ileti_sayisi(o);
    const QString yedek = p.lumikar_aktar(lumikar);
    const QDateTime sonra = QDateTime::currentDateTime();
    dogrula(!yedek.isEmpty() && QFileInfo(yedek).isFile());

    const QString dv_katalog = gecici_yol(o, u"firma_katalogu.json"_s);
    dosya_yaz(dv_katalog, R"({"bicim": "dv-katalog-1", "kayitlar": []})");
    // DARVENTO's catalogue holds nothing yet: only records offered as new ones can be written. The
    // hook outlives the step, so what it notes is shared, not a local.
    const auto ilk_onerilen = std::make_shared<std::optional<size_t>>();
    p.pencere_ac = [ilk_onerilen](QDialog* d) {
        if (auto* pencere = qobject_cast<pencere::AktarimPenceresi*>(d)) {
            if (!*ilk_onerilen) *ilk_onerilen = pencere->on.yazilacak.size();
            pencere->yeniler->setChecked(true);
        }
        return true;
    };
    const std::size_t dv_iletisi = ileti_sayisi(o);
    const QString dv = p.darvento_aktar(dv_katalog, gecici_yol(o, u"dv.xlsx"_s));
    dogrula(!dv.isEmpty(), u"DARVENTO dosyası yazılmadı"_s);

    // The sheet held only its header: it keeps it, and every coded, priced record stands below it with
    // its price in TL and its description. The other sheets are as the step wrote them.
    const QStringList lumikar_sayfalari = xlsx::Okuyucu(lumikar).sayfa_adlari();
    dogrula(lumikar_sayfalari == LUMIKAR_SAYFALARI, u"LUMIKAR sayfaları: ["_s + lumikar_sayfalari.join(u", "_s) + u"]"_s);
    for (const QString& bos : {u"Malzeme"_s, u"İşçilik"_s})
        dogrula(sayfa_satirlari(lumikar, bos).empty(), u"LUMIKAR: "_s + bos + u" sayfası artık boş değil"_s);
    dogrula(
        basligin_altindakiler(u"LUMIKAR Ayarlar"_s, sayfa_satirlari(lumikar, u"Ayarlar"_s), {u"Para birimi"_s, u"TL"_s})
            .empty(),
        u"LUMIKAR: Ayarlar sayfasına satır eklendi"_s);
    const std::vector<xlsx::Satir> lumikar_satirlari = basligin_altindakiler(
        u"LUMIKAR"_s, sayfa_satirlari(lumikar, u"Hazır ve Norm"_s), {u"Kod"_s, u"Birim fiyat"_s, u"Açıklama"_s});
    QStringList yazilan;
    for (const xlsx::Satir& s : lumikar_satirlari)
        yazilan << sutun_metni(s, 0) + u' ' + sutun_metni(s, 1) + u' ' + sutun_metni(s, 2);
    const QStringList lumikar_olmali = lumikar_beklenen(o.ornek_bilgisi(), o.girdiler);
    satirlari_denetle(u"LUMIKAR"_s, yazilan, lumikar_olmali);
    // The user is told how many prices went where, and where the backup lies.
    tek_ileti(o, lumikar_iletisi, dv_iletisi, u"LUMIKAR'a aktarıldı"_s,
              QString::number(lumikar_olmali.size()) + u" kod fiyatı, 0 malzeme fiyatı yazıldı.\nYedek: "_s + yedek);
    // The backup lies beside the workbook, dated by the transfer, and holds the workbook as it was.
    const QFileInfo yedek_bilgi(yedek);
    static const QRegularExpression YEDEK_ADI(uR"(^Maliyet Fiyatları \(yedek (\d{4}-\d\d-\d\d \d{6})\)\.xlsx$)"_s);
    const QRegularExpressionMatch ad = YEDEK_ADI.match(yedek_bilgi.fileName());
    const QDateTime tarih = QDateTime::fromString(ad.captured(1), u"yyyy-MM-dd HHmmss"_s);
    dogrula(yedek_bilgi.absolutePath() == QFileInfo(lumikar).absolutePath() && tarih.isValid() &&
                tarih >= once.addSecs(-1) && tarih <= sonra,
            u"LUMIKAR yedeği: "_s + yedek);
    const QByteArray yedekteki = sistem::tumunu_oku(yedek);
    dogrula(yedekteki == onceki, u"LUMIKAR yedeği önceki kitap değil: "_s + QString::number(yedekteki.size()) +
                                     u" bayt, önceki kitap "_s + QString::number(onceki.size()) + u" bayt"_s);

    dogrula(ilk_onerilen->value_or(1) == 0,
            u"DARVENTO: kutu işaretlenmeden "_s + QString::number(ilk_onerilen->value_or(0)) + u" satır önerildi"_s);
    const QStringList dv_sayfalari = xlsx::Okuyucu(dv).sayfa_adlari();
    dogrula(dv_sayfalari == QStringList{u"Fiyatlar"_s}, u"DARVENTO sayfaları: ["_s + dv_sayfalari.join(u", "_s) + u"]"_s);
    yazilan.clear();
    const std::vector<xlsx::Satir> dv_satirlari =
        basligin_altindakiler(u"DARVENTO"_s, sayfa_satirlari(dv),
                              {u"Üretici"_s, u"Sipariş no"_s, u"Tür"_s, u"Birim fiyat"_s, u"Para birimi"_s});
    for (const xlsx::Satir& s : dv_satirlari)
        yazilan << sutun_metni(s, 0) + u' ' + sutun_metni(s, 1) + u' ' + sutun_metni(s, 2) + u' ' + sutun_metni(s, 3) +
                       u' ' + sutun_metni(s, 4);
    satirlari_denetle(u"DARVENTO"_s, yazilan, dv_beklenen(o.ornek_bilgisi()));
    tek_ileti(o, dv_iletisi, ileti_sayisi(o), u"DARVENTO için fiyat dosyası yazıldı"_s, dv + u"\n\nDARVENTO'te: "_s);
    // The transfers write files only: the window's catalogue and cost file are as before.
    katalog_degismedi(p.katalog, o.ornek_bilgisi());
    girdileri_denetle(p.dosya, o.girdiler);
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
    sozlesme_adlari(esdeger_bag::SOZLESME, {u"esle"_s, u"gruplar"_s, u"ESDEGERLER"_s});
    return ek;
}

Ek teravin(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString hedef = gecici_yol(o, u"ornek.ezt.json"_s);
    const auto onerilen = std::make_shared<QString>();
    p.dosya_sec = [hedef, onerilen](const QString&, const QString&, bool, const QString& ad) {
        *onerilen = ad;
        return hedef;
    };
    // The currency the dialog first opened in is noted: nothing is stored for it in the run's settings.
    const auto acildigi = std::make_shared<std::optional<QString>>();
    p.pencere_ac = [acildigi](QDialog* d) {
        if (auto* pencere = qobject_cast<pencere::TeravinPenceresi*>(d)) {
            if (!*acildigi) *acildigi = pencere->para->currentData().toString();
            pencere->para->setCurrentIndex(pencere->para->findData(u"EUR"_s));
        }
        return true;
    };
    // The run's yes to every question, noting which were asked, for this action only.
    QStringList sorular;
    bool yazildi = false;
    {
        const auto onceki = p.soru;
        const KancaYerine yerine(p.soru, [&sorular, onceki](const QString& baslik, const QString& metin) {
            sorular << baslik;
            return onceki(baslik, metin);
        });
        yazildi = p.teravin_dosyasi() == hedef;
    }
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
    // The sample's cost worked out by hand: one row per cost type and one for the scrap, each turned
    // into EUR at the typed rate by itself; the TL total is the cost before the margin.
    const BeklenenMaliyet tl = bekleneni_hesapla(o.ornek_bilgisi(), toplam_miktarlar(o, o.yol), o.girdiler);
    Ondalik eur = kurusa(tl.fire / EUR_KURU);
    for (const auto& [tur, tutar] : tl.turler) eur += kurusa(tutar / EUR_KURU);
    const auto dosyada = [&veri](const char* anahtar) {
        const Ek deger = veri.value(anahtar, Ek());
        return deger.is_string() ? sayi::disaridan_oku(deger.get<std::string>()) : std::nullopt;
    };
    dogrula(dosyada("toplam_try") == tl.maliyet && dosyada("toplam") == eur,
            Ek::array({veri.value("toplam_try", Ek()), tl.maliyet, veri.value("toplam", Ek()), eur}));
    // Its rows are those sums, each under its cost type (the scrap under the material), and it carries
    // the typed EUR rate and margin.
    QStringList satirlar, olmali;
    for (const Ek& satir : veri.value("satirlar", Ek::array()))
        satirlar << QString::fromStdString(satir.value("tur", "")) + u' ' +
                        sade(sayi::disaridan_oku(satir.value("tutar", "")));
    for (const auto& [tur, tutar] : tl.turler) olmali << tur + u' ' + sade(kurusa(tutar / EUR_KURU));
    olmali << u"malzeme "_s + sade(kurusa(tl.fire / EUR_KURU));
    satirlar.sort();
    olmali.sort();
    const Ek kur = veri.value("kurlar", Ek::object()).value("EUR", Ek::object()).value("kur", Ek());
    const Ek kar = veri.value("oneri", Ek::object()).value("kar_payi_yuzde", Ek());
    dogrula(satirlar == olmali && kur.is_string() && sayi::disaridan_oku(kur.get<std::string>()) == EUR_KURU &&
                kar.is_string() && sayi::disaridan_oku(kar.get<std::string>()) == Ondalik(KAR),
            u"TERAVIN satırları: ["_s + satirlar.join(u", "_s) + u"], kur "_s + QString::fromStdString(kur.dump()) +
                u", kâr "_s + QString::fromStdString(kar.dump()));
    // The name offered is the sample's project code; the currency is remembered; the cost file the
    // estimate names was saved first, under that identity.
    dogrula(*onerilen == ornek::PROJE + u".ezt.json"_s, u"TERAVIN: önerilen ad "_s + *onerilen);
    const QString para = p.ayarlar->value(u"teravin/para"_s).toString();
    dogrula(para == u"EUR"_s, u"TERAVIN: teravin/para = "_s + para);
    const Ek kaydedilen = p.dosya.yol ? maliyet::kesin_oku(*p.dosya.yol).first : Ek();
    const bool kaydedildi = kaydedilen.is_object() && kaydedilen.value("kimlik", Ek()) == kaynak.value("kimlik", Ek());
    dogrula(!p.dosya.degisti && kaydedildi, u"TERAVIN: maliyet dosyası kaydedilmedi"_s);
    dogrula(*acildigi == u"TRY"_s, u"TERAVIN: pencere "_s + acildigi->value_or(u"açılmadan"_s) + u" ile açıldı"_s);
    // Saved only once the user said yes to the one question about it.
    dogrula(sorular == QStringList{u"Maliyet kaydedilmemiş"_s}, u"TERAVIN: sorular ["_s + sorular.join(u", "_s) + u"]"_s);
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
    // "Tanıtma" and "Not" are columns the reader does not know: they are left aside, so the
    // designation "=K1" becomes neither the code nor the key of the one item.
    const QStringList& taninmayan = p.liste->taninmayan;
    dogrula(taninmayan == QStringList{u"Tanıtma"_s, u"Not"_s} && p.liste->kalemler.size() == 1 &&
                k.anahtar == u"ÖRNEK|K-1"_s && k.kod.isEmpty(),
            u"["_s + taninmayan.join(u", "_s) + u"], "_s + kalem_metni(&k));
    return {{"tanim", k.tanim.toStdString()}};
}

}  // namespace zm::kurulum
