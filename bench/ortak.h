#pragma once
// What several benchmark programs share: the process's memory figures (Linux /proc) and the main
// of a program that drives windows.

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>

namespace zm::olcum {

// A figure of /proc/self/status ("VmRSS:", "VmHWM:") in bytes; 0 where there is none.
inline qint64 durum_degeri(const char* ad) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith(ad)) return satir.mid(qstrlen(ad)).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Starts a new high-water mark of the resident set.
inline void tepeyi_sifirla() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The main of a benchmark program with windows: offscreen, without a firm profile. `kapanis` lets
// go what the benchmarks kept while the application still exists.
inline int pencereli_main(int argc, char** argv, const std::function<void()>& kapanis = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VL_ZEMBRA_PROFIL", "yok");
    QApplication uygulama(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (kapanis) kapanis();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zm::olcum
