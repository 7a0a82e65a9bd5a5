// Zip archives of workbooks: reading members within a size cap, and rewriting an archive with some
// members replaced while the others are copied as stored.

#include "zm/temel/hata.h"
#include "zm/dosya/sistem.h"
#include "zm/dosya/sistem_kutuphane.h"
#include "zm/xlsx/xlsx_ic.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <zip.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace zm::xlsx {
namespace {

// Reads members of a zip archive through libzip within a size limit, and writes a new archive from
// an open one. An UyeAkisi borrows the handle of its Arsiv, so the archive must outlive it; it
// checks the stated sizes before opening a member and then counts the bytes that really arrive.
// yeniden_yaz walks the old entries in order and gives each kept one a source: pieces deflated
// beforehand, plain bytes, or the data as stored. libzip draws on those sources only in zip_close,
// so what they point to must live until then. Failures become texts through neden, thrown as
// XlsxHatasi when reading and DosyaHatasi when writing.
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
        // Only some of these codes come with an errno; where one does, it tells more than the
        // general text below.
        if (zip_error_system_type(hata) == ZIP_ET_SYS) return sistem::hata_nedeni(zip_error_code_system(hata));
        return u"dosya okunamadı ya da yazılamadı"_s;
    default: return QString::fromUtf8(zip_error_strerror(hata));
    }
}

// For zip_open, which leaves a bare code and no handle to ask. Initialising with the code also
// picks up errno for system errors, so call this before anything else can change errno.
QString neden(int kod) {
    zip_error_t hata;
    zip_error_init_with_code(&hata, kod);
    QString metin = neden(&hata);
    zip_error_fini(&hata);
    return metin;
}

// Hands a member deflated beforehand to libzip, which copies it as it is when the stated method
// is the entry's own.
struct HazirKaynak {
    // Borrowed, not copied: the member must stay unchanged until the output archive is closed or
    // discarded.
    const Sikistirilmis* uye;
    size_t parca = 0;
    zip_uint64_t konum = 0;  // in that piece
    zip_error_t hata;
};

zip_int64_t hazir_kaynak(void* ud, void* veri, zip_uint64_t uzunluk, zip_source_cmd_t komut) {
    auto* k = static_cast<HazirKaynak*>(ud);
    switch (komut) {
    case ZIP_SOURCE_OPEN:
        // Every open starts again at the first byte, so the source can be read more than once.
        k->parca = 0;
        k->konum = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const auto& parcalar = k->uye->parcalar;
        zip_uint64_t verilen = 0;
        // One read may span several pieces. With pieces of 5 and 3 bytes and a request for 6, the
        // first call copies 5 and then 1, the next returns the last 2, and the one after returns
        // 0, which means the end. An empty piece copies nothing and is stepped over.
        while (verilen < uzunluk && k->parca < parcalar.size()) {
            const QByteArray& p = parcalar[k->parca];
            const auto n = std::min<zip_uint64_t>(uzunluk - verilen, static_cast<zip_uint64_t>(p.size()) - k->konum);
            std::memcpy(static_cast<char*>(veri) + verilen, p.constData() + k->konum, n);
            verilen += n;
            k->konum += n;
            if (k->konum == static_cast<zip_uint64_t>(p.size())) {
                ++k->parca;
                k->konum = 0;
            }
        }
        return static_cast<zip_int64_t>(verilen);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(veri);
        zip_stat_init(st);
        // libzip never sees the inflated text of such a member, so its size and checksum have to
        // be stated here along with the deflated size.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        st->size = static_cast<zip_uint64_t>(k->uye->boyut);
        st->comp_size = static_cast<zip_uint64_t>(k->uye->sikistirilmis_boyut());
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->crc = k->uye->crc;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&k->hata, veri, uzunluk);
    // Once the source exists it owns k, and this command is where k ends; nothing may use it
    // afterwards.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&k->hata);
        delete k;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list must end with -1. Seeking is not offered, so the data can only be read from
        // front to back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&k->hata, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

zip_source_t* hazir_kaynagi(zip_t* za, const Sikistirilmis& uye) {
    auto* k = new HazirKaynak{&uye, 0, 0, {}};
    zip_error_init(&k->hata);
    zip_source_t* kaynak = zip_source_function(za, hazir_kaynak, k);
    // Without a source no ZIP_SOURCE_FREE will ever come, so k is released here. After success it
    // must not be.
    if (!kaynak) {
        zip_error_fini(&k->hata);
        delete k;
    }
    return kaynak;
}

}  // namespace

Arsiv::Arsiv(const QString& yol) : yol_(yol) {
    int kod = 0;
    za_ = zip_open(sistem::kutuphane_yolu(yol).constData(), ZIP_RDONLY, &kod);
    if (!za_) throw XlsxHatasi(neden(kod));
}

