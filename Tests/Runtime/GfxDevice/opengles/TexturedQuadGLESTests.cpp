// Textured quads drawn through the device's draw paths into a render
// texture and read back pixel by pixel: a nearest-filtered checkerboard
// uploaded as RGBA32, DXT1 and ETC2 through a GLSL program, every
// uncompressed format texel for texel, a texture of the game's content, and
// two texture stages under a directional light through the fixed-function
// emulation. Frames are written as PNG in the test's temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/FixedFunctionCachesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStageSetGLES.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/PlainDrawStates.h"
#include "Tests/Runtime/GfxDevice/opengles/ReadbackPng.h"
#include "Tests/Runtime/GfxDevice/opengles/TexturedProgramGLES.h"

namespace
{
// Draws a textured quad into a small render texture, reads the target back and compares it with
// pixels computed on the CPU. The fixture owns the target and the quad's buffers and offers two
// routes, a GLSL program and the fixed-function emulation, which share the same target
// preparation, draw and readback. Point filtering and whole-number scales between texture and
// target let each pixel be traced to one texel. The tests use this to check uploads, format
// conversion, the CPU block decoders against the driver, and lighting with two texture stages.
constexpr int kTexels = 16;
constexpr int kCell = 4;
constexpr int kTarget = 32;
constexpr int kQuadFormatRGBA32 = 0;

// A cell is white when its column and row add up to an even number: texel (4, 0) is in cell (1, 0)
// and black, texel (4, 4) in cell (1, 1) and white.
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
    // Formats other than RGBA32 and DXT1 get the ETC blocks, so a new format needs its own branch
    // here.
    const bool dxt = format == kTexFormatDXT1;
    for (int by = 0; by < kTexels / kCell; ++by)
        for (int bx = 0; bx < kTexels / kCell; ++bx)
        {
            // Cells and blocks are both 4x4, so the colour at a block's corner holds for the whole
            // block. Sixteen blocks of 8 bytes make 128 bytes.
            const bool white = IsWhiteCell(bx * kCell, by * kCell);
            const uint8_t* block = dxt ? (white ? dxtWhite : dxtBlack) : (white ? etcWhite : etcBlack);
            data.insert(data.end(), block, block + 8);
        }
    return data;
}

