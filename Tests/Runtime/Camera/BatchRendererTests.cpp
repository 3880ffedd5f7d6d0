// The batch renderer: plain draws, batches split by pass binding, renderer
// type and batchability, pending properties applied before the next draw,
// and the build's dynamic batching switch.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/BuildSettings.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"

namespace
{
// What the device and the renderers were asked, in order: "m<x>" a world
// matrix with translation x, "p" the pending properties, "r<name><subset>" a
// plain draw, "b<names>" a batch, "+" or "-" for its dynamic batching flag.
std::string g_Log;

// Becomes the current graphics device for each test, so matrix changes and property applications
// land in the same string as the renderers' own entries. One shared log lets a single string
// comparison check the order across device and renderers.
class LoggingDevice : public GfxDeviceNull
{
public:
    void SetWorldMatrixAndType(const Matrix4x4f& world, TransformTypeFlags transformType) override
    {
        // The call is passed on before it is logged, so the null device still handles the matrix
        // as it would without the log.
        GfxDeviceNull::SetWorldMatrixAndType(world, transformType);
        // Element (0, 3) is the x translation. The cast drops any fraction, so At(3.0f) logs "m3";
        // keep test positions whole and distinct, or entries cannot be told apart.
        g_Log += "m" + std::to_string(static_cast<int>(world.Get(0, 3)));
    }
    void ApplyShaderProperties(const Shadrix::PropertySheet&) override { g_Log += "p"; }
};

// Draws nothing and records which path reached it: Render for a plain draw, RenderMultiple for a
// batch. Batchability and renderer type are constructor arguments, so a test can vary one without
// the other.
class DrawingRenderer : public SceneTestRenderer
{
public:
    DrawingRenderer(char name, bool batchable, uint8_t type = kRendererTypeForTests)
        : m_Name(name), m_Batchable(batchable)
    {
        m_RendererType = type;
    }

    void Render(int subsetIndex, const VertexChannelMap&) override
    {
        g_Log += std::string("r") + m_Name + std::to_string(subsetIndex);
    }
    bool CanDynamicBatch() const override { return m_Batchable; }
    // One renderer gets the call for the whole batch, so the names come from the instances and not
    // from this object. For a then b with the flag on the entry is "bab+": the first b marks the
    // batch, "ab" are its members.
    void RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                        const VertexChannelMap&) override
    {
        g_Log += "b";
        // The downcast holds only while the tests queue nothing but DrawingRenderer objects.
        for (int i = 0; i < count; ++i)
            g_Log += static_cast<DrawingRenderer*>(instances[i].renderer)->m_Name;
        g_Log += dynamicBatching ? "+" : "-";
    }

    char m_Name;
    bool m_Batchable;
};

TransformInfo At(float x)
{
    TransformInfo info;
    info.worldMatrix.SetTranslate(Vector3f(x, 0.0f, 0.0f));
    return info;
}

// The renderers and bindings are fixture members, so they outlive the BatchRenderer that each test
// body creates and hands their addresses to.
class BatchRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Log.clear();
        // The current device is owned by the globals, which destroy it when replaced.
        ASSERT_EQ(nullptr, GetGfxDeviceUnchecked());
        SetGfxDevice(LabelNewObject<LoggingDevice>(kMemGfxDeviceId));
        // With no flags set, this binding keeps even a batchable renderer out of a batch.
        m_Plain.flags = 0;
    }
    void TearDown() override
    {
        // Clearing the device here is what lets the null check in the next SetUp pass.
        SetGfxDevice(nullptr);
        // The build switch is global and one test turns it off; the tests that expect "+" need it
        // on.
        SetBuildEnablesDynamicBatching(true);
    }

    VertexChannelMap m_Batchable;
    // Set up exactly like m_Batchable, so a split between the two comes from their being different
    // objects, not from different flags.
    VertexChannelMap m_OtherBatchable;
    VertexChannelMap m_Plain;
    DrawingRenderer a{'a', true}, b{'b', true}, c{'c', true}, fixedOne{'f', false};
};

// Add only queues, so nothing is logged before Flush. A queue of one goes out as a matrix and a
// Render call, not as a batch of one, and flushing an empty queue adds nothing.
TEST_F(BatchRendererTest, ASingleQueuedDrawIsDrawnPlainly)
{
    BatchRenderer batch;
    batch.Add(&a, At(3.0f), 1, m_Batchable);
    EXPECT_EQ("", g_Log);
    EXPECT_EQ(1, batch.GetQueuedCount());
    batch.Flush();
    EXPECT_EQ("m3ra1", g_Log);
    EXPECT_EQ(0, batch.GetQueuedCount());
    batch.Flush();
    EXPECT_EQ("m3ra1", g_Log);
}

