// The one entry of the game's sound effects and the music's switch, on the
// real engine's audio sources: nothing changes while the switch is off, an
// effect cuts the one its source played, and the "BGM" source's volume
// follows the switch; the toolkit's interface volume beside the game's switch.
#include <gtest/gtest.h>

#include "Managed/Engine/AudioListener.h"
#include "Managed/Game/SoundManager.h"
#include "Managed/Toolkit/Controls/UISoundVolume.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/AudioListener.h"
#include "Tests/Runtime/Bindings/ScriptAudioFixture.h"

// The engine has a SoundManager of its own.
using GameSound = bookstore::SoundManager;
using ostrac::Ref;
using ScriptSource = MoxelEngine::AudioSource;
using ScriptClip = MoxelEngine::AudioClip;

namespace
{
class SoundEffects : public ScriptAudioTest
{
protected:
    void SetUp() override
    {
        ScriptAudioTest::SetUp();
        GameSound::soundOn = true;
    }
    ~SoundEffects() override { GameSound::soundOn = true; }

    // Sample frames the source's main channel has played of its clip.
    unsigned int PlayedFrames() const
    {
        unsigned int position = 0;
        if (FMOD::Channel* channel = m_Native->GetMainChannel()->GetFMODChannel())
            channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
        return position;
    }
    bool ReportedError(const std::string& start) const
    {
        for (const auto& report : Reports())
            if (report.find(start) == 0)
                return true;
        return false;
    }
};

TEST_F(SoundEffects, WithTheSwitchOffNothingPlaysAndTheSourceKeepsItsClipAndLoopFlag)
{
    const Ref<ScriptClip> kept = PlayableClip();
    m_Source->set_clip(kept.Get());
    m_Source->set_loop(true);
    GameSound::soundOn = false;

    GameSound::PlaySound(m_Source, PlayableClip(), false);
    Frame(0.1);
    EXPECT_FALSE(m_Native->IsPlaying());
    EXPECT_EQ(kept.Get(), m_Source->clip().Get());
    EXPECT_TRUE(m_Native->GetLoop());
}

TEST_F(SoundEffects, AnEffectSetsTheLoopFlagAndPlaysItsClipFromTheStart)
{
    m_Source->set_loop(true);
    const Ref<ScriptClip> clip = PlayableClip();
    GameSound::PlaySound(m_Source, clip, false);
    Frame(0.1);
    EXPECT_TRUE(m_Native->IsPlaying());
    EXPECT_EQ(clip.Get(), m_Source->clip().Get());
    EXPECT_FALSE(m_Native->GetLoop());
}

TEST_F(SoundEffects, TheSecondEffectOnASourceCutsTheFirst)
{
    const Ref<ScriptClip> first = PlayableClip();
    const Ref<ScriptClip> second = PlayableClip();
    GameSound::PlaySound(m_Source, first, false);
    Frame(0.25);
    const unsigned int firstPlayed = PlayedFrames();
    ASSERT_LT(0u, firstPlayed);
    GameSound::PlaySound(m_Source, second, false);
    EXPECT_EQ(second.Get(), m_Source->clip().Get());
    EXPECT_TRUE(m_Native->IsPlaying());
    EXPECT_LT(PlayedFrames(), firstPlayed) << "the second effect plays from its start";
}

TEST_F(SoundEffects, AMissingSourceIsLoggedAndNothingPlays)
{
    GameSound::PlaySound(nullptr, PlayableClip(), false);
    GameSound::StopSound(nullptr);
    EXPECT_TRUE(ReportedError("SoundManager.PlaySound: no audio source was given"));
    EXPECT_TRUE(ReportedError("SoundManager.StopSound: no audio source was given"));
}

TEST_F(SoundEffects, StopSoundStopsTheSource)
{
    GameSound::PlaySound(m_Source, PlayableClip(), true);
    Frame(0.1);
    ASSERT_TRUE(m_Native->IsPlaying());
    GameSound::StopSound(m_Source);
    EXPECT_FALSE(m_Native->IsPlaying());
}

TEST_F(SoundEffects, TheMusicsVolumeFollowsTheSwitch)
{
    const Ref<ScriptSource> music = Create("BGM")->AddComponent<ScriptSource>();
    ASSERT_TRUE(music);
    for (const bool on : {false, true, false})
    {
        GameSound::soundOn = on;
        GameSound::SetSound();
        EXPECT_EQ(on ? 1.0f : 0.0f, music->volume()) << on;
    }
    EXPECT_TRUE(Reports().empty()) << testing::PrintToString(Reports());
}

// The interface volume slider's message to UISoundVolume sets the volume the
// toolkit's own sounds play at (the slider itself and the preference are the
// toolkit's tests); the game's effects go by the profile's switch, which it
// leaves alone.
TEST_F(SoundEffects, TheInterfaceVolumeScalesTheToolkitsSoundsAndLeavesTheGamesSwitch)
{
    const float saved = toolkit::WispTools::soundVolume();
    const Ref<toolkit::UISoundVolume> volume = Create("Volume")->AddComponent<toolkit::UISoundVolume>();
    RegisterEngineClassesForScripts({&RegisterClassInfoOf<::AudioListener>});
    ASSERT_TRUE(Create("Ears")->AddComponent<MoxelEngine::AudioListener>());
    const Ref<ScriptClip> click = PlayableClip();

    volume->OnSliderChange(0.5f);
    const Ref<ScriptSource> played = toolkit::WispTools::PlaySound(click.Get(), 0.8f);
    ASSERT_TRUE(played) << testing::PrintToString(Reports());
    ::AudioSource* native = NativeOf<::AudioSource>(played.Get());
    ASSERT_EQ(1u, native->CountOneShots());
    float heard = 0.0f;
    native->GetOneShots().front().GetOwner()->channel.Get()->GetFMODChannel()->getVolume(&heard);
    EXPECT_FLOAT_EQ(0.4f, heard) << "the clip's volume times the slider's";

    volume->OnSliderChange(0.0f);
    EXPECT_FALSE(toolkit::WispTools::PlaySound(click.Get(), 0.8f)) << "silent at 0";
    EXPECT_EQ(1u, native->CountOneShots());
    EXPECT_TRUE(GameSound::soundOn);
    GameSound::PlaySound(m_Source, PlayableClip(), false);
    Frame(0.1);
    EXPECT_TRUE(m_Native->IsPlaying()) << "the game's effects do not follow the interface volume";
    toolkit::WispTools::set_soundVolume(saved);
}

TEST_F(SoundEffects, WithoutTheMusicObjectTheSwitchIsLogged)
{
    GameSound::soundOn = false;
    GameSound::SetSound();
    EXPECT_TRUE(ReportedError("SoundManager.SetSound: there is no object 'BGM' with an audio source"));
}
}  // namespace
