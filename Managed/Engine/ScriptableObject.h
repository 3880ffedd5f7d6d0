// MoxelEngine.ScriptableObject: the base of script objects that live without a game object.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class ScriptableObject : public Object
{
};
}  // namespace MoxelEngine
