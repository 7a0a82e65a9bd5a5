#include "zm/liste/liste_csv.h"

#include "zm/dosya/dosya.h"
#include "zm/liste/liste_kesim.h"
#include "zm/liste/metin_havuzu.h"
#include "zm/temel/metin.h"
#include "zm/temel/sayi.h"
#include "zm/dosya/sistem.h"

#include <QSet>
#include <QStringDecoder>
#include <array>

using namespace Qt::StringLiterals;

namespace zm::liste {

namespace {

// Bytes 80–9F of code page 1254; 0 where the code page defines no character. A0–FF follow
// Latin-1 except for the six Turkish letters below.
constexpr std::array<char16_t, 32> CP1254_80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,  // 98
};

char16_t cp1254_karakter(unsigned char b) {
    switch (b) {
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: return b >= 0x80 && b < 0xA0 ? CP1254_80[b - 0x80] : char16_t(b);
    }
}

std::optional<QString> utf8_coz(const QByteArray& baytlar) {
    // The decoder holds back a sequence unfinished at the very end instead of reporting it.
    if (!QByteArrayView(baytlar).isValidUtf8())
        return std::nullopt;
    // The default flags drop one leading byte-order mark.
    QStringDecoder cozucu(QStringConverter::Utf8);
    QString metin = cozucu.decode(baytlar);
    if (cozucu.hasError())
        return std::nullopt;
    return metin;
}

// The line breaks of the delimiter sample (all of Unicode's); records end only at CR and LF.
bool satir_sonu_mu(QChar c) {
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x1C: case 0x1D: case 0x1E:
    case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

QList<QStringView> ornek_satirlar(QStringView metin) {
    QList<QStringView> ornek;
    qsizetype bas = 0;
    for (int sayi = 0; sayi < ARAMA_SATIRI + 1 && bas < metin.size(); ++sayi) {
        qsizetype son = bas;
        while (son < metin.size() && !satir_sonu_mu(metin[son]))
            ++son;
        const QStringView satir = metin.mid(bas, son - bas);
        if (!satir.trimmed().isEmpty())
            ornek.append(satir);
        bas = son + 1;
        if (son < metin.size() && metin[son] == u'\r' && bas < metin.size() && metin[bas] == u'\n')
            ++bas;
    }
    return ornek;
}

QChar ayrac_sec(QStringView metin) {
    const QList<QStringView> ornek = ornek_satirlar(metin);
    QChar secilen = u';';
    qsizetype en_iyi = -1;
    for (const QChar aday : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        qsizetype puan = 0;
        for (const QStringView satir : ornek)
            puan = std::max(puan, satir.count(aday));
        if (puan > en_iyi) {
            en_iyi = puan;
            secilen = aday;
        }
    }
    return secilen;
}

QList<QStringList> bol(QStringView metin, QChar ayrac) {
    enum class Durum { satir_basi, hucre_basi, hucrede, tirnakta, tirnak_sonrasi };
    QList<QStringList> satirlar;
    QStringList satir;
    QString hucre;
    Durum durum = Durum::satir_basi;
    const auto hucre_bitir = [&] { satir.append(std::exchange(hucre, QString())); };
    const auto satir_bitir = [&] { satirlar.append(std::exchange(satir, QStringList())); };
    const qsizetype n = metin.size();

    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = metin[i];
        const bool satir_sonu = c == u'\n' || c == u'\r';
        if (satir_sonu && durum != Durum::tirnakta) {
            if (durum != Durum::satir_basi)
                hucre_bitir();
            satir_bitir();
            durum = Durum::satir_basi;
            if (c == u'\r' && i + 1 < n && metin[i + 1] == u'\n')
                ++i;
            continue;
        }
        switch (durum) {
        case Durum::satir_basi:
        case Durum::hucre_basi:
            if (c == u'"')
                durum = Durum::tirnakta;
            else if (c == ayrac) {
                hucre_bitir();
                durum = Durum::hucre_basi;
            } else {
                // An unquoted cell runs to the next delimiter or line end, quotes included: taken
                // at once rather than character by character.
                qsizetype son = i + 1;
                while (son < n && metin[son] != ayrac && metin[son] != u'\n' && metin[son] != u'\r')
                    ++son;
                hucre = metin.mid(i, son - i).toString();
                i = son - 1;
                durum = Durum::hucrede;
            }
            break;
        case Durum::hucrede:
            if (c == ayrac) {
                hucre_bitir();
                durum = Durum::hucre_basi;
            } else {
                hucre.append(c);
            }
            break;
        case Durum::tirnakta:
            if (c == u'"')
                durum = Durum::tirnak_sonrasi;
            else
                hucre.append(c);
            break;
        case Durum::tirnak_sonrasi:
            if (c == u'"') {
                hucre.append(c);
                durum = Durum::tirnakta;
            } else if (c == ayrac) {
                hucre_bitir();
                durum = Durum::hucre_basi;
            } else {
                hucre.append(c);
                durum = Durum::hucrede;
            }
            break;
        }
    }
    if (durum != Durum::satir_basi) {
        hucre_bitir();
        satir_bitir();
    }
    return satirlar;
}

const QHash<QString, QString>& baslik_tablosu() {
    static const QHash<QString, QString> tablo = [] {
        QHash<QString, QString> katli;
        for (const auto& [baslik, alan] : BASLIKLAR)
            katli.insert(metin::katla(baslik), alan);
        return katli;
    }();
    return tablo;
}

// Indentation of nested names: blanks and "└" in any mix.
QString tanimi_temizle(const QString& tanim) {
    qsizetype bas = 0;
    while (bas < tanim.size() && (tanim[bas] == u' ' || tanim[bas] == u'└'))
        ++bas;
    return tanim.mid(bas).trimmed();
}

// The fields a parts-list row is read from.
enum Alan { NO, KOD, SIPARIS_NO, URETICI, TANIM, MALZEME, MIKTAR, BIRIM, REVIZYON, ALAN_SAYISI };
const std::array<QString, ALAN_SAYISI> ALAN_ADLARI = {u"no"_s,     u"kod"_s,     u"siparis_no"_s,
                                                      u"uretici"_s, u"tanim"_s,   u"malzeme"_s,
                                                      u"miktar"_s,  u"birim"_s,   u"revizyon"_s};

struct VeriSatiri {
    std::array<QString, ALAN_SAYISI> hucre;  // trimmed; empty for a field without a column
    int sira;                                // 1-based among all rows of the file
};

const QString MIKTAR_YOK = u": miktar sütunu yok (\"Adet\" ya da \"Miktar\")."_s;

}  // namespace

