// The device client in its modes over a null device that logs the calls
// reaching it, the command format, and the worker's safeguards.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Appended to by the device on the worker thread; read by the test after a
// reply, which orders the two.
std::vector<std::string> g_ClientTestCalls;
// Set by a test to make the device lost until it is repaired on its thread.
std::atomic<bool> g_ClientTestDeviceLost = false;

// The real states the log device makes: one slot per creation, so a real
// state's slot tells which creation made it.
uint8_t g_ClientTestStates[16];
// Counts creations and is never reset by the device, so a test that expects fixed slots must set
// it to 0 first. MakeState takes it modulo 16, so a seventeenth creation would get slot 0 again.
int g_ClientTestStateCount = 0;

// Each override turns its call into one line of text, which the tests compare character for
// character, so a changed format string needs the expected strings changed with it. A call with no
// override here leaves no trace in the log. Where the base class is called as well, that happens
// before the line is added.
class CallLogDevice : public GfxDeviceNull
{
public:
    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override
    {
        // Only alphaToMask is logged, the one field in which the tests' two blend descriptions
        // differ.
        return MakeState<DeviceBlendState>(FormatString("CreateBlendState %d", desc.alphaToMask));
    }
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override
    {
        return MakeState<DeviceStencilState>(FormatString("CreateStencilState %d", desc.readMask));
    }
    void SetBlendState(const DeviceBlendState* state, float alphaTestRef) override
    {
        // %g drops trailing zeros: a reference of 0.5f is logged as "0.5" and 0.0f as "0".
        g_ClientTestCalls.push_back(FormatString("SetBlendState %d %g", Slot(state), alphaTestRef));
    }
    void SetGlobalDepthBias(float bias, float slopeBias) override
    {
        GfxDeviceNull::SetGlobalDepthBias(bias, slopeBias);
        g_ClientTestCalls.push_back(FormatString("SetGlobalDepthBias %g %g", bias, slopeBias));
    }
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filterMode,
                          TextureWrapMode wrapMode, int anisoLevel, float mipBias, bool hasMipMaps,
                          TextureColorSpace colorSpace) override
    {
        g_ClientTestCalls.push_back(FormatString("SetTextureParams %d %d %d %d %d %g %d %d", texture, dimension,
                                                 filterMode, wrapMode, anisoLevel, mipBias, hasMipMaps, colorSpace));
    }
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        g_ClientTestCalls.push_back(FormatString("SetRenderTargets %d", setup.colorCount));
    }
    DeviceTextureCombiners* CreateTextureCombiners(int stageCount, const Shadrix::TextureStage*,
                                                   const ShaderPassContext&, bool, bool) override
    {
        g_ClientTestCalls.push_back(FormatString("CreateTextureCombiners %d", stageCount));
        return nullptr;
    }
    void DeleteTextureCombiners(DeviceTextureCombiners*& combiners) override
    {
        g_ClientTestCalls.push_back("DeleteTextureCombiners");
        // The parameter is a reference to the caller's pointer, so the caller is left with null
        // and not with a set already deleted.
        combiners = nullptr;
    }
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override
    {
        g_ClientTestCalls.push_back(FormatString("SetStencilState %d %d", Slot(state), stencilRef));
    }
    void SetViewport(const RectInt& rect) override
    {
        GfxDeviceNull::SetViewport(rect);
        g_ClientTestCalls.push_back(FormatString("SetViewport %d %d %d %d", rect.x, rect.y, rect.width, rect.height));
    }
    void SetWorldMatrix(const Matrix4x4f& matrix) override
    {
        GfxDeviceNull::SetWorldMatrix(matrix);
        // Element 12 stands for the whole matrix. The tests start from an identity matrix, where
        // it is 0, and give it a value of their own.
        g_ClientTestCalls.push_back(FormatString("SetWorldMatrix %g", matrix.m_Data[12]));
    }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override
    {
        g_ClientTestCalls.push_back(FormatString("Clear %u %g %g %d", flags, color[0], depth, stencil));
    }
    void DisableScissor() override
    {
        GfxDeviceNull::DisableScissor();
        g_ClientTestCalls.push_back("DisableScissor");
    }
    void BeginFrame() override { g_ClientTestCalls.push_back("BeginFrame"); }
    void EndFrame() override { g_ClientTestCalls.push_back("EndFrame"); }
    void PresentFrame() override { g_ClientTestCalls.push_back("PresentFrame"); }
    void AcquireThreadOwnership() override { g_ClientTestCalls.push_back("AcquireThreadOwnership"); }
    void ReleaseThreadOwnership() override { g_ClientTestCalls.push_back("ReleaseThreadOwnership"); }
    bool IsValidState() override
    {
        g_ClientTestCalls.push_back("IsValidState");
        // The answer is read from the flag on each call, so a query after HandleInvalidState sees
        // the repaired device.
        return !g_ClientTestDeviceLost;
    }
    bool HandleInvalidState() override
    {
        g_ClientTestCalls.push_back("HandleInvalidState");
        g_ClientTestDeviceLost = false;
        return true;
    }

