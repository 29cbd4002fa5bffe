# ledgra_check_window_free(<folder> WINDOWS <window-folder>...)
#
# Fails the configuration when a library defined in <folder> (or its sub-folders) links a
# library of one of the window folders, directly or through any library it links. The report
# library writes workbooks and asks the user through the dialog seam (platform/forms/Dialogs.h);
# the window pieces of ui/ sit above it, beside the areas that open its reports.
#
# Walks the link graph with the helpers of cmake/AreasApart.cmake, included before this file.

function(ledgra_check_window_free folder)
  cmake_parse_arguments(A "" "" "WINDOWS" ${ARGN})
  set(windows "")
  foreach(dir IN LISTS A_WINDOWS)
    _ledgra_area_targets(${PROJECT_SOURCE_DIR}/${dir} here)
    list(APPEND windows ${here})
  endforeach()
  _ledgra_area_targets(${PROJECT_SOURCE_DIR}/${folder} checked)
  foreach(target IN LISTS checked)
    set_property(GLOBAL PROPERTY _LEDGRA_AREA_VISITED "")
    _ledgra_area_reach(${target} ${target} "${windows}" "" chain)
    if(chain)
      message(FATAL_ERROR "${target} (${folder}) must not link a window piece (${A_WINDOWS}), but it does: ${chain}")
    endif()
  endforeach()
  list(LENGTH checked count)
  message(STATUS "Window-free: ${count} ${folder} libraries checked")
endfunction()
