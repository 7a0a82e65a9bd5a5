/*
 * Saves documents so that the target name does not show half-written content, and notices when
 * someone else has changed the file since. json_oku yields a value with a fingerprint; json_yaz
 * compares that fingerprint with the disk, has a temporary file filled, flushed and renamed over
 * the target, and returns a new fingerprint for the next save. A fingerprint joins size and
 * modification time, the cheap test, to a SHA-256 that decides when the cheap test cannot. Both
 * directions obey one size limit, held in a variable of this file.
 */
#include "zm/dosya/dosya.h"

#include "zm/dosya/gecici.h"

#include "zm/dosya/sistem.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <new>
#include <tuple>
#include <string>

using namespace Qt::StringLiterals;

namespace zm::dosya {

namespace {

// The system clock, not a steady one, because the result is subtracted from file times, which
// count from the same epoch.
std::int64_t simdi_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Iz befriends this type so that code here can reach its private constructor. The public one would
// read the file again, which by then may hold someone else's bytes.
struct IzYapimi {
    // `alindi`: the clock read before the status `d` was taken.
    static Iz yap(const sistem::Durum& d, QByteArrayView bayt, std::int64_t alindi) {
        return Iz(d.boy, d.zaman, sha256_baytlar(bayt), alindi);
    }
};

namespace {

// Hashing reads this much at a time: small enough for the allocator's ordinary blocks, since many
// fingerprints are taken of small files.
constexpr std::int64_t PARCA = 1 << 14;
constexpr QByteArrayView BOM("\xEF\xBB\xBF");
// False for a missing file, so json_yaz skips the comparison and writes a deleted document anew;
// degisti_mi alone would report it as changed and the save would be refused.
bool var_mi(const QString& yol) {
    try {
        sistem::durum(yol);
        return true;
    } catch (const Hata&) {
        return false;
    }
}

// Must agree with the prefix and suffix atomik_yaz_durumlu passes to gecici_olustur; otherwise
// leftovers pile up unrecognised.
bool json_artigi(const QString& ad) { return ad.startsWith(u".zembra_"_s) && ad.endsWith(u".tmp"_s); }

// Writes through a uniquely named temporary file beside the target and returns the status of the
// written file, taken before it got the target's name (a rename keeps size and time). Errors name
// the document, never the temporary file the user does not know.
sistem::Durum atomik_yaz_durumlu(const QString& yol, QByteArrayView bayt, std::int64_t& alindi) {
    const QString hedef = mutlak_yol(yol);
    // The temporary file goes into the target's own folder, since a rename replaces a file in one
    // step only within one file system.
    const QString klasor = QFileInfo(hedef).path();
    sistem::klasor_kur(klasor);

    sistem::Islemler& is = sistem::islemler();
    QString gecici;
    sistem::Durum d;
    try {
        int fd = 0;
        std::tie(gecici, fd) = gecici_olustur(QDir(klasor).filePath(u".zembra_"_s), u".tmp"_s, hedef);
        doldur_ve_kapat(fd, gecici, bayt, true, [&] {
            // The clock is read before the status, so `alindi` can only err towards too early,
            // which costs a later check an extra hash but hides no change.
            alindi = simdi_ns();
            d = sistem::durum(gecici);
            is.uzerine_tasi(gecici, hedef);
        });
    } catch (const DosyaYokHatasi& h) {
        // Only an error naming the temporary file is reworded. The missing-file kind has its own
        // handler so that it keeps its type.
        if (h.yol() != gecici) throw;
        throw DosyaYokHatasi(hedef, h.neden());
    } catch (const DosyaHatasi& h) {
        if (h.yol() != gecici) throw;
        throw DosyaHatasi(hedef, h.neden(), h.tur());
    }
    terk_edilmisleri_sil(klasor, json_artigi);
    return d;
}

// "satır 3, sütun 7" for the byte at `kadar` (from 0).
QString yer_metni(QByteArrayView bayt, qsizetype kadar) {
    const QByteArrayView once = bayt.first(std::clamp<qsizetype>(kadar, 0, bayt.size()));
    const qsizetype satir = once.count('\n') + 1;
    const qsizetype sutun = once.size() - (once.lastIndexOf('\n') + 1) + 1;
    return u"satır %1, sütun %2"_s.arg(satir).arg(sutun);
}

QString json_nedeni(QByteArrayView bayt, std::size_t konum) {
    // Tested first, because a blank or empty text would otherwise be reported as one that stops in
    // the middle.
    if (std::all_of(bayt.begin(), bayt.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }))
        return u"dosya boş"_s;
    // nlohmann counts positions from 1; past the end means the text stopped in the middle.
    const QString yer = yer_metni(bayt, static_cast<qsizetype>(konum) - 1);
    if (static_cast<qsizetype>(konum) > bayt.size()) return u"JSON metni yarıda bitiyor (%1)"_s.arg(yer);
    return u"geçerli JSON değil (%1)"_s.arg(yer);
}

// Where the arrays and objects first nest deeper than JSON_DERINLIK, or -1. Every helper that walks
// a document recurses, so the parse must refuse what a small stack cannot walk.
qsizetype cok_derin(QByteArrayView bayt) {
    int derinlik = 0;
    // Brackets inside a string are not nesting. `kacis` skips the one byte after a backslash, so
    // an escaped quote does not end the string.
    bool metinde = false, kacis = false;
    for (qsizetype i = 0; i < bayt.size(); ++i) {
        const char c = bayt[i];
        if (metinde) {
            if (kacis)
                kacis = false;
            else if (c == '\\')
                kacis = true;
            else if (c == '"')
                metinde = false;
        } else if (c == '"') {
            metinde = true;
        } else if (c == '[' || c == '{') {
            if (++derinlik > JSON_DERINLIK) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer can take the depth below zero, but the parser stops at that same
            // closer, so nesting after it is not built.
            --derinlik;
        }
    }
    return -1;
}

}  // namespace

QString dosya_adi(const QString& yol) {
    // With no separator each search gives -1 and the whole text is returned; "C:a.json" gives
    // "a.json".
    const qsizetype i = std::max({yol.lastIndexOf(u'/'), yol.lastIndexOf(u'\\'), yol.lastIndexOf(u':')});
    return yol.mid(i + 1);
}

QString uzantisiz(const QString& ad) {
    // "..a.b" has `bas` 2 and its last point at 3, so "..a" remains. A name without a point gives
    // -1, below any `bas`, and stays whole.
    qsizetype bas = 0;
    while (bas < ad.size() && ad[bas] == u'.') ++bas;
    const qsizetype nokta = ad.lastIndexOf(u'.');
    return nokta >= bas ? ad.left(nokta) : ad;
}

QString mutlak_yol(const QString& yol) {
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(yol)));
}

