// TransformHierarchyArrays: the values of the transforms of one hierarchy,
// one array per value, so that passes over a whole hierarchy run through
// memory in order: parent index, subtree end, local rotation, position and
// scale, cached world matrix, the node's state (type bits, pending change
// mask, flags) and a back-pointer to each Transform. A Transform is a handle
// into one of them (the arrays and its index). Rotations and scales are
// arrays of their own, and each position sits beside the node's state: a
// frame that moves nodes in any order touches one line per moved node for
// its position and dirty bits, and a pass over nodes without scale never
// reads the scales.
//
// The tree itself stays in the transforms' child lists and parent references
// (the stored form and the sibling order). A re-parenting between sets in
// order moves the subtree's range of nodes and keeps both in order when that
// shifts few other nodes; otherwise the subtree's nodes are copied behind the
// last node of the new root's arrays and leave holes where they were, so that
// a move costs time in proportion to the subtree moved, not to the
// hierarchy. Whatever else changes the tree marks the arrays concerned as
// unordered, and Order rebuilds a root's arrays in depth-first order from its
// tree, pulling each node in from wherever it is stored. A new transform gets
// a one-node array set of its own, so that producing transforms on a loading
// thread touches no hierarchy in use.
//
// An ordered array set holds exactly its owner root's tree: node 0 is the
// root, each parent comes before its children and a node's subtree is the
// range up to its subtree end. A set in parents-first order also holds
// exactly its owner root's tree with node 0 the root and each parent before
// its children, but may hold holes (slots without a transform, whose matrix
// counts as valid) and its subtree ends hold only for node 0: a pass over
// the whole set serves, whereas what needs a subtree's range walks the child
// lists. The passes take such a set as it is until its holes and copied
// nodes pass a fraction of it, and then order it.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

class Transform;

enum TransformNodeFlags : uint8_t
{
    kNodeMatrixValid = 1 << 0,
    kNodeHasChangeListeners = 1 << 1,
    // The last notification left this node and its whole subtree invalid,
    // with nothing pending and no listeners.
    kNodeSubtreeAlreadyInvalid = 1 << 2,
    // Set while Order walks a tree, so that a child listed twice is placed once.
    kNodeBeingOrdered = 1 << 3,
};

// The small per-node values side by side, so that a setter or a pass that
// reads one of them finds the others in the same line.
struct TransformNodeState
{
    uint8_t cachedType;
    uint8_t localType;
    uint8_t pending;
    uint8_t flags;
};

// Sixteen bytes, so that one never straddles two lines.
struct TransformPositionAndState
{
    Vector3f position;
    TransformNodeState state;
};

// The arrays of one block of nodes.
struct TransformNodeColumns
{
    Quaternionf* m_Rotations = nullptr;
    TransformPositionAndState* m_PositionsAndStates = nullptr;
    Vector3f* m_Scales = nullptr;
    Matrix4x4f* m_WorldMatrices = nullptr;
    Transform** m_Transforms = nullptr;
    int32_t* m_Parents = nullptr;
    int32_t* m_SubtreeEnds = nullptr;
    void* m_Block = nullptr;

    Vector3f& PositionAt(int index) const { return m_PositionsAndStates[index].position; }
    TransformNodeState& StateAt(int index) const { return m_PositionsAndStates[index].state; }
};

// The per-node values are read and written through the transforms' handles.
class TransformHierarchyArrays : public TransformNodeColumns
{
public:
    // A one-node array set owned by the transform, holding its node.
    static TransformHierarchyArrays* CreateFor(Transform& transform, MemLabelIdentifier label);
    // Forgets the node of a transform that is going away; the array set is
    // freed with its last node.
    static void ReleaseNode(TransformHierarchyArrays* arrays, int index);
    // The root's arrays in depth-first order over its tree, ordering them
    // first when needed; null when a child list names a transform whose parent
    // reference is another one (data not yet repaired), which only the walks
    // over child lists handle as stored. The root has no parent.
    static TransformHierarchyArrays* Order(Transform& root);
    // The root's arrays as a pass over the whole set needs them: as they are
    // when in parents-first order with few holes and copied nodes, otherwise
    // as Order leaves them.
    static TransformHierarchyArrays* OrderForPass(Transform& root);

