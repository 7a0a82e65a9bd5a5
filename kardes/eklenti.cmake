# Shared build of the stand-ins: each is a Qt plug-in named by its base name alone, written into
# the build tree's veri/ beside a text file with "sha256 " and its digest.
include_guard(GLOBAL)

# The plug-in library `hedef`, named `taban` alone, written into `klasor`.
function(kardes_kutuphanesi hedef taban klasor)
  add_library(${hedef} MODULE ${ARGN})
  target_link_libraries(${hedef} PRIVATE zm)
  # $<0:> keeps multi-config generators from adding a per-configuration folder.
  set_target_properties(${hedef} PROPERTIES OUTPUT_NAME ${taban} PREFIX ""
                        LIBRARY_OUTPUT_DIRECTORY ${klasor}$<0:>)
  if(NOT WIN32 AND NOT APPLE)
    # zm's own symbols stay inside the plug-in.
    target_link_options(${hedef} PRIVATE LINKER:--exclude-libs,ALL)
  endif()
  zm_hedef_ayarla(${hedef})
endfunction()

function(kardes_eklentisi taban kayit_dosyasi)
  set(hedef kardes_${taban})
  set(veri ${CMAKE_BINARY_DIR}/veri)
  kardes_kutuphanesi(${hedef} ${taban} ${veri} ${ARGN})
  add_custom_command(TARGET ${hedef} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMODUL=$<TARGET_FILE:${hedef}> -DKAYIT=${veri}/${kayit_dosyasi}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/kaynak_yaz.cmake
    VERBATIM)
  # Copied byte for byte, so the recorded digest still holds in the installed program.
  install(FILES $<TARGET_FILE:${hedef}> ${veri}/${kayit_dosyasi} DESTINATION veri)
  # Tests, fuzz targets, benchmarks and the program load the plug-ins: build them first. Those targets are defined after
  # kardes/, hence the deferred call; EVAL fixes the target's name now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL kardes_kullananlara_bagla [[${hedef}]])")
endfunction()

function(kardes_kullananlara_bagla hedef)
  if(TARGET VeloraZembra)
    add_dependencies(VeloraZembra ${hedef})
  endif()
  set(klasorler)
  if(ZM_TESTLER)
    list(APPEND klasorler tests)
  endif()
  if(ZM_BENCH)
    list(APPEND klasorler bench)
  endif()
  if(ZM_TESTLER OR ZM_FUZZ)
    list(APPEND klasorler fuzz)
  endif()
  foreach(klasor_ad IN LISTS klasorler)
    get_property(hedefler DIRECTORY ${CMAKE_SOURCE_DIR}/${klasor_ad} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS hedefler)
      if(t MATCHES "^(test|gui|bench|fuzz)_")
        add_dependencies(${t} ${hedef})
      endif()
    endforeach()
  endforeach()
endfunction()
