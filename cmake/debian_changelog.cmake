# SPDX-License-Identifier: MIT
# Writes CHANGELOG.md in the form of a Debian changelog, which a Debian package carries as
# usr/share/doc/<package>/changelog.gz.
#   cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=yaoyuan
#         -DMAINTAINER="Name <address>" -P debian_changelog.cmake
# Each "## VERSION (YYYY-MM-DD)" heading starts an entry; its "- " items become the entry's
# "  * " lines, their indented continuation lines follow. Text before the first heading is
# the file's own preface and is left out.
foreach(variable INPUT OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian_changelog.cmake needs -D${variable}=...")
  endif()
endforeach()

file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(out "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    set(version "${CMAKE_MATCH_1}")
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 00:00:00" OUTPUT_VARIABLE when
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${INPUT}: '${CMAKE_MATCH_2}' is not a date")
    endif()
    string(APPEND out "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${when}\n\n")
  elseif(line MATCHES "^## ")
    message(FATAL_ERROR "${INPUT}: a version heading is '## VERSION (YYYY-MM-DD)', not '${line}'")
  elseif(trailer STREQUAL "")
    # the preface
  elseif(line MATCHES "^- (.*)$")
    string(APPEND out "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  +(.*)$")
    string(APPEND out "    ${CMAKE_MATCH_1}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${INPUT}: a change is a '- ' item, not '${line}'")
  endif()
endforeach()
if(trailer STREQUAL "")
  message(FATAL_ERROR "${INPUT} names no version")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE "${OUTPUT}" "${out}${trailer}")
