#include "zm/dosya/dosya.h"
#include "zm/kardes/ezl_bag.h"
#include "zm/liste/liste.h"
#include "zm/liste/metin_havuzu.h"
#include "zm/temel/metin_blogu.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace zm::liste {

namespace {

const Json BOS;

const Json& alan(const Json& nesne, const char* ad) {
    if (!nesne.is_object()) return BOS;
    const auto i = nesne.find(ad);
    return i == nesne.end() ? BOS : *i;
}

// A value as the file's texts read: null is empty, other values their Python text form.
QString metin(const Json& j) {
    switch (j.type()) {
    case Json::value_t::string: return QString::fromStdString(j.get_ref<const std::string&>());
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return j.get<bool>() ? u"True"_s : u"False"_s;
    default: return QString::fromStdString(j.dump());
    }
}

QString anahtar(const Json& j) { return metin(j).trimmed(); }

// Edge quantities are exact: a fraction through its shortest text, never binary arithmetic.
Ondalik miktar(const Json& j) {
    if (j.is_number_float()) return sayi::coz(j.get<double>()).value_or(sayi::SIFIR);
    if (j.is_number()) return Ondalik(j.dump());
    return sayi::SIFIR;
}

bool dolu_mu(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return false;
    case Json::value_t::string: return !j.get_ref<const std::string&>().empty();
    case Json::value_t::boolean: return j.get<bool>();
    case Json::value_t::array:
    case Json::value_t::object: return !j.empty();
    case Json::value_t::number_float: return j.get<double>() != 0.0;
    case Json::value_t::number_integer: return j.get<long long>() != 0;
    case Json::value_t::number_unsigned: return j.get<unsigned long long>() != 0;
    default: return true;
    }
}

QVariant ust_degeri(const Json& j) {
    switch (j.type()) {
    case Json::value_t::string: return metin(j);
    case Json::value_t::boolean: return j.get<bool>();
    case Json::value_t::number_integer: return j.get<qlonglong>();
    case Json::value_t::number_unsigned: return j.get<qulonglong>();
    case Json::value_t::number_float: return j.get<double>();
    default: return QString::fromStdString(j.dump());
    }
}

// Plain character-code order, not UTF-16 order.
bool kod_noktasina_gore(const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); }

QStringList uyari_metinleri(const Json& uyarilar) {
    QStringList sonuc;
    if (!uyarilar.is_array()) return sonuc;
    for (const Json& u : uyarilar) {
        QString metin_ = metin(alan(u, "tur")) + u": "_s + metin(alan(u, "aciklama"));
        if (u.is_object() && u.contains("sayi")) {
            const Json& sayi = u["sayi"];
            metin_ += u" ("_s + (sayi.is_null() ? u"None"_s : metin(sayi)) + u')';
        }
        sonuc.append(metin_);
    }
    return sonuc;
}

struct Kenar {
    QString alt;
    const Json* kenar;
};

