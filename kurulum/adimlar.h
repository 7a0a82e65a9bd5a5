#pragma once
// The smoke test's steps, in run order. Each returns its extra data for the report or throws.
#include "kurulum/ortam.h"

namespace zm::kurulum {

// Installation
Ek surum_ve_ezl(Ortam&);
Ek turkce_ceviri(Ortam&);
Ek simge(Ortam&);
// Window
Ek pencere(Ortam&);
Ek sirala_suz(Ortam&);
Ek agac_gorunumu(Ortam&);
// Cost file and workbooks
Ek maliyet(Ortam&);
Ek katalog_gidis_donus(Ortam&);
Ek xlsx(Ortam&);
Ek geri_al(Ortam&);
// Revision difference and purchase list
Ek revizyon(Ortam&);
Ek satinalma(Ortam&);
// Exchange
Ek aktarim(Ortam&);
Ek malzeme_esdeger(Ortam&);
Ek teravin(Ortam&);
Ek darvento_csv(Ortam&);
// CSV and raw material
Ek csv_ac(Ortam&);
Ek hammadde(Ortam&);
// Cutting list, shared lock, code check, sheet plan, support request
Ek kesim_listesi(Ortam&);
Ek ortak_kilit(Ortam&);
Ek kod_denetimi(Ortam&);
Ek levha_plani(Ortam&);
Ek destek_talebi(Ortam&);
Ek kesim_levha(Ortam&);

}  // namespace zm::kurulum
