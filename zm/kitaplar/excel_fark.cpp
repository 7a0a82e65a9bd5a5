/*
 * Writes the difference between two revisions of a parts list to a workbook with a summary sheet
 * and a detail sheet. The summary is first gathered as label and value lines, then written row by
 * row. The detail sheet is driven by FARK_SUTUNLARI, which supplies headings, widths, formats and
 * cell values alike. Its rows are produced by a small iterator while the writer runs, so the full
 * table of cells is never built up here.
 */
#include "zm/kitaplar/excel_fark.h"

#include "zm/kitaplar/excel_liste.h"
#include "zm/temel/paket.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace zm::excel {

using fark::FarkSatiri;
using xlsx::Hucre;

namespace {

// Each text member used as an argument yields its own plain function, which can stand in the
// column table beside the lambdas.
template <QString liste::Kalem::*alan>
Hucre kalem_metni(const FarkSatiri& r) {
    return r.kalem()->*alan;
}

// An item present in only one revision has no quantity on the other side. Its cell is then left
// without a value, since a 0 would read as a real quantity.
std::optional<Ondalik> miktar(const liste::Kalem* k) { return k ? std::optional<Ondalik>(k->miktar) : std::nullopt; }

}  // namespace

// The order here is the column order on the sheet. A new column needs only an entry and a larger
// array size, because fark_yaz takes everything else from this table.
const std::array<FarkSutunu, 14> FARK_SUTUNLARI = {{
    {u"Durum"_s, 10, METIN, [](const FarkSatiri& r) { return Hucre(r.durum); }},
    {u"Anahtar"_s, 30, METIN, [](const FarkSatiri& r) { return Hucre(r.anahtar); }},
    {u"Kod"_s, 22, METIN, &kalem_metni<&liste::Kalem::kod>},
    {u"Üretici"_s, 18, METIN, &kalem_metni<&liste::Kalem::uretici>},
    {u"Sipariş no"_s, 22, METIN, &kalem_metni<&liste::Kalem::siparis_no>},
    {u"Tanım"_s, 36, METIN, &kalem_metni<&liste::Kalem::tanim>},
    {u"Birim"_s, 8, METIN, &kalem_metni<&liste::Kalem::birim>},
    {u"Eski miktar"_s, 12, SAYI, [](const FarkSatiri& r) { return Hucre(miktar(r.eski)); }},
    {u"Yeni miktar"_s, 12, SAYI, [](const FarkSatiri& r) { return Hucre(miktar(r.yeni)); }},
    {u"Miktar farkı"_s, 12, SAYI, [](const FarkSatiri& r) { return Hucre(r.miktar_farki()); }},
    {u"Değişenler"_s, 50, METIN, [](const FarkSatiri& r) { return Hucre(r.degisen_metni()); }},
    {u"Eski tutar (TL)"_s, 15, PARA, [](const FarkSatiri& r) { return Hucre(r.eski_tutar); }},
    {u"Yeni tutar (TL)"_s, 15, PARA, [](const FarkSatiri& r) { return Hucre(r.yeni_tutar); }},
    {u"Tutar farkı (TL)"_s, 15, PARA, [](const FarkSatiri& r) { return Hucre(r.tutar_farki()); }},
}};

