// Sprites and atlases from content text: sources packed into their atlas,
// quad and tight meshes with their uv transforms, the refusals, the read
// back of the built file, and the game's own sprites in Content/.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
// A source with opaque pixels where `solid` says, transparent elsewhere.
template <class Solid> Image MakeSource(int width, int height, Solid&& solid)
{
    // Each pixel takes four bytes, so x * 4 steps along the row; only the alpha byte depends on
    // solid.
    Image source(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = source.GetRowPtr(y) + x * 4;
            pixel[0] = 200;
            pixel[3] = solid(x, y) ? 255 : 0;
        }
    return source;
}

// Block is 16 x 8 pixels at 16 pixels per unit with its pivot in the corner, so it measures 1 x
// 0.5 units. Ring names no pivot and takes the default. The tests fetch these objects by the IDs
// 1, 2 and 3, so changing an ID or a size here changes what they expect.
const char* const kAtlasPart = R"(file: sprites
objects:
  - id: 1
    class: Texture2D
    m_Name: Atlas
    atlas: {maximum: 128, padding: 2}
  - id: 2
    class: Sprite
    m_Name: Block
    sprite: {source: block.png, atlas: {id: 1}, mesh: quad, pivot: [0, 0], pixelsPerUnit: 16}
  - id: 3
    class: Sprite
    m_Name: Ring
    sprite: {source: ring.png, atlas: {id: 1}, mesh: tight, pixelsPerUnit: 8, extrude: 1, border: [1, 2, 3, 4]}
)";

// GoogleTest makes a new fixture for each test, so each has its own folder and sources. The images
// must be on disk before a test builds its content, because the content names them by file.
class SpriteContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both shapes look the same upside down, so the tests do not depend on which image row
        // comes first.
        WriteSourcePNG(folder, "block.png", MakeSource(16, 8, [](int, int) { return true; }));
        // A square ring: a 24 x 24 plate with an 8 x 8 hole.
        WriteSourcePNG(folder, "ring.png", MakeSource(32, 32, [](int x, int y) {
                           const bool plate = x >= 4 && x < 28 && y >= 4 && y < 28;
                           return plate && !(x >= 12 && x < 20 && y >= 12 && y < 20);
                       }));
    }

    ScratchFolder folder;
};

TEST_F(SpriteContentTest, SourcesArePackedAndSpritesCutFromTheAtlas)
{
    FilledTextures built(kAtlasPart, folder.Root());
    // The build has to succeed before any object is fetched and dereferenced, so this stops the
    // test.
    ASSERT_TRUE(built.filled);
    Texture2D* atlas = built.Texture(1);
    Sprite* block = built.Texture<Sprite>(2);
    Sprite* ring = built.Texture<Sprite>(3);
    ASSERT_NE(nullptr, atlas->GetTextureData());
    EXPECT_LE(atlas->GetDataWidth(), 128);
    EXPECT_EQ(atlas, block->GetTexture());
    EXPECT_EQ(atlas, ring->GetTexture());
    // The sources' own sizes, apart in the atlas.
    EXPECT_EQ(16.0f, block->GetRect().width);
    EXPECT_EQ(8.0f, block->GetRect().height);
    EXPECT_EQ(32.0f, ring->GetRect().width);
    EXPECT_EQ(block->GetRect(), block->GetRenderData().m_TextureRect);
    const Rectf& a = block->GetRect();
    const Rectf& b = ring->GetRect();
    // Two rectangles are apart when, on at least one axis, one ends before the other begins;
    // touching edges count as apart.
    EXPECT_TRUE(a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height);
    EXPECT_EQ(Vector4f(1, 2, 3, 4), ring->GetBorder());
    EXPECT_EQ(1u, ring->GetExtrude());

    // The ring's pixels sit at its rectangle in the atlas.
    std::vector<ColorRGBA32> pixels(static_cast<size_t>(atlas->GetDataWidth()) * atlas->GetDataHeight());
    ASSERT_TRUE(atlas->GetPixels32(0, pixels.data(), static_cast<int>(pixels.size())));
    // Pixels are stored row by row, so the index is y times the atlas width plus x.
    const auto alphaAt = [&](float x, float y) {
        return pixels[static_cast<size_t>(y) * atlas->GetDataWidth() + static_cast<size_t>(x)].a;
    };
    // Offset 5 falls in the plate, which covers 4 to 27, and offset 15 in the hole, which covers
    // 12 to 19.
    EXPECT_EQ(255, alphaAt(b.x + 5, b.y + 5));
    EXPECT_EQ(0, alphaAt(b.x + 15, b.y + 15));
}

