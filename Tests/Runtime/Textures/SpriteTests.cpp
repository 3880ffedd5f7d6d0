// Sprites: texture coordinates derived from their mesh, bounds, padding and
// inner rectangle, checked render data, the render fence and the outline a
// 2D polygon collider takes, traced into a polygon's paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Builds sprites and textures in memory and checks what a sprite derives from them: texture
// coordinates, bounds, inner rectangle, outline and mesh. A sprite finds its texture through the
// instance ID in its render data, so tests set that ID before they awake the sprite or trace it.
// Texture coordinates hang on a dirty flag, which clears once a texture with a device size allows
// them to be computed. Outline tests paint an alpha shape, trace it and compare the paths in world
// units.
constexpr const char* kUnreadableOutline = "Sprite outline generation failed - could not read texture pixel data. Did "
                                           "you forget to make the texture readable?";

class SpriteTest : public TextureTestFixture
{
protected:
    SpriteTest()
    {
        static const bool registered = (RegisterClassCallbacksOf<Sprite>(), true);
        (void)registered;
        Object::RunClassRegistration();
    }
    // Runs before the base fixture's destructor, so the sprites are gone before the base part of
    // the fixture is.
    ~SpriteTest() override
    {
        for (Sprite* sprite : m_Sprites)
            DestroySingleObject(sprite);
    }

    // The sprite stays in m_Sprites, and the destructor destroys it; a test only borrows the
    // reference.
    Sprite& MakeSprite(const char* name = "Sign")
    {
        Sprite* sprite = ProduceObject<Sprite>(0, kMemBaseObjectId);
        sprite->SetName(name);
        m_Sprites.push_back(sprite);
        return *sprite;
    }

    // A readable RGBA32 texture whose pixels are opaque where `solid` says.
    template <class Solid> Texture2D& MakeAlphaTexture(int width, int height, Solid&& solid)
    {
        Texture2D& texture = MakeTexture();
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a function
        // whose result is void.
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0));
        // The cast comes before the multiplication, so the product is formed in size_t and not in
        // int.
        std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = ColorRGBA32(255, 255, 255, solid(x, y) ? 255 : 0);
        texture.SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
        return texture;
    }

    std::vector<Sprite*> m_Sprites;
};

TEST_F(SpriteTest, AwakeDerivesTheUVsOnceFromTheDeviceSize)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(256, 128, kTexFormatRGBA32, 0, 1, 0));
    // The coordinates are divided by the device size, so the numbers below hold only if the upload
    // kept the full width.
    ASSERT_EQ(256, texture.GetGLWidth());
    Sprite& sprite = MakeSprite();
    SpriteRenderData& data = sprite.GetRenderData();
    data.m_Texture.SetInstanceID(texture.GetInstanceID());
    // 64 of 256 columns and 32 of 128 rows are both a quarter, the 0.25 expected after the awake.
    data.m_Vertices.push_back(SpriteVertex{{64, 32, 0}, {0, 0}});
    sprite.AwakeFromLoad(0);
    EXPECT_EQ(Vector2f(0.25f, 0.25f), data.m_Vertices[0].uv);
    EXPECT_FALSE(data.m_UVsDirty);

    data.m_Vertices[0].pos = Vector3f(128, 64, 0);
    // Without force a clear dirty flag ends the update early, so the moved vertex keeps its old
    // coordinates. With force, as below, they are computed regardless of the flag.
    data.UpdateUVs(false);
    EXPECT_EQ(Vector2f(0.25f, 0.25f), data.m_Vertices[0].uv);
    data.UpdateUVs(true);
    EXPECT_EQ(Vector2f(0.5f, 0.5f), data.m_Vertices[0].uv);

    // The transform maps positions to texture pixels first.
    data.m_UVTransform = Vector4f(2.0f, 10.0f, 0.5f, 4.0f);
    data.UpdateUVs(true);
    // The components are scale x, offset x, scale y, offset y. In x, 128 * 2 + 10 = 266 of 256
    // pixels, a little over 1, which shows that nothing is clamped; in y, 64 * 0.5 + 4 = 36 of
    // 128, or 0.28125.
    EXPECT_EQ(Vector2f((128.0f * 2.0f + 10.0f) / 256.0f, (64.0f * 0.5f + 4.0f) / 128.0f), data.m_Vertices[0].uv);
}

