# Every C++ source of the tree is laid out as .clang-format says: clang-format 14 (the version whose
# layout .clang-format was tuned against) must leave each file as it is. Called by CTest with
# -DKAYNAK=<source tree>; `clang-format-14 -i <file>` mends a file it names.
cmake_policy(VERSION 3.25)

find_program(CLANG_FORMAT NAMES clang-format-14)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format-14 bulunamadı (./test.sh kurar)")
endif()

file(GLOB_RECURSE dosyalar RELATIVE ${KAYNAK}
     ${KAYNAK}/zm/*.cpp ${KAYNAK}/zm/*.h ${KAYNAK}/tests/*.cpp ${KAYNAK}/tests/*.h
     ${KAYNAK}/kurulum/*.cpp ${KAYNAK}/kurulum/*.h ${KAYNAK}/bench/*.cpp ${KAYNAK}/bench/*.h
     ${KAYNAK}/fuzz/*.cpp ${KAYNAK}/fuzz/*.h ${KAYNAK}/kardes/*.cpp ${KAYNAK}/kardes/*.h)
file(GLOB ust RELATIVE ${KAYNAK} ${KAYNAK}/*.cpp ${KAYNAK}/*.h)
list(APPEND dosyalar ${ust})
list(SORT dosyalar)

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${dosyalar}
                WORKING_DIRECTORY ${KAYNAK} RESULT_VARIABLE sonuc ERROR_VARIABLE bulgular)
if(NOT sonuc EQUAL 0)
  message(FATAL_ERROR "${bulgular}\nBiçimi .clang-format'a uymayan dosyalar var: clang-format-14 -i <dosya>")
endif()
list(LENGTH dosyalar sayi)
message(STATUS "${sayi} dosyanın biçimi uygun")
