// The destruction checks and the two-pass destruction of a hierarchy: marking
// top down, then queuing bottom up into deletion batches.
#include "Runtime/ObjectOperations/DestroyObject.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/ObjectOperations/ScriptComponentRules.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ComponentRequirements.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectWalks.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
constexpr int kAssetBundleClassID = 142;

const char* const kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kGameObjectBusy = "Cannot destroy GameObject while it is being activated or deactivated.";
// clang-format off
const char* const kComponentsDuringCallbacks = "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.";
const char* const kGameObjectsDuringCallbacks = "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.";
// Unlike the constant texts above, it holds a %s for the game object's name, so it has to be
// formatted before it is logged.
const char* const kRectTransformRefusal = "Can't destroy RectTransform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the RectTransform component is not allowed.";
// clang-format on

void Refuse(const char* message, int32_t instanceID) { LogMessage(message, 0, "", 0, kLogModeError, instanceID); }

TempString TransformRefusal(const GameObject& gameObject)
{
    return FormatTempString("Can't destroy Transform component of '%s'. If you want to destroy the game object, "
                            "please call 'Destroy' on the game object instead. Destroying the transform component "
                            "is not allowed.",
                            gameObject.GetName());
}

// Null for a game object without a transform, at the root, or below a transform that has no game
// object.
GameObject* ParentGameObject(const GameObject& gameObject)
{
    Transform* transform = gameObject.QueryTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// Top down; a busy game object is reported and its subtree left alone.
// Returns the objects marked: each game object and its components.
uint32_t MarkForDestruction(GameObject& top)
{
    uint32_t total = 0;
    WalkGameObjects(
        top,
        [&](GameObject& gameObject) {
            if (gameObject.IsActivating())
            {
                Refuse(kGameObjectBusy, gameObject.GetInstanceID());
                return false;
            }
            gameObject.WillDestroyGameObject();
            // One for the game object on top of its components: three components make 4. The sum
            // sizes the first delete batch, and 0 tells DestroyGameObjectHierarchy that the top
            // itself was busy.
            total += static_cast<uint32_t>(gameObject.GetComponentCount()) + 1;
            return true;
        },
        [](GameObject&) {});
    return total;
}

// No load reads a queued member any more (DeferWhileAMemberIsRead saw to it).
void Queue(DeleteBatch& batch, Object& object)
{
    // The load lets go and the object is made unpersistent while it still exists; only then does
    // it enter the batch.
    ReleaseFromLoadBeforeDestroy(object);
    if (object.IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object.GetInstanceID(), 1);
    }
    // The total from the marking pass only sizes the first batch. When that is full it is ended
    // and another begun, so the count needn't match the objects queued.
    if (batch.filledCount == batch.capacity)
    {
        EndDeleteBatch(batch);
        BeginDeleteBatch(batch, kMaxDeleteBatchCount);
    }
    batch.slots[batch.filledCount++] = &object;
}

// Bottom up. A game object the first pass did not mark (it was busy) stays,
// with its subtree, as a root of its own.
void QueueHierarchy(GameObject& top, DeleteBatch& batch)
{
    WalkGameObjects(
        top,
        [](GameObject& gameObject) {
            // Runs on the way down. Both conditions matter: a game object may have become busy
            // after it was marked, and one that was busy at marking time may no longer be.
            if (!gameObject.IsActivating() && gameObject.IsDestroying())
                return true;
            // Detached because the parent above it is about to be deleted and would leave it with
            // a dangling link.
            if (Transform* transform = gameObject.QueryTransform())
                RemoveFromParent(*transform);
            Refuse(kGameObjectBusy, gameObject.GetInstanceID());
            return false;
        },
        [&](GameObject& gameObject) {
            // Runs after the children: components first, then their game object, so the owner is
            // queued after everything below it.
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            {
                if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                    Queue(batch, *component);
            }
            Queue(batch, gameObject);
        });
}

// The retry for a deferred destruction. It looks the object up by ID, so one destroyed meanwhile
// is null and ignored, then starts the checks again from the beginning.
void DestroyWithChecksByID(int32_t instanceID, float)
{
    DestroyObjectWithChecks(Object::IDToPointer(instanceID), false);
}

// A hierarchy goes whole or waits whole: a member a load still reads defers
// the destruction of all of it until the load hands that member over. The
// member itself is never read meanwhile, nor the subtree below it.
bool DeferWhileAMemberIsRead(GameObject& top)
{
    const int32_t topID = top.GetInstanceID();
    const auto isRead = [&](Object& member) {
        // Registered under the top's ID and not the member's, so the retry takes the whole
        // hierarchy.
        return DeferDestroyWhileRead(member, topID, &DestroyWithChecksByID, 0.0f);
    };
    Transform* transform = top.QueryTransform();
    if (transform == nullptr)
        return false;
    bool deferred = false;
    WalkChildLists(*transform, 0, [&](Transform& level, int) {
        // Once deferred, later calls return before touching their transform, and no second
        // deferral is registered.
        if (deferred || isRead(level))
        {
            deferred = true;
            return -1;
        }
        GameObject* gameObject = level.GetGameObjectPtr();
        if (gameObject == nullptr)
            return 0;
        // Each object is tested before anything is read from it: the transform before its game
        // object, the game object before its component list.
        deferred = isRead(*gameObject);
        for (int i = 0; !deferred && i < gameObject->GetComponentCount(); ++i)
        {
            if (Component* component = gameObject->GetComponentPtrAtIndex(i))
                deferred = isRead(*component);
        }
        return deferred ? -1 : 0;
    });
    return deferred;
}

// Compares the pointer without following it, so it may be called after the object has been freed.
bool StillResolvesTo(int32_t instanceID, const Object* object) { return Object::IDToPointer(instanceID) == object; }

