// The ezt-1 document: its number forms, rows, preview, writer and default file name.

#include "zm/aktarim/teravin.h"
#include "zm/aktarim/teravin_ic.h"

#include "zm/dosya/dosya.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_dosya.h"
#include "zm/temel/paket.h"
#include "zm/temel/pymetin.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace zm::teravin {

// Turns a prepared EztOnizleme into the ezt-1 JSON document and writes it. Row amounts and the
// total are computed from the rows on demand, given their text by the number forms in ic, and
// assembled by sozluk; yaz then passes the result through denetle and touches the disk only if no
// rule is broken. sayi_oku, iki_hane_mi, tam_hane and dolu_metin_mi serve denetle too, so changing
// one shifts what is accepted as well. The tables at the top are the vocabulary denetle checks
// against.
const QStringList PARALAR = {u"TRY"_s, u"EUR"_s, u"USD"_s};

// From the header's inline codes: TURLER itself lives in another translation unit, whose
// initialisation may come after this one's.
const QStringList TURLER_ = {maliyet::MALZEME, maliyet::ISCILIK, maliyet::SATIN_ALINAN, maliyet::FASON, maliyet::DIGER};

// denetle looks up each accepted role in ROL_TURLERI with at(), so a role added here needs an
// entry there too.
const QStringList ROLLER = {u"kalemler"_s, u"fire"_s, u"iscilik"_s, u"ek"_s, u"genel_gider"_s};

// Copies TURLER_ and so must stay below it: objects in one translation unit are initialised from
// top to bottom.
const tsl::ordered_map<QString, QStringList> ROL_TURLERI = {
    {u"kalemler"_s, TURLER_}, {u"fire"_s, {u"malzeme"_s}},      {u"iscilik"_s, {u"iscilik"_s}},
    {u"ek"_s, TURLER_},       {u"genel_gider"_s, {u"diger"_s}},
};

