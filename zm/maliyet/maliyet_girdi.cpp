#include "zm/maliyet/maliyet_girdi.h"

#include "zm/katalog/katalog_duzen.h"
#include "zm/temel/sayi_siniri.h"

#include <QHash>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace zm::maliyet {

namespace {

// The percentages' names in their messages.
const QString FIRE = QStringLiteral("Fire");
const QString GENEL_GIDER = QStringLiteral("Genel gider");
const QString KAR = QStringLiteral("Kâr payı");

QString hucre(const QStringList& satir, qsizetype c) { return satir.value(c).trimmed(); }

QString sira(qsizetype r) { return QString::number(r + 1); }

// One typed number: `bos` for an empty text, else the value, or none after a message under `ad`.
std::optional<Ondalik> sayi_al(const QString& metin, const QString& ad, QStringList& sorunlar,
                               const std::optional<Ondalik>& bos = std::nullopt) {
    std::optional<Ondalik> d;
    try {
        d = sayi::coz(metin, sayi::Kip::elle);
    } catch (const SayiHatasi& h) {
        sorunlar << ad + u": "_s + h.mesaj();
        return std::nullopt;
    }
    if (!d) return bos;
    if (*d < sayi::SIFIR) {
        sorunlar << ad + u": eksi olamaz"_s;
        return std::nullopt;
    }
    // The cost file refuses such a value when it is opened again: every setting would be lost.
    if (sayi::asiri_buyuk(*d)) {
        sorunlar << ad + u": çok büyük"_s;
        return std::nullopt;
    }
    return d;
}

// A label of TURLER to its code; any other text unchanged, so a code typed in place of its label
// passes.
QString tur_kodu(const QString& etiket) {
    for (const auto& [kod, ad] : TURLER)
        if (ad == etiket) return kod;
    return etiket;
}

QString tur_secenekleri() {
    QStringList adlar;
    for (const auto& [kod, ad] : TURLER) adlar << ad;
    return adlar.join(u", "_s);
}

void kurlari_oku(const QList<QStringList>& satirlar, const QDate& bugun, Girdiler& g) {
    const QString TRY = u"TRY"_s;
    g.kur_tarihleri = QStringList(satirlar.size(), QString());
    for (qsizetype r = 0; r < satirlar.size(); ++r) {
        const QStringList& s = satirlar[r];
        QString kod;
        try {
            kod = katalog::para_coz(hucre(s, 0), QString());
        } catch (const DegerHatasi& h) {
            g.sorunlar << u"Kur "_s + sira(r) + u": "_s + h.mesaj();
            continue;
        }
        if (kod.isEmpty()) continue;
        const std::optional<Ondalik> kur =
            kod == TRY ? std::optional(Ondalik(1)) : sayi_al(hucre(s, 1), kod + u" kuru"_s, g.sorunlar);
        // Only accepted rows count: a refused or empty earlier row of the currency leaves room.
        if (g.kurlar.contains(kod)) {
            g.sorunlar << kod + u" kuru iki kez yazılmış"_s;
            continue;
        }
        if (!kur) continue;
        if (!(*kur > sayi::SIFIR)) {
            g.sorunlar << kod + u" kuru sıfır olamaz"_s;
            continue;
        }
        QString tarih;
        if (kod != TRY) {
            try {
                tarih = katalog::tarih_coz(hucre(s, 2));
            } catch (const DegerHatasi& h) {
                g.sorunlar << kod + u" kuru: "_s + h.mesaj();
                continue;
            }
            if (tarih.isEmpty()) tarih = bugun.toString(Qt::ISODate);
            g.kur_tarihleri[r] = tarih;
        }
        g.kurlar.emplace(kod, Kur{*kur, tarih});
    }
    if (!g.kurlar.contains(TRY)) g.kurlar.emplace(TRY, Kur{Ondalik(1), QString()});
}

void iscilikleri_oku(const QList<QStringList>& satirlar, Girdiler& g) {
    for (qsizetype r = 0; r < satirlar.size(); ++r) {
        const QStringList& s = satirlar[r];
        const QString ad = u"İşçilik "_s + sira(r);
        // Both are read, so one row can give two messages.
        const auto saat = sayi_al(hucre(s, 1), ad + u" saat"_s, g.sorunlar);
        const auto ucret = sayi_al(hucre(s, 2), ad + u" ücret"_s, g.sorunlar);
        if (!saat || !ucret) continue;
        QString isim = hucre(s, 0);
        if (isim.isEmpty()) isim = u"İş "_s + sira(r);
        g.iscilik.emplace_back(int(r + 1), Iscilik{isim, *saat, *ucret});
    }
}

void ekleri_oku(const QList<QStringList>& satirlar, Girdiler& g) {
    for (qsizetype r = 0; r < satirlar.size(); ++r) {
        const QStringList& s = satirlar[r];
        const QString ad = u"Ek satır "_s + sira(r);
        const auto tutar = sayi_al(hucre(s, 2), ad + u" tutar"_s, g.sorunlar);
        const QString etiket = hucre(s, 1);
        const QString tur = tur_kodu(etiket);
        if (!TUR_ADI.contains(tur)) {
            g.sorunlar << ad + u": tür \""_s + etiket + u"\" ("_s + tur_secenekleri() + u")"_s;
            continue;
        }
        QString para;
        try {
            para = katalog::para_coz(hucre(s, 3));
        } catch (const DegerHatasi& h) {
            g.sorunlar << ad + u": "_s + h.mesaj();
            continue;
        }
        if (!tutar) continue;
        g.ek_satirlar.emplace_back(int(r + 1), EkSatir{hucre(s, 0), tur, *tutar, para});
    }
}

// ---- Applying.

// The accepted values in the order of their messages (percentages, rates, labour, extra lines),
// each with its name and whether the cost file already holds it.
struct Deger {
    QString ad;
    bool yeni;
};

struct Secim {
    const Girdiler& g;
    const MaliyetDosyasi& eski;
    std::vector<Deger> degerler{};
    // Per value: the typed one (true) or the cost file's previous one.
    std::vector<bool> yazilan{};

