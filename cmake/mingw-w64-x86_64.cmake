# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64).
# The libraries come from SORVANE_WIN_PREFIX (scripts/windows/deps.sh) and the toolchain's own
# tree; nothing of the build machine's is found by mistake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SORVANE_MINGW_HOST x86_64-w64-mingw32)
# The POSIX thread model: GCC 12's win32 model has no std::thread or std::mutex.
find_program(CMAKE_C_COMPILER NAMES ${SORVANE_MINGW_HOST}-gcc-posix ${SORVANE_MINGW_HOST}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${SORVANE_MINGW_HOST}-g++-posix ${SORVANE_MINGW_HOST}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${SORVANE_MINGW_HOST}-windres REQUIRED)

if(NOT SORVANE_WIN_PREFIX)
  if(DEFINED ENV{SORVANE_WIN_PREFIX})
    set(SORVANE_WIN_PREFIX $ENV{SORVANE_WIN_PREFIX})
  else()
    set(SORVANE_WIN_PREFIX $ENV{HOME}/.cache/sorvane-win/prefix)
  endif()
endif()
set(SORVANE_WIN_PREFIX ${SORVANE_WIN_PREFIX} CACHE PATH "Where deps.sh installed the Windows libraries")

set(CMAKE_FIND_ROOT_PATH ${SORVANE_WIN_PREFIX} /usr/${SORVANE_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static libraries only: the module must need no DLL of the toolchain beside it.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
