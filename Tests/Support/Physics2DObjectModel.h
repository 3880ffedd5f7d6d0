// The object model started with the 2D physics classes and module, and the
// 2D settings made, awake and in their manager slot: what the programs that
// drive a 2D world without the whole class list (benchmarks, fuzz targets)
// start once.
#pragma once

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Support/Physics2DClassCallbacks.h"

// Starts everything on the first call; later calls give the same settings.
inline Physics2DSettings& StartObjectModelWith2DPhysics()
{
    static Physics2DSettings* const settings = [] {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterPhysics2DClassCallbacks();
        InstallPhysics2DModule();
        StartObjectModel();
        Physics2DSettings* made = ProduceObject<Physics2DSettings>();
        made->Reset();
        SetManagerPtrInContext(Physics2DSettings::kManagerContextSlot, made);
        made->AwakeFromLoad(0);
        return made;
    }();
    return *settings;
}
