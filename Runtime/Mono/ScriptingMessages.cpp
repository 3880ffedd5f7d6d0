// Sending and broadcasting named messages to script components.
#include "Runtime/Mono/ScriptingMessages.h"

#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Delivers a named method call to the script components of one game object, or of a whole
// hierarchy, through a single installed function pointer. A broadcast sends to the object itself
// and then recurses into its direct children, so parents are served before their descendants.
// Since the called scripts may destroy objects or rearrange the hierarchy, instance IDs are kept
// across the calls and resolved again afterwards. Nothing is delivered while no invoker is set.
ScriptMessageInvoker g_Invoker = nullptr;

bool StillExists(int32_t instanceID) { return InstanceIDToObject(instanceID) != nullptr; }
}  // namespace

void SetScriptMessageInvoker(ScriptMessageInvoker invoker) { g_Invoker = invoker; }
ScriptMessageInvoker GetScriptMessageInvoker() { return g_Invoker; }

bool SendScriptingMessage(Moxel::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive() || gameObject.GetComponentCount() == 0 || g_Invoker == nullptr)
        return false;
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The cast below is unchecked; this exact class ID test is what makes it valid.
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // False means the behaviour had nothing to call, so the existence check is needed only
        // after a call that ran.
        if (!g_Invoker(*behaviour, methodName, argument))
            continue;
        found = true;
        // The method may have destroyed its own game object.
        if (!StillExists(gameObjectID))
            return true;
    }
    return found;
}

bool SendScriptingMessage(Moxel::GameObject& gameObject, const std::string& methodName, ScriptingObjectPtr argument)
{
    return SendScriptingMessage(gameObject, methodName.c_str(), argument);
}

bool BroadcastScriptingMessage(Moxel::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool found = SendScriptingMessage(gameObject, methodName, argument);
    // The send may have destroyed the game object, so the reference parameter is not touched
    // again. An inactive parent does not stop the broadcast: its own send gives false, and the
    // children are still visited, each tested by its own send.
    auto* self = dynamic_cast<Moxel::GameObject*>(InstanceIDToObject(gameObjectID));
    Transform* transform = self != nullptr ? self->QueryTransform() : nullptr;
    if (transform == nullptr)
        return found;
    // Children are noted first: the calls may change the hierarchy.
    std::vector<int32_t, stl_allocator<int32_t, kMemTempAllocId>> children;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        children.push_back(transform->GetChild(i)->GetGameObject().GetInstanceID());
    for (int32_t childID : children)
    {
        // The |= evaluates the call even when found is already true, so a hit in one child does
        // not keep the later ones from being called.
        if (auto* child = dynamic_cast<Moxel::GameObject*>(InstanceIDToObject(childID)))
            found |= BroadcastScriptingMessage(*child, methodName, argument);
    }
    return found;
}

bool BroadcastScriptingMessage(Moxel::GameObject& gameObject, const std::string& methodName,
                               ScriptingObjectPtr argument)
{
    return BroadcastScriptingMessage(gameObject, methodName.c_str(), argument);
}
