/*
 * Turns stored values into the Turkish texts shown on screen: dates, prices, unit names, and the
 * changes between two catalogue records. The record functions follow the catalogue's field table,
 * whose entries point at the member of Kayit to read, so most fields need no code of their own
 * here. The unit tables are returned by reference, with a static empty map standing in when there
 * is nothing to show.
 */
#include "zm/pencere/cerceve/gosterim.h"

#include "zm/kardes/ezl_bag.h"
#include "zm/temel/hata.h"
#include "zm/temel/sayi.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace zm::pencere {

QString html(const QString& metin) {
    QString s = metin;
    // The ampersand goes first: "<" must end as "&lt;", and replacing "&" afterwards would turn
    // that into "&amp;lt;".
    s.replace(u"&"_s, u"&amp;"_s);
    s.replace(u"<"_s, u"&lt;"_s);
    s.replace(u">"_s, u"&gt;"_s);
    return s;
}

const QMap<QString, QString>& ezl_birimleri() {
    static const QMap<QString, QString> bos;
    try {
        return ezl_bag::modul().BIRIMLER();
    } catch (const Hata&) {
        // A module that raises Hata costs only the unit names; callers get an empty table and need
        // no handling of their own.
        return bos;
    }
}

const QMap<QString, QString>& birim_adlari(const liste::ParcaListesi& liste) {
    static const QMap<QString, QString> bos;
    return liste.bicim == u"ezl-1"_s ? ezl_birimleri() : bos;
}

QString tarih_yaz(const std::optional<QString>& iso) {
    const QString metin = iso.value_or(QString());
    const QStringList parca = metin.split(u'-');
    // Only a text of exactly three dash-separated parts is turned round: "2026-11" has two and
    // comes back as it is, and a missing date gives an empty text.
    if (parca.size() != 3) return metin;
    return parca.at(2) + u'.' + parca.at(1) + u'.' + parca.at(0);
}

// Fields with their own format are answered by name first; the rest go through the field table,
// where numbers would get the general format. An unknown name gives an empty text, as does a
// preference that is not set.
QString kayit_metni(const katalog::Kayit& k, const QString& a) {
    if (a == u"birim_fiyat"_s) return sayi::fiyat_yaz(k.birim_fiyat);
    if (a == u"liste_fiyati"_s) return sayi::fiyat_yaz(k.liste_fiyati);
    if (a == u"iskonto_yuzde"_s) return sayi::miktar_yaz(k.iskonto_yuzde);
    if (a == u"paket"_s) return sayi::miktar_yaz(k.paket);
    if (a == u"tarih"_s) return tarih_yaz(k.tarih);
    if (a == u"tercih"_s) return k.tercih ? u"evet"_s : QString();
    const katalog::Alan* alan = katalog::alan(a);
    if (alan && alan->metin) return k.*(alan->metin);
    if (alan && alan->sayi) return sayi::yaz(k.*(alan->sayi), std::nullopt);
    return {};
}

namespace {

// Stands for an empty value in a difference, so that both sides of the arrow show something: a
// note filled in for the first time reads "— → text".
const QString YOK = u"—"_s;

QString sayi_metni(const std::optional<Ondalik>& d) { return d ? sayi::yaz(d, std::nullopt) : YOK; }
QString deger_metni(const QString& s) { return s.isEmpty() ? YOK : s; }
QString deger_metni(bool b) { return b ? u"evet"_s : u"hayır"_s; }

}  // namespace

// Walks the visible fields in table order and joins those that differ; equal records give an empty
// text.
QString farklar(const katalog::Kayit& eski, const katalog::Kayit& yeni) {
    QStringList parcalar;
    for (const katalog::Alan& alan : katalog::GORUNEN) {
        QString onceki, sonraki;
        if (alan.sayi) {
            // These are optionals: two missing numbers count as equal, while a missing one and a
            // zero differ and are listed.
            const auto& a = eski.*(alan.sayi);
            const auto& b = yeni.*(alan.sayi);
            if (a == b) continue;
            onceki = sayi_metni(a);
            sonraki = sayi_metni(b);
        } else if (alan.metin) {
            const QString& a = eski.*(alan.metin);
            const QString& b = yeni.*(alan.metin);
            if (a == b) continue;
            onceki = deger_metni(a);
            sonraki = deger_metni(b);
        } else {  // the preference flag
            // Reached by any field with neither a number nor a text member, so another such field
            // in GORUNEN would need its own branch or it would be compared as the preference.
            if (eski.tercih == yeni.tercih) continue;
            onceki = deger_metni(eski.tercih);
            sonraki = deger_metni(yeni.tercih);
        }
        parcalar.append(alan.etiket + u": "_s + onceki + u" → "_s + sonraki);
    }
    return parcalar.join(u"; "_s);
}

}  // namespace zm::pencere
