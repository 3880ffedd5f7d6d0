// Starts the object model with the audio classes once for the whole test
// program and shuts it down at the end.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Tests/Runtime/Audio/AudioTestBody.h"

// Registers the object classes that the audio tests use and ties the object model's start and stop
// to GoogleTest's run. A static initializer hands an AudioEnvironment to GoogleTest, which calls
// its SetUp before the first test and its TearDown after the last, so the tests of a run share one
// object model.
IMPLEMENT_OBJECT_TRANSFERS(AudioTestBody)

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
        RegisterClassCallbacksOf<AudioBehaviour>();
        RegisterClassCallbacksOf<AudioSource>(&AudioSource::InitializeClass);
        RegisterClassCallbacksOf<AudioListener>(&AudioListener::InitializeClass);
        // The classes the audio components look for on their game objects.
        RegisterClassCallbacksOf<AudioTestBody>();
        RegisterClassCallbacksOf<AudioFilter>(&AudioFilter::InitializeClass);
        RegisterClassCallbacksOf<AudioChorusFilter>();
        RegisterClassCallbacksOf<AudioDistortionFilter>();
        RegisterClassCallbacksOf<AudioEchoFilter>();
        RegisterClassCallbacksOf<AudioHighPassFilter>();
        RegisterClassCallbacksOf<AudioLowPassFilter>();
        RegisterClassCallbacksOf<AudioReverbFilter>();
        RegisterClassCallbacksOf<AudioReverbZone>();
        // Follows the registrations, so the model starts with the whole set of classes known to
        // it.
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

// GoogleTest takes ownership and deletes the environment, so nothing here may. The variable exists
// for its initializer, which has to run before RUN_ALL_TESTS.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}  // namespace
