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

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <set>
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
            if (para == u"TRY"_s)
                continue;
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

QString ad_ilk_noktaya_kadar(const QString& yol) {
    return dosya::dosya_adi(yol).section(u'.', 0, 0);
}

std::vector<std::tuple<QString, qint64, qint64>> dosya_durumlari(const QString& proje, const ProjeYuklemesi& y) {
    std::vector<std::tuple<QString, qint64, qint64>> d;
    for (const QString& yol : {proje, y.liste ? y.liste->yol : QString(), y.dosya.plan ? y.dosya.plan->yol : QString()}) {
        if (yol.isEmpty())
            continue;
        const QFileInfo f(yol);
        d.emplace_back(yol, f.exists() ? f.size() : -1, f.exists() ? f.lastModified().toMSecsSinceEpoch() : -1);
    }
    return d;
}

// Opens the project (or takes it from `bellek`), notes a change since the list's save and merges
// its rates; none when it failed or is built zero or fewer times.
std::shared_ptr<HesaplananProje> proje_ac(ProjeDurumu& durum, const Yukleyici& yukle, KurBirlestirme& kurlar,
                                          QStringList& uyarilar, ProjeBellegi* bellek) {
    const Proje& p = durum.proje;
    std::shared_ptr<HesaplananProje> h;
    if (bellek)
        if (const auto var = bellek->projeler.find(p.yol); var != bellek->projeler.end())
            if (dosya_durumlari(p.yol, var->second->yukleme) == var->second->dosyalar)
                h = var->second;
    if (!h) {
        h = std::make_shared<HesaplananProje>();
        try {
            h->yukleme = yukle(p.yol);
        } catch (const ProjeHatasi& e) {
            durum.hata = e.mesaj();
            return nullptr;
        }
        h->notlar = h->yukleme.notlar;
        if (!p.sha.isEmpty() && QFileInfo(p.yol).isFile()) {
            try {
                if (dosya::sha256(p.yol) != p.sha)
                    h->notlar.append(u"dosya satın alma listesi kaydedildikten sonra değişmiş"_s);
            } catch (const DosyaHatasi&) {
                // Read a moment ago by the loader; a file that vanished since cannot be compared.
            }
        }
        if (bellek) {
            h->dosyalar = dosya_durumlari(p.yol, h->yukleme);
            bellek->projeler[p.yol] = h;
        }
    }
    const ProjeYuklemesi& y = h->yukleme;
    durum.notlar = h->notlar;
    durum.ad = y.dosya.proje_kodu.isEmpty() ? ad_ilk_noktaya_kadar(p.yol) : y.dosya.proje_kodu;
    durum.kalem = y.liste ? y.liste->kalemler.size() : 0;
    // A count read from a file is taken unchecked; a project built zero or fewer times buys nothing.
    if (p.adet <= Ondalik()) {
        const QString uyari = u"adet sıfırdan büyük değil ("_s + sayi::miktar_yaz(p.adet) +
                              u"); alınacaklara katılmadı"_s;
        durum.notlar.append(uyari);
        uyarilar.append(durum.ad + u": "_s + uyari + u'.');
        return nullptr;
    }
    kurlar.ekle(y.dosya, durum.ad, uyarilar);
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
        if (birim == katli_birimler.end())
            birim = katli_birimler.insert(k.birim, birim::kiyas(k.birim));
        return {kimlik, *birim};
    }

    QString eslesme(const QString& uretici, const QString& siparis_no) {
        const Anahtar a{uretici, siparis_no};
        auto e = eslesmeler.find(a);
        if (e == eslesmeler.end())
            e = eslesmeler.insert(a, katalog::eslesme_anahtari(uretici, siparis_no));
        return *e;
    }
};

// Rows that carry a reading error, and rows priced through their sub-items or inside a part's price,
// are not bought.
bool alinir(const maliyet::Satir& s) {
    return s.kalem->hata.isEmpty() && s.durum != maliyet::ALT_KALEMLER && s.durum != maliyet::DAHIL;
}

// A project's cost result with the merge key of each row bought (empty for the others).
struct Fiyatli {
    std::shared_ptr<const maliyet::Sonuc> sonuc;
    std::vector<Anahtar> anahtarlar;
};

