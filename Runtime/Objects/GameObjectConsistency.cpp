// The repairs run on a game object after loading: duplicate, unloadable and
// foreign component entries, and exactly one transform, first in the list.
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"

namespace Moxel
{
namespace
{
// Cleans a game object's component list in passes that CheckConsistency runs in a fixed order.
// Entries with a repeated instance ID go first, then those that are null or unavailable, which
// lets the later passes use each component without a null test. Next the stored class IDs and the
// owner references are brought in line with the components, and last the surplus transforms are
// merged into one. The passes edit m_Component in place, so a loop that erases an entry stays at
// the same index. EnsureUniqueTransform runs the transform pass on its own.
constexpr int kHideFlagsOfRemovedComponent = 61;
constexpr int kDestroyQuietlyClassID = 17;

bool IsTransform(const Component* component)
{
    // The component is used without a null test, so the caller rules null out first. Both class
    // IDs are compared exactly.
    const int classID = component->GetCachedClassID();
    return classID == Transform::kClassID || classID == Transform::kRectTransformClassID;
}

// Null maps to 0, so several null entries look like duplicates of one another: the duplicate pass
// leaves one, and the unloadable pass removes that one.
int32_t InstanceIDOf(const Component* component) { return component != nullptr ? component->GetInstanceID() : 0; }

void ReportRepair(const std::string& message, int line, int32_t instanceID)
{
    LogMessage(message.c_str(), 0, "", line, kLogModeError, instanceID);
}
}  // namespace

void GameObject::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    RemoveDuplicateEntries();
    RemoveUnloadableEntries();
    // Must follow RemoveUnloadableEntries, since each component is dereferenced here. Until now
    // the messages rely on the stored class ID, because the component itself may be null.
    for (ComponentPair& entry : m_Component)
        entry.classID = entry.component->GetCachedClassID();
    RepairBackReferences();

    // The count is of the transforms found before merging. At 0 the merge has already reported and
    // added one, so only a count above 1 is reported here.
    const int transforms = MergeSurplusTransforms(false, false);
    if (transforms > 1)
    {
        if (IsPersistent())
            ReportRepair("Prefab has multiple Transform components! Removing them automatically would not be safe.",
                         853, GetInstanceID());
        else
            ReportRepair("GameObject has multiple Transform components! Merged into single one.", 855, GetInstanceID());
    }
}

void GameObject::RemoveDuplicateEntries()
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int32_t id = InstanceIDOf(m_Component[i].component);
        // The first entry of each ID stays. With IDs 5, 7, 5, 5 and i = 0, j stops at 2 and erases
        // twice without advancing, which leaves 5, 7.
        for (size_t j = i + 1; j < m_Component.size();)
        {
            if (InstanceIDOf(m_Component[j].component) != id)
            {
                ++j;
                continue;
            }
            ReportRepair(
                FormatString("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                             GetClassName(), GetName(), Object::ClassIDToString(m_Component[i].classID)),
                766, GetInstanceID());
            EraseEntry(static_cast<int>(j));
        }
    }
}

void GameObject::RemoveUnloadableEntries()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        const int32_t id = InstanceIDOf(m_Component[i].component);
        if (m_Component[i].component != nullptr && Object::IsObjectAvailable(id))
        {
            ++i;
            continue;
        }
        // An entry stored with this class ID has its object destroyed by ID and no error logged;
        // the others are reported and lose only their list entry.
        if (m_Component[i].classID == kDestroyQuietlyClassID)
            Object::DestroyByInstanceID(id);
        else
            ReportRepair(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                      Object::ClassIDToString(m_Component[i].classID)),
                         789, GetInstanceID());
        EraseEntry(static_cast<int>(i));
    }
}

void GameObject::RepairBackReferences()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == this)
        {
            ++i;
            continue;
        }
        // A component without an owner is adopted and stays in the list. One that names another
        // game object loses its entry here but is not destroyed.
        if (owner == nullptr)
        {
            ReportRepair(
                FormatString("Component (%s) has a broken GameObject reference. Fixing!", component->GetClassName()),
                830, GetInstanceID());
            component->SetGameObjectInternal(this);
            ++i;
            continue;
        }
        ReportRepair(FormatString("Failed to load component (%s)! Removing it!", component->GetClassName()), 835,
                     GetInstanceID());
        component->SetHideFlags(kHideFlagsOfRemovedComponent);
        EraseEntry(static_cast<int>(i));
    }
}

// The answer describes the list as it was found: with no transform or with several it is false,
// even when this call has just added or merged one.
bool GameObject::EnsureUniqueTransform(bool keepLater, bool force)
{
    return MergeSurplusTransforms(keepLater, force) == 1;
}

