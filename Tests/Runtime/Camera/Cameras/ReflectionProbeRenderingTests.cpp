// Realtime probe renders frame by frame: the load-time render, the steps of
// time-sliced renders and their interleaving, reflection bounces, the pool
// of capture textures, devices without mip maps, removal in mid-render, the
// refusals of cube probes that cannot be rendered, and what a capture puts
// back on its way out. The cube operations and texture creation are
// recorded; the capture runs through the camera's real cube rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Sits well below kFirstProbeTexture, so the black cube can't be mistaken for a texture that the
// fixture created.
constexpr int32_t kBlackCube = 7;
// Added to an object's texture number to form the device-side textureID. The offset keeps the two
// numberings apart: texture 503 shows up in a cube slot as 1503, so a slot that holds the raw
// number fails its check.
constexpr int32_t kDeviceOffset = 1000;
// Created textures count up from here in creation order, which is why the expected logs can name
// them. The tests rely on 500 and 501 being the two textures of the first pool entry.
constexpr int32_t kFirstProbeTexture = 500;
constexpr int kProbeQualitySettingsSlot = 11;
constexpr int kProbeRenderSettingsSlot = 20;
// Lower than the maxRenderTextureSize set in SetUp, so a clamp to this value shows that the cube
// limit was the one applied.
constexpr int kMaxCubeSize = 512;

