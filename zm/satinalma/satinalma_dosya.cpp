// The purchase-list document and its file: references to the project files, never their items.

#include "zm/dosya/maliyet_json.h"
#include "zm/dosya/sistem.h"
#include "zm/satinalma/satinalma.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace zm::satinalma {

namespace {

const QString ADET_SIFIR = u"Adet sıfırdan büyük olmalı."_s;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Treats a null member like a missing one. The pointer leads into `nesne` and is valid only while
// that lives unchanged.
const Json* uye(const Json& nesne, const char* ad) {
    const auto i = nesne.find(ad);
    return i == nesne.end() || i->is_null() ? nullptr : &*i;
}

// A text member, empty when it is missing or null; DegerHatasi for any other kind of value.
QString metin_uyesi(const Json& nesne, const char* ad, const QString& yer) {
    const Json* v = uye(nesne, ad);
    if (!v) return {};
    if (!v->is_string()) throw DegerHatasi(yer + u": \""_s + QString::fromLatin1(ad) + u"\" metin değil"_s);
    return qs(v->get<std::string>());
}

// "/" and "\" as the platform's separator, "." and ".." steps resolved.
QString normal_yol(const QString& yol) {
    QString p = yol;
    // Replaced before cleanPath, which outside Windows takes a backslash for an ordinary character
    // and would leave "a\..\b" unresolved.
    p.replace(u'\\', u'/');
    return p.isEmpty() ? p : QDir::toNativeSeparators(QDir::cleanPath(p));
}

// `sira` counts from 0, the messages from 1: the entry at position 1 is reported as "proje 2".
Proje proje_oku(const Json& e, const QDir& klasor, qsizetype sira) {
    const QString yer = u"proje "_s + QString::number(sira + 1);
    if (!e.is_object()) throw DegerHatasi(yer + u" bir nesne değil"_s);
    Proje p{metin_uyesi(e, "dosya", yer)};
    const QString goreli = metin_uyesi(e, "goreli", yer);
    if (!goreli.isEmpty()) {
        const QString aday = dosya::goreliden(klasor, goreli);
        // The relative path wins when a file stands there, so a list that was copied together with
        // its projects finds the copies beside it. Otherwise the path under "dosya" is kept, even
        // if no file exists there, and the failure shows up when the project is loaded.
        if (QFileInfo(aday).isFile()) p.yol = aday;
    }
    p.yol = normal_yol(p.yol);
    // A missing or null count leaves the default of 1. Text and JSON numbers are both accepted.
    // Zero or less passes here, unlike in adet_yaz and ekle; hesapla then leaves the project out
    // with a warning.
    if (const Json* adet = uye(e, "adet")) {
        const std::optional<std::string> m =
            adet->is_string() ? std::optional(adet->get<std::string>()) : maliyet::sayi_metni(*adet);
        const std::optional<Ondalik> d = m ? sayi::disaridan_oku(*m) : std::nullopt;
        if (!d) throw DegerHatasi(yer + u": adet okunamadı"_s);
        p.adet = *d;
    }
    p.sha = metin_uyesi(e, "sha256", yer);
    return p;
}

// No value and an empty set mean different things to the constructor: without "suzgec" or "turler"
// every type is taken, while an empty "turler" array takes none. Entries that are not in
// KALEM_TURLERI are dropped silently, so an array holding only such entries also ends as the empty
// set.
std::optional<QSet<QString>> turler_oku(const Json& v) {
    const Json* suzgec = uye(v, "suzgec");
    if (!suzgec) return std::nullopt;
    if (!suzgec->is_object()) throw DegerHatasi(u"\"suzgec\" bir nesne değil"_s);
    const Json* turler = uye(*suzgec, "turler");
    if (!turler) return std::nullopt;
    if (!turler->is_array()) throw DegerHatasi(u"\"turler\" bir liste değil"_s);
    QSet<QString> t;
    for (const Json& e : *turler)
        if (e.is_string() && std::ranges::find(KALEM_TURLERI, qs(e.get<std::string>())) != KALEM_TURLERI.end())
            t.insert(qs(e.get<std::string>()));
    return t;
}

}  // namespace

SatinAlmaDosyasi::SatinAlmaDosyasi(std::vector<Proje> projeler_, std::optional<QSet<QString>> turler_,
                                   std::optional<QString> yol_, std::optional<dosya::Iz> iz_)
    : projeler(std::move(projeler_)),
      turler(turler_ ? std::move(*turler_) : QSet<QString>(KALEM_TURLERI.begin(), KALEM_TURLERI.end())),
      yol(std::move(yol_)),
      iz(std::move(iz_)) {}

QString SatinAlmaDosyasi::ad() const {
    return yol && !yol->isEmpty() ? dosya::dosya_adi(*yol) : u"Yeni satın alma listesi"_s;
}

void SatinAlmaDosyasi::adet_yaz(qsizetype i, const Ondalik& adet) {
    // Both checks come before the assignment, so a refused call leaves the count and the unsaved
    // mark as they were.
    if (adet <= Ondalik()) throw DegerHatasi(ADET_SIFIR);
    if (i < 0 || i >= static_cast<qsizetype>(projeler.size()))
        throw DegerHatasi(u"Listede "_s + QString::number(i + 1) + u". proje yok."_s);
    projeler[static_cast<size_t>(i)].adet = adet;
    degisti = true;
}

