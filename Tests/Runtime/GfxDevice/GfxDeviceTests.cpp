// The base device: state it keeps and forgets, the built-in values it writes,
// recording refusals, the ID counters, plugin events and the device globals.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/NativePluginRegistry.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Holds the state by value, so a snapshot keeps its numbers after the device changes and two
// moments can be compared.
struct StateSnapshot
{
    bool invertCulling;
    GfxCullMode forceCullMode;
    FogParams fog;
    GfxDevice::ImmediateAttributes immediate;
};

StateSnapshot Snapshot(const GfxDevice& device)
{
    return {device.GetInvertCulling(), device.GetForceCullMode(), device.GetFogParams(),
            device.GetImmediateAttributes()};
}

bool SameState(const StateSnapshot& a, const StateSnapshot& b)
{
    // memcmp compares bits, so fog and immediate attributes must match to the last byte: 0.0 and
    // -0.0 count as different, and any padding in the structs counts too.
    return a.invertCulling == b.invertCulling && a.forceCullMode == b.forceCullMode &&
           std::memcmp(&a.fog, &b.fog, sizeof(FogParams)) == 0 &&
           std::memcmp(&a.immediate, &b.immediate, sizeof(a.immediate)) == 0;
}
}  // namespace

TEST(GfxDevice, InvalidateStateForgetsCachedStateAndIsStableWhenRepeated)
{
    GfxDeviceNull device;
    // Each value set here differs from what the checks below expect, so those checks cannot pass
    // just because the device started out that way.
    device.SetInvertCulling(true);
    device.SetForceCullMode(kGfxCullBack);
    device.ImmediateColor(0.1f, 0.2f, 0.3f, 0.4f);
    device.ImmediateNormal(1, 2, 3);
    device.ImmediateTexCoord(2, 4, 5, 6);

    device.InvalidateState();
    const StateSnapshot first = Snapshot(device);
    EXPECT_FALSE(first.invertCulling);
    // The cull mode and the fog fields go to -1, while the immediate attributes go to usable
    // values: color 1, normal and texture coordinates 0.
    EXPECT_EQ(-1, first.forceCullMode);
    EXPECT_EQ(-1, first.fog.mode);
    EXPECT_EQ(-1.0f, first.fog.color[2]);
    EXPECT_EQ(-1.0f, first.fog.density);
    EXPECT_EQ(1.0f, first.immediate.color[0]);
    EXPECT_EQ(0.0f, first.immediate.normal[1]);
    EXPECT_EQ(0.0f, first.immediate.texCoords[2][0]);

    // A second call must change nothing. Comparing whole snapshots also covers the fields that
    // were not checked one by one above.
    device.InvalidateState();
    EXPECT_TRUE(SameState(first, Snapshot(device)));
}

TEST(GfxDevice, InvertProjectionFlipsOnlyOnChangeAndTogglesBackExactly)
{
    GfxDeviceNull device;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    // Elements are stored column by column, so 13 is row 1 of column 3 (4 * 3 + 1). A non-zero
    // value there shows that the flip negates more of the row than the diagonal element 5.
    projection.m_Data[13] = 0.25f;
    device.SetProjectionMatrix(projection);
    // This is a reference to the device's own values, so the later checks see each change without
    // fetching it again.
    BuiltinShaderValues& values = device.GetBuiltinParamValues();
    values.vectors[kBuiltinVectorProjectionParams] = Vector4f(1.0f, 0.3f, 1000.0f, 0.001f);

    // Asking for the setting already in force must leave the matrix untouched, byte for byte.
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(0, std::memcmp(&projection, &values.matrices[kBuiltinMatrixProjection], sizeof(Matrix4x4f)));

    device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(-1.0f, values.vectors[kBuiltinVectorProjectionParams].x);
    EXPECT_EQ(-projection.m_Data[5], values.matrices[kBuiltinMatrixProjection].m_Data[5]);
    EXPECT_EQ(-0.25f, values.matrices[kBuiltinMatrixProjection].m_Data[13]);
    // The repeated request must not negate again. If each call toggled, element 13 would be back
    // at 0.25 here.
    device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(-0.25f, values.matrices[kBuiltinMatrixProjection].m_Data[13]);

    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(1.0f, values.vectors[kBuiltinVectorProjectionParams].x);
    // The return trip has to be exact: a rounding error, or a zero that came back as -0.0, would
    // fail this comparison.
    EXPECT_EQ(0, std::memcmp(&projection, &values.matrices[kBuiltinMatrixProjection], sizeof(Matrix4x4f)));
}