// Replaces the cube, texture and camera services with recorders that append a line to Events(),
// then runs real probe updates through Frame(). A test compares the returned lines, in order, with
// what it expects. The service lambdas capture nothing and reach the running test through
// s_Fixture, so that pointer must stay set for as long as they are installed.
class ProbeRendering : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        s_Fixture = this;
        // The log is a function-local static and survives from one test to the next.
        Events().clear();
        // The caps are global and are changed in place below, so the copy has to be taken first
        // for TearDown to restore.
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().renderTextureCount = 1;
        GetDeviceCaps().hasRenderToCubemap = true;
        GetDeviceCaps().maxCubeMapSize = kMaxCubeSize;
        GetDeviceCaps().maxRenderTextureSize = 4096;
        // Starts from the services already installed and overrides three of them, leaving the rest
        // as they were.
        CameraServices cameras = GetCameraServices();
        // Reads the field at each call, so a test can turn a usable target into a refused one
        // between two frames.
        cameras.checkCubemapTarget = [](int32_t) -> CubemapTargetCheck {
            return s_Fixture->m_CubeCheck;
        };
        cameras.cubemapDataWidth = [](int32_t) {
            return 16;
        };
        // Logs the face first and then runs the test's hook, so the hook sees global state as it
        // is in the middle of a capture.
        cameras.copyIntoCubeFace = [](RenderTexture&, int32_t texture, int face) {
            Events().push_back(FormatString("face %d of %d", face, texture));
            s_Fixture->OnFace();
        };
        SetCameraServices(cameras);

        ReflectionProbeServices services;
        services.blackCube = [] {
            return kBlackCube;
        };
        services.textureInfo = [](int32_t texture, ProbeTextureInfo& info) {
            info.textureID = texture + kDeviceOffset;
            return true;
        };
        // Remembers the mip flag under the new number, because hasMipMaps below answers from that
        // map.
        services.createProbeRenderTexture = [](const ReflectionProbe&, int resolution, bool mipMaps) {
            const int32_t texture = s_Fixture->m_NextTexture++;
            Events().push_back(FormatString("create %d at %d%s", texture, resolution, mipMaps ? " with mips" : ""));
            s_Fixture->m_MipMapped[texture] = mipMaps;
            return texture;
        };
        services.destroyTexture = [](int32_t texture) {
            Events().push_back(FormatString("destroy %d", texture));
        };
        // Indexing the map adds a false entry for an unknown number, so a texture that wasn't
        // created here counts as having no mip maps.
        services.hasMipMaps = [](int32_t texture) {
            return s_Fixture->m_MipMapped[texture];
        };
        // The log line keeps both textures, the mask and the range; "finish" marks the call that
        // ends the filtering, as in "convolve 500 501 63 2-1000 finish".
        services.cubemapConvolve = [](int32_t a, int32_t b, int mask, int first, int last, bool finish) {
            Events().push_back(
                FormatString("convolve %d %d %d %d-%d%s", a, b, mask, first, last, finish ? " finish" : ""));
        };
        // Logged as a publish from the first texture into the target. The second texture and the
        // weight are left out of the line, so no test here checks them.
        services.cubemapBlend = [](int32_t a, int32_t, int32_t target, float) {
            Events().push_back(FormatString("publish %d into %d", a, target));
            return true;
        };
        services.createCaptureCamera = [] {
            Camera& camera = s_Fixture->MakeCamera("Reflection Probes Camera");
            camera.SetEnabled(false);
            return &camera;
        };
        // Read at call time, so a test can lower m_ShaderLevel after SetUp has run.
        services.shaderCapsLevel = [] {
            return s_Fixture->m_ShaderLevel;
        };
        SetReflectionProbeServices(services);
        // Messages that are logged once are remembered across tests; without the reset, a test
        // that counts one could find it already used up.
        ResetLogMessageOnce();
        // A fresh manager: the pool outlives renders, never tests.
        DestroyReflectionProbes();
        CreateReflectionProbes();
    }
    // Undoes the global changes made by SetUp and by the tests. s_Fixture is cleared last, after
    // the probe services that read it have been replaced.
    void TearDown() override
    {
        CameraTest::TearDown();
        // Tests store the address of a local settings object in these two slots. Both are emptied
        // whether or not this test filled them, so no later test finds a pointer to an object that
        // is gone.
        SetManagerPtrInContext(kProbeQualitySettingsSlot, nullptr);
        SetManagerPtrInContext(kProbeRenderSettingsSlot, nullptr);
        SetReflectionProbeServices(ReflectionProbeServices());
        GetDeviceCaps() = m_SavedCaps;
        s_Fixture = nullptr;
    }

    static std::vector<std::string>& Events()
    {
        static std::vector<std::string> s_Events;
        return s_Events;
    }

    // A realtime cube probe; the load-time render is asked for by the awake.
    ReflectionProbe& MakeRealtimeProbe(const char* name, int refresh, int slicing, int resolution = 16)
    {
        Moxel::GameObject& gameObject = Make(name);
        auto& probe = *static_cast<ReflectionProbe*>(AddComponent(gameObject, ReflectionProbe::kClassID, nullptr));
        probe.SetMode(kReflectionProbeRealtime);
        probe.SetRefreshMode(refresh);
        probe.SetTimeSlicingMode(slicing);
        probe.SetResolution(resolution);
        return probe;
    }

    // One frame's probe work, with what it did.
    std::vector<std::string> Frame()
    {
        // Clearing first limits the result to this one update. The log is returned by value, so a
        // test can keep one frame's events while running the next.
        Events().clear();
        GetReflectionProbes().Update();
        return Events();
    }

    // The six lines of one complete capture, in the order 0 to 5 in which the faces are expected.
    static std::vector<std::string> Faces(int texture)
    {
        std::vector<std::string> faces;
        for (int face = 0; face < 6; ++face)
            faces.push_back(FormatString("face %d of %d", face, texture));
        return faces;
    }
    // Takes its first list by value and returns the extended copy, so calls can be nested to build
    // a long sequence.
    static std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    static int32_t Device(int32_t texture) { return texture + kDeviceOffset; }

    void OnFace()
    {
        // An empty hook is normal; most tests don't set one.
        if (m_OnFace)
            m_OnFace();
    }

    static ProbeRendering* s_Fixture;
    CubemapTargetCheck m_CubeCheck = kCubemapTargetUsable;
    int32_t m_NextTexture = kFirstProbeTexture;
    int m_ShaderLevel = 30;
    std::map<int32_t, bool> m_MipMapped;
    // Called after each recorded face. Hooks capture locals of the test body by reference, so they
    // must not run once that body has returned.
    std::function<void()> m_OnFace;
    DeviceCaps m_SavedCaps;
};

ProbeRendering* ProbeRendering::s_Fixture = nullptr;