private:
    // The result is the address of one byte in g_ClientTestStates, cast to the state type. It
    // serves only as an identity and must not be read through. Slot undoes it by subtraction: the
    // second creation after a reset returns the address of byte 1, which Slot turns back into 1.
    template <class State>
    static State* MakeState(const std::string& call)
    {
        g_ClientTestCalls.push_back(call);
        return reinterpret_cast<State*>(&g_ClientTestStates[g_ClientTestStateCount++ % 16]);
    }
    // -1 for no state.
    static int Slot(const void* state)
    {
        return state != nullptr ? static_cast<int>(static_cast<const uint8_t*>(state) - g_ClientTestStates) : -1;
    }
};

// The factory handed to the client and to the worker. Renderers other than the null one get
// nullptr, which CreationFollowsItsFlags uses to make creation fail. The label matches the one the
// tests pass to LabelDeleteObject when the factory's device itself is returned to them.
GfxDevice* MakeCallLogDevice(int renderer)
{
    return renderer == kGfxRendererNull ? LabelNewObject<CallLogDevice>(kMemGfxDeviceId) : nullptr;
}

// Looks through the names of all threads in this process, as Linux lists them under /proc. A
// worker left over from any other client would therefore be found too, so each test has to delete
// its client. Without a readable task directory the answer is false.
bool WorkerThreadExists()
{
    bool found = false;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(tasks))
        {
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            // Linux keeps at most 15 characters of a thread's name, and this one has exactly 15.
            // Entries whose comm file can't be read, such as "." or a thread that has just ended,
            // fail getline and are passed over.
            if (std::getline(comm, name) && name == "MoxelGfxDeviceW")
                found = true;
        }
        closedir(tasks);
    }
    return found;
}

// The calls made on the client, the same in every mode.
void MakeClientCalls(GfxDevice& client)
{
    // The frame has to be opened first, since an EndFrame outside a frame doesn't reach the
    // device.
    client.BeginFrame();
    client.SetViewport(RectInt{1, 2, 30, 40});
    const float color[4] = {0.5f, 0.0f, 0.0f, 1.0f};
    client.Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 3);
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[12] = 7.0f;
    client.SetWorldMatrix(world);
    client.DisableScissor();
    client.SetGlobalDepthBias(2.0f, -1.5f);
    client.SetTextureParams(9, kTextureDimension2D, kTextureFilterPoint, kTextureWrapRepeat, 4, 0.25f, true,
                            kTextureColorSpaceLinear);
    client.EndFrame();
    client.PresentFrame();
}