ParcaListesi belgeden_kur(const QString& yol, const EzlDogrulayici& dogrulayici) {
    const EzlOkuma okuma = dogrulayici.oku(yol);
    if (!okuma.hatalar.isEmpty()) {
        QStringList mesajlar{dosya::dosya_adi(yol) + u": geçerli bir ezl-1 değil (%1 hata)."_s.arg(okuma.hatalar.size())};
        mesajlar += okuma.hatalar;
        throw AcmaHatasi(mesajlar);
    }
    const Json& belge = okuma.belge;
    const Json& kalem_nesneleri = alan(belge, "kalemler");
    const Json& agac = alan(belge, "agac");
    const Json& kok_nesneleri = alan(belge, "kokler");

    // Every key is kept once, in the shared blocks: the items, their parent links and the indexes
    // below all hold the same texts.
    MetinHavuzu anahtarlar;
    const auto ortak_anahtar = [&](const Json& j) { return anahtarlar(anahtar(j)); };
    QHash<QString, QList<Kenar>> cocuklar;
    QHash<QString, int> kalan;  // edges into a key not processed yet
    if (agac.is_array())
        for (const Json& kenar : agac) {
            const QString alt = ortak_anahtar(alan(kenar, "alt"));
            cocuklar[ortak_anahtar(alan(kenar, "ust"))].append({alt, &kenar});
            ++kalan[alt];
        }

    // Parents before children (Kahn's order): a key is taken only once every edge into it is
    // processed, so its total is final before it passes anything on. Keys inside a cycle, or
    // below one, are never taken.
    QHash<QString, Ondalik> toplam;
    QSet<QString> kestirim;
    // Fields a key is used in, repeats included: a set per key would cost a table of its own for
    // what is one or two fields. Folded when the item is made.
    QHash<QString, QStringList> alanlar;
    MetinHavuzu ortak;
    QHash<QString, QList<UstPay>> paylar;
    QStringList kokler;
    if (kok_nesneleri.is_array())
        for (const Json& kok : kok_nesneleri) {
            kokler.append(ortak_anahtar(kok));
            toplam.insert(kokler.last(), Ondalik(1));
        }
    // A quantity the number rule refuses, or a total beyond the arithmetic's range, leaves a list
    // that cannot be opened, whatever the validator said.
    const auto acilamaz = [&](const QString& neden) { return AcmaHatasi({dosya::dosya_adi(yol) + u": "_s + neden}); };
    QStringList kuyruk = kokler;
    for (qsizetype i = 0; i < kuyruk.size(); ++i) {
        const QString ust = kuyruk[i];
        const auto alt_kenarlar = cocuklar.constFind(ust);
        if (alt_kenarlar == cocuklar.cend()) continue;
        const Ondalik ust_toplami = toplam.value(ust);
        const bool ust_kestirim = kestirim.contains(ust);
        for (const Kenar& k : *alt_kenarlar) {
            Ondalik q;
            try {
                q = miktar(alan(*k.kenar, "miktar"));
            } catch (const SayiHatasi& h) {
                throw acilamaz(ust + u" → "_s + k.alt + u" miktarı: "_s + h.mesaj());
            }
            try {
                toplam[k.alt] += ust_toplami * q;
            } catch (const AritmetikHatasi& h) {
                throw acilamaz(k.alt + u" toplam miktarı: "_s + h.mesaj());
            }
            paylar[k.alt].append({ust, q, ust_toplami});
            QStringList& alt_alanlari = alanlar[k.alt];
            if (QString a = ortak(dogrulayici.satir_alani(belge, *k.kenar));
                alt_alanlari.isEmpty() || alt_alanlari.last() != a)
                alt_alanlari.append(std::move(a));
            if (ust_kestirim || dogrulayici.miktar_turu(*k.kenar) == u"kestirim"_s) kestirim.insert(k.alt);
            if (--kalan[k.alt] == 0) kuyruk.append(k.alt);
        }
    }

    QHash<QString, QString> tipler;
    if (kalem_nesneleri.is_array())
        for (const Json& k : kalem_nesneleri) tipler.insert(ortak_anahtar(alan(k, "anahtar")), metin(alan(k, "tip")));

    ParcaListesi liste;
    liste.yol = yol;
    liste.bicim = u"ezl-1"_s;
    metin::MetinBloklari bloklar;
    // Items of one kind share one list of fields.
    QSet<QStringList> alan_listeleri;
    if (kalem_nesneleri.is_array()) {
        liste.kalemler.reserve(static_cast<qsizetype>(kalem_nesneleri.size()));
        for (const Json& k : kalem_nesneleri) {
            const QString a = ortak_anahtar(alan(k, "anahtar"));
            const QString tip = metin(alan(k, "tip"));
            const auto alt_kenarlar = cocuklar.constFind(a);
            const bool yaprak = alt_kenarlar == cocuklar.cend();
            const bool hammaddeli = tip == u"uretim"_s && !yaprak &&
                                    std::all_of(alt_kenarlar->cbegin(), alt_kenarlar->cend(), [&](const Kenar& c) {
                                        const auto t = tipler.constFind(c.alt);
                                        return t != tipler.cend() && *t == u"hammadde"_s;
                                    });
            QStringList kalem_alanlari;
            if (const auto bulunan = alanlar.find(a); bulunan != alanlar.end()) {
                kalem_alanlari = std::move(*bulunan);
                std::sort(kalem_alanlari.begin(), kalem_alanlari.end(), kod_noktasina_gore);
                kalem_alanlari.erase(std::unique(kalem_alanlari.begin(), kalem_alanlari.end()), kalem_alanlari.end());
                kalem_alanlari = *alan_listeleri.insert(kalem_alanlari);
            }
            liste.kalemler.append(Kalem{.anahtar = a,
                                        .tip = ortak(tip),
                                        .tanim = ortak(metin(alan(k, "tanim")).trimmed()),
                                        .birim = ortak(metin(alan(k, "birim"))),
                                        .miktar = toplam.value(a),
                                        .kod = bloklar.kopya(metin(alan(k, "kod")).trimmed()),
                                        .uretici = ortak(metin(alan(k, "uretici")).trimmed()),
                                        .siparis_no = bloklar.kopya(metin(alan(k, "siparis_no")).trimmed()),
                                        .malzeme = ortak(metin(alan(k, "malzeme")).trimmed()),
                                        .revizyon = ortak(metin(alan(k, "revizyon")).trimmed()),
                                        .yaprak = yaprak,
                                        .kestirim = kestirim.contains(a),
                                        .alanlar = kalem_alanlari,
                                        .ustler = paylar.value(a),
                                        .hammaddeli = hammaddeli});
        }
    }

    for (const char* ad : {"urun", "urun_surumu", "uretildi", "proje_kodu", "belge", "belge_kimligi", "makine_seri_no"})
        if (const Json& deger = alan(belge, ad); dolu_mu(deger))
            liste.ust.insert({QString::fromLatin1(ad), ust_degeri(deger)});
    liste.uyarilar = uyari_metinleri(alan(belge, "uyarilar"));
    liste.kokler = kokler;
    liste.sha = dosya::sha256(yol);
    return liste;
}

}  // namespace

ParcaListesi ezl_ac(const QString& yol) { return ezl_ac(yol, ezl_bag::modul()); }

ParcaListesi ezl_ac(const QString& yol, const EzlDogrulayici& dogrulayici) {
    ParcaListesi liste = belgeden_kur(yol, dogrulayici);
    // The parent lists were made among the pieces of the parsed document, whose pages they would
    // keep resident now that it is gone. Set aside in one piece and let go all at once, they leave
    // the freed room whole, and the lists made again from there lie together. So does the index.
    std::vector<qsizetype> sayilar;
    sayilar.reserve(size_t(liste.kalemler.size()));
    for (const Kalem& k : liste.kalemler) sayilar.push_back(k.ustler.size());
    std::vector<UstPay> paylar;
    paylar.reserve(size_t(std::accumulate(sayilar.cbegin(), sayilar.cend(), qsizetype{0})));
    for (Kalem& k : liste.kalemler) {
        paylar.insert(paylar.end(), k.ustler.cbegin(), k.ustler.cend());
        k.ustler = {};
    }
    auto pay = paylar.cbegin();
    for (qsizetype i = 0; i < liste.kalemler.size(); ++i) {
        const auto son = pay + sayilar[size_t(i)];
        if (pay != son) liste.kalemler[i].ustler = QList<UstPay>(pay, son);
        pay = son;
    }
    paylar = {};
    liste.dizini_kur();
    return liste;
}

}  // namespace zm::liste
