// The cost file saved and reopened in a second window, and the workbooks written and read back.
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/dosya/dosya.h"

#include "zm/dosya/sistem.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/xlsx/xlsx.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/geri_alis/geri_alis_penceresi.h"
#include "zm/pencere/liste/kalem_penceresi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// The sample's first bought item without a record.
QString kayitsiz_kalem(const Ornek& ornek) {
    for (const QString& anahtar : ornek.anahtarlar) {
        const OrnekKalem& k = ornek.kalemler[anahtar];
        if (!k.kayit && satin_alinan(k)) return anahtar;
    }
    throw std::out_of_range("örnekte kaydı olmayan satın alınan kalem yok");
}

// Gives the item a price for this project in its item dialog, as a user does, and clicks OK.
void proje_fiyati_yaz(pencere::AnaPencere& p, const QString& anahtar) {
    const auto& satirlar = p.sonuc->satirlar;
    const auto satir =
        std::ranges::find_if(satirlar, [&](const maliyet::Satir& s) { return s.kalem->anahtar == anahtar; });
    if (satir == satirlar.end()) throw std::out_of_range((u"maliyet satırı yok: "_s + anahtar).toStdString());
    // Only for this dialog: afterwards the run's own answer again, also when the dialog failed.
    const KancaYerine yerine(p.pencere_ac, [](QDialog* d) {
        auto* pencere = qobject_cast<pencere::KalemPenceresi*>(d);
        if (!pencere) return false;
        pencere->fiyat->setText(PROJE_FIYATI_METNI);
        pencere->para->setCurrentText(PROJE_FIYATI.para);
        pencere->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return pencere->result() == QDialog::Accepted;
    });
    p.kalem_duzenle(satir - satirlar.begin());
}

// The cost page shows the totals worked out, in Turkish figures worked out here, each beside its
// label, written down here with the typed percentages.
void maliyet_sayfasini_oku(const pencere::MaliyetSayfasi& sayfa, const BeklenenMaliyet& b) {
    QHash<QString, QString> gorunen;  // label → figure
    for (int r = 0; r < sayfa.sonuc->rowCount(); ++r) {
        const QTableWidgetItem *etiket = sayfa.sonuc->item(r, 0), *deger = sayfa.sonuc->item(r, 1);
        if (etiket) gorunen.insert(etiket->text(), deger ? deger->text() : QString());
    }
    const std::pair<QString, QString> olmali[] = {
        {u"Malzeme"_s, tl_metni(b.turler.at(u"malzeme"_s))},
        {u"Satın alınan"_s, tl_metni(b.turler.at(u"satin_alinan"_s))},
        {u"Fire (malzemenin %"_s + QString::number(FIRE) + u')', tl_metni(b.fire)},
        {u"Maliyet"_s, tl_metni(b.maliyet)},
        {u"ÖNERİLEN FİYAT (kâr payı %"_s + QString::number(KAR) + u')', tl_metni(b.onerilen)},
        {u"Fiyatı olmayan kalem: "_s + QString::number(b.fiyatsiz), QString()},
    };
    for (const auto& [etiket, deger] : olmali) {
        const auto bulunan = gorunen.find(etiket);
        dogrula(bulunan != gorunen.end() && *bulunan == deger,
                u"maliyet sayfası: "_s + etiket + u": "_s + (bulunan == gorunen.end() ? u"satır yok"_s : *bulunan) +
                    u" ≠ "_s + deger);
    }
}

}  // namespace