TEST_F(SpriteContentTest, AQuadSpansTheRectangleFromItsPivot)
{
    FilledTextures built(kAtlasPart, folder.Root());
    ASSERT_TRUE(built.filled);
    const Sprite& block = *built.Texture<Sprite>(2);
    // The pivot at the lower left corner: 8 pixels left and 4 down of the centre.
    EXPECT_EQ(Vector2f(-8, -4), block.GetOffset());
    const SpriteRenderData& data = block.GetRenderData();
    ASSERT_EQ(4u, data.m_Vertices.size());
    EXPECT_EQ(Vector3f(0, 0, 0), data.m_Vertices[0].pos);
    // Vertex 2 is the corner opposite the pivot: 16 / 16 = 1 unit across and 8 / 16 = 0.5 up.
    EXPECT_EQ(Vector3f(1, 0.5f, 0), data.m_Vertices[2].pos);
    // Two triangles share the diagonal from vertex 0 to vertex 2.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}), data.m_Indices);
    const Rectf& rect = block.GetRect();
    // The transform holds scale and offset for x, then scale and offset for y, and turns units
    // into atlas pixels. Vertex 2 has x = 1, which gives 1 * 16 + rect.x, the right edge of the
    // rectangle.
    EXPECT_EQ(Vector4f(16, rect.x, 16, rect.y), data.m_UVTransform);
}

TEST_F(SpriteContentTest, ATightMeshCoversThePixelsAndLeavesTheHoleOut)
{
    FilledTextures built(kAtlasPart, folder.Root());
    ASSERT_TRUE(built.filled);
    const Sprite& ring = *built.Texture<Sprite>(3);
    const SpriteRenderData& data = ring.GetRenderData();
    ASSERT_FALSE(data.m_Indices.empty());
    ASSERT_EQ(0u, data.m_Indices.size() % 3);
    const Rectf& rect = ring.GetRect();
    double area = 0.0;
    // Atlas pixels covered: a plate pixel, the hole's centre.
    const Vector2f platePoint(rect.x + 6.5f, rect.y + 6.5f);
    const Vector2f holeCentre(rect.x + 16.0f, rect.y + 16.0f);
    bool plateCovered = false;
    bool holeCovered = false;
    // Each side value tells on which side of an edge the point lies. Accepting all non-negative or
    // all non-positive makes the test work for either winding, and a point on an edge counts as
    // inside.
    const auto inside = [](const Vector2f* t, const Vector2f& p) {
        const auto side = [&](const Vector2f& a, const Vector2f& b) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        const float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
        return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    };
    for (size_t i = 0; i < data.m_Indices.size(); i += 3)
    {
        Vector2f corner[3];
        for (int c = 0; c < 3; ++c)
        {
            const Vector3f& pos = data.m_Vertices[data.m_Indices[i + c]].pos;
            // Mesh positions are in units around the pivot, so they are brought back to atlas
            // pixels before they are compared with the rectangle. At 8 pixels per unit and a
            // centred pivot, x = -1.5 becomes -12 + 16 = 4 pixels from the left edge, where the
            // plate begins.
            corner[c] = Vector2f(pos.x * data.m_UVTransform.x + data.m_UVTransform.y,
                                 pos.y * data.m_UVTransform.z + data.m_UVTransform.w);
            EXPECT_GE(corner[c].x, rect.x);
            EXPECT_LE(corner[c].x, rect.x + rect.width);
        }
        // Half the cross product of two edges is the triangle's area, with fabs again making the
        // winding irrelevant. A mesh that filled the hole would add to this sum.
        area += std::fabs((corner[1].x - corner[0].x) * (corner[2].y - corner[0].y) -
                          (corner[1].y - corner[0].y) * (corner[2].x - corner[0].x)) *
                0.5;
        plateCovered = plateCovered || inside(corner, platePoint);
        holeCovered = holeCovered || inside(corner, holeCentre);
    }
    EXPECT_TRUE(plateCovered);
    EXPECT_FALSE(holeCovered);
    // The plate of 24 x 24 grown by its extrude and offset, less a hole
    // shrunk by them.
    EXPECT_GT(area, 24.0 * 24.0);
    // The opaque pixels alone cover 576 - 64 = 512. Grown by one pixel all round, the ring would
    // cover 26 * 26 - 6 * 6 = 640, which lies between the two limits.
    EXPECT_LT(area, 28.0 * 28.0);
}

