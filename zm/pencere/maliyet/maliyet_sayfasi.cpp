/*
 * Edits the cost file's inputs (percentages, rates, labour, extra rows) and shows the calculated
 * result and the sheet plan beside them. `yukle` writes the file into the widgets; a finished edit
 * runs `oku`, which parses all inputs together, applies them to the owner's file, and either hands
 * over the result or asks the owner to calculate. `goster` then draws what the owner holds and
 * ends with `levha_goster`. Filling widgets fires the same signals as typing does, so code that
 * writes to the input tables raises `_yukleniyor` to keep `oku` out.
 */
#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include "zm/katalog/katalog.h"
#include "zm/levha/levha.h"
#include "zm/maliyet/maliyet.h"
#include "zm/maliyet/maliyet_girdi.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/temel/sayi.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zm::pencere {

namespace {

// Upper bound on the sheet notes written out: with 10 notes, 8 are shown, followed by "… (+2)".
constexpr int GOSTERILEN_NOT = 8;

QStringList tur_adlari() {
    QStringList adlar;
    for (const auto& [kod, ad] : maliyet::TUR_ADI) adlar << ad;
    return adlar;
}

QStringList paralar() {
    QStringList kodlar;
    for (const QString& k : katalog::PARALAR) kodlar << k;
    return kodlar;
}

// Trimmed text of one cell, empty when the cell has no item. `metinler` leaves its texts
// untrimmed, so the parser gets exactly what was typed.
QString hucre(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* o = t->item(r, c);
    return o ? o->text().trimmed() : QString();
}

// Every row's cell texts as they stand; a cell without an item is empty.
QList<QStringList> metinler(const QTableWidget* t) {
    QList<QStringList> satirlar;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList s;
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* o = t->item(r, c);
            s << (o ? o->text() : QString());
        }
        satirlar << s;
    }
    return satirlar;
}

// Rates typed while no parts list is open: what becomes of them.
const QString LISTESIZ_KURLAR =
    u"Parça listesi açık değil: burada girilen kurlar fiyat aktarımlarında (LUMIKAR, DARVENTO) ve tedarikçi "
    u"karşılaştırmasında kullanılır. Kaydedilmez; parça listesi ya da maliyet dosyası açılınca yerine onun kurları "
    u"gelir."_s;

QString bicimli(const QString& metin) { return u"<b>"_s + metin + u"</b>"_s; }

// "Ekle" and "Sil" under a table, followed by a stretch.
QHBoxLayout* ekle_sil(QPushButton*& ekle, QPushButton*& sil) {
    // Hands the two new buttons back through the reference parameters, so the caller can connect
    // them; the layout is not yet attached to a widget.
    auto* sira = new QHBoxLayout();
    ekle = new QPushButton(u"Ekle"_s);
    sil = new QPushButton(u"Sil"_s);
    sira->addWidget(ekle);
    sira->addWidget(sil);
    sira->addStretch(1);
    return sira;
}

}  // namespace

