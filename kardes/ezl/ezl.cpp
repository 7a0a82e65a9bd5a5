// Our stand-in for the ezl-1 validator. Its rules are listed in kardes/README.md.

#include "zm/dosya/dosya.h"
#include "zm/kardes/ezl_arayuz.h"
#include "zm/temel/hata.h"
#include "zm/temel/metin.h"
#include "zm/dosya/sistem.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Reads a JSON document in the ezl-1 form, checks it and answers small questions about its lines,
// makers and units, all behind a Qt plugin interface. Reading strips a byte order mark, parses the
// bytes and hands the document to a fresh checker, whose error list is returned beside the
// document. The checker first numbers the items, then resolves edges and roots against those
// numbers and last looks for a cycle, so its steps depend on their order. The plugin object holds
// no state between calls; matching of makers and order numbers rests on one shared text folding.
const auto BICIM_ADI = u"ezl-1"_s;
const auto KESIN = u"kesin"_s;

// The value must already be known to be a string: get_ref throws a type error on anything else.
QString metin(const Json& deger) { return QString::fromStdString(deger.get_ref<const std::string&>()); }

// A missing key, a null and a text all pass; only a value of another type fails.
bool metin_ya_da_bos(const Json& nesne, const char* anahtar) {
    const auto bulunan = nesne.find(anahtar);
    return bulunan == nesne.end() || bulunan->is_null() || bulunan->is_string();
}

// Checks one document and gives every error, in the order of the file.
class Denetim {
public:
    // Filled as the checks run and moved out by the caller afterwards; an empty list means that no
    // check failed.
    QStringList hatalar;

    // One object checks one document, since the item positions and edges gathered here are not
    // cleared. Edges need the item positions, roots need the set of children that the edges fill,
    // and the cycle search needs the finished edge lists. Without "kalemler" those steps are
    // skipped, which avoids reporting every reference as unknown.
    void belge(const Json& b) {
        if (!b.is_object()) {
            hatalar << u"belge bir JSON nesnesi değil"_s;
            return;
        }
        // A wrong format name does not stop the check, so the remaining errors are still gathered
        // in the same run.
        bicim(b);
        const Json* kalemler = liste(b, "kalemler");
        const Json* agac = liste(b, "agac");
        const Json* kokler = liste(b, "kokler");
        metin_listesi(b, "alanlar");
        if (kalemler) kalemleri(*kalemler);
        if (agac && kalemler) kenarlari(*agac);
        if (kokler && kalemler) kokleri(*kokler);
        uyarilari(b);
        if (agac && kalemler) dongu();
    }

private:
    QHash<QString, qsizetype> sira_;                // item key → first position
    std::vector<std::vector<qsizetype>> cocuklar_;  // by item position, in edge order
    QSet<qsizetype> alt_olanlar_;                   // positions of items under another item

    void bicim(const Json& b) {
        const auto bulunan = b.find("bicim");
        if (bulunan == b.end())
            hatalar << u"\"bicim\" yok (ezl-1 bekleniyor)"_s;
        else if (!bulunan->is_string() || metin(*bulunan) != BICIM_ADI)
            hatalar << u"biçim %1 tanınmıyor (ezl-1 bekleniyor)"_s.arg(QString::fromStdString(bulunan->dump()));
    }

    // Returns a pointer into the document itself, valid only while that document lives unchanged.
    // Null means the list is missing or of another type, and the error is then already noted.
    const Json* liste(const Json& b, const char* anahtar) {
        const auto bulunan = b.find(anahtar);
        if (bulunan == b.end()) {
            hatalar << u"\"%1\" yok"_s.arg(QLatin1StringView(anahtar));
            return nullptr;
        }
        if (!bulunan->is_array()) {
            hatalar << u"\"%1\" bir liste değil"_s.arg(QLatin1StringView(anahtar));
            return nullptr;
        }
        return &*bulunan;
    }

    // For an optional list: missing or null passes, and so does an empty list. One entry that is
    // not text fails the whole list with a single error.
    void metin_listesi(const Json& b, const char* anahtar) {
        const auto bulunan = b.find(anahtar);
        if (bulunan == b.end() || bulunan->is_null()) return;
        const bool dogru = bulunan->is_array() &&
                           std::all_of(bulunan->begin(), bulunan->end(), [](const Json& d) { return d.is_string(); });
        if (!dogru) hatalar << u"\"%1\" bir metin listesi değil"_s.arg(QLatin1StringView(anahtar));
    }

