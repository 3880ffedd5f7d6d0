// The dynamic vertex buffer of the OpenGL ES device at levels 1 and 2 on
// 64 x 64 headless screens: two quad chunks of one frame (written without
// indices, turned into triangles by the buffer) each land where they were
// put, and the frame is written as a PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Runtime/GfxDevice/DeviceDrawProgram.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Support/EncodedImages.h"

namespace
{
// Draws two coloured quads through the device's dynamic vertex buffer and reads the screen back to
// see where they landed. The fixture makes a device of the level under test, installs it as the
// current one and undoes this in reverse. DrawQuad takes a chunk, fills it, commits it and draws
// it, in that order; the test then ends the frame, captures the screen into m_Pixels and samples
// that copy with PixelAt. Both draws share the program, channel map and vertex declaration set up
// before them.
constexpr int kSize = 64;

// Both texts pass the position through untransformed, so vertices are given directly in clip
// space. Two are listed because a level 1 device does not take "!!GLES3" texts.
const char* const kVertexColorPrograms[] = {
    "!!GLES3"
    "#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\n"
    "out lowp vec4 vertexColor;\n"
    "void main() { gl_Position = _glesVertex; vertexColor = _glesColor; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "precision mediump float;\n"
    "in lowp vec4 vertexColor;\n"
    "out vec4 fragmentColor;\n"
    "void main() { fragmentColor = vertexColor; }\n"
    "#endif\n",
    "!!GLES"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute lowp vec4 _glesColor;\n"
    "varying lowp vec4 vertexColor;\n"
    "void main() { gl_Position = _glesVertex; vertexColor = _glesColor; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 vertexColor;\n"
    "void main() { gl_FragColor = vertexColor; }\n"
    "#endif\n",
};

struct ColoredVertex
{
    Vector3f position;
    ColorRGBA32 color;
};
// Three floats and four colour bytes, 12 + 4 = 16. This size is the stride given to AcquireChunk,
// while the declaration is built from the channel mask alone, so padding or a reordered field
// would make the shader read wrong bytes.
static_assert(sizeof(ColoredVertex) == 16);

// 0..1 of the screen to clip space.
float Clip(float unit) { return unit * 2.0f - 1.0f; }

class DynamicVBOGLESTest : public GLESContextTest, public testing::WithParamInterface<GLESLevel>
{
protected:
    void SetUp() override
    {
        CleanupPropertyNames();
        InitializePropertyNames();
        // The size is set before the base SetUp runs, and TearDown puts the default back so that
        // later tests do not inherit 64 x 64.
        SetHeadlessScreenSize(kSize, kSize);
        GLESContextTest::SetUp();
        ASSERT_NE(nullptr, CreateDevice(GetParam()));
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        m_Device = nullptr;
        GLESContextTest::TearDown();
        SetHeadlessScreenSize(kDefaultScreenWidth, kDefaultScreenHeight);
        CleanupPropertyNames();
    }

    // One non-indexed quad chunk from (x0, y0) to (x1, y1), drawn.
    void DrawQuad(float x0, float y0, float x1, float y1, ColorRGBA32 color, const VertexChannelMap& channels,
                  VertexDeclaration* declaration)
    {
        DynamicVBO* vbo = m_Device->GetDynamicVBO();
        ASSERT_NE(nullptr, vbo);
        void* vertices = nullptr;
        void* indices = nullptr;
        // Four vertices and no indices are asked for; the corners must then go around the edge of
        // the quad, since the buffer itself cuts them into triangles.
        ASSERT_TRUE(vbo->AcquireChunk(sizeof(ColoredVertex), 4, 0, kPrimitiveQuads, &vertices, &indices));
        const ColoredVertex quad[4] = {{Vector3f(Clip(x0), Clip(y0), 0), color},
                                       {Vector3f(Clip(x1), Clip(y0), 0), color},
                                       {Vector3f(Clip(x1), Clip(y1), 0), color},
                                       {Vector3f(Clip(x0), Clip(y1), 0), color}};
        std::memcpy(vertices, quad, sizeof(quad));
        vbo->CommitChunk(4, 0);
        vbo->DrawCommittedChunk(channels, declaration);
    }

    // RGBA of the pixel at (u, v) in 0..1 of the screen.
    uint32_t PixelAt(float u, float v) const
    {
        // Row first, then column, four bytes a pixel: (0.3, 0.7) gives column 19 and row 44, so
        // byte (44 * 64 + 19) * 4 = 11340. Row 0 is the bottom of the screen. Both u and v must
        // stay below 1, as 1.0 would give row or column 64.
        const uint8_t* p = &m_Pixels[(static_cast<size_t>(v * kSize) * kSize + static_cast<size_t>(u * kSize)) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    std::vector<uint8_t> m_Pixels = std::vector<uint8_t>(kSize * kSize * 4);
};

constexpr uint32_t kGreen = 0x00FF00FFu;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlack = 0x000000FFu;
}  // namespace

TEST_P(DynamicVBOGLESTest, TwoQuadChunksOfOneFrameLandWhereTheyWerePut)
{
    const DeviceDrawProgram program(*m_Device, kVertexColorPrograms);
    ASSERT_TRUE(program.IsUsable());
    m_Device->BeginFrame();
    m_Device->SetViewport({0, 0, kSize, kSize});
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    const VertexChannelMap& channels = program.Use();
    const MeshVertexFormat* format = GetMeshVertexFormatManager().GetVertexFormatForChannels(
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor));
    VertexDeclaration* declaration = format->GetVertexDeclaration(*m_Device, channels.channelMask);
    // The second, smaller chunk must not leave the first's bytes in its way.
    DrawQuad(0.25f, 0.25f, 0.75f, 0.75f, ColorRGBA32(0, 255, 0, 255), channels, declaration);
    DrawQuad(0.05f, 0.05f, 0.20f, 0.20f, ColorRGBA32(255, 0, 0, 255), channels, declaration);
    m_Device->EndFrame();
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, kSize, kSize, m_Pixels.data()));

    // Inside each quad (both of its triangles), and outside both.
    EXPECT_EQ(kGreen, PixelAt(0.3f, 0.7f));
    // This point and the one above lie on opposite sides of the diagonal from lower left to upper
    // right, so with a split along it a missing triangle would show.
    EXPECT_EQ(kGreen, PixelAt(0.7f, 0.3f));
    EXPECT_EQ(kRed, PixelAt(0.1f, 0.15f));
    EXPECT_EQ(kRed, PixelAt(0.15f, 0.1f));
    EXPECT_EQ(kBlack, PixelAt(0.9f, 0.9f));
    EXPECT_EQ(kBlack, PixelAt(0.22f, 0.5f));

    // Rows top first for the file.
    std::vector<uint8_t> rows(m_Pixels.size());
    // Captured rows run bottom up, so row 0 of the file is taken from row 63 and row 63 from row
    // 0.
    for (int y = 0; y < kSize; ++y)
        std::memcpy(&rows[static_cast<size_t>(y) * kSize * 4],
                    &m_Pixels[static_cast<size_t>(kSize - 1 - y) * kSize * 4], kSize * 4);
    const std::vector<uint8_t> png = EncodePNG(kSize, kSize, rows);
    ASSERT_FALSE(png.empty());
    // The level in the name keeps the two parameter runs from overwriting one file.
    const std::string path = testing::TempDir() + "moxel-dynamic-quads-level" + std::to_string(GetParam()) + ".png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

INSTANTIATE_TEST_SUITE_P(Levels, DynamicVBOGLESTest, testing::Values(kGLESLevel20, kGLESLevel30));
