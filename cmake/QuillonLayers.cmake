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

# Registers the include check as a test; the names of QtWidgets' and QtPrintSupport's headers come
# from the Qt found.
function(quillon_add_layers_test)
  set(headers "")
  foreach(module IN ITEMS Widgets PrintSupport)
    get_target_property(moduleIncludes Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    set(moduleHeaders "")
    foreach(directory IN LISTS moduleIncludes)
      if(directory MATCHES "/Qt${module}$")
        file(GLOB moduleHeaders RELATIVE "${directory}" "${directory}/*")
      endif()
    endforeach()
    if(NOT moduleHeaders)
      message(FATAL_ERROR "Qt${module}'s headers not found in ${moduleIncludes}")
    endif()
    list(APPEND headers ${moduleHeaders})
  endforeach()
  list(JOIN headers "\n" headerLines)
  file(WRITE ${PROJECT_BINARY_DIR}/QtWidgetsHeaders.txt "${headerLines}\n")
  add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DWIDGET_HEADERS=${PROJECT_BINARY_DIR}/QtWidgetsHeaders.txt -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLayers.cmake)
endfunction()
