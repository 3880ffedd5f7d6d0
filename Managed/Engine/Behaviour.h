// MoxelEngine.Behaviour: a component that can be enabled and disabled.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class Behaviour : public Component
{
public:
    bool enabled() const;
    void set_enabled(bool value);
    // Enabled and on a game object active in the hierarchy.
    bool isActiveAndEnabled() const;
};
}  // namespace MoxelEngine