// Time slicing doesn't apply to the load-time render: the probe set to one face per frame is also
// captured, filtered and published within a single update.
TEST_F(ProbeRendering, AnOnLoadProbeRendersInFullAtTheNextUpdateAndAnOnRequestOneNever)
{
    ReflectionProbe& sixFaces = MakeRealtimeProbe("Six", kReflectionProbeOnLoad, kReflectionProbeSixFacesPerFrame);
    ReflectionProbe& oneFace = MakeRealtimeProbe("One", kReflectionProbeOnLoad, kReflectionProbeOneFacePerFrame);
    ReflectionProbe& onRequest =
        MakeRealtimeProbe("On request", kReflectionProbeOnRequest, kReflectionProbeSixFacesPerFrame);
    for (ReflectionProbe* probe : {&sixFaces, &oneFace, &onRequest})
        probe->AwakeFromLoad(0);
    EXPECT_TRUE(sixFaces.IsUpdatePending());
    EXPECT_TRUE(oneFace.IsUpdatePending());
    EXPECT_FALSE(onRequest.IsUpdatePending());
    // Both in full, one after the other in the one pool entry.
    const std::vector<std::string> expected =
        Join(Join(Join(Join({"create 500 at 16 with mips", "create 501 at 16 with mips"}, Faces(500)),
                       {"convolve 500 501 63 1-1", "convolve 500 501 63 2-1000 finish", "create 502 at 16 with mips",
                        "publish 500 into 502"}),
                  Faces(500)),
             {"convolve 500 501 63 1-1", "convolve 500 501 63 2-1000 finish", "create 503 at 16 with mips",
              "publish 500 into 503"});
    // The first probe creates the pool entry (500 and 501) and its own texture 502. The second
    // finds the entry free again, so its part of the log has one create, for its own texture 503.
    EXPECT_EQ(expected, Frame());
    EXPECT_FALSE(sixFaces.IsUpdatePending());
    EXPECT_FALSE(oneFace.IsUpdatePending());
    EXPECT_EQ(502, sixFaces.GetTexture());
    EXPECT_EQ(503, oneFace.GetTexture());
    EXPECT_EQ(kBlackCube, onRequest.GetTexture()) << "never rendered: the black cube";
    // The slot holds the device number, 503 + 1000 = 1503, and is already current when the update
    // returns.
    EXPECT_EQ(Device(503), GetReflectionProbes().GetCubeSlots()[static_cast<size_t>(oneFace.GetDataIndex())].textureID)
        << "published into this frame's data";
    EXPECT_TRUE(Frame().empty()) << "rendered once";
}

// The steps are capture, first convolution, then the remaining convolution with the publish. No
// awake call is needed, since this refresh mode makes its own requests.
TEST_F(ProbeRendering, AnEveryFrameProbeTakesThreeFramesPerRender)
{
    ReflectionProbe& probe =
        MakeRealtimeProbe("Every frame", kReflectionProbeEveryFrame, kReflectionProbeSixFacesPerFrame);
    EXPECT_EQ(Join({"create 500 at 16 with mips", "create 501 at 16 with mips"}, Faces(500)), Frame());
    EXPECT_EQ((std::vector<std::string>{"convolve 500 501 63 1-1"}), Frame());
    // Two of the three steps are done, but the probe keeps showing the black cube until the
    // publish.
    EXPECT_EQ(kBlackCube, probe.GetTexture());
    EXPECT_EQ((std::vector<std::string>{"convolve 500 501 63 2-1000 finish", "create 502 at 16 with mips",
                                        "publish 500 into 502"}),
              Frame());
    // The third step released the entry, so the fourth frame logs six faces and no create.
    EXPECT_EQ(Faces(500), Frame()) << "a new request, captured into the same pool entry";
    EXPECT_EQ(1u, GetReflectionProbes().GetRenderPool().size());
}

TEST_F(ProbeRendering, TwoEveryFrameProbesTakeTurns)
{
    ReflectionProbe& p = MakeRealtimeProbe("P", kReflectionProbeEveryFrame, kReflectionProbeSixFacesPerFrame);
    MakeRealtimeProbe("Q", kReflectionProbeEveryFrame, kReflectionProbeSixFacesPerFrame);
    // The expected sequence starts with P, so the order of the probe list is checked before
    // relying on it.
    ASSERT_EQ(&p, GetReflectionProbes().GetProbes()[0]);
    // P's three steps, then Q's, then P's again: the pool gives both of
    // them the one entry in turn.
    std::vector<std::vector<std::string>> frames;
    // Seven frames cover three steps for each of the two probes, plus the first step of P's second
    // render.
    for (int frame = 0; frame < 7; ++frame)
    {
        std::vector<std::string> events = Frame();
        // Drops the lines that begin with "create"; the test is about whose step runs in which
        // frame. The numbers 502 and 503 in the publish lines still tell P and Q apart.
        std::erase_if(events, [](const std::string& event) { return event.rfind("create", 0) == 0; });
        frames.push_back(events);
    }
    const std::vector<std::vector<std::string>> expected = {
        Faces(500), {"convolve 500 501 63 1-1"}, {"convolve 500 501 63 2-1000 finish", "publish 500 into 502"},
        Faces(500), {"convolve 500 501 63 1-1"}, {"convolve 500 501 63 2-1000 finish", "publish 500 into 503"},
        Faces(500)};
    EXPECT_EQ(expected, frames);
}

