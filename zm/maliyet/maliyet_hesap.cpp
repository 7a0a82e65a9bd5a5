#include "zm/maliyet/maliyet_hesap.h"

#include "zm/temel/birim.h"
#include "zm/maliyet/maliyet_bulgu.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::maliyet {

Satir::Satir(const liste::Kalem& kalem_, QString tur_, std::optional<Ondalik> miktar_)
    : kalem(&kalem_), tur(std::move(tur_)), miktar(miktar_ ? *miktar_ : kalem_.miktar) {}

bool Satir::fiyatsiz() const { return !birim_fiyat && (durum == FIYAT_YOK || durum.startsWith(BIRIM_UYUSMUYOR)); }

bool Satir::hesap_disi() const { return durum == ALT_KALEMLER || durum == DAHIL; }

QString Satir::durum_metni() const { return birlestir(durum, bilgi, u" · "_s); }

TurToplamlari sifir_turler() {
    TurToplamlari t;
    for (const auto& [kod, ad] : TURLER) t.emplace(kod, Ondalik());
    return t;
}

katalog::Kurlar gecerli_kurlar(const MaliyetDosyasi& dosya) {
    katalog::Kurlar k;
    for (const auto& [kod, kur] : dosya.kurlar) k.emplace(kod, kur.kur);
    return katalog::gecerli_kurlar(k);
}

namespace {

// Price of one item: unit price, currency, source, supplier, status and information.
struct Fiyat {
    std::optional<Ondalik> birim_fiyat{};
    QString para{};
    QString kaynak{};
    QString tedarikci{};
    QString durum{};
    QString bilgi{};
};

// The project's own price of the item, else the catalogue's; the supplier is always the
// catalogue's.
Fiyat fiyat(const liste::Kalem& k, const KalemAyari& ayar, const katalog::Katalog* katalog,
            const katalog::Kurlar& kurlar) {
    const Bulgu b = katalogdan(katalog, Aranan::kalemden(k), kurlar);
    const QString tedarikci = b.kayit ? b.kayit->tedarikci : QString();
    if (ayar.birim_fiyat)
        return Fiyat{ayar.birim_fiyat, ayar.para.isEmpty() ? u"TRY"_s : ayar.para, u"proje"_s, tedarikci, {}, {}};
    if (!b.kayit) return Fiyat{{}, {}, {}, {}, b.durum, b.bilgi};
    return Fiyat{b.kayit->birim_fiyat, b.kayit->para, b.kaynak, tedarikci, {}, b.bilgi};
}

QString tur_kodu(const QString& tur) { return TUR_ADI.contains(tur) ? tur : DIGER; }

// Money to kuruş. An amount beyond the 28 digits of the arithmetic is refused naming what it was,
// so that the user can find the value that made it; `ad` is asked only then.
template <class Ad>
Ondalik tutar(const Ondalik& d, const Ad& ad) {
    try {
        return sayi::kurus(d);
    } catch (const AritmetikHatasi&) {
        throw AritmetikHatasi(ad() + u": tutar hesap sınırını aşıyor"_s);
    }
}

// A sum of amounts that still fits: beyond 28 digits it has lost its kuruş.
void sigmali(const Ondalik& toplam, const QString& ad) {
    tutar(toplam, [&] { return ad; });
}

QString tur_of(const KalemAyari& a, const liste::Kalem& k) { return a.tur.isEmpty() ? varsayilan_tur(k) : a.tur; }

// Each item's row of one calculation, with what the rows share.
class SatirHesabi {
public:
    SatirHesabi(const katalog::Katalog* katalog, const katalog::Kurlar& kurlar, const levha::Eslesme& es, Sonuc& s,
                QSet<QString>& kursuz)
        : katalog_(katalog), kurlar_(kurlar), es_(es), s_(s), kursuz_(kursuz) {}

    // A part made of raw material: its own price, and whether that price includes the material.
    void parca_fiyati_al(const liste::Kalem& k, const KalemAyari& a) {
        Fiyat f = fiyat(k, a, katalog_, kurlar_);
        if (f.birim_fiyat && !HAMMADDE_AYRICA.contains(tur_of(a, k))) dahil_.insert(k.anahtar);
        parca_fiyati_.insert(k.anahtar, std::move(f));
    }

