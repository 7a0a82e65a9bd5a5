// Binding a cost file to its parts list and sheet plan across revisions.

#include "zm/levha/levha.h"
#include "zm/dosya/dosya.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::maliyet {

namespace {
// A missing header field reads as empty text, so callers need a single test for absent and blank.
QString ust_metni(const liste::ParcaListesi& liste, const QString& ad) {
    const auto b = liste.ust.find(ad);
    return b == liste.ust.end() ? QString() : b->second.toString();
}

QString kayitli(const tsl::ordered_map<QString, QString>& plan, const QString& ad) {
    const auto b = plan.find(ad);
    return b == plan.end() ? QString() : b->second;
}

// The recorded plan's place relative to the cost file's folder; empty when either is missing.
QString goreli_yer(const MaliyetDosyasi& md) {
    const QString goreli = kayitli(md.levha_plani, u"goreli"_s);
    if (goreli.isEmpty() || !md.yol || md.yol->isEmpty()) return {};
    return dosya::goreliden(QFileInfo(dosya::mutlak_yol(*md.yol)).absoluteDir(), goreli);
}
}  // namespace

// The source record is replaced whole: a document identity left by the previous list disappears
// when the new list has none. The project code is only filled in while empty, so one already set
// survives a rebinding.
void MaliyetDosyasi::kaynaga_bagla(const liste::ParcaListesi& liste) {
    kaynak = nlohmann::ordered_json{{"dosya", dosya::dosya_adi(liste.yol).toStdString()},
                                    {"sha256", liste.sha.toStdString()},
                                    {"bicim", liste.bicim.toStdString()}};
    if (const QString belge = ust_metni(liste, u"belge_kimligi"_s); !belge.isEmpty())
        kaynak["belge_kimligi"] = belge.toStdString();
    if (const QString kod = ust_metni(liste, u"proje_kodu"_s); proje_kodu.isEmpty() && !kod.isEmpty()) proje_kodu = kod;
    degisti = true;
}

bool MaliyetDosyasi::kaynak_degisti_mi(const liste::ParcaListesi& liste) const {
    const auto b = kaynak.is_object() ? kaynak.find("sha256") : kaynak.end();
    // Without a recorded digest there is nothing to compare, and the answer is "not changed".
    if (b == kaynak.end() || !b->is_string() || b->get<std::string>().empty()) return false;
    return QString::fromStdString(b->get<std::string>()) != liste.sha;
}

// Moves a setting whose key is gone from the list to the raw material with the same identity, and
// returns the (old, new) key pairs. A setting stays where it is when its key still exists, when it
// has no identity, when no item or several share that identity, or when the new key already has a
// setting.
std::vector<std::pair<QString, QString>> MaliyetDosyasi::esdegerleri_tasi(const liste::ParcaListesi& liste) {
    QHash<QString, QList<const liste::Kalem*>> gruplar;
    for (const liste::Kalem& k : liste.kalemler)
        if (const QString e = esdeger_kimligi(k); !e.isEmpty()) gruplar[e].append(&k);

    std::vector<std::string> anahtarlar;  // code-point order, taken before any move
    for (const auto& [anahtar, a] : kalemler) anahtarlar.push_back(anahtar.toStdString());
    // The order decides who wins a shared target: if the vanished "A1" and "B1" both match the new
    // "C1", "A1" moves first and "B1" then finds "C1" taken and stays.
    std::sort(anahtarlar.begin(), anahtarlar.end());

    std::vector<std::pair<QString, QString>> tasinan;
    for (const std::string& a8 : anahtarlar) {
        const QString eski = QString::fromStdString(a8);
        // A copy, since the entry is erased before it is put back under the new key.
        const KalemAyari ayar_ = kalemler.at(eski);
        if (liste.kalem(eski) || ayar_.esdeger.isEmpty()) continue;
        const auto grup = gruplar.constFind(ayar_.esdeger);
        if (grup == gruplar.cend() || grup->size() != 1) continue;
        const QString yeni = grup->front()->anahtar;
        if (kalemler.contains(yeni)) continue;
        kalemler.erase(eski);
        kalemler.emplace(yeni, ayar_);
        tasinan.emplace_back(eski, yeni);
    }
    // Runs after the moves, so moved settings are refreshed too and the next revision is matched
    // against the current description and unit. The map's iterator gives write access only through
    // value().
    for (auto it = kalemler.begin(); it != kalemler.end(); ++it)
        if (const liste::Kalem* k = liste.kalem(it->first))
            if (const QString e = esdeger_kimligi(*k); !e.isEmpty()) it.value().esdeger = e;
    if (!tasinan.empty()) degisti = true;
    return tasinan;
}

