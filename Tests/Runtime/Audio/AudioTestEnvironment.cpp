// Starts the object model with the audio classes once for the whole test
// program and shuts it down at the end.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Player/PlaceholderClass.h"

namespace
{
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<AudioManager>();
        RegisterClassCallbacksOf<SampleClip>();
        RegisterClassCallbacksOf<AudioClip>();
        Object::RegisterClassCallbacks(
            AudioSource::kClassID, &RegisterClassOverPlaceholderBase<AudioSource, AudioSource::kAudioBehaviourClassID>,
            nullptr, nullptr, nullptr);
        Object::RegisterClassCallbacks(
            AudioListener::kClassID,
            &RegisterClassOverPlaceholderBase<AudioListener, AudioListener::kAudioBehaviourClassID>, nullptr, nullptr,
            nullptr);
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}  // namespace