    // Notes every item's faults and records the position of each usable key. Messages count from 1
    // and positions from 0, so the item called "3. kalem" has position 2.
    void kalemleri(const Json& kalemler) {
        qsizetype n = 0;
        for (const Json& k : kalemler) {
            ++n;
            const QString yer = u"%1. kalem"_s.arg(n);
            if (!k.is_object()) {
                hatalar << yer + u" bir nesne değil"_s;
                continue;
            }
            for (const char* gerekli : {"anahtar", "tip", "tanim", "birim"}) {
                const auto bulunan = k.find(gerekli);
                if (bulunan == k.end())
                    hatalar << u"%1: \"%2\" yok"_s.arg(yer, QLatin1StringView(gerekli));
                else if (!bulunan->is_string())
                    hatalar << u"%1: \"%2\" metin değil"_s.arg(yer, QLatin1StringView(gerekli));
            }
            for (const char* istege_bagli : {"kod", "uretici", "siparis_no", "malzeme", "revizyon"})
                if (!metin_ya_da_bos(k, istege_bagli))
                    hatalar << u"%1: \"%2\" metin değil"_s.arg(yer, QLatin1StringView(istege_bagli));
            const auto anahtar = k.find("anahtar");
            if (anahtar == k.end() || !anahtar->is_string()) continue;
            // Trimmed here and again in kalem_yeri, so " A1 " and "A1" name the same item. Both
            // places must treat the key alike or references would no longer be found.
            const QString a = metin(*anahtar).trimmed();
            if (a.isEmpty())
                hatalar << yer + u": anahtar boş"_s;
            else if (!sira_.contains(a))
                sira_.insert(a, n - 1);
        }
        // Sized by all entries, including broken ones, so that a position in sira_ is also a valid
        // index here. This must happen before kenarlari stores its first edge.
        cocuklar_.resize(static_cast<std::size_t>(n));
    }

    // The position of the item an edge or root names; -1 with an error when there is none.
    qsizetype kalem_yeri(const Json& deger, const QString& yer) {
        if (!deger.is_string()) {
            hatalar << yer + u" metin değil"_s;
            return -1;
        }
        const QString a = metin(deger).trimmed();
        const auto bulunan = sira_.constFind(a);
        if (bulunan == sira_.cend()) {
            hatalar << u"%1: \"%2\" diye bir kalem yok"_s.arg(yer, a);
            return -1;
        }
        return *bulunan;
    }

    // Checks each edge and stores those whose two ends are known items. A bad quantity is reported
    // but does not drop the edge, so the root and cycle checks still see it.
    void kenarlari(const Json& agac) {
        qsizetype n = 0;
        for (const Json& e : agac) {
            const QString yer = u"%1. kenar"_s.arg(++n);
            if (!e.is_object()) {
                hatalar << yer + u" bir nesne değil"_s;
                continue;
            }
            // An end stays at -1 when its key is missing or names no item, and such an edge is not
            // stored below.
            qsizetype ust = -1, alt = -1;
            for (const char* uc : {"ust", "alt"}) {
                const auto bulunan = e.find(uc);
                if (bulunan == e.end())
                    hatalar << u"%1: \"%2\" yok"_s.arg(yer, QLatin1StringView(uc));
                else
                    (uc[0] == 'u' ? ust : alt) = kalem_yeri(*bulunan, yer + (uc[0] == 'u' ? u", üst"_s : u", alt"_s));
            }
            // Unsigned numbers are kept out of the signed read: 18446744073709551615 read as a
            // signed 64-bit number would come out as -1 and be called negative. Zero is allowed.
            const auto miktar = e.find("miktar");
            if (miktar == e.end())
                hatalar << yer + u": \"miktar\" yok"_s;
            else if (!miktar->is_number() || (miktar->is_number_float() && !std::isfinite(miktar->get<double>())))
                hatalar << yer + u": \"miktar\" sayı değil"_s;
            else if ((miktar->is_number_integer() && !miktar->is_number_unsigned() && miktar->get<std::int64_t>() < 0) ||
                     (miktar->is_number_float() && miktar->get<double>() < 0))
                hatalar << yer + u": \"miktar\" eksi olamaz"_s;
            for (const char* istege_bagli : {"miktar_turu", "alan"})
                if (!metin_ya_da_bos(e, istege_bagli))
                    hatalar << u"%1: \"%2\" metin değil"_s.arg(yer, QLatin1StringView(istege_bagli));
            if (ust >= 0 && alt >= 0) {
                cocuklar_[static_cast<std::size_t>(ust)].push_back(alt);
                alt_olanlar_.insert(alt);
            }
        }
    }