namespace {

std::string utf8(const QString& m) { return m.toStdString(); }

// 10^n as a big integer.
Ondalik::Tamsayi on_kuvveti(int n) {
    Ondalik::Tamsayi p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// "YYYY-MM-DDTHH:MM:SS" and the offset as ±HH:MM (":SS" only when the offset has seconds).
QString an_metni(const QDateTime& an) {
    QString m = an.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
    if (an.timeSpec() == Qt::LocalTime) return m;
    const int fark = an.offsetFromUtc();
    // The sign comes from `fark` and the digits from its absolute value, so -12600 seconds gives
    // -03:30 without a second minus in the minutes. A zero offset is written +00:00.
    const int mutlak = std::abs(fark);
    m += fark < 0 ? u'-' : u'+';
    m += u"%1:%2"_s.arg(mutlak / 3600, 2, 10, QChar(u'0')).arg(mutlak / 60 % 60, 2, 10, QChar(u'0'));
    if (mutlak % 60) m += u":%1"_s.arg(mutlak % 60, 2, 10, QChar(u'0'));
    return m;
}

}  // namespace

namespace ic {

// Asks whether the value fits two decimals, not how it was typed. 1.500 is 1500 at exponent -3,
// and 1500 % 10 is 0, so it passes; 1.505 leaves 5 and fails.
bool iki_hane_mi(const Ondalik& d) {
    if (d.us() >= -2 || d.sifir_mi()) return true;
    return d.katsayi() % on_kuvveti(-d.us() - 2) == 0;
}

// Digits before the decimal point: coefficient length plus exponent. 123.45 gives 5 - 2 = 3, and
// 0.05 gives 1 - 2, which is clamped to 0. Zero is handled first because its "0" would count as
// one digit.
int tam_hane(const Ondalik& d) {
    if (d.sifir_mi()) return 0;
    const std::string rakamlar = d.katsayi().str();
    const long long n = static_cast<long long>(rakamlar.size()) + d.us();
    return n > 0 ? static_cast<int>(n) : 0;
}

QString para_metni(const Ondalik& d) {
    // A value needing more than two decimals is written in full rather than rounded; in a row,
    // denetle then refuses it.
    if (!iki_hane_mi(d)) return QString::fromStdString(d.duz_metin());
    // The same value at exactly two decimals; exact, so no size limit applies.
    Ondalik::Tamsayi k = d.katsayi();
    // 12 at exponent 1 becomes 12000 at -2, or 120.00; 1500 at -3 becomes 150, or 1.50. The
    // division leaves no remainder because iki_hane_mi has already held.
    if (d.us() > -2)
        k *= on_kuvveti(d.us() + 2);
    else
        k /= on_kuvveti(-d.us() - 2);
    return QString::fromStdString(Ondalik(d.negatif(), k, -2).duz_metin());
}

QString sayi_metni(const Ondalik& d) {
    // Zero goes first so that 0.00 or a negative zero comes out as plain "0".
    if (d.sifir_mi()) return u"0"_s;
    return QString::fromStdString(d.ondaliklari_sadelestir().duz_metin());
}

// Takes text only, never a JSON number, and trims surrounding whitespace. "-3.50" is read; "+5",
// ".5", "5.", "1e3" and "1,5" give nothing.
std::optional<Ondalik> sayi_oku(const ordered_json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::u32string m = pymetin::strip(QString::fromStdString(v.get_ref<const std::string&>())).toStdU32String();
    const size_t son = m.size();
    // -?\d+(\.\d+)? over ASCII digits
    size_t i = 0;
    if (i < son && m[i] == U'-') ++i;
    // Moves `i` over a run of digits and tells whether there was at least one, which is required
    // on both sides of the point.
    const auto rakamlar = [&] {
        const size_t once = i;
        while (i < son && m[i] >= U'0' && m[i] <= U'9') ++i;
        return i > once;
    };
    if (!rakamlar()) return std::nullopt;
    if (i < son && m[i] == U'.') {
        ++i;
        if (!rakamlar()) return std::nullopt;
    }
    if (i != son) return std::nullopt;
    // Only ASCII characters can remain here, so narrowing them to char loses nothing.
    return Ondalik::oku(std::string(m.begin(), m.end()));
}

bool dolu_metin_mi(const ordered_json& v) {
    return v.is_string() && !pymetin::strip(QString::fromStdString(v.get_ref<const std::string&>())).isEmpty();
}

// Runs of whitespace become one space and the ends are trimmed before measuring. Length is counted
// in code points, as denetle counts it. With a limit of 5, "ab cdef" becomes "ab c…", the ellipsis
// taking the last place.
QString kisalt(const QString& metin, int sinir) {
    QStringList parcalar;
    std::u32string parca;
    for (const char32_t c : metin.toStdU32String()) {
        if (pymetin::bosluk_mu(c)) {
            if (!parca.empty()) parcalar << QString::fromStdU32String(parca);
            parca.clear();
        } else {
            parca += c;
        }
    }
    if (!parca.empty()) parcalar << QString::fromStdU32String(parca);
    const std::u32string tek = parcalar.join(u' ').toStdU32String();
    if (static_cast<qsizetype>(tek.size()) <= sinir) return QString::fromStdU32String(tek);
    return QString::fromStdU32String(tek.substr(0, static_cast<size_t>(std::max(sinir - 1, 0)))) + u'…';
}

QString yuzde_metni(const Ondalik& d) { return u'%' + sayi::miktar_yaz(d); }

}  // namespace ic

Ondalik EztSatiri::tutar() const { return miktar * birim_maliyet; }

ordered_json EztSatiri::sozluk() const {
    ordered_json s = ordered_json::object();
    s["tur"] = utf8(tur);
    s["rol"] = utf8(rol);
    s["tanim"] = utf8(tanim);
    s["miktar"] = utf8(ic::sayi_metni(miktar));
    s["birim"] = utf8(birim);
    s["birim_maliyet"] = utf8(ic::para_metni(birim_maliyet));
    s["tutar"] = utf8(ic::para_metni(tutar()));
    return s;
}

Ondalik EztOnizleme::toplam() const {
    Ondalik t = sayi::SIFIR;
    for (const EztSatiri& s : satirlar) t += s.tutar();
    return t;
}

// Positive when the rows add up to more than the total converted at once. `kur` is the divisor and
// must not be zero; for TRY it is 1.
Ondalik EztOnizleme::ceviri_farki() const { return toplam() - sayi::kurus(toplam_try / kur); }

bool EztOnizleme::eksik_var() const {
    // Two of the entries are counts while "kursuz" is a collection, hence the separate tests.
    // contains() comes first because operator[] on a const JSON object must not be given an absent
    // key.
    const auto sayi_var = [&](const char* ad) { return eksikler.contains(ad) && eksikler[ad] != 0; };
    const bool kursuz = eksikler.contains("kursuz") && !eksikler["kursuz"].empty();
    return sayi_var("fiyatsiz") || kursuz || sayi_var("miktari_okunamayan");
}

QString EztOnizleme::ozet() const {
    QString m = u"%1 satır · toplam %2 %3"_s.arg(satirlar.size()).arg(sayi::yaz(toplam()), para);
    if (para != u"TRY"_s) m += u" (ZEMBRA maliyeti %1 TL, kur %2)"_s.arg(sayi::yaz(toplam_try), sayi::miktar_yaz(kur));
    return m;
}

ordered_json EztOnizleme::sozluk(const std::optional<QDateTime>& simdi) const {
    QDateTime an = simdi.value_or(QDateTime());
    // The present time is given a fixed offset, since an_metni leaves the offset off a
    // Qt::LocalTime value.
    if (!simdi) {
        const QDateTime yerel = QDateTime::currentDateTime();
        an = yerel.toOffsetFromUtc(yerel.offsetFromUtc());
    }
    ordered_json kurlar = ordered_json::object();
    // For TRY the object stays empty, because denetle refuses a TRY key; for another currency it
    // demands that currency's entry.
    if (para != u"TRY"_s) {
        ordered_json k = ordered_json::object();
        k["kur"] = utf8(sayi::metin(kur));
        k["tarih"] = utf8(kur_tarihi);
        kurlar[utf8(para)] = std::move(k);
    }
    ordered_json satir_listesi = ordered_json::array();
    for (const EztSatiri& s : satirlar) satir_listesi.push_back(s.sozluk());
    ordered_json oneri = ordered_json::object();
    oneri["kar_payi_yuzde"] = utf8(ic::sayi_metni(kar));
    oneri["onerilen_fiyat"] = utf8(ic::para_metni(onerilen));

    // ordered_json keeps insertion order, so the order of these assignments is the key order in
    // the file.
    ordered_json d = ordered_json::object();
    d["bicim"] = utf8(BICIM);
    d["urun"] = utf8(AD);
    d["urun_surumu"] = utf8(SURUM);
    d["uretildi"] = utf8(an_metni(an));
    d["kaynak"] = kaynak;
    d["para_birimi"] = utf8(para);
    d["kurlar"] = std::move(kurlar);
    d["satirlar"] = std::move(satir_listesi);
    d["toplam"] = utf8(ic::para_metni(toplam()));
    d["toplam_try"] = utf8(ic::para_metni(toplam_try));
    d["oneri"] = std::move(oneri);
    d["eksikler"] = eksikler;
    return d;
}

QString yaz(const EztOnizleme& on, const QString& yol, const std::optional<QDateTime>& simdi) {
    const ordered_json belge = on.sozluk(simdi);
    const QStringList hatalar = denetle(belge);
    // The check runs before the file is touched, and the message carries at most the first 20
    // broken rules.
    if (!hatalar.isEmpty())
        throw TeravinHatasi(u"Maliyet tahmini dosyası kurala uymuyor:\n"_s + hatalar.mid(0, 20).join(u'\n'));
    dosya::json_yaz(yol, belge);
    return yol;
}

QString varsayilan_ad(const liste::ParcaListesi& liste, const maliyet::MaliyetDosyasi& dosya) {
    if (!dosya.proje_kodu.isEmpty()) return dosya.proje_kodu + UZANTI;
    return dosya::uzantisiz(dosya::uzantisiz(liste.ad())) + UZANTI;
}

}  // namespace zm::teravin
