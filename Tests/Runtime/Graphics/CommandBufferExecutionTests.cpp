// Replaying command buffers: what an empty buffer leaves alone, target
// restoring, built-in and temporary target references, pass selection, the
// end of the walk at unknown codes and at records that do not fit, the
// inline property block check, and the script-given counts and sizes.
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Graphics/CommandBufferTestSupport.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"

namespace
{
// A buffer with one reference, released by the holder.
struct BufferHolder
{
    // Create hands over a buffer that already counts one reference, so the holder adds none. It
    // must not be copied: each copy would release that single reference again.
    explicit BufferHolder(const char* name) : buffer(*RenderingCommandBuffer::Create(name)) {}
    ~BufferHolder() { buffer.Release(); }
    RenderingCommandBuffer& buffer;
};

// Plays buffers against a shader of exactly three passes, so 0 to 2 are valid pass indices and -1
// stands for all three. The draws and errors the tests expect depend on that count.
class CommandBufferExecutionTest : public CommandBufferTest
{
protected:
    CommandBufferExecutionTest()
    {
        // The text comes before the material, which is created from this shader and has to find
        // its three passes.
        ScopedShaderGlobals::SetShaderText(*m_Shader, "Shader \"Test/ThreePasses\" { SubShader { Pass { } Pass { } "
                                                      "Pass { } } }");
        m_Material = Material::CreateMaterial(m_Shader, 0);
        m_Identity.SetIdentity();
    }
    ~CommandBufferExecutionTest() override
    {
        // The material goes before the shader it was made from. Both go before the base destructor
        // takes down the texture pool and the camera services.
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Shader);
    }

    // Plays the buffer directly, without an event list. Global properties that a buffer sets stay
    // in the default pass context afterwards, where the tests read them back.
    void Run(RenderingCommandBuffer& buffer) { Execute(buffer, GetDefaultPassContext()); }

    // Member initializers run after the base constructor, so the recording device is already
    // current when the shader is produced.
    Shader* m_Shader = ProduceObject<Shader>();
    Material* m_Material = nullptr;
    Matrix4x4f m_Identity;
};

