# The install layout end to end: configures an install build (ZM_DERLENMIS) of the source tree in
# AGAC, builds the program and its sibling modules, installs them into a fresh ONEK and starts the
# installed program with --cik. Called by CTest with -DKAYNAK=… -DAGAC=… -DONEK=… -DIS=… and
# -DSURUM=<the project's version>, which the log's opening line names.
function(calistir)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE sonuc OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
  if(NOT sonuc EQUAL 0)
    message(FATAL_ERROR "başarısız (${sonuc}): ${ARGN}\n${cikti}")
  endif()
endfunction()

calistir(${CMAKE_COMMAND} -S ${KAYNAK} -B ${AGAC} -G Ninja -DZM_DERLENMIS=ON -DZM_TESTLER=OFF -DZM_BENCH=OFF)
calistir(${CMAKE_COMMAND} --build ${AGAC} --target VeloraZembra -- -j${IS} -l ${IS})
file(REMOVE_RECURSE ${ONEK})
calistir(${CMAKE_COMMAND} --install ${AGAC} --prefix ${ONEK})

foreach(dosya VeloraZembra zm/simge/zembra.ico veri/ezl.so veri/kod.so veri/malzeme_esdeger.so
              veri/EZL_KAYNAK.txt veri/KOD_KAYNAK.txt veri/ESDEGER_KAYNAK.txt)
  if(NOT EXISTS ${ONEK}/${dosya})
    message(FATAL_ERROR "kurulumda yok: ${dosya}")
  endif()
endforeach()
file(READ ${ONEK}/veri/EZL_KAYNAK.txt kayit)
file(SHA256 ${ONEK}/veri/ezl.so ozet)
if(NOT kayit MATCHES "sha256 ${ozet}")
  message(FATAL_ERROR "kurulan ezl modülünün özeti kayıtla tutmuyor: ${kayit}")
endif()

set(gunluk ${ONEK}/gunluk)
calistir(${CMAKE_COMMAND} -E env VL_ZEMBRA_GUNLUK=${gunluk} HOME=${ONEK} XDG_CONFIG_HOME=${ONEK}
         QT_QPA_PLATFORM=offscreen ${ONEK}/VeloraZembra --cik)
file(GLOB gunlukler ${gunluk}/*.log)
file(READ ${gunlukler} metin)
foreach(olay "Açıldı | VELORA ZEMBRA ${SURUM} · derlenmiş" "Kapandı")
  string(FIND "${metin}" "${olay}" yer)
  if(yer EQUAL -1)
    message(FATAL_ERROR "günlükte \"${olay}\" yok:\n${metin}")
  endif()
endforeach()
