// MoxelEngine.MonoBehaviour: the base of script components.
#pragma once

#include "Managed/Engine/Behaviour.h"

namespace MoxelEngine
{
class MonoBehaviour : public Behaviour
{
};
}  // namespace MoxelEngine
