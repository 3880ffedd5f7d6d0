// ColorBlock: the tints of a selectable control in its four states, the
// multiplier applied to them and how long a change fades.
#pragma once

#include "Managed/Engine/Color.h"

namespace MoxelEngine::UI
{
struct ColorBlock
{
    Color m_NormalColor{};
    Color m_HighlightedColor{};
    Color m_PressedColor{};
    Color m_DisabledColor{};
    float m_ColorMultiplier = 0.0f;
    float m_FadeDuration = 0.0f;

    // Colours within the colour type's == tolerance, the two floats exactly.
    bool operator==(const ColorBlock& other) const;
};
} // namespace MoxelEngine::UI
