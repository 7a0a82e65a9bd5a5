// The seam on POSIX systems (Linux, where the program is built and tested).
#include "zm/dosya/sistem.h"

#ifndef Q_OS_WIN

#include "zm/dosya/sistem_surec.h"
#include "zm/dosya/sistem_ic.h"
#include "zm/dosya/sistem_kutuphane.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <limits>

#include <dlfcn.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zm::sistem {

namespace {

// The result must live as long as its constData() is used; a temporary lasts until the end of the
// full call expression.
QByteArray ad(const QString& yol) { return QFile::encodeName(yol); }

}  // namespace

namespace ic {

int okumaya_ac(const QString& yol) {
    const int fd = ::open(ad(yol).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) firlat(yol, errno);
    return fd;
}

int belge_ac(const QString& yol, std::int64_t& boy) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = ::open(ad(yol).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) firlat(yol, errno);
    struct stat st {};
    // The error is kept in `no` before close() can overwrite errno. A folder opens without
    // complaint for reading, so it is given EISDIR here to get its own reason; other non-regular
    // files get the general text below.
    const int no = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (no != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (no != 0) firlat(yol, no);
        throw DosyaHatasi(yol, u"sıradan bir dosya değil (aygıt, boru ya da soket)"_s);
    }
    boy = static_cast<std::int64_t>(st.st_size);
    return fd;
}

// A single read() may deliver less than asked, so the loop goes on until `n` bytes are there or
// read() returns 0. Callers rely on this: a count below `n` means the end of the file. A signal
// that interrupts the call only repeats it.
std::int64_t doldur(int fd, char* hedef, std::int64_t n, const QString& yol) {
    std::int64_t dolu = 0;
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

// The result is dropped because destructors call this; Islemler::kapat is the variant that reports
// a failed close.
void kapat(int fd) noexcept { ::close(fd); }

int eklemeye_ac(const QString& yol) {
    // The umask is taken off 0666: with 022 a new log gets 0644. An existing file keeps its rights
    // and its content.
    const int fd = ::open(ad(yol).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) firlat(yol, errno);
    return fd;
}

// write() may take only part of the data: of 10 bytes it may accept 4, and the next round then
// offers the remaining 6 from the advanced pointer. Empty input makes no system call.
void yaz(int fd, QByteArrayView bayt, const QString& yol) {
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

// O_APPEND: each write goes to the end as one piece.
void ekle(int fd, QByteArrayView bayt, const QString& yol) { yaz(fd, bayt, yol); }

}  // namespace ic

using ic::firlat;

Durum durum(const QString& yol) {
    struct stat st {};
    if (::stat(ad(yol).constData(), &st) != 0) firlat(yol, errno);
    // Seconds and nanoseconds are joined into one number: 2 s and 5 ns become 2,000,000,005.
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Tries the folder itself first and climbs only when a parent is missing. For a/b/c with only a
// present, the first mkdir fails with ENOENT, the recursive call creates a/b, and the second mkdir
// creates c. The comparison of `ust` with `temiz` ends the climb at the root, whose parent is
// itself.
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
    // Also reached when another process created the folder in the meantime, which counts as
    // success. stat() follows links, so a link to a folder is accepted too.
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
    // O_EXCL makes the check for the name and the creation one step, so two processes cannot both
    // get the same new file. A taken name is an answer, not an error.
    if (errno == EEXIST) return std::nullopt;
    firlat(yol, errno);
}

void Islemler::yaz(int fd, QByteArrayView bayt, const QString& yol) { ic::yaz(fd, bayt, yol); }

void Islemler::diske_yaz(int fd, const QString& yol) {
    if (::fsync(fd) != 0) firlat(yol, errno);
}

void Islemler::kapat(int fd, const QString& yol) {
    // Some file systems report a failed write only at close, so the error is passed on. After
    // EINTR Linux has already released the descriptor; closing again could hit one that another
    // thread just opened.
    if (::close(fd) != 0 && errno != EINTR) firlat(yol, errno);
}

void Islemler::uzerine_tasi(const QString& kaynak, const QString& hedef) {
    // rename() swaps the name in one step, so a reader finds either the old file or the new one.
    // Both paths must be on the same file system.
    if (::rename(ad(kaynak).constData(), ad(hedef).constData()) != 0) firlat(hedef, errno);
}

void Islemler::tasi(const QString& kaynak, const QString& hedef) {
    const QByteArray k = ad(kaynak), h = ad(hedef);
    if (::renameat2(AT_FDCWD, k.constData(), AT_FDCWD, h.constData(), RENAME_NOREPLACE) == 0) return;
    // EINVAL and ENOSYS mean that the file system or the kernel lacks this rename; any other
    // error, such as EEXIST for a taken name, is final.
    if (errno != EINVAL && errno != ENOSYS) firlat(hedef, errno);
    // File systems without the no-replace rename: a hard link fails as well when the name exists.
    if (::link(k.constData(), h.constData()) != 0) firlat(hedef, errno);
    ::unlink(k.constData());
}

void Islemler::sil(const QString& yol) {
    if (::unlink(ad(yol).constData()) != 0) firlat(yol, errno);
}

void Islemler::dokun(const QString& yol) {
    // A null time array sets both times to the current time.
    if (::utimensat(AT_FDCWD, ad(yol).constData(), nullptr, 0) != 0) firlat(yol, errno);
}

// File attributes do not exist here.
void gizle(const QString&) {}

QString yol_bicimi(const QString& yol) { return yol; }

QByteArray kutuphane_yolu(const QString& yol) { return ad(yol); }

// ---- Processes -------------------------------------------------------------------------------

QStringList komut_satiri(int argc, char** argv) {
    QStringList argumanlar;
    for (int i = 0; i < argc; ++i) argumanlar << QString::fromLocal8Bit(argv[i]);
    return argumanlar;
}

void uygulama_kimligi_kur(const QString&) {}

void konsola_baglan() {}

void konsola_yaz(const QString& metin, bool hata) {
    std::fputs(metin.toLocal8Bit().constData(), hata ? stderr : stdout);
}

void ortama_yaz(const char* ad, const QString& deger) { qputenv(ad, deger.toLocal8Bit()); }

void buyuk_sayfalar_iste(void* bas, std::size_t boy) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t BUYUK = std::uintptr_t{2} << 20;
    const auto a = reinterpret_cast<std::uintptr_t>(bas);
    // The start is rounded up and the end down to 2 MiB, so no memory outside the range is
    // touched. A block at 3 MiB of 6 MiB gives 4 to 8 MiB, two pages; one of 1 MiB there gives an
    // empty range and no call.
    const std::uintptr_t ilk = (a + BUYUK - 1) & ~(BUYUK - 1), son = (a + boy) & ~(BUYUK - 1);
    if (son > ilk) ::madvise(reinterpret_cast<void*>(ilk), son - ilk, MADV_HUGEPAGE);
#else
    (void)bas;
    (void)boy;
#endif
}

