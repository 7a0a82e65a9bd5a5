// Reading an edited parts-list workbook: the sheet, its header row, the filled rows, the formula
// cells whose value was never saved, and the cost-summary rows; the cell converters.

#include "zm/fark/geri_alis.h"
#include "zm/fark/geri_alis_ic.h"

#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/temel/metin.h"
#include "zm/temel/pymetin.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zm::geri_alis {

using xlsx::Hucre;

namespace {

const QString BASLIK_HATASI =
    u"Başlık satırı bulunamadı (Kod ve Birim fiyat sütunları gerekli). ZEMBRA'in çıkardığı Parça Listesi dosyası mı?"_s;
constexpr int BASLIK_ARAMA = 10;

// The header-cell text: 0 and false read as empty, like an empty cell.
QString baslik_metni(const Hucre& v) {
    if (v.dogruluk() == false || v.tamsayi() == 0 || v.kesirli() == 0.0) return {};
    return ic::duz_metin(v).trimmed();
}

// Python's time form: microseconds only when there are any.
QString saat_metni(const QTime& t) {
    const QString s = t.toString(u"HH:mm:ss"_s);
    return t.msec() ? s + u'.' + QString::number(t.msec() * 1000).rightJustified(6, u'0') : s;
}

bool dolu(const Hucre& v) { return !v.bos_mu() && v.metin() != QString(); }

}  // namespace

namespace ic {

bool formul_var_mi(const xlsx::Arsiv& arsiv, const QString& uye) {
    // By the element's name, not by bytes: a program may write "<f" followed by a line break.
    return xlsx::oge_var_mi(arsiv, uye, "f");
}

QString duz_metin(const Hucre& v) {
    using T = Hucre::Tur;
    switch (v.tur()) {
    case T::bos: return {};
    case T::metin: return *v.metin();
    case T::tamsayi: return QString::number(*v.tamsayi());
    case T::kesirli: return pymetin::kesirli(*v.kesirli());
    case T::ondalik: return QString::fromStdString(v.ondalik()->bilimsel_metin());
    case T::dogruluk: return pymetin::dogruluk(*v.dogruluk());
    case T::tarih: return v.tarih()->toString(u"yyyy-MM-dd"_s);
    case T::tarih_saat: {
        const QDateTime t = *v.tarih_saat();
        return t.date().toString(u"yyyy-MM-dd "_s) + saat_metni(t.time());
    }
    case T::saat: return saat_metni(*v.saat());
    }
    return {};
}

QString hucre_metni(const Hucre& v) {
    // However large: a key or a code is text, not an amount the number rule would bound.
    if (const auto d = v.kesirli())
        if (auto tam = pymetin::tam_kesirli(*d)) return *std::move(tam);
    if (const auto t = v.tarih()) return t->toString(u"dd.MM.yyyy"_s);
    if (const auto t = v.tarih_saat()) return t->date().toString(u"dd.MM.yyyy"_s);
    return duz_metin(v).trimmed();
}

std::optional<Ondalik> hucre_sayisi(const Hucre& v) {
    if (v.bos_mu() || v.metin() == QString()) return std::nullopt;
    if (v.dogruluk()) throw SayiHatasi(u"sayı değil"_s);
    if (const auto t = v.tamsayi()) return sayi::coz(*t);
    if (const auto d = v.kesirli())
        return sayi::coz(*d);  // through the shortest text that gives the stored double back
    return sayi::coz(duz_metin(v), sayi::Kip::dosya);
}

}  // namespace ic

Okunan oku(const QString& yol) {
    xlsx::Satirlar degerler, formul_satirlari;
    Okunan o;
    {
        std::optional<xlsx::Okuyucu> wb, wf;
        const auto acilamadi = [&](const QString& neden) {
            return DegerHatasi(dosya::dosya_adi(yol) + u" açılamadı: "_s + neden);
        };
        try {
            wb.emplace(yol);
        } catch (const Hata& h) {
            throw acilamadi(h.mesaj());
        }
        const QStringList& adlar = wb->sayfa_adlari();
        if (adlar.isEmpty()) throw acilamadi(u"çalışma sayfası yok"_s);
        const qsizetype sayfa = std::max<qsizetype>(adlar.indexOf(SAYFA), 0);
        try {
            if (ic::formul_var_mi(wb->arsiv(), wb->sayfa_uyesi(sayfa))) wf.emplace(yol);
        } catch (const Hata& h) {
            throw acilamadi(h.mesaj());
        }
        degerler = wb->satirlar(sayfa);
        if (wf) formul_satirlari = wf->satirlar(sayfa, xlsx::Okuma::formuller);
        if (const qsizetype m = adlar.indexOf(u"Maliyet"_s); m >= 0) o.maliyet = wb->satirlar(m);
    }

    const QString kod = metin::katla(u"Kod"_s), birim_fiyat = metin::katla(u"Birim fiyat"_s);
    std::optional<qsizetype> baslik;
    for (qsizetype i = 0; i < std::min<qsizetype>(degerler.size(), BASLIK_ARAMA) && !baslik; ++i) {
        bool kod_var = false, fiyat_var = false;
        degerler[i].dolu([&](qsizetype, const Hucre& h) {
            const QString k = metin::katla(baslik_metni(h));
            kod_var = kod_var || k == kod;
            fiyat_var = fiyat_var || k == birim_fiyat;
        });
        if (kod_var && fiyat_var) baslik = i;
    }
    if (!baslik) throw DegerHatasi(BASLIK_HATASI);

    const xlsx::SatirGorunumu baslik_satiri = degerler[*baslik];
    for (qsizetype j = 0; j < baslik_satiri.size(); ++j) o.basliklar << baslik_metni(baslik_satiri[j]);
    // A formula cell with a stored value reads as that value and is not marked.
    for (qsizetype i = *baslik + 1; i < formul_satirlari.size(); ++i) {
        const xlsx::SatirGorunumu deger = degerler[i];
        formul_satirlari[i].dolu([&](qsizetype j, const Hucre& h) {
            const auto f = h.metin();
            if (f && f->startsWith(u'=') && deger[j].bos_mu())
                o.formuller.insert({static_cast<int>(i) + 1, static_cast<int>(j)});
        });
    }
    for (qsizetype i = *baslik + 1; i < degerler.size(); ++i)
        if (const xlsx::SatirGorunumu r = degerler[i]; !r.hepsi([](const Hucre& h) { return !dolu(h); }))
            o.satirlar.emplace_back(static_cast<int>(i) + 1, r);
    o.sayfa = std::move(degerler);
    return o;
}

}  // namespace zm::geri_alis
