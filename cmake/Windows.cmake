# The Windows DLL's own build steps, included by the top CMakeLists.txt once the
# `ravelbook` target exists (it links the core and takes its exports from the .def the
# build generates from the layout data).
include_guard(GLOBAL)
if(NOT WIN32 OR NOT TARGET ravelbook)
  return()
endif()

# DllMain and the COM entry points belong to the DLL, not to the core.
target_sources(ravelbook PRIVATE ${PROJECT_SOURCE_DIR}/plataforma/windows/dllmain.cpp)
target_compile_options(ravelbook PRIVATE ${RAVELBOOK_CHARSET})

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # stdcall symbols are decorated (Inicia_SPED@8). The export table drops the suffix, and
  # the undecorated names of the .def are bound to the decorated symbols without a warning
  # each, so the 32-bit DLL exports the same names as the 64-bit one.
  target_link_options(ravelbook PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
endif()

# The version resource (from leiautes/versao, generated with the tables), compiled by the
# toolchain's windres; the build refuses a DLL in which it did not land.
enable_language(RC)
target_sources(ravelbook PRIVATE ${RAVELBOOK_GERADO}/versao.rc)
add_custom_command(TARGET ravelbook POST_BUILD
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/leiautes/gera.py --confere-dll
    $<TARGET_FILE:ravelbook>
  VERBATIM)
