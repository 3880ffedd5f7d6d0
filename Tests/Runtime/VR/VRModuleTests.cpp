// The VR module: the device-type choice from player settings and
// preferences, the null device's neutral answers, the scene-load resets, the
// device's creation, reinitialisation and release.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/VR/VRDevice.h"
#include "Runtime/VR/VRModule.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/ManagerSlots.h"

namespace
{

// One row of the choice table: two player settings, two stored preferences and the device type
// they should lead to. An empty optional means the preference is not written at all, which is a
// different case from a stored empty name or a stored 0.
struct ChoiceCase
{
    const char* name;
    bool virtualRealitySupported;
    bool stereoscopic3D;
    std::optional<std::string> vrMode;
    std::optional<int32_t> stereo3D;
    int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ChoiceCase& choice, std::ostream* out) { *out << choice.name; }

class VRDeviceChoice : public testing::TestWithParam<ChoiceCase>
{
protected:
    void SetUp() override
    {
        // The slot is shared by the whole program, so its manager is remembered here and put back
        // in TearDown().
        m_PreviousSettings = GetManagerFromContext(kPlayerSettingsSlot);
        PlayerPrefs::SetStorePath(m_PrefsPath);
    }
    void TearDown() override
    {
        // The settings object lives in the test's body, so the slot must not go on holding its
        // address.
        SetManagerPtrInContext(kPlayerSettingsSlot, m_PreviousSettings);
        PlayerPrefs::SetStorePath("");
        // All cases use the same path. A file left behind would hand one case's mode to the next,
        // and "SupportedWithoutAMode" would no longer be without one.
        std::remove(m_PrefsPath.c_str());
    }

    Object* m_PreviousSettings = nullptr;
    const std::string m_PrefsPath = testing::TempDir() + "vr-choice-prefs";
};

// Sets up one row, checks the choice, then repeats it as a unit-test run, where the answer must be
// no device whatever the row says.
TEST_P(VRDeviceChoice, FollowsSettingsAndPreferences)
{
    const ChoiceCase& choice = GetParam();
    LocalManager<PlayerSettings> settings;
    settings->virtualRealitySupported = choice.virtualRealitySupported;
    settings->m_Stereoscopic3D = choice.stereoscopic3D;
    SetManagerPtrInContext(kPlayerSettingsSlot, &*settings);
    // Written only when the row has a value, so that the missing preference is really missing.
    if (choice.vrMode)
        PlayerPrefs::SetString(kVRModePreference, *choice.vrMode);
    if (choice.stereo3D)
        PlayerPrefs::SetInt(kStereo3DPreference, *choice.stereo3D);

    EXPECT_EQ(choice.expected, ChooseVRDeviceType());

    const char* const unitTestArguments[] = {"tests", "-runUnitTests"};
    SetupCommandLine(2, unitTestArguments);
    EXPECT_EQ(kVRDeviceNone, ChooseVRDeviceType()) << "a unit-test run sets nothing up";
    // The command line outlives this test, so the unit-test argument is taken away again;
    // otherwise the next case's first check would find no device.
    const char* const plainArguments[] = {"tests"};
    SetupCommandLine(1, plainArguments);
}

// Stereo is decided first: with the setting on, a missing preference or 5 gives the stereo device
// even when the mode says "split", while 0 turns it off and lets "split" win. The mode counts only
// when virtual reality is supported, and its letter case is ignored. The case names become part of
// the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, VRDeviceChoice,
    testing::Values(ChoiceCase{"NothingSupported", false, false, std::nullopt, std::nullopt, kVRDeviceNone},
                    ChoiceCase{"UnsupportedIgnoresTheMode", false, false, "split", std::nullopt, kVRDeviceNone},
                    ChoiceCase{"SupportedWithoutAMode", true, false, std::nullopt, std::nullopt, kVRDeviceOculus},
                    ChoiceCase{"SplitInLowerCase", true, false, "split", std::nullopt, kVRDeviceSplit},
                    ChoiceCase{"SplitInMixedCase", true, false, "SpLIT", std::nullopt, kVRDeviceSplit},
                    ChoiceCase{"UnknownName", true, false, "cardboard", std::nullopt, kVRDeviceNone},
                    ChoiceCase{"EmptyName", true, false, "", std::nullopt, kVRDeviceNone},
                    ChoiceCase{"StereoByDefault", false, true, std::nullopt, std::nullopt, kVRDeviceStereo},
                    ChoiceCase{"StereoOverridesTheMode", true, true, "split", 5, kVRDeviceStereo},
                    ChoiceCase{"StereoTurnedOff", true, true, "split", 0, kVRDeviceSplit}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// Covers each neutral answer, then the camera bookkeeping, then the two resets.
TEST(VRDeviceNull, AnswersAsAPlainScreen)
{
    VRDeviceNull device;
    EXPECT_FALSE(device.IsStereoEnabled());
    RenderSurfaceDesc surface{};
    EXPECT_FALSE(device.CreateRenderSurface(surface));
    EXPECT_TRUE(device.ShouldWaitForFrame(nullptr));
    EXPECT_FALSE(device.GetReservedFlagA());
    EXPECT_TRUE(device.GetReservedFlagB());
    EXPECT_EQ(0, device.GetReservedIntA());
    EXPECT_EQ(0, device.GetReservedIntB());
    EXPECT_EQ(0, device.GetReservedPointer());
    EXPECT_EQ("", device.GetReservedName());
    EXPECT_EQ((std::array<float, 3>{0.0f, 0.0f, 0.0f}), device.GetReservedPosition());
    // The identity rotation, with w as the last component.
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}), device.GetReservedRotation());

    // No camera exists at this address. The device may store and return the pointer, but reading
    // through it would crash the test.
    Camera* const camera = reinterpret_cast<Camera*>(0x1000);
    device.BeginStereoCamera(camera);
    EXPECT_EQ(camera, device.GetCurrentCamera());
    device.BeginEye(0);
    device.EndEye(0);
    device.EndStereoCamera();

    device.GetState()[1] = 2;
    device.ResetAfterTransition();
    EXPECT_TRUE(device.GetState().empty());
    // Filled again because the first reset has already emptied the state; without this the second
    // reset would pass without doing anything.
    device.GetState()[1] = 2;
    device.ResetBeforeTransition();
    EXPECT_TRUE(device.GetState().empty());
}

