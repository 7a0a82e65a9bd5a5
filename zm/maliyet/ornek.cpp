/*
 * Builds a reproducible pair of a parts list on disk and a price catalogue in memory that refer to
 * the same items, and two small fixed sheet-metal documents. One seeded engine feeds the random
 * choices, first while the list is built and then while the records are priced. The order of the
 * draws is therefore part of the result: a draw added, removed or moved changes what follows it.
 * Produced items are remembered between the two passes so that each record carries the identity
 * its item has in the list.
 */
#include "zm/maliyet/ornek.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"

#include <QDir>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace zm::ornek {

namespace {

using Json = nlohmann::ordered_json;

// The three kinds of draw on one exactly specified engine, so a seed means the same on every
// platform (the standard's distributions do not promise that).
class Zar {
public:
    explicit Zar(std::uint64_t tohum) : motor_(tohum) {}

    // A whole number from a to b, both included; a must not exceed b. Values from `sinir` up are
    // drawn again, as their remainders would make the low results likelier. For 1 to 8, n is 8 and
    // `sinir` is the 64-bit maximum less 7, so the top eight values are redrawn.
    long long aralik(long long a, long long b) {
        const std::uint64_t n = static_cast<std::uint64_t>(b - a) + 1;
        const std::uint64_t sinir =
            std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
        std::uint64_t x;
        do x = motor_();
        while (x >= sinir);
        return a + static_cast<long long>(x % n);
    }
    // The top 53 bits scaled by 2^-53: each result is exact in a double, 0 is possible and 1 is
    // not.
    double gercel() { return static_cast<double>(motor_() >> 11) * 0x1.0p-53; }
    // Takes one `aralik` draw. N must be at least 1, and the reference points into `liste`, which
    // has to outlive it.
    template <typename T, std::size_t N>
    const T& sec(const std::array<T, N>& liste) {
        return liste[static_cast<std::size_t>(aralik(0, N - 1))];
    }

private:
    std::mt19937_64 motor_;
};

// Pads with zeros but never cuts: 7 at width 3 gives "007", 1234 stays "1234".
QString dolgu(long long sayi, int genislik) { return u"%1"_s.arg(sayi, genislik, 10, QLatin1Char('0')); }

// UTF-8, the encoding that nlohmann's dump demands; it throws on other bytes.
std::string s8(const QString& s) { return s.toStdString(); }

// One line, ", " and ": " between items and keys, non-ASCII as itself.
void yaz(const Json& v, std::string& cikti) {
    // Recursion handles the nesting, and members come out in the order of insertion because Json
    // is the ordered kind. An object holding a list becomes {"a": [1, 2]}.
    if (v.is_object()) {
        cikti += '{';
        bool ilk = true;
        for (const auto& [k, e] : v.items()) {
            if (!ilk) cikti += ", ";
            ilk = false;
            // Keys go through dump too, which adds the quotes and escapes.
            cikti += Json(k).dump();
            cikti += ": ";
            yaz(e, cikti);
        }
        cikti += '}';
    } else if (v.is_array()) {
        cikti += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) cikti += ", ";
            yaz(v[i], cikti);
        }
        cikti += ']';
    } else {
        cikti += v.dump();
    }
}

const std::array<QString, 3> MALZEMELER = {u"S235JR"_s, u"1.0570"_s, u"AlMg3"_s};
const std::array<QString, 3> URETICILER = {u"ÖRNEK RULMAN"_s, u"ÖRNEK PNÖMATİK"_s, u"Norm (DIN 912)"_s};
// TRY stands here three times, so an even draw picks it in three cases of five, EUR and USD in one
// each.
const std::array<QString, 5> PARALAR = {u"TRY"_s, u"TRY"_s, u"TRY"_s, u"EUR"_s, u"USD"_s};

// What the pricing pass needs of an item: `kod` is set for a production part, `uretici` and
// `siparis_no` for a purchased one; the other texts stay empty.
struct Uretilen {
    bool satin_alinan;
    QString kod;  // production part
    QString uretici;
    QString siparis_no;
};

}  // namespace

