// Combining the projects of a purchase list: each project priced by the cost calculation, the rows
// merged into lines, each line looked up in the catalogue, given its order quantity and amount,
// and the lines sorted so that the supplier groups come out in order.

#include "zm/temel/birim.h"
#include "zm/katalog/katalog_paylas.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_bulgu.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/temel/metin.h"
#include "zm/satinalma/satinalma.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <set>
#include <tuple>
#include <thread>

using namespace Qt::StringLiterals;

namespace zm::satinalma {

namespace {

// The rates of all projects, the first project's rate winning.
struct KurBirlestirme {
    katalog::Kurlar kurlar{{u"TRY"_s, Ondalik(1)}};
    tsl::ordered_map<QString, QString> kaynak{};

    void ekle(const maliyet::MaliyetDosyasi& md, const QString& ad, QStringList& uyarilar) {
        // A rate of zero or below prices nothing, as in the cost calculation.
        for (const auto& [para, kur] : maliyet::gecerli_kurlar(md)) {
            if (para == u"TRY"_s) continue;
            const auto var = kurlar.find(para);
            if (var == kurlar.end()) {
                kurlar.emplace(para, kur);
                kaynak.emplace(para, ad);
            } else if (var->second != kur) {
                uyarilar.append(para + u" kuru projelerde farklı ("_s + kaynak.at(para) + u": "_s +
                                sayi::yaz(var->second, std::nullopt) + u"; "_s + ad + u": "_s +
                                sayi::yaz(kur, std::nullopt) + u"); ilki alındı."_s);
            }
        }
    }
};

QString ad_ilk_noktaya_kadar(const QString& yol) { return dosya::dosya_adi(yol).section(u'.', 0, 0); }

// A project that failed shows its file name and the reason alone, and contributes nothing.
void basarisiz(ProjeDurumu& durum, const QString& hata) {
    durum.ad = dosya::dosya_adi(durum.proje.yol);
    durum.kalem = 0;
    durum.notlar.clear();
    durum.hata = hata;
}

QString ilk_satir(const QString& metin) { return metin.section(u'\n', 0, 0).trimmed(); }

// Opens the project, or takes it from `bellek` while everything it was read from is as it was, and
// notes a change since the list's save; none when it failed or is built zero or fewer times.
std::shared_ptr<HesaplananProje> proje_ac(ProjeDurumu& durum, const Yukleyici& yukle, QStringList& uyarilar,
                                          ProjeBellegi* bellek) {
    const Proje& p = durum.proje;
    std::shared_ptr<HesaplananProje> h;
    if (bellek)
        if (const auto var = bellek->projeler.find(p.yol); var != bellek->projeler.end())
            if (HesaplananProje& eski = *var->second;
                hala_ayni_mi(eski.iz, p.yol) && eski.yukleme.girdiler.hala_ayni_mi())
                h = var->second;
    if (!h) {
        if (bellek) bellek->projeler.erase(p.yol);
        h = std::make_shared<HesaplananProje>();
        // Taken before loading: a file changed while it is read differs from it afterwards.
        if (bellek || !p.sha.isEmpty()) h->iz = dosya_izi(p.yol);
        try {
            h->yukleme = yukle(p.yol);
        } catch (const ProjeHatasi& e) {
            basarisiz(durum, e.mesaj());
            return nullptr;
        } catch (const Hata& e) {
            basarisiz(durum, u"açılamadı: "_s + ilk_satir(e.mesaj()));
            return nullptr;
        }
        if (bellek) bellek->projeler[p.yol] = h;
    }
    const ProjeYuklemesi& y = h->yukleme;
    durum.notlar = y.notlar;
    // Each entry against its own recorded digest: a list may name one file twice.
    if (!p.sha.isEmpty() && h->iz && h->iz->sha != p.sha)
        durum.notlar.append(u"dosya satın alma listesi kaydedildikten sonra değişmiş"_s);
    durum.ad = y.dosya.proje_kodu.isEmpty() ? ad_ilk_noktaya_kadar(p.yol) : y.dosya.proje_kodu;
    durum.kalem = y.liste ? y.liste->kalemler.size() : 0;
    // A count read from a file is taken unchecked; a project built zero or fewer times buys nothing.
    if (p.adet <= Ondalik()) {
        const QString uyari =
            u"adet sıfırdan büyük değil ("_s + sayi::miktar_yaz(p.adet) + u"); alınacaklara katılmadı"_s;
        durum.notlar.append(uyari);
        uyarilar.append(durum.ad + u": "_s + uyari + u'.');
        return nullptr;
    }
    return h;
}

using Anahtar = std::pair<QString, QString>;

// The merge key of an item. A project repeats the same units and the same maker's numbers, and
// folding them or asking the ezl-1 module costs more than the rest of merging a row: each is done
// once per distinct text.
struct AnahtarBellegi {
    QHash<QString, QString> katli_birimler;
    QHash<Anahtar, QString> eslesmeler;

