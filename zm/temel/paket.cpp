#include "zm/temel/paket.h"

#include <QDir>

#define BOOST_DLL_USE_STD_FS
#include <boost/dll/runtime_symbol_info.hpp>

namespace zm {

namespace {

// The folder that holds the package's own files: the source tree's zm/ in a development build,
// the folder zm beside the executable in an installed one.
QString paket_klasoru() {
    if (DERLENMIS) {
        std::error_code hata;
        const auto program = boost::dll::program_location(hata);
        const QString klasor = QString::fromStdWString(program.parent_path().wstring());
        return QDir(klasor).absoluteFilePath(QStringLiteral("zm"));
    } else {
        return QDir(QStringLiteral(ZM_KAYNAK_KOK)).absoluteFilePath(QStringLiteral("zm"));
    }
}

}  // namespace

const QString SIMGE = QDir::cleanPath(paket_klasoru() + QStringLiteral("/simge/zembra.ico"));

}  // namespace zm
