// Finding the plan of an ezl-1 parts list among the plans beside it, without asking the user.

#include "zm/levha/levha.h"

#include "zm/dosya/sistem.h"
#include "zm/liste/liste.h"
#include "zm/temel/metin.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace zm::levha {
namespace {

// Names in code-point order (upper case first); QString compares UTF-16 units, which would put
// characters beyond the basic plane before U+E000…U+FFFF.
QStringList klasor_adlari(const QString& klasor) {
    const QDir dizin(klasor);
    if (!dizin.exists()) return {};
    QStringList adlar =
        dizin.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Comparing the UTF-8 bytes gives code-point order, because UTF-8 keeps that order byte by
    // byte.
    std::ranges::sort(adlar, {}, [](const QString& ad) { return ad.toUtf8(); });
    return adlar;
}

// The list's name less the ezl-1 extension, else less its last extension; a name with nothing but
// dots before its last one stays whole.
QString ezl_adi(const liste::ParcaListesi& liste) {
    const QString ad = liste.ad();
    // The ending is tested on a lower-cased copy but cut from the original, so the name keeps its
    // letter case.
    if (ad.toLower().endsWith(EZL_UZANTI)) return ad.left(ad.size() - EZL_UZANTI.size());
    const qsizetype nokta = ad.lastIndexOf(u'.');
    // True when each character before the last dot is itself a dot: "..abc" stays whole, while
    // "a.b.xlsx" becomes "a.b". A name without a dot gives nokta = -1 and is caught by the test
    // below.
    const bool yalniz_bas_noktalari = ad.left(nokta).count(u'.') == nokta;
    return nokta <= 0 || yalniz_bas_noktalari ? ad : ad.left(nokta);
}

// Compares the two base names after folding: kasa.levha.json and kasa.ezl.json both reduce to
// kasa. The lower bound of 0 matters because left() with a negative length would return the whole
// name.
bool kok_yok_ve_ad_ayni(const LevhaPlani& plan, const liste::ParcaListesi& liste) {
    const QString ad = plan.ad();
    return metin::katla(ad.left(std::max<qsizetype>(0, ad.size() - UZANTI.size()))) == metin::katla(ezl_adi(liste));
}

}  // namespace

bool eslesir_mi(const LevhaPlani& plan, const liste::ParcaListesi& liste) {
    // A recorded root decides alone. The file names are compared only when the plan has none, so
    // equal names cannot rescue a plan whose root is not in the list.
    if (!plan.kok.isEmpty()) return std::ranges::find(liste.kokler, plan.kok) != std::ranges::end(liste.kokler);
    return kok_yok_ve_ad_ayni(plan, liste);
}

QStringList aranan_klasorler(const liste::ParcaListesi* liste) {
    if (!liste || liste->bicim != u"ezl-1"_s) return {};
    // A relative path is resolved against the current folder and cleaned before its folder is
    // taken. For /isler/a/kasa.ezl.json the search covers /isler/a and /isler/XLSX DOSYALARI.
    const QString taban = QFileInfo(QDir::cleanPath(QDir::current().absoluteFilePath(liste->yol))).absolutePath();
    QStringList klasorler;
    for (const QString& alt : ARANAN_KLASORLER) klasorler << QDir::cleanPath(taban + u'/' + alt);
    return klasorler;
}

QStringList plan_adlari(const QString& klasor) {
    QStringList adlar = klasor_adlari(klasor);
    adlar.removeIf([](const QString& ad) { return !ad.toLower().endsWith(UZANTI); });
    return adlar;
}

Adaylar adaylar(const liste::ParcaListesi* liste) {
    Adaylar sonuc;
    std::unordered_set<QString> gorulen;
    for (const QString& klasor : aranan_klasorler(liste)) {
        for (const QString& ad : plan_adlari(klasor)) {
            const QString yol = klasor + u'/' + ad;
            // When the list itself lies in "XLSX DOSYALARI" both searched folders are the same
            // one; without this check each plan would be found twice and bul would report several
            // matches. Folders with a plan-like name are dropped too.
            if (gorulen.contains(sistem::yol_bicimi(yol)) || !QFileInfo(yol).isFile()) continue;
            gorulen.insert(sistem::yol_bicimi(yol));
            try {
                sonuc.bulunan.emplace_back(yol, std::make_shared<const LevhaPlani>(ac(yol)));
            } catch (const PlanHatasi& h) {
                // An unreadable plan becomes a message and the search goes on; other exceptions
                // leave the function.
                sonuc.hatalar << h.mesaj();
            }
        }
    }
    return sonuc;
}

Bulunan bul(const liste::ParcaListesi* liste) {
    Adaylar a = adaylar(liste);
    Bulunan sonuc;
    for (const QString& h : a.hatalar) sonuc.notlar << u"levha planı okunamadı: "_s + h;
    std::vector<std::shared_ptr<const LevhaPlani>> uyanlar;
    // A null liste is not dereferenced here, because adaylar finds nothing for it and the loop
    // does not run.
    for (auto& [yol, plan] : a.bulunan)
        if (eslesir_mi(*plan, *liste)) uyanlar.push_back(plan);
    if (uyanlar.size() > 1) {
        QStringList adlar;
        for (const auto& plan : uyanlar) adlar << plan->ad();
        sonuc.notlar << u"bu parça listesine uyan "_s + QString::number(uyanlar.size()) + u" levha planı var ("_s +
                            adlar.join(u", "_s) + u"); kendiliğinden seçilmedi, \"Levha planı seç…\" ile seçin"_s;
    } else if (uyanlar.size() == 1) {
        // Notes about unreadable plans do not stop the choice, so plan and notes can both be
        // filled.
        sonuc.plan = uyanlar.front();
    }
    return sonuc;
}

}  // namespace zm::levha
