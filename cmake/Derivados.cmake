# What the hosts inside this tree (the command-line program and its tests, the fuzz target)
# take from layout 1's data instead of restating its records: headers generated at build
# time by scripts/gera_derivados.py into the build tree, written again when the data
# changes. Each is an interface library: linking it gives the include folder and builds
# the header first.
#
#   ravelbook_leiaute1_cli()          ravelbook_leiaute1_cli: cli/leiaute1.h (the program's
#                                     record list, hierarchy and verificar's facts)
#   ravelbook_campos_cli()            ravelbook_campos_cli: cli/CamposLeiaute1.h (verificar's
#                                     field facts, layout 9's fields, the rules out of reach)
#   ravelbook_exportacoes_listas()    ravelbook_exportacoes_listas: ravelbook_exportacoes.h
#                                     (every export, and the record exports, as X-lists)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
get_filename_component(RAVELBOOK_RAIZ_DERIVADOS ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(GLOB RAVELBOOK_DADOS_LEIAUTE1 CONFIGURE_DEPENDS ${RAVELBOOK_RAIZ_DERIVADOS}/leiautes/*.tsv
  ${RAVELBOOK_RAIZ_DERIVADOS}/leiautes/1/*.tsv ${RAVELBOOK_RAIZ_DERIVADOS}/leiautes/9/*.tsv)

function(ravelbook_derivado alvo tipo relativo)
  if(TARGET ${alvo})
    return()
  endif()
  set(pasta ${CMAKE_BINARY_DIR}/gerado/${alvo})
  add_custom_command(OUTPUT ${pasta}/${relativo}
    COMMAND Python3::Interpreter ${RAVELBOOK_RAIZ_DERIVADOS}/scripts/gera_derivados.py
            ${tipo} ${pasta}/${relativo}
    DEPENDS ${RAVELBOOK_RAIZ_DERIVADOS}/scripts/gera_derivados.py
            ${RAVELBOOK_RAIZ_DERIVADOS}/leiautes/leiaute.py ${RAVELBOOK_DADOS_LEIAUTE1}
    COMMENT "Generating ${relativo} from the layout data" VERBATIM)
  add_custom_target(${alvo}_gera DEPENDS ${pasta}/${relativo})
  add_library(${alvo} INTERFACE)
  target_include_directories(${alvo} INTERFACE ${pasta})
  add_dependencies(${alvo} ${alvo}_gera)
endfunction()

function(ravelbook_leiaute1_cli)
  ravelbook_derivado(ravelbook_leiaute1_cli cli cli/leiaute1.h)
endfunction()

function(ravelbook_campos_cli)
  ravelbook_derivado(ravelbook_campos_cli campos-cli cli/CamposLeiaute1.h)
endfunction()

function(ravelbook_exportacoes_listas)
  ravelbook_derivado(ravelbook_exportacoes_listas exportacoes ravelbook_exportacoes.h)
endfunction()
