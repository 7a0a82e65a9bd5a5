// Combining the projects of a purchase list: each project priced by the cost calculation, the rows
// merged into lines, each line looked up in the catalogue, given its order quantity and amount,
// and the lines sorted so that the supplier groups come out in order.

#include "zm/temel/birim.h"
#include "zm/kardes/ezl_bag.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_bulgu.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/temel/metin.h"
#include "zm/satinalma/satinalma.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace zm::satinalma {

namespace {

// One project that opened, with what its rows need.
struct Hesap {
    Ondalik adet;
    std::unique_ptr<const maliyet::Sonuc> sonuc;  // built in place: a result is never copied
};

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

// Opens the project, notes a change since the list's save and prices it; none when it failed.
std::optional<Hesap> proje_hesapla(ProjeDurumu& durum, const katalog::Katalog* katalog, const Yukleyici& yukle,
                                   KurBirlestirme& kurlar, QStringList& uyarilar) {
    const Proje& p = durum.proje;
    ProjeYuklemesi y;
    try {
        y = yukle(p.yol);
    } catch (const ProjeHatasi& h) {
        durum.hata = h.mesaj();
        return std::nullopt;
    }
    durum.notlar = y.notlar;
    if (!p.sha.isEmpty() && QFileInfo(p.yol).isFile()) {
        try {
            if (dosya::sha256(p.yol) != p.sha)
                durum.notlar.append(u"dosya satın alma listesi kaydedildikten sonra değişmiş"_s);
        } catch (const DosyaHatasi&) {
            // Read a moment ago by the loader; a file that vanished since cannot be compared.
        }
    }
    durum.ad = y.dosya.proje_kodu.isEmpty() ? ad_ilk_noktaya_kadar(p.yol) : y.dosya.proje_kodu;
    durum.kalem = y.liste ? y.liste->kalemler.size() : 0;
    // A count read from a file is taken unchecked; a project built zero or fewer times buys nothing.
    if (p.adet <= Ondalik()) {
        const QString uyari = u"adet sıfırdan büyük değil ("_s + sayi::miktar_yaz(p.adet) +
                              u"); alınacaklara katılmadı"_s;
        durum.notlar.append(uyari);
        uyarilar.append(durum.ad + u": "_s + uyari + u'.');
        return std::nullopt;
    }
    kurlar.ekle(y.dosya, durum.ad, uyarilar);
    std::unique_ptr<const maliyet::Sonuc> sonuc(new maliyet::Sonuc(maliyet::hesapla(y.liste, katalog, y.dosya)));
    durum.notlar.append(sonuc->levha_uyarilari);
    return Hesap{p.adet, std::move(sonuc)};
}

using Anahtar = std::pair<QString, QString>;

// The merge key of an item. Ten projects repeat the same units and the same maker's numbers, and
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
            e = eslesmeler.insert(a, ezl_bag::modul().eslesme_anahtari(uretici, siparis_no));
        return *e;
    }
};

struct AnahtarOzeti {
    size_t operator()(const Anahtar& a) const { return qHashMulti(0, a.first, a.second); }
};

// The lines of all projects under their merge keys, in order of first appearance.
struct Birlesim {
    tsl::ordered_map<Anahtar, AlimSatiri, AnahtarOzeti> satirlar;
    tsl::ordered_map<QString, std::vector<QString>> birimler;
    AnahtarBellegi bellek;

    void ekle(const maliyet::Satir& s, const QString& proje, const Ondalik& adet) {
        const liste::Kalem& k = *s.kalem;
        auto anahtar = bellek.anahtar(k);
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

AlimSonucu hesapla(const SatinAlmaDosyasi& dosya, const katalog::Katalog* katalog, const Yukleyici& yukle) {
    AlimSonucu sonuc;
    KurBirlestirme kurlar;
    Birlesim birlesim;
    QStringList satir_uyarilari;
    // Each project's rows are merged as soon as it is priced and its result let go: the lines copy
    // what they keep, and ten results held at once cost more in memory traffic than in work.
    for (const Proje& p : dosya.projeler) {
        ProjeDurumu& durum = sonuc.projeler.emplace_back(ProjeDurumu{p, dosya::dosya_adi(p.yol)});
        const std::optional<Hesap> h = proje_hesapla(durum, katalog, yukle, kurlar, sonuc.uyarilar);
        if (!h)
            continue;
        qsizetype hatali = 0;
        for (const maliyet::Satir& s : h->sonuc->satirlar) {
            if (!s.kalem->hata.isEmpty()) {
                ++hatali;
                continue;
            }
            if (s.durum == maliyet::ALT_KALEMLER || s.durum == maliyet::DAHIL)
                continue;
            birlesim.ekle(s, durum.ad, h->adet);
        }
        if (hatali > 0) {
            sonuc.kullanilamayan += hatali;
            satir_uyarilari.append(durum.ad + u": okunamayan "_s + QString::number(hatali) +
                                   u" satır alınacaklara girmedi."_s);
        }
    }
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
