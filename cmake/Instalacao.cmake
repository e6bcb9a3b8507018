# What `cmake --install` puts in place: the library, its header, the Pascal import unit,
# the reference tables, the command-line program, a pkg-config file and a CMake package,
# so that a host finds the library with `pkg-config --cflags --libs ravelbook` or with
#   find_package(ravelbook REQUIRED)
#   target_link_libraries(host PRIVATE ravelbook::ravelbook)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RAVELBOOK_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ravelbook)

install(TARGETS ravelbook EXPORT ravelbookAlvos
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/ravelbook.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/pascal/ravelbook.pas ${PROJECT_SOURCE_DIR}/pascal/ravelbook9.pas
  DESTINATION ${CMAKE_INSTALL_DATADIR}/ravelbook/pascal)
# The complete reference tables: a host may point DIR_ENTRADA at this folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/referencia/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/ravelbook/entrada
  FILES_MATCHING PATTERN "*.res" PATTERN "FONTES.txt")
if(TARGET ravelbook_cli)
  install(TARGETS ravelbook_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# pkg-config: the paths are relative to the .pc file, so that an installation moved or made
# with `cmake --install --prefix` elsewhere still describes itself.
file(RELATIVE_PATH RAVELBOOK_PC_PREFIXO
  /raiz/${CMAKE_INSTALL_LIBDIR}/pkgconfig /raiz)
string(REGEX REPLACE "/$" "" RAVELBOOK_PC_PREFIXO "${RAVELBOOK_PC_PREFIXO}")
# The import library of the DLL is libRavelbook.dll.a, linked as -lRavelbook.
if(WIN32)
  set(RAVELBOOK_PC_BIBLIOTECA Ravelbook)
else()
  set(RAVELBOOK_PC_BIBLIOTECA ravelbook)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/ravelbook.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/ravelbook.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ravelbook.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# CMake package: ravelbook::ravelbook, with the header folder as its include directory.
install(EXPORT ravelbookAlvos NAMESPACE ravelbook::
  FILE ravelbookAlvos.cmake DESTINATION ${RAVELBOOK_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ravelbookConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ravelbookConfig.cmake
  INSTALL_DESTINATION ${RAVELBOOK_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ravelbookConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/ravelbookConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/ravelbookConfigVersion.cmake
  DESTINATION ${RAVELBOOK_CMAKEDIR})
