# The domain's layers: a family of zm/ includes only itself and the families below it in AILELER
# (ZM_AILELER, bottom first, separated by commas), and never zm/pencere/. Every folder of zm/ but
# pencere/ and simge/ is a family of AILELER. Called by CTest with -DKAYNAK=<source tree>
# -DAILELER=…; with -DSINAMA=<folder> it plants faulty includes there first and expects each to be
# named, so the check itself is tested.
cmake_policy(VERSION 3.25)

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
        # The line's number, counted only for a finding.
        file(READ ${kok}/${dosya} icerik)
        string(FIND "${icerik}" "${satir}" konum)
        string(SUBSTRING "${icerik}" 0 ${konum} once)
        string(REGEX MATCHALL "\n" satir_sonlari "${once}")
        list(LENGTH satir_sonlari no)
        math(EXPR no "${no} + 1")
        string(STRIP "${satir}" satir)
        list(APPEND bulgular "${dosya}:${no}: ${satir}: ${neden}")
      endforeach()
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
  katmanlari_denetle(${SINAMA} "temel;dosya" bulgular)
  set(beklenen
      "zm/yabanci/: ZM_AILELER'de olmayan aile"
      "zm/temel/alt.cpp:4: #  include <zm/dosya/ust.h>: dosya ailesi temel ailesinin üstünde"
      "zm/dosya/ust.h:3: #include \"zm/pencere/ana/ana_pencere.h\": alan kodu pencere katmanını içeremez"
      "zm/dosya/ust.h:4: #include \"zm/yok/x.h\": zm/yok/ ZM_AILELER'de yok")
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
