#include "zm/dosya/maliyet_json.h"

#include "zm/temel/pymetin.h"
#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"

#include <QFileInfo>
#include <vector>

using namespace Qt::StringLiterals;

namespace zm::maliyet {

namespace {

using Json = nlohmann::ordered_json;

// The library's DOM builder, except that a fractional number arrives with its token text.
class KesinKurucu : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using json_sax_dom_parser::json_sax_dom_parser;
    bool number_float(double, const std::string& metin) {
        Json::binary_t b(std::vector<std::uint8_t>(metin.begin(), metin.end()), pymetin::KESIN_ALTTUR);
        return binary(b);
    }
};

// Walks with a stack of its own: a file chooses how deep its arrays nest.
bool kesirli_var(const Json& kok) {
    std::vector<const Json*> bekleyen{&kok};
    while (!bekleyen.empty()) {
        const Json* v = bekleyen.back();
        bekleyen.pop_back();
        if (v->is_number_float()) return true;
        if (v->is_structured())
            for (const auto& e : *v) bekleyen.push_back(&e);
    }
    return false;
}

}  // namespace

Json kesin_coz(QByteArrayView bayt) {
    // The plain parse gives the shared checks and messages; the second pass only keeps literals.
    Json duz = dosya::json_coz(bayt);
    if (!kesirli_var(duz)) return duz;
    duz = Json();  // two whole trees of a large document would not fit where one does
    Json v;
    KesinKurucu kurucu(v);
    Json::sax_parse(bayt.begin(), bayt.end(), &kurucu);
    return v;
}

std::pair<Json, dosya::Iz> kesin_oku(const QString& yol) {
    static const QByteArrayView BOM("\xEF\xBB\xBF");
    for (int deneme = 0;; ++deneme) {
        auto [v, iz] = dosya::json_oku(yol);
        if (!kesirli_var(v)) return {std::move(v), iz};
        v = Json();
        // A second read; its bytes count only when they are the ones the fingerprint describes.
        QByteArray bayt;
        try {
            bayt = sistem::tumunu_oku(yol, dosya::belge_siniri());
        } catch (const DosyaHatasi& h) {
            throw DegerHatasi(u"Dosya okunamadı ("_s + QFileInfo(yol).fileName() + u"): "_s + h.neden());
        }
        const QString sha = dosya::sha256_baytlar(bayt);
        if (sha == iz.sha) {
            QByteArrayView govde = bayt;
            if (govde.startsWith(BOM)) govde = govde.sliced(BOM.size());
            return {kesin_coz(govde), iz};
        }
        if (deneme == 2)
            throw DegerHatasi(u"Dosya okunamadı ("_s + QFileInfo(yol).fileName() + u"): okunurken değişti"_s);
    }
}

std::optional<std::string> sayi_metni(const Json& v) {
    if (const auto m = pymetin::kesin_metni(v)) return std::string(*m);
    if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
    if (v.is_number_float()) return pymetin::kesirli(v.get<double>()).toStdString();
    return std::nullopt;
}

std::optional<Ondalik> kesin_ondalik(std::string_view literal) {
    const std::optional<Ondalik> d = sayi::disaridan_oku(QString::fromUtf8(literal.data(), qsizetype(literal.size())));
    if (d && !pymetin::kesin_tamsayi_mi(literal))
        if (const auto kisa = sayi::coz(pymetin::kesin_kesirli(literal)); kisa && *kisa == *d) return kisa;
    return d;
}

Json sade(const Json& v) {
    if (const auto m = pymetin::kesin_metni(v)) return pymetin::kesin_kesirli(*m);
    if (!v.is_structured()) return v;
    Json s = v.is_object() ? Json::object() : Json::array();
    if (v.is_object())
        for (const auto& [k, e] : v.items()) s[k] = sade(e);
    else
        for (const auto& e : v) s.push_back(sade(e));
    return s;
}

}  // namespace zm::maliyet
