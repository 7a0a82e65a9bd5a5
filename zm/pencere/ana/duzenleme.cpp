// Editing in dialogs: an item's project setting, a catalogue record; the cost file's rates.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/pencere/katalog/kayit_penceresi.h"
#include "zm/pencere/liste/kalem_penceresi.h"

namespace zm::pencere {

using namespace Qt::StringLiterals;

// sira counts rows of the last calculated result, not items of the list. Without a result, or with
// an index outside it, the call ends without a message.
void AnaPencere::kalem_duzenle(qsizetype sira) {
    if (!sonuc || sira < 0 || size_t(sira) >= sonuc->satirlar.size()) return;
    const maliyet::Satir& satir = sonuc->satirlar[size_t(sira)];
    const liste::Kalem& kalem = *satir.kalem;
    if (!maliyet::fiyatlanir_mi(kalem)) {
        bilgi(u"Kalem"_s, u"Bu kalemin alt kalemleri var; fiyat alt kalemlere uygulanır."_s);
        return;
    }
    // satir and kalem refer into the current result, so their last use comes before hesapla() at
    // the end.
    KalemPenceresi pencere(this, satir, dosya.ayar(kalem.anahtar));
    // While the cost calculates, a setting that would stop it is refused in the dialog.
    if (sonuc)
        pencere.denetle = [this, &kalem](const maliyet::KalemAyari& ayar) -> std::optional<QString> {
            // The setting is tried on a copy of the cost file and the whole cost is calculated
            // from it. The result is dropped: a returned message refuses the setting, nullopt lets
            // it through.
            maliyet::MaliyetDosyasi aday = dosya;
            aday.ayarla(kalem.anahtar, ayar, &kalem);
            try {
                maliyet::hesapla(liste, &katalog, aday);
            } catch (const AritmetikHatasi& h) {
                return h.mesaj();
            }
            return std::nullopt;
        };
    if (!pencere_ac(&pencere) || !pencere.sonuc) return;
    dosya.ayarla(kalem.anahtar, *pencere.sonuc, &kalem);
    hesapla();
}

// Without an index the record is added, with one it replaces the record at that place. False
// covers a bad index, a cancelled dialog and a refused record.
bool AnaPencere::kayit_duzenle(std::optional<qsizetype> sira) {
    const bool yeni = !sira;
    if (sira && (*sira < 0 || size_t(*sira) >= katalog.kayitlar().size())) return false;
    // A copy, so the catalogue's own record stays as it is until guncelle().
    const katalog::Kayit kayit = yeni ? katalog::Kayit{} : *katalog.kayitlar()[size_t(*sira)];
    KayitPenceresi pencere(this, kayit, yeni ? u"Katalog kaydı ekle"_s : u"Katalog kaydını düzelt"_s);
    if (!pencere_ac(&pencere) || !pencere.sonuc) return false;
    try {
        auto sonuc_ = std::make_shared<katalog::Kayit>(*pencere.sonuc);
        if (yeni)
            katalog.ekle(sonuc_);
        else
            katalog.guncelle(*sira, sonuc_);
    } catch (const DegerHatasi& h) {
        uyari(u"Katalog"_s, h.mesaj());
        return false;
    }
    // Reached only after the catalogue took the record, so a refusal triggers no recalculation.
    katalog_degisti();
    return true;
}

katalog::Kurlar AnaPencere::_kurlar() const { return maliyet::gecerli_kurlar(dosya); }

}  // namespace zm::pencere