    // A root that hangs under another item would be counted once more as a tree of its own.
    void kokleri(const Json& kokler) {
        qsizetype n = 0;
        for (const Json& k : kokler) {
            const QString yer = u"%1. kök"_s.arg(++n);
            // The text is read again for the message only when kalem_yeri gave a position, which
            // proves that the value is a string.
            if (const qsizetype i = kalem_yeri(k, yer); i >= 0 && alt_olanlar_.contains(i))
                hatalar << u"%1: \"%2\" başka bir kalemin altında"_s.arg(yer, metin(k).trimmed());
        }
    }

    void uyarilari(const Json& b) {
        const auto bulunan = b.find("uyarilar");
        if (bulunan == b.end() || bulunan->is_null()) return;
        if (!bulunan->is_array()) {
            hatalar << u"\"uyarilar\" bir liste değil"_s;
            return;
        }
        qsizetype n = 0;
        for (const Json& u : *bulunan) {
            const QString yer = u"%1. uyarı"_s.arg(++n);
            // The order of the tests matters: the constant operator[] may only be used on an
            // object that has the key.
            if (!u.is_object() || !u.contains("tur") || !u["tur"].is_string())
                hatalar << yer + u": \"tur\" metni yok"_s;
            else if (!metin_ya_da_bos(u, "aciklama"))
                hatalar << yer + u": \"aciklama\" metin değil"_s;
        }
    }

