// Cell conventions, the workbook model and the fast row writer.

#include "zm/xlsx/excel.h"

#include "zm/temel/hata.h"
#include "zm/xlsx/excel_ic.h"

#include <QCryptographicHash>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

using namespace Qt::StringLiterals;

namespace zm::excel {
namespace {

// Builds a workbook in memory and hands its oldest rows on as XML while it is still being filled.
// Values become small fixed-size records through Sayfa::kayit, with texts kept apart in a
// per-sheet store and styles reduced to numbers that the owning Kitap gives out. Rows arrive
// either whole through kayit_satiri_ekle, which passes early rows to aktar once enough are held,
// or cell by cell through yaz, which does not. Rows passed on are counted in aktarilan_, so every
// lookup subtracts it from the row number. Helpers make valid sheet names, row ids and the header
// row.
constexpr int EN_COK_SATIR = 1'048'576;
constexpr int EN_COK_SUTUN = 16'384;

void konum_denetle(int satir, int sutun) {
    if (satir < 1 || satir > EN_COK_SATIR || sutun < 1 || sutun > EN_COK_SUTUN)
        throw DegerHatasi(u"Hücre konumu sayfanın dışında: satır %1, sütun %2"_s.arg(satir).arg(sutun));
}

// Serial day number of the 1900 date system, which counts a 29 February 1900.
double seri_gun(const QDate& tarih) {
    // Counted from 1899-12-30, 1 March 1900 is 61 and stays so. Earlier days lose one, because
    // serial 60 belongs to the 29 February that never was: 28 February 1900 counts 60 and becomes
    // 59, 1 January becomes 1.
    const qint64 gun = QDate(1899, 12, 30).daysTo(tarih);
    return static_cast<double>(gun < 61 ? gun - 1 : gun);
}

// The time as a fraction of a day: 18:00 is 64,800,000 ms and gives 0.75.
double seri_saat(const QTime& saat) { return saat.msecsSinceStartOfDay() / 86'400'000.0; }

}  // namespace

// ---- Sayfa ------------------------------------------------------------------------------------

Sayfa::Sayfa(Kitap* kitap, QString ad) : kitap_(kitap), ad_(std::move(ad)) {}
// The header only declares Akis, and unique_ptr needs the complete type to delete one, so the move
// constructor and the destructor are defaulted here.
Sayfa::Sayfa(Sayfa&&) noexcept = default;
Sayfa::~Sayfa() = default;

QString Sayfa::kullanilan_alan() const {
    if (ilk_satir_ == 0) return u"A1:A1"_s;
    return xlsx::hucre_adi(ilk_satir_, ilk_sutun_) + u':' + xlsx::hucre_adi(son_satir(), son_sutun_);
}

// A text is added to this sheet's store at once and the record keeps just its offset. The record
// must therefore go into this same sheet before aktar next runs, since aktar moves the texts of
// stored rows and renumbers only those.
Sayfa::Kayit Sayfa::kayit(const xlsx::Hucre& deger, std::uint32_t stil_no) {
    using T = xlsx::Hucre::Tur;
    Kayit k;
    k.stil = stil_no;
    // A date without a number format of its own would show as a bare serial number.
    const auto tarih_stili = [&](const QString& bicim) {
        if (!kitap_->stil(stil_no).sayi_bicimi.isEmpty()) return;
        // Changes a copy, because the numbered style is shared by other cells. Bold and fill carry
        // over; only the number format is filled in.
        Stil s = kitap_->stil(stil_no);
        s.sayi_bicimi = bicim;
        k.stil = kitap_->stil_no(s);
    };
    switch (deger.tur()) {
    case T::bos: k.tur = Kayit::Tur::bos; break;
    case T::metin:
        k.tur = Kayit::Tur::metin;
        k.metin = metin_ekle(*deger.metin());
        break;
    case T::tamsayi:
        k.tur = Kayit::Tur::sayi;
        k.sayi = static_cast<double>(*deger.tamsayi());
        break;
    case T::kesirli:
        k.tur = Kayit::Tur::sayi;
        k.sayi = *deger.kesirli();
        break;
    case T::ondalik:
        k.tur = Kayit::Tur::sayi;
        k.sayi = deger.ondalik()->double_degeri();
        break;
    case T::dogruluk:
        k.tur = Kayit::Tur::dogruluk;
        k.sayi = *deger.dogruluk() ? 1 : 0;
        break;
    case T::tarih:
        k.tur = Kayit::Tur::tarih;
        k.sayi = seri_gun(*deger.tarih());
        tarih_stili(u"yyyy-mm-dd"_s);
        break;
    case T::tarih_saat: {
        const QDateTime an = *deger.tarih_saat();
        k.tur = Kayit::Tur::tarih_saat;
        // Whole days plus the fraction of the day: noon on 1 January 2024 is 45292 + 0.5.
        k.sayi = seri_gun(an.date()) + seri_saat(an.time());
        tarih_stili(u"yyyy-mm-dd hh:mm:ss"_s);
        break;
    }
    case T::saat:
        k.tur = Kayit::Tur::saat;
        k.sayi = seri_saat(*deger.saat());
        tarih_stili(u"hh:mm:ss"_s);
        break;
    }
    return k;
}

void Sayfa::kayit_satiri_ekle(std::vector<Kayit> satir) {
    // Called for its exception: the position just past the limit is out of range, so the error
    // names the row that did not fit. The next line does the same for a row that is too wide,
    // before anything of the sheet has changed.
    if (son_satir() >= EN_COK_SATIR) konum_denetle(son_satir() + 1, 1);
    if (static_cast<int>(satir.size()) > EN_COK_SUTUN) konum_denetle(1, static_cast<int>(satir.size()));
    while (!satir.empty() && satir.back().tur == Kayit::Tur::yok) satir.pop_back();
    son_sutun_ = std::max(son_sutun_, static_cast<int>(satir.size()));
    // Looks for the row's leftmost real cell and stops there, as later cells cannot move the
    // range's left edge. The row is not stored yet, so its number is son_satir() + 1.
    for (size_t c = 0; c < satir.size(); ++c) {
        if (satir[c].tur == Kayit::Tur::yok) continue;
        if (ilk_satir_ == 0) ilk_satir_ = son_satir() + 1;
        if (ilk_sutun_ == 0 || static_cast<int>(c) + 1 < ilk_sutun_) ilk_sutun_ = static_cast<int>(c) + 1;
        break;
    }
    satirlar_.push_back(std::move(satir));
    // Waiting for twice TUTULAN rows makes aktar rare: at 2048 rows it passes on 1024 and keeps
    // 1024, so the text store is rebuilt once per 1024 appended rows and not at every row.
    if (satirlar_.size() >= 2 * static_cast<size_t>(TUTULAN)) aktar();
}

// The order matters: rows are written while their texts are still in the old store and aktarilan_
// still gives their numbers. Only then are they erased, the count advanced and the store replaced.
void Sayfa::aktar() {
    if (!akis_) akis_ = std::make_unique<Akis>();
    const size_t n = satirlar_.size() - static_cast<size_t>(TUTULAN);
    std::string& xml = akis_->z.tampon();
    for (size_t r = 0; r < n; ++r) {
        satir_yaz(*this, aktarilan_ + static_cast<int>(r) + 1, satirlar_[r], xml, akis_->harfler, akis_->hata);
        akis_->z.ara();
    }
    satirlar_.erase(satirlar_.begin(), satirlar_.begin() + static_cast<std::ptrdiff_t>(n));
    aktarilan_ += static_cast<int>(n);
    // Only the held rows' texts stay.
    std::string kalan;
    // Copies each held text to a new store and points its record there; "ab" and "c" land at
    // offsets 0 and 3. Texts of rows passed on, and those of overwritten cells, are left behind.
    for (auto& satir : satirlar_) {
        for (Kayit& k : satir) {
            if (k.tur != Kayit::Tur::metin) continue;
            const std::string_view m(metin(k.metin));
            k.metin = static_cast<std::uint32_t>(kalan.size());
            kalan.append(m);
            kalan += '\0';
        }
    }
    metinler_ = std::move(kalan);
}

void Sayfa::satir_ekle(std::span<const xlsx::Hucre> degerler, const Stil& stil) {
    const std::uint32_t no = kitap_->stil_no(stil);
    std::vector<Kayit> satir;
    satir.reserve(degerler.size());
    for (const auto& d : degerler) satir.push_back(kayit(d, no));
    kayit_satiri_ekle(std::move(satir));
}

namespace {

[[noreturn]] void aktarildi(const QString& sayfa, int satir) {
    throw DegerHatasi(u"%1 sayfasının %2. satırı dosyaya yazılmak üzere sıkıştırıldı; artık okunamaz ya da değiştirilemez"_s
                          .arg(sayfa)
                          .arg(satir));
}

}  // namespace

// A row past the end or a gap gives null, but a row already passed on throws, so var_mi, deger and
// stil throw for it too. With 1024 rows gone, row 1025 is index 0. The pointer holds only until
// the sheet's rows next change.
Sayfa::Kayit* Sayfa::hucre(int satir, int sutun) {
    if (satir < 1 || satir > son_satir()) return nullptr;
    if (satir <= aktarilan_) aktarildi(ad_, satir);
    auto& s = satirlar_[static_cast<size_t>(satir - aktarilan_ - 1)];
    if (sutun < 1 || sutun > static_cast<int>(s.size()) || s[static_cast<size_t>(sutun - 1)].tur == Kayit::Tur::yok)
        return nullptr;
    return &s[static_cast<size_t>(sutun - 1)];
}

const Sayfa::Kayit* Sayfa::hucre(int satir, int sutun) const { return const_cast<Sayfa*>(this)->hucre(satir, sutun); }

void Sayfa::yaz(int satir, int sutun, const xlsx::Hucre& deger, const Stil& stil) {
    konum_denetle(satir, sutun);
    if (satir <= aktarilan_) aktarildi(ad_, satir);
    // Rows skipped over become empty ones and skipped columns get records of type yok, which count
    // as no cell: writing row 5 of an empty sheet makes five rows, four of them without cells.
    if (satir > son_satir()) satirlar_.resize(static_cast<size_t>(satir - aktarilan_));
    auto& s = satirlar_[static_cast<size_t>(satir - aktarilan_ - 1)];
    if (sutun > static_cast<int>(s.size())) s.resize(static_cast<size_t>(sutun));
    s[static_cast<size_t>(sutun - 1)] = kayit(deger, kitap_->stil_no(stil));
    son_sutun_ = std::max(son_sutun_, sutun);
    if (ilk_satir_ == 0 || satir < ilk_satir_) ilk_satir_ = satir;
    if (ilk_sutun_ == 0 || sutun < ilk_sutun_) ilk_sutun_ = sutun;
}

bool Sayfa::var_mi(int satir, int sutun) const { return hucre(satir, sutun) != nullptr; }

// A number comes back as floating point whatever type was written, as the record holds a double.
// Dates and times come back empty, like a missing cell.
xlsx::Hucre Sayfa::deger(int satir, int sutun) const {
    const Kayit* k = hucre(satir, sutun);
    if (!k) return {};
    switch (k->tur) {
    case Kayit::Tur::metin: return QString::fromUtf8(metin(k->metin));
    case Kayit::Tur::sayi: return k->sayi;
    case Kayit::Tur::dogruluk: return k->sayi != 0;
    default: return {};
    }
}

Stil Sayfa::stil(int satir, int sutun) const {
    const Kayit* k = hucre(satir, sutun);
    return k ? kitap_->stil(k->stil) : Stil{};
}

void Sayfa::stil_ver(int satir, int sutun, const Stil& yeni) {
    Kayit* k = hucre(satir, sutun);
    if (!k) {
        yaz(satir, sutun, {}, yeni);
        return;
    }
    // Only this cell's style number changes; cells that shared the old style keep it.
    k->stil = kitap_->stil_no(yeni);
}

void Sayfa::sutun_genisligi(int sutun, double genislik) {
    konum_denetle(1, sutun);
    // Columns up to this one are added without a width and visible, so index sutun - 1 exists.
    if (sutun > static_cast<int>(sutunlar_.size())) sutunlar_.resize(static_cast<size_t>(sutun));
    sutunlar_[static_cast<size_t>(sutun - 1)].genislik = genislik;
}

void Sayfa::sutun_gizle(int sutun) {
    konum_denetle(1, sutun);
    if (sutun > static_cast<int>(sutunlar_.size())) sutunlar_.resize(static_cast<size_t>(sutun));
    sutunlar_[static_cast<size_t>(sutun - 1)].gizli = true;
}

void Sayfa::bolmeleri_dondur(int satir, int sutun) {
    konum_denetle(satir, sutun);
    donuk_ = {satir, sutun};
}

void Sayfa::otomatik_suzgec(int ilk_satir, int ilk_sutun, int son_satir_, int son_sutun_no) {
    konum_denetle(ilk_satir, ilk_sutun);
    konum_denetle(son_satir_, son_sutun_no);
    suzgec_ = {{ilk_satir, ilk_sutun}, {son_satir_, son_sutun_no}};
}

// ---- Kitap ------------------------------------------------------------------------------------

Sayfa& Kitap::sayfa_ekle(const QString& ad) {
    // The deque keeps earlier Sayfa references valid as sheets are added, where a vector could
    // move them. The Sayfa is built here because its constructor is private and open to Kitap, not
    // to the container.
    sayfalar_.push_back(Sayfa(this, ad));
    return sayfalar_.back();
}

namespace {

// What a style's format in the saved file is made of: a built-in number format counts by its id.
bool ayni_gorunum(const Stil& a, const Stil& b) {
    if (a.kalin != b.kalin || a.dolgu != b.dolgu) return false;
    const auto ya = xlsx::yerlesik_bicim(a.sayi_bicimi), yb = xlsx::yerlesik_bicim(b.sayi_bicimi);
    // Two texts with the same built-in id look the same. If only one is built in, the empty
    // optional differs from the id and the styles differ.
    return ya || yb ? ya == yb : a.sayi_bicimi == b.sayi_bicimi;
}

}  // namespace

// Gives two numbers: the returned one per distinct Stil, and a format number per distinct look,
// kept at the same index in bicim_nolari_. The two vectors must grow together.
std::uint32_t Kitap::stil_no(const Stil& stil) {
    for (std::uint32_t i = 0; i < stiller_.size(); ++i)
        if (stiller_[i] == stil) return i;
    // The next unused format number also stands for "no match": numbers already given are all
    // smaller, so the counter advances only when no earlier style looks the same.
    int bicim = bicim_sayisi_;
    for (size_t i = 0; i < stiller_.size(); ++i) {
        if (ayni_gorunum(stiller_[i], stil)) {
            bicim = bicim_nolari_[i];
            break;
        }
    }
    if (bicim == bicim_sayisi_) ++bicim_sayisi_;
    stiller_.push_back(stil);
    bicim_nolari_.push_back(bicim);
    return static_cast<std::uint32_t>(stiller_.size() - 1);
}

std::uint32_t Sayfa::metin_ekle(const QString& metin) {
    const auto konum = static_cast<std::uint32_t>(metinler_.size());
    // UTF-16 to UTF-8 straight into the store: this runs once per text cell.
    const char16_t* p = reinterpret_cast<const char16_t*>(metin.utf16());
    qsizetype n = metin.size();
    // Excel repairs a workbook with a longer text; a character is not split in two.
    if (n > Kitap::HUCRE_SINIRI) {
        n = Kitap::HUCRE_SINIRI;
        // If the last unit kept is the first half of a surrogate pair, it goes too, leaving 32,766
        // units.
        if (p[n - 1] >= 0xD800 && p[n - 1] < 0xDC00) --n;
        ++kitap_->kesilen_;
    }
    // Room for the worst case: one UTF-16 unit takes at most three UTF-8 bytes, and a pair takes
    // four for its two units. The extra byte is the closing NUL.
    metinler_.reserve(metinler_.size() + static_cast<size_t>(n) * 3 + 1);
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80 && c != 0) {
            metinler_ += static_cast<char>(c);
            continue;
        }
        // Joins a surrogate pair and steps past its second half: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600. A half standing alone becomes U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c == 0) c = 0xFFFD;  // the store ends texts with NUL
        xlsx::ic::utf8_ekle(c, metinler_);
    }
    metinler_ += '\0';
    return konum;
}

