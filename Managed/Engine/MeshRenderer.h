// MoxelEngine.MeshRenderer: the renderer of a mesh filter's mesh; all it has
// of its own is its class.
#pragma once

#include "Managed/Engine/Renderer.h"

namespace MoxelEngine
{
class MeshRenderer : public Renderer
{
};
}  // namespace MoxelEngine
