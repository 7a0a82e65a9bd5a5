/*
 * Turns the rows of a cutting list into a parts list of raw material, merging rows that share a
 * key into one item. The caller finds the header row and column map with kesim_basligi and hands
 * both to kesim_ac, which sends each data row down the sheet or the profile path. Both paths fill
 * one Birikim, where items, warnings and sheet notes gather until the last row is read. A bad row
 * becomes a warning or an item error and reading goes on; a missing count column or a list that
 * yields no item ends it with AcmaHatasi.
 */
#include "zm/liste/liste_kesim.h"

#include "zm/dosya/dosya.h"
#include "zm/temel/metin.h"
#include "zm/temel/sayi.h"

#include <QHash>
#include <map>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

using namespace Qt::StringLiterals;

namespace zm::liste {

namespace {

// Folded header text → field name, built on the first call and then kept. A call during static
// initialization elsewhere could find KESIM_SUTUNLARI still empty, and that empty table would
// stay.
const QHash<QString, QString>& kesim_tablosu() {
    static const QHash<QString, QString> tablo = [] {
        QHash<QString, QString> katli;
        for (const auto& [alan, baslik] : KESIM_SUTUNLARI) katli.insert(metin::katla(baslik), alan);
        return katli;
    }();
    return tablo;
}

// Full Unicode case folding, as the title's ending is compared.
QString harf_katla(const QString& metin) {
    // Full folding can turn one UTF-16 unit into as many as three, so the buffer holds three times
    // the text plus a terminator.
    std::u16string hedef(static_cast<size_t>(metin.size()) * 3 + 1, u'\0');
    UErrorCode durum = U_ZERO_ERROR;
    const int32_t boy =
        u_strFoldCase(hedef.data(), static_cast<int32_t>(hedef.size()), reinterpret_cast<const UChar*>(metin.utf16()),
                      static_cast<int32_t>(metin.size()), U_FOLD_CASE_DEFAULT, &durum);
    if (U_FAILURE(durum)) return metin.toCaseFolded();
    return QString::fromUtf16(hedef.data(), boy);
}

QString baslik_metni(const QList<QStringList>& satirlar, int bi) {
    // A header in the very first row leaves no room for a title, so the result is empty; otherwise
    // the title is the first cell of the first row.
    if (bi <= 0 || satirlar.isEmpty() || satirlar[0].isEmpty()) return {};
    QString belge = satirlar[0][0].trimmed();
    for (const QString& son : {u" — kesim listesi"_s, u" - kesim listesi"_s})
        if (harf_katla(belge).endsWith(son)) belge = belge.left(belge.size() - son.size()).trimmed();
    return belge;
}

// Counts on the exponent once trailing zeros are gone: 3.00 becomes 3 with exponent 0 and passes,
// 2.50 becomes 2.5 with exponent -1 and fails.
bool tam_sayi_mi(const Ondalik& d) { return d.ondaliklari_sadelestir().us() >= 0; }

QString tirnakli(const QString& metin) { return u"\""_s + metin + u'"'; }

// A sheet item's note while its rows are read. Each part joins the note where its first "; "
// stands, before the "malzeme yok" note: kept as the text up to that point and the pieces after
// it, the latest first, the note grows by each part alone and is put together once.
struct LevhaNotu {
    QString bas;
    QStringList kuyruk;