TEST_F(CommandBufferExecutionTest, AnEmptyBufferTouchesNoDeviceState)
{
    BufferHolder holder("Empty");
    // Drops whatever building the fixture and the buffer sent to the device, so that the check
    // below sees only the replay.
    TakeCalls();
    Run(holder.buffer);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(CommandBufferExecutionTest, TheTargetIsRestoredOnlyAfterABufferThatSetOne)
{
    BufferHolder keeps("Keeps");
    const float color[4] = {0, 0, 0, 1};
    // A clear touches the device but sets no target, so the replay has nothing to restore and must
    // not bind targets at all.
    keeps.buffer.ClearRenderTarget(kGfxClearColor, color, 1.0f, 0);
    TakeCalls();
    Run(keeps.buffer);
    for (const std::string& call : TakeCalls())
        EXPECT_NE("SetRenderTargets", call);

    RenderTexture* texture = ProduceObject<RenderTexture>();
    texture->SetWidth(8);
    texture->SetHeight(8);
    texture->AwakeFromLoad(4);
    // Read before the replay, so the comparison is with whatever was bound at that moment and not
    // with a surface assumed to be the default.
    RenderSurfaceBase* before = m_Device.GetActiveRenderColorSurface(0);
    BufferHolder sets("Sets");
    RenderTargetRef target;
    target.instanceID = texture->GetInstanceID();
    sets.buffer.SetRenderTarget(target);
    Run(sets.buffer);
    EXPECT_EQ(before, m_Device.GetActiveRenderColorSurface(0));
    // The surface and the active texture are checked separately: both have to be back, or later
    // code would see the buffer's texture as still active.
    EXPECT_EQ(nullptr, m_Device.GetActiveRenderTexture());
    DestroySingleObject(texture);
}

TEST_F(CommandBufferExecutionTest, BuiltinTypesOneAndTwoAreTheBackBufferAndThreeFailsWithOneWarning)
{
    for (int type : {kBuiltinTargetCurrentActive, kBuiltinTargetCameraTarget})
    {
        BufferHolder holder("Builtin");
        RenderTexture* texture = nullptr;
        // A null texture is a valid result here and means the back buffer. Only the return value
        // tells success from failure, so callers have to check it before they look at the texture.
        EXPECT_TRUE(ResolveTarget(holder.buffer, type, -1, "SetRenderTarget", texture)) << type;
        EXPECT_EQ(nullptr, texture);
    }
    BufferHolder holder("Slots");
    RenderTargetRef slot;
    slot.builtinType = 3;
    holder.buffer.SetRenderTarget(slot);
    // Two failing records played twice make four failures, yet the log must hold a single line. A
    // buffer replayed each frame would otherwise flood it.
    holder.buffer.SetRenderTarget(slot);
    Run(holder.buffer);
    Run(holder.buffer);
    EXPECT_EQ(1u, m_Log.Count("CommandBuffer: built-in render texture type 3 not found while executing Slots "
                              "(SetRenderTarget)"));
}

TEST_F(CommandBufferExecutionTest, ATemporaryOfAnotherBufferIsNotFound)
{
    const int name = GetPropertyNameIndex("_CommandBufferTemp");
    BufferHolder owner("Owner");
    owner.buffer.GetTemporaryRT(name, 16, 16, 0, 0, 0, 0, 1);
    // The texture is made when the record is played, not when it is recorded, so the lookup below
    // needs this run first.
    Run(owner.buffer);
    // An ASSERT, because the next line dereferences the entry. An entry pairs the name with its
    // texture, which is in second.
    ASSERT_NE(nullptr, owner.buffer.FindTemporary(name));
    EXPECT_NE(nullptr, owner.buffer.FindTemporary(name)->second);

    BufferHolder other("Other");
    RenderTargetRef temporary;
    temporary.temporaryNameID = name;
    // Uses the very name that the owner holds at this moment. The lookup still fails, because
    // temporaries belong to the buffer that took them and are not shared by name.
    other.buffer.SetGlobalTexture(name, temporary);
    Run(other.buffer);
    EXPECT_TRUE(m_Log.Contains("CommandBuffer: temporary render texture _CommandBufferTemp not found while executing "
                               "Other (SetGlobalTexture)"));

    RenderTexture* found = nullptr;
    // With built-in type 0 the name decides, and in the owning buffer it leads to the same texture
    // that its table holds.
    EXPECT_TRUE(ResolveTarget(owner.buffer, 0, name, "SetRenderTarget", found));
    EXPECT_EQ(owner.buffer.FindTemporary(name)->second, found);
}

TEST_F(CommandBufferExecutionTest, PassMinusOneDrawsEveryPassAndOthersOutsideTheShaderAreRefused)
{
    struct Case
    {
        int pass;
        int draws;
        bool error;
    };
    // With three passes, -1 gives three draws and 1 gives one. -2 and 3 lie just outside the
    // accepted range on either side, so they draw nothing and log an error.
    const Case cases[] = {{-1, 3, false}, {1, 1, false}, {-2, 0, true}, {3, 0, true}};
    for (const Case& c : cases)
    {
        // Errors are logged once until this reset, so without it an earlier case could keep a
        // later one from logging.
        ResetLogMessageOnce();
        m_Device.proceduralVertexCounts.clear();
        BufferHolder holder("Passes");
        holder.buffer.DrawProcedural(m_Identity, m_Material->GetInstanceID(), c.pass, kPrimitiveTriangles, 3, 1,
                                     nullptr);
        // Cleared after recording, so that only messages from the replay count.
        m_Log.Clear();
        Run(holder.buffer);
        // The device adds one entry per draw, so the size is the number of passes drawn and not
        // the number of vertices.
        EXPECT_EQ(size_t(c.draws), m_Device.proceduralVertexCounts.size()) << c.pass;
        EXPECT_EQ(c.error, m_Log.Contains("RenderingCommandBuffer: invalid pass index " + std::to_string(c.pass) +
                                          " in DrawProcedural"))
            << c.pass;
    }
}

TEST_F(CommandBufferExecutionTest, DrawRendererRefusesPassesAndSubsetsTheRendererLacks)
{
    RendererObject object;
    // Only slot 0 is given a material, which leaves subset 0 as the one the cases can use.
    object.Renderer().SetMaterialAt(m_Material->GetInstanceID(), 0);
    const int32_t renderer = object.Renderer().GetInstanceID();
    struct Case
    {
        int subset;
        int pass;
        const char* error;
    };
    // Each row breaks one thing only: the first two have a good subset and a bad pass, the last
    // two a bad subset and a good pass. That way the expected message cannot come from the other
    // check.
    const Case cases[] = {
        {0, -2, "RenderingCommandBuffer: invalid pass index -2 in DrawRenderer"},
        {0, 3, "RenderingCommandBuffer: invalid pass index 3 in DrawRenderer"},
        {1, 0, "RenderingCommandBuffer: invalid subset index 1 in DrawRenderer (Renderers)"},
        {-1, 0, "RenderingCommandBuffer: invalid subset index -1 in DrawRenderer (Renderers)"},
    };
    for (const Case& c : cases)
    {
        BufferHolder holder("Renderers");
        holder.buffer.DrawRenderer(renderer, m_Material->GetInstanceID(), c.subset, c.pass);
        TakeCalls();
        Run(holder.buffer);
        EXPECT_TRUE(m_Log.Contains(c.error)) << c.error;
    }
    // A renderer that no longer exists is skipped without a word.
    m_Log.Clear();
    BufferHolder missing("Missing");
    // Pass -2 would be refused for a living renderer. That nothing is logged shows that the
    // renderer is looked up before the pass is checked.
    missing.buffer.DrawRenderer(renderer + 1000, m_Material->GetInstanceID(), 0, -2);
    Run(missing.buffer);
    EXPECT_FALSE(m_Log.Contains("RenderingCommandBuffer"));
}

TEST_F(CommandBufferExecutionTest, AnUnknownCodeEndsTheWalkNamingThePreviousCode)
{
    // The count is one past the last valid code, so it is the smallest number that no command
    // uses.
    const int32_t unknown = kRenderCommandCount;
    BufferHolder first("First");
    first.buffer.AppendBytes(&unknown, sizeof(unknown));
    // A valid draw behind the unknown code. The length of an unknown record cannot be known, so
    // the walk has no way to find where this one starts and has to stop.
    first.buffer.DrawProcedural(m_Identity, m_Material->GetInstanceID(), 0, kPrimitiveTriangles, 3, 1, nullptr);
    Run(first.buffer);
    // No command came before the first record, and the count, 14, is reported in place of a
    // previous code.
    EXPECT_TRUE(m_Log.Contains("Unknown RenderingCommandBuffer command: 14 (previous command: 14) in First"));
    EXPECT_TRUE(m_Device.proceduralVertexCounts.empty()) << "the rest of the stream is skipped";

    BufferHolder later("Later");
    const float color[4] = {};
    // The clear has code 7 and is played normally, so the error for 99 names 7 as the command
    // before it.
    later.buffer.ClearRenderTarget(kGfxClearColor, color, 1.0f, 0);
    const int32_t large = 99;
    later.buffer.AppendBytes(&large, sizeof(large));
    Run(later.buffer);
    EXPECT_TRUE(m_Log.Contains("Unknown RenderingCommandBuffer command: 99 (previous command: 7) in Later"));
}

TEST_F(CommandBufferExecutionTest, ARecordThatDoesNotFitEndsTheWalkWithOneError)
{
    BufferHolder whole("Whole");
    whole.buffer.SetGlobalFloat(GetPropertyNameIndex("_Whole"), 1.0f);
    whole.buffer.DrawProcedural(m_Identity, m_Material->GetInstanceID(), 0, kPrimitiveTriangles, 3, 1, nullptr);
    // Refers to storage inside the buffer, so whole has to outlive the loop, which copies prefixes
    // of the stream into new buffers.
    const std::vector<uint8_t>& stream = whole.buffer.GetStream();
    // Cut inside the second record's payload, then inside the first's code.
    for (size_t keep : {stream.size() - 5, size_t(2)})
    {
        ResetLogMessageOnce();
        m_Log.Clear();
        m_Device.proceduralVertexCounts.clear();
        BufferHolder cut("Cut");
        // Appends raw bytes, which allows a stream that the recording methods would not produce.
        cut.buffer.AppendBytes(stream.data(), keep);
        Run(cut.buffer);
        // The second replay stops at the same place but must not log again.
        Run(cut.buffer);
        EXPECT_EQ(1u, m_Log.Count("Truncated RenderingCommandBuffer command: ")) << keep;
        // Cut in the payload, the second record still has its whole code, and the error names 2.
        // With 2 bytes kept not even one four-byte code is complete, and the error names 10.
        EXPECT_TRUE(m_Log.Contains(keep > 8 ? "command: 2 (" : "command: 10 (")) << keep;
        EXPECT_TRUE(m_Log.Contains(") in Cut")) << keep;
        EXPECT_TRUE(m_Device.proceduralVertexCounts.empty());
    }
}

TEST_F(CommandBufferExecutionTest, APropertyBlockIsCheckedAgainstItsValueSlots)
{
    ShaderPropertyBlock properties;
    // A float and a vector give the block two descriptors, so the one changed further down is not
    // the first.
    properties.AddFloat(GetPropertyNameIndex("_Strength"), 0.5f);
    const float tint[4] = {1, 0, 0, 1};
    properties.AddVector(GetPropertyNameIndex("_Tint"), tint);
    BufferHolder good("Good");
    good.buffer.DrawProcedural(m_Identity, m_Material->GetInstanceID(), 0, kPrimitiveTriangles, 3, 1, &properties);
    // Clears the list, so that ApplyShaderProperties can only come from the replay of this draw.
    TakeCalls();
    Run(good.buffer);
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "ApplyShaderProperties"));
    ASSERT_EQ(1u, m_Device.proceduralVertexCounts.size());

    // The last descriptor pointed one slot further than the values reach.
    std::vector<uint8_t> stream = good.buffer.GetStream();
    InlinePropertyDescriptor last;
    // Descriptors are the last thing a draw with a block writes, so the final bytes of the stream
    // are the last descriptor. It is copied out and back because a byte offset promises no
    // alignment.
    std::memcpy(&last, stream.data() + stream.size() - sizeof(last), sizeof(last));
    // The slot count stays as it was, so the range now ends one slot behind the values. Playing it
    // unchecked would read descriptor bytes as property values.
    last.firstSlot = static_cast<uint16_t>(last.firstSlot + 1);
    std::memcpy(stream.data() + stream.size() - sizeof(last), &last, sizeof(last));
    BufferHolder bad("Bad");
    bad.buffer.AppendBytes(stream.data(), stream.size());
    // Proves that a bad block costs only its own draw. The record's sizes are intact, so the walk
    // can step over it and reach this command.
    bad.buffer.SetGlobalFloat(GetPropertyNameIndex("_AfterBadBlock"), 2.0f);
    Run(bad.buffer);
    Run(bad.buffer);
    EXPECT_EQ(1u, m_Log.Count("RenderingCommandBuffer: invalid property block in DrawProcedural (Bad)"));
    // The one entry left is the good buffer's draw, since the list is not cleared in between.
    // Neither replay of the bad buffer adds to it.
    EXPECT_EQ(1u, m_Device.proceduralVertexCounts.size()) << "the bad draw is skipped";
    const float* after = GetDefaultPassContext().properties.FindFloat(GetPropertyNameIndex("_AfterBadBlock"));
    ASSERT_NE(nullptr, after) << "the walk goes on after the skipped command";
    EXPECT_EQ(2.0f, *after);
}