TEST_F(SpriteTest, WithoutATextureOrItsDeviceSizeTheUVsStayDirty)
{
    Sprite& sprite = MakeSprite();
    SpriteRenderData& data = sprite.GetRenderData();
    // The coordinates start at a value other than zero, so the check after the awake can tell that
    // they were left alone.
    data.m_Vertices.push_back(SpriteVertex{{64, 32, 0}, {0.5f, 0.5f}});
    sprite.AwakeFromLoad(0);
    EXPECT_TRUE(data.m_UVsDirty);
    EXPECT_EQ(Vector2f(0.5f, 0.5f), data.m_Vertices[0].uv);

    // This texture is never initialised, so it exists but has no device size to divide by. The
    // flag has to stay set for a later attempt.
    Texture2D& sizeless = MakeTexture();
    data.m_Texture.SetInstanceID(sizeless.GetInstanceID());
    data.UpdateUVs(false);
    EXPECT_TRUE(data.m_UVsDirty);

    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(128, 64, kTexFormatRGBA32, 0, 1, 0));
    data.m_Texture.SetInstanceID(texture.GetInstanceID());
    data.UpdateUVs(false);
    EXPECT_FALSE(data.m_UVsDirty);
    EXPECT_EQ(Vector2f(0.5f, 0.5f), data.m_Vertices[0].uv);
}

TEST_F(SpriteTest, AMasterLimitChangeMakesTheNextAwakeDeriveTheUVsAgain)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(256, 128, kTexFormatRGBA32, 0, 1, 0));
    Sprite& sprite = MakeSprite();
    SpriteRenderData& data = sprite.GetRenderData();
    data.m_Texture.SetInstanceID(texture.GetInstanceID());
    data.m_Vertices.push_back(SpriteVertex{{64, 32, 0}, {0, 0}});
    sprite.AwakeFromLoad(0);
    // Moved after the first computation, so stale and fresh coordinates differ: 0.25 before, 128 /
    // 256 = 0.5 after.
    data.m_Vertices[0].pos = Vector3f(128, 64, 0);

    const int limit = Texture::GetMasterTextureLimit();
    // The limit goes up by one and straight back. It ends where it began, so what remains to be
    // seen is the dirty flag.
    Texture::SetMasterTextureLimit(limit + 1, true);
    Texture::SetMasterTextureLimit(limit, true);
    EXPECT_TRUE(data.m_UVsDirty);
    EXPECT_EQ(Vector2f(0.25f, 0.25f), data.m_Vertices[0].uv) << "nothing is recomputed until the awake";
    sprite.AwakeFromLoad(0);
    EXPECT_EQ(Vector2f(0.5f, 0.5f), data.m_Vertices[0].uv);
}

