#include "zm/dosya/kilit.h"

#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/temel/paket.h"
#include "zm/temel/pymetin.h"
#include "zm/dosya/sistem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace zm::dosya {

namespace {

// A lock file is one short line. A larger file (or a device or pipe in its place) is no lock of
// ours: it reads as an unknown owner, without a long read on the window's thread.
constexpr std::int64_t KILIT_BOYU = 64 * 1024;

double duvar_saati() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double monoton_saat() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString yeni_kimlik() { return QUuid::createUuid().toString(QUuid::Id128); }

// Full Unicode case folding: computer names compare without regard to letter case.
QString tam_katla(const QString& metin) {
    if (metin.isEmpty()) return metin;
    std::u16string cikti(static_cast<std::size_t>(metin.size()) * 3 + 4, u'\0');
    UErrorCode durum = U_ZERO_ERROR;
    const int32_t boy = u_strFoldCase(reinterpret_cast<UChar*>(cikti.data()), static_cast<int32_t>(cikti.size()),
                                      reinterpret_cast<const UChar*>(metin.utf16()), static_cast<int32_t>(metin.size()),
                                      U_FOLD_CASE_DEFAULT, &durum);
    if (U_FAILURE(durum)) return metin.toCaseFolded();
    return QString::fromUtf16(cikti.data(), boy);
}

// The lock file's object; anything unreadable counts as an empty object.
ordered_json icerik(QByteArrayView bayt) {
    try {
        ordered_json j = json_coz(bayt);
        if (j.is_object()) return j;
    } catch (const DegerHatasi&) {
    }
    return ordered_json::object();
}

bool bos_mu(const ordered_json& j) {
    switch (j.type()) {
    case ordered_json::value_t::null: return true;
    case ordered_json::value_t::boolean: return !j.get<bool>();
    case ordered_json::value_t::number_integer:
    case ordered_json::value_t::number_unsigned: return j.get<std::int64_t>() == 0;
    case ordered_json::value_t::number_float: return j.get<double>() == 0.0;
    case ordered_json::value_t::string: return j.get_ref<const std::string&>().empty();
    case ordered_json::value_t::array:
    case ordered_json::value_t::object: return j.empty();
    default: return false;
    }
}

QString uye_metni(const ordered_json& nesne, const char* anahtar, const QString& yoksa) {
    const auto it = nesne.find(anahtar);
    if (it == nesne.end() || bos_mu(*it)) return yoksa;
    // The text form the sibling programs print; a container keeps its JSON form.
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_boolean()) return pymetin::dogruluk(it->get<bool>());
    if (it->is_number_float()) return pymetin::kesirli(it->get<double>());
    return QString::fromStdString(it->dump());
}

std::int64_t uye_pid(const ordered_json& nesne) {
    const auto it = nesne.find("pid");
    if (it == nesne.end() || bos_mu(*it)) return 0;
    if (it->is_boolean()) return 1;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) {
        const double d = std::trunc(it->get<double>());
        const bool sigar = std::isfinite(d) && std::abs(d) < 9.2e18;
        return sigar ? static_cast<std::int64_t>(d) : 0;
    }
    if (it->is_string()) {
        bool tamam = false;
        const qint64 n = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&tamam);
        return tamam ? n : 0;
    }
    return 0;
}

// Local time to whole seconds with the offset as +hh:mm, also for UTC.
QString simdi_iso() {
    const QDateTime simdi = QDateTime::currentDateTime();
    const int fark = simdi.offsetFromUtc();
    const int dakika = std::abs(fark) / 60;
    return simdi.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u"%1%2:%3"_s.arg(QChar(fark < 0 ? u'-' : u'+'))
                                                          .arg(dakika / 60, 2, 10, QLatin1Char('0'))
                                                          .arg(dakika % 60, 2, 10, QLatin1Char('0'));
}

// One line, members separated by ", " and keys followed by ": ", non-ASCII kept.
QByteArray kilit_satiri(const ordered_json& nesne) {
    std::string satir = "{";
    bool ilk = true;
    for (const auto& [anahtar, deger] : nesne.items()) {
        if (!ilk) satir += ", ";
        ilk = false;
        satir += ordered_json(anahtar).dump() + ": " + deger.dump();
    }
    satir += "}\n";
    return QByteArray::fromStdString(satir);
}

}  // namespace

QString kilit_yolu(const QString& yol) {
    const QFileInfo belge(mutlak_yol(yol));
    return QDir::toNativeSeparators(QDir(belge.path()).filePath(u"~$"_s + belge.fileName() + u".kilit"_s));
}