    Anahtar anahtar(const liste::Kalem& k) {
        QString kimlik;
        if (!k.kod.isEmpty()) {
            kimlik = u"k:"_s + k.kod;
        } else if (const QString e = eslesme(k.uretici, k.siparis_no); !e.isEmpty()) {
            kimlik = u"e:"_s + e;
        } else if (!k.siparis_no.isEmpty()) {
            kimlik = u"s:"_s + metin::katla(k.siparis_no);
        } else {
            kimlik = u"a:"_s + k.anahtar;
        }
        // One unit under two names ("C62" of an ezl-1 list, "adet" of a CSV list) is one line.
        auto birim = katli_birimler.find(k.birim);
        if (birim == katli_birimler.end()) birim = katli_birimler.insert(k.birim, birim::kiyas(k.birim));
        return {kimlik, *birim};
    }

    QString eslesme(const QString& uretici, const QString& siparis_no) {
        const Anahtar a{uretici, siparis_no};
        auto e = eslesmeler.find(a);
        if (e == eslesmeler.end()) e = eslesmeler.insert(a, katalog::eslesme_anahtari(uretici, siparis_no));
        return *e;
    }
};

// A project whose calculation failed: only the reason.
std::shared_ptr<const ProjeFiyati> basarisiz_fiyat(const Hata& e) {
    auto f = std::make_shared<ProjeFiyati>();
    f->hata = u"hesaplanamadı: "_s + ilk_satir(e.mesaj());
    return f;
}

// Rows that carry a reading error, and rows priced through their sub-items or inside a part's price,
// are not bought.
bool alinir(const maliyet::Satir& s) {
    return s.kalem->hata.isEmpty() && s.durum != maliyet::ALT_KALEMLER && s.durum != maliyet::DAHIL;
}

std::shared_ptr<const ProjeFiyati> fiyatla(const ProjeYuklemesi& y, const katalog::Katalog* katalog) {
    auto f = std::make_shared<ProjeFiyati>();
    try {
        f->sonuc = std::make_shared<const maliyet::Sonuc>(maliyet::hesapla(y.liste, katalog, y.dosya));
        AnahtarBellegi bellek;
        f->anahtarlar.reserve(f->sonuc->satirlar.size());
        for (const maliyet::Satir& s : f->sonuc->satirlar) {
            if (!s.kalem->hata.isEmpty()) ++f->hatali;
            f->anahtarlar.push_back(alinir(s) ? bellek.anahtar(*s.kalem) : Anahtar{});
        }
    } catch (const Hata& e) {
        return basarisiz_fiyat(e);
    }
    return f;
}

// Two projects are priced alike when their items, the rates that price and the item settings are
// the same and neither has a sheet plan (a plan is matched against its own list).
bool ayni_fiyatlanir(const ProjeYuklemesi& a, const ProjeYuklemesi& b) {
    if (!a.liste || !b.liste || a.dosya.plan || b.dosya.plan || a.dosya.kalemler != b.dosya.kalemler ||
        maliyet::gecerli_kurlar(a.dosya) != maliyet::gecerli_kurlar(b.dosya))
        return false;
    const liste::ParcaListesi& la = *a.liste;
    const liste::ParcaListesi& lb = *b.liste;
    if (&la == &lb) return true;
    if (la.kalemler.size() != lb.kalemler.size() || la.bicim != lb.bicim) return false;
    // Lists read from files with the same content hold the same items; others are compared whole.
    if (!la.sha.isEmpty() || !lb.sha.isEmpty()) return la.sha == lb.sha;
    return la.kalemler == lb.kalemler;
}

// The projects' own cost calculations, independent of each other, run on worker threads while the
// projects are opened one after another; the results are taken in project order. At most as many
// results wait as there are workers, so a long list of projects is not held in memory at once. A
// project priced like one of the last few shares that one's result.
class Fiyatlayici {
public:
    using Al = std::function<void(size_t proje, const HesaplananProje&)>;

