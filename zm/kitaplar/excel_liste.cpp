// The priced parts-list workbook: the parts-list sheet the read-back takes back, and the summary.

#include "zm/kitaplar/excel_liste.h"
#include "zm/temel/hata.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace zm::excel {

namespace {

constexpr int SUTUN_SAYISI = static_cast<int>(LISTE_SUTUNLARI.size());

// Headings, formats and cells all follow the order of LISTE_SUTUNLARI, so a column is added or
// moved in that table alone.
void parca_listesi_yaz(Kitap& wb, const maliyet::Sonuc& sonuc, const KodDenetimi& kod_denetimi, const Ilerleme& ilerleme) {
    Sayfa& ws = wb.sayfa_ekle(u"Parça Listesi"_s);
    QStringList basliklar;
    QStringList bicimler;
    std::vector<double> genislikler;
    for (const ListeSutunu& c : LISTE_SUTUNLARI) {
        basliklar << c.baslik;
        genislikler.push_back(c.genislik);
        bicimler << c.bicim;
    }
    baslik_yaz(ws, basliklar, genislikler);
    // Rows are made one at a time as the writer takes them.
    const Donusum satirlar(sonuc.satirlar, [&](const maliyet::Satir& s) {
        std::array<xlsx::Hucre, LISTE_SUTUNLARI.size()> satir;
        for (size_t j = 0; j < satir.size(); ++j) {
            const ListeSutunu& c = LISTE_SUTUNLARI[j];
            // A column without a deger function is the code-check column: its text is looked up by
            // item key, and an item without an entry gets an empty string.
            satir[j] = hucre_degeri(c.deger ? c.deger(s) : xlsx::Hucre(kod_denetimi.value(s.kalem->anahtar)));
        }
        return satir;
    });
    satirlari_yaz(ws, satirlar, bicimler, ilerleme, static_cast<qsizetype>(sonuc.satirlar.size()));
    // Column numbers start at 1, so this hides the first entry of LISTE_SUTUNLARI; its cells are
    // still written to the file.
    ws.sutun_gizle(1);
    ws.otomatik_suzgec(1, 1, ws.son_satir(), SUTUN_SAYISI);
}

void maliyet_yaz(Kitap& wb, const std::vector<OzetSatiri>& ozet) {
    Sayfa& ws = wb.sayfa_ekle(u"Maliyet"_s);
    int r = 0;
    for (const OzetSatiri& o : ozet) {
        // Bold depends on the label's text, so a line stays bold only while maliyet_ozeti builds
        // it from one of these three constants.
        const bool kalin = o.etiket == OZET_BASLIGI || o.etiket == OZET_MALIYET || o.etiket == OZET_ONERILEN;
        ++r;
        ws.yaz(r, 1, hucre_degeri(o.etiket), Stil{.sayi_bicimi = METIN, .kalin = kalin, .dolgu = {}});
        ws.yaz(r, 2, hucre_degeri(o.deger), Stil{.sayi_bicimi = o.bicim, .kalin = kalin, .dolgu = {}});
    }
    ws.sutun_genisligi(1, 58);
    ws.sutun_genisligi(2, 20);
}

}  // namespace

QString cikis_yaz(const QString& yol, std::shared_ptr<const liste::ParcaListesi> liste,
                  std::shared_ptr<const maliyet::Sonuc> sonuc, std::shared_ptr<const maliyet::MaliyetDosyasi> dosya,
                  const QString& katalog_adi, const Ilerleme& ilerleme, std::shared_ptr<const KodDenetimi> kod_denetimi) {
    // Both are dereferenced below. A null liste is accepted, because maliyet_ozeti then leaves the
    // list's name empty.
    if (!sonuc || !dosya) throw DegerHatasi(u"Excel'e çıkarılacak maliyet hesabı yok."_s);
    // An empty map stands in when no check was given, so that parca_listesi_yaz can take a
    // reference in either case; the code-check cells are then empty.
    static const KodDenetimi denetimsiz;
    Kitap wb;
    parca_listesi_yaz(wb, *sonuc, kod_denetimi ? *kod_denetimi : denetimsiz, ilerleme);
    maliyet_yaz(wb, maliyet_ozeti(liste.get(), *sonuc, *dosya, katalog_adi, QDateTime::currentDateTime()));
    if (ilerleme) ilerleme(0.9);
    kaydet(wb, yol);
    if (ilerleme) ilerleme(1.0);
    return yol;
}

}  // namespace zm::excel
