// MoxelEngine.Rigidbody2D: the body 2D colliders belong to; hits on them
// report it. Its dynamics arrive with the 2D physics subsystem.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Rigidbody2D : public Component
{
};
}  // namespace MoxelEngine
