#include "zm/liste/liste_csv.h"
#include "zm/liste/liste_csv_ic.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"
#include "zm/liste/csv_metni.h"
#include "zm/liste/liste_kesim.h"
#include "zm/liste/metin_havuzu.h"
#include "zm/temel/metin.h"
#include "zm/temel/metin_blogu.h"
#include "zm/temel/sayi.h"

#include <QSet>
#include <array>

using namespace Qt::StringLiterals;

namespace zm::liste {

namespace {

const QHash<QString, QString>& baslik_tablosu() {
    static const QHash<QString, QString> tablo = [] {
        QHash<QString, QString> katli;
        for (const auto& [baslik, alan] : BASLIKLAR) katli.insert(metin::katla(baslik), alan);
        return katli;
    }();
    return tablo;
}

// Indentation of nested names: blanks and "└" in any mix. In place, keeping the text's room.
void tanimi_temizle(QString& tanim) {
    QStringView kalan(tanim);
    while (!kalan.isEmpty() && (kalan.front() == u' ' || kalan.front() == u'└')) kalan = kalan.sliced(1);
    kalan = kalan.trimmed();
    const qsizetype bas = kalan.data() - tanim.constData(), boy = kalan.size();
    if (bas > 0) std::copy(tanim.constData() + bas, tanim.constData() + bas + boy, tanim.data());
    tanim.truncate(boy);
}

// The fields a parts-list row is read from.
enum Alan { NO, KOD, SIPARIS_NO, URETICI, TANIM, MALZEME, MIKTAR, BIRIM, REVIZYON, ALAN_SAYISI };
const std::array<QString, ALAN_SAYISI> ALAN_ADLARI = {
    u"no"_s, u"kod"_s, u"siparis_no"_s, u"uretici"_s, u"tanim"_s, u"malzeme"_s, u"miktar"_s, u"birim"_s, u"revizyon"_s};

// Items made room for before the rows are read: a 100,000-row list's. Rows repeating one key
// make one item, so a file of many short rows must not choose the room (gigabytes on Windows,
// where reserved memory is committed); a longer list grows past it.
constexpr size_t ILK_ODA = 1 << 17;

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
        if (aday.sutun.size() >= 2 && aday.sutun.size() > en_iyi.sutun.size()) en_iyi = std::move(aday);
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

namespace ic {

bool no_gecerli(const QString& no) {
    for (const QStringView grup : QStringView(no).split(u'.')) {
        if (grup.isEmpty()) return false;
        for (const QChar c : grup)
            if (!c.isDigit()) return false;
    }
    return true;
}

}  // namespace ic

QString HucreOkuyucu::operator()(const QStringList& satir, const QString& alan) const {
    const auto sutun = sutun_.find(alan);
    if (sutun == sutun_.end() || sutun->second >= satir.size()) return {};
    return satir[sutun->second].trimmed();
}

bool bos_satir_mi(const QStringList& satir) {
    return std::all_of(satir.cbegin(), satir.cend(), [](const QString& h) { return h.trimmed().isEmpty(); });
}

QString dolu_olanlari_birlestir(const QString& ayrac, const QStringList& parcalar) {
    QStringList dolu;
    for (const QString& p : parcalar)
        if (!p.isEmpty()) dolu.append(p);
    return dolu.join(ayrac);
}

void hatayi_ekle(QString& hatalar, const QString& hata) {
    if (!hatalar.isEmpty()) hatalar += u"; ";
    hatalar += hata;
}

QString satir_mesaji(int no, const QString& neden) { return QString::number(no) + u". satır: "_s + neden; }

namespace {

// The first rows, where the header is looked for, with where each row and the one after them start:
// the rows after the header are read again on the bytes.
struct IlkSatirlar {
    QList<QStringList> satirlar;
    std::vector<CsvMetni::Konum> baslar;
};

IlkSatirlar ilk_satirlar(CsvMetni& csv, metin::MetinBloklari& bloklar) {
    IlkSatirlar ilk{{}, {csv.konum()}};
    std::vector<CsvHucresi> hucreler;
    while (ilk.satirlar.size() < ARAMA_SATIRI && csv.satir(hucreler)) {
        QStringList& satir = ilk.satirlar.emplace_back();
        for (const CsvHucresi h : hucreler) satir.append(csv.metin(h, bloklar));
        ilk.baslar.push_back(csv.konum());
    }
    return ilk;
}

// Refuses a header without a quantity or without anything that names an item; lists that name the
// item under "Malzeme" alone have it read as the description.
void sutunlari_denetle(BaslikSonucu& baslik, const QString& ad) {
    if (!baslik.satir)
        throw AcmaHatasi({ad + u": başlık satırı bulunamadı. Tanınan başlıklar: Kod / sipariş kodu, Kod, "
                               u"Sipariş no, Üretici, Ad, Tanım, Malzeme, Adet, Miktar, Birim."_s});
    SutunHaritasi& sutun = baslik.sutun;
    if (!sutun.contains(u"miktar"_s)) throw AcmaHatasi({ad + MIKTAR_YOK});
    if (!sutun.contains(u"tanim"_s) && sutun.contains(u"malzeme"_s)) {
        sutun[u"tanim"_s] = sutun.at(u"malzeme"_s);
        sutun.erase(u"malzeme"_s);
    }
    if (!sutun.contains(u"kod"_s) && !sutun.contains(u"tanim"_s) && !sutun.contains(u"siparis_no"_s))
        throw AcmaHatasi({ad + u": kalemi tanıtan sütun yok (kod, sipariş no ya da ad)."_s});
}

// The rows after the header that hold anything, as cells on the file's bytes: of each row only the
// fields with a column, `alan_sayisi` to a row, in field order.
class SatirHucreleri {
public:
    // Reads from the file's present position; the first row read is row `ilk_sira` (1-based).
    SatirHucreleri(CsvMetni& csv, const SutunHaritasi& sutun, int ilk_sira) : csv_(csv) {
        std::array<int, ALAN_SAYISI> sutunlar;
        for (int a = 0; a < ALAN_SAYISI; ++a) {
            const auto bulunan = sutun.find(ALAN_ADLARI[a]);
            sutunlar[a] = bulunan == sutun.end() ? -1 : bulunan->second;
            yerler_[a] = sutunlar[a] < 0 ? -1 : int(alan_sayisi_++);
        }
        std::vector<CsvHucresi> hucreler;
        for (int sira = ilk_sira; csv.satir(hucreler); ++sira) {
            if (std::all_of(hucreler.cbegin(), hucreler.cend(), [&](CsvHucresi h) { return csv.bos_mu(h); })) continue;
            siralar_.push_back(sira);
            for (int a = 0; a < ALAN_SAYISI; ++a)
                if (sutunlar[a] >= 0)
                    veri_.push_back(size_t(sutunlar[a]) < hucreler.size() ? hucreler[size_t(sutunlar[a])] : CsvHucresi{});
        }
    }

