/*
 * Classifies a parts-list item for costing: whether it takes a price, which cost type it falls
 * under, how it is named and which identity marks an equal raw material. The functions keep no
 * state and read only their arguments and the constant tables, so none has to be called before
 * another.
 */
#include "zm/maliyet/maliyet.h"

#include "zm/temel/birim.h"
#include "zm/liste/liste.h"
#include "zm/temel/metin.h"

using namespace Qt::StringLiterals;

namespace zm::maliyet {

QString tur_etiketi(const QString& kod) { return TUR_ADI.contains(kod) ? TUR_ADI.at(kod) : kod; }

const tsl::ordered_map<QString, QString> VARSAYILAN_TUR = {
    {u"hammadde"_s, MALZEME},   {u"uretim"_s, MALZEME}, {u"norm"_s, SATIN_ALINAN},
    {u"hazir"_s, SATIN_ALINAN}, {u"montaj"_s, DIGER},
};

// FASON is an inline variable defined above in the included header, so it is already built when
// this set copies it.
const QSet<QString> HAMMADDE_AYRICA = {FASON};

bool fiyatlanir_mi(const liste::Kalem& kalem) { return kalem.yaprak || kalem.hammaddeli; }

QString varsayilan_tur(const liste::Kalem& kalem) {
    if (!kalem.tip.isEmpty()) {
        const auto bulunan = VARSAYILAN_TUR.find(kalem.tip);
        // A type outside the table becomes DIGER; the guesses below serve only an item without a
        // type.
        return bulunan == VARSAYILAN_TUR.end() ? DIGER : bulunan->second;
    }
    if (kalem.kod.isEmpty() && (!kalem.uretici.isEmpty() || !kalem.siparis_no.isEmpty())) return SATIN_ALINAN;
    return MALZEME;
}

QString kalem_adi(const liste::Kalem& kalem) {
    if (!kalem.kod.isEmpty()) return kalem.kod;
    return kalem.siparis_no.isEmpty() ? kalem.anahtar : kalem.siparis_no;
}

QString esdeger_kimligi(const liste::Kalem& kalem) {
    if (kalem.tip != u"hammadde"_s || kalem.tanim.isEmpty()) return {};
    return metin::katla(kalem.tanim) + u'|' + birim::kiyas(kalem.birim);
}

QString birlestir(const QString& a, const QString& b, const QString& ayrac) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + ayrac + b;
}

}  // namespace zm::maliyet
