#pragma once
// The window layer's fixed vocabulary: roles, colours, styles, file-dialog filters and the column
// tables of the pages and dialogs. Defined once, before the first window; never changed.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <type_traits>
#include <utility>

namespace zm::pencere {

using namespace Qt::StringLiterals;

// Roles and alignment.
inline constexpr int GOSTER = Qt::DisplayRole;
inline constexpr int HIZALA = Qt::TextAlignmentRole;
inline constexpr int ZEMIN = Qt::BackgroundRole;
inline constexpr Qt::Alignment SAG = Qt::AlignRight | Qt::AlignVCenter;

// Colours shared by every page: one value each, so the table model keeps one brush per colour.
inline const QColor KIRMIZI{u"#fbe3e1"_s};
inline const QColor GRI{u"#eef0f3"_s};
inline const QColor YESIL{u"#e3f4e1"_s};
inline const QColor SARI{u"#fff4d6"_s};
inline const QColor DAHIL_METIN{u"#777777"_s};

// Text styles.
inline const QString UYARI_STILI = u"color: #8a4b00;"_s;
inline const QString UYARI_STILI_SIKI = u"color:#8a4b00"_s;
inline const QString UYARI_BASI = u"<br><span style='color:#8a4b00'>"_s;
inline const QString UYARI_SONU = u"</span>"_s;
inline const QString HATA_STILI = u"color: #b3261e;"_s;
inline const QString HATA_BASI = u"<span style='color:#b3261e'>"_s;
inline const QString HATA_SONU = u"</span>"_s;
inline const QString BANT_STILI = u"background:#fff4ce; color:#4a3700; padding:6px; border-bottom:1px solid #d9b84a;"_s;
// The assembly tree's truncation note after `dugum_sayisi` nodes.
inline QString agac_kesildi_notu(int dugum_sayisi) {
    return u" · <span style='color:#8a4b00'>ağaç "_s + QString::number(dugum_sayisi) +
           u" düğümde kesildi (ortak kalemler çok yerde)</span>"_s;
}

// File-dialog filters.
inline const QString SUZ_LISTE = u"Parça listesi (ezl-1, CSV) (*.ezl.json *.json *.csv);;Bütün dosyalar (*)"_s;
inline const QString SUZ_MALIYET = u"ZEMBRA maliyet dosyası (*.zembra.json);;Bütün dosyalar (*)"_s;
inline const QString SUZ_KATALOG = u"ZEMBRA fiyat kataloğu (*.katalog.json);;Bütün dosyalar (*)"_s;
inline const QString SUZ_XLSX = u"Excel (*.xlsx)"_s;
inline const QString SUZ_ICE = u"Fiyat tablosu (*.xlsx *.csv);;Bütün dosyalar (*)"_s;
inline const QString SUZ_PROJE =
    u"Proje (maliyet dosyası ya da parça listesi) (*.zembra.json *.ezl.json *.json *.csv);;Bütün dosyalar (*)"_s;
inline const QString SUZ_SATINALMA = u"ZEMBRA satın alma listesi (*.satinalma.json);;Bütün dosyalar (*)"_s;
inline const QString SUZ_EZT = u"TERAVIN maliyet tahmini (*.ezt.json);;Bütün dosyalar (*)"_s;
inline const QString SUZ_PROFIL = u"LUMIKAR profili (*.json);;Bütün dosyalar (*)"_s;
inline const QString SUZ_LEVHA = u"LUMIKAR levha planı (*.levha.json);;Bütün dosyalar (*)"_s;

// A column of the fast table model: its header and whether it holds numbers.
struct Sutun {
    QString baslik;
    bool sayi = false;
};
using SutunTablosu = QList<Sutun>;

// The tables whose columns the code fills one by one name them in an enum of the table's order,
// closed by `sayisi`, the column count; a column's position in its table:
template <class Ad>
requires std::is_enum_v<Ad>
constexpr int sutun_no(Ad ad) { return static_cast<int>(ad); }

// The parts-list table, one row per cost row.
enum class ListeSutunu {
    tip,
    kod,
    uretici,
    siparis_no,
    tanim,
    malzeme,
    birim,
    miktar,
    tur,
    birim_fiyat,
    para,
    tutar_tl,
    fiyat_kaynagi,
    tedarikci,
    durum,
    kod_denetimi,
    sayisi
};
inline const SutunTablosu LISTE_SUTUNLARI{
    {u"Tip"_s, false},           {u"Kod"_s, false},        {u"Üretici"_s, false}, {u"Sipariş no"_s, false},
    {u"Tanım"_s, false},         {u"Malzeme"_s, false},    {u"Birim"_s, false},   {u"Miktar"_s, true},
    {u"Tür"_s, false},           {u"Birim fiyat"_s, true}, {u"Para"_s, false},    {u"Tutar (TL)"_s, true},
    {u"Fiyat kaynağı"_s, false}, {u"Tedarikçi"_s, false},  {u"Durum"_s, false},   {u"Kod denetimi"_s, false},
};

// The assembly tree's headers and the roles set on its "Kalem" cells.
enum class AgacSutunu { kalem, kod, tip, basi, toplam, birim, alt_toplam, fiyati_olmayan, durum, sayisi };
inline const QStringList AGAC_SUTUNLARI{
    u"Kalem"_s,
    u"Kod"_s,
    u"Tip"_s,
    u"Adet (üst başına)"_s,
    u"Toplam miktar"_s,
    u"Birim"_s,
    u"Alt toplam (TL)"_s,
    u"Fiyatı olmayan"_s,
    u"Durum"_s,
};
inline constexpr int ANAHTAR_ROLU = Qt::UserRole + 1;
inline constexpr int SATIR_ROLU = Qt::UserRole + 2;
inline constexpr int YOL_ROLU = Qt::UserRole + 3;

// The purchase-list table, one row per line to buy.
inline const SutunTablosu SATINALMA_SUTUNLARI{
    {u"Tedarikçi"_s, false},  {u"Kod"_s, false},           {u"Üretici"_s, false},      {u"Sipariş no"_s, false},
    {u"Tanım"_s, false},      {u"Birim"_s, false},         {u"Toplam miktar"_s, true}, {u"Sipariş miktarı"_s, true},
    {u"Boy / paket"_s, true}, {u"Tür"_s, false},           {u"Birim fiyat"_s, true},   {u"Para"_s, false},
    {u"Tutar (TL)"_s, true},  {u"Fiyat kaynağı"_s, false}, {u"Projeler"_s, false},     {u"Durum"_s, false},
};

// The supplier comparison's plain headers.
enum class KarsilastirmaSutunu { tedarikci, alis_fiyati, para, tl_karsiligi, tarih, tercih, maliyette, sayisi };
inline const QStringList KARSILASTIRMA_SUTUNLARI{
    u"Tedarikçi"_s, u"Alış fiyatı"_s, u"Para"_s, u"TL karşılığı"_s, u"Tarih"_s, u"Tercih"_s, u"Maliyette"_s,
};

// The revision-difference table and its row colours by state; "aynı" has none.
inline const SutunTablosu FARK_SUTUNLARI{
    {u"Durum"_s, false},           {u"Kod"_s, false},        {u"Üretici"_s, false},        {u"Sipariş no"_s, false},
    {u"Tanım"_s, false},           {u"Birim"_s, false},      {u"Eski miktar"_s, true},     {u"Yeni miktar"_s, true},
    {u"Miktar farkı"_s, true},     {u"Değişenler"_s, false}, {u"Eski tutar (TL)"_s, true}, {u"Yeni tutar (TL)"_s, true},
    {u"Tutar farkı (TL)"_s, true},
};
inline const QList<std::pair<QString, QColor>> FARK_RENK{
    {u"eklendi"_s, YESIL},
    {u"çıktı"_s, KIRMIZI},
    {u"değişti"_s, SARI},
};
inline std::optional<QColor> fark_rengi(const QString& durum) {
    for (const auto& [ad, renk] : FARK_RENK)
        if (ad == durum) return renk;
    return std::nullopt;
}

// The cost-estimate preview's plain headers and its row-role labels.
enum class TeravinSutunu { tur, satir, tanim, miktar, birim, birim_maliyet, tutar, sayisi };
inline const QStringList TERAVIN_SUTUNLARI{
    u"Tür"_s, u"Satır"_s, u"Tanım"_s, u"Miktar"_s, u"Birim"_s, u"Birim maliyet"_s, u"Tutar"_s,
};
inline const QList<std::pair<QString, QString>> ROL_ADI{
    {u"kalemler"_s, u"kalemler"_s},       {u"fire"_s, u"fire"_s},
    {u"iscilik"_s, u"işçilik"_s},         {u"ek"_s, u"ek satır"_s},
    {u"genel_gider"_s, u"genel gider"_s},
};
inline QString rol_adi(const QString& kod) {
    for (const auto& [k, ad] : ROL_ADI)
        if (k == kod) return ad;
    return kod;
}

}  // namespace zm::pencere