Ek maliyet(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    pencere::MaliyetSayfasi& sayfa = *p.maliyet_sayfasi;
    int satir = 0;
    for (const YazilanKur& kur : YAZILAN_KURLAR) {
        sayfa.kur_ekle_dugmesi->click();  // EUR, then USD
        sayfa.kurlar->item(++satir, 1)->setText(kur.metin);
    }
    sayfa.kar->setText(QString::number(KAR));
    sayfa.fire->setText(QString::number(FIRE));
    sayfa.oku();
    dogrula(p.sonuc->kursuz.isEmpty(), Ek(p.sonuc->kursuz));
    o.girdiler = yazilan_girdiler();

    // An item setting too, so that the save below has one to carry.
    const Ornek& ornek = o.ornek_bilgisi();
    const QString anahtar = kayitsiz_kalem(ornek);
    proje_fiyati_yaz(p, anahtar);
    o.girdiler.fiyatlar.insert(anahtar, PROJE_FIYATI);

    const QString yol = gecici_yol(o, u"ornek.zembra.json"_s);
    p.dosya_sec = [yol](const QString&, const QString&, bool, const QString&) { return yol; };
    const std::size_t ileti = ileti_sayisi(o);
    dogrula(p.maliyet_kaydet());
    o.kaydedilen = o.girdiler;
    // Saved beside the list it names: nothing to tell the user.
    yeni_ileti_yok(o, ileti, u"kaydetme"_s);

    // A second window opens what was saved and must price it the same.
    QSettings ayarlar(gecici_yol(o, u"ayar2.ini"_s), QSettings::IniFormat);
    pencere::AnaPencere ikinci(&ayarlar, false);
    ikinci.katalog = katalog::Katalog(p.katalog.kayitlar());
    ikinci.uyari = ikinci.bilgi = [](const QString&, const QString&) {};
    ikinci.kapanis_sorusu = [](const QString&) { return u"kaydetme"_s; };
    dogrula(ikinci.maliyet_ac(yol));
    dogrula(ikinci.sonuc->onerilen == p.sonuc->onerilen);
    // Both windows price as worked out from the sample and the typed inputs, and the first shows it.
    const BeklenenMaliyet beklenen = bekleneni_hesapla(ornek, toplam_miktarlar(o, o.yol), o.girdiler);
    maliyeti_denetle(*p.sonuc, beklenen, ornek);
    maliyet_sayfasini_oku(sayfa, beklenen);
    dogrula(ikinci.liste && dosya::ayni_dosya(ikinci.liste->yol, o.yol), u"ikinci pencere başka listeyi açtı"_s);
    girdileri_denetle(ikinci.dosya, o.girdiler);
    maliyeti_denetle(*ikinci.sonuc, beklenen, ornek);
    ikinci.close();
    return {{"onerilen_fiyat_var", p.sonuc->onerilen > sayi::SIFIR}};
}

