/*
 * Turns errno values into Turkish exceptions, wraps descriptors in owning readers and appenders,
 * and reads whole documents under a size limit. The actual opening, reading, appending and closing
 * is done by the ic functions. Operations that can be swapped are reached through islemler(),
 * which follows one shared pointer that IslemlerYerine redirects for a scope.
 */
#include "zm/dosya/sistem.h"

#include "zm/dosya/sistem_ic.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

namespace ic {

void firlat(const QString& yol, int no) {
    // A missing file gets its own exception type; EACCES and EPERM both count as refused access
    // and share one text.
    if (no == ENOENT) throw DosyaYokHatasi(yol, hata_nedeni(no));
    const bool reddedildi = no == EACCES || no == EPERM;
    throw DosyaHatasi(yol, hata_nedeni(no), reddedildi ? DosyaHatasi::Tur::izin_reddi : DosyaHatasi::Tur::diger);
}

}  // namespace ic

// ---- Files -----------------------------------------------------------------------------------

Okuyucu::Okuyucu(const QString& yol) : yol_(yol), fd_(islemler().okumaya_ac(yol)) {}

Okuyucu::~Okuyucu() { ic::kapat(fd_); }

QByteArray Okuyucu::oku(std::int64_t en_cok) {
    QByteArray parca(static_cast<qsizetype>(en_cok), Qt::Uninitialized);
    // doldur stops short only at the end of the file, so a result shorter than `en_cok` means the
    // end was reached; the uninitialised tail is cut off.
    parca.truncate(static_cast<qsizetype>(ic::doldur(fd_, parca.data(), parca.size(), yol_)));
    return parca;
}

Ekleyici::Ekleyici(const QString& yol) : yol_(yol), fd_(ic::eklemeye_ac(yol)) {}

Ekleyici::~Ekleyici() { ic::kapat(fd_); }

void Ekleyici::yaz(QByteArrayView bayt) { ic::ekle(fd_, bayt, yol_); }

QString boy_ve_sinir(std::int64_t boy, std::int64_t sinir) {
    // Rounds up, so one byte over 64 MB shows as 65 MB and not as the limit itself.
    const auto mb = [](std::int64_t x) { return (x + (1 << 20) - 1) >> 20; };
    return u"%1 MB (en çok %2 MB)"_s.arg(mb(boy)).arg(mb(sinir));
}

QByteArray tumunu_oku(const QString& yol, std::int64_t sinir) {
    std::int64_t boy = 0;
    const int fd = ic::belge_ac(yol, boy);
    struct Kapat {
        int fd;
        ~Kapat() { ic::kapat(fd); }
    } kapat{fd};
    const auto cok_buyuk = [&](std::int64_t b) {
        return DosyaHatasi(yol, u"dosya çok büyük: "_s + boy_ve_sinir(b, sinir));
    };
    if (boy > sinir) throw cok_buyuk(boy);
    // The file may grow while it is read: never more than the limit.
    QByteArray tum(static_cast<qsizetype>(boy), Qt::Uninitialized);
    buyuk_sayfalar_iste(tum.data(), static_cast<std::size_t>(tum.size()));
    qsizetype dolu = 0;
    for (;;) {
        if (dolu == tum.size()) {
            // A full buffer does not prove the end, so it grows by 64 KiB, but to at most `sinir`
            // + 1 bytes. With sinir = 100, a file of 100 bytes leaves the 101-byte buffer short
            // and is returned; one that grew to 101 fills it and is refused.
            if (tum.size() > sinir) throw cok_buyuk(tum.size());
            tum.resize(std::min<qsizetype>(tum.size() + (1 << 16), static_cast<qsizetype>(sinir) + 1));
        }
        dolu += static_cast<qsizetype>(ic::doldur(fd, tum.data() + dolu, tum.size() - dolu, yol));
        if (dolu < tum.size()) break;
    }
    tum.truncate(dolu);
    return tum;
}

namespace {
Islemler sistemin;
Islemler* gecerli = &sistemin;
}  // namespace

Islemler& islemler() { return *gecerli; }

int Islemler::okumaya_ac(const QString& yol) { return ic::okumaya_ac(yol); }

// Nested replacements must end in reverse order of creation, and `yerine` must outlive this
// object, which keeps only addresses.
IslemlerYerine::IslemlerYerine(Islemler& yerine) : onceki_(gecerli) { gecerli = &yerine; }
IslemlerYerine::~IslemlerYerine() { gecerli = onceki_; }

}  // namespace zm::sistem