Fiyatli fiyatla(const ProjeYuklemesi& y, const katalog::Katalog* katalog) {
    Fiyatli f{std::make_shared<const maliyet::Sonuc>(maliyet::hesapla(y.liste, katalog, y.dosya)), {}};
    AnahtarBellegi bellek;
    f.anahtarlar.reserve(f.sonuc->satirlar.size());
    for (const maliyet::Satir& s : f.sonuc->satirlar)
        f.anahtarlar.push_back(alinir(s) ? bellek.anahtar(*s.kalem) : Anahtar{});
    return f;
}

// The projects' own cost calculations, independent of each other, run on worker threads while the
// projects are opened one after another; the results are taken in project order. At most as many
// results wait as there are workers, so a long list of projects is not held in memory at once.
class Fiyatlayici {
public:
    using Al = std::function<void(size_t proje, const HesaplananProje&)>;

    Fiyatlayici(const katalog::Katalog* katalog, Al al)
        : katalog_(katalog), al_(std::move(al)), en_cok_(std::max(1u, std::thread::hardware_concurrency())) {}

    void ekle(size_t proje, std::shared_ptr<HesaplananProje> h) {
        Is is{proje, h, {}};
        if (!h->sonuc) {
            const ProjeYuklemesi& y = h->yukleme;
            if (katalog_ && !hazir_ && y.liste && !y.liste->kalemler.isEmpty()) {
                // Built here, before any worker reads the catalogue: its lazy indexes have no lock.
                katalog::hazirla(*katalog_);
                hazir_ = true;
            }
            if (isler_.size() >= en_cok_)
                ilkini_al();
            auto tablo = std::make_shared<const katalog::EslesmeTablosu>(
                y.liste ? y.liste->kalemler : QList<liste::Kalem>{});
            is.sonuc = std::async(std::launch::async, [&y, k = katalog_, tablo] {
                const katalog::EslesmeKapsami kapsam(*tablo);
                return fiyatla(y, k);
            });
        }
        isler_.push_back(std::move(is));
    }

    void hepsini_al() {
        while (!isler_.empty())
            ilkini_al();
    }

private:
    struct Is {
        size_t proje;
        std::shared_ptr<HesaplananProje> h;
        std::future<Fiyatli> sonuc;  // none when it was priced before
    };

    void ilkini_al() {
        Is is = std::move(isler_.front());
        isler_.pop_front();
        if (is.sonuc.valid()) {
            Fiyatli f = is.sonuc.get();
            is.h->sonuc = std::move(f.sonuc);
            is.h->anahtarlar = std::move(f.anahtarlar);
        }
        al_(is.proje, *is.h);
    }

    const katalog::Katalog* katalog_;
    Al al_;
    size_t en_cok_;
    bool hazir_ = false;
    std::deque<Is> isler_;
};

struct AnahtarOzeti {
    size_t operator()(const Anahtar& a) const { return qHashMulti(0, a.first, a.second); }
};

// The lines of all projects under their merge keys, in order of first appearance.
struct Birlesim {
    tsl::ordered_map<Anahtar, AlimSatiri, AnahtarOzeti> satirlar;
    tsl::ordered_map<QString, std::vector<QString>> birimler;

