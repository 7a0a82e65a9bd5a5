/*
 * Shows a finished comparison as a table with a summary above it and leaves the export and the
 * question box to `sahip`. The constructor builds and connects the widgets, then `doldur` hands
 * the rows to the model in the order of `fark->satirlar`. `_suz` depends on that order, since its
 * predicate uses the model's source index to look up the row's state. Removing orphaned settings
 * changes `dosya`, adds to `silinen` and runs `doldur` again.
 */
#include "zm/pencere/fark/fark_penceresi.h"

#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/tablo.h"
#include "zm/temel/sayi.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zm::pencere {

namespace {

// How many orphaned keys the question names before it cuts the list.
constexpr qsizetype SORULAN_EN_COK = 10;

QString para_yaz(const std::optional<Ondalik>& d) { return sayi::yaz(d); }

// Money with a "+" when above zero; a negative value brings its own minus sign.
QString isaretli(const Ondalik& d) { return (d > Ondalik() ? u"+"_s : QString()) + sayi::yaz(d); }

// An item missing from one revision gives no value instead of 0, so an added or dropped row sorts
// apart from a real zero quantity.
std::optional<Ondalik> miktar(const liste::Kalem* k) { return k ? std::optional<Ondalik>(k->miktar) : std::nullopt; }

}  // namespace

// `fark_` must not be null, as the title already reads it. The member `fark` shares its name with
// the namespace: before `::` the compiler looks only for namespaces and types, so `fark::AYNI` and
// `fark->satirlar` can stand side by side.
FarkPenceresi::FarkPenceresi(QWidget* ust, Sahip& sahip_, std::shared_ptr<const fark::Fark> fark_,
                             maliyet::MaliyetDosyasi* dosya_)
    : QDialog(ust), sahip(sahip_), fark(std::move(fark_)), dosya(dosya_) {
    setWindowTitle(u"Revizyon farkı — "_s + fark->eski_liste->ad() + u" → "_s + fark->yeni_liste->ad());
    resize(1300, 720);

    ozet = new QLabel(this);
    ozet->setTextFormat(Qt::RichText);
    ozet->setWordWrap(true);
    ayni = new QCheckBox(u"Aynı kalanları da göster"_s, this);
    suzgec = new QLineEdit(this);
    suzgec->setPlaceholderText(u"Süz: durum, kod, tanım…"_s);
    suzgec->setClearButtonEnabled(true);
    enter_kutuda_kalsin(suzgec);
    model = new Tablo(SUTUNLAR, this);
    tablo = tablo_gorunumu(model);
    auto* excel = new QPushButton(u"Excel'e çıkar…"_s, this);
    sahipsiz = new QPushButton(this);
    auto* kapat = new QPushButton(u"Kapat"_s, this);

    auto* suzme = new QHBoxLayout;
    suzme->addWidget(suzgec, 1);
    suzme->addWidget(ayni);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(excel);
    dugmeler->addWidget(sahipsiz);
    dugmeler->addStretch(1);
    dugmeler->addWidget(kapat);
    auto* dikey = new QVBoxLayout(this);
    dikey->addWidget(ozet);
    dikey->addLayout(suzme);
    dikey->addWidget(tablo, 1);
    dikey->addLayout(dugmeler);

    // The checkbox is read at the click, so the export follows its current state; the text in
    // `suzgec` is not passed on.
    connect(excel, &QPushButton::clicked, this, [this] { sahip.fark_excel(*fark, ayni->isChecked()); });
    connect(sahipsiz, &QPushButton::clicked, this, &FarkPenceresi::sahipsizleri_sil);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(ayni, &QCheckBox::toggled, this, &FarkPenceresi::_suz);
    connect(suzgec, &QLineEdit::textChanged, this, &FarkPenceresi::_suz);

    silinen = 0;
    doldur();
}

void FarkPenceresi::_suz() {
    Tablo::Kosul kosul;
    if (!ayni->isChecked())
        kosul = [f = fark](int r) { return f->satirlar[static_cast<size_t>(r)].durum != fark::AYNI; };
    model->suz(suzgec->text(), std::move(kosul));
}

