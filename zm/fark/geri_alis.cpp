// The read-back preview and applying it.

#include "zm/fark/geri_alis.h"
#include "zm/fark/geri_alis_ic.h"

#include "zm/temel/birim.h"
#include "zm/xlsx/excel.h"
#include "zm/fark/liste_sutunlari.h"
#include "zm/kardes/ezl_bag.h"
#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_duzen.h"
#include "zm/maliyet/maliyet.h"
#include "zm/temel/metin.h"
#include "zm/temel/sayi_siniri.h"

#include <QDate>
#include <QHash>

using namespace Qt::StringLiterals;

namespace zm::geri_alis {

using liste::Kalem;
using maliyet::KalemAyari;
using xlsx::Hucre;

namespace {

namespace sutun = excel::sutun;
using ic::duz_metin;
using ic::hucre_metni;
using ic::hucre_sayisi;

const QString CIZGI = u"—"_s;

// Changes are shown as old and new text, so an empty side gets a dash to keep it visible.
QString ya_da_cizgi(const QString& s) { return s.isEmpty() ? CIZGI : s; }

QString kod_ya_da_anahtar(const Kalem& k) { return k.kod.isEmpty() ? k.anahtar : k.kod; }

// Folded header → column, the first of equal headers winning.
class Sutunlar {
public:
    // The contains test keeps the leftmost column: if the headers at positions 2 and 5 fold alike,
    // 2 stays and 5 is never looked up.
    explicit Sutunlar(const QStringList& basliklar) {
        for (qsizetype j = 0; j < basliklar.size(); ++j)
            if (const QString k = metin::katla(basliklar[j]); !harita_.contains(k))
                harita_.insert(k, static_cast<int>(j));
    }
    // The asked name is folded in the same way as the headers were; a header the workbook lacks
    // gives nullopt.
    std::optional<int> j_(const QString& ad) const {
        const auto it = harita_.constFind(metin::katla(ad));
        return it == harita_.constEnd() ? std::nullopt : std::optional<int>(*it);
    }

private:
    QHash<QString, int> harita_;
};

// The columns the preview reads, looked up once per workbook.
struct Konumlar {
    // Each known column is looked up by header and not by position, so columns may be moved in the
    // workbook. Read-only columns that are absent are left out of salt, so the row loop does not
    // compare them.
    explicit Konumlar(const Sutunlar& s)
        : kimlik(s.j_(sutun::SATIR_KIMLIGI)),
          anahtar(s.j_(sutun::ANAHTAR)),
          kod(s.j_(sutun::KOD)),
          uretici(s.j_(sutun::URETICI)),
          siparis_no(s.j_(sutun::SIPARIS_NO)),
          tanim(s.j_(sutun::TANIM)),
          fiyat(s.j_(sutun::BIRIM_FIYAT)),
          para(s.j_(sutun::PARA)),
          tur(s.j_(sutun::TUR)),
          not_(s.j_(sutun::NOT)),
          toplam_miktar(s.j_(sutun::TOPLAM_MIKTAR)) {
        for (const SaltSutun& ss : salt_sutunlar())
            if (const auto j = s.j_(ss.baslik)) salt.push_back({ss, *j});
    }
    std::optional<int> kimlik, anahtar, kod, uretici, siparis_no, tanim, fiyat, para, tur, not_, toplam_miktar;
    std::vector<std::pair<SaltSutun, int>> salt;  // in GERI_SALT order, "Toplam miktar" apart
};

const Hucre BOS_HUCRE;

const Hucre& hucre(xlsx::SatirGorunumu r, std::optional<int> j) { return j ? r[*j] : BOS_HUCRE; }

// The rate rows' code: the label, trimmed, starts with three characters holding an upper-case
// letter and no lower-case one.
std::optional<QString> kur_kodu(const QString& etiket) {
    // The indent has to be tested before trimming removes it. "  USD kuru" gives "USD"; "  Usd"
    // gives nothing because of its lower-case letters, and "  123" nothing because it has no
    // upper-case one.
    if (!etiket.startsWith(u"  "_s)) return std::nullopt;
    const QString t = etiket.trimmed();
    if (t.size() < 3) return std::nullopt;
    const QString kod = t.left(3);
    bool buyuk = false;
    for (QChar c : kod) {
        if (c.isLower()) return std::nullopt;
        buyuk = buyuk || c.isUpper();
    }
    return buyuk ? std::optional<QString>(kod) : std::nullopt;
}

}  // namespace

// Maps what a type cell may hold, a folded display name or a code, to the type code. Labour is
// left out of both passes, so ayar_farklari refuses it as an unknown type.
const tsl::ordered_map<QString, QString>& tur_tablosu() {
    static const tsl::ordered_map<QString, QString> tablo = [] {
        tsl::ordered_map<QString, QString> t;
        for (const auto& [kod, ad] : maliyet::TURLER)
            if (kod != maliyet::ISCILIK) t[metin::katla(ad)] = kod;
        // The codes go in second, so where a code equals another type's folded name, the code's
        // own meaning wins.
        for (const auto& [kod, ad] : maliyet::TURLER)
            if (kod != maliyet::ISCILIK) t[kod] = kod;
        return t;
    }();
    return tablo;
}

const std::vector<SaltSutun>& salt_sutunlar() {
    // The sheet's own table says which item field each read-only text column shows.
    static const std::vector<SaltSutun> tablo = [] {
        std::vector<SaltSutun> t;
        // A GERI_SALT header enters only if the sheet's table ties it to a text field of the item;
        // a column without such a field cannot be compared through a member pointer.
        for (const QString& b : excel::GERI_SALT)
            if (const excel::ListeSutunu* s = excel::liste_sutunu(b); s && s->kalem_alani)
                t.push_back({b, s->kalem_alani});
        return t;
    }();
    return tablo;
}

QString GeriOnizleme::ozet() const {
    // The read-only count is of cells, the others are of rows, and the two overlap: a row with an
    // edited read-only cell is also counted as changed, unchanged or faulty.
    return u"%1 kalem değişecek, %2 aynı, %3 hatalı, %4 bulunamayan, %5 salt okunur değişiklik (alınmaz)"_s.arg(
        QString::number(degisecek.size()), QString::number(ayni), QString::number(hatali.size()),
        QString::number(bulunamayan.size()), QString::number(salt.size()));
}

namespace {

// Rate rows of the "Maliyet" sheet whose rate differs from the cost file's: none or one note.
QStringList maliyet_notlari(const xlsx::Satirlar& maliyet, const maliyet::MaliyetDosyasi& dosya) {
    QStringList kodlar;
    for (const xlsx::SatirGorunumu r : maliyet) {
        const std::optional<QString> kod = kur_kodu(r.empty() ? QString() : duz_metin(r[0]));
        // The size test must come before r[1] is read, and the count test before at() below. A
        // blank rate cell is passed over and not reported as a change.
        if (!kod || r.size() < 2 || !dosya.kurlar.count(*kod) || r[1].bos_mu() || r[1].metin() == QString()) continue;
        try {
            if (hucre_sayisi(r[1]) != dosya.kurlar.at(*kod).kur) kodlar << *kod;
        } catch (const SayiHatasi&) {
            // A rate cell that cannot be read as a number was edited too, so its code joins the
            // note and the preview goes on.
            kodlar << *kod;
        }
    }
    if (kodlar.isEmpty()) return {};
    return {u"Maliyet sayfasında kur değiştirilmiş ("_s + kodlar.join(u", "_s) +
            u"): Maliyet sayfası geri alınmaz; kurları, oranları ve işçiliği ZEMBRA'in Maliyet sekmesinde düzeltin."_s};
}

}  // namespace

namespace {

// The row's comparison with the price, type and note in force. Raises DegerHatasi (SayiHatasi
// included) for a cell that cannot be taken.
void ayar_farklari(xlsx::SatirGorunumu r, int no, const maliyet::Satir& s, const Konumlar& j,
                   const FormulHucreleri& formuller, const KalemAyari& ayar, KalemAyari& yeni,
                   std::vector<fark::AlanFarki>& farklar) {
    const Kalem& k = *s.kalem;
    // These cells are checked before they are read, because a price cell taken as blank would drop
    // the price set by hand further down.
    for (const auto& [b, jb] : {std::pair{sutun::BIRIM_FIYAT, j.fiyat}, {sutun::TUR, j.tur}, {sutun::PARA, j.para}}) {
        if (jb && formuller.contains({no, *jb}))
            throw DegerHatasi(b + u": formülün kaydedilmiş değeri yok (Excel'de açıp kaydedin)"_s);
    }
    const std::optional<Ondalik> fiyat = hucre_sayisi(hucre(r, j.fiyat));
    katalog::eksiyi_reddet(fiyat, u"birim fiyat"_s);
    // The cost file would refuse it at its next opening.
    if (fiyat && sayi::asiri_buyuk(*fiyat)) throw DegerHatasi(u"birim fiyat çok büyük"_s);
    // The row's own currency stands in for an empty currency cell, and TRY where the row has none.
    const QString varsayilan = s.para.isEmpty() ? u"TRY"_s : s.para;
    const QString para = j.para ? katalog::para_coz(hucre_metni(hucre(r, j.para)), varsayilan) : varsayilan;

    // For an item that is not priced itself, a price is refused only if the row has none to show.
    // Its type and currency are not compared, but its note still is, below.
    if (!maliyet::fiyatlanir_mi(k)) {
        if (fiyat && !s.birim_fiyat)
            throw DegerHatasi(u"alt kalemleri olan kalemde fiyat girilmez (fiyat alt kalemlerden)"_s);
    } else {
        if (!fiyat) {
            // A blank price changes something only where a price set by hand exists. The setting
            // and its currency then go together, and the catalogue's price applies again.
            if (s.birim_fiyat && ayar.birim_fiyat) {
                yeni.birim_fiyat.reset();
                yeni.para.clear();
                farklar.push_back({sutun::BIRIM_FIYAT, sayi::fiyat_yaz(ayar.birim_fiyat), u"— (katalogdan)"_s});
            }
        } else if (fiyat != s.birim_fiyat || para != s.para) {
            // The comparison is with the price in force, wherever it came from, so an untouched
            // catalogue price does not become a setting. Price and currency are stored together:
            // going from 12 EUR to 12 USD stores 12 as well.
            yeni.birim_fiyat = fiyat;
            yeni.para = para;
            // Trimming removes the space left at the end when the row has no currency.
            const QString eski_metin = (ya_da_cizgi(sayi::fiyat_yaz(s.birim_fiyat)) + u' ' + s.para).trimmed();
            farklar.push_back({sutun::BIRIM_FIYAT, eski_metin, sayi::fiyat_yaz(fiyat) + u' ' + para});
        }
        if (j.tur) {
            const QString metin = hucre_metni(hucre(r, j.tur));
            // An empty type cell leaves the type as it is; it does not return it to the default.
            if (!metin.isEmpty()) {
                const auto& tablo = tur_tablosu();
                const auto bulunan = tablo.find(metin::katla(metin));
                if (bulunan == tablo.end()) {
                    QStringList adlar;
                    for (const auto& [kod, ad] : maliyet::TURLER)
                        if (kod != maliyet::ISCILIK) adlar << ad;
                    throw DegerHatasi(u"tür \""_s + metin + u"\" tanınmadı ("_s + adlar.join(u", "_s) + u')');
                }
                const QString& tur = bulunan->second;
                if (tur != s.tur) {
                    // The item's default type is stored as empty text, so choosing it removes the
                    // override and does not fix the type by name.
                    yeni.tur = tur == maliyet::varsayilan_tur(k) ? QString() : tur;
                    // The old code may have no display name and is then shown as it stands. The
                    // new one comes from tur_tablosu, so TUR_ADI has to name each type listed in
                    // TURLER.
                    const auto eski_ad = maliyet::TUR_ADI.find(s.tur);
                    farklar.push_back({sutun::TUR, eski_ad == maliyet::TUR_ADI.end() ? s.tur : eski_ad->second,
                                       maliyet::TUR_ADI.at(tur)});
                }
            }
        }
    }
    // Unlike the type, an emptied note cell is a change and clears the note. Only a missing column
    // leaves the note alone.
    if (j.not_) {
        const QString metin = hucre_metni(hucre(r, j.not_));
        if (metin != ayar.not_) {
            yeni.not_ = metin;
            farklar.push_back({sutun::NOT, ya_da_cizgi(ayar.not_), ya_da_cizgi(metin)});
        }
    }
}

}  // namespace

// Matches each sheet row to a priced item and files it as changed, unchanged, faulty or not found.
// The cost file is only read here; uygula later writes what degisecek holds.
GeriOnizleme onizle(const QString& yol, const maliyet::Sonuc& sonuc, const maliyet::MaliyetDosyasi& dosya) {
    const Okunan o = oku(yol);
    const Sutunlar sutunlar(o.basliklar);
    GeriOnizleme on;

    const Konumlar j(sutunlar);
    if (!j.kimlik)
        on.notlar << u"Satır kimliği sütunu yok: satırlar kod / üretici + sipariş no / anahtarla eşleştirildi."_s;
    QStringList eksik;
    for (const QString& b : excel::GERI_ALINAN)
        if (!sutunlar.j_(b)) eksik << b;
    if (!eksik.isEmpty()) on.notlar << u"Dosyada olmayan sütunlar (değişmemiş sayıldı): "_s + eksik.join(u", "_s);

    const EzlDogrulayici& ezl = ezl_bag::modul();
    QHash<QString, const maliyet::Satir*> kimlikle, anahtarla, kodla, eslemeyle;
    const auto n = static_cast<qsizetype>(sonuc.satirlar.size());
    kimlikle.reserve(n);
    anahtarla.reserve(n);
    kodla.reserve(n);
    for (const maliyet::Satir& s : sonuc.satirlar) kimlikle.insert(excel::satir_kimligi(s.kalem->anahtar), &s);
    // Repeated values are treated differently: insert replaces, so a repeated key leads to its
    // later row, while a repeated code or match key keeps its first. The maps hold pointers into
    // sonuc.satirlar.
    for (const maliyet::Satir& s : sonuc.satirlar) {
        const Kalem& k = *s.kalem;
        anahtarla.insert(k.anahtar, &s);
        if (!k.kod.isEmpty() && !kodla.contains(k.kod)) kodla.insert(k.kod, &s);
        const QString e = ezl.eslesme_anahtari(k.uretici, k.siparis_no);
        if (!e.isEmpty() && !eslemeyle.contains(e)) eslemeyle.insert(e, &s);
    }

    // Empty text matches nothing, so a blank cell lets the search go on to the next map.
    const auto bul = [](const QHash<QString, const maliyet::Satir*>& harita, const QString& k) {
        return k.isEmpty() ? nullptr : harita.value(k);
    };

    QHash<QString, int> gorulen;
    for (const auto& [no, r] : o.satirlar) {
        // The four ways are tried in turn: row identity, key, code, then manufacturer with order
        // number. An identity that is filled in but unknown also falls through to the next.
        const maliyet::Satir* s = bul(kimlikle, hucre_metni(hucre(r, j.kimlik)));
        if (!s) s = bul(anahtarla, hucre_metni(hucre(r, j.anahtar)));
        if (!s) s = bul(kodla, hucre_metni(hucre(r, j.kod)));
        if (!s)
            s = bul(eslemeyle,
                    ezl.eslesme_anahtari(hucre_metni(hucre(r, j.uretici)), hucre_metni(hucre(r, j.siparis_no))));
        if (!s) {
            QStringList parcalar;
            for (const auto jj : {j.kod, j.uretici, j.siparis_no, j.tanim})
                if (const QString t = hucre_metni(hucre(r, jj)); !t.isEmpty()) parcalar << t;
            on.bulunamayan.emplace_back(no, parcalar.join(u' '));
            continue;
        }
        const Kalem& k = *s->kalem;
        if (const auto ilk = gorulen.constFind(k.anahtar); ilk != gorulen.constEnd()) {
            on.hatali.emplace_back(
                no, u"aynı kalem ("_s + kod_ya_da_anahtar(k) + u") "_s + QString::number(*ilk) + u". satırda da var"_s);
            continue;
        }
        // Noted before the cells are checked, so a second row for the item is refused even if this
        // one proves faulty.
        gorulen.insert(k.anahtar, no);

        // These differences are only reported; they never reach yeni, so applying the preview does
        // not carry them over.
        for (const auto& [ss, js] : j.salt)
            if (const QString yeni = hucre_metni(hucre(r, js)); k.*(ss.alan) != yeni)
                on.salt.push_back({no, k.anahtar, ss.baslik, k.*(ss.alan), yeni});
        if (j.toplam_miktar) {
            // A blank or unreadable quantity is passed over without an error, since the column is
            // not taken back anyway.
            std::optional<Ondalik> m;
            try {
                m = hucre_sayisi(hucre(r, j.toplam_miktar));
            } catch (const SayiHatasi&) {
            }
            if (m && *m != k.miktar)
                on.salt.push_back({no, k.anahtar, sutun::TOPLAM_MIKTAR, sayi::miktar_yaz(k.miktar), sayi::miktar_yaz(m)});
        }

        const KalemAyari ayar = dosya.ayar(k.anahtar);
        // Changes are made on a copy. If a later cell raises, the whole row is dropped: a good
        // price beside an unknown type changes nothing.
        KalemAyari yeni = ayar;
        std::vector<fark::AlanFarki> farklar;
        try {
            ayar_farklari(r, no, *s, j, o.formuller, ayar, yeni, farklar);
        } catch (const DegerHatasi& h) {
            on.hatali.emplace_back(no, kod_ya_da_anahtar(k) + u": "_s + h.mesaj());
            continue;
        }
        if (farklar.empty()) {
            ++on.ayni;
            continue;
        }
        // Stays empty when the price was cleared or only the type or note changed; kataloga_yaz
        // then writes nothing for the row.
        std::optional<Ondalik> fiyat = yeni.birim_fiyat != ayar.birim_fiyat ? yeni.birim_fiyat : std::nullopt;
        // Copied first, because yeni is moved from in the next statement before its currency would
        // be read.
        const QString para = yeni.para;
        on.degisecek.push_back({no, k.anahtar, ayar, std::move(yeni), std::move(farklar), std::move(fiyat), para});
    }
    on.notlar << maliyet_notlari(o.maliyet, dosya);
    return on;
}

namespace {

// Writes one change's price into the catalogue; false when it does not go there.
bool kataloga_yaz(katalog::Katalog& kat, const Degisiklik& d, const Kalem* k, const katalog::Kurlar& kurlar,
                  const QString& tarih) {
    if (!d.fiyat || !k) return false;
    const katalog::KayitP bulunan = kat.bul(k->kod, k->uretici, k->siparis_no, kurlar).first;
    // A price holds for one unit, so a price per kilogram must not replace one per piece. The
    // change still reaches the cost file.
    if (bulunan && !birim::uyusmuyor(bulunan->birim, k->birim).isEmpty()) return false;
    if (bulunan) {
        const katalog::Kayitlar& kayitlar = kat.kayitlar();
        // guncelle takes a position, while bul gives a record. The search compares pointers, so it
        // finds this very record and not one with equal contents.
        const auto konum = std::find(kayitlar.begin(), kayitlar.end(), bulunan) - kayitlar.begin();
        // The change goes into a copy that takes the record's place, so whoever else holds the old
        // record does not see it alter.
        auto kopya = std::make_shared<katalog::Kayit>(*bulunan);
        kopya->birim_fiyat = d.fiyat;
        kopya->para = d.para;
        kopya->tarih = tarih;
        kat.guncelle(konum, std::move(kopya));
        return true;
    }
    // With no matching record, one is made from the item's own data and given the price, currency
    // and date.
    auto yeni = std::make_shared<katalog::Kayit>(katalog::kalem_kaydi(*k));
    yeni->birim_fiyat = d.fiyat;
    yeni->para = d.para;
    yeni->tarih = tarih;
    kat.ekle(std::move(yeni));
    return true;
}

}  // namespace

// Returns the number of changes applied to the cost file and the number of prices written to the
// catalogue: five changes of which two reach the catalogue give {5, 2}.
std::pair<int, int> uygula(const GeriOnizleme& on, maliyet::MaliyetDosyasi& dosya, const liste::ParcaListesi* liste,
                           katalog::Katalog* katalog, const QString& bugun) {
    const QString tarih = bugun.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : bugun;
    // Without a list this map stays empty, so settings are still written but no price goes to the
    // catalogue.
    QHash<QString, const Kalem*> kalemler;
    if (liste)
        for (const Kalem& k : liste->kalemler) kalemler.insert(k.anahtar, &k);
    // A rate of zero or below prices nothing, in the calculation and here alike.
    const katalog::Kurlar kurlar = maliyet::gecerli_kurlar(dosya);

    // The trial copies every record, so it is skipped unless some change has both a price and an
    // item in the list.
    const bool katalog_yazilir =
        katalog && std::any_of(on.degisecek.begin(), on.degisecek.end(),
                               [&](const Degisiklik& d) { return d.fiyat && kalemler.contains(d.anahtar); });
    if (katalog_yazilir) {
        // Every catalogue write is tried on copies of the records first, so a refusal in the
        // middle leaves neither the cost file nor the catalogue half changed.
        katalog::Kayitlar kopyalar;
        kopyalar.reserve(katalog->kayitlar().size());
        for (const katalog::KayitP& r : katalog->kayitlar()) kopyalar.push_back(std::make_shared<katalog::Kayit>(*r));
        katalog::Katalog deneme(std::move(kopyalar));
        // One trial catalogue takes all changes in the order of the real pass, so a change that
        // meets a record added by an earlier one is tried as well.
        for (const Degisiklik& d : on.degisecek) {
            try {
                kataloga_yaz(deneme, d, kalemler.value(d.anahtar), kurlar, tarih);
            } catch (const DegerHatasi& h) {
                // The user finds the refused item by its sheet row.
                throw DegerHatasi(u"Satır "_s + QString::number(d.satir) + u" ("_s + d.anahtar + u"): "_s + h.mesaj());
            }
        }
    }

    int yazilan = 0;
    for (const Degisiklik& d : on.degisecek) {
        // Reached only after the trial has passed for every change. The item pointer is null for a
        // key the list does not hold.
        dosya.ayarla(d.anahtar, d.yeni, kalemler.value(d.anahtar));
        if (katalog_yazilir && kataloga_yaz(*katalog, d, kalemler.value(d.anahtar), kurlar, tarih)) ++yazilan;
    }
    return {static_cast<int>(on.degisecek.size()), yazilan};
}

}  // namespace zm::geri_alis
