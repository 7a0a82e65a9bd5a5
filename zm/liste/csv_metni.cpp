#include "zm/liste/csv_metni.h"

#include "zm/dosya/dosya.h"
#include "zm/dosya/sistem.h"
#include "zm/liste/liste_csv.h"

#include <QSet>
#include <QStringDecoder>
#include <array>
#include <system_error>

using namespace Qt::StringLiterals;

namespace zm::liste {

namespace {

// Bytes 80–9F of code page 1254; 0 where the code page defines no character. A0–FF follow
// Latin-1 except for the six Turkish letters below.
constexpr std::array<char16_t, 32> CP1254_80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,  // 98
};

char16_t cp1254_karakter(unsigned char b) {
    switch (b) {
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: return b >= 0x80 && b < 0xA0 ? CP1254_80[b - 0x80] : char16_t(b);
    }
}

// The line breaks of the delimiter sample (all of Unicode's); records end only at CR and LF.
bool satir_sonu_mu(QChar c) {
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

// The non-blank lines among the first ARAMA_SATIRI + 1 of `metin`, the start of the text. `yeterli`
// tells whether `metin` reached past the last of those lines.
QList<QStringView> ornek_satirlar(QStringView metin, bool& yeterli) {
    QList<QStringView> ornek;
    qsizetype bas = 0;
    yeterli = false;
    for (int sayi = 0; sayi < ARAMA_SATIRI + 1 && bas < metin.size(); ++sayi) {
        qsizetype son = bas;
        while (son < metin.size() && !satir_sonu_mu(metin[son])) ++son;
        const QStringView satir = metin.mid(bas, son - bas);
        if (!satir.trimmed().isEmpty()) ornek.append(satir);
        yeterli = sayi == ARAMA_SATIRI && son < metin.size();
        bas = son + 1;
        if (son < metin.size() && metin[son] == u'\r' && bas < metin.size() && metin[bas] == u'\n') ++bas;
    }
    return ornek;
}

QChar ayrac_sec(const QList<QStringView>& ornek) {
    QChar secilen = u';';
    qsizetype en_iyi = -1;
    for (const QChar aday : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        qsizetype puan = 0;
        for (const QStringView satir : ornek) puan = std::max(puan, satir.count(aday));
        if (puan > en_iyi) {
            en_iyi = puan;
            secilen = aday;
        }
    }
    return secilen;
}

bool ascii_bosluk(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

QByteArray csv_baytlari(const QString& yol) {
    if (const std::int64_t boy = sistem::durum(yol).boy; boy > CSV_SINIRI)
        throw DosyaHatasi(dosya::dosya_adi(yol), u"dosya çok büyük: "_s + sistem::boy_ve_sinir(boy, CSV_SINIRI));
    return sistem::tumunu_oku(yol, CSV_SINIRI);  // also bounds a file that grows meanwhile
}

}  // namespace

void CsvMetni::ozeti_baslat() {
    try {
        ozet_ = std::async(std::launch::async, [baytlar = baytlar_] { return dosya::sha256_baytlar(baytlar); });
    } catch (const std::system_error&) {
        // No thread to be had: sha256() computes it here.
    }
}

QString CsvMetni::sha256() { return ozet_.valid() ? ozet_.get() : dosya::sha256_baytlar(baytlar_); }

void CsvMetni::sinir_asildi(const QString& neden) const { throw DosyaHatasi(ad_, neden); }

CsvMetni::CsvMetni(const QString& yol) : ad_(dosya::dosya_adi(yol)), baytlar_(csv_baytlari(yol)) {
    static_assert(CSV_SINIRI < (std::int64_t{1} << 31), "a cell's place is held in 31 bits");
    const auto* const b = reinterpret_cast<const unsigned char*>(baytlar_.constData());
    utf8_ = QByteArrayView(baytlar_).isValidUtf8();
    if (utf8_) {
        // One byte-order mark is dropped.
        if (baytlar_.startsWith("\xEF\xBB\xBF")) konum_ = 3;
    } else {
        for (qsizetype i = 0; i < baytlar_.size(); ++i)
            if (cp1254_karakter(b[i]) == 0 && b[i] != 0)
                throw CozumlemeHatasi(ad_ +
                                      u": metin çözülemedi; dosya ne UTF-8 ne de Windows-1254 (Türkçe) "
                                      u"kodlamasında (%1. bayt: 0x%2)."_s.arg(i + 1)
                                          .arg(QString::number(b[i], 16).toUpper()));
    }

    // The delimiter from the first lines, decoded in a piece that grows until it holds them.
    for (qsizetype boy = qsizetype{1} << 16;; boy *= 4) {
        qsizetype son = std::min(baytlar_.size(), konum_ + boy);
        while (utf8_ && son < baytlar_.size() && (b[son] & 0xC0) == 0x80) --son;
        QString parca(son - konum_, Qt::Uninitialized);
        parca.truncate(parca_coz(baytlar_.constData() + konum_, son - konum_, reinterpret_cast<char16_t*>(parca.data())) -
                       reinterpret_cast<const char16_t*>(parca.constData()));
        bool yeterli = false;
        const QList<QStringView> ornek = ornek_satirlar(parca, yeterli);
        if (yeterli || son == baytlar_.size()) {
            ayrac_ = static_cast<char>(ayrac_sec(ornek).unicode());
            break;
        }
    }
}

bool CsvMetni::satir(std::vector<CsvHucresi>& hucreler) {
    hucreler.clear();
    const char* const b = baytlar_.constData();
    const qsizetype n = baytlar_.size();
    qsizetype i = konum_;
    if (i >= n) return false;
    if (++satir_sayisi_ > CSV_SATIR_SINIRI)
        sinir_asildi(u"%1 satırdan uzun; bir çalışma sayfası da en çok bu kadar satır alır"_s.arg(CSV_SATIR_SINIRI));
    const auto satir_bitir = [&](qsizetype j) {
        konum_ = j + 1;
        if (b[j] == '\r' && konum_ < n && b[konum_] == '\n') ++konum_;
    };
    if (b[i] == '\n' || b[i] == '\r') {
        satir_bitir(i);
        return true;
    }
    for (;;) {
        qsizetype j = i;
        if (i < n && b[i] == '"') {
            // To the lone closing quote (a doubled one stands for one); what follows it up to the
            // delimiter belongs to the cell as it is.
            bool tirnakta = true;
            for (j = i + 1; j < n; ++j) {
                if (tirnakta) {
                    if (b[j] == '"') {
                        if (j + 1 < n && b[j + 1] == '"')
                            ++j;
                        else
                            tirnakta = false;
                    }
                } else if (b[j] == ayrac_ || b[j] == '\n' || b[j] == '\r') {
                    break;
                }
            }
            hucreler.push_back({static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(j - i - 1), 1});
        } else {
            // Quotes are ordinary characters here.
            while (j < n && b[j] != ayrac_ && b[j] != '\n' && b[j] != '\r') ++j;
            hucreler.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j - i), 0});
        }
        if (qsizetype(hucreler.size()) > CSV_SUTUN_SINIRI)
            sinir_asildi(u"%1. satırda %2 sütundan çok hücre var; bir çalışma sayfası da en çok bu kadar sütun alır"_s
                             .arg(satir_sayisi_)
                             .arg(CSV_SUTUN_SINIRI));
        if (j >= n) {
            konum_ = n;
            return true;
        }
        if (b[j] != ayrac_) {
            satir_bitir(j);
            return true;
        }
        i = j + 1;
    }
}

