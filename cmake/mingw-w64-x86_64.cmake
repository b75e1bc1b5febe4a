# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (posix thread model).
# Everything is linked statically, so the deliverables need no MinGW runtime DLLs.
#
# KESTROVAN_WINDOWS_DEPS names the prefix of the static Windows libraries that
# scripts/windows-deps.sh builds (libpng, libjpeg, FLAC, Ogg, Vorbis, Opus, opusfile).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTROVAN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTROVAN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTROVAN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTROVAN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${KESTROVAN_MINGW_TRIPLE}-ar CACHE FILEPATH "MinGW archiver")
set(CMAKE_RANLIB ${KESTROVAN_MINGW_TRIPLE}-ranlib CACHE FILEPATH "MinGW ranlib")

# JUCE's large translation units exceed the default COFF section limit.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-static-libraries.cmake")

if(NOT DEFINED KESTROVAN_WINDOWS_DEPS AND DEFINED ENV{KESTROVAN_WINDOWS_DEPS})
    set(KESTROVAN_WINDOWS_DEPS "$ENV{KESTROVAN_WINDOWS_DEPS}")
endif()
# try_compile reads this file again in the same process, where it sets the environment too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTROVAN_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTROVAN_MINGW_TRIPLE})
if(KESTROVAN_WINDOWS_DEPS)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${KESTROVAN_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package is the build machine's own, in Debian's native multiarch folder: it runs
# the native juceaide and only compiles JUCE's module sources, which suit every target.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
list(APPEND CMAKE_PREFIX_PATH "/usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake")

# Windows' zlib is the static one from libz-mingw-w64-dev; pkg-config sees only Windows libraries
# and lists their private dependencies too, since everything is linked statically.
set(ZLIB_USE_STATIC_LIBS ON)
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments to supply to pkg-config")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
if(KESTROVAN_WINDOWS_DEPS)
    set(ENV{PKG_CONFIG_LIBDIR} "${KESTROVAN_WINDOWS_DEPS}/lib/pkgconfig:/usr/${KESTROVAN_MINGW_TRIPLE}/lib/pkgconfig")
else()
    set(ENV{PKG_CONFIG_LIBDIR} "/usr/${KESTROVAN_MINGW_TRIPLE}/lib/pkgconfig")
endif()