    Fiyatlayici(const katalog::Katalog* katalog, Al al)
        : katalog_(katalog), al_(std::move(al)), en_cok_(std::max(1u, std::thread::hardware_concurrency())) {}

    void ekle(size_t proje, std::shared_ptr<HesaplananProje> h) {
        Is is{proje, h, {}};
        if (!h->fiyat) {
            const ProjeYuklemesi& y = h->yukleme;
            const auto ortak =
                std::ranges::find_if(ortaklar_, [&](const auto& o) { return ayni_fiyatlanir(o.first->yukleme, y); });
            if (ortak != ortaklar_.end()) {
                is.fiyat = ortak->second;
            } else {
                if (katalog_ && !hazir_ && y.liste && !y.liste->kalemler.isEmpty()) {
                    // Built here, before any worker reads the catalogue: its lazy indexes have no lock.
                    katalog::hazirla(*katalog_);
                    hazir_ = true;
                }
                while (bekleyen_ >= en_cok_) ilkini_al();
                try {
                    // The ezl-1 module's keys, asked here: the sibling modules are called on this
                    // thread only.
                    auto tablo = std::make_shared<const katalog::EslesmeTablosu>(y.liste ? y.liste->kalemler
                                                                                         : QList<liste::Kalem>{});
                    is.fiyat = std::async(std::launch::async, [&y, k = katalog_, tablo] {
                                   const katalog::EslesmeKapsami kapsam(*tablo);
                                   return fiyatla(y, k);
                               }).share();
                    ++bekleyen_;
                    is.yeni = true;
                } catch (const Hata& e) {
                    is.fiyat = std::async(std::launch::deferred, [f = basarisiz_fiyat(e)] { return f; }).share();
                }
                ortaklar_.emplace_back(h, is.fiyat);
                if (ortaklar_.size() > en_cok_) ortaklar_.pop_front();
            }
        }
        isler_.push_back(std::move(is));
    }

    void hepsini_al() {
        // No project comes after these: a result is let go as soon as it is merged.
        ortaklar_.clear();
        while (!isler_.empty()) ilkini_al();
    }

private:
    using Gelecek = std::shared_future<std::shared_ptr<const ProjeFiyati>>;
    struct Is {
        size_t proje;
        std::shared_ptr<HesaplananProje> h;
        Gelecek fiyat;  // none when it was priced before
        bool yeni = false;
    };

    void ilkini_al() {
        Is is = std::move(isler_.front());
        isler_.pop_front();
        if (is.yeni) --bekleyen_;
        if (is.fiyat.valid()) is.h->fiyat = is.fiyat.get();
        al_(is.proje, *is.h);
    }

    const katalog::Katalog* katalog_;
    Al al_;
    size_t en_cok_;
    size_t bekleyen_ = 0;
    bool hazir_ = false;
    std::deque<Is> isler_;
    std::deque<std::pair<std::shared_ptr<HesaplananProje>, Gelecek>> ortaklar_;
};

struct AnahtarOzeti {
    size_t operator()(const Anahtar& a) const { return qHashMulti(0, a.first, a.second); }
};

// What a line gathers from the rows of the projects with their counts.
struct Miktarlar {
    Ondalik miktar{};
    std::vector<std::pair<QString, Ondalik>> projeler{};
    std::vector<Parca> parcalar{};
    Levhalar levhalar{};
    Ondalik stok_kg{};