    explicit LevhaNotu(const QString& bilgi) { bol(bilgi); }
    // With "levha: A × 2; malzeme yok" as the start, adding "B × 1" leaves `bas` as "levha: A × 2,
    // B × 1" and "malzeme yok" in `kuyruk`, so metin() gives "levha: A × 2, B × 1; malzeme yok".
    void ekle(const QString& parca) {
        bas += u", ";
        bol(parca);
    }
    QString metin() const {
        QString m = bas;
        // Read backwards, since a piece split off later stands nearer to the front of the note.
        for (auto i = kuyruk.crbegin(); i != kuyruk.crend(); ++i) m.append(u"; ").append(*i);
        return m;
    }

private:
    void bol(const QString& m) {
        const qsizetype ayrim = m.indexOf(u"; ");
        bas += ayrim < 0 ? QStringView(m) : QStringView(m).left(ayrim);
        if (ayrim >= 0) kuyruk.append(m.mid(ayrim + 2));
    }
};

// What one cutting list collects while its rows are read.
struct Birikim {
    QHash<QString, qsizetype> dizin;  // item key → position in `sira`
    QList<Kalem> sira;
    QStringList uyarilar;
    QStringList malzemesiz;                        // profile texts of items without material
    QStringList levha_malzemesiz;                  // sheet parts of items without material
    std::map<qsizetype, LevhaNotu> levha_notlari;  // by position in `sira`, for items with a second part

