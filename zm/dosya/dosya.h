#pragma once
// Reading and writing the program's own files: the SHA-256 of a file, the fingerprint `Iz` of a
// document's file, atomic writing and the JSON document text. Refusing to overwrite a file that
// someone else changed raises DegistiHatasi (zm/temel/hata.h) with the target path as its message.

#include "zm/temel/hata.h"

#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace zm::dosya {

// The absolute form of a path: relative to the working folder, "." and ".." resolved, the
// platform's separators, letter case kept. Reads nothing from the disk.
QString mutlak_yol(const QString& yol);
// The file name of a path as the user knows it: what follows the last slash, backslash or drive
// colon (documents come from Windows shares whatever system reads them).
QString dosya_adi(const QString& yol);
// A file name without its last extension, the point included ("a.b.c" → "a.b"); a point of the
// run of points that begins the name starts no extension (".ayar" stays whole).
QString uzantisiz(const QString& ad);

// The path of `yol` relative to the folder `klasor` in the platform's syntax, as documents store
// it; none where there is no relative path (another drive).
std::optional<QString> goreli_yol(const QDir& klasor, const QString& yol);
// A stored relative path joined to `klasor` and cleaned. It holds the separators of the system that
// saved it: a backslash counts as one on every system.
QString goreliden(const QDir& klasor, const QString& goreli);

// Whether two spellings name one file: absolute, cleaned, and compared the platform's way.
bool ayni_dosya(const QString& a, const QString& b);

// The local time of a save to the second with its UTC offset: "2026-01-05T14:03:09+03:00".
QString kayit_zamani();

// 64 lower-case hexadecimal digits; the file is read in 1 MiB pieces.
QString sha256(const QString& yol);
// The same of bytes already read, so that the digest describes exactly what a reader parsed.
QString sha256_baytlar(QByteArrayView bayt);

// The fingerprint of a file as it was when a document was opened or saved.
struct Iz {
    // Reads the file's status once, then hashes its content.
    explicit Iz(const QString& yol);

    // True when the file now differs from this fingerprint or no longer exists. Reads no content
    // while size and modification time are unchanged, unless the fingerprint was taken so soon
    // after that time that the file system's clock could not yet tell a later change apart; nor
    // when the size alone tells.
    bool degisti_mi(const QString& yol) const;
    // The opposite of degisti_mi, for a fingerprint kept across many checks: a check that had to
    // read the content and found it the same takes the file's present status and its own time, so
    // that later checks read no content once the clock step lies behind. A file found different
    // stays so without being read again while its status stays the one found then.
    bool hala_ayni_mi(const QString& yol);

    std::int64_t boy = 0;
    std::int64_t zaman = 0;  // nanoseconds since the epoch
    QString sha;
    std::int64_t alindi = 0;  // wall-clock nanoseconds since the epoch when it was taken

    // The same file content and status; when each was taken does not matter.
    bool operator==(const Iz& o) const { return boy == o.boy && zaman == o.zaman && sha == o.sha; }

private:
    friend struct IzYapimi;
    Iz(std::int64_t boy_, std::int64_t zaman_, QString sha_, std::int64_t alindi_);

    // The status of the file when a check last found it different, and the clock then.
    struct Farkli {
        std::int64_t boy = 0;
        std::int64_t zaman = 0;
        std::int64_t alindi = 0;
    };
    std::optional<Farkli> farkli_;
};

// The coarsest modification-time step of the file systems documents live on (FAT: 2 s).
inline constexpr std::int64_t ZAMAN_COZUNURLUGU = 2'000'000'000;

// Fills a file just created exclusively (`fd` at `yol`), flushes it to the disk when `diske`, closes
// it and runs `sonra`. On any failure on the way the file is closed and deleted and the same error
// goes on, so no half-written file stays behind.
void doldur_ve_kapat(int fd, const QString& yol, QByteArrayView bayt, bool diske,
                     const std::function<void()>& sonra = {});

// The target name holds either the complete old or the complete new content at every moment.
void atomik_yaz(const QString& yol, QByteArrayView bayt);

// Writes `veri` as the JSON document text (indent 1, non-ASCII kept, final line feed) and returns
// the fingerprint of what was written. With `iz` and without `zorla`, a file changed on disk since
// `iz` is not overwritten: DegistiHatasi(yol), and nothing is touched. A text longer than
// belge_siniri(), which json_oku would refuse, is not written either: DosyaHatasi(yol).
Iz json_yaz(const QString& yol, const nlohmann::ordered_json& veri, const std::optional<Iz>& iz = std::nullopt,
            bool zorla = false);

// The largest document json_oku reads and json_yaz writes: sistem::BELGE_SINIRI, or the smaller
// bound a test puts in place with BelgeSiniriYerine for its lifetime (gigabytes are not written).
std::int64_t belge_siniri();
class BelgeSiniriYerine {
public:
    explicit BelgeSiniriYerine(std::int64_t sinir);
    ~BelgeSiniriYerine();
    BelgeSiniriYerine(const BelgeSiniriYerine&) = delete;
    BelgeSiniriYerine& operator=(const BelgeSiniriYerine&) = delete;

private:
    std::int64_t onceki_;
};

// Deepest nesting of arrays and objects a document may have; no file of ours comes near it.
inline constexpr int JSON_DERINLIK = 100;

// One JSON value from strict UTF-8 bytes, white space around it allowed; a byte-order mark is not
// JSON, nor are numbers beyond a double's range or nesting beyond JSON_DERINLIK. Raises
// DegerHatasi with the bare reason.
nlohmann::ordered_json json_coz(QByteArrayView bayt);

// The document's value and the fingerprint of the bytes it was read from. A missing, unreadable,
// non-UTF-8 or non-JSON file raises DegerHatasi "Dosya okunamadı (<ad>): <neden>". `coz` parses
// the bytes after any byte-order mark, json_coz when not given; its DegerHatasi is worded alike.
std::pair<nlohmann::ordered_json, Iz> json_oku(const QString& yol,
                                               const std::function<nlohmann::ordered_json(QByteArrayView)>& coz = {});

}  // namespace zm::dosya
