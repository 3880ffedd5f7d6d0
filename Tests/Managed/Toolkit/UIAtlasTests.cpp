// The atlas: its pixel size bounds, the replacement chain (pairs broken,
// cycles refused by the setter and answered from the atlas itself when
// loaded), lookups and searches by name, the coordinate switch and the
// relation test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Managed/Toolkit/Widgets/UIFont.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "SpriteFixture.h"

using MoxelEngine::Rect;
using ostrac::Ref;
using ostrac::String;
using toolkit::UIAtlas;

namespace
{
class UIAtlasTest : public SpriteTest
{
protected:
    // Writes the stored link as a loaded file would, past the setter's checks.
    static void StoreReplacement(const Ref<UIAtlas>& atlas, const Ref<UIAtlas>& replacement)
    {
        // Finds the field by its registered name; its offset from the start of the object then
        // gives the address to write.
        const ostrac::Field* field = ostrac::ClassOf<UIAtlas>()->FindField("mReplacement");
        // A failed assertion returns from this helper alone, which therefore has to return void;
        // the calling test carries on.
        ASSERT_NE(nullptr, field);
        *reinterpret_cast<Ref<UIAtlas>*>(reinterpret_cast<char*>(atlas.Get()) + field->GetOffset()) = replacement;
    }

    static std::vector<std::string> Names(const toolkit::BetterList<Ref<String>>& list)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.size; ++i)
            names.push_back(ostrac::Utf8(list[i]));
        return names;
    }
};

TEST_F(UIAtlasTest, PixelSizeStaysWithinItsBounds)
{
    struct Case
    {
        float set;
        float stored;
    };
    // Values past a bound, infinity included, take that bound. NaN can't be ordered against either
    // bound, so it falls back to the neutral 1.
    const Case kCases[] = {
        {10.0f, UIAtlas::kMaxPixelSize},
        {0.1f, UIAtlas::kMinPixelSize},
        {2.0f, 2.0f},
        {std::numeric_limits<float>::infinity(), UIAtlas::kMaxPixelSize},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Case& c : kCases)
    {
        m_Atlas->set_pixelSize(c.set);
        EXPECT_EQ(c.stored, m_Atlas->pixelSize()) << c.set;
    }
}

TEST_F(UIAtlasTest, AStoredPixelSizeOutOfBoundsReadsClamped)
{
    const ostrac::Field* field = ostrac::ClassOf<UIAtlas>()->FindField("mPixelSize");
    ASSERT_NE(nullptr, field);
    float& stored = *reinterpret_cast<float*>(reinterpret_cast<char*>(m_Atlas.Get()) + field->GetOffset());
    // Written straight into the object, as loaded data would be, so here the getter has to do the
    // bounding that the setter does in the test above.
    stored = 40.0f;
    EXPECT_EQ(UIAtlas::kMaxPixelSize, m_Atlas->pixelSize());
    stored = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(1.0f, m_Atlas->pixelSize());
}

TEST_F(UIAtlasTest, AnAtlasNeverReplacesItself)
{
    m_Atlas->set_replacement(m_Atlas);
    EXPECT_FALSE(toolkit::Alive(m_Atlas->replacement()));
}

TEST_F(UIAtlasTest, NamingEachOtherBreaksTheOlderLink)
{
    const Ref<UIAtlas> b = NewAtlas("B", {});
    m_Atlas->set_replacement(b);
    // The later call wins: B now points to the first atlas, whose own link to B is cleared, so the
    // two don't form a loop.
    b->set_replacement(m_Atlas);
    EXPECT_FALSE(toolkit::Alive(m_Atlas->replacement()));
    EXPECT_TRUE(toolkit::SameObject(m_Atlas, b->replacement()));
}

TEST_F(UIAtlasTest, LookupsAnswerFromTheEndOfTheChain)
{
    const Ref<UIAtlas> b = NewAtlas("B", {{"only in b", Rect(0, 0, 4, 4), Rect(0, 0, 4, 4)}});
    m_Atlas->set_replacement(b);
    EXPECT_TRUE(m_Atlas->GetSprite(String::Create("only in b")));
    // The atlas's own sprites are hidden while it has a replacement, not merged with those of B.
    EXPECT_FALSE(m_Atlas->GetSprite(String::Create("plain")));
    // The very same list object, not a copy, so a sprite added through either atlas shows in both.
    EXPECT_EQ(b->spriteList().Get(), m_Atlas->spriteList().Get());
    EXPECT_TRUE(toolkit::SameObject(b, m_Atlas->replacement()));
    EXPECT_EQ(b->spriteMaterial()->GetInstanceID(), m_Atlas->spriteMaterial()->GetInstanceID());
}

