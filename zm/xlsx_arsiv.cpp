// Zip archives of workbooks: reading members within a size cap, and rewriting an archive with some
// members replaced while the others are copied as stored.

#include "zm/hata.h"
#include "zm/xlsx.h"

#include <QFile>
#include <cerrno>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace zm::xlsx {
namespace {

// Rewritten members are deflated at the fastest level: a sheet of 100,000 rows is about 100 MB of
// XML, and the better levels cost seconds for a fifth less size.
constexpr zip_uint32_t SIKISTIRMA = 1;

// Turns an errno value into text for the user; a value without a wording of its own is shown by
// its number.
QString sistem_nedeni(int kod) {
    switch (kod) {
    case EACCES:
    case EPERM: return u"erişim reddedildi"_s;
    case ENOENT: return u"klasör ya da dosya yok"_s;
    case ENOSPC: return u"diskte yer kalmadı"_s;
    case EROFS: return u"salt okunur disk"_s;
    default: return u"sistem hatası %1"_s.arg(kod);
    }
}

// Groups libzip's codes by what the user can act on. Codes without a wording here fall back to
// libzip's own text.
QString neden(zip_error_t* hata) {
    switch (zip_error_code_zip(hata)) {
    case ZIP_ER_NOENT: return u"dosya yok"_s;
    case ZIP_ER_NOZIP: return u"xlsx dosyası değil (zip arşivi değil)"_s;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF: return u"arşiv bozuk"_s;
    case ZIP_ER_COMPNOTSUPP: return u"desteklenmeyen sıkıştırma"_s;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return u"şifreli dosya"_s;
    case ZIP_ER_MEMORY: return u"bellek yetmedi"_s;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        // For these codes the cause often lies with the system, such as a full disk, so its errno
        // is preferred when libzip recorded one.
        if (zip_error_system_type(hata) == ZIP_ET_SYS) return sistem_nedeni(zip_error_code_system(hata));
        return u"dosya okunamadı ya da yazılamadı"_s;
    default: return QString::fromUtf8(zip_error_strerror(hata));
    }
}

// zip_open reports only a bare code, as there is no archive to ask. Initialising from the code
// also takes over the current errno, so this has to be called straight after the failure.
QString neden(int kod) {
    zip_error_t hata;
    zip_error_init_with_code(&hata, kod);
    QString metin = neden(&hata);
    zip_error_fini(&hata);
    return metin;
}

}  // namespace

// Opened read-only and kept open for the object's life; members are looked up and read on demand.
// If opening fails the destructor does not run, and there is no handle to release.
Arsiv::Arsiv(const QString& yol) : yol_(yol) {
    int kod = 0;
    za_ = zip_open(QFile::encodeName(yol).constData(), ZIP_RDONLY, &kod);
    if (!za_) throw XlsxHatasi(neden(kod));
}

Arsiv::~Arsiv() {
    // Discarding closes the archive without writing, which is all that a read-only one needs.
    if (za_) zip_discard(za_);
}

QStringList Arsiv::uyeler() const {
    QStringList adlar;
    const zip_int64_t sayi = zip_get_num_entries(za_, 0);
    for (zip_int64_t i = 0; i < sayi; ++i) {
        if (const char* ad = zip_get_name(za_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            adlar << QString::fromUtf8(ad);
    }
    return adlar;
}

bool Arsiv::var_mi(const QString& ad) const {
    return zip_name_locate(za_, ad.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

QByteArray Arsiv::oku(const QString& ad) const {
    const zip_int64_t sira = zip_name_locate(za_, ad.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (sira < 0) throw XlsxHatasi(u"%1 bölümü yok"_s.arg(ad));
    zip_stat_t bilgi;
    zip_stat_init(&bilgi);
    if (zip_stat_index(za_, static_cast<zip_uint64_t>(sira), 0, &bilgi) != 0 || !(bilgi.valid & ZIP_STAT_SIZE))
        throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad, neden(zip_get_error(za_))));
    // The stated size is checked before the buffer is allocated, so a member over the cap costs no
    // memory.
    if (bilgi.size > static_cast<zip_uint64_t>(UYE_SINIRI))
        throw XlsxHatasi(u"%1 bölümü çok büyük"_s.arg(ad));
    zip_file_t* dosya = zip_fopen_index(za_, static_cast<zip_uint64_t>(sira), 0);
    if (!dosya) throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad, neden(zip_get_error(za_))));
    QByteArray icerik(static_cast<qsizetype>(bilgi.size), Qt::Uninitialized);
    qsizetype okunan = 0;
    bool bozuk = false;
    while (okunan < icerik.size()) {
        // One call may return fewer bytes than asked for, so reading goes on until the stated size
        // is filled. An error or an early end counts as broken.
        const zip_int64_t n = zip_fread(dosya, icerik.data() + okunan, static_cast<zip_uint64_t>(icerik.size() - okunan));
        if (n <= 0) {
            bozuk = true;
            break;
        }
        okunan += static_cast<qsizetype>(n);
    }
    QString hata_metni;
    // The error belongs to the open member and is gone after zip_fclose, so its text is taken
    // first.
    if (bozuk) hata_metni = neden(zip_file_get_error(dosya));
    zip_fclose(dosya);
    if (bozuk) throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad, hata_metni));
    return icerik;
}

