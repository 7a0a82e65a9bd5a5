/*
 * Runs a callable on a worker thread, parking its exception in a pointer that is read after wait()
 * returns.
 */
#include "destek/yigin.h"

#include <QThread>
#include <exception>
#include <memory>

namespace zm::test {

void kucuk_yiginda(const std::function<void()>& is) {
    std::exception_ptr hata;
    std::unique_ptr<QThread> t(QThread::create([&] {
        try {
            is();
        } catch (...) {
            hata = std::current_exception();
        }
    }));
    // The size applies only when set before start().
    t->setStackSize(1u << 20);
    t->start();
    t->wait();
    if (hata) std::rethrow_exception(hata);
}

}  // namespace zm::test