// ---- Conventions ------------------------------------------------------------------------------

xlsx::Hucre hucre_degeri(const xlsx::Hucre& v) {
    if (const auto m = v.metin(); m && m->isEmpty()) return {};
    return v;
}

QString satir_kimligi(const QString& anahtar) {
    // Ids are persistent, so changing the encoding, the hash or the length kept would give
    // existing keys new ids.
    const QByteArray ozet = QCryptographicHash::hash(anahtar.toUtf8(), QCryptographicHash::Sha1).toHex();
    return u"c"_s + QString::fromLatin1(ozet.left(10));
}

QString unicode_katla(const QString& metin) {
    // Folding can lengthen a text ("ß" becomes "ss"), hence the spare room. When it is not enough,
    // ICU reports the length needed and the loop runs again with that size and a fresh error code.
    QString sonuc(metin.size() + 8, Qt::Uninitialized);
    for (;;) {
        UErrorCode hata = U_ZERO_ERROR;
        const int32_t uzunluk = u_strFoldCase(reinterpret_cast<UChar*>(sonuc.data()), static_cast<int32_t>(sonuc.size()),
                                              reinterpret_cast<const UChar*>(metin.utf16()),
                                              static_cast<int32_t>(metin.size()), U_FOLD_CASE_DEFAULT, &hata);
        if (hata == U_BUFFER_OVERFLOW_ERROR) {
            sonuc.resize(uzunluk);
            continue;
        }
        if (U_FAILURE(hata)) return metin.toCaseFolded();
        sonuc.resize(uzunluk);
        return sonuc;
    }
}

