// MoxelEngine.Transform: a game object's position, rotation and scale, and its place in the hierarchy.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Transform : public Component
{
};
}  // namespace MoxelEngine