// Lays the inputs out on the left and the result and sheet plan on the right. The tables get their
// signals last, and they are still empty at that point; the first values arrive through `yukle`.
MaliyetSayfasi::MaliyetSayfasi(Sahip& sahip_) : QWidget(nullptr), sahip(sahip_) {
    proje = new QLineEdit();
    fire = sayi_kutusu(u"0"_s);
    genel = sayi_kutusu(u"0"_s);
    kar = sayi_kutusu(u"0"_s);
    kurlar = _tablo({u"Para"_s, u"Kur (1 birim = TL)"_s, u"Tarih"_s});
    iscilik = _tablo({u"İş"_s, u"Saat"_s, u"Saat ücreti (TL)"_s});
    ek = _tablo({u"Tanım"_s, u"Tür"_s, u"Tutar"_s, u"Para"_s});
    // Type and currency are picked from lists, by delegates on columns 1 and 3. The column numbers
    // must follow the header order given to `ek` above.
    _tur_temsilcisi = new SecimTemsilcisi(tur_adlari(), ek);
    ek->setItemDelegateForColumn(1, _tur_temsilcisi);
    _para_temsilcisi = new SecimTemsilcisi(paralar(), ek);
    ek->setItemDelegateForColumn(3, _para_temsilcisi);
    sonuc = new QTableWidget(0, 2);
    sonuc->setHorizontalHeaderLabels({QString(), u"TL"_s});
    sonuc->verticalHeader()->hide();
    sonuc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sonuc->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    sonuc->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    hata = new QLabel();
    // The refused values are escaped: markup only, never guessed from the text.
    hata->setTextFormat(Qt::RichText);
    hata->setStyleSheet(HATA_STILI);
    hata->setWordWrap(true);
    levha = new QLabel();
    levha->setWordWrap(true);
    levha->setTextFormat(Qt::RichText);
    levha_sec = new QPushButton(u"Levha planı seç…"_s);
    levha_kaldir = new QPushButton(u"Kaldır"_s);

    auto* duzen = new QHBoxLayout(this);
    auto* sol = new QVBoxLayout();
    auto* form = new QFormLayout();
    form->addRow(u"Proje kodu"_s, proje);
    form->addRow(u"Fire (malzemenin) %"_s, fire);
    form->addRow(u"Genel gider %"_s, genel);
    form->addRow(u"Kâr payı %"_s, kar);
    sol->addLayout(form);
    QPushButton* dugmeler[3][2];
    // The order fixes the button indices used below: `dugmeler[0]` belongs to the rates, `[1]` to
    // labour, `[2]` to the extra rows, with "Ekle" at 0 and "Sil" at 1.
    const QList<std::pair<QString, QTableWidget*>> tablolar{
        {u"Kurlar — elle girilir, internetten çekilmez"_s, kurlar},
        {u"İşçilik"_s, iscilik},
        {u"Ek satırlar (nakliye, boya, ambalaj…)"_s, ek},
    };
    for (int i = 0; i < 3; ++i) {
        sol->addWidget(new QLabel(bicimli(tablolar[i].first)));
        sol->addWidget(tablolar[i].second);
        sol->addLayout(ekle_sil(dugmeler[i][0], dugmeler[i][1]));
    }
    kur_ekle_dugmesi = dugmeler[0][0];
    kur_sil_dugmesi = dugmeler[0][1];
    sol->addWidget(hata);
    auto* sag = new QVBoxLayout();
    sag->addWidget(new QLabel(u"<b>Sonuç</b> — önerilen fiyat yalnız öneridir; teklif ve onay VELORA TERAVIN'de."_s));
    sag->addWidget(sonuc, 1);
    sag->addWidget(new QLabel(u"<b>Sac levha planı</b> (LUMIKAR KESİM PLANI)"_s));
    sag->addWidget(levha);
    auto* levha_sira = new QHBoxLayout();
    levha_sira->addWidget(levha_sec);
    levha_sira->addWidget(levha_kaldir);
    levha_sira->addStretch(1);
    sag->addLayout(levha_sira);
    duzen->addLayout(sol, 3);
    duzen->addLayout(sag, 2);

    connect(levha_sec, &QPushButton::clicked, this, [this] { sahip.levha_plani_sec(); });
    connect(levha_kaldir, &QPushButton::clicked, this, [this] { sahip.levha_plani_kaldir(); });
    connect(dugmeler[0][0], &QPushButton::clicked, this, &MaliyetSayfasi::_kur_ekle);
    connect(dugmeler[0][1], &QPushButton::clicked, this, &MaliyetSayfasi::_kur_sil);
    connect(dugmeler[1][0], &QPushButton::clicked, this, &MaliyetSayfasi::_iscilik_ekle);
    connect(dugmeler[1][1], &QPushButton::clicked, this, &MaliyetSayfasi::_iscilik_sil);
    connect(dugmeler[2][0], &QPushButton::clicked, this, &MaliyetSayfasi::_ek_ekle);
    connect(dugmeler[2][1], &QPushButton::clicked, this, &MaliyetSayfasi::_ek_sil);
    // Two groups, because `goster` disables the first while no parts list is open but leaves the
    // rates usable. The loop starts at 1 to keep the rate buttons out of the first group.
    _girdiler = {proje, fire, genel, kar, iscilik, ek};
    for (int i = 1; i < 3; ++i) _girdiler << dugmeler[i][0] << dugmeler[i][1];
    _kur_girdileri = {kurlar, dugmeler[0][0], dugmeler[0][1]};
    // Text boxes report once editing ends, not on each key, so half-typed numbers are not parsed.
    // A table reports each changed cell, whether typed or set by code.
    for (QLineEdit* kutu : {proje, fire, genel, kar})
        connect(kutu, &QLineEdit::editingFinished, this, &MaliyetSayfasi::oku);
    for (QTableWidget* t : {kurlar, iscilik, ek}) connect(t, &QTableWidget::itemChanged, this, [this] { oku(); });
}