    void ekle(const maliyet::Satir& s, const Anahtar& anahtar, const QString& proje, const Ondalik& adet) {
        const liste::Kalem& k = *s.kalem;
        auto& b = birimler[anahtar.first];
        if (std::ranges::find(b, anahtar.second) == b.end())
            b.push_back(anahtar.second);
        auto yer = satirlar.find(anahtar);
        if (yer == satirlar.end()) {
            AlimSatiri yeni;
            yeni.anahtar = anahtar.first;
            yeni.kod = k.kod;
            yeni.uretici = k.uretici;
            yeni.siparis_no = k.siparis_no;
            yeni.tanim = k.tanim;
            yeni.birim = k.birim;
            yeni.tip = k.tip;
            yeni.tur = s.tur;
            yeni.malzeme = k.malzeme;
            yeni.kg_m = k.kg_m;
            yer = satirlar.emplace(anahtar, std::move(yeni)).first;
        }
        AlimSatiri& a = yer.value();
        const Ondalik m = s.miktar * adet;
        a.miktar += m;
        a.projeler.emplace_back(proje, m);
        a.kestirim = a.kestirim || k.kestirim;
        for (const auto& [uzunluk, sayi_] : s.parcalar)
            a.parcalar.emplace_back(uzunluk, sayi_ * adet);
        if (s.levha && s.levha->grup) {
            const levha::Grup& g = *s.levha->grup;
            for (const levha::Levha& lv : g.levhalar) {
                LevhaSayisi& l = a.levhalar[{lv.en, lv.boy}];
                l.adet += Ondalik(lv.adet) * adet;
                l.stoktan += Ondalik(lv.stoktan) * adet;
            }
            a.stok_kg += g.stok_kutlesi() * adet;
        }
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
            a.durum = u"projelerde türü farklı ("_s + maliyet::tur_etiketi(a.tur) + u" / "_s + maliyet::tur_etiketi(s.tur) + u')';
    }

    // One warning per identity seen with several units.
    void birim_uyarilari(QStringList& uyarilar) const {
        for (const auto& [kimlik, b] : birimler) {
            if (b.size() < 2)
                continue;
            std::vector<std::u32string> sirali;
            for (const QString& t : b) {
                const QList<uint> u = t.toUcs4();
                sirali.emplace_back(u.begin(), u.end());
            }
            std::ranges::sort(sirali);
            QStringList metinler;
            for (const std::u32string& t : sirali)
                metinler.append(QString::fromUcs4(t.data(), static_cast<qsizetype>(t.size())));
            uyarilar.append(kimlik.mid(2) + u": projelerde birimi farklı ("_s + metinler.join(u", "_s) +
                            u"); ayrı satırlarda."_s);
        }
    }
};

bool alinmaz(const AlimSatiri& a) {
    return !ALINAN_TIPLER.contains(a.tip) && a.tur != maliyet::FASON && !a.disaridan;
}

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
    if (!b.durum.isEmpty() && !a.birim_fiyat && a.durum.isEmpty())
        a.durum = b.durum;
}

void tutar(AlimSatiri& a, const katalog::Kurlar& kurlar) {
    if (!a.birim_fiyat) {
        if (a.durum.isEmpty())
            a.durum = maliyet::FIYAT_YOK;
        return;
    }
    const auto kur = kurlar.find(a.para);
    if (kur == kurlar.end()) {
        if (a.durum.isEmpty())
            a.durum = a.para + maliyet::KURU_YOK;
        return;
    }
    a.kur = kur->second;
    a.tutar_tl = sayi::kurus(a.siparis_miktari.value_or(a.miktar) * *a.birim_fiyat * kur->second);
}

void agirlik_notu(AlimSatiri& a) {
    if (!a.kg_m || a.kg_m->sifir_mi() || birim::ortak(a.birim) != u"m"_s)
        return;
    const Ondalik kg = (a.siparis_miktari.value_or(a.miktar) * *a.kg_m).niceleme(Ondalik("0.1"), Yuvarlama::yarim_cift);
    a.bilgi = maliyet::birlestir(a.bilgi, u"≈ "_s + sayi::miktar_yaz(kg) + u" kg"_s);
}

// The lines in a stable order by `anahtar`, each moved once out of the merge table.
template <typename Anahtar>
std::vector<AlimSatiri> sirali(const std::vector<AlimSatiri*>& satirlar, Anahtar anahtar) {
    using K = decltype(anahtar(*satirlar.front()));
    std::vector<std::pair<K, AlimSatiri*>> sira;
    sira.reserve(satirlar.size());
    for (AlimSatiri* a : satirlar)
        sira.emplace_back(anahtar(*a), a);
    std::ranges::stable_sort(sira, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AlimSatiri> yeni;
    yeni.reserve(satirlar.size());
    for (const auto& [k, a] : sira)
        yeni.push_back(std::move(*a));
    return yeni;
}

}  // namespace

std::pair<QString, QString> birlesim_anahtari(const liste::Kalem& k) {
    AnahtarBellegi bellek;
    return bellek.anahtar(k);
}

