// A nearest-filtered checkerboard texture on a quad, drawn through the
// device's draw path into a render texture and read back pixel by pixel:
// uploaded as RGBA32, DXT1 and ETC2. Each frame is written as PNG in the
// test's temporary folder.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Textures/Image/ImageReference.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"

namespace
{
constexpr int kTexels = 16;
constexpr int kCell = 4;
constexpr int kTarget = 32;
constexpr int kPointFilter = 0;
constexpr int kClampWrap = 1;
constexpr int kRenderTextureRGBA32 = 0;

const char* const kTexturedProgram =
    "!!GLES3"
    "#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "in highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform sampler2D _MainTex;\n"
    "in highp vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { color = texture(_MainTex, uv); }\n"
    "#endif\n";

bool IsWhiteCell(int texelX, int texelY) { return ((texelX / kCell) + (texelY / kCell)) % 2 == 0; }

// The checkerboard in one format: whole 4x4 cells, so every block is one colour.
std::vector<uint8_t> Checkerboard(int format)
{
    // Solid blocks: DXT1 white is colour 0 0xFFFF at index 0, black all zero;
    // ETC individual mode at 0xF or 0x0 with the +2 or -2 modifier clamps to 255 or 0.
    const uint8_t dxtWhite[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    const uint8_t dxtBlack[8] = {};
    const uint8_t etcWhite[8] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
    const uint8_t etcBlack[8] = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    std::vector<uint8_t> data;
    if (format == kTexFormatRGBA32)
    {
        for (int y = 0; y < kTexels; ++y)
            for (int x = 0; x < kTexels; ++x)
            {
                const uint8_t value = IsWhiteCell(x, y) ? 255 : 0;
                data.insert(data.end(), {value, value, value, 255});
            }
        return data;
    }
    const bool dxt = format == kTexFormatDXT1;
    for (int by = 0; by < kTexels / kCell; ++by)
        for (int bx = 0; bx < kTexels / kCell; ++bx)
        {
            const bool white = IsWhiteCell(bx * kCell, by * kCell);
            const uint8_t* block = dxt ? (white ? dxtWhite : dxtBlack) : (white ? etcWhite : etcBlack);
            data.insert(data.end(), block, block + 8);
        }
    return data;
}

struct QuadVertex
{
    float x, y, z;
    float u, v;
};

void WritePNG(const std::string& path, const ImageReference& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.GetWidth());
    png.height = static_cast<png_uint_32>(image.GetHeight());
    png.format = PNG_FORMAT_RGBA;
    // Rows were read bottom first: a negative stride (in components) tells libpng so.
    EXPECT_NE(0, png_image_write_to_file(&png, path.c_str(), 0, image.GetImageData(), -image.GetRowBytes(), nullptr))
        << path;
}

class TexturedQuadGLESTest : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        GlslProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        m_TargetTexture = GfxDevice::CreateTextureID();
        m_Target = m_Device->CreateRenderColorSurface(m_TargetTexture, kTarget, kTarget, 1, 1, 2,
                                                      kRenderTextureRGBA32, 0);
        const std::vector<QuadVertex> vertices = {
            {-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        m_Vertices = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(m_Vertices, 0, 0, vertices.size() * sizeof(QuadVertex), vertices.data(), 0);
        m_Indices = m_Device->CreateIndexBuffer();
        m_Device->UpdateIndexBuffer(m_Indices, 0, 0, sizeof(indices), indices, 0);
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Device->DeleteVertexBuffer(m_Vertices);
            m_Device->DeleteIndexBuffer(m_Indices);
            m_Device->DestroyRenderSurface(m_Target);
            m_Device->DeleteTexture(m_TargetTexture);
        }
        GlslProgramTest::TearDown();
    }

    // Draws the texture over the whole target and reads the target back.
    ImageBuffer DrawQuad(TextureID texture)
    {
        GpuProgramCreationOutput output;
        GlslGpuProgramGLES* program = Build(kTexturedProgram, output);
        EXPECT_NE(nullptr, program);
        if (program == nullptr || output.parameters == nullptr || output.channels == nullptr)
            return ImageBuffer();
        m_Device->SetRenderTargets(SingleColorTargetSetup(m_Target, nullptr));
        m_Device->SetViewport({0, 0, kTarget, kTarget});
        GfxDepthStateDesc depth;
        depth.depthWrite = 0;
        depth.depthFunc = 0;
        m_Device->SetDepthState(m_Device->CreateDepthState(depth));
        GfxRasterStateDesc raster;
        raster.cullMode = 0;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendStateDesc()), 0.0f);
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetViewMatrix(identity);
        m_Device->SetWorldMatrix(identity);
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        m_Device->Clear(kGfxClearColor, grey, 1.0f, 0);

        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        programs[kShaderStageVertex] = program;
        parameters[kShaderStageVertex] = output.parameters;
        m_Device->SetShadersThreadable(programs, parameters, nullptr);
        m_Device->SetTexture(kShaderStageFragment, 0, 0, texture, 2, 0.0f);

        VertexChannelsLayout layout;
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelTexCoord0] = {0, 12, kVertexFormatFloat, 2};
        VertexStreamSource stream{m_Vertices, sizeof(QuadVertex), 0};
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        m_Device->DrawBuffers(m_Indices, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout),
                              *output.channels);

        ImageBuffer image(kTarget, kTarget, kTexFormatRGBA32);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, kTarget, kTarget, 0, 0));
        GpuProgram* none[kShaderStageCount] = {};
        const GpuProgramParameters* noParameters[kShaderStageCount] = {};
        m_Device->SetShadersThreadable(none, noParameters, nullptr);
        Destroy(program);
        return image;
    }

    TextureID m_TargetTexture = 0;
    RenderSurfaceBase* m_Target = nullptr;
    VertexBuffer* m_Vertices = nullptr;
    IndexBuffer* m_Indices = nullptr;
};
}  // namespace