    void ekle(const maliyet::Satir& s, const QString& proje, const Ondalik& adet, size_t proje_sayisi) {
        const Ondalik m = s.miktar * adet;
        if (projeler.empty()) projeler.reserve(std::min<size_t>(proje_sayisi, 16));
        miktar += m;
        projeler.emplace_back(proje, m);
        for (const auto& [uzunluk, sayi_] : s.parcalar) parcalar.emplace_back(uzunluk, sayi_ * adet);
        if (s.levha && s.levha->grup) {
            const levha::Grup& g = *s.levha->grup;
            for (const levha::Levha& lv : g.levhalar) {
                LevhaSayisi& l = levhalar[{lv.en, lv.boy}];
                l.adet += Ondalik(lv.adet) * adet;
                l.stoktan += Ondalik(lv.stoktan) * adet;
            }
            stok_kg += g.stok_kutlesi() * adet;
        }
    }

    void tasi(AlimSatiri& a) {
        a.miktar = std::move(miktar);
        a.projeler = std::move(projeler);
        a.parcalar = std::move(parcalar);
        a.levhalar = std::move(levhalar);
        a.stok_kg = std::move(stok_kg);
    }
};

bool alinmaz(const AlimSatiri& a) { return !ALINAN_TIPLER.contains(a.tip) && a.tur != maliyet::FASON && !a.disaridan; }

using SiraAnahtari = std::tuple<bool, metin::SiraAnahtari, metin::SiraAnahtari, metin::SiraAnahtari>;

}  // namespace

// The lines of a run of projects as far as the counts do not enter them, in order of first
// appearance: identity and first-row fields, what the rows' order decides, the catalogue lookup and
// the sort keys, and where each row of each priced project goes.
struct Iskelet {
    // What it was made of: the priced projects taking part, in order, with their names, and the
    // catalogue state and merged rates its lookups used. The results are not held: a memory holds
    // those it keeps, and without one each is let go once merged.
    std::vector<std::pair<std::weak_ptr<const ProjeFiyati>, QString>> projeler;
    const katalog::Katalog* katalog = nullptr;
    std::uint64_t katalog_degisimi = 0;
    katalog::Kurlar kurlar;

    // Each line in a piece of its own: one block the size of all a large list's lines would come
    // fresh from the system, while pieces fill the room that earlier work left free.
    std::deque<AlimSatiri> satirlar;
    QHash<Anahtar, int> yer;
    tsl::ordered_map<QString, std::vector<QString>> birimler;
    // The line of each row of a priced project, -1 for a row not bought; held for as long as that
    // result lives, since only then does its address name it.
    std::map<const ProjeFiyati*, std::pair<std::weak_ptr<const ProjeFiyati>, std::vector<int>>> yerler;
    bool bitti = false;
    QStringList birim_uyarilari;
    std::vector<char> arandi;
    std::vector<std::optional<SiraAnahtari>> sira_anahtari;
    std::optional<std::pair<std::vector<int>, std::vector<int>>> sira;  // lines bought → their order
    std::optional<std::vector<int>> hammaddesiz_sirasi;

    bool uyar(const std::vector<std::pair<std::shared_ptr<const ProjeFiyati>, QString>>& p, const katalog::Katalog* k,
              const katalog::Kurlar& kr) const {
        return bitti &&
               std::ranges::equal(projeler, p,
                                  [](const auto& a, const auto& b) {
                                      const auto f = a.first.lock();
                                      return f && f == b.first && a.second == b.second;
                                  }) &&
               katalog == k && katalog_degisimi == (k ? k->degisim() : 0) && kurlar == kr;
    }

    const std::vector<int>& satir_yerleri(const std::shared_ptr<const ProjeFiyati>& f) {
        auto& [kendi, yerleri] = yerler[f.get()];
        if (kendi.lock() == f) return yerleri;
        kendi = f;
        const std::vector<maliyet::Satir>& satirlar_ = f->sonuc->satirlar;
        yerleri.assign(satirlar_.size(), -1);
        for (size_t j = 0; j < satirlar_.size(); ++j) {
            const Anahtar& anahtar = f->anahtarlar[j];
            if (anahtar.first.isEmpty()) continue;
            auto it = yer.constFind(anahtar);
            if (it == yer.constEnd()) {
                // A new line is a unit not seen before under its identity.
                birimler[anahtar.first].push_back(anahtar.second);
                it = yer.insert(anahtar, static_cast<int>(satirlar.size()));
                satirlar.push_back(yeni_satir(satirlar_[j], anahtar.first));
            }
            yerleri[j] = *it;
        }
        return yerleri;
    }