// What MakeClientCalls should leave in the log, in the same order. Enumerators and bools appear as
// numbers: in the SetTextureParams line, 9 is the texture, 2 the dimension, two zeros the point
// filter and repeat wrap, 4 the anisotropy, 0.25 the mip bias, 1 the mipmap flag and 0 the linear
// colour space.
const std::vector<std::string> kClientCalls = {"BeginFrame",
                                               "SetViewport 1 2 30 40",
                                               "Clear 3 0.5 1 3",
                                               "SetWorldMatrix 7",
                                               "DisableScissor",
                                               "SetGlobalDepthBias 2 -1.5",
                                               "SetTextureParams 9 2 0 0 4 0.25 1 0",
                                               "EndFrame",
                                               "PresentFrame"};

// The worker's start hands the device to its thread; once the worker has
// answered, those calls are done and the log starts empty.
void ForgetStartUpCalls(GfxDevice& client)
{
    // The wait must precede the clear. The log has no lock, so without the worker's answer it
    // could still be appending while the vector is emptied, or add a start-up call afterwards.
    client.FinishRendering();
    g_ClientTestCalls.clear();
}

// Runs each test once per set of creation flags, and owns the single client that a test makes
// through Create.
class GfxDeviceClientModes : public testing::TestWithParam<uint32_t>
{
protected:
    void SetUp() override
    {
        g_ClientTestCalls.clear();
        g_ClientTestStateCount = 0;
    }
    void TearDown() override
    {
        // A test that fails before its repair would otherwise leave the device lost for the next
        // one.
        g_ClientTestDeviceLost = false;
        // The pointer is still null when a test never called Create or when creation failed.
        if (m_Client != nullptr)
            LabelDeleteObject(m_Client, kMemGfxDeviceId);
    }
    GfxDeviceClient& Create(uint32_t flags)
    {
        // The downcast holds for the flags the suite is instantiated with. With kGfxClientNone the
        // function returns the factory's own device, which is no GfxDeviceClient, so that value
        // must not be added to the suite.
        m_Client = static_cast<GfxDeviceClient*>(CreateGfxDeviceClient(kGfxRendererNull, flags, &MakeCallLogDevice));
        EXPECT_NE(nullptr, m_Client);
        ForgetStartUpCalls(*m_Client);
        return *m_Client;
    }
    GfxDeviceClient* m_Client = nullptr;
};
}  // namespace

TEST_P(GfxDeviceClientModes, EveryCallReachesTheRealDeviceWithItsArgumentsInOrder)
{
    GfxDeviceClient& client = Create(GetParam());
    MakeClientCalls(client);
    // In threaded mode the calls may still be waiting in the stream; only after this reply may the
    // log be read.
    client.FinishRendering();
    EXPECT_EQ(kClientCalls, g_ClientTestCalls);
}

// No FinishRendering stands between a set and its query, so the getters have to be right even when
// the worker hasn't yet reached the command.
TEST_P(GfxDeviceClientModes, MirroredQueriesAnswerWhatWasSet)
{
    GfxDeviceClient& client = Create(GetParam());
    EXPECT_FALSE(client.IsScissorEnabled()) << "no scissor before any scissor call";
    client.SetViewport(RectInt{4, 5, 6, 7});
    const RectInt viewport = client.GetViewport();
    EXPECT_EQ(4, viewport.x);
    EXPECT_EQ(7, viewport.height);
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[12] = 3.0f;
    client.SetWorldMatrix(world);
    EXPECT_EQ(3.0f, client.GetWorldMatrix().m_Data[12]);
    Matrix4x4f view;
    view.SetIdentity();
    client.SetViewMatrix(view);
    EXPECT_EQ(0.0f, client.GetWorldMatrix().m_Data[12]) << "a view matrix resets the world matrix";
    client.SetGlobalDepthBias(1.0f, 2.0f);
    EXPECT_EQ(1.0f, client.GetGlobalDepthBias());
}

