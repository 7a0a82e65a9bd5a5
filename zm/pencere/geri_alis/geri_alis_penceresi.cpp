/*
 * Turns a read-back result into one table of findings and lets the user accept or reject it.
 * `satirlar` merges the four kinds of finding into sheet-row order, and the constructor colours
 * and shows them under the summary. Nothing is applied here: the dialog ends with accept or
 * reject, and `on` and the `katalog` box stay readable for the opener.
 */
#include "zm/pencere/geri_alis/geri_alis_penceresi.h"

#include "zm/pencere/cerceve/gorunum.h"
#include "zm/dosya/dosya.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {

// These texts are shown in the status column and also compared in the constructor to pick the row
// colour.
const QString DEGISECEK = u"değişecek"_s;
const QString HATALI = u"hatalı"_s;
const QString BULUNAMADI = u"bulunamadı"_s;
const QString ALINMAZ = u"alınmaz"_s;

const QString ACIKLAMA =
    u". Alınan: Birim fiyat, Para, Tür, Not → bu projeye özel ayar. Miktar, kod, tanım gibi "
    u"alanlar parça listesinindir; kaynağında (LUMIKAR / DARVENTO / PALMIRON) değiştirilir."_s;

QString ya_da_cizgi(const QString& deger) { return deger.isEmpty() ? u"—"_s : deger; }

}  // namespace

QString GeriAlisPenceresi::degisiklik_metni(const geri_alis::Degisiklik& d) {
    QStringList parcalar;
    for (const fark::AlanFarki& f : d.farklar) parcalar << f.etiket + u": "_s + f.eski + u" → "_s + f.yeni;
    return parcalar.join(u"; "_s);
}

std::vector<GeriAlisPenceresi::Satir> GeriAlisPenceresi::satirlar(const geri_alis::GeriOnizleme& on) {
    std::vector<Satir> s;
    s.reserve(on.degisecek.size() + on.hatali.size() + on.bulunamayan.size() + on.salt.size());
    for (const geri_alis::Degisiklik& d : on.degisecek)
        s.push_back({d.satir, DEGISECEK, d.anahtar, degisiklik_metni(d)});
    // A faulty row carries only its message, so its item cell stays empty.
    for (const auto& [satir, mesaj] : on.hatali) s.push_back({satir, HATALI, {}, mesaj});
    for (const auto& [satir, ad] : on.bulunamayan) s.push_back({satir, BULUNAMADI, ad, u"listede bu kalem yok"_s});
    for (const geri_alis::SaltDegisiklik& d : on.salt)
        s.push_back(
            {d.satir, ALINMAZ, d.anahtar,
             d.baslik + u": "_s + ya_da_cizgi(d.eski) + u" → "_s + ya_da_cizgi(d.yeni) + u" (kaynağında değiştirin)"_s});
    // The stable sort keeps the order of the loops above within one sheet row: if row 7 has both
    // an applicable and a read-only change, "değişecek" stays before "alınmaz".
    std::stable_sort(s.begin(), s.end(), [](const Satir& a, const Satir& b) { return a.satir < b.satir; });
    return s;
}

GeriAlisPenceresi::GeriAlisPenceresi(QWidget* ust, geri_alis::GeriOnizleme on_, const QString& yol)
    : QDialog(ust), on(std::move(on_)) {
    setWindowTitle(u"Excel'den geri al — "_s + dosya::dosya_adi(yol));
    resize(1100, 640);

    // `on_` has been moved from by now, so the body must read the member `on`. The summary is
    // escaped, while `ACIKLAMA` is fixed text and goes in as it is.
    QString metin = u"<b>Önizleme:</b> "_s + html(on.ozet()) + ACIKLAMA;
    if (!on.notlar.isEmpty()) {
        // The notes come from the workbook: escaped before they enter the rich text.
        QStringList notlar;
        for (const QString& n : on.notlar) notlar << html(n);
        metin += UYARI_BASI + notlar.join(u"<br>"_s) + UYARI_SONU;
    }
    auto* ozet = new QLabel(metin);
    ozet->setTextFormat(Qt::RichText);
    ozet->setWordWrap(true);

    katalog = new QCheckBox(u"Değişen fiyatları fiyat kataloğuna da yaz"_s);
    // Writing to the catalogue has to be chosen on purpose, as it reaches beyond the settings of
    // this project.
    katalog->setChecked(false);

    tablo = new QTableWidget(0, 4);
    tablo->setHorizontalHeaderLabels({u"Satır"_s, u"Durum"_s, u"Kalem"_s, u"Açıklama"_s});
    tablo->verticalHeader()->hide();
    tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo->horizontalHeader()->setStretchLastSection(true);
    const std::vector<Satir> hepsi = satirlar(on);
    // The cut comes after sorting, so with 2500 findings the 1000 with the lowest sheet rows are
    // shown.
    const int n = static_cast<int>(std::min<size_t>(hepsi.size(), GOSTERILEN));
    tablo->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const Satir& s = hepsi[size_t(r)];
        // Rows to be changed get an invalid `QColor`, which leaves their background untouched
        // below.
        const QColor zemin = s.durum == ALINMAZ ? GRI : s.durum == HATALI || s.durum == BULUNAMADI ? KIRMIZI : QColor();
        const QString hucreler[] = {QString::number(s.satir), s.durum, s.kalem, s.aciklama};
        for (int c = 0; c < 4; ++c) {
            auto* oge = new QTableWidgetItem(hucreler[c]);
            if (zemin.isValid()) oge->setBackground(zemin);
            // The table takes ownership of the item; the row count had to be set first, because an
            // item outside the table's rows is not taken.
            tablo->setItem(r, c, oge);
        }
    }
    genislik_ayarla(tablo);

    auto* dugmeler = new QDialogButtonBox();
    QPushButton* uygula = dugmeler->addButton(u"Uygula"_s, QDialogButtonBox::AcceptRole);
    // Decided by the applicable changes alone: a workbook with only faulty, missing or read-only
    // findings can be viewed but not accepted.
    uygula->setEnabled(!on.degisecek.empty());
    dugmeler->addButton(u"Vazgeç"_s, QDialogButtonBox::RejectRole);
    connect(dugmeler, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(dugmeler, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The widgets above were made without a parent; adding them to this layout makes them children
    // of the dialog, which then deletes them.
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(ozet);
    duzen->addWidget(katalog);
    duzen->addWidget(tablo, 1);
    duzen->addWidget(dugmeler);
}

}  // namespace zm::pencere