TEST_F(ProbeRendering, ThreeBouncesRenderThreeTimesInOneUpdate)
{
    // Must outlive the Frame() call below, because the slot holds a plain pointer to it.
    RenderSettings settings(kMemManagerId, kCreateAndRegister);
    settings.Reset();
    settings.SetReflectionBounces(3);
    SetManagerPtrInContext(kProbeRenderSettingsSlot, &settings);
    ReflectionProbe& probe = MakeRealtimeProbe("Bounced", kReflectionProbeOnLoad, kReflectionProbeSixFacesPerFrame);
    probe.AwakeFromLoad(0);
    const std::vector<std::string> events = Frame();
    // Face 5 ends a capture, so counting its line counts complete captures.
    EXPECT_EQ(3, std::count(events.begin(), events.end(), "face 5 of 500"));
    EXPECT_EQ(3, std::count(events.begin(), events.end(), "convolve 500 501 63 2-1000 finish"));
    // Each bounce publishes into the same texture 502 before the next one starts from the same
    // pool entry.
    EXPECT_EQ(3, std::count(events.begin(), events.end(), "publish 500 into 502"));
    EXPECT_EQ(1u, GetReflectionProbes().GetRenderPool().size());
}

TEST_F(ProbeRendering, WithOneBounceTheCaptureSeesOtherProbesBlack)
{
    Moxel::GameObject& bakedObject = Make("Baked");
    auto& baked = *static_cast<ReflectionProbe*>(AddComponent(bakedObject, ReflectionProbe::kClassID, nullptr));
    baked.SetBakedTexture(40);
    ReflectionProbe& probe = MakeRealtimeProbe("Realtime", kReflectionProbeOnLoad, kReflectionProbeSixFacesPerFrame);
    // Brings the probe data up to date first, so that the baked probe's index is valid when the
    // hook uses it.
    GetReflectionProbes().RebuildProbeData();
    const size_t bakedIndex = static_cast<size_t>(baked.GetDataIndex());
    std::vector<int32_t> seen;
    // Samples the baked probe's slot once per face, while the realtime probe is being captured.
    m_OnFace = [&] {
        seen.push_back(GetReflectionProbes().GetCubeSlots()[bakedIndex].textureID);
    };
    probe.AwakeFromLoad(0);
    Frame();
    // Six samples of 7 + 1000 = 1007: the black cube stands in for the baked probe on every face.
    // Afterwards the slot is back at 1040.
    EXPECT_EQ(std::vector<int32_t>(6, Device(kBlackCube)), seen);
    EXPECT_EQ(Device(40), GetReflectionProbes().GetCubeSlots()[bakedIndex].textureID) << "restored after";
}

TEST_F(ProbeRendering, PoolEntriesAreSharedByEqualKeysOnly)
{
    ReflectionProbe& first = MakeRealtimeProbe("First", kReflectionProbeOnRequest, kReflectionProbeImmediate);
    ReflectionProbe& same = MakeRealtimeProbe("Same", kReflectionProbeOnRequest, kReflectionProbeImmediate);
    ReflectionProbe& larger = MakeRealtimeProbe("Larger", kReflectionProbeOnRequest, kReflectionProbeImmediate, 32);
    // Both requests are queued before one update. The two probes have the same settings, so the
    // second render can take the entry that the first has given back.
    first.RequestRender();
    same.RequestRender();
    Frame();
    EXPECT_EQ(1u, GetReflectionProbes().GetRenderPool().size()) << "one after the other";
    // Resolution 32 doesn't match the existing entry of 16, so a second entry is added although
    // the first is free.
    larger.RequestRender();
    Frame();
    ASSERT_EQ(2u, GetReflectionProbes().GetRenderPool().size());
    for (const auto& entry : GetReflectionProbes().GetRenderPool())
        EXPECT_FALSE(entry->inUse);
}

