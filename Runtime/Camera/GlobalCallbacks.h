// GlobalCallbacks: the engine-wide table of 21 callback lists through which
// one area runs code of another at fixed points (scene loads, start-up and
// shutdown stages, camera rendering, culling). Lists 6, 10-13 and 15 are
// never used; 1, 16 and 17 receive entries but nothing walks them.
#pragma once

#include "Runtime/Camera/CallbackArray.h"

class AwakeQueue;
class Camera;
struct CullingOutput;
struct SceneNodeLists;

struct GlobalCallbacks
{
    using SceneLoadCallbacks = CallbackArray<const char* /*scenePath*/, AwakeQueue& /*loadedObjects*/, int /*loadMode*/>;

    CallbackArray<> didLoadScene{"0 (didLoadScene)"};
    CallbackArray<> beforeDomainUnload{"1 (beforeDomainUnload)"};
    CallbackArray<> didDestroySceneObjects{"2 (didDestroySceneObjects)"};
    SceneLoadCallbacks beforeSceneAwake{"3 (beforeSceneAwake)"};
    SceneLoadCallbacks afterSceneAwake{"4 (afterSceneAwake)"};
    CallbackArray<> afterSingleSceneLoad{"5 (afterSingleSceneLoad)"};
    CallbackArray<> unused6{"6 (unused6)"};
    CallbackArray<> afterGlobalManagersPreloaded{"7 (afterGlobalManagersPreloaded)"};
    CallbackArray<> beforeGraphicsDeviceCreated{"8 (beforeGraphicsDeviceCreated)"};
    CallbackArray<> afterGraphicsInitialized{"9 (afterGraphicsInitialized)"};
    CallbackArray<> unused10{"10 (unused10)"};
    CallbackArray<> unused11{"11 (unused11)"};
    CallbackArray<> unused12{"12 (unused12)"};
    CallbackArray<> unused13{"13 (unused13)"};
    CallbackArray<> beforePlayerShutdown{"14 (beforePlayerShutdown)"};
    CallbackArray<> unused15{"15 (unused15)"};
    CallbackArray<> beforeRuntimeManagersStop{"16 (beforeRuntimeManagersStop)"};
    CallbackArray<> exitPlayMode{"17 (exitPlayMode)"};
    CallbackArray<Camera&> beforeCameraRender{"18 (beforeCameraRender)"};
    CallbackArray<Camera&> beforeStandaloneCameraCulling{"19 (beforeStandaloneCameraCulling)"};
    CallbackArray<CullingOutput&, const SceneNodeLists&> afterCulling{"20 (afterCulling)"};
};

// Zero-filled before any registration; lives for the whole process.
GlobalCallbacks& GetGlobalCallbacks();

// Run only by the VR device's re-initialisation of the display device,
// around its recreation; modules below the VR module put their hooks here.
struct VRReinitializeCallbacks
{
    CallbackArray<> beforeVRReinitialize{"beforeVRReinitialize"};
    CallbackArray<> afterVRReinitialize{"afterVRReinitialize"};
};
VRReinitializeCallbacks& GetVRReinitializeCallbacks();
