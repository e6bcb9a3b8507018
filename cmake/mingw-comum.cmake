# What the two MinGW-w64 toolchain files share; each sets RAVELBOOK_MINGW (the compilers'
# target triplet) and the processor before including this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${RAVELBOOK_MINGW}-gcc)
set(CMAKE_CXX_COMPILER ${RAVELBOOK_MINGW}-g++)
set(CMAKE_RC_COMPILER ${RAVELBOOK_MINGW}-windres)

# Only the cross toolchain's own headers and libraries; programs still come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${RAVELBOOK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
