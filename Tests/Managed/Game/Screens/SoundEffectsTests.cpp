// The one entry of the game's sound effects and the music's switch, on the
// real engine's audio sources: nothing changes while the switch is off, an
// effect cuts the one its source played, and the "BGM" source's volume
// follows the switch.
#include <gtest/gtest.h>

#include "Managed/Game/SoundManager.h"
#include "Platform/AudioKit/Channel.h"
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

TEST_F(SoundEffects, WithoutTheMusicObjectTheSwitchIsLogged)
{
    GameSound::soundOn = false;
    GameSound::SetSound();
    EXPECT_TRUE(ReportedError("SoundManager.SetSound: there is no object 'BGM' with an audio source"));
}
}  // namespace
