# The layer order of the engine's libraries, lowest first. A library may link
# and include only libraries on lower lines; libraries on one line stand side
# by side and use nothing of each other. Every library made with
# moxel_add_library must appear here.
set(MOXEL_LAYERS
  "moxel_core moxel_interfaces"
  "moxel_host moxel_memory moxel_eglcontext moxel_networkkit moxel_audiokit moxel_navmeshruntime moxel_physicskit moxel_database moxel_occlusionkit moxel_gikit"
  "moxel_threading moxel_builtinparams moxel_host_sdl"
  "moxel_support moxel_urlloading moxel_media moxel_gamekit moxel_backend"
  "moxel_filesystem moxel_numerics moxel_scriptruntime"
  "moxel_internalcalls moxel_startup"
  "moxel_vertexkernels moxel_image moxel_textrendering"
  "moxel_serialize moxel_gfxdevice moxel_adkit moxel_capture moxel_proceduralkit"
  "moxel_meshvertex moxel_shaderproperties moxel_gfxdevice_threaded"
  "moxel_serialize_writer moxel_objects moxel_gfxdevice_gles moxel_gfxdevice_metal"
  "moxel_geometry moxel_assetbundles moxel_lod moxel_modules"
  "moxel_graphicssettings"
  "moxel_scripting moxel_imgui moxel_camera moxel_audio"
  "moxel_lighting"
  "moxel_mono moxel_textures moxel_meshes moxel_rendersettings moxel_input moxel_cloudwebservices"
  "moxel_shadrix"
  "moxel_shaders moxel_meshbatch"
  "moxel_persistence moxel_objectoperations moxel_imgui_painter moxel_renderers moxel_gfxdevicesetup moxel_terrain"
  "moxel_animation moxel_navmesh moxel_procedural moxel_particlesystem moxel_textmodule moxel_physics2d moxel_networking moxel_gi"
  "moxel_graphics moxel_audiomixer moxel_videotextures moxel_ui"
  "moxel_lighting_bindings moxel_ui_bindings moxel_meshes_bindings moxel_textures_bindings moxel_input_bindings moxel_audio_bindings"
  "moxel_backend_bindings moxel_gamekit_bindings moxel_adkit_bindings"
  "moxel_physics"
  "moxel_terrainphysics moxel_legacyparticles"
  "moxel_loading"
  "moxel_player"
  "moxel_bindings"
  "moxel_vr moxel_shell_gamecenter moxel_shell_device"
  "moxel_shell"
  "moxel_shell_ads moxel_shell_video moxel_shell_webview"
)

# Program code stands above every library, in an order of its own, lowest
# first: the program's main and the tools, then the tests (which test the
# tools), then the benchmarks and fuzz targets (which use the tests'
# support). Folders on one line use nothing of each other.
set(MOXEL_PROGRAM_TIERS
  "Classes Tools"
  "Tests"
  "Benchmarks Fuzz"
)

# The roots whose every source folder belongs to a library, a program folder
# or the scripting layer.
set(MOXEL_ENGINE_ROOTS Runtime Platform Classes Managed)

# Sets <out> to every target made in <dir> and the folders below it.
function(moxel_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    moxel_collect_targets(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# moxel_add_layer_check()
# Registers the check as a test, so the test command fails when a library
# links or includes one that is not below it, or program code includes what
# it may not. What the check needs (each library's level, folders and links,
# each program's sources and links) is written once every target of the
# project exists, so the benchmarks made after the tests count too.
function(moxel_add_layer_check)
  set(manifest ${PROJECT_BINARY_DIR}/MoxelLayerManifest.cmake)
  add_test(NAME LayerOrder.LibrariesLinkAndIncludeOnlyLowerLayers
           COMMAND ${CMAKE_COMMAND} -DMOXEL_LAYER_MANIFEST=${manifest} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL moxel_write_layer_manifest)
endfunction()

# Links as the check reads them: target names, with link-only wrappers gone.
function(moxel_layer_links target out)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(names "")
  foreach(link ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link AND NOT link MATCHES "NOTFOUND$" AND NOT link MATCHES "^\\$<")
      list(APPEND names ${link})
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(moxel_write_layer_manifest)
  get_property(libraries GLOBAL PROPERTY MOXEL_LAYERED_LIBRARIES)
  get_property(managed GLOBAL PROPERTY MOXEL_MANAGED_LIBRARIES)
  set(manifest ${PROJECT_BINARY_DIR}/MoxelLayerManifest.cmake)
  set(text "set(MOXEL_CHECK_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(MOXEL_CHECK_LAYERS \"${MOXEL_LAYERS}\")\n")
  string(APPEND text "set(MOXEL_CHECK_LIBRARIES \"${libraries}\")\n")
  string(APPEND text "set(MOXEL_CHECK_PROGRAM_TIERS \"${MOXEL_PROGRAM_TIERS}\")\n")
  string(APPEND text "set(MOXEL_CHECK_AREA_ROOTS \"Runtime;Platform\")\n")
  string(APPEND text "set(MOXEL_CHECK_ENGINE_ROOTS \"${MOXEL_ENGINE_ROOTS}\")\n")
  string(APPEND text "set(MOXEL_CHECK_SCRIPT_FOLDERS \"Managed\")\n")
  string(APPEND text "set(MOXEL_CHECK_UNCHECKED_FOLDERS \"Tests/cmake/LayerCheck/Tree\")\n")
  # Scripts assert their contracts with the core's assertion, as the script
  # runtime below them does.
  string(APPEND text "set(MOXEL_CHECK_SCRIPT_INCLUDES \"Managed/;Platform/ScriptRuntime/;Runtime/InternalCalls/;Runtime/Core/Assert.h\")\n")
  foreach(library ${libraries})
    get_target_property(sourceFolders ${library} MOXEL_SOURCE_FOLDERS)
    moxel_layer_links(${library} links)
    set(folders)
    foreach(folder ${sourceFolders})
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
      list(APPEND folders ${folder})
    endforeach()
    string(APPEND text "set(MOXEL_CHECK_FOLDER_${library} \"${folders}\")\n")
    string(APPEND text "set(MOXEL_CHECK_LINKS_${library} \"${links}\")\n")
  endforeach()
  # Programs: every other target with sources of its own in the tree.
  moxel_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(programs "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(target IN_LIST libraries OR target IN_LIST managed OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(targetSources ${target} SOURCES)
    get_target_property(targetFolder ${target} SOURCE_DIR)
    set(sources "")
    foreach(source ${targetSources})
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${targetFolder}/${source}")
      endif()
      file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
      if(NOT source MATCHES "^\\.\\.")
        list(APPEND sources ${source})
      endif()
    endforeach()
    if(sources)
      moxel_layer_links(${target} links)
      list(APPEND programs ${target})
      string(APPEND text "set(MOXEL_CHECK_PROGRAM_SOURCES_${target} \"${sources}\")\n")
      string(APPEND text "set(MOXEL_CHECK_PROGRAM_LINKS_${target} \"${links}\")\n")
    endif()
  endforeach()
  string(APPEND text "set(MOXEL_CHECK_PROGRAMS \"${programs}\")\n")
  file(WRITE ${manifest} "${text}")
endfunction()
