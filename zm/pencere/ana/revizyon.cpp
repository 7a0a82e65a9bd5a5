// The revision-difference action of the main window: opening the two revisions, comparing them
// and the window that shows the result, and writing a difference as a workbook.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/dosya.h"
#include "zm/kitaplar/excel_fark.h"
#include "zm/fark/fark.h"
#include "zm/dosya/gunluk.h"
#include "zm/pencere/ana/sayfa_sahibi.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/fark/fark_penceresi.h"
#include "zm/temel/pymetin.h"

#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace zm::pencere {

namespace {
constexpr int DURUM_MS = 15000;
}  // namespace

// An empty path means ask for one. Returns false when the choice is cancelled or a DosyaHatasi is
// reported; other exceptions pass on to the caller.
bool AnaPencere::fark_excel(const fark::Fark& fark, QString yol, bool ayni_da) {
    if (yol.isEmpty()) {
        const QString ad = fark.yeni_liste->ad();
        const qsizetype nokta = ad.lastIndexOf(u'.');
        // Only the last extension is cut: "panel.v2.csv" has its last dot at 8 and suggests
        // "Revizyon farkı panel.v2.xlsx". A name with no dot, or with its only dot in front, is
        // kept whole.
        yol = dosya_sec(u"Revizyon farkını Excel'e çıkar"_s, SUZ_XLSX, true,
                        u"Revizyon farkı "_s + (nokta > 0 ? ad.left(nokta) : ad) + u".xlsx"_s);
        if (yol.isEmpty()) return false;
    }
    try {
        excel::fark_yaz(yol, fark, ayni_da);
    } catch (const DosyaHatasi& h) {
        uyari(u"Excel'e çıkarılamadı"_s, h.mesaj());
        return false;
    }
    statusBar()->showMessage(u"Excel dosyası yazıldı: "_s + yol, DURUM_MS);
    return true;
}

// Returns the comparison after its window has closed, or nullptr when a choice is cancelled, a
// list does not load or the calculation fails. A given yeni_yol takes precedence over the open
// list.
std::shared_ptr<const fark::Fark> AnaPencere::revizyon_farki(QString eski_yol, QString yeni_yol) {
    std::shared_ptr<const liste::ParcaListesi> yeni;
    if (yeni_yol.isEmpty() && liste) {
        yeni = liste;
    } else {
        if (yeni_yol.isEmpty()) yeni_yol = dosya_sec(u"Revizyon farkı: YENİ parça listesi"_s, SUZ_LISTE, false, {});
        if (yeni_yol.isEmpty() || !(yeni = _liste_yukle(yeni_yol, u"Yeni parça listesi açılamadı"_s))) return nullptr;
    }
    if (eski_yol.isEmpty())
        eski_yol = dosya_sec(u"Revizyon farkı: ESKİ parça listesi ("_s + yeni->ad() + u" ile karşılaştırılacak)"_s,
                             SUZ_LISTE, false, {});
    if (eski_yol.isEmpty()) return nullptr;
    const auto eski = _liste_yukle(eski_yol, u"Eski parça listesi açılamadı"_s);
    if (!eski) return nullptr;

    // The cost document belongs to the open list, so the comparison and the window receive it only
    // when the new revision is that very object. For a list loaded from elsewhere they get a null
    // pointer.
    const bool acik_liste = yeni == liste;
    std::shared_ptr<const fark::Fark> f;
    try {
        f = std::make_shared<const fark::Fark>(fark::karsilastir(eski, yeni, &katalog, acik_liste ? &dosya : nullptr));
    } catch (const AritmetikHatasi& h) {
        uyari(u"Revizyon farkı hesaplanamadı"_s, h.mesaj());
        return nullptr;
    }
    // An ordered object keeps the counts in the order sayac() yields them; a plain JSON object
    // would sort them by name in the log.
    nlohmann::ordered_json sayac = nlohmann::ordered_json::object();
    for (const auto& [durum, n] : f->sayac()) sayac[durum.toStdString()] = n;
    gunluk::bilgi(u"Revizyon farkı"_s, eski->ad() + u" → "_s + yeni->ad() + u" · "_s + pymetin::deger(sayac));
    FarkPenceresi pencere(this, *sayfa_sahibi, f, acik_liste ? &dosya : nullptr);
    pencere_ac(&pencere);
    // Recalculated only when the dialog reports a silinen count above zero; just looking at the
    // difference leaves the result alone.
    if (pencere.silinen > 0) hesapla();
    return f;
}

}  // namespace zm::pencere
