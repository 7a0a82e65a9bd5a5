/*
 * Shows a price transfer held in `on` and lets two check boxes reshape it before approval. The
 * constructor builds the widgets and fills them once. After that each choice changes `on` first,
 * one by asking the callback for a new preview and the other by turning a flag, and then has
 * `doldur` redraw from it. `on` is the only state that counts; the widgets just mirror it, so code
 * that changes it must call `doldur` afterwards.
 */
#include "zm/pencere/aktarim/aktarim_penceresi.h"

#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/onay_kutusu.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/temel/sayi.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <vector>

namespace zm::pencere {

// The order is that of the cells in a Satir, which are matched to the columns by position alone.
const QStringList AktarimPenceresi::SUTUNLAR{u"Durum"_s, u"Kalem"_s, u"Şimdiki fiyat"_s, u"Yeni fiyat"_s, u"Açıklama"_s};

namespace {

// Both the text shown and the mark by which `doldur` finds the rows to grey, so every such row
// must use this constant.
const QString AKTARILMAZ = u"aktarılmaz"_s;

using Satir = std::array<QString, 5>;

QString fiyat_para(const Ondalik& fiyat, const QString& para) { return sayi::fiyat_yaz(fiyat) + u' ' + para; }

}  // namespace

// The parameters end in an underscore so that `on` and `yeniden` in the body mean the members, not
// the arguments already moved from.
AktarimPenceresi::AktarimPenceresi(QWidget* ust, aktarim::Onizleme on_, const QString& aciklama_metni, Yeniden yeniden_)
    : QDialog(ust), on(std::move(on_)), yeniden(std::move(yeniden_)) {
    setWindowTitle(on.hedef + u"'e fiyat aktarımı — önizleme"_s);
    resize(1000, 620);

    aciklama = new QLabel(aciklama_metni);
    aciklama->setTextFormat(Qt::RichText);
    aciklama->setWordWrap(true);
    ozet = new QLabel;
    ozet->setTextFormat(Qt::RichText);
    ozet->setWordWrap(true);

    yeniler = new QCheckBox(
        u"Hedef katalogda olmayan kalemleri de yeni kayıt olarak ekle (eski DARVENTO "
        u"sürümlerinde üretici verisi kaydını, ör. ACME Rulman, boş bir kayıtla örtebilir)"_s);
    yeniler->setToolTip(
        u"DARVENTO 19.11.2026 düzeltmesinden (tür koruma) sonraki sürümlerde güvenlidir; "
        u"işaretsizken yalnız DARVENTO kataloğunuzda var olan kayıtların fiyatı yazılır."_s);
    yeniler->setVisible(bool(yeniden));
    connect(yeniler, &QCheckBox::toggled, this, &AktarimPenceresi::_yeniden);

    farkli = new QCheckBox(
        u"Ölçüleri farklı fiyatlı malzemeleri de aktar (LUMIKAR malzeme başına tek fiyat "
        u"tutar: en yüksek yazılır)"_s);
    // Set before the connection: building the dialog fills it once, at the end.
    farkli->setChecked(!on.farkli_disari);
    farkli->setVisible(!on.malzeme_farkli.isEmpty());
    connect(farkli, &QCheckBox::toggled, this, &AktarimPenceresi::_farkli);

    tablo = new QTableWidget(0, int(SUTUNLAR.size()));
    tablo->setHorizontalHeaderLabels(SUTUNLAR);
    tablo->verticalHeader()->setVisible(false);
    // Cells are not read back into `on`, so an edit would show a price that is not the one
    // transferred.
    tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo->horizontalHeader()->setStretchLastSection(true);

    const OnayKutusu kutu = onay_kutusu(this, u"Aktar"_s);
    dugmeler = kutu.kutu;
    uygula = kutu.onay;

    // Installed on the dialog, the layout makes it the parent of the widgets added below, which
    // were created without one.
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(aciklama);
    duzen->addWidget(ozet);
    duzen->addWidget(yeniler);
    duzen->addWidget(farkli);
    duzen->addWidget(tablo, 1);
    duzen->addWidget(dugmeler);

    doldur();
}

void AktarimPenceresi::_yeniden(bool evet) {
    if (!yeniden) return;
    std::optional<aktarim::Onizleme> yeni = yeniden(evet);
    if (!yeni) {
        // The preview shown was kept: the box goes back to the choice it was built with.
        const QSignalBlocker sus(yeniler);
        // `evet` is the new state, so its opposite is the former one. With signals on, this call
        // would run the slot again and ask the callback for another preview.
        yeniler->setChecked(!evet);
        return;
    }
    on = std::move(*yeni);
    doldur();
}

void AktarimPenceresi::_farkli(bool evet) {
    // The box says "include" and the flag says "leave out", hence the negation. The callback is
    // not needed, as the lists in `on` stay the same.
    on.farkli_disari = !evet;
    doldur();
}

// Rows are taken in a fixed order, changed, added, left out, until the limit. With 990 changed and
// 30 added, the table shows the 990, the first 10 added and none left out; summary and button
// still speak for the whole preview.
void AktarimPenceresi::doldur() {
    const QString para_eki = on.para.isEmpty() ? QString() : u' ' + on.para;
    const QSet<QString> disarida = on.farkli_disari ? on.malzeme_farkli : QSet<QString>();
    // A material held out by the flag stays in its list and only its status is replaced, so
    // turning the flag back restores the row.
    const auto durum = [&disarida](const QString& ad, const QString& d) {
        return disarida.contains(ad) ? AKTARILMAZ : d;
    };

    std::vector<Satir> satirlar;
    satirlar.reserve(size_t(EN_COK_SATIR));
    const auto dolu = [&satirlar] { return satirlar.size() >= size_t(EN_COK_SATIR); };
    for (const aktarim::Degisecek& d : on.degisecek) {
        if (dolu()) break;
        const auto aciklama_ = on.malzeme_aciklama.find(d.ad);
        satirlar.push_back({durum(d.ad, u"değişecek"_s), d.ad, d.eski ? sayi::fiyat_yaz(d.eski) : u"—"_s,
                            fiyat_para(d.yeni, d.para),
                            aciklama_ == on.malzeme_aciklama.end() ? QString() : aciklama_->second});
    }
    for (const aktarim::Eklenecek& e : on.eklenecek) {
        if (dolu()) break;
        satirlar.push_back({durum(e.ad, u"eklenecek"_s), e.ad, QString(), fiyat_para(e.fiyat, e.para), e.aciklama});
    }
    for (const aktarim::Aktarilmayan& a : on.aktarilmayan) {
        if (dolu()) break;
        satirlar.push_back({AKTARILMAZ, a.ad, QString(), QString(), a.neden});
    }

    ozet->setText(u"<b>Önizleme:</b> "_s + html(on.ozet()) +
                  (para_eki.isEmpty() ? QString() : u" · hedef para"_s + html(para_eki)) +
                  u". Aktar'a basmadan hiçbir dosya değişmez."_s);

    // Safe to repeat: a smaller count deletes the surplus items, and `setItem` takes ownership of
    // the new item and deletes the one it replaces.
    tablo->setRowCount(int(satirlar.size()));
    for (int r = 0; r < int(satirlar.size()); ++r) {
        const Satir& s = satirlar[size_t(r)];
        const bool gri = s[0] == AKTARILMAZ;
        for (int c = 0; c < int(s.size()); ++c) {
            auto* h = new QTableWidgetItem(s[size_t(c)]);
            if (gri) h->setBackground(GRI);
            tablo->setItem(r, c, h);
        }
    }
    genislik_ayarla(tablo);
    // Asks the preview, not the table, since rows may be cut off at the limit or be there only to
    // say what stays out.
    uygula->setEnabled(on.yazilacak_var());
}

}  // namespace zm::pencere
