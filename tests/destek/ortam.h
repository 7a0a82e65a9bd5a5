#pragma once
// An environment variable set (or removed) for the lifetime of a test object, then restored.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zm::test {

class OrtamDegiskeni {
public:
    // `deger` (UTF-8) none removes the variable. Text goes in and out the wide way on Windows, as
    // the program reads it; there an empty value removes the variable too.
    OrtamDegiskeni(const char* ad, std::optional<QByteArray> deger);
    ~OrtamDegiskeni();
    OrtamDegiskeni(const OrtamDegiskeni&) = delete;
    OrtamDegiskeni& operator=(const OrtamDegiskeni&) = delete;

    void ata(std::optional<QByteArray> deger);

private:
    const char* ad_;
    std::optional<QString> onceki_;
};

}  // namespace zm::test