// Records the transitions it is told of.
struct TransitionRecorder : IVRDevice
{
    void ResetAfterTransition() override { calls.push_back("after"); }
    void ResetBeforeTransition() override { calls.push_back("before"); }
    // Recorded although no load mode expects it, so that an unwanted pause call would show up in
    // the comparison.
    void SetPaused(bool paused) override { calls.push_back(paused ? "paused" : "running"); }
    std::vector<std::string> calls;
};

// Runs the hook once per load mode and compares the full list of calls, so an extra call fails as
// well as a missing one.
TEST(VRDeviceSceneLoaded, ResetsOnTheMainDataLoadOnly)
{
    struct ModeCase
    {
        int loadMode;
        std::vector<std::string> calls;
    };
    // Modes 2 and 4 give the reset after a transition and mode 3 the one before it; 0, 1 and 7
    // must leave the device alone.
    const ModeCase kModes[] = {{0, {}}, {1, {}}, {2, {"after"}}, {3, {"before"}}, {4, {"after"}}, {7, {}}};
    AwakeQueue queue(kMemTempAllocId);
    VRDeviceSceneLoaded("Data/mainData", queue, 2);  // no device: nothing to call
    for (const ModeCase& mode : kModes)
    {
        TransitionRecorder recorder;
        SetIVRDevice(&recorder);
        VRDeviceSceneLoaded("Data/level0", queue, mode.loadMode);
        // The recorder ends with this pass of the loop, so it is detached before its address goes
        // stale.
        SetIVRDevice(nullptr);
        EXPECT_EQ(mode.calls, recorder.calls) << "load mode " << mode.loadMode;
    }
}

// Follows one device from nothing to creation and back, with a release before the first creation
// and a second one after the last.
TEST(VRDeviceLifetime, CreatingInstallsTheNullDeviceAndReleasingTwiceIsHarmless)
{
    DestroyVRDevice();  // before any device exists
    EXPECT_EQ(nullptr, GetIVRDevice());

    CreateVRDevice();
    IVRDevice* const device = GetIVRDevice();
    ASSERT_NE(nullptr, device);
    EXPECT_NE(nullptr, dynamic_cast<VRDeviceNull*>(device));
    // The frame hook is installed with the device and goes with it; its removal is checked after
    // the release below.
    EXPECT_EQ(&VRDeviceBeforeFrameHook, GetPlayerLoopCallbacks().VRBeforeFrame);
    VRDeviceBeforeFrameHook();  // nothing pending: the device stays
    EXPECT_EQ(device, GetIVRDevice());

    DestroyVRDevice();
    EXPECT_EQ(nullptr, GetIVRDevice());
    EXPECT_EQ(nullptr, GetPlayerLoopCallbacks().VRBeforeFrame);
    DestroyVRDevice();
    EXPECT_EQ(nullptr, GetIVRDevice());
}

