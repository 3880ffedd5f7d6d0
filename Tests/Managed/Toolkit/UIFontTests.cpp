// The font component: answers from the end of its replacement chain, pairs
// broken and longer cycles refused or (from loaded data) answered by the
// font itself, the image as an atlas sprite grown by its paddings with the
// glyphs trimmed, a missing sprite, dropping the atlas, and the labels a
// change rebuilds.
#include <gtest/gtest.h>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "TextFixture.h"

using MoxelEngine::Rect;
using ostrac::Ref;
using toolkit::UIAtlas;
using toolkit::UIFont;
using toolkit::UILabel;

namespace
{
constexpr char kChainError[] = "is circular or longer than";

class UIFontTest : public TextTest
{
protected:
    UIFontTest()
    {
        m_Other = NewFont("Other Font");
        m_Other->bmFont()->set_charSize(30);
        m_Other->set_horizontalSpacing(2);
        m_Other->set_verticalSpacing(4);
    }

    // An atlas on a 200 by 100 texture with the font image as the sprite
    // "Font Image" at (50, 0), 100 by 100 pixels, of which packing cut
    // 50 pixels off the left (a padding of half its width).
    Ref<UIAtlas> FontAtlas()
    {
        Ref<UIAtlas> atlas = Create("Atlas")->AddComponent<UIAtlas>();
        Ref<MoxelEngine::Material> material = NewMaterial("Atlas");
        material->set_mainTexture(NewTexture(200, 100).Get());
        atlas->set_spriteMaterial(material);
        Ref<UIAtlas::Sprite> image = ostrac::New<UIAtlas::Sprite>();
        image->name = S("Font Image");
        image->outer = Rect(50, 0, 100, 100);
        image->inner = image->outer;
        image->paddingLeft = 0.5f;
        atlas->spriteList()->Add(image);
        return atlas;
    }

    // A replacement link as stored data sets it, past the setter's checks.
    static void LinkStored(const Ref<UIFont>& from, const Ref<UIFont>& to)
    {
        *static_cast<Ref<UIFont>*>(ostrac::ClassOf<UIFont>()->FindField("mReplacement")->GetAddress(from.Get())) = to;
    }

