// A running audio manager with playable clips and small scenes of game
// objects carrying audio sources and listeners. Frames advance the kit's
// clock and the time step the components read; built-in filters get units
// made here, so the routing and filter rules can be watched.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"
#include "Tests/Runtime/Audio/AudioTestClips.h"

class AudioSourceTest : public AudioManagerTest
{
protected:
    static constexpr int kRigidbodyClassID = 54;
    static constexpr int kLowPassFilterClassID = 169;
    static constexpr int kClipFrames = 96000;

    void SetUp() override
    {
        AudioManagerTest::SetUp();
        s_DeltaTime = 0.02f;
        SetAudioPlayerQueries({nullptr, nullptr, nullptr, +[] {
                                   return s_DeltaTime;
                               }});
        s_Fixture = this;
        AudioFilterUnitQueries queries;
        queries.builtInUnit = +[](Moxel::Component& filter, bool create) {
            return s_Fixture->FilterUnit(filter, create);
        };
        queries.releaseBuiltIn = +[](Moxel::Component& filter) {
            s_Fixture->ReleaseFilterUnit(filter);
        };
        SetAudioFilterUnitQueries(queries);
    }
    void TearDown() override
    {
        for (int32_t id : m_Created)
        {
            auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(id));
            Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
            if (gameObject != nullptr && (transform == nullptr || transform->GetParent() == nullptr))
                DestroyGameObjectHierarchy(*gameObject);
        }
        m_Created.clear();
        for (auto& [component, unit] : m_FilterUnits)
            unit->release();
        m_FilterUnits.clear();
        m_Clips.reset();
        SetAudioFilterUnitQueries({});
        SetAudioPlayerQueries({});
        s_Fixture = nullptr;
        AudioManagerTest::TearDown();
    }

    // Starts the kit (at the rate given, or the kit's own) with the clips' file.
    void StartWithClips(int sampleRate = 0)
    {
        if (sampleRate != 0)
        {
            AudioManager::Configuration configuration = Manager().GetRequestedConfiguration();
            configuration.sampleRate = sampleRate;
            Manager().SetRequestedConfiguration(configuration);
        }
        Start();
        m_Clips = std::make_unique<AudioTestClips>();
        m_Clips->Install(*Manager().GetFMODSystem(), kClipFrames);
    }
    AudioClip& NewClip() { return m_Clips->Make(); }

    Moxel::GameObject& MakeObject(const char* name, Moxel::GameObject* parent = nullptr)
    {
        Moxel::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Created.push_back(gameObject.GetInstanceID());
        if (parent != nullptr)
            SetParent(*gameObject.QueryTransform(), parent->QueryTransform(), false);
        return gameObject;
    }
    template <class T> T& Add(Moxel::GameObject& gameObject, int classID = T::kClassID)
    {
        TempString error;
        auto* component = static_cast<T*>(AddComponent(gameObject, classID, &error));
        EXPECT_NE(nullptr, component) << error.c_str();
        return *component;
    }
    // A source on a new game object at the position; without a clip its
    // play on awake finds nothing to play.
    AudioSource& MakeSource(const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f), Moxel::GameObject* parent = nullptr)
    {
        Moxel::GameObject& gameObject = MakeObject("Source", parent);
        gameObject.QueryTransform()->SetPosition(position);
        return Add<AudioSource>(gameObject);
    }
    // A source playing a new clip (looping, so it lasts).
    AudioSource& PlayingSource(const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        AudioSource& source = MakeSource(position);
        source.SetClip(&NewClip());
        source.SetLoop(true);
        source.Play(0.0);
        return source;
    }
    AudioListener& MakeListener(const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        Moxel::GameObject& gameObject = MakeObject("Listener");
        gameObject.QueryTransform()->SetPosition(position);
        return Add<AudioListener>(gameObject);
    }

    // One frame of the given length at the time step.
    void Step(float deltaTime)
    {
        s_DeltaTime = deltaTime;
        Frame(deltaTime);
    }

    FMOD::DSP* FilterUnit(Moxel::Component& filter, bool create)
    {
        auto found = m_FilterUnits.find(&filter);
        if (found != m_FilterUnits.end())
            return found->second;
        if (!create || Manager().GetFMODSystem() == nullptr)
            return nullptr;
        FMOD_DSP_DESCRIPTION description = AudioKitUnitDescription("Test filter");
        description.read = m_FilterRead;
        description.userdata = m_FilterUserData;
        FMOD::DSP* unit = nullptr;
        if (Manager().GetFMODSystem()->createDSP(&description, &unit) != FMOD_OK)
            return nullptr;
        m_FilterUnits[&filter] = unit;
        return unit;
    }
    void ReleaseFilterUnit(Moxel::Component& filter)
    {
        auto found = m_FilterUnits.find(&filter);
        if (found == m_FilterUnits.end())
            return;
        found->second->release();
        m_FilterUnits.erase(found);
    }

    static inline float s_DeltaTime = 0.02f;
    static inline AudioSourceTest* s_Fixture = nullptr;
    std::unique_ptr<AudioTestClips> m_Clips;
    std::map<Moxel::Component*, FMOD::DSP*> m_FilterUnits;
    // What the filter units made from now on process with and carry.
    FMOD_DSP_READCALLBACK m_FilterRead = nullptr;
    void* m_FilterUserData = nullptr;
    std::vector<int32_t> m_Created;
};