// The quad faces the viewer: its normal is +z.
struct QuadVertex
{
    // DrawAndReadBack repeats this layout as the byte offsets 0, 12 and 24. Reordering or adding
    // members means changing both places.
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// Passes the pixels on as bottom-up RGBA8 without converting, so the image has to be RGBA32 with
// its bottom row first, as DrawAndReadBack returns it.
void WritePNG(const std::string& path, const Image& image)
{
    WriteBottomUpRGBA8Png(path, image.GetWidth(), image.GetHeight(), image.GetImageData());
}

// Both draw helpers return an empty Image when their program or combiners could not be created,
// and callers check GetImageData for null before comparing. The target and buffers made in SetUp
// are reused by every draw in a test, while textures from UploadPointFiltered belong to the
// caller.
class TexturedQuadGLESTest : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        GlslProgramTest::SetUp();
        // A fatal failure in the base SetUp returns from that method alone, so this one has to
        // stop by itself before it touches m_Device.
        if (HasFatalFailure())
            return;
        m_TargetTexture = GfxDevice::CreateTextureID();
        m_Target = m_Device->CreateRenderColorSurface(m_TargetTexture, kTarget, kTarget, 1, 1, kTextureDimension2D,
                                                      kQuadFormatRGBA32, 0);
        // UV (0, 0) sits at the lower left corner, so texture row 0 lands on target row 0. Both
        // hold the bottom row first, which lets the tests compare them without flipping.
        const std::vector<QuadVertex> vertices = {
            {-1, -1, 0, 0, 0, 1, 0, 0}, {1, -1, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 1, 1, 1}, {-1, 1, 0, 0, 0, 1, 0, 1}};
        // Two triangles that share the diagonal from corner 0 to corner 2 and have the same
        // winding, so culling would treat both alike.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        m_Vertices = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(m_Vertices, kGfxBufferUsageStatic, kGfxBufferUpdateReplace,
                                     vertices.size() * sizeof(QuadVertex), vertices.data(), 0);
        m_Indices = m_Device->CreateIndexBuffer();
        m_Device->UpdateIndexBuffer(m_Indices, kGfxBufferUsageStatic, kGfxBufferUpdateReplace, sizeof(indices), indices,
                                    0);
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a failed SetUp, when there may be no device to release
        // anything from.
        if (m_Device != nullptr)
        {
            // The target must not be current when it is destroyed, so the default surfaces are
            // bound first.
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Device->DeleteVertexBuffer(m_Vertices);
            m_Device->DeleteIndexBuffer(m_Indices);
            m_Device->DestroyRenderSurface(m_Target);
            m_Device->DeleteTexture(m_TargetTexture);
        }
        GlslProgramTest::TearDown();
    }

    // Draws the texture over the whole target through a GLSL program and
    // reads the target back.
    Image DrawQuad(TextureID texture)
    {
        GpuProgramCreationOutput output;
        GlslGpuProgramGLES* program = Build(kTexturedProgramGLES3, output);
        EXPECT_NE(nullptr, program);
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded above and the early return is written out.
        if (program == nullptr || output.parameters == nullptr || output.channels == nullptr)
            return Image();
        PrepareTarget();
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        // The program's text holds both the vertex and the fragment stage, so it is passed once,
        // in the vertex slot, and the other slots stay null.
        programs[kShaderStageVertex] = program;
        parameters[kShaderStageVertex] = output.parameters;
        m_Device->SetShadersThreadable(programs, parameters, nullptr);
        m_Device->SetTexture(kShaderStageFragment, 0, 0, texture, kTextureDimension2D, 0.0f);
        Image image = DrawAndReadBack(*output.channels);
        // The program is taken out of use before it is destroyed, so the device is not left with a
        // deleted one set.
        SetNoProgram();
        Destroy(program);
        return image;
    }

    // Draws the quad through the fixed-function emulation: vertex lighting
    // from one light, then the given stages with their textures, reads the
    // target back.
    Image DrawFixedFunctionQuad(const Shadrix::TextureStage* stages, const TextureID* textures,
                                int stageCount, const LightRecord& light, const float ambient[4])
    {
        TextureStageSetGLES* combiners = m_Device->CreateTextureCombiners(stageCount, stages);
        EXPECT_NE(nullptr, combiners);
        if (combiners == nullptr)
            return Image();
        PrepareTarget();
        // With no program set, the draw falls to the fixed-function emulation.
        SetNoProgram();
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->SetFFLighting(true, false, kGfxColorMaterialNone);
        // A white material passes the light and ambient colours through unchanged, and the black
        // entries add nothing. The lit colour can then be worked out from the light alone.
        m_Device->SetMaterial(white, white, black, black, 0.0f);
        m_Device->SetAmbient(ambient);
        m_Device->SetLight(0, light);
        m_Device->DisableLights(1);
        std::vector<GpuTextureBinding> bindings(stageCount);
        // Scale 1 and offset 0 leave the quad's UVs as they are, so both stages sample the full 0
        // to 1 range.
        const std::vector<Vector4f> scaleOffsets(stageCount, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
        const std::vector<Vector4f> colors(stageCount, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        for (int i = 0; i < stageCount; ++i)
            bindings[i] = {textures[i], 0.0f, static_cast<uint32_t>(Shadrix::kTexDim2D)};
        m_Device->SetTextureCombinersThreadable(*combiners, bindings.data(), scaleOffsets.data(), colors.data());
        // The emulation's inputs: position, normal, one coordinate set a stage.
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, kPositionComponent);
        channels.Bind(kShaderChannelNormal, kNormalComponent);
        // Stage i reads its coordinates from slot 4 + i: stage 0 from slot 4, stage 1 from slot 5.
        for (int i = 0; i < stageCount; ++i)
            channels.Bind(static_cast<ShaderChannel>(kShaderChannelTexCoord0 + i), kFirstTexCoordComponent + i);
        Image image = DrawAndReadBack(channels);
        // Lighting is device state that outlasts this call, so it is switched off again for the
        // draws that follow.
        m_Device->SetFFLighting(false, false, kGfxColorMaterialNone);
        m_Device->DeleteTextureCombiners(combiners);
        return image;
    }

    // Draws the kTarget x kTarget blocks and compares every channel with
    // DecompressTextureImage's.
    void ExpectDriverAgrees(const char* name, TextureFormat format, const std::vector<uint8_t>& blocks, int tolerance)
    {
        std::vector<uint8_t> expected(kTarget * kTarget * 4);
        // On failure the ASSERT leaves this helper, not the calling test, so the caller's loop
        // goes on to its next format.
        ASSERT_TRUE(DecompressTextureImage(format, kTarget, kTarget, blocks.data(), blocks.size(), kTarget, kTarget,
                                           expected.data(), expected.size()))
            << name;
        // The texture is as large as the target, so each pixel shows exactly one texel and can be
        // compared index by index.
        const TextureID texture = UploadPointFiltered(blocks, kTarget, format);
        const Image image = DrawQuad(texture);
        ASSERT_NE(nullptr, image.GetImageData()) << name;
        int worst = 0;
        int worstPixel = -1;
        for (int i = 0; i < kTarget * kTarget * 4; ++i)
        {
            const int difference = std::abs(int{image.GetImageData()[i]} - int{expected[i]});
            // A strict comparison keeps the first pixel with the largest difference. The test then
            // reports one line a format instead of thousands.
            if (difference > worst)
            {
                worst = difference;
                // Four channels make a pixel: byte 422 belongs to pixel 105, which the message
                // gives as x 9, y 3.
                worstPixel = i / 4;
            }
        }
        EXPECT_LE(worst, tolerance) << name << ": pixel " << worstPixel << " (x " << worstPixel % kTarget << ", y "
                                    << worstPixel / kTarget << ")";
        m_Device->DeleteTexture(texture);
    }

    TextureID UploadPointFiltered(const std::vector<uint8_t>& data, int size, TextureFormat format)
    {
        return UploadPointFiltered(data.data(), data.size(), size, size, format);
    }
    // Point filtering and clamping keep neighbouring texels from blending, so a sample returns one
    // texel's own colour. Just the base level is uploaded. The caller has to delete the texture.
    TextureID UploadPointFiltered(const uint8_t* data, size_t bytes, int width, int height, TextureFormat format)
    {
        const TextureID texture = GfxDevice::CreateTextureID();
        m_Device->SetTextureParams(texture, kTextureDimension2D, kTextureFilterPoint, kTextureWrapClamp, 0, 0.0f, false,
                                   kTextureColorSpaceLinear);
        m_Device->UploadTexture2D(texture, kTextureDimension2D, data, bytes, width, height, format, 1, 0, 0,
                                  kTextureColorSpaceLinear);
        return texture;
    }

private:
    // Program input slots of the vertex components the emulation reads.
    static constexpr int kPositionComponent = 0;
    static constexpr int kNormalComponent = 2;
    static constexpr int kFirstTexCoordComponent = 4;

    void PrepareTarget()
    {
        // Grey matches neither colour of the checkerboard, so a pixel the quad failed to cover
        // counts as wrong there.
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        PreparePlainDraw(*m_Device, m_Target, m_TargetWidth, m_TargetHeight, grey);
    }

    // The leading :: is needed to reach the free function, since inside the class the plain name
    // finds this member.
    void SetNoProgram() { ::SetNoProgram(*m_Device); }

    Image DrawAndReadBack(const VertexChannelMap& channels)
    {
        // Every texture coordinate set reads the quad's one.
        VertexChannelsLayout layout;
        // Offsets follow QuadVertex: three floats of position take bytes 0 to 11, the normal 12 to
        // 23, and the UV starts at 24. The stream's stride is the size of the whole struct, 32
        // bytes.
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelNormal] = {0, 12, kVertexFormatFloat, 3};
        for (int i = 0; i < 4; ++i)
            layout.channels[kShaderChannelTexCoord0 + i] = {0, 24, kVertexFormatFloat, 2};
        VertexStreamSource stream{m_Vertices, sizeof(QuadVertex), 0};
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        m_Device->DrawBuffers(m_Indices, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout), channels);
        // Sized from the members and not from kTarget, so that a target replaced by
        // UseTargetOfSize is read back whole.
        Image image(m_TargetWidth, m_TargetHeight, kTexFormatRGBA32);
        // A failed read is recorded, but the image is still returned; the caller's null check does
        // not catch this case.
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, m_TargetWidth, m_TargetHeight, 0, 0));
        return image;
    }

