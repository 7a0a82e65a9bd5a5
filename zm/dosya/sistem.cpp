#include "zm/dosya/sistem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace zm::sistem {

namespace {

const QString IZIN_YOK = u"erişim izni yok"_s;

}  // namespace

QString hata_nedeni(int no) {
    switch (no) {
    case ENOENT: return u"böyle bir dosya ya da klasör yok"_s;
    case EACCES:
    case EPERM: return IZIN_YOK;
    case ENOSPC: return u"diskte yer kalmadı"_s;
#ifdef EDQUOT
    case EDQUOT: return u"disk kotası doldu"_s;
#endif
    case EEXIST: return u"bu adda bir dosya zaten var"_s;
    case EISDIR: return u"bu bir klasör"_s;
    case ENOTDIR: return u"yolun bir parçası klasör değil"_s;
    case EROFS: return u"dosya sistemi salt okunur"_s;
    case EIO: return u"disk ya da ağ okuma/yazma hatası"_s;
    case ENAMETOOLONG: return u"dosya adı çok uzun"_s;
    case EFBIG: return u"dosya izin verilen boyutu aşıyor"_s;
    case EBUSY: return u"dosya başka bir program tarafından kullanılıyor"_s;
    case ETXTBSY: return u"dosya başka bir program tarafından kullanılıyor"_s;
    default: return QString::fromLocal8Bit(std::strerror(no));
    }
}

namespace {

[[noreturn]] void firlat(const QString& yol, int no) {
    if (no == ENOENT) throw DosyaYokHatasi(yol, hata_nedeni(no));
    throw DosyaHatasi(yol, hata_nedeni(no));
}

QByteArray ad(const QString& yol) { return QFile::encodeName(yol); }

}  // namespace

// ---- Files -----------------------------------------------------------------------------------

Durum durum(const QString& yol) {
    struct stat st {};
    if (::stat(ad(yol).constData(), &st) != 0) firlat(yol, errno);
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

Okuyucu::Okuyucu(const QString& yol) : yol_(yol) {
    fd_ = ::open(ad(yol).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) firlat(yol, errno);
}

Okuyucu::~Okuyucu() { ::close(fd_); }

namespace {
// Reads `n` bytes, fewer only at the end of the file; the count read.
qsizetype doldur(int fd, char* hedef, qsizetype n, const QString& yol) {
    qsizetype dolu = 0;
    while (dolu < n) {
        const ssize_t okunan = ::read(fd, hedef + dolu, static_cast<size_t>(n - dolu));
        if (okunan < 0) {
            if (errno == EINTR) continue;
            firlat(yol, errno);
        }
        if (okunan == 0) break;
        dolu += okunan;
    }
    return dolu;
}
}  // namespace

QByteArray Okuyucu::oku(std::int64_t en_cok) {
    QByteArray parca(static_cast<qsizetype>(en_cok), Qt::Uninitialized);
    parca.truncate(doldur(fd_, parca.data(), parca.size(), yol_));
    return parca;
}

QByteArray tumunu_oku(const QString& yol, std::int64_t sinir) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = ::open(ad(yol).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) firlat(yol, errno);
    struct Kapat {
        int fd;
        ~Kapat() { ::close(fd); }
    } kapat{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) firlat(yol, errno);
    if (S_ISDIR(st.st_mode)) firlat(yol, EISDIR);
    if (!S_ISREG(st.st_mode)) throw DosyaHatasi(yol, u"sıradan bir dosya değil (aygıt, boru ya da soket)"_s);
    const auto cok_buyuk = [&](std::int64_t boy) {
        const auto mb = [](std::int64_t b) { return (b + (1 << 20) - 1) >> 20; };
        return DosyaHatasi(yol, u"dosya çok büyük: %1 MB (en çok %2 MB)"_s.arg(mb(boy)).arg(mb(sinir)));
    };
    if (st.st_size > sinir) throw cok_buyuk(st.st_size);
    // The file may grow while it is read: never more than the limit.
    QByteArray tum(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype dolu = 0;
    for (;;) {
        if (dolu == tum.size()) {
            if (tum.size() > sinir) throw cok_buyuk(tum.size());
            tum.resize(std::min<qsizetype>(tum.size() + (1 << 16), static_cast<qsizetype>(sinir) + 1));
        }
        dolu += doldur(fd, tum.data() + dolu, tum.size() - dolu, yol);
        if (dolu < tum.size()) break;
    }
    tum.truncate(dolu);
    return tum;
}

void klasor_kur(const QString& yol) {
    const QString temiz = QDir::cleanPath(yol);
    if (::mkdir(ad(temiz).constData(), 0777) == 0) return;
    int no = errno;
    if (no == ENOENT) {
        const QString ust = QDir::cleanPath(temiz + u"/.."_s);
        if (ust != temiz) {
            klasor_kur(ust);
            if (::mkdir(ad(temiz).constData(), 0777) == 0) return;
            no = errno;
        }
    }
    if (no == EEXIST) {
        struct stat st {};
        if (::stat(ad(temiz).constData(), &st) == 0 && S_ISDIR(st.st_mode)) return;
        throw DosyaHatasi(temiz, u"bu adda klasör olmayan bir dosya var"_s);
    }
    firlat(temiz, no);
}

std::optional<int> Islemler::yeni(const QString& yol) {
    // The usual rights under the umask: a document saved through it stays readable for colleagues.
    const int fd = ::open(ad(yol).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno == EEXIST) return std::nullopt;
    firlat(yol, errno);
}

void Islemler::yaz(int fd, QByteArrayView bayt, const QString& yol) {
    const char* p = bayt.data();
    qsizetype kalan = bayt.size();
    while (kalan > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(kalan));
        if (n < 0) {
            if (errno == EINTR) continue;
            firlat(yol, errno);
        }
        p += n;
        kalan -= n;
    }
}