    // The first cycle of the tree, by depth-first search from every item in file order.
    void dongu() {
        // White is not yet reached, grey is on the current path, black is finished with all its
        // children. Meeting a grey item again therefore closes a cycle.
        enum Renk : char { beyaz, gri, siyah };
        std::vector<Renk> renk(cocuklar_.size(), beyaz);
        QHash<qsizetype, QString> adlar;
        // Turns the key table round to name positions in the message. Edges join only positions
        // taken from sira_, so each item on a cycle has a name here.
        for (auto i = sira_.cbegin(); i != sira_.cend(); ++i) adlar.insert(i.value(), i.key());
        for (std::size_t kok = 0; kok < cocuklar_.size(); ++kok) {
            if (renk[kok] != beyaz) continue;
            // An explicit stack keeps the depth of the tree off the call stack. The second number
            // remembers where to go on once a child is finished.
            std::vector<std::pair<std::size_t, std::size_t>> yigin{{kok, 0}};  // (item, next child)
            renk[kok] = gri;
            while (!yigin.empty()) {
                // These are references into the stack, so they are taken anew each round; the
                // emplace_back below may move the elements and must stay the last use in the
                // round.
                auto& [dugum, sonraki] = yigin.back();
                if (sonraki == cocuklar_[dugum].size()) {
                    renk[dugum] = siyah;
                    yigin.pop_back();
                    continue;
                }
                const auto cocuk = static_cast<std::size_t>(cocuklar_[dugum][sonraki++]);
                // With edges A to B, B to C and C to B, the stack is A, B, C when B turns up grey.
                // The path is copied from B onwards and B is added again, giving "B → C → B"; A
                // only leads there and is left out. An item under itself gives "A → A".
                if (renk[cocuk] == gri) {
                    QStringList yol;
                    bool icinde = false;
                    for (const auto& [d, s] : yigin) {
                        icinde = icinde || d == cocuk;
                        if (icinde) yol << adlar.value(static_cast<qsizetype>(d));
                    }
                    yol << adlar.value(static_cast<qsizetype>(cocuk));
                    hatalar << u"ağaçta döngü var: "_s + yol.join(u" → "_s);
                    return;
                }
                // A black child is passed over, so a part used in several assemblies is searched
                // only once and is not mistaken for a cycle.
                if (renk[cocuk] == beyaz) {
                    renk[cocuk] = gri;
                    yigin.emplace_back(cocuk, 0);
                }
            }
        }
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included at the end, after
// the class.
class Ezl final : public QObject, public zm::EzlDogrulayici {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZM_EZL_IID FILE "ezl.json")
    Q_INTERFACES(zm::EzlDogrulayici)

public:
    QString BICIM() const override { return BICIM_ADI; }

    // Maps unit codes to the unit shown; several codes share one unit, as C62 and EA both give
    // "adet", so the table cannot be turned round without loss.
    const QMap<QString, QString>& BIRIMLER() const override {
        static const QMap<QString, QString> tablo = {
            {u"C62"_s, u"adet"_s},  {u"H87"_s, u"adet"_s}, {u"EA"_s, u"adet"_s}, {u"NAR"_s, u"adet"_s},
            {u"SET"_s, u"takım"_s}, {u"MTR"_s, u"m"_s},    {u"CMT"_s, u"cm"_s},  {u"MMT"_s, u"mm"_s},
            {u"KGM"_s, u"kg"_s},    {u"GRM"_s, u"g"_s},    {u"TNE"_s, u"t"_s},   {u"MTK"_s, u"m²"_s},
            {u"LTR"_s, u"l"_s},     {u"MTQ"_s, u"m³"_s}};
        return tablo;
    }

    const QStringList& SATIN_ALINAN() const override {
        static const QStringList turler = {u"hazir"_s, u"norm"_s};
        return turler;
    }

    QString URETICI_BILINMIYOR() const override { return u"BİLİNMİYOR"_s; }

    // The document is returned even when the checks found errors, so a caller must look at hatalar
    // before relying on its structure. A DegerHatasi from parsing becomes the only error; the file
    // is read outside the try, so an exception from there goes to the caller.
    zm::EzlOkuma oku(const QString& yol) const override {
        QByteArray bayt = zm::sistem::tumunu_oku(yol);
        if (bayt.startsWith("\xEF\xBB\xBF")) bayt.remove(0, 3);
        zm::EzlOkuma sonuc;
        try {
            sonuc.belge = zm::dosya::json_coz(bayt);
        } catch (const zm::DegerHatasi& h) {
            sonuc.hatalar << h.mesaj();
            return sonuc;
        }
        Denetim denetim;
        denetim.belge(sonuc.belge);
        sonuc.hatalar = std::move(denetim.hatalar);
        return sonuc;
    }

    QString katla(const QString& metin) const override { return zm::metin::katla(metin); }

    // Joins the folded maker and order number with a bar. An empty result means that there is
    // nothing to match by: the order number folds to nothing, or the maker is empty or the unknown
    // word. Callers must not treat two empty keys as a match.
    QString eslesme_anahtari(const QString& uretici, const QString& siparis_no) const override {
        const QString siparis = zm::metin::katla(siparis_no);
        if (siparis.isEmpty()) return {};
        const QString katli = zm::metin::katla(uretici);
        return katli_bilinmiyor(katli) ? QString() : katli + u'|' + siparis;
    }

    bool uretici_bilinmiyor(const QString& uretici) const override {
        return katli_bilinmiyor(zm::metin::katla(uretici));
    }

    // The edge's own non-empty "alan" wins; otherwise the first entry of the document's "alanlar"
    // serves, and without a usable one the result is empty.
    QString satir_alani(const Json& belge, const Json& kenar) const override {
        const auto alan = kenar.find("alan");
        if (alan != kenar.end() && alan->is_string() && !alan->get_ref<const std::string&>().empty())
            return metin(*alan);
        const auto alanlar = belge.find("alanlar");
        if (alanlar != belge.end() && alanlar->is_array() && !alanlar->empty() && alanlar->front().is_string())
            return metin(alanlar->front());
        return {};
    }

    // A missing, null or non-text value counts as "kesin", but an empty text is returned as it
    // stands.
    QString miktar_turu(const Json& kenar) const override {
        const auto tur = kenar.find("miktar_turu");
        return tur != kenar.end() && tur->is_string() ? metin(*tur) : KESIN;
    }

private:
    // The maker word of a folded maker: every match key asks, so the word is folded once.
    bool katli_bilinmiyor(const QString& katli) const {
        static const QString bilinmiyor = zm::metin::katla(URETICI_BILINMIYOR());
        return katli.isEmpty() || katli == bilinmiyor;
    }
};

}  // namespace

#include "ezl.moc"