    size_t boyut() const { return siralar_.size(); }
    // Row `satir`'s 1-based number among all rows of the file.
    int sira(size_t satir) const { return siralar_[satir]; }
    bool sutunu_var(Alan a) const { return yerler_[a] >= 0; }
    // A field's cell of row `satir`, trimmed, into `hedef` (its room reused); empty without a column.
    void al(size_t satir, Alan a, QString& hedef) const {
        if (yerler_[a] < 0)
            hedef.truncate(0);
        else
            csv_.kirpik(veri_[satir * alan_sayisi_ + size_t(yerler_[a])], hedef);
    }

private:
    const CsvMetni& csv_;
    std::array<int, ALAN_SAYISI> yerler_{};
    size_t alan_sayisi_ = 0;
    std::vector<CsvHucresi> veri_;
    std::vector<int> siralar_;
};

// Nested numbering ("2.1" is the parent of "2.1.3"): quantities count per one parent. Only when
// some number has a dot and every number is well formed.
struct Numaralama {
    bool ic_ice = false;
    QSet<QString> ust_numaralar;  // the numbers that are some row's parent
};

Numaralama numaralari_tara(const SatirHucreleri& hucreler) {
    Numaralama n;
    if (!hucreler.sutunu_var(NO)) return n;
    QString no;
    bool noktali = false, gecerli = true;
    for (size_t satir = 0; satir < hucreler.boyut() && gecerli; ++satir) {
        hucreler.al(satir, NO, no);
        if (no.isEmpty()) continue;
        const qsizetype nokta = no.lastIndexOf(u'.');
        noktali = noktali || nokta >= 0;
        gecerli = ic::no_gecerli(no);
        if (gecerli && nokta >= 0) n.ust_numaralar.insert(no.left(nokta));
    }
    n.ic_ice = noktali && gecerli;
    if (!n.ic_ice) n.ust_numaralar.clear();
    return n;
}

// A row's quantity, or why it cannot be read (the row then counts none).
QString miktari_oku(const QString& hucre, Ondalik& miktar) {
    try {
        const std::optional<Ondalik> okunan = sayi::coz(hucre, sayi::Kip::dosya);
        if (!okunan || *okunan < sayi::SIFIR) return u"miktar boş ya da eksi: \""_s + hucre + u'"';
        miktar = *okunan;
        return {};
    } catch (const SayiHatasi& h) {
        return h.mesaj();
    }
}

// The key rows of one item share: the code, else manufacturer "|" order number, else the order
// number, else "tanım:" and the description. False when the row names nothing.
bool anahtar_kur(QString& anahtar, const QString& kod, const QString& uretici, const QString& siparis_no,
                 const QString& tanim) {
    anahtar.truncate(0);
    if (!kod.isEmpty())
        anahtar += kod;
    else if (!uretici.isEmpty() && !siparis_no.isEmpty())
        anahtar.append(uretici).append(u'|').append(siparis_no);
    else if (!siparis_no.isEmpty())
        anahtar += siparis_no;
    else if (!tanim.isEmpty())
        anahtar.append(u"tanım:"_s).append(tanim);
    else
        return false;
    return true;
}

// One item per key, in the order keys first appear; its quantity the sum of its rows' (each times
// its parent's total under nested numbering), a reading error kept on the item and in the warnings.
void kalemleri_topla(ParcaListesi& liste, const SatirHucreleri& hucreler, const Numaralama& numaralama,
                     metin::MetinBloklari& bloklar) {
    MetinHavuzu ortak;
    // Room made at once: growing moves every item made so far.
    const size_t oda = std::min(hucreler.boyut(), ILK_ODA);
    liste.kalemler.reserve(qsizetype(oda));
    sistem::buyuk_sayfalar_iste(liste.kalemler.data(), sizeof(Kalem) * size_t(liste.kalemler.capacity()));
    AnahtarDizini birikim;
    birikim.reserve(oda);
    QHash<QString, Ondalik> toplamlar;
    QString miktar_hucresi, no, kod, uretici, siparis_no, tanim, malzeme, anahtar, diger;
    for (size_t satir = 0; satir < hucreler.boyut(); ++satir) {
        const int sira = hucreler.sira(satir);
        hucreler.al(satir, MIKTAR, miktar_hucresi);
        Ondalik miktar;
        QString hata = miktari_oku(miktar_hucresi, miktar);
        if (!hata.isEmpty()) hata = satir_mesaji(sira, hata);

        Ondalik carpan(1);
        if (numaralama.ic_ice) {
            hucreler.al(satir, NO, no);
            if (const qsizetype nokta = no.lastIndexOf(u'.'); nokta >= 0)
                carpan = toplamlar.value(no.left(nokta), Ondalik(1));
        }
        const Ondalik toplam = miktar * carpan;
        if (numaralama.ic_ice && !no.isEmpty()) toplamlar.insert(QStringView(no).toString(), toplam);

        hucreler.al(satir, KOD, kod);
        hucreler.al(satir, URETICI, uretici);
        hucreler.al(satir, SIPARIS_NO, siparis_no);
        hucreler.al(satir, MALZEME, malzeme);
        hucreler.al(satir, TANIM, tanim);
        tanimi_temizle(tanim);
        const QString& tanim_ya_da_malzeme = tanim.isEmpty() ? malzeme : tanim;
        if (!anahtar_kur(anahtar, kod, uretici, siparis_no, tanim_ya_da_malzeme)) {
            liste.uyarilar.append(satir_mesaji(sira, u"kalemi tanıtan değer yok (kod, sipariş no, ad); atlandı."_s));
            continue;
        }

        const bool yaprak = !numaralama.ic_ice || !numaralama.ust_numaralar.contains(no);
        auto bulunan = birikim.find(anahtar);
        if (bulunan == birikim.end()) {
            Kalem& yeni = liste.kalemler.emplace_back();
            yeni.anahtar = bloklar.kopya(anahtar);
            // The code is the key when there is one, and the order number is when it stands alone.
            if (!kod.isEmpty()) yeni.kod = yeni.anahtar;
            if (!siparis_no.isEmpty())
                yeni.siparis_no = anahtar == siparis_no ? yeni.anahtar : bloklar.kopya(siparis_no);
            yeni.tanim = ortak(tanim_ya_da_malzeme);
            hucreler.al(satir, BIRIM, diger);
            yeni.birim = diger.isEmpty() ? u"adet"_s : ortak(diger);
            yeni.uretici = ortak(uretici);
            yeni.malzeme = ortak(malzeme);
            hucreler.al(satir, REVIZYON, diger);
            yeni.revizyon = ortak(diger);
            yeni.yaprak = yaprak;
            bulunan = birikim.insert({yeni.anahtar, liste.kalemler.size() - 1}).first;
        }
        Kalem& kalem = liste.kalemler[bulunan->second];
        kalem.yaprak = kalem.yaprak && yaprak;
        if (!hata.isEmpty()) {
            hatayi_ekle(kalem.hata, hata);
            liste.uyarilar.append(hata);
        }
        kalem.miktar += toplam;
    }
    liste.dizini_kur(std::move(birikim));
}

}  // namespace

CsvOkuma csv_oku(const QString& yol) {
    CsvOkuma okuma;
    okuma.ayrac = csv_satirlari(yol, [&](QStringList& satir) { okuma.satirlar.append(std::move(satir)); });
    return okuma;
}

QChar csv_satirlari(const QString& yol, const std::function<void(QStringList& satir)>& ver) {
    CsvMetni csv(yol);
    metin::MetinBloklari bloklar;
    csv.satirlari_ver(bloklar, ver);
    return csv.ayrac();
}

ParcaListesi csv_ac(const QString& yol) {
    CsvMetni csv(yol);
    metin::MetinBloklari bloklar;
    IlkSatirlar ilk = ilk_satirlar(csv, bloklar);
    if (auto kesim = kesim_basligi(ilk.satirlar); kesim.satir) {
        ilk.satirlar.append(csv.satirlar(bloklar));
        return kesim_ac(yol, csv.sha256(), ilk.satirlar, *kesim.satir, kesim.sutun);
    }

    const QString ad = dosya::dosya_adi(yol);
    BaslikSonucu baslik = baslik_bul(ilk.satirlar);
    sutunlari_denetle(baslik, ad);
    csv.ozeti_baslat();
    csv.konuma_don(ilk.baslar[size_t(*baslik.satir) + 1]);
    const SatirHucreleri hucreler(csv, baslik.sutun, *baslik.satir + 2);
    const Numaralama numaralama = numaralari_tara(hucreler);

    ParcaListesi liste;
    liste.yol = yol;
    liste.bicim = u"csv"_s;
    kalemleri_topla(liste, hucreler, numaralama, bloklar);
    if (liste.kalemler.isEmpty()) throw AcmaHatasi({ad + u": başlıktan sonra kalem satırı yok."_s});

    liste.sha = csv.sha256();
    liste.ust.insert({u"belge"_s, ad});
    liste.taninmayan = std::move(baslik.taninmayan);
    return liste;
}

}  // namespace zm::liste