const std::vector<std::pair<QString, QString>> BASLIKLAR = {
    {u"no"_s, u"no"_s},
    {u"sıra"_s, u"no"_s},
    {u"poz"_s, u"no"_s},
    {u"pozno"_s, u"no"_s},
    {u"kod/siparişkodu"_s, u"kod"_s},
    {u"kod"_s, u"kod"_s},
    {u"parçakodu"_s, u"kod"_s},
    {u"stokkodu"_s, u"kod"_s},
    {u"referanskodu"_s, u"kod"_s},
    {u"siparişno"_s, u"siparis_no"_s},
    {u"siparişkodu"_s, u"siparis_no"_s},
    {u"siparişnumarası"_s, u"siparis_no"_s},
    {u"üretici"_s, u"uretici"_s},
    {u"marka"_s, u"uretici"_s},
    {u"ad"_s, u"tanim"_s},
    {u"tanım"_s, u"tanim"_s},
    {u"açıklama"_s, u"tanim"_s},
    {u"parçaadı"_s, u"tanim"_s},
    {u"malzeme"_s, u"malzeme"_s},
    {u"adet"_s, u"miktar"_s},
    {u"miktar"_s, u"miktar"_s},
    {u"birim"_s, u"birim"_s},
    {u"revizyon"_s, u"revizyon"_s},
    {u"rev"_s, u"revizyon"_s},
};

BaslikSonucu baslik_bul(const QList<QStringList>& satirlar, const QHash<QString, QString>& alanlar) {
    const QHash<QString, QString>& tablo = alanlar.isEmpty() ? baslik_tablosu() : alanlar;
    BaslikSonucu en_iyi;
    const qsizetype son = std::min<qsizetype>(ARAMA_SATIRI, satirlar.size());
    for (qsizetype i = 0; i < son; ++i) {
        BaslikSonucu aday{static_cast<int>(i), {}, {}};
        aday.sutun = satir_sutunlari(satirlar[i], tablo, &aday.taninmayan);
        if (aday.sutun.size() >= 2 && aday.sutun.size() > en_iyi.sutun.size())
            en_iyi = std::move(aday);
    }
    return en_iyi;
}

SutunHaritasi satir_sutunlari(const QStringList& satir, const QHash<QString, QString>& tablo, QStringList* taninmayan) {
    SutunHaritasi sutun;
    for (qsizetype j = 0; j < satir.size(); ++j) {
        const auto alan = tablo.constFind(metin::katla(satir[j]));
        if (alan != tablo.cend() && !sutun.contains(*alan))
            sutun.insert({*alan, static_cast<int>(j)});
        else if (const QString kirpik = satir[j].trimmed(); taninmayan && !kirpik.isEmpty())
            taninmayan->append(kirpik);
    }
    return sutun;
}

