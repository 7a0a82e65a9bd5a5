/*
 * Writes the steps' input files, opens them in the run's window and finds the rows that checks
 * need. Total quantities and window messages are kept in the shared `Ortam`, so a later step meets
 * what earlier ones left there. The row lookups return references into the result they are given
 * and throw when nothing matches, so the caller must keep that result alive.
 */
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem_surec.h"
#include "zm/pencere/ana/ana_pencere.h"

#include <QDir>
#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

// An unset variable is held as nullopt and a set but empty one as an empty string, so the
// destructor can tell them apart. Only the pointer `ad` is kept, so the name must outlive the
// object, as a literal does.
OrtamDegiskeni::OrtamDegiskeni(const char* ad)
    : ad_(ad), eski_(qEnvironmentVariableIsSet(ad) ? std::optional(qEnvironmentVariable(ad)) : std::nullopt) {}

void OrtamDegiskeni::yaz(const QString& deger) const { sistem::ortama_yaz(ad_, deger); }

OrtamDegiskeni::~OrtamDegiskeni() {
    if (eski_)
        sistem::ortama_yaz(ad_, *eski_);
    else
        qunsetenv(ad_);
}

// One pass suffices only if every edge into a parent stands before the edges out of it: a later
// addition to the parent is not passed down. With K-0→A 2, A→B 3 and K-0→B 4, B gets 1·2·3 + 4 =
// 10.
const QHash<QString, Ondalik>& toplam_miktarlar(Ortam& o, const QString& yol) {
    // The path alone is the key, so a file rewritten under the same path still gets its first
    // totals.
    if (const auto bilinen = o.miktarlar.find(yol); bilinen != o.miktarlar.end()) return bilinen->second;
    const Ek belge = dosya::json_oku(yol).first;
    std::unordered_map<std::string, long long> toplam;  // whole quantities: plain integers suffice
    for (const Ek& kok : belge.at("kokler")) toplam[kok.get<std::string>()] = 1;
    for (const Ek& kenar : belge.at("agac")) {
        const auto ust = toplam.find(kenar.at("ust").get<std::string>());
        dogrula(ust != toplam.end(),
                u"üst kalemi önce gelmeyen kenar: "_s + QString::fromStdString(kenar.at("ust").get<std::string>()));
        // Copied out before the next line, where `toplam[...]` may insert the child, rehash and
        // invalidate `ust`.
        const long long carpan = ust->second;
        toplam[kenar.at("alt").get<std::string>()] += kenar.at("miktar").get<long long>() * carpan;
    }
    QHash<QString, Ondalik> sonuc;
    for (const auto& [anahtar, miktar] : toplam) sonuc.insert(QString::fromStdString(anahtar), Ondalik(miktar));
    return o.miktarlar.emplace(yol, std::move(sonuc)).first->second;
}

QString gecici_yol(const Ortam& o, const QString& ad) {
    return QDir(QString::fromStdU16String(o.gecici.u16string())).filePath(ad);
}

void dosya_yaz(const QString& yol, const QByteArray& bayt) { dosya::atomik_yaz(yol, bayt); }

// Lines are joined as they come, without quoting, so a field holding a separator must arrive
// already quoted.
QByteArray csv_metni(std::initializer_list<const char*> satirlar) {
    QByteArray bayt("\xEF\xBB\xBF");
    for (const char* satir : satirlar) bayt += QByteArray(satir) + "\r\n";
    return bayt;
}

Ek ezl_listesi(const char* uretildi, Ek kalemler, Ek agac) {
    return Ek{{"bicim", "ezl-1"},
              {"urun", "VELORA LUMIKAR"},
              {"urun_surumu", "0"},
              {"uretildi", uretildi},
              {"alanlar", Ek::array({"mekanik"})},
              {"kokler", Ek::array({"K-0"})},
              {"kalemler", std::move(kalemler)},
              {"agac", std::move(agac)}};
}

Ek ezl_kenari(const std::string& ust, const std::string& alt, Ek miktar) {
    return Ek{{"ust", ust}, {"alt", alt}, {"miktar", std::move(miktar)}};
}

void iletileri_topla(Ortam& o, pencere::AnaPencere& p) {
    // The window keeps this reference to `o`, so `o` must outlive the hooks. The list is created
    // at the first message.
    const auto topla = [&o](const QString& baslik, const QString& metin) {
        if (!o.iletiler) o.iletiler.emplace();
        o.iletiler->emplace_back(baslik, metin);
    };
    p.bilgi = topla;
    p.uyari = topla;
}

pencere::AnaPencere& yazip_ac(Ortam& o, const QString& yol, const QByteArray& icerik) {
    dosya_yaz(yol, icerik);
    pencere::AnaPencere& p = o.pencere();
    // Counted before opening, so messages left by earlier steps are not blamed on this file.
    const std::size_t ileti = ileti_sayisi(o);
    dogrula(p.liste_ac(yol));
    yeni_ileti_yok(o, ileti, dosya::dosya_adi(yol));
    return p;
}

QString kalem_metni(const liste::Kalem* k) {
    if (!k) return {};
    // The arguments are filled in together, so a "%1" inside an item's own text stays as it is.
    return u"Kalem(anahtar=%1, tanim=%2, birim=%3, miktar=%4, malzeme=%5)"_s.arg(k->anahtar, k->tanim, k->birim,
                                                                                 sayi::metin(k->miktar), k->malzeme);
}

QString satir_metni(const maliyet::Satir& s) {
    return u"Satir(kalem=%1, miktar=%2, birim_fiyat=%3, tutar_tl=%4, durum=%5)"_s.arg(
        s.kalem->anahtar, sayi::metin(s.miktar), sayi::metin(s.birim_fiyat).value_or(u"None"_s),
        sayi::metin(s.tutar_tl).value_or(u"None"_s), s.durum_metni());
}

const liste::Kalem& ilk_kalem(const pencere::AnaPencere& p) {
    if (!p.liste || p.liste->kalemler.isEmpty()) throw std::out_of_range("listede kalem yok");
    return p.liste->kalemler.first();
}

const maliyet::Satir& satir_bul(const maliyet::Sonuc& sonuc, const QString& anahtar) {
    for (const maliyet::Satir& s : sonuc.satirlar)
        if (s.kalem->anahtar == anahtar) return s;
    throw std::out_of_range((u"maliyet satırı yok: "_s + anahtar).toStdString());
}

// At a price of 40, a row of 241.950 kg costs 9678.00.
katalog::Katalog kilo_katalogu(const QString& siparis_no, int fiyat) {
    auto kayit = std::make_shared<katalog::Kayit>();
    kayit->uretici = liste::MARKASIZ;
    kayit->siparis_no = siparis_no;
    kayit->birim = u"kg"_s;
    kayit->birim_fiyat = Ondalik(fiyat);
    return katalog::Katalog({kayit});
}

const satinalma::AlimSatiri& alim_satiri(const satinalma::AlimSonucu& sonuc, const QString& siparis_no) {
    const auto satir = std::ranges::find(sonuc.satirlar, siparis_no, &satinalma::AlimSatiri::siparis_no);
    if (satir == sonuc.satirlar.end())
        throw std::out_of_range((u"satın alma satırı yok: "_s + siparis_no).toStdString());
    return *satir;
}

// Starts from an empty purchase file each time, so no other project adds to the quantities.
satinalma::AlimSonucu tek_proje_alimi(const QString& yol, const katalog::Katalog& katalog) {
    satinalma::SatinAlmaDosyasi alim;
    alim.ekle(yol);
    return satinalma::hesapla(alim, &katalog);
}

}  // namespace zm::kurulum
