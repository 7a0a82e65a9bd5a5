/*
 * Builds the reference the steps are judged by, with its own arithmetic and number texts.
 * ornek_oku joins the generated list with the record copies under one key per item, and
 * yazilan_girdiler gives the rates and percentages typed into the window. bekleneni_hesapla
 * combines both with the quantities: gecerli_fiyat picks each price, yazilan_kur its rate, and
 * kurusa rounds every amount before it is summed.
 */
#include "kurulum/ornek_bilgi.h"

#include "zm/dosya/dosya.h"
#include "zm/maliyet/ornek.h"

#include <QSet>
#include <algorithm>
#include <charconv>
#include <iterator>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// A missing field reads as an empty text, while a field of another type, null included, makes the
// JSON library throw.
QString metin(const Ek& nesne, const char* anahtar) { return QString::fromStdString(nesne.value(anahtar, "")); }

// The cost type of a sample item by its kind: the generator makes only these.
QString tur(const QString& tip) { return tip == u"uretim"_s ? u"malzeme"_s : u"satin_alinan"_s; }

}  // namespace

QString ornek_anahtari(const QString& kod, const QString& uretici, const QString& siparis_no) {
    // With an empty code, maker "A" and order number "7" give "A|7". Records and list items must
    // form the key alike, or the join in ornek_oku fails.
    return kod.isEmpty() ? uretici + u'|' + siparis_no : kod;
}

std::vector<katalog::Kayit> kayit_kopyalari(const katalog::Katalog& katalog) {
    std::vector<katalog::Kayit> kopyalar;
    kopyalar.reserve(katalog.kayitlar().size());
    for (const katalog::KayitP& k : katalog.kayitlar()) kopyalar.push_back(*k);
    return kopyalar;
}

Ornek ornek_oku(const QString& yol, const std::vector<katalog::Kayit>& kayitlar) {
    const Ek belge = dosya::json_oku(yol).first;
    Ornek o;
    o.yol = yol;
    for (const Ek& k : belge.at("kalemler")) {
        const QString anahtar = metin(k, "anahtar");
        o.anahtarlar << anahtar;
        // A repeated key would replace the earlier item here yet stay twice in anahtarlar, so the
        // two sizes would differ and a full count by KalemSayimi could not be reached.
        o.kalemler.insert(anahtar, {metin(k, "tip"),
                                    metin(k, "kod"),
                                    metin(k, "uretici"),
                                    metin(k, "siparis_no"),
                                    metin(k, "tanim"),
                                    metin(k, "birim"),
                                    {}});
    }
    const std::string kok = ornek::KOK.toStdString();
    for (const Ek& kenar : belge.at("agac"))
        if (kenar.at("ust") == kok) o.alt_montajlar << QString::fromStdString(kenar.at("alt").get<std::string>());
    // Needs the complete item table: each record is attached to its item by key, and one without
    // an item ends the reading.
    for (const katalog::Kayit& kayit : kayitlar) {
        const auto kalem = o.kalemler.find(ornek_anahtari(kayit.kod, kayit.uretici, kayit.siparis_no));
        dogrula(kalem != o.kalemler.end(), u"örnek katalogda listede olmayan kayıt: "_s + kayit.kod + kayit.siparis_no);
        kalem->kayit = kayit;
    }
    // Counted only after the records are attached; before that every item would look as if it had
    // none.
    for (const OrnekKalem& k : o.kalemler) {
        o.kayitsiz += k.tip != u"montaj"_s && !k.kayit;
        o.kayitli += k.kayit.has_value();
    }
    return o;
}

const OrnekKalem& ornek_kalemi(const Ornek& ornek, const QString& anahtar) {
    const auto k = ornek.kalemler.find(anahtar);
    if (k == ornek.kalemler.end()) throw std::out_of_range((u"örnekte olmayan kalem: "_s + anahtar).toStdString());
    return *k;
}

bool satin_alinan(const OrnekKalem& k) { return k.tip == u"hazir"_s || k.tip == u"norm"_s; }

Girdiler yazilan_girdiler() {
    // The project prices start empty here; without an entry there, gecerli_fiyat falls back to the
    // record's price.
    Girdiler g;
    for (const YazilanKur& k : YAZILAN_KURLAR) g.kurlar.emplace(k.para, k.kur);
    g.kar = Ondalik(KAR);
    g.fire = Ondalik(FIRE);
    return g;
}

std::optional<Ondalik> yazilan_kur(const Girdiler& girdiler, const QString& para) {
    if (para == u"TRY"_s) return Ondalik(1);
    const auto kur = girdiler.kurlar.find(para);
    return kur == girdiler.kurlar.end() ? std::nullopt : std::optional(kur->second);
}

