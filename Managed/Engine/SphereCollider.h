// MoxelEngine.SphereCollider: a sphere-shaped collider. Scripts reach it
// through the Collider members; hits on it name it.
#pragma once

#include "Managed/Engine/Collider.h"

namespace MoxelEngine
{
class SphereCollider : public Collider
{
};
}  // namespace MoxelEngine