TEST_F(SpriteTest, BoundsSpanTheRectangleAroundThePivot)
{
    struct Case
    {
        const char* name;
        Rectf rect;
        Vector2f offset;
        float pixelsToUnits;
        Vector3f center;
        Vector3f extents;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    // The extents are half the size in units: 200 / 100 / 2 = 1 and 100 / 100 / 2 = 0.5, with a
    // fixed 0.1 in depth. An offset of 50 pixels moves the centre by -0.5, against its own sign,
    // and a negative width still gives positive extents. A scale that is zero, negative, infinite
    // or not a number empties the bounds, depth included.
    const Case cases[] = {
        {"centred", {0, 0, 200, 100}, {0, 0}, 100, {0, 0, 0}, {1, 0.5f, 0.1f}},
        {"pivot offset", {0, 0, 200, 100}, {50, 0}, 100, {-0.5f, 0, 0}, {1, 0.5f, 0.1f}},
        {"negative size", {0, 0, -200, 100}, {0, 0}, 100, {0, 0, 0}, {1, 0.5f, 0.1f}},
        {"no pixels per unit", {0, 0, 200, 100}, {0, 0}, 0, {0, 0, 0}, {0, 0, 0}},
        {"negative pixels per unit", {0, 0, 200, 100}, {0, 0}, -100, {0, 0, 0}, {0, 0, 0}},
        {"infinite pixels per unit", {0, 0, 200, 100}, {0, 0}, infinite, {0, 0, 0}, {0, 0, 0}},
        {"not a number", {0, 0, 200, 100}, {0, 0}, nan, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Sprite& sprite = MakeSprite(test.name);
        sprite.SetRect(test.rect);
        sprite.SetOffset(test.offset);
        sprite.SetPixelsToUnits(test.pixelsToUnits);
        const AABB bounds = sprite.GetBounds();
        EXPECT_FLOAT_EQ(test.center.x, bounds.center.x);
        EXPECT_FLOAT_EQ(test.center.y, bounds.center.y);
        EXPECT_FLOAT_EQ(test.center.z, bounds.center.z);
        EXPECT_FLOAT_EQ(test.extents.x, bounds.extents.x);
        EXPECT_FLOAT_EQ(test.extents.y, bounds.extents.y);
        EXPECT_FLOAT_EQ(test.extents.z, bounds.extents.z);
    }
}

TEST_F(SpriteTest, ABorderShrinksTheOuterRectangleIntoTheInnerOne)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(200, 100, kTexFormatRGBA32, 0, 1, 0));
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf{20, 10, 80, 40});
    sprite.SetBorder(Vector4f(10, 10, 10, 10));
    SpriteRenderData& data = sprite.GetRenderData();
    data.m_Texture.SetInstanceID(texture.GetInstanceID());
    // The same rectangle as the sprite's own, meaning nothing was trimmed when packing, so the
    // padding comes out as zero.
    data.m_TextureRect = Rectf{20, 10, 80, 40};
    const Vector4f padding = sprite.GetPadding();
    EXPECT_EQ(Vector4f(0, 0, 0, 0), padding);
    // Left, bottom, right and top as fractions of the texture: 20 / 200, 10 / 100, (20 + 80) / 200
    // and (10 + 40) / 100.
    const Vector4f outer = sprite.GetOuterUV();
    EXPECT_FLOAT_EQ(0.1f, outer.x);
    EXPECT_FLOAT_EQ(0.1f, outer.y);
    EXPECT_FLOAT_EQ(0.5f, outer.z);
    EXPECT_FLOAT_EQ(0.5f, outer.w);
    // The same border of 10 pixels is 0.05 of the width but 0.1 of the height, so the inner
    // rectangle is 0.15, 0.2, 0.45, 0.4.
    const Vector4f inner = sprite.GetInnerUV();
    EXPECT_FLOAT_EQ(outer.x + 10.0f / 200.0f, inner.x);
    EXPECT_FLOAT_EQ(outer.y + 10.0f / 100.0f, inner.y);
    EXPECT_FLOAT_EQ(outer.z - 10.0f / 200.0f, inner.z);
    EXPECT_FLOAT_EQ(outer.w - 10.0f / 100.0f, inner.w);
}

TEST_F(SpriteTest, RenderDataWhoseIndicesLeaveTheMeshIsRefused)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> indices;
        bool kept;
    };
    // With four vertices the last valid index is 3, so 4 is the first one out of range. The third
    // case stays in range but has four indices, which is not a multiple of three.
    const Case cases[] = {
        {"whole triangles", {0, 1, 2, 2, 1, 3}, true},
        {"an index past the vertices", {0, 1, 4}, false},
        {"a partial triangle", {0, 1, 2, 3}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Sprite& sprite = MakeSprite(test.name);
        SpriteRenderData& data = sprite.GetRenderData();
        data.m_Vertices.resize(4);
        data.m_Indices = test.indices;
        LogCapture log;
        sprite.AwakeFromLoad(0);
        // Refusal empties vertices and indices together, so no half of a mesh is left behind, and
        // one message names the sprite.
        EXPECT_EQ(test.kept ? 4u : 0u, data.m_Vertices.size());
        EXPECT_EQ(test.kept ? test.indices.size() : 0u, data.m_Indices.size());
        EXPECT_EQ(test.kept ? 0u : 1u, log.Count(std::string("Sprite '") + test.name + "'"));
    }
}

TEST_F(SpriteTest, DestroyingWaitsOnlyForTheFenceOfADraw)
{
    // A reference to the device's own list, so waits made later in the test show up in it.
    const std::vector<int>& waits = m_Device.fenceWaits;
    Sprite& undrawn = MakeSprite("undrawn");
    undrawn.CleanupBeforeDestroy();
    EXPECT_TRUE(waits.empty());

    Sprite& drawn = MakeSprite("drawn");
    drawn.SetRenderFence(7);
    drawn.CleanupBeforeDestroy();
    EXPECT_EQ(std::vector<int>{7}, waits);
    // The wait gives up the fence. That is why the second cleanup below adds no further wait.
    EXPECT_FALSE(drawn.HasRenderFence());
    drawn.CleanupBeforeDestroy();
    EXPECT_EQ(1u, waits.size());
}

