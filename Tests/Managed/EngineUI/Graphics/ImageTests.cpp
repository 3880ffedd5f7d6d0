// Images on real sprites and canvases: their stored settings and setters,
// the sizes they report to the layout, the transparency hit test, and the
// simple, sliced and tiled meshes, with the sprites and rectangles values
// from files may give them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Sprite.h"
#include "Managed/Engine/Texture.h"
#include "Managed/EngineUI/Image.h"
#include "Managed/EngineUI/ImageMeshes.h"
#include "Managed/EngineUI/LayoutUtility.h"
#include "Managed/EngineUI/RawImage.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace imagetest
{
namespace
{
using MoxelEngine::Rect;
using MoxelEngine::Vector2;
using MoxelEngine::Vector4;
using MoxelEngine::UI::Image;
using MoxelEngine::UI::ImageMeshes;
using MoxelEngine::UI::ImageMeshInput;
using ostrac::Ref;
using VertexList = ostrac::List<MoxelEngine::UIVertex>;

// A sprite as the meshes see it: w x h pixels, the whole of its texture.
ImageMeshInput MeshOf(Vector2 spriteSize, Vector4 border, Rect rect, float pixelsPerUnit = 1.0f)
{
    // Borders are left, bottom, right, top in pixels and become shares of the texture: 12 of 48
    // pixels gives an inner area from 0.25 to 0.75. The size check keeps a sprite of no width or
    // height from dividing by zero here, before the mesh code under test is reached.
    ImageMeshInput input;
    input.sprite.size = spriteSize;
    input.sprite.border = border;
    input.sprite.outerUV = Vector4(0, 0, 1, 1);
    // A sprite of no size has its whole texture inside its borders, as DataUtility gives it.
    input.sprite.innerUV = spriteSize.x > 0 && spriteSize.y > 0
                               ? Vector4(border.x / spriteSize.x, border.y / spriteSize.y, 1 - border.z / spriteSize.x,
                                         1 - border.w / spriteSize.y)
                               : Vector4(0, 0, 1, 1);
    input.rect = rect;
    // The pivot is the point a mesh that keeps its aspect shrinks towards; the centre keeps the
    // expected numbers symmetric.
    input.pivot = Vector2(0.5f, 0.5f);
    input.pixelsPerUnit = pixelsPerUnit;
    return input;
}

// Quad q's corner (0 lower left, 2 upper right).
Vector2 Corner(VertexList& vbo, int q, int corner)
{
    // Each quad takes four vertices in a row, so corner 2 of quad 2 is vertex 10.
    const MoxelEngine::UIVertex& v = vbo[q * 4 + corner];
    return Vector2(v.position.x, v.position.y);
}

// A fatal assertion needs a function returning void, and it leaves this helper alone: the calling
// test goes on after a failure.
void ExpectAllFinite(VertexList& vbo)
{
    for (int32_t i = 0; i < vbo.Count(); ++i)
        ASSERT_TRUE(std::isfinite(vbo[i].position.x) && std::isfinite(vbo[i].position.y)) << "vertex " << i;
}

class ImageMeshCases : public UIElementTest
{
protected:
    // The generators append to the list and do not empty it, so a test clears it between cases
    // unless it wants the sum of several calls.
    Ref<VertexList> m_Vbo = VertexList::Create();
};

TEST_F(ImageMeshCases, SlicedImagesKeepTheirBordersAndShrinkThemToFit)
{
    // Without a border: one quad, and no aspect kept even when asked.
    ImageMeshInput plain = MeshOf(Vector2(200, 100), Vector4(0, 0, 0, 0), Rect(-50, -50, 100, 100));
    // Keeping the aspect of a 200 x 100 sprite would give a height of 50, from -25 to 25. The quad
    // spans -50 to 50, the whole rectangle.
    ImageMeshes::GenerateSlicedSprite(*m_Vbo, plain);
    ASSERT_EQ(4, m_Vbo->Count());
    EXPECT_FLOAT_EQ(-50.0f, Corner(*m_Vbo, 0, 0).y);
    EXPECT_FLOAT_EQ(50.0f, Corner(*m_Vbo, 0, 2).y);

    // Borders 20 and 40 in a 30-unit image: drawn 10 and 20 wide.
    m_Vbo->Clear();
    // The borders ask for 60 units and get 30, so both are scaled by 30 / 60: 20 becomes 10 and 40
    // becomes 20.
    ImageMeshInput squeezed = MeshOf(Vector2(100, 100), Vector4(20, 0, 40, 0), Rect(0, 0, 30, 100));
    ImageMeshes::GenerateSlicedSprite(*m_Vbo, squeezed);
    // Nine quads even though the middle column has no width left: it starts and ends at 10. The
    // grid runs column by column, so quad 0 is the lower left and quad 6 the lower right.
    ASSERT_EQ(9 * 4, m_Vbo->Count());
    EXPECT_FLOAT_EQ(10.0f, Corner(*m_Vbo, 0, 2).x) << "left column";
    EXPECT_FLOAT_EQ(10.0f, Corner(*m_Vbo, 6, 0).x) << "right column starts";
    EXPECT_FLOAT_EQ(30.0f, Corner(*m_Vbo, 6, 2).x) << "right column ends";

    // No centre: eight quads, the middle of the grid left out.
    m_Vbo->Clear();
    // The 96-unit rectangle has ample room, so the borders stay at 12 and the centre quad would
    // start at (12, 12). The loop below looks for a quad starting there.
    ImageMeshInput hollow = MeshOf(Vector2(48, 48), Vector4(12, 12, 12, 12), Rect(0, 0, 96, 96));
    hollow.fillCenter = false;
    ImageMeshes::GenerateSlicedSprite(*m_Vbo, hollow);
    ASSERT_EQ(8 * 4, m_Vbo->Count());
    for (int q = 0; q < 8; ++q)
        EXPECT_FALSE(Corner(*m_Vbo, q, 0).x == 12.0f && Corner(*m_Vbo, q, 0).y == 12.0f) << "quad " << q;
}

TEST_F(ImageMeshCases, TiledImagesCutTheLastTileAndCapTheTileCount)
{
    // 250 wide, tiles of 100: three columns, the third 50 wide showing half the tile.
    ImageMeshes::GenerateTiledSprite(*m_Vbo, MeshOf(Vector2(100, 100), Vector4(0, 0, 0, 0), Rect(0, 0, 250, 100)));
    // The columns start at 0, 100 and 200; a borderless tile needs no edges, so three quads are
    // all there is.
    ASSERT_EQ(3 * 4, m_Vbo->Count());
    EXPECT_FLOAT_EQ(200.0f, Corner(*m_Vbo, 2, 0).x);
    EXPECT_FLOAT_EQ(250.0f, Corner(*m_Vbo, 2, 2).x);
    // Vertex 10 is the upper right corner of the last column: 50 of the tile's 100 units are
    // drawn, so the texture stops at 0.5 instead of being squeezed.
    EXPECT_FLOAT_EQ(0.5f, (*m_Vbo)[2 * 4 + 2].uv0.x);

    // A 1,000 x 50 centre of 1-unit tiles: 10 x 0.5 tiles, 100 by 100.
    m_Vbo->Clear();
    ImageMeshes::GenerateTiledSprite(*m_Vbo, MeshOf(Vector2(1, 1), Vector4(0, 0, 0, 0), Rect(0, 0, 1000, 50)));
    // Tiles of one unit would need 50,000 quads, 200,000 vertices. Enlarging them to a hundred
    // each way brings that to 40,000; the corner below shows the tile's new size, 1000 / 100 by 50
    // / 100.
    ASSERT_EQ(100 * 100 * 4, m_Vbo->Count());
    EXPECT_FLOAT_EQ(10.0f, Corner(*m_Vbo, 0, 2).x);
    EXPECT_FLOAT_EQ(0.5f, Corner(*m_Vbo, 0, 2).y);

    // No centre and no border: nothing.
    m_Vbo->Clear();
    // The rectangle and sprite are ordinary, so the empty list is due to the missing centre and
    // border alone.
    ImageMeshInput empty = MeshOf(Vector2(10, 10), Vector4(0, 0, 0, 0), Rect(0, 0, 100, 100));
    empty.fillCenter = false;
    ImageMeshes::GenerateTiledSprite(*m_Vbo, empty);
    EXPECT_EQ(0, m_Vbo->Count());

    // A bordered strip: centre tiles, edges and four corners.
    m_Vbo->Clear();
    // Less its borders, the sprite's centre is 10 x 10 and the rectangle's is 20 x 10, which holds
    // two tiles across and one up.
    ImageMeshes::GenerateTiledSprite(*m_Vbo, MeshOf(Vector2(30, 30), Vector4(10, 10, 10, 10), Rect(0, 0, 40, 30)));
    // Two centre tiles, one tile on each of the left and right edges, two on each of the bottom
    // and top edges, and four corners: 12 quads, 48 vertices.
    EXPECT_EQ((2 + 2 * 1 + 2 * 2 + 4) * 4, m_Vbo->Count());
}

TEST_F(ImageMeshCases, SimpleImagesKeepTheSpritesAspectAboutThePivot)
{
    // The sprite is twice as wide as high, so in a square of 100 the width stays and the height
    // drops to 50. With the pivot in the middle, 25 units go from the bottom and 25 from the top.
    ImageMeshes::GenerateSimpleSprite(*m_Vbo, MeshOf(Vector2(200, 100), Vector4(0, 0, 0, 0), Rect(-50, -50, 100, 100)),
                                      true);
    ASSERT_EQ(4, m_Vbo->Count());
    EXPECT_FLOAT_EQ(-50.0f, Corner(*m_Vbo, 0, 0).x);
    EXPECT_FLOAT_EQ(-25.0f, Corner(*m_Vbo, 0, 0).y);
    EXPECT_FLOAT_EQ(50.0f, Corner(*m_Vbo, 0, 2).x);
    EXPECT_FLOAT_EQ(25.0f, Corner(*m_Vbo, 0, 2).y);
}

// Each case runs through the simple, sliced and tiled generators in turn, all appending to one
// list that must hold finite positions throughout.
TEST_F(ImageMeshCases, DegenerateSpritesAndRectanglesGiveFiniteVerticesOrNone)
{
    struct Case
    {
        const char* what;
        Vector2 spriteSize;
        Vector4 padding;
        Rect rect;
        bool preserveAspect;
        // What the simple and the sliced generator each give; zero means the tiled one must give
        // nothing either.
        int32_t vertices;
    };
    const float inf = INFINITY;
    // The first sprite rounds to 0 x 0 pixels while it has padding, which would divide by zero. In
    // the last case each number is finite, but the far edge, 3e38 + 3e38, passes the largest
    // float, about 3.4e38, and becomes infinite.
    const Case cases[] = {
        {"a sprite rounding to no pixels", Vector2(0.4f, 0.3f), Vector4(1, 1, 1, 1), Rect(0, 0, 10, 10), false, 4},
        {"a sprite of no height, aspect kept", Vector2(10, 0), Vector4(0, 0, 0, 0), Rect(0, 0, 10, 10), true, 4},
        {"a rectangle of no height, aspect kept", Vector2(10, 10), Vector4(0, 0, 0, 0), Rect(0, 0, 10, 0), true, 4},
        {"a sprite and a rectangle of no size, aspect kept", Vector2(0, 0), Vector4(0, 0, 0, 0), Rect(0, 0, 0, 0), true,
         4},
        {"an infinite rectangle", Vector2(10, 10), Vector4(0, 0, 0, 0), Rect(0, 0, inf, 10), false, 0},
        {"a sprite of undefined size", Vector2(NAN, 10), Vector4(0, 0, 0, 0), Rect(0, 0, 10, 10), false, 0},
        {"a rectangle whose far edge overflows", Vector2(10, 10), Vector4(0, 0, 0, 0), Rect(3e38f, 0, 3e38f, 10), false,
         0},
    };
    for (const Case& c : cases)
    {
        m_Vbo->Clear();
        ImageMeshInput input = MeshOf(c.spriteSize, Vector4(0, 0, 0, 0), c.rect);
        input.sprite.padding = c.padding;
        ImageMeshes::GenerateSimpleSprite(*m_Vbo, input, c.preserveAspect);
        ImageMeshes::GenerateSlicedSprite(*m_Vbo, input);
        ImageMeshes::GenerateTiledSprite(*m_Vbo, input);
        // A lower bound, because the tiled generator may add quads of its own to the 2 x 4
        // vertices of the other two.
        EXPECT_LE(2 * c.vertices, m_Vbo->Count()) << c.what;
        ExpectAllFinite(*m_Vbo);
        // The bound above holds for any count when nothing is expected, so these cases need an
        // exact check.
        if (c.vertices == 0)
        {
            EXPECT_EQ(0, m_Vbo->Count()) << c.what;
        }
    }
    // A tile too small to move its start on ends the walk.
    m_Vbo->Clear();
    // Neighbouring floats near 1e9 lie 64 apart, so adding a tile of a few units gives the same
    // number again. A walk that waits for its position to reach the far edge would not end.
    ImageMeshes::GenerateTiledSprite(*m_Vbo, MeshOf(Vector2(1, 1), Vector4(0, 0, 0, 0), Rect(1e9f, 0, 1000, 1000)));
    EXPECT_GE(65535, m_Vbo->Count());
    ExpectAllFinite(*m_Vbo);
}

using MoxelEngine::UI::FillSettings;

TEST_F(ImageMeshCases, FilledImagesDrawNothingBelowTheLeastFillAndAllOfItAtOne)
{
    const ImageMeshInput input = MeshOf(Vector2(100, 100), Vector4(0, 0, 0, 0), Rect(0, 0, 100, 100));
    // The five fill methods are numbered 0 to 4; the settings hold the method, amount, direction
    // and origin in that order.
    for (int32_t method = 0; method <= 4; ++method)
    {
        m_Vbo->Clear();
        ImageMeshes::GenerateFilledSprite(*m_Vbo, input, false, FillSettings{method, 0.0005f, true, 0});
        // 0.0005 is above zero yet too small to draw, so the list is still empty and needs no
        // clearing before the next call.
        EXPECT_EQ(0, m_Vbo->Count()) << "method " << method;
        ImageMeshes::GenerateFilledSprite(*m_Vbo, input, false, FillSettings{method, 1.0f, true, 0});
        // A full amount is one plain quad for the radial methods too, not one for each part of the
        // turn.
        ASSERT_EQ(4, m_Vbo->Count()) << "method " << method;
        EXPECT_FLOAT_EQ(100.0f, Corner(*m_Vbo, 0, 2).x) << "method " << method;
        EXPECT_FLOAT_EQ(100.0f, Corner(*m_Vbo, 0, 2).y) << "method " << method;
    }
}

TEST_F(ImageMeshCases, StraightAndRadialFillsCutTheRectangle)
{
    const ImageMeshInput input = MeshOf(Vector2(100, 100), Vector4(0, 0, 0, 0), Rect(0, 0, 100, 100));
    // Horizontal from the right, a quarter: the right quarter with the right quarter of the texture.
    ImageMeshes::GenerateFilledSprite(*m_Vbo, input, false, FillSettings{ImageMeshes::kFillHorizontal, 0.25f, true, 1});
    ASSERT_EQ(4, m_Vbo->Count());
    // 0.25 of 100 units, measured back from the right edge, starts at 75. The texture starts at
    // 0.75 to match, so the picture is cut and not squeezed.
    EXPECT_FLOAT_EQ(75.0f, Corner(*m_Vbo, 0, 0).x);
    EXPECT_FLOAT_EQ(0.75f, (*m_Vbo)[0].uv0.x);
    EXPECT_FLOAT_EQ(100.0f, Corner(*m_Vbo, 0, 2).x);

    // A full turn half filled from the bottom: the left half clockwise, the right half counter-clockwise.
    struct Half
    {
        // Direction of the turn; the two floats after it bound the half of the square that must
        // hold every vertex.
        bool clockwise;
        float xMin, xMax;
    };
    for (const Half half : {Half{true, 0.0f, 50.0f}, Half{false, 50.0f, 100.0f}})
    {
        m_Vbo->Clear();
        ImageMeshes::GenerateFilledSprite(*m_Vbo, input, false,
                                          FillSettings{ImageMeshes::kFillRadial360, 0.5f, half.clockwise, 0});
        // Half of a full turn covers two of the square's four quarters, with one quad for each.
        ASSERT_EQ(2 * 4, m_Vbo->Count()) << "clockwise " << half.clockwise;
        for (int32_t i = 0; i < m_Vbo->Count(); ++i)
        {
            EXPECT_GE((*m_Vbo)[i].position.x, half.xMin) << "clockwise " << half.clockwise << " vertex " << i;
            EXPECT_LE((*m_Vbo)[i].position.x, half.xMax) << "clockwise " << half.clockwise << " vertex " << i;
        }
    }

    // A quarter turn half filled: the triangle on one side of the diagonal through the pivot corner.
    m_Vbo->Clear();
    ImageMeshes::GenerateFilledSprite(*m_Vbo, input, false, FillSettings{ImageMeshes::kFillRadial90, 0.5f, true, 0});
    ASSERT_EQ(4, m_Vbo->Count());
    // The sum of a.x * b.y - b.x * a.y round the outline is twice the area enclosed, and its sign
    // depends on the winding, which is why the check takes the absolute value.
    float doubledArea = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const Vector2 a = Corner(*m_Vbo, 0, i);
        const Vector2 b = Corner(*m_Vbo, 0, (i + 1) % 4);
        doubledArea += a.x * b.y - b.x * a.y;
    }
    // The triangle covers 5,000 of the square's 10,000 units, so the doubled area comes to 10,000.
    EXPECT_NEAR(100.0f * 100.0f, std::fabs(doubledArea), 1.0f) << "half the square";
}

TEST_F(ImageMeshCases, OriginsOutsideTheirRangeFromCodeDrawFiniteQuads)
{
    const ImageMeshInput input = MeshOf(Vector2(100, 100), Vector4(0, 0, 0, 0), Rect(0, 0, 100, 100));
    // The radial methods are given origins just outside the range, far outside it, and at both
    // ends of int32. The smallest int32 has no positive counterpart, so arithmetic that flips its
    // sign is covered as well.
    for (int32_t method : {ImageMeshes::kFillRadial90, ImageMeshes::kFillRadial180, ImageMeshes::kFillRadial360})
        for (int32_t origin : {-1, 7, -400, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
        {
            m_Vbo->Clear();
            ImageMeshes::GenerateFilledSprite(*m_Vbo, input, false, FillSettings{method, 0.6f, false, origin});
            EXPECT_LT(0, m_Vbo->Count()) << "method " << method << " origin " << origin;
            // Four quads, one for each quarter of the turn, are the most a radial fill may give.
            EXPECT_GE(16, m_Vbo->Count());
            ExpectAllFinite(*m_Vbo);
        }
}

// Images on a canvas, with sprites made on a texture of the test's.
class Images : public UIElementTest
{
protected:
    // The canvas is made first; AddImage hangs each image on it.
    Images() : m_Canvas(AddCanvas("Canvas")) { ScriptFor(ostrac::ClassOf<Image>()); }

    // Each call makes a new image 100 x 50 units in size unless told otherwise, with a renderer
    // but no sprite.
    Ref<Image> AddImage(Vector2 size = {100, 50})
    {
        return Element("Image", m_Canvas->gameObject().Get(), "CanvasRenderer", size)->AddComponent<Image>();
    }
    // A w x h sprite covering its texture, with that border and pixels per unit.
    Ref<MoxelEngine::Sprite> MakeSprite(const char* name, float w, float h, Vector4 border = {},
                                        float pixelsPerUnit = 100.0f, MoxelEngine::Texture2D* texture = nullptr)
    {
        ::Sprite& sprite = Produce<::Sprite>(name);
        // The sprite's rectangle here and its texture rectangle below are the same, so nothing is
        // trimmed and no padding arises.
        sprite.SetRect(Rectf{0.0f, 0.0f, w, h});
        sprite.SetBorder(Vector4f(border.x, border.y, border.z, border.w));
        sprite.SetPixelsToUnits(pixelsPerUnit);
        SpriteRenderData renderData;
        // Without a texture the render data keeps its default ID, which is enough for tests that
        // read sizes alone.
        if (texture != nullptr)
            renderData.m_Texture.SetInstanceID(texture->GetInstanceID());
        renderData.m_TextureRect = Rectf{0.0f, 0.0f, w, h};
        sprite.SetRenderData(renderData);
        // Tests work with the managed wrapper, while the sprite itself is set up on the native
        // object.
        return ostrac::CastTo<MoxelEngine::Sprite>(GetScriptingWrapper(&sprite));
    }

    Ref<MoxelEngine::Canvas> m_Canvas;
};

TEST_F(Images, SettersClampTheAmountAndANewFillMethodStartsFromOriginZero)
{
    Ref<Image> image = AddImage();
    // Amounts are held between 0 and 1: 1.7 is stored as 1 and -3 as 0.
    image->set_fillAmount(1.7f);
    EXPECT_EQ(1.0f, image->fillAmount());
    image->set_fillAmount(-3.0f);
    EXPECT_EQ(0.0f, image->fillAmount());

    // A new image already fills by Radial360, so setting that method again is no change and the
    // origin of 2 stays.
    image->set_fillOrigin(2);
    image->set_fillMethod(Image::FillMethod::Radial360);
    EXPECT_EQ(2, image->fillOrigin()) << "the same method reset the origin";
    image->set_fillMethod(Image::FillMethod::Radial90);
    EXPECT_EQ(0, image->fillOrigin()) << "a new method kept the origin";
    // The setter checks no range. Out-of-range values are dealt with on loading and by the mesh
    // code.
    image->set_fillOrigin(-1);
    EXPECT_EQ(-1, image->fillOrigin()) << "an origin from code is stored as given";
}

TEST_F(Images, LoadingRepairsOriginsTheMethodHasNoPlaceFor)
{
    struct Case
    {
        Image::FillMethod method;
        int32_t stored;
        int32_t loaded;
    };
    // Horizontal and vertical fills have two origins, 0 and 1; the radial ones have four, 0 to 3.
    // An origin in range is kept, and one outside becomes 0 instead of the nearest valid one:
    // Radial360 with 4 gives 0, not 3.
    const Case cases[] = {
        {Image::FillMethod::Vertical, 2, 0},   {Image::FillMethod::Horizontal, 1, 1},
        {Image::FillMethod::Radial90, 3, 3},   {Image::FillMethod::Radial360, 4, 0},
        {Image::FillMethod::Horizontal, 4, 0}, {Image::FillMethod::Radial180, -1, 0},
    };
    Ref<Image> image = AddImage();
    for (const Case& c : cases)
    {
        // The method has to be set before the origin, because a new method resets the origin to 0
        // and would wipe the case's value.
        image->set_fillMethod(c.method);
        image->set_fillOrigin(c.stored);
        // Called directly in place of a real load; it works on the fields as they stand.
        image->OnAfterDeserialize();
        EXPECT_EQ(c.loaded, image->fillOrigin()) << static_cast<int>(c.method) << " origin " << c.stored;
    }
}

TEST_F(Images, TheLayoutSizesComeFromTheSpriteInUseScaledByTheSpritesPixelsPerUnit)
{
    Ref<Image> image = AddImage();
    // Without a sprite the image asks the layout for no width.
    EXPECT_EQ(0.0f, MoxelEngine::UI::LayoutUtility::GetPreferredWidth(image->rectTransform().Get()));
    image->set_sprite(MakeSprite("Frame", 48, 32, Vector4(12, 6, 12, 6)).Get());
    EXPECT_FLOAT_EQ(48.0f, image->preferredWidth()) << "a simple image reports the sprite's width";
    image->set_type(Image::Type::Sliced);
    // Sliced, the least it can show is its borders: 12 + 12 across and 6 + 6 up. The sprite's 100
    // pixels per unit match the canvas, so pixels and units are equal.
    EXPECT_FLOAT_EQ(24.0f, image->preferredWidth()) << "a sliced image reports its borders' width";
    EXPECT_FLOAT_EQ(12.0f, image->preferredHeight());
    // -1 tells the layout that the image has no wish for flexible width.
    EXPECT_EQ(-1.0f, image->flexibleWidth());

    // The override's 50 pixels per unit play no part: the sprite's 100 do.
    image->set_type(Image::Type::Simple);
    image->set_overrideSprite(MakeSprite("Swap", 64, 64, {}, 50.0f).Get());
    // The override gives the 64 pixels and the first sprite the scale. Scaling by the override's
    // own 50 would double the width to 128.
    EXPECT_FLOAT_EQ(64.0f, image->preferredWidth());
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(64.0f, image->rectTransform()->sizeDelta().x);
}

TEST_F(Images, SetNativeSizeWithoutASpriteChangesNothing)
{
    Ref<Image> image = AddImage(Vector2(30, 20));
    // Moves the upper anchor away from a default, so the check on it below shows whether the call
    // touched the anchors.
    image->rectTransform()->set_anchorMax(Vector2(1, 1));
    image->SetNativeSize();
    EXPECT_EQ(30.0f, image->rectTransform()->sizeDelta().x);
    EXPECT_EQ(1.0f, image->rectTransform()->anchorMax().x);
}

TEST_F(Images, TheAlphaThresholdRefusesPixelsMoreTransparentThanIt)
{
    // Four texels across: alpha 0.4, 0.4, 0.6, 0.6.
    Ref<MoxelEngine::Texture2D> texture = NewTexture(4, 1);
    // Alpha is a byte: 102 / 255 is 0.4 and 153 / 255 is 0.6, one on each side of the threshold of
    // 0.5.
    const ColorRGBA32 texels[] = {
        {255, 255, 255, 102}, {255, 255, 255, 102}, {255, 255, 255, 153}, {255, 255, 255, 153}};
    NativeOf<::Texture2D>(texture.Get())->SetPixels32(0, texels, 4);
    // Same 4 to 1 shape as the texture, so each texel covers 25 units. -37.5 is the middle of the
    // first texel and 37.5 the middle of the last.
    Ref<Image> image = AddImage(Vector2(100, 25));
    image->set_sprite(MakeSprite("Fade", 4, 1, {}, 100.0f, texture.Get()).Get());

    image->set_eventAlphaThreshold(0.5f);
    EXPECT_FALSE(image->IsRaycastLocationValid(Vector2(-37.5f, 0), nullptr)) << "alpha 0.4";
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(37.5f, 0), nullptr)) << "alpha 0.6";

    // Tightly packed, its texture rectangle cannot be read: the hit counts, with one error.
    ::Sprite& packed = *NativeOf<::Sprite>(image->sprite().Get());
    // Changes the packing flag on a copy and hands it back, leaving the sprite's other render data
    // as it was.
    SpriteRenderData tight = packed.GetRenderData();
    tight.m_SettingsRaw = SpriteRenderData::kPackingModeTight;
    packed.SetRenderData(tight);
    // The threshold of 1 has to be tried first, while the log holds no such error, to show that
    // the texture is not read at all.
    image->set_eventAlphaThreshold(1.0f);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(-37.5f, 0), nullptr));
    EXPECT_EQ(0u, m_Log.Count("clickAlphaThreshold")) << "a threshold of 1 read the texture";
    image->set_eventAlphaThreshold(0.5f);
    // The same point was refused at this threshold while the texture could be read, so an
    // unreadable texture lets the hit through.
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(-37.5f, 0), nullptr));
    EXPECT_EQ(1u, m_Log.Count("Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. "
                              "Sprite is not rectangle-packed. TextureRect is invalid. Also make sure to disable "
                              "sprite packing for this sprite."))
        << m_Log.Text();

    // A rectangle of no width maps nowhere: the hit counts without sampling.
    packed.SetRenderData(SpriteRenderData{});
    // With the default render data the tight packing is gone. Turning a point into a share of the
    // rectangle would now divide by a width of zero.
    image->rectTransform()->set_sizeDelta(Vector2(0, 25));
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(0, 0), nullptr));
}

