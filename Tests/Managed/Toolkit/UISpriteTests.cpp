// The sprite widgets: the name setter's three-step change and its fallback
// to the atlas' first sprite, the geometry of simple, sliced and tiled
// sprites as a table of vertices and texture coordinates, borders, pivot
// offsets with paddings, the pixel-perfect forms, the tiled sprite's
// warning, the zero-scale faults, and the sprite and inner-bounds tools.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"
#include "Managed/Toolkit/Widgets/UITiledSprite.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "SpriteFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"

using MoxelEngine::Rect;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using ostrac::Ref;
using ostrac::String;
using toolkit::UISlicedSprite;
using toolkit::UISprite;
using toolkit::UITiledSprite;
using Pivot = toolkit::UIWidget::Pivot;

namespace
{

class UISpriteTest : public SpriteTest
{
protected:
    // Positions are compared in the plane and z is ignored. The overload below does the same for
    // texture coordinates, so the geometry table can use one name for both.
    static void ExpectNear(const Vector2& expected, const Vector3& actual, const std::string& what)
    {
        EXPECT_NEAR(expected.x, actual.x, kComputedTolerance) << what;
        EXPECT_NEAR(expected.y, actual.y, kComputedTolerance) << what;
    }
    static void ExpectNear(const Vector2& expected, const Vector2& actual, const std::string& what)
    {
        EXPECT_NEAR(expected.x, actual.x, kComputedTolerance) << what;
        EXPECT_NEAR(expected.y, actual.y, kComputedTolerance) << what;
    }
    // The smallest and largest x of the widget's geometry.
    static Vector2 XRange(const toolkit::UIWidget& widget)
    {
        const auto& verts = widget.geometry().verts;
        Vector2 range(verts[0].x, verts[0].x);
        for (int32_t i = 1; i < verts.size; ++i)
        {
            range.x = std::fmin(range.x, verts[i].x);
            range.y = std::fmax(range.y, verts[i].x);
        }
        return range;
    }
};

TEST_F(UISpriteTest, TheNameChangesThePictureAtTheNextUpdate)
{
    const Ref<UISprite> sprite = AddSprite<UISprite>("plain", Vector3(32, 16, 1));
    Frame();
    // The 32 by 16 pixels of "plain" make 0.5 by 0.25 of the texture, which is therefore 64 pixels
    // each way.
    EXPECT_EQ(Rect(0.25f, 0.5f, 0.5f, 0.25f), sprite->outerUV());
    sprite->set_spriteName(String::Create("tile"));
    // The name reads back at once, while the texture rectangle is checked only after the next
    // frame has picked up the new sprite.
    EXPECT_EQ("tile", ostrac::Utf8(sprite->spriteName()));
    Frame();
    EXPECT_EQ(Rect(0.5f, 0.75f, 0.25f, 0.25f), sprite->outerUV());
    // Vertex 0 is the quad's top-right corner: 0.5 + 0.25 across and 0.75 + 0.25 up.
    ExpectNear(Vector2(0.75f, 1.0f), sprite->geometry().uvs[0], "the new top-right corner");
}

TEST_F(UISpriteTest, TheSameNameChangesNothing)
{
    const Ref<UISprite> sprite = AddSprite<UISprite>("plain", Vector3(32, 16, 1));
    Frame();
    const Ref<toolkit::UIAtlas::Sprite> record = sprite->sprite();
    sprite->set_spriteName(String::Create("plain"));
    // Compares the two records by identity, so an equal copy would not do.
    EXPECT_EQ(record.Get(), sprite->sprite().Get());
}

TEST_F(UISpriteTest, AnUnknownOrEmptyNameShowsTheFirstSpriteAndTakesItsName)
{
    for (const char* name : {"no such sprite", ""})
    {
        // Starts on "frame", which is not the atlas' first sprite, so "plain" can only have come
        // from the fallback.
        const Ref<UISprite> sprite = AddSprite<UISprite>("frame", Vector3(32, 16, 1));
        Frame();
        sprite->set_spriteName(String::Create(name));
        Frame();
        EXPECT_EQ("plain", ostrac::Utf8(sprite->spriteName())) << '"' << name << '"';
        EXPECT_EQ(Rect(0.25f, 0.5f, 0.5f, 0.25f), sprite->outerUV()) << '"' << name << '"';
    }
}

TEST_F(UISpriteTest, TheFallbackSkipsAGapAtTheStartOfAStoredList)
{
    const Ref<toolkit::UIAtlas> gapped = NewAtlas("Gapped", {});
    // An empty reference stands at index 0, so taking the first entry without looking would give
    // no sprite at all.
    gapped->spriteList()->Add(Ref<toolkit::UIAtlas::Sprite>());
    gapped->spriteList()->Add(MakeSprite({"present", Rect(0, 0, 8, 8), Rect(0, 0, 8, 8)}));
    // The sprite is never given a name, so setting the atlas has to lead to the fallback.
    const Ref<UISprite> sprite = Child(m_Panel->gameObject(), "Gapped")->AddComponent<UISprite>();
    sprite->set_atlas(gapped);
    Frame();
    EXPECT_EQ("present", ostrac::Utf8(sprite->spriteName()));
    // Falling back asks the atlas for no empty name, so nothing warns.
    EXPECT_EQ(0u, m_Log.Count(toolkit::UIAtlas::kEmptyNameWarning));
}

TEST_F(UISpriteTest, WithoutAnAtlasASpriteHasNoMaterialButKeepsItsName)
{
    const Ref<UISprite> sprite = Child(m_Panel->gameObject(), "Loose")->AddComponent<UISprite>();
    sprite->set_spriteName(String::Create("plain"));
    Frame();
    EXPECT_FALSE(toolkit::Alive(sprite->material()));
    EXPECT_EQ("plain", ostrac::Utf8(sprite->spriteName()));
    // This sprite is the only widget the test adds to the panel, and without a material there is
    // nothing to put in a draw call.
    EXPECT_EQ(0, m_Panel->drawCalls().size);
}

// The geometry each kind writes, before the pivot moves it (pivot top-left).
TEST_F(UISpriteTest, EachKindWritesItsQuads)
{
    enum class Kind
    {
        Simple,
        Sliced,
        SlicedHollow,
        Tiled,
    };
    // Positions are in the widget's own unit square, x from 0 to 1 and y from 0 down to -1; the
    // transform's scale turns them into pixels. Texture coordinates have their origin at the
    // bottom, so the atlas' top edge is at 1.
    struct Corner
    {
        int32_t vertex;
        Vector2 position;
        Vector2 uv;
    };
    // The vertex count covers the whole sprite, while the corners are a sample that pins the order
    // of the cells and the direction of each quad.
    struct Case
    {
        const char* what;
        Kind kind;
        const char* sprite;
        Vector3 scale;
        int32_t vertices;
        std::vector<Corner> corners;
    };
    // A quad runs top right, bottom right, bottom left, top left. Sliced cells go down each column
    // and then on to the next, nine cells making 36 vertices. Without the centre, the fifth cell
    // drops out and vertex 16 belongs to the bottom middle one, whose top-right corner is (0.9,
    // -0.8). In the tiled row a tile is 16 / 40 = 0.4 wide; the third begins at 0.8 and is cut at
    // 1, so its texture stops half way too, at 0.5 + 0.125 = 0.625.
    const Case kCases[] = {
        {"a simple sprite",
         Kind::Simple,
         "plain",
         Vector3(32, 16, 1),
         4,
         {{0, {1, 0}, {0.75f, 0.75f}},
          {1, {1, -1}, {0.75f, 0.5f}},
          {2, {0, -1}, {0.25f, 0.5f}},
          {3, {0, 0}, {0.25f, 0.75f}}}},
        // 4-pixel borders on a 40 by 20 widget: a tenth of the width, a fifth of the height.
        {"a sliced sprite's top-left cell",
         Kind::Sliced,
         "frame",
         Vector3(40, 20, 1),
         36,
         {{0, {0.1f, 0}, {0.0625f, 1}},
          {1, {0.1f, -0.2f}, {0.0625f, 0.9375f}},
          {2, {0, -0.2f}, {0, 0.9375f}},
          {3, {0, 0}, {0, 1}}}},
        {"a sliced sprite's bottom-right cell",
         Kind::Sliced,
         "frame",
         Vector3(40, 20, 1),
         36,
         {{32, {1, -0.8f}, {0.25f, 0.8125f}}, {34, {0.9f, -1}, {0.1875f, 0.75f}}}},
        {"a sliced sprite without its centre",
         Kind::SlicedHollow,
         "frame",
         Vector3(40, 20, 1),
         32,
         {{16, {0.9f, -0.8f}, {0.1875f, 0.8125f}}}},
        {"a sliced sprite without borders",
         Kind::Sliced,
         "plain",
         Vector3(32, 16, 1),
         4,
         {{0, {1, 0}, {0.75f, 0.75f}}}},
        // 16-pixel tiles on a 40 by 16 widget: two whole columns and a half.
        {"a tiled sprite 2.5 tiles wide",
         Kind::Tiled,
         "tile",
         Vector3(40, 16, 1),
         12,
         {{0, {0.4f, 0}, {0.75f, 1}},
          {4, {0.8f, 0}, {0.75f, 1}},
          {8, {1, 0}, {0.625f, 1}},
          {9, {1, -1}, {0.625f, 0.75f}},
          {10, {0.8f, -1}, {0.5f, 0.75f}}}},
    };
    for (const Case& c : kCases)
    {
        Ref<UISprite> sprite;
        switch (c.kind)
        {
            case Kind::Simple:
                sprite = AddSprite<UISprite>(c.sprite, c.scale);
                break;
            case Kind::Sliced:
                sprite = AddSprite<UISlicedSprite>(c.sprite, c.scale);
                break;
            // The braces give the local reference its own scope; without them the later case label
            // would jump past its initialisation and not compile.
            case Kind::SlicedHollow: {
                const Ref<UISlicedSprite> sliced = AddSprite<UISlicedSprite>(c.sprite, c.scale);
                sliced->set_fillCenter(false);
                sprite = sliced;
                break;
            }
            case Kind::Tiled:
                sprite = AddSprite<UITiledSprite>(c.sprite, c.scale);
                break;
        }
        Frame();
        const toolkit::UIGeometry& geometry = sprite->geometry();
        // Stops the test on a wrong count, because the corners below index straight into the
        // vertices.
        ASSERT_EQ(c.vertices, geometry.verts.size) << c.what;
        for (const Corner& corner : c.corners)
        {
            const std::string what = std::string(c.what) + ", vertex " + std::to_string(corner.vertex);
            ExpectNear(corner.position, geometry.verts[corner.vertex], what);
            ExpectNear(corner.uv, geometry.uvs[corner.vertex], what);
        }
        // Switched off so that it takes no part in the frames of the cases that follow.
        sprite->gameObject()->SetActive(false);
    }
}

TEST_F(UISpriteTest, ANarrowSlicedSpriteKeepsItsBordersWholeAwayFromItsPivot)
{
    // 10 pixels wide with 8-pixel borders left and right: 16 pixels drawn.
    struct Case
    {
        Pivot pivot;
        float left, right;
    };
    // Both borders together are 16 pixels on a widget 10 wide, or 1.6 of its width. The side at
    // the pivot stays at 0 and the excess goes to the other side: to the right for Left, to the
    // left for Right.
    const Case kCases[] = {{Pivot::Left, 0.0f, 1.6f}, {Pivot::Right, -1.6f, 0.0f}};
    for (const Case& c : kCases)
    {
        const Ref<UISlicedSprite> sprite = AddSprite<UISlicedSprite>("wide", Vector3(10, 10, 1));
        sprite->set_pivot(c.pivot);
        Frame();
        const Vector2 range = XRange(*sprite);
        EXPECT_NEAR(c.left, range.x, kComputedTolerance) << static_cast<int>(c.pivot);
        EXPECT_NEAR(c.right, range.y, kComputedTolerance) << static_cast<int>(c.pivot);
        sprite->gameObject()->SetActive(false);
    }
}

TEST_F(UISpriteTest, ASlicedSpriteScaledToNothingStaysFinite)
{
    // No width, a negative width and no height. Borders are turned into shares of the widget's
    // size, so a zero scale is where a division could give infinity or no number.
    for (const Vector3& scale : {Vector3(0, 40, 1), Vector3(-3, 40, 1), Vector3(40, 0, 1)})
    {
        const Ref<UISlicedSprite> sprite = AddSprite<UISlicedSprite>("frame", scale);
        Frame();
        // Checks the vertices after the transform, because a huge but finite share times a zero
        // scale has to end up finite as well.
        const auto& verts = sprite->geometry().transformedVerts();
        // All nine cells are still written although the sprite covers no area.
        ASSERT_EQ(36, verts.size);
        for (int32_t i = 0; i < verts.size; ++i)
        {
            EXPECT_TRUE(std::isfinite(verts[i].x) && std::isfinite(verts[i].y)) << i;
            if (scale.x == 0.0f)
            {
                // With no width, all the vertices must fall on one x. Both sides are products with
                // zero, so the exact comparison holds.
                EXPECT_EQ(verts[0].x, verts[i].x) << "zero width, vertex " << i;
            }
        }
        sprite->gameObject()->SetActive(false);
    }
}

TEST_F(UISpriteTest, ATiledSpriteOfNoSizeWarnsAndDrawsHundredthTiles)
{
    // An empty inner rectangle over a zero scale makes a 0/0 tile.
    m_Atlas->spriteList()->Add(MakeSprite({"empty", Rect(0, 0, 0, 0), Rect(0, 0, 0, 0)}));
    const Ref<UITiledSprite> sprite = AddSprite<UITiledSprite>("empty", Vector3(0, 0, 1));
    Frame();
    // The message is checked in two parts, its ending and the widget's full path, and each may
    // occur once.
    EXPECT_EQ(1u, m_Log.Count(") is too small.\nConsider using a bigger one."));
    EXPECT_EQ(1u, m_Log.Count("The tiled sprite (\"UI Root/Panel/empty\")"));
    const auto& verts = sprite->geometry().verts;
    ASSERT_GT(verts.size, 0);
    EXPECT_EQ(0, verts.size % 4);
    // Tiles a hundredth of the widget wide and high give 100 by 100 quads. One more row and column
    // is allowed, since adding up 0.01 may fall just short of 1.
    EXPECT_LE(verts.size, 4 * 101 * 101);
    for (int32_t i = 0; i < verts.size; ++i)
        ASSERT_TRUE(std::isfinite(verts[i].x) && std::isfinite(verts[i].y)) << i;
}

TEST_F(UISpriteTest, BordersAreInPixelsTimesThePixelSize)
{
    const Ref<UISlicedSprite> sprite = AddSprite<UISlicedSprite>("frame", Vector3(40, 20, 1));
    EXPECT_EQ(Vector4(4, 4, 4, 4), sprite->border());
    m_Atlas->set_pixelSize(2.0f);
    // Four pixels at a pixel size of 2 are 8 units. The setting is read when the border is asked
    // for, with no frame in between.
    EXPECT_EQ(Vector4(8, 8, 8, 8), sprite->border());
    // Switching the atlas to texture coordinates changes how its rectangles are stored, but the
    // border must still come out in pixels.
    m_Atlas->set_coordinates(toolkit::UIAtlas::Coordinates::TexCoords);
    EXPECT_EQ(Vector4(8, 8, 8, 8), sprite->border());
    // "frame" does have borders in the atlas, yet the tiled and the simple sprite report none, so
    // code that insets by the border leaves them whole.
    EXPECT_EQ(Vector4(0, 0, 0, 0), AddSprite<UITiledSprite>("frame", Vector3(40, 20, 1))->border());
    EXPECT_EQ(Vector4(0, 0, 0, 0), AddSprite<UISprite>("frame", Vector3(40, 20, 1))->border());
}

TEST_F(UISpriteTest, PaddingsMoveTheSimpleSpritesPivotOnly)
{
    // Paddings left 0.25 and top 0.5.
    struct Case
    {
        Pivot pivot;
        Vector2 simple;
        Vector2 sliced;
    };
    // The simple sprite's offset moves by the paddings. At the top left they apply in full, 0.25
    // right and 0.5 down. In the centre half of each applies: -0.5 + 0.125 = -0.375 and 0.5 - 0.25
    // = 0.25. At the bottom right nothing moves, as there is no padding on those sides.
    const Case kCases[] = {
        {Pivot::TopLeft, {0.25f, -0.5f}, {0, 0}},
        {Pivot::Center, {-0.375f, 0.25f}, {-0.5f, 0.5f}},
        {Pivot::BottomRight, {-1.0f, 1.0f}, {-1, 1}},
    };
    const Ref<UISprite> simple = AddSprite<UISprite>("padded", Vector3(16, 16, 1));
    const Ref<UISlicedSprite> sliced = AddSprite<UISlicedSprite>("padded", Vector3(16, 16, 1));
    for (const Case& c : kCases)
    {
        simple->set_pivot(c.pivot);
        sliced->set_pivot(c.pivot);
        ExpectNear(c.simple, simple->pivotOffset(), "simple");
        ExpectNear(c.sliced, sliced->pivotOffset(), "sliced");
    }
}

TEST_F(UISpriteTest, PixelPerfectSizesFollowEachKind)
{
    struct Case
    {
        const char* what;
        // 0 makes a simple sprite, 1 a sliced one and any other number a tiled one, as the choice
        // in the loop below shows.
        int kind;
        const char* sprite;
        Pivot pivot;
        Vector3 scale;
        Vector3 position;
        Vector3 expectedScale;
        Vector3 expectedPosition;
    };
    // "plain" is 32 by 16 pixels; an odd width needs a sprite of odd size.
    m_Atlas->spriteList()->Add(MakeSprite({"odd", Rect(0, 0, 5, 4), Rect(0, 0, 5, 4)}));
    // A simple sprite takes the size of its picture and keeps the sign of its scale, so a mirrored
    // one stays mirrored. Centred at an odd width of 5 it moves to a half pixel: around 10.5 its
    // edges lie on 8 and 13. A sliced sprite keeps its own size but goes to even numbers, 33 to 34
    // and 17 to 18, and a tiled one just rounds, 33.4 to 33. The position's z becomes 0.
    const Case kCases[] = {
        {"simple, its own size", 0, "plain", Pivot::TopLeft, {3, 3, 1}, {1.4f, 2.6f, 0.2f}, {32, 16, 1}, {1, 3, 0}},
        {"simple, mirrored", 0, "plain", Pivot::TopLeft, {-3, 3, 1}, {0, 0, 0}, {-32, 16, 1}, {0, 0, 0}},
        {"odd width, centred", 0, "odd", Pivot::Center, {1, 1, 1}, {10.2f, 4.3f, 0}, {5, 4, 1}, {10.5f, 4, 0}},
        {"odd width, left", 0, "odd", Pivot::Left, {1, 1, 1}, {10.2f, 4.3f, 0}, {5, 4, 1}, {10, 4, 0}},
        {"sliced, even sizes", 1, "frame", Pivot::TopLeft, {33, 17, 1}, {1.5f, -2.5f, 0}, {34, 18, 1}, {2, -3, 0}},
        {"tiled, rounded", 2, "tile", Pivot::TopLeft, {33.4f, 17.6f, 1}, {1.2f, 0, 0}, {33, 18, 1}, {1, 0, 0}},
    };
    for (const Case& c : kCases)
    {
        Ref<UISprite> sprite;
        if (c.kind == 0)
            sprite = AddSprite<UISprite>(c.sprite, c.scale);
        else if (c.kind == 1)
            sprite = AddSprite<UISlicedSprite>(c.sprite, c.scale);
        else
            sprite = AddSprite<UITiledSprite>(c.sprite, c.scale);
        sprite->set_pivot(c.pivot);
        // Set after the pivot, so the case begins at the position in its row even if changing the
        // pivot were to move the transform.
        sprite->cachedTransform()->set_localPosition(c.position);
        Frame();
        sprite->MakePixelPerfect();
        EXPECT_EQ(c.expectedScale, sprite->cachedTransform()->localScale()) << c.what;
        EXPECT_EQ(c.expectedPosition, sprite->cachedTransform()->localPosition()) << c.what;
    }
}

TEST_F(UISpriteTest, AddSpriteSlicesOnlyASpriteWithBorders)
{
    const Ref<MoxelEngine::GameObject> parent = m_Panel->gameObject();
    // The tool picks the widget's class itself by looking up the sprite's borders in the atlas.
    const Ref<UISprite> framed = toolkit::WispTools::AddSprite(parent.Get(), m_Atlas.Get(), String::Create("frame"));
    EXPECT_TRUE(ostrac::IsInstanceOf<UISlicedSprite>(framed.Get()));
    EXPECT_EQ("frame", ostrac::Utf8(framed->spriteName()));
    const Ref<UISprite> plain = toolkit::WispTools::AddSprite(parent.Get(), m_Atlas.Get(), String::Create("plain"));
    EXPECT_FALSE(ostrac::IsInstanceOf<UISlicedSprite>(plain.Get()));
    // A new sprite goes one above the deepest number so far and is drawn over what the parent
    // already has.
    EXPECT_EQ(framed->depth() + 1, plain->depth());
    EXPECT_EQ(Vector3(100, 100, 1), plain->cachedTransform()->localScale());
    // Without an atlas there are no borders to look up, so even "frame" becomes a simple sprite.
    const Ref<UISprite> loose = toolkit::WispTools::AddSprite(parent.Get(), nullptr, String::Create("frame"));
    EXPECT_FALSE(ostrac::IsInstanceOf<UISlicedSprite>(loose.Get()));
}

TEST_F(UISpriteTest, InnerBoundsStopAtTheSlicedBorder)
{
    const Ref<UISlicedSprite> sliced = AddSprite<UISlicedSprite>("frame", Vector3(40, 20, 1));
    sliced->set_pivot(Pivot::Center);
    const Ref<MoxelEngine::Transform> panel = m_Panel->cachedTransform();
    const MoxelEngine::Bounds inner = toolkit::WispMath::CalculateRelativeInnerBounds(panel.Get(), sliced.Get());
    // The 4-pixel border comes off on both sides: 40 - 8 = 32 and 20 - 8 = 12.
    EXPECT_NEAR(32.0f, inner.size().x, kComputedTolerance);
    EXPECT_NEAR(12.0f, inner.size().y, kComputedTolerance);
    const Ref<UISprite> simple = AddSprite<UISprite>("plain", Vector3(32, 16, 1));
    simple->set_pivot(Pivot::Center);
    // A simple sprite reports no border, so its inner bounds are its full size.
    const MoxelEngine::Bounds whole = toolkit::WispMath::CalculateRelativeInnerBounds(panel.Get(), simple.Get());
    EXPECT_NEAR(32.0f, whole.size().x, kComputedTolerance);
    EXPECT_NEAR(16.0f, whole.size().y, kComputedTolerance);
}
TEST_F(UISpriteTest, SpritesAndTextOfOneAtlasShareADrawCall)
{
    ScriptFor(ostrac::ClassOf<toolkit::UIFont>());
    ScriptFor(ostrac::ClassOf<toolkit::UILabel>());
    // A font whose one glyph lies in the atlas' "tile" sprite.
    const Ref<toolkit::UIFont> font = Create("Font")->AddComponent<toolkit::UIFont>();
    toolkit::BMFont& data = *font->bmFont();
    // The font's texture size is given as 16 by 16, the size of the "tile" sprite that holds it.
    data.set_charSize(16);
    data.set_texWidth(16);
    data.set_texHeight(16);
    // The second argument asks for the glyph to be made if it is not there; the new font has none,
    // and the result is dereferenced at once.
    toolkit::BMGlyph& glyph = *data.GetGlyph('A', true);
    glyph.width = 8;
    glyph.height = 8;
    glyph.advance = 10;
    font->set_spriteName(String::Create("tile"));
    // The font takes the sprites' own atlas and thereby their material, which is what lets the
    // text join their batch.
    font->set_atlas(m_Atlas);
    AddSprite<UISprite>("plain", Vector3(32, 16, 1));
    AddSprite<UISlicedSprite>("frame", Vector3(40, 20, 1));
    const Ref<toolkit::UILabel> label = Child(m_Panel->gameObject(), "Label")->AddComponent<toolkit::UILabel>();
    label->set_font(font);
    label->set_text(String::Create("AA"));
    label->cachedTransform()->set_localScale(Vector3(16, 16, 1));
    Frame();
    // Two letters of four vertices each. Without this check a label that drew nothing would also
    // leave a single draw call and pass.
    EXPECT_EQ(8, label->geometry().verts.size);
    EXPECT_EQ(1, m_Panel->drawCalls().size);
}
}  // namespace
