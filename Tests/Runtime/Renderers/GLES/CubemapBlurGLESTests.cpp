// The blurred mip levels of a reflection probe's convolution on Mesa's ES 3
// context, read back and held against the blur kernel run on the CPU: a cube
// of one colour per face with bright blocks, one of them against a face edge
// so that its blur crosses onto the next face, blurred level after level.
// Each level is checked against the kernel applied to the level above as the
// device holds it, so a level's error does not carry into the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Graphics/CubemapConvolution.h"
#include "Tests/Runtime/GfxDevice/opengles/TextureTestSupport.h"
#include "Tests/Runtime/Renderers/GLES/GLESDrawingTest.h"
#include "Tests/Runtime/Shaders/ScopedScriptMapper.h"

namespace
{
constexpr int kCubeWidth = 16;
constexpr int kFaceCount = 6;
constexpr int kAllFaces = 0x3F;
// The blur's binomial weights per axis (they sum to 64).
constexpr float kWeights[7] = {1, 6, 15, 20, 15, 6, 1};
// How far a tap may move, in face units, for the device to pick another
// texel or face than the CPU does: the kernel's taps land exactly on texel
// edges, where rounding decides.
constexpr double kEdgeSlack = 2e-3;
// Eight-bit rounding of the device's result.
constexpr float kRounding = 1.0f;

using Rgba8 = std::array<uint8_t, 4>;

// One level of a cube as the device holds it: per face, rows from t = 0 up.
struct CubeLevel
{
    int size = 0;
    std::vector<uint8_t> faces[kFaceCount];

    const uint8_t* Texel(int face, int x, int y) const
    {
        return faces[face].data() + (static_cast<size_t>(y) * size + x) * 4;
    }
};

struct Direction
{
    double x, y, z;
};

// The direction through the centre of texel (x, y) of a face of the size,
// by the cube-map face conventions of OpenGL ES.
Direction TexelDirection(int face, int x, int y, int size)
{
    const double sc = 2.0 * (x + 0.5) / size - 1.0;
    const double tc = 2.0 * (y + 0.5) / size - 1.0;
    switch (face)
    {
    case 0:
        return {1.0, -tc, -sc};
    case 1:
        return {-1.0, -tc, sc};
    case 2:
        return {sc, 1.0, tc};
    case 3:
        return {sc, -1.0, -tc};
    case 4:
        return {sc, -tc, 1.0};
    default:
        return {-sc, -tc, -1.0};
    }
}

// The texel a nearest-filtered lookup along the direction reads.
const uint8_t* NearestTexel(const CubeLevel& level, const Direction& d)
{
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    int face = 0;
    double sc = 0.0, tc = 0.0, ma = 0.0;
    if (ax >= ay && ax >= az)
    {
        face = d.x > 0 ? 0 : 1;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
        ma = ax;
    }
    else if (ay >= az)
    {
        face = d.y > 0 ? 2 : 3;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
        ma = ay;
    }
    else
    {
        face = d.z > 0 ? 4 : 5;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
        ma = az;
    }
    const auto texel = [&](double coordinate) {
        const int i = static_cast<int>(std::floor((coordinate / ma + 1.0) * 0.5 * level.size));
        return std::clamp(i, 0, level.size - 1);
    };
    return level.Texel(face, texel(sc), texel(tc));
}

// Per channel, the lowest and highest value a lookup along the direction can
// read once rounding moves it by the slack.
void LookupBounds(const CubeLevel& level, const Direction& d, float low[4], float high[4])
{
    const double slack = kEdgeSlack * std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    for (int c = 0; c < 4; ++c)
    {
        low[c] = 255.0f;
        high[c] = 0.0f;
    }
    for (int corner = 0; corner < 8; ++corner)
    {
        const Direction moved{d.x + ((corner & 1) != 0 ? slack : -slack), d.y + ((corner & 2) != 0 ? slack : -slack),
                              d.z + ((corner & 4) != 0 ? slack : -slack)};
        const uint8_t* texel = NearestTexel(level, moved);
        for (int c = 0; c < 4; ++c)
        {
            low[c] = std::min(low[c], static_cast<float>(texel[c]));
            high[c] = std::max(high[c], static_cast<float>(texel[c]));
        }
    }
}

// The range the blur kernel gives for texel (x, y) of a face of `size`, read
// from the level above: the direction brought onto its major face, 7 x 7
// taps one target texel apart across that face.
void KernelBounds(const CubeLevel& above, int face, int x, int y, int size, float low[4], float high[4])
{
    Direction d = TexelDirection(face, x, y, size);
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    Direction u{}, v{};
    double major = 0.0;
    if (ax >= ay && ax >= az)
    {
        major = ax;
        u = {0, 0, 1};
        v = {0, 1, 0};
    }
    else if (ay >= az)
    {
        major = ay;
        u = {1, 0, 0};
        v = {0, 0, 1};
    }
    else
    {
        major = az;
        u = {1, 0, 0};
        v = {0, 1, 0};
    }
    d = {d.x / major, d.y / major, d.z / major};
    const double step = 2.0 / size;
    for (int c = 0; c < 4; ++c)
        low[c] = high[c] = 0.0f;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
        {
            const double a = (i - 3) * step, b = (j - 3) * step;
            const Direction tap{d.x + a * u.x + b * v.x, d.y + a * u.y + b * v.y, d.z + a * u.z + b * v.z};
            float tapLow[4], tapHigh[4];
            LookupBounds(above, tap, tapLow, tapHigh);
            const float weight = kWeights[i] * kWeights[j] / 4096.0f;
            for (int c = 0; c < 4; ++c)
            {
                low[c] += weight * tapLow[c];
                high[c] += weight * tapHigh[c];
            }
        }
}

class CubemapBlurGLESTest : public GLESDrawingTest
{
protected:
    void SetUp() override
    {
        GLESDrawingTest::SetUp();
        m_Mapper = std::make_unique<ScopedScriptMapper>();
        for (const char* name : {"CubeCopy", "CubeBlur"})
        {
            Shader& shader = Keep(ProduceObject<Shader>());
            const std::string path = std::string("Resources/Shaders/Internal-") + name + ".shader";
            ScopedShaderGlobals::SetShaderText(shader, ContentText(path.c_str()).c_str());
            m_Mapper->Name(shader, std::string("Hidden/") + name);
        }
    }
    void TearDown() override
    {
        // The convolution keeps its materials for the run; they go with this test's shaders.
        CleanupCubemapOperationMaterials();
        for (RenderTexture* cube : m_Cubes)
        {
            cube->Release();
            DestroySingleObject(cube);
        }
        m_Mapper.reset();
        GLESDrawingTest::TearDown();
    }

