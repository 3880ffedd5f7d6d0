// The game's sprites as the data builder built them into Data/: the shop
// sign's and the price tag's tight meshes, read with their atlas through
// the serialized-file reader, drawn with DrawMeshNow on the OpenGL ES device
// on Mesa from the uploaded atlas. The sign fills the top of the frame at
// one texel a pixel, the tag below it at two; inside a mesh a transparent
// texel shows magenta, so the picture shows each mesh's extent, and the
// tag's string hole shows the grey background. The frame is written as PNG
// for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/GfxDevice/opengles/PlainDrawStates.h"
#include "Tests/Runtime/GfxDevice/opengles/ReadbackPng.h"
#include "Tests/Runtime/GfxDevice/opengles/TexturedProgramGLES.h"
#include "Tests/Runtime/Textures/OnDevice/BuiltDataObjects.h"
#include "Tests/Runtime/Textures/OnDevice/TextureClassesGLESTest.h"

namespace
{
constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 128;
// Pixels per world unit on screen: the sprites' own 64, so the sign draws a
// texel a pixel; the tag is drawn twice as large.
constexpr float kScreenPixelsPerUnit = 64.0f;
constexpr float kTagScale = 2.0f;
constexpr int kAtlasTolerance = 3;

const char* const kSpriteProgram =
    "!!GLES3" MOXEL_TEST_GLES3_UV_VERTEX_STAGE
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform lowp sampler2D _MainTex;\n"
    "in highp vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { vec4 t = texture(_MainTex, uv); color = t.a > 0.5 ? vec4(t.rgb, 1.0) : vec4(0.9, 0.2, 0.7, 1.0); }\n"
    "#endif\n";

struct Rgb
{
    int r, g, b;
};

// A pixel of a PNG source in Content/Textures, row 0 the bottom.
Rgb SourcePixel(const char* name, int x, int y)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(std::string(MOXEL_CONTENT_FOLDER) + "/Textures/" + name);
    Image image;
    if (bytes.empty() || !DecodePNGImage(bytes.data(), bytes.size(), image))
    {
        ADD_FAILURE() << name << " does not decode";
        return {};
    }
    const uint8_t* pixel = image.GetRowPtr(y) + x * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

class SpriteAtlasPictureTest : public TextureClassesGLESTest
{
protected:
    void SetUp() override
    {
        static const bool registered = (RegisterClassCallbacksOf<Sprite>(), RegisterClassCallbacksOf<Mesh>(), true);
        (void)registered;
        TextureClassesGLESTest::SetUp();
        if (HasFatalFailure())
            return;
        m_TargetTexture = GfxDevice::CreateTextureID();
        m_Target = m_Device->CreateRenderColorSurface(m_TargetTexture, kFrameWidth, kFrameHeight, 1, 1,
                                                      kTextureDimension2D, kRTFormatARGB32, 0);
        ASSERT_NE(nullptr, m_Target);
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        if (m_Device != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Device->DestroyRenderSurface(m_Target);
            m_Device->DeleteTexture(m_TargetTexture);
        }
        TextureClassesGLESTest::TearDown();
    }

    // The objects of a class in the built resources file, by name.
    template <class T, class Make> std::map<std::string, T*> ReadNamed(Make&& make)
    {
        std::vector<T*> read;
        ReadBuiltObjects("resources.assets", T::kClassID, [&](int64_t) {
            read.push_back(make());
            return read.back();
        });
        std::map<std::string, T*> named;
        for (T* object : read)
            named[object->GetName()] = object;
        return named;
    }

    // The sprite's render data as a mesh of positions and texture coordinates.
    Mesh& MeshOf(const Sprite& sprite)
    {
        Mesh* mesh = ProduceObject<Mesh>(0, kMemBaseObjectId);
        m_Objects.push_back(mesh);
        const SpriteRenderData& data = sprite.GetRenderData();
        std::vector<Vector3f> positions;
        std::vector<float> uv;
        for (const SpriteVertex& vertex : data.m_Vertices)
        {
            positions.push_back(vertex.pos);
            uv.push_back(vertex.uv.x);
            uv.push_back(vertex.uv.y);
        }
        mesh->SetVertices(positions.data(), static_cast<int>(positions.size()));
        mesh->SetUv(0, uv.data(), 2, static_cast<int>(data.m_Vertices.size()));
        EXPECT_TRUE(mesh->SetTriangles(data.m_Indices.data(), static_cast<int>(data.m_Indices.size()), 0));
        return *mesh;
    }

    TextureID m_TargetTexture = 0;
    RenderSurfaceBase* m_Target = nullptr;
    std::vector<Object*> m_Objects;
};
}  // namespace

