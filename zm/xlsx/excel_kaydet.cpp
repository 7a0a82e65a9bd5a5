// Saving: the workbook model through libxlsxwriter, the warning switch-off and the safe rename.

#include "zm/xlsx/excel.h"

#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/temel/sayi.h"
#include "zm/dosya/dosya.h"
#include "zm/dosya/gecici.h"
#include "zm/dosya/sistem.h"
#include "zm/dosya/sistem_kutuphane.h"
#include "zm/xlsx/excel_ic.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace zm::excel {
namespace {

// libxlsxwriter prints doubles with the C library: a Turkish LC_NUMERIC would write "1234,5".
void sayi_yerelini_sabitle() {
    const char* simdiki = std::setlocale(LC_NUMERIC, nullptr);
    if (!simdiki || std::strcmp(simdiki, "C") != 0) std::setlocale(LC_NUMERIC, "C");
}

// libxlsxwriter's errors are English and leave out the reason; the system's error number holds it.
void denetle(lxw_error hata, const QString& yol, int sistem_hatasi = 0) {
    if (hata == LXW_NO_ERROR) return;
    QString neden;
    switch (hata) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: neden = u"bellek yetmedi"_s; break;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        neden = sistem_hatasi != 0 ? sistem::hata_nedeni(sistem_hatasi) : u"dosyaya yazılamadı"_s;
        break;
    default: neden = u"beklenmeyen yazma hatası (%1)"_s.arg(static_cast<int>(hata));
    }
    throw DosyaHatasi(yol, u"Excel dosyası yazılamadı: %1"_s.arg(neden));
}

// Frees the libxlsxwriter workbook when writing stops half-way (workbook_close never ran).
struct KitapTutucu {
    lxw_workbook* wb;
    ~KitapTutucu() {
        if (wb) lxw_workbook_free(wb);
    }
};

}  // namespace

namespace {

// A cell's markup is put together here and appended at once: a library call for each of its
// dozen pieces took a third of writing a sheet.
class Parca {
public:
    template <size_t N>
    void operator+=(const char (&sabit)[N]) {
        std::memcpy(p_, sabit, N - 1);
        p_ += N - 1;
    }
    void operator+=(std::string_view m) {
        for (const char c : m) *p_++ = c;
    }
    void operator+=(char c) { *p_++ = c; }
    template <typename Sayi>
    void sayi(Sayi deger) {
        p_ = std::to_chars(p_, tampon_.data() + tampon_.size(), deger).ptr;
    }
    void aktar(std::string& xml) {
        xml.append(tampon_.data(), static_cast<size_t>(p_ - tampon_.data()));
        p_ = tampon_.data();
    }

private:
    // The longest piece: a cell's start (column letters, row number, style number) and the start
    // of an inline text, or a whole number cell with its value (at most 24 characters).
    std::array<char, 160> tampon_;
    char* p_ = tampon_.data();
};

}  // namespace

void satir_yaz(const Sayfa& sayfa, int satir_no, const std::vector<Sayfa::Kayit>& satir, std::string& xml,
               std::vector<std::string>& harfler, std::optional<QString>& hata) {
    using T = Sayfa::Kayit::Tur;
    while (harfler.size() < satir.size())
        harfler.push_back(xlsx::sutun_harfi(static_cast<int>(harfler.size()) + 1).toStdString());
    const Kitap& kitap = sayfa.kitap();
    bool acik = false;
    Parca x;
    for (size_t c = 0; c < satir.size(); ++c) {
        const Sayfa::Kayit& k = satir[c];
        if (k.tur == T::yok || (k.tur == T::bos && k.stil == 0)) continue;
        if (k.tur != T::metin && k.tur != T::bos && k.tur != T::dogruluk && !std::isfinite(k.sayi)) {
            if (!hata)
                hata = u"%1 sayfasının %2 hücresindeki sayı sonlu değil"_s.arg(
                    sayfa.ad(), xlsx::hucre_adi(satir_no, static_cast<int>(c) + 1));
            continue;
        }
        if (!acik) {
            x += "<row r=\"";
            x.sayi(satir_no);
            x += "\">";
            acik = true;
        }
        x += "<c r=\"";
        x += harfler[c];
        x.sayi(satir_no);
        x += '"';
        if (const int bicim = kitap.bicim_no(k.stil); bicim != 0) {
            x += " s=\"";
            x.sayi(bicim);
            x += '"';
        }
        switch (k.tur) {
        case T::bos: x += "/>"; break;
        case T::metin: {
            const std::string_view m(sayfa.metin(k.metin));
            const bool koru = !m.empty() && (m.front() == ' ' || m.back() == ' ' ||
                                             m.find_first_of("\t\n\r") != std::string_view::npos);
            if (koru)
                x += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            else
                x += " t=\"inlineStr\"><is><t>";
            x.aktar(xml);
            xlsx::ic::metin_yaz(m, xml);
            x += "</t></is></c>";
            break;
        }
        case T::dogruluk:
            if (k.sayi != 0)
                x += " t=\"b\"><v>1</v></c>";
            else
                x += " t=\"b\"><v>0</v></c>";
            break;
        default:
            x += "><v>";
            x.sayi(k.sayi);
            x += "</v></c>";
        }
        x.aktar(xml);
    }
    if (acik) xml += "</row>";
}