QTableWidget* MaliyetSayfasi::_tablo(const QStringList& basliklar) {
    auto* t = new QTableWidget(0, int(basliklar.size()));
    t->setHorizontalHeaderLabels(basliklar);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    // A header wider than the default width ("Kur (1 birim = TL)") is shown whole.
    QHeaderView* ust = t->horizontalHeader();
    // Stops before the last column, which stretches to fill the rest. With a default width of 100
    // and a header needing 140, the column gets 140.
    for (int c = 0; c + 1 < t->columnCount(); ++c)
        t->setColumnWidth(c, std::max(ust->defaultSectionSize(), ust->sectionSizeHint(c)));
    t->setMinimumHeight(110);
    return t;
}

// Appends a row and returns its index without triggering `oku`, which would otherwise run after
// the first cell and read a half-filled row. Callers that want the row applied call `oku`
// themselves. The flag is put back to its previous value rather than to false: `yukle` adds many
// rows under its own guard, and the first one would otherwise lift it.
int MaliyetSayfasi::_satir_ekle(QTableWidget* tablo, const QStringList& degerler) {
    const bool onceki = _yukleniyor;
    _yukleniyor = true;
    const int r = tablo->rowCount();
    tablo->insertRow(r);
    for (int c = 0; c < degerler.size(); ++c) tablo->setItem(r, c, new QTableWidgetItem(degerler[c]));
    _yukleniyor = onceki;
    return r;
}

// Replaces everything in the input widgets with the owner's file and clears the error line. It
// calculates nothing. With `_yukleniyor` up throughout, `oku` cannot apply half-loaded tables to
// the file that `d` refers to while it is still being read.
void MaliyetSayfasi::yukle() {
    const maliyet::MaliyetDosyasi& d = sahip.dosya();
    _yukleniyor = true;
    proje->setText(d.proje_kodu);
    fire->setText(sayi::miktar_yaz(d.fire));
    genel->setText(sayi::miktar_yaz(d.genel_gider));
    kar->setText(sayi::miktar_yaz(d.kar));
    for (QTableWidget* t : {kurlar, iscilik, ek}) t->setRowCount(0);
    QStringList kodlar;
    for (const auto& [kod, kur] : d.kurlar) kodlar << kod;
    // TRY goes first and the rest follow by code: USD, TRY, EUR becomes TRY, EUR, USD. The first
    // test settles pairs in which exactly one side is TRY.
    std::stable_sort(kodlar.begin(), kodlar.end(), [](const QString& a, const QString& b) {
        if ((a == u"TRY"_s) != (b == u"TRY"_s)) return a == u"TRY"_s;
        return a < b;
    });
    for (const QString& kod : kodlar) {
        const maliyet::Kur& kur = d.kurlar.at(kod);
        _satir_ekle(kurlar, {kod, sayi::miktar_yaz(kur.kur), tarih_yaz(kur.tarih)});
    }
    for (const maliyet::Iscilik& i : d.iscilik)
        _satir_ekle(iscilik, {i.ad, sayi::miktar_yaz(i.saat), sayi::miktar_yaz(i.ucret)});
    for (const maliyet::EkSatir& e : d.ek_satirlar)
        _satir_ekle(ek, {e.tanim, maliyet::tur_etiketi(e.tur), sayi::miktar_yaz(e.tutar), e.para});
    _yukleniyor = false;
    hata->clear();
}

