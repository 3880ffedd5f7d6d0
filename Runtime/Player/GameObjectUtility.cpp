// Game-object creation by component names and destruction with the engine's
// checks. A destroyed hierarchy is deactivated, marked, taken out of its
// parent and then prepared and deleted as one batch under the creation lock.
#include "Runtime/Player/GameObjectUtility.h"

#include <cstdarg>
#include <vector>

#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Support/LogMessage.h"
#include "Runtime/Support/StringFormat.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
// Builds game objects from class names and destroys objects after a chain of checks.
// DestroyObjectWithChecks sorts its argument into component, game object or other object, and a
// refused request leaves the object as it was. A game object's hierarchy is taken down in fixed
// steps: deactivate, mark, detach, collect, unpersist, prepare, delete. The mark links these
// steps, since collecting reads it to tell what may go, and later destroy calls read it to refuse
// a second destruction.
const char* const kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kGameObjectBusy = "Cannot destroy GameObject while it is being activated or deactivated.";

// Returns nothing, so a void function can refuse and leave in a single return statement.
void Refuse(const char* message, int32_t instanceID) { LogMessage(message, 0, "", 0, kLogModeError, instanceID); }

// A failure is logged and the object stays without that component; CreateGameObject then goes on
// with the next name.
void AddComponentByName(GameObject& gameObject, const char* className)
{
    const int classID = Object::StringToClassID(className);
    // An unknown name gives a negative ID, which has to be caught before the ID is used in the
    // inheritance test.
    if (classID < 0)
    {
        Refuse(FormatString("Can't add component because class '%s' doesn't exist!", className).c_str(), 0);
        return;
    }
    if (!Object::ClassDerivesFrom(classID, Component::kClassID))
    {
        Refuse(FormatString("Can't add component because '%s' is not derived from Component.", className).c_str(), 0);
        return;
    }
    // The reason comes from AddComponentToGameObject. This message carries the object's instance
    // ID, while the two above pass 0.
    TempString error;
    if (AddComponentToGameObject(gameObject, classID, &error) == nullptr)
        Refuse(error.c_str(), gameObject.GetInstanceID());
}

// Null for a root, for an object without a transform and for a parent transform that has no game
// object.
GameObject* ParentGameObject(const GameObject& gameObject)
{
    Transform* transform = gameObject.QueryTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// Visits direct children only; visitors that need the whole subtree call themselves again. Without
// a transform nothing is visited.
template <class Visitor>
void ForEachChild(GameObject& gameObject, Visitor&& visit)
{
    Transform* transform = gameObject.QueryTransform();
    for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr)
            visit(child->GetGameObject());
    }
}

// Each game object before its children; a busy one is reported and its
// subtree kept out of the batch.
void MarkForDestruction(GameObject& gameObject)
{
    // DestroyObjectWithChecks tests just the root and its parent, so a busy descendant is first
    // noticed here. Leaving before the mark is set is what later tells CollectBatch to keep it
    // out.
    if (gameObject.IsActivating())
    {
        Refuse(kGameObjectBusy, gameObject.GetInstanceID());
        return;
    }
    gameObject.WillDestroyGameObject();
    ForEachChild(gameObject, [](GameObject& child) { MarkForDestruction(child); });
}

// Each game object after its children: its components in order, then itself.
void CollectBatch(GameObject& gameObject, std::vector<Object*, stl_allocator<Object*, kMemTempAllocId>>& batch)
{
    if (!gameObject.IsDestroying())
    {
        if (Transform* transform = gameObject.QueryTransform())
            RemoveFromParent(*transform);
        Refuse(kGameObjectBusy, gameObject.GetInstanceID());
        return;
    }
    // Children come first: a root R with component T and a child C with component U gives the
    // batch U, C, T, R.
    ForEachChild(gameObject, [&](GameObject& child) { CollectBatch(child, batch); });
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            batch.push_back(component);
    }
    batch.push_back(&gameObject);
}

// Makes no checks of its own; the caller must already have ruled out a busy or half-destroyed
// root.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(2);
    MarkForDestruction(gameObject);
    // The parent survives, so it must let go of the root before the root is deleted.
    if (Transform* transform = gameObject.QueryTransform())
        RemoveFromParent(*transform);

    std::vector<Object*, stl_allocator<Object*, kMemTempAllocId>> batch;
    // Pointers are gathered before anything is freed, so the passes below need not walk a
    // hierarchy that is coming apart.
    CollectBatch(gameObject, batch);
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    // Needs the live object for its persistence flag and instance ID, hence before the prepare and
    // delete passes.
    for (Object* object : batch)
    {
        if (object->IsPersistent() && manager != nullptr)
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    // The whole batch is prepared before its first deletion, so no object is prepared after
    // another of the batch was freed. The lock spans the prepare pass; deletion starts once it is
    // released.
    LockObjectCreation();
    for (Object* object : batch)
        Object::PrepareForDestroy(object);
    UnlockObjectCreation();
    for (Object* object : batch)
        Object::DeleteAfterPrepare(object);
}

