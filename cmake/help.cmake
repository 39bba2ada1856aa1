# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the Russian help in help/ into help.chm in the program folder, and checks the result.
#
# Included from the top CMakeLists.txt (PROGRAM_DIR set): adds the target "help_chm" and the test
# "app/help_file". Run as a script (cmake -DCHMLS=... -DCHM=... -DPAGES=... -DINDEX=... -DINDEX_SOURCE=...
# -DHTML_DIR=... -P help.cmake) it is that test: every page of help/ and the keyword index must be
# inside the compiled file, the index named in its #SYSTEM record, stored byte for byte as written
# and pointing only at pages that are there, and every page must also lie in the folder of web
# pages beside the program.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.22)
  if(NOT EXISTS "${CHM}")
    message(FATAL_ERROR "${CHM} was not built")
  endif()
  execute_process(COMMAND "${CHMLS}" --no-page --name-only list "${CHM}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "chmls failed (${rc}): ${errors}")
  endif()
  string(REPLACE "\r" "" listing "${listing}")
  string(REPLACE "\n" ";" names "${listing}")
  set(missing "")
  foreach(page IN LISTS PAGES INDEX)
    if(NOT "/${page}" IN_LIST names)
      list(APPEND missing ${page})
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "missing from ${CHM}: ${missing}\nlisting:\n${listing}")
  endif()
  # A viewer finds the index through the name in #SYSTEM.
  execute_process(COMMAND "${CHMLS}" printsystem "${CHM}" OUTPUT_VARIABLE system ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT system MATCHES "Index file from \\[options\\] *: *${INDEX}")
    message(FATAL_ERROR "${CHM} does not name ${INDEX} as its index:\n${system}")
  endif()
  # The viewers read the keywords as the help's language (Windows-1251) writes them. chmcmd's
  # binary index would turn every Cyrillic keyword into question marks, and viewers prefer it.
  if("/$WWKeywordLinks/BTree" IN_LIST names)
    message(FATAL_ERROR "${CHM} holds a binary index, whose Cyrillic keywords chmcmd writes as "
                        "question marks: keep \"Binary Index=No\" in the project")
  endif()
  set(extracted "${CMAKE_CURRENT_BINARY_DIR}/help_file_check.hhk")
  file(REMOVE "${extracted}")
  execute_process(COMMAND "${CHMLS}" extract "${CHM}" "/${INDEX}" "${extracted}" OUTPUT_QUIET ERROR_QUIET
                  RESULT_VARIABLE rc)
  if(NOT EXISTS "${extracted}")
    message(FATAL_ERROR "chmls could not extract /${INDEX} from ${CHM} (${rc})")
  endif()
  file(SHA256 "${extracted}" inside)
  file(SHA256 "${INDEX_SOURCE}" written)
  file(REMOVE "${extracted}")
  if(NOT inside STREQUAL written)
    message(FATAL_ERROR "/${INDEX} inside ${CHM} differs from ${INDEX_SOURCE}")
  endif()
  file(STRINGS "${INDEX_SOURCE}" targets REGEX "name=\"Local\"")
  set(dangling "")
  foreach(line IN LISTS targets)
    string(REGEX REPLACE ".*value=\"([^\"#]*).*" "\\1" target "${line}")
    if(NOT "/${target}" IN_LIST names)
      list(APPEND dangling ${target})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dangling)
  if(dangling)
    message(FATAL_ERROR "${INDEX} points at pages that are not in ${CHM}: ${dangling}")
  endif()
  set(absent "")
  foreach(page IN LISTS PAGES)
    if(NOT EXISTS "${HTML_DIR}/${page}")
      list(APPEND absent ${page})
    endif()
  endforeach()
  if(absent)
    message(FATAL_ERROR "pages missing from the web-page help in ${HTML_DIR}: ${absent}")
  endif()
  list(LENGTH PAGES count)
  list(LENGTH targets entries)
  message(STATUS "help.chm holds all ${count} pages and the index (${entries} entries); ${HTML_DIR} holds the pages")
  return()
endif()

find_program(CHMCMD_EXECUTABLE chmcmd)
find_program(CHMLS_EXECUTABLE chmls)
if(NOT CHMCMD_EXECUTABLE)
  message(STATUS "chmcmd not found (Debian package fp-utils-3.2.2): help.chm will not be built")
  return()
endif()

set(HELP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/help)
set(HELP_WORK_DIR ${CMAKE_BINARY_DIR}/help)
file(GLOB HELP_SOURCES CONFIGURE_DEPENDS ${HELP_SOURCE_DIR}/*)
file(GLOB HELP_PAGES RELATIVE ${HELP_SOURCE_DIR} CONFIGURE_DEPENDS ${HELP_SOURCE_DIR}/*.html)
# The keyword index is the one the project names.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HELP_SOURCE_DIR}/quillora.hhp)
file(STRINGS ${HELP_SOURCE_DIR}/quillora.hhp HELP_INDEX_LINE REGEX "^Index file=")
string(REGEX REPLACE "^Index file=([^\r]*).*" "\\1" HELP_INDEX "${HELP_INDEX_LINE}")
if(NOT HELP_INDEX)
  message(FATAL_ERROR "help/quillora.hhp names no keyword index (Index file=)")
endif()

# chmcmd writes beside its project file, so it works on a copy inside the build tree.
add_custom_command(
  OUTPUT ${PROGRAM_DIR}/help.chm
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HELP_WORK_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HELP_SOURCE_DIR} ${HELP_WORK_DIR}
  COMMAND ${CMAKE_COMMAND} -E chdir ${HELP_WORK_DIR} ${CHMCMD_EXECUTABLE} quillora.hhp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROGRAM_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${HELP_WORK_DIR}/help.chm ${PROGRAM_DIR}/help.chm
  DEPENDS ${HELP_SOURCES}
  COMMENT "Compiling help.chm"
  VERBATIM)
add_custom_target(help_chm ALL DEPENDS ${PROGRAM_DIR}/help.chm)

# The same pages as a folder of web pages beside the program, for desktops that have
# no program for help.chm.
foreach(page ${HELP_PAGES} style.css)
  configure_file(${HELP_SOURCE_DIR}/${page} ${PROGRAM_DIR}/help/${page} COPYONLY)
endforeach()

if(CHMLS_EXECUTABLE)
  enable_testing()
  add_test(NAME app/help_file
           COMMAND ${CMAKE_COMMAND} -DCHMLS=${CHMLS_EXECUTABLE} -DCHM=${PROGRAM_DIR}/help.chm
                   "-DPAGES=${HELP_PAGES}" -DINDEX=${HELP_INDEX} -DINDEX_SOURCE=${HELP_SOURCE_DIR}/${HELP_INDEX}
                   -DHTML_DIR=${PROGRAM_DIR}/help -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(app/help_file PROPERTIES LABELS unit TIMEOUT 60)
endif()
