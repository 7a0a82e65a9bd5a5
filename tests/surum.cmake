# The version is written once, as SURUM in zm/temel/paket.h: the project's version (handed in as
# SURUM) must be that one, and no build file may write the number itself; the Windows version record
# and the zip's name take it from the project. Called by CTest with -DKAYNAK=<source tree> -DSURUM=<version>.
cmake_policy(VERSION 3.25)

file(READ ${KAYNAK}/zm/temel/paket.h paket)
string(FIND "${paket}" "SURUM = QStringLiteral(\"${SURUM}\");" yer)
if(yer EQUAL -1)
  message(FATAL_ERROR "Projenin sürümü ${SURUM}, zm/temel/paket.h'deki SURUM değil")
endif()

file(GLOB_RECURSE dosyalar RELATIVE ${KAYNAK} ${KAYNAK}/CMakeLists.txt ${KAYNAK}/*.cmake ${KAYNAK}/*.in
     ${KAYNAK}/*.rc ${KAYNAK}/*.sh ${KAYNAK}/*.json)
list(FILTER dosyalar EXCLUDE REGEX "^(build|fuzz/korpus|tests)/")
string(REPLACE "." "\\." desen "${SURUM}")
set(bulgular)
foreach(dosya IN LISTS dosyalar)
  file(STRINGS ${KAYNAK}/${dosya} satirlar REGEX "(^|[^0-9.])${desen}([^0-9]|$)")
  if(satirlar)
    list(APPEND bulgular "${dosya}: ${satirlar}")
  endif()
endforeach()
if(bulgular)
  list(JOIN bulgular "\n" bulgular)
  message(FATAL_ERROR "Sürüm numarası SURUM'dan başka yerde de yazılı:\n${bulgular}")
endif()
list(LENGTH dosyalar sayi)
message(STATUS "Sürüm ${SURUM} yalnız SURUM'da yazılı (${sayi} derleme dosyası tarandı)")