namespace {

constexpr qsizetype AD_SINIRI = 31;

// The first `n` code points.
QString ilk(const QString& metin, qsizetype n) {
    qsizetype i = 0;
    // A surrogate pair advances two units but counts as one, so the cut never falls inside a
    // character.
    for (qsizetype sayilan = 0; i < metin.size() && sayilan < n; ++sayilan)
        i += metin[i].isHighSurrogate() && i + 1 < metin.size() ? 2 : 1;
    return metin.left(i);
}

QString kesme_ayikla(QString ad) {
    while (ad.startsWith(u'\'')) ad.remove(0, 1);
    while (ad.endsWith(u'\'')) ad.chop(1);
    return ad;
}

}  // namespace

QString sayfa_adi_katla(const QString& ad) {
    // Full case folding keeps "ı" and turns "İ" into "i" with a combining dot above.
    return unicode_katla(ad).replace(u"i\u0307"_s, u"i"_s).replace(u'ı', u'i');
}

QString sayfa_adi(const std::optional<QString>& ad, QSet<QString>& kullanilan) {
    QString temiz = ad && !ad->isEmpty() ? *ad : u"-"_s;
    for (QChar& c : temiz)
        if (QStringView(u"[]:*?/\\").contains(c)) c = u'-';
    temiz = kesme_ayikla(temiz);
    if (temiz.isEmpty()) temiz = u"-"_s;
    // The cut may leave an apostrophe at the end, which spreadsheets refuse in a name.
    const auto kes = [&](qsizetype n) {
        const QString k = kesme_ayikla(ilk(temiz, n));
        return k.isEmpty() ? u"-"_s : k;
    };
    QString aday = kes(AD_SINIRI);
    // Names are compared folded, so "Satın" after "SATIN" becomes "Satın (2)". The numbered name
    // is tested again, as it may be taken too.
    for (int n = 2; kullanilan.contains(sayfa_adi_katla(aday)); ++n) {
        const QString ek = u" (%1)"_s.arg(n);
        // The base gives way to the suffix: " (2)" leaves it 27 characters, " (10)" leaves 26, so
        // the whole stays within 31.
        aday = kes(AD_SINIRI - ek.size()) + ek;
    }
    kullanilan.insert(sayfa_adi_katla(aday));
    return aday;
}

