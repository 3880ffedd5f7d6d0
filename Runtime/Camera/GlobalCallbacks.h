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

    CallbackArray<> didLoadScene;                          // 0
    CallbackArray<> beforeDomainUnload;                    // 1
    CallbackArray<> didDestroySceneObjects;                // 2
    SceneLoadCallbacks beforeSceneAwake;                   // 3
    SceneLoadCallbacks afterSceneAwake;                    // 4
    CallbackArray<> afterSingleSceneLoad;                  // 5
    CallbackArray<> unused6;                               // 6
    CallbackArray<> afterGlobalManagersPreloaded;          // 7
    CallbackArray<> beforeGraphicsDeviceCreated;           // 8
    CallbackArray<> afterGraphicsInitialized;              // 9
    CallbackArray<> unused10;                              // 10
    CallbackArray<> unused11;                              // 11
    CallbackArray<> unused12;                              // 12
    CallbackArray<> unused13;                              // 13
    CallbackArray<> beforePlayerShutdown;                  // 14
    CallbackArray<> unused15;                              // 15
    CallbackArray<> beforeRuntimeManagersStop;             // 16
    CallbackArray<> exitPlayMode;                          // 17
    CallbackArray<Camera&> beforeCameraRender;             // 18
    CallbackArray<Camera&> beforeStandaloneCameraCulling;  // 19
    CallbackArray<CullingOutput&, const SceneNodeLists&> afterCulling;  // 20
};

// Zero-filled before any registration; lives for the whole process.
GlobalCallbacks& GetGlobalCallbacks();