protected:
    // Draws from now on into a target of that size.
    void UseTargetOfSize(int width, int height)
    {
        m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
        m_Device->DestroyRenderSurface(m_Target);
        m_Target = m_Device->CreateRenderColorSurface(m_TargetTexture, width, height, 1, 1, kTextureDimension2D,
                                                      kQuadFormatRGBA32, 0);
        // Preparing the target and reading it back both use these sizes, so they have to change
        // together with m_Target.
        m_TargetWidth = width;
        m_TargetHeight = height;
    }

    TextureID m_TargetTexture = 0;
    RenderSurfaceBase* m_Target = nullptr;
    // Current size of m_Target; it starts as kTarget and changes in UseTargetOfSize alone.
    int m_TargetWidth = kTarget;
    int m_TargetHeight = kTarget;
    VertexBuffer* m_Vertices = nullptr;
    IndexBuffer* m_Indices = nullptr;
};
}  // namespace

TEST_F(TexturedQuadGLESTest, CheckerboardDrawsTexelForTexel)
{
    struct Case
    {
        const char* name;
        TextureFormat format;
    };
    const Case cases[] = {{"rgba32", kTexFormatRGBA32}, {"dxt1", kTexFormatDXT1}, {"etc2", kTexFormatETC2_RGB}};
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> data = Checkerboard(c.format);
        // Checks the test's own data first, so that a wrong block count is not mistaken for a
        // fault of the upload.
        ASSERT_EQ(CalculateImageSize(kTexels, kTexels, c.format), data.size()) << c.name;
        const TextureID texture = UploadPointFiltered(data, kTexels, c.format);
        const Image image = DrawQuad(texture);
        ASSERT_NE(nullptr, image.GetImageData()) << c.name;
        WritePNG((std::filesystem::path(m_Caches) / (std::string("checkerboard-") + c.name + ".png")).string(), image);
        int wrong = 0;
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x)
            {
                // The target is twice the texture's size, so a texel covers 2x2 pixels: pixel 9
                // maps to 9 * 16 / 32 = texel 4, the first of the second cell.
                const uint8_t expected = IsWhiteCell(x * kTexels / kTarget, y * kTexels / kTarget) ? 255 : 0;
                const uint8_t* pixel = image.GetRowPtr(y) + x * 4;
                // Alpha must be full in black cells as well, so a black block decoded as
                // transparent counts as wrong.
                if (pixel[0] != expected || pixel[1] != expected || pixel[2] != expected || pixel[3] != 255)
                    ++wrong;
            }
        EXPECT_EQ(0, wrong) << c.name << ": pixels that differ from the checkerboard";
        m_Device->DeleteTexture(texture);
    }
}

