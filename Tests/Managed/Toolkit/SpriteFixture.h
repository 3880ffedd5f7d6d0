// Sprite widgets on a panel over one 64 by 64 atlas whose sprites the
// tests name: "plain" (a 32 by 16 picture), "frame" (16 pixels square with
// 4-pixel borders), "wide" (20 by 10 with 8-pixel borders left and right),
// "tile" (16 pixels square, no borders) and "padded" (with paddings).
#pragma once

#include <initializer_list>

#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "ToolkitFixture.h"

class SpriteTest : public ToolkitTest
{
protected:
    struct SpriteSpec
    {
        const char* name;
        MoxelEngine::Rect outer;
        MoxelEngine::Rect inner;
    };

    SpriteTest();

    static ostrac::Ref<toolkit::UIAtlas::Sprite> MakeSprite(const SpriteSpec& spec);
    // An atlas of the sprites on a material over a new texture of that size.
    ostrac::Ref<toolkit::UIAtlas> NewAtlas(const char* name, std::initializer_list<SpriteSpec> sprites,
                                           int32_t textureSide = kTextureSide);

    // A widget of the atlas showing the sprite at that size, pivot top-left
    // so its geometry stays in unit space.
    template <class T>
    ostrac::Ref<T> AddSprite(const char* spriteName, const MoxelEngine::Vector3& scale)
    {
        const ostrac::Ref<T> sprite = Child(m_Panel->gameObject(), spriteName)->template AddComponent<T>();
        sprite->cachedTransform()->set_localScale(scale);
        sprite->set_pivot(toolkit::UIWidget::Pivot::TopLeft);
        sprite->set_atlas(m_Atlas);
        sprite->set_spriteName(ostrac::String::Create(spriteName));
        return sprite;
    }

    static constexpr int32_t kTextureSide = 64;

    ostrac::Ref<toolkit::UIPanel> m_Panel;
    ostrac::Ref<toolkit::UIAtlas> m_Atlas;
};