TEST_P(GfxDeviceClientModes, CPUFencesCountOnlyWhenThreaded)
{
    GfxDeviceClient& client = Create(GetParam());
    const bool threaded = (GetParam() & kGfxClientThreaded) != 0;
    // The first fence of a threaded client is number 1. Without a worker there is nothing to wait
    // for: the fence is 0 and waiting on it returns at once.
    const int fence = client.InsertCPUFence();
    EXPECT_EQ(threaded ? 1 : 0, fence);
    client.WaitOnCPUFence(fence);
    if (threaded)
    {
        LogCapture log;
        // Fence 2 was never inserted, so no worker would ever reach it. The wait has to log the
        // error and return instead of blocking for good.
        client.WaitOnCPUFence(fence + 1);
        EXPECT_TRUE(log.Contains("CPU fence is invalid or very old!"));
    }
}

// The player's repair of a lost device asks the real device on its own
// thread and sees the state it leaves, not an answer the client keeps.
TEST_P(GfxDeviceClientModes, ALostDeviceIsRepairedOnTheRealDevice)
{
    GfxDeviceClient& client = Create(GetParam());
    // Set after Create, so that the start-up calls meet a working device.
    g_ClientTestDeviceLost = true;
    EXPECT_FALSE(client.IsValidState());
    EXPECT_TRUE(client.HandleInvalidState());
    EXPECT_TRUE(client.IsValidState());
    client.FinishRendering();
    // All three calls must appear. If the client answered the second IsValidState from a stored
    // value, the last entry would be absent.
    const std::vector<std::string> expected = {"IsValidState", "HandleInvalidState", "IsValidState"};
    EXPECT_EQ(expected, g_ClientTestCalls);
}

TEST_P(GfxDeviceClientModes, EndFrameOutsideAFrameReachesNothing)
{
    GfxDeviceClient& client = Create(GetParam());
    // No BeginFrame has been called on this client, so there is no open frame to end.
    client.EndFrame();
    client.FinishRendering();
    EXPECT_TRUE(g_ClientTestCalls.empty());
}

// The client hands out its own state objects: one per description, which
// the real device makes once; setting one passes the real state on.
TEST_P(GfxDeviceClientModes, EqualStateDescriptionsShareOneStateMadeOnce)
{
    GfxDeviceClient& client = Create(GetParam());
    GfxBlendStateDesc desc;
    const DeviceBlendState* first = client.CreateBlendState(desc);
    EXPECT_EQ(first, client.CreateBlendState(desc)) << "an equal description";
    GfxBlendStateDesc last = desc;
    last.alphaToMask = 1;
    const DeviceBlendState* other = client.CreateBlendState(last);
    EXPECT_NE(first, other) << "a description differing in its last byte";
    client.SetBlendState(first, 0.5f);
    client.SetBlendState(other, 0.25f);
    client.SetBlendState(nullptr, 0.0f);
    client.FinishRendering();
    // The two descriptions were created in slots 0 and 1, and these are the slots the set calls
    // carry. The repeated creation adds no line, and the null state arrives as -1. The numbers
    // rely on SetUp having reset the slot count.
    const std::vector<std::string> expected = {"CreateBlendState 0", "CreateBlendState 1", "SetBlendState 0 0.5",
                                               "SetBlendState 1 0.25", "SetBlendState -1 0"};
    EXPECT_EQ(expected, g_ClientTestCalls);
}

