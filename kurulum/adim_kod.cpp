// The code-scheme engine end to end: its copy, its contract, a firm profile in a folder with Turkish
// letters found through VL_ZEMBRA_PROFIL, and the window's check of the sample list under a scheme
// that cannot read its codes and one that can.
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/kardes/kod_bag.h"
#include "zm/temel/paket.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/dosya/sistem.h"
#include "zm/dosya/sistem_surec.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

constexpr char PROFIL_DEGISKENI[] = "VL_ZEMBRA_PROFIL";

// The coded production parts and assemblies by key with their type, as the generator wrote them:
// what the findings are checked against, not the list the window read.
QHash<QString, QString> denetlenecekler(const Ornek& ornek) {
    QHash<QString, QString> tipler;
    for (auto k = ornek.kalemler.cbegin(); k != ornek.kalemler.cend(); ++k)
        if (!k->kod.isEmpty() && (k->tip == u"uretim"_s || k->tip == u"montaj"_s)) tipler.insert(k.key(), k->tip);
    return tipler;
}

// The finding of a code read at a level its type expects, written down here rather than taken
// from the checker's own table.
bool seviyesinde(const QString& tip, const QString& metin) {
    const QStringList seviyeler =
        tip == u"uretim"_s ? QStringList{u"Parça"_s} : QStringList{u"Proje"_s, u"Grup"_s, u"Montaj"_s};
    return std::ranges::any_of(seviyeler, [&](const QString& s) { return metin == u"uygun ("_s + s + u')'; });
}

}  // namespace

Ek kod_denetimi(Ortam& o) {
    const KodMotoru& motor = kod_bag::modul();
    const QString motor_yolu = motor.ZEMBRA_YOLU();
    Ek ek{{"kod", motor_yolu.toStdString()}};
    if (DERLENMIS)
        ek["kod_sha"] =
            kopya_ozeti(motor_yolu, u"KOD_KAYNAK.txt"_s, u"veri/"_s + QFileInfo(motor_yolu).fileName()).toStdString();
    sozlesme_denetle(motor_yolu, kod_bag::SOZLESME);
    sozlesme_adlari(kod_bag::SOZLESME, {u"Sema"_s, u"SemaHatasi"_s, u"ROLLER"_s, u"VARSAYILAN_SEMA"_s});

    const QString klasor = gecici_yol(o, u"Ortak Profil İşığı"_s);
    sistem::klasor_kur(klasor);
    const QString profil = klasor + u"/profil.json"_s;
    const OrtamDegiskeni degisken(PROFIL_DEGISKENI);

    pencere::AnaPencere& p = o.pencere();
    dogrula(p.liste_ac(o.yol));
    // Counted from the list itself, not from the checker's table of what it checks.
    qsizetype denetlenen = 0;
    for (const liste::Kalem& k : p.liste->kalemler)
        if (!k.kod.isEmpty() && (k.tip == u"uretim"_s || k.tip == u"montaj"_s)) ++denetlenen;

    QSet<QString> isaretli;  // flagged under the first scheme
    for (const auto& [ayirici, beklenen] : {std::pair{".", denetlenen}, std::pair{"-", qsizetype{0}}}) {
        Ek sema = Ek::parse(motor.VARSAYILAN_SEMA().dump());
        sema["ayirici"] = ayirici;
        dosya_yaz(profil, QByteArray::fromStdString(Ek{{"firma_adi", "ÖRNEK ŞİRKET"}, {"kod_semasi", sema}}.dump()));
        degisken.yaz(profil);

        const auto once = std::chrono::steady_clock::now();
        p.kod_kur();
        const QHash<QString, kod_bag::Bulgu>& bulgular = p.kod_bulgulari();
        const std::chrono::duration<double, std::milli> sure = std::chrono::steady_clock::now() - once;

        qsizetype sorunlu = 0;
        for (const kod_bag::Bulgu& b : bulgular) sorunlu += b.sorunlu;
        ek[std::string("ayirici ") + ayirici] = {{"ms", std::llrint(sure.count())}, {"sorunlu", sorunlu}};
        dogrula(p.kod_denetci && sorunlu == beklenen, QString::fromStdString(ek.dump()));
        if (*ayirici == '.')
            for (auto b = bulgular.cbegin(); b != bulgular.cend(); ++b)
                if (b->sorunlu) isaretli << b.key();
    }
    for (const kod_bag::Bulgu& b : p.kod_bulgulari())
        dogrula(b.metin.startsWith(u"uygun"_s), QString::fromStdString(ek.dump()));

    // Against the file: the scheme that cannot read the codes flags exactly its coded parts and
    // assemblies; the one that can reads each at a level its type expects.
    const QHash<QString, QString> tipler = denetlenecekler(o.ornek_bilgisi());
    qsizetype yersiz = 0;
    for (const QString& anahtar : isaretli) yersiz += !tipler.contains(anahtar);
    dogrula(tipler.size() == denetlenen && yersiz == 0,
            u"dosyada "_s + QString::number(tipler.size()) + u" kodlu parça ve montaj, listede "_s +
                QString::number(denetlenen) + u"; "_s + QString::number(yersiz) + u" yersiz işaret"_s);
    const QHash<QString, kod_bag::Bulgu>& ikinci = p.kod_bulgulari();
    for (auto t = tipler.cbegin(); t != tipler.cend(); ++t) {
        const QString metin = ikinci.value(t.key()).metin;
        dogrula(seviyesinde(t.value(), metin), t.key() + u" ("_s + t.value() + u"): "_s + metin);
    }
    dogrula(ikinci.size() == tipler.size(), QString::number(ikinci.size()) + u" bulgu"_s);

    ek["denetlenen"] = denetlenen;
    return ek;
}

}  // namespace zm::kurulum
