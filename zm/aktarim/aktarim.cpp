// What the price transfers share: the preview, the record that stands for each item, currency
// conversion, reading the target's cells and finding its sheets.

#include "zm/aktarim/aktarim.h"
#include "zm/aktarim/aktarim_ic.h"

#include "zm/xlsx/excel.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/temel/pymetin.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace zm::aktarim {

// sayfa_bul() folds the workbook's title but not these entries, so they must be written in folded
// form; one with a capital letter would never match.
const QStringList LUMIKAR_MALZEME = {u"malzeme"_s, u"material"_s};
const QStringList LUMIKAR_HAZIR = {u"hazır ve norm"_s, u"purchased and standard"_s};
const QStringList LUMIKAR_AYAR = {u"ayarlar"_s, u"settings"_s};
// The column order is shared with darvento_yaz(), whose widths, cells and formats follow it.
const QStringList DV_BASLIKLAR = {u"Üretici"_s, u"Sipariş no"_s, u"Tür"_s, u"Birim fiyat"_s, u"Para birimi"_s};

// Plain text that no check ties to the code: a change to the sheet titles, DV_BASLIKLAR or
// dv_anahtar() has to be repeated here.
const tsl::ordered_map<QString, QString> SOZLESME = {
    {u"lumikar"_s,
     u"Dosya \"Maliyet Fiyatları.xlsx\". Sayfalar: \"Malzeme\" (ilk sayfa; A malzeme, B kilo fiyatı TL, C yoğunluk), "
     u"\"Hazır ve Norm\" (üçüncü sayfa; A kod, B birim fiyat, C açıklama), \"Ayarlar\" (dördüncü sayfa; para birimi ilk beş "
     u"satırın B sütununda). LUMIKAR bu sayfaları kendi fiyat okuyucularıyla okur: malzemeyi adıyla, hazır ve norm "
     u"kalemlerini koduyla arar."_s},
    {u"darvento"_s,
     u"Firma kataloğu \"dv-katalog-1\": bicim; kayitlar (uretici, siparis_no, tur, fiyat, para). Anahtar: üretici büyük-küçük "
     u"harf katlanmış; sipariş no boşluk, \"-\", \".\" ve \"/\" olmadan büyük harfle (dv_anahtar). Tablo içe aktarma "
     u"başlıkları: Üretici · Sipariş no · Tür · Birim fiyat · Para birimi."_s},
};

QString Onizleme::ozet() const {
    return u"%1 eklenecek, %2 değişecek, %3 aynı, %4 aktarılmayan"_s.arg(eklenecek.size())
        .arg(degisecek.size())
        .arg(ayni)
        .arg(aktarilmayan.size());
}

// Counts over the full list, whatever `farkli_disari` says, so the number stays the same when
// those rows are left out.
int Onizleme::farkli_sayisi() const {
    return static_cast<int>(std::count_if(malzeme_yazilacak.begin(), malzeme_yazilacak.end(),
                                          [](const MalzemeSatiri& m) { return m.farkli; }));
}

// Filters on each call, so `farkli_disari` can be switched on a finished preview without reading
// the workbook again. Of 5 rows with 2 marked `farkli`, it gives 3 when the flag is set and 5 when
// not.
std::vector<MalzemeSatiri> Onizleme::malzeme_satirlari() const {
    std::vector<MalzemeSatiri> s;
    for (const MalzemeSatiri& m : malzeme_yazilacak)
        if (!(farkli_disari && m.farkli)) s.push_back(m);
    return s;
}

bool Onizleme::yazilacak_var() const { return !yazilacak.empty() || !malzeme_satirlari().empty(); }

namespace ic {

std::vector<std::pair<katalog::KayitP, int>> secilenler(const katalog::Katalog& katalog, const katalog::Kurlar& kurlar) {
    std::vector<std::pair<katalog::KayitP, int>> sonuc;
    for (const auto& [kimlik, siralar] : katalog.gruplar()) {
        katalog::Kayitlar kayitlar;
        for (const qsizetype i : siralar) kayitlar.push_back(katalog.kayitlar().at(static_cast<size_t>(i)));
        // A lone record needs no choice; among several, katalog::sec() decides with the given
        // rates. The count returned beside it includes the records not chosen.
        const katalog::KayitP secilen = kayitlar.size() == 1 ? kayitlar.front() : katalog::sec(kayitlar, kurlar).first;
        sonuc.emplace_back(secilen, static_cast<int>(kayitlar.size()));
    }
    return sonuc;
}

std::optional<Ondalik> cevir(const Ondalik& fiyat, const QString& para, const QString& hedef,
                             const katalog::Kurlar& kurlar) {
    // Returned before any rounding: a price already in the target currency keeps all its digits.
    if (para == hedef) return fiyat;
    katalog::Kurlar tablo;
    tablo.emplace(u"TRY"_s, Ondalik(1));
    for (const auto& [kod, kur] : katalog::gecerli_kurlar(kurlar)) tablo[kod] = kur;
    const auto p = tablo.find(para);
    const auto h = tablo.find(hedef);
    if (p == tablo.end() || h == tablo.end()) return std::nullopt;
    // Rates are TRY per unit: 10 EUR at 40 into USD at 32 is 400 / 32 = 12.50. Rounding comes
    // once, after the division, so the TRY step adds no error of its own.
    return sayi::kurus(fiyat * p->second / h->second);
}

}  // namespace ic

