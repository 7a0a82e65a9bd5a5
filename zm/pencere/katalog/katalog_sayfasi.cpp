/*
 * Shows the catalogue as a table and passes the user's actions to the owner. yenile turns the
 * records into parallel lists of texts, numbers and colours, one entry per record in catalogue
 * order, so a source index of the model is also a position in `kayitlar()`. Filtering and sorting
 * change only the screen rows; selections and double clicks are translated back with `kaynak`
 * before they are used. The page redraws itself only when yenile is called: after deleting, it
 * merely notifies the owner.
 */
#include "zm/pencere/katalog/katalog_sayfasi.h"

#include "zm/temel/hata.h"
#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zm::pencere {

namespace {

SutunTablosu katalog_sutunlari() {
    SutunTablosu s;
    for (const katalog::Alan& a : katalog::GORUNEN) s.append({a.etiket, !a.metin_mi});
    return s;
}

}  // namespace

KatalogSayfasi::KatalogSayfasi(Sahip& sahip_) : QWidget(nullptr), sahip(sahip_) {
    ust = new QLabel;
    ust->setTextFormat(Qt::RichText);
    suzgec = new QLineEdit;
    suzgec->setPlaceholderText(u"Süz: kod, üretici, sipariş no, tanım, tedarikçi…"_s);
    suzgec->setClearButtonEnabled(true);
    fiyatsiz = new QCheckBox(u"Yalnız fiyatı olmayanlar"_s);
    model = new Tablo(katalog_sutunlari(), this);
    tablo = tablo_gorunumu(model);
    tablo->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* satir = new QHBoxLayout;
    satir->addWidget(suzgec, 1);
    satir->addWidget(fiyatsiz);
    // The buttons appear in the order of these calls. Capturing by reference is enough because the
    // lambda is used only inside the constructor; the handler itself is copied into the
    // connection.
    const auto dugme = [&](const QString& metin, auto isle) {
        auto* d = new QPushButton(metin);
        connect(d, &QPushButton::clicked, this, isle);
        satir->addWidget(d);
    };
    dugme(u"Ekle…"_s, [this] { sahip.kayit_duzenle(std::nullopt); });
    dugme(u"Düzelt…"_s, [this] { _duzelt(); });
    dugme(u"Sil"_s, [this] { _sil(); });
    dugme(u"Tedarikçileri karşılaştır…"_s, [this] { _karsilastir(); });
    dugme(u"Fiyat tablosunu içe al…"_s, [this] { sahip.katalog_ice_al(); });
    dugme(u"Excel'e çıkar…"_s, [this] { sahip.katalog_excel(); });

    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(ust);
    duzen->addLayout(satir);
    duzen->addWidget(tablo, 1);

    connect(suzgec, &QLineEdit::textChanged, this, [this] { _suz(); });
    connect(fiyatsiz, &QCheckBox::toggled, this, [this] { _suz(); });
    // The index belongs to the view, whose rows may be sorted or filtered; a negative source index
    // means there is no record to open.
    connect(tablo, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        const int kaynak = model->kaynak(i.row());
        if (kaynak >= 0) sahip.kayit_duzenle(kaynak);
    });
    _ilk = true;
}

