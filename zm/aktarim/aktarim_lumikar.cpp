// LUMIKAR's price workbook: the preview of bought and standard items by code, and the apply that
// changes only the cells it must, after a dated backup beside the workbook.

#include "zm/aktarim/aktarim.h"
#include "zm/aktarim/aktarim_ic.h"

#include "zm/dosya/dosya.h"
#include "zm/xlsx/excel.h"
#include "zm/katalog/katalog_duzen.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/dosya/sistem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <new>

using namespace Qt::StringLiterals;

namespace zm::aktarim {
namespace {

struct EskiSatir {
    int satir = 0;
    std::optional<Ondalik> fiyat;
    QString aciklama;
};

QString sayfa_yok_mesaji() {
    return u"Dosyada 'Hazır ve Norm' sayfası yok (LUMIKAR'ın maliyet fiyatları dosyası mı?)."_s;
}

QString yazilamadi(const QString& yol) {
    return dosya::dosya_adi(yol) + u" yazılamadı: dosya Excel'de açık olabilir, kapatıp yeniden deneyin."_s;
}

QString degisti_mesaji(const QString& yol) {
    return dosya::dosya_adi(yol) + u" önizlemeden sonra değişmiş; hiçbir şey yazılmadı. Aktarımı yeniden başlatın."_s;
}

// The workbook's currency: the first text in column B of the settings sheet's first five rows
// that is no number.
QString kitap_parasi(const xlsx::Okuyucu& wb) {
    const auto ayar = ic::sayfa_bul(wb.sayfa_adlari(), LUMIKAR_AYAR, 3);
    if (!ayar) return u"TRY"_s;
    const xlsx::Satirlar satirlar = wb.satirlar(*ayar, xlsx::Okuma::formuller);
    for (qsizetype i = 0; i < std::min<qsizetype>(5, satirlar.size()); ++i) {
        const QString m = hucre_metni(satirlar[i][1]);
        if (m.isEmpty() || eski_fiyat(xlsx::Hucre(m))) continue;
        try {
            return katalog::para_coz(m);
        } catch (const DegerHatasi&) {
            throw AktarimHatasi(u"LUMIKAR'ın Ayarlar sayfasındaki para birimi tanınmadı: "_s + m);
        }
    }
    return u"TRY"_s;
}

// The row new rows go below: the sheet's last row, and never the heading row, which LUMIKAR
// neither reads nor writes, even on a sheet without any cell.
int yeni_satirlarin_ustu(const xlsx::Yama& yama, qsizetype sayfa) { return std::max(yama.son_satir(sayfa), 1); }

// Copies the workbook as it lies on disk, keeping its modification time; an older copy of the
// same name is replaced.
void yedekle(const QString& yol, const QString& yedek) {
    const QByteArray bayt = sistem::tumunu_oku(yol);
    const std::int64_t zaman = sistem::durum(yol).zaman;
    if (QFileInfo::exists(yedek)) sistem::islemler().sil(yedek);
    const auto fd = sistem::islemler().yeni(yedek);
    if (!fd) throw DosyaHatasi(yedek, u"bu adda bir dosya zaten var"_s);
    dosya::doldur_ve_kapat(*fd, yedek, bayt, true);
    QFile kopya(yedek);
    if (kopya.open(QIODevice::Append))
        kopya.setFileTime(QDateTime::fromMSecsSinceEpoch(zaman / 1'000'000), QFileDevice::FileModificationTime);
}

// Switches off the number-stored-as-text warning over `alan` in the worksheet at position `sira`
// of the saved workbook `yol`, whatever its member is called.
void uyariyi_kapat(const QString& yol, qsizetype sira, const QString& alan) {
    const QString gecici = yol + u".tmp"_s;
    {
        const xlsx::Okuyucu wb(yol);
        const QString uye = wb.sayfa_uyesi(sira);
        const QByteArray eski = wb.arsiv().oku(uye);
        const QByteArray yeni = excel::uyari_elemani_ekle(eski, alan);
        if (yeni == eski) return;
        wb.arsiv().yeniden_yaz(gecici, {{uye, yeni}});
    }
    sistem::islemler().uzerine_tasi(gecici, yol);
}

}  // namespace

QString yedek_yolu(const QString& yol, const QDateTime& an) {
    const QFileInfo bilgi(yol);
    const QString ad = bilgi.fileName();
    const QString govde = dosya::uzantisiz(ad);
    const QString yeni = govde + u" (yedek "_s + an.toString(u"yyyy-MM-dd HHmmss"_s) + u')' + ad.mid(govde.size());
    return bilgi.dir().filePath(yeni);
}

Onizleme lumikar_onizle(const katalog::Katalog& katalog, const QString& yol, const katalog::Kurlar& verilen_kurlar,
                        const liste::ParcaListesi* liste) {
    // The record chosen and its conversion follow the cost calculation, which counts no rate of
    // zero or below.
    const katalog::Kurlar kurlar = katalog::gecerli_kurlar(verilen_kurlar);
    const QString ad = dosya::dosya_adi(yol);
    if (!QFileInfo(yol).isFile())
        throw AktarimHatasi(ad +
                            u" yok. Önce LUMIKAR'da maliyet fiyatları şablonunu oluşturun; ZEMBRA LUMIKAR'ın şablonunu "
                            u"kendisi yazmaz."_s);
    std::optional<dosya::Iz> iz;
    std::optional<xlsx::Okuyucu> wb;
    xlsx::Satirlar satirlar;
    std::optional<qsizetype> hazir;
    const auto okunamadi = [&](const QString& neden) { return AktarimHatasi(ad + u" okunamadı: "_s + neden); };
    try {
        iz.emplace(yol);
        wb.emplace(yol);
        hazir = ic::sayfa_bul(wb->sayfa_adlari(), LUMIKAR_HAZIR, 2);
        if (hazir) satirlar = wb->satirlar(*hazir, xlsx::Okuma::formuller);
    } catch (const DosyaHatasi& e) {
        throw okunamadi(e.neden());
    } catch (const Hata& e) {
        throw okunamadi(e.mesaj());
    } catch (const std::bad_alloc&) {
        throw okunamadi(u"bellek yetmedi"_s);
    }
    if (!hazir) throw AktarimHatasi(sayfa_yok_mesaji());

    Onizleme on;
    on.hedef = u"LUMIKAR"_s;
    on.iz = iz;
    try {
        on.para = kitap_parasi(*wb);
    } catch (const XlsxHatasi& e) {
        throw okunamadi(e.mesaj());
    }

    QHash<QString, std::vector<EskiSatir>> dizin;
    for (qsizetype i = 1; i < satirlar.size(); ++i) {
        const xlsx::SatirGorunumu r = satirlar[i];
        const QString kod = hucre_metni(r[0]);
        if (kod.isEmpty()) continue;
        dizin[excel::unicode_katla(kod)].push_back({static_cast<int>(i + 1), eski_fiyat(r[1]), hucre_metni(r[2])});
    }

    for (const auto& [kayit, sayi] : ic::secilenler(katalog, kurlar)) {
        const QString isim = kayit->kod.isEmpty() ? (kayit->uretici + u' ' + kayit->siparis_no).trimmed() : kayit->kod;
        if (kayit->kod.isEmpty()) {
            on.aktarilmayan.push_back({isim, u"kodu yok (LUMIKAR kodla arar)"_s});
            continue;
        }
        if (!kayit->birim_fiyat) {
            on.aktarilmayan.push_back({isim, u"fiyat yok"_s});
            continue;
        }
        const auto fiyat = ic::cevir(*kayit->birim_fiyat, kayit->para, on.para, kurlar);
        if (!fiyat) {
            on.aktarilmayan.push_back(
                {isim, kayit->para + u" → "_s + on.para + u" kuru yok (Maliyet sayfasında girin)"_s});
            continue;
        }
        const auto bulunan = dizin.constFind(excel::unicode_katla(kayit->kod));
        if (bulunan == dizin.constEnd()) {
            on.eklenecek.push_back({kayit->kod, *fiyat, on.para, kayit->tanim, QString()});
            on.yazilacak.emplace_back(HazirSatiri{std::nullopt, kayit->kod, *fiyat, kayit->tanim});
            continue;
        }
        for (const EskiSatir& s : *bulunan) {
            if (s.fiyat && *s.fiyat == *fiyat) {
                ++on.ayni;
                continue;
            }
            on.degisecek.push_back({kayit->kod, s.fiyat, *fiyat, on.para, s.satir});
            on.yazilacak.emplace_back(
                HazirSatiri{s.satir, kayit->kod, *fiyat, s.aciklama.isEmpty() ? kayit->tanim : QString()});
        }
    }

    if (liste) ic::malzeme_onizle(on, *wb, katalog, *liste, kurlar);
    return on;
}

QString lumikar_uygula(const Onizleme& on, const QString& yol, const std::optional<QDateTime>& simdi) {
    // Rows are addressed by the numbers the preview read: a workbook changed since then would
    // receive prices in the wrong rows.
    if (on.iz && on.iz->degisti_mi(yol)) throw AktarimHatasi(degisti_mesaji(yol));
    // Windows refuses to replace a workbook the user marked read-only (Qt shows that mark as no
    // write permission); so does the transfer everywhere, before anything is written.
    // (Not WriteUser: that is whether this user may write, always so for an administrator.)
    constexpr QFile::Permissions YAZMA = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (const QFileInfo kitap(yol); kitap.exists() && !(kitap.permissions() & YAZMA))
        throw AktarimHatasi(yazilamadi(yol));
    const QString yedek = yedek_yolu(yol, simdi.value_or(QDateTime::currentDateTime()));
    // Errors name the user's workbook, never the backup or the temporary file, and say what
    // became of the backup.
    const auto adim = [&](bool yedek_var, const auto& is) {
        try {
            is();
        } catch (const DosyaHatasi& e) {
            if (e.tur() == DosyaHatasi::Tur::izin_reddi) throw AktarimHatasi(yazilamadi(yol));
            throw DosyaHatasi(
                yol, e.neden() + (yedek_var ? u"; dosya değişmedi, yedek kopyası duruyor: "_s + dosya::dosya_adi(yedek)
                                            : u"; yedek kopyası alınamadı, dosya değişmedi"_s));
        }
    };

    std::optional<excel::GeciciKitap> gecici;  // outlives the workbook, which is closed before it is replaced
    qsizetype hazir = 0;
    int son = 0;
    {
        xlsx::Yama yama(yol);
        const auto bulunan = ic::sayfa_bul(yama.sayfa_adlari(), LUMIKAR_HAZIR, 2);
        if (!bulunan) throw AktarimHatasi(sayfa_yok_mesaji());
        hazir = *bulunan;
        son = yeni_satirlarin_ustu(yama, hazir);
        for (const Yazilacak& y : on.yazilacak) {
            const auto* s = std::get_if<HazirSatiri>(&y);
            if (!s) continue;
            const int satir = s->satir ? *s->satir : ++son;
            if (!s->satir) yama.yaz(hazir, satir, 1, xlsx::Hucre(s->kod), excel::METIN);
            yama.yaz(hazir, satir, 2, xlsx::Hucre(s->fiyat), excel::PARA);
            if (!s->aciklama.isEmpty()) yama.yaz(hazir, satir, 3, xlsx::Hucre(s->aciklama));
        }
        const std::vector<MalzemeSatiri> malzemeler = on.malzeme_satirlari();
        const auto malzeme = malzemeler.empty() ? std::nullopt : ic::sayfa_bul(yama.sayfa_adlari(), LUMIKAR_MALZEME, 0);
        if (malzeme) {
            int son_malzeme = yeni_satirlarin_ustu(yama, *malzeme);
            for (const MalzemeSatiri& m : malzemeler) {
                const int satir = m.satir ? *m.satir : ++son_malzeme;
                if (!m.satir) yama.yaz(*malzeme, satir, 1, xlsx::Hucre(m.ad));
                yama.yaz(*malzeme, satir, 2, xlsx::Hucre(m.fiyat), excel::PARA);
            }
        }
        adim(false, [&] { yedekle(yol, yedek); });
        adim(true, [&] {
            gecici.emplace(yol);
            yama.kaydet(gecici->yol());
        });
        son = yama.son_satir(hazir);
    }
    adim(true, [&] {
        uyariyi_kapat(gecici->yol(), hazir, u"A1:A%1"_s.arg(std::max(son, 1)));
        if (on.iz && on.iz->degisti_mi(yol)) throw AktarimHatasi(degisti_mesaji(yol));
        gecici->yerine_koy();
    });
    return QFileInfo(yedek).absoluteFilePath();
}

}  // namespace zm::aktarim
