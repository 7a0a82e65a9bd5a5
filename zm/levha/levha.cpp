/*
 * Derives the figures and texts shown for a sheet-metal plan from its stored records, without
 * changing them or keeping results. Areas of single sheets feed the sharing of a group's gross
 * mass, which in turn gives the mass taken from stock. Groups without area or gross mass are
 * handled before any division.
 */
#include "zm/levha/levha.h"

#include "zm/dosya/dosya.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace zm::levha {

const QStringList ARANAN_KLASORLER = {u"."_s, u".."_s + QDir::separator() + u"XLSX DOSYALARI"_s};

namespace {

// A size in mm as short text: "1500", "2,5", "0".
QString olcu_metni(const Ondalik& d) {
    return QString::fromStdString(d.ondaliklari_sadelestir().duz_metin()).replace(u'.', u',');
}

}  // namespace

Ondalik Levha::alan() const { return en * boy; }

QString Levha::olcu() const { return olcu_metni(en) + u'×' + olcu_metni(boy); }

QString Grup::ad() const {
    QStringList parcalar_;
    if (!malzeme.isEmpty()) parcalar_ << malzeme;
    if (!kalinlik.sifir_mi()) parcalar_ << olcu_metni(kalinlik) + u" mm"_s;
    // With neither material nor thickness the raw-material code serves as the name.
    return parcalar_.isEmpty() ? hammadde : parcalar_.join(u' ');
}

long long Grup::levha_sayisi() const {
    long long toplam = 0;
    for (const Levha& l : levhalar) toplam += l.adet;
    return toplam;
}

long long Grup::stoktan_sayisi() const {
    long long toplam = 0;
    for (const Levha& l : levhalar) toplam += l.stoktan;
    return toplam;
}

Ondalik Grup::levha_kutlesi(const Levha& levha) const {
    Ondalik toplam_alan;
    for (const Levha& l : levhalar) toplam_alan += l.alan() * Ondalik(l.adet);
    if (toplam_alan.sifir_mi()) return {};
    // The result is for one piece. With 100 kg gross, two sheets of 1000×2000 and one of 1000×1000
    // get 40, 40 and 20 kg.
    return brut * levha.alan() / toplam_alan;
}

Ondalik Grup::stok_kutlesi() const {
    Ondalik toplam;
    for (const Levha& l : levhalar) toplam += levha_kutlesi(l) * Ondalik(l.stoktan);
    return toplam;
}

ParcaSayilari Grup::tum_parcalar() const {
    ParcaSayilari toplam;
    for (const ParcaSayilari* harita : {&parcalar, &sigmayan, &yetmeyen})
        for (const auto& [kod, adet] : *harita) toplam[kod] += adet;
    return toplam;
}

QString Grup::levha_metni() const {
    QStringList parcalar_;
    for (const Levha& l : levhalar) parcalar_ << QString::number(l.adet) + u" × "_s + l.olcu() + u" mm"_s;
    return parcalar_.join(u"; "_s);
}

std::optional<Ondalik> Grup::artik_orani() const {
    if (brut.sifir_mi()) return std::nullopt;
    // With 80 kg net of 100 kg gross the result is 0,2, a fraction and not a percentage.
    return Ondalik(1) - net / brut;
}

QString LevhaPlani::ad() const { return dosya::dosya_adi(yol); }

}  // namespace zm::levha