void bos_bellegi_birak() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

QString program_klasoru() { return QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath(); }

bool kutuphane_yuklu(const QString& yol) {
    // RTLD_NOLOAD returns a handle only for a library already loaded, but that handle counts as a
    // reference; without the dlclose() below, the check itself would keep the library in memory.
    void* kutuphane = ::dlopen(ad(QFileInfo(yol).absoluteFilePath()).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (kutuphane) ::dlclose(kutuphane);
    return kutuphane != nullptr;
}

namespace {
// An ended process that its parent has not reaped yet still answers kill(); /proc tells.
bool zombi_mi(std::int64_t pid) {
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray satir = f.readAll();
    // The program name stands in parentheses and may itself contain some, so the last one is
    // sought: in "42 (a) b) Z 1" the state letter is two places after it. When the file cannot be
    // opened or parsed, the answer of kill() stands.
    const qsizetype kapanis = satir.lastIndexOf(')');
    if (kapanis < 0 || kapanis + 2 >= satir.size()) return false;
    const char durum_harfi = satir.at(kapanis + 2);
    return durum_harfi == 'Z' || durum_harfi == 'X';
}
}  // namespace

bool surec_canli(std::int64_t pid) {
    // kill() takes 0 and negative numbers as process groups, and a number beyond pid_t would be
    // cut to a different id by the cast.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // Signal 0 only checks for existence and permission; nothing is delivered.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    return !zombi_mi(pid);
}

}  // namespace zm::sistem

#endif