TEST_F(Images, AnImageHandsItsRendererTheMeshOfItsTypeAndTheSpritesTexture)
{
    Ref<MoxelEngine::Texture2D> texture = NewTexture(48, 48);
    Ref<Image> image = AddImage(Vector2(96, 96));
    image->set_sprite(MakeSprite("Frame", 48, 48, Vector4(12, 12, 12, 12), 100.0f, texture.Get()).Get());
    image->set_type(Image::Type::Sliced);
    RenderCanvases();
    // The same native renderer serves the whole test, so each check reads what the latest render
    // left in it.
    const auto& renderer = *NativeOf<UI::CanvasRenderer>(image->canvasRenderer().Get());
    // Nine quads show that the sliced mesh was chosen; a simple image would send one.
    EXPECT_EQ(9u * 4u, renderer.GetVertices().size());
    EXPECT_EQ(texture->GetInstanceID(), renderer.GetTextureID());
    // The 12-pixel corners keep their size: 12 pixels at 100 to the unit on a canvas of 100.
    EXPECT_FLOAT_EQ(-48.0f + 12.0f, renderer.GetVertices()[2].position.x);

    // A filled image draws the part its amount leaves: the left half of the rectangle.
    image->set_type(Image::Type::Filled);
    // The new method also sets the origin to 0, the left edge for a horizontal fill.
    image->set_fillMethod(Image::FillMethod::Horizontal);
    image->set_fillAmount(0.5f);
    RenderCanvases();
    ASSERT_EQ(4u, renderer.GetVertices().size());
    // Half of 96 is 48, so the quad runs from -48 to 0.
    EXPECT_FLOAT_EQ(-48.0f, renderer.GetVertices()[0].position.x);
    EXPECT_FLOAT_EQ(0.0f, renderer.GetVertices()[2].position.x);

    // The type is still Filled with an amount of one half; without a sprite that no longer
    // matters.
    image->set_sprite(nullptr);
    RenderCanvases();
    EXPECT_EQ(4u, renderer.GetVertices().size()) << "without a sprite the plain quad";
}
}  // namespace
}  // namespace imagetest