TEST_F(SpriteAtlasPictureTest, TheSignAndThePriceTagDrawTheirTightMeshesFromTheAtlas)
{
    std::map<std::string, Texture2D*> textures = ReadNamed<Texture2D>([&] { return &MakeTexture<Texture2D>(); });
    std::map<std::string, Sprite*> sprites = ReadNamed<Sprite>([&] {
        m_Objects.push_back(ProduceObject<Sprite>(0, kMemBaseObjectId));
        return static_cast<Sprite*>(m_Objects.back());
    });
    ASSERT_EQ(1u, textures.count("ShopSprites"));
    ASSERT_EQ(1u, sprites.count("ShopSign"));
    ASSERT_EQ(1u, sprites.count("PriceTag"));
    Texture2D& atlas = *textures["ShopSprites"];
    atlas.SetFilterMode(0);
    atlas.UploadTexture(false);
    ASSERT_TRUE(atlas.IsUploaded());
    ASSERT_GT(atlas.GetGLWidth(), 0);

    GpuProgramCreationOutput output;
    GlslGpuProgramGLES* program = Build(kSpriteProgram, output);
    ASSERT_NE(nullptr, program);
    ASSERT_NE(nullptr, output.channels);
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    PreparePlainDraw(*m_Device, m_Target, kFrameWidth, kFrameHeight, grey);
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    programs[kShaderStageVertex] = program;
    parameters[kShaderStageVertex] = output.parameters;
    m_Device->SetShadersThreadable(programs, parameters, nullptr);
    m_Device->SetTexture(kShaderStageFragment, 0, 0, atlas.GetTextureID(), kTextureDimension2D, 0.0f);
    // World units to clip space over the whole frame.
    Matrix4x4f view;
    view.SetScale(
        Vector3f(2.0f * kScreenPixelsPerUnit / kFrameWidth, 2.0f * kScreenPixelsPerUnit / kFrameHeight, 0.5f));
    m_Device->SetViewMatrix(view);

    struct Placed
    {
        const char* name;
        Vector3f at;
        float scale;
    };
    // The sign centred in the top half, the tag's pivot in the middle of the bottom half.
    const Placed placed[] = {{"ShopSign", {0, 0.5f, 0}, 1.0f}, {"PriceTag", {0, -0.5f, 0}, kTagScale}};
    for (const Placed& sprite : placed)
    {
        Sprite& drawn = *sprites[sprite.name];
        drawn.GetRenderData().m_Texture.SetInstanceID(atlas.GetInstanceID());
        drawn.AwakeFromLoad(0);
        ASSERT_FALSE(drawn.GetRenderData().m_UVsDirty) << sprite.name;
        Matrix4x4f world;
        world.SetScale(Vector3f(sprite.scale, sprite.scale, 1.0f));
        world.Get(0, 3) = sprite.at.x;
        world.Get(1, 3) = sprite.at.y;
        DrawMeshNow(*output.channels, MeshOf(drawn), world, -1, 0);
    }
    Image frame(kFrameWidth, kFrameHeight, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(frame, 0, 0, kFrameWidth, kFrameHeight, 0, 0));
    SetNoProgram(*m_Device);
    Destroy(program);
    const std::string picture = testing::TempDir() + "sprite-atlas.png";
    WriteBottomUpRGBA8Png(picture, kFrameWidth, kFrameHeight, frame.GetImageData());
    if (const char* keep = std::getenv("MOXEL_TEST_PNG_FOLDER"))
        WriteBottomUpRGBA8Png(std::string(keep) + "/sprite-atlas.png", kFrameWidth, kFrameHeight, frame.GetImageData());
    std::printf("The sign and the price tag drawn from their atlas: %s\n", picture.c_str());

    const auto expectPixel = [&](int x, int y, Rgb expected, const char* what) {
        const uint8_t* drawnPixel = frame.GetRowPtr(y) + x * 4;
        EXPECT_NEAR(expected.r, drawnPixel[0], kAtlasTolerance) << what;
        EXPECT_NEAR(expected.g, drawnPixel[1], kAtlasTolerance) << what;
        EXPECT_NEAR(expected.b, drawnPixel[2], kAtlasTolerance) << what;
    };
    // The sign (128 x 32, pivot at its centre) covers x 64..192, y 80..112.
    expectPixel(64 + 10, 80 + 16, SourcePixel("ShopSign.png", 10, 16), "the sign's green");
    expectPixel(64 + 23, 80 + 24, SourcePixel("ShopSign.png", 23, 24), "a letter's gold");
    expectPixel(10, 100, {77, 77, 77}, "the background beside the sign");
    // The tag (48 x 24, pivot at (12, 12)) at twice the size: texel (x, y)
    // lands at (128 + (x - 12) * 2, 32 + (y - 12) * 2).
    const auto tagPixel = [](int x, int y) {
        return std::make_pair(128 + (x - 12) * 2 + 1, 32 + (y - 12) * 2 + 1);
    };
    const auto paper = tagPixel(42, 4);
    expectPixel(paper.first, paper.second, SourcePixel("PriceTag.png", 42, 4), "the tag's paper");
    // The hole's centre, texel (14.5, 12.5) from the bottom.
    expectPixel(133, 33, {77, 77, 77}, "the background through the tag's string hole");
    const auto beforePoint = tagPixel(1, 1);
    expectPixel(beforePoint.first, beforePoint.second, {77, 77, 77}, "the background beyond the tag's point");
}