TEST_F(UIAtlasTest, TheSetterRefusesALongerCycleAndKeepsTheOldLink)
{
    const Ref<UIAtlas> b = NewAtlas("B", {});
    const Ref<UIAtlas> c = NewAtlas("C", {});
    m_Atlas->set_replacement(b);
    b->set_replacement(c);
    // The chain runs Atlas, B, C, and this link would close it. A pair is settled by clearing the
    // older link, but a longer loop is refused with a log line.
    c->set_replacement(m_Atlas);
    EXPECT_FALSE(toolkit::Alive(c->replacement()));
    // Counted before the second refusal below, which is about the same two atlases.
    EXPECT_EQ(1u, m_Log.Count("The atlas \"Atlas\" can't replace the atlas \"C\""));
    const Ref<UIAtlas> d = NewAtlas("D", {});
    c->set_replacement(d);
    // Refused again, this time with a link in place: C keeps D instead of being left empty.
    c->set_replacement(m_Atlas);
    EXPECT_TRUE(toolkit::SameObject(d, c->replacement()));
}

TEST_F(UIAtlasTest, ALoadedCycleIsAnsweredFromTheAtlasItselfWithOneLogLine)
{
    const Ref<UIAtlas> b = NewAtlas("B", {});
    const Ref<UIAtlas> c = NewAtlas("C", {});
    // The setter would refuse the last of these three links, so they are written past it.
    StoreReplacement(m_Atlas, b);
    StoreReplacement(b, c);
    StoreReplacement(c, m_Atlas);
    // Following the links would lead round for ever; the lookup gives up on the chain and uses the
    // atlas it was asked on.
    EXPECT_TRUE(m_Atlas->GetSprite(String::Create("plain")));
    EXPECT_TRUE(m_Atlas->GetSprite(String::Create("frame")));
    // Two lookups went through the loop, yet the line is logged once.
    EXPECT_EQ(1u, m_Log.Count("The replacement chain of the atlas \"Atlas\" is circular"));
    EXPECT_TRUE(UIAtlas::CheckIfRelated(m_Atlas.Get(), c.Get()));
    // Break the loop so that the objects can go.
    StoreReplacement(c, nullptr);
}

TEST_F(UIAtlasTest, LookupsCompareNamesExactlyAndSkipGaps)
{
    // An empty entry in the list, which both the lookup and the listing have to step over.
    m_Atlas->spriteList()->Add(Ref<UIAtlas::Sprite>());
    // Begins with the name of another sprite, so a lookup or search by part of a name would give
    // itself away.
    m_Atlas->spriteList()->Add(MakeSprite({"plain and more", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)}));
    EXPECT_FALSE(m_Atlas->GetSprite(String::Create("Plain")));
    EXPECT_FALSE(m_Atlas->GetSprite(String::Create("missing")));
    // A name that is merely absent is no cause for a warning; the empty and the null name below
    // bring one each.
    EXPECT_EQ(0u, m_Log.Count(UIAtlas::kEmptyNameWarning));
    EXPECT_FALSE(m_Atlas->GetSprite(String::Create("")));
    EXPECT_FALSE(m_Atlas->GetSprite(nullptr));
    EXPECT_EQ(2u, m_Log.Count(UIAtlas::kEmptyNameWarning));
    // Unlike GetSprite, the search ignores case. A sprite whose whole name matches is returned
    // alone, so "plain and more" stays out although it holds the word.
    EXPECT_EQ((std::vector<std::string>{"plain"}), Names(m_Atlas->GetListOfSprites(String::Create("PLAIN"))));
    EXPECT_EQ((std::vector<std::string>{"plain", "frame", "wide", "tile", "padded", "plain and more"}),
              Names(m_Atlas->GetListOfSprites()));
}

TEST_F(UIAtlasTest, SearchWordsMatchInAnyOrderAndEmptyPiecesAreIgnored)
{
    m_Atlas->spriteList()->Add(MakeSprite({"Button Big Blue", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)}));
    m_Atlas->spriteList()->Add(MakeSprite({"blue button", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)}));
    m_Atlas->spriteList()->Add(MakeSprite({"button red", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)}));
    // The two spaces leave an empty piece between the words, which must not count as a search
    // word. "button red" has only one of the two words and is left out.
    EXPECT_EQ((std::vector<std::string>{"Button Big Blue", "blue button"}),
              Names(m_Atlas->GetListOfSprites(String::Create("blue  button"))));
    EXPECT_TRUE(Names(m_Atlas->GetListOfSprites(String::Create("green"))).empty());
}

