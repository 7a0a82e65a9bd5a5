# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads), against one kit prefix
# (windows/kit.sh). The kit's folder comes as -DZM_WINKIT=… or from the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZM_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZM_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZM_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZM_MINGW}-windres)

if(NOT ZM_WINKIT AND DEFINED ENV{ZM_WINKIT})
  set(ZM_WINKIT "$ENV{ZM_WINKIT}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZM_WINKIT)

# Only the mingw runtime and the kit are searched for libraries, headers and packages; programs
# (moc, rcc, pkg-config) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${ZM_MINGW} ${ZM_WINKIT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(ZM_WINKIT)
  set(ENV{PKG_CONFIG_LIBDIR} "${ZM_WINKIT}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