// Counts the graphics release and restore calls that get through to the device.
class ResetCountingVRDevice : public IVRDevice
{
public:
    void OnDeviceRelease() override { ++released; }
    void OnDeviceRestore() override { ++restored; }
    int released = 0;
    int restored = 0;
};

TEST(VRDeviceLifetime, GraphicsResetsReachTheDeviceInUseOnceHoweverOftenTheModuleStarts)
{
    InitializeVRModule();
    // The second start is the point of the test: if it registered the graphics hooks again, each
    // counter below would reach 2.
    InitializeVRModule();
    RunGfxDeviceReleaseHooks();  // no device: nothing to forward to
    ResetCountingVRDevice device;
    SetIVRDevice(&device);
    RunGfxDeviceReleaseHooks();
    RunGfxDeviceRestoreHooks();
    // The device lives on the stack, so it must not stay installed past the test.
    SetIVRDevice(nullptr);
    EXPECT_EQ(1, device.released);
    EXPECT_EQ(1, device.restored);
    // These callbacks stay registered beyond the test, and another test here invokes
    // beforeGraphicsDeviceCreated itself, so they are taken out again.
    GetGlobalCallbacks().beforeGraphicsDeviceCreated.Unregister(&CreateVRDevice);
    GetGlobalCallbacks().beforeSceneAwake.Unregister(&VRDeviceSceneLoaded);
}

// Drives the module through its registered callbacks, without calling CreateVRDevice() directly:
// the graphics callback makes the device, a request marks it, and the frame hook replaces it.
TEST(VRDeviceLifetime, APendingReinitializeRecreatesTheDeviceThroughTheModuleHooks)
{
    InitializeVRModule();
    GetGlobalCallbacks().afterGraphicsInitialized.Invoke();  // no device yet: nothing called
    GetGlobalCallbacks().beforeGraphicsDeviceCreated.Invoke();
    auto* first = dynamic_cast<VRDevice*>(GetIVRDevice());
    ASSERT_NE(nullptr, first);
    // A mark that only the first device carries. The empty state found later shows that a new
    // device was made, which comparing pointers could not, as the new one may get the same
    // address.
    first->GetState()[3] = 4;
    first->RequestReinitialize();
    EXPECT_TRUE(first->IsReinitializePending());

    // With a request pending the hook replaces the device, so the first pointer must not be used
    // from here on.
    GetPlayerLoopCallbacks().VRBeforeFrame();

    auto* second = dynamic_cast<VRDevice*>(GetIVRDevice());
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(second->IsReinitializePending());
    EXPECT_TRUE(second->GetState().empty());

    GetGlobalCallbacks().beforeGraphicsDeviceCreated.Unregister(&CreateVRDevice);
    GetGlobalCallbacks().beforeSceneAwake.Unregister(&VRDeviceSceneLoaded);
    DestroyVRDevice();
}
}  // namespace

namespace
{
// Installs the modules, copies them into a local registry, and checks the slots by index.
TEST(VRModuleRegistration, TakesTheLastPlaceOfTheBuiltinModulesAfterTheEmptyOne)
{
    InstallVRModules();
    RuntimeCallbackRegistry registry{};
    RegisterBuiltinModules(registry);
    // Registrations are shared by the whole program, so both are cleared at once; the local
    // registry already holds its function pointers and is still good for the checks below.
    SetBuiltinModuleRegistration(BuiltinModule::kEmpty, nullptr);
    SetBuiltinModuleRegistration(BuiltinModule::kVR, nullptr);

    const int vr = static_cast<int>(BuiltinModule::kVR);
    EXPECT_EQ(&InitializeVRModule, registry.create[vr]);
    EXPECT_EQ(&DestroyVRDevice, registry.release[vr]);
    EXPECT_NE(nullptr, registry.early[vr]);
    // An empty slot right after the VR module shows that it is the last one.
    EXPECT_EQ(nullptr, registry.create[vr + 1]);
    const int empty = static_cast<int>(BuiltinModule::kEmpty);
    EXPECT_NE(nullptr, registry.create[empty]);
    EXPECT_EQ(registry.create[empty], registry.release[empty]) << "the empty module's callbacks do nothing alike";
}
}  // namespace
