/*
 * Derives texts, totals, supplier groups and price comparisons from purchase lines that are
 * already computed; nothing here changes a line. The groups and the comparison hand out pointers
 * into the result's line vector, so the result must outlive them and its lines must stay in place
 * meanwhile.
 */
#include "zm/satinalma/satinalma.h"

#include "zm/katalog/katalog_sec.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace zm::satinalma {

QString AlimSatiri::proje_metni() const {
    // Written into one text: the table of a purchase list shows this for every line.
    QString t;
    t.reserve(static_cast<qsizetype>(projeler.size()) * 16);
    for (const auto& [ad, miktar_] : projeler) {
        // The address, not the text, tells the first entry, so projects of the same name still get
        // their separator.
        if (&ad != &projeler.front().first) t += u", "_s;
        t += ad;
        t += u" ("_s;
        t += sayi::miktar_yaz(miktar_);
        t += u')';
    }
    return t;
}

QString AlimSatiri::durum_metni() const {
    QStringList p;
    for (const QString& t : {durum, bilgi, kestirim ? u"kestirim"_s : QString()})
        if (!t.isEmpty()) p.append(t);
    return p.join(u" · "_s);
}

std::optional<Ondalik> AlimSatiri::paketli_siparis() const {
    if (!paket || paket->sifir_mi()) return std::nullopt;
    return siparis_miktari;
}

Ondalik AlimSonucu::toplam_tl() const {
    // Lines without a TRY amount add nothing: 100, none and 50 give 150. fiyatsiz() and kursuz()
    // tell what such a sum leaves out.
    Ondalik t;
    for (const AlimSatiri& s : satirlar)
        if (s.tutar_tl) t += *s.tutar_tl;
    return t;
}

qsizetype AlimSonucu::fiyatsiz() const {
    return std::ranges::count_if(satirlar, [](const AlimSatiri& s) { return !s.birim_fiyat; });
}

QStringList AlimSonucu::kursuz() const {
    // Sorted by code point.
    std::set<std::u32string> kodlar;
    for (const AlimSatiri& s : satirlar)
        if (s.birim_fiyat && !s.kur) {
            // Compared as UTF-32, since QString orders by UTF-16 units, which puts surrogate pairs
            // before U+E000 to U+FFFF.
            const QList<uint> u = s.para.toUcs4();
            kodlar.emplace(u.begin(), u.end());
        }
    QStringList sonuc;
    for (const std::u32string& k : kodlar) sonuc.append(QString::fromUcs4(k.data(), static_cast<qsizetype>(k.size())));
    return sonuc;
}

Gruplar AlimSonucu::gruplar() const {
    Gruplar g;
    for (const AlimSatiri& s : satirlar) g[s.tedarikci.isEmpty() ? TEDARIKCISIZ : s.tedarikci].push_back(&s);
    return g;
}

std::vector<std::pair<const AlimSatiri*, std::vector<Aday>>> karsilastirma(const AlimSonucu& sonuc,
                                                                           const katalog::Katalog* katalog) {
    std::vector<std::pair<const AlimSatiri*, std::vector<Aday>>> sonuc_;
    for (const AlimSatiri& s : sonuc.satirlar) {
        if (s.tedarikci_sayisi < 2) continue;
        katalog::Kayitlar kayitlar = s.adaylar;
        // Without stored records and without a catalogue the line is still listed, with no
        // candidates.
        if (kayitlar.empty() && katalog) kayitlar = katalog->adaylar(s.kod, s.uretici, s.siparis_no).first;
        std::vector<Aday> adaylar;
        for (const katalog::KayitP& k : kayitlar) adaylar.emplace_back(k, katalog::tl_karsiligi(*k, sonuc.kurlar));
        // Two candidates without a value compare equal and keep their order: none, 12, 9 becomes
        // 9, 12, none.
        std::ranges::stable_sort(adaylar, [](const Aday& a, const Aday& b) {
            if (a.second.has_value() != b.second.has_value()) return a.second.has_value();
            return a.second && *a.second < *b.second;
        });
        sonuc_.emplace_back(&s, std::move(adaylar));
    }
    return sonuc_;
}

}  // namespace zm::satinalma