namespace {

// The rows still held as XML; a long sheet's are deflated on a thread of their own while the rest
// of the save goes on. A cell that cannot be written stops the save here, before anything is
// written.
std::unique_ptr<xlsx::ic::Sikistirici> tutulanlari_yaz(const Sayfa& sayfa) {
    std::optional<QString> hata;
    if (const Sayfa::Akis* akis = sayfa.akis()) hata = akis->hata;
    auto son = std::make_unique<xlsx::ic::Sikistirici>(sayfa.akis() != nullptr);
    std::vector<std::string> harfler;
    const auto& tutulanlar = sayfa.tutulanlar();
    for (size_t r = 0; r < tutulanlar.size(); ++r) {
        satir_yaz(sayfa, sayfa.ilk_tutulan() + static_cast<int>(r), tutulanlar[r], son->tampon(), harfler, hata);
        son->ara();
    }
    if (hata) throw DegerHatasi(*hata);
    return son;
}

// The sheet member libxlsxwriter wrote without cells, with the cells, the true used range and the
// warning element put in: what stands before the cells, the rows deflated while they were
// appended, then the rows still held (`son`, from tutulanlari_yaz) and the rest, each deflated on
// its own.
xlsx::Sikistirilmis sayfa_uyesi(const Sayfa& sayfa, QByteArray kabuk_xml, const std::optional<QString>& alan,
                                xlsx::ic::Sikistirici& son, const QString& yol) {
    if (alan && !alan->isEmpty()) kabuk_xml = uyari_elemani_ekle(kabuk_xml, *alan);
    const std::string_view kabuk(kabuk_xml.constData(), static_cast<size_t>(kabuk_xml.size()));
    const size_t yer = kabuk.find("<sheetData/>");
    if (yer == std::string_view::npos) throw DosyaHatasi(yol, u"Excel dosyası beklenen biçimde yazılmadı"_s);

    xlsx::ic::Sikistirici bas;
    std::string& xml = bas.tampon();
    std::string_view once = kabuk.substr(0, yer);
    // libxlsxwriter states the range of what it wrote itself (the filter, the columns), not the cells.
    const size_t boyut = once.find("<dimension ref=\"");
    const size_t boyut_sonu = boyut == std::string_view::npos ? boyut : once.find("\"/>", boyut);
    if (boyut_sonu != std::string_view::npos && sayfa.son_satir() > 0) {
        xml.append(once.substr(0, boyut));
        xml += "<dimension ref=\"" + sayfa.kullanilan_alan().toStdString() + "\"/>";
        once = once.substr(boyut_sonu + 3);
    }
    xml.append(once);
    xml += "<sheetData>";
    xlsx::Sikistirilmis uye = bas.ara_sonuc();
    if (Sayfa::Akis* akis = sayfa.akis()) uye.ekle(akis->z.ara_sonuc());
    son.tampon() += "</sheetData>";
    son.tampon().append(kabuk.substr(yer + 12));
    uye.ekle(son.bitir());
    return uye;
}

}  // namespace

