// Transform: places a game object in the scene with a local rotation,
// position and scale under a parent transform, keeps the ordered list of its
// children, caches its local-to-world matrix with the matrix's type bits and
// tells its hierarchy about changes. Its values live in its hierarchy's
// arrays (TransformHierarchyArrays.h); the object is the handle to them.
#pragma once

#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DirectReference.h"
#include "Runtime/Objects/TransformHierarchyArrays.h"

// Scale classification of one level; world values OR the levels together.
enum TransformType : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

// What changed, passed to SendTransformChanged and carried by "OnTransformChanged".
enum TransformChangeMask : uint8_t
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kAnimatedChange = 0x10,
    kParentChanged = 0x20,
    kAwakeOrLayoutChanged = 0x40,
    kSiblingOrderChanged = 0x80,
};

// Changes that send messages to every game object below, listener or not.
constexpr uint8_t kHierarchyChanges = kParentChanged | kSiblingOrderChanged;

class Transform : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Transform, Moxel::Component, 4, false)
public:
    using TransformChildren = DynamicArray<DirectReference<Transform>>;

    // UI::RectTransform derives from Transform and behaves like one here.
    static constexpr int kRectTransformClassID = 224;
    // The GetSupportedMessages bit of a game object whose components listen
    // to "OnTransformChanged".
    static constexpr uint32_t kHasChangeListenersMessageBit = 8;
    // The squared distance below which a silent setter sees no change.
    static constexpr float kSilentChangeEpsilon = 1e-10f;

    Transform(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Transform() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(uint32_t mask) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Local values.
    const Vector3f& GetLocalPosition() const { return LocalPosition(); }
    const Quaternionf& GetLocalRotation() const { return LocalRotation(); }
    const Vector3f& GetLocalScale() const { return LocalScale(); }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalRotationSafe(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    void CopyLocalValues(const Transform& source);

    // Silent setters: changes are stored with a pending mask, sent later.
    // Inline, since animation writes them for every moved transform a frame.
    void SetLocalPositionWithoutNotification(const Vector3f& position)
    {
        Vector3f& local = LocalPosition();
        if (!SilentlyMoved(position, local))
            return;
        local = position;
        AddPendingChanges(kPositionChanged);
    }
    // q and -q are the same rotation.
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation)
    {
        Quaternionf& local = LocalRotation();
        if (!SilentlyTurned(rotation, local))
            return;
        local = rotation;
        AddPendingChanges(kRotationChanged);
    }
    // Both of the above with one look-up of this transform's values and its
    // change marks raised once.
    void SetLocalPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
    {
        Vector3f& localPosition = LocalPosition();
        Quaternionf& localRotation = LocalRotation();
        uint8_t changed = 0;
        if (SilentlyMoved(position, localPosition))
        {
            localPosition = position;
            changed |= kPositionChanged;
        }
        if (SilentlyTurned(rotation, localRotation))
        {
            localRotation = rotation;
            changed |= kRotationChanged;
        }
        if (changed != 0)
            AddPendingChanges(changed);
    }
    void SetLocalScaleWithoutNotification(const Vector3f& scale);
    void FlushPendingChanges();

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    uint8_t GetPositionRotationAndTransformType(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Vector3f GetWorldScaleLossy() const;
    uint8_t GetWorldScale(Matrix4x4f& scale);
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void MoveLocalPointTo(const Vector3f& target, const Vector3f& localPoint);
    void SetPositionWithLocalOffset(const Vector3f& target, const Vector3f& localPoint)
    {
        MoveLocalPointTo(target, localPoint);
    }
    Vector3f PositionForLocalPointAt(const Vector3f& target, const Vector3f& localPoint) const
    {
        return CalculatePositionForLocalPoint(target, localPoint);
    }
    // Keeps a recorded world placement under a new parent: position and
    // rotation converted, the local scale taken from the recorded world
    // rotation-and-scale matrix. Sends nothing.
    void RestoreWorldPlacement(const Vector3f& position, const Quaternionf& rotation,
                               const Matrix3x3f& rotationAndScale);
    Vector3f CalculatePositionForLocalPoint(const Vector3f& target, const Vector3f& localPoint) const;

    // Matrices.
    // A hierarchy brought up to date as a whole answers for all its nodes, so
    // the read then touches only the matrix, not the node's state. The caller's
    // matrix is only written here, never handed on, so that an inlined read
    // keeps it in registers and loads no more of it than the caller uses.
    uint8_t CalculateLocalToWorldMatrixCached(Matrix4x4f& matrix)
    {
        if (!m_Hierarchy->AllMatricesValid() && (NodeFlags() & kNodeMatrixValid) == 0)
            CacheInvalidMatrix();
        MOXEL_ASSERT(HasValidMatrix());
        MOXEL_ASSERT(m_WorldMatrix == &m_Hierarchy->m_WorldMatrices[m_HierarchyIndex]);
        matrix = *m_WorldMatrix;
        return CachedType();
    }
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    // Brings every invalid cached matrix of this subtree up to date in one
    // depth-first pass, each from its parent's; sends nothing. Writes only
    // into the subtree and, when they are invalid, its ancestors; orders the
    // root's arrays first when they need it (see OrderHierarchy).
    void UpdateSubtreeWorldMatrices();
    // Brings the arrays of this transform's root into depth-first order when
    // they need it, so that later passes over them touch nothing else.
    void OrderHierarchy();

    // Notification.
    void SendTransformChanged(uint8_t mask);
    void InvalidateCachedMatrices();
    void SendMessageToHierarchy(const MessageDescriptor& message, MessageData& data);
    void RecalculateTransformType();

    // The hierarchy as stored; the operations that change it are in TransformHierarchy.h.
    Transform* GetParent() const { return m_Father; }
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const { return m_Children[static_cast<size_t>(index)]; }
    // Callers may change the list, so the transform stops counting as an
    // already-invalid subtree.
    TransformChildren& GetChildrenInternal();
    void SetParentPointerInternal(Transform* parent);

    uint8_t GetLocalTransformType() const { return LocalType(); }
    uint8_t GetPendingChanges() const { return Pending(); }
    void AddPendingChanges(uint8_t mask)
    {
        // Rare: the call stays off the straight path of every silent set.
        if (mask != 0 && IsSubtreeAlreadyInvalid()) [[unlikely]]
            ForgetSubtreeAlreadyInvalid();
        if ((mask & kHierarchyChanges) != 0)
            m_Hierarchy->MarkMayHaveMessages();
        Pending() |= mask;
    }
    bool HasValidMatrix() const { return (NodeFlags() & kNodeMatrixValid) != 0; }
    bool HasChangeListeners() const { return (NodeFlags() & kNodeHasChangeListeners) != 0; }
    void SetHasChangeListeners(bool listening);
    // Whether the last notification left this transform and every descendant
    // invalid, with nothing pending and no listeners.
    bool IsSubtreeAlreadyInvalid() const { return (NodeFlags() & kNodeSubtreeAlreadyInvalid) != 0; }
    // The arrays holding this transform's values and its index there.
    const TransformHierarchyArrays& GetHierarchyArrays() const { return *m_Hierarchy; }
    int GetHierarchyIndex() const { return m_HierarchyIndex; }

    // Whether a silent setter sees a change (NaN always is one); also for
    // writers that set values straight in the hierarchy arrays.
    static bool SilentlyMoved(const Vector3f& position, const Vector3f& local)
    {
        return !(SqrMagnitude(position - local) <= kSilentChangeEpsilon);
    }
    static bool SilentlyTurned(const Quaternionf& rotation, const Quaternionf& local)
    {
        return !IsSameRotationWithin(rotation, local, kSilentChangeEpsilon);
    }

private:
    friend class TransformHierarchyArrays;

    friend uint8_t CalculateLocalToWorldMatrixDeep(Transform& transform, Matrix4x4f& matrix);

    // This transform's values in its hierarchy's arrays.
    Vector3f& LocalPosition() const { return m_Hierarchy->PositionAt(m_HierarchyIndex); }
    Quaternionf& LocalRotation() const { return m_Hierarchy->m_Rotations[m_HierarchyIndex]; }
    Vector3f& LocalScale() const { return m_Hierarchy->m_Scales[m_HierarchyIndex]; }
    Matrix4x4f& CachedMatrix() const { return *m_WorldMatrix; }
    TransformNodeState& State() const { return m_Hierarchy->StateAt(m_HierarchyIndex); }
    uint8_t& CachedType() const { return State().cachedType; }
    uint8_t& LocalType() const { return State().localType; }
    uint8_t& Pending() const { return State().pending; }
    uint8_t& NodeFlags() const { return State().flags; }
    void InvalidateMatrix() { m_Hierarchy->InvalidateMatrix(m_HierarchyIndex); }
    // The tree changed here: the arrays holding this transform no longer
    // match it.
    void MarkHierarchyUnordered() { m_Hierarchy->MarkUnordered(); }

    // Caches this transform's matrix and those of its invalid ancestors.
    void CacheInvalidMatrix();
    uint8_t CalculateLocalMatrix(Matrix4x4f& matrix) const;
    void StoreCachedMatrix(const Matrix4x4f& matrix, uint8_t typeBits);
    // The matrix of a transform whose parent's matrix is valid (or that is a root).
    void CacheMatrixFromParent();
    // The walks over child lists for what the arrays cannot serve: a subtree
    // whose lists are not yet repaired.
    void UpdateSubtreeWorldMatricesByChildLists();
    void FlushPendingChangesByChildLists();
    void FlushPendingChangesOverArrays(TransformHierarchyArrays& arrays);
    Vector3f WorldToParentSpace(const Vector3f& position) const;
    Quaternionf WorldToParentRotation(const Quaternionf& rotation) const;
    // Called before anything that may make this subtree need a notification
    // again (a valid matrix, a pending bit, a listener, a new child): drops
    // the mark here and on the marked ancestors above.
    void ForgetSubtreeAlreadyInvalid();
    bool SubtreeSettledAfterNotification() const;

    // The node's already-invalid mark lets a notification skip a subtree it
    // has nothing to do in, so that notifying every moved node of a tree costs
    // time linear in its size. Marked subtrees are closed downwards: a marked
    // node's descendants are all marked, so clearing stops at the first
    // unmarked ancestor.
    TransformHierarchyArrays* m_Hierarchy = nullptr;
    // This node's slot in m_Hierarchy's world matrices, kept beside the index
    // so that a cached read is one load away from the matrix.
    Matrix4x4f* m_WorldMatrix = nullptr;
    int m_HierarchyIndex = 0;
    TransformChildren m_Children;
    DirectReference<Transform> m_Father;
};

// 1/scale per component; a component of at most 1e-5 in size gives 0.
Vector3f InverseScaleSafe(const Vector3f& scale);
// The classification of a local scale (0, 1, 2 or 6).
uint8_t ClassifyLocalScale(const Vector3f& scale);
// Bit 4 recomputed as the parity of the mirrored levels of the chain (when
// set), and bit 1 cleared when bit 2 is set.
uint8_t CombineTransformTypeBits(uint8_t bits, const Transform& transform);
// The world matrix of a transform at any depth, caching only that transform.
uint8_t CalculateLocalToWorldMatrixDeep(Transform& transform, Matrix4x4f& matrix);