void Islemler::diske_yaz(int fd, const QString& yol) {
    if (::fsync(fd) != 0) firlat(yol, errno);
}

void Islemler::kapat(int fd, const QString& yol) {
    if (::close(fd) != 0 && errno != EINTR) firlat(yol, errno);
}

void Islemler::uzerine_tasi(const QString& kaynak, const QString& hedef) {
    if (::rename(ad(kaynak).constData(), ad(hedef).constData()) != 0) firlat(hedef, errno);
}

void Islemler::tasi(const QString& kaynak, const QString& hedef) {
    const QByteArray k = ad(kaynak), h = ad(hedef);
    if (::renameat2(AT_FDCWD, k.constData(), AT_FDCWD, h.constData(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) firlat(hedef, errno);
    // File systems without the no-replace rename: a hard link fails as well when the name exists.
    if (::link(k.constData(), h.constData()) != 0) firlat(hedef, errno);
    ::unlink(k.constData());
}

void Islemler::sil(const QString& yol) {
    if (::unlink(ad(yol).constData()) != 0) firlat(yol, errno);
}

void Islemler::dokun(const QString& yol) {
    if (::utimensat(AT_FDCWD, ad(yol).constData(), nullptr, 0) != 0) firlat(yol, errno);
}

namespace {
Islemler sistemin;
Islemler* gecerli = &sistemin;
}  // namespace

Islemler& islemler() { return *gecerli; }

IslemlerYerine::IslemlerYerine(Islemler& yerine) : onceki_(gecerli) { gecerli = &yerine; }
IslemlerYerine::~IslemlerYerine() { gecerli = onceki_; }

void gizle([[maybe_unused]] const QString& yol) {
#ifdef Q_OS_WIN
    // The whole attribute set becomes "hidden"; the result does not matter.
    ::SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(yol).utf16()),
                         FILE_ATTRIBUTE_HIDDEN);
#endif
}

QString yol_bicimi(const QString& yol) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(yol).toLower();
#else
    return yol;
#endif
}

// ---- Processes -------------------------------------------------------------------------------

#ifdef Q_OS_WIN

QString program_klasoru() {
    std::wstring yol(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, yol.data(), static_cast<DWORD>(yol.size()));
    return QFileInfo(QString::fromWCharArray(yol.data(), static_cast<qsizetype>(n))).absolutePath();
}

bool surec_canli(std::int64_t pid) {
    if (pid <= 0 || pid > std::numeric_limits<DWORD>::max()) return false;
    // On Windows the call that "signals" a process ends it: ask for its exit code instead.
    HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (h == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD kod = 0;
    const bool canli = !::GetExitCodeProcess(h, &kod) || kod == STILL_ACTIVE;
    ::CloseHandle(h);
    return canli;
}

#else

QString program_klasoru() {
    return QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
}

namespace {
// An ended process that its parent has not reaped yet still answers kill(); /proc tells.
bool zombi_mi(std::int64_t pid) {
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray satir = f.readAll();
    const qsizetype kapanis = satir.lastIndexOf(')');
    if (kapanis < 0 || kapanis + 2 >= satir.size()) return false;
    const char durum_harfi = satir.at(kapanis + 2);
    return durum_harfi == 'Z' || durum_harfi == 'X';
}
}  // namespace

bool surec_canli(std::int64_t pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // Signal 0 only checks for existence and permission; nothing is delivered.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    return !zombi_mi(pid);
}

#endif

bool izin_reddi(const DosyaHatasi& hata) { return hata.neden() == IZIN_YOK; }

}  // namespace zm::sistem