TEST(SpriteVertexChannels, NormalAndTangentOnlyWhenThePassReadsThem)
{
    // The base mask 0x0D holds bits 0, 2 and 3. Only bits 1 and 7 of the argument matter: 0x7D has
    // neither and changes nothing, 0x02 adds bit 1 for 0x0F, and 0xFF adds both for 0x8F.
    EXPECT_EQ(0x0Du, GetSpriteVertexChannelMask(0));
    EXPECT_EQ(0x0Du, GetSpriteVertexChannelMask(0x7D));
    EXPECT_EQ(0x8Fu, GetSpriteVertexChannelMask(0xFF));
    EXPECT_EQ(0x0Fu, GetSpriteVertexChannelMask(0x02));
}

TEST(SpriteOutlineSettings, DetailAndExtrudeBecomeAmountAndDilation)
{
    // The amount is 1 minus the detail, so 0.25 gives 0.75. A detail above 1 stops at 0, and a
    // negative one gives -1 instead of an amount over 1.
    EXPECT_FLOAT_EQ(0.75f, GetSpriteOutlineAmount(0.25f));
    EXPECT_EQ(0.0f, GetSpriteOutlineAmount(2.0f));
    EXPECT_EQ(-1.0f, GetSpriteOutlineAmount(-1.0f));
    // The dilation is kept between 1 and 32: 0 is raised to 1 and 100 is cut to 32. A negative
    // value gives the maximum, not the minimum.
    EXPECT_EQ(1, GetSpriteOutlineDilation(0));
    EXPECT_EQ(5, GetSpriteOutlineDilation(5));
    EXPECT_EQ(32, GetSpriteOutlineDilation(100));
    EXPECT_EQ(32, GetSpriteOutlineDilation(-2));
}

TEST(SpritePixelRect, ARectangleMayReachOnePixelBeyondTheTexture)
{
    struct Case
    {
        Rectf rect;
        bool failed;
        int x0, y0, x1, y1;
    };
    // Edges round outwards and the far ones are then cut to the 64 by 32 texture. In the second
    // row 0.5 + 64.4 = 64.9 rounds up to 65, one pixel over, which passes. The third reaches 66
    // and fails, yet its result is cut all the same. A left edge of -0.5 rounds down to -1, which
    // fails and is not raised to 0. In the last row 33.5 becomes 34, two past the height.
    const Case cases[] = {
        {{0, 0, 64, 32}, false, 0, 0, 64, 32},
        {{0.5f, 0, 64.4f, 32}, false, 0, 0, 64, 32},  // right edge rounds up to 65
        {{0, 0, 65.5f, 32}, true, 0, 0, 64, 32},      // right edge rounds up to 66
        {{-0.5f, 0, 10, 10}, true, -1, 0, 10, 10},
        {{0, 0, 10, 33.5f}, true, 0, 0, 10, 32},
    };
    for (const Case& test : cases)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        EXPECT_EQ(test.failed, CalculateSpritePixelRect(64, 32, test.rect, x0, y0, x1, y1)) << test.rect.width;
        EXPECT_EQ(test.x0, x0);
        EXPECT_EQ(test.y0, y0);
        EXPECT_EQ(test.x1, x1);
        EXPECT_EQ(test.y1, y1);
    }
}

// A 32 x 16 plate with a 6 x 6 window, opaque above alpha 200.
bool PlateSolid(int x, int y)
{
    // The ranges are half open: the plate fills columns 4 to 27 and rows 2 to 13, the window
    // columns 13 to 18 and rows 5 to 10. The expected outlines below are worked out from the edges
    // 4, 28, 2 and 14.
    return x >= 4 && x < 28 && y >= 2 && y < 14 && !(x >= 13 && x < 19 && y >= 5 && y < 11);
}