TEST_F(TexturedQuadGLESTest, CheckerboardDrawsTexelForTexel)
{
    struct Case
    {
        const char* name;
        int format;
    };
    const Case cases[] = {{"rgba32", kTexFormatRGBA32}, {"dxt1", kTexFormatDXT1}, {"etc2", kTexFormatETC2_RGB}};
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> data = Checkerboard(c.format);
        ASSERT_EQ(CalculateImageSize(kTexels, kTexels, c.format), data.size()) << c.name;
        const TextureID texture = GfxDevice::CreateTextureID();
        m_Device->SetTextureParams(texture, 2, kPointFilter, kClampWrap, 0, 0.0f, false, 0);
        m_Device->UploadTexture2D(texture, 2, data.data(), data.size(), kTexels, kTexels, c.format, 1, 0, 0);
        const ImageBuffer image = DrawQuad(texture);
        ASSERT_NE(nullptr, image.GetImageData()) << c.name;
        WritePNG((std::filesystem::path(m_Caches) / (std::string("checkerboard-") + c.name + ".png")).string(), image);
        int wrong = 0;
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x)
            {
                const uint8_t expected = IsWhiteCell(x * kTexels / kTarget, y * kTexels / kTarget) ? 255 : 0;
                const uint8_t* pixel = image.GetRowPtr(y) + x * 4;
                if (pixel[0] != expected || pixel[1] != expected || pixel[2] != expected || pixel[3] != 255)
                    ++wrong;
            }
        EXPECT_EQ(0, wrong) << c.name << ": pixels that differ from the checkerboard";
        m_Device->DeleteTexture(texture);
    }
}

TEST_F(TexturedQuadGLESTest, DecodersAgreeWithTheDriverOnRandomBlocks)
{
    // Mesa decodes every one of these formats itself: the CPU decoders must
    // give the colours it samples (interpolated DXT colours may round apart).
    struct Case
    {
        const char* name;
        int format;
        int tolerance;
    };
    const Case cases[] = {
        {"DXT1", kTexFormatDXT1, 3},           {"DXT3", kTexFormatDXT3, 3},
        {"DXT5", kTexFormatDXT5, 3},           {"ETC1", kTexFormatETC_RGB4, 1},
        {"ETC2 RGB", kTexFormatETC2_RGB, 1},   {"ETC2 punch-through", kTexFormatETC2_RGBA1, 1},
        {"ETC2 RGBA8", kTexFormatETC2_RGBA8, 1}, {"EAC R11", kTexFormatEAC_R, 1},
        {"EAC RG11", kTexFormatEAC_RG, 1},
    };
    uint32_t seed = 12345;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> blocks(CalculateImageSize(kTarget, kTarget, c.format));
        for (uint8_t& byte : blocks)
        {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        std::vector<uint8_t> expected(kTarget * kTarget * 4);
        ASSERT_TRUE(DecompressTextureImage(c.format, kTarget, kTarget, blocks.data(), kTarget, kTarget,
                                           expected.data()));
        const TextureID texture = GfxDevice::CreateTextureID();
        m_Device->SetTextureParams(texture, 2, kPointFilter, kClampWrap, 0, 0.0f, false, 0);
        m_Device->UploadTexture2D(texture, 2, blocks.data(), blocks.size(), kTarget, kTarget, c.format, 1, 0, 0);
        const ImageBuffer image = DrawQuad(texture);
        ASSERT_NE(nullptr, image.GetImageData()) << c.name;
        int worst = 0;
        int worstPixel = -1;
        for (int i = 0; i < kTarget * kTarget * 4; ++i)
        {
            const int difference = std::abs(int{image.GetImageData()[i]} - int{expected[i]});
            if (difference > worst)
            {
                worst = difference;
                worstPixel = i / 4;
            }
        }
        EXPECT_LE(worst, c.tolerance) << c.name << ": pixel " << worstPixel << " (x " << worstPixel % kTarget
                                      << ", y " << worstPixel / kTarget << ")";
        m_Device->DeleteTexture(texture);
    }
}
