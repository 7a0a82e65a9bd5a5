/*
 * Appends timed entries to a day file and turns exceptions into reports with a stack. kur opens
 * the shared `isleyici` and kapat clears it; while it is null, ordinary entries do nothing and
 * only beklenmeyen still writes, through a file it opens for itself. Entry functions go through
 * guvenli_yaz, which takes `kilit` and swallows errors, whereas code already holding `kilit` calls
 * yaz directly, because the mutex is not recursive.
 */
#include "zm/dosya/gunluk.h"

#include "zm/temel/hata.h"
#include "zm/temel/paket.h"
#include "zm/dosya/sistem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

// Linked with the libbacktrace backend; Windows, which has none, takes the header-only one.
#ifndef Q_OS_WIN
#define BOOST_STACKTRACE_LINK
#endif
#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>

#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
#include <cxxabi.h>
#endif

#include <iostream>
#include <memory>
#include <mutex>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace zm::gunluk {

namespace {

enum class Seviye { bilgi, uyari, hata };

// Frames of a report at most; the innermost ones are kept.
constexpr std::size_t IZ_DERINLIGI = 64;

// Separate from `kilit`, because simdi also runs while that one is held. A clock set by
// saat_ayarla is called under this lock, so it must neither log nor call saat_ayarla, or it would
// block itself.
std::mutex saat_kilidi;
std::function<QDateTime()> saat_;

std::mutex kilit;  // guards the open day file and every write
std::unique_ptr<sistem::Ekleyici> isleyici;

QDateTime simdi() {
    std::lock_guard k(saat_kilidi);
    return saat_ ? saat_() : QDateTime::currentDateTime();
}

QString seviye_adi(Seviye s) {
    // No default label, so the compiler can warn when a new level is not handled.
    switch (s) {
    case Seviye::bilgi: return u"BİLGİ"_s;
    case Seviye::uyari: return u"UYARI"_s;
    case Seviye::hata: break;
    }
    return u"HATA"_s;
}

QString sag_kirp(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    s.truncate(n);
    return s;
}

QString satir(const QString& olay, const QString& ayrinti) {
    return ayrinti.isEmpty() ? olay : olay + u" | "_s + ayrinti;
}

// A whole entry as the bytes of the file: time, level and message, every line ended by CR LF.
QByteArray kayit(Seviye seviye, const QString& mesaj) {
    QString metin = simdi().time().toString(u"HH:mm:ss") + u" | "_s + seviye_adi(seviye) + u" | "_s + mesaj;
    // Existing CR LF pairs are first reduced to LF; replacing LF directly would turn them into CR
    // CR LF.
    metin.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    return (metin + u"\r\n"_s).toUtf8();
}

// Writes an entry into the open day file; the caller holds `kilit`.
void yaz(Seviye seviye, const QString& mesaj) {
    if (!isleyici) return;
    try {
        // The entry goes out as one block of bytes in one call, so its lines stay together.
        isleyici->yaz(kayit(seviye, mesaj));
    } catch (const DosyaHatasi&) {
        // A log entry that cannot be written is lost; the caller goes on.
    }
}

// Takes the lock for callers that do not hold it. The catch also covers a failed lock, since an
// exception leaving a noexcept function would end the program.
void guvenli_yaz(Seviye seviye, const QString& mesaj) noexcept {
    try {
        std::lock_guard k(kilit);
        yaz(seviye, mesaj);
    } catch (...) {
        // Nor does a failed allocation reach the caller.
    }
}

QString isletim_sistemi() {
#ifdef Q_OS_WIN
    return u"Windows "_s + QSysInfo::kernelVersion();
#else
    QString ad = QSysInfo::kernelType();
    if (!ad.isEmpty()) ad[0] = ad[0].toUpper();
    return ad + u' ' + QSysInfo::kernelVersion();
#endif
}

QString acilis_ayrintisi() {
    const QString ayrac = u" · "_s;
    return AD + u' ' + SURUM + ayrac + (DERLENMIS ? u"derlenmiş"_s : u"kaynak"_s) + ayrac + u"pid "_s +
           QString::number(QCoreApplication::applicationPid()) + ayrac + isletim_sistemi() + ayrac + u"Qt "_s +
           QString::fromLatin1(qVersion());
}

// The simple name of a type: the demangled name without its namespaces or enclosing classes.
QString basit_ad(const char* mangled) {
    const std::string ad = boost::core::demangle(mangled);
    int derinlik = 0;
    std::size_t bas = 0;
    // Only "::" outside angle brackets moves the start: "a::B<c::D>" sets `bas` to 3 and gives
    // "B<c::D>", untouched by the colons in the template argument.
    for (std::size_t i = 0; i < ad.size(); ++i) {
        if (ad[i] == '<')
            ++derinlik;
        else if (ad[i] == '>')
            --derinlik;
        else if (derinlik == 0 && ad[i] == ':' && i + 1 < ad.size() && ad[i + 1] == ':')
            bas = i + 2;
    }
    return QString::fromStdString(ad.substr(bas));
}

struct Istisna {
    QString tur;
    QString mesaj;
};

// std::exception is polymorphic, so typeid through the reference names the type actually thrown,
// not the base.
Istisna istisna_bilgisi(const std::exception& e) { return {basit_ad(typeid(e).name()), QString::fromUtf8(e.what())}; }

Istisna istisna_bilgisi(const std::exception_ptr& deger) {
    if (!deger) return {u"bilinmeyen"_s, {}};
    try {
        // An exception_ptr can be inspected only by throwing it again and catching it here.
        std::rethrow_exception(deger);
    } catch (const std::exception& e) {
        return istisna_bilgisi(e);
    } catch (...) {
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
        // Reached for thrown values that are no std::exception: `throw 42` is reported as "int"
        // with no message. The call works only inside a handler, while the exception is current.
        if (const std::type_info* t = abi::__cxa_current_exception_type()) return {basit_ad(t->name()), {}};
#endif
        return {u"bilinmeyen"_s, {}};
    }
}

// "Tur: mesaj", or "Tur" alone when the exception has no message.
QString tur_ve_mesaj(const Istisna& istisna) {
    return istisna.mesaj.isEmpty() ? istisna.tur : istisna.tur + u": "_s + istisna.mesaj;
}

// The report of an exception: the stack, outermost call first, then "Tur: mesaj" ("Tur" alone
// when the exception has no message).
QString rapor(const Istisna& istisna, const boost::stacktrace::stacktrace& iz) {
    QString r;
    if (!iz.empty()) r += u"Yığın izi (en son çağrı en altta):\n"_s;
    // Frame 0 is the innermost, so counting down prints #2, #1, #0 for three frames and leaves the
    // latest call next to the message.
    for (std::size_t i = iz.size(); i-- > 0;) {
        const auto& cerceve = iz[i];
        QString ad = QString::fromStdString(cerceve.name());
        // A frame without a symbol shows its address, so the line still identifies the call.
        if (ad.isEmpty()) ad = u"0x"_s + QString::number(reinterpret_cast<quintptr>(cerceve.address()), 16);
        r += u"  #%1 "_s.arg(i) + ad;
        const std::string kaynak = cerceve.source_file();
        if (!kaynak.empty())
            r += u" ("_s + QString::fromStdString(kaynak) + u':' + QString::number(cerceve.source_line()) + u')';
        r += u'\n';
    }
    r += tur_ve_mesaj(istisna);
    r += u'\n';
    return r;
}

}  // namespace

