# SPDX-License-Identifier: MIT
# The layer check passes on the project's sources and names every upward include of a fixture
# tree (and nothing else there).
foreach(variable CHECKER LAYERS_FILE SOURCE_ROOT FIXTURE_ROOT)
  if(NOT ${variable})
    message(FATAL_ERROR "check_layers_test.cmake needs -D${variable}=…")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${SOURCE_ROOT} -DLAYERS_FILE=${LAYERS_FILE}
                        -P ${CHECKER}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "want the sources to pass the layer check, got:\n${errors}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${FIXTURE_ROOT}
                        -DLAYERS_FILE=${LAYERS_FILE} -P ${CHECKER}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "want the fixture tree to fail the layer check, got a pass")
endif()
set(wanted
  "text/names.hpp (text) includes astro/lunar.hpp (astro)"
  "astro/sun.hpp (astro) includes chart/yaoyuan.hpp (chart)"
  "ganzhi/gz.cpp (ganzhi) includes cli/common.hpp (a program)"
  "chart/place.cpp (chart) includes Qt: QString"
  "chart/place.cpp (chart) includes chart/chart_text.hpp (view)")
foreach(fault ${wanted})
  string(FIND "${errors}" "${fault}" at)
  if(at LESS 0)
    message(FATAL_ERROR "want the fault \"${fault}\" named, got:\n${errors}")
  endif()
endforeach()
string(REGEX MATCHALL "\\) includes " named "${errors}")
list(LENGTH named count)
list(LENGTH wanted wanted_count)
if(NOT count EQUAL wanted_count)
  message(FATAL_ERROR "want exactly ${wanted_count} faults named, got:\n${errors}")
endif()
