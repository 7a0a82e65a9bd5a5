/*
 * Compares what the program produced with the reference worked out apart from it, and throws
 * through dogrula at the first difference. Cost results, cost files and the catalogue each have a
 * check of their own, and the two that walk items pass every row through KalemSayimi, which
 * rejects unknown and repeated keys before the final count is taken. The sheet helpers bring cells
 * to decimals or plain text so that values compare regardless of how a cell stores them. The
 * message helpers work from counts taken before and after an action.
 */
#include "kurulum/denetim.h"

#include "zm/maliyet/maliyet_dosya.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

// Rows are checked first, then the counts, the totals by type and the final figures, so a failure
// names the most specific difference.
void maliyeti_denetle(const maliyet::Sonuc& sonuc, const BeklenenMaliyet& b, const Ornek& ornek) {
    const auto goster = [](const std::optional<Ondalik>& d) { return sayi::metin(d).value_or(u"yok"_s); };
    KalemSayimi sayim(ornek, u"maliyet"_s);
    for (const maliyet::Satir& satir : sonuc.satirlar) {
        const QString& anahtar = satir.kalem->anahtar;
        sayim.satir(anahtar);
        // Both sides are optional: an item without a price or a rate must have no amount in the
        // result either, and a zero there fails.
        tutar_denetle(u"maliyet"_s, anahtar, satir.tutar_tl, b.tutari(anahtar));
    }
    // The rows seen are already known and distinct, so an equal count proves that no item was left
    // out.
    sayim.tamam(ornek.anahtarlar.size());
    dogrula(sonuc.fiyatsiz == b.fiyatsiz,
            u"fiyatsız "_s + QString::number(sonuc.fiyatsiz) + u" ≠ "_s + QString::number(b.fiyatsiz));
    dogrula(sonuc.kursuz == b.kursuz,
            u"kuru olmayan ["_s + sonuc.kursuz.join(u", "_s) + u"] ≠ ["_s + b.kursuz.join(u", "_s) + u"]"_s);
    for (const auto& [t, tutar] : b.turler)
        dogrula(sonuc.turler.contains(t) && sonuc.turler.at(t) == tutar,
                t + u" toplamı "_s + goster(sonuc.turler.contains(t) ? std::optional(sonuc.turler.at(t)) : std::nullopt) +
                    u" ≠ "_s + sayi::metin(tutar));
    dogrula(sonuc.fire == b.fire, u"fire "_s + sayi::metin(sonuc.fire) + u" ≠ "_s + sayi::metin(b.fire));
    dogrula(sonuc.maliyet == b.maliyet, u"maliyet "_s + sayi::metin(sonuc.maliyet) + u" ≠ "_s + sayi::metin(b.maliyet));
    dogrula(sonuc.onerilen == b.onerilen,
            u"önerilen fiyat "_s + sayi::metin(sonuc.onerilen) + u" ≠ "_s + sayi::metin(b.onerilen));
}

