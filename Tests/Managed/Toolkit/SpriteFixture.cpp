/*
 * Gives the sprite tests a panel and an atlas of five named sprites, built in the constructor once
 * ToolkitTest has set up the engine. NewAtlas makes the component, gives it a material of the same
 * name over a square texture, and then fills its sprite list through MakeSprite. AddSprite in the
 * header depends on m_Panel and m_Atlas being there.
 */
#include "SpriteFixture.h"

using MoxelEngine::Rect;
using ostrac::Ref;
using toolkit::UIAtlas;

SpriteTest::SpriteTest()
{
    m_Panel = Child(Create("UI Root"), "Panel")->AddComponent<toolkit::UIPanel>();
    m_Atlas = NewAtlas("Atlas", {
                                    {"plain", Rect(16, 16, 32, 16), Rect(16, 16, 32, 16)},
                                    {"frame", Rect(0, 0, 16, 16), Rect(4, 4, 8, 8)},
                                    {"wide", Rect(40, 48, 20, 10), Rect(48, 48, 4, 10)},
                                    {"tile", Rect(32, 0, 16, 16), Rect(32, 0, 16, 16)},
                                    {"padded", Rect(0, 32, 16, 16), Rect(0, 32, 16, 16)},
                                });
    // A SpriteSpec has no paddings, so they are set afterwards on the sprite found by name in the
    // finished atlas.
    const Ref<UIAtlas::Sprite> padded = m_Atlas->GetSprite(ostrac::String::Create("padded"));
    padded->paddingLeft = 0.25f;
    padded->paddingTop = 0.5f;
}

Ref<UIAtlas::Sprite> SpriteTest::MakeSprite(const SpriteSpec& spec)
{
    const Ref<UIAtlas::Sprite> sprite = ostrac::New<UIAtlas::Sprite>();
    sprite->name = ostrac::String::Create(spec.name);
    sprite->outer = spec.outer;
    sprite->inner = spec.inner;
    return sprite;
}

Ref<UIAtlas> SpriteTest::NewAtlas(const char* name, std::initializer_list<SpriteSpec> sprites, int32_t textureSide)
{
    const Ref<UIAtlas> atlas = Create(name)->AddComponent<UIAtlas>();
    const Ref<MoxelEngine::Material> material = NewMaterial(name);
    material->set_mainTexture(NewTexture(textureSide, textureSide).Get());
    atlas->set_spriteMaterial(material);
    for (const SpriteSpec& spec : sprites)
        atlas->spriteList()->Add(MakeSprite(spec));
    return atlas;
}
