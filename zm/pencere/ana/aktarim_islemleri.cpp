// The price transfers to the sibling programs: LUMIKAR's price workbook updated in place, and the
// import workbook for DARVENTO's catalogue. Each shows its preview first and writes only the
// preview the dialog holds when the user confirms.
#include "zm/aktarim/aktarim.h"
#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/pencere/aktarim/aktarim_penceresi.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QFileInfo>

namespace zm::pencere {

namespace {

const QString LUMIKAR_OLMADI = u"LUMIKAR'a aktarılamadı"_s;
const QString DARVENTO_OLMADI = u"DARVENTO'e aktarılamadı"_s;
// Shared by the text above the preview and the message after writing, so both name the same menu
// path.
const QString DV_ICE_AL = u"Katalog ▸ Firma kataloğu… ▸ \"Excel / CSV'den…\""_s;

// Builds the rich text shown above the preview; the path, list name and currency pass through
// `html` first. A null list means that material prices are not touched, so the caller must pass
// the same pointer it gave to the preview, not merely the open list.
QString lumikar_aciklamasi(const QString& yol, const liste::ParcaListesi* liste, const QString& para) {
    QString m = u"<b>"_s + html(yol) + u"</b><br>\"Hazır ve Norm\" sayfası kodla değişir (fiyat ve boş açıklama). "_s;
    if (liste)
        m += u"\"Malzeme\" sayfasında yalnız Fiyat (TL/kg): açık parça listesinin ("_s + html(liste->ad()) +
             u") hammaddelerinden, malzeme adı başına; ölçüleri farklı fiyatlıysa en yüksek. Yeni malzeme satırının "
             u"yoğunluğu boş kalır (LUMIKAR malzeme kartından alır)."_s;
    else
        m += u"\"Malzeme\" sayfasına dokunulmaz (malzeme fiyatları için önce LUMIKAR'ın parça listesini açın)."_s;
    return m +
           u" İşçilik ve Ayarlar sayfalarına dokunulmaz. Önce aynı klasöre tarihli yedek alınır. Başka paradaki "
           u"fiyatlar Maliyet sayfasındaki kurlarla "_s +
           html(para) + u"'ye çevrilir."_s;
}

}  // namespace

// Previews, asks for confirmation, then updates the chosen workbook in place. Each cancel or
// refusal returns an empty string; success returns the path of the backup, not of the workbook.
QString AnaPencere::lumikar_aktar(QString yol) {
    if (yol.isEmpty())
        yol = dosya_sec(u"LUMIKAR'ın Maliyet Fiyatları.xlsx dosyasını seçin (ortak Tablolar klasörü)"_s, SUZ_XLSX,
                        false, aktarim::LUMIKAR_DOSYA);
    if (yol.isEmpty()) return {};
    // Material prices come only from a list in the family's own format.
    const liste::ParcaListesi* malzeme_listesi = liste && liste->bicim == u"ezl-1"_s ? liste.get() : nullptr;
    // Optional only so that it can be filled inside the try block and used after it; past the
    // catch it always holds a preview.
    std::optional<aktarim::Onizleme> on;
    try {
        on = aktarim::lumikar_onizle(katalog, yol, _kurlar(), malzeme_listesi);
    } catch (const AktarimHatasi& h) {
        uyari(LUMIKAR_OLMADI, h.mesaj());
        return {};
    }
    // Built before the preview is moved into the dialog, because it still reads the currency from
    // `on`.
    const QString aciklama = lumikar_aciklamasi(yol, malzeme_listesi, on->para);
    AktarimPenceresi pencere(this, std::move(*on), aciklama);
    // A confirmed preview with nothing to write also ends here, before the workbook is touched.
    if (!pencere_ac(&pencere) || !pencere.on.yazilacak_var()) return {};
    // Refers to the dialog's own preview, which stays valid because the dialog lives until the
    // function returns.
    const aktarim::Onizleme& son = pencere.on;

    QString yedek;
    try {
        yedek = aktarim::lumikar_uygula(son, yol);
    } catch (const XlsxHatasi& h) {
        // The reader's reason carries no file name.
        uyari(LUMIKAR_OLMADI, dosya::dosya_adi(yol) + u" okunamadı: "_s + h.mesaj());
        return {};
    } catch (const Hata& h) {
        uyari(LUMIKAR_OLMADI, h.mesaj());
        return {};
    }
    // The log names both files without their folders, while the message box gives the full backup
    // path so the user can find it.
    gunluk::bilgi(u"LUMIKAR'a aktarıldı"_s,
                  dosya::dosya_adi(yol) + u" · "_s + son.ozet() + u" · yedek "_s + dosya::dosya_adi(yedek));
    bilgi(u"LUMIKAR'a aktarıldı"_s, QString::number(son.yazilacak.size()) + u" kod fiyatı, "_s +
                                        QString::number(son.malzeme_satirlari().size()) +
                                        u" malzeme fiyatı yazıldı.\nYedek: "_s + yedek);
    return yedek;
}

// Reads the catalogue at `dv_yol` and writes a separate workbook to `yol`, which is returned on
// success. An empty string means that the user cancelled, there was nothing to write or an error
// was reported.
QString AnaPencere::darvento_aktar(QString dv_yol, QString yol) {
    if (dv_yol.isEmpty()) {
        // The usual location is used without asking when a file exists there; the chooser opens
        // only otherwise.
        const QString varsayilan = aktarim::dv_katalog_yolu();
        dv_yol = QFileInfo(varsayilan).isFile()
                     ? varsayilan
                     : dosya_sec(u"DARVENTO'in firma kataloğunu seçin (firma_katalogu.json)"_s,
                                 u"DARVENTO firma kataloğu (*.json)"_s, false, {});
    }
    if (dv_yol.isEmpty()) return {};
    std::optional<aktarim::Onizleme> on;
    try {
        on = aktarim::darvento_onizle(katalog, dv_yol, _kurlar());
    } catch (const AktarimHatasi& h) {
        uyari(DARVENTO_OLMADI, h.mesaj());
        return {};
    }
    const QString aciklama = u"DARVENTO kataloğu (salt okunur): <b>"_s + html(dv_yol) +
                             u"</b><br>ZEMBRA bir Excel dosyası yazar; DARVENTO'te "_s + DV_ICE_AL +
                             u" ile içe alırsınız. Var olan kayıtlar kendi türüyle yazılır: teknik değerleri korunur."_s;
    // Read again at each toggle, with the catalogue and rates the window holds at that moment.
    const auto yeniden = [this, dv_yol](bool evet) -> std::optional<aktarim::Onizleme> {
        // Runs while the dialog is open, so errors are caught here and reported at once, and the
        // dialog receives no preview instead of an exception. The path is captured by copy, while
        // the catalogue and rates are reached through the window.
        try {
            return aktarim::darvento_onizle(katalog, dv_yol, _kurlar(), evet);
        } catch (const AktarimHatasi& h) {
            uyari(DARVENTO_OLMADI, h.mesaj());
            return std::nullopt;
        }
    };
    AktarimPenceresi pencere(this, std::move(*on), aciklama, yeniden);
    // Tests the dialog's preview, since a toggle may have replaced the one moved in and left
    // nothing to write.
    if (!pencere_ac(&pencere) || pencere.on.yazilacak.empty()) return {};
    const aktarim::Onizleme& son = pencere.on;

    // Asked only after confirmation, so cancelling the preview never leads to a save chooser. A
    // path given by the caller skips the question.
    if (yol.isEmpty())
        yol = dosya_sec(u"DARVENTO için fiyat dosyası"_s, SUZ_XLSX, true, u"ZEMBRA fiyatları (DARVENTO).xlsx"_s);
    if (yol.isEmpty()) return {};
    try {
        // Writes the confirmed preview as it stands; prices are not read or converted again
        // between confirmation and writing.
        aktarim::darvento_yaz(son, yol);
    } catch (const DosyaHatasi& h) {
        uyari(u"Yazılamadı"_s, h.mesaj());
        return {};
    }
    gunluk::bilgi(u"DARVENTO için fiyat dosyası"_s, dosya::dosya_adi(yol) + u" · "_s + son.ozet());
    // The import is a separate step that the user carries out in the other program, so the message
    // repeats where to find it and how to answer its questions.
    bilgi(u"DARVENTO için fiyat dosyası yazıldı"_s,
          yol + u"\n\nDARVENTO'te: "_s + DV_ICE_AL +
              u". Üretici ve tür sorularını boş / olduğu gibi bırakın (dosyada var)."_s);
    return yol;
}

}  // namespace zm::pencere
