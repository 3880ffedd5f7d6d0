// MoxelEngine.Rigidbody2D: the body 2D colliders belong to, which hits on
// them report.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Rigidbody2D : public Component
{
};
}  // namespace MoxelEngine
