// Sound driven by script code on the real engine: an audio manager with
// the test clips' sine installed, a script audio source on "Radio" with its
// native source, and frames of the audio manager on the kit's test clock.
#pragma once

#include <memory>

#include "BindingTestFixture.h"
#include "EngineClassesForScripts.h"
#include "Managed/Engine/AudioSource.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"
#include "Tests/Runtime/Audio/AudioTestClips.h"

class ScriptAudioTest : public BindingTest
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<AudioBehaviour>, &RegisterClassInfoOf<::AudioSource>,
                                         &RegisterClassInfoOf<SampleClip>, &RegisterClassInfoOf<::AudioClip>,
                                         &RegisterClassInfoOf<AudioManager>});
        m_Manager = ProduceObject<AudioManager>();
        ASSERT_NE(nullptr, m_Manager);
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, m_Manager);
        m_Manager->AwakeFromLoad(0);
        m_Sounds = std::make_unique<AudioTestClips>();
        m_Sounds->Install(*m_Manager->GetFMODSystem(), kClipFrames);
        m_Source = Create("Radio")->AddComponent<MoxelEngine::AudioSource>();
        ASSERT_TRUE(m_Source) << testing::PrintToString(Reports());
        m_Native = NativeOf<::AudioSource>(m_Source.Get());
    }
    ~ScriptAudioTest() override
    {
        if (m_Source)
            MoxelEngine::Object::DestroyImmediate(m_Source);
        m_Sounds.reset();
        if (m_Manager != nullptr)
            DestroySingleObject(m_Manager);
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, nullptr);
    }

    // A playable clip as the scripts see it.
    ostrac::Ref<MoxelEngine::AudioClip> PlayableClip()
    {
        return ostrac::CastTo<MoxelEngine::AudioClip>(GetScriptingWrapper(&m_Sounds->Make()));
    }
    // One frame of the audio manager.
    void Frame(double seconds)
    {
        m_Clock.Advance(seconds);
        GetAudioManager().Update();
    }

    static constexpr int kClipFrames = 48000;
    std::unique_ptr<AudioTestClips> m_Sounds;
    ostrac::Ref<MoxelEngine::AudioSource> m_Source;
    ::AudioSource* m_Native = nullptr;
    AudioKitTestClock m_Clock;
    AudioManager* m_Manager = nullptr;
};
