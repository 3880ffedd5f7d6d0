# The layer order of the engine's libraries, lowest first. A library may link
# and include only libraries on lower lines; libraries on one line stand side
# by side and use nothing of each other. Every library made with
# moxel_add_library must appear here.
set(MOXEL_LAYERS
  "moxel_core moxel_interfaces moxel_gi"
  "moxel_host moxel_memory moxel_eglcontext moxel_networkkit moxel_audiokit moxel_navmeshruntime moxel_physicskit moxel_database moxel_occlusionkit"
  "moxel_threading moxel_builtinparams moxel_host_sdl"
  "moxel_support moxel_urlloading moxel_media moxel_gamekit moxel_backend"
  "moxel_filesystem moxel_numerics moxel_scriptruntime"
  "moxel_internalcalls"
  "moxel_vertexkernels moxel_image moxel_textrendering"
  "moxel_serialize moxel_gfxdevice moxel_adkit moxel_capture moxel_proceduralkit"
  "moxel_meshvertex moxel_shaderproperties"
  "moxel_serialize_writer moxel_objects moxel_gfxdevice_gles moxel_gfxdevice_metal"
  "moxel_geometry moxel_assetbundles"
  "moxel_scripting moxel_imgui moxel_camera moxel_audio"
  "moxel_mono moxel_textures moxel_meshes moxel_input moxel_cloudwebservices moxel_ui"
  "moxel_shadrix"
  "moxel_shaders moxel_meshbatch moxel_particlesystem"
  "moxel_persistence moxel_objectoperations moxel_imgui_painter moxel_renderers moxel_physics2d moxel_gfxdevicesetup moxel_networking moxel_textmodule"
  "moxel_animation moxel_navmesh moxel_procedural"
  "moxel_graphics moxel_audiomixer moxel_videotextures"
  "moxel_physics"
  "moxel_loading"
  "moxel_player"
  "moxel_bindings"
  "moxel_vr moxel_shell_gamecenter"
  "moxel_shell"
  "moxel_shell_ads moxel_shell_video"
)

# moxel_add_layer_check()
# After every library exists: writes what the check needs (each library's
# level, folder and links) and registers the check as a test, so the test
# command fails when a library links or includes one that is not below it.
function(moxel_add_layer_check)
  get_property(libraries GLOBAL PROPERTY MOXEL_LAYERED_LIBRARIES)
  set(manifest ${PROJECT_BINARY_DIR}/MoxelLayerManifest.cmake)
  set(text "set(MOXEL_CHECK_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(MOXEL_CHECK_LAYERS \"${MOXEL_LAYERS}\")\n")
  string(APPEND text "set(MOXEL_CHECK_LIBRARIES \"${libraries}\")\n")
  string(APPEND text "set(MOXEL_CHECK_SCRIPT_FOLDERS \"Managed\")\n")
  string(APPEND text "set(MOXEL_CHECK_SCRIPT_INCLUDES \"Managed/;Platform/ScriptRuntime/;Runtime/InternalCalls/\")\n")
  foreach(library ${libraries})
    get_target_property(sourceFolders ${library} MOXEL_SOURCE_FOLDERS)
    get_target_property(links ${library} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    set(folders)
    foreach(folder ${sourceFolders})
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
      list(APPEND folders ${folder})
    endforeach()
    string(APPEND text "set(MOXEL_CHECK_FOLDER_${library} \"${folders}\")\n")
    string(APPEND text "set(MOXEL_CHECK_LINKS_${library} \"${links}\")\n")
  endforeach()
  file(WRITE ${manifest} "${text}")
  add_test(NAME LayerOrder.LibrariesLinkAndIncludeOnlyLowerLayers
           COMMAND ${CMAKE_COMMAND} -DMOXEL_LAYER_MANIFEST=${manifest} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
