// The row layer of the price-table import: headers, cells and one row to one record.

#include "zm/katalog/katalog_ice.h"
#include "zm/katalog/katalog_ic.h"

#include "zm/temel/hata.h"
#include "zm/katalog/katalog_duzen.h"
#include "zm/temel/metin.h"
#include "zm/temel/pymetin.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace zm::katalog {

namespace {

// Folds each word with the function evet_mi applies to a cell's text, so folded text is compared
// with folded text and letter case makes no difference.
QSet<QString> katlanmis(std::initializer_list<QString> sozcukler) {
    QSet<QString> s;
    for (const QString& k : sozcukler) s.insert(metin::katla(k));
    return s;
}

// Finds the row's cell for a field through the column mapping. Null means the field has no column,
// its column is negative, or the row ends before it; a row of 4 cells with the field mapped to
// column 6 gives null. Callers take null as "no value given", not as an error.
const Hucre* hucre(SatirGorunumu r, const Eslesme& eslesme, const QString& alan_adi) {
    auto it = eslesme.find(alan_adi);
    if (it == eslesme.end() || it->second < 0 || it->second >= r.size()) return nullptr;
    return &r[it->second];
}

QString metin_ya_da_bos(const Hucre* h) { return h ? hucre_metni(*h) : QString(); }

// None for an empty cell; a text cell is read in file mode, so "12.500" is refused as ambiguous.
std::optional<Ondalik> hucre_sayisi(const Hucre& v) {
    using T = Hucre::Tur;
    switch (v.tur()) {
    case T::bos: return std::nullopt;
    case T::metin: return sayi::coz(*v.metin(), sayi::Kip::dosya);
    case T::tamsayi: return sayi::coz(*v.tamsayi());
    case T::kesirli: return sayi::coz(*v.kesirli());
    case T::ondalik: return sayi::coz(*v.ondalik());
    case T::dogruluk: return sayi::coz(*v.dogruluk());
    // Dates and times have no numeric form here, so their text goes to the number reader, which
    // decides what becomes of it.
    default: return sayi::coz(hucre_metni(v));
    }
}

}  // namespace

const tsl::ordered_map<QString, QString> ICE_BASLIKLAR = [] {
    const std::pair<const char16_t*, const char16_t*> tablo[] = {
        {u"kod", u"kod"},
        {u"kod", u"parça kodu"},
        {u"kod", u"stok kodu"},
        {u"kod", u"referans kodu"},
        {u"kod", u"malzeme kodu"},
        {u"kod", u"kod / sipariş kodu"},
        {u"uretici", u"üretici"},
        {u"uretici", u"marka"},
        {u"uretici", u"üretici firma"},
        {u"siparis_no", u"sipariş no"},
        {u"siparis_no", u"sipariş kodu"},
        {u"siparis_no", u"sipariş numarası"},
        {u"siparis_no", u"üretici kodu"},
        {u"siparis_no", u"ürün kodu"},
        {u"tanim", u"tanım"},
        {u"tanim", u"ad"},
        {u"tanim", u"açıklama"},
        {u"tanim", u"malzeme adı"},
        {u"tanim", u"ürün adı"},
        {u"birim", u"birim"},
        {u"paket", u"boy / paket"},
        {u"paket", u"paket miktarı"},
        {u"paket", u"ambalaj miktarı"},
        {u"birim_fiyat", u"alış fiyatı"},
        {u"birim_fiyat", u"birim fiyat"},
        {u"birim_fiyat", u"birim fiyatı"},
        {u"birim_fiyat", u"fiyat"},
        {u"birim_fiyat", u"maliyet"},
        {u"birim_fiyat", u"birim maliyet"},
        {u"birim_fiyat", u"net fiyat"},
        {u"birim_fiyat", u"alış"},
        {u"para", u"para"},
        {u"para", u"para birimi"},
        {u"para", u"döviz"},
        {u"para", u"döviz cinsi"},
        {u"liste_fiyati", u"liste fiyatı"},
        {u"liste_fiyati", u"liste"},
        {u"iskonto_yuzde", u"iskonto"},
        {u"iskonto_yuzde", u"iskonto %"},
        {u"iskonto_yuzde", u"iskonto (%)"},
        {u"iskonto_yuzde", u"indirim"},
        {u"iskonto_yuzde", u"indirim %"},
        {u"tedarikci", u"tedarikçi"},
        {u"tedarikci", u"satıcı"},
        {u"tarih", u"tarih"},
        {u"tarih", u"fiyat tarihi"},
        {u"tarih", u"geçerlilik"},
        {u"not_", u"not"},
        {u"tercih", u"tercih"},
        {u"tercih", u"tercih edilen"},
        {u"tercih", u"tercihli"},
    };
    // Keys are folded as baslik_eslesmesi folds a header cell; a key stored unfolded might never
    // be found. Spellings that fold to the same text share one entry, and the later table line
    // sets its field.
    tsl::ordered_map<QString, QString> m;
    for (const auto& [alan_adi, baslik] : tablo)
        m[metin::katla(QString::fromUtf16(baslik))] = QString::fromUtf16(alan_adi);
    return m;
}();