// Walks the source's members in their order and replaces, drops or copies each. A name in `yeni`
// that the source does not have is therefore not added.
void Arsiv::yeniden_yaz(const QString& hedef, const std::map<QString, QByteArray>& yeni,
                        const QSet<QString>& silinecek) const {
    int kod = 0;
    zip_t* cikti = zip_open(QFile::encodeName(hedef).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!cikti) throw DosyaHatasi(hedef, neden(kod));
    // Takes the error text before discarding, which frees it. It always throws, so the code after
    // a call to it is not reached.
    const auto vazgec = [&] {
        QString metin = neden(zip_get_error(cikti));
        zip_discard(cikti);
        throw DosyaHatasi(hedef, metin);
    };
    const zip_int64_t sayi = zip_get_num_entries(za_, 0);
    for (zip_int64_t i = 0; i < sayi; ++i) {
        const auto sira = static_cast<zip_uint64_t>(i);
        // The raw name is passed on so that its bytes stay as stored; the decoded one serves for
        // matching against `yeni` and `silinecek`.
        const char* ham_ad = zip_get_name(za_, sira, ZIP_FL_ENC_RAW);
        const char* ad = zip_get_name(za_, sira, ZIP_FL_ENC_GUESS);
        if (!ham_ad || !ad) vazgec();
        const QString uye = QString::fromUtf8(ad);
        if (silinecek.contains(uye)) continue;
        const auto bulunan = yeni.find(uye);
        // Neither source copies its data: the buffers in `yeni` and the source archive must stay
        // alive until zip_close has read them. The compressed flag copies a member as stored,
        // without unpacking it.
        zip_source_t* kaynak = bulunan != yeni.end()
            ? zip_source_buffer(cikti, bulunan->second.constData(), static_cast<zip_uint64_t>(bulunan->second.size()), 0)
            : zip_source_zip(cikti, za_, sira, ZIP_FL_COMPRESSED, 0, -1);
        if (!kaynak) vazgec();
        const zip_int64_t yeni_sira = zip_file_add(cikti, ham_ad, kaynak, ZIP_FL_ENC_RAW);
        if (yeni_sira < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it still
            // has to be freed here.
            zip_source_free(kaynak);
            vazgec();
        }
        const auto j = static_cast<zip_uint64_t>(yeni_sira);
        // Set for replaced members only, as asking for it on a copied one could have it compressed
        // anew.
        if (bulunan != yeni.end() && zip_set_file_compression(cikti, j, ZIP_CM_DEFLATE, SIKISTIRMA) != 0) vazgec();
        zip_stat_t bilgi;
        zip_stat_init(&bilgi);
        if (zip_stat_index(za_, sira, 0, &bilgi) == 0 && (bilgi.valid & ZIP_STAT_MTIME))
            zip_file_set_mtime(cikti, j, bilgi.mtime, 0);
        zip_uint8_t sistem = 0;
        zip_uint32_t nitelik = 0;
        if (zip_file_get_external_attributes(za_, sira, 0, &sistem, &nitelik) == 0)
            zip_file_set_external_attributes(cikti, j, 0, sistem, nitelik);
    }
    // The data is read and written only here, so a full disk shows up at this point. After a
    // failure the archive is still open and has to be discarded.
    if (zip_close(cikti) != 0) vazgec();
}

}  // namespace zm::xlsx
