#pragma once
// The program's one exception hierarchy. Every error carries a complete Turkish sentence for the
// user; callers catch by these types.

#include <QString>
#include <QStringList>
#include <exception>
#include <string>

namespace zm {

class Hata : public std::exception {
public:
    explicit Hata(QString mesaj);
    const QString& mesaj() const noexcept { return mesaj_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString mesaj_;
    std::string utf8_;
};

// An invalid value (Python's ValueError in the sibling programs' terms).
class DegerHatasi : public Hata {
public:
    using Hata::Hata;
};

// A number that cannot be read; only sayi::coz raises it.
class SayiHatasi : public DegerHatasi {
public:
    using DegerHatasi::DegerHatasi;
};

// Bytes that are not valid in the expected text encoding.
class CozumlemeHatasi : public DegerHatasi {
public:
    using DegerHatasi::DegerHatasi;
};

// Decimal arithmetic outside its context: division by zero, a result beyond 28 digits.
class AritmetikHatasi : public Hata {
public:
    using Hata::Hata;
};

// An operating-system or file error; keeps the path, the bare reason and its kind, which callers
// that act on a refusal test (the reason is only for the user).
class DosyaHatasi : public Hata {
public:
    // `izin_reddi`: the system refused the access; on Windows also a file another program holds.
    enum class Tur { diger, izin_reddi };

    DosyaHatasi(QString yol, QString neden, Tur tur = Tur::diger);
    const QString& yol() const noexcept { return yol_; }
    const QString& neden() const noexcept { return neden_; }
    Tur tur() const noexcept { return tur_; }

private:
    QString yol_;
    QString neden_;
    Tur tur_;
};

class DosyaYokHatasi : public DosyaHatasi {
public:
    using DosyaHatasi::DosyaHatasi;
};

// A parts list cannot be opened; carries every problem found, in the reader's order.
class AcmaHatasi : public Hata {
public:
    explicit AcmaHatasi(QStringList hatalar);
    const QStringList& hatalar() const noexcept { return hatalar_; }

private:
    QStringList hatalar_;
};

// A sheet plan is unreadable or breaks its format.
class PlanHatasi : public DegerHatasi {
public:
    using DegerHatasi::DegerHatasi;
};

// A file changed on disk since it was read or written; saving again needs `zorla`.
class DegistiHatasi : public Hata {
public:
    using Hata::Hata;
};

// A workbook or its zip archive cannot be read; the message is the reader's own reason, without
// the file's name (callers put the name in front).
class XlsxHatasi : public DegerHatasi {
public:
    using DegerHatasi::DegerHatasi;
};

// One project of a purchase list cannot be loaded; the list is still combined from the others.
class ProjeHatasi : public Hata {
public:
    using Hata::Hata;
};

// A price transfer cannot start or its target cannot be read or written.
class AktarimHatasi : public Hata {
public:
    using Hata::Hata;
};

// The cost-estimate file cannot be prepared or written.
class TeravinHatasi : public DegerHatasi {
public:
    using DegerHatasi::DegerHatasi;
};

}  // namespace zm