    Ref<UIFont> m_Other;
};

TEST_F(UIFontTest, AReplacementAnswersInTheFontsPlace)
{
    m_Font->set_replacement(m_Other);
    EXPECT_EQ(m_Other.Get(), m_Font->replacement().Get());
    EXPECT_EQ(30, m_Font->size());
    EXPECT_EQ(2, m_Font->horizontalSpacing());
    EXPECT_EQ(4, m_Font->verticalSpacing());
    EXPECT_EQ(m_Other->material()->GetInstanceID(), m_Font->material()->GetInstanceID());
    // Setters change the end of the chain.
    m_Font->set_horizontalSpacing(7);
    EXPECT_EQ(7, m_Other->horizontalSpacing());
    m_Font->set_replacement(nullptr);
    EXPECT_EQ(0, m_Font->horizontalSpacing());
    EXPECT_EQ(kSize, m_Font->size());
}

TEST_F(UIFontTest, ThePairAndTheSelfLinkAreBroken)
{
    m_Font->set_replacement(m_Font);
    EXPECT_FALSE(m_Font->replacement());
    m_Font->set_replacement(m_Other);
    m_Other->set_replacement(m_Font);
    EXPECT_FALSE(m_Font->replacement());
    EXPECT_EQ(m_Font.Get(), m_Other->replacement().Get());
    EXPECT_TRUE(UIFont::CheckIfRelated(m_Font.Get(), m_Other.Get()));
    EXPECT_TRUE(UIFont::CheckIfRelated(m_Font.Get(), m_Font.Get()));
    EXPECT_FALSE(UIFont::CheckIfRelated(m_Font.Get(), nullptr));
    EXPECT_FALSE(m_Font->References(nullptr));
}

TEST_F(UIFontTest, ALongerCycleIsRefusedBySetter)
{
    const Ref<UIFont> third = NewFont("Third Font");
    m_Font->set_replacement(m_Other);
    m_Other->set_replacement(third);
    third->set_replacement(m_Font);
    EXPECT_FALSE(third->replacement());
    EXPECT_EQ(1u, m_Log.Count("\"Test Font\" can't replace the font \"Third Font\""));
    // The chain still answers from its end.
    EXPECT_EQ(kSize, m_Font->size());
}

TEST_F(UIFontTest, ACycleFromLoadedDataIsAnsweredByTheFontWithOneReport)
{
    const Ref<UIFont> third = NewFont("Third Font");
    LinkStored(m_Font, m_Other);
    LinkStored(m_Other, third);
    LinkStored(third, m_Font);
    EXPECT_EQ(kSize, m_Font->size());
    EXPECT_EQ(kSize, m_Font->size());
    EXPECT_EQ(1u, m_Log.Count(kChainError));
    EXPECT_TRUE(UIFont::CheckIfRelated(m_Font.Get(), third.Get()));
    LinkStored(third, nullptr);
}

TEST_F(UIFontTest, AnAtlasSpriteGivesTheRectangleGrownByItsPaddingsAndTrimsTheGlyphs)
{
    toolkit::BMFont& data = *m_Font->bmFont();
    data.Clear();
    data.set_texWidth(150);
    data.set_texHeight(100);
    toolkit::BMGlyph& cut = *data.GetGlyph('a', true);
    cut.x = 40;
    cut.width = 8;
    cut.height = 10;
    cut.advance = 9;
    toolkit::BMGlyph& half = *data.GetGlyph('b', true);
    half.x = 45;
    half.width = 8;
    half.height = 10;
    m_Font->set_spriteName(S("Font Image"));
    const Ref<UIAtlas> atlas = FontAtlas();
    m_Font->set_atlas(atlas);
    EXPECT_EQ(atlas->spriteMaterial()->GetInstanceID(), m_Font->material()->GetInstanceID());
    ASSERT_TRUE(m_Font->sprite());
    const Rect uv = m_Font->uvRect();
    EXPECT_FLOAT_EQ(0.0f, uv.xMin());
    EXPECT_FLOAT_EQ(0.75f, uv.xMax());
    EXPECT_FLOAT_EQ(0.0f, uv.yMin());
    EXPECT_FLOAT_EQ(1.0f, uv.yMax());
    // Wholly in the cut border: nothing left to draw, the advance kept.
    EXPECT_EQ(0, cut.width);
    EXPECT_EQ(9, cut.advance);
    EXPECT_EQ(50, half.x);
    EXPECT_EQ(3, half.width);
    EXPECT_EQ(5, half.offsetX);
    // The rectangle cannot be set while the sprite gives it.
    m_Font->set_uvRect(Rect(0, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(0.75f, m_Font->uvRect().xMax());
}

TEST_F(UIFontTest, DroppingTheAtlasKeepsItsMaterialAndTheRectangle)
{
    m_Font->set_spriteName(S("Font Image"));
    const Ref<UIAtlas> atlas = FontAtlas();
    m_Font->set_atlas(atlas);
    const Rect uv = m_Font->uvRect();
    m_Font->set_atlas(nullptr);
    EXPECT_EQ(atlas->spriteMaterial()->GetInstanceID(), m_Font->material()->GetInstanceID());
    EXPECT_EQ(uv, m_Font->uvRect());
    EXPECT_FALSE(m_Font->sprite());
}

TEST_F(UIFontTest, AMissingSpriteIsReportedAndTheFontFallsBackToItsOwnRectangle)
{
    m_Font->set_spriteName(S("Missing"));
    m_Font->set_atlas(FontAtlas());
    EXPECT_FALSE(m_Font->sprite());
    EXPECT_EQ(1u, m_Log.Count("Can't find the sprite 'Missing' in UIAtlas on \"Atlas\""));
    EXPECT_EQ("", Text(m_Font->spriteName()));
    EXPECT_EQ(Rect(0, 0, 1, 1), m_Font->uvRect());
    // The font object's own name is the second lookup.
    m_Font->gameObject()->set_name(S("Font Image"));
    m_Font->set_spriteName(S("Missing Too"));
    EXPECT_TRUE(m_Font->sprite());
}

TEST_F(UIFontTest, AChangeRebuildsTheEnabledLabelsOfRelatedFonts)
{
    const Ref<MoxelEngine::GameObject> panel = Child(Create("UI Root"), "Panel");
    panel->AddComponent<toolkit::UIPanel>();
    const auto label = [&](const char* name, const Ref<UIFont>& font) {
        Ref<UILabel> made = Child(panel, name)->AddComponent<UILabel>();
        made->set_font(font);
        made->set_text(S("ab"));
        return made;
    };
    const Ref<UILabel> direct = label("Direct", m_Font);
    const Ref<UILabel> throughReplacement = label("Through", m_Other);
    const Ref<UILabel> unrelated = label("Unrelated", NewFont("Unrelated Font"));
    const Ref<UILabel> disabled = label("Disabled", m_Font);
    Frame();
    disabled->set_enabled(false);
    for (const Ref<UILabel>& each : {direct, throughReplacement, unrelated, disabled})
        each->set_hasChanged(false);
    m_Other->set_replacement(m_Font);
    m_Font->set_horizontalSpacing(1);
    EXPECT_TRUE(direct->hasChanged());
    EXPECT_TRUE(throughReplacement->hasChanged());
    EXPECT_FALSE(unrelated->hasChanged());
    EXPECT_FALSE(disabled->hasChanged());
}
}  // namespace
