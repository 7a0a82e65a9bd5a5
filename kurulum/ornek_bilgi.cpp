#include "kurulum/ornek_bilgi.h"

#include "zm/dosya/dosya.h"
#include "zm/maliyet/ornek.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

QString metin(const Ek& nesne, const char* anahtar) { return QString::fromStdString(nesne.value(anahtar, "")); }

// The cost type of a sample item by its kind: the generator makes only these.
QString tur(const QString& tip) { return tip == u"uretim"_s ? u"malzeme"_s : u"satin_alinan"_s; }

}  // namespace

QString ornek_anahtari(const QString& kod, const QString& uretici, const QString& siparis_no) {
    return kod.isEmpty() ? uretici + u'|' + siparis_no : kod;
}

std::vector<katalog::Kayit> kayit_kopyalari(const katalog::Katalog& katalog) {
    std::vector<katalog::Kayit> kopyalar;
    kopyalar.reserve(katalog.kayitlar().size());
    for (const katalog::KayitP& k : katalog.kayitlar()) kopyalar.push_back(*k);
    return kopyalar;
}

Ornek ornek_oku(const QString& yol, const std::vector<katalog::Kayit>& kayitlar) {
    const Ek belge = dosya::json_oku(yol).first;
    Ornek o;
    o.yol = yol;
    for (const Ek& k : belge.at("kalemler")) {
        const QString anahtar = metin(k, "anahtar");
        o.anahtarlar << anahtar;
        o.kalemler.insert(anahtar, {metin(k, "tip"), metin(k, "kod"), metin(k, "uretici"), metin(k, "siparis_no"), {}});
    }
    const std::string kok = ornek::KOK.toStdString();
    for (const Ek& kenar : belge.at("agac"))
        if (kenar.at("ust") == kok) o.alt_montajlar << QString::fromStdString(kenar.at("alt").get<std::string>());
    for (const katalog::Kayit& kayit : kayitlar) {
        const auto kalem = o.kalemler.find(ornek_anahtari(kayit.kod, kayit.uretici, kayit.siparis_no));
        dogrula(kalem != o.kalemler.end(), u"örnek katalogda listede olmayan kayıt: "_s + kayit.kod + kayit.siparis_no);
        kalem->kayit = kayit;
    }
    for (const OrnekKalem& k : o.kalemler) o.kayitsiz += k.tip != u"montaj"_s && !k.kayit;
    return o;
}

const OrnekKalem& ornek_kalemi(const Ornek& ornek, const QString& anahtar) {
    const auto k = ornek.kalemler.find(anahtar);
    if (k == ornek.kalemler.end()) throw std::out_of_range((u"örnekte olmayan kalem: "_s + anahtar).toStdString());
    return *k;
}

std::optional<Ondalik> yazilan_kur(const Girdiler& girdiler, const QString& para) {
    if (para == u"TRY"_s) return Ondalik(1);
    const auto kur = girdiler.kurlar.find(para);
    return kur == girdiler.kurlar.end() ? std::nullopt : std::optional(kur->second);
}

BeklenenMaliyet bekleneni_hesapla(const Ornek& ornek, const QHash<QString, Ondalik>& miktarlar, const Girdiler& girdiler) {
    BeklenenMaliyet b;
    QSet<QString> kursuz;
    for (const QString& anahtar : ornek.anahtarlar) {
        const OrnekKalem& k = ornek.kalemler[anahtar];
        if (k.tip == u"montaj"_s) continue;
        std::optional<ProjeFiyati> fiyat;
        if (const auto proje = girdiler.fiyatlar.find(anahtar); proje != girdiler.fiyatlar.end())
            fiyat = *proje;
        else if (k.kayit && k.kayit->birim_fiyat)
            fiyat = ProjeFiyati{*k.kayit->birim_fiyat, k.kayit->para};
        if (!fiyat) {
            ++b.fiyatsiz;
            continue;
        }
        const std::optional<Ondalik> kur = yazilan_kur(girdiler, fiyat->para);
        if (!kur) {
            kursuz.insert(fiyat->para);
            continue;
        }
        const Ondalik tutar = sayi::kurus(miktarlar.value(anahtar) * fiyat->fiyat * *kur);
        b.tutar.insert(anahtar, tutar);
        b.turler[tur(k.tip)] += tutar;
    }
    b.kursuz = QStringList(kursuz.begin(), kursuz.end());
    b.kursuz.sort();
    b.fire = sayi::kurus(b.turler[u"malzeme"_s] * girdiler.fire / Ondalik(100));
    b.maliyet = b.fire;
    for (const auto& [t, tutar] : b.turler) b.maliyet += tutar;
    b.onerilen = sayi::kurus(b.maliyet * (Ondalik(100) + girdiler.kar) / Ondalik(100));
    return b;
}

