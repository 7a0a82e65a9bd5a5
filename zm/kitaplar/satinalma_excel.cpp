/*
 * Turns a purchase result into a workbook whose sheets are made in a fixed order: summary, one per
 * supplier group, parts without raw material, comparison. A single Yazim carries the book and the
 * used sheet names through all of these steps, so names given earlier are known to later sheets.
 * Column tables hold heading, width and format, and for purchase lines also the function that
 * fetches the cell, so one routine serves every sheet of purchase lines. The groups point into the
 * caller's result, which must stay alive and unchanged until the save is done.
 */
#include "zm/kitaplar/satinalma_excel.h"

#include "zm/maliyet/maliyet.h"
#include "zm/temel/paket.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace zm::excel {

using satinalma::AlimSatiri;
using xlsx::Hucre;

namespace {

// The member pointer is a template argument, so each field gets a plain function of its own whose
// address fits AlimSutunu::deger; a lambda with a capture could not be stored there.
template <QString AlimSatiri::*alan>
Hucre metin(const AlimSatiri& a) {
    return a.*alan;
}
// The same for optional numbers: the optional itself is handed to Hucre, so a missing value is not
// turned into zero here.
template <std::optional<Ondalik> AlimSatiri::*alan>
Hucre sayi(const AlimSatiri& a) {
    return a.*alan;
}

// The header row of a table sheet from its column table; returns the columns' number formats.
template <typename Sutunlar>
QStringList basliklari_yaz(Sayfa& ws, const Sutunlar& sutunlar) {
    QStringList basliklar, bicimler;
    std::vector<double> genislikler;
    // Entries need just baslik, genislik and bicim, so both ALIM_SUTUNLARI and the local table in
    // karsilastirma fit.
    for (const auto& s : sutunlar) {
        basliklar << s.baslik;
        genislikler.push_back(s.genislik);
        bicimler << s.bicim;
    }
    baslik_yaz(ws, basliklar, genislikler);
    return bicimler;
}

// One workbook being written, with its one set of used sheet names.
struct Yazim {
    Kitap wb;
    // Starts with the summary's folded name because ozet adds its sheet without asking sayfa_adi;
    // a supplier called "Özet" then finds that name already taken.
    QSet<QString> kullanilan{sayfa_adi_katla(u"Özet"_s)};

    // A sheet of purchase lines.
    void tablo(const QString& ad, const std::vector<const AlimSatiri*>& satirlar) {
        Sayfa& ws = wb.sayfa_ekle(sayfa_adi(ad, kullanilan));
        const QStringList bicimler = basliklari_yaz(ws, ALIM_SUTUNLARI);
        std::vector<std::vector<Hucre>> satirlar_;
        satirlar_.reserve(satirlar.size());
        for (const AlimSatiri* a : satirlar) {
            std::vector<Hucre> r;
            r.reserve(ALIM_SUTUNLARI.size());
            // Cells are pushed in table order, since satirlari_yaz receives the formats as a list
            // matched by column position.
            for (const AlimSutunu& s : ALIM_SUTUNLARI) r.push_back(hucre_degeri(s.deger(*a)));
            satirlar_.push_back(std::move(r));
        }
        satirlari_yaz(ws, satirlar_, bicimler);
        ws.otomatik_suzgec(1, 1, ws.son_satir(), static_cast<int>(ALIM_SUTUNLARI.size()));
    }

