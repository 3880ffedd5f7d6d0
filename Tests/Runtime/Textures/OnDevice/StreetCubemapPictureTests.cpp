// The street cube map as the data builder built it into Data/, read through
// the serialized-file reader, uploaded to the OpenGL ES device on Mesa and
// drawn on a cube through a GLSL program that samples it by direction: the
// cube seen from the +x +y +z corner beside the cube seen from the opposite
// corner, so each face shows once. The frame is written as PNG for a person
// to look at, and the middle of each face must show the middle of its PNG
// source in Content/.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Tests/Runtime/GfxDevice/opengles/PlainDrawStates.h"
#include "Tests/Runtime/GfxDevice/opengles/ReadbackPng.h"
#include "Tests/Runtime/Textures/OnDevice/BuiltDataObjects.h"
#include "Tests/Runtime/Textures/OnDevice/TextureClassesGLESTest.h"

namespace
{
constexpr int kView = 128;
constexpr int kTargetWidth = 2 * kView;
// Bilinear filtering of the faces' plain middles, minified a level.
constexpr int kCubemapTolerance = 6;
// The sources in face order +x, -x, +y, -y, +z, -z.
const char* const kFaceSources[] = {"Right", "Left", "Up", "Down", "Front", "Back"};

const char* const kCubeProgram =
    "!!GLES3"
    "#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec3 direction;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; direction = _glesVertex.xyz; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform lowp samplerCube _MainTex;\n"
    "in highp vec3 direction;\n"
    "out vec4 color;\n"
    "void main() { color = texture(_MainTex, direction); }\n"
    "#endif\n";

struct Vec3
{
    float x, y, z;
};

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(Vec3 v)
{
    const float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// An orthographic view of the cube from a corner, the cube filling most of the view.
struct CornerView
{
    explicit CornerView(Vec3 corner)
    {
        forward = Normalized(corner);
        right = Normalized(Cross({0, 1, 0}, forward));
        up = Cross(forward, right);
    }
    Matrix4x4f Matrix() const
    {
        Matrix4x4f m;
        m.SetIdentity();
        const Vec3 rows[3] = {right, up, forward};
        const float scales[3] = {kScale, kScale, kDepthScale};
        for (int row = 0; row < 3; ++row)
        {
            m.Get(row, 0) = rows[row].x * scales[row];
            m.Get(row, 1) = rows[row].y * scales[row];
            m.Get(row, 2) = rows[row].z * scales[row];
        }
        return m;
    }
    // The pixel of the view a point of the cube lands on, rows from the bottom.
    std::array<int, 2> Pixel(Vec3 point, int viewX) const
    {
        const float x = Dot(right, point) * kScale;
        const float y = Dot(up, point) * kScale;
        return {viewX + static_cast<int>((x * 0.5f + 0.5f) * kView), static_cast<int>((y * 0.5f + 0.5f) * kView)};
    }

    static constexpr float kScale = 0.5f;
    static constexpr float kDepthScale = 0.25f;
    Vec3 forward, right, up;
};

// The face's outward direction and its two in-plane axes.
struct FaceAxes
{
    Vec3 normal, u, v;
};
const FaceAxes kFaceAxes[6] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                               {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                               {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};

class StreetCubemapPictureTest : public TextureClassesGLESTest
{
protected:
    // The cube map of the built resources file, read into the texture.
    bool ReadBuiltCubemap(Cubemap& cube)
    {
        return ReadBuiltObjects("resources.assets", Cubemap::kClassID, [&](int64_t) { return &cube; }) > 0;
    }

    void SetUp() override
    {
        TextureClassesGLESTest::SetUp();
        if (HasFatalFailure())
            return;
        m_TargetTexture = GfxDevice::CreateTextureID();
        m_Target = m_Device->CreateRenderColorSurface(m_TargetTexture, kTargetWidth, kView, 1, 1, kTextureDimension2D,
                                                      kRTFormatARGB32, 0);
        ASSERT_NE(nullptr, m_Target);
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Device->DestroyRenderSurface(m_Target);
            m_Device->DeleteTexture(m_TargetTexture);
        }
        TextureClassesGLESTest::TearDown();
    }

    // Draws the faces of the cube that face the corner into the view at viewX.
    void DrawCorner(const CornerView& view, int viewX, const VertexChannelMap& channels)
    {
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        std::vector<Vec3> vertices;
        std::vector<uint16_t> indices;
        for (const FaceAxes& face : kFaceAxes)
        {
            if (Dot(face.normal, view.forward) <= 0.0f)
                continue;
            const auto first = static_cast<uint16_t>(vertices.size());
            for (const auto& sign : signs)
                vertices.push_back({face.normal.x + sign[0] * face.u.x + sign[1] * face.v.x,
                                    face.normal.y + sign[0] * face.u.y + sign[1] * face.v.y,
                                    face.normal.z + sign[0] * face.u.z + sign[1] * face.v.z});
            for (uint16_t corner : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<uint16_t>(first + corner));
        }
        VertexBuffer* vertexBuffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(vertexBuffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace,
                                     vertices.size() * sizeof(Vec3), vertices.data(), 0);
        IndexBuffer* indexBuffer = m_Device->CreateIndexBuffer();
        m_Device->UpdateIndexBuffer(indexBuffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace,
                                    indices.size() * sizeof(uint16_t), indices.data(), 0);
        m_Device->SetViewport({viewX, 0, kView, kView});
        m_Device->SetViewMatrix(view.Matrix());
        VertexChannelsLayout layout;
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        VertexStreamSource stream{vertexBuffer, sizeof(Vec3), 0};
        DrawBuffersRange range;
        range.indexCount = static_cast<uint32_t>(indices.size());
        range.vertexCount = static_cast<uint32_t>(vertices.size());
        m_Device->DrawBuffers(indexBuffer, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout), channels);
        m_Device->DeleteVertexBuffer(vertexBuffer);
        m_Device->DeleteIndexBuffer(indexBuffer);
    }

    TextureID m_TargetTexture = 0;
    RenderSurfaceBase* m_Target = nullptr;
};

// The RGB of the middle pixel of a face's PNG source.
std::array<int, 3> SourceMiddle(const char* face)
{
    const std::vector<uint8_t> bytes =
        ReadFileBytes(std::string(MOXEL_CONTENT_FOLDER) + "/Textures/Street/" + face + ".png");
    Image image;
    if (bytes.empty() || !DecodePNGImage(bytes.data(), bytes.size(), image))
    {
        ADD_FAILURE() << face << ".png does not decode";
        return {};
    }
    const uint8_t* pixel = image.GetRowPtr(image.GetHeight() / 2) + image.GetWidth() / 2 * 4;
    return {pixel[0], pixel[1], pixel[2]};
}
}  // namespace

