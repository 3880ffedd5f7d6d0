// MoxelEngine.Rigidbody: the body colliders belong to, which hits on them
// report.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Rigidbody : public Component
{
};
}  // namespace MoxelEngine
