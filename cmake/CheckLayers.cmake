# Checks the source tree against the layer order (cmake/MoxelLayers.cmake).
# - Every link of an engine library, and every include of a header in another
#   library's folders (quoted or in angle brackets), points to a lower layer.
#   A folder nested in a library's folder belongs to that library unless it
#   is a library of its own, which is then checked as its own.
# - No two top-level areas of the area roots (Runtime/<Area>, Platform/<Area>)
#   include each other, whatever libraries their folders make: a sub-folder
#   that is a library of its own sits in the area whose layer it is on.
# - Program code (the program's main, tools, tests, benchmarks) sits above
#   every library: engine code never includes it, its folders stand in an
#   order of their own, and a program's sources include only libraries the
#   program links, itself or through what it links.
# - Every folder of the engine's roots that holds sources belongs to a
#   library, a program folder or the scripting layer.
# Run as a script:
#   cmake -DMOXEL_LAYER_MANIFEST=<manifest> -P CheckLayers.cmake
# Prints each offence and fails when there is any.
cmake_minimum_required(VERSION 3.25)

if(NOT MOXEL_LAYER_MANIFEST OR NOT EXISTS "${MOXEL_LAYER_MANIFEST}")
  message(FATAL_ERROR "No layer manifest given (MOXEL_LAYER_MANIFEST)")
endif()
include("${MOXEL_LAYER_MANIFEST}")

set(offences "")
set(includePattern "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")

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

# Program folders by line of their own order, lowest first.
set(level 0)
set(programFolders "")
foreach(line IN LISTS MOXEL_CHECK_PROGRAM_TIERS)
  math(EXPR level "${level} + 1")
  separate_arguments(names UNIX_COMMAND "${line}")
  foreach(name ${names})
    string(MAKE_C_IDENTIFIER "${name}" folderKey)
    set(TIER_IN_${folderKey} ${level})
    list(APPEND programFolders ${name})
  endforeach()
endforeach()

foreach(folder ${MOXEL_CHECK_SCRIPT_FOLDERS})
  string(MAKE_C_IDENTIFIER "${folder}" folderKey)
  set(SCRIPTS_IN_${folderKey} TRUE)
endforeach()

# Folders the check leaves alone: its own fixture tree, whose planted
# offences are the fixture's point.
foreach(folder ${MOXEL_CHECK_UNCHECKED_FOLDERS})
  string(MAKE_C_IDENTIFIER "${folder}" folderKey)
  set(UNCHECKED_IN_${folderKey} TRUE)
endforeach()

# Sets OWNER (library:<name>, program:<folder>, scripts:<folder>,
# unchecked:<folder> or empty) for
# <path>: the nearest enclosing folder that is listed, so a nested folder
# belongs to its parent unless it is listed itself. Called at file scope
# only, where its memo lasts.
function(find_owner path)
  get_filename_component(folder "${path}" DIRECTORY)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  if(DEFINED OWNER_OF_${key})
    set(OWNER "${OWNER_OF_${key}}" PARENT_SCOPE)
    return()
  endif()
  set(owner "")
  set(at "${folder}")
  while(at AND NOT owner)
    string(MAKE_C_IDENTIFIER "${at}" atKey)
    if(DEFINED LIBRARY_IN_${atKey})
      set(owner "library:${LIBRARY_IN_${atKey}}")
    elseif(DEFINED TIER_IN_${atKey})
      set(owner "program:${at}")
    elseif(DEFINED SCRIPTS_IN_${atKey})
      set(owner "scripts:${at}")
    elseif(DEFINED UNCHECKED_IN_${atKey})
      set(owner "unchecked:${at}")
    endif()
    get_filename_component(at "${at}" DIRECTORY)
  endwhile()
  set(OWNER_OF_${key} "${owner}" PARENT_SCOPE)
  set(OWNER "${owner}" PARENT_SCOPE)
endfunction()

