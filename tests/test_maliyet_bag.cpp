/*
 * Exercises how a cost document stays tied to its inputs: the parts list it was made from, the
 * saved settings of each item, and an optional sheet plan. The tests change a MaliyetDosyasi in
 * memory and then look at its stored binding, the returned moves or notes, and the degisti flag
 * that marks a change. Only the sheet plan test touches the disk, in a temporary directory. Its
 * steps share one document and must run in the order written.
 */
#include "destek/dosya.h"
#include "zm/levha/levha.h"
#include "zm/liste/liste.h"
#include "zm/maliyet/maliyet_dosya.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zm;
using namespace zm::maliyet;
using Json = nlohmann::ordered_json;

namespace {

// With the default description and unit the identity works out as "lama40x5|m", the value the
// tests below store in saved settings. The key varies so that an item can look new while staying
// the same material.
liste::Kalem hammadde(QString anahtar, QString tanim = u"Lama 40x5"_s) {
    liste::Kalem k;
    k.anahtar = std::move(anahtar);
    k.tip = u"hammadde"_s;
    k.tanim = std::move(tanim);
    k.birim = u"MTR"_s;
    return k;
}

// The hash "s1" and the file name "liste.csv" are what the binding tests expect to find again in
// the stored source.
liste::ParcaListesi liste_(QList<liste::Kalem> kalemler) {
    liste::ParcaListesi l;
    l.yol = u"/proje/liste.csv"_s;
    l.bicim = u"csv"_s;
    l.sha = u"s1"_s;
    l.kalemler = std::move(kalemler);
    return l;
}

// The initialiser is positional: the first three members stay empty, and the note and identity
// land in the fourth and fifth. Reordering KalemAyari would break this helper.
KalemAyari ayar_(QString not_, QString esdeger) { return KalemAyari{{}, {}, {}, std::move(not_), std::move(esdeger)}; }

}  // namespace

// Binding records the bare file name without its folder, plus the hash, the format and a document
// identity if the list has one. The list's project code is taken only when the document has none,
// so ESKİ stays and the new document gets YENİ.
TEST(MaliyetBag, KaynagaBagla) {
    MaliyetDosyasi d;
    d.proje_kodu = u"ESKİ"_s;
    liste::ParcaListesi l = liste_({});
    l.bicim = u"ezl-1"_s;
    l.yol = u"/proje/alt/liste.ezl.json"_s;
    l.ust.emplace(u"proje_kodu"_s, u"YENİ"_s);
    l.ust.emplace(u"belge_kimligi"_s, u"B-1"_s);
    d.kaynaga_bagla(l);
    // Comparing the dumped text also pins the key order, which ordered_json keeps as inserted.
    EXPECT_EQ(d.kaynak.dump(), R"({"dosya":"liste.ezl.json","sha256":"s1","bicim":"ezl-1","belge_kimligi":"B-1"})");
    EXPECT_EQ(d.proje_kodu, u"ESKİ"_s);
    EXPECT_TRUE(d.degisti);

    MaliyetDosyasi yeni;
    yeni.kaynaga_bagla(l);
    EXPECT_EQ(yeni.proje_kodu, u"YENİ"_s);
    // A second binding replaces the source as a whole, so belge_kimligi from the earlier list
    // disappears. The project code remains, as this list brings none.
    yeni.kaynaga_bagla(liste_({}));
    EXPECT_EQ(yeni.kaynak.dump(), R"({"dosya":"liste.csv","sha256":"s1","bicim":"csv"})");
    EXPECT_EQ(yeni.proje_kodu, u"YENİ"_s);
}

// A change is reported only when a stored hash differs from the list's "s1". A document that was
// never bound has nothing to compare and must not raise a warning.
TEST(MaliyetBag, KaynakDegistiMi) {
    const liste::ParcaListesi l = liste_({});
    const struct {
        Json kaynak;
        bool beklenen;
    } durumlar[] = {
        {Json::object(), false},
        {Json{{"sha256", ""}}, false},
        {Json{{"sha256", "s1"}}, false},
        {Json{{"sha256", "s2"}}, true},
    };
    for (const auto& c : durumlar) {
        MaliyetDosyasi d;
        d.kaynak = c.kaynak;
        EXPECT_EQ(d.kaynak_degisti_mi(l), c.beklenen) << c.kaynak.dump();
    }
}