std::pair<QString, QString> ben() {
    QString kullanici = qEnvironmentVariable("USERNAME");
    if (kullanici.isEmpty()) kullanici = qEnvironmentVariable("USER");
    QString bilgisayar = qEnvironmentVariable("COMPUTERNAME");
    if (bilgisayar.isEmpty()) bilgisayar = QSysInfo::machineHostName();
    if (kullanici.isEmpty()) kullanici = u"?"_s;
    if (bilgisayar.isEmpty()) bilgisayar = u"?"_s;
    return {kullanici, bilgisayar};
}

bool pid_canli(std::int64_t pid) { return pid > 0 && sistem::surec_canli(pid); }

QString tarih_metni(const QString& iso) {
    const QDateTime zaman = QDateTime::fromString(iso, Qt::ISODate);
    if (!zaman.isValid()) return {};
    return zaman.toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s);
}

QString Sahip::metin() const {
    const QString baslangic = tarih_metni(basladi);
    return kullanici + u" ("_s + bilgisayar + (baslangic.isEmpty() ? u")"_s : u"; başlangıç "_s + baslangic + u")"_s);
}

Kilit::Kilit(const QString& dosya_, Saat saat)
    : dosya(mutlak_yol(dosya_)), yol(kilit_yolu(dosya)), saat_(saat ? std::move(saat) : Saat(monoton_saat)) {}

std::optional<Sahip> Kilit::oku() const {
    sistem::Durum d;
    try {
        d = sistem::durum(yol);
    } catch (const Hata&) {
        return std::nullopt;
    }
    ordered_json nesne = ordered_json::object();
    try {
        nesne = icerik(sistem::tumunu_oku(yol, KILIT_BOYU));
    } catch (const DosyaYokHatasi&) {
        return std::nullopt;
    } catch (const Hata&) {
    }
    Sahip s;
    s.kullanici = uye_metni(nesne, "kullanici", u"?"_s);
    s.bilgisayar = uye_metni(nesne, "bilgisayar", u"?"_s);
    s.pid = uye_pid(nesne);
    s.basladi = uye_metni(nesne, "basladi", {});
    s.surum = uye_metni(nesne, "surum", {});
    s.kimlik = uye_metni(nesne, "kimlik", {});
    s.isaret = static_cast<double>(d.zaman) / 1e9;
    return s;
}

bool Kilit::bayat_mi(const Sahip& sahip, std::optional<double> simdi) {
    if (simdi.value_or(duvar_saati()) - sahip.isaret > ESKI_KILIT) return true;
    if (sahip.pid != 0 && tam_katla(sahip.bilgisayar) == tam_katla(ben().second) && !pid_canli(sahip.pid)) return true;
    const double t = saat_();
    if (!gozlem_ || gozlem_->kimlik != sahip.kimlik || gozlem_->isaret != sahip.isaret) {
        gozlem_ = Gozlem{sahip.kimlik, sahip.isaret, t};
        return false;
    }
    return t - gozlem_->ilk > KILIT_SURE;
}

std::optional<Sahip> Kilit::al() {
    if (bende) return std::nullopt;
    sistem::Islemler& is = sistem::islemler();
    for (int deneme = 0; deneme < 3; ++deneme) {
        std::optional<int> fd;
        try {
            fd = is.yeni(yol);
        } catch (const DosyaHatasi& h) {
            hata = h.mesaj();
            return std::nullopt;
        }
        if (!fd) {
            const std::optional<Sahip> sahip = oku();
            if (!sahip) continue;
            if (benim(*sahip)) {
                geri_al();
                return std::nullopt;
            }
            if (bayat_mi(*sahip)) {
                devral(*sahip);
                continue;
            }
            son = sahip;
            return sahip;
        }

        const auto [kullanici, bilgisayar] = ben();
        kimlik = yeni_kimlik();
        ordered_json nesne;
        nesne["bicim"] = QString::fromUtf16(KILIT_BICIM).toStdString();
        nesne["kullanici"] = kullanici.toStdString();
        nesne["bilgisayar"] = bilgisayar.toStdString();
        nesne["pid"] = QCoreApplication::applicationPid();
        nesne["basladi"] = simdi_iso().toStdString();
        nesne["surum"] = SURUM.toStdString();
        nesne["kimlik"] = kimlik.toStdString();
        // A lock file left half-written would block its own owner until it turned stale; the
        // failed write is removed and reported like a failed creation.
        try {
            doldur_ve_kapat(*fd, yol, kilit_satiri(nesne), false);
        } catch (const DosyaHatasi& h) {
            hata = h.mesaj();
            return std::nullopt;
        }
        sistem::gizle(yol);
        bende = true;
        hata.clear();
        son.reset();
        return std::nullopt;
    }
    son = oku();
    return son;
}