std::optional<QString> goreli_yol(const QDir& klasor, const QString& yol) {
    const QString goreli = klasor.relativeFilePath(mutlak_yol(yol));
    // Qt hands back an absolute path when the drives differ, so that is the sign that no relative
    // one exists.
    if (QDir::isAbsolutePath(goreli)) return std::nullopt;
    return QDir::toNativeSeparators(goreli);
}

QString goreliden(const QDir& klasor, const QString& goreli) {
    // Outside Windows Qt takes a backslash for an ordinary character of a name, so it must be
    // replaced before cleanPath can resolve "..\a.json".
    return QDir::cleanPath(klasor.filePath(QString(goreli).replace(u'\\', u'/')));
}

bool ayni_dosya(const QString& a, const QString& b) {
    return sistem::yol_bicimi(mutlak_yol(a)) == sistem::yol_bicimi(mutlak_yol(b));
}

QString kayit_zamani() {
    // One clock reading serves both the time and its offset, so a summer-time change cannot fall
    // between them. The sign is written apart from the digits: -12600 seconds is 210 minutes, thus
    // "-03:30".
    const QDateTime simdi = QDateTime::currentDateTime();
    const int fark = simdi.offsetFromUtc();
    const int dakika = std::abs(fark) / 60;
    return simdi.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + (fark < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2").arg(dakika / 60, 2, 10, QChar(u'0')).arg(dakika % 60, 2, 10, QChar(u'0'));
}

QString sha256_baytlar(QByteArrayView bayt) {
    return QString::fromLatin1(QCryptographicHash::hash(bayt, QCryptographicHash::Sha256).toHex());
}

QString sha256(const QString& yol) {
    sistem::Okuyucu okuyucu(yol);
    QCryptographicHash ozet(QCryptographicHash::Sha256);
    // An empty piece ends the loop. The digest equals sha256_baytlar of the whole content, which
    // hala_ayni_mi relies on when it compares the two.
    for (QByteArray parca; !(parca = okuyucu.oku(PARCA)).isEmpty();) ozet.addData(parca);
    return QString::fromLatin1(ozet.result().toHex());
}

Iz::Iz(std::int64_t boy_, std::int64_t zaman_, QString sha_, std::int64_t alindi_)
    : boy(boy_), zaman(zaman_), sha(std::move(sha_)), alindi(alindi_) {}

Iz::Iz(const QString& yol) {
    alindi = simdi_ns();
    const sistem::Durum d = sistem::durum(yol);
    boy = d.boy;
    zaman = d.zaman;
    sha = sha256(yol);
}

bool Iz::degisti_mi(const QString& yol) const {
    // Works on a copy, since hala_ayni_mi updates its object. What the check learns is dropped, so
    // repeated calls may hash the file each time.
    Iz kopya = *this;
    return !kopya.hala_ayni_mi(yol);
}

bool Iz::hala_ayni_mi(const QString& yol) {
    const std::int64_t simdi = simdi_ns();
    sistem::Durum d;
    try {
        d = sistem::durum(yol);
    } catch (const DosyaYokHatasi&) {
        // Only a missing file counts as different; other errors from the status go on to the
        // caller.
        return false;
    }
    // A change within the same clock step as a status taken leaves the time as it was.
    const auto oturmus = [&](std::int64_t boy_, std::int64_t zaman_, std::int64_t alindi_) {
        // A file changed at 10 s and checked at 11 s is not settled, as another write could still
        // get the same time; from 12 s on it is. A file time ahead of the clock gives a negative
        // difference and is not settled either.
        return d.boy == boy_ && d.zaman == zaman_ && alindi_ - zaman_ >= ZAMAN_COZUNURLUGU;
    };
    if (oturmus(boy, zaman, alindi)) return true;
    if (farkli_ && oturmus(farkli_->boy, farkli_->zaman, farkli_->alindi)) return false;
    // A different size decides alone, so the file is hashed only when the sizes agree.
    if (d.boy != boy || sha256(yol) != sha) {
        farkli_ = Farkli{d.boy, d.zaman, simdi};
        return false;
    }
    // Same content under a new status, as after a copy or a touch: adopting the status spares
    // later checks the hash. `simdi` was read before that status, so a write during the hashing is
    // not mistaken for settled.
    boy = d.boy;
    zaman = d.zaman;
    alindi = simdi;
    farkli_.reset();
    return true;
}

void atomik_yaz(const QString& yol, QByteArrayView bayt) {
    std::int64_t alindi = 0;
    atomik_yaz_durumlu(yol, bayt, alindi);
}

namespace {
std::int64_t gecerli_sinir = sistem::BELGE_SINIRI;
}  // namespace

std::int64_t belge_siniri() { return gecerli_sinir; }

// The old limit is kept before the new one is set, so nested objects restore correctly when
// destroyed in reverse order.
BelgeSiniriYerine::BelgeSiniriYerine(std::int64_t sinir) : onceki_(gecerli_sinir) { gecerli_sinir = sinir; }
BelgeSiniriYerine::~BelgeSiniriYerine() { gecerli_sinir = onceki_; }

Iz json_yaz(const QString& yol, const nlohmann::ordered_json& veri, const std::optional<Iz>& iz, bool zorla) {
    if (iz && !zorla && var_mi(yol) && iz->degisti_mi(yol)) throw DegistiHatasi(yol);
    std::string metin;
    try {
        // dump raises on strings that are not valid UTF-8; at this point the disk is still
        // untouched.
        metin = veri.dump(1);
    } catch (const nlohmann::json::exception& e) {
        throw DegerHatasi(u"JSON olarak yazılamayan değer: "_s + QString::fromUtf8(e.what()));
    }
    // Added before the size test, so the limit covers exactly the bytes json_oku will later read.
    metin += '\n';
    // Checked before the file is touched: a document saved must open again.
    if (const auto boy = static_cast<std::int64_t>(metin.size()); boy > belge_siniri())
        throw DosyaHatasi(yol, u"kaydedilecek belge çok büyük: "_s + sistem::boy_ve_sinir(boy, belge_siniri()) +
                                   u"; diskteki dosyaya dokunulmadı"_s);
    const QByteArrayView bayt(metin.data(), static_cast<qsizetype>(metin.size()));
    // The fingerprint of the bytes we wrote, never of a file someone put in place after us.
    std::int64_t alindi = 0;
    const sistem::Durum d = atomik_yaz_durumlu(yol, bayt, alindi);
    return IzYapimi::yap(d, bayt, alindi);
}

nlohmann::ordered_json json_coz(QByteArrayView bayt) {
    if (!bayt.isValidUtf8()) throw DegerHatasi(u"metin UTF-8 değil"_s);
    // The library would skip the mark without a word, so it is refused here; json_oku removes one
    // before calling.
    if (bayt.startsWith(BOM)) throw DegerHatasi(u"metin bayt sırası işaretiyle başlıyor"_s);
    if (const qsizetype i = cok_derin(bayt); i >= 0)
        throw DegerHatasi(u"değerler %1 düzeyden derin iç içe (%2)"_s.arg(JSON_DERINLIK).arg(yer_metni(bayt, i)));
    try {
        return nlohmann::ordered_json::parse(bayt.begin(), bayt.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw DegerHatasi(json_nedeni(bayt, e.byte));
    } catch (const nlohmann::json::out_of_range& e) {
        // The library names the token between quotes: "number overflow parsing '1e400'".
        const QString neden = QString::fromUtf8(e.what());
        QString sayi = neden.section(u'\'', 1, 1);
        if (sayi.size() > 40) sayi = sayi.left(40) + u'…';
        throw DegerHatasi(u"sayı okunamadı: \"%1\" çok büyük"_s.arg(sayi));
    } catch (const nlohmann::json::exception& e) {
        throw DegerHatasi(u"geçerli JSON değil ("_s + QString::fromUtf8(e.what()) + u")"_s);
    } catch (const std::bad_alloc&) {
        throw DegerHatasi(u"dosya belleğe sığmıyor"_s);
    }
}

std::pair<nlohmann::ordered_json, Iz> json_oku(const QString& yol,
                                               const std::function<nlohmann::ordered_json(QByteArrayView)>& coz) {
    const auto okunamadi = [&](const QString& neden) {
        return DegerHatasi(u"Dosya okunamadı ("_s + QFileInfo(yol).fileName() + u"): "_s + neden);
    };
    // Status before the read, checked after it: the fingerprint belongs to the bytes we parse, so
    // a rewrite by someone else in between is never taken for ours.
    sistem::Durum once;
    std::int64_t alindi = 0;
    QByteArray bayt;
    try {
        // A status that changed or failed during the read leads to another try. After the third
        // the last reading is used: its digest still belongs to its bytes, and its older status
        // makes a later check compare content.
        for (int deneme = 0; deneme < 3; ++deneme) {
            alindi = simdi_ns();
            once = sistem::durum(yol);
            bayt = sistem::tumunu_oku(yol, belge_siniri());
            try {
                if (sistem::durum(yol) == once) break;
            } catch (const Hata&) {
            }
        }
    } catch (const DosyaHatasi& h) {
        throw okunamadi(h.neden());
    }
    QByteArrayView govde = bayt;
    if (govde.startsWith(BOM)) govde = govde.sliced(BOM.size());
    try {
        // The digest covers `bayt` with any byte-order mark, because later checks hash the whole
        // file, while the parser gets `govde` without it.
        return {coz ? coz(govde) : json_coz(govde), IzYapimi::yap(once, bayt, alindi)};
    } catch (const DegerHatasi& h) {
        throw okunamadi(h.mesaj());
    }
}

std::pair<QString, int> gecici_olustur(const QString& onek, const QString& sonek, const QString& hedef) {
    for (int deneme = 0; deneme < 100; ++deneme) {
        const QString yol =
            onek + u"%1"_s.arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')) + sonek;
        std::optional<int> fd;
        try {
            fd = sistem::islemler().yeni(yol);
        } catch (const DosyaYokHatasi& h) {
            throw DosyaYokHatasi(hedef, h.neden());
        } catch (const DosyaHatasi& h) {
            throw DosyaHatasi(hedef, h.neden(), h.tur());
        }
        // Without a descriptor the loop draws a new random name; errors leave at once instead of
        // using up the tries.
        if (fd) return {yol, *fd};
    }
    throw DosyaHatasi(hedef, u"geçici dosya oluşturulamadı"_s);
}

void terk_edilmisleri_sil(const QString& klasor, const std::function<bool(const QString&)>& artik_mi) {
    const std::int64_t simdi = simdi_ns();
    const QDir dizin(klasor);
    // QDir::Hidden is needed because names starting with a point, as json_artigi expects, count as
    // hidden on Unix.
    for (const QString& ad : dizin.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!artik_mi(ad)) continue;
        const QString yol = dizin.filePath(ad);
        try {
            if (simdi - sistem::durum(yol).zaman > TERK_SURESI) sistem::islemler().sil(yol);
        } catch (const Hata&) {
        }
    }
}

void doldur_ve_kapat(int fd, const QString& yol, QByteArrayView bayt, bool diske, const std::function<void()>& sonra) {
    sistem::Islemler& is = sistem::islemler();
    bool acik = true;
    try {
        is.yaz(fd, bayt, yol);
        if (diske) is.diske_yaz(fd, yol);
        // Cleared before the close, so a failing close is not repeated: the descriptor number may
        // already belong to another thread's file.
        acik = false;
        is.kapat(fd, yol);
        // Runs inside the try, so a failed rename also deletes the temporary file. `sonra` should
        // therefore do its irreversible step last.
        if (sonra) sonra();
    } catch (...) {
        if (acik) {
            try {
                is.kapat(fd, yol);
            } catch (const Hata&) {
            }
        }
        // A failed deletion is swallowed so that the rethrow below still carries the first error.
        try {
            is.sil(yol);
        } catch (const Hata&) {
        }
        throw;
    }
}

}  // namespace zm::dosya