namespace {

// The catalogue workbook's columns, written down here, and the text each shows of a record.
const std::vector<std::pair<QString, std::function<QString(const katalog::Kayit&)>>>& katalog_sutunlari() {
    const auto sayi = [](std::optional<Ondalik> katalog::Kayit::*alan) {
        return [alan](const katalog::Kayit& k) {
            return k.*alan ? QString::fromStdString((k.*alan)->ondaliklari_sadelestir().duz_metin()) : QString();
        };
    };
    const auto metin = [](QString katalog::Kayit::*alan) { return [alan](const katalog::Kayit& k) { return k.*alan; }; };
    static const std::vector<std::pair<QString, std::function<QString(const katalog::Kayit&)>>> sutunlar = {
        {u"Kod"_s, metin(&katalog::Kayit::kod)},
        {u"Üretici"_s, metin(&katalog::Kayit::uretici)},
        {u"Sipariş no"_s, metin(&katalog::Kayit::siparis_no)},
        {u"Tanım"_s, metin(&katalog::Kayit::tanim)},
        {u"Birim"_s, metin(&katalog::Kayit::birim)},
        {u"Boy / paket"_s, sayi(&katalog::Kayit::paket)},
        {u"Alış fiyatı"_s, sayi(&katalog::Kayit::birim_fiyat)},
        {u"Para"_s, metin(&katalog::Kayit::para)},
        {u"Liste fiyatı"_s, sayi(&katalog::Kayit::liste_fiyati)},
        {u"İskonto %"_s, sayi(&katalog::Kayit::iskonto_yuzde)},
        {u"Tedarikçi"_s, metin(&katalog::Kayit::tedarikci)},
        {u"Tarih"_s, metin(&katalog::Kayit::tarih)},
        {u"Not"_s, metin(&katalog::Kayit::not_)},
        {u"Tercih"_s, [](const katalog::Kayit& k) { return k.tercih ? u"evet"_s : QString(); }},
    };
    return sutunlar;
}

// The workbook holds each of the sample's records once, as generated, every field of it: the order
// numbers that a spreadsheet would turn into dates, numbers or formulas as the same text.
void katalog_kitabini_denetle(const std::vector<xlsx::Satir>& satirlar, const Ornek& ornek) {
    const auto& sutunlar = katalog_sutunlari();
    QStringList basliklar, olmali;
    for (const xlsx::Hucre& h : satirlar.front()) basliklar << hucre_metni(h);
    for (const auto& [baslik, deger] : sutunlar) olmali << baslik;
    dogrula(basliklar == olmali, u"katalog.xlsx başlıkları: "_s + basliklar.join(u", "_s));
    KalemSayimi sayim(ornek, u"katalog.xlsx"_s);
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        const xlsx::Satir& satir = satirlar[r];
        const auto metin = [&satir](std::size_t s) { return hucre_metni(sayfa_hucresi(satir, s)); };
        const OrnekKalem& k = sayim.satir(ornek_anahtari(metin(0), metin(1), metin(2)));
        dogrula(k.kayit.has_value(),
                u"katalog.xlsx: kaydı olmayan kalem: "_s + ornek_anahtari(metin(0), metin(1), metin(2)));
        for (std::size_t s = 0; s < sutunlar.size(); ++s)
            dogrula(metin(s) == sutunlar[s].second(*k.kayit), u"katalog.xlsx: "_s + metin(0) + metin(2) + u": "_s +
                                                                  sutunlar[s].first + u" "_s + metin(s) + u" ≠ "_s +
                                                                  sutunlar[s].second(*k.kayit));
    }
    sayim.tamam(ornek.kayitli);
}

}  // namespace

Ek katalog_gidis_donus(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString yol = gecici_yol(o, u"katalog.xlsx"_s);
    dogrula(p.katalog_excel(yol));
    const excel::Tablo tablo = excel::tablo_oku(yol);
    dogrula(!tablo.satirlar.empty(), u"katalog.xlsx boş"_s);
    const katalog::Onizleme on =
        katalog::onizle(p.katalog, tablo.satirlar, 0, katalog::baslik_eslesmesi(tablo.satirlar.front()));
    dogrula(on.eklenecek.empty() && on.guncellenecek.empty() && on.hatali.empty(), on.ozet());
    // Every record came back unchanged: a workbook short of rows would add or update nothing either.
    dogrula(on.ayni == static_cast<int>(p.katalog.kayitlar().size()), on.ozet());
    katalog_kitabini_denetle(tablo.satirlar.yogun(), o.ornek_bilgisi());
    return {{"ayni", on.ayni}};
}

