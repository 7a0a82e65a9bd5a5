#pragma once
// The platform seam: every call into the operating system lives behind these functions, so the rest
// of the program stays portable. Failures come back as DosyaHatasi (DosyaYokHatasi when the file
// or folder does not exist) carrying the path, a Turkish reason and, for a refused access (on
// Windows also a file another program holds), the kind DosyaHatasi::Tur::izin_reddi.

#include "zm/temel/hata.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zm::sistem {

// The Turkish reason of an operating-system error number.
QString hata_nedeni(int no);

// ---- Files -----------------------------------------------------------------------------------

// Size and last modification time of a file, symbolic links followed.
struct Durum {
    std::int64_t boy = 0;
    std::int64_t zaman = 0;  // nanoseconds since the epoch
    bool operator==(const Durum&) const = default;
};
Durum durum(const QString& yol);

// A file open for reading bytes; closed when the object goes.
class Okuyucu {
public:
    explicit Okuyucu(const QString& yol);
    ~Okuyucu();
    Okuyucu(const Okuyucu&) = delete;
    Okuyucu& operator=(const Okuyucu&) = delete;

    // Up to `en_cok` bytes; empty at the end of the file.
    QByteArray oku(std::int64_t en_cok);

private:
    QString yol_;
    int fd_ = -1;
};
// A file open for appending (the daily log): every write lands at the file's end, also while another
// program appends to the same file; created when missing, shared for reading, writing and deleting.
class Ekleyici {
public:
    explicit Ekleyici(const QString& yol);
    ~Ekleyici();
    Ekleyici(const Ekleyici&) = delete;
    Ekleyici& operator=(const Ekleyici&) = delete;

    // Writes all of `bayt` at once, in one piece where the system allows.
    void yaz(QByteArrayView bayt);

private:
    QString yol_;
    int fd_ = -1;
};

// Largest document a reader takes in whole, and the largest the program writes: fourteen times a
// catalogue of 250,000 records (about 70 MB), while memory still follows the file's size (opening
// or saving a catalogue takes six times it at the peak; bench/bench_katalog_dosya.cpp). A file
// beyond it (or a device, pipe or socket in its place) is refused before memory is spent on it.
inline constexpr std::int64_t BELGE_SINIRI = std::int64_t{1} << 30;
// The whole content of a regular file of at most `sinir` bytes. A larger file and anything that is
// no regular file raise DosyaHatasi without blocking.
QByteArray tumunu_oku(const QString& yol, std::int64_t sinir = BELGE_SINIRI);
// How far `boy` bytes exceed the bound `sinir`, as a refusal shows it: "67 MB (en çok 64 MB)".
QString boy_ve_sinir(std::int64_t boy, std::int64_t sinir);

// Creates the folder and its missing parents; an existing folder is no error.
void klasor_kur(const QString& yol);

// The steps that fail on a shared folder (disk full, access refused, folder gone). Tests put their
// own subclass in place of the system's with IslemlerYerine to reach those paths, or to count them.
class Islemler {
public:
    virtual ~Islemler() = default;
    // A file open for reading bytes (Okuyucu's).
    virtual int okumaya_ac(const QString& yol);
    // A new empty file open for writing, created exclusively with the usual rights under the
    // umask; none when a file of that name exists already.
    virtual std::optional<int> yeni(const QString& yol);
    virtual void yaz(int fd, QByteArrayView bayt, const QString& yol);
    virtual void diske_yaz(int fd, const QString& yol);  // the data reaches the disk
    virtual void kapat(int fd, const QString& yol);
    virtual void uzerine_tasi(const QString& kaynak, const QString& hedef);  // replaces `hedef`
    virtual void tasi(const QString& kaynak, const QString& hedef);          // fails when it exists
    virtual void sil(const QString& yol);
    virtual void dokun(const QString& yol);  // access and modification time set to now
#ifdef Q_OS_WIN
    // Takes the byte lock under which one program at a time appends to a file open for appending
    // (the daily log); false where the file system has no byte-range locks.
    virtual bool ekleme_kilitle(int fd);
#endif
};
Islemler& islemler();

// Puts `yerine` in place of the system's operations for its lifetime (tests only).
class IslemlerYerine {
public:
    explicit IslemlerYerine(Islemler& yerine);
    ~IslemlerYerine();
    IslemlerYerine(const IslemlerYerine&) = delete;
    IslemlerYerine& operator=(const IslemlerYerine&) = delete;

private:
    Islemler* onceki_;
};

// Sets the hidden attribute where the file system has one; every failure is ignored.
void gizle(const QString& yol);

// The form in which two paths are compared: letter case and separators folded where the platform
// ignores them (Windows), unchanged elsewhere.
QString yol_bicimi(const QString& yol);

// ---- Memory --------------------------------------------------------------------------------

// Asks the system to back the fresh memory [bas, bas + boy) with large pages: a reader that fills
// tens of megabytes at once pays otherwise one page fault every 4 KiB, a large share of its time.
// Only whole large pages inside the range are asked for; a hint, ignored where the system has none.
void buyuk_sayfalar_iste(void* bas, std::size_t boy);

// Gives the system back the free memory the allocator keeps, in the pool of every thread. Memory
// that a helper thread made and another thread let go stays with the process otherwise: the
// thread that freed it does not draw on that pool, and a pool is not trimmed when its thread ends.
void bos_bellegi_birak();

// ---- Processes -------------------------------------------------------------------------------

// The folder of the running program's executable; also before a QCoreApplication exists.
QString program_klasoru();

// Whether the library file `yol` is still loaded into this process (after it was unloaded: whether
// the system kept it). Loads nothing.
bool kutuphane_yuklu(const QString& yol);

// Whether a process with this id runs on this computer, also one of another user. Never signals
// or otherwise touches it; an ended process that was not reaped yet counts as gone.
bool surec_canli(std::int64_t pid);

// ---- Windows registry, read only (nothing on other platforms) -------------------------------

enum class KayitKoku { kullanici, makine };  // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE

// The names of the subkeys of `anahtar`, enumerated by index until the enumeration fails; none
// when the key cannot be opened for reading.
std::optional<QStringList> kayit_alt_anahtarlari(KayitKoku kok, const QString& anahtar);
// The value `ad` of the key `anahtar` as text (numbers in decimal); none when the key or the
// value cannot be read.
std::optional<QString> kayit_degeri(KayitKoku kok, const QString& anahtar, const QString& ad);

}  // namespace zm::sistem