void FarkPenceresi::doldur() {
    const auto sayac = fark->sayac();
    QList<QStringList> metinler;
    QList<Tablo::Sayilar> sayilar;
    QList<std::optional<QColor>> renkler;
    const auto n = static_cast<qsizetype>(fark->satirlar.size());
    metinler.reserve(n);
    sayilar.reserve(n);
    renkler.reserve(n);
    for (const fark::FarkSatiri& r : fark->satirlar) {
        // The item's fields as the list gives them, as its workbook writes them: the filter finds
        // a unit code as the file has it.
        const liste::Kalem& k = *r.kalem();
        const auto eski = miktar(r.eski), yeni = miktar(r.yeni);
        const Ondalik miktar_farki = r.miktar_farki();
        const auto tutar_farki = r.tutar_farki();
        // The 13 cells here and the 13 numbers below must follow the order of `FARK_SUTUNLARI`. A
        // zero difference is shown blank but still goes into the numbers as 0, so it sorts between
        // the negative and the positive ones.
        metinler.append({r.durum, k.kod, k.uretici, k.siparis_no, k.tanim, k.birim, sayi::miktar_yaz(eski),
                         sayi::miktar_yaz(yeni), miktar_farki.sifir_mi() ? QString() : sayi::miktar_yaz(miktar_farki),
                         r.degisen_metni(), para_yaz(r.eski_tutar), para_yaz(r.yeni_tutar),
                         tutar_farki && !tutar_farki->sifir_mi() ? para_yaz(tutar_farki) : QString()});
        sayilar.append({{}, {}, {}, {}, {}, {}, eski, yeni, miktar_farki, {}, r.eski_tutar, r.yeni_tutar, tutar_farki});
        renkler.append(fark_rengi(r.durum));
    }
    model->doldur(std::move(metinler), std::move(sayilar), std::move(renkler));
    // On the first fill the model has no predicate yet; this call is what hides the unchanged rows
    // when the window opens.
    _suz();
    genislik_ayarla(tablo, model);

    // Names and warnings come from files: escaped before they enter the rich text.
    QString metin =
        u"<b>"_s + html(fark->eski_liste->ad()) + u"</b> → <b>"_s + html(fark->yeni_liste->ad()) + u"</b> · "_s;
    metin += QString::number(sayac.at(fark::EKLENDI)) + u" eklendi · "_s + QString::number(sayac.at(fark::CIKTI)) +
             u" çıktı · "_s + QString::number(sayac.at(fark::DEGISTI)) + u" değişti · "_s +
             QString::number(sayac.at(fark::AYNI)) + u" aynı<br>Maliyet "_s;
    metin += sayi::yaz(fark->eski_sonuc.maliyet) + u" → "_s + sayi::yaz(fark->yeni_sonuc.maliyet) + u" TL (<b>"_s +
             isaretli(fark->maliyet_farki()) + u" TL</b>); önerilen fiyat farkı "_s;
    metin += isaretli(fark->onerilen_farki()) + u" TL. İki liste aynı katalog ve maliyet ayarıyla hesaplandı."_s;
    if (!fark->uyarilar.isEmpty())
        metin += u"<br><span style='color:#8a4b00'>"_s + html(fark->uyarilar.join(u"; "_s)) + u"</span>"_s;
    ozet->setText(metin);

    // Counted anew at each fill, so the button's number follows a removal and the button
    // disappears at 0 or without a cost file.
    const qsizetype sahipsiz_sayisi = dosya ? fark::sahipsiz_ayarlar(*dosya, *fark->yeni_liste).size() : 0;
    sahipsiz->setText(u"Sahipsiz ayarları sil ("_s + QString::number(sahipsiz_sayisi) + u')');
    sahipsiz->setToolTip(u"Yeni revizyonda olmayan kalemlerin bu projeye özel ayarları (tür, fiyat, not)"_s);
    sahipsiz->setVisible(sahipsiz_sayisi > 0);
}

void FarkPenceresi::sahipsizleri_sil() {
    if (!dosya) return;
    // The keys are looked up again at the click, so the question names what the cost file holds
    // now.
    const QStringList anahtarlar = fark::sahipsiz_ayarlar(*dosya, *fark->yeni_liste);
    if (anahtarlar.isEmpty()) return;
    // With 12 keys the text says 12, names the first ten and ends in " …". The minimum is needed
    // because `first` must not be asked for more entries than the list has.
    const QString soru =
        u"Yeni revizyonda olmayan "_s + QString::number(anahtarlar.size()) + u" kalemin ayarı silinsin mi?\n"_s +
        anahtarlar.first(std::min(anahtarlar.size(), SORULAN_EN_COK)).join(u", "_s) +
        (anahtarlar.size() > SORULAN_EN_COK ? u" …"_s : QString()) + u"\n(Maliyeti kaydedince kalıcı olur.)"_s;
    if (!sahip.soru(u"Sahipsiz ayarlar"_s, soru)) return;
    silinen += fark::sahipsizleri_sil(*dosya, *fark->yeni_liste);
    // The comparison is const and its costs stay as they were; the refill brings the button up to
    // date.
    doldur();
}

}  // namespace zm::pencere