// Parses all inputs at once, even when a single cell has changed, and applies them to the owner's
// file. Problems from parsing and from applying are shown together, and the calculation goes ahead
// all the same with what could be applied.
void MaliyetSayfasi::oku() {
    if (_yukleniyor) return;
    // The texts are passed by position, in the order proje, fire, genel, kar, then the three
    // tables. Today's date goes along as the one to use where a rate has none.
    const maliyet::Girdiler g = maliyet::girdileri_oku(
        {proje->text(), fire->text(), genel->text(), kar->text(), metinler(kurlar), metinler(iscilik), metinler(ek)},
        QDate::currentDate());
    // An accepted rate shows its date as it is kept: an empty one becomes today's.
    for (int r = 0; r < kurlar->rowCount() && r < g.kur_tarihleri.size(); ++r) {
        const QString gosterilen = tarih_yaz(g.kur_tarihleri[r]);
        // An empty entry marks a row with no date to show, and its cell is left as typed. A cell
        // that already shows the right text is not written again.
        if (g.kur_tarihleri[r].isEmpty() || hucre(kurlar, r, 2) == gosterilen) continue;
        // Writing the date fires `itemChanged`; without the guard that would start `oku` again
        // from inside itself.
        _yukleniyor = true;
        if (QTableWidgetItem* o = kurlar->item(r, 2))
            o->setText(gosterilen);
        else
            kurlar->setItem(r, 2, new QTableWidgetItem(gosterilen));
        _yukleniyor = false;
    }
    maliyet::GirdiUygulamasi u = maliyet::girdileri_uygula(sahip.dosya(), g, sahip.liste(), &sahip.katalog());
    const QStringList sorunlar = g.sorunlar + u.sorunlar;
    if (sorunlar.isEmpty())
        hata->clear();
    else
        hata->setText(u"Uygulanmayan değerler: "_s + html(sorunlar.join(u"; "_s)));
    // If applying the inputs already produced a result, the owner receives that one and need not
    // calculate again; otherwise it is asked to. The result is moved out, so `u.sonuc` must not be
    // read afterwards.
    if (u.sonuc)
        sahip.hesaplandi(std::move(*u.sonuc));
    else
        sahip.hesapla();
}

