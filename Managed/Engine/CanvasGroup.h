// MoxelEngine.CanvasGroup: the interaction settings of a UI sub-tree, read
// by the UI library through internal calls.
#pragma once

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Managed/Engine/Vector2.h"
#include "Runtime/InternalCalls/CanvasCalls.h"

namespace MoxelEngine
{
class Camera;

class CanvasGroup : public Behaviour
{
public:
    MOXEL_CANVAS_GROUP_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    // blocksRaycasts, whatever the point and camera.
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) const;
};
}  // namespace MoxelEngine
