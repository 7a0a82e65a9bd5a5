#pragma once
// Link to the ezl-1 validator: finds its plug-in and loads it once for the whole run.

#include "zm/kardes/ezl_arayuz.h"

#include <QString>
#include <QStringList>

namespace zm::ezl_bag {

// The names the program uses of the validator; its plug-in must list every one.
extern const QStringList SOZLESME;

// Where the plug-in is looked for now: VL_ZEMBRA_EZL when set and not empty (blanks are a path),
// else veri/ beside the installed program, else the build tree's veri/.
QString yol();

// The validator. Once loaded it is kept for the run, whatever yol() says later. A missing file
// raises DosyaYokHatasi "ezl-1 doğrulayıcısı bulunamadı: <yol>"; a file that is no fitting plug-in
// raises DosyaHatasi with the loader's reason, and the next call tries again.
const EzlDogrulayici& modul();

}  // namespace zm::ezl_bag