void Kilit::devral(const Sahip& sahip) {
    // The holder may have released it and someone else taken it since it was read: only the very
    // file judged stale is moved aside.
    const std::optional<Sahip> simdiki = oku();
    if (!simdiki || simdiki->kimlik != sahip.kimlik || simdiki->isaret != sahip.isaret) return;
    const QString bayat = yol + u".bayat-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(yeni_kimlik().left(8));
    sistem::Islemler& is = sistem::islemler();
    try {
        is.tasi(yol, bayat);
    } catch (const Hata&) {
        return;  // someone else moved or deleted it first
    }

    // The moved file's identity; a member that is set but no string never matches.
    std::optional<QString> tasinan = QString();
    try {
        const ordered_json nesne = icerik(sistem::tumunu_oku(bayat, KILIT_BOYU));
        const auto it = nesne.find("kimlik");
        if (it != nesne.end() && !bos_mu(*it)) {
            tasinan = it->is_string() ? std::optional(QString::fromStdString(it->get<std::string>())) : std::nullopt;
        }
    } catch (const Hata&) {
    }
    if (tasinan != sahip.kimlik) {
        // Not the lock judged stale: someone replaced it meanwhile. Put it back, never over a new
        // one. When that fails (a new lock stands there), the moved file goes like a stale one: it
        // would stay in the folder for ever. Only that file, under our own name, is deleted.
        try {
            is.tasi(bayat, yol);
            return;
        } catch (const Hata&) {
        }
    }
    try {
        is.sil(bayat);
    } catch (const Hata&) {
    }
    devralinan = sahip;
}

bool Kilit::tazele() {
    if (!bende) return false;
    const std::optional<Sahip> sahip = oku();
    if (!sahip || sahip->kimlik != kimlik) {
        bende = false;
        return false;
    }
    try {
        sistem::islemler().dokun(yol);
    } catch (const Hata&) {
    }
    return true;
}

void Kilit::birak() {
    if (!bende) return;
    bende = false;
    const std::optional<Sahip> sahip = oku();
    if (!sahip || sahip->kimlik != kimlik) return;
    try {
        sistem::islemler().sil(yol);
    } catch (const Hata&) {
    }
}

std::optional<Sahip> Kilit::baskasi() {
    const std::optional<Sahip> sahip = oku();
    if (sahip && benim(*sahip)) {
        if (!bende) geri_al();
        son.reset();
    } else if (!sahip || bayat_mi(*sahip)) {
        son.reset();
    } else {
        son = sahip;
    }
    return son;
}

bool Kilit::benim(const Sahip& sahip) const { return !kimlik.isEmpty() && sahip.kimlik == kimlik; }

void Kilit::geri_al() {
    // Our own file, lost from sight while the folder was unreachable: held again and refreshed, so
    // that it is released like any held lock and never left behind.
    bende = true;
    hata.clear();
    son.reset();
    try {
        sistem::islemler().dokun(yol);
    } catch (const Hata&) {
    }
}

Esleme esle(std::unique_ptr<Kilit> kilit, const QString& yol, bool degisti) {
    const QString belge = yol.isEmpty() ? QString() : mutlak_yol(yol);
    if (kilit && (belge.isEmpty() || sistem::yol_bicimi(kilit->dosya) != sistem::yol_bicimi(belge))) {
        kilit->birak();
        kilit.reset();
    }
    if (belge.isEmpty()) return {};
    if (!kilit) kilit = std::make_unique<Kilit>(belge);
    if (!degisti) {
        kilit->birak();
        std::optional<Sahip> son = kilit->son;
        return {std::move(kilit), std::move(son)};
    }
    // Held, or its creation failed: no file access, so that an edit never waits for a folder that
    // has gone away. The shared-folder check tries a failed one again.
    if (kilit->bende || !kilit->hata.isEmpty()) return {std::move(kilit), std::nullopt};
    std::optional<Sahip> sahip = kilit->al();
    return {std::move(kilit), std::move(sahip)};
}

}  // namespace zm::dosya
