// The firm's code scheme: set up on first need, findings cached per list and checker.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QSettings>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {
const QString KOD_PROFIL = u"kod/profil"_s;
const QString KOD_SEMASI = u"Kod şeması"_s;

// Every warning starts with its own line break, so the result can be appended straight to a
// sentence, and no warnings add nothing.
QString maddeler(const QStringList& uyarilar) {
    QString metin;
    for (const QString& u : uyarilar) metin += u"\n· "_s + u;
    return metin;
}
}  // namespace

// Rebuilds the checker from the stored profile path. The built flag is set even when no checker
// results, so kod_bulgulari() does not repeat the setup on each call.
void AnaPencere::kod_kur() {
    kod_bag::Kurulum k = kod_bag::kur(ayarlar->value(KOD_PROFIL, QString()).toString());
    kod_denetci = std::move(k.denetci);
    kod_uyarilari = std::move(k.uyarilar);
    _kod_kuruldu = true;
    ++_kod_nesli;
    _kod_liste.reset();
    _kod_onbellek.clear();
    gunluk::bilgi(KOD_SEMASI, kod_denetci ? kod_denetci->kaynak() : u"yok (denetim kapalı)"_s);
    for (const QString& u : kod_uyarilari) gunluk::uyari(KOD_SEMASI, u);
}

bool AnaPencere::kod_kuruldu() const { return _kod_kuruldu; }

// Findings are recomputed when the list is a different object or the checker's generation has
// moved on, otherwise the cached table is returned. The reference points at the cache itself, so
// its content changes with the next recomputation.
const QHash<QString, kod_bag::Bulgu>& AnaPencere::kod_bulgulari() {
    static const QHash<QString, kod_bag::Bulgu> bos;
    if (!liste) return bos;
    if (!_kod_kuruldu) kod_kur();
    if (_kod_liste != liste || _onbellek_nesli != _kod_nesli) {
        _kod_onbellek = kod_denetci ? kod_denetci->liste(*liste) : QHash<QString, kod_bag::Bulgu>();
        _kod_liste = liste;
        _onbellek_nesli = _kod_nesli;
    }
    return _kod_onbellek;
}

bool AnaPencere::kod_semasi_sec(const QString& yol_) {
    QString yol = yol_;
    if (yol.isEmpty()) yol = dosya_sec(u"Kod şeması: LUMIKAR profilini seçin (profil.json)"_s, SUZ_PROFIL, false, {});
    // No path chosen: the stored setting stays untouched and the scheme in use is shown, being set
    // up first if needed.
    if (yol.isEmpty()) {
        if (!_kod_kuruldu) kod_kur();
        bilgi(KOD_SEMASI, (kod_denetci ? u"Kullanılan: "_s + kod_denetci->kaynak()
                                       : u"Kod şeması yok: LUMIKAR profili bulunamadı, kod denetimi kapalı."_s) +
                              maddeler(kod_uyarilari));
        return false;
    }
    // Stored before the rebuild, because kod_kur() takes the path from the settings and not from
    // an argument.
    ayarlar->setValue(KOD_PROFIL, yol);
    kod_kur();
    // A checker can exist and still come from another source than the chosen file, so the prefix
    // of its source is tested too.
    if (!kod_denetci || !kod_denetci->kaynak().startsWith(kod_bag::SECILEN_PROFIL))
        uyari(KOD_SEMASI, u"Seçilen profil kullanılamadı."_s + maddeler(kod_uyarilari));
    hesapla();
    return kod_denetci.has_value();
}

}  // namespace zm::pencere