void SatinAlmaDosyasi::sil(const std::vector<qsizetype>& sira) {
    std::vector<qsizetype> s = sira;
    // Descending order lets each erase leave the positions still to come unshifted: {1, 3, 1}
    // becomes 3, 1. Sorting also brings equal positions together, which std::unique needs.
    std::ranges::sort(s, std::greater<>());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    // Checked in a pass of its own, because a bad position found while erasing would leave the
    // list half changed.
    for (const qsizetype i : s)
        if (i < 0 || i >= static_cast<qsizetype>(projeler.size()))
            throw DegerHatasi(u"Listede "_s + QString::number(i + 1) + u". proje yok."_s);
    for (const qsizetype i : s) projeler.erase(projeler.begin() + i);
    degisti = true;
}

void SatinAlmaDosyasi::ekle(const QString& yol_, const Ondalik& adet) {
    const QString yeni = dosya::mutlak_yol(yol_);
    const QString bicim = sistem::yol_bicimi(yeni);
    // Duplicates are refused only here; a list read by ac may name one file twice. Both sides go
    // through yol_bicimi for the comparison, while the entry keeps the absolute path itself.
    if (std::ranges::any_of(projeler, [&](const Proje& p) { return sistem::yol_bicimi(p.yol) == bicim; }))
        throw DegerHatasi(dosya::dosya_adi(yeni) + u" listede zaten var."_s);
    if (adet <= Ondalik()) throw DegerHatasi(ADET_SIFIR);
    projeler.push_back(Proje{yeni, adet});
    degisti = true;
}

SatinAlmaDosyasi SatinAlmaDosyasi::ac(const QString& yol_) {
    auto [v, iz_] = maliyet::kesin_oku(yol_);
    const QString ad_ = dosya::dosya_adi(yol_);
    const Json* bicim = v.is_object() ? uye(v, "bicim") : nullptr;
    // Stands outside the try block below because this message already begins with the file name;
    // the handler there would add it a second time.
    if (!bicim || !bicim->is_string() || qs(bicim->get<std::string>()) != BICIM)
        throw DegerHatasi(ad_ + u": ZEMBRA satın alma listesi değil (biçim "_s + BICIM + u" bekleniyor)."_s);
    try {
        // Relative project paths are resolved against the folder of the list, not the working
        // directory.
        const QDir klasor = QFileInfo(dosya::mutlak_yol(yol_)).absoluteDir();
        std::vector<Proje> projeler_;
        if (const Json* p = uye(v, "projeler")) {
            if (!p->is_array()) throw DegerHatasi(u"\"projeler\" bir liste değil"_s);
            for (const Json& e : *p)
                projeler_.push_back(proje_oku(e, klasor, static_cast<qsizetype>(projeler_.size())));
        }
        return SatinAlmaDosyasi(std::move(projeler_), turler_oku(v), yol_, std::move(iz_));
    } catch (const DegerHatasi& h) {
        throw DegerHatasi(ad_ + u": "_s + h.mesaj());
    }
}

Json SatinAlmaDosyasi::sozluk(const std::optional<QString>& hedef_) const {
    const std::optional<QString> hedef = hedef_ && !hedef_->isEmpty() ? hedef_ : yol;
    // Relative paths only where the list's own path names a folder.
    std::optional<QDir> klasor;
    // A bare file name equals its own dosya_adi, so no folder is set and no "goreli" member is
    // written.
    if (hedef && dosya::dosya_adi(*hedef) != *hedef) klasor = QFileInfo(dosya::mutlak_yol(*hedef)).absoluteDir();

    Json projeler_ = Json::array();
    for (const Proje& p : projeler) {
        QString sha;
        if (!p.yol.isEmpty() && QFileInfo(p.yol).isFile()) {
            try {
                sha = dosya::sha256(p.yol);
            } catch (const DosyaHatasi&) {
                // Unreadable now: recorded as missing, and so never reported as changed.
            }
        }
        // The count is written as text rather than as a JSON number, which keeps a decimal out of
        // binary floating point.
        Json e{
            {"dosya", p.yol.toStdString()}, {"adet", sayi::metin(p.adet).toStdString()}, {"sha256", sha.toStdString()}};
        if (klasor && !p.yol.isEmpty())
            if (const auto goreli = dosya::goreli_yol(*klasor, p.yol)) e["goreli"] = goreli->toStdString();
        projeler_.push_back(std::move(e));
    }
    Json turler_ = Json::array();
    // Walks KALEM_TURLERI instead of the set, whose iteration order is unspecified, so the same
    // filter is written in the same order each time.
    for (const QString& t : KALEM_TURLERI)
        if (turler.contains(t)) turler_.push_back(t.toStdString());
    return Json{{"bicim", BICIM.toStdString()},
                {"guncellendi", dosya::kayit_zamani().toStdString()},
                {"projeler", std::move(projeler_)},
                {"suzgec", Json{{"turler", std::move(turler_)}}}};
}

QString SatinAlmaDosyasi::kaydet(const std::optional<QString>& hedef_, bool zorla) {
    const QString hedef = hedef_ && !hedef_->isEmpty() ? *hedef_ : yol.value_or(QString());
    if (hedef.isEmpty()) throw DegerHatasi(u"Satın alma listesinin kaydedileceği yer verilmedi."_s);
    // The stored fingerprint describes the list's own file, so it is handed on only when the
    // target is that file; for another target none is passed.
    const bool ayni = yol && !yol->isEmpty() && dosya::ayni_dosya(hedef, *yol);
    // The content is built for `hedef`, not for the old path, so that relative paths fit the new
    // folder. The new fingerprint goes into a local first: if hashing or writing throws, no member
    // has been touched yet.
    dosya::Iz yeni = dosya::json_yaz(hedef, sozluk(hedef), ayni ? iz : std::nullopt, zorla);
    iz = std::move(yeni);
    yol = hedef;
    degisti = false;
    return hedef;
}

}  // namespace zm::satinalma