    void ozet(const satinalma::AlimSonucu& sonuc, const satinalma::Gruplar& gruplar, const QString& katalog_adi);
    void karsilastirma(const Karsilastirma& k);
};

// An error hides the notes; without an error the notes are joined, and a project with neither
// reads "açıldı".
QString proje_durumu(const satinalma::ProjeDurumu& d) {
    if (!d.hata.isEmpty()) return d.hata;
    const QString notlar = d.notlar.join(u"; "_s);
    return notlar.isEmpty() ? u"açıldı"_s : notlar;
}

void Yazim::ozet(const satinalma::AlimSonucu& sonuc, const satinalma::Gruplar& gruplar, const QString& katalog_adi) {
    Sayfa& ws = wb.sayfa_ekle(u"Özet"_s);
    const Stil kalin{.sayi_bicimi = {}, .kalin = true, .dolgu = {}};
    const Stil para{.sayi_bicimi = PARA, .kalin = false, .dolgu = {}};
    int no = 0;
    // Moves to the next row and then fills it from column 1, so after a call `no` is the row just
    // written and more cells can be added to it. The bare ++no steps leave blank rows. With two
    // projects the project heading is row 5, the projects are rows 6 and 7, and the supplier
    // heading is row 9.
    const auto satir = [&](std::initializer_list<Hucre> hucreler, const Stil& stil = {}) {
        ++no;
        int sutun = 0;
        for (const Hucre& h : hucreler) ws.yaz(no, ++sutun, h, stil);
    };

    satir({u"VELORA ZEMBRA — birleşik satın alma listesi"_s});
    satir({u"Hazırlandı"_s, QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm"_s) + u" · "_s + AD + u' ' + SURUM});
    satir({u"Fiyat kataloğu"_s, hucre_degeri(katalog_adi)});
    ++no;
    satir({u"Proje"_s, u"Adet"_s, u"Kalem"_s, u"Durum"_s}, kalin);
    for (const satinalma::ProjeDurumu& d : sonuc.projeler)
        satir({d.ad, d.proje.adet.double_degeri(), static_cast<long long>(d.kalem), proje_durumu(d)});
    ++no;
    satir({u"Tedarikçi"_s, u"Kalem"_s, u"Tutar (TL)"_s, u"Fiyatı olmayan"_s}, kalin);
    for (const auto& [ad, satirlar] : gruplar) {
        Ondalik toplam;
        long long fiyatsiz = 0;
        for (const AlimSatiri* a : satirlar) {
            // A line without a TL amount adds nothing to the sum, while the count below looks at
            // the unit price. Lines of 100, 250 and one with neither give 350 and a count of 1; a
            // line with a price but no TL amount shows up in neither figure.
            if (a->tutar_tl) toplam += *a->tutar_tl;
            fiyatsiz += a->birim_fiyat ? 0 : 1;
        }
        satir({ad, static_cast<long long>(satirlar.size())});
        // Written apart from the row above because satir gives one style to all of its cells and
        // the amount needs the money format.
        ws.yaz(no, 3, toplam, para);
        ws.yaz(no, 4, fiyatsiz);
    }
    satir({u"TOPLAM"_s, static_cast<long long>(sonuc.satirlar.size())}, kalin);
    // The grand totals come from the result itself, not from adding up the supplier rows above.
    ws.yaz(no, 3, sonuc.toplam_tl(), Stil{.sayi_bicimi = PARA, .kalin = true, .dolgu = {}});
    ws.yaz(no, 4, static_cast<long long>(sonuc.fiyatsiz()), kalin);
    if (!sonuc.hammaddesiz.empty())
        satir({u"Hammaddesi yazılmamış üretim parçası: "_s + QString::number(sonuc.hammaddesiz.size()) +
               u" (ayrı sayfada; alınacaklara girmedi)"_s});
    if (sonuc.disarida != 0) satir({u"Süzgeç dışında kalan kalem: "_s + QString::number(sonuc.disarida)});
    for (const QString& u : sonuc.uyarilar) satir({u});

    ws.stil_ver(1, 1, Stil{.sayi_bicimi = METIN, .kalin = true, .dolgu = {}});
    ws.sutun_genisligi(1, 44);
    ws.sutun_genisligi(2, 12);
    ws.sutun_genisligi(3, 16);
    ws.sutun_genisligi(4, 16);
}

// One row per candidate: a line with three candidates takes three rows that repeat its own
// columns, and a line without candidates does not appear.
void Yazim::karsilastirma(const Karsilastirma& k) {
    struct Sutun {
        QString baslik;
        double genislik;
        QString bicim;
    };
    // Unlike ALIM_SUTUNLARI this table has no value functions, so the cell list in the loop below
    // must be kept in the same order by hand.
    static const std::array<Sutun, 11> SUTUNLAR = {{
        {u"Kod"_s, 22, METIN},
        {u"Üretici"_s, 18, METIN},
        {u"Sipariş no"_s, 22, METIN},
        {u"Tanım"_s, 32, METIN},
        {u"Tedarikçi"_s, 22, METIN},
        {u"Alış fiyatı"_s, 13, PARA},
        {u"Para"_s, 6, METIN},
        {u"TL karşılığı"_s, 14, PARA},
        {u"Tarih"_s, 11, METIN},
        {u"Tercih"_s, 8, METIN},
        {u"Seçilen"_s, 8, METIN},
    }};
    Sayfa& ws = wb.sayfa_ekle(sayfa_adi(u"Karşılaştırma"_s, kullanilan));
    const QStringList bicimler = basliklari_yaz(ws, SUTUNLAR);
    std::vector<std::vector<Hucre>> satirlar;
    // The ◀ mark compares supplier names, not records, so two candidates from the line's chosen
    // supplier are both marked.
    for (const auto& [a, adaylar] : k)
        for (const auto& [kayit, tl] : adaylar)
            satirlar.push_back({hucre_degeri(a->kod), hucre_degeri(a->uretici), hucre_degeri(a->siparis_no),
                                hucre_degeri(a->tanim), hucre_degeri(kayit->tedarikci),
                                hucre_degeri(kayit->birim_fiyat), hucre_degeri(kayit->para), hucre_degeri(tl),
                                hucre_degeri(kayit->tarih), hucre_degeri(kayit->tercih ? u"evet"_s : QString()),
                                hucre_degeri(kayit->tedarikci == a->tedarikci ? u"◀"_s : QString())});
    satirlari_yaz(ws, satirlar, bicimler);
    ws.otomatik_suzgec(1, 1, ws.son_satir(), static_cast<int>(SUTUNLAR.size()));
}

}  // namespace

// The order here is the order on the sheet. Computed columns use lambdas without captures, which
// convert to the function pointer deger needs.
const std::array<AlimSutunu, 15> ALIM_SUTUNLARI = {{
    {u"Kod"_s, 22, METIN, &metin<&AlimSatiri::kod>},
    {u"Üretici"_s, 18, METIN, &metin<&AlimSatiri::uretici>},
    {u"Sipariş no"_s, 22, METIN, &metin<&AlimSatiri::siparis_no>},
    {u"Tanım"_s, 36, METIN, &metin<&AlimSatiri::tanim>},
    {u"Birim"_s, 8, METIN, &metin<&AlimSatiri::birim>},
    {u"Toplam miktar"_s, 13, SAYI, [](const AlimSatiri& a) { return Hucre(a.miktar); }},
    {u"Sipariş miktarı"_s, 13, SAYI, [](const AlimSatiri& a) { return Hucre(a.paketli_siparis()); }},
    {u"Boy / paket"_s, 11, SAYI, &sayi<&AlimSatiri::paket>},
    {u"Tür"_s, 13, METIN, [](const AlimSatiri& a) { return Hucre(maliyet::tur_etiketi(a.tur)); }},
    {u"Birim fiyat"_s, 13, PARA, &sayi<&AlimSatiri::birim_fiyat>},
    {u"Para"_s, 6, METIN, &metin<&AlimSatiri::para>},
    {u"Tutar (TL)"_s, 15, PARA, &sayi<&AlimSatiri::tutar_tl>},
    {u"Fiyat kaynağı"_s, 18, METIN, &metin<&AlimSatiri::kaynak>},
    {u"Projeler"_s, 40, METIN, [](const AlimSatiri& a) { return Hucre(a.proje_metni()); }},
    {u"Durum"_s, 22, METIN, [](const AlimSatiri& a) { return Hucre(a.durum_metni()); }},
}};

QString satinalma_yaz(const QString& yol, const satinalma::AlimSonucu& sonuc, const Karsilastirma& karsilastirma,
                      const QString& katalog_adi) {
    Yazim y;
    const satinalma::Gruplar gruplar = sonuc.gruplar();
    // Must come first: sheets are added in call order, and the summary belongs at the front.
    y.ozet(sonuc, gruplar, katalog_adi);
    for (const auto& [ad, satirlar] : gruplar) y.tablo(ad, satirlar);
    if (!sonuc.hammaddesiz.empty()) {
        std::vector<const AlimSatiri*> satirlar;
        // The loop variable is a reference, so these addresses point at the elements of
        // sonuc.hammaddesiz and stay valid during tablo.
        for (const AlimSatiri& a : sonuc.hammaddesiz) satirlar.push_back(&a);
        y.tablo(u"Hammaddesiz üretim"_s, satirlar);
    }
    if (!karsilastirma.empty()) y.karsilastirma(karsilastirma);
    kaydet(y.wb, yol);
    return yol;
}

}  // namespace zm::excel