void CsvMetni::satirlari_ver(metin::MetinBloklari& bloklar, const std::function<void(QStringList&)>& ver) {
    // Counted first on the bytes alone: empty cells, a text's room each, would fill the memory
    // long before their count passed the bound.
    const Konum bas = konum();
    std::vector<CsvHucresi> hucreler;
    qsizetype hucre_sayisi = 0;
    while (satir(hucreler))
        if ((hucre_sayisi += qsizetype(hucreler.size())) > CSV_HUCRE_SINIRI)
            sinir_asildi(u"%1 hücreden çok; bu kadarı bellekte tutulamaz"_s.arg(CSV_HUCRE_SINIRI));
    konuma_don(bas);
    // A column's repeated texts are laid once, as a workbook's shared strings are: a table repeats
    // its units, makers and currencies down every row. A column whose texts keep differing (codes)
    // is no longer looked up once it has given SUTUN_HAVUZU of them, and all columns together keep
    // at most HAVUZ_SINIRI, so the lookup never grows with the file.
    constexpr qsizetype SUTUN_HAVUZU = 4096, HAVUZ_SINIRI = 1 << 16;
    struct Havuz {
        QSet<QString> metinler;
        bool acik = true;
    };
    std::vector<Havuz> havuzlar;
    qsizetype havuzda = 0;
    while (satir(hucreler)) {
        if (havuzlar.size() < hucreler.size()) havuzlar.resize(hucreler.size());
        QStringList metinler;
        metinler.reserve(qsizetype(hucreler.size()));
        for (size_t j = 0; j < hucreler.size(); ++j) {
            Havuz& havuz = havuzlar[j];
            if (!havuz.acik || hucreler[j].boy == 0) {
                metinler.append(metin(hucreler[j], bloklar));
                continue;
            }
            gecici_coz(hucreler[j], gecici_);
            auto bulunan = havuz.metinler.constFind(gecici_);
            if (bulunan == havuz.metinler.cend()) {
                bulunan = havuz.metinler.insert(bloklar.kopya(gecici_));
                if (havuz.metinler.size() >= SUTUN_HAVUZU || ++havuzda >= HAVUZ_SINIRI) havuz.acik = false;
            }
            metinler.append(*bulunan);
            if (!havuz.acik) havuz.metinler = {};
        }
        ver(metinler);
    }
}

