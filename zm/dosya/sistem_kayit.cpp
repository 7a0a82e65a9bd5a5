/*
 * Reads the Windows registry as optional text and lists, and answers none on other platforms. Both
 * lookups open their key through a scoped handle that closes itself on every return, and check
 * that handle before using it. Failures are reported as an empty optional, not as an exception.
 */
#include "zm/dosya/sistem.h"

#ifdef Q_OS_WIN
#include <QtEndian>
#include <windows.h>
#endif

namespace zm::sistem {

#ifdef Q_OS_WIN

namespace {

class Anahtar {
public:
    Anahtar(KayitKoku kok, const QString& yol) {
        const HKEY ana = kok == KayitKoku::kullanici ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        if (RegOpenKeyExW(ana, reinterpret_cast<const wchar_t*>(yol.utf16()), 0, KEY_READ, &h_) != ERROR_SUCCESS)
            h_ = nullptr;
    }
    ~Anahtar() {
        if (h_) RegCloseKey(h_);
    }
    Anahtar(const Anahtar&) = delete;
    Anahtar& operator=(const Anahtar&) = delete;
    HKEY h() const { return h_; }

private:
    HKEY h_ = nullptr;
};

}  // namespace

std::optional<QStringList> kayit_alt_anahtarlari(KayitKoku kok, const QString& anahtar) {
    const Anahtar a(kok, anahtar);
    if (!a.h()) return std::nullopt;
    QStringList adlar;
    for (DWORD i = 0;; ++i) {
        wchar_t ad[256];  // the longest key name is 255 characters
        // In and out: the call replaces the buffer's capacity with the name's length without its
        // terminator, so it is set anew for each index.
        DWORD boy = 256;
        if (RegEnumKeyExW(a.h(), i, ad, &boy, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        adlar << QString::fromWCharArray(ad, static_cast<qsizetype>(boy));
    }
    return adlar;
}

std::optional<QString> kayit_degeri(KayitKoku kok, const QString& anahtar, const QString& ad) {
    const Anahtar a(kok, anahtar);
    if (!a.h()) return std::nullopt;
    const auto* isim = reinterpret_cast<const wchar_t*>(ad.utf16());
    DWORD tur = 0, boy = 0;
    // The first call only learns the size, the second fetches the data. A value that grew in
    // between no longer fits and yields none.
    if (RegQueryValueExW(a.h(), isim, nullptr, &tur, nullptr, &boy) != ERROR_SUCCESS) return std::nullopt;
    QByteArray veri(static_cast<qsizetype>(boy) + 2, '\0');  // room for a missing terminator
    if (RegQueryValueExW(a.h(), isim, nullptr, &tur, reinterpret_cast<BYTE*>(veri.data()), &boy) != ERROR_SUCCESS)
        return std::nullopt;
    switch (tur) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // The stored size may or may not include a terminator: "abc" with one is 8 bytes, thus 4
        // characters, and the loop below cuts it to 3. Variables in a REG_EXPAND_SZ text stay
        // unexpanded.
        QString metin = QString::fromWCharArray(reinterpret_cast<const wchar_t*>(veri.constData()),
                                                static_cast<qsizetype>(boy / sizeof(wchar_t)));
        while (metin.endsWith(QChar(u'\0'))) metin.chop(1);
        return metin;
    }
    case REG_DWORD:
        // The type tag does not guarantee the data's length, so a value too short for its number
        // is treated as unreadable.
        if (boy < sizeof(quint32)) return std::nullopt;
        return QString::number(qFromLittleEndian<quint32>(veri.constData()));
    case REG_QWORD:
        if (boy < sizeof(quint64)) return std::nullopt;
        return QString::number(qFromLittleEndian<quint64>(veri.constData()));
    default: return std::nullopt;
    }
}

#else

std::optional<QStringList> kayit_alt_anahtarlari(KayitKoku, const QString&) { return std::nullopt; }

std::optional<QString> kayit_degeri(KayitKoku, const QString&, const QString&) { return std::nullopt; }

#endif

}  // namespace zm::sistem