TEST(GfxDevice, LODFadeQuantisesToSixteenthsBelowOne)
{
    struct Case
    {
        float fade;
        float quantized;
    };
    // The second number is the fade in sixteenths, held at 15/16. 0.07 * 16 = 1.12 gives 1/16 =
    // 0.0625, 0.99 * 16 = 15.84 gives 15/16 = 0.9375, and 1 and 2 are held at 0.9375 as well. -0.5
    // stays -8/16, so there is no lower limit at zero. All results are exact in binary, which
    // permits comparing floats for equality.
    const Case cases[] = {{1.0f, 0.9375f}, {0.5f, 0.5f}, {0.99f, 0.9375f}, {0.07f, 0.0625f}, {2.0f, 0.9375f},
                          {-0.5f, -0.5f}};
    GfxDeviceNull device;
    for (const Case& c : cases)
    {
        device.SetLODFade(c.fade);
        const Vector4f& stored = device.GetBuiltinParamValues().vectors[kBuiltinVectorLODFade];
        // x keeps the fade as given, even outside 0 to 1; only y is quantised.
        EXPECT_EQ(c.fade, stored.x) << c.fade;
        EXPECT_EQ(c.quantized, stored.y) << c.fade;
        EXPECT_EQ(0.0f, stored.z) << c.fade;
    }
}

TEST(GfxDevice, LightmapScaleOffsetFillsVectorAndMatrix)
{
    GfxDeviceNull device;
    device.SetLightmapScaleOffset(Vector4f(2, 3, 4, 5));
    const BuiltinShaderValues& values = device.GetBuiltinParamValues();
    EXPECT_EQ(Vector4f(2, 3, 4, 5), values.vectors[kBuiltinVectorLightmapST]);
    Matrix4x4f expected;
    expected.SetIdentity();
    // The scale (x, y) lands on the diagonal, elements 0 and 5, and the offset (z, w) in the last
    // column, elements 12 and 13. The rest must stay identity.
    expected.m_Data[0] = 2;
    expected.m_Data[5] = 3;
    expected.m_Data[12] = 4;
    expected.m_Data[13] = 5;
    EXPECT_EQ(0, std::memcmp(&expected, &values.matrices[kBuiltinMatrixLightmap], sizeof(Matrix4x4f)));
}

TEST(GfxDevice, DeviceProjectionMatrixMapsDepthUnlessGLDepthRange)
{
    // The values 1 to 16 are all different, so a mixed-up row or column shows.
    Matrix4x4f source;
    for (int i = 0; i < 16; ++i)
        source.m_Data[i] = static_cast<float>(i + 1);

    Matrix4x4f kept = source;
    // The third argument is true in both calls of this test, yet with the second one true nothing
    // changes, not even the sign of the y row.
    GfxDevice::CalculateDeviceProjectionMatrix(kept, true, true);
    EXPECT_EQ(0, std::memcmp(&source, &kept, sizeof(Matrix4x4f)));

    Matrix4x4f mapped = source;
    GfxDevice::CalculateDeviceProjectionMatrix(mapped, false, true);
    for (int column = 0; column < 4; ++column)
    {
        const float* in = source.m_Data + 4 * column;
        const float* out = mapped.m_Data + 4 * column;
        EXPECT_EQ(in[0], out[0]);
        EXPECT_EQ(-in[1], out[1]);
        // Depth becomes half of z plus half of w, which takes the range -w..w to 0..w. For the
        // first column, 1, 2, 3, 4 becomes 1, -2, 3.5, 4.
        EXPECT_EQ(0.5f * in[2] + 0.5f * in[3], out[2]);
        EXPECT_EQ(in[3], out[3]);
    }
}