    static AlimSatiri yeni_satir(const maliyet::Satir& s, const QString& kimlik) {
        const liste::Kalem& k = *s.kalem;
        AlimSatiri yeni;
        yeni.anahtar = kimlik;
        yeni.kod = k.kod;
        yeni.uretici = k.uretici;
        yeni.siparis_no = k.siparis_no;
        yeni.tanim = k.tanim;
        yeni.birim = k.birim;
        yeni.tip = k.tip;
        yeni.tur = s.tur;
        yeni.malzeme = k.malzeme;
        yeni.kg_m = k.kg_m;
        return yeni;
    }

    // What a row decides of its line beyond the quantities; later rows win where the texts say so.
    static void satir_ekle(AlimSatiri& a, const maliyet::Satir& s, const QString& proje) {
        const liste::Kalem& k = *s.kalem;
        a.kestirim = a.kestirim || k.kestirim;
        if (k.hammaddeli) {
            a.disaridan = true;
            a.bilgi = maliyet::HAMMADDE_AYRICA.contains(s.tur) ? u"fason: hammaddesi ayrıca alınır"_s
                                                               : u"hammaddesiyle alınır"_s;
        }
        if (s.kaynak == u"proje"_s && a.kaynak.isEmpty()) {
            a.birim_fiyat = s.birim_fiyat;
            a.para = s.para;
            a.kaynak = u"proje: "_s + proje;
        }
        if (s.tur != a.tur)
            a.durum = u"projelerde türü farklı ("_s + maliyet::tur_etiketi(a.tur) + u" / "_s +
                      maliyet::tur_etiketi(s.tur) + u')';
    }

    // Each project's rows in order, into the lines; with `kur` the lines themselves are made too.
    void ekle(const std::shared_ptr<const ProjeFiyati>& f, const QString& proje, const Ondalik& adet,
              size_t proje_sayisi, std::vector<Miktarlar>& miktarlar, bool kur) {
        const std::vector<maliyet::Satir>& satirlar_ = f->sonuc->satirlar;
        const std::vector<int>& yerleri = kur ? satir_yerleri(f) : yerler.at(f.get()).second;
        if (kur) projeler.emplace_back(f, proje);
        miktarlar.resize(satirlar.size());
        for (size_t j = 0; j < satirlar_.size(); ++j) {
            const int i = yerleri[j];
            if (i < 0) continue;
            if (kur) satir_ekle(satirlar[static_cast<size_t>(i)], satirlar_[j], proje);
            miktarlar[static_cast<size_t>(i)].ekle(satirlar_[j], proje, adet, proje_sayisi);
        }
    }

    void bitir() {
        for (AlimSatiri& a : satirlar)
            if (alinmaz(a) && a.durum.isEmpty()) a.durum = u"hammaddesi yazılmamış üretim parçası"_s;
        birim_uyarilari_yaz();
        yer = {};
        decltype(birimler)().swap(birimler);
        arandi.assign(satirlar.size(), 0);
        sira_anahtari.assign(satirlar.size(), std::nullopt);
        bitti = true;
    }

