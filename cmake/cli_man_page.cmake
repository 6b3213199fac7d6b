# SPDX-License-Identifier: MIT
# Writes the manual page of yaoyuan-cli with help2man from the tool's own help: the top-level
# help gives the synopsis and options, each subcommand's help a subsection of SUBCOMMANDS, so
# a new subcommand or option is in the page without anyone editing it.
#   cmake -DCLI=path/to/yaoyuan-cli -DHELP2MAN=path/to/help2man -DINCLUDE=yaoyuan-cli.h2m
#         -DOUTPUT=yaoyuan-cli.1 -DSOURCE="Yaoyuan 0.1.0" -P cli_man_page.cmake
foreach(variable CLI HELP2MAN INCLUDE OUTPUT SOURCE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "cli_man_page.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run_help out)
  execute_process(COMMAND ${CLI} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE failed
                  ENCODING UTF-8)
  if(failed)
    message(FATAL_ERROR "'${CLI} ${ARGN} --help' failed: ${failed}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text set as it stands in roff: backslashes doubled, a line that starts with a dot or a
# quote protected.
function(roff_literal out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_help(top)
string(REGEX MATCH "\nSubcommands:\n.*" listing "${top}")
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "${listing}")
if(NOT names)
  message(FATAL_ERROR "'${CLI} --help' lists no subcommands")
endif()
set(section "[SUBCOMMANDS]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  run_help(help ${name})
  roff_literal(help "${help}")
  string(APPEND section ".SS ${name}\n.nf\n${help}.fi\n")
endforeach()

file(READ "${INCLUDE}" written)
get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(include "${folder}/yaoyuan-cli.h2m")
file(WRITE "${include}" "${written}\n${section}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
                ${HELP2MAN} --locale=C.UTF-8 --no-info --section=1 "--manual=User Commands" "--source=${SOURCE}"
                "--include=${include}" "--output=${OUTPUT}" ${CLI}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed for ${CLI}")
endif()