TEST(GfxDevice, RecordingOperationsAreRefused)
{
    GfxDeviceNull device;
    LogCapture log;
    const int colors[4] = {};
    // Four refused calls must log four messages, one each. The pointers are null, so a call that
    // went on to use its arguments instead of refusing would fail here.
    device.RecordSetBlendState(nullptr, 0, nullptr, nullptr);
    device.RecordSetMaterial(colors, 0, nullptr, nullptr);
    device.RecordSetColor(0, nullptr, nullptr);
    device.RecordEnableFog(kGfxFogDisabled, nullptr, nullptr, nullptr);
    EXPECT_EQ(4u, log.Count("GfxDevice does not support recording"));
}

TEST(GfxDevice, WorldMatrixAndTypeSetsWindingFromTheMirrorBit)
{
    // Overriding the winding call records every value the base class sends, in order, including a
    // repeated or a false one.
    struct WindingDevice : GfxDeviceNull
    {
        void SetNegativeScaleWinding(bool negative) override { windings.push_back(negative); }
        std::vector<bool> windings;
    } device;
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[12] = 7.0f;
    // Only the odd negative scale flag decides the winding; the non-uniform flag is set in both
    // calls and must not matter. The second call must send false explicitly, or the mirrored
    // winding would stay in force for the next object.
    device.SetWorldMatrixAndType(world, ToTransformTypeFlags(kTransformOddNegativeScale | kTransformNonUniformScale));
    device.SetWorldMatrixAndType(world, kTransformNonUniformScale);
    EXPECT_EQ((std::vector<bool>{true, false}), device.windings);
    EXPECT_EQ(7.0f, device.GetWorldMatrix().m_Data[12]);
}

TEST(GfxDevice, NativeTextureMapAnswersZeroForUnknownAndReplacesOnReRegister)
{
    // The map is created and destroyed by free functions, apart from any device, so the test has
    // to bracket its use itself.
    CreateTextureIdMap();
    GfxDeviceNull device;
    // Zero is the answer for an ID without an entry, so a texture registered with native ID 0
    // could not be told from an unknown one.
    EXPECT_EQ(0u, device.GetNativeTextureID(42));
    device.RegisterNativeTexture(42, 7);
    device.RegisterNativeTexture(42, 9);
    EXPECT_EQ(9u, device.GetNativeTextureID(42));
    device.UnregisterNativeTexture(42);
    EXPECT_EQ(0u, device.GetNativeTextureID(42));
    DestroyTextureIdMap();
}

TEST(GfxDevice, DestroyGpuProgramAndRealDeviceIgnoreNothingToDestroy)
{
    GfxDeviceNull device;
    device.DestroyGpuProgram(nullptr);
    DestroyRealGfxDevice();
    // The getter falls back to the current device when no real one is set, so null here also
    // requires that no current device is installed. The local device above never is.
    EXPECT_EQ(nullptr, GetRealGfxDevice());
}

TEST(GfxDevice, ShaderChannelNamesMatchWithoutLetterCase)
{
    struct Case
    {
        const char* name;
        int channel;
    };
    // Texture coordinate n maps to channel 3 + n for n up to 3, so TexCoord3 gives 6 and texcoord4
    // gives -1 instead of running into TANGENT at 7. The whole name has to match: a trailing space
    // or an empty name gives -1.
    const Case cases[] = {{"VERTEX", 0},    {"normal", 1},    {"Color", 2},    {"TEXCOORD", 3}, {"texcoord1", 4},
                          {"TexCoord3", 6}, {"TANGENT", 7},   {"texcoord4", -1}, {"", -1},      {"VERTEX ", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.channel, GetShaderChannelFromName(c.name)) << c.name;
}

TEST(GfxDevice, VertexChannelMapBindsAndUnbinds)
{
    VertexChannelMap map;
    EXPECT_EQ(0u, map.slotMask);
    EXPECT_EQ(VertexChannelMap::kUnbound, map.slots[27]);
    map.Bind(kShaderChannelNormal, 3);
    // A slot of -1 marks the channel as present without taking a slot. The channel mask then has
    // both bits, while the slot mask keeps only bit 3, that is 8.
    map.Bind(kShaderChannelColor, -1);
    EXPECT_EQ(1u << 3, map.slotMask);
    EXPECT_EQ((1u << kShaderChannelNormal) | (1u << kShaderChannelColor), map.channelMask);
    EXPECT_EQ(kShaderChannelNormal, map.slots[3]);
    map.Unbind(3);
    EXPECT_EQ(0u, map.slotMask);
    EXPECT_EQ(VertexChannelMap::kUnbound, map.slots[3]);
}

TEST(GfxDeviceIDs, TextureAndComputeBufferIDsStartAtOneAndStayUniqueAcrossThreads)
{
    // A counter holds the last ID given out, so 0 makes the next one 1. Both kinds start at 1
    // because each has its own counter.
    SetGfxDeviceIDCountersForTests(0, 0);
    EXPECT_EQ(1, GfxDevice::CreateTextureID());
    EXPECT_EQ(1, GfxDevice::CreateComputeBufferID());

    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    // The outer vector gets its full size before any thread starts, and each thread appends only
    // to its own list. No lock is needed, and the only thing contended is the ID counter.
    std::vector<std::vector<int>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&issued, t] {
            for (int i = 0; i < kPerThread; ++i)
                issued[t].push_back(GfxDevice::CreateTextureID());
        });
    }
    // All threads must be joined before the lists are read.
    for (std::thread& thread : threads)
        thread.join();
    std::vector<int> all;
    for (const std::vector<int>& ids : issued)
        all.insert(all.end(), ids.begin(), ids.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
    // ID 1 was taken above, so the threads get 2 to 8001 (1 + 4 * 2000). 8000 distinct values
    // between these ends leave no gap.
    EXPECT_EQ(2, all.front());
    EXPECT_EQ(1 + kThreads * kPerThread, all.back());
}

