// A hundred billboard renderers of one four-image tree asset, drawn on Mesa
// at device level 2 through the game's billboard shader from two opposite
// camera directions. The four images are strips of one texture in four
// colours; each row of trees is turned a further quarter about the vertical
// axis, so the colour of a row shows the image picked by the angle between
// the camera and the tree. Each view is one batched chunk; the frames are
// written as PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Renderers/BillboardBatchManager.h"
#include "Runtime/Renderers/BillboardRenderer.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"

namespace
{
constexpr int kImageCount = 4;
constexpr int kGridSide = 10;
// Texels per image strip of the tree texture.
constexpr int kStripWidth = 4;
constexpr int kStripHeight = 4;
// A tree is 0.14 wide and tall, 0.03 above its origin, in cells of 0.2.
constexpr float kTreeCell = 0.2f;
constexpr float kTreeSize = 0.14f;
constexpr float kTreeBottom = 0.03f;

// The colour of image i, one strip of the texture each.
const Rgba kImageColors[kImageCount] = {
    {255, 0, 0, 255},
    {0, 255, 0, 255},
    {0, 0, 255, 255},
    {255, 255, 0, 255},
};

std::string BillboardShaderText()
{
    std::ifstream file(std::string(MOXEL_CONTENT_FOLDER) + "/Shaders/Billboard.shader");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

float TreeX(int column) { return -1.0f + kTreeCell * (static_cast<float>(column) + 0.5f); }
float TreeBaseY(int row) { return -1.0f + kTreeCell * static_cast<float>(row); }

// The image a camera at `cameraAngle` sees of a tree turned by `treeAngle`,
// worked out from the angles alone: the nearest of four equal sectors.
int ExpectedImage(float cameraAngle, float treeAngle)
{
    const float turn = std::fmod(cameraAngle - treeAngle + 4.0f * kPI, 2.0f * kPI);
    return static_cast<int>(std::lround(turn / (2.0f * kPI / kImageCount))) % kImageCount;
}

class BillboardDrawingGLESTest : public GLESDrawingTest
{
protected:
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        m_Trees.clear();
        GLESDrawingTest::TearDown();
    }

    // Four strips side by side, as the street tree's views are laid out.
    Texture2D& MakeTreeTexture()
    {
        Texture2D& texture = Keep(CreateTexture2DFromCode(Material::kAwakeFromCode, kMemTextureId));
        EXPECT_TRUE(texture.InitTexture(kStripWidth * kImageCount, kStripHeight, kTexFormatRGBA32, 0, 1, 0));
        uint8_t* texels = texture.GetImageData(0);
        for (int y = 0; y < kStripHeight; ++y)
            for (int x = 0; x < kStripWidth * kImageCount; ++x)
            {
                const Rgba& color = kImageColors[x / kStripWidth];
                uint8_t* texel = texels + (y * kStripWidth * kImageCount + x) * 4;
                texel[0] = static_cast<uint8_t>(color.r);
                texel[1] = static_cast<uint8_t>(color.g);
                texel[2] = static_cast<uint8_t>(color.b);
                texel[3] = static_cast<uint8_t>(color.a);
            }
        texture.ApplyWithMipRebuild();
        return texture;
    }

    BillboardAsset& MakeTreeAsset(Material& material)
    {
        BillboardAsset& asset = Keep(ProduceObject<BillboardAsset>());
        asset.SetName("Tree");
        BillboardAssetData& data = asset.GetData();
        data.width = kTreeSize;
        data.height = kTreeSize;
        data.bottom = kTreeBottom;
        for (int i = 0; i < kImageCount; ++i)
        {
            data.imageTexCoords.push_back(
                Vector4f(static_cast<float>(i) / kImageCount, 0.0f, 1.0f / kImageCount, 1.0f));
            data.rotated.push_back(0);
        }
        for (const Vector2f corner : {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)})
            data.vertices.push_back(corner);
        for (const uint16_t index : {0, 1, 2, 0, 2, 3})
            data.indices.push_back(index);
        data.material.SetInstanceID(material.GetInstanceID());
        return asset;
    }