TEST_F(UIAtlasTest, SwitchingToTexCoordsAndBackGivesWholePixels)
{
    m_Atlas->set_coordinates(UIAtlas::Coordinates::TexCoords);
    const Ref<UIAtlas::Sprite> frame = m_Atlas->GetSprite(String::Create("frame"));
    // 16 / 64 gives the size of 0.25. Texture coordinates count from the bottom, so the top edge
    // at pixel 0 turns into y = 1 - (0 + 16) / 64 = 0.75.
    EXPECT_EQ(Rect(0.0f, 0.75f, 0.25f, 0.25f), frame->outer);
    m_Atlas->set_coordinates(UIAtlas::Coordinates::Pixels);
    // Compared exactly, since the way back has to yield whole pixels with no trace of the
    // division.
    EXPECT_EQ(Rect(0, 0, 16, 16), frame->outer);
    EXPECT_EQ(Rect(4, 4, 8, 8), frame->inner);
    EXPECT_EQ(Rect(40, 48, 20, 10), m_Atlas->GetSprite(String::Create("wide"))->outer);
}

TEST_F(UIAtlasTest, TheCoordinateSwitchNeedsATexture)
{
    // Without a texture there is no size to divide by, so the switch is refused and the rectangles
    // stay in pixels.
    m_Atlas->spriteMaterial()->set_mainTexture(nullptr);
    m_Atlas->set_coordinates(UIAtlas::Coordinates::TexCoords);
    EXPECT_EQ(UIAtlas::Coordinates::Pixels, m_Atlas->coordinates());
    EXPECT_EQ(1u, m_Log.Count(UIAtlas::kNoTextureError));
}

TEST_F(UIAtlasTest, RelationHoldsAlongTheChainBothWays)
{
    const Ref<UIAtlas> b = NewAtlas("B", {});
    const Ref<UIAtlas> other = NewAtlas("Other", {});
    m_Atlas->set_replacement(b);
    EXPECT_FALSE(UIAtlas::CheckIfRelated(m_Atlas.Get(), nullptr));
    EXPECT_TRUE(UIAtlas::CheckIfRelated(m_Atlas.Get(), m_Atlas.Get()));
    EXPECT_TRUE(UIAtlas::CheckIfRelated(m_Atlas.Get(), b.Get()));
    // Only the first atlas holds a link, so this direction has to be found by following the other
    // atlas's chain.
    EXPECT_TRUE(UIAtlas::CheckIfRelated(b.Get(), m_Atlas.Get()));
    EXPECT_FALSE(UIAtlas::CheckIfRelated(b.Get(), other.Get()));
}

TEST_F(UIAtlasTest, AChangedReplacementRebindsItsSprites)
{
    // Has the same sprite name but covers the whole texture, so the coordinates checked at the end
    // can only come from B.
    const Ref<UIAtlas> b = NewAtlas("B", {{"plain", Rect(0, 0, 64, 64), Rect(0, 0, 64, 64)}});
    const Ref<toolkit::UISprite> sprite = AddSprite<toolkit::UISprite>("plain", MoxelEngine::Vector3(10, 10, 1));
    Frame();
    EXPECT_EQ(m_Atlas->spriteMaterial()->GetInstanceID(), sprite->material()->GetInstanceID());
    m_Atlas->set_replacement(b);
    // The sprite picks up the new material and rectangle by the end of the next frame.
    Frame();
    EXPECT_EQ(b->spriteMaterial()->GetInstanceID(), sprite->material()->GetInstanceID());
    EXPECT_EQ(Rect(0, 0, 1, 1), sprite->outerUV());
}
TEST_F(UIAtlasTest, MarkingDirtyRereadsTheSpritesOfFontsInARelatedAtlasOnly)
{
    const Ref<toolkit::UIFont> font = Create("Font")->AddComponent<toolkit::UIFont>();
    font->set_spriteName(String::Create("plain"));
    font->set_atlas(m_Atlas);
    // "plain" lies at 16, 16 and is 32 by 16 on a 64-pixel texture: x 16 / 64 = 0.25, y 1 - 32 /
    // 64 = 0.5, width 0.5, height 0.25.
    EXPECT_EQ(Rect(0.25f, 0.5f, 0.5f, 0.25f), font->uvRect());
    // Changed directly on the sprite, which tells nobody; the font keeps the rectangle it has read
    // until a related atlas is marked dirty.
    m_Atlas->GetSprite(String::Create("plain"))->outer = Rect(0, 0, 64, 64);
    const Ref<UIAtlas> other = NewAtlas("Other", {});
    other->MarkAsDirty();
    EXPECT_EQ(Rect(0.25f, 0.5f, 0.5f, 0.25f), font->uvRect()) << "an unrelated atlas";
    // Setting the value already held marks nothing dirty, so the font still shows the old
    // rectangle.
    m_Atlas->set_pixelSize(1.0f);
    EXPECT_EQ(Rect(0.25f, 0.5f, 0.5f, 0.25f), font->uvRect()) << "the pixel size it had";
    const Ref<UIAtlas> reference = NewAtlas("Reference", {});
    // Setting a replacement marks the reference atlas dirty. It now leads to the font's atlas, so
    // the two are related and the font reads the sprite again.
    reference->set_replacement(m_Atlas);
    EXPECT_EQ(Rect(0, 0, 1, 1), font->uvRect()) << "through the reference atlas";
}
}  // namespace
