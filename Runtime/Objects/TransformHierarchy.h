// The operations that change the tree of transforms: re-parenting with its
// refusal rules, the bare re-linking step, removal from the parent on
// destruction and the child-list lookups; and the messages they send.
#pragma once

class Transform;

// False when refused: the game object is being destroyed, a parent's game
// object is being activated or deactivated (logged), or the new parent lies
// in the transform's own subtree.
bool SetParent(Transform& transform, Transform* newParent, bool keepWorldPosition);
// Moves the entry to the new parent's list and stores the parent; sends nothing.
void SetParentInternal(Transform& transform, Transform* newParent);
// Takes the top transform of a destroyed subtree out of its parent's list.
void RemoveFromParent(Transform& transform);
// "OnBeforeTransformParentChanged" to the transform's game object and then
// to each child's subtree in turn.
void SendBeforeParentChanged(Transform& transform);
// The child's position in the list; the child count when it is absent.
int FindChildEntry(const Transform& transform, const Transform& child);
void RemoveChildEntry(Transform& transform, const Transform& child);
bool IsChildOf(const Transform& transform, const Transform& other);