    Secim(const Girdiler& g_, const MaliyetDosyasi& eski_) : g(g_), eski(eski_) {
        const auto oran = [this](const QString& ad, const std::optional<Ondalik>& yeni, const Ondalik& onceki) {
            degerler.push_back({ad, yeni && *yeni != onceki});
        };
        oran(FIRE, g.fire, eski.fire);
        oran(GENEL_GIDER, g.genel_gider, eski.genel_gider);
        oran(KAR, g.kar, eski.kar);
        for (const auto& [kod, kur] : g.kurlar) {
            const auto o = eski.kurlar.find(kod);
            degerler.push_back({kod + u" kuru"_s, o == eski.kurlar.end() || !(o->second == kur)});
        }
        // A line counts as held when the cost file has as many lines equal to it.
        const auto satirlar = [this](const auto& yeniler, const auto& eskiler, const QString& onek) {
            std::vector<bool> kullanildi(eskiler.size(), false);
            for (const auto& [n, satir] : yeniler) {
                bool var = false;
                for (std::size_t i = 0; i < eskiler.size() && !var; ++i)
                    if (!kullanildi[i] && eskiler[i] == satir) kullanildi[i] = var = true;
                degerler.push_back({onek + QString::number(n), !var});
            }
        };
        satirlar(g.iscilik, eski.iscilik, u"İşçilik "_s);
        satirlar(g.ek_satirlar, eski.ek_satirlar, u"Ek satır "_s);
        yazilan.assign(degerler.size(), true);
    }

