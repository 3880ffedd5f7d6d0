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
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Player/PlaceholderClass.h"
#include "Tests/Runtime/Audio/AudioTestBody.h"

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
        Object::RegisterClassCallbacks(181, &RegisterPlaceholderClass<181, PlaceholderBehaviour, true>, nullptr,
                                       nullptr, nullptr);
        Object::RegisterClassCallbacks(169, &RegisterPlaceholderClass<169, PlaceholderBehaviour, false>, nullptr,
                                       nullptr, nullptr);
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);
}  // namespace