AlimSonucu hesapla(const SatinAlmaDosyasi& dosya, const katalog::Katalog* katalog, const Yukleyici& yukle,
                   ProjeBellegi* bellek) {
    if (bellek) {
        const std::uint64_t degisim = katalog ? katalog->degisim() : 0;
        if (bellek->katalog != katalog || bellek->katalog_degisimi != degisim)
            bellek->projeler.clear();
        bellek->katalog = katalog;
        bellek->katalog_degisimi = degisim;
        // Projects no longer in the document are let go.
        std::erase_if(bellek->projeler, [&](const auto& e) {
            return std::ranges::none_of(dosya.projeler, [&](const Proje& p) { return p.yol == e.first; });
        });
    }
    AlimSonucu sonuc;
    KurBirlestirme kurlar;
    Birlesim birlesim;
    QStringList satir_uyarilari;
    // Each project's rows are merged, in project order, as soon as its result is taken, and the
    // result let go: the lines copy what they keep.
    const auto birlestir = [&](size_t i, const HesaplananProje& h) {
        ProjeDurumu& durum = sonuc.projeler[i];
        durum.notlar.append(h.sonuc->levha_uyarilari);
        qsizetype hatali = 0;
        for (size_t j = 0; j < h.sonuc->satirlar.size(); ++j) {
            const maliyet::Satir& s = h.sonuc->satirlar[j];
            if (!s.kalem->hata.isEmpty())
                ++hatali;
            else if (alinir(s))
                birlesim.ekle(s, h.anahtarlar[j], durum.ad, durum.proje.adet);
        }
        if (hatali > 0) {
            sonuc.kullanilamayan += hatali;
            satir_uyarilari.append(durum.ad + u": okunamayan "_s + QString::number(hatali) +
                                   u" satır alınacaklara girmedi."_s);
        }
    };
    sonuc.projeler.reserve(dosya.projeler.size());
    for (const Proje& p : dosya.projeler)
        sonuc.projeler.push_back(ProjeDurumu{p, dosya::dosya_adi(p.yol)});
    Fiyatlayici fiyatlayici(katalog, birlestir);
    for (size_t i = 0; i < dosya.projeler.size(); ++i)
        if (auto h = proje_ac(sonuc.projeler[i], yukle, kurlar, sonuc.uyarilar, bellek))
            fiyatlayici.ekle(i, std::move(h));
    fiyatlayici.hepsini_al();
    sonuc.uyarilar.append(satir_uyarilari);
    birlesim.birim_uyarilari(sonuc.uyarilar);

    std::vector<AlimSatiri*> alinacak;
    std::vector<AlimSatiri*> hammaddesiz;
    for (auto it = birlesim.satirlar.begin(); it != birlesim.satirlar.end(); ++it) {
        AlimSatiri& a = it.value();
        if (alinmaz(a)) {
            if (a.durum.isEmpty())
                a.durum = u"hammaddesi yazılmamış üretim parçası"_s;
            hammaddesiz.push_back(&a);
            continue;
        }
        if (!dosya.turler.contains(a.tur) || std::ranges::find(KALEM_TURLERI, a.tur) == KALEM_TURLERI.end()) {
            ++sonuc.disarida;
            continue;
        }
        if (katalog)
            katalogdan_bul(a, *katalog, kurlar.kurlar);
        siparis(a);
        agirlik_notu(a);
        tutar(a, kurlar.kurlar);
        alinacak.push_back(&a);
    }

    sonuc.satirlar = sirali(alinacak, [](const AlimSatiri& a) {
        return std::make_tuple(a.tedarikci.isEmpty(), metin::tr_anahtar(a.tedarikci),
                               metin::tr_anahtar(a.kod.isEmpty() ? a.siparis_no : a.kod), metin::tr_anahtar(a.tanim));
    });
    sonuc.hammaddesiz =
        sirali(hammaddesiz, [](const AlimSatiri& a) { return metin::tr_anahtar(a.kod.isEmpty() ? a.anahtar : a.kod); });
    sonuc.kurlar = std::move(kurlar.kurlar);
    return sonuc;
}

}  // namespace zm::satinalma