    // How the arrays follow a move of a transform to a new parent.
    enum class SubtreeMove : uint8_t
    {
        // Both sets are left to the next ordering of their roots.
        kLeftToOrdering,
        // The subtree's range moves to the end of the new parent's subtree,
        // shifting the nodes between; both sets stay in order.
        kShiftRange,
        // The subtree's nodes are copied behind the new root's last node (or
        // into arrays of their own), leaving holes; both sets are then in
        // parents-first order.
        kCopyToEnd,
    };
    // What MoveSubtree can do for a move of the transform to the new parent
    // (null: to become a root), asked before the move: both sets in
    // parents-first order and the new parent outside the transform's subtree;
    // the range is shifted when both sets are in order, the shift touches few
    // nodes besides the moved ones and the work fits each set's budget (see
    // m_MoveWork); a whole set is copied only into one not much smaller.
    static SubtreeMove PlanSubtreeMove(const Transform& transform, const Transform* newParent);
    // After the transform was re-linked as the new parent's last child (or as
    // a root), as the plan says, with no walk of the tree beyond the subtree.
    static void MoveSubtree(Transform& transform, Transform* newParent, SubtreeMove plan);

    bool IsOrdered() const { return m_Ordered; }
    bool HasParentsFirst() const { return m_ParentsFirst; }
    // In a set in parents-first order, the nodes before this one are in
    // depth-first order apart from holes and their subtrees' ranges hold,
    // leaving out the subtrees copied behind it; node 0's range ends here.
    // The count for a set in order.
    int GetOrderedEnd() const { return m_OrderedEnd; }
    // Whether every node here has a valid world matrix, so that a read needs
    // nothing of the node but its matrix: after a pass over the whole set, or
    // once the walks of cached reads have made the last invalid one valid.
    bool AllMatricesValid() const { return m_InvalidCount == 0; }
    // For passes that together covered every node of a set in parents-first
    // order, such as the ranges of one set run as jobs.
    void MarkAllMatricesValid();
    void InvalidateMatrix(int index)
    {
        m_InvalidCount += (StateAt(index).flags & kNodeMatrixValid) != 0;
        StateAt(index).flags &= ~kNodeMatrixValid;
    }
    // A cached read's walk up made the node's invalid matrix valid.
    void CountMatrixMadeValid() { --m_InvalidCount; }
    void MarkUnordered()
    {
        m_Ordered = false;
        m_ParentsFirst = false;
    }
    int GetCount() const { return m_Count; }
    int GetCapacity() const { return m_Capacity; }
    // Changes whenever a node joins, leaves or moves to another slot, or the
    // columns move to another block, and never takes a value another set
    // had (nor, short of 2^32 changes, one this set had): a slot read from a
    // transform stays its slot while the stamp read with it is unchanged.
    uint64_t GetLayoutStamp() const { return m_LayoutStamp; }
    int GetSubtreeEnd(int index) const { return m_SubtreeEnds[index]; }
    Transform* GetTransform(int index) const { return m_Transforms[index]; }

    // Brings every invalid world matrix of the nodes [begin, end) up to date
    // in one pass, each from its parent's; the parent of the first must be
    // valid or absent.
    void UpdateWorldMatrices(int begin, int end);
    // Whether notifying the subtree starting at index would send no message:
    // no listener in it and no hierarchy change pending in it. A set found
    // silent as a whole answers without a scan until it is marked again.
    bool IsSubtreeSilent(int index);
    // A node here may have gained a listener or a pending hierarchy change.
    void MarkMayHaveMessages() { m_MayHaveMessages = true; }
    // What a notification without messages does to a subtree: nothing
    // pending, every matrix invalid, every node an already-invalid subtree.
    void InvalidateSubtreeSilently(int index);
    // For a set in parents-first order whose nodes would hear no message: the
    // subtree of every pending node invalidated silently, in one pass in the
    // arrays' order; false, with nothing done, when a message would be sent.
    bool InvalidatePendingSubtreesSilently();

private:
    TransformHierarchyArrays(Transform* owner, MemLabelIdentifier label) : m_Owner(owner), m_Label(label) {}
    // With an inline capacity the block sits behind the set in the same
    // allocation (m_Block stays null); without one there is no block yet.
    static TransformHierarchyArrays* Create(Transform* owner, MemLabelIdentifier label, int inlineCapacity = 0);
    static void Destroy(TransformHierarchyArrays* arrays);

