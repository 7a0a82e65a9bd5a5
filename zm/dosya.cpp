/*
 * Reads and writes files so that a save neither leaves a half-written target nor silently
 * overwrites someone else's change. json_oku returns the parsed value with an Iz, a fingerprint of
 * size, time and SHA-256. The caller hands that Iz back to json_yaz, which refuses to save if the
 * file has changed since, unless forced, and returns a new Iz for the next save. Writing goes
 * through a temporary file that doldur_ve_kapat fills, closes and, on failure, removes. The
 * operating system calls themselves are made through sistem.
 */
#include "zm/dosya.h"

#include "zm/sistem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace zm::dosya {

// Builds the fingerprint from a status and bytes already in hand, without going back to the disk,
// where the file may have changed meanwhile.
struct IzYapimi {
    static Iz yap(const sistem::Durum& d, QByteArrayView bayt) {
        return Iz(d.boy, d.zaman,
                  QString::fromLatin1(QCryptographicHash::hash(bayt, QCryptographicHash::Sha256).toHex()));
    }
};

namespace {

// Bytes per read while hashing (1,048,576), so a large file is never held in memory whole.
constexpr std::int64_t PARCA = 1 << 20;
constexpr QByteArrayView BOM("\xEF\xBB\xBF");

// A status that cannot be read, for whatever reason, counts as no file.
bool var_mi(const QString& yol) {
    try {
        sistem::durum(yol);
        return true;
    } catch (const Hata&) {
        return false;
    }
}

// Writes through a uniquely named temporary file beside the target and returns the status of the
// written file, taken before it got the target's name (a rename keeps size and time).
sistem::Durum atomik_yaz_durumlu(const QString& yol, QByteArrayView bayt) {
    const QString hedef = mutlak_yol(yol);
    // The temporary file shares the target's folder, so the final move stays a rename within one
    // volume.
    const QString klasor = QFileInfo(hedef).path();
    sistem::klasor_kur(klasor);

    sistem::Islemler& is = sistem::islemler();
    QString gecici;
    std::optional<int> fd;
    // An empty result from yeni means another random name is tried; after a hundred names (0 to
    // 99) the attempt ends with an error.
    for (int deneme = 0; !fd; ++deneme) {
        if (deneme == 100) throw DosyaHatasi(klasor, u"geçici dosya oluşturulamadı"_s);
        gecici = QDir(klasor).filePath(u".zembra_%1.tmp"_s.arg(QRandomGenerator::global()->generate64(), 16,
                                                               16, QLatin1Char('0')));
        fd = is.yeni(gecici);
    }

    sistem::Durum d;
    // The lambda runs after the bytes are flushed and the file is closed, so the target's name
    // never passes to unfinished content. If the move fails, the temporary file is deleted and the
    // old target stays.
    doldur_ve_kapat(*fd, gecici, bayt, true, [&] {
        d = sistem::durum(gecici);
        is.uzerine_tasi(gecici, hedef);
    });
    return d;
}

QString json_nedeni(QByteArrayView bayt, std::size_t konum) {
    if (std::all_of(bayt.begin(), bayt.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }))
        return u"dosya boş"_s;
    // nlohmann counts positions from 1; past the end means the text stopped in the middle.
    const qsizetype kadar = std::clamp<qsizetype>(static_cast<qsizetype>(konum) - 1, 0, bayt.size());
    const QByteArrayView once = bayt.first(kadar);
    const qsizetype satir = once.count('\n') + 1;
    // On the first line lastIndexOf gives -1, which makes the subtracted part zero.
    const qsizetype sutun = once.size() - (once.lastIndexOf('\n') + 1) + 1;
    const QString yer = u"satır %1, sütun %2"_s.arg(satir).arg(sutun);
    if (static_cast<qsizetype>(konum) > bayt.size()) return u"JSON metni yarıda bitiyor (%1)"_s.arg(yer);
    return u"geçerli JSON değil (%1)"_s.arg(yer);
}

}  // namespace

// Cuts at either kind of slash or at a drive colon, on every system: "C:liste.json" gives
// "liste.json". Without a separator the index is -1 and the whole text is returned.
QString dosya_adi(const QString& yol) {
    const qsizetype i = std::max({yol.lastIndexOf(u'/'), yol.lastIndexOf(u'\\'), yol.lastIndexOf(u':')});
    return yol.mid(i + 1);
}

QString mutlak_yol(const QString& yol) {
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(yol)));
}

QString sha256(const QString& yol) {
    sistem::Okuyucu okuyucu(yol);
    QCryptographicHash ozet(QCryptographicHash::Sha256);
    for (QByteArray parca; !(parca = okuyucu.oku(PARCA)).isEmpty();) ozet.addData(parca);
    return QString::fromLatin1(ozet.result().toHex());
}

Iz::Iz(std::int64_t boy_, std::int64_t zaman_, QString sha_) : boy(boy_), zaman(zaman_), sha(std::move(sha_)) {}