    RenderTexture& MakeCube()
    {
        RenderTexture& cube = *ProduceObject<RenderTexture>(0, kMemTextureId);
        m_Cubes.push_back(&cube);
        cube.Reset();
        cube.SetWidth(kCubeWidth);
        cube.SetHeight(kCubeWidth);
        cube.SetColorFormat(kRTFormatARGB32);
        cube.SetDepthFormat(0);
        cube.SetDimension(kTextureDimensionCube);
        cube.SetSRGB(false);
        cube.SetMipMap(true);
        cube.SetGenerateMips(false);
        EXPECT_TRUE(cube.Create());
        return cube;
    }

    // Level `level` of every face of the cube, as the device holds it.
    static CubeLevel Read(const RenderTexture& cube, int level)
    {
        CubeLevel read;
        read.size = kCubeWidth >> level;
        const TextureGLES* record = FindTextureGLES(cube.GetColorSurface()->textureID);
        EXPECT_NE(nullptr, record);
        if (record == nullptr)
            return read;
        for (int face = 0; face < kFaceCount; ++face)
            read.faces[face] = ReadTextureLevel(*GetCurrentGLDispatch(), record->glName, read.size, read.size,
                                                static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), level);
        return read;
    }

    std::unique_ptr<ScopedScriptMapper> m_Mapper;
    std::vector<RenderTexture*> m_Cubes;
};

// A face's colour, distinct per face in every channel but alpha.
Rgba8 FaceColour(int face)
{
    return {static_cast<uint8_t>(20 + face * 40), static_cast<uint8_t>(220 - face * 35),
            static_cast<uint8_t>(face % 2 == 0 ? 40 : 180), 255};
}

