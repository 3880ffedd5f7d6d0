// Starts the object model with the audio manager and the mixer classes once for the whole test
// program and shuts it down at the end.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
class AudioMixerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<AudioManager>();
        RegisterClassCallbacksOf<AudioMixer>(&AudioMixer::InitializeClass, nullptr, &AudioMixer::CleanupClass);
        RegisterClassCallbacksOf<AudioMixerGroup>();
        RegisterClassCallbacksOf<AudioMixerSnapshot>();
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioMixerEnvironment);
}  // namespace
