# cmake -DMODUL=<plug-in file> -DKAYIT=<record file> -P kaynak_yaz.cmake
file(SHA256 "${MODUL}" ozet)
file(WRITE "${KAYIT}" "sha256 ${ozet}\n")
