// The audio module: its interface between create and release, what the
// interface forwards to the manager, and its registration.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"

namespace
{
using AudioModuleTest = AudioManagerTest;

// No test step starts the kit here, so the interface's life depends on the create and release
// calls alone and not on a running audio system.
TEST_F(AudioModuleTest, TheInterfaceExistsBetweenCreateAndRelease)
{
    EXPECT_EQ(nullptr, GetIAudio());
    CreateAudioModule();
    IAudio* audio = GetIAudio();
    ASSERT_NE(nullptr, audio);
    // Null arguments must be harmless: the destroy call returns quietly, and the two calls below
    // answer with null.
    audio->DestroyAudioCustomFilter(nullptr);
    EXPECT_EQ(nullptr, audio->GetDSP(nullptr));
    EXPECT_EQ(nullptr, audio->CreateAudioClipFromWWW(nullptr, false, false, 0));
    ReleaseAudioModule();
    EXPECT_EQ(nullptr, GetIAudio());
}

TEST_F(AudioModuleTest, ThePausesAndTheFrameReachTheManager)
{
    CreateAudioModule();
    IAudio& audio = *GetIAudio();
    audio.AwakeFromLoad(0);
    ASSERT_TRUE(Manager().IsKitRunning());
    audio.SetApplicationPause(true);
    EXPECT_TRUE(Manager().GetApplicationPause());
    EXPECT_FALSE(Manager().GetPause());
    audio.SetPause(true);
    EXPECT_TRUE(Manager().GetPause());
    m_Clock.Advance(0.5);
    audio.Update();
    audio.FixedUpdate();
    // Half a second gives 24000 ticks, so the kit runs at 48000 a second, and the clock moves on
    // although both pauses are set.
    EXPECT_EQ(24000u, Manager().GetDSPClock());
    EXPECT_EQ(static_cast<int>(FMOD_ERR_INVALID_HANDLE), audio.SetDSPBypass(nullptr, true));
    ReleaseAudioModule();
}

TEST_F(AudioModuleTest, WithoutAManagerTheInterfaceDoesNothing)
{
    // The manager is destroyed by hand and its context slot emptied. The pointer must then be
    // nulled, because the framework runs TearDown again after the test and would otherwise destroy
    // the same object twice.
    TearDown();
    m_Manager = nullptr;
    CreateAudioModule();
    GetIAudio()->SetPause(true);
    GetIAudio()->Update();
    GetIAudio()->AwakeFromLoad(0);
    ReleaseAudioModule();
}

TEST(AudioModuleRegistration, TheClassListKeepsItsOrder)
{
    const std::vector<int> expected = {11, 81, 82, 83, 180, 271, 164, 165, 166, 167, 168, 169, 170, 181};
    int count = 0;
    const ClassList* lists = GetModuleClassLists(count);
    std::vector<int> audio;
    // The audio list is recognised by its first entry being the manager's class; the count is
    // tested first because an empty list has no entry to read.
    for (int list = 0; list < count; ++list)
        if (lists[list].count > 0 && lists[list].entries[0].classID == AudioManager::kClassID)
            for (int i = 0; i < lists[list].count; ++i)
                audio.push_back(lists[list].entries[i].classID);
    EXPECT_EQ(expected, audio);
}

TEST(AudioModuleRegistration, ThreeCallbacksGoToTheirLists)
{
    RuntimeCallbackRegistry registry{};
    RegisterAudioModule(registry);
    ASSERT_NE(nullptr, registry.early[0]);
    EXPECT_EQ(&CreateAudioModule, registry.create[0]);
    EXPECT_EQ(&ReleaseAudioModule, registry.release[0]);
    // Running the early callback must not create the interface; that is left to the create
    // callback.
    registry.early[0]();
    EXPECT_EQ(nullptr, GetIAudio());
}
}  // namespace