    // One warning per identity seen with several units.
    void birim_uyarilari_yaz() {
        for (const auto& [kimlik, b] : birimler) {
            if (b.size() < 2) continue;
            std::vector<std::u32string> sirali;
            for (const QString& t : b) {
                const QList<uint> u = t.toUcs4();
                sirali.emplace_back(u.begin(), u.end());
            }
            std::ranges::sort(sirali);
            QStringList metinler;
            for (const std::u32string& t : sirali)
                metinler.append(QString::fromUcs4(t.data(), static_cast<qsizetype>(t.size())));
            birim_uyarilari.append(kimlik.mid(2) + u": projelerde birimi farklı ("_s + metinler.join(u", "_s) +
                                   u"); ayrı satırlarda."_s);
        }
    }
};

namespace {

void katalogdan_bul(AlimSatiri& a, const katalog::Katalog& katalog, const katalog::Kurlar& kurlar) {
    const maliyet::Bulgu b = maliyet::katalogdan(
        &katalog, maliyet::Aranan{a.kod, a.uretici, a.siparis_no, a.birim, a.tip, a.tanim, a.malzeme, a.kg_m}, kurlar);
    a.adaylar = b.kayitlar;
    a.tedarikci_sayisi = b.adaylar();
    if (b.kayit) {
        if (b.kayit->birim_fiyat) {
            a.birim_fiyat = b.kayit->birim_fiyat;
            a.para = b.kayit->para;
            a.kaynak = b.kaynak;
        }
        a.tedarikci = b.kayit->tedarikci;
        a.paket = b.kayit->paket;
    }
    a.bilgi = maliyet::birlestir(a.bilgi, b.bilgi);
    if (!b.durum.isEmpty() && !a.birim_fiyat && a.durum.isEmpty()) a.durum = b.durum;
}

void tutar(AlimSatiri& a, const katalog::Kurlar& kurlar) {
    if (!a.birim_fiyat) {
        if (a.durum.isEmpty()) a.durum = maliyet::FIYAT_YOK;
        return;
    }
    const auto kur = kurlar.find(a.para);
    if (kur == kurlar.end()) {
        if (a.durum.isEmpty()) a.durum = a.para + maliyet::KURU_YOK;
        return;
    }
    a.kur = kur->second;
    a.tutar_tl = sayi::kurus(a.siparis_miktari.value_or(a.miktar) * *a.birim_fiyat * kur->second);
}

void agirlik_notu(AlimSatiri& a) {
    if (!a.kg_m || a.kg_m->sifir_mi() || birim::ortak(a.birim) != u"m"_s) return;
    const Ondalik kg = (a.siparis_miktari.value_or(a.miktar) * *a.kg_m).niceleme(Ondalik("0.1"), Yuvarlama::yarim_cift);
    a.bilgi = maliyet::birlestir(a.bilgi, u"≈ "_s + sayi::miktar_yaz(kg) + u" kg"_s);
}

// Lets go of what a memory holds that the coming calculation cannot use: everything when the
// catalogue changed, and the projects no longer in the document.
void bellegi_ayikla(ProjeBellegi& bellek, const SatinAlmaDosyasi& dosya, const katalog::Katalog* katalog) {
    const std::uint64_t degisim = katalog ? katalog->degisim() : 0;
    if (bellek.katalog != katalog || bellek.katalog_degisimi != degisim) {
        bellek.projeler.clear();
        bellek.iskelet.reset();
    }
    bellek.katalog = katalog;
    bellek.katalog_degisimi = degisim;
    std::erase_if(bellek.projeler, [&](const auto& e) {
        return std::ranges::none_of(dosya.projeler, [&](const Proje& p) { return p.yol == e.first; });
    });
}

// The projects' rows merged into the lines, in project order, as each project's result is taken.
struct Birlestirici {
    AlimSonucu& sonuc;
    // Each project's warnings, in project order: its count, or its rates against those taken before.
    std::vector<QStringList> proje_uyarilari;
    KurBirlestirme kurlar{};
    bool kurlar_alindi = false;
    QStringList satir_uyarilari{};
    std::shared_ptr<Iskelet> iskelet{};
    bool kur = true;  // the lines are made now, not taken from a memory
    std::vector<Miktarlar> miktarlar{};

    void kurlari_al(size_t i, const HesaplananProje& h) {
        kurlar.ekle(h.yukleme.dosya, sonuc.projeler[i].ad, proje_uyarilari[i]);
    }