bool _no_gecerli(const QString& no) {
    for (const QStringView grup : QStringView(no).split(u'.')) {
        if (grup.isEmpty())
            return false;
        for (const QChar c : grup)
            if (!c.isDigit())
                return false;
    }
    return true;
}

QString HucreOkuyucu::operator()(const QStringList& satir, const QString& alan) const {
    const auto sutun = sutun_.find(alan);
    if (sutun == sutun_.end() || sutun->second >= satir.size())
        return {};
    return satir[sutun->second].trimmed();
}

bool bos_satir_mi(const QStringList& satir) {
    return std::all_of(satir.cbegin(), satir.cend(), [](const QString& h) { return h.trimmed().isEmpty(); });
}

QString dolu_olanlari_birlestir(const QString& ayrac, const QStringList& parcalar) {
    QStringList dolu;
    for (const QString& p : parcalar)
        if (!p.isEmpty())
            dolu.append(p);
    return dolu.join(ayrac);
}

QString satir_mesaji(int no, const QString& neden) {
    return QString::number(no) + u". satır: "_s + neden;
}

QString cp1254_coz(const QByteArray& baytlar, const QString& ad) {
    QString metin(baytlar.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < baytlar.size(); ++i) {
        const auto b = static_cast<unsigned char>(baytlar[i]);
        const char16_t c = cp1254_karakter(b);
        if (c == 0 && b != 0)
            throw CozumlemeHatasi(ad + u": metin çözülemedi; dosya ne UTF-8 ne de Windows-1254 (Türkçe) "
                                       u"kodlamasında (%1. bayt: 0x%2)."_s
                                           .arg(i + 1)
                                           .arg(QString::number(b, 16).toUpper()));
        metin[i] = QChar(c);
    }
    return metin;
}

CsvOkuma csv_oku(const QString& yol) {
    std::optional<QString> metin;
    {
        // The bytes are let go before the text is split.
        const QByteArray baytlar = sistem::tumunu_oku(yol, CSV_SINIRI);
        metin = utf8_coz(baytlar);
        if (!metin)
            metin = cp1254_coz(baytlar, dosya::dosya_adi(yol));
    }
    const QChar ayrac = ayrac_sec(*metin);
    return {bol(*metin, ayrac), ayrac};
}