void Kitap::dosyaya_yaz(const QString& yol, const std::vector<std::optional<QString>>& alanlar) const {
    sayi_yerelini_sabitle();
    std::vector<std::unique_ptr<xlsx::ic::Sikistirici>> tutulanlar;
    for (const Sayfa& sayfa : sayfalar_) tutulanlar.push_back(tutulanlari_yaz(sayfa));
    const QByteArray dosya = sistem::kutuphane_yolu(yol);
    KitapTutucu tutucu{workbook_new(dosya.constData())};
    if (!tutucu.wb) throw DosyaHatasi(yol, u"Excel dosyası oluşturulamadı"_s);
    lxw_workbook* wb = tutucu.wb;

    // One format per distinct look, in the order of bicim_no: rows deflated before the save carry
    // those indexes already.
    for (size_t no = 1, sonraki = 1; no < stiller_.size(); ++no) {
        if (static_cast<size_t>(bicim_nolari_[no]) != sonraki) continue;
        ++sonraki;
        const Stil& s = stiller_[no];
        lxw_format* f = workbook_add_format(wb);
        if (const auto yerlesik = xlsx::yerlesik_bicim(s.sayi_bicimi))
            format_set_num_format_index(f, static_cast<uint8_t>(*yerlesik));
        else
            format_set_num_format(f, s.sayi_bicimi.toUtf8().constData());
        if (s.kalin) format_set_bold(f);
        if (s.dolgu) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, static_cast<lxw_color_t>(*s.dolgu));
        }
        if (lxw_format_get_xf_index(f) != bicim_nolari_[no])
            throw DosyaHatasi(yol, u"Excel dosyası yazılamadı: hücre biçimleri beklenen sırada değil"_s);
    }

    for (const Sayfa& sayfa : sayfalar_) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sayfa.ad().toUtf8().constData());
        if (!ws) throw DegerHatasi(u"Geçersiz ya da tekrarlanan sayfa adı: %1"_s.arg(sayfa.ad()));
        const auto& sutunlar = sayfa.sutunlar();
        for (size_t c = 0; c < sutunlar.size(); ++c) {
            if (!sutunlar[c].genislik && !sutunlar[c].gizli) continue;
            lxw_row_col_options gizli{};
            gizli.hidden = sutunlar[c].gizli ? 1 : 0;
            denetle(worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                             sutunlar[c].genislik.value_or(LXW_DEF_COL_WIDTH), nullptr, &gizli),
                    yol);
        }
        if (const auto [r, c] = sayfa.donuk(); r > 1 || c > 1)
            worksheet_freeze_panes(ws, static_cast<lxw_row_t>(r - 1), static_cast<lxw_col_t>(c - 1));
        if (const auto& s = sayfa.suzgec())
            denetle(worksheet_autofilter(
                        ws, static_cast<lxw_row_t>(s->first.first - 1), static_cast<lxw_col_t>(s->first.second - 1),
                        static_cast<lxw_row_t>(s->second.first - 1), static_cast<lxw_col_t>(s->second.second - 1)),
                    yol);
    }
    tutucu.wb = nullptr;  // workbook_close frees it, also on failure
    errno = 0;
    const lxw_error kapanis = workbook_close(wb);
    denetle(kapanis, yol, errno);

    // The cells go into the sheets written without them, together with the warning element.
    std::map<QString, xlsx::Sikistirilmis> hazir;
    {
        const xlsx::Arsiv arsiv(yol);
        for (size_t i = 0; i < sayfalar_.size(); ++i) {
            const QString uye = u"xl/worksheets/sheet%1.xml"_s.arg(i + 1);
            const xlsx::Sikistirilmis& s = hazir[uye] = sayfa_uyesi(
                sayfalar_[i], arsiv.oku(uye), i < alanlar.size() ? alanlar[i] : std::nullopt, *tutulanlar[i], yol);
            // What our reader would refuse is never written: the file on disk stays as it was.
            if (const auto engel = xlsx::okuma_engeli(s.boyut, s.sikistirilmis_boyut()))
                throw DosyaHatasi(yol, u"\"%1\" sayfası yeniden açılamayacağı için yazılmadı: sayfa %2"_s.arg(
                                           sayfalar_[i].ad(), *engel));
        }
        arsiv.yeniden_yaz(yol + u".tmp"_s, {}, {}, hazir);
    }
    sistem::islemler().uzerine_tasi(yol + u".tmp"_s, yol);
}

namespace {

// Worksheet children that the schema puts after ignoredErrors, in schema order: the element goes
// before the first of them that the sheet holds, tried in this order.
constexpr std::array<std::string_view, 11> IZLEYENLER{
    "smartTags",  "drawing",  "legacyDrawing",   "legacyDrawingHF", "drawingHF", "picture",
    "oleObjects", "controls", "webPublishItems", "tableParts",      "extLst"};

std::string_view yerel(std::string_view ad) {
    const size_t i = ad.find(':');
    return i == std::string_view::npos ? ad : ad.substr(i + 1);
}

}  // namespace