const QSet<QString> EVET =
    katlanmis({u"evet"_s, u"e"_s, u"x"_s, u"1"_s, u"var"_s, u"doğru"_s, u"true"_s, u"yes"_s, u"✓"_s, u"✔"_s});
const QSet<QString> HAYIR =
    katlanmis({QString(), u"hayır"_s, u"h"_s, u"0"_s, u"yok"_s, u"yanlış"_s, u"false"_s, u"no"_s, u"-"_s});

// The first column visited keeps a field: with "Fiyat" in column 3 and "Net fiyat" in column 5,
// both birim_fiyat, 3 stays and 5 is ignored. Headers that are not recognised leave no trace.
Eslesme baslik_eslesmesi(SatirGorunumu baslik_satiri) {
    Eslesme e;
    baslik_satiri.dolu([&](qsizetype i, const Hucre& h) {
        auto it = ICE_BASLIKLAR.find(metin::katla(hucre_metni(h)));
        if (it != ICE_BASLIKLAR.end() && !e.contains(it->second)) e[it->second] = i;
    });
    return e;
}

qsizetype baslik_satiri_bul(const Satirlar& satirlar, qsizetype sinir) {
    qsizetype en_iyi = 0;
    // Starting at 1 with a strict ">" means a title row with a single recognised word cannot pass
    // for the header. Counts of 1, 4, 4 choose position 1.
    qsizetype en_cok = 1;
    for (qsizetype i = 0; i < std::min(sinir, qsizetype(satirlar.size())); ++i) {
        const qsizetype n = baslik_eslesmesi(satirlar[i]).size();
        if (n > en_cok) {
            en_iyi = i;
            en_cok = n;
        }
    }
    return en_iyi;
}

QString hucre_metni(const Hucre& v) {
    using T = Hucre::Tur;
    switch (v.tur()) {
    case T::bos: return {};
    case T::dogruluk: return *v.dogruluk() ? u"1"_s : u"0"_s;
    case T::tarih: return v.tarih()->toString(u"yyyy-MM-dd"_s);
    case T::tarih_saat: return v.tarih_saat()->date().toString(u"yyyy-MM-dd"_s);
    case T::saat: return v.saat()->toString(u"HH:mm:ss"_s);
    case T::metin: return v.metin()->trimmed();
    case T::tamsayi: return QString::number(*v.tamsayi());
    case T::ondalik: return QString::fromStdString(v.ondalik()->bilimsel_metin());
    case T::kesirli: {
        const double d = *v.kesirli();
        // Spreadsheets store typed numbers as floats, so an order number 4711 arrives as 4711.0;
        // it must read "4711" to match the same number kept as text.
        return pymetin::tam_kesirli(d).value_or(pymetin::kesirli(d));
    }
    }
    return {};
}

