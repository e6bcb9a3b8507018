# Cross-build for 64-bit Windows with the MinGW-w64 compilers:
#   cmake -S . -B DIR --toolchain cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(RAVELBOOK_MINGW x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comum.cmake)
