/*
 * Puts a fuzz input on disk as a file and filters what the reader throws. oku drops Hata, except
 * AritmetikHatasi, inside the thread that kucuk_yiginda starts, and whatever is left is rethrown
 * to the caller. yeniden_ac, run within oku, recasts Hata as runtime_error so that it passes this
 * filter.
 */
#include "fuzz/destek.h"

#include "zm/kardes/ezl_bag.h"
#include "zm/temel/hata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace zm::fuzz {

QString gecici_yol(const QString& ad) {
    static const QTemporaryDir klasor;
    if (!klasor.isValid()) std::abort();
    return QDir(klasor.path()).filePath(ad);
}

QString dosyaya_yaz(const std::uint8_t* veri, std::size_t boy, const QString& ad) {
    const QString yol = gecici_yol(ad);
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    // Empty input skips the write but still leaves an empty file, because opening truncates.
    if (boy > 0 && f.write(reinterpret_cast<const char*>(veri), static_cast<qint64>(boy)) != static_cast<qint64>(boy))
        std::abort();
    return yol;
}

void kucuk_yiginda(const std::function<void()>& is) {
    std::exception_ptr hata;
    std::unique_ptr<QThread> is_parcacigi(QThread::create([&] {
        try {
            is();
        } catch (...) {
            // An exception escaping the thread's function would terminate the process, so it is
            // kept until wait() has returned.
            hata = std::current_exception();
        }
    }));
    // Must precede start(), or the thread keeps the default stack.
    is_parcacigi->setStackSize(1u << 20);
    is_parcacigi->start();
    is_parcacigi->wait();
    if (hata) std::rethrow_exception(hata);
}

void oku(const std::function<void()>& is) {
    kucuk_yiginda([&] {
        try {
            is();
        } catch (const AritmetikHatasi&) {
            throw;  // a value too large to compute with must become the reader's own refusal
        } catch (const Hata&) {
        }
    });
}

void dogrulayici_gerekli() { [[maybe_unused]] static const bool yuklu = (ezl_bag::modul(), true); }

void yeniden_ac(const std::function<void()>& is) {
    try {
        is();
    } catch (const Hata& h) {
        throw std::runtime_error(std::string("kaydedilen belge yeniden açılmadı: ") + h.what());
    }
}

}  // namespace zm::fuzz