namespace ic {

QString tarih(const Hucre& v) {
    if (auto t = v.tarih()) return t->toString(u"yyyy-MM-dd"_s);
    if (auto t = v.tarih_saat()) return t->date().toString(u"yyyy-MM-dd"_s);
    return tarih_coz(hucre_metni(v));
}

}  // namespace ic

// A truth cell answers directly; other cells are folded and looked up in the two word sets. A word
// in neither set raises an error, so a typing mistake is not quietly read as a no. The message
// quotes the cell as written, not its folded form.
bool evet_mi(const Hucre& v) {
    if (auto b = v.dogruluk()) return *b;
    const QString metin_ = hucre_metni(v);
    const QString k = metin::katla(metin_);
    if (EVET.contains(k)) return true;
    if (HAYIR.contains(k)) return false;
    throw DegerHatasi(u"tercih \""_s + metin_ + u"\" anlaşılmadı (evet / hayır)"_s);
}

// Stops at the first rule the row breaks, so a refused row gets one reason: with both price and
// code missing, the missing price is reported. The order matters for the price, which can be
// derived only after the number fields are read.
Kayit satir_kaydi(SatirGorunumu r, const Eslesme& eslesme, const QString& varsayilan_para) {
    Kayit k;
    // Currency and date are left out because they have their own readers further down.
    for (const Alan& a : ALANLAR)
        if (a.metin && a.ad != u"para"_s && a.ad != u"tarih"_s) k.*a.metin = metin_ya_da_bos(hucre(r, eslesme, a.ad));

    for (const Alan& a : ALANLAR) {
        if (!a.sayi) continue;
        const Hucre* h = hucre(r, eslesme, a.ad);
        if (!h) continue;
        std::optional<Ondalik> v;
        // The number reader does not know which column it reads, so the field's label is put
        // before its message. sayi_denetle stays outside the try because its messages already
        // carry the label.
        try {
            v = hucre_sayisi(*h);
        } catch (const SayiHatasi& e) {
            throw DegerHatasi(a.etiket + u": "_s + e.mesaj());
        }
        k.*a.sayi = sayi_denetle(a.ad, v);
    }

    // A purchase price in the row wins over the list price, even when it is zero. Otherwise a list
    // price of 200 with a discount of 15 gives 200 * (100 - 15) / 100 = 170.
    if (!k.birim_fiyat && k.liste_fiyati) {
        if (!k.iskonto_yuzde)
            k.birim_fiyat = k.liste_fiyati;
        else
            // A discount above 100 % would make the price negative: the number rule refuses it.
            k.birim_fiyat = sayi_denetle(
                u"birim_fiyat"_s, sayi::kurus(*k.liste_fiyati * (Ondalik(100) - *k.iskonto_yuzde) / Ondalik(100)));
    }
    if (!k.birim_fiyat) throw DegerHatasi(u"alış fiyatı yok"_s);

    // A missing column, a short row and an empty cell all give empty text here, which para_coz
    // turns into varsayilan_para.
    k.para = para_coz(metin_ya_da_bos(hucre(r, eslesme, u"para"_s)), varsayilan_para);
    if (const Hucre* h = hucre(r, eslesme, u"tarih"_s)) k.tarih = ic::tarih(*h);
    // Without this column the record keeps its default preference; with it, a row too short to
    // reach the column counts as a no.
    if (eslesme.contains(u"tercih"_s)) {
        const Hucre* h = hucre(r, eslesme, u"tercih"_s);
        k.tercih = h && evet_mi(*h);
    }
    // onizle matches rows to records by this identity, so a row without one could be neither
    // matched nor told apart from others.
    if (k.kimlik().isEmpty()) throw DegerHatasi(u"kod ya da sipariş no yok"_s);
    return k;
}

}  // namespace zm::katalog