Iz::Iz(const QString& yol) {
    // Status before hash: if the file is rewritten in between, the old time sends degisti_mi on to
    // compare hashes. The other way round, an old hash could be paired with the new time and the
    // change would go unnoticed.
    const sistem::Durum d = sistem::durum(yol);
    boy = d.boy;
    zaman = d.zaman;
    sha = sha256(yol);
}

// A missing file counts as changed; other errors reach the caller. Equal size and time settle it
// without reading, otherwise the hash decides, so a file saved again with the same bytes is
// unchanged.
bool Iz::degisti_mi(const QString& yol) const {
    sistem::Durum d;
    try {
        d = sistem::durum(yol);
    } catch (const DosyaYokHatasi&) {
        return true;
    }
    if (d.boy == boy && d.zaman == zaman) return false;
    return sha256(yol) != sha;
}

void atomik_yaz(const QString& yol, QByteArrayView bayt) { atomik_yaz_durumlu(yol, bayt); }

Iz json_yaz(const QString& yol, const nlohmann::ordered_json& veri, const std::optional<Iz>& iz, bool zorla) {
    // var_mi comes first because degisti_mi reports a deleted file as changed; a deleted file is
    // simply written anew.
    if (iz && !zorla && var_mi(yol) && iz->degisti_mi(yol)) throw DegistiHatasi(yol);
    std::string metin;
    try {
        // The text is complete before the disk is touched, so a value that cannot be written, such
        // as a string with invalid UTF-8, leaves the old file as it was.
        metin = veri.dump(1);
    } catch (const nlohmann::json::exception& e) {
        throw DegerHatasi(u"JSON olarak yazılamayan değer: "_s + QString::fromUtf8(e.what()));
    }
    metin += '\n';
    const QByteArrayView bayt(metin.data(), static_cast<qsizetype>(metin.size()));
    // The fingerprint of the bytes we wrote, never of a file someone put in place after us.
    return IzYapimi::yap(atomik_yaz_durumlu(yol, bayt), bayt);
}

nlohmann::ordered_json json_coz(QByteArrayView bayt) {
    if (!bayt.isValidUtf8()) throw DegerHatasi(u"metin UTF-8 değil"_s);
    if (bayt.startsWith(BOM)) throw DegerHatasi(u"metin bayt sırası işaretiyle başlıyor"_s);
    try {
        return nlohmann::ordered_json::parse(bayt.begin(), bayt.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw DegerHatasi(json_nedeni(bayt, e.byte));
    }
}

// Failures to read and to parse both come out as DegerHatasi with the file's name and the reason.
std::pair<nlohmann::ordered_json, Iz> json_oku(const QString& yol) {
    const auto okunamadi = [&](const QString& neden) {
        return DegerHatasi(u"Dosya okunamadı ("_s + QFileInfo(yol).fileName() + u"): "_s + neden);
    };
    // Status before the read, checked after it: the fingerprint belongs to the bytes we parse, so
    // a rewrite by someone else in between is never taken for ours.
    sistem::Durum once;
    QByteArray bayt;
    try {
        // If the file keeps changing through all three tries, the last bytes are used with the
        // status taken before them, so a later degisti_mi sees a different status and compares
        // hashes.
        for (int deneme = 0; deneme < 3; ++deneme) {
            once = sistem::durum(yol);
            bayt = sistem::tumunu_oku(yol);
            try {
                if (sistem::durum(yol) == once) break;
            } catch (const Hata&) {
            }
        }
    } catch (const DosyaHatasi& h) {
        throw okunamadi(h.neden());
    }
    // Only the parser's view skips the mark. The fingerprint covers all the bytes, because
    // degisti_mi hashes the file as it lies on disk.
    QByteArrayView govde = bayt;
    if (govde.startsWith(BOM)) govde = govde.sliced(BOM.size());
    try {
        return {json_coz(govde), IzYapimi::yap(once, bayt)};
    } catch (const DegerHatasi& h) {
        throw okunamadi(h.mesaj());
    }
}

// Takes over the open fd and closes it on success and on failure. An exception from any step,
// sonra included, deletes yol and is passed on.
void doldur_ve_kapat(int fd, const QString& yol, QByteArrayView bayt, bool diske,
                     const std::function<void()>& sonra) {
    sistem::Islemler& is = sistem::islemler();
    bool acik = true;
    try {
        is.yaz(fd, bayt, yol);
        if (diske) is.diske_yaz(fd, yol);
        // Cleared before the close, so a close that fails is not tried again on a descriptor that
        // may no longer be ours.
        acik = false;
        is.kapat(fd, yol);
        if (sonra) sonra();
    } catch (...) {
        if (acik) {
            try {
                is.kapat(fd, yol);
            } catch (const Hata&) {
            }
        }
        // A failed deletion is swallowed so that the caller sees the original error.
        try {
            is.sil(yol);
        } catch (const Hata&) {
        }
        throw;
    }
}

}  // namespace zm::dosya