namespace {

// The ranges for which the sheet switches Excel's number-stored-as-text warning off: those of an
// ignoredError whose numberStoredAsText is true, as Excel reads the attribute. It stands after the
// cells, so only what follows them is read.
QStringList metin_sayi_uyarisi_kapali(const QByteArray& sayfa) {
    static const QRegularExpression eleman(uR"x(<(?:[\w.-]+:)?ignoredError\s([^>]*)>)x"_s);
    static const QRegularExpression nitelik(uR"x(([\w:.-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'))x"_s);
    const QString kuyruk = QString::fromUtf8(sayfa.mid(std::max<qsizetype>(sayfa.lastIndexOf("sheetData"), 0)));
    QStringList alanlar;
    for (const QRegularExpressionMatch& e : eleman.globalMatch(kuyruk)) {
        QHash<QString, QString> degerler;
        for (const QRegularExpressionMatch& n : nitelik.globalMatch(e.captured(1)))
            degerler.insert(n.captured(1), n.captured(2) + n.captured(3));
        const QString kapali = degerler.value(u"numberStoredAsText"_s);
        if (kapali == u"1"_s || kapali == u"true"_s)
            alanlar << degerler.value(u"sqref"_s).split(u' ', Qt::SkipEmptyParts);
    }
    return alanlar;
}

// Whether one of the ranges ("A1:U5001", or one cell "B7") takes in every cell from A1 to the
// column `sutunlar` of the row `satirlar`.
bool hepsini_kapsar(const QStringList& alanlar, int sutunlar, int satirlar) {
    static const QRegularExpression hucre(uR"(^\$?([A-Z]{1,3})\$?([0-9]{1,7})$)"_s);
    const auto konum = [](const QString& metin) -> std::optional<std::pair<int, int>> {
        const QRegularExpressionMatch m = hucre.match(metin);
        if (!m.hasMatch()) return std::nullopt;
        int sutun = 0;
        for (const QChar c : m.captured(1)) sutun = sutun * 26 + (c.unicode() - u'A' + 1);
        return std::pair{sutun, m.captured(2).toInt()};
    };
    return std::ranges::any_of(alanlar, [&](const QString& alan) {
        const QStringList uclar = alan.split(u':');
        const auto bas = konum(uclar.first()), son = konum(uclar.last());
        return uclar.size() <= 2 && bas && son && bas->first <= 1 && bas->second <= 1 && son->first >= sutunlar &&
               son->second >= satirlar;
    });
}

// The columns of the "Parça Listesi" sheet, A to U.
const QStringList PARCA_LISTESI_BASLIKLARI = {
    u"Satır kimliği"_s, u"Anahtar"_s,      u"Tip"_s,      u"Kod"_s,        u"Üretici"_s,       u"Sipariş no"_s,
    u"Tanım"_s,         u"Malzeme"_s,      u"Revizyon"_s, u"Birim"_s,      u"Toplam miktar"_s, u"Tür"_s,
    u"Birim fiyat"_s,   u"Para"_s,         u"Kur"_s,      u"Tutar (TL)"_s, u"Fiyat kaynağı"_s, u"Tedarikçi"_s,
    u"Durum"_s,         u"Kod denetimi"_s, u"Not"_s};

// The label a cost type of the sample shows.
QString tur_etiketi(const OrnekKalem& k) { return k.tip == u"uretim"_s ? u"Malzeme"_s : u"Satın alınan"_s; }

// The priced list: its headers, and every sample item once, with what the sample and the run gave it:
// type, code, maker, order number, description, unit, total quantity, cost type, the price in force
// with its currency and rate, the TL amount worked out and the record's supplier.
void fiyatli_listeyi_denetle(const std::vector<xlsx::Satir>& satirlar, Ortam& o) {
    if (satirlar.empty()) throw SiraHatasi("'Parça Listesi' boş");
    QStringList basliklar;
    for (const xlsx::Hucre& h : satirlar.front()) basliklar << hucre_metni(h);
    dogrula(basliklar == PARCA_LISTESI_BASLIKLARI, u"Parça Listesi başlıkları: "_s + basliklar.join(u", "_s));
    const auto sutun = [&baslik = satirlar.front()](const QString& ad) { return sutun_bul(baslik, ad); };
    const Ornek& ornek = o.ornek_bilgisi();
    const QHash<QString, Ondalik>& miktarlar = toplam_miktarlar(o, o.yol);
    const BeklenenMaliyet beklenen = bekleneni_hesapla(ornek, miktarlar, o.girdiler);
    KalemSayimi sayim(ornek, u"Parça Listesi"_s);
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        const auto metin = [&](const QString& ad) { return hucre_metni(sayfa_hucresi(satirlar[r], sutun(ad))); };
        const QString anahtar = metin(u"Anahtar"_s);
        const OrnekKalem& k = sayim.satir(anahtar);
        const std::optional<ProjeFiyati> fiyat = gecerli_fiyat(ornek, o.girdiler, anahtar);
        const bool montaj = k.tip == u"montaj"_s;
        QStringList bulunan, olmali;
        for (const QString& ad : {u"Tip"_s, u"Kod"_s, u"Üretici"_s, u"Sipariş no"_s, u"Tanım"_s, u"Birim"_s,
                                  u"Toplam miktar"_s, u"Tedarikçi"_s})
            bulunan << metin(ad);
        olmali << k.tip << k.kod << k.uretici << k.siparis_no << k.tanim << k.birim << sade(miktarlar.value(anahtar))
               << (k.kayit ? k.kayit->tedarikci : QString());
        if (!montaj) {
            bulunan << metin(u"Tür"_s) << metin(u"Birim fiyat"_s);
            olmali << tur_etiketi(k) << (fiyat ? sade(fiyat->fiyat) : QString());
        }
        if (fiyat) {
            bulunan << metin(u"Para"_s) << metin(u"Kur"_s);
            olmali << fiyat->para << sade(yazilan_kur(o.girdiler, fiyat->para));
        }
        dogrula(bulunan == olmali, u"Parça Listesi: "_s + anahtar + u": ["_s + bulunan.join(u", "_s) + u"] ≠ ["_s +
                                       olmali.join(u", "_s) + u"]"_s);
        tutar_denetle(u"Parça Listesi"_s, anahtar, hucre_sayisi(sayfa_hucresi(satirlar[r], sutun(u"Tutar (TL)"_s))),
                      beklenen.tutari(anahtar));
    }
    sayim.tamam(ornek.anahtarlar.size());
}

