// MoxelEngine.Behaviour: a component that can be enabled and disabled.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Behaviour : public Component
{
};
}  // namespace MoxelEngine
