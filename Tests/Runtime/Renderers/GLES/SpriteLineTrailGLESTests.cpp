// Sprites, a line and a trail drawn on Mesa through a camera into a 64 x 64
// target at device levels 1 and 2: three tinted sprites of the built-in
// sprite shader merged into one dynamic batch, a line whose colour and
// width run from one end to the other, and a trail after 30 fixed-step
// frames of circular motion. Pixels are checked where the shapes give them
// and the frame is written as PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"
#include "Tests/Runtime/Renderers/StoredStripRenderers.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"

namespace
{

std::string SpriteShaderText()
{
    std::ifstream file(std::string(MOXEL_CONTENT_FOLDER) + "/Resources/Shaders/Sprites-Default.shader");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The trail's circle: centre, radius, and the angle it turns each frame.
const Vector3f kCircleCentre(0.0f, -0.5f, 0.0f);
constexpr float kCircleRadius = 0.3f;
constexpr float kTurnPerFrame = 2.0f * 3.14159265f / 40.0f;
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr int kTrailFrames = 30;

template <GLESLevel kLevel> class SpriteLineTrailGLESTest : public GLESDrawingTest
{
protected:
    GLESLevel DeviceLevel() const override { return kLevel; }

    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        ResetBuiltinTextureState();
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        m_Objects.clear();
        DestroyBuiltinTextures();
        GLESDrawingTest::TearDown();
    }

    template <class T> T& AddRenderer(const Vector3f& position, Material& material)
    {
        m_Objects.push_back(std::make_unique<RendererObject>());
        RendererObject& holder = *m_Objects.back();
        // The holder's mesh renderer stays out of the picture.
        holder.Renderer().SetEnabled(false);
        holder.GetTransform().SetPosition(position);
        auto& renderer = *static_cast<T*>(AddComponentToGameObject(holder.GameObject(), T::kClassID, nullptr));
        renderer.SetMaterialCount(1);
        renderer.SetMaterialAt(material.GetInstanceID(), 0);
        return renderer;
    }

    // A quad 0.4 units wide around its pivot, on the built-in white texture.
    Sprite& MakeSquareSprite()
    {
        Sprite& sprite = Keep(ProduceObject<Sprite>());
        SpriteRenderData data;
        data.m_Texture.SetInstanceID(GetBuiltinWhiteTexture()->GetInstanceID());
        for (const Vector2f corner :
             {Vector2f(-0.2f, -0.2f), Vector2f(0.2f, -0.2f), Vector2f(0.2f, 0.2f), Vector2f(-0.2f, 0.2f)})
        {
            SpriteVertex vertex;
            vertex.pos = Vector3f(corner.x, corner.y, 0.0f);
            data.m_Vertices.push_back(vertex);
        }
        data.m_Indices = {0, 1, 2, 0, 2, 3};
        sprite.SetRenderData(data);
        return sprite;
    }

    void Run()
    {
        const std::string spriteShader = SpriteShaderText();
        ASSERT_FALSE(spriteShader.empty());
        Material& spriteMaterial = MakeMaterial(spriteShader.c_str(), 1, 1, 1);
        Material& vertexColor = MakeMaterial(kVertexColorShader, 1, 1, 1);

        // Three sprites along the top, tinted red, green and blue.
        Sprite& square = MakeSquareSprite();
        const ColorRGBAf tints[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i)
        {
            auto& sprite = AddRenderer<SpriteRenderer>(Vector3f(-0.6f + 0.6f * i, 0.6f, 0.0f), spriteMaterial);
            sprite.SetSprite(square.GetInstanceID());
            sprite.SetColor(tints[i]);
        }

        // A line across the middle: yellow and 0.3 wide at its left end,
        // cyan and 0.1 wide at its right.
        auto& line = AddRenderer<LineRenderer>(Vector3f(0, 0, 0), vertexColor);
        StoredLine stored{{Vector3f(-0.8f, 0.0f, 0.0f), Vector3f(0.8f, 0.0f, 0.0f)}};
        stored.parameters.startWidth = 0.3f;
        stored.parameters.endWidth = 0.1f;
        stored.parameters.m_StartColor = ColorRGBA32(255, 255, 0, 255);
        stored.parameters.m_EndColor = ColorRGBA32(0, 255, 255, 255);
        Convert(stored, line, false);
        line.AwakeFromLoad(0);

        // A trail that turns anticlockwise round the lower circle at fixed steps.
        auto& trail = AddRenderer<TrailRenderer>(kCircleCentre + Vector3f(kCircleRadius, 0, 0), vertexColor);
        // White all along, 0.12 wide at the head and none at the tail, for half a second.
        StoredTrail storedTrail;
        storedTrail.time = 0.5f;
        storedTrail.startWidth = 0.12f;
        storedTrail.endWidth = 0.0f;
        storedTrail.colors.entries.fill(ColorRGBA32(255, 255, 255, 255));
        storedTrail.minVertexDistance = 0.01f;
        Convert(storedTrail, trail, false);
        trail.AwakeFromLoad(0);
        ASSERT_EQ(0.5f, trail.GetTime());
        Transform& trailTransform = m_Objects.back()->GetTransform();
        for (int frame = 0; frame <= kTrailFrames; ++frame)
        {
            const float angle = kTurnPerFrame * static_cast<float>(frame);
            trailTransform.SetPosition(kCircleCentre +
                                       Vector3f(kCircleRadius * std::cos(angle), kCircleRadius * std::sin(angle), 0));
            // What the transform-changed message tells the trail.
            trail.TrailTransformChanged();
            trail.UpdateTrail(kFrameTime * static_cast<float>(frame));
        }

        RendererObject viewer;
        viewer.Renderer().SetEnabled(false);
        Camera& camera = MakeCamera(viewer);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        GetRenderManager().SetCurrentCamera(&camera);
        const int batchesBefore = m_Device->GetFrameStats().counters.dynamicBatches.calls;
        const Image image =
            DrawAndRead(camera, "sprites-line-trail-level" + std::to_string(static_cast<int>(kLevel)) + ".png");

        // The sprites, one batch of three.
        EXPECT_EQ(1, m_Device->GetFrameStats().counters.dynamicBatches.calls - batchesBefore);
        ExpectPixel(image, Pixel(-0.6f), Pixel(0.6f), {255, 0, 0, 255});
        ExpectPixel(image, Pixel(0.0f), Pixel(0.6f), {0, 255, 0, 255});
        ExpectPixel(image, Pixel(0.6f), Pixel(0.6f), {0, 0, 255, 255});
        ExpectPixel(image, Pixel(-0.3f), Pixel(0.6f), {0, 0, 0, 255});

        // The line: its colour runs from yellow to cyan; 0.12 above its
        // axis is inside it near the wide end and outside near the narrow one.
        ExpectPixel(image, Pixel(-0.75f), Pixel(0.0f), {247, 255, 8, 255}, 10);
        ExpectPixel(image, Pixel(0.0f), Pixel(0.0f), {128, 255, 128, 255}, 10);
        ExpectPixel(image, Pixel(0.75f), Pixel(0.0f), {8, 255, 247, 255}, 10);
        ExpectPixel(image, Pixel(-0.7f), Pixel(0.12f), {238, 255, 16, 255}, 12);
        ExpectPixel(image, Pixel(0.7f), Pixel(0.12f), {0, 0, 0, 255});

        // The trail: its head on the object, the half circle it passed more
        // than its lifetime ago gone.
        const float head = kTurnPerFrame * kTrailFrames;
        ExpectPixel(image, Pixel(kCircleCentre.x + kCircleRadius * std::cos(head - 0.1f)),
                    Pixel(kCircleCentre.y + kCircleRadius * std::sin(head - 0.1f)), {255, 255, 255, 255}, 4);
        ExpectPixel(image, Pixel(kCircleCentre.x + kCircleRadius), Pixel(kCircleCentre.y), {0, 0, 0, 255});
        ExpectPixel(image, Pixel(kCircleCentre.x), Pixel(kCircleCentre.y), {0, 0, 0, 255});
    }

    std::vector<std::unique_ptr<RendererObject>> m_Objects;
};

using SpriteLineTrailLevel1Test = SpriteLineTrailGLESTest<kGLESLevel20>;
using SpriteLineTrailLevel2Test = SpriteLineTrailGLESTest<kGLESLevel30>;
}  // namespace

TEST_F(SpriteLineTrailLevel1Test, SpritesBatchAndTheLineAndTrailFollowTheirGradients) { Run(); }

TEST_F(SpriteLineTrailLevel2Test, SpritesBatchAndTheLineAndTrailFollowTheirGradients) { Run(); }
