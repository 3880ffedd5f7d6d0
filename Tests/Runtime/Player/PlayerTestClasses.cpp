// Registration of the stand-in classes and the probe's message handler.
#include "PlayerTestClasses.h"

#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/TransformTransfer.h"

std::vector<int32_t>& Received()
{
    static std::vector<int32_t> received;
    return received;
}

void ProbeComponent::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnTransformParentChanged,
        [](Object* receiver, int, MessageData&)
        {
            // The handler is registered under the probe's own class ID, which makes this cast to
            // ProbeComponent valid.
            auto& probe = *static_cast<ProbeComponent*>(receiver);
            Received().push_back(probe.GetGameObject().GetInstanceID());
            // The ID is recorded before the hook runs, so a message the hook causes lands later in
            // the list.
            if (probe.onMessage)
                probe.onMessage();
        },
        0);
}

#define STAND_IN_CLASSES(X)                                                                                          \
    X(Renderer) X(MeshRenderer) X(SpriteRenderer) X(MeshFilter) X(TextMesh) X(Rigidbody) X(Collider) X(BoxCollider)  \
    X(SphereCollider) X(Joint) X(HingeJoint) X(Rigidbody2D) X(RectTransform) X(AssetBundle) X(AudioBehaviour)        \
    X(AudioSource) X(AudioListener) X(AudioLowPassFilter) X(Camera) X(GUILayer) X(Canvas) X(Effector2D)              \
    X(AreaEffector2D) X(PointEffector2D)

#define REGISTER_CLASS(Name) RegisterClassCallbacksOf<Name>();
#define IMPLEMENT_CLASS(Name) IMPLEMENT_OBJECT_TRANSFERS(Name)

// The test environment calls this before it starts the object model. Only the probe passes an
// initialiser, since it alone has a message handler to register.
void RegisterPlayerTestClasses()
{
    STAND_IN_CLASSES(REGISTER_CLASS)
    RegisterClassCallbacksOf<ProbeComponent>(&ProbeComponent::InitializeClass);
}

STAND_IN_CLASSES(IMPLEMENT_CLASS)
IMPLEMENT_OBJECT_TRANSFERS(ProbeComponent)
