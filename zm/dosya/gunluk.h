#pragma once
// The daily log: one UTF-8 file per day ("2026-12-09.log", CR LF line ends, always appended) in a
// per-user folder, kept SAKLA_GUN days. It names files and counts only, never prices or amounts.
// Every function may be called from any thread; an entry is written whole, at once.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace zm::gunluk {

inline constexpr int SAKLA_GUN = 30;

// VL_ZEMBRA_GUNLUK when set and not empty, else <LOCALAPPDATA or home>/VeloraZembra/gunluk.
// Worked out anew at each call; creates nothing.
QString klasor();
// The day file of `gun`, today when none.
QString dosya_yolu(std::optional<QDate> gun = std::nullopt);

// Opens the log (once; later calls only return the path): creates the folder, deletes day files
// older than SAKLA_GUN days and writes "Açıldı". The day file stays the one of this day even past
// midnight. Raises DosyaHatasi when the folder or the file cannot be made; the log stays closed.
QString kur();
// Writes "Kapandı" and closes the log; nothing when it is closed.
void kapat();

// Entries; nothing happens while the log is closed, and a failed write never reaches the caller.
void bilgi(const QString& olay, const QString& ayrinti = {});
void uyari(const QString& olay, const QString& ayrinti = {});
void hata(const QString& olay, const QString& ayrinti = {});
// The exception's report (the stack where it is logged, then its type name and message) follows.
void hata(const QString& olay, const std::exception& ex, const QString& ayrinti = {});

// The last line of an exception's report: its type's simple name, then ": " and its message when
// it has one ("DosyaHatasi: a.json: bulunamadı", "AssertionHatasi").
QString istisna_satiri(const std::exception_ptr& deger);

// Records an exception nobody caught (std::current_exception() of the handler) with the current
// stack. Writes even while the log is closed, straight into today's file, and when that fails
// puts the report on standard error. Returns the log folder. Never shows anything.
QString beklenmeyen(std::exception_ptr deger);

// For tests: the clock that gives the local "now"; an empty function restores the system clock.
void saat_ayarla(std::function<QDateTime()> saat);

}  // namespace zm::gunluk
