#pragma once
// The columns of the "Parça Listesi" sheet of the priced parts-list workbook. Its header texts, the
// row id in column A and the empty-cell rule are a stored format: the Excel read-back finds its
// columns by these texts, so every header lives here once and both sides take it from here. Kept
// with the read-back, below the workbooks of zm/kitaplar/ that write the sheet.

#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_hesap.h"
#include "zm/xlsx/excel.h"
#include "zm/xlsx/xlsx.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zm::excel {

// Header texts of the parts-list sheet, column A to U.
namespace sutun {
inline const QString SATIR_KIMLIGI = QStringLiteral("Satır kimliği");
inline const QString ANAHTAR = QStringLiteral("Anahtar");
inline const QString TIP = QStringLiteral("Tip");
inline const QString KOD = QStringLiteral("Kod");
inline const QString URETICI = QStringLiteral("Üretici");
inline const QString SIPARIS_NO = QStringLiteral("Sipariş no");
inline const QString TANIM = QStringLiteral("Tanım");
inline const QString MALZEME = QStringLiteral("Malzeme");
inline const QString REVIZYON = QStringLiteral("Revizyon");
inline const QString BIRIM = QStringLiteral("Birim");
inline const QString TOPLAM_MIKTAR = QStringLiteral("Toplam miktar");
inline const QString TUR = QStringLiteral("Tür");
inline const QString BIRIM_FIYAT = QStringLiteral("Birim fiyat");
inline const QString PARA = QStringLiteral("Para");
inline const QString KUR = QStringLiteral("Kur");
inline const QString TUTAR_TL = QStringLiteral("Tutar (TL)");
inline const QString FIYAT_KAYNAGI = QStringLiteral("Fiyat kaynağı");
inline const QString TEDARIKCI = QStringLiteral("Tedarikçi");
inline const QString DURUM = QStringLiteral("Durum");
inline const QString KOD_DENETIMI = QStringLiteral("Kod denetimi");
inline const QString NOT = QStringLiteral("Not");
}  // namespace sutun

// One column of the parts-list sheet.
struct ListeSutunu {
    QString baslik;
    double genislik = 0;  // in characters of the default font
    QString bicim;        // METIN, SAYI, PARA or KUR
    // The cell value of one cost row, before excel::hucre_degeri; null for the code-check column,
    // which the workbook writer fills from its own argument.
    xlsx::Hucre (*deger)(const maliyet::Satir&) = nullptr;
    // The item's text field the column shows unchanged; null for every other column.
    QString liste::Kalem::*kalem_alani = nullptr;
};

namespace detay {
template <QString liste::Kalem::*alan>
xlsx::Hucre kalem_metni(const maliyet::Satir& s) {
    return s.kalem->*alan;
}
template <std::optional<Ondalik> maliyet::Satir::*alan>
xlsx::Hucre satir_sayisi(const maliyet::Satir& s) {
    return s.*alan;
}
template <QString maliyet::Satir::*alan>
xlsx::Hucre satir_metni(const maliyet::Satir& s) {
    return s.*alan;
}
}  // namespace detay

// Column A, the row id, is hidden; K is the only quantity column, M and P amounts, O the rate.
inline const std::array<ListeSutunu, 21> LISTE_SUTUNLARI = {{
    {sutun::SATIR_KIMLIGI, 14, METIN,
     [](const maliyet::Satir& s) { return xlsx::Hucre(satir_kimligi(s.kalem->anahtar)); }},
    {sutun::ANAHTAR, 30, METIN, &detay::kalem_metni<&liste::Kalem::anahtar>},
    {sutun::TIP, 10, METIN, &detay::kalem_metni<&liste::Kalem::tip>, &liste::Kalem::tip},
    {sutun::KOD, 22, METIN, &detay::kalem_metni<&liste::Kalem::kod>, &liste::Kalem::kod},
    {sutun::URETICI, 18, METIN, &detay::kalem_metni<&liste::Kalem::uretici>, &liste::Kalem::uretici},
    {sutun::SIPARIS_NO, 22, METIN, &detay::kalem_metni<&liste::Kalem::siparis_no>, &liste::Kalem::siparis_no},
    {sutun::TANIM, 36, METIN, &detay::kalem_metni<&liste::Kalem::tanim>, &liste::Kalem::tanim},
    {sutun::MALZEME, 14, METIN, &detay::kalem_metni<&liste::Kalem::malzeme>, &liste::Kalem::malzeme},
    {sutun::REVIZYON, 9, METIN, &detay::kalem_metni<&liste::Kalem::revizyon>, &liste::Kalem::revizyon},
    {sutun::BIRIM, 8, METIN, &detay::kalem_metni<&liste::Kalem::birim>, &liste::Kalem::birim},
    // The item's quantity in the whole list, not the row's priced quantity.
    {sutun::TOPLAM_MIKTAR, 13, SAYI, [](const maliyet::Satir& s) { return xlsx::Hucre(s.kalem->miktar); }},
    {sutun::TUR, 13, METIN, [](const maliyet::Satir& s) { return xlsx::Hucre(maliyet::tur_etiketi(s.tur)); }},
    {sutun::BIRIM_FIYAT, 13, PARA, &detay::satir_sayisi<&maliyet::Satir::birim_fiyat>},
    {sutun::PARA, 6, METIN, &detay::satir_metni<&maliyet::Satir::para>},
    {sutun::KUR, 10, KUR, &detay::satir_sayisi<&maliyet::Satir::kur>},
    {sutun::TUTAR_TL, 15, PARA, &detay::satir_sayisi<&maliyet::Satir::tutar_tl>},
    {sutun::FIYAT_KAYNAGI, 18, METIN, &detay::satir_metni<&maliyet::Satir::kaynak>},
    {sutun::TEDARIKCI, 20, METIN, &detay::satir_metni<&maliyet::Satir::tedarikci>},
    {sutun::DURUM, 22, METIN, [](const maliyet::Satir& s) { return xlsx::Hucre(s.durum_metni()); }},
    {sutun::KOD_DENETIMI, 24, METIN},
    {sutun::NOT, 30, METIN, &detay::satir_metni<&maliyet::Satir::not_>},
}};

// The columns the read-back takes into the cost file as the project's item settings.
inline const QStringList GERI_ALINAN = {sutun::BIRIM_FIYAT, sutun::PARA, sutun::TUR, sutun::NOT};
// The columns the read-back only compares with the parts list: an edit is reported, never taken.
inline const QStringList GERI_SALT = {sutun::TIP,        sutun::KOD,   sutun::URETICI,
                                      sutun::SIPARIS_NO, sutun::TANIM, sutun::MALZEME,
                                      sutun::REVIZYON,   sutun::BIRIM, sutun::TOPLAM_MIKTAR};

// The entry headed `baslik`, or null.
const ListeSutunu* liste_sutunu(const QString& baslik);

}  // namespace zm::excel
