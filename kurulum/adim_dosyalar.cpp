// The cost file saved and reopened in a second window, and the workbooks written and read back.
#include "kurulum/adim_yardim.h"
#include "kurulum/ornek_bilgi.h"

#include "zm/dosya/dosya.h"

#include "zm/dosya/sistem.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/xlsx/xlsx.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/liste/kalem_penceresi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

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
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// A project price the cost step types for an item the catalogue has no price for.
const QString PROJE_FIYATI = u"12,50"_s;
const ProjeFiyati PROJE_FIYATI_DEGERI{Ondalik("12.50"), u"EUR"_s};

// The sample's first bought item without a record.
QString kayitsiz_kalem(const Ornek& ornek) {
    for (const QString& anahtar : ornek.anahtarlar) {
        const OrnekKalem& k = ornek.kalemler[anahtar];
        if (!k.kayit && (k.tip == u"hazir"_s || k.tip == u"norm"_s)) return anahtar;
    }
    throw std::out_of_range("örnekte kaydı olmayan satın alınan kalem yok");
}

// Gives the item a price for this project in its item dialog, as a user does, and clicks OK.
void proje_fiyati_yaz(pencere::AnaPencere& p, const QString& anahtar) {
    const auto& satirlar = p.sonuc->satirlar;
    const auto satir =
        std::ranges::find_if(satirlar, [&](const maliyet::Satir& s) { return s.kalem->anahtar == anahtar; });
    if (satir == satirlar.end()) throw std::out_of_range((u"maliyet satırı yok: "_s + anahtar).toStdString());
    const auto onceki = p.pencere_ac;
    p.pencere_ac = [](QDialog* d) {
        auto* pencere = qobject_cast<pencere::KalemPenceresi*>(d);
        if (!pencere) return false;
        pencere->fiyat->setText(PROJE_FIYATI);
        pencere->para->setCurrentText(PROJE_FIYATI_DEGERI.para);
        pencere->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return pencere->result() == QDialog::Accepted;
    };
    p.kalem_duzenle(satir - satirlar.begin());
    p.pencere_ac = onceki;
}

}  // namespace

Ek maliyet(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    pencere::MaliyetSayfasi& sayfa = *p.maliyet_sayfasi;
    sayfa.kur_ekle_dugmesi->click();  // EUR
    sayfa.kurlar->item(1, 1)->setText(u"48,10"_s);
    sayfa.kur_ekle_dugmesi->click();  // USD
    sayfa.kurlar->item(2, 1)->setText(u"41,85"_s);
    sayfa.kar->setText(u"20"_s);
    sayfa.fire->setText(u"3"_s);
    sayfa.oku();
    dogrula(p.sonuc->kursuz.isEmpty(), Ek(p.sonuc->kursuz));
    o.girdiler.kurlar = {{u"EUR"_s, EUR_KURU}, {u"USD"_s, USD_KURU}};
    o.girdiler.kar = Ondalik(KAR);
    o.girdiler.fire = Ondalik(FIRE);

    // An item setting too, so that the save below has one to carry.
    const Ornek& ornek = o.ornek_bilgisi();
    const QString anahtar = kayitsiz_kalem(ornek);
    proje_fiyati_yaz(p, anahtar);
    o.girdiler.fiyatlar.insert(anahtar, PROJE_FIYATI_DEGERI);
    const BeklenenMaliyet beklenen = bekleneni_hesapla(ornek, toplam_miktarlar(o, o.yol), o.girdiler);
    maliyeti_denetle(*p.sonuc, beklenen);

    const QString yol = gecici_yol(o, u"ornek.zembra.json"_s);
    p.dosya_sec = [yol](const QString&, const QString&, bool, const QString&) { return yol; };
    const std::size_t ileti = o.iletiler ? o.iletiler->size() : 0;
    dogrula(p.maliyet_kaydet());
    o.kaydedilen = o.girdiler;
    // Saved beside the list it names: nothing to tell the user.
    dogrula((o.iletiler ? o.iletiler->size() : 0) == ileti, o.iletiler_eki());

    // A second window opens what was saved and must price it the same.
    QSettings ayarlar(gecici_yol(o, u"ayar2.ini"_s), QSettings::IniFormat);
    pencere::AnaPencere ikinci(&ayarlar, false);
    ikinci.katalog = katalog::Katalog(p.katalog.kayitlar());
    ikinci.uyari = ikinci.bilgi = [](const QString&, const QString&) {};
    ikinci.kapanis_sorusu = [](const QString&) { return u"kaydetme"_s; };
    dogrula(ikinci.maliyet_ac(yol));
    dogrula(ikinci.sonuc->onerilen == p.sonuc->onerilen);
    dogrula(ikinci.liste && dosya::ayni_dosya(ikinci.liste->yol, o.yol), u"ikinci pencere başka listeyi açtı"_s);
    girdileri_denetle(ikinci.dosya, o.girdiler);
    maliyeti_denetle(*ikinci.sonuc, beklenen);
    ikinci.close();
    return {{"onerilen_fiyat_var", p.sonuc->onerilen > sayi::SIFIR}};
}

