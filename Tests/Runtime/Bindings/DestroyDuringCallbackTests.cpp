// Destroying from scripts while the engine runs a contact or trigger
// callback: immediate destruction is refused with the engine's messages and
// the objects stay, Destroy still works, and the refusal ends with the
// callback. Destroy in the player (always in play mode) is never the
// edit-mode refusal.
#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Objects/EngineMessages.h"

namespace destroyscripts
{
// Destroys what the test names when a trigger or a collision reaches it.
class Breaker : public MoxelEngine::MonoBehaviour
{
public:
    // Selects what DestroyImmediate is applied to; it has no effect when delayed is set.
    enum Target : int32_t
    {
        kItsGameObject,
        kItself,
    };

    // Both handlers take no parameter although the messages are sent with one, so they can share
    // the same action.
    void OnTriggerEnter() { Break(); }
    void OnCollisionEnter() { Break(); }

    // The delayed flag is tested first, and that branch destroys the game object whatever the
    // target is. The other two differ in what they pass, which decides whether the game object or
    // the component refusal is logged.
    void Break()
    {
        if (delayed)
            MoxelEngine::Object::Destroy(ostrac::Ref<MoxelEngine::Object>(gameObject()));
        else if (target == kItsGameObject)
            MoxelEngine::Object::DestroyImmediate(ostrac::Ref<MoxelEngine::Object>(gameObject()));
        else
            MoxelEngine::Object::DestroyImmediate(ostrac::Ref<MoxelEngine::Object>(this));
    }

    Target target = kItsGameObject;
    bool delayed = false;
};
}  // namespace destroyscripts

OSTRAC_GAME_CLASS(destroyscripts::Breaker, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(OnTriggerEnter);
    OSTRAC_METHOD(OnCollisionEnter);
}

namespace
{
using destroyscripts::Breaker;

constexpr int32_t kColliderClassID = 56;
// The two refusal texts differ only in naming GameObjects or components, which is how a test tells
// which of the two was refused.
constexpr char kGameObjectsRefused[] =
    "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks "
    "or OnValidate. You must use Destroy instead.";
constexpr char kComponentsRefused[] =
    "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks "
    "or OnValidate. You must use Destroy instead.";
constexpr char kEditModeRefusal[] = "Destroy may not be called from edit mode!";

// Provides one game object with a Breaker on it and sends it contact messages directly, so no
// physics scene or step is involved.
class DestroyDuringCallbacks : public BindingTest
{
protected:
    DestroyDuringCallbacks()
        : breaker(AddScript<Breaker>(MakeGameObject("Crate"))), gameObjectID(breaker.GetGameObject().GetInstanceID())
    {
    }

    // Looks the script up through the native behaviour on each call, so it may be used only while
    // that behaviour is alive.
    Breaker& Script() { return InstanceOf<Breaker>(breaker); }
    // Plays the engine's part in a contact: it sends the message with a null object of the given
    // parameter type. The handlers ignore the argument, so none has to be made up.
    void Send(const MessageDescriptor& message, int32_t parameterType)
    {
        MessageData data = MessageData::ForObject(nullptr, parameterType);
        breaker.GetGameObject().SendMessageAny(message, data);
    }
    // Asks by instance ID because a pointer or reference to a destroyed game object could not be
    // examined.
    bool GameObjectAlive() const { return Object::IDToPointer(gameObjectID) != nullptr; }

    // Declared before the ID because the ID is read from it during construction.
    MonoBehaviour& breaker;
    const int32_t gameObjectID;
};

// One kind of callback to try: a label for the failure trace, the message to send and the
// parameter type that goes with it.
struct CallbackCase
{
    const char* name;
    const MessageDescriptor* message;
    int32_t parameterType;
};

const CallbackCase kCallbackCases[] = {
    {"trigger", &kOnTriggerEnter, kColliderClassID},
    {"collision", &kOnCollisionEnter, kMessageCollisionParameter},
};

TEST_F(DestroyDuringCallbacks, ImmediateDestructionIsRefusedWhileTheCallbackRuns)
{
    for (const CallbackCase& test : kCallbackCases)
    {
        SCOPED_TRACE(test.name);
        // Clearing once per case is enough for both halves, since the component text cannot be
        // satisfied by the game object refusal logged before it.
        m_Log.Clear();
        Script().target = Breaker::kItsGameObject;
        Send(*test.message, test.parameterType);
        EXPECT_TRUE(m_Log.Contains(kGameObjectsRefused));
        EXPECT_TRUE(GameObjectAlive());

        // The crate survived the first refusal, so the same one can be used again, now with the
        // component as the target.
        Script().target = Breaker::kItself;
        Send(*test.message, test.parameterType);
        EXPECT_TRUE(m_Log.Contains(kComponentsRefused));
        EXPECT_EQ(&breaker, Object::IDToPointer(breaker.GetInstanceID()));
        // The block on immediate destruction must be lifted once the message has been delivered,
        // or later calls outside a callback would be refused as well.
        EXPECT_FALSE(GetDisableImmediateDestruction());
    }
}

TEST_F(DestroyDuringCallbacks, OutsideTheCallbackImmediateDestructionProceeds)
{
    // Called directly rather than through a message, with the default target, so the game object
    // is gone on return. From here only the saved ID may be used, not the breaker reference.
    Script().Break();
    EXPECT_FALSE(m_Log.Contains(kGameObjectsRefused));
    EXPECT_FALSE(GameObjectAlive());
}

TEST_F(DestroyDuringCallbacks, DestroyInsideTheCallbackWorksAndIsNoEditModeRefusal)
{
    Script().delayed = true;
    Send(kOnTriggerEnter, kColliderClassID);
    // Destroy disables the behaviour at once but leaves the object in place until the frame runs,
    // so the native reference can still be read here and no longer after RunFrame.
    EXPECT_FALSE(breaker.GetEnabled());
    RunFrame();
    EXPECT_FALSE(GameObjectAlive());
    EXPECT_FALSE(m_Log.Contains(kEditModeRefusal));
    EXPECT_FALSE(m_Log.Contains(kGameObjectsRefused));
}
}  // namespace
