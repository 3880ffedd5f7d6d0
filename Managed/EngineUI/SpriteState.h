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

    // The same three sprites.
    bool operator==(const SpriteState& other) const;
};
} // namespace MoxelEngine::UI