// Every uncompressed format, texel for texel, whether GL takes it as it is
// or the device converts it on upload: the source holds only 0 and the
// channel's full value, which each format keeps exactly, and a channel the
// format lacks reads as GL gives it (colour 0, alpha full). R16 goes to GL
// as luminance and alpha, its two bytes read as such.
TEST_F(TexturedQuadGLESTest, EveryUncompressedFormatDrawsItsSourceTexelForTexel)
{
    // The first four are bits that combine into the channels a format keeps. kLuminanceAlpha
    // stands alone and selects a different way of working out the expected pixel.
    constexpr uint8_t kRed = 1, kGreen = 2, kBlue = 4, kAlpha = 8, kLuminanceAlpha = 16;
    struct Case
    {
        const char* name;
        TextureFormat format;
        uint8_t channels;
    };
    const Case cases[] = {
        {"Alpha8", kTexFormatAlpha8, kAlpha},
        {"ARGB4444", kTexFormatARGB4444, kRed | kGreen | kBlue | kAlpha},
        {"RGB24", kTexFormatRGB24, kRed | kGreen | kBlue},
        {"RGBA32", kTexFormatRGBA32, kRed | kGreen | kBlue | kAlpha},
        {"ARGB32", kTexFormatARGB32, kRed | kGreen | kBlue | kAlpha},
        {"RGB565", kTexFormatRGB565, kRed | kGreen | kBlue},
        {"R16", kTexFormatR16, kLuminanceAlpha},
        {"RGBA4444", kTexFormatRGBA4444, kRed | kGreen | kBlue | kAlpha},
        {"RHalf", kTexFormatRHalf, kRed},
        {"RGHalf", kTexFormatRGHalf, kRed | kGreen},
        {"RGBAHalf", kTexFormatRGBAHalf, kRed | kGreen | kBlue | kAlpha},
        {"RFloat", kTexFormatRFloat, kRed},
        {"RGFloat", kTexFormatRGFloat, kRed | kGreen},
        {"RGBAFloat", kTexFormatRGBAFloat, kRed | kGreen | kBlue | kAlpha},
    };
    // Each channel on or off by its own pattern of the texel's position.
    Image source(kTarget, kTarget, kTexFormatRGBA32);
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x)
        {
            uint8_t* texel = source.GetRowPtr(y) + x * 4;
            // Red changes with each column, green every two rows, blue in diagonal bands four
            // wide, and alpha in 8x8 squares. Texel (5, 2) has red, green and blue at 255 and
            // alpha at 0. Different patterns make swapped channels and shifted rows visible.
            texel[0] = (x & 1) != 0 ? 255 : 0;
            texel[1] = (y & 2) != 0 ? 255 : 0;
            texel[2] = ((x + y) & 4) != 0 ? 255 : 0;
            texel[3] = ((x ^ y) & 8) != 0 ? 255 : 0;
        }
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data(CalculateImageSize(kTarget, kTarget, c.format));
        // The temporary image refers to the bytes of `data`, so the blit converts the source into
        // the case's format and writes the result straight into the vector.
        ImageReference(kTarget, kTarget, GetRowBytesFromWidthAndFormat(kTarget, c.format), c.format, data.data())
            .BlitImage(source);
        const TextureID texture = UploadPointFiltered(data, kTarget, c.format);
        const Image image = DrawQuad(texture);
        ASSERT_NE(nullptr, image.GetImageData()) << c.name;
        int wrong = 0;
        int firstWrong = -1;
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x)
            {
                const uint8_t* texel = source.GetRowPtr(y) + x * 4;
                // These are what GL returns for channels a format lacks. Alpha8, for example, is
                // expected as 0, 0, 0 and the source alpha.
                uint8_t expected[4] = {(c.channels & kRed) != 0 ? texel[0] : uint8_t{0},
                                       (c.channels & kGreen) != 0 ? texel[1] : uint8_t{0},
                                       (c.channels & kBlue) != 0 ? texel[2] : uint8_t{0},
                                       (c.channels & kAlpha) != 0 ? texel[3] : uint8_t{255}};
                if (c.channels == kLuminanceAlpha)
                {
                    // R16 takes two bytes a texel, so texel (3, 1) starts at byte (32 + 3) * 2 =
                    // 70. The expected value comes from the converted bytes and not from the
                    // source, the first byte in all three colours and the second in alpha.
                    const uint8_t* stored = data.data() + (static_cast<size_t>(y) * kTarget + x) * 2;
                    expected[0] = expected[1] = expected[2] = stored[0];
                    expected[3] = stored[1];
                }
                // Compared exactly, without a tolerance, because 0 and full value survive each
                // conversion unrounded.
                if (std::memcmp(expected, image.GetRowPtr(y) + x * 4, 4) != 0)
                {
                    // Keeps the index of the first mismatch; it stays at -1 when there is none.
                    firstWrong = firstWrong < 0 ? y * kTarget + x : firstWrong;
                    ++wrong;
                }
            }
        EXPECT_EQ(0, wrong) << c.name << ": texels that differ from the source, the first at " << firstWrong;
        m_Device->DeleteTexture(texture);
    }
}

