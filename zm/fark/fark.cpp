#include "zm/fark/fark.h"

#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_paylas.h"
#include "zm/maliyet/maliyet.h"
#include "zm/temel/metin.h"

#include <QSet>
#include <algorithm>
#include <exception>
#include <future>

using namespace Qt::StringLiterals;

namespace zm::fark {

using liste::Kalem;
using liste::ParcaListesi;

namespace {

const QString OK = u" → "_s;
const QString BOS = u"—"_s;

QString ya_da_cizgi(const QString& s) { return s.isEmpty() ? BOS : s; }

// One side's rows by the position of their item: each row points into the list it priced.
class Tutarlar {
public:
    Tutarlar(const ParcaListesi& liste, const maliyet::Sonuc& sonuc)
        : liste_(liste), satirlar_(static_cast<size_t>(liste.kalemler.size()), nullptr) {
        for (const maliyet::Satir& r : sonuc.satirlar) satirlar_[konum(*r.kalem)] = &r;
    }

    size_t konum(const Kalem& k) const { return static_cast<size_t>(&k - liste_.kalemler.constData()); }

    // The amount of the key's row; the later row of a repeated key stands, as the later item
    // holds the key in the list's index.
    std::optional<Ondalik> tutar(const QString& anahtar) const {
        const maliyet::Satir* r = satirlar_[konum(*liste_.kalem(anahtar))];
        return r ? r->tutar_tl : std::nullopt;
    }

private:
    const ParcaListesi& liste_;
    std::vector<const maliyet::Satir*> satirlar_;
};

QString ust_kimlik(const ParcaListesi& l) {
    const auto it = l.ust.find(u"belge_kimligi"_s);
    return it == l.ust.end() ? QString() : it->second.toString();
}

QStringList uyarilar(const ParcaListesi& eski, const ParcaListesi& yeni) {
    QStringList u;
    if (eski.bicim != yeni.bicim)
        u << u"Biçimler farklı ("_s + eski.bicim + u" / "_s + yeni.bicim + u"); kalem anahtarları uyuşmayabilir."_s;
    const QString ek = ust_kimlik(eski), yk = ust_kimlik(yeni);
    if (!ek.isEmpty() && !yk.isEmpty() && ek != yk)
        u << u"Belge kimlikleri farklı ("_s + ek + u" / "_s + yk + u"): farklı belgeler olabilir."_s;
    if (eski.sha == yeni.sha) u << u"İki dosya aynı (SHA aynı)."_s;
    return u;
}

// Equivalence identity → the items that carry it and whose key the other side lacks.
QHash<QString, std::vector<const Kalem*>> adaylar(const ParcaListesi& liste, const ParcaListesi& diger) {
    QHash<QString, std::vector<const Kalem*>> g;
    for (const Kalem& k : liste.kalemler) {
        if (diger.kalem(k.anahtar)) continue;
        const QString kimlik = maliyet::esdeger_kimligi(k);
        if (!kimlik.isEmpty()) g[kimlik].push_back(&k);
    }
    return g;
}

// The text of the field named `a` as a change shows it; "yok" / "var" for the leaf flag.
// DegerHatasi for a name that is no compared field.
QString alan_metni(const Kalem& k, const QString& a) {
    static const QHash<QString, QString Kalem::*> metinler = {
        {u"tip"_s, &Kalem::tip},
        {u"tanim"_s, &Kalem::tanim},
        {u"birim"_s, &Kalem::birim},
        {u"malzeme"_s, &Kalem::malzeme},
        {u"revizyon"_s, &Kalem::revizyon},
        {u"uretici"_s, &Kalem::uretici},
        {u"siparis_no"_s, &Kalem::siparis_no},
    };
    if (a == u"yaprak"_s) return k.yaprak ? u"yok"_s : u"var"_s;
    const auto it = metinler.constFind(a);
    if (it == metinler.constEnd()) throw DegerHatasi(u"karşılaştırılmayan alan: "_s + a);
    return k.*(*it);
}

}  // namespace

const Kalem* FarkSatiri::kalem() const { return yeni ? yeni : eski; }

Ondalik FarkSatiri::miktar_farki() const {
    return (yeni ? yeni->miktar : Ondalik()) - (eski ? eski->miktar : Ondalik());
}

std::optional<Ondalik> FarkSatiri::tutar_farki() const {
    const std::optional<Ondalik> e = eski ? eski_tutar : Ondalik();
    const std::optional<Ondalik> y = yeni ? yeni_tutar : Ondalik();
    if (!e || !y) return std::nullopt;
    return *y - *e;
}

QString FarkSatiri::degisen_metni() const {
    QStringList parcalar;
    if (eski && yeni && eski->miktar != yeni->miktar)
        parcalar << u"Miktar: "_s + sayi::miktar_yaz(eski->miktar) + OK + sayi::miktar_yaz(yeni->miktar);
    for (const AlanFarki& f : degisenler)
        parcalar << f.etiket + u": "_s + ya_da_cizgi(f.eski) + OK + ya_da_cizgi(f.yeni);
    return parcalar.join(u"; "_s);
}

tsl::ordered_map<QString, int> Fark::sayac() const {
    tsl::ordered_map<QString, int> s;
    for (const QString& d : DURUMLAR) s[d] = 0;
    for (const FarkSatiri& r : satirlar) ++s.at(r.durum);
    return s;
}

Ondalik Fark::maliyet_farki() const { return yeni_sonuc.maliyet - eski_sonuc.maliyet; }

Ondalik Fark::onerilen_farki() const { return yeni_sonuc.onerilen - eski_sonuc.onerilen; }

QHash<QString, const Kalem*> esdeger_ciftleri(const ParcaListesi& eski, const ParcaListesi& yeni) {
    const auto eskiler = adaylar(eski, yeni);
    const auto yeniler = adaylar(yeni, eski);
    QHash<QString, const Kalem*> ciftler;
    for (auto it = yeniler.cbegin(); it != yeniler.cend(); ++it) {
        const auto e = eskiler.constFind(it.key());
        if (it->size() == 1 && e != eskiler.cend() && e->size() == 1) ciftler.insert(it->front()->anahtar, e->front());
    }
    return ciftler;
}

Fark karsilastir(std::shared_ptr<const ParcaListesi> eski, std::shared_ptr<const ParcaListesi> yeni,
                 const katalog::Katalog* katalog, const maliyet::MaliyetDosyasi* dosya) {
    const maliyet::MaliyetDosyasi bos;
    const maliyet::MaliyetDosyasi& d = dosya ? *dosya : bos;

    Fark f{{}, eski, yeni, {}, {}, uyarilar(*eski, *yeni)};
    // The two revisions are priced side by side; the catalogue's lazy indexes, which have no
    // lock, are built before either reads them.
    if (katalog && !(eski->kalemler.isEmpty() && yeni->kalemler.isEmpty())) katalog::hazirla(*katalog);
    {
        // The old list's match keys serve its pricing only.
        const katalog::EslesmeTablosu eski_anahtarlar(eski->kalemler);
        auto eski_hesap = std::async(std::launch::async, [&] {
            const katalog::EslesmeKapsami kapsam(eski_anahtarlar);
            return maliyet::hesapla(eski, katalog, d);
        });
        std::exception_ptr yeni_hatasi;
        try {
            f.yeni_sonuc = maliyet::hesapla(yeni, katalog, d);
        } catch (...) {
            yeni_hatasi = std::current_exception();
        }
        f.eski_sonuc = eski_hesap.get();  // the old revision's failure first, as when priced in turn
        if (yeni_hatasi) std::rethrow_exception(yeni_hatasi);
    }

    const Tutarlar eski_tutarlar(*eski, f.eski_sonuc);
    const Tutarlar yeni_tutarlar(*yeni, f.yeni_sonuc);
    const auto ciftler = esdeger_ciftleri(*eski, *yeni);

    // Each row is first a sketch, without its sort key and amounts; the sketches are sorted and each
    // row is then made once, in its place.
    struct Taslak {
        const QString* durum;
        const Kalem* eski;
        const Kalem* yeni;
        std::vector<AlanFarki> degisenler;
    };
    // By the position of the item that holds its key in the old list: keys an equivalent took over.
    std::vector<bool> devralinan(static_cast<size_t>(eski->kalemler.size()));
    std::vector<Taslak> taslaklar;
    taslaklar.reserve(static_cast<size_t>(yeni->kalemler.size()));
    for (const Kalem& k : yeni->kalemler) {
        const Kalem* e = eski->kalem(k.anahtar);
        std::vector<AlanFarki> degisenler;
        if (!e) {
            if ((e = ciftler.value(k.anahtar))) {
                devralinan[eski_tutarlar.konum(*eski->kalem(e->anahtar))] = true;
                for (const Alan& a : CIFT_ALANLARI) {
                    const QString o = alan_metni(*e, a.ad), n = alan_metni(k, a.ad);
                    if (o != n) degisenler.push_back({a.etiket, o, n});
                }
            }
        }
        if (!e) {
            taslaklar.push_back({&EKLENDI, nullptr, &k, {}});
            continue;
        }
        for (const Alan& a : ALANLAR) {
            const QString o = alan_metni(*e, a.ad), n = alan_metni(k, a.ad);
            if (o != n) degisenler.push_back({a.etiket, o, n});
        }
        const QString* durum = !degisenler.empty() || e->miktar != k.miktar ? &DEGISTI : &AYNI;
        taslaklar.push_back({durum, e, &k, std::move(degisenler)});
    }
    for (const Kalem& k : eski->kalemler)
        if (!yeni->kalem(k.anahtar) && !devralinan[eski_tutarlar.konum(*eski->kalem(k.anahtar))])
            taslaklar.push_back({&CIKTI, &k, nullptr, {}});

    // Sort keys worked out once per row, not per comparison, and let go with the order they give
    // before the rows are made.
    struct Sira {
        qsizetype durum;
        metin::SiraAnahtari anahtar;
        size_t konum;
    };
    std::vector<size_t> sirali;
    {
        std::vector<Sira> sira;
        sira.reserve(taslaklar.size());
        for (size_t i = 0; i < taslaklar.size(); ++i) {
            const Taslak& t = taslaklar[i];
            const Kalem& k = t.yeni ? *t.yeni : *t.eski;
            sira.push_back({DURUMLAR.indexOf(*t.durum), metin::tr_anahtar(k.kod.isEmpty() ? k.anahtar : k.kod), i});
        }
        std::stable_sort(sira.begin(), sira.end(), [](const Sira& a, const Sira& b) {
            if (a.durum != b.durum) return a.durum < b.durum;
            return a.anahtar < b.anahtar;
        });
        sirali.reserve(sira.size());
        for (const Sira& s : sira) sirali.push_back(s.konum);
    }
    f.satirlar.reserve(taslaklar.size());
    for (const size_t konum : sirali) {
        Taslak& t = taslaklar[konum];
        f.satirlar.push_back({t.yeni ? t.yeni->anahtar : t.eski->anahtar, *t.durum, t.eski, t.yeni,
                              std::move(t.degisenler), t.eski ? eski_tutarlar.tutar(t.eski->anahtar) : std::nullopt,
                              t.yeni ? yeni_tutarlar.tutar(t.yeni->anahtar) : std::nullopt});
    }
    return f;
}

QStringList sahipsiz_ayarlar(const maliyet::MaliyetDosyasi& dosya, const ParcaListesi& liste) {
    std::vector<std::pair<QByteArray, QString>> sahipsiz;
    for (const auto& [anahtar, ayar] : dosya.kalemler)
        if (!liste.kalem(anahtar)) sahipsiz.emplace_back(anahtar.toUtf8(), anahtar);
    // UTF-8 bytes sort as code points; UTF-16 units would not beyond the basic plane.
    std::sort(sahipsiz.begin(), sahipsiz.end());
    QStringList s;
    s.reserve(static_cast<qsizetype>(sahipsiz.size()));
    for (auto& [bayt, anahtar] : sahipsiz) s << std::move(anahtar);
    return s;
}

int sahipsizleri_sil(maliyet::MaliyetDosyasi& dosya, const ParcaListesi& liste) {
    const QStringList sahipsiz = sahipsiz_ayarlar(dosya, liste);
    if (sahipsiz.isEmpty()) return 0;
    // One pass keeps the others' order; erasing key by key would shift the rest each time.
    const QSet<QString> silinecek(sahipsiz.cbegin(), sahipsiz.cend());
    decltype(dosya.kalemler) kalan;
    kalan.reserve(dosya.kalemler.size() - static_cast<size_t>(sahipsiz.size()));
    for (auto& [anahtar, ayar] : dosya.kalemler)
        if (!silinecek.contains(anahtar)) kalan.insert({anahtar, ayar});
    dosya.kalemler = std::move(kalan);
    dosya.degisti = true;
    return static_cast<int>(sahipsiz.size());
}

}  // namespace zm::fark