// Answers how many transforms were found (a persistent game object without
// force stops counting at the second). By default a UI::RectTransform
// survives a Transform; with keepLater the one found later survives.
int GameObject::MergeSurplusTransforms(bool keepLater, bool force)
{
    Transform* kept = nullptr;
    int found = 0;
    // Set at the first pair of different classes. Only that pair copies local values and may
    // change which transform is kept; later surplus ones hand over just their place in the
    // hierarchy.
    bool mergedDifferentClasses = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        if (component == nullptr || !IsTransform(component))
        {
            ++i;
            continue;
        }
        ++found;
        Transform* transform = static_cast<Transform*>(component);
        if (kept == nullptr)
        {
            kept = transform;
            ++i;
            continue;
        }
        // The list of a persistent object stays as it is, its order included; the answer is then
        // 2.
        if (!force && IsPersistent())
            return found;

        Transform* surplus = transform;
        // Two of the same class keep the earlier one, whatever keepLater says. For a Transform
        // followed by a RectTransform the roles swap, and the RectTransform receives the
        // Transform's values.
        const bool sameClass = transform->GetCachedClassID() == kept->GetCachedClassID();
        const bool copyValues = !sameClass && !mergedDifferentClasses;
        if (copyValues)
        {
            mergedDifferentClasses = true;
            const bool keptIsRect = kept->GetCachedClassID() == Transform::kRectTransformClassID;
            if (!(keptIsRect && !keepLater))
            {
                surplus = kept;
                kept = transform;
            }
        }
        // The links move to the kept transform while the surplus one still exists, and the entry
        // is looked up and erased before the object behind it is destroyed.
        MergeTransformInto(*surplus, *kept, copyValues);
        // The surplus one is this entry or an earlier one: either way the
        // next entry to look at moves to position i.
        EraseEntry(GetComponentIndex(surplus));
        DestroySingleObject(surplus);
    }

    // found stays 0 after the addition, so the caller can still tell that the transform was
    // missing.
    if (found == 0)
    {
        ReportRepair("Transform component could not be found on game object. Adding one!", 733, GetInstanceID());
        kept = static_cast<Transform*>(AddComponentToGameObject(*this, Transform::kClassID, nullptr));
    }
    // A swap, not a shift: [A, B, T] becomes [T, B, A].
    const int keptIndex = GetComponentIndex(kept);
    if (keptIndex > 0)
        std::swap(m_Component[0], m_Component[static_cast<size_t>(keptIndex)]);
    return found;
}

// Moves the surplus transform's parent slot and children to the kept one, leaving the surplus
// without parent or children, and copies local values on request.
void GameObject::MergeTransformInto(Transform& surplus, Transform& kept, bool copyValues)
{
    kept.SetHasChangeListeners(surplus.HasChangeListeners());

    if (Transform* parent = surplus.GetParent())
    {
        surplus.SetParentPointerInternal(nullptr);
        Transform::TransformChildren& siblings = parent->GetChildrenInternal();
        const int index = FindChildEntry(*parent, surplus);
        // An index equal to the child count means not found. A kept transform without a parent
        // takes over the surplus one's slot, which preserves the sibling order; otherwise the
        // surplus entry is just removed from the parent's list.
        if (kept.GetParent() == nullptr && index < parent->GetChildrenCount())
        {
            siblings[static_cast<size_t>(index)] = &kept;
            kept.SetParentPointerInternal(parent);
        }
        else
            RemoveChildEntry(*parent, surplus);
    }

    Transform::TransformChildren& children = surplus.GetChildrenInternal();
    for (size_t i = 0; i < children.size(); ++i)
    {
        Transform* child = children[i];
        // Skipping a child that is already listed keeps it from appearing twice under the kept
        // transform.
        if (child == nullptr || FindChildEntry(kept, *child) < kept.GetChildrenCount())
            continue;
        child->SetParentPointerInternal(&kept);
        kept.GetChildrenInternal().push_back(child);
    }
    // Swapping with an empty list leaves the surplus one, which is destroyed next, with no hold on
    // children that now belong to the kept transform.
    Transform::TransformChildren().swap(children);

    if (copyValues)
    {
        kept.CopyLocalValues(surplus);
        kept.AddPendingChanges(kPositionChanged);
        kept.AddPendingChanges(kRotationChanged | kScaleChanged);
        // Runs after the copy so that it works on the new values.
        kept.RecalculateTransformType();
    }
}
}  // namespace Moxel
