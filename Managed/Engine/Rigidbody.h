// MoxelEngine.Rigidbody: the body colliders belong to; hits on them report
// it. Its dynamics arrive with the physics subsystem.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Rigidbody : public Component
{
};
}  // namespace MoxelEngine