    // Null when the key is new. The pointer holds only until the next ekle, which may move the
    // whole list.
    Kalem* bul(const QString& anahtar) {
        const auto i = dizin.constFind(anahtar);
        return i == dizin.cend() ? nullptr : &sira[*i];
    }
    Kalem& ekle(Kalem kalem) {
        // The index is filled first: the size before the append is the new item's position, and
        // the key must be read before the item is moved away.
        dizin.insert(kalem.anahtar, sira.size());
        sira.append(std::move(kalem));
        return sira.last();
    }
    void hata_ekle(Kalem& kalem, const QString& hata) {
        hatayi_ekle(kalem.hata, hata);
        uyarilar.append(hata);
    }
    // `kalem` must be an element of `sira`, as its position comes from pointer arithmetic. The
    // position is stored because a pointer would not survive the list growing.
    void levha_parcasi_ekle(const Kalem& kalem, const QString& parca) {
        const qsizetype yer = &kalem - sira.constData();
        // The item's own note seeds the entry on the second part only; later parts find the entry
        // and extend it. Until notlari_yaz runs, `bilgi` still shows just the first part.
        levha_notlari.try_emplace(yer, kalem.bilgi).first->second.ekle(parca);
    }
    void notlari_yaz() {
        for (const auto& [yer, not_] : levha_notlari) sira[yer].bilgi = not_.metin();
    }
};

// A sheet part: one item per material and thickness, its quantity the rows' mass in kilograms.
void _levha_satiri(const QStringList& r, int n, const HucreOkuyucu& al, const QString& ad, Birikim& b) {
    const QString malzeme = al(r, u"malzeme"_s);
    const QString kalinlik_hucresi = al(r, u"kalinlik"_s);
    std::optional<Ondalik> kalinlik;
    Ondalik kutle;
    QString hata;
    try {
        kalinlik = sayi::coz(kalinlik_hucresi, sayi::Kip::dosya);
        // An empty, zero or negative thickness takes the same path as one that cannot be parsed:
        // the catch below turns it into a message with the row number.
        if (!kalinlik || *kalinlik <= sayi::SIFIR) throw SayiHatasi(u"kalınlık sıfır: "_s + tirnakli(kalinlik_hucresi));
        const QString kutle_hucresi = al(r, u"kutle"_s);
        const std::optional<Ondalik> okunan = sayi::coz(kutle_hucresi, sayi::Kip::dosya);
        if (!okunan || *okunan <= sayi::SIFIR)
            throw SayiHatasi(u"levha kütlesi boş ya da sıfır: "_s + tirnakli(kutle_hucresi));
        kutle = *okunan;
    } catch (const SayiHatasi& h) {
        hata = satir_mesaji(n, h.mesaj());
    }

    // A thickness that was not read, or is zero, is named by its raw cell text. If only the mass
    // failed, the thickness is still good and the row joins its proper item.
    const QString kalinlik_metni = kalinlik && !kalinlik->sifir_mi() ? mm_lumikar(*kalinlik) : kalinlik_hucresi;
    const QString levha = dolu_olanlari_birlestir(u" "_s, {malzeme, kalinlik_metni}) + u" mm"_s;
    // The key is maker and order number, so material "S235" at 5.00 and at 5 both end in "S235 5
    // mm" and share one item.
    const QString anahtar = MARKASIZ + u'|' + levha;
    const QString adet = al(r, u"adet"_s);
    const QString parca = dolu_olanlari_birlestir(u" × "_s, {ad, adet});

    Kalem* kalem = b.bul(anahtar);
    if (!kalem) {
        kalem = &b.ekle(Kalem{.anahtar = anahtar,
                              .tip = u"hammadde"_s,
                              .tanim = levha,
                              .birim = u"KGM"_s,
                              .uretici = MARKASIZ,
                              .siparis_no = levha,
                              .malzeme = malzeme,
                              .bilgi = dolu_olanlari_birlestir(
                                  u"; "_s, {u"levha: "_s + parca, malzeme.isEmpty() ? u"malzeme yok"_s : QString()})});
        // Noted on creation only, so the closing warning counts items and not rows.
        if (malzeme.isEmpty()) b.levha_malzemesiz.append(ad);
    } else {
        b.levha_parcasi_ekle(*kalem, parca);
    }
    // A failed row adds nothing to the quantity, which then covers the readable rows alone.
    if (!hata.isEmpty())
        b.hata_ekle(*kalem, hata);
    else
        kalem->miktar += kutle;
}

// A profile cut: one item per profile and material, its quantity cut length in metres × count.
void profil_satiri(const QStringList& r, int n, const HucreOkuyucu& al, const QString& profil, Birikim& b) {
    const QString malzeme = al(r, u"malzeme"_s);
    const QString norm = al(r, u"norm"_s);
    const auto [isim, boyut] = profil_bol(profil);
    // The two texts differ in order: "Kutu profil 40 × 40 × 3" in S235 is described as "Kutu
    // profil S235 40x40x3" but ordered as "Kutu profil 40x40x3 S235". The key follows the order
    // number.
    const QString tanim = dolu_olanlari_birlestir(u" "_s, {isim, malzeme, boyut});
    const QString siparis_no = dolu_olanlari_birlestir(u" "_s, {isim, boyut, malzeme});
    const QString anahtar = MARKASIZ + u'|' + siparis_no;

    QString hata;
    Ondalik boy, adet;
    const QString boy_hucresi = al(r, u"boy"_s);
    const QString adet_hucresi = al(r, u"adet"_s);
    try {
        const std::optional<Ondalik> okunan_boy = sayi::coz(boy_hucresi, sayi::Kip::dosya);
        if (!okunan_boy || *okunan_boy <= sayi::SIFIR)
            throw SayiHatasi(u"kesim boyu boş ya da sıfır: "_s + tirnakli(boy_hucresi));
        const std::optional<Ondalik> okunan_adet = sayi::coz(adet_hucresi, sayi::Kip::dosya);
        // Half a piece cannot be cut, so a count such as 2.5 is refused along with empty, zero and
        // negative ones.
        if (!okunan_adet || *okunan_adet <= sayi::SIFIR || !tam_sayi_mi(*okunan_adet))
            throw SayiHatasi(u"adet tam sayı değil: "_s + tirnakli(adet_hucresi));
        boy = *okunan_boy;
        adet = *okunan_adet;
    } catch (const SayiHatasi& h) {
        hata = satir_mesaji(n, h.mesaj());
    }

    // Stays empty when the cell is blank or unreadable; a zero or negative value is read but not
    // stored in a new item.
    std::optional<Ondalik> kg;
    if (const QString kg_hucresi = al(r, u"birim_kutle"_s); !kg_hucresi.isEmpty()) {
        try {
            kg = sayi::coz(kg_hucresi, sayi::Kip::dosya);
        } catch (const SayiHatasi& h) {
            b.uyarilar.append(satir_mesaji(n, u"birim kütle okunamadı ("_s + h.mesaj() + u"); kilo fiyatı çevrilmez."_s));
        }
    }

    Kalem* kalem = b.bul(anahtar);
    if (!kalem) {
        kalem = &b.ekle(
            Kalem{.anahtar = anahtar,
                  .tip = u"hammadde"_s,
                  .tanim = tanim,
                  .birim = u"MTR"_s,
                  .uretici = MARKASIZ,
                  .siparis_no = siparis_no,
                  .malzeme = malzeme,
                  .kg_m = kg && *kg > sayi::SIFIR ? kg : std::nullopt,
                  .bilgi = dolu_olanlari_birlestir(u"; "_s, {norm, malzeme.isEmpty() ? u"malzeme yok"_s : QString()})});
        if (malzeme.isEmpty()) b.malzemesiz.append(profil);
    } else if (kg && kalem->kg_m && *kg != *kalem->kg_m) {
        // The first row of a profile decides its mass per metre.
        b.uyarilar.append(satir_mesaji(n, u"%1 birim kütlesi önceki satırdan farklı (%2 / %3 kg/m); ilki kullanıldı."_s.arg(
                                              profil, sayi::miktar_yaz(kg), sayi::miktar_yaz(kalem->kg_m))));
    }

    // Returning here keeps the failed cut out of both the quantity and the list of cuts, so the
    // two stay in step.
    if (!hata.isEmpty()) {
        b.hata_ekle(*kalem, hata);
        return;
    }
    // Lengths come in millimetres: 1500 mm cut 4 times is 1.5 m × 4, adding 6 m to the item.
    const Ondalik metre = boy / Ondalik(1000);
    kalem->miktar += metre * adet;
    const QString no = al(r, u"no"_s);
    // Each cut is recorded as a parent share under a "kesim:" key, with metres per piece and the
    // piece count. A row without a number of its own uses its row number in the file.
    kalem->ustler.append({u"kesim:"_s + (no.isEmpty() ? QString::number(n) : no), metre, adet});
}

QString ilk_bes(const QStringList& adlar) { return adlar.mid(0, 5).join(u", "_s); }

}  // namespace

const std::vector<std::pair<QString, QString>> KESIM_SUTUNLARI = {
    {u"no"_s, u"No"_s},
    {u"profil"_s, u"Profil"_s},
    {u"norm"_s, u"Norm"_s},
    {u"malzeme"_s, u"Malzeme"_s},
    {u"boy"_s, u"Kesim boyu (mm)"_s},
    {u"aci1"_s, u"Açı 1 (°)"_s},
    {u"aci2"_s, u"Açı 2 (°)"_s},
    {u"kesim1"_s, u"Uç 1 kesimi"_s},
    {u"kesim2"_s, u"Uç 2 kesimi"_s},
    {u"bukum"_s, u"Büküm"_s},
    {u"kalinlik"_s, u"Kalınlık (mm)"_s},
    {u"adet"_s, u"Adet"_s},
    {u"birim_kutle"_s, u"Birim kütle (kg/m)"_s},
    {u"kutle"_s, u"Kütle (kg)"_s},
};

// `satir` stays empty when no row qualifies. The first match wins, even if a later row would name
// more columns.
KesimBasligi kesim_basligi(const QList<QStringList>& satirlar) {
    const QHash<QString, QString>& tablo = kesim_tablosu();
    const qsizetype son = std::min<qsizetype>(ARAMA_SATIRI, satirlar.size());
    for (qsizetype i = 0; i < son; ++i) {
        SutunHaritasi sutun = satir_sutunlari(satirlar[i], tablo);
        if (sutun.contains(u"profil"_s) && sutun.contains(u"boy"_s)) return {static_cast<int>(i), std::move(sutun)};
    }
    return {};
}

std::pair<QString, QString> profil_bol(const QString& profil) {
    const QString duz = profil.simplified();
    // Without a digit the whole text is the name and the size is empty; a text that begins with a
    // digit has an empty name.
    qsizetype bolum = 0;
    while (bolum < duz.size() && !duz[bolum].isDigit()) ++bolum;
    QString boyut;
    for (const QChar c : QStringView(duz).mid(bolum))
        if (!c.isSpace()) boyut.append(c == u'×' ? QChar(u'x') : c);
    return {duz.left(bolum).trimmed(), boyut};
}

QString mm_lumikar(const Ondalik& d) {
    QString metin = QString::fromStdString(d.niceleme(sayi::KURUS, Yuvarlama::yarim_cift).duz_metin());
    // Zeros are dropped only behind a decimal point, so 10.00 becomes "10" and not "1"; 2.50
    // becomes "2.5".
    if (metin.contains(u'.')) {
        while (metin.endsWith(u'0')) metin.chop(1);
        if (metin.endsWith(u'.')) metin.chop(1);
    }
    return metin;
}

ParcaListesi kesim_ac(const QString& yol, const QString& sha, const QList<QStringList>& satirlar, int bi,
                      const SutunHaritasi& sutun) {
    const QString ad = dosya::dosya_adi(yol);
    // The header search already requires profile and length, which leaves the count column to be
    // checked here.
    if (!sutun.contains(u"adet"_s)) throw AcmaHatasi({ad + u": kesim listesinde \"Adet\" sütunu yok."_s});
    const QString belge = baslik_metni(satirlar, bi);

    const HucreOkuyucu al(sutun);
    Birikim b;
    // `bi` counts from zero and messages count from one, hence n = i + 1.
    for (qsizetype i = bi + 1; i < satirlar.size(); ++i) {
        const QStringList& r = satirlar[i];
        const int n = static_cast<int>(i + 1);
        if (bos_satir_mi(r)) continue;
        const QString profil = al(r, u"profil"_s);
        // Totals are passed over before the check for a missing profile; the other way round, a
        // total row with an empty profile cell would raise a warning.
        if (metin::katla(profil) == u"toplam"_s || (profil.isEmpty() && metin::katla(al(r, u"no"_s)) == u"toplam"_s))
            continue;
        if (profil.isEmpty()) {
            b.uyarilar.append(satir_mesaji(n, u"profil yok; atlandı."_s));
            continue;
        }
        // A value too large to compute with is that row's fault alone.
        try {
            // A filled thickness cell alone decides that the row is a sheet part, even if it
            // cannot be read as a number.
            if (!al(r, u"kalinlik"_s).isEmpty())
                _levha_satiri(r, n, al, profil, b);
            else
                profil_satiri(r, n, al, profil, b);
        } catch (const AritmetikHatasi& h) {
            b.uyarilar.append(satir_mesaji(n, h.mesaj() + u"; atlandı."_s));
        }
    }
    // Must come before `sira` is moved into the result, because the notes are written back by
    // position.
    b.notlari_yaz();
    // Items that carry errors count too, so a list whose rows all failed to parse still opens and
    // shows them.
    if (b.sira.isEmpty()) throw AcmaHatasi({ad + u": kesim listesinde profil ya da levha satırı yok."_s});
    // The number covers all such items, while only the first five are named.
    if (!b.malzemesiz.isEmpty())
        b.uyarilar.append(
            u"Malzemesi yazılmamış %1 profil (malzeme uydurulmaz; fiyat malzemesiz katalog kaydından ya da "
            u"projeye özel): "_s.arg(b.malzemesiz.size()) +
            ilk_bes(b.malzemesiz));
    if (!b.levha_malzemesiz.isEmpty())
        b.uyarilar.append(u"Malzemesi yazılmamış %1 levha (malzeme uydurulmaz): "_s.arg(b.levha_malzemesiz.size()) +
                          ilk_bes(b.levha_malzemesiz));

    ParcaListesi liste;
    liste.yol = yol;
    liste.bicim = u"csv"_s;
    liste.sha = sha;
    liste.kalemler = std::move(b.sira);
    liste.ust.insert({u"belge"_s, belge.isEmpty() ? ad : belge});
    liste.ust.insert({u"tur"_s, u"kesim listesi"_s});
    liste.uyarilar = std::move(b.uyarilar);
    // Comes after the items are in place, since they are what the list's index is built from.
    liste.dizini_kur();
    return liste;
}

}  // namespace zm::liste
