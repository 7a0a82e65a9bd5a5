// Opening a generated 5,000-item ezl-1 list: validation, tree totals and SHA-256.

#include "zm/kardes/ezl_bag.h"
#include "zm/liste/liste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>

using Json = nlohmann::ordered_json;

namespace {

constexpr int KALEM_SAYISI = 5000;

// Root → 50 assemblies → production parts → one raw material each, plus standard parts.
Json uret() {
    Json kalemler = Json::array(), agac = Json::array();
    const auto kalem = [&](const std::string& anahtar, const char* tip, const char* birim) {
        kalemler.push_back({{"anahtar", anahtar},
                            {"tip", tip},
                            {"tanim", "Tanım " + anahtar},
                            {"birim", birim},
                            {"kod", "K-" + anahtar},
                            {"uretici", "Üretici"},
                            {"siparis_no", "S-" + anahtar},
                            {"malzeme", "S235JR"},
                            {"revizyon", "A"}});
    };
    const auto kenar = [&](const std::string& ust, const std::string& alt, Json miktar) {
        agac.push_back({{"ust", ust}, {"alt", alt}, {"miktar", std::move(miktar)}});
    };
    kalem("R", "montaj", "C62");
    // Counts the items made so far, starting with the root. A full assembly adds 75: itself, 25
    // production parts with their raw material, and 24 standard parts.
    int sayac = 1;
    for (int m = 0; sayac < KALEM_SAYISI; ++m) {
        std::string montaj = "M";  // not "M" + …: g++ 12 warns falsely (-Wrestrict) on that at -O2
        montaj += std::to_string(m);
        kalem(montaj, "montaj", "C62");
        kenar("R", montaj, 1 + m % 3);
        ++sayac;
        // A production part adds two items, so the loop stops while there is still room for both.
        // M66 ends at 4,999 items, and M67 then comes without parts and makes it exactly 5,000.
        for (int p = 0; p < 49 && sayac + 1 < KALEM_SAYISI; ++p) {
            const std::string parca = montaj + "-P" + std::to_string(p);
            if (p % 2 == 0) {
                kalem(parca, "uretim", "C62");
                kalem(parca + "-H", "hammadde", "MTR");
                // p is even here, so the quantity is 0.25 or 0.75 and the list also holds
                // fractional amounts.
                kenar(parca, parca + "-H", 0.25 * (1 + p % 4));
                sayac += 2;
            } else {
                kalem(parca, "norm", "C62");
                ++sayac;
            }
            kenar(montaj, parca, 2 + p % 5);
        }
    }
    // The inner braces around R make a JSON array of one string, so kokler is a list even with a
    // single root.
    return {{"bicim", "ezl-1"},     {"urun", "Deneme"}, {"proje_kodu", "P-1"},
            {"kalemler", kalemler}, {"agac", agac},     {"kokler", {"R"}}};
}

// Where the validator plug-in cannot be loaded: parses only, so the figure covers the reader,
// the JSON parse and the hash but no validation rules.
class YalnizOkuyan : public zm::EzlDogrulayici {
public:
    QString BICIM() const override { return QStringLiteral("ezl-1"); }
    const QMap<QString, QString>& BIRIMLER() const override { return birimler_; }
    const QStringList& SATIN_ALINAN() const override { return satin_alinan_; }
    QString URETICI_BILINMIYOR() const override { return {}; }
    zm::EzlOkuma oku(const QString& yol) const override {
        std::ifstream dosya(yol.toStdString());
        // The second member stays empty, as no rules are checked here.
        return {Json::parse(dosya), {}};
    }
    QString katla(const QString& metin) const override { return metin; }
    QString eslesme_anahtari(const QString&, const QString&) const override { return {}; }
    bool uretici_bilinmiyor(const QString&) const override { return false; }
    QString satir_alani(const Json&, const Json&) const override { return {}; }
    QString miktar_turu(const Json&) const override { return {}; }

private:
    // BIRIMLER and SATIN_ALINAN return references, so the empty containers must live as long as
    // the object.
    QMap<QString, QString> birimler_;
    QStringList satin_alinan_;
};

void EzlListesiAc(benchmark::State& state) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("buyuk.ezl.json"));
    {
        // The block closes the file, which flushes it to disk before the list is opened by its
        // path.
        QFile f(yol);
        if (!f.open(QIODevice::WriteOnly)) return state.SkipWithError("fixture yazılamadı");
        f.write(QByteArray::fromStdString(uret().dump(1)));
    }
    const zm::EzlDogrulayici* dogrulayici = nullptr;
    // Static, so the pointer to it stays valid for the whole run.
    static const YalnizOkuyan yedek;
    try {
        dogrulayici = &zm::ezl_bag::modul();
        state.SetLabel("ezl-1 dogrulayici eklentisi");
    } catch (const zm::Hata&) {
        // A plug-in that fails to load does not end the benchmark; it goes on with the parsing
        // class.
        dogrulayici = &yedek;
        state.SetLabel("eklenti yok: yalniz JSON okuma");
    }
    try {
        for (auto _ : state) {
            const zm::liste::ParcaListesi l = zm::liste::ezl_ac(yol, *dogrulayici);
            benchmark::DoNotOptimize(l.kalemler.size());
        }
    } catch (const zm::AcmaHatasi& h) {
        // A list that is refused is reported as a failed benchmark with the reason, instead of
        // ending the whole program.
        state.SkipWithError(h.what());
    }
}

}  // namespace

BENCHMARK(EzlListesiAc)->Unit(benchmark::kMillisecond);