    // Row r is turned r quarters about the vertical axis.
    void PlantGrid(const BillboardAsset& asset)
    {
        for (int row = 0; row < kGridSide; ++row)
            for (int column = 0; column < kGridSide; ++column)
            {
                m_Trees.push_back(std::make_unique<RendererObject>());
                RendererObject& holder = *m_Trees.back();
                holder.Renderer().SetEnabled(false);
                holder.GetTransform().SetPosition(Vector3f(TreeX(column), TreeBaseY(row), 0.0f));
                const float half = RowAngle(row) * 0.5f;
                holder.GetTransform().SetRotation(Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half)));
                auto& renderer = *static_cast<BillboardRenderer*>(
                    AddComponentToGameObject(holder.GameObject(), BillboardRenderer::kClassID, nullptr));
                renderer.SetBillboard(asset.GetInstanceID());
            }
    }

    static float RowAngle(int row) { return static_cast<float>(row % kImageCount) * kPI * 0.5f; }

    std::vector<std::unique_ptr<RendererObject>> m_Trees;
};

TEST_F(BillboardDrawingGLESTest, AHundredTreesShowTheImageOfTheirAngleInOneChunkPerView)
{
    const std::string shaderText = BillboardShaderText();
    ASSERT_FALSE(shaderText.empty());
    Material& material = MakeMaterial(shaderText.c_str(), 1, 1, 1);
    material.SetFloat(GetPropertyNameIndex("_Cutoff"), 0.5f);
    Texture2D& texture = MakeTreeTexture();
    material.SetTexture(GetPropertyNameIndex("_MainTex"), &texture);
    BillboardAsset& asset = MakeTreeAsset(material);
    PlantGrid(asset);

    RendererObject viewer;
    viewer.Renderer().SetEnabled(false);
    Camera& camera = MakeCamera(viewer);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    GetRenderManager().SetCurrentCamera(&camera);

    struct View
    {
        const char* name;
        // The camera's turn about the vertical axis from looking down +z,
        // its position, and the camera angle the billboards see (taken from
        // the camera's z axis, which points back out of the view).
        float turn;
        Vector3f position;
        float cameraAngle;
        // Whether world x runs right to left on the screen.
        bool mirrored;
    };
    const View views[] = {
        {"from the front", 0.0f, Vector3f(0, 0, -1), kPI * 1.5f, false},
        {"from behind", kPI, Vector3f(0, 0, 1), kPI * 0.5f, true},
    };
    for (const View& view : views)
    {
        SCOPED_TRACE(view.name);
        viewer.GetTransform().SetPosition(view.position);
        viewer.GetTransform().SetRotation(
            Quaternionf(0.0f, std::sin(view.turn * 0.5f), 0.0f, std::cos(view.turn * 0.5f)));
        // What the transform-changed message tells the camera.
        camera.OnTransformChanged();
        const GfxDeviceStats::FrameCounters before = m_Device->GetFrameStats().counters;
        const Image image =
            DrawAndRead(camera, std::string("billboards-") + (view.mirrored ? "behind" : "front") + ".png");
        const GfxDeviceStats::FrameCounters& after = m_Device->GetFrameStats().counters;
        EXPECT_EQ(1, after.dynamicBatches.calls - before.dynamicBatches.calls) << "the hundred trees are one chunk";
        EXPECT_EQ(kGridSide * kGridSide * 4, after.dynamicBatches.vertices - before.dynamicBatches.vertices);

        for (int row = 0; row < kGridSide; ++row)
        {
            const Rgba& expected = kImageColors[ExpectedImage(view.cameraAngle, RowAngle(row))];
            const int y = Pixel(TreeBaseY(row) + kTreeBottom + kTreeSize * 0.5f);
            for (const int column : {0, 4, 9})
            {
                const float x = TreeX(column);
                SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
                ExpectPixel(image, Pixel(view.mirrored ? -x : x), y, expected);
            }
            // Between two trees, and below the row's trees, the background.
            ExpectPixel(image, Pixel(-1.0f + kTreeCell), y, {0, 0, 0, 255});
            ExpectPixel(image, Pixel(TreeX(2)), Pixel(TreeBaseY(row) + kTreeBottom * 0.3f), {0, 0, 0, 255});
        }
    }
}
}  // namespace
