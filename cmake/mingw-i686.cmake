# Cross-build for 32-bit Windows (the DLL the hosts load) with the MinGW-w64 compilers:
#   cmake -S . -B DIR --toolchain cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(RAVELBOOK_MINGW i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comum.cmake)