QString hucre_metni(const xlsx::Hucre& v) {
    using T = xlsx::Hucre::Tur;
    QString m;
    switch (v.tur()) {
    case T::bos: return {};
    case T::metin: m = *v.metin(); break;
    case T::tamsayi: m = QString::number(*v.tamsayi()); break;
    case T::kesirli: {
        const double x = *v.kesirli();
        // A whole 12.0 becomes "12", so a code that the workbook stores as a number still compares
        // equal to its text. The finite test is needed because an infinity equals its own
        // truncation.
        m = std::isfinite(x) && std::trunc(x) == x ? QString::number(x, 'f', 0) : pymetin::kesirli(x);
        break;
    }
    case T::ondalik: m = QString::fromStdString(v.ondalik()->duz_metin()); break;
    case T::dogruluk: m = pymetin::dogruluk(*v.dogruluk()); break;
    case T::tarih: m = v.tarih()->toString(u"yyyy-MM-dd"_s); break;
    case T::tarih_saat: {
        const QDateTime an = *v.tarih_saat();
        m = an.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        // Milliseconds are written as six-digit microseconds, and only when not zero: 5 ms gives
        // ".005000".
        if (const int ms = an.time().msec()) m += u".%1"_s.arg(ms * 1000, 6, 10, QChar(u'0'));
        break;
    }
    case T::saat: m = v.saat()->toString(u"HH:mm:ss"_s); break;
    }
    return pymetin::strip(m);
}

namespace {

std::optional<Ondalik> metinden(const QString& m) {
    // One cell that does not read as a number counts as having no price instead of ending the
    // whole preview.
    try {
        return sayi::coz(m, sayi::Kip::dosya);
    } catch (const SayiHatasi&) {
        return std::nullopt;
    }
}

// Goes through the float's text, so 0.1 becomes the decimal 0.1 and not its longer binary value;
// otherwise equal prices would compare as changed.
std::optional<Ondalik> kesirliden(double x) { return Ondalik::oku(pymetin::kesirli(x)); }

}  // namespace

std::optional<Ondalik> eski_fiyat(const xlsx::Hucre& v) {
    using T = xlsx::Hucre::Tur;
    switch (v.tur()) {
    case T::metin: return metinden(*v.metin());
    case T::tamsayi: return Ondalik(*v.tamsayi());
    case T::kesirli: return kesirliden(*v.kesirli());
    case T::ondalik: return *v.ondalik();
    default: return std::nullopt;
    }
}

std::optional<Ondalik> eski_fiyat(const nlohmann::ordered_json& v) {
    // Comes before the type tests: dv_katalog_oku() parses prices so that they keep their digits,
    // and those are used here without passing through a double.
    if (const auto m = pymetin::kesin_metni(v)) return Ondalik::oku(*m);
    if (v.is_string()) return metinden(QString::fromStdString(v.get_ref<const std::string&>()));
    // Read from its text, so integers beyond the signed 64-bit range need no conversion.
    if (v.is_number_integer()) return Ondalik::oku(v.dump());
    if (v.is_number_float()) return kesirliden(v.get<double>());
    return std::nullopt;
}

namespace ic {

std::optional<qsizetype> sayfa_bul(const QStringList& sayfa_adlari, const QStringList& adlar, qsizetype sira) {
    // A title match anywhere in the workbook wins over the position.
    for (qsizetype i = 0; i < sayfa_adlari.size(); ++i)
        if (adlar.contains(excel::unicode_katla(sayfa_adlari[i]))) return i;
    // `sira` counts from 0: 2 needs at least three sheets. The sheet found this way may have any
    // title.
    if (sayfa_adlari.size() > sira) return sira;
    return std::nullopt;
}

}  // namespace ic

}  // namespace zm::aktarim