void DestroyComponentWithChecks(Component& component, bool skipRemovalCheck)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // A detached component has no game object whose state or other components could forbid this,
    // so it skips the checks below, the callback restriction included.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DestroySingleObject(&component);
        return;
    }
    const int32_t instanceID = component.GetInstanceID();
    if (GetDisableImmediateDestruction())
        return Refuse(kComponentsDuringCallbacks, instanceID);
    if (gameObject->IsDestroying())
        return Refuse(kDestroyedTwice, instanceID);
    if (gameObject->IsActivating())
        return Refuse("Cannot destroy Component while GameObject is being activated or deactivated.",
                      gameObject->GetInstanceID());
    TempString refusal;
    // An empty text means the component isn't in its game object's list; that case ends silently.
    if (!skipRemovalCheck && !CanRemoveComponent(component, refusal))
    {
        if (!refusal.empty())
            Refuse(refusal.c_str(), instanceID);
        return;
    }
    // Without its transform the game object's children would point at a freed parent.
    const int classID = component.GetCachedClassID();
    // skipRemovalCheck doesn't lift the transform rule, so it is tested here for that case.
    if (classID == Transform::kClassID)
        return Refuse(TransformRefusal(*gameObject).c_str(), instanceID);
    // CanRemoveComponent compares with Transform::kClassID alone, so this class is refused here.
    if (classID == Transform::kRectTransformClassID)
        return Refuse(FormatTempString(kRectTransformRefusal, gameObject->GetName()).c_str(), instanceID);

    if (gameObject->IsActive())
    {
        component.Deactivate(1);
        // Deactivation can run code that destroys the component itself; the ID then no longer
        // resolves to it, and touching it further would use freed memory. The same holds after
        // WillDestroyComponent.
        if (!StillResolvesTo(instanceID, &component))
            return;
    }
    component.WillDestroyComponent();
    if (!StillResolvesTo(instanceID, &component))
        return;
    // Looked up only now, since the calls above may have changed the list. Removing the entry
    // before the component is destroyed keeps the game object from holding a dangling pointer.
    const int index = gameObject->GetComponentIndex(&component);
    if (index >= 0)
        gameObject->RemoveComponentAtIndex(index);
    else
        Refuse("Component Removing internal failure", instanceID);
    DestroySingleObject(&component);
}

void DestroyGameObjectWithChecks(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    if (GetDisableImmediateDestruction())
        return Refuse(kGameObjectsDuringCallbacks, instanceID);
    if (gameObject.IsDestroying())
        return Refuse(kDestroyedTwice, instanceID);
    // Placed before the parent is looked up, because that reads the transform, which a load may
    // still be writing.
    if (DeferWhileAMemberIsRead(gameObject))
        return;
    GameObject* parent = ParentGameObject(gameObject);
    // The parent counts too, because the destruction detaches this game object from it.
    if (gameObject.IsActivating() || (parent != nullptr && parent->IsActivating()))
        return Refuse(kGameObjectBusy, instanceID);
    DestroyGameObjectHierarchy(gameObject);
}
}  // namespace

bool CanRemoveComponent(const Component& component, TempString& error)
{
    error.clear();
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const int classID = component.GetCachedClassID();
    if (classID == Transform::kClassID)
    {
        error = TransformRefusal(*gameObject);
        return false;
    }

    TempString dependents;
    // The loop doesn't leave out the component itself, so a single one counts as 1 and 2 means
    // another of its kind remains.
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const Component& other = *gameObject->GetComponentPtrAtIndex(i);
        if (AreComponentsOfOneKind(other, component))
            ++sameKind;
        const ClassIDList& required = GetComponentRequirements(other.GetCachedClassID());
        if (std::find(required.begin(), required.end(), classID) == required.end() &&
            !ScriptComponentDependsOn(other, component))
            continue;
        if (!dependents.empty())
            dependents += ", ";
        dependents += ComponentNameForRefusal(other);
    }
    // With a second component of the same kind the dependents keep what they need, so removal is
    // allowed.
    if (!dependents.empty() && sameKind < 2)
    {
        error = FormatTempString("Can't remove %s because %s depends on it", ComponentNameForRefusal(component).c_str(),
                                 dependents.c_str());
        return false;
    }
    return true;
}

// Runs without the checks of DestroyGameObjectWithChecks, so callers answer for them. Deactivation
// comes first, while the hierarchy is whole and not yet marked; then the marking, the detaching
// from the parent, and the queuing last, since it relies on the marks.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(2);
    const uint32_t total = MarkForDestruction(gameObject);
    if (Transform* transform = gameObject.QueryTransform())
        RemoveFromParent(*transform);
    if (total == 0)
        return;
    DeleteBatch batch;
    BeginDeleteBatch(batch, total);
    QueueHierarchy(gameObject, batch);
    EndDeleteBatch(batch);
}

// skipRemovalCheck matters for components alone; the other branches ignore it.
void DestroyObjectWithChecks(Object* object, bool skipRemovalCheck)
{
    // Deferred before the checks touch it: the loading thread may be writing it.
    if (object == nullptr || DeferDestroyWhileRead(*object, object->GetInstanceID(), &DestroyWithChecksByID, 0.0f))
        return;
    if (Component* component = DynamicObjectCast<Component>(object))
        return DestroyComponentWithChecks(*component, skipRemovalCheck);
    if (GameObject* gameObject = DynamicObjectCast<GameObject>(object))
        return DestroyGameObjectWithChecks(*gameObject);
    if (object->IsDerivedFrom(kAssetBundleClassID))
        return Refuse("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                      "AssetBundle.",
                      object->GetInstanceID());
    DestroySingleObject(object);
}
