#include "zm/pencere/maliyet/maliyet_sayfasi.h"

#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_duzen.h"
#include "zm/katalog/katalog_ice.h"
#include "zm/levha/levha.h"
#include "zm/maliyet/maliyet.h"
#include "zm/pencere/ana/ana_pencere.h"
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
#include <nlohmann/json.hpp>

namespace zm::pencere {

namespace {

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

QString hucre(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* o = t->item(r, c);
    return o ? o->text().trimmed() : QString();
}

QString bicimli(const QString& metin) { return u"<b>"_s + metin + u"</b>"_s; }

// "Ekle" and "Sil" under a table, followed by a stretch.
QHBoxLayout* ekle_sil(QPushButton*& ekle, QPushButton*& sil) {
    auto* sira = new QHBoxLayout();
    ekle = new QPushButton(u"Ekle"_s);
    sil = new QPushButton(u"Sil"_s);
    sira->addWidget(ekle);
    sira->addWidget(sil);
    sira->addStretch(1);
    return sira;
}

}  // namespace

MaliyetSayfasi::MaliyetSayfasi(AnaPencere* pencere) : QWidget(nullptr), p(pencere) {
    proje = new QLineEdit();
    fire = _sayi_kutusu(u"0"_s);
    genel = _sayi_kutusu(u"0"_s);
    kar = _sayi_kutusu(u"0"_s);
    kurlar = _tablo({u"Para"_s, u"Kur (1 birim = TL)"_s, u"Tarih"_s});
    iscilik = _tablo({u"İş"_s, u"Saat"_s, u"Saat ücreti (TL)"_s});
    ek = _tablo({u"Tanım"_s, u"Tür"_s, u"Tutar"_s, u"Para"_s});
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
    sol->addWidget(hata);
    auto* sag = new QVBoxLayout();
    sag->addWidget(new QLabel(
        u"<b>Sonuç</b> — önerilen fiyat yalnız öneridir; teklif ve onay VELORA TERAVIN'de."_s));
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

    connect(levha_sec, &QPushButton::clicked, this, [this] { p->levha_plani_sec(); });
    connect(levha_kaldir, &QPushButton::clicked, this, [this] { p->levha_plani_kaldir(); });
    connect(dugmeler[0][0], &QPushButton::clicked, this, &MaliyetSayfasi::_kur_ekle);
    connect(dugmeler[0][1], &QPushButton::clicked, this, &MaliyetSayfasi::_kur_sil);
    connect(dugmeler[1][0], &QPushButton::clicked, this, &MaliyetSayfasi::_iscilik_ekle);
    connect(dugmeler[1][1], &QPushButton::clicked, this, &MaliyetSayfasi::_iscilik_sil);
    connect(dugmeler[2][0], &QPushButton::clicked, this, &MaliyetSayfasi::_ek_ekle);
    connect(dugmeler[2][1], &QPushButton::clicked, this, &MaliyetSayfasi::_ek_sil);
    _girdiler = {proje, fire, genel, kar, kurlar, iscilik, ek};
    for (const auto& cift : dugmeler) _girdiler << cift[0] << cift[1];
    for (QLineEdit* kutu : {proje, fire, genel, kar})
        connect(kutu, &QLineEdit::editingFinished, this, &MaliyetSayfasi::oku);
    for (QTableWidget* t : {kurlar, iscilik, ek})
        connect(t, &QTableWidget::itemChanged, this, [this] { oku(); });
}

QTableWidget* MaliyetSayfasi::_tablo(const QStringList& basliklar) {
    auto* t = new QTableWidget(0, int(basliklar.size()));
    t->setHorizontalHeaderLabels(basliklar);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    // A header wider than the default width ("Kur (1 birim = TL)") is shown whole.
    QHeaderView* ust = t->horizontalHeader();
    for (int c = 0; c + 1 < t->columnCount(); ++c)
        t->setColumnWidth(c, std::max(ust->defaultSectionSize(), ust->sectionSizeHint(c)));
    t->setMinimumHeight(110);
    return t;
}

int MaliyetSayfasi::_satir_ekle(QTableWidget* tablo, const QStringList& degerler) {
    const bool onceki = _yukleniyor;
    _yukleniyor = true;
    const int r = tablo->rowCount();
    tablo->insertRow(r);
    for (int c = 0; c < degerler.size(); ++c) tablo->setItem(r, c, new QTableWidgetItem(degerler[c]));
    _yukleniyor = onceki;
    return r;
}

void MaliyetSayfasi::yukle() {
    const maliyet::MaliyetDosyasi& d = p->dosya;
    _yukleniyor = true;
    proje->setText(d.proje_kodu);
    fire->setText(sayi::miktar_yaz(d.fire));
    genel->setText(sayi::miktar_yaz(d.genel_gider));
    kar->setText(sayi::miktar_yaz(d.kar));
    for (QTableWidget* t : {kurlar, iscilik, ek}) t->setRowCount(0);
    QStringList kodlar;
    for (const auto& [kod, kur] : d.kurlar) kodlar << kod;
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

void MaliyetSayfasi::oku() {
    if (_yukleniyor) return;
    maliyet::MaliyetDosyasi& d = p->dosya;
    // Compared as content: the sorted form makes key order ({EUR, TRY} or {TRY, EUR}) no change,
    // while numbers stay texts, so 3,0 typed over 3 still is one.
    auto icerik = [&d] {
        auto s = d.sozluk();
        s.erase("kaydedildi");
        return nlohmann::json(s);
    };
    const auto onceki = icerik();
    QStringList sorunlar;

    d.proje_kodu = proje->text().trimmed();
    const QList<std::tuple<QLineEdit*, QString, Ondalik*>> oranlar{
        {fire, u"Fire"_s, &d.fire}, {genel, u"Genel gider"_s, &d.genel_gider}, {kar, u"Kâr payı"_s, &d.kar}};
    for (const auto& [kutu, ad, alan] : oranlar) {
        try {
            const auto deger = sayi::coz(kutu->text().trimmed());
            if (deger && *deger < sayi::SIFIR)
                sorunlar << ad + u": eksi olamaz"_s;
            else
                *alan = deger.value_or(sayi::SIFIR);
        } catch (const DegerHatasi& h) {
            sorunlar << ad + u": "_s + h.mesaj();
        }
    }

    maliyet::KurTablosu yeni_kurlar;
    for (int r = 0; r < kurlar->rowCount(); ++r) {
        QString kod;
        try {
            kod = katalog::para_coz(hucre(kurlar, r, 0), QString());
        } catch (const DegerHatasi& h) {
            sorunlar << u"Kur "_s + QString::number(r + 1) + u": "_s + h.mesaj();
            continue;
        }
        if (kod.isEmpty()) continue;
        if (yeni_kurlar.contains(kod)) {
            sorunlar << kod + u" kuru iki kez yazılmış"_s;
            continue;
        }
        if (kod == u"TRY"_s) {
            yeni_kurlar.emplace(kod, maliyet::Kur{Ondalik(1), QString()});
            continue;
        }
        std::optional<Ondalik> kur;
        try {
            kur = sayi::coz(hucre(kurlar, r, 1));
        } catch (const DegerHatasi& h) {
            sorunlar << kod + u" kuru: "_s + h.mesaj();
            continue;
        }
        if (!kur) continue;
        if (*kur == sayi::SIFIR) {
            sorunlar << kod + u" kuru sıfır olamaz"_s;
            continue;
        }
        QString tarih;
        try {
            tarih = katalog::_tarih(xlsx::Hucre(hucre(kurlar, r, 2)));
        } catch (const DegerHatasi& h) {
            sorunlar << kod + u" kuru: "_s + h.mesaj();
            continue;
        }
        if (tarih.isEmpty()) tarih = QDate::currentDate().toString(Qt::ISODate);
        if (const QString gosterilen = tarih_yaz(tarih); hucre(kurlar, r, 2) != gosterilen) {
            _yukleniyor = true;
            if (QTableWidgetItem* o = kurlar->item(r, 2))
                o->setText(gosterilen);
            else
                kurlar->setItem(r, 2, new QTableWidgetItem(gosterilen));
            _yukleniyor = false;
        }
        yeni_kurlar.emplace(kod, maliyet::Kur{*kur, tarih});
    }
    if (!yeni_kurlar.contains(u"TRY"_s)) {
        maliyet::KurTablosu tl_ile;
        tl_ile.emplace(u"TRY"_s, maliyet::Kur{Ondalik(1), QString()});
        for (const auto& [kod, kur] : yeni_kurlar) tl_ile.emplace(kod, kur);
        yeni_kurlar = std::move(tl_ile);
    }
    d.kurlar = std::move(yeni_kurlar);

    std::vector<maliyet::Iscilik> isler;
    for (int r = 0; r < iscilik->rowCount(); ++r) {
        try {
            const auto saat = sayi::coz(hucre(iscilik, r, 1));
            const auto ucret = sayi::coz(hucre(iscilik, r, 2));
            if (!saat || !ucret) continue;
            QString ad = hucre(iscilik, r, 0);
            if (ad.isEmpty()) ad = u"İş "_s + QString::number(r + 1);
            isler.push_back({ad, *saat, *ucret});
        } catch (const DegerHatasi&) {
            continue;
        }
    }
    d.iscilik = std::move(isler);

    std::vector<maliyet::EkSatir> ekler;
    const QStringList adlar = tur_adlari();
    for (int r = 0; r < ek->rowCount(); ++r) {
        const QString satir = u"Ek satır "_s + QString::number(r + 1);
        std::optional<Ondalik> tutar;
        try {
            tutar = sayi::coz(hucre(ek, r, 2));
        } catch (const DegerHatasi&) {
            continue;
        }
        const QString etiket = hucre(ek, r, 1);
        QString tur;
        for (const auto& [kod, ad] : maliyet::TURLER)
            if (ad == etiket) tur = kod;
        if (tur.isEmpty()) {
            sorunlar << satir + u": tür \""_s + etiket + u"\" ("_s + adlar.join(u", "_s) + u")"_s;
            continue;
        }
        QString para;
        try {
            para = katalog::para_coz(hucre(ek, r, 3));
        } catch (const DegerHatasi& h) {
            sorunlar << satir + u": "_s + h.mesaj();
            continue;
        }
        if (!tutar) continue;
        ekler.push_back({hucre(ek, r, 0), tur, *tutar, para});
    }
    d.ek_satirlar = std::move(ekler);

    if (sorunlar.isEmpty())
        hata->clear();
    else
        hata->setText(u"Uygulanmayan değerler: "_s + _html(sorunlar.join(u"; "_s)));
    if (icerik() != onceki) d.degisti = true;
    p->hesapla();
}

void MaliyetSayfasi::goster() {
    const maliyet::Sonuc& s = *p->sonuc;
    const maliyet::MaliyetDosyasi& d = p->dosya;
    QList<std::pair<QString, std::optional<Ondalik>>> satirlar;
    for (const auto& [kod, ad] : maliyet::TURLER) satirlar.append({ad, s.turler.at(kod)});
    satirlar.append({u"Fire (malzemenin %"_s + sayi::miktar_yaz(d.fire) +
                         (s.firesiz != sayi::SIFIR ? u"; levha planlı sac hariç"_s : QString()) + u")"_s,
                     s.fire});
    satirlar.append({u"Ara toplam"_s, s.ara});
    satirlar.append({u"Genel gider (%"_s + sayi::miktar_yaz(d.genel_gider) + u")"_s, s.genel_gider});
    satirlar.append({u"Maliyet"_s, s.maliyet});
    satirlar.append({u"ÖNERİLEN FİYAT (kâr payı %"_s + sayi::miktar_yaz(d.kar) + u")"_s, s.onerilen});
    QStringList dovizler;
    for (const auto& [kod, tutar] : s.doviz) dovizler << kod;
    dovizler.sort();
    for (const QString& kod : dovizler)
        satirlar.append({u"Önerilen fiyat — "_s + kod + u" karşılığı"_s, s.doviz.at(kod)});
    QString son = u"Fiyatı olmayan kalem: "_s + QString::number(s.fiyatsiz);
    if (!s.kursuz.isEmpty()) son += u"; kuru girilmemiş: "_s + s.kursuz.join(u", "_s);
    satirlar.append({son, std::nullopt});

    sonuc->setRowCount(int(satirlar.size()));
    QFont kalin = sonuc->font();
    kalin.setBold(true);
    for (int i = 0; i < satirlar.size(); ++i) {
        const auto& [etiket, tutar] = satirlar[i];
        auto* sol = new QTableWidgetItem(etiket);
        auto* sag = new QTableWidgetItem(tutar ? sayi::yaz(tutar) : QString());
        sag->setTextAlignment(SAG);
        if (etiket.startsWith(u"ÖNERİLEN"_s) || etiket.startsWith(u"Maliyet"_s)) {
            sol->setFont(kalin);
            sag->setFont(kalin);
        }
        sonuc->setItem(i, 0, sol);
        sonuc->setItem(i, 1, sag);
    }
    // Without a parts list the cost file can be neither saved nor asked about on closing: what
    // was typed there would be lost, so nothing can be typed.
    const bool liste_var = p->liste != nullptr;
    for (QWidget* w : std::as_const(_girdiler)) {
        w->setEnabled(liste_var);
        w->setToolTip(liste_var ? QString() : u"Önce bir parça listesi açın."_s);
    }
    levha_goster();
}

void MaliyetSayfasi::levha_goster() {
    const maliyet::MaliyetDosyasi& d = p->dosya;
    QString metin;
    if (d.plan) {
        const levha::LevhaPlani& plan = *d.plan;
        metin = bicimli(_html(plan.ad()));
        QStringList kaynak;
        for (const char* anahtar : {"urun", "surum"}) {
            const auto k = plan.kaynak.find(anahtar);
            if (k != plan.kaynak.end() && k->is_string() && !k->get<std::string>().empty())
                kaynak << QString::fromStdString(k->get<std::string>());
        }
        if (!kaynak.isEmpty())
            metin += u" ("_s + _html(kaynak.join(u' ')) + u", "_s + _html(tarih_yaz(plan.uretildi.left(10))) + u")"_s;
        int uygulanan = 0;
        for (const maliyet::Satir& r : p->sonuc->satirlar) uygulanan += r.levha ? 1 : 0;
        metin += u" · uygulanan grup: "_s + QString::number(uygulanan) + u" / "_s +
                 QString::number(plan.gruplar.size()) +
                 u". Sac miktarı levhaların brütü; genel fire yalnız plana girmeyen parçalara."_s;
    } else {
        metin = u"Levha planı yok: sac hammaddesi net kütle + genel fireyle hesaplanıyor. LUMIKAR KESİM PLANI'nın "
                u"<i>&lt;kök kod&gt;.levha.json</i> dosyası parça listesinin yanında ya da <i>..\\XLSX DOSYALARI</i> "
                u"klasöründe olursa kendiliğinden bulunur."_s;
    }
    const QStringList notlar = p->levha_notlari + p->sonuc->levha_uyarilari;
    if (!notlar.isEmpty()) {
        QStringList gosterilen;
        for (const QString& n : notlar.mid(0, GOSTERILEN_NOT)) gosterilen << _html(n);
        QString ek_ = gosterilen.join(u"<br>"_s);
        if (notlar.size() > GOSTERILEN_NOT)
            ek_ += u"<br>… (+"_s + QString::number(notlar.size() - GOSTERILEN_NOT) + u")"_s;
        metin += u"<br><span style='color:#8a4b00'>"_s + ek_ + u"</span>"_s;
    }
    levha->setText(metin);
    levha_kaldir->setEnabled(d.plan != nullptr);
    levha_sec->setEnabled(p->liste && p->liste->bicim == u"ezl-1"_s);
}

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
    oku();
}

void MaliyetSayfasi::_kur_sil() {
    const int r = kurlar->currentRow();
    const QTableWidgetItem* o = r >= 0 ? kurlar->item(r, 0) : nullptr;
    if (r < 0 || (o && o->text() == u"TRY"_s)) return;
    kurlar->removeRow(r);
    oku();
}

void MaliyetSayfasi::_iscilik_ekle() {
    _satir_ekle(iscilik, {u"İmalat"_s, QString(), QString()});
    oku();
}

void MaliyetSayfasi::_iscilik_sil() { _satir_sil(iscilik); }

void MaliyetSayfasi::_ek_ekle() {
    _satir_ekle(ek, {QString(), maliyet::TUR_ADI.at(maliyet::DIGER), QString(), u"TRY"_s});
    oku();
}

void MaliyetSayfasi::_ek_sil() { _satir_sil(ek); }

void MaliyetSayfasi::_satir_sil(QTableWidget* tablo) {
    const int r = tablo->currentRow();
    if (r < 0) return;
    tablo->removeRow(r);
    oku();
}

}  // namespace zm::pencere