# Sets HEADERS to the project headers <source> includes, quoted or in angle
# brackets (a system header resolves to no owner and is dropped by callers).
function(read_includes source)
  file(STRINGS "${source}" lines REGEX "${includePattern}")
  set(headers "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
    list(APPEND headers "${header}")
  endforeach()
  set(HEADERS "${headers}" PARENT_SCOPE)
endfunction()

# Sets AREA to the top-level area of <path> (its first folder below an area
# root), or empty outside the area roots.
function(find_area path)
  set(area "")
  foreach(areaRoot ${MOXEL_CHECK_AREA_ROOTS})
    if(path MATCHES "^${areaRoot}/([^/]+)/")
      set(area "${areaRoot}/${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(AREA "${area}" PARENT_SCOPE)
endfunction()

set(areaUses "")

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

  set(sources "")
  foreach(folder IN LISTS MOXEL_CHECK_FOLDER_${library})
    file(GLOB_RECURSE folderSources RELATIVE "${MOXEL_CHECK_ROOT}"
         "${MOXEL_CHECK_ROOT}/${folder}/*.h" "${MOXEL_CHECK_ROOT}/${folder}/*.cpp")
    list(APPEND sources ${folderSources})
  endforeach()
  foreach(source ${sources})
    find_owner("${source}")
    if(NOT OWNER STREQUAL "library:${library}")
      continue() # a nested library's file, checked as its own
    endif()
    file(STRINGS "${MOXEL_CHECK_ROOT}/${source}" navigationKitIncludes REGEX "^[ \t]*#[ \t]*include[ \t]*<recastnavigation/")
    if(navigationKitIncludes)
      list(APPEND offences "${source} includes a Recast or Detour header: the engine has its own navigation runtime")
    endif()
    file(STRINGS "${MOXEL_CHECK_ROOT}/${source}" bulletIncludes
         REGEX "^[ \t]*#[ \t]*include[ \t]*<(bt[A-Za-z]*\\.h|LinearMath/|BulletCollision/|BulletDynamics/|BulletSoftBody/)")
    if(bulletIncludes AND NOT library STREQUAL "moxel_physicskit")
      list(APPEND offences "${source} includes a Bullet header: only the physics kit uses Bullet")
    endif()
    file(STRINGS "${MOXEL_CHECK_ROOT}/${source}" enetIncludes REGEX "^[ \t]*#[ \t]*include[ \t]*<enet/")
    if(enetIncludes AND NOT library STREQUAL "moxel_networkkit")
      list(APPEND offences "${source} includes an ENet header: only the networking kit uses ENet")
    endif()
    read_includes("${MOXEL_CHECK_ROOT}/${source}")
    find_area("${source}")
    set(sourceArea "${AREA}")
    foreach(header ${HEADERS})
      find_owner("${header}")
      if(OWNER MATCHES "^library:(.*)$")
        check_use(${library} ${CMAKE_MATCH_1} "${source} includes ${header}")
        find_area("${header}")
        if(sourceArea AND AREA AND NOT AREA STREQUAL sourceArea)
          string(MAKE_C_IDENTIFIER "${sourceArea} ${AREA}" useKey)
          if(NOT DEFINED AREA_USE_${useKey})
            set(AREA_USE_${useKey} "${source} includes ${header}")
            list(APPEND areaUses "${sourceArea}|${AREA}")
          endif()
        endif()
      elseif(OWNER MATCHES "^program:(.*)$")
        list(APPEND offences "${source} includes ${header}: engine libraries never include program code (${CMAKE_MATCH_1})")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(use ${areaUses})
  string(REPLACE "|" ";" pair "${use}")
  list(GET pair 0 userArea)
  list(GET pair 1 usedArea)
  string(MAKE_C_IDENTIFIER "${userArea} ${usedArea}" useKey)
  string(MAKE_C_IDENTIFIER "${usedArea} ${userArea}" backKey)
  if(DEFINED AREA_USE_${backKey} AND userArea STRLESS usedArea)
    list(APPEND offences "${userArea} and ${usedArea} include each other: ${AREA_USE_${useKey}}; ${AREA_USE_${backKey}}")
  endif()
endforeach()

# Program folders: each may include libraries and lower program folders.
foreach(programFolder ${programFolders})
  string(MAKE_C_IDENTIFIER "${programFolder}" folderKey)
  set(tier ${TIER_IN_${folderKey}})
  file(GLOB_RECURSE sources RELATIVE "${MOXEL_CHECK_ROOT}"
       "${MOXEL_CHECK_ROOT}/${programFolder}/*.h" "${MOXEL_CHECK_ROOT}/${programFolder}/*.cpp")
  foreach(source ${sources})
    find_owner("${source}")
    if(NOT OWNER STREQUAL "program:${programFolder}")
      continue() # a library's file or a nested program folder's
    endif()
    read_includes("${MOXEL_CHECK_ROOT}/${source}")
    foreach(header ${HEADERS})
      find_owner("${header}")
      if(OWNER MATCHES "^program:(.*)$" AND NOT CMAKE_MATCH_1 STREQUAL programFolder)
        set(usedFolder ${CMAKE_MATCH_1})
        string(MAKE_C_IDENTIFIER "${usedFolder}" usedKey)
        if(NOT TIER_IN_${usedKey} LESS tier)
          list(APPEND offences
               "${source} includes ${header}: ${programFolder} (tier ${tier}) may not use ${usedFolder} (tier ${TIER_IN_${usedKey}})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# A program's sources include only libraries in what it links, directly or
# through the libraries and programs it links, and libraries whose sources it
# compiles itself (a small program that leaves the rest of the library out).
foreach(program ${MOXEL_CHECK_PROGRAMS})
  set(linked "")
  set(pending ${MOXEL_CHECK_PROGRAM_LINKS_${program}})
  foreach(source ${MOXEL_CHECK_PROGRAM_SOURCES_${program}})
    find_owner("${source}")
    if(OWNER MATCHES "^library:(.*)$")
      list(APPEND pending ${CMAKE_MATCH_1})
    endif()
  endforeach()
  while(pending)
    list(POP_FRONT pending next)
    if(next IN_LIST linked)
      continue()
    endif()
    list(APPEND linked ${next})
    list(APPEND pending ${MOXEL_CHECK_LINKS_${next}} ${MOXEL_CHECK_PROGRAM_LINKS_${next}})
  endwhile()
  foreach(source ${MOXEL_CHECK_PROGRAM_SOURCES_${program}})
    find_owner("${source}")
    if(NOT OWNER MATCHES "^program:")
      continue()
    endif()
    read_includes("${MOXEL_CHECK_ROOT}/${source}")
    foreach(header ${HEADERS})
      find_owner("${header}")
      if(OWNER MATCHES "^library:(.*)$" AND NOT CMAKE_MATCH_1 IN_LIST linked)
        list(APPEND offences "${source} includes ${header}: ${program} does not link ${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every folder of the engine's roots that holds sources belongs somewhere.
set(strayFolders "")
foreach(engineRoot ${MOXEL_CHECK_ENGINE_ROOTS})
  file(GLOB_RECURSE sources RELATIVE "${MOXEL_CHECK_ROOT}"
       "${MOXEL_CHECK_ROOT}/${engineRoot}/*.h" "${MOXEL_CHECK_ROOT}/${engineRoot}/*.cpp")
  foreach(source ${sources})
    find_owner("${source}")
    get_filename_component(folder "${source}" DIRECTORY)
    if(NOT OWNER AND NOT folder IN_LIST strayFolders)
      list(APPEND strayFolders "${folder}")
      list(APPEND offences "${folder} holds sources but belongs to no library, program folder or scripting folder")
    endif()
  endforeach()
endforeach()

# The scripting layer's folders include only the script runtime, the
# declarations of the internal calls and the scripting layer itself.
foreach(folder ${MOXEL_CHECK_SCRIPT_FOLDERS})
  file(GLOB_RECURSE sources RELATIVE "${MOXEL_CHECK_ROOT}"
       "${MOXEL_CHECK_ROOT}/${folder}/*.h" "${MOXEL_CHECK_ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${MOXEL_CHECK_ROOT}/${source}" includes REGEX "${includePattern}")
    foreach(include ${includes})
      string(REGEX REPLACE "^[^\"<]*([\"<])([^\">]+)[\">].*$" "\\1;\\2" quoteAndHeader "${include}")
      list(GET quoteAndHeader 0 quote)
      list(GET quoteAndHeader 1 header)
      if(quote STREQUAL "<")
        # A system header in angle brackets is the script's own business.
        find_owner("${header}")
        if(NOT OWNER)
          continue()
        endif()
      endif()
      set(allowed FALSE)
      foreach(prefix ${MOXEL_CHECK_SCRIPT_INCLUDES})
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        list(APPEND offences "${source} includes ${header}: the scripting layer reaches the engine only through internal calls")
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
