// Navigation: how a selectable control hands the selection on with the
// arrow keys or a pad: the mode and, for explicit navigation, the control
// selected in each direction.
#pragma once

#include <cstdint>

#include "Managed/Engine/Component.h"

namespace MoxelEngine::UI
{
struct Navigation
{
    enum class Mode : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Automatic = 3,
        Explicit = 4,
    };

    Mode m_Mode = Mode::None;
    // The controls (selectable components) reached in each direction.
    ostrac::Ref<Component> m_SelectOnUp;
    ostrac::Ref<Component> m_SelectOnDown;
    ostrac::Ref<Component> m_SelectOnLeft;
    ostrac::Ref<Component> m_SelectOnRight;

    // Automatic, with no explicit neighbours: what a new control starts from.
    static Navigation defaultNavigation();

    // The same mode and the same four controls.
    bool operator==(const Navigation& other) const;
};
} // namespace MoxelEngine::UI