// The log splits into "bab+", "m3rc0" and "bab+". Renderer c can batch, so its binding alone
// forces the plain draw, and the later a and b must not be merged with the earlier pair, as that
// would change the draw order.
TEST_F(BatchRendererTest, ANonBatchableBindingBetweenTwoBatchableOnesMakesThreeSubmissions)
{
    BatchRenderer batch;
    batch.Add(&a, At(1.0f), 0, m_Batchable);
    batch.Add(&b, At(2.0f), 0, m_Batchable);
    batch.Add(&c, At(3.0f), 0, m_Plain);
    batch.Add(&a, At(4.0f), 0, m_Batchable);
    batch.Add(&b, At(5.0f), 0, m_Batchable);
    batch.Flush();
    EXPECT_EQ("bab+m3rc0bab+", g_Log);
}

TEST_F(BatchRendererTest, ABatchEndsWhenTheBindingTheRendererTypeOrBatchabilityChanges)
{
    DrawingRenderer otherType('o', true, SceneTestRenderer::kRendererTypeForTests + 1);
    struct Case
    {
        const char* what;
        DrawingRenderer* second;
        bool otherBinding;
        const char* log;
    };
    const Case cases[] = {
        {"same binding and type", &b, false, "bab+"},
        {"another binding", &b, true, "m1ra0m2rb0"},
        {"another renderer type", &otherType, false, "m1ra0m2ro0"},
        {"a renderer that cannot batch", &fixedOne, false, "m1ra0m2rf0"},
    };
    // Each case changes one property of the second draw. SetUp runs once per test, not per case,
    // so the log is cleared here.
    for (const Case& c : cases)
    {
        g_Log.clear();
        BatchRenderer batch;
        batch.Add(&a, At(1.0f), 0, m_Batchable);
        batch.Add(c.second, At(2.0f), 0, c.otherBinding ? m_OtherBatchable : m_Batchable);
        batch.Flush();
        EXPECT_EQ(c.log, g_Log) << c.what;
    }
}

// Properties are applied during Add, although the draw they belong to stays queued.
TEST_F(BatchRendererTest, PendingPropertiesAreAppliedBeforeTheDrawThatFollowsThem)
{
    BatchRenderer batch;
    batch.GetPendingProperties().SetFloat(1, 0.5f);
    batch.Add(&a, At(1.0f), 0, m_Batchable);
    EXPECT_EQ("p", g_Log);
    EXPECT_TRUE(batch.GetPendingProperties().IsEmpty());
    // Applied once: the next draw joins the batch without them.
    batch.Add(&b, At(2.0f), 0, m_Batchable);
    batch.GetPendingProperties().SetFloat(1, 0.25f);
    // RenderSingle draws at once and leaves the queue alone: the second "p" and "m7rc2" come
    // before a and b, which appear only at Flush.
    batch.RenderSingle(&c, At(7.0f), 2, m_Plain);
    EXPECT_EQ("ppm7rc2", g_Log);
    batch.Flush();
    EXPECT_EQ("ppm7rc2bab+", g_Log);
}

TEST_F(BatchRendererTest, DynamicBatchingIsOffWhenTheBuildSettingsClearTheirFlag)
{
    auto* settings =
        static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemManagerId, kCreateAndRegister));
    ASSERT_NE(nullptr, settings);
    settings->enableDynamicBatching = false;
    // The flag in the settings object reaches the global switch through AwakeFromLoad; setting the
    // field alone is not enough.
    settings->AwakeFromLoad(0);
    EXPECT_FALSE(GetBuildEnablesDynamicBatching());
    {
        BatchRenderer batch;
        batch.Add(&a, At(1.0f), 0, m_Batchable);
        batch.Add(&b, At(2.0f), 0, m_Batchable);
        // Draws are still grouped with the switch off; only the flag given to RenderMultiple
        // changes, hence "bab-" and not two plain draws.
        batch.Flush();
        // Allowed by the build but not by this batch renderer: off as well.
        settings->enableDynamicBatching = true;
        settings->AwakeFromLoad(0);
        batch.SetDynamicBatchingAllowed(false);
        batch.Add(&a, At(1.0f), 0, m_Batchable);
        batch.Add(&b, At(2.0f), 0, m_Batchable);
        batch.Flush();
    }
    EXPECT_EQ("bab-bab-", g_Log);
    DestroySingleObject(settings);
}
}  // namespace
