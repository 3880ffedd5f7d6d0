// ColorBlock: the tints of a selectable control in its four states, the
// multiplier applied to them and how long a change fades. Blocks compare
// member by member, each colour exactly, so any change of a tint is a
// change that shows.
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

    // A new block: white, highlighted 245, pressed 200 and disabled 200 at
    // half alpha (of 255), multiplier 1, a fade of 0.1 s.
    static ColorBlock defaultColorBlock();

    Color normalColor() const { return m_NormalColor; }
    Color highlightedColor() const { return m_HighlightedColor; }
    Color pressedColor() const { return m_PressedColor; }
    Color disabledColor() const { return m_DisabledColor; }
    float colorMultiplier() const { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float fadeDuration() const { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }

    bool operator==(const ColorBlock& other) const;
};
} // namespace MoxelEngine::UI