void girdileri_denetle(const maliyet::MaliyetDosyasi& dosya, const Girdiler& g) {
    for (const auto& [para, kur] : g.kurlar) {
        const auto bulunan = dosya.kurlar.find(para);
        // The failure text is built even when the check passes, so it needs its own test for a
        // missing rate before it reads the entry.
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
    KalemSayimi sayim(ornek, u"katalog"_s);
    for (const katalog::KayitP& kayit : katalog.kayitlar()) {
        const QString anahtar = ornek_anahtari(kayit->kod, kayit->uretici, kayit->siparis_no);
        // An item that got no record holds an empty optional here, which never equals a record, so
        // an added record fails as well as an altered one.
        dogrula(sayim.satir(anahtar).kayit == *kayit, u"katalog değişti: "_s + anahtar);
    }
    sayim.tamam(ornek.kayitli);
}

const OrnekKalem& KalemSayimi::satir(const QString& anahtar) {
    // Counted before the checks, so the row number in a failure starts at 1.
    ++satir_;
    const auto k = ornek_.kalemler.find(anahtar);
    dogrula(k != ornek_.kalemler.end() && !gorulen_.contains(anahtar),
            yer_ + u" "_s + QString::number(satir_) + u". satır: örnekte olmayan ya da ikinci kez: "_s + anahtar);
    gorulen_.insert(anahtar);
    // Reached only when the key was found, so the iterator is valid; the reference points into the
    // sample, which must outlive this object.
    return *k;
}

void KalemSayimi::tamam(qsizetype beklenen) const {
    dogrula(gorulen_.size() == beklenen,
            yer_ + u": "_s + QString::number(gorulen_.size()) + u" kalem, örnekte "_s + QString::number(beklenen));
}

void tutar_denetle(const QString& yer, const QString& anahtar, const std::optional<Ondalik>& bulunan,
                   const std::optional<Ondalik>& olmali) {
    dogrula(bulunan == olmali, yer + u": "_s + anahtar + u": "_s + sayi::metin(bulunan).value_or(u"tutar yok"_s) +
                                   u" ≠ "_s + sayi::metin(olmali).value_or(u"tutar yok"_s));
}

std::size_t sutun_bul(const xlsx::Satir& baslik, const QString& ad) {
    // Compares whole cells, so only a text cell equal to the header matches; with repeated headers
    // the first one wins.
    const auto s = std::find(baslik.begin(), baslik.end(), xlsx::Hucre(ad));
    if (s == baslik.end()) throw AnahtarHatasi((u"'"_s + ad + u"'"_s).toStdString());
    return std::size_t(s - baslik.begin());
}

const xlsx::Hucre& sayfa_hucresi(const xlsx::Satir& satir, std::size_t sutun) {
    // Static because the function returns a reference: a local empty cell would be gone by the
    // time the caller read it.
    static const xlsx::Hucre bos;
    return sutun < satir.size() ? satir[sutun] : bos;
}

std::optional<Ondalik> hucre_sayisi(const xlsx::Hucre& hucre) {
    if (const auto d = hucre.ondalik()) return d;
    if (const auto t = hucre.tamsayi()) return Ondalik(*t);
    // A floating-point cell goes through its shortest digits, so 0.1 becomes exactly 0.1 and not
    // the long binary expansion of the double.
    if (const auto k = hucre.kesirli()) return kesirliden(*k);
    return std::nullopt;
}

QString sade(const std::optional<Ondalik>& d) {
    return d ? QString::fromStdString(d->ondaliklari_sadelestir().duz_metin()) : QString();
}

QString hucre_metni(const xlsx::Hucre& hucre) {
    if (const auto m = hucre.metin()) return *m;
    // A cell with neither text nor number ends up as an empty text, the same as an empty text
    // cell.
    return sade(hucre_sayisi(hucre));
}

std::size_t ileti_sayisi(const Ortam& o) { return o.iletiler ? o.iletiler->size() : 0; }

void yeni_ileti_yok(const Ortam& o, std::size_t once, const QString& ne) {
    const std::size_t simdi = ileti_sayisi(o);
    dogrula(simdi == once,
            ne + u" ileti gösterdi: "_s +
                (simdi > once ? (*o.iletiler)[once].first + u" · "_s + (*o.iletiler)[once].second : QString()));
}

void tek_ileti(const Ortam& o, std::size_t once, std::size_t sonra, const QString& baslik, const QString& metin_basi) {
    QStringList yeniler;
    for (std::size_t i = once; i < sonra; ++i) yeniler << (*o.iletiler)[i].first + u" · "_s + (*o.iletiler)[i].second;
    // The count is tested first, which keeps the index valid: with once = 3 and sonra = 4 only
    // entry 3 is read, and with no new message none is.
    const bool tek =
        sonra == once + 1 && (*o.iletiler)[once].first == baslik && (*o.iletiler)[once].second.startsWith(metin_basi);
    dogrula(tek, u"["_s + yeniler.join(u"; "_s) + u"] ≠ ["_s + baslik + u" · "_s + metin_basi + u"…]"_s);
}

}  // namespace zm::kurulum