    void yaz(MaliyetDosyasi& d) const {
        std::size_t i = 0;
        const auto oran = [&](const std::optional<Ondalik>& yeni, const Ondalik& onceki) {
            const bool al = yazilan[i++];
            return yeni && al ? *yeni : onceki;
        };
        d.fire = oran(g.fire, eski.fire);
        d.genel_gider = oran(g.genel_gider, eski.genel_gider);
        d.kar = oran(g.kar, eski.kar);
        d.kurlar.clear();
        for (const auto& [kod, kur] : g.kurlar) {
            if (yazilan[i++])
                d.kurlar.emplace(kod, kur);
            else if (const auto o = eski.kurlar.find(kod); o != eski.kurlar.end())
                d.kurlar.emplace(kod, o->second);
        }
        d.iscilik.clear();
        for (const auto& [n, satir] : g.iscilik)
            if (yazilan[i++]) d.iscilik.push_back(satir);
        d.ek_satirlar.clear();
        for (const auto& [n, satir] : g.ek_satirlar)
            if (yazilan[i++]) d.ek_satirlar.push_back(satir);
    }
};

// Compared as content: the sorted form makes key order ({EUR, TRY} or {TRY, EUR}) no change,
// while numbers stay texts, so 3,0 typed over 3 still is one.
nlohmann::json icerik(const MaliyetDosyasi& d) {
    auto s = d.sozluk();
    s.erase("kaydedildi");
    return nlohmann::json(s);
}

}  // namespace

Girdiler girdileri_oku(const GirdiMetinleri& m, const QDate& bugun) {
    Girdiler g;
    g.proje_kodu = m.proje.trimmed();
    g.fire = sayi_al(m.fire, FIRE, g.sorunlar, sayi::SIFIR);
    g.genel_gider = sayi_al(m.genel, GENEL_GIDER, g.sorunlar, sayi::SIFIR);
    g.kar = sayi_al(m.kar, KAR, g.sorunlar, sayi::SIFIR);
    kurlari_oku(m.kurlar, bugun, g);
    iscilikleri_oku(m.iscilik, g);
    ekleri_oku(m.ek, g);
    return g;
}

GirdiUygulamasi girdileri_uygula(MaliyetDosyasi& dosya, const Girdiler& girdiler,
                                 const std::shared_ptr<const liste::ParcaListesi>& liste,
                                 const katalog::Katalog* katalog) {
    const nlohmann::json onceki = icerik(dosya);
    const MaliyetDosyasi eski = dosya;
    dosya.proje_kodu = girdiler.proje_kodu;
    Secim secim(girdiler, eski);
    GirdiUygulamasi u;
    QString neden;
    const auto dene = [&]() -> bool {
        secim.yaz(dosya);
        try {
            u.sonuc = hesapla(liste, katalog, dosya);
            return true;
        } catch (const AritmetikHatasi& h) {
            neden = h.mesaj();
            return false;
        }
    };
    if (!dene()) {
        // Only the values the cost file does not hold yet can be at fault: from the file with none
        // of them, each is taken in turn while the cost still calculates.
        for (std::size_t i = 0; i < secim.degerler.size(); ++i) secim.yazilan[i] = !secim.degerler[i].yeni;
        if (!dene()) {
            // Not even without them: every value is applied, and the window reports the failure.
            secim.yazilan.assign(secim.degerler.size(), true);
            secim.yaz(dosya);
            u.sonuc.reset();
        } else {
            std::optional<Sonuc> son = std::move(u.sonuc);
            for (std::size_t i = 0; i < secim.degerler.size(); ++i) {
                if (!secim.degerler[i].yeni) continue;
                secim.yazilan[i] = true;
                if (dene()) {
                    son = std::move(u.sonuc);
                } else {
                    secim.yazilan[i] = false;
                    u.sorunlar << secim.degerler[i].ad + u": hesaplanamıyor ("_s + neden + u")"_s;
                }
            }
            secim.yaz(dosya);
            u.sonuc = std::move(son);
        }
    }
    if (icerik(dosya) != onceki) dosya.degisti = true;
    return u;
}

}  // namespace zm::maliyet