// An orphan is a saved setting whose key is no longer in the list. It moves to a new key when
// exactly one new item carries the same stored identity, so notes survive a changed key.
TEST(MaliyetBag, EsdegerleriTasi) {
    const QString kimlik = u"lama40x5|m"_s;
    // One orphan, one new item of its identity: it moves.
    {
        MaliyetDosyasi d;
        d.kalemler.emplace(u"MARKASIZ|eski"_s, ayar_(u"n"_s, kimlik));
        const auto tasinan = d.esdegerleri_tasi(liste_({hammadde(u"MARKASIZ|yeni"_s)}));
        ASSERT_EQ(tasinan.size(), 1u);
        // Each pair holds the old key first, then the new one.
        EXPECT_EQ(tasinan[0], std::pair(u"MARKASIZ|eski"_s, u"MARKASIZ|yeni"_s));
        EXPECT_EQ(d.ayar(u"MARKASIZ|yeni"_s).not_, u"n"_s);
        EXPECT_FALSE(d.kalemler.contains(u"MARKASIZ|eski"_s));
        EXPECT_TRUE(d.degisti);
    }
    // Two candidates: nothing moves, the document is untouched.
    {
        MaliyetDosyasi d;
        d.kalemler.emplace(u"eski"_s, ayar_(u"n"_s, kimlik));
        EXPECT_TRUE(d.esdegerleri_tasi(liste_({hammadde(u"y1"_s), hammadde(u"y2"_s)})).empty());
        EXPECT_FALSE(d.degisti);
    }
    // Two orphans, one candidate: the smaller old key takes it.
    {
        MaliyetDosyasi d;
        // "b" is inserted before "a" on purpose: the result must follow key order, not insertion
        // order.
        d.kalemler.emplace(u"b"_s, ayar_(u"nb"_s, kimlik));
        d.kalemler.emplace(u"a"_s, ayar_(u"na"_s, kimlik));
        const auto tasinan = d.esdegerleri_tasi(liste_({hammadde(u"y"_s)}));
        ASSERT_EQ(tasinan.size(), 1u);
        EXPECT_EQ(tasinan[0].first, u"a"_s);
        EXPECT_TRUE(d.kalemler.contains(u"b"_s));
    }
    // A key still in the list never moves; listed raw materials get their current identity.
    {
        MaliyetDosyasi d;
        d.kalemler.emplace(u"x"_s, ayar_(u"n"_s, kimlik));
        d.kalemler.emplace(u"z"_s, ayar_(u"n"_s, u"eski|kg"_s));
        // "x" is still listed, so it keeps its setting although its old identity matches the new
        // "y"; only the identity is refreshed, to "boru20|m". "z" is an orphan that matches
        // nothing and keeps "eski|kg". Refreshing an identity alone does not set degisti.
        const auto tasinan = d.esdegerleri_tasi(liste_({hammadde(u"x"_s, u"Boru 20"_s), hammadde(u"y"_s)}));
        EXPECT_TRUE(tasinan.empty());
        EXPECT_FALSE(d.degisti);
        EXPECT_EQ(d.ayar(u"x"_s).esdeger, u"boru20|m"_s);
        EXPECT_EQ(d.ayar(u"z"_s).esdeger, u"eski|kg"_s);
    }
}

TEST(MaliyetBag, LevhaPlani) {
    QTemporaryDir tmp;
    MaliyetDosyasi d;
    // Passing null removes the binding, and it marks the document as changed even when nothing was
    // bound.
    d.plan_bagla(nullptr);
    EXPECT_TRUE(d.levha_plani.empty());
    EXPECT_TRUE(d.degisti);
    EXPECT_FALSE(d.plan_yolu());

    // No binding, a CSV list: no plan and no notes.
    EXPECT_TRUE(d.plan_yukle(nullptr).isEmpty());
    const liste::ParcaListesi csv = liste_({});
    EXPECT_TRUE(d.plan_yukle(&csv).isEmpty());
    EXPECT_FALSE(d.plan);

    // A bound plan whose file is gone: one note, the binding kept.
    d.levha_plani.emplace(u"dosya"_s, tmp.filePath(u"yok.levha.json"_s));
    // This hash will not match the file written later, which is what triggers the "changed since"
    // note.
    d.levha_plani.emplace(u"sha256"_s, u"ab"_s);
    const auto once = d.levha_plani;
    // plan_bagla set the flag above, so it is cleared here; otherwise the check that a failed load
    // changes nothing could not hold.
    d.degisti = false;
    const QStringList notlar = d.plan_yukle(&csv);
    ASSERT_EQ(notlar.size(), 1);
    EXPECT_TRUE(notlar[0].startsWith(u"levha planı açılamadı: "_s)) << notlar[0].toStdString();
    EXPECT_FALSE(d.plan);
    EXPECT_EQ(d.levha_plani, once);
    EXPECT_FALSE(d.degisti);

    // The plan back on disk: loaded; a plan rewritten since it was bound is used with a note.
    const QString yol = tmp.filePath(u"yok.levha.json"_s);
    // The path equals the bound one, so the same binding that just failed now finds a file.
    test::dosya_yaz(yol, R"({"bicim": "levha-plani-1", "gruplar": []})");
    const QStringList degismis = d.plan_yukle(&csv);
    ASSERT_TRUE(d.plan);
    EXPECT_EQ(degismis, QStringList{u"levha planı (yok.levha.json) maliyet kaydedildikten sonra değişmiş (LUMIKAR "
                                    u"yeniden yazmış olabilir); yenisiyle hesaplandı"_s});
    // Loading a changed plan leaves the old hash in place; only an explicit plan_bagla accepts the
    // new one.
    EXPECT_EQ(d.levha_plani, once);

    // Binding the loaded plan stores its real hash, so the next load has no difference to report
    // and returns no notes.
    d.plan_bagla(d.plan);
    EXPECT_EQ(d.levha_plani.at(u"sha256"_s), d.plan->sha);
    EXPECT_TRUE(d.degisti);
    EXPECT_TRUE(d.plan_yukle(&csv).isEmpty());
}