// A texture of the game's content, decoded by the engine's PNG loader, drawn
// pixel for pixel over a target of its size. The frame is written as
// "content-texture.png" in the test's temporary folder for a person to see.
TEST_F(TexturedQuadGLESTest, AContentTextureDrawsAsItsDecodedPixels)
{
    std::ifstream file(std::string(MOXEL_CONTENT_FOLDER) + "/Textures/BookCovers.png", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Image decoded;
    // A file that cannot be opened gives an empty vector, and it is left to this check to stop the
    // test.
    ASSERT_TRUE(LoadImageFromMemory(png.data(), png.size(), decoded));
    // Textures hold the bottom row first.
    decoded.FlipImageY();
    const int width = decoded.GetWidth();
    const int height = decoded.GetHeight();
    // The decoded pixels are uploaded as RGBA32 with rows packed together, the layout the row
    // comparison below also relies on.
    const TextureID texture = UploadPointFiltered(
        decoded.GetImageData(), CalculateImageSize(width, height, kTexFormatRGBA32), width, height, kTexFormatRGBA32);
    // A target of the texture's own size gives each texel one pixel. At any other size the rows
    // could not be compared directly.
    UseTargetOfSize(width, height);
    const Image image = DrawQuad(texture);
    ASSERT_NE(nullptr, image.GetImageData());
    WritePNG(::testing::TempDir() + "content-texture.png", image);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        wrong += std::memcmp(image.GetRowPtr(y), decoded.GetRowPtr(y), static_cast<size_t>(width) * 4) != 0 ? 1 : 0;
    EXPECT_EQ(0, wrong) << "rows that differ from the decoded texture";
    m_Device->DeleteTexture(texture);
}

TEST_F(TexturedQuadGLESTest, DecodersAgreeWithTheDriverOnRandomBlocks)
{
    // Mesa decodes every one of these formats but PVRTC itself: the CPU
    // decoders must give the colours it samples (interpolated DXT colours may
    // round apart). PVRTC, which Mesa lacks, the device decodes on the CPU:
    // it must draw those colours, not a placeholder.
    struct Case
    {
        const char* name;
        TextureFormat format;
        // Largest difference allowed in any one channel of any pixel. For PVRTC it is 0 because
        // the CPU decodes both the expected and the drawn image.
        int tolerance;
    };
    const Case cases[] = {
        {"DXT1", kTexFormatDXT1, 3},
        {"DXT3", kTexFormatDXT3, 3},
        {"DXT5", kTexFormatDXT5, 3},
        {"ETC1", kTexFormatETC_RGB4, 1},
        {"ETC2 RGB", kTexFormatETC2_RGB, 1},
        {"ETC2 punch-through", kTexFormatETC2_RGBA1, 1},
        {"ETC2 RGBA8", kTexFormatETC2_RGBA8, 1},
        {"EAC R11", kTexFormatEAC_R, 1},
        {"EAC RG11", kTexFormatEAC_RG, 1},
        {"PVRTC 4 bits", kTexFormatPVRTC_RGBA4, 0},
        {"PVRTC 2 bits", kTexFormatPVRTC_RGB2, 0},
    };
    // A fixed start gives the same blocks on every run, so a failure can be repeated. The sequence
    // runs on from case to case, so adding, removing or moving a case changes the blocks of those
    // after it.
    uint32_t seed = 12345;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> blocks(CalculateImageSize(kTarget, kTarget, c.format));
        for (uint8_t& byte : blocks)
        {
            // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits.
            // The top byte is taken because the low bits of such a generator repeat after short
            // cycles.
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        ExpectDriverAgrees(c.name, c.format, blocks, c.tolerance);
    }
}

TEST_F(TexturedQuadGLESTest, DecodersAgreeWithTheDriverOnHandMadeBlocks)
{
    // One block of each mode, repeated over the target.
    struct Case
    {
        const char* name;
        TextureFormat format;
        std::vector<uint8_t> block;
    };
    // The ETC1 case uses the same bytes as the ETC2 differential one: ETC2 reads such an ETC1
    // block the same way, so both formats can share it.
    const Case cases[] = {
        {"ETC2 individual", kTexFormatETC2_RGB, {0x8F, 0x3C, 0x55, 0x40, 0xA5, 0x5A, 0x3C, 0xC3}},
        {"ETC2 differential", kTexFormatETC2_RGB, {0x83, 0x7A, 0x45, 0xA3, 0x0F, 0xF0, 0x33, 0xCC}},
        {"ETC2 T", kTexFormatETC2_RGB, {0xFB, 0x12, 0x34, 0x56, 0xA5, 0x5A, 0x3C, 0xC3}},
        {"ETC2 H", kTexFormatETC2_RGB, {0x80, 0xFB, 0x4C, 0x27, 0x96, 0x69, 0xF0, 0x0F}},
        {"ETC2 planar", kTexFormatETC2_RGB, {0x84, 0x82, 0xFB, 0x5E, 0x3D, 0x9A, 0x61, 0xC7}},
        {"ETC2 punch-through differential", kTexFormatETC2_RGBA1, {0x80, 0x80, 0x80, 0x00, 0x0F, 0xF0, 0x33, 0xCC}},
        {"ETC2 punch-through T", kTexFormatETC2_RGBA1, {0xFB, 0x12, 0x34, 0x54, 0xA5, 0x5A, 0x3C, 0xC3}},
        {"ETC2 punch-through H", kTexFormatETC2_RGBA1, {0x80, 0xFB, 0x4C, 0x25, 0x96, 0x69, 0xF0, 0x0F}},
        {"ETC2 RGBA8 alpha",
         kTexFormatETC2_RGBA8,
         {0x80, 0x3B, 0x49, 0x24, 0x92, 0x6D, 0xB6, 0xDB, 0x8F, 0x3C, 0x55, 0x40, 0xA5, 0x5A, 0x3C, 0xC3}},
        {"ETC1", kTexFormatETC_RGB4, {0x83, 0x7A, 0x45, 0xA3, 0x0F, 0xF0, 0x33, 0xCC}},
        {"EAC R11", kTexFormatEAC_R, {0x90, 0x7B, 0x49, 0x24, 0x92, 0x6D, 0xB6, 0xDB}},
        {"EAC RG11 multiplier 0",
         kTexFormatEAC_RG,
         {0x40, 0x05, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xC0, 0x7B, 0x49, 0x24, 0x92, 0x6D, 0xB6, 0xDB}},
        {"DXT1 four colours", kTexFormatDXT1, {0xE0, 0x07, 0x1F, 0x00, 0xE4, 0x1B, 0x4E, 0xB1}},
        {"DXT3",
         kTexFormatDXT3,
         {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x1B, 0x4E, 0xB1}},
        {"DXT5 six alphas",
         kTexFormatDXT5,
         {0x20, 0xC0, 0x88, 0xC6, 0xFA, 0x05, 0x39, 0x7E, 0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x1B, 0x4E, 0xB1}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> blocks;
        // A 32x32 target has 64 blocks, so the loop ends at 512 bytes for 8-byte blocks and 1024
        // for 16-byte ones. Both are whole multiples, so no block is cut.
        while (blocks.size() < CalculateImageSize(kTarget, kTarget, c.format))
            blocks.insert(blocks.end(), c.block.begin(), c.block.end());
        const bool interpolatedDXT =
            c.format == kTexFormatDXT1 || c.format == kTexFormatDXT3 || c.format == kTexFormatDXT5;
        // DXT colours between the two end points may be rounded differently by the driver, so they
        // get a margin of 3; the other formats get 1.
        ExpectDriverAgrees(c.name, c.format, blocks, interpolatedDXT ? 3 : 1);
    }
}

namespace
{
// Combiner words: the operation in bits 8-15, the first argument's source in
// bits 16-17, the second's in bits 0-1, the scale in bits 24-31.
constexpr uint32_t kModulate = 1u << 8;
constexpr uint32_t kFirstFromTexture = 1u << 16;
// The value 0 adds no bits to the word; it is named so that a stage's second source can still be
// read in the expression.
constexpr uint32_t kSecondFromPrevious = 0u;
constexpr uint32_t kSecondFromPrimary = 3u;
constexpr uint32_t kScaleOne = 1u << 24;

// A 2x2 texture of four colours, bottom row first; each quarter of the quad shows one.
const uint8_t kQuarters[4][4] = {{255, 128, 0, 255}, {0, 255, 255, 255}, {128, 128, 255, 255}, {255, 255, 255, 255}};
}  // namespace

TEST_F(TexturedQuadGLESTest, FixedFunctionModulatesTwoStagesByVertexLighting)
{
    // Stage 0: checkerboard times the lit vertex colour; stage 1: that times
    // the quarters texture.
    Shadrix::TextureStage stages[2];
    // The word comes to 0x01000000 + 0x00010000 + 0x100 + 3 = 0x01010103. Stage 1 ends in 00
    // instead of 03, which makes it take the result of stage 0 as its second argument.
    stages[0].colorCombiner = stages[0].alphaCombiner = kScaleOne | kFirstFromTexture | kModulate | kSecondFromPrimary;
    stages[1].colorCombiner = stages[1].alphaCombiner = kScaleOne | kFirstFromTexture | kModulate | kSecondFromPrevious;
    std::vector<uint8_t> quarters;
    for (const uint8_t* texel : kQuarters)
        quarters.insert(quarters.end(), texel, texel + 4);
    const TextureID textures[2] = {UploadPointFiltered(Checkerboard(kTexFormatRGBA32), kTexels, kTexFormatRGBA32),
                                   UploadPointFiltered(quarters, 2, kTexFormatRGBA32)};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};

    // The emulation halves light colours: 1.6 lights a facing surface by 0.8,
    // on top of the 0.2 ambient. A directional light's position is the way it shines.
    struct Case
    {
        const char* name;
        float direction[3];
        float lit;
    };
    const float sin60 = std::sqrt(3.0f) / 2.0f;
    // The lit factor is 0.2 + 0.8 times the cosine between the normal and the way back to the
    // light. Facing gives 0.2 + 0.8 = 1.0, 60 degrees gives 0.2 + 0.4 = 0.6, and from behind the
    // negative cosine counts as 0, leaving 0.2.
    const Case cases[] = {
        {"facing", {0.0f, 0.0f, -1.0f}, 1.0f},
        {"at-60-degrees", {-sin60, 0.0f, -0.5f}, 0.6f},
        {"from-behind", {0.0f, 0.0f, 1.0f}, 0.2f},
    };
    constexpr int kTolerance = 3;
    // The emulation's transform reaches it in a uniform block or as plain uniforms.
    const bool savedUniformBuffers = GetDeviceCaps().gles.useUniformBuffers;
    for (const bool uniformBuffers : {true, false})
    {
        GetDeviceCaps().gles.useUniformBuffers = uniformBuffers;
        // Programs cached for one way of passing the transform do not suit the other, so the
        // caches are emptied after the flag changes and before the next draw.
        ClearFixedFunctionCachesGLES();
        for (const Case& c : cases)
        {
            const std::string name = std::string(c.name) + (uniformBuffers ? "-uniform-block" : "-uniforms");
            LightRecord light;
            light.type = kLightTypeDirectional;
            std::copy(c.direction, c.direction + 3, light.position);
            const float color[4] = {1.6f, 1.6f, 1.6f, 1.0f};
            std::copy(color, color + 4, light.color);
            const Image image = DrawFixedFunctionQuad(stages, textures, 2, light, ambient);
            ASSERT_NE(nullptr, image.GetImageData()) << name;
            WritePNG((std::filesystem::path(m_Caches) / ("fixed-function-" + name + ".png")).string(), image);
            int wrong = 0;
            int worst = 0;
            for (int y = 0; y < kTarget; ++y)
                for (int x = 0; x < kTarget; ++x)
                {
                    const float checker = IsWhiteCell(x * kTexels / kTarget, y * kTexels / kTarget) ? 1.0f : 0.0f;
                    // Picks the quarter by halves of the target: pixel (20, 5) gives row 0, column
                    // 1 and so entry 1, while pixel (5, 20) gives entry 2.
                    const uint8_t* quarter = kQuarters[(y * 2 / kTarget) * 2 + x * 2 / kTarget];
                    const uint8_t* pixel = image.GetRowPtr(y) + x * 4;
                    bool differs = false;
                    for (int channel = 0; channel < 3; ++channel)
                    {
                        // In a white cell at 60 degrees the first quarter's green is 0.6 * 128 =
                        // 76.8, rounded to 77, so 74 to 80 pass. Black cells expect 0 whatever the
                        // light. Alpha is not compared.
                        const float expected = c.lit * checker * static_cast<float>(quarter[channel]);
                        const int difference = std::abs(int{pixel[channel]} - static_cast<int>(std::lround(expected)));
                        worst = std::max(worst, difference);
                        differs = differs || difference > kTolerance;
                    }
                    if (differs)
                        ++wrong;
                }
            EXPECT_EQ(0, wrong) << name << ": pixels off the lit, modulated stages by up to " << worst;
        }
    }
    // The caches are emptied again after the flag is put back, so that later draws do not pick up
    // programs built for the other setting.
    GetDeviceCaps().gles.useUniformBuffers = savedUniformBuffers;
    ClearFixedFunctionCachesGLES();
    for (TextureID texture : textures)
        m_Device->DeleteTexture(texture);
}
