// MoxelEngine.RuntimeAnimatorController: the controller asset an animator
// runs; scripts only pass it around.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class RuntimeAnimatorController : public Object
{
};
}  // namespace MoxelEngine