// The summary sheet holds the typed rates and percentages and the totals worked out, each under its
// label, written down here.
void maliyet_sayfasini_denetle(const std::vector<xlsx::Satir>& satirlar, const BeklenenMaliyet& b) {
    QHash<QString, std::optional<Ondalik>> degerler;  // label → value
    for (const xlsx::Satir& satir : satirlar) {
        const QString etiket = hucre_metni(sayfa_hucresi(satir, 0)).trimmed();
        degerler.insert(etiket, hucre_sayisi(sayfa_hucresi(satir, 1)));
        degerler.insert(etiket.section(u" ("_s, 0, 0), hucre_sayisi(sayfa_hucresi(satir, 1)));  // a rate, by its code
    }
    std::vector<std::pair<QString, std::optional<Ondalik>>> olmali;
    for (const YazilanKur& k : YAZILAN_KURLAR) olmali.emplace_back(k.para, k.kur);
    olmali.emplace_back(u"Malzeme"_s, b.turler.at(u"malzeme"_s));
    olmali.emplace_back(u"Satın alınan"_s, b.turler.at(u"satin_alinan"_s));
    olmali.emplace_back(u"Fire (malzemenin %"_s + QString::number(FIRE) + u')', b.fire);
    olmali.emplace_back(u"Maliyet"_s, b.maliyet);
    olmali.emplace_back(u"Kâr payı %"_s + QString::number(KAR), std::nullopt);
    olmali.emplace_back(u"ÖNERİLEN FİYAT (TL)"_s, b.onerilen);
    olmali.emplace_back(u"Fiyatı olmayan kalem: "_s + QString::number(b.fiyatsiz) + u"; kuru girilmemiş para: yok"_s,
                        std::nullopt);
    for (const auto& [etiket, deger] : olmali) {
        const auto bulunan = degerler.find(etiket);
        dogrula(bulunan != degerler.end() && *bulunan == deger,
                u"Maliyet sayfası: "_s + etiket + u": "_s +
                    (bulunan == degerler.end() ? u"satır yok"_s : sayi::metin(*bulunan).value_or(u"boş"_s)) + u" ≠ "_s +
                    sayi::metin(deger).value_or(u"boş"_s));
    }
}

}  // namespace