QByteArray uyari_elemani_ekle(const QByteArray& uye, const QString& alan) {
    const std::string_view x(uye.constData(), static_cast<size_t>(uye.size()));
    const auto bul = [&](std::string_view aranan, size_t bas) { return x.find(aranan, bas); };
    std::string onek;                         // the root's namespace prefix with its colon, given to the new elements
    size_t kapanis = std::string_view::npos;  // "</worksheet>"
    std::array<size_t, IZLEYENLER.size()> izleyen;  // first occurrence of each as a top-level child
    izleyen.fill(std::string_view::npos);
    size_t mevcut_sonu = std::string_view::npos;  // "</ignoredErrors>" of an existing element
    size_t mevcut_tek = std::string_view::npos;   // "/>" of an existing empty <ignoredErrors/>
    int derinlik = 0;
    size_t i = 0;
    while ((i = bul("<", i)) != std::string_view::npos) {
        if (x.compare(i, 4, "<!--") == 0) {
            i = bul("-->", i);
        } else if (x.compare(i, 9, "<![CDATA[") == 0) {
            i = bul("]]>", i);
        } else if (x.compare(i, 2, "<?") == 0) {
            i = bul("?>", i);
        } else if (x.compare(i, 2, "<!") == 0) {
            i = bul(">", i);
        } else if (x.compare(i, 2, "</") == 0) {
            const size_t son = bul(">", i);
            if (son == std::string_view::npos) break;
            const std::string_view ad = x.substr(i + 2, x.find_first_of(" \t\r\n>", i + 2) - i - 2);
            --derinlik;
            if (derinlik == 0) {
                kapanis = i;
                break;
            }
            if (derinlik == 1 && yerel(ad) == "ignoredErrors") mevcut_sonu = i;
            i = son;
        } else {
            const size_t ad_sonu = x.find_first_of(" \t\r\n/>", i + 1);
            if (ad_sonu == std::string_view::npos) break;
            const std::string_view ad = x.substr(i + 1, ad_sonu - i - 1);
            size_t j = ad_sonu;  // the end of the tag; attribute values may hold ">"
            char tirnak = 0;
            for (; j < x.size(); ++j) {
                if (tirnak) {
                    if (x[j] == tirnak) tirnak = 0;
                } else if (x[j] == '"' || x[j] == '\'') {
                    tirnak = x[j];
                } else if (x[j] == '>') {
                    break;
                }
            }
            if (j >= x.size()) break;
            const bool tek = x[j - 1] == '/';
            if (derinlik == 0) {
                if (yerel(ad) != "worksheet" || tek) return uye;
                if (ad.size() > 9) onek = std::string(ad.substr(0, ad.size() - 9));
            } else if (derinlik == 1) {
                const auto y = yerel(ad);
                const auto k = std::find(IZLEYENLER.begin(), IZLEYENLER.end(), y);
                if (k != IZLEYENLER.end() &&
                    izleyen[static_cast<size_t>(k - IZLEYENLER.begin())] == std::string_view::npos)
                    izleyen[static_cast<size_t>(k - IZLEYENLER.begin())] = i;
                if (y == "ignoredErrors" && tek) mevcut_tek = j - 1;
                // The cells need no look: skip to the end of the sheet data at once.
                if (y == "sheetData" && !tek) {
                    const size_t son = bul("</" + std::string(ad) + ">", j);
                    if (son == std::string_view::npos) break;
                    i = son + ad.size() + 3;
                    continue;
                }
            }
            if (!tek) ++derinlik;
            i = j;
        }
        if (i == std::string_view::npos) break;
        ++i;
    }
    if (kapanis == std::string_view::npos) return uye;

    const std::string hata = "<" + onek + "ignoredError sqref=\"" + alan.toStdString() + "\" numberStoredAsText=\"1\"/>";
    QByteArray sonuc = uye;
    if (mevcut_sonu != std::string_view::npos) {
        sonuc.insert(static_cast<qsizetype>(mevcut_sonu), hata.c_str());
    } else if (mevcut_tek != std::string_view::npos) {
        sonuc.replace(static_cast<qsizetype>(mevcut_tek), 2, (">" + hata + "</" + onek + "ignoredErrors>").c_str());
    } else {
        const std::string eleman = "<" + onek + "ignoredErrors>" + hata + "</" + onek + "ignoredErrors>";
        const auto ilk =
            std::find_if(izleyen.begin(), izleyen.end(), [](size_t k) { return k != std::string_view::npos; });
        sonuc.insert(static_cast<qsizetype>(ilk != izleyen.end() ? *ilk : kapanis), eleman.c_str());
    }
    return sonuc;
}