namespace imagetest
{
namespace
{
using MoxelEngine::UI::RawImage;

class RawImages : public UIElementTest
{
protected:
    // The class is passed to ScriptFor before AddComponent needs it, and each test starts with an
    // image that has no texture.
    RawImages()
    {
        ScriptFor(ostrac::ClassOf<RawImage>());
        m_Image = Element("Feed", AddCanvas("Canvas")->gameObject().Get(), "CanvasRenderer", Vector2(100, 50))
                      ->AddComponent<RawImage>();
    }
    // Renders before reading, so changes made since the last call are in the vertices returned.
    const std::vector<UI::UIVertex>& Drawn()
    {
        RenderCanvases();
        return NativeOf<UI::CanvasRenderer>(m_Image->canvasRenderer().Get())->GetVertices();
    }

    Ref<RawImage> m_Image;
};

TEST_F(RawImages, WithoutATextureTheWhiteTextureCoversTheRectangle)
{
    const std::vector<UI::UIVertex>& drawn = Drawn();
    ASSERT_EQ(4u, drawn.size());
    EXPECT_FLOAT_EQ(-50.0f, drawn[0].position.x);
    EXPECT_FLOAT_EQ(50.0f, drawn[2].position.x);
    EXPECT_FLOAT_EQ(25.0f, drawn[2].position.y);
    // The image reports the white texture as its main texture rather than null, so code that draws
    // it needs no special case.
    EXPECT_EQ(MoxelEngine::Texture2D::whiteTexture().Get(), m_Image->mainTexture().Get());
}

TEST_F(RawImages, ThePartShownSetsTheNativeSizeAndAnOddWidthItsShare)
{
    m_Image->set_texture(NewTexture(256, 256).Get());
    // Half of the texture's 256 pixels across and all of them up make a native size of 128 x 256.
    m_Image->set_uvRect(Rect(0, 0, 0.5f, 1));
    m_Image->SetNativeSize();
    EXPECT_EQ(128.0f, m_Image->rectTransform()->sizeDelta().x);
    EXPECT_EQ(256.0f, m_Image->rectTransform()->sizeDelta().y);

    // Set after SetNativeSize, which would overwrite it.
    m_Image->rectTransform()->set_sizeDelta(Vector2(256, 64));
    m_Image->set_texture(NewTexture(255, 64).Get());
    // The half-width part from above is still set and has to go, or the share below would be
    // worked out from half the pixels.
    m_Image->set_uvRect(Rect(0, 0, 1, 1));
    const std::vector<UI::UIVertex>& drawn = Drawn();
    EXPECT_FLOAT_EQ(-128.0f, drawn[0].position.x) << "from the left edge";
    // 255 pixels are rounded up to an even 256 and the quad takes 255 / 256 of the 256 units: 255
    // units, from -128 to 127.
    EXPECT_FLOAT_EQ(-128.0f + 255.0f, drawn[2].position.x) << "255/256 of the width";

    // A part of no pixels: a quad of no width, not an undefined one.
    m_Image->set_uvRect(Rect(0, 0, 0, 1));
    // The share here would be 0 / 0, which is not a number; the right edge has to fall on the left
    // one at -128.
    EXPECT_FLOAT_EQ(-128.0f, Drawn()[2].position.x);
}

TEST_F(RawImages, EqualValuesMarkNothing)
{
    Ref<MoxelEngine::Texture2D> texture = NewTexture(4, 4);
    m_Image->set_texture(texture.Get());
    // Uses up the marks left by enabling and by the first texture, so a later rebuild could come
    // only from the setters below.
    RenderCanvases();
    UI::CanvasRenderer& renderer = *NativeOf<UI::CanvasRenderer>(m_Image->canvasRenderer().Get());
    // Emptied directly on the native side, so that any rebuild would show by filling it again.
    renderer.Clear();
    m_Image->set_texture(texture.Get());
    // The full rectangle is what a new raw image has, so this too sets an equal value.
    m_Image->set_uvRect(Rect(0, 0, 1, 1));
    RenderCanvases();
    EXPECT_TRUE(renderer.GetVertices().empty()) << "an equal value rebuilt the raw image";
}
}  // namespace
}  // namespace imagetest
