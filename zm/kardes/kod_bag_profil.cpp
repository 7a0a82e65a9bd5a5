// The firm-profile search in LUMIKAR's own order. Nothing is cached: the environment, the registry
// and the pointer file are read afresh on every call.

#include "zm/kardes/kardes.h"
#include "zm/kardes/kod_bag.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace zm::kod_bag {

namespace {

// The most that ilk_satir asks for, 65536 bytes, so a large file is not read whole for one line.
constexpr qint64 EN_UZUN_SATIR = 64 * 1024;

// Adds a separator only where the folder does not end in one, as a drive root does. An empty
// folder would turn into a path at the root, so the callers test for that first.
QString birlestir(const QString& klasor, const QString& ad) {
    if (klasor.endsWith(u'/') || klasor.endsWith(QDir::separator())) return klasor + ad;
    return klasor + QDir::separator() + ad;
}

// Blanks count as unset here, unlike in kardes::yol().
QString ortam(const char* ad) { return qEnvironmentVariable(ad).trimmed(); }

}  // namespace

std::vector<Aday> profil_adaylari(const QString& elle) {
    // When set, this variable replaces the whole search, even the profile in `elle`. Empty, blank
    // or "yok" gives no candidates, and kur() then leaves the check off.
    if (qEnvironmentVariableIsSet("VL_ZEMBRA_PROFIL")) {
        const QString sinama = ortam("VL_ZEMBRA_PROFIL");
        if (sinama.isEmpty() || sinama == u"yok"_s) return {};
        return {{u"sınama profili"_s, sinama}};
    }
    std::vector<Aday> adaylar;
    if (!elle.isEmpty()) adaylar.emplace_back(SECILEN_PROFIL, elle);
    if (const QString vl = ortam("VL_PROFIL"); !vl.isEmpty()) adaylar.emplace_back(u"VL_PROFIL"_s, vl);
    if (const QString klasor = lumikar_klasoru(); !klasor.isEmpty())
        adaylar.emplace_back(u"LUMIKAR program klasörü"_s, birlestir(klasor, DOSYA_ADI));
    if (const QString veri = ortam("PROGRAMDATA"); !veri.isEmpty()) {
        const QString klasor = birlestir(veri, URUN_KLASORU);
        // The pointer file's first line is the shared profile's path. Its local cache follows
        // directly, so kur() turns to it only when the shared file is missing or unreadable.
        if (const QString ortak = ilk_satir(birlestir(klasor, YER_DOSYASI)); !ortak.isEmpty()) {
            adaylar.emplace_back(u"LUMIKAR ortak profili"_s, ortak);
            adaylar.emplace_back(u"LUMIKAR ortak profilinin önbelleği"_s, birlestir(klasor, ONBELLEK_ADI));
        }
        adaylar.emplace_back(u"LUMIKAR bu bilgisayarın profili"_s, birlestir(klasor, DOSYA_ADI));
    }
    return adaylar;
}

QString lumikar_klasoru(const KayitOkuyucu& kayit) {
    using sistem::KayitKoku;
    const std::pair<KayitKoku, QString> anahtarlar[] = {
        {KayitKoku::kullanici, uR"(Software\Microsoft\Windows\CurrentVersion\Uninstall)"_s},
        {KayitKoku::makine, uR"(Software\Microsoft\Windows\CurrentVersion\Uninstall)"_s},
        {KayitKoku::makine, uR"(Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall)"_s}};
    for (const auto& [kok, anahtar] : anahtarlar) {
        const std::optional<QStringList> altlar = kayit.alt_anahtarlar(kok, anahtar);
        // A key that gives no list counts as one without subkeys, and the search goes on with the
        // next root.
        for (const QString& alt : altlar.value_or(QStringList())) {
            const QString yol = anahtar + u'\\' + alt;
            const std::optional<QString> ad = kayit.deger(kok, yol, u"DisplayName"_s);
            if (!ad || !ad->startsWith(LUMIKAR_ADI)) continue;
            // A matching record without this value is skipped, but one whose value is an empty
            // string ends the search.
            if (std::optional<QString> klasor = kayit.deger(kok, yol, u"InstallLocation"_s)) return *klasor;
        }
    }
    return {};
}

QString ilk_satir(const QString& yol) {
    QByteArray bayt;
    try {
        bayt = sistem::Okuyucu(yol).oku(EN_UZUN_SATIR);
    } catch (const DosyaHatasi&) {
        return {};
    }
    if (bayt.startsWith("\xEF\xBB\xBF")) bayt.remove(0, 3);
    // Whichever line end comes first wins: in "a\r\nb" the '\r' is at 1 and the '\n' at 2, so the
    // line is "a". With neither, the size stands in and the whole text is the line.
    const auto satir_sonu = [&](char c) { return bayt.contains(c) ? bayt.indexOf(c) : bayt.size(); };
    const QByteArrayView satir = QByteArrayView(bayt).first(std::min(satir_sonu('\n'), satir_sonu('\r')));
    return satir.isValidUtf8() ? QString::fromUtf8(satir).trimmed() : QString();
}

bool dosya_var(const QString& yol, double sure, const std::function<bool(const QString&)>& sinama) {
    const std::function<bool(const QString&)> sina = sinama ? sinama : kardes::dosya_mi;
    if (!yol.startsWith(uR"(\\)"_s)) return sina(yol);
    // An unreachable share may hang the test: it runs alone, and only its answer is shared.
    struct Cevap {
        std::mutex kilit;
        std::condition_variable geldi;
        std::optional<bool> var;
    };
    // Shared ownership, with `yol` and `sina` captured by copy, because the detached thread can
    // outlive this call after a timeout.
    auto cevap = std::make_shared<Cevap>();
    try {
        std::thread([cevap, yol, sina] {
            // The test runs before the lock is taken. wait_for must regain the mutex to return, so
            // a test hanging under the lock would defeat the time limit.
            const bool var = sina(yol);
            const std::lock_guard kilit(cevap->kilit);
            cevap->var = var;
            cevap->geldi.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock kilit(cevap->kilit);
    // The predicate covers an answer that came before the wait began, as well as spurious
    // wake-ups.
    cevap->geldi.wait_for(kilit, std::chrono::duration<double>(sure), [&] { return cevap->var.has_value(); });
    return cevap->var.value_or(false);
}

}  // namespace zm::kod_bag