void ic::uyarilari_kapat(const QString& yol, const std::vector<std::optional<QString>>& alanlar) {
    std::map<QString, QString> hedefler;
    for (size_t i = 0; i < alanlar.size(); ++i)
        if (alanlar[i] && !alanlar[i]->isEmpty()) hedefler[u"xl/worksheets/sheet%1.xml"_s.arg(i + 1)] = *alanlar[i];
    const QString gecici = yol + u".tmp"_s;
    {  // closed before the replace: Windows refuses to replace a file still open
        const xlsx::Arsiv arsiv(yol);
        std::map<QString, QByteArray> yeni;
        for (const QString& uye : arsiv.uyeler()) {
            const auto h = hedefler.find(uye);
            if (h == hedefler.end()) continue;
            QByteArray eski = arsiv.oku(uye);
            QByteArray degisen = uyari_elemani_ekle(eski, h->second);
            if (degisen != eski) yeni[uye] = std::move(degisen);
        }
        arsiv.yeniden_yaz(gecici, yeni);
    }
    sistem::islemler().uzerine_tasi(gecici, yol);
}

GeciciKitap::GeciciKitap(const QString& hedef) : hedef_(hedef) {
    const auto [yol, fd] = dosya::gecici_olustur(hedef + u'.', u".yaziliyor"_s, hedef);
    yol_ = yol;
    try {
        sistem::islemler().kapat(fd, yol_);
    } catch (const DosyaHatasi& h) {
        try {
            sistem::islemler().sil(yol_);
        } catch (const Hata&) {
        }
        throw DosyaHatasi(hedef_, h.neden(), h.tur());
    }
}

GeciciKitap::~GeciciKitap() {
    if (koyuldu_) return;
    for (const QString& artik : {yol_, yol_ + u".tmp"_s}) {
        try {
            if (QFile::exists(artik)) sistem::islemler().sil(artik);
        } catch (const Hata&) {
        }
    }
}

void GeciciKitap::yerine_koy() {
    koyuldu_ = true;
    sistem::islemler().uzerine_tasi(yol_, hedef_);
    const QFileInfo hedef(hedef_);
    const QString ad = hedef.fileName();
    dosya::terk_edilmisleri_sil(hedef.path(), [&](const QString& aday) { return ic::gecici_adi_mi(aday, ad); });
}

bool ic::gecici_adi_mi(const QString& ad, const QString& hedef_adi) {
    // The zip library writes beside its output under six (Windows: eight) more characters.
    static const QRegularExpression KUYRUK(u"\\A(\\.[0-9a-f]{16})?\\.yaziliyor(\\.tmp)?(\\.[A-Za-z0-9]{6,8})?\\z"_s);
    const QString a = sistem::yol_bicimi(ad), h = sistem::yol_bicimi(hedef_adi);
    return a.startsWith(h) && KUYRUK.match(a.mid(h.size())).hasMatch();
}

void kaydet(const Kitap& wb, const QString& yol) {
    std::vector<std::optional<QString>> alanlar;
    for (int i = 0; i < wb.sayfa_sayisi(); ++i) alanlar.emplace_back(wb.sayfa(i).kullanilan_alan());
    GeciciKitap gecici(yol);
    try {
        wb.dosyaya_yaz(gecici.yol(), alanlar);
    } catch (const DosyaHatasi& h) {
        throw DosyaHatasi(yol, h.neden(), h.tur());  // the document's name, not the temporary one's
    }
    gecici.yerine_koy();
    if (wb.kesilen() > 0)
        gunluk::uyari(u"Excel hücre sınırı"_s,
                      dosya::dosya_adi(yol) + u" · %1 hücrenin metni %2 karakterde kesildi"_s.arg(wb.kesilen())
                                                  .arg(sayi::yaz(Ondalik(Kitap::HUCRE_SINIRI), 0)));
}

}  // namespace zm::excel