TEST_F(ProbeRendering, ADeviceWithoutMipMappedProbeTexturesPublishesOneLevel)
{
    // Below the fixture's default of 30. The textures are then created without mips and no
    // convolution is logged, so the capture in 500 is published directly. The entry still gets its
    // second texture, 501.
    m_ShaderLevel = 20;
    ReflectionProbe& probe = MakeRealtimeProbe("Flat", kReflectionProbeOnLoad, kReflectionProbeSixFacesPerFrame);
    probe.AwakeFromLoad(0);
    EXPECT_EQ(
        Join(Join({"create 500 at 16", "create 501 at 16"}, Faces(500)), {"create 502 at 16", "publish 500 into 502"}),
        Frame())
        << "no filtering";
}

TEST_F(ProbeRendering, AProbeRemovedInMidRenderRendersAgainOnceEnabled)
{
    ReflectionProbe& probe = MakeRealtimeProbe("Removed", kReflectionProbeEveryFrame, kReflectionProbeSixFacesPerFrame);
    // Runs the capture step and leaves the two filtering steps outstanding, which is the state the
    // removal has to clean up.
    Frame();
    ASSERT_TRUE(probe.IsUpdatePending());
    probe.SetEnabled(false);
    EXPECT_FALSE(probe.IsUpdatePending());
    EXPECT_TRUE(GetReflectionProbes().GetTimeSlicedRequests().empty()) << "its steps are dropped";
    ASSERT_EQ(1u, GetReflectionProbes().GetRenderPool().size());
    EXPECT_FALSE(GetReflectionProbes().GetRenderPool()[0]->inUse) << "its entry is free again";
    probe.SetEnabled(true);
    // The render starts over at the faces and doesn't resume at the convolution. No create line
    // appears, because the freed entry fits the same probe.
    EXPECT_EQ(Faces(500), Frame()) << "a new render, in the freed entry";
}

TEST_F(ProbeRendering, ACubeProbeWhoseSizeIsNoPowerOfTwoIsNotRendered)
{
    LogCapture log;
    ReflectionProbe& probe =
        MakeRealtimeProbe("Odd", kReflectionProbeEveryFrame, kReflectionProbeSixFacesPerFrame, 100);
    // 100 lies between 64 and 128. The probe asks for a render every frame and is refused each
    // time, yet the message is counted once over the three frames.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(1u, log.Count("Reflection probe 'Odd' has resolution 100"));
    EXPECT_EQ(kBlackCube, probe.GetTexture());

    probe.SetType(kReflectionProbeTypePlanar);
    m_OnFace = nullptr;
    const std::vector<std::string> planar = Frame();
    ASSERT_FALSE(planar.empty()) << "planar probes keep any size";
    // The same size is accepted once the probe is planar, and it isn't rounded: the first texture
    // is created at exactly 100.
    EXPECT_EQ("create 500 at 100 with mips", planar[0]);
}

TEST_F(ProbeRendering, AHugeResolutionIsClampedToTheDeviceLimit)
{
    // 1 << 20 is 1048576, far above both limits set in SetUp. The expected size is 512, the cube
    // limit, and not the 4096 of render textures.
    ReflectionProbe& probe = MakeRealtimeProbe("Huge", kReflectionProbeOnRequest, kReflectionProbeImmediate, 1 << 20);
    probe.RequestRender();
    const std::vector<std::string> events = Frame();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(FormatString("create 500 at %d with mips", kMaxCubeSize), events[0]);
}

TEST_F(ProbeRendering, ACapturePutsTheShadowDistanceAndSunBackEvenWhenItFails)
{
    QualitySettings quality(kMemManagerId, kCreateAndRegister);
    quality.Reset();
    // A reference into the settings object, so the hook and the later checks read the value that
    // the capture itself changes.
    QualitySetting& level = quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())];
    level.shadowDistance = 40.0f;
    level.realtimeReflectionProbes = true;
    SetManagerPtrInContext(kProbeQualitySettingsSlot, &quality);
    ReflectionProbe& probe = MakeRealtimeProbe("Shadowed", kReflectionProbeOnRequest, kReflectionProbeImmediate);
    probe.SetShadowDistance(5.0f);
    std::vector<float> distances;
    std::vector<int> counts;
    // Records the shadow distance and the rendering count at each face, to show what holds during
    // the capture and not just after it.
    m_OnFace = [&] {
        distances.push_back(level.shadowDistance);
        counts.push_back(GetReflectionProbeRenderingCount());
    };
    probe.RequestRender();
    Frame();
    // The probe's own 5 replaces the level's 40 for all six faces, and the count is 1 throughout.
    // Both return to their old values, 40 and 0, when the capture ends.
    EXPECT_EQ(std::vector<float>(6, 5.0f), distances);
    EXPECT_EQ(std::vector<int>(6, 1), counts);
    EXPECT_EQ(40.0f, level.shadowDistance);
    EXPECT_EQ(0, GetReflectionProbeRenderingCount());

    // The second request meets a target check that refuses it. The distance and the count must end
    // up the same as after a successful capture.
    m_CubeCheck = kCubemapTargetInvalid;
    LogCapture log;
    probe.RequestRender();
    Frame();
    EXPECT_EQ(40.0f, level.shadowDistance) << "after a refused capture";
    EXPECT_EQ(0, GetReflectionProbeRenderingCount());
}

