// The seam on Windows, the product's platform: wide paths (beyond 260 characters too), handles
// shared so that others may read, replace or delete a file we hold, writes that reach the disk.
#include "zm/dosya/sistem.h"

#ifdef Q_OS_WIN

#include "zm/dosya/sistem_surec.h"
#include "zm/dosya/sistem_ic.h"
#include "zm/dosya/sistem_kutuphane.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include <io.h>
#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

using namespace Qt::StringLiterals;

namespace zm::sistem {

namespace {

// mingw frees a thread's thread_local storage before it runs their destructors (GCC bug 80816).
// Qt keeps the stack of its compiled regular expressions in one, so a thread that matched a
// pattern crashed now and then as it ended; matched without the JIT, Qt never touches it. Set
// before any pattern is compiled: Qt reads it once.
[[maybe_unused]] const bool JIT_KAPALI = qputenv("QT_ENABLE_REGEXP_JIT", "0");

// The same reasons as on other systems, where Windows has an error of that kind.
int errno_karsiligi(DWORD kod) {
    switch (kod) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    // A file held open by another program is refused as an access, as Python reports it.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_USER_MAPPED_FILE:
    case ERROR_DELETE_PENDING: return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_SEM_TIMEOUT:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_IO_DEVICE:
    case ERROR_NOT_READY: return EIO;
    default: return 0;
    }
}

// The system's own text (in the user's language) for an error without a reason of ours.
QString sistem_metni(DWORD kod) {
    wchar_t* metin = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, kod, 0, reinterpret_cast<wchar_t*>(&metin), 0, nullptr);
    QString sonuc = n > 0 ? QString::fromWCharArray(metin, static_cast<qsizetype>(n)).trimmed() : QString();
    ::LocalFree(metin);
    if (sonuc.endsWith(u'.')) sonuc.chop(1);
    return (sonuc.isEmpty() ? u"Windows hatası"_s : sonuc) + u" (%1)"_s.arg(kod);
}

[[noreturn]] void firlat(const QString& yol, DWORD kod) {
    if (const int no = errno_karsiligi(kod)) ic::firlat(yol, no);
    throw DosyaHatasi(yol, sistem_metni(kod));
}

[[noreturn]] void son_hatayi_firlat(const QString& yol) { firlat(yol, ::GetLastError()); }

// The absolute path with `\\?\` before it: Windows then takes the name as it is and up to 32767
// characters long. Device names (`\\.\…`) stay as they are.
std::wstring genis(const QString& yol) {
    const QString yerel = QDir::toNativeSeparators(yol);
    if (yerel.startsWith(u"\\\\?\\"_s) || yerel.startsWith(u"\\\\.\\"_s)) return yerel.toStdWString();
    const QString tam = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(yol).absoluteFilePath()));
    if (tam.startsWith(u"\\\\"_s)) return (u"\\\\?\\UNC\\"_s + tam.mid(2)).toStdWString();
    return (u"\\\\?\\"_s + tam).toStdWString();
}

HANDLE tutamak(int no) { return LongToHandle(no); }
int numara(HANDLE h) { return HandleToLong(h); }

constexpr DWORD HERKESE_ACIK = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The byte that appending programs lock in turn: far beyond any real end, so readers and the
// file's content are never held up by it.
OVERLAPPED ekleme_bayti() {
    OVERLAPPED yer{};
    yer.OffsetHigh = 0x7fffffff;
    return yer;
}

// A handle for the file's attributes and times only: never refused for sharing, links followed.
class Oznitelik {
public:
    Oznitelik(const QString& yol, DWORD erisim)
        : h_(::CreateFileW(genis(yol).c_str(), erisim, HERKESE_ACIK, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                           nullptr)) {
        if (h_ == INVALID_HANDLE_VALUE) son_hatayi_firlat(yol);
    }
    ~Oznitelik() { ::CloseHandle(h_); }
    Oznitelik(const Oznitelik&) = delete;
    Oznitelik& operator=(const Oznitelik&) = delete;
    HANDLE h() const { return h_; }

private:
    HANDLE h_;
};

bool klasor_mu(const QString& yol) {
    const DWORD o = ::GetFileAttributesW(genis(yol).c_str());
    return o != INVALID_FILE_ATTRIBUTES && (o & FILE_ATTRIBUTE_DIRECTORY);
}

// 100-nanosecond steps since 1601 → nanoseconds since 1970.
constexpr std::int64_t DOSYA_ZAMANI_1970 = 116'444'736'000'000'000;
std::int64_t nanosaniye(const FILETIME& t) {
    const std::int64_t adim = (static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return (adim - DOSYA_ZAMANI_1970) * 100;
}

}  // namespace

