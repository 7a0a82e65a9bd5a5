# The domain's layers: a family of zm/ includes only itself and the families below it in AILELER
# (ZM_AILELER, bottom first, separated by commas), and never zm/pencere/. Every folder of zm/ but
# pencere/ and simge/ is a family of AILELER. In zm/pencere/ only ana/ knows the main window: a page
# reaches it through its own owner interface. Called by CTest with -DKAYNAK=<source tree>
# -DAILELER=…; with -DSINAMA=<folder> it plants faulty includes there first and expects each to be
# named, so the check itself is tested.
cmake_policy(VERSION 3.25)

# Adds to the caller's `bulgular` the finding "<dosya>:<line's number>: <satir>: <neden>"; the number
# is counted only for a finding.
macro(bulgu_ekle kok dosya satir neden)
  file(READ ${kok}/${dosya} _icerik)
  string(FIND "${_icerik}" "${satir}" _konum)
  string(SUBSTRING "${_icerik}" 0 ${_konum} _once)
  string(REGEX MATCHALL "\n" _satir_sonlari "${_once}")
  list(LENGTH _satir_sonlari _no)
  math(EXPR _no "${_no} + 1")
  string(STRIP "${satir}" _satir)
  list(APPEND bulgular "${dosya}:${_no}: ${_satir}: ${neden}")
endmacro()

# The findings for the tree `kok`, one line each ("zm/temel/a.cpp:3: …"), into `sonuc`.
function(katmanlari_denetle kok aileler sonuc)
  set(bulgular)
  file(GLOB klasorler LIST_DIRECTORIES true RELATIVE ${kok}/zm ${kok}/zm/*)
  foreach(klasor IN LISTS klasorler)
    if(IS_DIRECTORY ${kok}/zm/${klasor} AND NOT klasor IN_LIST aileler AND NOT klasor MATCHES "^(pencere|simge)$")
      list(APPEND bulgular "zm/${klasor}/: ZM_AILELER'de olmayan aile")
    endif()
  endforeach()
  foreach(aile IN LISTS aileler)
    list(FIND aileler ${aile} sira)
    file(GLOB_RECURSE dosyalar RELATIVE ${kok} ${kok}/zm/${aile}/*.h ${kok}/zm/${aile}/*.cpp)
    list(SORT dosyalar)
    foreach(dosya IN LISTS dosyalar)
      file(STRINGS ${kok}/${dosya} satirlar REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]zm/")
      foreach(satir IN LISTS satirlar)
        string(REGEX MATCH "[<\"]zm/([^/\">]+)/" _ "${satir}")
        set(hedef ${CMAKE_MATCH_1})
        list(FIND aileler "${hedef}" hedef_sirasi)
        if(hedef STREQUAL "pencere")
          set(neden "alan kodu pencere katmanını içeremez")
        elseif(hedef_sirasi EQUAL -1)
          set(neden "zm/${hedef}/ ZM_AILELER'de yok")
        elseif(hedef_sirasi GREATER sira)
          set(neden "${hedef} ailesi ${aile} ailesinin üstünde")
        else()
          continue()
        endif()
        bulgu_ekle(${kok} ${dosya} "${satir}" "${neden}")
      endforeach()
    endforeach()
  endforeach()
  file(GLOB_RECURSE sayfalar RELATIVE ${kok} ${kok}/zm/pencere/*.h ${kok}/zm/pencere/*.cpp)
  list(FILTER sayfalar EXCLUDE REGEX "^zm/pencere/ana/")
  list(SORT sayfalar)
  foreach(dosya IN LISTS sayfalar)
    file(STRINGS ${kok}/${dosya} satirlar REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]zm/pencere/ana/")
    foreach(satir IN LISTS satirlar)
      bulgu_ekle(${kok} ${dosya} "${satir}" "ana pencereyi yalnız ana/ bilir; sayfa kendi Sahip arayüzünü kullanır")
    endforeach()
  endforeach()
  set(${sonuc} "${bulgular}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" AILELER "${AILELER}")

if(DEFINED SINAMA)
  file(REMOVE_RECURSE ${SINAMA})
  file(WRITE ${SINAMA}/zm/temel/alt.h "#pragma once\n#include \"zm/temel/alt2.h\"\n")
  file(WRITE ${SINAMA}/zm/temel/alt.cpp "#include \"zm/temel/alt.h\"\n\n// #include \"zm/dosya/ust.h\"\n  #  include <zm/dosya/ust.h>\n")
  file(WRITE ${SINAMA}/zm/dosya/ust.h "#pragma once\n#include \"zm/temel/alt.h\"\n#include \"zm/pencere/ana/ana_pencere.h\"\n#include \"zm/yok/x.h\"\n")
  file(MAKE_DIRECTORY ${SINAMA}/zm/yabanci)
  file(WRITE ${SINAMA}/zm/pencere/ana/ana_pencere.h "#pragma once\n#include \"zm/pencere/liste/sayfa.h\"\n")
  file(WRITE ${SINAMA}/zm/pencere/liste/sayfa.h "#pragma once\n#include \"zm/temel/alt.h\"\n")
  file(WRITE ${SINAMA}/zm/pencere/liste/sayfa.cpp "#include \"zm/pencere/liste/sayfa.h\"\n#include \"zm/pencere/ana/ana_pencere.h\"\n")
  katmanlari_denetle(${SINAMA} "temel;dosya" bulgular)
  set(beklenen
      "zm/yabanci/: ZM_AILELER'de olmayan aile"
      "zm/temel/alt.cpp:4: #  include <zm/dosya/ust.h>: dosya ailesi temel ailesinin üstünde"
      "zm/dosya/ust.h:3: #include \"zm/pencere/ana/ana_pencere.h\": alan kodu pencere katmanını içeremez"
      "zm/dosya/ust.h:4: #include \"zm/yok/x.h\": zm/yok/ ZM_AILELER'de yok"
      "zm/pencere/liste/sayfa.cpp:2: #include \"zm/pencere/ana/ana_pencere.h\": ana pencereyi yalnız ana/ bilir; sayfa kendi Sahip arayüzünü kullanır")
  if(NOT bulgular STREQUAL beklenen)
    list(JOIN bulgular "\n" b)
    list(JOIN beklenen "\n" e)
    message(FATAL_ERROR "denetim beklenenden başka buldu:\n${b}\nbeklenen:\n${e}")
  endif()
  return()
endif()

katmanlari_denetle(${KAYNAK} "${AILELER}" bulgular)
if(bulgular)
  list(JOIN bulgular "\n" metin)
  list(JOIN AILELER " < " sira)
  message(FATAL_ERROR "katman sırasına aykırı (${sira}):\n${metin}")
endif()