// Draws the owner's current state and changes no document. It can be called with or without a list
// or a result, and both paths end in `levha_goster`, so the plan text stays in step.
void MaliyetSayfasi::goster() {
    // Without a parts list the cost file can be neither saved nor asked about on closing: only the
    // rates, which the price transfers and the supplier comparison use, can be typed, and their
    // tool tip says that they are not kept.
    const bool liste_var = sahip.liste() != nullptr;
    for (QWidget* w : std::as_const(_girdiler)) {
        w->setEnabled(liste_var);
        w->setToolTip(liste_var ? QString() : u"Önce bir parça listesi açın."_s);
    }
    // Only the tool tip changes here: the rates stay enabled without a list.
    for (QWidget* w : std::as_const(_kur_girdileri)) w->setToolTip(liste_var ? QString() : LISTESIZ_KURLAR);
    if (!sahip.sonuc()) {
        // A single row carries the reason, and shrinking the table to it removes the figures of an
        // earlier result.
        sonuc->setRowCount(1);
        sonuc->setItem(0, 0, new QTableWidgetItem(u"Maliyet hesaplanamadı: "_s + sahip.hesap_hatasi()));
        sonuc->setItem(0, 1, new QTableWidgetItem());
        levha_goster();
        return;
    }
    const maliyet::Sonuc& s = *sahip.sonuc();
    const maliyet::MaliyetDosyasi& d = sahip.dosya();
    QList<std::pair<QString, std::optional<Ondalik>>> satirlar;
    // Lines follow the order of `TURLER`. `at` throws on a missing key, so the result must hold a
    // total for every type, including those that come to zero.
    for (const auto& [kod, ad] : maliyet::TURLER) satirlar.append({ad, s.turler.at(kod)});
    // The label says that planned sheet is left out of the waste percentage only when the result
    // holds a non-zero `firesiz` amount.
    satirlar.append({u"Fire (malzemenin %"_s + sayi::miktar_yaz(d.fire) +
                         (s.firesiz != sayi::SIFIR ? u"; levha planlı sac hariç"_s : QString()) + u")"_s,
                     s.fire});
    satirlar.append({u"Ara toplam"_s, s.ara});
    satirlar.append({u"Genel gider (%"_s + sayi::miktar_yaz(d.genel_gider) + u")"_s, s.genel_gider});
    satirlar.append({u"Maliyet"_s, s.maliyet});
    satirlar.append({u"ÖNERİLEN FİYAT (kâr payı %"_s + sayi::miktar_yaz(d.kar) + u")"_s, s.onerilen});
    QStringList dovizler;
    // The codes are collected and sorted first, so the currency lines keep one order whatever
    // order the container yields.
    for (const auto& [kod, tutar] : s.doviz) dovizler << kod;
    dovizler.sort();
    for (const QString& kod : dovizler)
        satirlar.append({u"Önerilen fiyat — "_s + kod + u" karşılığı"_s, s.doviz.at(kod)});
    QString son = u"Fiyatı olmayan kalem: "_s + QString::number(s.fiyatsiz);
    if (!s.kursuz.isEmpty()) son += u"; kuru girilmemiş: "_s + s.kursuz.join(u", "_s);
    // Carries text only: the missing amount leaves the TL cell blank, where a zero would look like
    // a sum.
    satirlar.append({son, std::nullopt});

    // The row count has to be set before the items, since `setItem` does nothing for a row that
    // does not exist. Items left from the last drawing are replaced and deleted by the table.
    sonuc->setRowCount(int(satirlar.size()));
    QFont kalin = sonuc->font();
    kalin.setBold(true);
    for (int i = 0; i < satirlar.size(); ++i) {
        const auto& [etiket, tutar] = satirlar[i];
        auto* sol = new QTableWidgetItem(etiket);
        auto* sag = new QTableWidgetItem(tutar ? sayi::yaz(tutar) : QString());
        sag->setTextAlignment(SAG);
        // Bold is chosen by the start of the label, and case matters: "ÖNERİLEN FİYAT" matches,
        // while the currency lines beginning "Önerilen" stay plain. Rewording these labels changes
        // the look too.
        if (etiket.startsWith(u"ÖNERİLEN"_s) || etiket.startsWith(u"Maliyet"_s)) {
            sol->setFont(kalin);
            sag->setFont(kalin);
        }
        sonuc->setItem(i, 0, sol);
        sonuc->setItem(i, 1, sag);
    }
    levha_goster();
}

