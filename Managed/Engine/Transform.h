// MoxelEngine.Transform: a game object's position, rotation and scale, and
// its place in the hierarchy (parent, children in sibling order, search by
// path). The native transform holds the state; this class adds the Euler
// angles, the forward axis, translation in world or local space and the
// enumeration of the children.
#pragma once

#include <cstdint>

#include "Managed/Engine/Component.h"
#include "Managed/Engine/Matrix4x4.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Managed/Engine/Vector3.h"
#include "Runtime/InternalCalls/TransformCalls.h"

namespace MoxelEngine
{
enum class Space : int32_t
{
    World = 0,
    Self = 1,
};

class Transform : public Component
{
public:
    // Steps through a transform's children, asking for the count on every
    // step: children appended behind the current one are visited, and
    // removing a child skips the next.
    class Enumerator : public ostrac::Object
    {
    public:
        bool MoveNext();
        // Before the first MoveNext, "Transform child out of bounds".
        ostrac::Ref<ostrac::Object> get_Current();
        void Reset() { currentIndex = -1; }

        ostrac::Ref<Transform> outer;
        int32_t currentIndex = -1;
    };

    // The property table's accessors are inline: scripts read and write the
    // position every frame, and a call site then reaches the binding directly.
    MOXEL_TRANSFORM_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
    // Degrees, read from the rotation; setting one sets the rotation.
    Vector3 eulerAngles() const;
    void set_eulerAngles(Vector3 value);
    // The blue axis: rotation × (0, 0, 1).
    Vector3 forward() const;

    // Moves by the translation, given in world axes or this transform's own.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self);

    // Local direction to world and back (rotation only), and local points to
    // world and back (the whole chain's scale, rotation and position).
    Vector3 TransformDirection(Vector3 direction) const;
    Vector3 InverseTransformDirection(Vector3 direction) const;
    Vector3 TransformPoint(Vector3 position) const;
    Vector3 InverseTransformPoint(Vector3 position) const;

    // Null at a root.
    ostrac::Ref<Transform> parent() const;
    // Keeps the world position, rotation and scale (a RectTransform warns:
    // SetParent with worldPositionStays false suits it better).
    void set_parent(Transform* value);
    // With worldPositionStays false, the local values stay instead. A new
    // parent inside this transform's own subtree changes nothing.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int32_t childCount() const;
    int32_t GetChildCount() const;
    // An index outside 0 .. childCount - 1 raises MoxelException
    // "Transform child out of bounds".
    ostrac::Ref<Transform> GetChild(int32_t index) const;
    void SetAsFirstSibling();
    // The transform at the "/"-separated path below this one: "" is this
    // transform, ".." its parent, a leading "/" searches the active game
    // objects; inactive children count. Null when nothing matches.
    ostrac::Ref<Transform> Find(const ostrac::Ref<ostrac::String>& name) const;
    ostrac::Ref<Transform> FindChild(const ostrac::Ref<ostrac::String>& name) const { return Find(name); }

    ostrac::Ref<Enumerator> GetEnumerator();
};
}  // namespace MoxelEngine
