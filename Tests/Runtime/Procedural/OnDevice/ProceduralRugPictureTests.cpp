// The shop's procedural rug as the data builder built it into Data/: its
// material read through the persistent manager, generated on the procedural
// worker at load, and both outputs (the pattern in 4-bit PVRTC, which Mesa
// lacks, so the device decodes it; the medallion raw) drawn side by side on
// the OpenGL ES device over Mesa. "$time" then advances through the
// service's animation step; the pattern's stripes follow it and the
// medallion, which no time input reaches, stays as it was. Both frames are
// written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceSystem.h"
#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/PlainDrawStates.h"
#include "Tests/Runtime/GfxDevice/opengles/ReadbackPng.h"
#include "Tests/Runtime/GfxDevice/opengles/TexturedProgramGLES.h"
#include "Tests/Support/BoundedWait.h"

namespace
{
// Local IDs of Content/SharedAssets/ProceduralRug.yaml.
constexpr int64_t kRugMaterialID = 51002;
constexpr int64_t kPatternTextureID = 51003;
constexpr int64_t kMedallionTextureID = 51004;
// "$outputsize" 7: 128 texels a side; one view a texel.
constexpr int kView = 128;
constexpr int kTargetWidth = 2 * kView;
constexpr int kRenderTextureRGBA32 = 0;
constexpr float kAdvancedTime = 5.0f;
// A quarter of a stripe at the graph's speed moves most of the pattern's
// texels; PVRTC's block colours blur the edges, so count only clear moves.
constexpr int kMovedChannelStep = 24;
constexpr double kMovedShare = 0.25;
// Rounding of the kit's 8-bit channels.
constexpr int kRadialTolerance = 2;

struct QuadVertex
{
    float x, y, z;
    float u, v;
};

// Pixels of one view of a frame read back, rows from the bottom.
struct FrameView
{
    const Image& frame;
    int left;
    const uint8_t* Pixel(int x, int y) const { return frame.GetRowPtr(y) + (left + x) * 4; }
};

int CountDistinctColors(const FrameView& view)
{
    std::vector<uint32_t> seen;
    for (int y = 0; y < kView; y += 4)
        for (int x = 0; x < kView; x += 4)
        {
            const uint8_t* p = view.Pixel(x, y);
            const uint32_t color = p[0] | p[1] << 8 | p[2] << 16;
            if (std::find(seen.begin(), seen.end(), color) == seen.end())
                seen.push_back(color);
        }
    return static_cast<int>(seen.size());
}

// Texels of the two views where some channel moved by at least the step.
double ShareMoved(const FrameView& before, const FrameView& after)
{
    int moved = 0;
    for (int y = 0; y < kView; ++y)
        for (int x = 0; x < kView; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(before.Pixel(x, y)[channel] - after.Pixel(x, y)[channel]) >= kMovedChannelStep)
                {
                    ++moved;
                    break;
                }
    return static_cast<double>(moved) / (kView * kView);
}

// The largest channel difference between texels that a ring centred on the
// view maps onto each other: mirrored left to right and across the diagonal.
int LargestAsymmetry(const FrameView& view)
{
    int largest = 0;
    for (int y = 0; y < kView; ++y)
        for (int x = 0; x < kView; ++x)
            for (int channel = 0; channel < 3; ++channel)
            {
                const int here = view.Pixel(x, y)[channel];
                largest = std::max({largest, std::abs(here - view.Pixel(kView - 1 - x, y)[channel]),
                                    std::abs(here - view.Pixel(y, x)[channel])});
            }
    return largest;
}

class ProceduralRugPictureTest : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        GlslProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateAsyncReadManager();
        CreatePersistentManager();
        m_TargetTexture = GfxDevice::CreateTextureID();
        m_Target = m_Device->CreateRenderColorSurface(m_TargetTexture, kTargetWidth, kView, 1, 1, kTextureDimension2D,
                                                      kRenderTextureRGBA32, 0);
        ASSERT_NE(nullptr, m_Target);
    }

    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            std::set<int32_t> loaded;
            GetPersistentManager()->CollectLoadedInstanceIDsAtPath(FilePath().c_str(), loaded);
            for (int32_t instanceID : loaded)
                if (Object* object = Object::IDToPointer(instanceID))
                    DestroySingleObject(object);
            GetSubstanceSystem()->Update(SubstanceSystem::kUpdateShuttingDown);
            CleanupPersistentManager();
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Device->DestroyRenderSurface(m_Target);
            m_Device->DeleteTexture(m_TargetTexture);
        }
        GlslProgramTest::TearDown();
    }

    static std::string FilePath() { return std::string(MOXEL_DATA_FOLDER) + "/sharedassets0.assets"; }

    template <class T> T* Load(int64_t localID)
    {
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndLocalID(FilePath().c_str(), localID);
        return DynamicObjectCast<T>(GetPersistentManager()->LoadObject(id));
    }

    // The main thread's procedural step, once a frame, until the condition holds.
    static bool PumpUntil(bool (*condition)(ProceduralTexture&, ProceduralTexture&), ProceduralTexture& a,
                          ProceduralTexture& b)
    {
        const auto end = std::chrono::steady_clock::now() + kBoundedWait;
        while (!condition(a, b) && std::chrono::steady_clock::now() < end)
        {
            GetSubstanceSystem()->Update(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition(a, b);
    }

    // Each texture on a quad over its own view, read back.
    Image DrawSideBySide(const ProceduralTexture& left, const ProceduralTexture& right)
    {
        Image frame(kTargetWidth, kView, kTexFormatRGBA32);
        GpuProgramCreationOutput output;
        GlslGpuProgramGLES* program = Build(kTexturedProgramGLES3, output);
        EXPECT_NE(nullptr, program);
        if (program == nullptr || output.channels == nullptr)
            return frame;
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        PreparePlainDraw(*m_Device, m_Target, kTargetWidth, kView, black);
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        programs[kShaderStageVertex] = program;
        parameters[kShaderStageVertex] = output.parameters;
        m_Device->SetShadersThreadable(programs, parameters, nullptr);
        const QuadVertex vertices[4] = {{-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}, {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        VertexBuffer* vertexBuffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(vertexBuffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace, sizeof(vertices),
                                     vertices, 0);
        IndexBuffer* indexBuffer = m_Device->CreateIndexBuffer();
        m_Device->UpdateIndexBuffer(indexBuffer, kGfxBufferUsageStatic, kGfxBufferUpdateReplace, sizeof(indices),
                                    indices, 0);
        VertexChannelsLayout layout;
        layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelTexCoord0] = {0, 12, kVertexFormatFloat, 2};
        VertexStreamSource stream{vertexBuffer, sizeof(QuadVertex), 0};
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        const ProceduralTexture* textures[2] = {&left, &right};
        for (int view = 0; view < 2; ++view)
        {
            m_Device->SetViewport({view * kView, 0, kView, kView});
            m_Device->SetTexture(kShaderStageFragment, 0, 0, textures[view]->GetTextureID(), kTextureDimension2D, 0.0f);
            m_Device->DrawBuffers(indexBuffer, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout),
                                  *output.channels);
        }
        EXPECT_TRUE(m_Device->ReadbackImage(frame, 0, 0, kTargetWidth, kView, 0, 0));
        m_Device->DeleteVertexBuffer(vertexBuffer);
        m_Device->DeleteIndexBuffer(indexBuffer);
        SetNoProgram(*m_Device);
        Destroy(program);
        return frame;
    }

    void WritePicture(const char* name, const Image& frame)
    {
        const std::string picture = testing::TempDir() + name;
        WriteBottomUpRGBA8Png(picture, kTargetWidth, kView, frame.GetImageData());
        std::printf("The procedural rug's pattern and medallion: %s\n", picture.c_str());
    }

    TextureID m_TargetTexture = 0;
    RenderSurfaceBase* m_Target = nullptr;
};

bool BothComputed(ProceduralTexture& a, ProceduralTexture& b)
{
    return a.GetUploadState() == ProceduralTexture::kStateComputed &&
           b.GetUploadState() == ProceduralTexture::kStateComputed;
}
}  // namespace

