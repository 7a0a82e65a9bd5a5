// Our stand-in for the code-scheme engine. Its scheme language is described in kardes/README.md.

#include "zm/kardes/kod_arayuz.h"

#include <QObject>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Builds code schemes from JSON and uses them to check codes, split them and tell their level. A
// definition is validated in full before a scheme object exists, and that object is constant
// afterwards, so its methods need no checks of the scheme itself. Validity and level both rest on
// the same splitting step, where an empty list stands for a code that does not fit. These four
// names are the only levels a definition may use, and they are handed out as the roles too.
const QStringList SEVIYELER = {u"Proje"_s, u"Grup"_s, u"Montaj"_s, u"Parça"_s};

// Parsed on the first call and kept for the whole run, so references into it stay valid. Its group
// lengths 4, 4, 2, 2 and 3 fit a code such as 1000-0001-01-00-000.
const Json& varsayilan() {
    static const Json sema = Json::parse(R"({
 "ayirici": "-",
 "gruplar": [
  {"ad": "firma", "basamak": 4},
  {"ad": "proje", "basamak": 4, "seviye": "Proje"},
  {"ad": "grup", "basamak": 2, "seviye": "Grup"},
  {"ad": "montaj", "basamak": 2, "seviye": "Montaj"},
  {"ad": "parca", "basamak": 3, "seviye": "Parça"}
 ]
})");
    return sema;
}

struct Grup {
    int basamak = 0;
    QString seviye;  // the code's level when this is its last group that is not all zeros
};

class GrupluSema final : public zm::KodSemasi {
public:
    // Relies on sema_kur for its arguments: a non-empty separator without digits and at least one
    // group.
    GrupluSema(QString ayirici, std::vector<Grup> gruplar)
        : ayirici_(std::move(ayirici)), gruplar_(std::move(gruplar)) {}

    bool gecerli(const QString& kod) const override { return !coz(kod).isEmpty(); }

    // The count is compared first, which keeps the index into gruplar_ in range. With the default
    // scheme "1000-0001-01" gives three parts instead of five and so an empty list. Only the
    // digits 0 to 9 pass, not those of other scripts.
    QStringList coz(const QString& kod) const override {
        const QStringList parcalar = kod.split(ayirici_);
        if (parcalar.size() != static_cast<qsizetype>(gruplar_.size())) return {};
        for (qsizetype i = 0; i < parcalar.size(); ++i) {
            const QString& p = parcalar[i];
            if (p.size() != gruplar_[static_cast<std::size_t>(i)].basamak ||
                !std::all_of(p.cbegin(), p.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                return {};
        }
        return parcalar;
    }

    // Searches from the right for a group that is not all zeros. In 1000-0001-01-00-000 the last
    // two are zeros and "01" decides, giving "Grup". A code that does not fit has no parts and
    // gives an empty level, as does one whose deciding group has none, such as
    // 1000-0000-00-00-000.
    QString seviye(const QString& kod) const override {
        const QStringList parcalar = coz(kod);
        for (auto i = parcalar.size(); i-- > 0;)
            if (std::any_of(parcalar[i].cbegin(), parcalar[i].cend(), [](QChar c) { return c != u'0'; }))
                return gruplar_[static_cast<std::size_t>(i)].seviye;
        return {};
    }

private:
    QString ayirici_;
    std::vector<Grup> gruplar_;
};

QString dokum(const Json& deger) { return QString::fromStdString(deger.dump()); }

// Reads a scheme; missing keys take the default scheme's values.
std::shared_ptr<const GrupluSema> sema_kur(const Json& tanim) {
    if (!tanim.is_object()) throw zm::SemaHatasi(u"kod şeması bir nesne değil: "_s + dokum(tanim));
    // Only a missing key takes the default; an explicit null is kept and fails the next check.
    const Json& ayirici = tanim.contains("ayirici") ? tanim["ayirici"] : varsayilan()["ayirici"];
    if (!ayirici.is_string() || ayirici.get_ref<const std::string&>().empty())
        throw zm::SemaHatasi(u"\"ayirici\" boş olmayan bir metin olmalı: "_s + dokum(ayirici));
    const QString ayrac = QString::fromStdString(ayirici.get<std::string>());
    // A digit in the separator would also be found inside the groups and split them apart.
    if (std::any_of(ayrac.cbegin(), ayrac.cend(), [](QChar c) { return c.isDigit(); }))
        throw zm::SemaHatasi(u"\"ayirici\" rakam içeremez: "_s + ayrac);
    const Json& gruplar = tanim.contains("gruplar") ? tanim["gruplar"] : varsayilan()["gruplar"];
    if (!gruplar.is_array() || gruplar.empty()) throw zm::SemaHatasi(u"\"gruplar\" boş olmayan bir liste olmalı"_s);
    std::vector<Grup> okunan;
    for (const Json& g : gruplar) {
        const QString yer = u"%1. grup"_s.arg(okunan.size() + 1);
        if (!g.is_object()) throw zm::SemaHatasi(yer + u" bir nesne değil"_s);
        const auto basamak = g.find("basamak");
        // Read wide: a narrowing read would take 4294967297 for 1.
        if (basamak == g.end() || !basamak->is_number_integer() || basamak->get<std::int64_t>() < 1 ||
            basamak->get<std::int64_t>() > 12)
            throw zm::SemaHatasi(yer + u": \"basamak\" 1 ile 12 arasında bir tam sayı olmalı"_s);
        Grup grup{basamak->get<int>(), {}};
        const auto seviye = g.find("seviye");
        if (seviye != g.end() && !seviye->is_null()) {
            // A value that is not text becomes an empty string, which is no known level, so it
            // ends in the same error as a wrong name. Null or a missing key means a group without
            // a level.
            grup.seviye = seviye->is_string() ? QString::fromStdString(seviye->get<std::string>()) : QString();
            if (!SEVIYELER.contains(grup.seviye))
                throw zm::SemaHatasi(u"%1: seviye %2 tanınmıyor (%3)"_s.arg(yer, dokum(*seviye), SEVIYELER.join(u", "_s)));
        }
        okunan.push_back(std::move(grup));
    }
    return std::make_shared<const GrupluSema>(ayrac, std::move(okunan));
}

class Kod final : public QObject, public zm::KodMotoru {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZM_KOD_IID FILE "kod.json")
    Q_INTERFACES(zm::KodMotoru)

public:
    // Null asks for the default scheme, which goes through the same checks. A definition holding
    // only the separator "." keeps the default groups and accepts 1000.0001.01.00.000.
    std::shared_ptr<const zm::KodSemasi> Sema(const Json& kod_semasi) const override {
        return sema_kur(kod_semasi.is_null() ? varsayilan() : kod_semasi);
    }
    const QStringList& ROLLER() const override { return SEVIYELER; }
    const Json& VARSAYILAN_SEMA() const override { return varsayilan(); }
};

}  // namespace

#include "kod.moc"
