// The cell value's storage: one tagged union of 32 bytes.

#include "zm/xlsx/xlsx.h"

namespace zm::xlsx {

// Manages by hand the lifetime of the union in Hucre, whose live member is the one tur_ names.
// Text, date-time and the decimal's pointer need real construction and destruction, so they are
// made with placement new and ended in birak; the others are simply assigned. Both assignments
// call birak before al, because al builds over whatever is there. A decimal sits behind a shared
// pointer to a constant, so copied cells share one object. A new type needs a case in each switch
// that handles its value.
Hucre::Hucre(Ondalik ondalik) : tur_(Tur::ondalik) {
    new (&ondalik_) std::shared_ptr<const Ondalik>(std::make_shared<const Ondalik>(std::move(ondalik)));
}

Hucre::Hucre(const Hucre& b) : tur_(b.tur_) {
    switch (b.tur_) {
    case Tur::bos: break;
    case Tur::metin: new (&metin_) QString(b.metin_); break;
    case Tur::tamsayi: tam_ = b.tam_; break;
    case Tur::kesirli: kesirli_ = b.kesirli_; break;
    // Copies the pointer, not the decimal, so no allocation is made.
    case Tur::ondalik: new (&ondalik_) std::shared_ptr<const Ondalik>(b.ondalik_); break;
    case Tur::dogruluk: dogruluk_ = b.dogruluk_; break;
    case Tur::tarih: tarih_ = b.tarih_; break;
    case Tur::tarih_saat: new (&tarih_saat_) QDateTime(b.tarih_saat_); break;
    case Tur::saat: saat_ = b.saat_; break;
    }
}

// Calling it on a cell that still owns a text, decimal or date-time would leak that value. `b`
// keeps its tag and a moved-from value: it may be destroyed or assigned to, but not read.
void Hucre::al(Hucre&& b) noexcept {
    switch (b.tur_) {
    case Tur::bos: break;
    case Tur::metin: new (&metin_) QString(std::move(b.metin_)); break;
    case Tur::tamsayi: tam_ = b.tam_; break;
    case Tur::kesirli: kesirli_ = b.kesirli_; break;
    case Tur::ondalik: new (&ondalik_) std::shared_ptr<const Ondalik>(std::move(b.ondalik_)); break;
    case Tur::dogruluk: dogruluk_ = b.dogruluk_; break;
    case Tur::tarih: tarih_ = b.tarih_; break;
    case Tur::tarih_saat: new (&tarih_saat_) QDateTime(std::move(b.tarih_saat_)); break;
    case Tur::saat: saat_ = b.saat_; break;
    }
    tur_ = b.tur_;
}

void Hucre::birak() noexcept {
    switch (tur_) {
    case Tur::metin: metin_.~QString(); break;
    case Tur::ondalik: ondalik_.~shared_ptr(); break;
    case Tur::tarih_saat: tarih_saat_.~QDateTime(); break;
    default: break;
    }
    // With the tag reset, a second call destroys nothing twice.
    tur_ = Tur::bos;
}

Hucre& Hucre::operator=(const Hucre& b) {
    if (this != &b) {
        // The copy is made before the old value goes, so if copying throws this cell is unchanged.
        Hucre kopya(b);
        birak();
        al(std::move(kopya));
    }
    return *this;
}

Hucre& Hucre::operator=(Hucre&& b) noexcept {
    // Moving a cell onto itself would otherwise destroy the value al is about to take.
    if (this != &b) {
        birak();
        al(std::move(b));
    }
    return *this;
}

Hucre::Deger Hucre::deger() const {
    switch (tur_) {
    case Tur::bos: return std::monostate{};
    case Tur::metin: return metin_;
    case Tur::tamsayi: return tam_;
    case Tur::kesirli: return kesirli_;
    case Tur::ondalik: return *ondalik_;
    case Tur::dogruluk: return dogruluk_;
    case Tur::tarih: return tarih_;
    case Tur::tarih_saat: return tarih_saat_;
    case Tur::saat: return saat_;
    }
    return std::monostate{};
}

// Types are compared first, so a whole 1 and a floating-point 1.0 differ.
bool operator==(const Hucre& a, const Hucre& b) {
    if (a.tur_ != b.tur_) return false;
    switch (a.tur_) {
    case Hucre::Tur::bos: return true;
    case Hucre::Tur::metin: return a.metin_ == b.metin_;
    case Hucre::Tur::tamsayi: return a.tam_ == b.tam_;
    case Hucre::Tur::kesirli: return a.kesirli_ == b.kesirli_;
    // Compares the decimals themselves, as equal ones may live in different objects.
    case Hucre::Tur::ondalik: return *a.ondalik_ == *b.ondalik_;
    case Hucre::Tur::dogruluk: return a.dogruluk_ == b.dogruluk_;
    case Hucre::Tur::tarih: return a.tarih_ == b.tarih_;
    case Hucre::Tur::tarih_saat: return a.tarih_saat_ == b.tarih_saat_;
    case Hucre::Tur::saat: return a.saat_ == b.saat_;
    }
    return false;
}

// The largest member takes 24 bytes and the tag, padded for alignment, 8 more; a bigger member
// stops the build here.
static_assert(sizeof(Hucre) == 32);

}  // namespace zm::xlsx
