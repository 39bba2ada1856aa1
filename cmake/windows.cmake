# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build of the program: one self-contained quillora.exe with its icon and version.
#
# Included from the top CMakeLists.txt when building for Windows (the target "quillora" exists).

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The sizes Windows shows: the title bar and tray (16, 24 at 150 %), Explorer's lists and
# tiles (32, 48, 64, 128) and its large views (256).
set(QUILLORA_ICO ${CMAKE_BINARY_DIR}/quillora.ico)
set(ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND ICON_PNGS ${CMAKE_SOURCE_DIR}/resources/icons/quillora-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${QUILLORA_ICO}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/icon/make_ico.py ${QUILLORA_ICO} ${ICON_PNGS}
  DEPENDS ${ICON_PNGS} ${CMAKE_SOURCE_DIR}/tools/icon/make_ico.py
  COMMENT "Packing quillora.ico"
  VERBATIM)

configure_file(${CMAKE_SOURCE_DIR}/resources/quillora.rc.in ${CMAKE_BINARY_DIR}/quillora.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/quillora.rc PROPERTIES OBJECT_DEPENDS ${QUILLORA_ICO})
target_sources(quillora PRIVATE ${CMAKE_BINARY_DIR}/quillora.rc)

# A GUI program: no console window opens beside it.
set_target_properties(quillora PROPERTIES WIN32_EXECUTABLE ON)