Ek xlsx(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString yol = gecici_yol(o, u"cikis.xlsx"_s);
    QElapsedTimer saat;
    saat.start();
    const bool yazildi = p.excel_cikar(yol);
    const long long ms = milisaniye(saat);
    dogrula(yazildi);
    const long long kb = std::llround(std::nearbyint(double(QFileInfo(yol).size()) / 1000));
    const QByteArray ilk_sayfa = xlsx::Arsiv(yol).oku(u"xl/worksheets/sheet1.xml"_s);
    dogrula(ilk_sayfa.contains("numberStoredAsText"));
    const xlsx::Okuyucu kitap(yol);
    const QStringList adlar = kitap.sayfa_adlari();
    dogrula(adlar == QStringList{u"Parça Listesi"_s, u"Maliyet"_s}, Ek(adlar));
    const std::vector<xlsx::Satir> satirlar = kitap.satirlar(0).yogun();
    // Switched off for the whole sheet, every column of every row written.
    const QStringList alanlar = metin_sayi_uyarisi_kapali(ilk_sayfa);
    dogrula(hepsini_kapsar(alanlar, int(PARCA_LISTESI_BASLIKLARI.size()), int(satirlar.size())),
            u"metin olarak saklanan sayı uyarısı kapalı: ["_s + alanlar.join(u", "_s) + u"], "_s +
                QString::number(satirlar.size()) + u" satır"_s);
    fiyatli_listeyi_denetle(satirlar, o);
    maliyet_sayfasini_denetle(kitap.satirlar(1).yogun(),
                              bekleneni_hesapla(o.ornek_bilgisi(), toplam_miktarlar(o, o.yol), o.girdiler));
    return {{"ms", ms}, {"kb", kb}};
}

namespace {

// A number cell as a floating-point number, as a spreadsheet program reads it back.
double kesirli(const xlsx::Hucre& hucre) {
    if (const auto k = hucre.kesirli()) return *k;
    if (const auto t = hucre.tamsayi()) return double(*t);
    if (const auto d = hucre.ondalik()) return d->double_degeri();
    bool tamam = false;
    const double deger = hucre.metin().value_or(QString()).toDouble(&tamam);
    if (!tamam) throw DenetimHatasi(u"birim fiyat sayı değil: "_s + hucre.metin().value_or(QString()));
    return deger;
}

// The cell raised by hand: its item, the price it showed and the one typed over it.
struct ElleFiyat {
    int satir = 0;  // in the sheet, counting from 1
    QString anahtar;
    std::optional<Ondalik> eski;
    double yeni = 0;
};

// Raises the first unit price of the parts-list sheet `yol` by 1, as a user editing the workbook
// would, and saves it as `hedef`.
ElleFiyat fiyat_artir_ve_kaydet(const QString& yol, const QString& hedef) {
    xlsx::Yama kitap(yol);
    const qsizetype sayfa = kitap.sayfa_adlari().indexOf(u"Parça Listesi"_s);
    if (sayfa < 0) throw AnahtarHatasi("'Parça Listesi'");
    const std::vector<xlsx::Satir> satirlar = kitap.satirlar(sayfa).yogun();
    if (satirlar.empty()) throw SiraHatasi("'Parça Listesi' boş");
    const std::size_t s = sutun_bul(satirlar.front(), u"Birim fiyat"_s);
    const std::size_t anahtar = sutun_bul(satirlar.front(), u"Anahtar"_s);
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        if (sayfa_hucresi(satirlar[r], s).bos_mu()) continue;
        const ElleFiyat elle{int(r) + 1, hucre_metni(sayfa_hucresi(satirlar[r], anahtar)), hucre_sayisi(satirlar[r][s]),
                             kesirli(satirlar[r][s]) + 1};
        kitap.yaz(sayfa, int(r) + 1, int(s) + 1, xlsx::Hucre(elle.yeni));
        kitap.kaydet(hedef);
        return elle;
    }
    throw SiraHatasi("fiyatlı satır yok");
}

