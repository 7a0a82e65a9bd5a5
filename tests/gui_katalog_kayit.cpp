// The catalogue record editor: what it shows, how it reads the inputs back and what it refuses.

#include "zm/pencere/katalog/kayit_penceresi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zm::katalog::Kayit;
using zm::pencere::KayitPenceresi;

namespace {

// Tests the record editor on its own. A test builds it on a Kayit, reaches the inputs through
// kutular by field name, and presses OK with tamam(); the editor then either fills sonuc and is
// accepted, or puts a message in hata and leaves sonuc empty. The inputs hold Turkish text such as
// "12,5", while d() takes a decimal point and returns an optional, so that it compares directly
// with the record's optional numbers.
std::optional<zm::Ondalik> d(const char* s) { return zm::Ondalik(std::string_view(s)); }

// Gives null for the currency field, which is a combo box and has its own helper.
QLineEdit* satir(KayitPenceresi& p, const QString& alan) { return qobject_cast<QLineEdit*>(p.kutular.value(alan)); }
QComboBox* para(KayitPenceresi& p) { return qobject_cast<QComboBox*>(p.kutular.value(u"para"_s)); }
// The click is handled before it returns, so hata, sonuc and result() can be read straight after.
void tamam(KayitPenceresi& p) { p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

}  // namespace

TEST(KayitPenceresi, YeniKayitBosAcilirVeKimliksizReddedilir) {
    KayitPenceresi p(nullptr, Kayit{}, u"Katalog kaydı ekle"_s);
    EXPECT_EQ(p.windowTitle(), u"Katalog kaydı ekle"_s);
    // The preference is not among these inputs; it has its own check box in tercih.
    ASSERT_EQ(p.kutular.size(), 13);
    for (const zm::katalog::Alan& a : zm::katalog::ALANLAR) {
        // The currency input is not a line edit, so satir() would return null for it.
        if (a.ad == u"para"_s) continue;
        SCOPED_TRACE(a.ad.toStdString());
        EXPECT_TRUE(satir(p, a.ad)->text().isEmpty());
        // The mask leaves out the vertical alignment; only the number fields are aligned to the
        // right.
        EXPECT_EQ(satir(p, a.ad)->alignment() & Qt::AlignRight, a.sayi ? Qt::AlignRight : Qt::Alignment{});
    }
    EXPECT_TRUE(para(p)->isEditable());
    EXPECT_EQ(para(p)->currentText(), u"TRY"_s);
    EXPECT_EQ(para(p)->count(), 7);
    EXPECT_EQ(satir(p, u"tarih"_s)->placeholderText(), u"GG.AA.YYYY"_s);
    EXPECT_FALSE(p.tercih->isChecked());
    EXPECT_EQ(p.hata->styleSheet(), u"color: #b3261e;"_s);

    tamam(p);
    EXPECT_EQ(p.hata->text(), u"Kod ya da sipariş no yazılmalı."_s);
    EXPECT_FALSE(p.sonuc);
    EXPECT_NE(p.result(), QDialog::Accepted);
}

TEST(KayitPenceresi, KayitTurkceGosterilirVeAynenGeriOkunur) {
    Kayit k;
    k.kod = u"K-1"_s;
    k.tanim = u"Vida M6"_s;
    // The trailing zeros must go from the shown text: typed as "6.000" it would be read as six
    // thousand, in the way "12.500" is read as 12500.
    k.paket = d("6.000");
    k.birim_fiyat = d("1234.5");
    k.para = u"SEK"_s;
    k.iskonto_yuzde = d("12.50");
    k.tarih = u"2026-11-19"_s;
    k.tercih = true;
    KayitPenceresi p(nullptr, k, u"Katalog kaydını düzelt"_s);
    EXPECT_EQ(satir(p, u"paket"_s)->text(), u"6"_s);
    // The dot groups thousands and the comma starts the decimals.
    EXPECT_EQ(satir(p, u"birim_fiyat"_s)->text(), u"1.234,5"_s);
    EXPECT_EQ(satir(p, u"iskonto_yuzde"_s)->text(), u"12,5"_s);
    EXPECT_EQ(satir(p, u"tarih"_s)->text(), u"19.11.2026"_s);
    EXPECT_EQ(para(p)->currentText(), u"SEK"_s);
    EXPECT_TRUE(p.tercih->isChecked());

    // Pressing OK with nothing edited must give back the same values, so the shown forms have to
    // be readable by the editor itself.
    tamam(p);
    ASSERT_TRUE(p.sonuc);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(p.sonuc->birim_fiyat, d("1234.5"));
    // The date was shown as 19.11.2026 and is stored in ISO form again.
    EXPECT_EQ(p.sonuc->tarih, u"2026-11-19"_s);
    EXPECT_EQ(p.sonuc->para, u"SEK"_s);
    EXPECT_EQ(p.sonuc->tanim, k.tanim);
    EXPECT_TRUE(p.sonuc->tercih);
    EXPECT_EQ(k.birim_fiyat, d("1234.5"));  // the shown record is never touched
}

TEST(KayitPenceresi, GirdilerKatalogKurallariylaOkunur) {
    struct Durum {
        QString alan, metin;
        QString hata;  // empty: accepted
        // Needed by each case without an error text, since calling an empty function would throw.
        std::function<bool(const Kayit&)> dogru = {};
    };
    // A two-digit year 26 becomes 2026, and slashes separate a date but dashes do not. A dot
    // before three digits groups thousands, so "12.500" is 12500. Zero is allowed as a price but
    // not as a package size. An empty currency falls back to TRY, and a sign or small letters
    // become the code.
    const Durum durumlar[] = {
        {u"tarih"_s, u"19.11.26"_s, {}, [](const Kayit& k) { return k.tarih == u"2026-11-19"_s; }},
        {u"tarih"_s, u"19/11/2026"_s, {}, [](const Kayit& k) { return k.tarih == u"2026-11-19"_s; }},
        {u"tarih"_s, u"19-11-2026"_s, u"tarih okunamadı: \"19-11-2026\" (GG.AA.YYYY)"_s},
        {u"birim_fiyat"_s, u"12.500"_s, {}, [](const Kayit& k) { return k.birim_fiyat == d("12500"); }},
        {u"birim_fiyat"_s, u" 12,5 "_s, {}, [](const Kayit& k) { return k.birim_fiyat == d("12.5"); }},
        {u"birim_fiyat"_s, u"0"_s, {}, [](const Kayit& k) { return k.birim_fiyat == d("0"); }},
        {u"birim_fiyat"_s, u"on iki"_s, u"sayı okunamadı: \"on iki\""_s},
        {u"iskonto_yuzde"_s, u"%5"_s, {}, [](const Kayit& k) { return k.iskonto_yuzde == d("5"); }},
        {u"iskonto_yuzde"_s, u"-1"_s, u"İskonto % eksi olamaz"_s},
        {u"paket"_s, u"0"_s, u"Boy / paket sıfır olamaz (boş bırakın)"_s},
        {u"para"_s, u""_s, {}, [](const Kayit& k) { return k.para == u"TRY"_s; }},
        {u"para"_s, u"€"_s, {}, [](const Kayit& k) { return k.para == u"EUR"_s; }},
        {u"para"_s, u"sek"_s, {}, [](const Kayit& k) { return k.para == u"SEK"_s; }},
        {u"para"_s, u"avro!"_s, u"para birimi tanınmadı: \"avro!\""_s},
    };
    for (const Durum& d_ : durumlar) {
        SCOPED_TRACE((d_.alan + u" = "_s + d_.metin).toStdString());
        Kayit k;
        // The code satisfies the identity check, so the field under test alone decides the
        // outcome.
        k.kod = u"K"_s;
        KayitPenceresi p(nullptr, k, u"t"_s);
        if (d_.alan == u"para"_s)
            para(p)->setCurrentText(d_.metin);
        else
            satir(p, d_.alan)->setText(d_.metin);
        tamam(p);
        EXPECT_EQ(p.hata->text(), d_.hata);
        EXPECT_EQ(p.sonuc.has_value(), d_.hata.isEmpty());
        if (p.sonuc) {
            EXPECT_TRUE(d_.dogru(*p.sonuc));
        }
    }
}

TEST(KayitPenceresi, IlkHataliAlanBildirilirKimlikDenetimiSondadir) {
    KayitPenceresi p(nullptr, Kayit{}, u"t"_s);
    // Two inputs are wrong at once. The date is typed first, yet the package size is reported
    // first, so the order of typing does not matter.
    satir(p, u"tarih"_s)->setText(u"dün"_s);
    satir(p, u"paket"_s)->setText(u"-2"_s);
    tamam(p);
    EXPECT_EQ(p.hata->text(), u"Boy / paket eksi olamaz"_s);
    satir(p, u"paket"_s)->clear();
    tamam(p);
    EXPECT_EQ(p.hata->text(), u"tarih okunamadı: \"dün\" (GG.AA.YYYY)"_s);
    EXPECT_EQ(satir(p, u"paket"_s)->text(), QString());  // inputs stay as typed
    satir(p, u"tarih"_s)->clear();
    tamam(p);
    // The missing code and order number show up only when no field is wrong any more.
    EXPECT_EQ(p.hata->text(), u"Kod ya da sipariş no yazılmalı."_s);

    // An order number is enough without a code, and the blanks around it are dropped.
    satir(p, u"siparis_no"_s)->setText(u"  SN-7 "_s);
    tamam(p);
    ASSERT_TRUE(p.sonuc);
    EXPECT_EQ(p.sonuc->siparis_no, u"SN-7"_s);
    EXPECT_TRUE(p.sonuc->kod.isEmpty());
}

TEST(KayitPenceresi, TercihKaldirilirVazgecSonucBirakmaz) {
    Kayit k;
    k.kod = u"K"_s;
    k.tercih = true;
    {
        KayitPenceresi p(nullptr, k, u"t"_s);
        p.tercih->setChecked(false);
        tamam(p);
        ASSERT_TRUE(p.sonuc);
        // The editor writes to its own copy, so k is still preferred when the next window is built
        // on it.
        EXPECT_FALSE(p.sonuc->tercih);
    }
    KayitPenceresi p(nullptr, k, u"t"_s);
    satir(p, u"tanim"_s)->setText(u"yeni"_s);
    // Cancel drops the typed text: sonuc stays empty, so a caller has nothing to store.
    p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(p.result(), QDialog::Rejected);
    EXPECT_FALSE(p.sonuc);
}
