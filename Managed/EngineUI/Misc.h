// Misc: the destroy routine of objects the UI library made for itself
// (stencil copies of materials): at once in the editor, deferred in a player.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine::UI
{
class Misc
{
public:
    // Nothing for a missing or destroyed object.
    static void DestroyImmediate(MoxelEngine::Object* obj);
};
}  // namespace MoxelEngine::UI
