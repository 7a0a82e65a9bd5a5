cmake_policy(VERSION 3.25)
# The smoke test as a test: runs `<program> --duman <report>` and reads the report. Every step must
# pass.
# With ONEK the program is first installed from the build tree AGAC into that fresh prefix and must
# run there as the installed product, which compares the sibling-module copies with their digests.
# EV is the home folder the run sees, so no user setting is touched.
if(DEFINED ONEK)
  file(REMOVE_RECURSE ${ONEK})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${AGAC} --prefix ${ONEK}
                  RESULT_VARIABLE sonuc OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
  if(NOT sonuc EQUAL 0)
    message(FATAL_ERROR "kurulamadı (${sonuc}):\n${cikti}")
  endif()
  set(PROGRAM ${ONEK}/VeloraZembra)
  set(RAPOR ${ONEK}/duman.json)
  set(EV ${ONEK}/ev)
endif()

file(REMOVE ${RAPOR})
file(MAKE_DIRECTORY ${EV})
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${EV} XDG_CONFIG_HOME=${EV}/.config
                        ${PROGRAM} --duman ${RAPOR}
                RESULT_VARIABLE cikis OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
if(NOT EXISTS ${RAPOR})
  message(FATAL_ERROR "rapor yazılmadı (çıkış ${cikis}):\n${cikti}")
endif()
file(READ ${RAPOR} rapor)

string(JSON adet LENGTH "${rapor}" adimlar)
if(NOT adet EQUAL 24)
  message(FATAL_ERROR "raporda ${adet} adım var, 24 olmalı")
endif()
string(JSON tamam GET "${rapor}" tamam)
if((tamam AND NOT cikis EQUAL 0) OR (NOT tamam AND NOT cikis EQUAL 1))
  message(FATAL_ERROR "çıkış kodu ${cikis}, raporun \"tamam\" değeri ${tamam}")
endif()

set(hatalar "")
math(EXPR son "${adet} - 1")
foreach(i RANGE ${son})
  string(JSON ad GET "${rapor}" adimlar ${i} ad)
  string(JSON ms GET "${rapor}" adimlar ${i} ms)
  string(JSON gecti GET "${rapor}" adimlar ${i} tamam)
  if(gecti)
    message(STATUS "${ad}: ${ms} ms")
  else()
    string(JSON hata GET "${rapor}" adimlar ${i} hata)
    string(APPEND hatalar "\n${ad}:\n${hata}\n")
  endif()
endforeach()
string(JSON toplam GET "${rapor}" toplam_ms)
message(STATUS "toplam ${toplam} ms")
if(hatalar)
  message(FATAL_ERROR "başarısız adımlar:${hatalar}")
endif()

if(DEFINED ONEK)
  string(JSON derlenmis GET "${rapor}" adimlar 0 ek derlenmis)
  string(JSON ozet ERROR_VARIABLE yok GET "${rapor}" adimlar 0 ek ezl_sha)
  if(NOT derlenmis OR yok)
    message(FATAL_ERROR "kurulu program kurulu gibi çalışmadı: derlenmis ${derlenmis}, ezl_sha ${ozet}")
  endif()
endif()