namespace {

// The workbook holds each of the sample's records once, as generated: the order numbers that a
// spreadsheet would turn into dates, numbers or formulas as the same text, and the same prices.
void katalog_kitabini_denetle(const std::vector<xlsx::Satir>& satirlar, const Ornek& ornek) {
    const xlsx::Satir& baslik = satirlar.front();
    const auto sutun = [&baslik](const QString& ad) {
        const auto s = std::find(baslik.begin(), baslik.end(), xlsx::Hucre(ad));
        if (s == baslik.end()) throw AnahtarHatasi((u"'"_s + ad + u"'"_s).toStdString());
        return std::size_t(s - baslik.begin());
    };
    const std::size_t kod = sutun(u"Kod"_s), uretici = sutun(u"Üretici"_s), siparis_no = sutun(u"Sipariş no"_s),
                      fiyat = sutun(u"Alış fiyatı"_s), para = sutun(u"Para"_s);
    const auto metin = [](const xlsx::Satir& satir, std::size_t s) {
        return s < satir.size() ? satir[s].metin().value_or(QString()) : QString();
    };
    QSet<QString> gorulen;
    int kayit = 0;
    for (const OrnekKalem& k : ornek.kalemler) kayit += k.kayit.has_value();
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        const xlsx::Satir& satir = satirlar[r];
        const QString anahtar = ornek_anahtari(metin(satir, kod), metin(satir, uretici), metin(satir, siparis_no));
        const auto k = ornek.kalemler.find(anahtar);
        dogrula(k != ornek.kalemler.end() && k->kayit && !gorulen.contains(anahtar),
                QString::number(r + 1) + u". satır örneğin bir kaydı değil ya da ikinci kez: "_s + anahtar);
        gorulen.insert(anahtar);
        const std::optional<Ondalik> okunan = fiyat < satir.size() ? hucre_sayisi(satir[fiyat]) : std::nullopt;
        dogrula(okunan == k->kayit->birim_fiyat && metin(satir, para) == k->kayit->para,
                anahtar + u": "_s + sayi::metin(okunan).value_or(u"fiyat yok"_s) + u' ' + metin(satir, para) +
                    u" ≠ "_s + sayi::metin(*k->kayit->birim_fiyat) + u' ' + k->kayit->para);
    }
    dogrula(gorulen.size() == kayit,
            u"kitapta "_s + QString::number(gorulen.size()) + u" kayıt, örnekte "_s + QString::number(kayit));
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
    katalog_kitabini_denetle(tablo.satirlar, o.ornek_bilgisi());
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

// The column of the sheet's header `ad`; a missing one ends the step.
std::size_t sutun_bul(const xlsx::Satir& baslik, const QString& ad) {
    const auto s = std::find(baslik.begin(), baslik.end(), xlsx::Hucre(ad));
    if (s == baslik.end()) throw AnahtarHatasi((u"'"_s + ad + u"'"_s).toStdString());
    return std::size_t(s - baslik.begin());
}

const xlsx::Hucre& hucre(const xlsx::Satir& satir, std::size_t sutun) {
    static const xlsx::Hucre bos;
    return sutun < satir.size() ? satir[sutun] : bos;
}

// The priced list: every sample item once, each with the TL amount worked out for it.
void fiyatli_listeyi_denetle(const std::vector<xlsx::Satir>& satirlar, Ortam& o) {
    if (satirlar.empty()) throw SiraHatasi("'Parça Listesi' boş");
    const std::size_t anahtar_sutunu = sutun_bul(satirlar.front(), u"Anahtar"_s),
                      tutar_sutunu = sutun_bul(satirlar.front(), u"Tutar (TL)"_s);
    const Ornek& ornek = o.ornek_bilgisi();
    const BeklenenMaliyet beklenen = bekleneni_hesapla(ornek, toplam_miktarlar(o, o.yol), o.girdiler);
    QSet<QString> gorulen;
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        const QString anahtar = hucre(satirlar[r], anahtar_sutunu).metin().value_or(QString());
        dogrula(
            ornek.kalemler.contains(anahtar) && !gorulen.contains(anahtar),
            u"Parça Listesi "_s + QString::number(r + 1) + u". satır: örnekte olmayan ya da ikinci kez: "_s + anahtar);
        gorulen.insert(anahtar);
        const std::optional<Ondalik> tutar = hucre_sayisi(hucre(satirlar[r], tutar_sutunu));
        const auto olmali = beklenen.tutar.find(anahtar);
        const std::optional<Ondalik> olmali_ = olmali == beklenen.tutar.end() ? std::nullopt : std::optional(*olmali);
        dogrula(tutar == olmali_, anahtar + u": Tutar (TL) "_s + sayi::metin(tutar).value_or(u"yok"_s) + u" ≠ "_s +
                                      sayi::metin(olmali_).value_or(u"yok"_s));
    }
    dogrula(gorulen.size() == ornek.anahtarlar.size(),
            u"Parça Listesi'nde "_s + QString::number(gorulen.size()) + u" kalem"_s);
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
    const xlsx::Okuyucu kitap(yol);
    const QStringList adlar = kitap.sayfa_adlari();
    dogrula(adlar == QStringList{u"Parça Listesi"_s, u"Maliyet"_s}, Ek(adlar));
    fiyatli_listeyi_denetle(kitap.satirlar(0), o);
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
    const std::vector<xlsx::Satir> satirlar = kitap.satirlar(sayfa);
    if (satirlar.empty()) throw SiraHatasi("'Parça Listesi' boş");
    const std::size_t s = sutun_bul(satirlar.front(), u"Birim fiyat"_s);
    const std::size_t anahtar = sutun_bul(satirlar.front(), u"Anahtar"_s);
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        if (hucre(satirlar[r], s).bos_mu()) continue;
        const ElleFiyat elle{hucre(satirlar[r], anahtar).metin().value_or(QString()), hucre_sayisi(satirlar[r][s]),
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

// The price typed, as its shortest decimal form: what a user sees in the cell.
Ondalik yazilan(double deger) {
    char metin[32];
    const auto son = std::to_chars(std::begin(metin), std::end(metin), deger).ptr;
    return Ondalik(std::string(metin, son));
}

// The price in force for the item before the read-back: its project price, else its record's.
ProjeFiyati yururlukteki(const Ortam& o, const QString& anahtar) {
    if (const auto proje = o.girdiler.fiyatlar.find(anahtar); proje != o.girdiler.fiyatlar.end()) return *proje;
    const OrnekKalem& k = ornek_kalemi(o.ornek_bilgisi(), anahtar);
    if (!k.kayit || !k.kayit->birim_fiyat)
        throw std::out_of_range((u"fiyatı olmayan kalem: "_s + anahtar).toStdString());
    return {*k.kayit->birim_fiyat, k.kayit->para};
}

}  // namespace

Ek geri_al(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    const QString yol = gecici_yol(o, u"cikis.xlsx"_s);
    const ElleFiyat elle = fiyat_artir(yol);
    p.pencere_ac = [](QDialog*) { return true; };  // the preview as offered, catalogue box unticked
    const auto alinan = p.excel_geri_al(yol);
    dogrula(alinan && *alinan == std::pair{1, 0}, alinan ? Ek::array({alinan->first, alinan->second}) : Ek());

    // The workbook showed the price in force, and the one typed over it is now the item's project
    // price, in the same currency; the catalogue kept its own, and the cost moved by it.
    const ProjeFiyati once = yururlukteki(o, elle.anahtar);
    dogrula(elle.eski == once.fiyat, elle.anahtar + u": kitaptaki fiyat "_s +
                                         sayi::metin(elle.eski).value_or(u"yok"_s) + u" ≠ "_s + sayi::metin(once.fiyat));
    const ProjeFiyati yeni{yazilan(elle.yeni), once.para};
    const maliyet::KalemAyari ayar = p.dosya.ayar(elle.anahtar);
    dogrula(ayar.birim_fiyat == yeni.fiyat && (ayar.para.isEmpty() ? u"TRY"_s : ayar.para) == yeni.para,
            elle.anahtar + u": proje fiyatı "_s + sayi::metin(ayar.birim_fiyat).value_or(u"yok"_s) + u' ' + ayar.para +
                u" ≠ "_s + sayi::metin(yeni.fiyat) + u' ' + yeni.para);
    katalog_degismedi(p.katalog, o.ornek_bilgisi());
    o.girdiler.fiyatlar.insert(elle.anahtar, yeni);
    maliyeti_denetle(*p.sonuc, bekleneni_hesapla(o.ornek_bilgisi(), toplam_miktarlar(o, o.yol), o.girdiler));
    return {{"alinan", alinan->first}};
}

}  // namespace zm::kurulum
