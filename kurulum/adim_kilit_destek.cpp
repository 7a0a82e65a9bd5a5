// The lock of a shared document between two takers, and the support-request address of the Help menu.
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/dosya/destek.h"
#include "zm/dosya/gunluk.h"
#include "zm/dosya/kilit.h"
#include "zm/dosya/sistem.h"
#include "zm/temel/paket.h"
#include "zm/pencere/ana/ana_pencere.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

const QString KULLANICI = u"Şükrü Işıkoğlu"_s;
const QString BILGISAYAR = u"DUMAN-İŞLİK"_s;

// The address's query as the support centre reads it: "+" and percent-encoding decoded, empty
// fields left out, a repeated key's last value kept.
QMap<QString, QString> sorgu(const QString& adres) {
    QMap<QString, QString> alanlar;
    const qsizetype soru_isareti = adres.indexOf(u'?');
    if (soru_isareti < 0) return alanlar;
    for (const QString& alan : adres.mid(soru_isareti + 1).split(u'&', Qt::SkipEmptyParts)) {
        auto coz = [](QString metin) { return QUrl::fromPercentEncoding(metin.replace(u'+', u' ').toUtf8()); };
        const qsizetype esit = alan.indexOf(u'=');
        const QString deger = esit < 0 ? QString() : coz(alan.mid(esit + 1));
        if (!deger.isEmpty()) alanlar.insert(coz(alan.left(esit)), deger);
    }
    return alanlar;
}

QString sorgu_metni(const QMap<QString, QString>& alanlar) {
    QStringList ciftler;
    for (auto it = alanlar.cbegin(); it != alanlar.cend(); ++it) ciftler << it.key() + u": "_s + it.value();
    return u"{"_s + ciftler.join(u", "_s) + u"}"_s;
}

Ek surum_cifti(const std::optional<destek::Surum>& surum) {
    return surum ? Ek::array({surum->first, surum->second}) : Ek();
}

}  // namespace

Ek ortak_kilit(Ortam& o) {
    const QString belge = gecici_yol(o, u"Ortak Fiyatlar Şığ.katalog.json"_s);
    dosya::Kilit birinci(belge), ikinci(belge);
    // The user and computer the lock names, with Turkish letters, for the step only.
    const OrtamDegiskeni kullanici("USERNAME"), bilgisayar("COMPUTERNAME");
    kullanici.yaz(KULLANICI);
    bilgisayar.yaz(BILGISAYAR);

    const QDateTime alistan_once = QDateTime::currentDateTime();
    const std::optional<dosya::Sahip> ilk_alis = birinci.al();
    const QDateTime alistan_sonra = QDateTime::currentDateTime();
    dogrula(!ilk_alis && birinci.bende, birinci.hata);
    // The lock file's name carries the document's blanks and Turkish letters, worked out here.
    const QDir klasor(QString::fromStdU16String(o.gecici.u16string()));
    const QStringList kilit_adi{u"~$Ortak Fiyatlar Şığ.katalog.json.kilit"_s};
    const auto kilitler = [&klasor] { return klasor.entryList({u"~$*"_s}, QDir::Files | QDir::Hidden); };
    const QStringList tutulurken = kilitler();

    const std::optional<dosya::Sahip> sahip = ikinci.al();
    const std::int64_t ben = QCoreApplication::applicationPid();
    dogrula(sahip && sahip->pid == ben && !ikinci.bende, sahip ? sahip->metin() : u"None"_s);
    dogrula(dosya::pid_canli(ben) && !dosya::pid_canli(0));
    birinci.birak();
    dogrula(!ikinci.al() && ikinci.bende);
    ikinci.birak();
    dogrula(!QFileInfo::exists(dosya::kilit_yolu(belge)));
    const QStringList sonra = kilitler();
    dogrula(tutulurken == kilit_adi && sonra.isEmpty(),
            u"kilit dosyaları: ["_s + tutulurken.join(u", "_s) + u"], sonra ["_s + sonra.join(u", "_s) + u"]"_s);
    // The owner as the second user reads it: who, on which computer, since when (the minute it took
    // the lock), written by this program.
    QStringList olmali;
    for (const QDateTime& an : {alistan_once, alistan_sonra})
        olmali << KULLANICI + u" ("_s + BILGISAYAR + u"; başlangıç "_s + an.toString(u"dd.MM.yyyy HH:mm"_s) + u')';
    static const QRegularExpression KIMLIK(u"^[0-9a-f]{32}$"_s);
    dogrula(olmali.contains(sahip->metin()) && sahip->surum == SURUM && KIMLIK.match(sahip->kimlik).hasMatch(),
            u"kilidin sahibi: "_s + sahip->metin() + u", sürüm "_s + sahip->surum + u", kimlik "_s + sahip->kimlik);

    return {{"sahip", sahip->metin().toStdString()}};
}

Ek destek_talebi(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    auto adresler = std::make_shared<QStringList>();
    p.tarayici_ac = [adresler](const QString& adres) {
        adresler->append(adres);
        return true;
    };
    // The clipboard holds a text of the step's own: a copied address would replace it.
    QClipboard& pano = *QGuiApplication::clipboard();
    const QString panodaki = u"duman: pano değişmemeli"_s;
    pano.setText(panodaki);
    const std::size_t ileti = ileti_sayisi(o);
    p.destek_eylemi->trigger();
    dogrula(adresler->size() == 1 && adresler->first() == destek::adres(), u"["_s + adresler->join(u", "_s) + u"]"_s);
    const QMap<QString, QString> alanlar = sorgu(adresler->first());
    const QString alan_metni = sorgu_metni(alanlar);
    dogrula(alanlar.value(u"urun"_s) == u"zembra"_s && alanlar.value(u"surum"_s) == SURUM &&
                alanlar.value(u"kaynak"_s) == u"program"_s,
            alan_metni);
    // Off Windows there is no Windows version to read, and the address rightly carries none.
    QSet<QString> beklenen{u"urun"_s, u"surum"_s, u"kaynak"_s};
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows) {
        const QString windows = alanlar.value(u"windows"_s);
        dogrula(!windows.isEmpty() && windows == destek::windows_yapisi(), alan_metni);
        beklenen << u"windows"_s;
    }
    const QStringList anahtarlar = alanlar.keys();
    dogrula(QSet<QString>(anahtarlar.begin(), anahtarlar.end()) == beklenen, alan_metni);
    // The browser took the address: the window neither copies it nor shows its warning.
    yeni_ileti_yok(o, ileti, u"destek talebi"_s);
    dogrula(pano.text() == panodaki, u"destek talebi adresi panoya kopyaladı: "_s + pano.text());

    // The request stands in the day's log with its address.
    const QString gunluk_yolu = gunluk::kur();
    const QStringList gunluk_satirlari = QString::fromUtf8(sistem::tumunu_oku(gunluk_yolu)).split(u"\r\n"_s);
    dogrula(std::ranges::any_of(gunluk_satirlari,
                                [&adresler](const QString& satir) {
                                    return satir.contains(u"Destek talebi"_s) && satir.contains(adresler->first());
                                }),
            u"günlükte destek talebi yok: "_s + gunluk_yolu);

    const std::optional<destek::SurumKaydi> kayit = destek::sistem_kaydi();
    return {{"adres", adresler->first().toStdString()},
            {"kayit", surum_cifti(destek::kayittan())},
            {"getwindowsversion", surum_cifti(kayit ? std::optional(destek::surumden(*kayit)) : std::nullopt)}};
}

}  // namespace zm::kurulum