// The bright blocks: (face, x, y, width, height) in level-0 texels; the
// second lies against the +X face's edge with +Z.
struct Block
{
    int face, x, y, width, height;
};
constexpr Block kBlocks[] = {{4, 6, 2, 2, 2}, {0, 0, 8, 2, 4}};
constexpr Rgba8 kBright = {255, 255, 255, 255};

// Fills level 0 of every face: its colour, and white over the blocks it holds.
void FillTopLevel(RenderTexture& cube)
{
    GfxDevice& device = GetGfxDevice();
    for (int face = 0; face < kFaceCount; ++face)
    {
        RenderTexture::SetActive(&cube, 0, face);
        const Rgba8 colour = FaceColour(face);
        const float clear[4] = {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f};
        device.Clear(kGfxClearColor, clear, 1.0f, 0);
        for (const Block& block : kBlocks)
        {
            if (block.face != face)
                continue;
            device.SetScissorRect({block.x, block.y, block.width, block.height});
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            device.Clear(kGfxClearColor, white, 1.0f, 0);
            device.DisableScissor();
        }
    }
    RenderTexture::SetActive(nullptr);
}

Rgba8 ExpectedTopTexel(int face, int x, int y)
{
    for (const Block& block : kBlocks)
        if (block.face == face && x >= block.x && x < block.x + block.width && y >= block.y &&
            y < block.y + block.height)
            return kBright;
    return FaceColour(face);
}

struct ConvolveCall
{
    int first, last;
    bool finish;
};

TEST_F(CubemapBlurGLESTest, EachBlurredLevelIsTheKernelOverTheLevelAbove)
{
    ASSERT_TRUE(GetDeviceCaps().hasMipMappedRenderTextures);
    struct Case
    {
        const char* name;
        std::vector<ConvolveCall> calls;
        // The texture that holds the blurred chain afterwards.
        bool chainInB;
    };
    const Case cases[] = {
        // One call without the remap: the odd levels are copied back, A holds the chain.
        {"every level at once", {{1, kCubeWidth, false}}, false},
        // As a realtime probe spreads it: level 1, then the rest with the remap, which leaves the chain in B.
        {"a probe's two steps", {{1, 1, false}, {2, kCubeWidth, true}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderTexture& a = MakeCube();
        RenderTexture& b = MakeCube();
        ASSERT_TRUE(a.HasMipMap());
        FillTopLevel(a);
        const CubeLevel top = Read(a, 0);
        for (int face = 0; face < kFaceCount; ++face)
            for (int y = 0; y < kCubeWidth; ++y)
                for (int x = 0; x < kCubeWidth; ++x)
                {
                    const uint8_t* texel = top.Texel(face, x, y);
                    ASSERT_EQ(ExpectedTopTexel(face, x, y), (Rgba8{texel[0], texel[1], texel[2], texel[3]}))
                        << "face " << face << " at " << x << ", " << y;
                }

        for (const ConvolveCall& call : c.calls)
            CubemapConvolve(a, b, kAllFaces, call.first, call.last, call.finish);

        const RenderTexture& chain = c.chainInB ? b : a;
        CubeLevel above = Read(chain, 0);
        EXPECT_EQ(top.faces[0], above.faces[0]) << "level 0 is the capture";
        // The device holds levels down to 2 x 2.
        for (int level = 1; (kCubeWidth >> level) >= 2; ++level)
        {
            SCOPED_TRACE(level);
            const CubeLevel blurred = Read(chain, level);
            int mismatches = 0;
            for (int face = 0; face < kFaceCount; ++face)
                for (int y = 0; y < blurred.size; ++y)
                    for (int x = 0; x < blurred.size; ++x)
                    {
                        float low[4], high[4];
                        KernelBounds(above, face, x, y, blurred.size, low, high);
                        const uint8_t* texel = blurred.Texel(face, x, y);
                        for (int channel = 0; channel < 4; ++channel)
                        {
                            const float value = texel[channel];
                            if (value >= low[channel] - kRounding && value <= high[channel] + kRounding)
                                continue;
                            if (++mismatches <= 5)
                                ADD_FAILURE()
                                    << "face " << face << " texel " << x << ", " << y << " channel " << channel << ": "
                                    << value << " outside " << low[channel] << " .. " << high[channel];
                        }
                    }
            EXPECT_EQ(0, mismatches);
            above = blurred;
        }
    }
}
}  // namespace