// Targets of unequal sizes are set all the same, with a logged error; a
// back buffer's colour surface is never compared with its depth surface.
TEST_P(GfxDeviceClientModes, RenderTargetsOfUnequalSizesAreSetWithALoggedError)
{
    GfxDeviceClient& client = Create(GetParam());
    // All heights are 16, so only the width can differ. A 64 wide colour surface with a 32 wide
    // depth surface is an error, while the same pair passes without one when the colour surface is
    // marked as back buffer.
    const struct
    {
        const char* name;
        int depthWidth;
        uint8_t backBuffer;
        bool logged;
    } cases[] = {{"equal sizes", 64, 0, false}, {"a narrower depth", 32, 0, true}, {"the back buffer", 32, 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderSurfaceBase color;
        color.width = 64;
        color.height = 16;
        color.backBuffer = c.backBuffer;
        RenderSurfaceBase depth;
        depth.width = c.depthWidth;
        depth.height = 16;
        LogCapture log;
        client.SetRenderTargets(SingleColorTargetSetup(&color, &depth));
        client.FinishRendering();
        EXPECT_EQ(c.logged, log.Contains("Dimensions of color surface does not match dimensions of depth surface"));
        EXPECT_EQ(std::vector<std::string>{"SetRenderTargets 1"}, g_ClientTestCalls);
        // Each case expects exactly one call in the log, so the call of the case before must be
        // gone.
        g_ClientTestCalls.clear();
    }
}

// More stages than the device has texture units are refused before they
// reach it; a null set is not deleted.
TEST_P(GfxDeviceClientModes, CombinerSetsAreCheckedBeforeTheyReachTheDevice)
{
    GfxDeviceClient& client = Create(GetParam());
    const int units = GetDeviceCaps().maxTextureUnits;
    const ShaderPassContext context{};
    // One stage over the limit: the result is null and no line is logged. The next call, with
    // exactly the limit, has to get through, which pins the boundary.
    EXPECT_EQ(nullptr, client.CreateTextureCombiners(units + 1, nullptr, context, false, false));
    client.CreateTextureCombiners(units, nullptr, context, false, false);
    DeviceTextureCombiners* none = nullptr;
    client.DeleteTextureCombiners(none);
    client.FinishRendering();
    // A single entry shows both checks at work: neither the oversized creation nor the deletion of
    // the null set was passed on.
    EXPECT_EQ(std::vector<std::string>{FormatString("CreateTextureCombiners %d", units)}, g_ClientTestCalls);
}

// 0 runs the client without a worker thread, kGfxClientThreaded with one. The tests expect the
// same device calls from both.
INSTANTIATE_TEST_SUITE_P(PassThroughAndThreaded, GfxDeviceClientModes,
                         testing::Values(0u, uint32_t{kGfxClientThreaded}));

// Each block deletes what it created before the next begins, so the thread checks further down
// aren't disturbed by an earlier client.
TEST(GfxDeviceClient, CreationFollowsItsFlags)
{
    g_ClientTestCalls.clear();
    {
        GfxDevice* direct = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientNone, &MakeCallLogDevice);
        ASSERT_NE(nullptr, direct);
        // The cast succeeds only if the returned object is the log device and not a client wrapped
        // around it.
        EXPECT_NE(nullptr, dynamic_cast<CallLogDevice*>(direct)) << "flag 4: the factory's device itself";
        LabelDeleteObject(direct, kMemGfxDeviceId);
    }
    {
        LogCapture log;
        EXPECT_EQ(nullptr, CreateGfxDeviceClient(kGfxRendererOpenGLES3, kGfxClientThreaded, &MakeCallLogDevice))
            << "a renderer the factory does not make";
        // The line is logged even though creation fails and returns null.
        EXPECT_TRUE(log.Contains("GfxDevice: creating device client; threaded=1"));
    }
    {
        GfxDevice* bare = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientNoRealDevice, &MakeCallLogDevice);
        ASSERT_NE(nullptr, bare);
        EXPECT_EQ(kGfxRendererUnset, bare->GetRenderer()) << "flag 8: no real device, renderer 0";
        bare->SetViewport(RectInt{1, 1, 2, 2});
        // With no device to ask, the width of 2 can only come from what the client itself has
        // kept.
        EXPECT_EQ(2, bare->GetViewport().width);
        LabelDeleteObject(bare, kMemGfxDeviceId);
    }
    {
        GfxDevice* passThrough = CreateGfxDeviceClient(kGfxRendererNull, 0, &MakeCallLogDevice);
        EXPECT_FALSE(WorkerThreadExists()) << "flags 0: no worker thread";
        LabelDeleteObject(passThrough, kMemGfxDeviceId);
    }
    {
        GfxDevice* threaded = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientThreaded, &MakeCallLogDevice);
        // Waiting for the worker's answer makes sure its thread is up before the process is
        // searched for it.
        ForgetStartUpCalls(*threaded);
        EXPECT_TRUE(WorkerThreadExists()) << "flags 1: the worker thread runs under its name";
        LabelDeleteObject(threaded, kMemGfxDeviceId);
        EXPECT_FALSE(WorkerThreadExists()) << "destruction joins it";
    }
}