    // Points the columns at a new block of the given capacity and returns the
    // old ones, whose block the caller frees.
    TransformNodeColumns SwapBlock(int capacity);
    void PointColumnsAt(uint8_t* block, int capacity);
    // Room for the count of nodes, growing geometrically and keeping the
    // nodes and holes.
    void Reserve(int count);
    // The transform's handle pointed at the node at the index here.
    void PointTransformAt(Transform& transform, int index);
    // Copies a node's values to the end and points its transform there.
    void AppendNode(const TransformNodeColumns& from, int index);
    // The subtree at the index taken out, in order, into a new array set
    // owned by its top node.
    static TransformHierarchyArrays* ExtractSubtree(TransformHierarchyArrays& from, int index);
    void RemoveRange(int begin, int count);
    // The nodes a move would shift, copy in or walk up through here (the
    // ancestors whose subtree ends change), counted only up to what is left of
    // the budget; whether it fits.
    bool MoveFitsBudget(int rangeEnd, int moved, int ancestor) const;
    // Another set's nodes placed as the last child subtree of the parent.
    void InsertAsLastChild(TransformHierarchyArrays& from, int parent);
    // A tree as its child lists give it, depth first: each node, its
    // parent's place in the list and its subtree's end there.
    struct ListedNodes;
    static bool ListDepthFirst(Transform& top, ListedNodes& listed);
    // The shifting and the copying forms of MoveSubtree.
    static void ShiftSubtree(Transform& transform, Transform* newParent);
    static void CopySubtreeToEnd(Transform& transform, Transform* newParent);
    // After a move that left the set laid out in depth-first order.
    void MarkOrderedAsItIs();
    // Whether the holes and copied nodes have passed the share at which a
    // pass orders the set.
    bool HasDisorderToOrder() const;
    // The slot's node gone elsewhere: no transform, a matrix that counts as
    // valid, no parent and nothing pending.
    void MakeHole(int index);
    // The transforms of the nodes [begin, end) pointed at their slots here;
    // holes are passed over.
    void RepointTransforms(int begin, int end);
    void DropNode(int index);
    void ChangeLayout() { ++m_LayoutStamp; }
    uint8_t CombineTypeBits(uint8_t bits, int index) const;
    // The pass's loop, compiled for any processor and for those with AVX2.
    void UpdateWorldMatricesInRange(int begin, int end);
    void UpdateWorldMatricesPortably(int begin, int end);
    void UpdateWorldMatricesWithAvx2(int begin, int end);

    Transform* m_Owner;
    MemLabelIdentifier m_Label;
    uint64_t m_LayoutStamp = 0;
    int m_Count = 0;
    int m_Capacity = 0;
    // Nodes whose transform is still there.
    int m_Live = 0;
    // Nodes shifted, copied and walked by range moves since the set was last
    // asked for in order (each pass over it asks). Moves stop, leaving the set
    // to the next ordering, once they would have done about as much work as
    // ordering it, so that the moves between two passes never cost much more
    // than one ordering: building a tree one link at a time stays linear.
    int m_MoveWork = 0;
    // At least the number of nodes with an invalid matrix, and exactly that
    // after a pass over the whole set or an ordering. Only the walk up of a
    // cached read counts what it makes valid; other walks and partial passes
    // (some run as jobs side by side on one set) do not, which only puts off
    // the all-valid answer.
    int m_InvalidCount = 0;
    // False only while no node here has a listener or a pending hierarchy
    // change, so that a flush of a set with neither reads no node to know its
    // subtrees silent: whatever may add one marks the set (a listener, such a
    // pending change, nodes joining from another set), and only a scan of
    // the whole set that finds none clears it.
    bool m_MayHaveMessages = true;
    bool m_Ordered = true;
    // Holes and copied nodes since the set was last ordered: a pass orders a
    // set in which they pass a quarter of the nodes, so that copies never
    // cost much more than the orderings they put off, and the holes never
    // take more than a fraction of the arrays.
    int m_Disorder = 0;
    // Set to the count whenever the set is in order; copies go behind it.
    int m_OrderedEnd = 0;
    bool m_ParentsFirst = true;
};

// Bit 4 replaced by the parity of the mirrored levels of the chain (when it
// is set), then bit 1 cleared when bit 2 is set.
uint8_t FinishTransformTypeBits(uint8_t bits, uint8_t mirroredParity);
// The local matrix of one level; returns its type bits (the local type code,
// 0 when the level has no scale, whose scale is then not read). Inline for
// the passes over whole hierarchies.
inline uint8_t CalculateLocalMatrix(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale,
                                    uint8_t localType, Matrix4x4f& matrix)
{
    if (localType != 0)
        matrix.SetTRS(position, rotation, scale);
    else
        matrix.SetTR(position, rotation);
    return localType;
}
