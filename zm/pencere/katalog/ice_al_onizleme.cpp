// The import dialog's preview: rebuilt in full on every change of a choice.

#include "zm/pencere/cerceve/gorunum.h"
#include "zm/temel/hata.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/pencere/katalog/ice_al_penceresi.h"
#include "zm/temel/sayi.h"

#include <algorithm>

namespace zm::pencere {

namespace {

enum class Tur { hatali, eklenecek, guncellenecek };

// Refers to an entry by kind and position instead of copying it, so it stays valid only while `on`
// is not reassigned.
struct Satir {
    int no;
    Tur tur;
    std::size_t sira;  // position in the preview's list of that kind
};

QString fiyat_metni(const katalog::Kayit& k) { return sayi::fiyat_yaz(k.birim_fiyat) + u' ' + k.para; }

// The cells come in the order of ONIZLEME_SUTUNLARI, because yenile uses the position in this list
// as the column number. Fields a kind does not have are empty strings that hold the place of their
// column.
QStringList satir_metinleri(const katalog::Onizleme& on, const Satir& s) {
    const QString no = QString::number(s.no);
    switch (s.tur) {
    case Tur::hatali: return {no, u"hatalı"_s, {}, {}, {}, on.hatali[s.sira].second};
    case Tur::eklenecek: {
        const katalog::Kayit& k = on.eklenecek[s.sira].second;
        return {no, u"eklenecek"_s, k.kimlik().mid(2), k.tanim, fiyat_metni(k), {}};
    }
    case Tur::guncellenecek: {
        const katalog::Guncelleme& g = on.guncellenecek[s.sira];
        return {no,           u"güncellenecek"_s,  g.yeni.kimlik().mid(2),
                g.yeni.tanim, fiyat_metni(g.yeni), farklar(g.eski, g.yeni)};
    }
    }
    return {};
}

}  // namespace

void IceAlPenceresi::yenile() {
    try {
        // The spin box counts rows from 1, the index passed here from 0: header row 3 goes in as
        // 2. When this throws, `on` is not assigned and would still hold the preview of the
        // earlier choice, so the handler has to reset it.
        on = katalog::onizle(katalog, satirlar, baslik->value() - 1, secilen_eslesme(), para->currentText());
    } catch (const Hata& e) {
        // Besides the two mapping refusals, an ezl-1 validator that cannot load lands here too.
        on.reset();
        ozet->setText(HATA_BASI + html(e.mesaj()) + HATA_SONU);
        onizleme->setRowCount(0);
        uygula->setEnabled(false);
        return;
    }
    ozet->setText(u"<b>Önizleme:</b> "_s + html(on->ozet()) + u". Katalog, Uygula'ya basmadan değişmez."_s);

    std::vector<Satir> satirlar_;
    satirlar_.reserve(on->hatali.size() + on->eklenecek.size() + on->guncellenecek.size());
    for (std::size_t i = 0; i < on->hatali.size(); ++i) satirlar_.push_back({on->hatali[i].first, Tur::hatali, i});
    for (std::size_t i = 0; i < on->eklenecek.size(); ++i)
        satirlar_.push_back({on->eklenecek[i].first, Tur::eklenecek, i});
    for (std::size_t i = 0; i < on->guncellenecek.size(); ++i)
        satirlar_.push_back({on->guncellenecek[i].satir, Tur::guncellenecek, i});
    // Merges the three lists into the order of the source rows. Entries with the same number keep
    // the order they were added in: error, addition, update.
    std::stable_sort(satirlar_.begin(), satirlar_.end(), [](const Satir& a, const Satir& b) { return a.no < b.no; });
    // Cut only after sorting, so the lowest row numbers survive: of 620 entries the first 500
    // stay, whatever their kind.
    if (satirlar_.size() > std::size_t(EN_COK_SATIR)) satirlar_.resize(EN_COK_SATIR);

    onizleme->setRowCount(int(satirlar_.size()));
    for (int r = 0; r < int(satirlar_.size()); ++r) {
        const Satir& s = satirlar_[std::size_t(r)];
        const QStringList metinler = satir_metinleri(*on, s);
        for (int c = 0; c < metinler.size(); ++c) {
            auto* h = new QTableWidgetItem(metinler.at(c));
            if (s.tur == Tur::hatali) h->setBackground(KIRMIZI);
            // The table takes ownership of the item and deletes the one it replaces.
            onizleme->setItem(r, c, h);
        }
    }
    genislik_ayarla(onizleme);
    // Judged by the whole preview and not by the listed rows: 500 errors on screen and one
    // addition below the cut still enable the button.
    uygula->setEnabled(!on->eklenecek.empty() || !on->guncellenecek.empty());
}

}  // namespace zm::pencere
