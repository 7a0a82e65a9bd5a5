// Deflating members as they are made, on the caller's thread or on one of its own.

#include "zm/xlsx/xlsx_ic.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <zlib.h>

namespace zm::xlsx {

qint64 Sikistirilmis::sikistirilmis_boyut() const {
    qint64 n = 0;
    for (const QByteArray& p : parcalar) n += p.size();
    return n;
}

namespace {
// zlib takes the length as a long, 32 bits on Windows: a longer run is shifted in steps.
quint32 crc_birlestir(quint32 crc1, quint32 crc2, qint64 boy) {
    constexpr qint64 ADIM = qint64{1} << 30;
    for (; boy > ADIM; boy -= ADIM) crc1 = static_cast<quint32>(crc32_combine(crc1, 0, static_cast<z_off_t>(ADIM)));
    return static_cast<quint32>(crc32_combine(crc1, crc2, static_cast<z_off_t>(boy)));
}
}  // namespace

void Sikistirilmis::ekle(Sikistirilmis devam) {
    crc = crc_birlestir(crc, devam.crc, devam.boyut);
    boyut += devam.boyut;
    for (QByteArray& p : devam.parcalar) parcalar.push_back(std::move(p));
}

}  // namespace zm::xlsx

namespace zm::xlsx::ic {
namespace {

// Output comes in pieces of this size: a growing single buffer would copy and hold twice as much.
constexpr qsizetype CIKTI_PARCASI = qsizetype{1} << 20;
// Pieces waiting for the thread: enough to keep it busy, few enough to bound memory.
constexpr size_t EN_COK_BEKLEYEN = 2;

}  // namespace

// The deflating thread and the pieces handed to it. The thread alone touches the stream while a
// piece is queued or being deflated; the caller waits for it (bekle) before touching it itself.
struct Sikistirici::Is {
    std::mutex kilit;
    std::condition_variable is_var, is_bitti;
    std::deque<std::string> kuyruk;
    std::vector<std::string> bos;
    bool calisiyor = false, dur = false;
    std::exception_ptr hata;
    std::thread is;
};

Sikistirici::Sikistirici(bool arkada) : z_(std::make_unique<z_stream>()) {
    tampon_.reserve(PARCA + (PARCA >> 2));
    // Raw deflate (negative window bits): the zip entry carries no zlib header.
    if (deflateInit2(z_.get(), SIKISTIRMA, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    if (!arkada) return;
    is_ = std::make_unique<Is>();
    is_->is = std::thread([this, &is = *is_] {
        std::unique_lock kilit(is.kilit);
        for (;;) {
            is.is_var.wait(kilit, [&] { return is.dur || !is.kuyruk.empty(); });
            if (is.dur) return;
            std::string parca = std::move(is.kuyruk.front());
            is.kuyruk.pop_front();
            is.calisiyor = true;
            kilit.unlock();
            std::exception_ptr hata;
            try {
                sikistir(parca, Z_NO_FLUSH);
            } catch (...) {
                hata = std::current_exception();
            }
            parca.clear();
            kilit.lock();
            if (hata && !is.hata) is.hata = hata;
            is.bos.push_back(std::move(parca));
            is.calisiyor = false;
            is.is_bitti.notify_all();
        }
    });
}

Sikistirici::~Sikistirici() {
    if (is_) {
        {
            const std::lock_guard kilit(is_->kilit);
            is_->dur = true;
        }
        is_->is_var.notify_all();
        is_->is.join();
    }
    deflateEnd(z_.get());
}

void Sikistirici::sikistir(const std::string& veri, int kip) {
    crc_ = static_cast<quint32>(crc32_z(crc_, reinterpret_cast<const Bytef*>(veri.data()), veri.size()));
    boyut_ += static_cast<qint64>(veri.size());
    z_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(veri.data()));
    z_->avail_in = static_cast<uInt>(veri.size());
    for (;;) {
        if (cikti_.empty() || dolu_ == CIKTI_PARCASI) {
            cikti_.emplace_back(CIKTI_PARCASI, Qt::Uninitialized);
            dolu_ = 0;
        }
        z_->next_out = reinterpret_cast<Bytef*>(cikti_.back().data() + dolu_);
        z_->avail_out = static_cast<uInt>(CIKTI_PARCASI - dolu_);
        const int durum = deflate(z_.get(), kip);
        dolu_ = CIKTI_PARCASI - static_cast<qsizetype>(z_->avail_out);
        if (durum == Z_STREAM_ERROR) throw std::bad_alloc();
        if (kip == Z_FINISH ? durum == Z_STREAM_END : z_->avail_in == 0 && z_->avail_out > 0) return;
    }
}

void Sikistirici::teslim_et() {
    if (!is_) {
        sikistir(tampon_, Z_NO_FLUSH);
        tampon_.clear();
        return;
    }
    std::unique_lock kilit(is_->kilit);
    is_->is_bitti.wait(kilit, [&] { return is_->kuyruk.size() < EN_COK_BEKLEYEN || is_->hata; });
    if (is_->hata) std::rethrow_exception(is_->hata);
    is_->kuyruk.push_back(std::move(tampon_));
    if (is_->bos.empty()) {
        tampon_ = std::string();
        tampon_.reserve(PARCA + (PARCA >> 2));
    } else {
        tampon_ = std::move(is_->bos.back());
        is_->bos.pop_back();
    }
    kilit.unlock();
    is_->is_var.notify_one();
}

void Sikistirici::bekle() {
    if (!is_) return;
    std::unique_lock kilit(is_->kilit);
    is_->is_bitti.wait(kilit, [&] { return is_->kuyruk.empty() && !is_->calisiyor; });
    if (is_->hata) std::rethrow_exception(is_->hata);
}

Sikistirilmis Sikistirici::ara_sonuc() {
    bekle();
    sikistir(tampon_, Z_SYNC_FLUSH);
    tampon_.clear();
    // The last piece is closed where it ends, so the result shares every piece without a copy;
    // what is added later starts a new one.
    cikti_.back().truncate(dolu_);
    dolu_ = CIKTI_PARCASI;
    return {cikti_, boyut_, crc_};
}

Sikistirilmis Sikistirici::bitir() {
    bekle();
    sikistir(tampon_, Z_FINISH);
    tampon_.clear();
    cikti_.back().truncate(dolu_);
    dolu_ = CIKTI_PARCASI;  // nothing more goes into that piece
    return {std::move(cikti_), boyut_, crc_};
}

}  // namespace zm::xlsx::ic
