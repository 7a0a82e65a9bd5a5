// The item-code check: the checker's set-up from the firm profile, and the findings.

#include "zm/dosya/dosya.h"
#include "zm/kardes/kardes.h"
#include "zm/kardes/kod_bag.h"

#include <QFileInfo>
#include <variant>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace zm::kod_bag {

namespace {

// The profile's JSON object; the reason in Turkish when the file gives none.
std::variant<Json, QString> profil_oku(const QString& yol) {
    try {
        QByteArray bayt = sistem::tumunu_oku(yol);
        // The byte-order mark is dropped so that json_coz sees only JSON text.
        if (bayt.startsWith("\xEF\xBB\xBF")) bayt.remove(0, 3);
        Json profil = dosya::json_coz(bayt);
        // An array or a bare number is valid JSON too, but kur() needs members to look up
        // "kod_semasi".
        if (!profil.is_object()) return u"profil bir nesne değil"_s;
        return profil;
    } catch (const DosyaHatasi& h) {
        return h.neden();
    } catch (const DegerHatasi& h) {
        return h.mesaj();
    }
}

}  // namespace

Denetci::Denetci(std::shared_ptr<const KodSemasi> sema, QString kaynak, QStringList uyarilar)
    : sema_(std::move(sema)), kaynak_(std::move(kaynak)), uyarilar_(std::move(uyarilar)) {}

// For a code of level "Grup", type "montaj" or no type gives "uygun (Grup)", while "uretim" gives
// "seviye uyuşmuyor: Grup kodu, üretim parçası" with sorunlu set.
Bulgu Denetci::denetle(const QString& kalem_kodu, const QString& tip) const {
    const QString kod = kalem_kodu.trimmed();
    const auto beklenen = BEKLENEN.constFind(tip);
    // Past this line a non-empty type has an entry in BEKLENEN, so `beklenen` may be dereferenced
    // once the type is known not to be empty.
    if (kod.isEmpty() || (!tip.isEmpty() && beklenen == BEKLENEN.cend())) return {};
    const QString seviye = sema_->seviye(kod);
    if (seviye.isEmpty()) return tip.isEmpty() ? Bulgu{} : Bulgu{u"şemaya uymuyor"_s, true};
    if (!tip.isEmpty() && !beklenen->contains(seviye))
        return {u"seviye uyuşmuyor: "_s + seviye + u" kodu, "_s + TIP_ADI.value(tip), true};
    return {u"uygun ("_s + seviye + u')', false};
}

Kurulum kur(const QString& elle) {
    Kurulum kurulum;
    QStringList& uyarilar = kurulum.uyarilar;
    // Holds a copy of the candidate, because the list it comes from ends with the loop.
    std::optional<std::pair<Aday, Json>> bulunan;
    for (const Aday& aday : profil_adaylari(elle)) {
        const auto& [etiket, yol] = aday;
        if (!dosya_var(yol)) {
            // Only the user's own choice is reported as missing; the other places are merely
            // possible ones and are passed over silently.
            if (etiket == SECILEN_PROFIL) uyarilar << u"seçilen profil bulunamadı: "_s + yol;
            continue;
        }
        auto okunan = profil_oku(yol);
        if (auto* neden = std::get_if<QString>(&okunan)) {
            uyarilar << u"%1 okunamadı (%2: %3)"_s.arg(etiket, QFileInfo(yol).fileName(), *neden);
            continue;
        }
        bulunan.emplace(aday, std::get<Json>(std::move(okunan)));
        break;
    }
    // Without a profile the checker stays off and the engine is not even looked for.
    if (!bulunan) return kurulum;

    const KodMotoru* motor = nullptr;
    try {
        motor = &modul();
    } catch (const DosyaYokHatasi& h) {
        uyarilar << h.mesaj();
        return kurulum;
    } catch (const YuklemeHatasi& h) {
        uyarilar << h.mesaj();
        return kurulum;
    }
    const auto& [aday, profil] = *bulunan;
    const auto sema_tanimi = profil.find("kod_semasi");
    std::shared_ptr<const KodSemasi> sema;
    try {
        // A profile without "kod_semasi" passes null, which asks the engine for its default
        // scheme.
        sema = motor->Sema(sema_tanimi == profil.end() ? Json() : *sema_tanimi);
    } catch (const SemaHatasi& h) {
        uyarilar << u"profildeki kod şeması geçersiz ("_s + h.mesaj() + u"); LUMIKAR'ın varsayılan şeması kullanıldı"_s;
        sema = motor->Sema(Json());
    }
    // The warnings are copied, not moved: `uyarilar` refers to the list inside `kurulum`, which
    // goes back to the caller as well.
    kurulum.denetci.emplace(std::move(sema), aday.first + u" ("_s + aday.second + u')', uyarilar);
    return kurulum;
}

}  // namespace zm::kod_bag
