#pragma once
// An environment variable set (or removed) for the lifetime of a test object, then restored.

#include <QByteArray>
#include <optional>

namespace zm::test {

class OrtamDegiskeni {
public:
    // `deger` none removes the variable.
    OrtamDegiskeni(const char* ad, std::optional<QByteArray> deger);
    ~OrtamDegiskeni();
    OrtamDegiskeni(const OrtamDegiskeni&) = delete;
    OrtamDegiskeni& operator=(const OrtamDegiskeni&) = delete;

    void ata(std::optional<QByteArray> deger);

private:
    const char* ad_;
    std::optional<QByteArray> onceki_;
};

}  // namespace zm::test