Arsiv::~Arsiv() {
    // Closes the handle without writing anything.
    if (za_) zip_discard(za_);
}

QStringList Arsiv::uyeler() const {
    QStringList adlar;
    const zip_int64_t sayi = zip_get_num_entries(za_, 0);
    for (zip_int64_t i = 0; i < sayi; ++i) {
        // An entry whose name cannot be had is left out, so a position in this list need not be
        // the entry's index in the archive.
        if (const char* ad = zip_get_name(za_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            adlar << QString::fromUtf8(ad);
    }
    return adlar;
}

bool Arsiv::var_mi(const QString& ad) const {
    return zip_name_locate(za_, ad.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

// Gives the reason for refusing a member, or none when it may be read. Megabytes are rounded up,
// so 1,048,577 bytes show as 2 and a size just over the limit never looks equal to it. The ratio
// is tested only above ORAN_ESIGI, and a compressed size of 0 counts as 1 to avoid dividing by
// zero.
std::optional<QString> okuma_engeli(std::int64_t boyut, std::int64_t sikistirilmis, std::int64_t sinir) {
    const auto mb = [](std::int64_t n) { return QString::number((n >> 20) + ((n & 0xFFFFF) != 0)); };
    if (boyut > sinir) return u"çok büyük: %1 MB (en çok %2 MB)"_s.arg(mb(boyut), mb(sinir));
    // A member that inflates far beyond what real workbooks do is a zip bomb, however small the file.
    if (boyut > ORAN_ESIGI && boyut / std::max<std::int64_t>(sikistirilmis, 1) > UYE_ORANI)
        return u"sıkıştırılmış boyutunun %1 katından büyük; gerçek bir çalışma kitabı değil"_s.arg(UYE_ORANI);
    return std::nullopt;
}

UyeAkisi::UyeAkisi(const Arsiv& arsiv, const QString& ad, std::int64_t sinir) : ad_(ad) {
    zip_t* za = arsiv.za_;
    const zip_int64_t sira = zip_name_locate(za, ad.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (sira < 0) throw XlsxHatasi(u"%1 bölümü yok"_s.arg(ad));
    zip_stat_t bilgi;
    zip_stat_init(&bilgi);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(sira), 0, &bilgi) != 0 || !(bilgi.valid & ZIP_STAT_SIZE))
        throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad, neden(zip_get_error(za))));
    // Sizes are unsigned in libzip. Without the clamp a huge one would turn negative in the cast
    // and pass under the limit.
    const auto boyut = static_cast<std::int64_t>(std::min<zip_uint64_t>(bilgi.size, INT64_MAX));
    // With no compressed size stated the ratio comes out as 1, so the size limit alone decides.
    const auto sikistirilmis = (bilgi.valid & ZIP_STAT_COMP_SIZE)
                                   ? static_cast<std::int64_t>(std::min<zip_uint64_t>(bilgi.comp_size, INT64_MAX))
                                   : boyut;
    // Comes before zip_fopen_index, so nothing of a refused member is inflated.
    if (const auto engel = okuma_engeli(boyut, sikistirilmis, sinir))
        throw XlsxHatasi(u"%1 bölümü %2"_s.arg(ad, *engel));
    boyut_ = boyut;
    dosya_ = zip_fopen_index(za, static_cast<zip_uint64_t>(sira), 0);
    if (!dosya_) throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad, neden(zip_get_error(za))));
}

UyeAkisi::~UyeAkisi() {
    if (dosya_) zip_fclose(dosya_);
}

// Returns the bytes read, and 0 only at the true end. Before the end `en_cok` must be above zero,
// as an empty read there counts as a cut-off member.
qsizetype UyeAkisi::oku(char* hedef, qsizetype en_cok) {
    // One byte beyond the stated size is asked for, so a member longer than it claims is caught.
    const qint64 kalan = boyut_ - okunan_ + 1;
    // With 10 bytes stated and all 10 read, a request for 100 still asks for 1: getting 0 confirms
    // the end, getting 1 makes okunan_ 11 and raises the error below.
    const zip_int64_t n = zip_fread(dosya_, hedef, static_cast<zip_uint64_t>(std::min<qint64>(en_cok, kalan)));
    if (n < 0) throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad_, neden(zip_file_get_error(dosya_))));
    okunan_ += n;
    if (okunan_ > boyut_) throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad_, neden(ZIP_ER_INCONS)));
    if (n == 0 && okunan_ < boyut_) throw XlsxHatasi(u"%1 bölümü okunamadı: %2"_s.arg(ad_, neden(ZIP_ER_EOF)));
    return static_cast<qsizetype>(n);
}

