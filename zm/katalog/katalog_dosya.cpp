// The "zembra-katalog-1" file: opening and saving.

#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/dosya/kilit.h"
#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_dizin.h"
#include "zm/dosya/maliyet_json.h"
#include "zm/temel/pymetin.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zm::katalog {

namespace {

// Only this many unreadable records get a line of their own in the error.
constexpr int GOSTERILEN_HATA = 20;

// JSON's "nothing": null, false, zero, and the empty text, array or object.
bool bos_deger(const nlohmann::ordered_json& v) {
    if (v.is_null()) return true;
    // An exact number is made plain and tested again, so a zero written as 0.00 counts as nothing
    // too.
    if (pymetin::kesin_metni(v)) return bos_deger(maliyet::sade(v));
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0.0;
    // The library's empty() is false for every string, even "", hence the separate test.
    return v.empty() || (v.is_string() && v.get<std::string>().empty());
}

}  // namespace

// Checks the format tag first, then reads the records and gathers their errors instead of stopping
// at the first. One unreadable record refuses the whole file, so a catalogue with records missing
// never exists and cannot be saved over the full one.
Katalog Katalog::ac(const QString& yol_) {
    // Prices keep every digit the file gives them, never through a binary float.
    auto [veri, iz_] = maliyet::kesin_oku(yol_);
    const QString ad_ = dosya::dosya_adi(yol_);
    const auto bicim = veri.is_object() ? veri.find("bicim") : veri.end();
    if (!veri.is_object() || bicim == veri.end() || *bicim != BICIM.toStdString())
        throw DegerHatasi(ad_ + u": ZEMBRA fiyat kataloğu değil (biçim "_s + BICIM + u" bekleniyor)."_s);

    Kayitlar okunan;
    QStringList satirlar;
    int hatali = 0;
    const auto liste = veri.find("kayitlar");
    // A missing or null list opens as an empty catalogue; a value with content that is not an
    // array is refused.
    if (liste != veri.end() && !bos_deger(*liste)) {
        if (!liste->is_array()) throw DegerHatasi(ad_ + u": kayıtlar bir liste değil."_s);
        int n = 0;
        okunan.reserve(liste->size());
        for (auto& eleman : *liste) {
            ++n;
            try {
                okunan.push_back(std::make_shared<Kayit>(Kayit::sozlukten(eleman)));
            } catch (const DegerHatasi& e) {
                // `hatali` counts every failure while the lines stop at the limit: 25 bad records
                // give a heading with 25 and 20 lines below it. `n` counts from 1, as the reader
                // of the message does.
                if (++hatali <= GOSTERILEN_HATA) satirlar << QString::number(n) + u". kayıt okunamadı: "_s + e.mesaj();
            }
            eleman = nullptr;  // the tree shrinks as the records grow: a large file is never held twice
        }
    }
    if (hatali) {
        satirlar.prepend(ad_ + u": "_s + QString::number(hatali) + u" kayıt okunamadı."_s);
        throw DegerHatasi(satirlar.join(u'\n'));
    }

    // The constructor also settles double preferences and leaves its warnings in `uyarilar`. `iz_`
    // is kept for `kaydet` to hand over when it writes the same file.
    Katalog k(std::move(okunan), yol_, iz_);
    const auto kaydeden_ = veri.find("kaydeden");
    if (kaydeden_ != veri.end() && kaydeden_->is_object()) k.kaydeden = maliyet::sade(*kaydeden_);
    const auto guncellendi_ = veri.find("guncellendi");
    if (guncellendi_ != veri.end() && !bos_deger(*guncellendi_))
        k.guncellendi = QString::fromStdString(guncellendi_->is_string() ? guncellendi_->get<std::string>()
                                                                         : maliyet::sade(*guncellendi_).dump());
    return k;
}

// An empty `hedef_` means the catalogue's own path; with neither, the save is refused before
// anything is built.
QString Katalog::kaydet(const QString& hedef_, bool zorla) {
    const QString hedef = hedef_.isEmpty() ? yol.value_or(QString()) : hedef_;
    if (hedef.isEmpty()) throw DegerHatasi(u"Kataloğun kaydedileceği dosya seçilmedi."_s);
    // Only a save over the file this catalogue came from hands on its trace. Any other target was
    // never read here, so there is no earlier state to compare it with.
    const bool ayni = yol && !yol->isEmpty() && dosya::ayni_dosya(hedef, *yol);

    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    d["bicim"] = BICIM.toStdString();
    d["guncellendi"] = dosya::kayit_zamani().toStdString();
    d["kayitlar"] = nlohmann::ordered_json::array();
    for (const KayitP& r : kayitlar_) d["kayitlar"].push_back(r->sozluk());
    const auto [kullanici, bilgisayar] = dosya::ben();
    d["kaydeden"] = {{"kullanici", kullanici.toStdString()}, {"bilgisayar", bilgisayar.toStdString()}};

    // The members change only after the write has returned. If it throws, `yol`, `iz` and
    // `degisti` stay as they were and the catalogue still counts as unsaved. After a save under
    // another name the catalogue belongs to that new file.
    iz = dosya::json_yaz(hedef, d, ayni ? iz : std::nullopt, zorla);
    yol = hedef;
    degisti = false;
    return hedef;
}

}  // namespace zm::katalog