void baslik_yaz(Sayfa& ws, const QStringList& basliklar, const std::vector<double>& genislikler) {
    std::vector<xlsx::Hucre> hucreler(basliklar.cbegin(), basliklar.cend());
    ws.satir_ekle(hucreler);
    const int satir = ws.son_satir();
    const Stil baslik{.sayi_bicimi = {}, .kalin = true, .dolgu = BASLIK_DOLGUSU};
    for (size_t i = 0; i < genislikler.size(); ++i) {
        const int sutun = static_cast<int>(i) + 1;
        // A width beyond the last title sets only the column, without creating a header cell; a
        // title without a width keeps the plain style.
        if (static_cast<qsizetype>(i) < basliklar.size()) ws.stil_ver(satir, sutun, baslik);
        ws.sutun_genisligi(sutun, genislikler[i]);
    }
    // The fixed position takes the header to be row 1, so call this on a sheet that is still
    // empty.
    ws.bolmeleri_dondur(2, 1);
}

namespace detay {

// Resolves the styles up front, as stil_no searches its list from the start at each call.
SatirYazici::SatirYazici(Sayfa& ws, const QStringList& bicimler) : ws_(ws) {
    stiller_.reserve(static_cast<size_t>(bicimler.size()));
    for (const QString& b : bicimler)
        stiller_.push_back(ws.kitap().stil_no(Stil{.sayi_bicimi = b, .kalin = false, .dolgu = {}}));
}

void SatirYazici::ekle(std::span<const xlsx::Hucre> satir) {
    // Values beyond the last format are dropped; a shorter row leaves its remaining columns
    // without cells.
    const size_t n = std::min(satir.size(), stiller_.size());
    std::vector<Sayfa::Kayit> kayitlar;
    kayitlar.reserve(n);
    for (size_t i = 0; i < n; ++i) kayitlar.push_back(ws_.kayit(satir[i], stiller_[i]));
    ws_.kayit_satiri_ekle(std::move(kayitlar));
}

}  // namespace detay

}  // namespace zm::excel
