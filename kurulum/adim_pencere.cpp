// The hidden main window on the 5,000-item sample: open and price, sort and filter, assembly tree.
#include "kurulum/adim_yardim.h"
#include "kurulum/denetim.h"

#include "zm/maliyet/ornek.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/pencere/cerceve/tablo.h"
#include "zm/pencere/liste/liste_sayfasi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

constexpr int KALEM = 5000;
constexpr int TUTAR_SUTUNU = 11;  // "Tutar (TL)"

// The window every later step drives: its own settings file, questions answered yes, messages
// collected instead of shown, the close question answered "kaydetme", drawn but never on screen.
// Choosers, dialogs and the browser are answered "cancelled" until a step sets its own answer:
// a step that failed before doing so must not leave the run waiting on a dialog nobody sees.
pencere::AnaPencere& gizli_pencere(Ortam& o, katalog::Katalog katalog) {
    o.ayarlar = std::make_unique<QSettings>(gecici_yol(o, u"ayar.ini"_s), QSettings::IniFormat);
    o.ana_pencere = std::make_unique<pencere::AnaPencere>(o.ayarlar.get(), false);
    pencere::AnaPencere& p = *o.ana_pencere;
    p.arka_plan = false;
    p.soru = [](const QString&, const QString&) { return true; };
    iletileri_topla(o, p);
    p.kapanis_sorusu = [](const QString&) { return u"kaydetme"_s; };
    p.dosya_sec = [](const QString&, const QString&, bool, const QString&) { return QString(); };
    p.dosyalar_sec = [](const QString&, const QString&) { return QStringList(); };
    p.pencere_ac = [](QDialog*) { return false; };
    p.tarayici_ac = [](const QString&) { return false; };
    p.katalog = std::move(katalog);
    p.setAttribute(Qt::WA_DontShowOnScreen);
    p.show();
    QCoreApplication::processEvents();
    return p;
}

// The text the list table shows in a row's column.
QString tablo_metni(const pencere::Tablo& model, int satir, pencere::ListeSutunu sutun) {
    return model.index(satir, pencere::sutun_no(sutun)).data().toString();
}

// The sample item a table row shows.
QString satir_anahtari(const pencere::Tablo& model, int satir) {
    using pencere::ListeSutunu;
    return ornek_anahtari(tablo_metni(model, satir, ListeSutunu::kod), tablo_metni(model, satir, ListeSutunu::uretici),
                          tablo_metni(model, satir, ListeSutunu::siparis_no));
}

// Every sample item stands in the table once, with the amount worked out for it in the Turkish form
// the program writes (`yaz`) and in the one worked out here.
void tabloyu_denetle(const pencere::Tablo& model, const Ornek& ornek, const BeklenenMaliyet& beklenen) {
    KalemSayimi sayim(ornek, u"tablo"_s);
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString anahtar = satir_anahtari(model, r);
        sayim.satir(anahtar);
        const std::optional<Ondalik> tutar = beklenen.tutari(anahtar);
        const QString gorunen = tablo_metni(model, r, pencere::ListeSutunu::tutar_tl);
        dogrula(gorunen == sayi::yaz(tutar) && gorunen == (tutar ? tl_metni(*tutar) : QString()),
                anahtar + u": Tutar (TL) "_s + gorunen + u" ≠ "_s + (tutar ? tl_metni(*tutar) : QString()));
    }
    sayim.tamam(ornek.anahtarlar.size());
}

}  // namespace

Ek pencere(Ortam& o) {
    auto [yol, katalog] = ornek::uret(KALEM, QString::fromStdU16String(o.gecici.u16string()));
    const std::vector<katalog::Kayit> kayitlar = kayit_kopyalari(katalog);  // as generated
    pencere::AnaPencere& p = gizli_pencere(o, std::move(katalog));

    QElapsedTimer saat;
    saat.start();
    const bool acildi = p.liste_ac(yol);  // before the messages are read: they come from opening
    dogrula(acildi, o.iletiler_eki());
    QCoreApplication::processEvents();
    p.liste_sayfasi->tablo->viewport()->repaint();  // the first screen of rows is part of the time
    o.p = &p;
    o.yol = yol;
    dogrula(p.liste_sayfasi->model->rowCount() == KALEM);
    Ek ek;
    ek["acilis_ms"] = milisaniye(saat);
    ek["fiyatsiz"] = p.sonuc->fiyatsiz;
    ek["kursuz"] = p.sonuc->kursuz;

    // Priced from the sample's records alone: the fresh cost file has a rate for TRY only.
    o.ornek = std::make_unique<const Ornek>(ornek_oku(yol, kayitlar));
    const Ornek& ornek = o.ornek_bilgisi();
    const BeklenenMaliyet beklenen = bekleneni_hesapla(ornek, toplam_miktarlar(o, yol), o.girdiler);
    dogrula(p.sonuc->fiyatsiz == ornek.kayitsiz, u"fiyatsız "_s + QString::number(p.sonuc->fiyatsiz) +
                                                     u", örnekte kaydı olmayan "_s + QString::number(ornek.kayitsiz));
    dogrula(p.sonuc->kursuz == QStringList{u"EUR"_s, u"USD"_s}, Ek(p.sonuc->kursuz));
    maliyeti_denetle(*p.sonuc, beklenen, ornek);
    tabloyu_denetle(*p.liste_sayfasi->model, ornek, beklenen);
    return ek;
}