TEST_F(StreetCubemapPictureTest, TheBuiltStreetCubemapDrawsItsSixFacesOnACube)
{
    Cubemap& street = MakeTexture<Cubemap>();
    ASSERT_TRUE(ReadBuiltCubemap(street)) << "Data/resources.assets holds the street cube map";
    ASSERT_NE(nullptr, street.GetTextureData());
    EXPECT_STREQ("StreetOutside", street.GetName());
    street.UploadTexture(false);
    ASSERT_TRUE(street.IsUploaded());
    EXPECT_EQ(nullptr, street.GetTextureData()) << "stored not readable: the pixels go after the upload";

    GpuProgramCreationOutput output;
    GlslGpuProgramGLES* program = Build(kCubeProgram, output);
    ASSERT_NE(nullptr, program);
    ASSERT_NE(nullptr, output.channels);
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    PreparePlainDraw(*m_Device, m_Target, kTargetWidth, kView, grey);
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    programs[kShaderStageVertex] = program;
    parameters[kShaderStageVertex] = output.parameters;
    m_Device->SetShadersThreadable(programs, parameters, nullptr);
    m_Device->SetTexture(kShaderStageFragment, 0, 0, street.GetTextureID(), kTextureDimensionCube, 0.0f);
    const CornerView views[2] = {CornerView({1, 1, 1}), CornerView({-1, -1, -1})};
    for (int i = 0; i < 2; ++i)
        DrawCorner(views[i], i * kView, *output.channels);
    Image frame(kTargetWidth, kView, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(frame, 0, 0, kTargetWidth, kView, 0, 0));
    SetNoProgram(*m_Device);
    Destroy(program);
    const std::string picture = testing::TempDir() + "street-cubemap.png";
    WriteBottomUpRGBA8Png(picture, kTargetWidth, kView, frame.GetImageData());
    std::printf("The street cube map drawn on a cube: %s\n", picture.c_str());

    for (int face = 0; face < 6; ++face)
    {
        const int view = Dot(kFaceAxes[face].normal, views[0].forward) > 0.0f ? 0 : 1;
        const std::array<int, 2> at = views[view].Pixel(kFaceAxes[face].normal, view * kView);
        const uint8_t* drawn = frame.GetRowPtr(at[1]) + at[0] * 4;
        const std::array<int, 3> expected = SourceMiddle(kFaceSources[face]);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(expected[channel], drawn[channel], kCubemapTolerance)
                << kFaceSources[face] << " face, channel " << channel << ", pixel (" << at[0] << ", " << at[1] << ")";
    }
}
