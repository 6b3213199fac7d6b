# SPDX-License-Identifier: MIT
# The manual pages, the shell completion and the AppStream metainfo, installed in the places
# the system looks for them. The command-line tool's page and completion scripts are written
# at build time from the tool's own help and option tables, so they follow its options.
if(YAOYUAN_FUZZ OR NOT TARGET yaoyuan-cli)
  return()
endif()

find_program(YAOYUAN_GZIP gzip REQUIRED)
find_program(YAOYUAN_HELP2MAN help2man)
set(YAOYUAN_ZSH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions" CACHE STRING
    "Where the zsh completion installs (Debian's zsh reads vendor-completions; others read site-functions)")
set(yaoyuan_doc ${PROJECT_BINARY_DIR}/doc)
# The window's id in software centres (AppStream), a reverse-DNS name.
set(YAOYUAN_APPSTREAM_ID "org.yaoyuan.yaoyuan")
file(MAKE_DIRECTORY ${yaoyuan_doc})

# The JSON Schemas of the tool's outputs, which refer to each other by file name, so that they
# resolve from this folder as from docs/schema/.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/schema/ DESTINATION ${CMAKE_INSTALL_DATADIR}/yaoyuan/schema
        FILES_MATCHING PATTERN "*.json")
# What each subcommand prints and the tools of the assistants' server, which the manual page
# refers to.
install(FILES ${PROJECT_SOURCE_DIR}/docs/cli.md ${PROJECT_SOURCE_DIR}/docs/mcp.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Completion: bash looks a command's script up by the command's name, zsh by "_" and the name.
add_custom_command(OUTPUT ${yaoyuan_doc}/yaoyuan-cli.bash ${yaoyuan_doc}/_yaoyuan-cli
  COMMAND sh -c "\"$1\" --completion bash > \"$2\" && \"$1\" --completion zsh > \"$3\""
          sh $<TARGET_FILE:yaoyuan-cli> ${yaoyuan_doc}/yaoyuan-cli.bash ${yaoyuan_doc}/_yaoyuan-cli
  DEPENDS yaoyuan-cli VERBATIM)
set(yaoyuan_doc_files ${yaoyuan_doc}/yaoyuan-cli.bash ${yaoyuan_doc}/_yaoyuan-cli)
install(FILES ${yaoyuan_doc}/yaoyuan-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME yaoyuan-cli)
install(FILES ${yaoyuan_doc}/_yaoyuan-cli DESTINATION ${YAOYUAN_ZSH_COMPLETION_DIR})

# Manual pages, compressed as Debian keeps them (no name or time stamp in the gzip).
if(YAOYUAN_HELP2MAN)
  add_custom_command(OUTPUT ${yaoyuan_doc}/yaoyuan-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:yaoyuan-cli> -DHELP2MAN=${YAOYUAN_HELP2MAN}
            -DINCLUDE=${PROJECT_SOURCE_DIR}/docs/man/yaoyuan-cli.h2m
            -DOUTPUT=${yaoyuan_doc}/yaoyuan-cli.1 "-DSOURCE=Yaoyuan ${PROJECT_VERSION}"
            -P ${PROJECT_SOURCE_DIR}/cmake/cli_man_page.cmake
    COMMAND ${YAOYUAN_GZIP} -9 -n -f ${yaoyuan_doc}/yaoyuan-cli.1
    DEPENDS yaoyuan-cli ${PROJECT_SOURCE_DIR}/docs/man/yaoyuan-cli.h2m
            ${PROJECT_SOURCE_DIR}/cmake/cli_man_page.cmake
    VERBATIM)
  list(APPEND yaoyuan_doc_files ${yaoyuan_doc}/yaoyuan-cli.1.gz)
  install(FILES ${yaoyuan_doc}/yaoyuan-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: the manual page of yaoyuan-cli is not built")
endif()

if(TARGET yaoyuan)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/yaoyuan.1 ${yaoyuan_doc}/source/yaoyuan.1 @ONLY)
  add_custom_command(OUTPUT ${yaoyuan_doc}/yaoyuan.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${yaoyuan_doc}/source/yaoyuan.1 ${yaoyuan_doc}/yaoyuan.1
    COMMAND ${YAOYUAN_GZIP} -9 -n -f ${yaoyuan_doc}/yaoyuan.1
    DEPENDS ${yaoyuan_doc}/source/yaoyuan.1 VERBATIM)
  list(APPEND yaoyuan_doc_files ${yaoyuan_doc}/yaoyuan.1.gz)
  install(FILES ${yaoyuan_doc}/yaoyuan.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # AppStream: what software centres show of the window.
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/${YAOYUAN_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

add_custom_target(yaoyuan_documentation ALL DEPENDS ${yaoyuan_doc_files})
