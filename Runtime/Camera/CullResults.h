// CullResults: the record of one camera's culling: the visible renderer
// nodes of the renderer scene, what the render that follows needs to know
// of how it was culled (rendering path, replacement shader, lights wanted),
// and the culled flag a render checks first.
#pragma once

#include <cstdint>

#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Memory/DynamicArray.h"

struct CullResults
{
    // Handles of the visible renderer-scene nodes, in scene order.
    DynamicArray<int> visibleNodes{kMemTempAllocId};
    CameraLODSelection lodSelection;
    int32_t renderingPath = 1;
    // Per-object forward lights are wanted (the forward path only).
    bool wantsForwardLights = false;
    // Culling argument bit 2: lights and shadow casters were culled too.
    bool cullLights = false;
    int32_t customCullValues[2] = {};
    // The instance ID of the replacement shader (0: none) and its tag index.
    int32_t replacementShader = 0;
    int32_t replacementTagIndex = -1;
    bool needsScreenSpaceShadowDepth = false;
    bool isCulled = false;

    // Waits for the record's outstanding culling jobs; culling here runs on
    // the calling thread, so none are outstanding when it returns.
    void SyncFences() {}
};