// Compares addresses without reading through the pointer, so it can be asked about an object that
// may already be gone.
bool StillResolvesTo(int32_t instanceID, const Object* object) { return Object::IDToPointer(instanceID) == object; }

void DestroyComponentWithChecks(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component without a game object has no owner state to check and no component list to
    // leave.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DestroySingleObject(&component);
        return;
    }
    // Copied now because the component may be gone by the time the ID is needed below.
    const int32_t instanceID = component.GetInstanceID();
    if (GetDisableImmediateDestruction())
        return Refuse("Destroying components immediately is not permitted during physics trigger/contact, animation "
                      "event callbacks or OnValidate. You must use Destroy instead.",
                      instanceID);
    // The hierarchy's own teardown deletes the components of a marked game object, so a separate
    // request for one of them is refused.
    if (gameObject->IsDestroying())
        return Refuse(kDestroyedTwice, instanceID);
    if (gameObject->IsActivating())
        return Refuse("Cannot destroy Component while GameObject is being activated or deactivated.",
                      gameObject->GetInstanceID());
    if (gameObject->GetComponentIndex(&component) < 0)
        return;
    // Class IDs are compared for equality, not by inheritance, so the two transform classes need a
    // test each.
    const int classID = component.GetCachedClassID();
    if (classID == Transform::kClassID)
        return Refuse(FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, "
                                   "please call 'Destroy' on the game object instead. Destroying the transform "
                                   "component is not allowed.",
                                   gameObject->GetName())
                          .c_str(),
                      instanceID);
    if (classID == Transform::kRectTransformClassID)
        return Refuse(FormatString("Can't destroy RectTransform component of '%s'. If you want to destroy the game "
                                   "object, please call 'Destroy' on the game object instead. Destroying the "
                                   "RectTransform component is not allowed.",
                                   gameObject->GetName())
                          .c_str(),
                      instanceID);

    if (gameObject->IsActive())
    {
        // Deactivating can run code that destroys this very component. The pointer is used again
        // only if its ID still leads to it.
        component.Deactivate(1);
        if (!StillResolvesTo(instanceID, &component))
            return;
    }
    component.WillDestroyComponent();
    if (!StillResolvesTo(instanceID, &component))
        return;
    // Looked up again instead of reusing the earlier result, because the two calls above may have
    // changed the component list.
    const int index = gameObject->GetComponentIndex(&component);
    if (index >= 0)
        gameObject->RemoveComponentAtIndex(index);
    else
        Refuse("Component Removing internal failure", instanceID);
    // Comes after the removal, so that the game object's list does not keep a pointer to a deleted
    // component.
    DestroySingleObject(&component);
}
}  // namespace

GameObject& CreateGameObject(const char* name, const char* className, ...)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.AwakeFromLoad(4);
    // The object is active before its components are added, so they join an active object.
    gameObject.Activate();

    va_list names;
    va_start(names, className);
    // Each variadic argument is read as a pointer, so the list must end with a null pointer, not a
    // plain 0. A null className adds no component at all.
    for (const char* current = className; current != nullptr; current = va_arg(names, const char*))
        AddComponentByName(gameObject, current);
    va_end(names);
    return gameObject;
}

GameObject& CreateGameObjectWithTransform(const char* name)
{
    // Only null gets the default name; an empty name is passed on as it is.
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

void DestroyObjectWithChecks(Object* object, bool)
{
    if (object == nullptr)
        return;
    if (Component* component = DynamicObjectCast<Component>(object))
        return DestroyComponentWithChecks(*component);
    // Whatever is neither a component nor a game object is destroyed at once, without the checks
    // below.
    GameObject* gameObject = DynamicObjectCast<GameObject>(object);
    if (gameObject == nullptr)
        return DestroySingleObject(object);

    const int32_t instanceID = gameObject->GetInstanceID();
    if (GetDisableImmediateDestruction())
        return Refuse("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                      "event callbacks or OnValidate. You must use Destroy instead.",
                      instanceID);
    if (gameObject->IsDestroying())
        return Refuse(kDestroyedTwice, instanceID);
    // Destruction takes the object out of its parent's child list, so a parent in the middle of
    // activation blocks it as well.
    GameObject* parent = ParentGameObject(*gameObject);
    if (gameObject->IsActivating() || (parent != nullptr && parent->IsActivating()))
        return Refuse(kGameObjectBusy, instanceID);
    DestroyGameObjectHierarchy(*gameObject);
}
