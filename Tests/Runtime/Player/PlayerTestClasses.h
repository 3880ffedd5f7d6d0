// Stand-ins of the engine component classes that the component rules name
// (registered under those names and class IDs, with their real bases), and a
// probe component that reports its destruction.
#pragma once

#include <atomic>
#include <functional>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Transform.h"

#define STAND_IN_CLASS(Name, Base, ClassIDValue, IsAbstract)                                                          \
    class Name : public Base                                                                                         \
    {                                                                                                                \
        DECLARE_OBJECT_CLASS(Name, Base, ClassIDValue, IsAbstract)                                                   \
    public:                                                                                                          \
        Name(MemLabelIdentifier label, ObjectCreationMode mode) : Base(label, mode) {}                               \
    };

#define STAND_IN_BEHAVIOUR(Name, Base, ClassIDValue, IsAbstract)                                                      \
    class Name : public Base                                                                                         \
    {                                                                                                                \
        DECLARE_OBJECT_CLASS(Name, Base, ClassIDValue, IsAbstract)                                                   \
    public:                                                                                                          \
        Name(MemLabelIdentifier label, ObjectCreationMode mode) : Base(label, mode) {}                               \
        void AddToManager() override {}                                                                              \
        void RemoveFromManager() override {}                                                                         \
    };

// The stand-ins live in a namespace of their own: some share their names
// with engine classes that exist elsewhere in the program.
namespace playertest
{
STAND_IN_CLASS(Renderer, Moxel::Component, 25, true)
STAND_IN_CLASS(MeshRenderer, Renderer, 23, false)
STAND_IN_CLASS(SpriteRenderer, Renderer, 212, false)
STAND_IN_CLASS(MeshFilter, Moxel::Component, 33, false)
STAND_IN_CLASS(TextMesh, Moxel::Component, 102, false)
STAND_IN_CLASS(Rigidbody, Moxel::Component, 54, false)
STAND_IN_CLASS(Collider, Moxel::Component, 56, true)
STAND_IN_CLASS(BoxCollider, Collider, 65, false)
STAND_IN_CLASS(SphereCollider, Collider, 135, false)
STAND_IN_CLASS(Joint, Moxel::Component, 57, true)
STAND_IN_CLASS(HingeJoint, Joint, 59, false)
STAND_IN_CLASS(Rigidbody2D, Moxel::Component, 50, false)
STAND_IN_CLASS(RectTransform, Transform, 224, false)
STAND_IN_CLASS(AssetBundle, Object, 142, false)
STAND_IN_BEHAVIOUR(AudioBehaviour, Behaviour, 180, true)
STAND_IN_BEHAVIOUR(AudioSource, AudioBehaviour, 82, false)
STAND_IN_BEHAVIOUR(AudioListener, AudioBehaviour, 81, false)
STAND_IN_BEHAVIOUR(AudioLowPassFilter, Behaviour, 169, false)
STAND_IN_BEHAVIOUR(Camera, Behaviour, 20, false)
STAND_IN_BEHAVIOUR(GUILayer, Behaviour, 92, false)
STAND_IN_BEHAVIOUR(Canvas, Behaviour, 223, false)
STAND_IN_BEHAVIOUR(Effector2D, Behaviour, 248, true)
STAND_IN_BEHAVIOUR(AreaEffector2D, Effector2D, 249, false)
STAND_IN_BEHAVIOUR(PointEffector2D, Effector2D, 253, false)
}  // namespace playertest
using namespace playertest;

#undef STAND_IN_CLASS
#undef STAND_IN_BEHAVIOUR

// Counts its destructor runs (on whichever thread deletes it), runs a hook
// when its game object's destruction starts, and records the message
// "OnTransformParentChanged" into Received().
class ProbeComponent : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(ProbeComponent, Moxel::Component, 290, false)
public:
    ProbeComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    ~ProbeComponent() override { ++s_Destructed; }
    void WillDestroyComponent() override
    {
        if (onWillDestroy)
            onWillDestroy();
    }
    static void InitializeClass();

    std::function<void()> onWillDestroy;
    std::function<void()> onMessage;
    static inline std::atomic<int> s_Destructed{0};
};

// The game objects' instance IDs, in the order the probes received the message.
std::vector<int32_t>& Received();
