/*
 * Builds the purchase page and keeps its widgets in step with `dosya`, the edited document, and
 * `sonuc`, the lines calculated from it. An edit of a count, a cost type or the project list is
 * written to `dosya` first; `_yeniden_birlestir` then replaces or drops `sonuc`, and `goster`
 * redraws from both. The raw-material box and the text filter change only what is displayed, so
 * they skip the calculation. `yukle` only sets the boxes and draws nothing, so a `hesapla` or
 * `goster` has to follow it.
 */
#include "zm/pencere/satinalma/satinalma_sayfasi.h"

#include "zm/maliyet/maliyet.h"
#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/tablo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

using namespace Qt::StringLiterals;

namespace zm::pencere {

using satinalma::AlimSatiri;

namespace {

// Picks one text by precedence: an error hides the notes, and notes hide the plain "açıldı"
// message. Two notes "a" and "b" give "a; b".
QString proje_durumu(const satinalma::ProjeDurumu& d) {
    if (!d.hata.isEmpty()) return d.hata;
    const QString notlar = d.notlar.join(u"; "_s);
    return notlar.isEmpty() ? u"açıldı ("_s + d.ad + u')' : notlar;
}

}  // namespace

SatinAlmaSayfasi::SatinAlmaSayfasi(Sahip& sahip_) : QWidget(nullptr), sahip(sahip_) {
    setObjectName(u"satinalma_sayfasi"_s);
    ust = new QLabel;
    ust->setObjectName(u"ust"_s);
    ust->setWordWrap(true);
    ust->setTextFormat(Qt::RichText);

    projeler = new QTableWidget(0, 4);
    projeler->setObjectName(u"projeler"_s);
    projeler->setHorizontalHeaderLabels({u"Proje dosyası"_s, u"Adet"_s, u"Kalem"_s, u"Durum"_s});
    projeler->verticalHeader()->hide();
    projeler->setSelectionBehavior(QAbstractItemView::SelectRows);
    projeler->horizontalHeader()->setStretchLastSection(true);
    projeler->setMaximumHeight(150);

    auto* dugmeler = new QHBoxLayout;
    // Each button joins the row as it is made, so the order of the calls below is the order on
    // screen. `yap` stays a generic parameter because each lambda has its own type.
    const auto dugme = [&](const QString& metin, const QString& ad, auto yap) {
        auto* b = new QPushButton(metin);
        b->setObjectName(ad);
        connect(b, &QPushButton::clicked, this, yap);
        dugmeler->addWidget(b);
    };
    dugme(u"Proje ekle…"_s, u"proje_ekle"_s, [this] { sahip.satinalma_proje_ekle(); });
    dugme(u"Kaldır"_s, u"kaldir"_s, [this] { _kaldir(); });
    dugme(u"Aç…"_s, u"ac"_s, [this] { sahip.satinalma_ac(); });
    dugme(u"Kaydet"_s, u"kaydet"_s, [this] { sahip.satinalma_kaydet(); });
    dugme(u"Excel'e çıkar…"_s, u"excel"_s, [this] { sahip.satinalma_excel(); });
    dugmeler->addSpacing(16);
    dugmeler->addWidget(new QLabel(u"Türler:"_s));
    for (const QString& tur : satinalma::KALEM_TURLERI) {
        auto* kutu = new QCheckBox(maliyet::tur_etiketi(tur));
        kutu->setObjectName(u"tur_"_s + tur);
        // Ticked before the connection, so building the page changes nothing.
        kutu->setChecked(true);
        connect(kutu, &QCheckBox::toggled, this, [this] { _tur_degisti(); });
        turler.emplace(tur, kutu);
        dugmeler->addWidget(kutu);
    }
    hammaddesiz = new QCheckBox(u"Hammaddesi yazılmamış üretim parçalarını da göster"_s);
    hammaddesiz->setObjectName(u"hammaddesiz"_s);
    // Needs only a redraw: the result already holds these parts in a list of their own, apart from
    // the purchase lines.
    connect(hammaddesiz, &QCheckBox::toggled, this, [this] { goster(); });
    dugmeler->addWidget(hammaddesiz);
    dugmeler->addStretch(1);

    suzgec = new QLineEdit;
    suzgec->setObjectName(u"suzgec"_s);
    suzgec->setPlaceholderText(u"Süz: tedarikçi, kod, tanım, proje…"_s);
    suzgec->setClearButtonEnabled(true);
    model = new Tablo(SUTUNLAR, this);
    connect(suzgec, &QLineEdit::textChanged, this, [this](const QString& t) { model->suz(t); });
    tablo = tablo_gorunumu(model);
    tablo->setObjectName(u"tablo"_s);
    ozet = new QLabel;
    ozet->setObjectName(u"ozet"_s);
    ozet->setWordWrap(true);
    ozet->setTextFormat(Qt::RichText);

    // The widgets above were created without a parent; adding them to this layout makes the page
    // their parent, and so their owner.
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(ust);
    duzen->addWidget(projeler);
    duzen->addLayout(dugmeler);
    duzen->addWidget(suzgec);
    duzen->addWidget(tablo, 1);
    duzen->addWidget(ozet);

    connect(projeler, &QTableWidget::itemChanged, this, &SatinAlmaSayfasi::_adet_degisti);
    _ilk = true;
    // Calls the owner's `kilit_durumu` while the page is still being constructed, so the owner has
    // to accept that call before it holds the finished page.
    goster();
}

void SatinAlmaSayfasi::yukle() {
    for (const auto& [tur, kutu] : turler) {
        // With signals on, the first box to change would run `_tur_degisti`, which marks the
        // document changed and overwrites `dosya.turler` with the half-updated ticks that the
        // remaining boxes are about to be set from.
        const bool eski = kutu->blockSignals(true);
        kutu->setChecked(dosya.turler.contains(tur));
        kutu->blockSignals(eski);
    }
    _ilk = true;
}

void SatinAlmaSayfasi::hesapla() {
    // Dropping the memory is what makes this a full re-reading; the edit handlers call
    // `_yeniden_birlestir` directly and keep it.
    _bellek = {};
    _yeniden_birlestir();
}

// Ends in `goster` on every path: no projects, a failed calculation or a new result. In the first
// two `sonuc` is empty, so lines from an earlier state of the document don't stay on screen.
void SatinAlmaSayfasi::_yeniden_birlestir() {
    if (dosya.projeler.empty()) {
        sonuc.reset();
    } else {
        try {
            sonuc = satinalma::hesapla(dosya, &sahip.katalog(), satinalma::proje_yukle, &_bellek);
        } catch (const Hata& h) {
            // A missing sibling module or a broken project calculation: shown, not lost.
            sonuc.reset();
            sahip.uyari(u"Satın alma"_s, h.mesaj());
        }
    }
    goster();
}

void SatinAlmaSayfasi::_kaldir() {
    // The selection lists cells, not rows: with rows 2 and 0 selected it holds eight indexes, four
    // for each row. The set reduces them to 0 and 2, in ascending order.
    std::set<qsizetype> sira;
    for (const QModelIndex& i : projeler->selectionModel()->selectedIndexes()) sira.insert(i.row());
    if (sira.empty()) return;
    dosya.sil(std::vector<qsizetype>(sira.begin(), sira.end()));
    _yeniden_birlestir();
}

void SatinAlmaSayfasi::_tur_degisti() {
    QSet<QString> secili;
    for (const auto& [tur, kutu] : turler)
        if (kutu->isChecked()) secili.insert(tur);
    dosya.turler = secili;
    dosya.degisti = true;
    _yeniden_birlestir();
}

void SatinAlmaSayfasi::_adet_degisti(QTableWidgetItem* h) {
    // Filling the table also emits itemChanged. Without the `_yukleniyor` test a redraw would
    // start a recalculation, which redraws again, without end.
    if (h->column() != 1 || _yukleniyor) return;
    try {
        const std::optional<Ondalik> d = sayi::coz(h->text());
        // The table row is the project's index in the document. Text that yields no number is
        // passed on as zero.
        dosya.adet_yaz(h->row(), d.value_or(Ondalik()));
    } catch (const DegerHatasi& e) {  // SayiHatasi among them
        sahip.uyari(u"Adet"_s, e.mesaj());
    }
    // Runs after a refused entry too, so the cell goes back to the count held by the document. The
    // redraw replaces every item, which deletes `h`; it must not be used after this call.
    _yeniden_birlestir();
}

void SatinAlmaSayfasi::goster() {
    _projeleri_doldur();
    ust->setText(u"<b>"_s + html(dosya.ad()) + u"</b>"_s + (dosya.degisti ? u" *"_s : QString()) + u" · "_s +
                 QString::number(dosya.projeler.size()) +
                 u" proje. Kalemler projelerden her seferinde yeniden hesaplanır; fiyat ve tedarikçi katalogdan "
                 u"(tercih, yoksa en ucuz)."_s);
    // Comes before the early return below, so the lock is also updated when there is no result.
    sahip.kilit_durumu();
    if (!sonuc) {
        model->doldur({});
        ozet->setText(u"Proje ekleyin (Proje ekle…): maliyet dosyası (.zembra.json) ya da parça listesi (ezl-1, CSV)."_s);
        return;
    }
    _satirlari_doldur();
    ozet->setText(_ozet_metni());
}

void SatinAlmaSayfasi::_projeleri_doldur() {
    _yukleniyor = true;
    const std::vector<satinalma::ProjeDurumu> bos;
    const auto& durumlar = sonuc ? sonuc->projeler : bos;
    projeler->setRowCount(static_cast<int>(dosya.projeler.size()));
    for (size_t i = 0; i < dosya.projeler.size(); ++i) {
        const satinalma::Proje& pr = dosya.projeler[i];
        // States are matched to projects by position. A project with no state yet, or any project
        // while there is no result, gets blank item-count and state cells.
        const satinalma::ProjeDurumu* d = i < durumlar.size() ? &durumlar[i] : nullptr;
        const QString metinler[4] = {pr.yol, sayi::miktar_yaz(pr.adet),
                                     d && d->hata.isEmpty() ? QString::number(d->kalem) : QString(),
                                     d ? proje_durumu(*d) : QString()};
        for (int j = 0; j < 4; ++j) {
            auto* h = new QTableWidgetItem(metinler[j]);
            // Only the count column stays editable, the one column `_adet_degisti` reads back.
            if (j != 1) h->setFlags(h->flags() & ~Qt::ItemIsEditable);
            if (d && !d->hata.isEmpty()) h->setBackground(KIRMIZI);
            projeler->setItem(static_cast<int>(i), j, h);
        }
    }
    projeler->resizeColumnToContents(0);
    _yukleniyor = false;
}

void SatinAlmaSayfasi::_satirlari_doldur() {
    // The pointers refer into `sonuc`, so it must not be replaced before the loop below is done.
    std::vector<const AlimSatiri*> satirlar;
    for (const AlimSatiri& a : sonuc->satirlar) satirlar.push_back(&a);
    // Marks where the purchase lines end. With 5 of them and 2 parts without raw material, rows 0
    // to 4 are bought and rows 5 and 6 are labelled "— alınmaz".
    const qsizetype alinan = static_cast<qsizetype>(satirlar.size());
    if (hammaddesiz->isChecked())
        for (const AlimSatiri& a : sonuc->hammaddesiz) satirlar.push_back(&a);

    // A line's unit is written as its first project wrote it ("C62" from an ezl-1 list): shown as
    // the parts-list page shows it.
    const QMap<QString, QString>& birimler = ezl_birimleri();
    QList<QStringList> metinler;
    QList<Tablo::Sayilar> sayilar;
    QList<std::optional<QColor>> renkler;
    metinler.reserve(static_cast<qsizetype>(satirlar.size()));
    sayilar.reserve(static_cast<qsizetype>(satirlar.size()));
    renkler.reserve(static_cast<qsizetype>(satirlar.size()));
    for (qsizetype i = 0; i < static_cast<qsizetype>(satirlar.size()); ++i) {
        const AlimSatiri& a = *satirlar[static_cast<size_t>(i)];
        const bool alinmaz = i >= alinan;
        const std::optional<Ondalik> siparis = a.paketli_siparis();
        // A package size of zero is shown as an empty cell, like a missing one.
        const std::optional<Ondalik> paket = a.paket && !a.paket->sifir_mi() ? a.paket : std::nullopt;
        metinler.append(QStringList{alinmaz                 ? u"— alınmaz"_s
                                    : a.tedarikci.isEmpty() ? satinalma::TEDARIKCISIZ
                                                            : a.tedarikci,
                                    a.kod, a.uretici, a.siparis_no, a.tanim, birimler.value(a.birim, a.birim),
                                    sayi::miktar_yaz(a.miktar), sayi::miktar_yaz(siparis), sayi::miktar_yaz(paket),
                                    maliyet::tur_etiketi(a.tur), sayi::fiyat_yaz(a.birim_fiyat), a.para,
                                    sayi::yaz(a.tutar_tl), a.kaynak, a.proje_metni(), a.durum_metni()});
        // Has one entry per column, in the order of the texts above: the quantities stand at 6, 7
        // and 8, the unit price at 10 and the total at 12, counted from zero. A column added or
        // moved in one list must be changed in the other as well.
        sayilar.append(Tablo::Sayilar{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      std::nullopt, a.miktar, siparis, a.paket, std::nullopt, a.birim_fiyat,
                                      std::nullopt, a.tutar_tl, std::nullopt, std::nullopt, std::nullopt});
        // Grey wins over red: a line that is not bought stays grey even when it has a state to
        // report.
        renkler.append(alinmaz ? std::optional(GRI) : !a.durum.isEmpty() ? std::optional(KIRMIZI) : std::nullopt);
    }
    model->doldur(std::move(metinler), std::move(sayilar), std::move(renkler));
    // Applies the text already in the filter box to the new rows, since the box signals only when
    // its text changes.
    model->suz(suzgec->text());
    // Widths are fitted once, at the first fill that has rows, and again after `yukle`. Later
    // redraws leave widths set by the user alone, and an empty fill keeps the fitting pending.
    if (_ilk && !satirlar.empty()) {
        genislik_ayarla(tablo, model);
        _ilk = false;
    }
}

// Requires a result; `goster` calls it only after checking for one. Parts with nothing to report
// are left out, and texts from the data pass through `html` because the label renders rich text.
QString SatinAlmaSayfasi::_ozet_metni() const {
    const satinalma::AlimSonucu& s = *sonuc;
    QString t = QString::number(s.satirlar.size()) + u" alınacak kalem · "_s + QString::number(s.gruplar().size()) +
                u" tedarikçi grubu · fiyatı olmayan "_s + QString::number(s.fiyatsiz());
    if (const QStringList kursuz = s.kursuz(); !kursuz.isEmpty()) t += u" · kuru yok: "_s + html(kursuz.join(u", "_s));
    if (!s.hammaddesiz.empty())
        t += u" · hammaddesi yazılmamış üretim parçası "_s + QString::number(s.hammaddesiz.size());
    if (s.disarida != 0) t += u" · süzgeç dışında "_s + QString::number(s.disarida);
    t += u" · <b>toplam "_s + sayi::yaz(s.toplam_tl()) + u" TL</b>"_s;
    // Shows the first five warnings at most, which keeps the label short.
    if (!s.uyarilar.isEmpty())
        t += u"<br><span style='color:#8a4b00'>"_s + html(s.uyarilar.mid(0, 5).join(u"; "_s)) + u"</span>"_s;
    return t;
}

}  // namespace zm::pencere