void maliyeti_denetle(const maliyet::Sonuc& sonuc, const BeklenenMaliyet& b) {
    const auto yaz = [](const std::optional<Ondalik>& d) { return sayi::metin(d).value_or(u"yok"_s); };
    QSet<QString> gorulen;
    for (const maliyet::Satir& satir : sonuc.satirlar) {
        const QString& anahtar = satir.kalem->anahtar;
        gorulen.insert(anahtar);
        const auto beklenen = b.tutar.find(anahtar);
        const std::optional<Ondalik> olmali = beklenen == b.tutar.end() ? std::nullopt : std::optional(*beklenen);
        dogrula(satir.tutar_tl == olmali,
                u"Kalem "_s + anahtar + u": tutar "_s + yaz(satir.tutar_tl) + u" ≠ "_s + yaz(olmali));
    }
    for (auto it = b.tutar.cbegin(); it != b.tutar.cend(); ++it)
        dogrula(gorulen.contains(it.key()), u"maliyette satırı olmayan kalem: "_s + it.key());
    dogrula(sonuc.fiyatsiz == b.fiyatsiz,
            u"fiyatsız "_s + QString::number(sonuc.fiyatsiz) + u" ≠ "_s + QString::number(b.fiyatsiz));
    dogrula(sonuc.kursuz == b.kursuz,
            u"kuru olmayan ["_s + sonuc.kursuz.join(u", "_s) + u"] ≠ ["_s + b.kursuz.join(u", "_s) + u"]"_s);
    for (const auto& [t, tutar] : b.turler)
        dogrula(sonuc.turler.contains(t) && sonuc.turler.at(t) == tutar,
                t + u" toplamı "_s + yaz(sonuc.turler.contains(t) ? std::optional(sonuc.turler.at(t)) : std::nullopt) +
                    u" ≠ "_s + sayi::metin(tutar));
    dogrula(sonuc.fire == b.fire, u"fire "_s + sayi::metin(sonuc.fire) + u" ≠ "_s + sayi::metin(b.fire));
    dogrula(sonuc.maliyet == b.maliyet, u"maliyet "_s + sayi::metin(sonuc.maliyet) + u" ≠ "_s + sayi::metin(b.maliyet));
    dogrula(sonuc.onerilen == b.onerilen,
            u"önerilen fiyat "_s + sayi::metin(sonuc.onerilen) + u" ≠ "_s + sayi::metin(b.onerilen));
}

void girdileri_denetle(const maliyet::MaliyetDosyasi& dosya, const Girdiler& g) {
    for (const auto& [para, kur] : g.kurlar) {
        const auto bulunan = dosya.kurlar.find(para);
        dogrula(bulunan != dosya.kurlar.end() && bulunan->second.kur == kur,
                para + u" kuru maliyet dosyasında "_s +
                    (bulunan == dosya.kurlar.end() ? u"yok"_s : sayi::metin(bulunan->second.kur)));
    }
    dogrula(dosya.kar == g.kar && dosya.fire == g.fire,
            u"maliyet dosyasında kâr "_s + sayi::metin(dosya.kar) + u", fire "_s + sayi::metin(dosya.fire));
    for (auto it = g.fiyatlar.cbegin(); it != g.fiyatlar.cend(); ++it) {
        const maliyet::KalemAyari ayar = dosya.ayar(it.key());
        dogrula(ayar.birim_fiyat == it->fiyat && ayar.para == it->para,
                it.key() + u": maliyet dosyasında fiyat "_s + sayi::metin(ayar.birim_fiyat).value_or(u"yok"_s) + u' ' +
                    ayar.para);
    }
}

void katalog_degismedi(const katalog::Katalog& katalog, const Ornek& ornek) {
    for (const katalog::KayitP& kayit : katalog.kayitlar()) {
        const QString anahtar = ornek_anahtari(kayit->kod, kayit->uretici, kayit->siparis_no);
        const auto k = ornek.kalemler.find(anahtar);
        dogrula(k != ornek.kalemler.end() && k->kayit == *kayit, u"katalog değişti: "_s + anahtar);
    }
}

std::optional<Ondalik> hucre_sayisi(const xlsx::Hucre& hucre) {
    if (const auto d = hucre.ondalik()) return d;
    if (const auto t = hucre.tamsayi()) return Ondalik(*t);
    if (const auto k = hucre.kesirli()) return sayi::coz(*k);
    return std::nullopt;
}

}  // namespace zm::kurulum
