# Holds the code to the layers of Layers.cmake: run as a test with
#   cmake -DSOURCE_DIR=<repository> -DWIDGET_HEADERS=<file listing QtWidgets' and QtPrintSupport's headers> -P CheckLayers.cmake
# It fails when a file of src/<layer>/ includes a header of a layer it may not use, or when a file
# outside the widget code (src/gui, apps/quillon, tests/gui, the console's benchmark) includes a
# QtWidgets or QtPrintSupport header.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

file(STRINGS "${WIDGET_HEADERS}" widgetHeaders)
set(faults "")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp"
  "${SOURCE_DIR}/src/*.inc" "${SOURCE_DIR}/apps/*.h" "${SOURCE_DIR}/apps/*.cpp" "${SOURCE_DIR}/tests/*.h"
  "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/fuzz/*.cpp")
foreach(source IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(layer "")
  if(source MATCHES "^src/([a-z]+)/")
    set(layer ${CMAKE_MATCH_1})
    if(NOT layer IN_LIST QUILLON_LAYERS)
      string(APPEND faults "${source}: src/${layer} is no layer of Layers.cmake\n")
    endif()
  endif()
  set(mayUseWidgets FALSE)
  if(source MATCHES "^(src/gui/|apps/quillon/|tests/gui/|bench/ConsoleBench\\.cpp$)")
    set(mayUseWidgets TRUE)
  endif()
  foreach(line IN LISTS includes)
    if(layer AND line MATCHES "\"([a-z]+)/[^\"]+\"")
      set(used ${CMAKE_MATCH_1})
      if(used IN_LIST QUILLON_LAYERS AND NOT used STREQUAL layer AND NOT used IN_LIST QUILLON_USES_${layer})
        string(APPEND faults "${source}: the ${layer} layer may not use ${used}: ${line}\n")
      endif()
    endif()
    if(NOT mayUseWidgets AND line MATCHES "<(QtWidgets/|QtPrintSupport/)?([A-Za-z_0-9.]+)>")
      if(CMAKE_MATCH_1 OR CMAKE_MATCH_2 IN_LIST widgetHeaders)
        string(APPEND faults "${source}: only the widget code includes QtWidgets and QtPrintSupport: ${line}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Layer violations:\n${faults}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files keep to their layers")