QString istisna_satiri(const std::exception_ptr& deger) { return tur_ve_mesaj(istisna_bilgisi(deger)); }

QString klasor() {
    const QString ozel = qEnvironmentVariable("VL_ZEMBRA_GUNLUK");
    if (!ozel.isEmpty()) return ozel;
    QString kok = qEnvironmentVariable("LOCALAPPDATA");
    if (kok.isEmpty()) kok = QDir::homePath();
    return QDir(kok).filePath(TEKNIK_AD + u"/gunluk"_s);
}

QString dosya_yolu(std::optional<QDate> gun) {
    const QDate d = gun.value_or(simdi().date());
    return QDir(klasor()).filePath(d.toString(u"yyyy-MM-dd") + u".log"_s);
}

QString kur() {
    std::lock_guard k(kilit);
    const QString yol = dosya_yolu();
    if (isleyici) return yol;

    const QString kl = klasor();
    sistem::klasor_kur(kl);

    // With 30 days kept, on 31 January the limit is 1 January: that day's file stays and the one
    // of 31 December goes.
    const QDate kesim = simdi().date().addDays(-SAKLA_GUN);
    static const QRegularExpression tarih(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}$"_s);
    const QDir dizin(kl);
    const QStringList adlar = dizin.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& ad : adlar) {
        if (!ad.endsWith(u".log"_s)) continue;
        const QString bas = ad.left(10);
        // Names that do not begin with a date are left alone; the isValid test below also spares
        // impossible dates such as 2026-02-30.
        if (!tarih.match(bas).hasMatch()) continue;
        const QDate gun = QDate::fromString(bas, u"yyyy-MM-dd"_s);
        if (gun.isValid() && gun < kesim) QFile::remove(dizin.filePath(ad));  // a file in use stays
    }

    // Truly appended: another program writing the same day keeps its entries.
    isleyici = std::make_unique<sistem::Ekleyici>(yol);
    // Calls yaz and not bilgi, as `kilit` is already held. Had opening the file raised, `isleyici`
    // would still be null and a later kur would try again.
    yaz(Seviye::bilgi, satir(u"Açıldı"_s, acilis_ayrintisi()));
    return yol;
}