TEST_F(CommandBufferExecutionTest, AColorCountOutsideOneToEightIsRefused)
{
    // 0 and 9 are the nearest values outside 1..8, and -1 covers a negative count coming from a
    // script.
    for (int count : {0, 9, -1})
    {
        ResetLogMessageOnce();
        m_Log.Clear();
        BufferHolder holder("Multi");
        RenderTargetRef colors[kMaxColorTargets];
        holder.buffer.SetRenderTargetMulti(count, colors, RenderTargetRef());
        TakeCalls();
        Run(holder.buffer);
        Run(holder.buffer);
        // The message says SetRenderTarget although the record came from SetRenderTargetMulti, and
        // playing it twice logs it once.
        EXPECT_EQ(1u, m_Log.Count("RenderingCommandBuffer: color target count " + std::to_string(count) +
                                  " outside 1..8 in SetRenderTarget (Multi)"));
        for (const std::string& call : TakeCalls())
            EXPECT_NE("SetRenderTargets", call) << count;
    }
}

TEST_F(CommandBufferExecutionTest, TemporarySizesAreClampedToTheDevicesLargest)
{
    const int largest = 64;
    const int saved = GetDeviceCaps().maxRenderTextureSize;
    GetDeviceCaps().maxRenderTextureSize = largest;
    const int name = GetPropertyNameIndex("_Huge");
    BufferHolder holder("Huge");
    // The width is 1048576, far over the limit of 64, while the height of 32 is within it. Each
    // side is clamped by itself, so the result is 64 x 32 and the proportions are not kept.
    holder.buffer.GetTemporaryRT(name, 1 << 20, 32, 0, 24, 1, 0, 1);
    Run(holder.buffer);
    // The limit is global, so it is put back before the first ASSERT, which could leave the test
    // early and pass the small limit on to later tests.
    GetDeviceCaps().maxRenderTextureSize = saved;
    ASSERT_NE(nullptr, holder.buffer.FindTemporary(name));
    RenderTexture* texture = holder.buffer.FindTemporary(name)->second;
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(largest, texture->GetWidth());
    EXPECT_EQ(32, texture->GetHeight());
    EXPECT_EQ(1, texture->GetFilterMode());
}

