# The run that gives the counts of a build with profile feedback (cmake -P, from
# CMakeLists.txt beside it): the instrumented program writes the example company's two books, then
# checks them.
#
# The core's counts come from the writing alone: that is what hosts do with it. verificar
# also sends every line of a book through the core, but to learn whether the line would be
# refused, and counts of that kind lay the core out for it instead of for the hosts. The
# program's own code takes the counts of both runs: its verificar runs are moved aside
# (GCOV_PREFIX) and then added to the writing's counts of the program's objects only.
#
#   -DPROGRAMA= the instrumented program   -DPERFIL= perfil/ of the build tree
#   -DDADOS= where its counts go           -DOBRA= the build tree
#   -DEXEMPLOS= exemplos/ of the sources   -DGCOV_TOOL= gcov-tool (empty: the program's counts
#                                                       are the writing's only)
cmake_minimum_required(VERSION 3.25)

set(livros ${PERFIL}/livros)
set(aparte ${PERFIL}/verificar)
file(REMOVE_RECURSE ${DADOS} ${livros} ${aparte} ${PERFIL}/programa)
file(MAKE_DIRECTORY ${livros}/1 ${livros}/9)

# What a step prints is shown only when it fails.
function(roda)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE r OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "profile run: ${ARGN} failed (${r}):\n${saida}")
  endif()
endfunction()

# Each layout's example: its script and its reference tables.
set(exemplo_1 ${EXEMPLOS})
set(exemplo_9 ${EXEMPLOS}/leiaute9)
foreach(leiaute 1 9)
  roda(${PROGRAMA} gerar ${exemplo_${leiaute}}/roteiro.txt --saida ${livros}/${leiaute}
    --entrada ${exemplo_${leiaute}}/entrada)
endforeach()
if(GCOV_TOOL)
  foreach(leiaute 1 9)
    roda(${CMAKE_COMMAND} -E env GCOV_PREFIX=${aparte} ${PROGRAMA} verificar
      ${livros}/${leiaute}/SPED.txt --entrada ${exemplo_${leiaute}}/entrada)
  endforeach()
  # Counts are kept under the absolute name of each object's source (see CMakeLists.txt).
  set(programa ${DADOS}${OBRA}/cli)
  roda(${GCOV_TOOL} merge ${programa} ${aparte}${programa} -o ${PERFIL}/programa)
  file(REMOVE_RECURSE ${programa} ${aparte})
  file(RENAME ${PERFIL}/programa ${programa})
endif()
file(TOUCH ${PERFIL}/contado)
