// The price-table import's preview against one catalogue state, and applying it.

#include "zm/temel/hata.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/temel/metin.h"

#include <QDate>
#include <QHash>

using namespace Qt::StringLiterals;

namespace zm::katalog {

namespace {

// Cells holding only spaces count as empty, because hucre_metni trims text. Such rows are counted
// as skipped, not reported as errors for lacking a price.
bool satir_bos_mu(SatirGorunumu r) {
    return r.hepsi([](const Hucre& h) { return hucre_metni(h).isEmpty(); });
}

// The fields an update takes from the row: those with a column, and always price and currency.
// An empty value leaves the old one.
void tasi(Kayit& hedef, const Kayit& kaynak, const Eslesme& eslesme) {
    for (const Alan& a : ALANLAR) {
        // The price may have been worked out from a list price and so have no column of its own.
        // The currency travels with it, since a new amount beside the old currency would be a
        // different price.
        if (!eslesme.contains(a.ad) && a.ad != u"birim_fiyat"_s && a.ad != u"para"_s) continue;
        if (a.metin && !(kaynak.*a.metin).isEmpty())
            hedef.*a.metin = kaynak.*a.metin;
        else if (a.sayi && kaynak.*a.sayi)
            hedef.*a.sayi = kaynak.*a.sayi;
    }
    // Unlike an empty text or number, an empty cell here does overwrite: it reads as a no and
    // clears the old preference.
    if (eslesme.contains(u"tercih"_s)) hedef.tercih = kaynak.tercih;
}

}  // namespace

QString Onizleme::ozet() const {
    QString s = u"%1 eklenecek, %2 güncellenecek, %3 aynı, %4 hatalı"_s.arg(eklenecek.size())
                    .arg(guncellenecek.size())
                    .arg(ayni)
                    .arg(hatali.size());
    if (bos) s += u", %1 boş satır atlandı"_s.arg(bos);
    return s;
}

// Indexes the catalogue once, then sorts each row into one outcome: empty, refused, new, changed
// or the same. The catalogue is only read; changes are collected for uygula. A refused row does
// not stop the rows after it.
Onizleme onizle(const Katalog& katalog, const Satirlar& satirlar, qsizetype baslik_no, const Eslesme& eslesme,
                const QString& varsayilan_para, const QString& bugun_) {
    if (!eslesme.contains(u"birim_fiyat"_s) && !eslesme.contains(u"liste_fiyati"_s))
        throw DegerHatasi(u"Fiyat sütunu seçilmedi (alış fiyatı ya da liste fiyatı)."_s);
    if (!eslesme.contains(u"kod"_s) && !eslesme.contains(u"siparis_no"_s))
        throw DegerHatasi(u"Kalemi tanıtan sütun seçilmedi (kod ya da sipariş no)."_s);
    const QString bugun = bugun_.isEmpty() ? QDate::currentDate().toString(u"yyyy-MM-dd"_s) : bugun_;

    const Kayitlar& kayitlar = katalog.kayitlar();
    // Runs parallel to kayitlar. A record without an identity keeps an empty entry and enters
    // neither index, so no row can match it.
    std::vector<QString> tamlar(kayitlar.size());
    QHash<QString, qsizetype> tam_dizin;                  // full identity → last position
    QHash<QString, std::vector<qsizetype>> kimlik_dizin;  // identity → positions
    for (qsizetype i = 0; i < qsizetype(kayitlar.size()); ++i) {
        const QString kimlik = kayitlar[i]->kimlik();
        if (kimlik.isEmpty()) continue;
        // The same part from two suppliers gives two full identities under one kimlik, which is
        // why kimlik_dizin holds a list of positions.
        tamlar[i] = kimlik + u'|' + metin::katla(kayitlar[i]->tedarikci);
        tam_dizin.insert(tamlar[i], i);
        kimlik_dizin[kimlik].push_back(i);
    }

    Onizleme on;
    on.katalog_degisimi = katalog.degisim();
    QHash<QString, int> sahipler;  // claimed full identity → row number
    // baslik_no counts from 0 and row numbers from 1: a header at 0 makes position 1 the first
    // data row, reported as row 2. A baslik_no of -1 starts at the very first row.
    for (qsizetype s = std::max<qsizetype>(baslik_no + 1, 0); s < qsizetype(satirlar.size()); ++s) {
        const int no = int(s) + 1;
        const SatirGorunumu r = satirlar[s];
        if (satir_bos_mu(r)) {
            ++on.bos;
            continue;
        }
        Kayit yeni;
        try {
            yeni = satir_kaydi(r, eslesme, varsayilan_para);
        } catch (const DegerHatasi& e) {
            on.hatali.emplace_back(no, e.mesaj());
            continue;
        } catch (const AritmetikHatasi& e) {  // a value too large to compute with
            on.hatali.emplace_back(no, e.mesaj());
            continue;
        }
        const QString kimlik = yeni.kimlik();
        const QString tam = kimlik + u'|' + metin::katla(yeni.tedarikci);

        std::optional<qsizetype> eslesen;
        if (auto it = tam_dizin.constFind(tam); it != tam_dizin.constEnd()) eslesen = *it;
        const std::vector<qsizetype> adaylar = kimlik_dizin.value(kimlik);
        // No record has both this item and this supplier. A row without a supplier may still mean
        // the item's only record, but with several it is refused rather than guessed. A row with a
        // supplier takes over a lone record that has none; otherwise it becomes a new record.
        if (!eslesen && !adaylar.empty()) {
            if (yeni.tedarikci.isEmpty()) {
                if (adaylar.size() > 1) {
                    on.hatali.emplace_back(no, u"bu kalemin katalogda "_s + QString::number(adaylar.size()) +
                                                   u" tedarikçisi var; hangisi olduğu için Tedarikçi sütunu gerekli"_s);
                    continue;
                }
                eslesen = adaylar.front();
            } else if (adaylar.size() == 1 && kayitlar[adaylar.front()]->tedarikci.isEmpty()) {
                eslesen = adaylar.front();
            }
        }

        // The matched record's key is claimed, not the row's own, so two rows reaching one record
        // by different routes collide. If row 2 names the supplier and row 5 leaves it empty, both
        // may find the same record, and row 5 is refused with a pointer to row 2.
        const QString anahtar = eslesen ? tamlar[*eslesen] : tam;
        if (auto it = sahipler.constFind(anahtar); it != sahipler.constEnd()) {
            on.hatali.emplace_back(no, u"aynı kalem ve tedarikçi "_s + QString::number(*it) + u". satırda da var"_s);
            continue;
        }
        sahipler.insert(anahtar, no);

        if (!eslesen) {
            if (yeni.tarih.isEmpty()) yeni.tarih = bugun;
            on.eklenecek.emplace_back(no, std::move(yeni));
            continue;
        }
        const Kayit& eski = *kayitlar[*eslesen];
        // Changes go into a copy, so fields the table lacks survive and the result can be compared
        // with the old record.
        Kayit sonuc = eski;
        tasi(sonuc, yeni, eslesme);
        // A supplier name that differs only in folding keeps its old spelling; otherwise the
        // spelling alone would count as an update.
        if (!eski.tedarikci.isEmpty() && metin::katla(sonuc.tedarikci) == metin::katla(eski.tedarikci))
            sonuc.tedarikci = eski.tedarikci;
        // Today's date is set only when the price or currency really changed. Importing an undated
        // table again later therefore still counts its rows as the same.
        if (yeni.tarih.isEmpty() && (sonuc.birim_fiyat != eski.birim_fiyat || sonuc.para != eski.para))
            sonuc.tarih = bugun;
        if (sonuc == eski)
            ++on.ayni;
        else
            on.guncellenecek.push_back({no, *eslesen, eski, std::move(sonuc)});
    }
    return on;
}

std::pair<qsizetype, qsizetype> uygula(Katalog& katalog, const Onizleme& on) {
    // The preview addresses records by position, and after any other change a position could point
    // at a different record.
    if (on.katalog_degisimi != katalog.degisim())
        throw DegerHatasi(u"Katalog önizlemeden sonra değişti; önizlemeyi yeniden yapın."_s);
    std::vector<std::pair<qsizetype, KayitP>> yerine;
    for (const Guncelleme& g : on.guncellenecek) yerine.emplace_back(g.konum, std::make_shared<Kayit>(g.yeni));
    Kayitlar sona;
    for (const auto& [satir, kayit] : on.eklenecek) sona.push_back(std::make_shared<Kayit>(kayit));
    katalog.toplu_yaz(yerine, sona);
    return {qsizetype(on.eklenecek.size()), qsizetype(on.guncellenecek.size())};
}

}  // namespace zm::katalog
