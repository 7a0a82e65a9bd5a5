#include "zm/dosya/maliyet_json.h"

#include "zm/temel/pymetin.h"
#include "zm/dosya/dosya.h"

#include <QUuid>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zm::maliyet {

namespace {

using Json = nlohmann::ordered_json;

// The library's DOM builder, except that a fractional number arrives with its token text, and so
// does a text that begins with `isaret`: a number too large for the library, wrapped by tasanlar.
class KesinKurucu : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    KesinKurucu(Json& kok, std::string isaret) : json_sax_dom_parser(kok), isaret_(std::move(isaret)) {}
    bool number_float(double, const std::string& metin) { return literal(metin); }
    bool string(std::string& metin) {
        if (!isaret_.empty() && metin.starts_with(isaret_)) return literal(metin.substr(isaret_.size()));
        return json_sax_dom_parser::string(metin);
    }

private:
    bool literal(const std::string& metin) {
        Json::binary_t b(std::vector<std::uint8_t>(metin.begin(), metin.end()), pymetin::KESIN_ALTTUR);
        return binary(b);
    }
    std::string isaret_;
};

// A number token as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool json_sayisi_mi(std::string_view t) {
    const auto rakamlar = [&t] {
        const std::size_t n = std::min(t.find_first_not_of("0123456789"), t.size());
        t.remove_prefix(n);
        return n;
    };
    if (t.starts_with('-')) t.remove_prefix(1);
    const bool sifirla = t.starts_with('0');
    const std::size_t tam = rakamlar();
    if (tam == 0 || (sifirla && tam > 1)) return false;
    if (t.starts_with('.')) {
        t.remove_prefix(1);
        if (rakamlar() == 0) return false;
    }
    if (t.starts_with('e') || t.starts_with('E')) {
        t.remove_prefix(1);
        if (t.starts_with('+') || t.starts_with('-')) t.remove_prefix(1);
        if (rakamlar() == 0) return false;
    }
    return t.empty();
}

// Whether a number token is one the library refuses as beyond a double's range (too small for a
// double is no overflow: the library reads it as zero).
bool tasar_mi(std::string_view belirtec) {
    return json_sayisi_mi(belirtec) && std::isinf(pymetin::kesin_kesirli(belirtec));
}

// The bytes with every number token outside the texts that a double cannot hold turned into a text
// `"` + isaret + token + `"`; none when there is no such token. The tokens are only found here:
// whether the whole is JSON the parser decides.
std::optional<QByteArray> tasanlar(QByteArrayView bayt, const std::string& isaret) {
    static constexpr std::string_view SAYI_ICI = "0123456789+-.eE";
    std::optional<QByteArray> sonuc;
    qsizetype yazilan = 0;  // bytes of `bayt` already in `sonuc`
    bool metinde = false;
    for (qsizetype i = 0; i < bayt.size(); ++i) {
        const char c = bayt[i];
        if (metinde) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                metinde = false;
            continue;
        }
        if (c == '"') {
            metinde = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        qsizetype son = i;
        while (son < bayt.size() && SAYI_ICI.find(bayt[son]) != std::string_view::npos) ++son;
        const QByteArrayView belirtec = bayt.sliced(i, son - i);
        if (tasar_mi(std::string_view(belirtec.data(), std::size_t(belirtec.size())))) {
            if (!sonuc) sonuc.emplace().reserve(bayt.size() + 64);
            sonuc->append(bayt.sliced(yazilan, i - yazilan)).append('"').append(isaret.data(), qsizetype(isaret.size()));
            sonuc->append(belirtec).append('"');
            yazilan = son;
        }
        i = son - 1;
    }
    if (sonuc) sonuc->append(bayt.sliced(yazilan));
    return sonuc;
}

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

Json kesin_coz(QByteArrayView bayt, Tasan tasan) {
    // A mark that no text of the file can begin with: a control character, then 128 random bits.
    std::string isaret;
    std::optional<QByteArray> sarili;
    if (tasan == Tasan::tut) {
        isaret = "\x01" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ":";
        // Written as JSON text, the control character escaped.
        sarili = tasanlar(bayt, "\\u0001" + isaret.substr(1));
        if (sarili) bayt = *sarili;
    }
    // The plain parse gives the shared checks and messages; the second pass only keeps literals.
    Json duz = dosya::json_coz(bayt);
    if (!sarili && !kesirli_var(duz)) return duz;
    duz = Json();  // two whole trees of a large document would not fit where one does
    Json v;
    KesinKurucu kurucu(v, sarili ? isaret : std::string());
    Json::sax_parse(bayt.begin(), bayt.end(), &kurucu);
    return v;
}

std::pair<Json, dosya::Iz> kesin_oku(const QString& yol, Tasan tasan) {
    // One read, and one tree at a time: the fingerprint belongs to the very bytes parsed.
    return dosya::json_oku(yol, [tasan](QByteArrayView bayt) { return kesin_coz(bayt, tasan); });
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