void MaliyetDosyasi::plan_bagla(std::shared_ptr<const levha::LevhaPlani> yeni) {
    plan = std::move(yeni);
    // Also drops the old "goreli", which plan_yolu would otherwise prefer to the new plan's path.
    levha_plani.clear();
    if (plan) {
        levha_plani.emplace(u"dosya"_s, dosya::mutlak_yol(plan->yol));
        levha_plani.emplace(u"sha256"_s, plan->sha);
    }
    degisti = true;
}

// The relative place wins while a file exists there, so a cost file moved together with its plan
// finds the moved copy. The absolute path is returned unchecked; a vanished file then shows up
// when plan_yukle opens it.
std::optional<QString> MaliyetDosyasi::plan_yolu() const {
    if (levha_plani.empty()) return std::nullopt;
    if (const QString aday = goreli_yer(*this); !aday.isEmpty() && QFileInfo(aday).isFile()) return aday;
    const QString mutlak = kayitli(levha_plani, u"dosya"_s);
    return mutlak.isEmpty() ? std::nullopt : std::optional(mutlak);
}

MaliyetDosyasi::PlanYerleri MaliyetDosyasi::plan_yerleri(const liste::ParcaListesi* liste) const {
    // Both kinds whatever is recorded: which one plan_yukle takes depends on files that may
    // appear or vanish in the meantime.
    PlanYerleri yerler;
    for (const QString& yer : {goreli_yer(*this), kayitli(levha_plani, u"dosya"_s)})
        if (!yer.isEmpty()) yerler.dosyalar << yer;
    yerler.klasorler = levha::aranan_klasorler(liste);
    return yerler;
}

// Opens the recorded plan, or searches for one only when no path is recorded; the returned texts
// are notes for the user.
QStringList MaliyetDosyasi::plan_yukle(const liste::ParcaListesi* liste) {
    if (const auto yer = plan_yolu()) {
        try {
            auto acilan = std::make_shared<const levha::LevhaPlani>(levha::ac(*yer));
            plan = acilan;
        } catch (const PlanHatasi& h) {
            // A recorded plan that fails to open leaves no plan at all, and the search below is
            // not tried in its place.
            plan.reset();
            return {u"levha planı açılamadı: "_s + h.mesaj()};
        }
        const auto sha = levha_plani.find(u"sha256"_s);
        // The recorded digest is left as it was, so the note comes back on later loads until a
        // plan is bound again.
        if (sha != levha_plani.end() && !sha->second.isEmpty() && sha->second != plan->sha)
            return {u"levha planı ("_s + plan->ad() +
                    u") maliyet kaydedildikten sonra değişmiş (LUMIKAR yeniden yazmış olabilir); yenisiyle hesaplandı"_s};
        return {};
    }
    levha::Bulunan bulunan = levha::bul(liste);
    if (bulunan.plan) {
        plan = bulunan.plan;
        levha_plani.clear();
        levha_plani.emplace(u"dosya"_s, dosya::mutlak_yol(plan->yol));
        levha_plani.emplace(u"sha256"_s, plan->sha);
    }
    return bulunan.notlar;
}

}  // namespace zm::maliyet
