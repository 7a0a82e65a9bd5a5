#pragma once
// What every sibling module loaded as a plug-in shares: the path it was loaded from.

#include <QString>

namespace zm {

namespace kardes {
class Yukleyici;
}

class KardesModulu {
public:
    virtual ~KardesModulu() = default;
    // The path the module was loaded from, as the link module's yol() gave it.
    const QString& ZEMBRA_YOLU() const noexcept { return yol_; }

private:
    friend class kardes::Yukleyici;
    QString yol_;
};

}  // namespace zm