namespace {

// The bought items of the maker in the sample: no other column of its rows holds "rulman".
int rulmanlar(const Ornek& ornek) {
    int adet = 0;
    for (const OrnekKalem& k : ornek.kalemler) adet += k.uretici == u"ÖRNEK RULMAN"_s;
    return adet;
}

// The first row, read as the table shows it, whose amount is above the one before or follows a row
// without one; -1 when the rows run from the largest amount down, the rows without one last.
int siralanmamis(const pencere::Tablo& model) {
    std::optional<Ondalik> onceki = sayi::coz(model.index(0, TUTAR_SUTUNU).data().toString());
    for (int r = 1; r < model.rowCount(); ++r) {
        const std::optional<Ondalik> tutar = sayi::coz(model.index(r, TUTAR_SUTUNU).data().toString());
        if (tutar && (!onceki || *tutar > *onceki)) return r;
        onceki = tutar;
    }
    return -1;
}

}  // namespace

Ek sirala_suz(Ortam& o) {
    pencere::ListeSayfasi& sayfa = *o.pencere().liste_sayfasi;
    sayfa.model->sort(TUTAR_SUTUNU, Qt::DescendingOrder);
    sayfa.suzgec->setText(u"rulman"_s);
    QCoreApplication::processEvents();
    const int suzulen = sayfa.model->rowCount();
    QStringList ureticiler;  // of the rows the filter left
    for (int r = 0; r < suzulen; ++r) ureticiler << tablo_metni(*sayfa.model, r, pencere::ListeSutunu::uretici);
    sayfa.suzgec->setText(QString());  // later steps see every row, still sorted by amount
    dogrula(suzulen > 0 && suzulen < KALEM);
    const int beklenen = rulmanlar(o.ornek_bilgisi());
    dogrula(suzulen == beklenen, Ek::array({suzulen, beklenen}));
    ureticiler.removeAll(u"ÖRNEK RULMAN"_s);
    dogrula(ureticiler.isEmpty(), u"süzgeç başka üreticileri de bıraktı: "_s + ureticiler.value(0));
    const int tumu = sayfa.model->rowCount();
    dogrula(tumu == KALEM, u"süzgeç boşalınca "_s + QString::number(tumu) + u" satır"_s);
    const QString baslik = sayfa.model->headerData(TUTAR_SUTUNU, Qt::Horizontal).toString();
    dogrula(baslik == u"Tutar (TL)"_s, u"sıralanan sütun "_s + baslik);
    const int satir = siralanmamis(*sayfa.model);
    dogrula(satir < 0, u"Tutar (TL) azalan sırada değil: "_s + QString::number(satir + 1) + u". satır"_s);
    return {{"suzulen", suzulen}};
}

Ek agac_gorunumu(Ortam& o) {
    pencere::AnaPencere& p = o.pencere();
    pencere::ListeSayfasi& sayfa = *p.liste_sayfasi;
    QElapsedTimer saat;
    saat.start();
    sayfa.agac_kutusu->setChecked(true);
    QCoreApplication::processEvents();
    const double sn = std::nearbyint(double(saat.nsecsElapsed()) / 1e7) / 100;

    const int sutun = int(pencere::ListeSayfasi::AGAC_SUTUNLARI.indexOf(u"Alt toplam (TL)"_s));
    const QString kok = sayfa.agac_model->index(0, sutun).data().toString();
    Ondalik toplam;
    for (const maliyet::Satir& satir : p.sonuc->satirlar)
        if (satir.tutar_tl) toplam += *satir.tutar_tl;
    dogrula(kok == sayi::yaz(toplam), Ek::array({kok, toplam}));
    const int alt = sayfa.agac_model->rowCount(sayfa.agac_model->index(0, 0));
    dogrula(alt == KALEM / 50, Ek(alt));

    // The sum again, from the sample's records at the TRY-only rates of the fresh cost file, and
    // the root's children by their codes.
    const Ornek& ornek = o.ornek_bilgisi();
    Ondalik ornek_toplami;
    for (const Ondalik& tutar : bekleneni_hesapla(ornek, toplam_miktarlar(o, o.yol), o.girdiler).tutar)
        ornek_toplami += tutar;
    dogrula(kok == tl_metni(ornek_toplami), Ek::array({kok, tl_metni(ornek_toplami)}));
    QStringList kodlar;
    const QModelIndex kok_hucresi = sayfa.agac_model->index(0, 0);
    for (int r = 0; r < alt; ++r)
        kodlar << sayfa.agac_model->index(r, pencere::sutun_no(pencere::AgacSutunu::kod), kok_hucresi).data().toString();
    QStringList olmali = ornek.alt_montajlar;
    kodlar.sort();
    olmali.sort();
    dogrula(kodlar == olmali, u"kökün altındakiler: "_s + kodlar.mid(0, 3).join(u", "_s) + u" …"_s);

    sayfa.agac_kutusu->setChecked(false);
    dogrula(sayfa.yigin->currentWidget() == sayfa.tablo, u"kutu kaldırılınca tablo görünmüyor"_s);
    return {{"sn", sn}, {"kok", kok}};
}

}  // namespace zm::kurulum
