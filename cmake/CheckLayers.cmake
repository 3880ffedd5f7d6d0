# Checks the library graph against the layer order (cmake/MoxelLayers.cmake):
# every link and every include of a header in another library's folders (a
# library may be made of several) must point to a lower layer. Run as a script:
#   cmake -DMOXEL_LAYER_MANIFEST=<manifest> -P CheckLayers.cmake
# Prints each offence and fails when there is any.
cmake_minimum_required(VERSION 3.25)

if(NOT MOXEL_LAYER_MANIFEST OR NOT EXISTS "${MOXEL_LAYER_MANIFEST}")
  message(FATAL_ERROR "No layer manifest given (MOXEL_LAYER_MANIFEST)")
endif()
include("${MOXEL_LAYER_MANIFEST}")

set(offences "")

# Levels by line of the layer order, counted from 1 at the bottom.
set(level 0)
foreach(line IN LISTS MOXEL_CHECK_LAYERS)
  math(EXPR level "${level} + 1")
  separate_arguments(names UNIX_COMMAND "${line}")
  foreach(name ${names})
    set(LEVEL_${name} ${level})
  endforeach()
endforeach()

foreach(library ${MOXEL_CHECK_LIBRARIES})
  if(NOT DEFINED LEVEL_${library})
    list(APPEND offences "${library} is not in the layer order (cmake/MoxelLayers.cmake)")
  endif()
  foreach(folder IN LISTS MOXEL_CHECK_FOLDER_${library})
    string(MAKE_C_IDENTIFIER "${folder}" folderKey)
    set(LIBRARY_IN_${folderKey} ${library})
  endforeach()
endforeach()

# Whether <user> may use <used>: same library, or used on a lower line.
function(check_use user used what)
  if(user STREQUAL used OR NOT DEFINED LEVEL_${user} OR NOT DEFINED LEVEL_${used})
    return()
  endif()
  if(NOT LEVEL_${used} LESS LEVEL_${user})
    set(offences "${offences};${what}: ${user} (layer ${LEVEL_${user}}) may not use ${used} (layer ${LEVEL_${used}})"
        PARENT_SCOPE)
  endif()
endfunction()

foreach(library ${MOXEL_CHECK_LIBRARIES})
  foreach(link ${MOXEL_CHECK_LINKS_${library}})
    if(link MATCHES "^moxel_" AND NOT DEFINED LEVEL_${link})
      list(APPEND offences "${library} links ${link}, which is not in the layer order")
    endif()
    check_use(${library} ${link} "${library} links ${link}")
  endforeach()

  # Recast bakes at build time and Detour is a benchmark peer: neither
  # reaches an engine library.
  foreach(link ${MOXEL_CHECK_LINKS_${library}})
    if(link MATCHES "(^|/|lib)(Recast|Detour|DetourCrowd|DetourTileCache)(\\.|$)")
      list(APPEND offences "${library} links ${link}: the engine never links Recast or Detour")
    endif()
  endforeach()

  set(sources)
  foreach(folder IN LISTS MOXEL_CHECK_FOLDER_${library})
    file(GLOB folderSources "${MOXEL_CHECK_ROOT}/${folder}/*.h" "${MOXEL_CHECK_ROOT}/${folder}/*.cpp")
    list(APPEND sources ${folderSources})
  endforeach()
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    file(STRINGS "${source}" navigationKitIncludes REGEX "^[ \t]*#[ \t]*include[ \t]*<recastnavigation/")
    if(navigationKitIncludes)
      file(RELATIVE_PATH shownSource "${MOXEL_CHECK_ROOT}" "${source}")
      list(APPEND offences "${shownSource} includes a Recast or Detour header: the engine has its own navigation runtime")
    endif()
    foreach(include ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${include}")
      get_filename_component(headerFolder "${header}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${headerFolder}" headerKey)
      if(DEFINED LIBRARY_IN_${headerKey})
        file(RELATIVE_PATH shownSource "${MOXEL_CHECK_ROOT}" "${source}")
        check_use(${library} ${LIBRARY_IN_${headerKey}} "${shownSource} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

# The scripting layer's folders include only the script runtime, the
# declarations of the internal calls and the scripting layer itself.
foreach(folder ${MOXEL_CHECK_SCRIPT_FOLDERS})
  file(GLOB_RECURSE sources "${MOXEL_CHECK_ROOT}/${folder}/*.h" "${MOXEL_CHECK_ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(include ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${include}")
      set(allowed FALSE)
      foreach(prefix ${MOXEL_CHECK_SCRIPT_INCLUDES})
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        file(RELATIVE_PATH shownSource "${MOXEL_CHECK_ROOT}" "${source}")
        list(APPEND offences "${shownSource} includes ${header}: the scripting layer reaches the engine only through internal calls")
      endif()
    endforeach()
  endforeach()
endforeach()

list(REMOVE_ITEM offences "")
if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "The library graph breaks the layer order:\n  ${text}")
endif()
message(STATUS "Every library links and includes only lower layers")