namespace ic {

int okumaya_ac(const QString& yol) {
    // Shared for writing and deleting too: another program may save over a file we read.
    const HANDLE h = ::CreateFileW(genis(yol).c_str(), GENERIC_READ, HERKESE_ACIK, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h != INVALID_HANDLE_VALUE) return numara(h);
    const DWORD kod = ::GetLastError();
    // A folder is refused as an access; say what it is.
    if (kod == ERROR_ACCESS_DENIED && klasor_mu(yol)) firlat(yol, EISDIR);
    sistem::firlat(yol, kod);
}

int belge_ac(const QString& yol, std::int64_t& boy) {
    const int no = okumaya_ac(yol);
    const HANDLE h = tutamak(no);
    LARGE_INTEGER b{};
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        throw DosyaHatasi(yol, u"sıradan bir dosya değil (aygıt, boru ya da soket)"_s);
    }
    if (!::GetFileSizeEx(h, &b)) {
        const DWORD kod = ::GetLastError();
        ::CloseHandle(h);
        sistem::firlat(yol, kod);
    }
    boy = b.QuadPart;
    return no;
}

std::int64_t doldur(int no, char* hedef, std::int64_t n, const QString& yol) {
    std::int64_t dolu = 0;
    while (dolu < n) {
        const DWORD parca = static_cast<DWORD>(std::min<std::int64_t>(n - dolu, 1 << 30));
        DWORD okunan = 0;
        if (!::ReadFile(tutamak(no), hedef + dolu, parca, &okunan, nullptr)) son_hatayi_firlat(yol);
        if (okunan == 0) break;
        dolu += okunan;
    }
    return dolu;
}

void kapat(int no) noexcept { ::CloseHandle(tutamak(no)); }

int eklemeye_ac(const QString& yol) {
    // Append access without write access: the system puts every write at the file's end as it makes
    // it, whatever another process appended since; a handle with write access would keep its own
    // position. Read access only for the lock of ekle().
    const HANDLE h = ::CreateFileW(genis(yol).c_str(), FILE_APPEND_DATA | FILE_READ_DATA, HERKESE_ACIK, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) son_hatayi_firlat(yol);
    return numara(h);
}

void yaz(int no, QByteArrayView bayt, const QString& yol) {
    const char* p = bayt.data();
    qsizetype kalan = bayt.size();
    while (kalan > 0) {
        DWORD yazilan = 0;
        const DWORD parca = static_cast<DWORD>(std::min<qsizetype>(kalan, 1 << 30));
        if (!::WriteFile(tutamak(no), p, parca, &yazilan, nullptr)) son_hatayi_firlat(yol);
        p += yazilan;
        kalan -= yazilan;
    }
}

void ekle(int no, QByteArrayView bayt, const QString& yol) {
    // wine writes an append-only handle at the end it finds before the write, so two processes
    // appending at once overwrite each other: a locked byte lets one process append at a time.
    // A file system without such locks (some network shares) takes the entry unlocked, as the
    // system's appending alone does, rather than lose it.
    if (!islemler().ekleme_kilitle(no)) {
        yaz(no, bayt, yol);
        return;
    }
    struct Birak {
        HANDLE h;
        ~Birak() {
            OVERLAPPED yer = ekleme_bayti();
            ::UnlockFileEx(h, 0, 1, 0, &yer);
        }
    } birak{tutamak(no)};
    yaz(no, bayt, yol);
}

}  // namespace ic

// ---- Files -----------------------------------------------------------------------------------

Durum durum(const QString& yol) {
    const Oznitelik o(yol, FILE_READ_ATTRIBUTES);
    BY_HANDLE_FILE_INFORMATION bilgi{};
    if (!::GetFileInformationByHandle(o.h(), &bilgi)) son_hatayi_firlat(yol);
    return {(static_cast<std::int64_t>(bilgi.nFileSizeHigh) << 32) | bilgi.nFileSizeLow,
            nanosaniye(bilgi.ftLastWriteTime)};
}

void klasor_kur(const QString& yol) {
    const QString temiz = QDir::cleanPath(QFileInfo(yol).absoluteFilePath());
    if (::CreateDirectoryW(genis(temiz).c_str(), nullptr)) return;
    DWORD kod = ::GetLastError();
    if (kod == ERROR_PATH_NOT_FOUND) {
        const QString ust = QDir::cleanPath(temiz + u"/.."_s);
        if (ust != temiz) {
            klasor_kur(ust);
            if (::CreateDirectoryW(genis(temiz).c_str(), nullptr)) return;
            kod = ::GetLastError();
        }
    }
    // A drive's root or a share refuses creation even where it exists.
    if (klasor_mu(temiz)) return;
    if (kod == ERROR_ALREADY_EXISTS) throw DosyaHatasi(temiz, u"bu adda klasör olmayan bir dosya var"_s);
    firlat(temiz, kod);
}