// `n` counts the root and the `m` sub-assemblies too. For n = 100, m is 2 and the part loop runs
// for i = 0 to 96, so 97 + 2 + 1 = 100 items. An n below 3 still gives three items, the root and
// two sub-assemblies.
std::pair<QString, katalog::Katalog> uret(int n, const QString& klasor, std::uint64_t tohum) {
    Zar zar(tohum);
    const int m = std::max(2, n / 50);  // floor and truncation agree where it matters

    Json kalemler = Json::array();
    Json agac = Json::array();
    kalemler.push_back(Json{
        {"anahtar", s8(KOK)}, {"tip", "montaj"}, {"kod", s8(KOK)}, {"tanim", "Örnek makine (kurgusal)"}, {"birim", "C62"}});
    std::vector<QString> altlar;
    for (int j = 0; j < m; ++j) {
        // j = 0 gives the blocks 01-00 and j = 13 gives 02-03. The closing "000" is the place
        // where the parts put their own number.
        const QString kod = PROJE + u'-' + dolgu(j / 10 + 1, 2) + u'-' + dolgu(j % 10, 2) + u"-000"_s;
        altlar.push_back(kod);
        kalemler.push_back(Json{{"anahtar", s8(kod)},
                                {"tip", "montaj"},
                                {"kod", s8(kod)},
                                {"tanim", s8(u"Alt montaj "_s + QString::number(j + 1))},
                                {"birim", "C62"}});
        agac.push_back(Json{{"ust", s8(KOK)}, {"alt", s8(kod)}, {"miktar", 1}});
    }

    std::vector<Uretilen> uretilen;
    std::vector<int> sayac(static_cast<std::size_t>(m), 0);
    for (long long i = 0; i <= static_cast<long long>(n) - 2 - m; ++i) {
        // Parts go round the sub-assemblies in turn. When m is even, i and i % m have the same
        // parity, so a sub-assembly gets either production parts or purchased ones.
        const std::size_t ust = static_cast<std::size_t>(i % m);
        const QString sira = QString::number(i);
        if (i % 2 == 0) {
            // Replaces the closing "000" with the sub-assembly's own counter, raised before use:
            // the first part gets 001 and never takes the assembly's code.
            const QString kod = altlar[ust].chopped(3) + dolgu(++sayac[ust], 3);
            const QString& malzeme = zar.sec(MALZEMELER);
            kalemler.push_back(Json{{"anahtar", s8(kod)},
                                    {"tip", "uretim"},
                                    {"kod", s8(kod)},
                                    {"tanim", s8(u"Parça "_s + sira)},
                                    {"birim", "C62"},
                                    {"malzeme", s8(malzeme)}});
            agac.push_back(Json{{"ust", s8(altlar[ust])}, {"alt", s8(kod)}, {"miktar", zar.aralik(1, 8)}});
            uretilen.push_back({false, kod, {}, {}});
        } else {
            const QString uretici = zar.sec(URETICILER);
            // One purchased item in five gets a stem from TUZAK: i = 1 gives "3-12-1" and i = 11
            // gives "1.2.1-11", while i = 3 gives "SN-00003". The running number at the end keeps
            // the order numbers distinct.
            const QString siparis_no =
                i % 5 == 1 ? TUZAK[static_cast<std::size_t>(i % 6)] + u'-' + sira : u"SN-"_s + dolgu(i, 5);
            // The same text serves as the item's key and as the `alt` of its tree edge; the two
            // must agree for the edge to find its item.
            const QString anahtar = uretici + u'|' + siparis_no;
            kalemler.push_back(Json{{"anahtar", s8(anahtar)},
                                    {"tip", uretici.startsWith(u"Norm"_s) ? "norm" : "hazir"},
                                    {"uretici", s8(uretici)},
                                    {"siparis_no", s8(siparis_no)},
                                    {"tanim", s8(u"Satın alınan "_s + sira)},
                                    {"birim", "C62"}});
            agac.push_back(Json{{"ust", s8(altlar[ust])}, {"alt", s8(anahtar)}, {"miktar", zar.aralik(1, 24)}});
            uretilen.push_back({true, {}, uretici, siparis_no});
        }
    }

    // The dates are constants, not the clock, so the bytes depend on n and the seed alone. Both
    // arrays are moved in and must not be read afterwards.
    const Json belge{{"bicim", "ezl-1"},
                     {"urun", "VELORA LUMIKAR"},
                     {"urun_surumu", "0.1.70"},
                     {"uretildi", "2026-11-19T09:00:00+03:00"},
                     {"alanlar", Json::array({"mekanik"})},
                     {"proje_kodu", s8(PROJE)},
                     {"belge", s8(KOK + u".SLDASM"_s)},
                     {"kokler", Json::array({s8(KOK)})},
                     {"kalemler", std::move(kalemler)},
                     {"agac", std::move(agac)}};
    std::string metin;
    yaz(belge, metin);
    sistem::klasor_kur(klasor);
    const QString yol = QDir(klasor).filePath(u"ornek_"_s + QString::number(n) + u".ezl.json"_s);
    dosya::atomik_yaz(yol, QByteArrayView(metin.data(), static_cast<qsizetype>(metin.size())));

    katalog::Kayitlar kayitlar;
    for (const Uretilen& u : uretilen) {
        // About 3% of the items get no record, which leaves unpriced items in the list. A skipped
        // item uses up this one draw and none of those below.
        if (zar.gercel() < 0.03) continue;
        auto k = std::make_shared<katalog::Kayit>();
        k->para = zar.sec(PARALAR);
        // Drawn in whole hundredths: 5 becomes 0.05 and 900000 becomes 9000.
        k->birim_fiyat = Ondalik(zar.aralik(5, 900000)) / Ondalik(100);
        k->tarih = u"2026-11-01"_s;
        if (u.satin_alinan) {
            k->uretici = u.uretici;
            k->siparis_no = u.siparis_no;
            k->tedarikci = u"ÖRNEK TEDARİKÇİ "_s + QString::number(zar.aralik(1, 9));
        } else {
            k->kod = u.kod;
        }
        kayitlar.push_back(std::move(k));
    }
    return {yol, katalog::Katalog(std::move(kayitlar))};
}

