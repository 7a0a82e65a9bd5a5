#pragma once
// The temporary files of saves: each save's own, and what saves that never ended left behind.

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

namespace zm::dosya {

// A new empty file created exclusively under `onek`, 16 random hexadecimal digits and `sonek`: its
// path and open descriptor. Two saves of one target, even from two computers, never share it.
// Its errors name `hedef`, never the temporary file the user does not know.
std::pair<QString, int> gecici_olustur(const QString& onek, const QString& sonek, const QString& hedef);

// Temporary files of saves that ended without cleaning up (a killed program, a lost connection):
// one that nobody has written to for this long belongs to no save still running.
inline constexpr std::int64_t TERK_SURESI = std::int64_t{3600} * 1'000'000'000;
// Removes the files of `klasor` whose names `artik_mi` accepts and that are older than TERK_SURESI;
// every failure is ignored.
void terk_edilmisleri_sil(const QString& klasor, const std::function<bool(const QString&)>& artik_mi);

}  // namespace zm::dosya