// Ownership calls nest: only the outermost pair changes hands, and the inner pair leaves no entry
// in the log.
TEST(GfxDeviceClient, NestedOwnershipHandsTheDeviceOverOnce)
{
    GfxDevice* client = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientThreaded, &MakeCallLogDevice);
    ASSERT_NE(nullptr, client);
    ForgetStartUpCalls(*client);
    client->AcquireThreadOwnership();
    client->AcquireThreadOwnership();
    client->SetViewport(RectInt{0, 0, 8, 8});
    client->ReleaseThreadOwnership();
    client->ReleaseThreadOwnership();
    // The worker's taking back is the last expected entry, so the log can't be compared before
    // this reply.
    client->FinishRendering();
    // The worker gives the device away once and takes it back once; the
    // main thread's call comes in between, straight to the device.
    const std::vector<std::string> expected = {"ReleaseThreadOwnership", "AcquireThreadOwnership",
                                               "SetViewport 0 0 8 8", "ReleaseThreadOwnership",
                                               "AcquireThreadOwnership"};
    EXPECT_EQ(expected, g_ClientTestCalls);
    LabelDeleteObject(client, kMemGfxDeviceId);
}

// A state made while the main thread owns the device is made at once; set
// from the stream later, the worker finds its real state in it.
TEST(GfxDeviceClient, AStateMadeWhileOwningTheDeviceCarriesItsRealState)
{
    // This test has no fixture to reset the count, and it later expects slot 0.
    g_ClientTestStateCount = 0;
    GfxDevice* client = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientThreaded, &MakeCallLogDevice);
    ASSERT_NE(nullptr, client);
    ForgetStartUpCalls(*client);
    GfxStencilStateDesc desc;
    desc.readMask = 7;
    client->AcquireThreadOwnership();
    const DeviceStencilState* state = client->CreateStencilState(desc);
    const std::vector<std::string> made = {"ReleaseThreadOwnership", "AcquireThreadOwnership", "CreateStencilState 7"};
    // The log is read here without FinishRendering because the creation ran on this thread, after
    // the worker had handed the device over.
    EXPECT_EQ(made, g_ClientTestCalls) << "made on the main thread while it owns the device";
    client->ReleaseThreadOwnership();
    g_ClientTestCalls.clear();
    // The same description gives the same object, and no second CreateStencilState shows up in the
    // final log.
    EXPECT_EQ(state, client->CreateStencilState(desc));
    client->SetStencilState(state, 3);
    client->FinishRendering();
    const std::vector<std::string> set = {"SetStencilState 0 3"};
    EXPECT_EQ(set, g_ClientTestCalls);
    LabelDeleteObject(client, kMemGfxDeviceId);
}

// Bad sizes must be refused by the call itself, since a chunk that has entered the stream can't be
// taken back by the caller.
TEST(GfxDeviceClient, DynamicChunksAreCheckedBeforeTheyTravel)
{
    GfxDevice* client = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientThreaded, &MakeCallLogDevice);
    ASSERT_NE(nullptr, client);
    DynamicVBO* vbo = client->GetDynamicVBO();
    ASSERT_NE(nullptr, vbo);
    void* vertices = nullptr;
    void* indices = nullptr;
    EXPECT_FALSE(vbo->AcquireChunk(32, 0, 0, kPrimitiveTriangles, &vertices, nullptr)) << "no vertices";
    {
        LogCapture log;
        // 0x10000 bytes per vertex times 0x10000 vertices is 2^32. A 32-bit product would be 0 and
        // pass a size check, so the size has to be computed in a wider type.
        EXPECT_FALSE(vbo->AcquireChunk(0x10000, 0x10000, 0, kPrimitiveTriangles, &vertices, nullptr))
            << "4 GiB would wrap to 0 in 32 bits";
        EXPECT_TRUE(log.Contains("larger than one streamed block"));
    }
    ASSERT_TRUE(vbo->AcquireChunk(32, 4, 6, kPrimitiveTriangles, &vertices, &indices));
    {
        LogCapture log;
        // Four vertices and six indices were acquired. Committing five vertices would read past
        // the chunk, while the index count is exactly at its limit and is no error.
        vbo->CommitChunk(5, 6);
        EXPECT_TRUE(log.Contains("more than the 4 and 6 acquired"));
    }
    LabelDeleteObject(client, kMemGfxDeviceId);
}