std::optional<int> Islemler::yeni(const QString& yol) {
    // Others may read the file while it is written, and delete it should we vanish.
    const HANDLE h = ::CreateFileW(genis(yol).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return numara(h);
    const DWORD kod = ::GetLastError();
    if (kod == ERROR_FILE_EXISTS || kod == ERROR_ALREADY_EXISTS) return std::nullopt;
    firlat(yol, kod);
}

void Islemler::yaz(int fd, QByteArrayView bayt, const QString& yol) { ic::yaz(fd, bayt, yol); }

void Islemler::diske_yaz(int fd, const QString& yol) {
    if (!::FlushFileBuffers(tutamak(fd))) son_hatayi_firlat(yol);
}

void Islemler::kapat(int fd, const QString& yol) {
    if (!::CloseHandle(tutamak(fd))) son_hatayi_firlat(yol);
}

void Islemler::uzerine_tasi(const QString& kaynak, const QString& hedef) {
    // One rename on the volume: the target is the whole old file or the whole new one. Windows
    // refuses to replace a file while anyone holds it, even for a moment (a virus scanner, another
    // save replacing it too): the refusal stands only once it has lasted about half a second.
    const std::wstring k = genis(kaynak), h = genis(hedef);
    for (DWORD bekle = 1;; bekle *= 2) {
        if (::MoveFileExW(k.c_str(), h.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
        const DWORD kod = ::GetLastError();
        const bool gecici_ret =
            kod == ERROR_ACCESS_DENIED || kod == ERROR_SHARING_VIOLATION || kod == ERROR_LOCK_VIOLATION;
        if (!gecici_ret || bekle > 256) firlat(hedef, kod);
        ::Sleep(bekle);
    }
}

void Islemler::tasi(const QString& kaynak, const QString& hedef) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists, on every file system.
    if (!::MoveFileExW(genis(kaynak).c_str(), genis(hedef).c_str(), MOVEFILE_WRITE_THROUGH)) son_hatayi_firlat(hedef);
}

void Islemler::sil(const QString& yol) {
    if (!::DeleteFileW(genis(yol).c_str())) son_hatayi_firlat(yol);
}

void Islemler::dokun(const QString& yol) {
    const Oznitelik o(yol, FILE_WRITE_ATTRIBUTES);
    FILETIME simdi{};
    ::GetSystemTimePreciseAsFileTime(&simdi);
    if (!::SetFileTime(o.h(), nullptr, &simdi, &simdi)) son_hatayi_firlat(yol);
}

bool Islemler::ekleme_kilitle(int fd) {
    OVERLAPPED yer = ekleme_bayti();
    return ::LockFileEx(tutamak(fd), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &yer);
}

void gizle(const QString& yol) {
    // The whole attribute set becomes "hidden"; the result does not matter.
    ::SetFileAttributesW(genis(yol).c_str(), FILE_ATTRIBUTE_HIDDEN);
}

QString yol_bicimi(const QString& yol) { return QDir::toNativeSeparators(yol).toLower(); }

QByteArray kutuphane_yolu(const QString& yol) { return QString::fromStdWString(genis(yol)).toUtf8(); }

// ---- Processes -------------------------------------------------------------------------------

QStringList komut_satiri(int, char**) {
    int n = 0;
    wchar_t** argumanlar = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    QStringList liste;
    for (int i = 0; argumanlar && i < n; ++i) liste << QString::fromWCharArray(argumanlar[i]);
    ::LocalFree(argumanlar);
    return liste;
}

void uygulama_kimligi_kur(const QString& kimlik) {
    ::SetCurrentProcessExplicitAppUserModelID(reinterpret_cast<const wchar_t*>(kimlik.utf16()));
}

void konsola_baglan() {
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // A stream that already leads somewhere (a file, a pipe) keeps going there.
    const auto bagla = [](DWORD hangi, FILE* akis) {
        const HANDLE h = ::GetStdHandle(hangi);
        if (h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN) return;
        if (std::freopen("CONOUT$", "w", akis)) std::setvbuf(akis, nullptr, _IONBF, 0);
    };
    bagla(STD_OUTPUT_HANDLE, stdout);
    bagla(STD_ERROR_HANDLE, stderr);
}

void konsola_yaz(const QString& metin, bool hata) {
    FILE* akis = hata ? stderr : stdout;
    // The handle behind the stream: the console attached at start-up, or where output was sent.
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(akis)));
    DWORD kip = 0;
    if (h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &kip)) {
        std::fflush(akis);
        DWORD yazilan = 0;
        ::WriteConsoleW(h, metin.utf16(), static_cast<DWORD>(metin.size()), &yazilan, nullptr);
        return;
    }
    std::fputs(metin.toLocal8Bit().constData(), akis);
}

void ortama_yaz(const char* ad, const QString& deger) {
    ::_wputenv_s(QString::fromLatin1(ad).toStdWString().c_str(), deger.toStdWString().c_str());
}

// Large pages on Windows need a privilege that users are not given.
void buyuk_sayfalar_iste(void*, std::size_t) {}

// The Windows heap decommits large free ranges by itself.
void bos_bellegi_birak() {}

QString program_klasoru() {
    std::wstring yol(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, yol.data(), static_cast<DWORD>(yol.size()));
    return QFileInfo(QString::fromWCharArray(yol.data(), static_cast<qsizetype>(n))).absolutePath();
}

bool kutuphane_yuklu(const QString& yol) {
    // The name as QLibrary hands it to LoadLibrary: absolute, with backslashes.
    const QString ad = QDir::toNativeSeparators(QFileInfo(yol).absoluteFilePath());
    return ::GetModuleHandleW(reinterpret_cast<const wchar_t*>(ad.utf16())) != nullptr;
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

}  // namespace zm::sistem

#endif