ParcaListesi csv_ac(const QString& yol) {
    QList<QStringList> satirlar = csv_oku(yol).satirlar;
    if (auto kesim = kesim_basligi(satirlar); kesim.satir)
        return kesim_ac(yol, satirlar, *kesim.satir, kesim.sutun);

    const QString ad = dosya::dosya_adi(yol);
    BaslikSonucu baslik = baslik_bul(satirlar);
    if (!baslik.satir)
        throw AcmaHatasi({ad + u": başlık satırı bulunamadı. Tanınan başlıklar: Kod / sipariş kodu, Kod, "
                               u"Sipariş no, Üretici, Ad, Tanım, Malzeme, Adet, Miktar, Birim."_s});
    SutunHaritasi& sutun = baslik.sutun;
    if (!sutun.contains(u"miktar"_s))
        throw AcmaHatasi({ad + MIKTAR_YOK});
    // Lists that name the item under "Malzeme" alone.
    if (!sutun.contains(u"tanim"_s) && sutun.contains(u"malzeme"_s)) {
        sutun[u"tanim"_s] = sutun.at(u"malzeme"_s);
        sutun.erase(u"malzeme"_s);
    }
    if (!sutun.contains(u"kod"_s) && !sutun.contains(u"tanim"_s) && !sutun.contains(u"siparis_no"_s))
        throw AcmaHatasi({ad + u": kalemi tanıtan sütun yok (kod, sipariş no ya da ad)."_s});

    std::array<int, ALAN_SAYISI> sutunlar;
    for (int a = 0; a < ALAN_SAYISI; ++a) {
        const auto bulunan = sutun.find(ALAN_ADLARI[a]);
        sutunlar[a] = bulunan == sutun.end() ? -1 : bulunan->second;
    }
    std::vector<VeriSatiri> veri;
    veri.reserve(size_t(satirlar.size()));
    for (qsizetype i = *baslik.satir + 1; i < satirlar.size(); ++i) {
        const QStringList r = std::exchange(satirlar[i], QStringList());  // cells not kept are let go now
        if (bos_satir_mi(r))
            continue;
        VeriSatiri& s = veri.emplace_back(VeriSatiri{{}, static_cast<int>(i + 1)});
        for (int a = 0; a < ALAN_SAYISI; ++a)
            if (sutunlar[a] >= 0 && sutunlar[a] < r.size())
                s.hucre[a] = r[sutunlar[a]].trimmed();
        s.hucre[TANIM] = tanimi_temizle(s.hucre[TANIM]);
    }

    // Nested numbering ("2.1" is the parent of "2.1.3"): quantities count per one parent.
    QSet<QString> numaralar;
    for (const VeriSatiri& s : veri)
        if (!s.hucre[NO].isEmpty())
            numaralar.insert(s.hucre[NO]);
    const bool ic_ice = std::any_of(numaralar.cbegin(), numaralar.cend(), [](const QString& n) { return n.contains(u'.'); }) &&
                        std::all_of(numaralar.cbegin(), numaralar.cend(), _no_gecerli);
    QSet<QString> ust_numaralar;
    if (ic_ice)
        for (const QString& n : numaralar)
            if (const qsizetype nokta = n.lastIndexOf(u'.'); nokta >= 0)
                ust_numaralar.insert(n.left(nokta));

    ParcaListesi liste;
    liste.yol = yol;
    liste.bicim = u"csv"_s;
    MetinHavuzu ortak;
    // Room made at once: growing moves every item made so far.
    liste.kalemler.reserve(qsizetype(veri.size()));
    QHash<QString, qsizetype> birikim;
    birikim.reserve(qsizetype(veri.size()));
    QHash<QString, Ondalik> toplamlar;
    for (const VeriSatiri& s : veri) {
        const QString& no = s.hucre[NO];
        const QString& miktar_hucresi = s.hucre[MIKTAR];
        QString hata;
        Ondalik miktar;
        try {
            const std::optional<Ondalik> okunan = sayi::coz(miktar_hucresi, sayi::Kip::dosya);
            if (!okunan || *okunan < sayi::SIFIR)
                hata = u"miktar boş ya da eksi: \""_s + miktar_hucresi + u'"';
            else
                miktar = *okunan;
        } catch (const SayiHatasi& h) {
            hata = h.mesaj();
        }
        if (!hata.isEmpty())
            hata = satir_mesaji(s.sira, hata);

        Ondalik carpan(1);
        if (ic_ice && no.contains(u'.'))
            carpan = toplamlar.value(no.left(no.lastIndexOf(u'.')), Ondalik(1));
        const Ondalik toplam = miktar * carpan;
        if (ic_ice && !no.isEmpty())
            toplamlar.insert(no, toplam);

        const QString& kod = s.hucre[KOD];
        const QString& uretici = s.hucre[URETICI];
        const QString& siparis_no = s.hucre[SIPARIS_NO];
        const QString& malzeme = s.hucre[MALZEME];
        const QString& tanim = s.hucre[TANIM].isEmpty() ? malzeme : s.hucre[TANIM];
        QString anahtar;
        if (!kod.isEmpty())
            anahtar = kod;
        else if (!uretici.isEmpty() && !siparis_no.isEmpty())
            anahtar = uretici + u'|' + siparis_no;
        else if (!siparis_no.isEmpty())
            anahtar = siparis_no;
        else if (!tanim.isEmpty())
            anahtar = u"tanım:"_s + tanim;
        else {
            liste.uyarilar.append(satir_mesaji(s.sira, u"kalemi tanıtan değer yok (kod, sipariş no, ad); atlandı."_s));
            continue;
        }

        const bool yaprak = !ust_numaralar.contains(no);
        auto bulunan = birikim.constFind(anahtar);
        if (bulunan == birikim.cend()) {
            const QString& birim = s.hucre[BIRIM];
            bulunan = birikim.insert(anahtar, liste.kalemler.size());
            liste.kalemler.append(Kalem{.anahtar = anahtar,
                                        .tip = {},
                                        .tanim = ortak(tanim),
                                        .birim = ortak(birim.isEmpty() ? u"adet"_s : birim),
                                        .kod = kod,
                                        .uretici = ortak(uretici),
                                        .siparis_no = siparis_no,
                                        .malzeme = ortak(malzeme),
                                        .revizyon = ortak(s.hucre[REVIZYON]),
                                        .yaprak = yaprak});
        }
        Kalem& kalem = liste.kalemler[*bulunan];
        kalem.yaprak = kalem.yaprak && yaprak;
        if (!hata.isEmpty()) {
            kalem.hata = dolu_olanlari_birlestir(u"; "_s, {kalem.hata, hata});
            liste.uyarilar.append(hata);
        }
        kalem.miktar += toplam;
    }
    if (liste.kalemler.isEmpty())
        throw AcmaHatasi({ad + u": başlıktan sonra kalem satırı yok."_s});

    liste.sha = dosya::sha256(yol);
    liste.ust.insert({u"belge"_s, ad});
    liste.taninmayan = std::move(baslik.taninmayan);
    liste.dizini_kur();
    return liste;
}

}  // namespace zm::liste
