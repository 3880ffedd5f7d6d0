// A screen image's drawing: its rectangle from the transform and the pixel
// inset in the camera's size, rounded to whole pixels, as a 16-vertex grid
// (also without borders) with the tint in bytes and border texture
// coordinates in the texture's pixels, in a pixel projection the scope
// takes back; nothing for a texture without pixels. The GUI-space drawer:
// one quad without borders, the grid's rows from the bottom with them, and
// the message for a missing texture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "GUIDrawingFixture.h"
#include "Runtime/Camera/ScreenRects.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Nothing is added to the fixture's camera, layer and recorders except an accessor, so each test
// states its image in viewport units and checks the vertices the recording buffer kept.
class GUITextureTest : public GUIDrawingTest
{
protected:
    // The one draw's grid.
    const std::vector<EffectVertex>& Grid()
    {
        // An EXPECT is used because a gtest ASSERT can leave only a void function. Call this after
        // a render that draws: back() needs at least one recorded draw.
        EXPECT_EQ(1u, VBO().draws.size());
        return VBO().draws.back();
    }
};

// With a zero scale the image has no extent of its own, so the inset alone sizes it around the
// anchor: 0.5 × 320 - 32 = 128 and 0.5 × 480 - 32 = 208, and the far corner is 64 further on each
// axis.
TEST_F(GUITextureTest, AnInsetImageCoversItsPixelsInTheCamerasSize)
{
    // A window unlike the fixture's 200 × 100 shows that the rectangle follows the current camera
    // size.
    GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, 320, 480});
    m_Camera->SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 1.0f, 1.0f});
    GUITexture& image = MakeImage("Heart", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
    image.GetPixelInset() = Rectf{-32.0f, -32.0f, 64.0f, 64.0f};
    EXPECT_EQ((Rectf{128.0f, 208.0f, 64.0f, 64.0f}), image.GetScreenRect(Rectf{0.0f, 0.0f, 320.0f, 480.0f}));
    // A marker matrix: its y translation of 2 is looked for after the render to prove that the
    // projection was restored.
    Matrix4x4f before;
    before.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    GetGfxDevice().SetProjectionMatrix(before);
    m_Layer->RenderGUILayer();
    const std::vector<EffectVertex>& grid = Grid();
    ASSERT_EQ(kGUIGridVertexCount, grid.size());
    EXPECT_EQ(Vector3f(128.0f, 208.0f, 0.0f), grid[0].position);
    EXPECT_EQ(Vector3f(192.0f, 272.0f, 0.0f), grid[15].position);
    // Drawn in the camera's pixels, y up; the matrices come back after.
    const Matrix4x4f& projection = VBO().projectionAtDraw;
    // A pixel projection maps the full width and height onto a clip range of length 2, hence 2 /
    // 320 and 2 / 480 on the diagonal.
    EXPECT_FLOAT_EQ(2.0f / 320.0f, projection.m_Data[0]);
    EXPECT_FLOAT_EQ(2.0f / 480.0f, projection.m_Data[5]);
    EXPECT_TRUE(VBO().viewAtDraw.IsIdentity(0.0f));
    EXPECT_EQ(std::vector<std::string>{"Hidden/Internal-GUITexture"}, EffectPasses::Get().shaders);
    // Element 13 is the y translation of the column-major matrix set before the render.
    EXPECT_EQ(2.0f, GetGfxDevice().GetProjectionMatrix().m_Data[13]);
}