TEST_F(CommandBufferExecutionTest, ReleasingAnUnknownNameDoesNothingAndTwiceReleasesOnce)
{
    const int name = GetPropertyNameIndex("_Released");
    BufferHolder holder("Releases");
    holder.buffer.GetTemporaryRT(name, 8, 8, 0, 0, 0, 0, 1);
    // This name was never taken. The record is skipped, and the texture taken just before it stays
    // out, as the count of 1 shows.
    holder.buffer.ReleaseTemporaryRT(GetPropertyNameIndex("_NeverTaken"));
    Run(holder.buffer);
    EXPECT_EQ(1, GetRenderBufferManager()->GetTempBufferCount());
    // Empties the recording, so that the next run plays only the two releases and does not take a
    // texture again.
    holder.buffer.Clear();
    holder.buffer.ReleaseTemporaryRT(name);
    holder.buffer.ReleaseTemporaryRT(name);
    Run(holder.buffer);
    EXPECT_EQ(0, GetRenderBufferManager()->GetTempBufferCount());
    // One free texture shows that it went back to the pool for reuse and was not destroyed, and
    // that the second release did not hand it in again.
    EXPECT_EQ(1, GetRenderBufferManager()->GetFreeCount());
    EXPECT_TRUE(holder.buffer.GetTemporaries().empty());
}
}  // namespace