// Windows replaces no file that is still open: the workbook is saved beside itself and moved over
// itself once closed.
ElleFiyat fiyat_artir(const QString& yol) {
    const QString gecici = yol + u".tmp"_s;
    const ElleFiyat elle = fiyat_artir_ve_kaydet(yol, gecici);
    sistem::islemler().uzerine_tasi(gecici, yol);
    return elle;
}

}  // namespace

Ek geri_al(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString yol = gecici_yol(o, u"cikis.xlsx"_s);
    const ElleFiyat elle = fiyat_artir(yol);
    // The preview as offered, catalogue box unticked; what it lists is noted for the check below.
    const auto onizleme = std::make_shared<std::optional<std::pair<QStringList, bool>>>();
    p.pencere_ac = [onizleme](QDialog* d) {
        if (const auto* pencere = qobject_cast<pencere::GeriAlisPenceresi*>(d); pencere && !*onizleme) {
            QStringList satirlar;
            for (int r = 0; r < pencere->tablo->rowCount(); ++r) {
                QStringList hucreler;
                for (int c = 0; c < pencere->tablo->columnCount(); ++c)
                    hucreler << (pencere->tablo->item(r, c) ? pencere->tablo->item(r, c)->text() : QString());
                satirlar << hucreler.join(u" | "_s);
            }
            *onizleme = std::pair{satirlar, pencere->katalog->isChecked()};
        }
        return true;
    };
    // The price in force before: its project price, else its record's; the one typed over it is the
    // item's project price from now on, in the same currency, for the later steps too.
    const std::optional<ProjeFiyati> gecerli = gecerli_fiyat(o.ornek_bilgisi(), o.girdiler, elle.anahtar);
    if (!gecerli) throw std::out_of_range((u"fiyatı olmayan kalem: "_s + elle.anahtar).toStdString());
    const ProjeFiyati once = *gecerli;
    const ProjeFiyati yeni{kesirliden(elle.yeni), once.para};
    const auto alinan = p.excel_geri_al(yol);
    if (alinan && alinan->first > 0) o.girdiler.fiyatlar.insert(elle.anahtar, yeni);
    dogrula(alinan && *alinan == std::pair{1, 0}, alinan ? Ek::array({alinan->first, alinan->second}) : Ek());
    // The preview showed that one row, its item and its price, with the catalogue box unticked.
    const QString olmali = QString::number(elle.satir) + u" | "_s;
    dogrula(*onizleme && (*onizleme)->first.size() == 1 && (*onizleme)->first.front().startsWith(olmali) &&
                (*onizleme)->first.front().contains(u" | "_s + elle.anahtar + u" | Birim fiyat: "_s) &&
                !(*onizleme)->second,
            u"geri alma önizlemesi: "_s + (*onizleme ? (*onizleme)->first.join(u"; "_s) : u"gösterilmedi"_s));

    // The workbook showed the price in force, the window's cost file holds the typed one, the
    // catalogue kept its own, and the cost moved by it.
    dogrula(elle.eski == once.fiyat, elle.anahtar + u": kitaptaki fiyat "_s +
                                         sayi::metin(elle.eski).value_or(u"yok"_s) + u" ≠ "_s + sayi::metin(once.fiyat));
    const maliyet::KalemAyari ayar = p.dosya.ayar(elle.anahtar);
    dogrula(ayar.birim_fiyat == yeni.fiyat && (ayar.para.isEmpty() ? u"TRY"_s : ayar.para) == yeni.para,
            elle.anahtar + u": proje fiyatı "_s + sayi::metin(ayar.birim_fiyat).value_or(u"yok"_s) + u' ' + ayar.para +
                u" ≠ "_s + sayi::metin(yeni.fiyat) + u' ' + yeni.para);
    katalog_degismedi(p.katalog, o.ornek_bilgisi());
    maliyeti_denetle(*p.sonuc, bekleneni_hesapla(o.ornek_bilgisi(), toplam_miktarlar(o, o.yol), o.girdiler),
                     o.ornek_bilgisi());
    return {{"alinan", alinan->first}};
}

}  // namespace zm::kurulum