QString fark_yaz(const QString& yol, const fark::Fark& fark, bool ayni_da) {
    Kitap wb;
    Sayfa& ozet = wb.sayfa_ekle(u"Özet"_s);
    const auto sayac = fark.sayac();
    const auto liste_adi = [](const liste::ParcaListesi& l) { return l.ad() + u" ("_s + l.bicim + u')'; };

    std::vector<OzetSatiri> satirlar = {
        {u"VELORA ZEMBRA — revizyon farkı"_s, {}, METIN},
        {u"Eski"_s, liste_adi(*fark.eski_liste), METIN},
        {u"Yeni"_s, liste_adi(*fark.yeni_liste), METIN},
        {u"Hazırlandı"_s, QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm"_s) + u" · "_s + AD + u' ' + SURUM,
         METIN},
        {{}, {}, METIN},
    };
    // One line for each status, in the order of DURUMLAR, with the first letter in upper case and
    // the rest in lower case.
    for (const QString& durum : fark::DURUMLAR)
        satirlar.push_back({durum.left(1).toUpper() + durum.mid(1).toLower(), sayac.at(durum), SAYI});
    satirlar.insert(satirlar.end(), {
                                        {{}, {}, METIN},
                                        {u"Eski maliyet (TL)"_s, fark.eski_sonuc.maliyet, PARA},
                                        {u"Yeni maliyet (TL)"_s, fark.yeni_sonuc.maliyet, PARA},
                                        {u"Maliyet farkı (TL)"_s, fark.maliyet_farki(), PARA},
                                        {u"Önerilen fiyat farkı (TL)"_s, fark.onerilen_farki(), PARA},
                                        {u"İki liste aynı katalog ve maliyet ayarıyla hesaplandı."_s, {}, METIN},
                                    });
    for (const QString& u : fark.uyarilar) satirlar.push_back({u, {}, METIN});

    const Stil kalin{.sayi_bicimi = {}, .kalin = true, .dolgu = {}};
    int no = 0;
    for (const OzetSatiri& s : satirlar) {
        // Advances for blank entries too, which is how the empty lines between the blocks arise.
        ++no;
        if (!s.etiket.isEmpty()) {
            // The bold lines are found by how their label begins, so rewording the title or the
            // cost difference label also means changing this test.
            const bool vurgu = s.etiket.startsWith(u"VELORA"_s) || s.etiket.startsWith(u"Maliyet farkı"_s);
            ozet.yaz(no, 1, s.etiket, vurgu ? kalin : Stil{});
        }
        ozet.yaz(no, 2, hucre_degeri(s.deger), Stil{.sayi_bicimi = s.bicim, .kalin = false, .dolgu = {}});
    }
    ozet.sutun_genisligi(1, 50);
    ozet.sutun_genisligi(2, 40);

    Sayfa& ws = wb.sayfa_ekle(u"Revizyon Farkı"_s);
    QStringList basliklar, bicimler;
    std::vector<double> genislikler;
    for (const FarkSutunu& s : FARK_SUTUNLARI) {
        // The three lists are filled in one pass, so position n means the same column in each, as
        // it does in the cells built below.
        basliklar << s.baslik;
        genislikler.push_back(s.genislik);
        bicimler << s.bicim;
    }
    baslik_yaz(ws, basliklar, genislikler);
    // Rows are made one at a time as the writer asks for them.
    struct Satirlar {
        const fark::Fark& fark;
        bool ayni_da;
        struct Yineleyici {
            std::vector<FarkSatiri>::const_iterator it, son;
            bool ayni_da;
            // Moves on to the next row to be written, or to the end. It has to run after every
            // step and once at the start, so that the iterator never rests on an unchanged row
            // while ayni_da is false. With the statuses same, changed, same, begin lands on the
            // second row and the next step reaches the end.
            void atla() {
                while (it != son && !ayni_da && it->durum == fark::AYNI) ++it;
            }
            // Builds the cells afresh at each call and keeps none, so only the row being read
            // takes up memory.
            std::vector<Hucre> operator*() const {
                std::vector<Hucre> r;
                r.reserve(FARK_SUTUNLARI.size());
                for (const FarkSutunu& s : FARK_SUTUNLARI) r.push_back(hucre_degeri(s.deger(*it)));
                return r;
            }
            Yineleyici& operator++() {
                ++it;
                atla();
                return *this;
            }
            // Comparing positions is enough, because atla stops exactly at son, where end()
            // stands.
            bool operator!=(const Yineleyici& o) const { return it != o.it; }
        };
        Yineleyici begin() const {
            // The first row may itself be unchanged, so it is skipped here before the writer sees
            // it.
            Yineleyici y{fark.satirlar.begin(), fark.satirlar.end(), ayni_da};
            y.atla();
            return y;
        }
        Yineleyici end() const { return {fark.satirlar.end(), fark.satirlar.end(), ayni_da}; }
    };
    satirlari_yaz(ws, Satirlar{fark, ayni_da}, bicimler);
    // Set after the rows are written, because only then does son_satir give the last row the
    // filter must cover.
    ws.otomatik_suzgec(1, 1, ws.son_satir(), static_cast<int>(FARK_SUTUNLARI.size()));

    kaydet(wb, yol);
    return yol;
}

}  // namespace zm::excel