QByteArray Arsiv::oku(const QString& ad) const {
    UyeAkisi akis(*this, ad, UYE_SINIRI);
    QByteArray icerik(static_cast<qsizetype>(akis.boyut()), Qt::Uninitialized);
    // Cannot spin on a short member, since UyeAkisi::oku throws instead of returning 0 before the
    // stated end.
    for (qsizetype okunan = 0; okunan < icerik.size();)
        okunan += akis.oku(icerik.data() + okunan, icerik.size() - okunan);
    char fazla;
    // The loop stops at the stated size without looking further. This read tries for one more
    // byte, so a longer member is caught, even one stated as empty; reaching the end is also when
    // libzip compares the checksum.
    akis.oku(&fazla, 1);
    return icerik;
}

// A name in `silinecek` wins over the other two, and `hazir` wins over `yeni`. Names in `yeni` or
// `hazir` that the archive lacks are not added. The byte arrays and deflated pieces are borrowed
// until the function ends.
void Arsiv::yeniden_yaz(const QString& hedef, const std::map<QString, QByteArray>& yeni, const QSet<QString>& silinecek,
                        const std::map<QString, Sikistirilmis>& hazir) const {
    int kod = 0;
    zip_t* cikti = zip_open(sistem::kutuphane_yolu(hedef).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!cikti) throw DosyaHatasi(hedef, neden(kod));
    // Always throws, so no caller goes on after it. The text is taken first because the error
    // belongs to the handle being discarded.
    const auto vazgec = [&] {
        QString metin = neden(zip_get_error(cikti));
        zip_discard(cikti);
        throw DosyaHatasi(hedef, metin);
    };
    const zip_int64_t sayi = zip_get_num_entries(za_, 0);
    zip_int64_t yazilan = 0;
    for (zip_int64_t i = 0; i < sayi; ++i) {
        const auto sira = static_cast<zip_uint64_t>(i);
        // The raw name goes into the output so its bytes stay as they were; the decoded one serves
        // to look the member up.
        const char* ham_ad = zip_get_name(za_, sira, ZIP_FL_ENC_RAW);
        const char* ad = zip_get_name(za_, sira, ZIP_FL_ENC_GUESS);
        if (!ham_ad || !ad) vazgec();
        const QString uye = QString::fromUtf8(ad);
        if (silinecek.contains(uye)) continue;
        const auto bulunan = yeni.find(uye);
        const auto hazir_uye = hazir.find(uye);
        // The 0 after the buffer's size leaves the bytes with the map. ZIP_FL_COMPRESSED passes
        // the stored data on without inflating it, and 0 and -1 take it from start to end.
        zip_source_t* kaynak = hazir_uye != hazir.end() ? hazir_kaynagi(cikti, hazir_uye->second)
                               : bulunan != yeni.end()
                                   ? zip_source_buffer(cikti, bulunan->second.constData(),
                                                       static_cast<zip_uint64_t>(bulunan->second.size()), 0)
                                   : zip_source_zip(cikti, za_, sira, ZIP_FL_COMPRESSED, 0, -1);
        if (!kaynak) vazgec();
        const zip_int64_t yeni_sira = zip_file_add(cikti, ham_ad, kaynak, ZIP_FL_ENC_RAW);
        if (yeni_sira < 0) {
            // zip_file_add takes over the source only when it succeeds.
            zip_source_free(kaynak);
            vazgec();
        }
        ++yazilan;
        const auto j = static_cast<zip_uint64_t>(yeni_sira);
        // Copied entries keep the method they were stored with. For a ready member the method must
        // match the one hazir_kaynak states, or libzip would not copy it as it is.
        if ((bulunan != yeni.end() || hazir_uye != hazir.end()) &&
            zip_set_file_compression(cikti, j, ZIP_CM_DEFLATE, ic::SIKISTIRMA) != 0)
            vazgec();
        zip_stat_t bilgi;
        zip_stat_init(&bilgi);
        // Times and attributes are carried over where they can be read; failing to do so does not
        // stop the rewrite.
        if (zip_stat_index(za_, sira, 0, &bilgi) == 0 && (bilgi.valid & ZIP_STAT_MTIME))
            zip_file_set_mtime(cikti, j, bilgi.mtime, 0);
        zip_uint8_t sistem = 0;
        zip_uint32_t nitelik = 0;
        if (zip_file_get_external_attributes(za_, sira, 0, &sistem, &nitelik) == 0)
            zip_file_set_external_attributes(cikti, j, 0, sistem, nitelik);
    }
    // libzip writes no file for an archive without entries and removes an existing one, so closing
    // here would lose the target.
    if (yazilan == 0) {
        zip_discard(cikti);
        throw DosyaHatasi(hedef, u"yazılacak bölüm kalmadı; boş arşiv yazılmadı"_s);
    }
    // The sources are read and the target is written here, so their errors surface only now. A
    // failed close leaves the handle open, and vazgec discards it.
    if (zip_close(cikti) != 0) vazgec();
}

}  // namespace zm::xlsx