// With zero borders the inner grid lines fall on the outer ones, so the outer cells have no area
// and just the middle cell is visible. Vertex and index counts stay the same, which lets both
// cases share one index layout.
TEST_F(GUITextureTest, WithoutBordersTheGridStillHasSixteenVerticesAndNineCells)
{
    MakeImage("Plain", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    m_Layer->RenderGUILayer();
    const std::vector<EffectVertex>& grid = Grid();
    ASSERT_EQ(kGUIGridVertexCount, grid.size());
    // Columns 0 and 1 coincide, as do 2 and 3.
    EXPECT_EQ(grid[0].position.x, grid[1].position.x);
    EXPECT_EQ(grid[2].position.x, grid[3].position.x);
    EXPECT_EQ(0.0f, grid[1].u);
    EXPECT_EQ(1.0f, grid[2].u);
    const std::vector<uint16_t>& indices = VBO().drawnIndices.back();
    ASSERT_EQ(kGUIGridIndexCount, indices.size());
    // Cell (row 1, column 2) starts at vertex 6.
    const std::vector<uint16_t> cell(indices.begin() + 30, indices.begin() + 36);
    // Cells are stored row by row with six indices each, so cell 1 × 3 + 2 = 5 begins at index 30.
    // Its first vertex is 1 × 4 + 2 = 6, and the vertex above it is four further on, 10.
    EXPECT_EQ((std::vector<uint16_t>{6, 10, 7, 7, 10, 11}), cell);
}

// The border arguments are left, right, top, bottom. On screen they are whole pixels: 50 + 4 = 54,
// 150 - 2 = 148, 25 + 6 = 31 and 75 - 8 = 67. In the texture the same counts are divided by its 16
// pixels, giving u 0.25 and 0.875 and v 0.375 and 0.5.
TEST_F(GUITextureTest, BordersKeepTheirTexturePixels)
{
    GUITexture& image = MakeImage("Plate", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    image.SetBorders(4, 2, 8, 6);
    m_Layer->RenderGUILayer();
    const std::vector<EffectVertex>& grid = Grid();
    // The image spans x 50..150 and y 25..75 on the 200 × 100 screen.
    const float columns[4] = {50.0f, 54.0f, 148.0f, 150.0f};
    const float us[4] = {0.0f, 4.0f / kFakeTextureSize, 1.0f - 2.0f / kFakeTextureSize, 1.0f};
    const float rows[4] = {25.0f, 31.0f, 67.0f, 75.0f};
    const float vs[4] = {0.0f, 6.0f / kFakeTextureSize, 1.0f - 8.0f / kFakeTextureSize, 1.0f};
    // Vertices run along a row first, so index i walks the columns of the bottom row and i * 4
    // walks the rows of the left column.
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(columns[i], grid[i].position.x);
        EXPECT_FLOAT_EQ(us[i], grid[i].u);
        EXPECT_FLOAT_EQ(rows[i], grid[i * 4].position.y);
        EXPECT_FLOAT_EQ(vs[i], grid[i * 4].v);
    }
}

TEST_F(GUITextureTest, ATextureInALargerAllocationScalesItsCoordinatesToItsData)
{
    GUITexture& image = MakeImage("Allocated", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    image.SetTexture(kAllocatedTexture);
    m_Layer->RenderGUILayer();
    // The vertices span the whole texture; the sheet's "_MainTex" scale
    // keeps the shader inside its data.
    const std::vector<EffectVertex>& grid = Grid();
    EXPECT_EQ(1.0f, grid[3].u);
    EXPECT_EQ(1.0f, grid[12].v);
    // One pass ran, so there is one entry; the assertion also guards the indexed reads that
    // follow.
    ASSERT_EQ(1u, GUISheetPasses::Get().scaleOffsets.size());
    // Identity, not equality: the pass must receive the element's own sheet, since that is where
    // the scale is stored.
    EXPECT_EQ(image.GetPropertySheet(), GUISheetPasses::Get().sheets[0]);
    const Vector4f& drawn = GUISheetPasses::Get().scaleOffsets[0];
    EXPECT_FLOAT_EQ(100.0f / 128.0f, drawn.x);
    EXPECT_FLOAT_EQ(60.0f / 64.0f, drawn.y);
    EXPECT_EQ(0.0f, drawn.z);
    EXPECT_EQ(0.0f, drawn.w);
    // A power-of-two texture draws unscaled.
    image.SetTexture(kFakeTexture);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), GUISheetPasses::Get().scaleOffsets.back());
    // The GUI-space drawer scales alike.
    DrawGUITexture(Rectf{0.0f, 0.0f, 10.0f, 10.0f}, kAllocatedTexture, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(100.0f / 128.0f, GUISheetPasses::Get().scaleOffsets.back().x);
    // Vertex 1 of the quad is its bottom right corner, so u is still 1 and the scaling is left to
    // the sheet here too.
    EXPECT_EQ(1.0f, VBO().draws.back()[1].u);

    // The coordinate scale of each kind of texture: the UV scale multiplies it.
    struct Case
    {
        const char* name;
        TextureShape shape;
        bool scaled;
        Vector2f scale;
    };
    TextureShape allocated;
    allocated.dataWidth = 100, allocated.dataHeight = 60, allocated.deviceWidth = 128, allocated.deviceHeight = 64;
    allocated.scalesToAllocation = true;
    // The UV scale applies to the data width alone: 0.5 × 100 / 128 = 50 / 128, while y stays 60 /
    // 64.
    TextureShape halfUV = allocated;
    halfUV.uvScaleX = 0.5f;
    TextureShape powerOfTwo = allocated;
    powerOfTwo.dataWidth = 128, powerOfTwo.dataHeight = 64;
    TextureShape heldAsIs = allocated;
    heldAsIs.scalesToAllocation = false;
    // One mip level down halves data and allocation alike: 50 / 64 and 30 / 32, the same ratios as
    // at full size.
    TextureShape mipLimited = allocated;
    mipLimited.mipLimit = 1;
    // A zero device width is enough to fall back to a scale of 1 on both axes, although the device
    // height is still 64. The result is still true, unlike the two cases that need no scaling.
    TextureShape noAllocation = allocated;
    noAllocation.deviceWidth = 0;
    noAllocation.mipLimit = 99;
    const Case cases[] = {
        {"in an allocation", allocated, true, {100.0f / 128.0f, 60.0f / 64.0f}},
        {"with a UV scale", halfUV, true, {50.0f / 128.0f, 60.0f / 64.0f}},
        {"at the mip limit", mipLimited, true, {50.0f / 64.0f, 30.0f / 32.0f}},
        {"without an allocation or a usable mip limit", noAllocation, true, {1.0f, 1.0f}},
        {"of a power-of-two size", powerOfTwo, false, {}},
        {"held at its size", heldAsIs, false, {}},
    };
    for (const Case& c : cases)
    {
        // Values no case expects, so an output left unwritten fails the comparison. When the
        // function returns false the output is not checked.
        Vector2f scale(-1.0f, -1.0f);
        EXPECT_EQ(c.scaled, GUITextureAllocationScale(c.shape, scale)) << c.name;
        if (c.scaled)
        {
            EXPECT_FLOAT_EQ(c.scale.x, scale.x) << c.name;
            EXPECT_FLOAT_EQ(c.scale.y, scale.y) << c.name;
        }
    }
}

// The draw compares the texture's present shape with the one its sheet was built for, so a resize
// needs no notice to the element. Rebuilding must happen before the pass is set, or that draw
// would use the old scale.
TEST_F(GUITextureTest, ATextureWhoseSizeChangedRebuildsTheSheetOnceAtTheNextDraw)
{
    GUITexture& image = MakeImage("Growing", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    image.SetTexture(kAllocatedTexture);
    // A sheet held here keeps its address apart from its successor's.
    const auto hold = [](const Shadrix::PropertySheet* sheet) {
        // The accessor hands out a const pointer, while counting references changes the sheet. The
        // added reference belongs to the returned pointer, whose deleter releases it.
        const_cast<Shadrix::PropertySheet*>(sheet)->AddRef();
        return std::unique_ptr<const Shadrix::PropertySheet, void (*)(const Shadrix::PropertySheet*)>(
            sheet, [](const Shadrix::PropertySheet* held) { const_cast<Shadrix::PropertySheet*>(held)->Release(); });
    };
    ASSERT_NE(nullptr, image.GetPropertySheet());
    const auto first = hold(image.GetPropertySheet());
    m_Layer->RenderGUILayer();
    EXPECT_EQ(first.get(), image.GetPropertySheet()) << "an unchanged texture keeps its sheet";

    // The shape service reads this global at each call, so the element's next query sees 120.
    // SetUp puts 100 back for the next test.
    g_AllocatedTextureWidth = 120;
    m_Layer->RenderGUILayer();
    ASSERT_NE(nullptr, image.GetPropertySheet());
    const auto rebuilt = hold(image.GetPropertySheet());
    EXPECT_NE(first.get(), rebuilt.get());
    // The one reference left is the test's own.
    EXPECT_EQ(1, first->GetRefCount()) << "the element let the old sheet go";
    const Shadrix::TexEnvEntry* entry = rebuilt->FindTexEnvEntry(GetPropertyNameIndex("_MainTex"));
    ASSERT_NE(nullptr, entry);
    EXPECT_FLOAT_EQ(120.0f / 128.0f, entry->st.Get()->x);
    EXPECT_EQ(rebuilt.get(), GUISheetPasses::Get().sheets.back()) << "the draw uses the new sheet";
    EXPECT_FLOAT_EQ(120.0f / 128.0f, GUISheetPasses::Get().scaleOffsets.back().x);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(rebuilt.get(), image.GetPropertySheet()) << "rebuilt once";

    // Setting the tint builds a new sheet too.
    image.SetColor(ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
    // The old sheet is still held here, so a different address really means a different sheet. No
    // render is needed in between.
    EXPECT_NE(rebuilt.get(), image.GetPropertySheet());
}

// The grid is written into one acquired chunk and drawn once per pass, so two passes give one
// acquisition and two draws.
TEST_F(GUITextureTest, EveryPassOfTheShaderDrawsTheGridAndCountsAPassChange)
{
    MakeImage("Twice", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    GUISheetPasses::Get().passCount = 2;
    // The counter may already be above zero, so the difference is what counts.
    const int before = m_GUIDevice->GetFrameStats().counters.setPassCalls;
    m_Layer->RenderGUILayer();
    EXPECT_EQ(1u, VBO().acquired.size());
    EXPECT_EQ(2u, VBO().draws.size());
    EXPECT_EQ(2, m_GUIDevice->GetFrameStats().counters.setPassCalls - before);
}

// Channels are clamped to 0..1 before conversion: 2 becomes 255 and -1 becomes 0. For 0.5 the
// product 127.5 rounds up to 128.
TEST_F(GUITextureTest, TheTintGoesIntoTheVerticesAsClampedBytes)
{
    GUITexture& image = MakeImage("Tinted", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    image.SetColor(ColorRGBAf{2.0f, 1.0f, 0.5f, -1.0f});
    m_Layer->RenderGUILayer();
    for (const EffectVertex& vertex : Grid())
        EXPECT_EQ(ColorRGBA32(255, 255, 128, 0), vertex.color);
}

// Half up means floor(x + 0.5): -0.5 gives 0, where rounding away from zero would give -1, and
// -0.6 gives floor(-0.1) = -1.
TEST_F(GUITextureTest, EdgesRoundHalfUpToWholePixels)
{
    struct Case
    {
        float insetX;
        float expectedLeft;
    };
    // A zero-sized image at the origin: its left edge is the inset.
    const Case cases[] = {{-0.5f, 0.0f}, {-0.6f, -1.0f}, {10.5f, 11.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.insetX);
        GUIGridLines lines;
        // The line builder is called directly, without a camera or a device; it must accept a
        // rectangle of zero size.
        ASSERT_TRUE(MakeGUITextureGridLines(Rectf{c.insetX, 0.0f, 0.0f, 0.0f}, 0, 0, 0, 0, kFakeTextureSize,
                                            kFakeTextureSize, lines));
        EXPECT_EQ(c.expectedLeft, lines.x[0]);
    }
}

// GetPixelInset returns a reference, so a write through it notifies nobody. The drawing therefore
// has to read the inset afresh each time instead of keeping finished vertices.
TEST_F(GUITextureTest, AnInsetSetDirectlyIsUsedByTheNextDraw)
{
    GUITexture& image = MakeImage("Moving", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
    image.GetPixelInset() = Rectf{10.0f, 20.0f, 30.0f, 40.0f};
    m_Layer->RenderGUILayer();
    EXPECT_EQ(Vector3f(10.0f, 20.0f, 0.0f), VBO().draws.back()[0].position);
    image.GetPixelInset().x = 70.0f;
    m_Layer->RenderGUILayer();
    EXPECT_EQ(Vector3f(70.0f, 20.0f, 0.0f), VBO().draws.back()[0].position);
    // The tint was never set in this test, so 0.5 is the element's default.
    EXPECT_EQ(0.5f, image.GetColor().r) << "nothing else changes";
    EXPECT_EQ(kFakeTexture, image.GetTexture());
}

TEST_F(GUITextureTest, NoTextureOrOneWithoutPixelsDrawsNothing)
{
    GUITexture& image = MakeImage("Blank", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    // Three ways to have no pixels: no texture at all, a known texture of size 0, and an ID the
    // shape service rejects. Each stops before a chunk is acquired.
    for (int32_t texture : {0, kEmptyTexture, 123})
    {
        SCOPED_TRACE(texture);
        image.SetTexture(texture);
        m_Layer->RenderGUILayer();
        EXPECT_TRUE(VBO().acquired.empty());
    }
}

// Unlike a missing texture, a refusal comes after the request: one acquisition is recorded, then
// no pass may draw.
TEST_F(GUITextureTest, ARefusedChunkSkipsTheDraw)
{
    MakeImage("Refused", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 1.0f));
    VBO().refuse = true;
    m_Layer->RenderGUILayer();
    EXPECT_EQ(1u, VBO().acquired.size());
    EXPECT_TRUE(VBO().draws.empty());
}

// Insets are plain floats a script can fill with anything, so coordinates are bounded before they
// reach the vertices.
TEST_F(GUITextureTest, ScriptSetInsetsBeyondAnyPixelStayFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GUITexture& image = MakeImage("Wild", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
    image.GetPixelInset() = Rectf{nan, 1e30f, -1e30f, nan};
    m_Layer->RenderGUILayer();
    for (const EffectVertex& vertex : Grid())
    {
        // Comparisons with NaN are false, so this bound also fails for a NaN coordinate.
        EXPECT_LE(std::abs(vertex.position.x), kMaxPixelCoordinate);
        EXPECT_LE(std::abs(vertex.position.y), kMaxPixelCoordinate);
    }
}
// GUI space has y pointing down, so the rectangle's bottom is y = 20 + 40 = 60 and takes the lower
// v, 0.5; its top at y = 20 takes 0.5 + 0.25 = 0.75. Vertices start with the bottom row, as in the
// grid.
TEST_F(GUITextureTest, InGUISpaceAPlainTextureIsOneQuadWithTheBottomShowingTheTexturesBottom)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    DrawGUITexture(Rectf{10.0f, 20.0f, 30.0f, 40.0f}, kFakeTexture, Rectf{0.25f, 0.5f, 0.5f, 0.25f}, 0, 0, 0, 0, white);
    ASSERT_EQ(1u, VBO().draws.size());
    const std::vector<EffectVertex>& quad = VBO().draws[0];
    ASSERT_EQ(kGUIQuadVertexCount, quad.size());
    struct Corner
    {
        float x, y, u, v;
    };
    const Corner corners[] = {
        {10, 60, 0.25f, 0.5f}, {40, 60, 0.75f, 0.5f}, {10, 20, 0.25f, 0.75f}, {40, 20, 0.75f, 0.75f}};
    for (size_t i = 0; i < kGUIQuadVertexCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Vector3f(corners[i].x, corners[i].y, 0.0f), quad[i].position);
        EXPECT_EQ(corners[i].u, quad[i].u);
        EXPECT_EQ(corners[i].v, quad[i].v);
        EXPECT_EQ(white, quad[i].color);
    }
    // Two triangles sharing the diagonal from vertex 1 to vertex 2, in the same pattern as a grid
    // cell.
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1, 1, 2, 3}), VBO().drawnIndices[0]);
    EXPECT_EQ(std::vector<std::string>{"Hidden/Internal-GUITexture"}, EffectPasses::Get().shaders);
}

// Rows start at the largest y because y points down: 50, then 50 - 6 = 44 above the bottom border,
// 8 below the top border, and 0. v still rises from 0 to 1, so the texture stays upright.
TEST_F(GUITextureTest, InGUISpaceBordersMakeTheGridWithItsRowsFromTheBottom)
{
    DrawGUITexture(Rectf{0.0f, 0.0f, 100.0f, 50.0f}, kFakeTexture, 4, 2, 8, 6, ColorRGBA32(1, 2, 3, 4));
    ASSERT_EQ(1u, VBO().draws.size());
    const std::vector<EffectVertex>& grid = VBO().draws[0];
    ASSERT_EQ(kGUIGridVertexCount, grid.size());
    const float rows[4] = {50.0f, 44.0f, 8.0f, 0.0f};
    const float vs[4] = {0.0f, 6.0f / kFakeTextureSize, 1.0f - 8.0f / kFakeTextureSize, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(rows[i], grid[i * 4].position.y);
        EXPECT_FLOAT_EQ(vs[i], grid[i * 4].v);
    }
    EXPECT_FLOAT_EQ(4.0f, grid[1].position.x);
    EXPECT_FLOAT_EQ(98.0f, grid[2].position.x);
}

TEST_F(GUITextureTest, InGUISpaceAMissingTextureIsReportedAndOneWithoutPixelsDrawsNothing)
{
    LogCapture log;
    DrawGUITexture(Rectf{0.0f, 0.0f, 10.0f, 10.0f}, 0, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(1u, log.Count("DrawGUITexture: texture is null"));
    // Borders are given so that the grid path is covered as well; a texture that exists but has no
    // pixels is skipped silently, leaving the message count at one.
    DrawGUITexture(Rectf{0.0f, 0.0f, 10.0f, 10.0f}, kEmptyTexture, 1, 1, 1, 1, ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(1u, log.Count("DrawGUITexture: texture is null"));
    EXPECT_TRUE(VBO().acquired.empty());
}
}  // namespace
