# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads). The libraries come from
# the prefix scripts/windows-deps.sh builds, given as CMAKE_PREFIX_PATH or VANTOR_WIN_DEPS.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")

if(NOT CMAKE_PREFIX_PATH AND DEFINED ENV{VANTOR_WIN_DEPS})
  set(CMAKE_PREFIX_PATH $ENV{VANTOR_WIN_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the target's libraries only.
if(CMAKE_PREFIX_PATH)
  list(GET CMAKE_PREFIX_PATH 0 deps)
  set(ENV{PKG_CONFIG_LIBDIR} "${deps}/lib/pkgconfig:/usr/${triple}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
# Programs built here run under wine, when a test runs one.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
