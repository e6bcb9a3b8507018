# Cross-build for 32-bit Windows (the DLL the hosts load) with the MinGW-w64 compilers:
#   cmake -S . -B DIR --toolchain cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(RAVELBOOK_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${RAVELBOOK_MINGW}-gcc)
set(CMAKE_CXX_COMPILER ${RAVELBOOK_MINGW}-g++)
set(CMAKE_RC_COMPILER ${RAVELBOOK_MINGW}-windres)

# Only the cross toolchain's own headers and libraries; programs still come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${RAVELBOOK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
