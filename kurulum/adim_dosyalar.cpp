// The cost file saved and reopened in a second window, and the workbooks written and read back.
#include "kurulum/adim_yardim.h"

#include "zm/dosya/sistem.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/xlsx/xlsx.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// The first coded item priced in EUR by the sample catalogue costs its quantity in the machine ×
// its price × the typed EUR rate, in TL.
void eur_tutari_denetle(Ortam& o) {
    const pencere::AnaPencere& p = o.pencere();
    const katalog::Kayit& k = kodlu_eur_kaydi(p.katalog);
    const Ondalik beklenen = sayi::kurus(toplam_miktarlar(o, o.yol).value(k.kod) * *k.birim_fiyat * EUR_KURU);
    const maliyet::Satir& satir = satir_bul(*p.sonuc, k.kod);
    dogrula(satir.tutar_tl == beklenen, Ek::array({satir_metni(satir), beklenen}));
}

}  // namespace

Ek maliyet(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    pencere::MaliyetSayfasi& sayfa = *p.maliyet_sayfasi;
    sayfa.kur_ekle_dugmesi->click();  // EUR
    sayfa.kurlar->item(1, 1)->setText(sayi::yaz(EUR_KURU));
    sayfa.kur_ekle_dugmesi->click();  // USD
    sayfa.kurlar->item(2, 1)->setText(sayi::yaz(USD_KURU));
    sayfa.kar->setText(QString::number(KAR));
    sayfa.fire->setText(QString::number(FIRE));
    sayfa.oku();
    dogrula(p.sonuc->kursuz.isEmpty(), Ek(p.sonuc->kursuz));
    eur_tutari_denetle(o);
    // The margin on the rows' amounts and the scrap on the material's.
    const Ondalik onerilen = sayi::kurus(elle_topla(*p.sonuc).maliyet * Ondalik(100 + KAR) / Ondalik(100));
    dogrula(p.sonuc->onerilen == onerilen, Ek::array({p.sonuc->onerilen, onerilen}));

    const QString yol = gecici_yol(o, u"ornek.zembra.json"_s);
    p.dosya_sec = [yol](const QString&, const QString&, bool, const QString&) { return yol; };
    dogrula(p.maliyet_kaydet());

    // A second window opens what was saved and must price it the same.
    QSettings ayarlar(gecici_yol(o, u"ayar2.ini"_s), QSettings::IniFormat);
    pencere::AnaPencere ikinci(&ayarlar, false);
    ikinci.katalog = katalog::Katalog(p.katalog.kayitlar());
    ikinci.uyari = ikinci.bilgi = [](const QString&, const QString&) {};
    ikinci.kapanis_sorusu = [](const QString&) { return u"kaydetme"_s; };
    dogrula(ikinci.maliyet_ac(yol));
    dogrula(ikinci.sonuc->onerilen == p.sonuc->onerilen);
    ikinci.close();
    return {{"onerilen_fiyat_var", p.sonuc->onerilen > sayi::SIFIR}};
}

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
    return {{"ayni", on.ayni}};
}

namespace {

// Whether the sheet switches Excel's number-stored-as-text warning off for some cells: an
// ignoredError with a range whose numberStoredAsText is true, as Excel reads the attribute. It
// stands after the cells, so only what follows them is read.
bool metin_sayi_uyarisi_kapali(const QByteArray& sayfa) {
    static const QRegularExpression eleman(uR"x(<(?:[\w.-]+:)?ignoredError\s([^>]*)>)x"_s);
    static const QRegularExpression nitelik(uR"x(([\w:.-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'))x"_s);
    const QString kuyruk = QString::fromUtf8(sayfa.mid(std::max<qsizetype>(sayfa.lastIndexOf("sheetData"), 0)));
    for (const QRegularExpressionMatch& e : eleman.globalMatch(kuyruk)) {
        QHash<QString, QString> degerler;
        for (const QRegularExpressionMatch& n : nitelik.globalMatch(e.captured(1)))
            degerler.insert(n.captured(1), n.captured(2) + n.captured(3));
        const QString kapali = degerler.value(u"numberStoredAsText"_s);
        if (!degerler.value(u"sqref"_s).trimmed().isEmpty() && (kapali == u"1"_s || kapali == u"true"_s)) return true;
    }
    return false;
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
    dogrula(metin_sayi_uyarisi_kapali(xlsx::Arsiv(yol).oku(u"xl/worksheets/sheet1.xml"_s)));
    const QStringList adlar = xlsx::Okuyucu(yol).sayfa_adlari();
    dogrula(adlar == QStringList{u"Parça Listesi"_s, u"Maliyet"_s}, Ek(adlar));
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

// Raises the first unit price of the parts-list sheet `yol` by 1, as a user editing the workbook
// would, and saves it as `hedef`.
void fiyat_artir_ve_kaydet(const QString& yol, const QString& hedef) {
    xlsx::Yama kitap(yol);
    const qsizetype sayfa = kitap.sayfa_adlari().indexOf(u"Parça Listesi"_s);
    if (sayfa < 0) throw AnahtarHatasi("'Parça Listesi'");
    const std::vector<xlsx::Satir> satirlar = kitap.satirlar(sayfa);
    if (satirlar.empty()) throw SiraHatasi("'Parça Listesi' boş");
    const auto& baslik = satirlar.front();
    const auto sutun = std::find(baslik.begin(), baslik.end(), xlsx::Hucre(u"Birim fiyat"_s));
    if (sutun == baslik.end()) throw AnahtarHatasi("'Birim fiyat'");
    const std::size_t s = std::size_t(sutun - baslik.begin());
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        if (s >= satirlar[r].size() || satirlar[r][s].bos_mu()) continue;
        kitap.yaz(sayfa, int(r) + 1, int(s) + 1, xlsx::Hucre(kesirli(satirlar[r][s]) + 1));
        kitap.kaydet(hedef);
        return;
    }
    throw SiraHatasi("fiyatlı satır yok");
}

// Windows replaces no file that is still open: the workbook is saved beside itself and moved over
// itself once closed.
void fiyat_artir(const QString& yol) {
    const QString gecici = yol + u".tmp"_s;
    fiyat_artir_ve_kaydet(yol, gecici);
    sistem::islemler().uzerine_tasi(gecici, yol);
}

}  // namespace

Ek geri_al(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString yol = gecici_yol(o, u"cikis.xlsx"_s);
    fiyat_artir(yol);
    p.pencere_ac = [](QDialog*) { return true; };  // the preview as offered, catalogue box unticked
    const auto alinan = p.excel_geri_al(yol);
    dogrula(alinan && *alinan == std::pair{1, 0}, alinan ? Ek::array({alinan->first, alinan->second}) : Ek());
    return {{"alinan", alinan->first}};
}

}  // namespace zm::kurulum