    void satir(const liste::Kalem& k, const KalemAyari& a) {
        Satir& r = s_.satirlar.emplace_back(k, tur_of(a, k));
        r.not_ = a.not_;
        r.bilgi = k.bilgi;
        const Fiyat* kendi = nullptr;
        if (!kendisi_fiyatlanir(r, k, kendi)) return;
        Ondalik dusen;
        if (!dahil_olani_dus(r, k, dusen)) return;
        levha_uygula(r, k, dusen);
        ++s_.yaprak;
        if (!k.hata.isEmpty()) {
            r.durum = MIKTAR_OKUNAMADI;
            ++s_.hatali;
            return;
        }
        fiyatla(r, k, kendi ? *kendi : fiyat(k, a, katalog_, kurlar_));
    }

private:
    // A part made of raw material is priced by its own price when it has one; without one, and for
    // an assembly, the rows below it are. False when the row is not priced itself.
    bool kendisi_fiyatlanir(Satir& r, const liste::Kalem& k, const Fiyat*& kendi) const {
        if (k.hammaddeli) {
            kendi = &*parca_fiyati_.constFind(k.anahtar);
            if (!kendi->birim_fiyat) {
                r.durum = ALT_KALEMLER;
                if (!kendi->durum.isEmpty()) r.bilgi = u"kendi katalog fiyatı kullanılmadı: "_s + kendi->durum;
                return false;
            }
            r.bilgi = HAMMADDE_AYRICA.contains(r.tur) ? u"hammaddesi ayrıca sayılır"_s : u"hammaddesi bu fiyata dahil"_s;
            return true;
        }
        if (!k.yaprak) {
            r.durum = ALT_KALEMLER;
            return false;
        }
        return true;
    }

    // A raw material's quantity less what the parts whose price includes it use (`dusen`); the
    // other parts' pieces are kept for the cutting list. False when nothing is left to buy.
    bool dahil_olani_dus(Satir& r, const liste::Kalem& k, Ondalik& dusen) const {
        if (k.tip != u"hammadde"_s || k.ustler.isEmpty()) return true;
        for (const liste::UstPay& u : k.ustler) {
            if (dahil_.contains(u.anahtar))
                dusen += u.miktar * u.toplam;
            else
                r.parcalar.emplace_back(u.miktar, u.toplam);
        }
        if (dusen.sifir_mi()) return true;
        r.miktar = std::max(k.miktar - dusen, Ondalik());
        if (r.miktar.sifir_mi()) {
            r.durum = DAHIL;
            return false;
        }
        r.bilgi = sayi::miktar_yaz(dusen) + u' ' + birim::adi(k.birim) + u" parça fiyatına dahil"_s;
        return true;
    }

    // A sheet plan's group decides its material's quantity, unless part of that material is
    // already in a part's price or the quantity could not be read.
    void levha_uygula(Satir& r, const liste::Kalem& k, const Ondalik& dusen) {
        const auto u = es_.gruplar.find(k.anahtar);
        if (u == es_.gruplar.end()) return;
        if (!dusen.sifir_mi()) {
            s_.levha_uyarilari.append(
                u->second.grup->ad() +
                u": planın parçalarından bazıları dışarıdan alınıyor (parça fiyatına dahil); levha planı uygulanmadı"_s);
        } else if (k.hata.isEmpty()) {
            r.miktar = u->second.miktar();
            r.levha = std::make_shared<const levha::Uygulama>(u->second);
            r.bilgi = birlestir(r.bilgi, u->second.bilgi());
        }
    }

    // The row's price, rate and amount, added to its type's total.
    void fiyatla(Satir& r, const liste::Kalem& k, const Fiyat& f) {
        r.birim_fiyat = f.birim_fiyat;
        r.para = f.para;
        r.kaynak = f.kaynak;
        r.tedarikci = f.tedarikci;
        r.bilgi = birlestir(r.bilgi, f.bilgi);
        if (!r.birim_fiyat) {
            r.durum = f.durum.isEmpty() ? FIYAT_YOK : f.durum;
            ++s_.fiyatsiz;
            return;
        }
        const auto kur = kurlar_.find(r.para);
        if (kur == kurlar_.end()) {
            r.durum = r.para + KURU_YOK;
            kursuz_.insert(r.para);
            return;
        }
        r.kur = kur->second;
        const auto kalem_ = [&k] { return u"Kalem "_s + kalem_adi(k); };
        r.tutar_tl = tutar(r.miktar * *r.birim_fiyat * kur->second, kalem_);
        s_.turler[tur_kodu(r.tur)] += *r.tutar_tl;
        if (r.levha && r.tur == MALZEME)
            s_.firesiz +=
                tutar(r.levha->grup->brut * *r.birim_fiyat * kur->second, [&] { return kalem_() + u" levha brütü"_s; });
    }