TEST_F(SpriteContentTest, ASpriteOverATextureOfItsFileTakesItsRectangle)
{
    WriteSourcePNG(folder, "wood.png", MakeSource(64, 32, [](int, int) { return true; }));
    FilledTextures built(R"(file: sprites
objects:
  - id: 4
    class: Texture2D
    m_Name: wood
    image: {source: wood.png, format: RGBA32, mipmaps: false}
  - id: 6
    class: Sprite
    m_Name: price tag
    sprite: {texture: {id: 4}, rect: [0, 16, 32, 16], mesh: quad, pixelsPerUnit: 100}
)",
                         folder.Root());
    ASSERT_TRUE(built.filled);
    const Sprite& tag = *built.Texture<Sprite>(6);
    // Nothing is packed here, so the rectangle must come through exactly as written.
    EXPECT_EQ((Rectf{0, 16, 32, 16}), tag.GetRect());
    EXPECT_EQ(built.Texture(4), tag.GetTexture());
    // With no pivot given the centre is used, so the lower left corner is half the size away: -16
    // / 100 and -8 / 100.
    EXPECT_EQ(Vector3f(-0.16f, -0.08f, 0), tag.GetRenderData().m_Vertices[0].pos);
    // The offsets are the centre of the rectangle in texture pixels: 0 + 32 / 2 = 16 and 16 + 16 /
    // 2 = 24.
    EXPECT_EQ(Vector4f(100, 16, 100, 24), tag.GetRenderData().m_UVTransform);
}

