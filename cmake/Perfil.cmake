# Profile feedback for the core (GCC, RAVELBOOK_PGO). A record's line costs one write() to
# SPED.txt, and the kernel's write leaves the processor's caches and branch history cold:
# what the core does around the write is paid mostly in places of code gone through, not in
# instructions. GCC learns the paths that books take from a run of them and lays those
# paths out together, apart from the code of rejections and rare records.
#
# So a build with RAVELBOOK_PGO compiles the core twice. An instrumented copy
# (ravelbook_nucleo_treino, the same sources and flags) is linked into a copy of the
# command-line program, which writes the example company's two books (exemplos/, layouts 1
# and 9); GCC's counts of that run (perfil/dados/*.gcda in the build tree) then guide the
# compilation of the core proper. A change to a source of the core builds the copy again
# and runs the books again before the core is compiled.
#
# GCC names a function of internal linkage (a lambda, an unnamed namespace's function) in its
# counts by the base name of the object's outputs, which would differ between the copy and the
# core: each source is given one (-dumpbase, its path in the tree) that both compiles share.
include_guard(GLOBAL)

if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 11)
  message(WARNING "RAVELBOOK_PGO needs g++ 11 or later (-dumpbase of the base name alone): the core is built without profile feedback")
  return()
endif()

set(RAVELBOOK_PERFIL ${CMAKE_BINARY_DIR}/perfil)
set(RAVELBOOK_PERFIL_DADOS ${RAVELBOOK_PERFIL}/dados)

# The copy of the core: what the core is compiled with, taken before the core gets the
# counts, so that both compile the same code (a difference shows as a coverage mismatch).
get_target_property(_fontes ravelbook_nucleo SOURCES)
get_target_property(_opcoes ravelbook_nucleo COMPILE_OPTIONS)
foreach(_f IN LISTS _fontes)
  cmake_path(ABSOLUTE_PATH _f BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _a)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${_a} _fonte)
  if(_fonte)
    cmake_path(RELATIVE_PATH _a BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _nome)
  else()
    cmake_path(RELATIVE_PATH _a BASE_DIRECTORY ${CMAKE_BINARY_DIR} OUTPUT_VARIABLE _nome)
  endif()
  set_property(SOURCE ${_f} APPEND PROPERTY COMPILE_OPTIONS -dumpbase ${_nome})
endforeach()
add_library(ravelbook_nucleo_treino STATIC EXCLUDE_FROM_ALL ${_fontes})
add_dependencies(ravelbook_nucleo_treino ravelbook_gerados ravelbook_leiaute9)
target_include_directories(ravelbook_nucleo_treino PUBLIC
  $<TARGET_PROPERTY:ravelbook_nucleo,INCLUDE_DIRECTORIES>)
target_compile_definitions(ravelbook_nucleo_treino PUBLIC
  $<TARGET_PROPERTY:ravelbook_nucleo,COMPILE_DEFINITIONS>)
target_compile_options(ravelbook_nucleo_treino PRIVATE ${_opcoes}
  -fprofile-generate=${RAVELBOOK_PERFIL_DADOS} -fprofile-update=single)
set_target_properties(ravelbook_nucleo_treino PROPERTIES
  POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# The copy of the program, linked with the copy of the core instead of the shared library.
get_target_property(_cli ravelbook_cli SOURCES)
get_target_property(_pasta_cli ravelbook_cli SOURCE_DIR)
list(TRANSFORM _cli PREPEND ${_pasta_cli}/)
add_executable(ravelbook_cli_treino EXCLUDE_FROM_ALL ${_cli})
target_link_libraries(ravelbook_cli_treino PRIVATE ravelbook_nucleo_treino
  ravelbook_leiaute1_cli ravelbook_campos_cli)
target_include_directories(ravelbook_cli_treino PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(ravelbook_cli_treino PRIVATE ${RAVELBOOK_CHARSET})
target_compile_definitions(ravelbook_cli_treino PRIVATE RAVELBOOK_VERSAO="${PROJECT_VERSION}")
target_link_options(ravelbook_cli_treino PRIVATE -fprofile-generate)
set_target_properties(ravelbook_cli_treino PROPERTIES
  OUTPUT_NAME ravelbook RUNTIME_OUTPUT_DIRECTORY ${RAVELBOOK_PERFIL})

# The run: counts of an earlier run would be added to, so they go first.
file(GLOB_RECURSE _exemplos CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/exemplos/*)
set(_livros ${RAVELBOOK_PERFIL}/livros)
add_custom_command(OUTPUT ${RAVELBOOK_PERFIL}/contado
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RAVELBOOK_PERFIL_DADOS} ${_livros}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_livros}/1 ${_livros}/9
  COMMAND ravelbook_cli_treino gerar ${PROJECT_SOURCE_DIR}/exemplos/roteiro.txt
    --saida ${_livros}/1 --entrada ${PROJECT_SOURCE_DIR}/exemplos/entrada
  COMMAND ravelbook_cli_treino gerar ${PROJECT_SOURCE_DIR}/exemplos/leiaute9/roteiro.txt
    --saida ${_livros}/9 --entrada ${PROJECT_SOURCE_DIR}/exemplos/leiaute9/entrada
  COMMAND ${CMAKE_COMMAND} -E touch ${RAVELBOOK_PERFIL}/contado
  DEPENDS ravelbook_cli_treino ${_exemplos}
  COMMENT "Profile of the core: the example books through an instrumented copy"
  VERBATIM)
add_custom_target(ravelbook_perfil DEPENDS ${RAVELBOOK_PERFIL}/contado)

# The core proper. Code the example books do not reach keeps the optimisation of a build
# without counts (-fprofile-partial-training); an object the program does not link has no
# counts at all, which is no fault (-Wno-missing-profile).
add_dependencies(ravelbook_nucleo ravelbook_perfil)
target_compile_options(ravelbook_nucleo PRIVATE
  -fprofile-use=${RAVELBOOK_PERFIL_DADOS} -fprofile-partial-training -Wno-missing-profile)