    const katalog::Katalog* katalog_;
    const katalog::Kurlar& kurlar_;
    const levha::Eslesme& es_;
    Sonuc& s_;
    QSet<QString>& kursuz_;
    QHash<QString, Fiyat> parca_fiyati_;
    QSet<QString> dahil_;
};

}  // namespace

Sonuc hesapla(std::shared_ptr<const liste::ParcaListesi> liste, const katalog::Katalog* katalog,
              const MaliyetDosyasi& dosya) {
    Sonuc s;
    const katalog::Kurlar kurlar = gecerli_kurlar(dosya);
    const levha::Eslesme es = levha::eslestir(dosya.plan.get(), liste.get());
    s.levha_uyarilari = es.uyarilar;
    QSet<QString> kursuz;

    const QList<liste::Kalem> bos;
    const QList<liste::Kalem>& kalemler = liste ? liste->kalemler : bos;
    // Parts made of raw material first, so the raw-material rule does not depend on item order.
    SatirHesabi h{katalog, kurlar, es, s, kursuz};
    for (const liste::Kalem& k : kalemler)
        if (k.hammaddeli) h.parca_fiyati_al(k, dosya.ayar(k.anahtar));
    s.satirlar.reserve(static_cast<std::size_t>(kalemler.size()));
    for (const liste::Kalem& k : kalemler) h.satir(k, dosya.ayar(k.anahtar));

    for (const Iscilik& i : dosya.iscilik)
        s.turler[ISCILIK] += tutar(i.saat * i.ucret, [&i] { return u"İşçilik "_s + i.ad; });
    for (std::size_t n = 1; const EkSatir& e : dosya.ek_satirlar) {
        const auto kur = kurlar.find(e.para);
        const auto ad = [&e, n] { return u"Ek satır "_s + (e.tanim.isEmpty() ? QString::number(n) : e.tanim); };
        ++n;
        if (kur == kurlar.end()) {
            kursuz.insert(e.para);
            continue;
        }
        s.turler[tur_kodu(e.tur)] += tutar(e.tutar * kur->second, ad);
    }
    for (const auto& [kod, toplam] : s.turler) sigmali(toplam, TUR_ADI.at(kod));
    sigmali(s.firesiz, u"Levha planlı sac"_s);

    s.fire = tutar(std::max(s.turler[MALZEME] - s.firesiz, Ondalik()) * dosya.fire / YUZ, [] { return u"Fire"_s; });
    s.ara = s.fire;
    for (const auto& [kod, toplam] : s.turler) s.ara += toplam;
    sigmali(s.ara, u"Ara toplam"_s);
    s.genel_gider = tutar(s.ara * dosya.genel_gider / YUZ, [] { return u"Genel gider"_s; });
    s.maliyet = s.ara + s.genel_gider;
    sigmali(s.maliyet, u"Maliyet"_s);
    s.onerilen = tutar(s.maliyet * (Ondalik(1) + dosya.kar / YUZ), [] { return u"Önerilen fiyat"_s; });
    for (const auto& [kod, kur] : kurlar)
        if (kod != u"TRY"_s)
            s.doviz.emplace(
                kod, tutar(s.onerilen / kur, [&para = kod] { return u"Önerilen fiyat — "_s + para + u" karşılığı"_s; }));

    // Code-point order.
    std::vector<std::string> sirali;
    for (const QString& kod : kursuz) sirali.push_back(kod.toStdString());
    std::sort(sirali.begin(), sirali.end());
    for (const std::string& kod : sirali) s.kursuz.append(QString::fromStdString(kod));

    s.liste = std::move(liste);
    s.plan = dosya.plan;
    return s;
}

}  // namespace zm::maliyet