// The sheet is an item of its own, counted in kilograms by the edges from P-1 and P-2. With the
// default counts the assembly needs 4 × 10 + 1 × 20 = 60 kg of it.
Json levhali_liste(int p1, int p2) {
    const std::string sac = s8(SAC);
    const auto uretim = [](const char* kod, const char* tanim) {
        return Json{{"anahtar", kod}, {"tip", "uretim"}, {"kod", kod}, {"tanim", tanim}, {"birim", "C62"}};
    };
    const auto kenar = [](const std::string& ust, const std::string& alt, int miktar) {
        return Json{{"ust", ust}, {"alt", alt}, {"miktar", miktar}};
    };
    return Json{
        {"bicim", "ezl-1"},
        {"urun", "VELORA LUMIKAR"},
        {"urun_surumu", "0"},
        {"uretildi", "2026-12-01T18:00:00+03:00"},
        {"alanlar", Json::array({"mekanik"})},
        {"kokler", Json::array({"K-0"})},
        {"kalemler",
         Json::array({Json{{"anahtar", "K-0"}, {"tip", "montaj"}, {"kod", "K-0"}, {"tanim", "Şasi"}, {"birim", "C62"}},
                      uretim("P-1", "BAĞLANTI SACI"), uretim("P-2", "UZUN ŞERİT"),
                      Json{{"anahtar", sac},
                           {"tip", "hammadde"},
                           {"uretici", "MARKASIZ"},
                           {"siparis_no", "S235JR 3 mm"},
                           {"tanim", "S235JR 3 mm"},
                           {"birim", "KGM"},
                           {"malzeme", "S235JR"}}})},
        {"agac",
         Json::array({kenar("K-0", "P-1", p1), kenar("K-0", "P-2", p2), kenar("P-1", sac, 10), kenar("P-2", sac, 20)})}};
}

// The arguments are written as given and not checked against each other: 211.950 kg for two sheets
// is 105.975 kg a sheet, so three sheets need "317.925" from the caller. The part counts are fixed
// and match the default list: P-1 is 3 placed + 1 left out = 4, P-2 is 1.
Json levha_plani(const char* brut, int levha, int stoktan) {
    const auto parca = [](const char* kod, int adet) { return Json::array({Json{{"kod", kod}, {"adet", adet}}}); };
    return Json{{"bicim", "levha-plani-1"},
                {"uretildi", "2026-12-01T18:05:00+03:00"},
                {"kaynak", {{"urun", "VELORA LUMIKAR"}, {"surum", "0"}}},
                {"kok", "K-0"},
                {"gruplar",
                 Json::array({Json{
                     {"hammadde", s8(SAC)},
                     {"malzeme", "S235JR"},
                     {"kalinlik_mm", "3"},
                     {"levhalar",
                      Json::array({Json{{"en_mm", "1500"}, {"boy_mm", "3000"}, {"adet", levha}, {"stoktan", stoktan}}})},
                     {"brut_kutle_kg", brut},
                     {"net_kutle_kg", "89.019"},
                     {"parcalar", parca("P-1", 3)},
                     {"sigmayan", parca("P-2", 1)},
                     {"yetmeyen", parca("P-1", 1)}}})}};
}

}  // namespace zm::ornek