QList<QStringList> CsvMetni::satirlar(metin::MetinBloklari& bloklar) {
    QList<QStringList> satirlar;
    satirlari_ver(bloklar, [&](QStringList& satir) { satirlar.append(std::move(satir)); });
    return satirlar;
}

char16_t* CsvMetni::parca_coz(const char* p, qsizetype n, char16_t* hedef) const {
    if (utf8_) {
        // Pieces are cut at ASCII bytes of a well-formed file, so they are well-formed too.
        char16_t* const bas = hedef;
        if (!metin::utf16_yaz({p, size_t(n)}, hedef)) {
            QStringDecoder cozucu(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            hedef =
                reinterpret_cast<char16_t*>(cozucu.appendToBuffer(reinterpret_cast<QChar*>(bas), QByteArrayView(p, n)));
        }
        return hedef;
    }
    for (qsizetype i = 0; i < n; ++i) *hedef++ = cp1254_karakter(static_cast<unsigned char>(p[i]));
    return hedef;
}

char16_t* CsvMetni::coz(CsvHucresi h, char16_t* hedef) const {
    const char* const p = baytlar_.constData() + h.bas;
    const qsizetype n = h.boy;
    if (!h.tirnakli) return parca_coz(p, n, hedef);
    qsizetype parca = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '"') continue;
        hedef = parca_coz(p + parca, i - parca, hedef);
        if (i + 1 < n && p[i + 1] == '"') {
            *hedef++ = u'"';
            parca = i + 2;
            ++i;
        } else {
            // The closing quote: the rest is taken as it is, quotes included.
            parca = i + 1;
            break;
        }
    }
    return parca_coz(p + parca, n - parca, hedef);
}

QString CsvMetni::metin(CsvHucresi h, metin::MetinBloklari& bloklar) const {
    if (h.boy == 0) return {};
    char16_t* const bas = bloklar.yer(h.boy);
    char16_t* const son = coz(h, bas);
    return son == bas ? QString() : bloklar.bitir(son);
}

bool CsvMetni::ascii_kirp(CsvHucresi& h) const {
    if (h.tirnakli) return false;
    const auto* const p = reinterpret_cast<const unsigned char*>(baytlar_.constData());
    std::uint32_t bas = h.bas, son = h.bas + h.boy;
    while (bas < son && ascii_bosluk(p[bas])) ++bas;
    while (son > bas && ascii_bosluk(p[son - 1])) --son;
    h.bas = bas;
    h.boy = son - bas;
    return bas == son || (p[bas] < 0x80 && p[son - 1] < 0x80);
}

void CsvMetni::gecici_coz(CsvHucresi h, QString& hedef) const {
    hedef.resize(h.boy);
    char16_t* const bas = reinterpret_cast<char16_t*>(hedef.data());
    hedef.truncate(coz(h, bas) - bas);
}

QString CsvMetni::kirpik(CsvHucresi h, metin::MetinBloklari& bloklar) const {
    if (ascii_kirp(h)) return metin(h, bloklar);
    gecici_coz(h, gecici_);
    const QStringView kirpik = QStringView(gecici_).trimmed();
    return kirpik.isEmpty() ? QString() : bloklar.kopya(kirpik);
}

void CsvMetni::kirpik(CsvHucresi h, QString& hedef) const {
    const bool kirpildi = ascii_kirp(h);
    gecici_coz(h, hedef);
    if (kirpildi) return;
    const QStringView kirpik = QStringView(hedef).trimmed();
    const qsizetype bas = kirpik.data() - hedef.constData(), boy = kirpik.size();
    if (bas > 0) std::copy(hedef.constData() + bas, hedef.constData() + bas + boy, hedef.data());
    hedef.truncate(boy);
}

bool CsvMetni::bos_mu(CsvHucresi h) const {
    if (ascii_kirp(h)) return h.boy == 0;
    gecici_coz(h, gecici_);
    return QStringView(gecici_).trimmed().isEmpty();
}

}  // namespace zm::liste
