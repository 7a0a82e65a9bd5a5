/*
 * Flattens a purchase result into strings, so that two results can be compared as lists. Warnings
 * come first, then projects, rates, one entry with the two counts, and last the lines of satirlar
 * followed by those of hammaddesiz. A line is one entry: its fixed fields, then its projeler,
 * parcalar and levhalar, joined with bars, so a difference points to the line it is in.
 */
#include "destek/satinalma.h"

using namespace Qt::StringLiterals;

namespace zm::test {

namespace {

// A missing number becomes "-", which keeps it apart from zero.
QString o(const std::optional<Ondalik>& d) { return d ? QString::fromStdString(d->bilimsel_metin()) : u"-"_s; }

}  // namespace

QStringList butun_alanlar(const satinalma::AlimSonucu& s) {
    QStringList g = s.uyarilar;
    // A project P with kalem 3, an empty hata and the notes a and b gives "P|3||a;b".
    for (const satinalma::ProjeDurumu& d : s.projeler)
        g << d.ad + u'|' + QString::number(d.kalem) + u'|' + d.hata + u'|' + d.notlar.join(u';');
    for (const auto& [para, kur] : s.kurlar) g << para + u'=' + o(kur);
    g << QString::number(s.disarida) + u'|' + QString::number(s.kullanilamayan);
    for (const auto* satirlar : {&s.satirlar, &s.hammaddesiz})
        for (const satinalma::AlimSatiri& a : *satirlar) {
            // The fixed fields keep their places even when empty, so the same position means the
            // same field in both results. adaylar enters by its size alone.
            QStringList f{a.anahtar,
                          a.kod,
                          a.uretici,
                          a.siparis_no,
                          a.tanim,
                          a.birim,
                          a.tip,
                          a.tur,
                          o(a.miktar),
                          o(a.birim_fiyat),
                          a.para,
                          o(a.kur),
                          o(a.tutar_tl),
                          a.tedarikci,
                          a.kaynak,
                          QString::number(a.tedarikci_sayisi),
                          a.durum,
                          QString::number(a.kestirim),
                          a.malzeme,
                          QString::number(a.disaridan),
                          QString::number(a.adaylar.size()),
                          o(a.paket),
                          o(a.paket_sayisi),
                          o(a.siparis_miktari),
                          a.bilgi,
                          o(a.kg_m),
                          o(a.stok_kg)};
            for (const auto& [ad, m] : a.projeler) f << ad + u'=' + o(m);
            for (const auto& [uzunluk, sayi_] : a.parcalar) f << o(uzunluk) + u'x' + o(sayi_);
            // With adet 3 and no stoktan the entry ends in ":3/-".
            for (const auto& [olcu, l] : a.levhalar)
                f << o(olcu.first) + u'x' + o(olcu.second) + u':' + o(l.adet) + u'/' + o(l.stoktan);
            g << f.join(u'|');
        }
    return g;
}

}  // namespace zm::test
