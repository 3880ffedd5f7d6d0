// The broadcast, hierarchy searches, tag lookups and texts over game objects.
#include "Runtime/ObjectOperations/GameObjectQueries.h"

#include <set>

#include "Runtime/Memory/TempString.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
// Finds game objects and components, broadcasts messages and builds texts for logs. The broadcast
// starts from a search over all game objects, the component collectors go down the transform tree,
// and the tag and camera lookups run through the engine's list of tagged active game objects. The
// collectors share one recursive walk and differ only in match rule and in whether inactive game
// objects count. The tag lookups share one loop that ends as soon as its visitor returns true.
// Hierarchy paths go the other way, from a transform up to its root.
constexpr int kMainCameraTag = 5;

// A search for Behaviour accepts a MonoBehaviour under kDerived but not under kExact.
enum class ComponentMatch
{
    kDerived,
    kExact,
};

bool Matches(int componentClassID, int classID, ComponentMatch match)
{
    return match == ComponentMatch::kExact ? componentClassID == classID
                                           : Object::ClassDerivesFrom(componentClassID, classID);
}

// Depth first: the whole subtree of one child is appended before the next sibling. The output is
// not cleared, so several searches can gather into one list.
void CollectInHierarchy(const GameObject& gameObject, bool includeInactive, int classID, ComponentMatch match,
                        ComponentArray& output)
{
    // The test covers this game object's own components only; the walk still visits its children,
    // and each of them is tested by itself.
    if (includeInactive || gameObject.IsActive())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component != nullptr && Matches(component->GetCachedClassID(), classID, match))
                output.push_back(component);
        }
    }
    Transform* transform = gameObject.QueryTransform();
    for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr)
            CollectInHierarchy(child->GetGameObject(), includeInactive, classID, match, output);
    }
}

// Each class test guards the static_cast after it. A component may give a null game object, which
// callers have to handle.
const GameObject* OwningGameObject(const Object& object)
{
    if (object.IsDerivedFrom<GameObject>())
        return static_cast<const GameObject*>(&object);
    if (object.IsDerivedFrom<Component>())
        return static_cast<const Component&>(object).GetGameObjectPtr();
    return nullptr;
}

template <class Visitor>
void ForEachTagged(Visitor&& visit)
{
    Moxel::ActiveGameObjectLists* lists = GameObject::GetActiveLists();
    if (lists == nullptr)
        return;
    // The next node is read from the current one after the visit, so a visitor must not change a
    // tag, an active state or anything else that would unlink the node.
    for (auto* node = lists->tagged.begin(); node != lists->tagged.end(); node = node->GetNext())
    {
        if (visit(*node->GetOwner()))
            return;
    }
}
}  // namespace

void SendMessageToAllActiveGameObjects(const MessageDescriptor& message, MessageData& data)
{
    ObjectPointerList gameObjects;
    Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, false);
    // IDs are gathered before the first message, because a receiver may destroy game objects and
    // leave kept pointers dangling. An ID can be looked up again just before its turn, and the set
    // puts 30, 10, 20 into the order 10, 20, 30.
    std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemTempAllocId>> activeIDs;
    for (Object* object : gameObjects)
    {
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.insert(object->GetInstanceID());
    }
    for (int32_t instanceID : activeIDs)
    {
        GameObject* gameObject = static_cast<GameObject*>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessageAny(message, data);
    }
}

Component* FindComponentByClassOrScript(const GameObject& gameObject, int classID, const MonoScript* script)
{
    const bool byScript = classID == MonoBehaviour::kClassID;
    ScriptingClassPtr scriptClass = byScript && script != nullptr ? script->GetClass() : nullptr;
    // Leaves early, since without a class to compare against no script component can match.
    if (byScript && scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (!component->IsDerivedFrom(classID))
            continue;
        if (!byScript)
            return component;
        // A script component without a managed instance is passed over, whatever script it belongs
        // to.
        ScriptingObjectPtr instance = static_cast<MonoBehaviour*>(component)->GetInstance();
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), scriptClass))
            return component;
    }
    return nullptr;
}

void CollectComponentsInHierarchy(const GameObject& gameObject, bool includeInactive, int classID,
                                  ComponentArray& output)
{
    CollectInHierarchy(gameObject, includeInactive, classID, ComponentMatch::kDerived, output);
}

// Gives the same result as CollectComponentsInHierarchy with includeInactive set to true.
void CollectDerivedComponentsInHierarchy(const GameObject& gameObject, int classID, ComponentArray& output)
{
    CollectInHierarchy(gameObject, true, classID, ComponentMatch::kDerived, output);
}

void CollectExactComponentsInHierarchy(const GameObject& gameObject, int classID, ComponentArray& output)
{
    CollectInHierarchy(gameObject, true, classID, ComponentMatch::kExact, output);
}

GameObject* FindGameObjectWithTag(int tag)
{
    GameObject* found = nullptr;
    ForEachTagged([&](GameObject& gameObject) {
        if (gameObject.GetTag() == tag)
            found = &gameObject;
        // Returning true ends the walk, so the first match in list order wins.
        return found != nullptr;
    });
    return found;
}

void CollectGameObjectsWithTag(int tag, DynamicArray<GameObject*>& output)
{
    ForEachTagged([&](GameObject& gameObject) {
        if (gameObject.GetTag() == tag)
            output.push_back(&gameObject);
        // Returning false keeps the walk going, so that every match is collected.
        return false;
    });
}

Behaviour* FindMainCamera()
{
    // The class is looked up by name once per call; with a negative ID each visit returns false
    // and the result stays null.
    const int cameraClassID = Object::StringToClassID("Camera");
    Behaviour* found = nullptr;
    ForEachTagged([&](GameObject& gameObject) {
        if (gameObject.GetTag() != kMainCameraTag || cameraClassID < 0)
            return false;
        // The lookup is by exact class ID, so a component of a class derived from Camera does not
        // count.
        auto* camera = DynamicObjectCast<Behaviour>(gameObject.QueryComponentExactClassID(cameraClassID));
        // A disabled camera does not end the search; a later game object with the tag can still
        // supply the result.
        if (camera != nullptr && camera->GetEnabled())
            found = camera;
        return found != nullptr;
    });
    return found;
}

TempString GetHierarchyPath(const Object& object)
{
    TempString path;
    const GameObject* gameObject = OwningGameObject(object);
    Transform* level = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // Climbs from the object to the root and puts each name in front: for C under B under A the
    // path grows from C to B/C to A/B/C.
    for (; level != nullptr; level = level->GetParent())
    {
        const char* name = level->GetGameObjectPtr() != nullptr ? level->GetGameObject().GetName() : "";
        // The first name is taken alone, which keeps a slash off the end of the path.
        path = path.empty() ? TempString(name) : TempString(name) + "/" + path;
    }
    return path;
}

TempString FormatHierarchyPathForMessage(const Object& object)
{
    const TempString path = GetHierarchyPath(object);
    return path.empty() ? path : FormatTempString("Scene hierarchy path \"%s\"", path.c_str());
}

TempString DescribeObject(const Object* object)
{
    if (object == nullptr)
        return "null";
    // A game object named Door gives "Door (MoxelEngine.GameObject)".
    return FormatTempString("%s (MoxelEngine.%s)", object->GetName(), object->GetClassName());
}

MonoBehaviour* DynamicCastMonoBehaviour(Object* object) { return DynamicObjectCast<MonoBehaviour>(object); }
