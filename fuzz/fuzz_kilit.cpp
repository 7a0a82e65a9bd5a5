// A lock file beside a document: read, judged and shown as the program does on every check.

#include "fuzz/destek.h"
#include "zm/dosya/kilit.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boy) {
    const QString belge = zm::fuzz::gecici_yol(u"belge.json"_s);
    zm::fuzz::dosyaya_yaz(veri, boy, u"~$belge.json.kilit"_s);
    zm::fuzz::oku([&] {
        zm::dosya::Kilit kilit(belge, [] { return 0.0; });
        if (const auto sahip = kilit.oku()) {
            kilit.bayat_mi(*sahip, 0.0);
            sahip->metin();
        }
    });
    return 0;
}
