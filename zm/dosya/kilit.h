#pragma once
// The lock file beside a shared document that tells who edits it: "~$" + document name + ".kilit",
// one JSON line, taken by exclusive creation, refreshed through its modification time, taken over
// when stale. No lock service: the shared folder's file system decides every race.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zm::dosya {

inline constexpr char16_t KILIT_BICIM[] = u"zembra-kilit-1";
inline constexpr int KILIT_SURE = 300;   // seconds a foreign lock may stay unrefreshed under watch
inline constexpr int ESKI_KILIT = 3600;  // lock-file age beyond which any lock is stale
inline constexpr int TAZELEME = 60;      // seconds between two refreshes of a held lock

// The holder named in a lock file.
struct Sahip {
    QString kullanici = QStringLiteral("?");
    QString bilgisayar = QStringLiteral("?");
    std::int64_t pid = 0;
    QString basladi;  // ISO 8601 local time with UTC offset, as the holder wrote it
    QString surum;
    QString kimlik;       // 32 lower-case hexadecimal digits
    double isaret = 0.0;  // lock file's modification time in seconds, when read from a file

    // "kullanici (bilgisayar; başlangıç 05.03.2024 14:07)"
    QString metin() const;
};

// Absolute path of the document's lock file; reads nothing from the disk.
QString kilit_yolu(const QString& yol);

// (user, computer) this program runs for; never empty ("?" stands in).
std::pair<QString, QString> ben();

// Whether the process `pid` lives on this computer; false for 0 and negative ids.
bool pid_canli(std::int64_t pid);

// "05.03.2024 14:07" in local time; empty for a text that is no ISO 8601 date and time.
QString tarih_metni(const QString& iso);

// The lock of one document as one program window sees it: held, or watched when someone else's.
class Kilit {
public:
    using Saat = std::function<double()>;  // monotonic seconds

    // Touches no file. Without `saat` the system's monotonic clock serves the watch.
    explicit Kilit(const QString& dosya, Saat saat = {});

    std::optional<Sahip> oku() const;
    // `simdi`: wall-clock seconds since the epoch, now when not given. Advances the watch.
    bool bayat_mi(const Sahip& sahip, std::optional<double> simdi = std::nullopt);
    // None when the lock is now held or its creation or first write failed (`hata`); else the
    // live holder. A lock file carrying this object's `kimlik` is taken back as its own.
    std::optional<Sahip> al();
    bool tazele();
    void birak();
    // The live foreign owner, or none; a file carrying this object's `kimlik` is taken back.
    std::optional<Sahip> baskasi();

    QString dosya;
    QString yol;
    bool bende = false;
    QString kimlik;
    QString hata;
    std::optional<Sahip> son;
    std::optional<Sahip> devralinan;  // the caller reports it and clears it

private:
    void devral(const Sahip& sahip);
    // The file carries the identity this object wrote last: ours, whatever `bende` says.
    bool benim(const Sahip& sahip) const;
    void geri_al();

    struct Gozlem {
        QString kimlik;
        double isaret = 0.0;
        double ilk = 0.0;  // `saat_` reading when this pair was first seen
    };
    Saat saat_;
    std::optional<Gozlem> gozlem_;
};

struct Esleme {
    std::unique_ptr<Kilit> kilit;
    std::optional<Sahip> sahip;
};

// Brings the lock kept for a document in step with it: taken at the first unsaved change (a failed
// attempt is not repeated here; the call then touches no file), released when none is pending,
// dropped when the path changes or goes. `yol` empty: no file yet.
Esleme esle(std::unique_ptr<Kilit> kilit, const QString& yol, bool degisti);

}  // namespace zm::dosya
