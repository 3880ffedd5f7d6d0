// MoxelEngine.Texture and Texture2D: the script classes of the engine's
// textures, as materials and sprites hand them to scripts. Their members
// arrive with the texture API.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class Texture : public Object
{
};

class Texture2D : public Texture
{
};
}  // namespace MoxelEngine
