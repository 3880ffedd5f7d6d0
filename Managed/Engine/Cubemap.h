// MoxelEngine.Cubemap: a texture of six square faces sampled by direction,
// which a camera can render into.
#pragma once

#include "Managed/Engine/Texture.h"

namespace MoxelEngine
{
class Cubemap : public Texture2D
{
};
}  // namespace MoxelEngine