void KatalogSayfasi::yenile() {
    const katalog::Katalog& k = sahip.katalog();
    const qsizetype n = qsizetype(k.kayitlar().size());

    QList<QStringList> metinler;
    QList<Tablo::Sayilar> sayilar;
    QList<std::optional<QColor>> renkler;
    metinler.reserve(n);
    sayilar.reserve(n);
    renkler.reserve(n);
    // Sized before the loop, which writes by index; entry i belongs to record i, like the lists
    // passed to the model.
    _fiyatsizlar.assign(std::size_t(n), false);
    qsizetype fiyatsiz_sayisi = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const katalog::Kayit& r = *k.kayitlar()[std::size_t(i)];
        QStringList metin;
        Tablo::Sayilar sayi;
        metin.reserve(qsizetype(katalog::GORUNEN.size()));
        sayi.reserve(qsizetype(katalog::GORUNEN.size()));
        for (const katalog::Alan& a : katalog::GORUNEN) {
            metin.append(kayit_metni(r, a.ad));
            // `sayi` is a member pointer that is null for fields without a number; those get an
            // empty value, so the list stays aligned with the columns.
            sayi.append(a.sayi ? r.*(a.sayi) : std::nullopt);
        }
        metinler.append(std::move(metin));
        sayilar.append(std::move(sayi));
        // A zero price is a price; a list price alone is not.
        const bool fiyatsiz_mi = !r.birim_fiyat;
        _fiyatsizlar[std::size_t(i)] = fiyatsiz_mi;
        fiyatsiz_sayisi += fiyatsiz_mi;
        renkler.append(fiyatsiz_mi ? std::optional<QColor>(KIRMIZI) : std::nullopt);
    }

    QString ozet = u"<b>"_s + html(k.ad()) + u"</b>"_s + (k.degisti ? u" *"_s : QString()) + u" · "_s +
                   QString::number(n) + u" kayıt"_s;
    if (fiyatsiz_sayisi) ozet += u" · fiyatı olmayan "_s + QString::number(fiyatsiz_sayisi);
    ozet += k.yol && !k.yol->isEmpty() ? u" · "_s + html(*k.yol) : u" · kaydedilmedi"_s;
    ust->setText(ozet);

    // The unpriced flags are already complete here, and the filter is applied again afterwards
    // because it has to judge the new rows.
    model->doldur(std::move(metinler), std::move(sayilar), std::move(renkler));
    _suz();
    // An empty catalogue leaves the flag set, so the widths are fitted on the first refresh that
    // has rows. Later refreshes keep the widths the user chose.
    if (_ilk && n > 0) {
        genislik_ayarla(tablo, model);
        _ilk = false;
    }
}

void KatalogSayfasi::yeni_katalog() { _ilk = true; }

std::vector<qsizetype> KatalogSayfasi::secili() const {
    std::vector<qsizetype> s;
    for (const QModelIndex& i : tablo->selectionModel()->selectedRows()) {
        const int kaynak = model->kaynak(i.row());
        if (kaynak >= 0) s.push_back(kaynak);
    }
    // Sorting comes first because unique removes only neighbouring duplicates: 7, 2, 7 becomes 2,
    // 7, 7 and then 2, 7.
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

void KatalogSayfasi::_suz() {
    // Left empty when the box is not ticked, so that only the text filters. The condition below
    // reads the flags when it is called, not when it is made, and its bounds check rejects an
    // index they do not cover.
    Tablo::Kosul kosul;
    if (fiyatsiz->isChecked())
        kosul = [this](int i) { return std::size_t(i) < _fiyatsizlar.size() && _fiyatsizlar[std::size_t(i)]; };
    model->suz(suzgec->text(), std::move(kosul));
}

void KatalogSayfasi::_duzelt() {
    const auto s = secili();
    // With several rows selected, the one that comes first in the catalogue is opened, whichever
    // stands first on screen.
    if (!s.empty()) sahip.kayit_duzenle(s.front());
}

void KatalogSayfasi::_sil() {
    const auto s = secili();
    if (s.empty()) return;
    if (!sahip.soru(u"Kayıtları sil"_s,
                    QString::number(s.size()) + u" kayıt katalogdan silinsin mi? (Kaydedince kalıcı olur.)"_s))
        return;
    // All positions go in one call, since deleting one by one would shift the later ones. The
    // owner is told afterwards, because until the refresh the table still shows the deleted rows.
    sahip.katalog().sil(s);
    sahip.katalog_degisti();
}

void KatalogSayfasi::_karsilastir() {
    const auto s = secili();
    if (s.empty()) return;
    // The identity is kept as a string of its own, so the comparison does not depend on the
    // record, which may be replaced while the comparison changes the catalogue.
    QString kimlik;
    try {
        kimlik = sahip.katalog().kayitlar().at(std::size_t(s.front()))->kimlik();
    } catch (const Hata& e) {
        // Without a code the identity needs the ezl-1 validator; a validator that cannot load is shown.
        sahip.uyari(u"Katalog"_s, e.mesaj());
        return;
    }
    sahip.tedarikci_karsilastir(kimlik);
}

}  // namespace zm::pencere