TEST_F(ProceduralRugPictureTest, BuiltRugGeneratesBothOutputsAtLoadAndItsStripesFollowTime)
{
    auto* rug = Load<ProceduralMaterial>(kRugMaterialID);
    ASSERT_NE(nullptr, rug) << "Data/sharedassets0.assets holds the rug's material";
    auto* pattern = Load<ProceduralTexture>(kPatternTextureID);
    auto* medallion = Load<ProceduralTexture>(kMedallionTextureID);
    ASSERT_NE(nullptr, pattern);
    ASSERT_NE(nullptr, medallion);
    EXPECT_EQ(kTexFormatPVRTC_RGBA4, pattern->GetComputedFormat());
    EXPECT_EQ(kTexFormatRGBA32, medallion->GetComputedFormat());
    ASSERT_TRUE(PumpUntil(&BothComputed, *pattern, *medallion)) << "both outputs generated at load";
    EXPECT_FALSE(rug->HasFlag(ProceduralMaterial::kFlagBroken));
    for (const ProceduralTexture* texture : {pattern, medallion})
    {
        EXPECT_EQ(kView, texture->GetDataWidth()) << texture->GetName();
        EXPECT_EQ(kView, texture->GetDataHeight()) << texture->GetName();
    }

    const Image first = DrawSideBySide(*pattern, *medallion);
    WritePicture("procedural-rug.png", first);
    const FrameView firstPattern{first, 0};
    const FrameView firstMedallion{first, kView};
    // Neither the placeholder's one blue texel nor a flat fill.
    EXPECT_GT(CountDistinctColors(firstPattern), 16);
    EXPECT_GT(CountDistinctColors(firstMedallion), 16);
    EXPECT_LE(LargestAsymmetry(firstMedallion), kRadialTolerance)
        << "the medallion's rings depend on the distance from the middle alone";

    // The service's animation step pushes the game time as "$time".
    SubstanceSystem& system = *GetSubstanceSystem();
    rug->SetFlag(ProceduralMaterial::kFlagAnimated);
    system.AddAnimatedMaterial(rug);
    system.SetGameTime(kAdvancedTime);
    system.Update(0);
    system.WaitForLoading();
    ASSERT_NE(nullptr, rug->FindInput("$time"));
    EXPECT_EQ(kAdvancedTime, rug->FindInput("$time")->value.scalar[0]);

    const Image second = DrawSideBySide(*pattern, *medallion);
    WritePicture("procedural-rug-later.png", second);
    EXPECT_GT(ShareMoved(firstPattern, FrameView{second, 0}), kMovedShare) << "the stripes moved";
    EXPECT_EQ(0.0, ShareMoved(firstMedallion, FrameView{second, kView})) << "no time input reaches the medallion";
}
