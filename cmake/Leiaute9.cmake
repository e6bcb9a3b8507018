# The layout-9 record table, generated from leiautes/9/*.tsv by leiautes/gera_leiaute9.py into
# the build tree (gerado/leiaute9_tabela.h, ASCII with Windows-1252 escapes). Every target
# that compiles the core adds RAVELBOOK_GERADO to its include path and depends on
# ravelbook_leiaute9.
include_guard(GLOBAL)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(RAVELBOOK_GERADO ${CMAKE_BINARY_DIR}/gerado)
file(GLOB RAVELBOOK_DADOS9 CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/leiautes/9/*.tsv)
add_custom_command(OUTPUT ${RAVELBOOK_GERADO}/leiaute9_tabela.h
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/leiautes/gera_leiaute9.py
    ${RAVELBOOK_GERADO}/leiaute9_tabela.h
  DEPENDS ${PROJECT_SOURCE_DIR}/leiautes/gera_leiaute9.py ${PROJECT_SOURCE_DIR}/leiautes/leiaute.py
    ${RAVELBOOK_DADOS9}
  COMMENT "Layout-9 record table from leiautes/9" VERBATIM)
add_custom_target(ravelbook_leiaute9 DEPENDS ${RAVELBOOK_GERADO}/leiaute9_tabela.h)