TEST_F(SpriteTest, TheColliderOutlineComesInWorldUnitsAroundThePivot)
{
    Texture2D& texture = MakeAlphaTexture(32, 16, PlateSolid);
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf{0, 0, 32, 16});
    // At 16 pixels per unit the sprite is 2 by 1 units, with its pivot at pixel (16, 8).
    sprite.SetPixelsToUnits(16.0f);
    sprite.GetRenderData().m_Texture.SetInstanceID(texture.GetInstanceID());
    SpriteOutlinePaths paths;
    sprite.GenerateOutline(Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags, paths, Sprite::kColliderExtrude,
                           Sprite::kColliderDetail);
    ASSERT_EQ(2u, paths.size()) << "the plate and its window";
    // The plate grows by the dilation of 1 and the offset of 1 pixel, inside
    // the sprite's rectangle.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The checks rely on the order of the paths: the outer edge of the plate first, then the
    // window.
    for (const Vector2f& point : paths[0])
    {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    // Each edge moves out by 2 pixels, is taken relative to the pivot and divided by 16. That
    // gives -0.875 and 0.875 across, and -0.5 and 0.5 up and down, where the outline just meets
    // the sprite's rectangle.
    EXPECT_FLOAT_EQ((4.0f - 2.0f - 16.0f) / 16.0f, minX);
    EXPECT_FLOAT_EQ((28.0f + 2.0f - 16.0f) / 16.0f, maxX);
    EXPECT_FLOAT_EQ((2.0f - 2.0f - 8.0f) / 16.0f, minY);
    EXPECT_FLOAT_EQ((14.0f + 2.0f - 8.0f) / 16.0f, maxY);
    for (const Vector2f& point : paths[1])
    {
        // Growing the solid part narrows the window, so its points lie strictly inside the painted
        // edges at -3 / 16 and 3 / 16.
        EXPECT_GT(point.x, (13.0f - 16.0f) / 16.0f);
        EXPECT_LT(point.x, (19.0f - 16.0f) / 16.0f);
    }

    // The pivot offset moves every point the other way.
    sprite.SetOffset(Vector2f(16, 0));
    SpriteOutlinePaths moved;
    sprite.GenerateOutline(Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags, moved, Sprite::kColliderExtrude,
                           Sprite::kColliderDetail);
    // The sizes are asserted before the elements are compared, because indexing past the end would
    // be undefined.
    ASSERT_EQ(paths.size(), moved.size());
    ASSERT_EQ(paths[0].size(), moved[0].size());
    // The offset of 16 pixels is one unit at this scale, so x drops by exactly 1 while y stays.
    EXPECT_FLOAT_EQ(paths[0][0].x - 1.0f, moved[0][0].x);
    EXPECT_FLOAT_EQ(paths[0][0].y, moved[0][0].y);
}

TEST_F(SpriteTest, APolygonTakesTheOutlineInPlaceOfItsPathsMovedByTheOffset)
{
    Texture2D& texture = MakeAlphaTexture(32, 16, PlateSolid);
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf{0, 0, 32, 16});
    sprite.SetPixelsToUnits(16.0f);
    sprite.GetRenderData().m_Texture.SetInstanceID(texture.GetInstanceID());
    SpriteOutlinePaths paths;
    // GenerateFromSprite has no parameter for the extrude, so the reference outline is traced with
    // 0 to match what the polygon gets.
    sprite.GenerateOutline(Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags, paths, 0,
                           Sprite::kColliderDetail);
    ASSERT_EQ(2u, paths.size());

    Polygon2D polygon;
    // More paths than the outline has, so any left over from before would show in the count.
    polygon.SetPathCount(3);
    const Vector2f offset(0.5f, -2.0f);
    polygon.GenerateFromSprite(sprite, offset, Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags,
                               Sprite::kColliderDetail);
    ASSERT_EQ(2, polygon.GetPathCount()) << "the square and the two empty paths are gone";
    for (int i = 0; i < 2; ++i)
    {
        const Polygon2D::Path& path = polygon.GetPath(i);
        ASSERT_EQ(paths[i].size(), path.size());
        for (size_t k = 0; k < path.size(); ++k)
            EXPECT_EQ(paths[i][k] + offset, path[k]);
    }

    // A sprite without a texture has no outline: no paths at all.
    sprite.GetRenderData().m_Texture.SetInstanceID(0);
    polygon.GenerateFromSprite(sprite, Vector2f(0, 0), Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags,
                               Sprite::kColliderDetail);
    // The two paths from before are dropped rather than kept, so a polygon does not go on holding
    // the outline of an earlier texture.
    EXPECT_EQ(0, polygon.GetPathCount());
}

