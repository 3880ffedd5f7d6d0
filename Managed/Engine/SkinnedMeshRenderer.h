// MoxelEngine.SkinnedMeshRenderer: a renderer whose mesh follows bones.
#pragma once

#include "Managed/Engine/Renderer.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class SkinnedMeshRenderer : public Renderer
{
public:
    // Null where a bone no longer exists.
    ostrac::Array<ostrac::Ref<Transform>> bones() const;
    // A null array leaves no bones.
    void set_bones(const ostrac::Array<ostrac::Ref<Transform>>& value);
};
}  // namespace MoxelEngine
