// MoxelEngine.RectTransform: a transform placed by a rectangle within its parent's.
#pragma once

#include "Managed/Engine/Transform.h"

namespace MoxelEngine
{
class RectTransform : public Transform
{
public:
    // The engine calls this after a rect transform's values were driven or
    // restored; the scripting API gives it its listeners.
    static void SendReapplyDrivenProperties(RectTransform* driven);
};
}  // namespace MoxelEngine