TEST_F(ProbeRendering, NothingRendersWhileTheQualityLevelSwitchesProbesOff)
{
    QualitySettings quality(kMemManagerId, kCreateAndRegister);
    quality.Reset();
    QualitySetting& level = quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())];
    // The request made by the awake is kept, not dropped, while this is off. Setting it to true
    // through the same reference lets the next update render it, with no new request.
    level.realtimeReflectionProbes = false;
    SetManagerPtrInContext(kProbeQualitySettingsSlot, &quality);
    ReflectionProbe& probe = MakeRealtimeProbe("Waiting", kReflectionProbeOnLoad, kReflectionProbeSixFacesPerFrame);
    probe.AwakeFromLoad(0);
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(probe.IsUpdatePending()) << "the request waits";
    level.realtimeReflectionProbes = true;
    EXPECT_FALSE(Frame().empty());
    EXPECT_FALSE(probe.IsUpdatePending());
}

TEST_F(ProbeRendering, AnUnknownModeIsReportedOncePerProbeAndValue)
{
    Moxel::GameObject& firstObject = Make("First");
    Moxel::GameObject& secondObject = Make("Second");
    auto& first = *static_cast<ReflectionProbe*>(AddComponent(firstObject, ReflectionProbe::kClassID, nullptr));
    auto& second = *static_cast<ReflectionProbe*>(AddComponent(secondObject, ReflectionProbe::kClassID, nullptr));
    LogCapture log;
    first.SetMode(5);
    second.SetMode(5);
    // Three updates see the bad mode 5 on both probes, yet each probe reports it once.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    // A new value on a probe that has already reported is a new message, so the log ends with
    // three entries: 5 for each probe and 6 for the first.
    first.SetMode(6);
    Frame();
    std::vector<std::pair<std::string, int>> reported;
    for (const LogCapture::Entry& entry : log.Entries())
        reported.emplace_back(entry.message, entry.instanceID);
    const std::vector<std::pair<std::string, int>> expected = {{"Unknown probe mode: 5", first.GetInstanceID()},
                                                               {"Unknown probe mode: 5", second.GetInstanceID()},
                                                               {"Unknown probe mode: 6", first.GetInstanceID()}};
    EXPECT_EQ(expected, reported);
    // A probe with an unknown mode still has a slot, filled with the black cube: 7 + 1000 = 1007.
    EXPECT_EQ(Device(kBlackCube),
              GetReflectionProbes().GetCubeSlots()[static_cast<size_t>(first.GetDataIndex())].textureID);
}

TEST_F(ProbeRendering, ADeviceWithoutHDRRenderTexturesTurnsHDROff)
{
    // Copies the fixture's services and changes one answer, so the recorders stay in place.
    ReflectionProbeServices services = GetReflectionProbeServices();
    services.hdrRenderTextureSupported = [] {
        return false;
    };
    SetReflectionProbeServices(services);
    LogCapture log;
    ReflectionProbe& probe = MakeRealtimeProbe("Recording", kReflectionProbeOnRequest, kReflectionProbeImmediate);
    // Makes sure that HDR is on beforehand; otherwise the check after the awake would prove
    // nothing.
    ASSERT_TRUE(probe.GetHDR());
    probe.AwakeFromLoad(0);
    EXPECT_FALSE(probe.GetHDR());
    EXPECT_EQ(1u, log.Count("HDR Render Texture not supported, disabling HDR on reflection probe."));
}
}  // namespace