TEST(GfxDeviceClient, WritesAboveWhatWasStagedAreDropped)
{
    GfxDevice* client = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientThreaded, &MakeCallLogDevice);
    ASSERT_NE(nullptr, client);
    IndexBuffer* buffer = client->CreateIndexBuffer();
    ASSERT_NE(nullptr, buffer);
    // Gives the buffer a size of 16 bytes with no data; the ranges written below are measured
    // against it.
    client->UpdateIndexBuffer(buffer, kGfxBufferUsageDynamic, kGfxBufferUpdateReplace, 16, nullptr, 0);
    {
        LogCapture log;
        ASSERT_NE(nullptr, client->BeginWriteIndices(buffer, 0, 8));
        // Eight bytes were staged and 12 are claimed as written. The error is expected before any
        // FinishRendering, so it has to be raised by this call.
        client->EndWriteIndices(buffer, 12);
        EXPECT_TRUE(log.Contains("more than the 8 staged"));
    }
    {
        LogCapture log;
        // Offset 8 plus 16 bytes ends at 24, past the buffer's 16. Staging still succeeds and the
        // count at the end matches it, so the range error is looked for only after the worker has
        // run the command.
        ASSERT_NE(nullptr, client->BeginWriteIndices(buffer, 8, 16));
        client->EndWriteIndices(buffer, 16);
        client->FinishRendering();
        EXPECT_TRUE(log.Contains("Illegal offset/size in BeginWriteIndices()"));
    }
    client->DeleteIndexBuffer(buffer);
    LabelDeleteObject(client, kMemGfxDeviceId);
}

TEST(GfxDeviceClient, ADrawWithMoreStreamsThanTheDeviceTakesIsDroppedWhole)
{
    GfxDevice* client = CreateGfxDeviceClient(kGfxRendererNull, kGfxClientThreaded, &MakeCallLogDevice);
    ASSERT_NE(nullptr, client);
    ForgetStartUpCalls(*client);
    // One entry more than the limit, so that the array really holds as many streams as the call
    // names.
    VertexStreamSource streams[kGfxMaxDrawStreams + 1];
    DrawBuffersRange range;
    const VertexChannelMap channels;
    LogCapture log;
    client->DrawBuffers(nullptr, streams, kGfxMaxDrawStreams + 1, &range, 1, nullptr, channels);
    // The stream stays in step: the next command still arrives.
    client->SetViewport(RectInt{0, 0, 1, 1});
    client->FinishRendering();
    // CallLogDevice doesn't log draws, so the refusal is seen in this message, and the viewport
    // call alone in the log shows that no part of the draw was mistaken for a command.
    EXPECT_TRUE(log.Contains("5 vertex streams, more than the 4 a draw takes"));
    EXPECT_EQ(std::vector<std::string>{"SetViewport 0 0 1 1"}, g_ClientTestCalls);
    LabelDeleteObject(client, kMemGfxDeviceId);
}