TEST(GfxDeviceIDs, CountersStopAtTheLargestIDWithALoggedError)
{
    using CreateFunction = int (*)();
    const CreateFunction creators[] = {&GfxDevice::CreateTextureID, &GfxDevice::CreateComputeBufferID};
    for (CreateFunction create : creators)
    {
        // One step below the limit, the first call still gives INT_MAX. Each later call returns 0
        // and logs again instead of overflowing, hence two messages for two refusals. The capture
        // lives inside the loop, so the count starts afresh for each creator.
        SetGfxDeviceIDCountersForTests(INT_MAX - 1, INT_MAX - 1);
        LogCapture log;
        EXPECT_EQ(INT_MAX, create());
        EXPECT_EQ(0, create());
        EXPECT_EQ(0, create());
        EXPECT_EQ(2u, log.Count("IDs are exhausted"));
    }
    // The counters outlast the test; left at the limit, they would make later creations return 0.
    SetGfxDeviceIDCountersForTests(0, 0);
}

namespace
{
// Callbacks are plain function pointers and cannot carry a target, so they write to this global. A
// test that uses it has to clear it first.
std::vector<int> g_PluginEvents;
void RecordPluginEvent(int eventID) { g_PluginEvents.push_back(eventID); }

class CountingDevice : public GfxDeviceNull
{
public:
    void BeginPluginEvent() override
    {
        // Counts the call and then runs the base version, so an event behaves as on a plain null
        // device.
        ++begins;
        GfxDeviceNull::BeginPluginEvent();
    }
    void EndPluginEvent() override
    {
        ++ends;
        GfxDeviceNull::EndPluginEvent();
    }
    int begins = 0;
    int ends = 0;
};
}  // namespace

TEST(GfxDevicePlugins, PluginEventsReachEveryCallbackInOrderAndOnlyWithADevice)
{
    g_PluginEvents.clear();
    ClearNativePlugins();
    RegisterNativePlugin({"first", &RecordPluginEvent});
    // An entry without a callback must be skipped, and must not get its own begin and end pair.
    RegisterNativePlugin({"no callback", nullptr});
    RegisterNativePlugin({"second", &RecordPluginEvent});

    CountingDevice unused;
    // The device exists but is not installed as the current one, so the event reaches no callback
    // and does not even begin.
    unused.IssuePluginEvent(5);
    EXPECT_TRUE(g_PluginEvents.empty());
    EXPECT_EQ(0, unused.begins);

    // Allocated with a label rather than on the stack because DestroyGfxDevice below disposes of
    // the installed device.
    auto* device = LabelNewObject<CountingDevice>(kMemGfxDeviceId);
    SetGfxDevice(device);
    device->SetInvertCulling(true);
    device->IssuePluginEvent(9);
    EXPECT_EQ((std::vector<int>{9, 9}), g_PluginEvents);
    // Begin and end wrap each callback, not the event as a whole: one event and two callbacks give
    // two pairs.
    EXPECT_EQ(2, device->begins);
    EXPECT_EQ(2, device->ends);
    // The event also makes the device forget its cached state, since native code may have changed
    // the real state behind it.
    EXPECT_FALSE(device->GetInvertCulling());
    DestroyGfxDevice();
    ClearNativePlugins();
}

