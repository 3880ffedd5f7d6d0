// MoxelEngine.Component and MoxelEngine.Behaviour through their bindings:
// a component acts on its game object; a detached one has no transform, no
// game object, finds nothing and sends nothing.
#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "BindingTestScripts.h"
#include "Managed/Engine/Transform.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"

using namespace ostrac::literals;
using MoxelEngine::Component;
using ostrac::Ref;

namespace
{
class ComponentBindings : public BindingTest
{
protected:
    // Takes the script-side object of a native one and casts it to the wanted script type, so a
    // test can call bindings on a native object it made itself.
    template <class T>
    static Ref<T> ScriptObjectOf(Object& native)
    {
        return ostrac::CastTo<T>(GetScriptingWrapper(&native));
    }
};

TEST_F(ComponentBindings, ADetachedComponentHasNoTransformAndNoGameObject)
{
    ::Transform* detached = ProduceObject<::Transform>();
    // The transform was produced on its own and never added to a game object, which is the
    // detached state that the calls below examine.
    Ref<MoxelEngine::Transform> script = ScriptObjectOf<MoxelEngine::Transform>(*detached);
    ASSERT_NE(nullptr, script.Get());

    // The same detached state answers in different ways: transform raises with a message, while
    // gameObject quietly gives null.
    const RaisedException raised = RaisedBy([&] { script->transform(); });
    EXPECT_EQ("The component is not attached to any game object!", raised.message);
    EXPECT_EQ(nullptr, script->gameObject().Get());
    // The generic lookup returns null for a detached component, whereas the overload taking a
    // type, called further down, raises a null reference.
    ostrac::Ref<ostrac::Object> found = script->GetComponent<MoxelEngine::Transform>();
    EXPECT_EQ(nullptr, found.Get());
    // Sending and broadcasting neither raise nor reach a receiver, as the empty journal confirms.
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { script->SendMessage("OnPing"_str); }));
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { script->BroadcastMessage("OnPing"_str); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { script->GetComponent(ostrac::TypeOf<MoxelEngine::Transform>()); }));
    EXPECT_TRUE(Journal().empty());
    // No game object owns this transform, so the test has to destroy it itself.
    DestroySingleObject(detached);
}

TEST_F(ComponentBindings, AnAttachedComponentReachesItsGameObjectAndTransform)
{
    Moxel::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& receiver = AddScript<bindingscripts::Receiver>(holder);
    Ref<bindingscripts::Receiver> script = ostrac::CastTo<bindingscripts::Receiver>(receiver.GetInstance());

    EXPECT_EQ(holder.GetInstanceID(), script->gameObject()->GetInstanceID());
    EXPECT_EQ(holder.QueryTransform()->GetInstanceID(), script->transform()->GetInstanceID());
    // Both routes must give the same script object and not merely two wrappers of one transform,
    // hence the pointer comparison.
    EXPECT_EQ(script->transform().Get(), script->gameObject()->transform().Get());
    EXPECT_EQ(script.Get(), script->GetComponent<bindingscripts::Receiver>().Get());
    EXPECT_EQ("Untagged", ostrac::StringToUtf8(script->tag().Get()));

    // Asking for the base type Component collects everything on the object: the transform, which
    // comes first, and the receiver, so two entries.
    auto list = MoxelEngine::ComponentList<Component>::Create();
    script->GetComponents(ostrac::TypeOf<Component>(), list.Get());
    ASSERT_EQ(2, list->Count());
    EXPECT_EQ(script->transform().Get(), (*list)[0].Get());
}

TEST_F(ComponentBindings, BroadcastMessageReachesTheDescendants)
{
    Moxel::GameObject& parent = MakeGameObject("Parent");
    Moxel::GameObject& child = MakeGameObject("Child");
    // Broadcasting follows the transform hierarchy, so the child must be parented before its
    // receiver can be reached through the parent.
    SetParent(*child.QueryTransform(), parent.QueryTransform(), true);
    MonoBehaviour& top = AddScript<bindingscripts::Receiver>(parent);
    AddScript<bindingscripts::Receiver>(child);
    Ref<Component> script = ostrac::CastTo<Component>(top.GetInstance());

    // A plain send stays on the component's own game object, so the child's receiver keeps quiet
    // and one ping is journaled.
    script->SendMessage("OnPing"_str);
    EXPECT_EQ(std::vector<std::string>{"ping"}, Journal());
    // Emptied so that the two pings below count the broadcast alone: one from the parent itself
    // and one from the child.
    Journal().clear();
    script->BroadcastMessage("OnPing"_str);
    EXPECT_EQ((std::vector<std::string>{"ping", "ping"}), Journal());
}

TEST_F(ComponentBindings, BehaviourEnabledAndActiveAndEnabled)
{
    Moxel::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& receiver = AddScript<bindingscripts::Receiver>(holder);
    Ref<MoxelEngine::Behaviour> script = ostrac::CastTo<MoxelEngine::Behaviour>(receiver.GetInstance());

    EXPECT_TRUE(script->enabled());
    EXPECT_TRUE(script->isActiveAndEnabled());
    // Set through the script and read back from the native behaviour, which shows that the binding
    // changes the engine's state and not a copy.
    script->set_enabled(false);
    EXPECT_FALSE(receiver.GetEnabled());
    EXPECT_FALSE(script->isActiveAndEnabled());
    // Enabled again before the game object is deactivated, so that only the inactive object can
    // make isActiveAndEnabled false. The behaviour's own flag is unaffected by that.
    script->set_enabled(true);
    holder.SetActive(false);
    EXPECT_TRUE(script->enabled());
    EXPECT_FALSE(script->isActiveAndEnabled());
}
}  // namespace