Ondalik kurusa(const Ondalik& tutar) {
    using Tamsayi = Ondalik::Tamsayi;
    // Works on the digits and leaves the sign aside, which is what makes halves go away from zero.
    // 12.345 has the digits 12345 and exponent -3: the divisor is 10, the quotient 1234, the
    // remainder 5, and since 5 * 2 >= 10 the result is 12.35; -12.345 gives -12.35.
    Tamsayi kurus = tutar.katsayi();
    if (tutar.us() >= -2) {
        // Two or fewer decimals need no rounding, only zeros: 7 with exponent 0 becomes 700 kuruş.
        for (int i = tutar.us(); i > -2; --i) kurus *= 10;
    } else {
        Tamsayi bolen = 1;
        for (int i = tutar.us(); i < -2; ++i) bolen *= 10;
        const Tamsayi kalan = kurus % bolen;
        kurus /= bolen;
        if (kalan * 2 >= bolen) kurus += 1;
    }
    // The sign is dropped when nothing is left, so -0.004 becomes 0.00 and not a negative zero.
    return Ondalik(tutar.negatif() && kurus != 0, kurus, -2);
}

QString tl_metni(const Ondalik& tutar) {
    const Ondalik k = kurusa(tutar);
    // Padding to three digits leaves at least one before the comma: 5 kuruş becomes "005" and then
    // "0,05".
    QString rakamlar = QString::fromStdString(k.katsayi().str()).rightJustified(3, u'0');
    const QString kurus = rakamlar.right(2);
    rakamlar.chop(2);
    // Inserting from the right keeps the positions still to come valid: "1234567" gets a dot at 4,
    // then at 1, giving "1.234.567". Three digits start at 0, so no leading dot appears.
    for (qsizetype i = rakamlar.size() - 3; i > 0; i -= 3) rakamlar.insert(i, u'.');
    return (k.negatif() ? u"-"_s : QString()) + rakamlar + u',' + kurus;
}

Ondalik kesirliden(double deger) {
    char metin[32];
    // The shortest form of a double that reads back the same has at most 24 characters, so the
    // buffer always suffices and the error code is not needed.
    const auto son = std::to_chars(std::begin(metin), std::end(metin), deger).ptr;
    return Ondalik(std::string(metin, son));
}

std::optional<ProjeFiyati> gecerli_fiyat(const Ornek& ornek, const Girdiler& girdiler, const QString& anahtar) {
    // A project price wins even when the item's record has one of its own.
    if (const auto proje = girdiler.fiyatlar.find(anahtar); proje != girdiler.fiyatlar.end()) return *proje;
    const OrnekKalem& k = ornek_kalemi(ornek, anahtar);
    if (k.kayit && k.kayit->birim_fiyat) return ProjeFiyati{*k.kayit->birim_fiyat, k.kayit->para};
    return std::nullopt;
}

std::optional<Ondalik> BeklenenMaliyet::tutari(const QString& anahtar) const {
    const auto t = tutar.find(anahtar);
    return t == tutar.end() ? std::nullopt : std::optional(*t);
}

// Each item other than an assembly ends in one of three ways: counted as unpriced, its currency
// noted as lacking a rate, or given an amount. Only the last kind enters the totals.
BeklenenMaliyet bekleneni_hesapla(const Ornek& ornek, const QHash<QString, Ondalik>& miktarlar, const Girdiler& girdiler) {
    BeklenenMaliyet b;
    QSet<QString> kursuz;
    for (const QString& anahtar : ornek.anahtarlar) {
        const OrnekKalem& k = ornek.kalemler[anahtar];
        if (k.tip == u"montaj"_s) continue;
        const std::optional<ProjeFiyati> fiyat = gecerli_fiyat(ornek, girdiler, anahtar);
        if (!fiyat) {
            ++b.fiyatsiz;
            continue;
        }
        const std::optional<Ondalik> kur = yazilan_kur(girdiler, fiyat->para);
        if (!kur) {
            kursuz.insert(fiyat->para);
            continue;
        }
        // Rounded per item, so the totals are sums of rounded amounts: two items at 0.125 give
        // 0.13 + 0.13 = 0.26, where rounding the sum would give 0.25.
        const Ondalik tutar = kurusa(miktarlar.value(anahtar) * fiyat->fiyat * *kur);
        b.tutar.insert(anahtar, tutar);
        b.turler[tur(k.tip)] += tutar;
    }
    // The set names each currency once but in no fixed order; sorting makes the list comparable
    // with the result's.
    b.kursuz = QStringList(kursuz.begin(), kursuz.end());
    b.kursuz.sort();
    // With 1000.00 of material, 500.00 of bought items, 3 % scrap and 20 % margin, scrap is 30.00,
    // the cost 1530.00 and the suggested price 1836.00. Scrap is rounded before it enters the
    // cost, and the margin applies to scrap too.
    b.fire = kurusa(b.turler[u"malzeme"_s] * girdiler.fire / Ondalik(100));
    b.maliyet = b.fire;
    for (const auto& [t, tutar] : b.turler) b.maliyet += tutar;
    b.onerilen = kurusa(b.maliyet * (Ondalik(100) + girdiler.kar) / Ondalik(100));
    return b;
}

}  // namespace zm::kurulum