TEST_F(SpriteTest, OutlinesThatCannotBeMadeLeaveThePathsAlone)
{
    Texture2D& texture = MakeAlphaTexture(32, 16, PlateSolid);
    struct Case
    {
        const char* name;
        Rectf rect;
        bool withTexture;
    };
    // Each row stops the tracing for its own reason. The rectangles off the texture follow the
    // pixel rule above: -0.5 rounds down to -1, and 33.5 rounds up to 34, two past the width of
    // 32.
    const Case cases[] = {
        {"no texture", {0, 0, 32, 16}, false},          {"off the texture", {-0.5f, 0, 16, 16}, true},
        {"two pixels beyond", {0, 0, 33.5f, 16}, true}, {"negative width", {20, 0, -8, 16}, true},
        {"zero height", {0, 4, 16, 0}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A path with one recognisable point goes in, so both clearing the list and adding to it
        // would be noticed.
        SpriteOutlinePaths paths(1);
        paths[0].push_back(Vector2f(9, 9));
        GenerateSpriteOutline(PPtr<Texture2D>(test.withTexture ? texture.GetInstanceID() : 0), test.rect,
                              Vector2f(0, 0), Sprite::kColliderAlphaThreshold, 1, 0, 1, paths, 16.0f, 0.25f);
        ASSERT_EQ(1u, paths.size());
        EXPECT_EQ(1u, paths[0].size());
    }
}

TEST_F(SpriteTest, AnUnreadableTextureGivesNoOutlineAndOneError)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 0));
    // The second argument gives up the readable copy of the pixels, as the assertion on the next
    // line confirms. The outline needs that copy to read alpha.
    texture.Apply(false, true);
    ASSERT_EQ(nullptr, texture.GetTextureData());
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf{0, 0, 16, 16});
    sprite.GetRenderData().m_Texture.SetInstanceID(texture.GetInstanceID());
    SpriteOutlinePaths paths;
    LogCapture log;
    sprite.GenerateOutline(Sprite::kColliderAlphaThreshold, 1, paths, 0, 0.25f);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(1u, log.Count(kUnreadableOutline));
}

TEST_F(SpriteTest, TheOptionalOutputsDescribeATightMesh)
{
    // An opaque box of 16 by 8 pixels: columns 8 to 23, rows 4 to 11.
    Texture2D& texture = MakeAlphaTexture(32, 16, [](int x, int y) { return x >= 8 && x < 24 && y >= 4 && y < 12; });
    SpriteOutlinePaths paths;
    SpriteOutlineMesh mesh;
    Rectf bounds;
    Vector4f uvTransform;
    // A rectangle half a texture wide, starting at column 8.
    GenerateSpriteOutline(PPtr<Texture2D>(texture.GetInstanceID()), Rectf{8, 0, 16, 16}, Vector2f(0, 0), 100, 0, 0, 1,
                          paths, 8.0f, 1.0f, &mesh, &bounds, &uvTransform);
    ASSERT_EQ(1u, paths.size());
    ASSERT_FALSE(mesh.indices.empty());
    // Three indices make a triangle, so a remainder would mean an incomplete one.
    EXPECT_EQ(0u, mesh.indices.size() % 3);
    // Every vertex maps back into the crop through the uv transform.
    for (const Vector2f& vertex : mesh.vertices)
    {
        // Scale and offset alternate, x before y, in the same layout that UpdateUVs reads. The
        // result is in pixels of the whole texture, hence the range of 8 to 24 rather than 0 to
        // 16.
        const float pixelX = vertex.x * uvTransform.x + uvTransform.y;
        const float pixelY = vertex.y * uvTransform.z + uvTransform.w;
        EXPECT_GE(pixelX, 8.0f);
        EXPECT_LE(pixelX, 24.0f);
        EXPECT_GE(pixelY, 0.0f);
        EXPECT_LE(pixelY, 16.0f);
    }
    // 16 pixels at 8 per unit are 2 units, and with the pivot in the middle they start at -1.
    EXPECT_FLOAT_EQ(-1.0f, bounds.x);
    EXPECT_FLOAT_EQ(2.0f, bounds.width);
}
}  // namespace
