/*
 * Reads a CSV file into rows of cells and reports the delimiter it settled on. The bytes are tried
 * as strict UTF-8 first and as Windows-1254 only if that fails, because the code page accepts
 * nearly every byte and would turn UTF-8 text into wrong letters without an error. The delimiter
 * is then guessed from the first lines, and a state machine splits the whole text with it.
 * Failures to find, open, read or decode the file leave as exceptions.
 */
#include "zm/liste_csv.h"

#include <QFile>
#include <QStringDecoder>
#include <array>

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

// Returns 0 for an undefined byte, and also for a real NUL byte; the caller tells them apart by
// looking at the byte itself.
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

std::optional<QString> utf8_coz(const QByteArray& baytlar) {
    // The default flags drop one leading byte-order mark.
    QStringDecoder cozucu(QStringConverter::Utf8);
    QString metin = cozucu.decode(baytlar);
    // An empty result is the signal to try the code page, not an error in itself.
    if (cozucu.hasError())
        return std::nullopt;
    return metin;
}

QByteArray dosyayi_oku(const QString& yol) {
    QFile dosya(yol);
    if (!dosya.exists())
        throw DosyaYokHatasi(yol, u"dosya bulunamadı"_s);
    if (!dosya.open(QIODevice::ReadOnly))
        throw DosyaHatasi(yol, dosya.errorString());
    QByteArray baytlar = dosya.readAll();
    // readAll returns whatever it got and does not report a failure, so a read that broke off
    // halfway shows only in the file's error state.
    if (dosya.error() != QFileDevice::NoError)
        throw DosyaHatasi(yol, dosya.errorString());
    return baytlar;
}

// The line breaks of the delimiter sample (all of Unicode's); records end only at CR and LF.
bool satir_sonu_mu(QChar c) {
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x1C: case 0x1D: case 0x1E:
    case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// The views point into `metin`, which must outlive them. Blank lines use up one of the
// ARAMA_SATIRI + 1 = 6 places but do not enter the sample. Quotes are not considered, so a break
// inside a quoted cell ends a sample line too.
QList<QStringView> ornek_satirlar(QStringView metin) {
    QList<QStringView> ornek;
    qsizetype bas = 0;
    for (int sayi = 0; sayi < ARAMA_SATIRI + 1 && bas < metin.size(); ++sayi) {
        qsizetype son = bas;
        while (son < metin.size() && !satir_sonu_mu(metin[son]))
            ++son;
        const QStringView satir = metin.mid(bas, son - bas);
        if (!satir.trimmed().isEmpty())
            ornek.append(satir);
        bas = son + 1;
        // CR LF is one break; taken as two, it would add a blank line after each line and halve
        // the sample.
        if (son < metin.size() && metin[son] == u'\r' && bas < metin.size() && metin[bas] == u'\n')
            ++bas;
    }
    return ornek;
}

QChar ayrac_sec(QStringView metin) {
    const QList<QStringView> ornek = ornek_satirlar(metin);
    QChar secilen = u';';
    qsizetype en_iyi = -1;
    for (const QChar aday : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        qsizetype puan = 0;
        // The best single line counts, not the sum, so title lines without delimiters do no harm.
        // "Toplam;1,5;2,5;3" scores 3 for the semicolon and 2 for the decimal commas.
        for (const QStringView satir : ornek)
            puan = std::max(puan, satir.count(aday));
        // Strictly greater, so a tie goes to the earlier candidate, and text with none of the
        // three gives the semicolon.
        if (puan > en_iyi) {
            en_iyi = puan;
            secilen = aday;
        }
    }
    return secilen;
}

// `satir_basi` means that no cell has been opened yet. It keeps a blank line as a row without
// cells, and keeps a final line break from adding another row.
QList<QStringList> bol(QStringView metin, QChar ayrac) {
    enum class Durum { satir_basi, hucre_basi, hucrede, tirnakta, tirnak_sonrasi };
    QList<QStringList> satirlar;
    QStringList satir;
    QString hucre;
    Durum durum = Durum::satir_basi;
    const auto hucre_bitir = [&] { satir.append(std::exchange(hucre, QString())); };
    const auto satir_bitir = [&] { satirlar.append(std::exchange(satir, QStringList())); };

    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin[i];
        const bool satir_sonu = c == u'\n' || c == u'\r';
        // Inside quotes a line break belongs to the cell and falls through to the switch.
        if (satir_sonu && durum != Durum::tirnakta) {
            if (durum != Durum::satir_basi)
                hucre_bitir();
            satir_bitir();
            durum = Durum::satir_basi;
            if (c == u'\r' && i + 1 < metin.size() && metin[i + 1] == u'\n')
                ++i;
            continue;
        }
        switch (durum) {
        case Durum::satir_basi:
        case Durum::hucre_basi:
            // A quote opens a quoted cell only as its first character; later in an unquoted cell,
            // as in 1/2", it is plain text.
            if (c == u'"')
                durum = Durum::tirnakta;
            else if (c == ayrac) {
                hucre_bitir();
                durum = Durum::hucre_basi;
            } else {
                hucre.append(c);
                durum = Durum::hucrede;
            }
            break;
        case Durum::hucrede:
            if (c == ayrac) {
                hucre_bitir();
                durum = Durum::hucre_basi;
            } else {
                hucre.append(c);
            }
            break;
        case Durum::tirnakta:
            if (c == u'"')
                durum = Durum::tirnak_sonrasi;
            else
                hucre.append(c);
            break;
        case Durum::tirnak_sonrasi:
            // A doubled quote stands for one quote and the cell goes on. Any other text after the
            // closing quote is joined to it, so "ab"c reads as abc.
            if (c == u'"') {
                hucre.append(c);
                durum = Durum::tirnakta;
            } else if (c == ayrac) {
                hucre_bitir();
                durum = Durum::hucre_basi;
            } else {
                hucre.append(c);
                durum = Durum::hucrede;
            }
            break;
        }
    }
    // The last row may lack a line break, and "a;" still owes its empty second cell. A quote that
    // was never closed ends here as well, its cell holding the rest of the text.
    if (durum != Durum::satir_basi) {
        hucre_bitir();
        satir_bitir();
    }
    return satirlar;
}

}  // namespace

QString cp1254_coz(const QByteArray& baytlar, const QString& ad) {
    // Each byte gives exactly one UTF-16 unit, so the size is known beforehand and the loop fills
    // every place.
    QString metin(baytlar.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < baytlar.size(); ++i) {
        const auto b = static_cast<unsigned char>(baytlar[i]);
        const char16_t c = cp1254_karakter(b);
        if (c == 0 && b != 0)
            throw CozumlemeHatasi(ad + u": metin çözülemedi; dosya ne UTF-8 ne de Windows-1254 (Türkçe) "
                                       u"kodlamasında (%1. bayt: 0x%2)."_s
                                           .arg(i + 1)
                                           .arg(QString::number(b, 16).toUpper()));
        metin[i] = QChar(c);
    }
    return metin;
}

CsvOkuma csv_oku(const QString& yol) {
    const QByteArray baytlar = dosyayi_oku(yol);
    std::optional<QString> metin = utf8_coz(baytlar);
    if (!metin)
        metin = cp1254_coz(baytlar, dosya_adi(yol));
    const QChar ayrac = ayrac_sec(*metin);
    return {bol(*metin, ayrac), ayrac};
}

}  // namespace zm::liste