    // Without a memory the result is let go after this: the lines copy what they keep. A project
    // whose calculation failed gives no rate either.
    void birlestir(size_t i, const HesaplananProje& h) {
        ProjeDurumu& durum = sonuc.projeler[i];
        if (!h.fiyat->sonuc) {
            basarisiz(durum, h.fiyat->hata);
            return;
        }
        if (!kurlar_alindi) kurlari_al(i, h);
        durum.notlar.append(h.fiyat->sonuc->levha_uyarilari);
        if (h.fiyat->hatali > 0) {
            sonuc.kullanilamayan += h.fiyat->hatali;
            satir_uyarilari.append(durum.ad + u": okunamayan "_s + QString::number(h.fiyat->hatali) +
                                   u" satır alınacaklara girmedi."_s);
        }
        iskelet->ekle(h.fiyat, durum.ad, durum.proje.adet, sonuc.projeler.size(), miktarlar, kur);
    }
};

// Opens the projects one after another and has them priced and merged. The lines a memory kept
// serve when the same priced projects take part in the same order under the same rates; a project
// opened now was not priced for them.
void projeleri_birlestir(Birlestirici& b, const SatinAlmaDosyasi& dosya, const katalog::Katalog* katalog,
                         const Yukleyici& yukle, ProjeBellegi* bellek) {
    Fiyatlayici fiyatlayici(katalog, [&b](size_t i, const HesaplananProje& h) { b.birlestir(i, h); });
    if (!bellek || !bellek->iskelet) {
        // Each project is priced while the next ones are opened.
        b.iskelet = std::make_shared<Iskelet>();
        for (size_t i = 0; i < dosya.projeler.size(); ++i)
            if (auto h = proje_ac(b.sonuc.projeler[i], yukle, b.proje_uyarilari[i], bellek))
                fiyatlayici.ekle(i, std::move(h));
        fiyatlayici.hepsini_al();
        return;
    }
    std::vector<std::pair<size_t, std::shared_ptr<HesaplananProje>>> katilan;
    for (size_t i = 0; i < dosya.projeler.size(); ++i)
        if (auto h = proje_ac(b.sonuc.projeler[i], yukle, b.proje_uyarilari[i], bellek))
            katilan.emplace_back(i, std::move(h));
    if (std::ranges::all_of(katilan, [](const auto& k) { return k.second->fiyat != nullptr; })) {
        std::vector<std::pair<std::shared_ptr<const ProjeFiyati>, QString>> fiyatlar;
        for (const auto& [i, h] : katilan)
            if (h->fiyat->sonuc) {
                b.kurlari_al(i, *h);
                fiyatlar.emplace_back(h->fiyat, b.sonuc.projeler[i].ad);
            }
        b.kurlar_alindi = true;
        if (bellek->iskelet->uyar(fiyatlar, katalog, b.kurlar.kurlar)) {
            b.iskelet = bellek->iskelet;
            b.kur = false;
        }
    }
    if (!b.iskelet) b.iskelet = std::make_shared<Iskelet>();
    for (auto& [i, h] : katilan) fiyatlayici.ekle(i, std::move(h));
    fiyatlayici.hepsini_al();
}

// The lines to buy under the document's type filter, looked up in the catalogue once each, and
// the lines without raw material; the lines filtered out are only counted.
std::pair<std::vector<int>, std::vector<int>> satirlari_ayir(Iskelet& is, const SatinAlmaDosyasi& dosya,
                                                             const katalog::Katalog* katalog, AlimSonucu& sonuc) {
    std::vector<int> alinacak;
    std::vector<int> hammaddesiz;
    for (size_t i = 0; i < is.satirlar.size(); ++i) {
        AlimSatiri& a = is.satirlar[i];
        if (alinmaz(a)) {
            hammaddesiz.push_back(static_cast<int>(i));
            continue;
        }
        if (!dosya.turler.contains(a.tur) || std::ranges::find(KALEM_TURLERI, a.tur) == KALEM_TURLERI.end()) {
            ++sonuc.disarida;
            continue;
        }
        if (katalog && !is.arandi[i]) {
            katalogdan_bul(a, *katalog, is.kurlar);
            is.arandi[i] = 1;
        }
        alinacak.push_back(static_cast<int>(i));
    }
    return {std::move(alinacak), std::move(hammaddesiz)};
}

// Stable orders, the same for the same lines whatever their quantities: the lines bought by
// supplier, code and description, those without raw material by code; each made once per set.
void siralari_kur(Iskelet& is, const std::vector<int>& alinacak, const std::vector<int>& hammaddesiz) {
    if (!is.sira || is.sira->first != alinacak) {
        for (const int i : alinacak) {
            auto& anahtar = is.sira_anahtari[static_cast<size_t>(i)];
            if (!anahtar) {
                const AlimSatiri& a = is.satirlar[static_cast<size_t>(i)];
                anahtar = std::make_tuple(a.tedarikci.isEmpty(), metin::tr_anahtar(a.tedarikci),
                                          metin::tr_anahtar(a.kod.isEmpty() ? a.siparis_no : a.kod),
                                          metin::tr_anahtar(a.tanim));
            }
        }
        std::vector<int> sira = alinacak;
        std::ranges::stable_sort(sira, [&](int a, int b) {
            return *is.sira_anahtari[static_cast<size_t>(a)] < *is.sira_anahtari[static_cast<size_t>(b)];
        });
        is.sira.emplace(alinacak, std::move(sira));
    }
    if (!is.hammaddesiz_sirasi) {
        std::vector<std::pair<metin::SiraAnahtari, int>> anahtarlar;
        for (const int i : hammaddesiz) {
            const AlimSatiri& a = is.satirlar[static_cast<size_t>(i)];
            anahtarlar.emplace_back(metin::tr_anahtar(a.kod.isEmpty() ? a.anahtar : a.kod), i);
        }
        std::ranges::stable_sort(anahtarlar, [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> sira;
        for (const auto& [anahtar, i] : anahtarlar) sira.push_back(i);
        is.hammaddesiz_sirasi = std::move(sira);
    }
}

// Each line finished as it goes into its array, in its order, with its quantities: a copy when
// the lines are kept for the next calculation.
void satirlari_bitir(AlimSonucu& sonuc, Iskelet& is, std::vector<Miktarlar>& miktarlar, bool sakla) {
    const auto bitmis = [&](int i) {
        AlimSatiri a = sakla ? is.satirlar[static_cast<size_t>(i)] : std::move(is.satirlar[static_cast<size_t>(i)]);
        miktarlar[static_cast<size_t>(i)].tasi(a);
        return a;
    };
    sonuc.satirlar.reserve(is.sira->second.size());
    for (const int i : is.sira->second) {
        AlimSatiri& a = sonuc.satirlar.emplace_back(bitmis(i));
        siparis(a);
        agirlik_notu(a);
        tutar(a, is.kurlar);
    }
    sonuc.hammaddesiz.reserve(is.hammaddesiz_sirasi->size());
    for (const int i : *is.hammaddesiz_sirasi) sonuc.hammaddesiz.push_back(bitmis(i));
}

}  // namespace

std::pair<QString, QString> birlesim_anahtari(const liste::Kalem& k) {
    AnahtarBellegi bellek;
    return bellek.anahtar(k);
}

AlimSonucu hesapla(const SatinAlmaDosyasi& dosya, const katalog::Katalog* katalog, const Yukleyici& yukle,
                   ProjeBellegi* bellek) {
    if (bellek) bellegi_ayikla(*bellek, dosya, katalog);
    AlimSonucu sonuc;
    sonuc.projeler.reserve(dosya.projeler.size());
    for (const Proje& p : dosya.projeler) sonuc.projeler.push_back(ProjeDurumu{p, dosya::dosya_adi(p.yol)});
    Birlestirici b{sonuc, std::vector<QStringList>(dosya.projeler.size())};
    projeleri_birlestir(b, dosya, katalog, yukle, bellek);
    Iskelet& is = *b.iskelet;
    if (b.kur) {
        is.katalog = katalog;
        is.katalog_degisimi = katalog ? katalog->degisim() : 0;
        is.kurlar = b.kurlar.kurlar;
        is.bitir();
    }
    for (const QStringList& u : b.proje_uyarilari) sonuc.uyarilar.append(u);
    sonuc.uyarilar.append(b.satir_uyarilari);
    sonuc.uyarilar.append(is.birim_uyarilari);
    b.miktarlar.resize(is.satirlar.size());

    const auto [alinacak, hammaddesiz] = satirlari_ayir(is, dosya, katalog, sonuc);
    siralari_kur(is, alinacak, hammaddesiz);
    // The sort keys are needed again only by a kept calculation; assigning "{}" would keep their room.
    if (!bellek) decltype(is.sira_anahtari)().swap(is.sira_anahtari);
    satirlari_bitir(sonuc, is, b.miktarlar, bellek != nullptr);
    sonuc.kurlar = std::move(b.kurlar.kurlar);
    if (bellek) bellek->iskelet = std::move(b.iskelet);
    return sonuc;
}

}  // namespace zm::satinalma
