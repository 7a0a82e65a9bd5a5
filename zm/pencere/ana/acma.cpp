// Opening files: routing by name, a parts list, a cost file with its list, a sheet plan.
#include "zm/pencere/ana/ana_pencere.h"

#include "zm/dosya/gunluk.h"
#include "zm/levha/levha.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/liste/liste_sayfasi.h"
#include "zm/pencere/maliyet/maliyet_sayfasi.h"
#include "zm/pencere/katalog/katalog_sayfasi.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

namespace zm::pencere {

namespace {

// Caps the lines a message box shows when a list has many errors.
constexpr int GOSTERILEN_HATA = 25;

// The message lines of a list that would not open: its reader's lines, else the error's own text.
QStringList hata_satirlari(const Hata& h) {
    // The pointer form of the cast gives null for another kind of error instead of throwing.
    if (const auto* a = dynamic_cast<const AcmaHatasi*>(&h)) return a->hatalar();
    return {h.mesaj()};
}

// The first `n` entries, then " …" when there were more.
QString ilkleri(const QStringList& ogeler, qsizetype n) {
    // With n = 5, seven entries give the first five and " …", while exactly five give no ellipsis.
    return ogeler.mid(0, n).join(u", "_s) + (ogeler.size() > n ? u" …"_s : QString());
}

// Never returns null: a refused file leaves as an exception, which both callers catch as `Hata`.
std::shared_ptr<const liste::ParcaListesi> liste_oku(const QString& yol) {
    return std::make_shared<const liste::ParcaListesi>(liste::ac(yol));
}

}  // namespace

// Turns a failed read into a warning and null, so `maliyet_ac` can give up while the open
// documents are still untouched.
std::shared_ptr<const liste::ParcaListesi> AnaPencere::_liste_yukle(const QString& yol, const QString& baslik) {
    try {
        return liste_oku(yol);
    } catch (const Hata& h) {
        // Any refusal, an undecodable text included, is a list that cannot be opened.
        uyari(baslik, hata_satirlari(h).mid(0, GOSTERILEN_HATA).join(u'\n'));
        return nullptr;
    }
}

// Routes by the end of the lower-cased name, so "A.ZEMBRA.JSON" opens as a cost file. A name that
// matches no known ending is tried as a parts list, whose reader then reports what is wrong. The
// result is that of the opener chosen, and false when a plan has no list to attach to.
bool AnaPencere::dosya_ac(const QString& yol) {
    const QString ad = dosya::dosya_adi(yol).toLower();
    if (ad.endsWith(u".zembra.json"_s)) return maliyet_ac(yol);
    if (ad.endsWith(u".satinalma.json"_s)) return satinalma_ac(yol);
    if (ad.endsWith(u".katalog.json"_s)) {
        const bool acildi = katalog_ac(yol);
        // The tab comes forward only after a successful open; a cancelled or refused one leaves
        // the user where they were.
        if (acildi) sekmeler->setCurrentWidget(katalog_sayfasi);
        return acildi;
    }
    if (ad.endsWith(levha::UZANTI)) {
        // `levha_plani_sec` makes the same check for its other callers; it is made here first to
        // give a fuller explanation of how a plan is found.
        if (liste && liste->bicim == u"ezl-1"_s) return levha_plani_sec(yol);
        bilgi(u"Levha planı"_s,
              u"Levha planı bir parça listesine bağlanır. Önce LUMIKAR'ın parça listesini (ezl-1) açın; plan "
              u"çoğunlukla kendiliğinden bulunur, bulunmazsa Dosya ▸ \"Levha planı seç…\"."_s);
        return false;
    }
    return liste_ac(yol);
}

// Opens a parts list and starts a new cost for it. An empty path asks for one, and cancelling the
// chooser or the question about unsaved changes returns false with nothing altered.
bool AnaPencere::liste_ac(const QString& yol_) {
    QString yol = yol_;
    if (yol.isEmpty()) yol = dosya_sec(u"Parça listesi aç"_s, SUZ_LISTE, false, {});
    if (yol.isEmpty()) return false;
    if (dosya.degisti &&
        !soru(u"Kaydedilmemiş değişiklik"_s,
              u"Maliyette kaydedilmemiş değişiklik var. Yeni parça listesiyle yeni bir maliyet başlasın mı?"_s))
        return false;
    // Read into a local first, so a list that cannot be read leaves the open list and its cost in
    // place.
    std::shared_ptr<const liste::ParcaListesi> yeni;
    try {
        yeni = liste_oku(yol);
    } catch (const Hata& h) {
        const QStringList satirlar = hata_satirlari(h);
        // The log takes only the first line; `value(0)` gives an empty string rather than failing
        // if there are no lines.
        gunluk::uyari(u"Parça listesi açılamadı"_s, dosya::dosya_adi(yol) + u" · "_s + satirlar.value(0));
        QString metin = satirlar.mid(0, GOSTERILEN_HATA).join(u'\n');
        // With 30 errors the box shows 25 lines and then "(+5 hata)".
        if (satirlar.size() > GOSTERILEN_HATA)
            metin += u"\n… (+"_s + QString::number(satirlar.size() - GOSTERILEN_HATA) + u" hata)"_s;
        uyari(u"Parça listesi açılamadı"_s, metin);
        return false;
    }
    liste = yeni;
    // The cost starts empty and is tied to the new list before the plan is looked up for that
    // list. The notes from the lookup must be stored before `_levha_gunluk`, which logs them.
    dosya = maliyet::MaliyetDosyasi();
    dosya.kaynaga_bagla(*liste);
    levha_notlari = dosya.plan_yukle(liste.get());
    _levha_gunluk();
    // Binding and the plan lookup belong to opening, so a change they mark is cleared here.
    // Otherwise the next open could ask about unsaved changes the user never made.
    dosya.degisti = false;
    maliyet_sayfasi->yukle();
    liste_sayfasi->yeni_liste();
    liste_sayfasi->fark_dugmesi->hide();
    gunluk::bilgi(u"Parça listesi açıldı"_s, liste->ad() + u" · "_s + liste->bicim + u" · "_s +
                                                 QString::number(liste->kalemler.size()) + u" kalem"_s);
    // Runs once the list and cost belong together; it also redraws the pages and the title.
    hesapla();
    sekmeler->setCurrentWidget(liste_sayfasi);
    return true;
}

// Opens a cost file together with its parts list. Both are prepared in locals and replace the open
// documents only after the last point where the user can cancel or a file can be refused, so the
// window does not end up with a cost beside the wrong list.
bool AnaPencere::maliyet_ac(const QString& yol_) {
    QString yol = yol_;
    if (yol.isEmpty()) yol = dosya_sec(u"Maliyet dosyası aç"_s, SUZ_MALIYET, false, {});
    if (yol.isEmpty()) return false;
    if (dosya.degisti && !soru(u"Kaydedilmemiş değişiklik"_s,
                               u"Maliyette kaydedilmemiş değişiklik var. Kaydetmeden başka maliyet dosyası "
                               u"açılsın mı?"_s))
        return false;
    maliyet::MaliyetDosyasi yeni;
    try {
        yeni = maliyet::MaliyetDosyasi::ac(yol);
    } catch (const Hata& h) {
        uyari(u"Maliyet dosyası açılamadı"_s, h.mesaj());
        return false;
    }

    // The recorded name is data from the file: only its last component is looked for, and only in
    // the cost file's own folder.
    const auto kayitli = yeni.kaynak.is_object() && yeni.kaynak.contains("dosya") && yeni.kaynak["dosya"].is_string()
                             ? dosya::dosya_adi(QString::fromStdString(yeni.kaynak["dosya"].get<std::string>()))
                             : QString();
    QString liste_yolu;
    // "." and ".." would name the cost file's folder or its parent, not a file inside it.
    if (!kayitli.isEmpty() && kayitli != u"."_s && kayitli != u".."_s) {
        // A recorded "eski/liste.json" is reduced to "liste.json" and sought beside the cost file,
        // wherever that file now lies.
        const QString aday = QFileInfo(dosya::mutlak_yol(yol)).absoluteDir().filePath(kayitli);
        if (QFileInfo(aday).isFile()) liste_yolu = aday;
    }
    // Without a usable neighbour the user picks the list; the message shows "?" when no name was
    // recorded.
    if (liste_yolu.isEmpty()) {
        bilgi(u"Parça listesi bulunamadı"_s, u"Bu maliyetin parça listesi ("_s + (kayitli.isEmpty() ? u"?"_s : kayitli) +
                                                 u") aynı klasörde yok. Lütfen parça listesini seçin."_s);
        liste_yolu = dosya_sec(u"Parça listesini seçin"_s, SUZ_LISTE, false, {});
        if (liste_yolu.isEmpty()) return false;
    }
    const std::shared_ptr<const liste::ParcaListesi> yeni_liste = _liste_yukle(liste_yolu, u"Parça listesi açılamadı"_s);
    if (!yeni_liste) return false;

    QStringList notlar;
    // Must run before the search for settings without an item below, so that settings already
    // moved to a renumbered material are not reported there as lost. The returned pairs are old
    // key and new key.
    const auto tasinan = yeni.esdegerleri_tasi(*yeni_liste);
    if (!tasinan.empty()) {
        QStringList ciftler;
        for (const auto& [eski, yeni_] : tasinan) ciftler << eski + u" → "_s + yeni_;
        notlar << u"Sipariş nosu değişen "_s + QString::number(qsizetype(tasinan.size())) +
                      u" hammaddenin ayarı yeni kaleme taşındı (aynı tanım): "_s + ilkleri(ciftler, 5) +
                      u". Kaydedince kalıcı olur."_s;
    }
    if (yeni.kaynak_degisti_mi(*yeni_liste)) {
        QStringList sahipsiz;
        // Collects the keys of settings whose item is gone from the list. The loop only reports
        // them and removes nothing.
        for (const auto& [anahtar, ayar] : yeni.kalemler)
            if (!yeni_liste->kalem(anahtar)) sahipsiz << anahtar;
        QString not_ =
            u"Parça listesi bu maliyet kaydedildikten sonra değişmiş (yeni revizyon olabilir). Kalem "
            u"ayarları kalem anahtarıyla yeniden bağlandı."_s;
        if (!sahipsiz.isEmpty())
            not_ += u" Listede artık olmayan "_s + QString::number(sahipsiz.size()) + u" kalemin ayarı: "_s +
                    ilkleri(sahipsiz, 10) + u"."_s;
        not_ +=
            u" Eski revizyonla farkı görmek için Parça Listesi sekmesindeki \"Eski revizyonla farkı "
            u"göster…\" düğmesi (eski dosyayı seçersiniz)."_s;
        notlar << not_;
        // Binds to the new list only after the comparison above, which needs the source as it was
        // recorded.
        yeni.kaynaga_bagla(*yeni_liste);
    }
    // Loading the plan may mark the cost as changed even when it finds the recorded one. The flag
    // is therefore rebuilt: an unchanged cost stays unchanged with the same plan and becomes
    // changed when the plan record differs, while an earlier change, such as moved settings, is
    // kept.
    const bool degisti_once = yeni.degisti;
    const auto plan_once = yeni.levha_plani;
    QStringList yeni_notlar = yeni.plan_yukle(yeni_liste.get());
    yeni.degisti = degisti_once || yeni.levha_plani != plan_once;

    // From here the new documents replace the open ones, before the pages reload from them.
    liste = yeni_liste;
    dosya = std::move(yeni);
    levha_notlari = std::move(yeni_notlar);
    _levha_gunluk();
    // The button is offered only when the list was found to differ from the one the cost was saved
    // with.
    liste_sayfasi->fark_dugmesi->setVisible(!notlar.isEmpty());
    maliyet_sayfasi->yukle();
    liste_sayfasi->yeni_liste();
    gunluk::bilgi(u"Maliyet açıldı"_s, dosya.ad() + u" · liste "_s + liste->ad() + u" · "_s +
                                           QString::number(liste->kalemler.size()) + u" kalem"_s +
                                           (notlar.isEmpty() ? QString() : u" · kaynak değişmiş"_s));
    hesapla();
    // Shown last, so the recalculated pages already stand behind the message.
    if (!notlar.isEmpty()) uyari(u"Parça listesi değişmiş"_s, notlar.join(u'\n'));
    return true;
}

// Attaches a chosen plan to the open cost. It needs an open list in the ezl-1 format, and a
// cancelled or refused plan leaves the current plan and its notes as they were.
bool AnaPencere::levha_plani_sec(const QString& yol_) {
    if (!liste || liste->bicim != u"ezl-1"_s) {
        bilgi(u"Levha planı"_s, u"Önce LUMIKAR'ın parça listesini (ezl-1) açın."_s);
        return false;
    }
    QString yol = yol_;
    if (yol.isEmpty()) yol = dosya_sec(u"Levha planı seç"_s, SUZ_LEVHA, false, {});
    if (yol.isEmpty()) return false;
    std::shared_ptr<const levha::LevhaPlani> plan;
    try {
        plan = std::make_shared<const levha::LevhaPlani>(levha::ac(yol));
    } catch (const PlanHatasi& h) {
        uyari(u"Levha planı açılamadı"_s, h.mesaj());
        return false;
    }
    levha_notlari.clear();
    // A plan that seems written for another root is still attached; the doubt becomes a note,
    // which gives the plan's root or, when it has none, the differing file name.
    if (!levha::eslesir_mi(*plan, *liste))
        levha_notlari << plan->ad() + u" bu parça listesinin kökü için yazılmamış olabilir ("_s +
                             (plan->kok.isEmpty() ? u"dosya adı farklı"_s : u"kök "_s + plan->kok) +
                             u"); gruplar parça kodlarıyla denetlendi"_s;
    dosya.plan_bagla(plan);
    _levha_gunluk();
    hesapla();
    return true;
}

bool AnaPencere::levha_plani_kaldir() {
    // The cost can carry a plan record while no plan is loaded, so both must be absent before
    // there is nothing to remove.
    if (!dosya.plan && dosya.levha_plani.empty()) return false;
    dosya.plan_bagla(nullptr);
    // Replaces the notes of the removed plan, which no longer apply.
    levha_notlari = {
        u"levha planı kaldırıldı; sac hammaddesi net kütle + genel fireyle hesaplanıyor (kaydedince "
        u"kalıcı olur)"_s};
    hesapla();
    return true;
}

// Logs the attached plan, if there is one, and each note as a warning. Callers set `plan` and
// `levha_notlari` first.
void AnaPencere::_levha_gunluk() {
    if (dosya.plan)
        gunluk::bilgi(u"Levha planı"_s,
                      dosya.plan->ad() + u" · "_s + QString::number(qsizetype(dosya.plan->gruplar.size())) + u" grup"_s);
    for (const QString& n : levha_notlari) gunluk::uyari(u"Levha planı"_s, n);
}

}  // namespace zm::pencere
