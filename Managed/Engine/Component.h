// MoxelEngine.Component: the base of everything attached to a game object.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class Component : public Object
{
};
}  // namespace MoxelEngine