namespace
{
struct RecordingVRDevice : IVRDevice
{
    // The hundreds tell which method was called and the rest is the argument, so one list checks
    // target, value and order: NotifyB(2) becomes 202.
    void NotifyA(int value) override { calls.push_back(100 + value); }
    void NotifyB(int value) override { calls.push_back(200 + value); }
    void NotifyC(int value) override { calls.push_back(300 + value); }
    std::vector<int> calls;
};

std::vector<const char*> g_ResetOrder;
void ReleaseHook() { g_ResetOrder.push_back("release"); }
void RestoreHook() { g_ResetOrder.push_back("restore"); }
}  // namespace

TEST(GfxDevicePlugins, VRNotificationsForwardOnlyToAnExistingVRDevice)
{
    GfxDeviceNull device;
    SetIVRDevice(nullptr);
    // With no VR device set the call must be dropped quietly; the final list has no entry for it.
    device.NotifyVRDeviceA(1);
    RecordingVRDevice vr;
    SetIVRDevice(&vr);
    device.NotifyVRDeviceA(1);
    device.NotifyVRDeviceB(2);
    device.NotifyVRDeviceC(3);
    // The global points at a local object, so it has to be cleared before that object goes out of
    // scope.
    SetIVRDevice(nullptr);
    EXPECT_EQ((std::vector<int>{101, 202, 303}), vr.calls);
}

TEST(GfxDeviceResetHooks, HooksRunInTheirListsAndAFullListRefuses)
{
    g_ResetOrder.clear();
    ASSERT_TRUE(RegisterGfxDeviceReleaseHook(&ReleaseHook));
    ASSERT_TRUE(RegisterGfxDeviceRestoreHook(&RestoreHook));
    RunGfxDeviceReleaseHooks();
    RunGfxDeviceRestoreHooks();
    EXPECT_EQ((std::vector<const char*>{"release", "restore"}), g_ResetOrder);
    UnregisterGfxDeviceResetHooks(&ReleaseHook, &RestoreHook);

    // Registering the same hook again is not rejected; each call takes another entry. The loop
    // fills the list exactly, which works only because the hooks above were unregistered first.
    for (int i = 0; i < kGfxDeviceResetHookCount; ++i)
        ASSERT_TRUE(RegisterGfxDeviceReleaseHook(&ReleaseHook));
    LogCapture log;
    EXPECT_FALSE(RegisterGfxDeviceReleaseHook(&ReleaseHook));
    EXPECT_TRUE(log.Contains("no free entry"));
    // One call removes every copy of the hook, as the empty run below shows, and it accepts a
    // restore hook that is not registered at the moment.
    UnregisterGfxDeviceResetHooks(&ReleaseHook, &RestoreHook);
    g_ResetOrder.clear();
    RunGfxDeviceReleaseHooks();
    EXPECT_TRUE(g_ResetOrder.empty());
}

TEST(GfxDeviceGlobals, RealDeviceFallsBackToTheCurrentDevice)
{
    // Needs a clean start: a device left installed by an earlier test would fail here.
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_EQ(nullptr, GetGfxDeviceUnchecked());
    CreateNullGfxDevice();
    EXPECT_EQ(kGfxRendererNull, GetGfxDevice().GetRenderer());
    EXPECT_EQ(&GetGfxDevice(), GetRealGfxDevice());
    auto* real = LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId);
    SetRealGfxDevice(real);
    EXPECT_EQ(real, GetRealGfxDevice());
    EXPECT_TRUE(IsRenderThread());
    // Destroys only the real device. The current one stays, and the getter falls back to it again.
    DestroyRealGfxDevice();
    EXPECT_EQ(&GetGfxDevice(), GetRealGfxDevice());
    DestroyGfxDevice();
}
