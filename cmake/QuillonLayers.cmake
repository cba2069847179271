# The build's side of the layering (Layers.cmake): quillon_check_layer_links() fails the
# configuration when a library links one it may not use or links QtWidgets outside the widget
# code; the "layers" test runs CheckLayers.cmake over every include.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(quillon_check_layer_links)
  foreach(layer IN LISTS QUILLON_LAYERS)
    if(NOT TARGET quillon_${layer})
      continue()
    endif()
    get_target_property(links quillon_${layer} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "^quillon_([a-z]+)$" AND CMAKE_MATCH_1 IN_LIST QUILLON_LAYERS
         AND NOT CMAKE_MATCH_1 IN_LIST QUILLON_USES_${layer})
        message(FATAL_ERROR "quillon_${layer} may not link ${link} (cmake/Layers.cmake)")
      endif()
      if(link MATCHES "^Qt6::(Widgets|PrintSupport)$" AND NOT layer STREQUAL "gui")
        message(FATAL_ERROR "quillon_${layer} may not link ${link}: only the widget code does")
      endif()
    endforeach()
  endforeach()
endfunction()

# Registers the include check as a test; the names of QtWidgets' headers come from the Qt found.
function(quillon_add_layers_test)
  get_target_property(widgetIncludes Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(headers "")
  foreach(directory IN LISTS widgetIncludes)
    if(directory MATCHES "/QtWidgets$")
      file(GLOB headers RELATIVE "${directory}" "${directory}/*")
    endif()
  endforeach()
  if(NOT headers)
    message(FATAL_ERROR "QtWidgets' headers not found in ${widgetIncludes}")
  endif()
  list(JOIN headers "\n" headerLines)
  file(WRITE ${PROJECT_BINARY_DIR}/QtWidgetsHeaders.txt "${headerLines}\n")
  add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWIDGET_HEADERS=${PROJECT_BINARY_DIR}/QtWidgetsHeaders.txt -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLayers.cmake)
endfunction()