TEST_F(SpriteContentTest, RefusedDescriptionsAreReportedAtTheirPlace)
{
    struct Case
    {
        const char* what;
        std::string objects;
        const char* message;
    };
    // The text ends inside object 1, so a case may go on with another field of that texture, as
    // the first one does, or open object 2 with its own dash. The indents have to match for either
    // to parse.
    const std::string atlas = "  - id: 1\n    class: Texture2D\n    m_Name: Atlas\n    atlas: {maximum: 64}\n";
    const Case cases[] = {
        {"a sprite on a texture", atlas + "    sprite: {source: block.png, atlas: {id: 1}}\n",
         "only a Sprite takes 'sprite'"},
        {"an atlas on a sprite", "  - id: 2\n    class: Sprite\n    atlas: {maximum: 64}\n",
         "only a Texture2D takes 'atlas'"},
        {"texture and source",
         atlas + "  - id: 2\n    class: Sprite\n    sprite: {source: block.png, atlas: {id: 1}, texture: {id: 1}, "
                 "rect: [0, 0, 1, 1]}\n",
         "either 'texture' and 'rect', or 'source'"},
        {"a rectangle off its texture",
         atlas + "  - id: 2\n    class: Sprite\n    sprite: {texture: {id: 1}, rect: [0, 0, 1, 1]}\n",
         "'rect' lies inside its texture"},
        {"an unknown mesh",
         atlas + "  - id: 2\n    class: Sprite\n    sprite: {source: block.png, atlas: {id: 1}, mesh: round}\n",
         "'mesh' is quad or tight"},
        {"an unknown key",
         atlas + "  - id: 2\n    class: Sprite\n    sprite: {source: block.png, atlas: {id: 1}, colour: red}\n",
         "'sprite' takes no 'colour'"},
        {"a field beside it",
         atlas + "  - id: 2\n    class: Sprite\n    m_Rect: {x: 0, y: 0, width: 1, height: 1}\n    sprite: {source: "
                 "block.png, atlas: {id: 1}}\n",
         "'m_Rect' comes from the sprite's description"},
        {"an atlas that is none",
         "  - id: 1\n    class: Texture2D\n  - id: 2\n    class: Sprite\n    sprite: {source: block.png, atlas: {id: "
         "1}}\n",
         "'atlas' names a Texture2D with an 'atlas' description"},
        {"a missing source", atlas + "  - id: 2\n    class: Sprite\n    sprite: {source: none.png, atlas: {id: 1}}\n",
         "none.png"},
        {"no pixels per unit",
         atlas + "  - id: 2\n    class: Sprite\n    sprite: {source: block.png, atlas: {id: 1}, pixelsPerUnit: 0}\n",
         "'pixelsPerUnit' is above 0"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The capture is new for each case, so a message from an earlier case cannot satisfy this
        // one, and it starts before the build that is to log.
        LogCapture log;
        FilledTextures built("file: sprites\nobjects:\n" + test.objects, folder.Root());
        EXPECT_FALSE(built.filled);
        EXPECT_TRUE(log.Contains(test.message)) << log.Text();
        // The report must also name the part the description came from, not only the rule it
        // broke.
        EXPECT_TRUE(log.Contains("part.yaml:")) << log.Text();
    }
}

TEST_F(SpriteContentTest, TheBuiltFileReadsBack)
{
    std::map<std::string, ContentFile> files;
    ASSERT_TRUE(AddContentPart("part.yaml", kAtlasPart, files));
    // The part was added from a string, so the folder its image sources are looked up in is set by
    // hand, and before the build reads them. The map holds the single file just added.
    files.begin()->second.folder = folder.Root();
    EXPECT_TRUE(BuildContentFiles(files, folder.Path("Data")));
    // The output takes its name from the "file: sprites" line of the part, not from part.yaml.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("Data/sprites")));
}

// The game's sprites: the sign and the tag packed into one atlas, the
// tag's tight mesh with its hole, and the collider's outline of each in
// world units around its pivot.
TEST(SpriteContent, TheGamesSpritesShareTheirAtlasAndGiveColliderOutlines)
{
    BuiltContentFile file("resources.assets");
    ASSERT_TRUE(file.filled);
    Sprite* sign = file.Named<Sprite>("ShopSign");
    Sprite* tag = file.Named<Sprite>("PriceTag");
    Texture2D* atlas = file.Named<Texture2D>("ShopSprites");
    ASSERT_NE(nullptr, sign);
    ASSERT_NE(nullptr, tag);
    ASSERT_NE(nullptr, atlas);
    EXPECT_EQ(atlas, sign->GetTexture());
    EXPECT_EQ(atlas, tag->GetTexture());
    EXPECT_EQ(128.0f, sign->GetRect().width);
    EXPECT_EQ(32.0f, sign->GetRect().height);
    EXPECT_EQ(48.0f, tag->GetRect().width);
    // A quad has exactly four vertices, so more than four shows that a tight mesh was built.
    EXPECT_GT(tag->GetRenderData().m_Vertices.size(), 4u) << "the tag's point and hole";

    for (Sprite* sprite : {sign, tag})
    {
        SCOPED_TRACE(sprite->GetName());
        SpriteOutlinePaths paths;
        // These are the collider's own settings, so the paths checked are the ones a collider
        // would get from the sprite.
        sprite->GenerateOutline(Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags, paths,
                                Sprite::kColliderExtrude, Sprite::kColliderDetail);
        ASSERT_FALSE(paths.empty());
        const AABB bounds = sprite->GetBounds();
        for (const SpriteOutlinePath& path : paths)
        {
            // Fewer than three points enclose no area.
            EXPECT_GE(path.size(), 3u);
            for (const Vector2f& point : path)
            {
                // Extents are half sizes, so the centre minus and plus them gives the edges. The
                // 1e-5 allows for rounding where a path runs along an edge.
                EXPECT_GE(point.x, bounds.center.x - bounds.extents.x - 1e-5f);
                EXPECT_LE(point.x, bounds.center.x + bounds.extents.x + 1e-5f);
                EXPECT_GE(point.y, bounds.center.y - bounds.extents.y - 1e-5f);
                EXPECT_LE(point.y, bounds.center.y + bounds.extents.y + 1e-5f);
            }
        }
    }
    SpriteOutlinePaths tagPaths;
    // Extrude is 0 here, so the paths are counted on an outline that has not been grown, as growth
    // would narrow the hole. A hole is a path of its own, which makes two.
    tag->GenerateOutline(Sprite::kColliderAlphaThreshold, Sprite::kColliderHoleFlags, tagPaths, 0,
                         Sprite::kColliderDetail);
    EXPECT_EQ(2u, tagPaths.size()) << "the tag and its string hole";
}
}  // namespace
