#include "zm/katalog/katalog_duzen.h"

#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/temel/metin.h"
#include "zm/temel/sayi_siniri.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::katalog {

namespace {

// Currency names and signs, folded once; JPY and CNY pass only as three-letter codes.
const QHash<QString, QString>& para_adlari()
{
    static const QHash<QString, QString> tablo = [] {
        const std::pair<QString, QString> yazilis[] = {
            {u"TL"_s, u"TRY"_s},          {u"₺"_s, u"TRY"_s},     {u"TRY"_s, u"TRY"_s},
            {u"YTL"_s, u"TRY"_s},         {u"Türk lirası"_s, u"TRY"_s},
            {u"EUR"_s, u"EUR"_s},         {u"€"_s, u"EUR"_s},     {u"Euro"_s, u"EUR"_s},
            {u"Avro"_s, u"EUR"_s},        {u"USD"_s, u"USD"_s},   {u"$"_s, u"USD"_s},
            {u"Dolar"_s, u"USD"_s},       {u"ABD doları"_s, u"USD"_s},
            {u"GBP"_s, u"GBP"_s},         {u"£"_s, u"GBP"_s},     {u"Sterlin"_s, u"GBP"_s},
            {u"CHF"_s, u"CHF"_s},         {u"İsviçre frangı"_s, u"CHF"_s},
        };
        QHash<QString, QString> t;
        for (const auto& [ad, kod] : yazilis)
            t.insert(metin::katla(ad), kod);
        return t;
    }();
    return tablo;
}

}  // namespace

std::optional<Ondalik> sayi_denetle(const QString& a, const std::optional<Ondalik>& v)
{
    if (!v)
        return v;
    const Alan* al = alan(a);
    const QString etiket = al ? al->etiket : a;
    eksiyi_reddet(v, etiket);
    if (a == u"paket"_s && v->sifir_mi())
        throw DegerHatasi(etiket + u" sıfır olamaz (boş bırakın)"_s);
    if (sayi::asiri_buyuk(*v))
        throw DegerHatasi(etiket + u" çok büyük"_s);
    return v;
}

QString para_coz(const QString& metin, const QString& varsayilan)
{
    const QString t = metin.trimmed();
    if (t.isEmpty())
        return varsayilan;
    auto it = para_adlari().constFind(metin::katla(t));
    if (it != para_adlari().constEnd())
        return *it;
    if (t.size() == 3 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); }))
        return t.toUpper();
    throw DegerHatasi(u"para birimi tanınmadı: \""_s + t + u'"');
}

}  // namespace zm::katalog

namespace zm::katalog {

namespace {

void konum_denetle(const Katalog& k, qsizetype i)
{
    if (i < 0 || i >= qsizetype(k.kayitlar.size()))
        throw DegerHatasi(u"Katalogda "_s + QString::number(i + 1) + u". kayıt yok."_s);
}

void kimlik_denetle(const KayitP& kayit)
{
    if (!kayit || kayit->kimlik().isEmpty())
        throw DegerHatasi(u"Kayıtta kod ya da sipariş no olmalı."_s);
}

}  // namespace

bool Katalog::kimlik_cakisiyor(const Kayit& kayit, std::optional<qsizetype> haric) const
{
    const QString tam = kayit.tam_kimlik();
    if (tam.isEmpty())
        return false;
    for (qsizetype i = 0; i < qsizetype(kayitlar.size()); ++i)
        if (i != haric && kayitlar[i]->tam_kimlik() == tam)
            return true;
    return false;
}

void Katalog::ekle(KayitP kayit)
{
    kimlik_denetle(kayit);
    if (kimlik_cakisiyor(*kayit))
        throw DegerHatasi(u"Bu kalem bu tedarikçiyle katalogda zaten var."_s);
    kayitlar.push_back(kayit);
    _tercihleri_duzelt(kayit);
    _bozuldu();
}

void Katalog::guncelle(qsizetype i, KayitP kayit)
{
    konum_denetle(*this, i);
    kimlik_denetle(kayit);
    if (kimlik_cakisiyor(*kayit, i))
        throw DegerHatasi(u"Bu kalem bu tedarikçiyle katalogda başka bir kayıtta var."_s);
    kayitlar[i] = kayit;
    _tercihleri_duzelt(kayit);
    _bozuldu();
}

void Katalog::sil(const std::vector<qsizetype>& sira)
{
    std::vector<qsizetype> konumlar = sira;
    for (qsizetype i : konumlar)
        konum_denetle(*this, i);
    std::sort(konumlar.begin(), konumlar.end(), std::greater<>());
    konumlar.erase(std::unique(konumlar.begin(), konumlar.end()), konumlar.end());
    for (qsizetype i : konumlar)
        kayitlar.erase(kayitlar.begin() + i);
    _bozuldu();
}

}  // namespace zm::katalog