// Describes the plan in use, or how one is found, then adds the notes and sets the two buttons.
// The label is rich text, so names and notes from outside are escaped before they are joined with
// the markup.
void MaliyetSayfasi::levha_goster() {
    const maliyet::MaliyetDosyasi& d = sahip.dosya();
    QString metin;
    if (d.plan) {
        const levha::LevhaPlani& plan = *d.plan;
        metin = bicimli(html(plan.ad()));
        QStringList kaynak;
        for (const char* anahtar : {"urun", "surum"}) {
            const auto k = plan.kaynak.find(anahtar);
            // The source block is free-form JSON: a key that is missing, not a string or empty is
            // skipped, because `get<std::string>` would throw on another type.
            if (k != plan.kaynak.end() && k->is_string() && !k->get<std::string>().empty())
                kaynak << QString::fromStdString(k->get<std::string>());
        }
        // The production date appears only when a product or version is known. The first ten
        // characters of an ISO 8601 stamp are its date, and the time is dropped.
        if (!kaynak.isEmpty())
            metin += u" ("_s + html(kaynak.join(u' ')) + u", "_s + html(tarih_yaz(plan.uretildi.left(10))) + u")"_s;
        // Counts result rows that carry sheet data, shown against the number of groups in the
        // plan. Without a result it stays 0 while the plan is still described.
        int uygulanan = 0;
        if (sahip.sonuc())
            for (const maliyet::Satir& r : sahip.sonuc()->satirlar) uygulanan += r.levha ? 1 : 0;
        metin += u" · uygulanan grup: "_s + QString::number(uygulanan) + u" / "_s + QString::number(plan.gruplar.size()) +
                 u". Sac miktarı levhaların brütü; genel fire yalnız plana girmeyen parçalara."_s;
    } else {
        metin =
            u"Levha planı yok: sac hammaddesi net kütle + genel fireyle hesaplanıyor. LUMIKAR KESİM PLANI'nın "
            u"<i>&lt;kök kod&gt;.levha.json</i> dosyası parça listesinin yanında ya da <i>..\\XLSX DOSYALARI</i> "
            u"klasöründe olursa kendiliğinden bulunur."_s;
    }
    // The owner's notes come before those of the calculation, so they are the last to be cut when
    // there are too many. Without a result only the owner's remain.
    const QStringList notlar = sahip.levha_notlari() + (sahip.sonuc() ? sahip.sonuc()->levha_uyarilari : QStringList());
    if (!notlar.isEmpty()) {
        QStringList gosterilen;
        for (const QString& n : notlar.mid(0, GOSTERILEN_NOT)) gosterilen << html(n);
        QString ek_ = gosterilen.join(u"<br>"_s);
        if (notlar.size() > GOSTERILEN_NOT)
            ek_ += u"<br>… (+"_s + QString::number(notlar.size() - GOSTERILEN_NOT) + u")"_s;
        metin += u"<br><span style='color:#8a4b00'>"_s + ek_ + u"</span>"_s;
    }
    levha->setText(metin);
    levha_kaldir->setEnabled(d.plan != nullptr);
    // A plan can be chosen only for an open list in the "ezl-1" format; the null test has to come
    // first.
    levha_sec->setEnabled(sahip.liste() && sahip.liste()->bicim == u"ezl-1"_s);
}

// Suggests the first currency of `PARALAR` that no row has yet: if the first two are in the table,
// the third is offered. Texts are compared exactly, and with all of them taken the code is left
// blank for typing.
void MaliyetSayfasi::_kur_ekle() {
    QStringList var;
    for (int r = 0; r < kurlar->rowCount(); ++r) {
        const QTableWidgetItem* o = kurlar->item(r, 0);
        var << (o ? o->text() : QString());
    }
    QString aday;
    for (const QString& kod : katalog::PARALAR)
        if (!var.contains(kod)) {
            aday = kod;
            break;
        }
    _satir_ekle(kurlar, {aday, QString(), QString()});
    // Needed because `_satir_ekle` held the signals back.
    oku();
}

// Removes the selected rate, but never the TRY row. With no selection `currentRow` is -1 and
// nothing happens. A row whose code cell has no item can still be removed.
void MaliyetSayfasi::_kur_sil() {
    const int r = kurlar->currentRow();
    const QTableWidgetItem* o = r >= 0 ? kurlar->item(r, 0) : nullptr;
    if (r < 0 || (o && o->text() == u"TRY"_s)) return;
    kurlar->removeRow(r);
    // Removing a row does not fire `itemChanged`, so the file learns of it only through this call.
    oku();
}

// Starts with a name but no hours or rate; the empty cells go to the parser as they are.
void MaliyetSayfasi::_iscilik_ekle() {
    _satir_ekle(iscilik, {u"İmalat"_s, QString(), QString()});
    oku();
}

void MaliyetSayfasi::_iscilik_sil() { _satir_sil(iscilik); }

// Type and currency are filled in from the start, with `DIGER` and TRY, so only the description
// and amount are left to type.
void MaliyetSayfasi::_ek_ekle() {
    _satir_ekle(ek, {QString(), maliyet::TUR_ADI.at(maliyet::DIGER), QString(), u"TRY"_s});
    oku();
}

void MaliyetSayfasi::_ek_sil() { _satir_sil(ek); }

// Shared by the labour and extra tables. The rates have their own version because of the TRY row.
// Does nothing without a selected row; otherwise the shortened table is read again at once.
void MaliyetSayfasi::_satir_sil(QTableWidget* tablo) {
    const int r = tablo->currentRow();
    if (r < 0) return;
    tablo->removeRow(r);
    oku();
}

}  // namespace zm::pencere
