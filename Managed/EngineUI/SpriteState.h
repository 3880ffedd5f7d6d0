// SpriteState: the sprites a selectable control swaps to when highlighted,
// pressed and disabled.
#pragma once

#include "Managed/Engine/Sprite.h"

namespace MoxelEngine::UI
{
struct SpriteState
{
    ostrac::Ref<Sprite> m_HighlightedSprite;
    ostrac::Ref<Sprite> m_PressedSprite;
    ostrac::Ref<Sprite> m_DisabledSprite;

    // The normal state has no sprite of its own: it shows the image's.
    ostrac::Ref<Sprite> highlightedSprite() const { return m_HighlightedSprite; }
    ostrac::Ref<Sprite> pressedSprite() const { return m_PressedSprite; }
    ostrac::Ref<Sprite> disabledSprite() const { return m_DisabledSprite; }

    // The same three sprites.
    bool operator==(const SpriteState& other) const;
};
} // namespace MoxelEngine::UI
