#pragma once
// A CSV file split into rows and cells on its bytes: the delimiter, the quote and the line ends
// are ASCII in both encodings read (UTF-8, code page 1254), so no text of the whole file is made;
// each cell is decoded on its own, straight into shared text blocks.

#include "zm/temel/metin_blogu.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <future>
#include <vector>

namespace zm::liste {

// A cell's bytes; a quoted cell from just after its opening quote, its quotes undone when decoded.
struct CsvHucresi {
    std::uint32_t bas = 0;
    std::uint32_t boy : 31 = 0;
    std::uint32_t tirnakli : 1 = 0;
};

class CsvMetni {
public:
    // Reads the file and chooses the delimiter. Raises what csv_oku raises.
    explicit CsvMetni(const QString& yol);

    QChar ayrac() const { return QChar(char16_t(ayrac_)); }
    // Starts the digest of the bytes read on a thread of its own: it takes a fifth of reading a
    // long list, and the bytes never change. sha256() waits for it.
    void ozeti_baslat();
    // The digest of the bytes read: a change to the file after reading never enters it.
    QString sha256();
    // The next row's cells (none for an empty line); false once the text has ended. DosyaHatasi
    // for a row beyond CSV_SATIR_SINIRI or a cell beyond CSV_SUTUN_SINIRI.
    bool satir(std::vector<CsvHucresi>& hucreler);
    // Where the next row begins, and how many rows lie before it; reading can return there.
    struct Konum {
        qsizetype bayt = 0;
        qsizetype satir = 0;
    };
    Konum konum() const { return {konum_, satir_sayisi_}; }
    void konuma_don(Konum konum) {
        konum_ = konum.bayt;
        satir_sayisi_ = konum.satir;
    }
    // Every row from here on, handed to `ver` one at a time, its texts laid in `bloklar`. DosyaHatasi
    // beyond CSV_HUCRE_SINIRI cells, before any row is made.
    void satirlari_ver(metin::MetinBloklari& bloklar, const std::function<void(QStringList&)>& ver);
    // The same rows, all of them.
    QList<QStringList> satirlar(metin::MetinBloklari& bloklar);

    QString metin(CsvHucresi h, metin::MetinBloklari& bloklar) const;
    // The text without the whitespace around it (as QString::trimmed).
    QString kirpik(CsvHucresi h, metin::MetinBloklari& bloklar) const;
    // The same into `hedef`, whose room is reused: no allocation once it is large enough.
    void kirpik(CsvHucresi h, QString& hedef) const;
    // Nothing but whitespace.
    bool bos_mu(CsvHucresi h) const;

private:
    char16_t* coz(CsvHucresi h, char16_t* hedef) const;
    char16_t* parca_coz(const char* p, qsizetype n, char16_t* hedef) const;
    // The unquoted cell without its ASCII whitespace; false when what is left may still begin or
    // end with whitespace beyond ASCII (or the cell is quoted): then it is decoded first.
    bool ascii_kirp(CsvHucresi& h) const;
    void gecici_coz(CsvHucresi h, QString& hedef) const;

    // Refuses what the file holds beyond a bound: "<ad>: <neden>".
    [[noreturn]] void sinir_asildi(const QString& neden) const;

    QString ad_;
    QByteArray baytlar_;
    std::future<QString> ozet_;
    mutable QString gecici_;  // a cell decoded before it is trimmed
    bool utf8_ = true;
    char ayrac_ = ';';
    qsizetype konum_ = 0;
    qsizetype satir_sayisi_ = 0;  // rows before konum_
};

}  // namespace zm::liste