void kapat() {
    try {
        std::lock_guard k(kilit);
        if (!isleyici) return;
        // Written and closed under one lock, so no other thread's entry can follow "Kapandı" in
        // this session.
        yaz(Seviye::bilgi, u"Kapandı"_s);
        isleyici.reset();
    } catch (...) {
        isleyici.reset();
    }
}

void bilgi(const QString& olay, const QString& ayrinti) { guvenli_yaz(Seviye::bilgi, satir(olay, ayrinti)); }

void uyari(const QString& olay, const QString& ayrinti) { guvenli_yaz(Seviye::uyari, satir(olay, ayrinti)); }

void hata(const QString& olay, const QString& ayrinti) { guvenli_yaz(Seviye::hata, satir(olay, ayrinti)); }

void hata(const QString& olay, const std::exception& ex, const QString& ayrinti) {
    try {
        {
            // Looks first, because capturing a stack is wasted while the log is closed. The lock
            // is released before the slow report is built and because guvenli_yaz takes it again;
            // if the log closes in between, the entry is dropped.
            std::lock_guard k(kilit);
            if (!isleyici) return;
        }
        // Skips this function's own frame, so the stack ends at the caller that logs the error.
        const QString r = rapor(istisna_bilgisi(ex), boost::stacktrace::stacktrace(1, IZ_DERINLIGI));
        guvenli_yaz(Seviye::hata, satir(olay, ayrinti) + u'\n' + sag_kirp(r));
    } catch (...) {
    }
}

QString beklenmeyen(std::exception_ptr deger) {
    const Istisna istisna = istisna_bilgisi(deger);
    const QString r = rapor(istisna, boost::stacktrace::stacktrace(1, IZ_DERINLIGI));
    const QString mesaj = u"Beklenmeyen hata | "_s + istisna.tur + u": "_s + istisna.mesaj + u'\n' + sag_kirp(r);

    // Taken only after the report is ready, so other threads do not wait for symbol lookup.
    std::lock_guard k(kilit);
    if (isleyici) {
        yaz(Seviye::hata, mesaj);
        return klasor();
    }
    const QString kl = klasor();
    bool yazildi = false;
    try {
        sistem::klasor_kur(kl);
        // A temporary object that closes the file again at the end of the statement. `isleyici`
        // stays null, so a later kur still opens the log in full.
        sistem::Ekleyici(dosya_yolu()).yaz(kayit(Seviye::hata, mesaj));
        yazildi = true;
    } catch (const DosyaHatasi&) {
        // reported on standard error below
    }
    // The last resort when neither folder nor file could be used; the folder's path is returned
    // all the same.
    if (!yazildi) std::cerr << r.toStdString() << std::endl;
    return kl;
}

void saat_ayarla(std::function<QDateTime()> saat) {
    std::lock_guard k(saat_kilidi);
    saat_ = std::move(saat);
}

}  // namespace zm::gunluk