// Pins the layout that writer and reader must agree on. If one of them skipped a different number
// of bytes, every later item would be read from the wrong place.
TEST(GfxCommandStream, ItemsKeepTheirSizesAndAlignments)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeGrowable, 0);
    GfxCommandWriter writer(stream);
    writer.Command(GfxCommand::SetWorldMatrix);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    writer.Value(matrix);
    EXPECT_EQ(68u, stream.GetCurrentSize()) << "the ID and 64 bytes of matrix";
    // An address item starts at the next multiple of 8; the skipped bytes
    // are not written.
    writer.Command(GfxCommand::SetDepthState);
    // The ID fills bytes 68 to 71, so the address starts at 72, already a multiple of 8, and ends
    // at 80.
    writer.Address(&matrix);
    EXPECT_EQ(80u, stream.GetCurrentSize()) << "the ID ends on a multiple of 8: nothing skipped";
    writer.Command(GfxCommand::SetDepthState);
    // This ID fills bytes 80 to 83. The next multiple of 8 is 88, so 84 to 87 are skipped and the
    // address ends at 96.
    writer.Address(&matrix);
    EXPECT_EQ(96u, stream.GetCurrentSize()) << "the ID ends 4 past one: 4 bytes skipped, 16 in all";
}

// A block of 3 * 65536 + 5 = 196613 bytes can't lie in a 65536 byte ring at once, so the writer
// can finish only while another thread is reading. The odd 5 bytes leave a last piece that isn't a
// round size.
TEST(GfxCommandStream, BlocksLongerThanHalfTheRingCrossItInPieces)
{
    constexpr uint32_t kRing = 64 * 1024;
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, kRing);
    std::vector<uint8_t> block(kRing * 3 + 5);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(IsStreamedBlock(stream, block.size()));
    std::vector<uint8_t> read;
    // The thread function takes a single pointer, so what it needs is bundled here. The bundle
    // lives on this test's stack and must outlast the thread, which WaitForExit ensures.
    struct Reading
    {
        CommandStreamBuffer* stream;
        std::vector<uint8_t>* read;
        uint32_t size;
    } reading{&stream, &read, static_cast<uint32_t>(block.size())};
    Thread reader;
    reader.Run(
        [](void* data) -> void* {
            auto* r = static_cast<Reading*>(data);
            GfxCommandReader commands(*r->stream);
            std::vector<uint8_t> gathered;
            const auto* bytes = static_cast<const uint8_t*>(commands.DataBlock(r->size, gathered));
            // The bytes may lie in the local vector that gathers the pieces, so they are copied
            // out before the function returns.
            if (bytes != nullptr)
                r->read->assign(bytes, bytes + r->size);
            return nullptr;
        },
        &reading);
    GfxCommandWriter writer(stream);
    writer.DataBlock(block.data(), static_cast<uint32_t>(block.size()));
    // Must come before the wait below: the reader ends only when it has the whole block, and
    // WaitForExit ends only with the reader.
    writer.Submit();
    reader.WaitForExit();
    EXPECT_EQ(block, read);
}

// The stream is declared before the worker and so destroyed after it, which keeps it alive for as
// long as the worker may read from it.
TEST(GfxDeviceWorker, AnUnknownCommandStopsTheWorkerAndLetsWaitersGo)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 64 * 1024);
    LogCapture log;
    GfxDeviceWorker worker(stream);
    ASSERT_NE(nullptr, worker.Startup(&MakeCallLogDevice, kGfxRendererNull, true));
    GfxCommandWriter writer(stream);
    writer.Command(GfxCommand::SetLODFade);
    writer.Value(0.5f);
    // Stands where the reader expects the next command ID. The valid SetLODFade before it, with
    // its one float, gives the error a last command to name.
    writer.Value<uint32_t>(10002);
    writer.Submit();
    // No reply command was sent, so this returns only because the stopped worker releases those
    // who wait. It also orders the checks below after the failure.
    worker.WaitForReply();
    EXPECT_TRUE(worker.IsBroken());
    EXPECT_TRUE(log.Contains("Gfx command not handled: 10002 (Last command: 10022)"));
    // Neither a present nor fence 5 will ever come from this worker. The test passes simply by
    // returning from both waits; a regression here shows as a hang.
    worker.WaitForPresent();
    worker.WaitOnCPUFence(5);
}
