// The arrays of a hierarchy: after any change of the tree, ordering a root
// lays out exactly its tree in depth-first order with the values each
// transform had; nodes leave the arrays of a tree they left; capacity grows
// geometrically; a transform made on a loading thread has arrays of its own;
// child lists not yet repaired are left to the walks over the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ObjectTransferRunner.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Objects/TransformTransfer.h"
#include "Runtime/Objects/TransformUpdate.h"
#include "TestScene.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"
#include "Tests/Support/LogCapture.h"

using Moxel::GameObject;

namespace
{
// The tree as its child lists give it, depth first: each child placed once,
// null entries passed over.
struct ListedTree
{
    std::vector<Transform*> nodes;
    std::vector<int> parents;
    std::vector<int> ends;
};

void ListSubtree(Transform& transform, int parent, ListedTree& tree)
{
    const int index = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back(&transform);
    tree.parents.push_back(parent);
    tree.ends.push_back(0);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child != nullptr && std::find(tree.nodes.begin(), tree.nodes.end(), child) == tree.nodes.end())
            ListSubtree(*child, index, tree);
    }
    tree.ends[static_cast<size_t>(index)] = static_cast<int>(tree.nodes.size());
}

// The root's arrays already in order, as they are, and laid out as its tree.
void ExpectArraysMatchTheTree(Transform& root)
{
    SCOPED_TRACE(root.GetName());
    ListedTree tree;
    ListSubtree(root, -1, tree);
    const TransformHierarchyArrays& arrays = root.GetHierarchyArrays();
    ASSERT_TRUE(arrays.IsOrdered());
    ASSERT_EQ(static_cast<int>(tree.nodes.size()), arrays.GetCount());
    for (int i = 0; i < arrays.GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        Transform& node = *tree.nodes[static_cast<size_t>(i)];
        EXPECT_EQ(&node, arrays.GetTransform(i));
        EXPECT_EQ(&arrays, &node.GetHierarchyArrays());
        EXPECT_EQ(i, node.GetHierarchyIndex());
        EXPECT_EQ(tree.parents[static_cast<size_t>(i)], arrays.m_Parents[i]);
        EXPECT_EQ(tree.ends[static_cast<size_t>(i)], arrays.GetSubtreeEnd(i));
    }
}

void ExpectArraysFollowTheTree(Transform& root)
{
    root.OrderHierarchy();
    ExpectArraysMatchTheTree(root);
}

// Each transform's values, to check that moving nodes loses none.
struct RecordedValues
{
    int32_t instanceID;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    uint8_t localType;
};

class TransformArrays : public TestScene
{
protected:
    // r1 (a (a1, a2), b) and r2 (c), each with values of its own, both
    // ordered before the change under test.
    void BuildScene()
    {
        r1 = &Make("R1");
        a = &Make("A", r1);
        a1 = &Make("A1", a);
        a2 = &Make("A2", a);
        b = &Make("B", r1);
        r2 = &Make("R2");
        c = &Make("C", r2);
        float seed = 1.0f;
        for (GameObject* gameObject : {r1, a, a1, a2, b, r2, c})
        {
            Transform& transform = *gameObject->QueryTransform();
            transform.SetLocalPosition(Vector3f(seed, -seed, 0.5f * seed));
            transform.SetLocalRotation(NormalizeSafe(Quaternionf(0.1f * seed, 0.2f, 0.0f, 1.0f)));
            transform.SetLocalScale(Vector3f(1.0f + seed, 1.0f, seed > 3.0f ? -1.0f : 1.0f));
            recorded.push_back(RecordedValues{transform.GetInstanceID(), transform.GetLocalPosition(), transform.GetLocalRotation(),
                                              transform.GetLocalScale(), transform.GetLocalTransformType()});
            seed += 1.0f;
        }
        T(r1).OrderHierarchy();
        T(r2).OrderHierarchy();
    }

    static Transform& T(GameObject* gameObject) { return *gameObject->QueryTransform(); }

    void ExpectValuesKept()
    {
        for (const RecordedValues& values : recorded)
        {
            const auto* transform = static_cast<const Transform*>(Object::IDToPointer(values.instanceID));
            if (transform == nullptr)
                continue;
            SCOPED_TRACE(transform->GetName());
            EXPECT_EQ(values.position, transform->GetLocalPosition());
            EXPECT_EQ(values.rotation, transform->GetLocalRotation());
            EXPECT_EQ(values.scale, transform->GetLocalScale());
            EXPECT_EQ(values.localType, transform->GetLocalTransformType());
        }
    }

    GameObject *r1 = nullptr, *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr, *r2 = nullptr, *c = nullptr;
    std::vector<RecordedValues> recorded;
};

// A change of the tree, and the roots whose arrays it concerns.
struct TreeChange
{
    const char* name;
    std::function<std::vector<Transform*>()> change;
};
}  // namespace

TEST_F(TransformArrays, EveryChangeOfTheTreeIsFollowedByItsRootsArrays)
{
    const auto t = [](GameObject* gameObject) { return gameObject->QueryTransform(); };
    const TreeChange changes[] = {
        {"SubtreeToAnotherRoot",
         [&] {
             SetParent(*t(a), t(c), false);
             return std::vector<Transform*>{t(r1), t(r2)};
         }},
        {"SubtreeDeeperInItsOwnRoot",
         [&] {
             SetParent(*t(b), t(a1), false);
             return std::vector<Transform*>{t(r1)};
         }},
        {"SubtreeBecomesARoot",
         [&] {
             SetParent(*t(a), nullptr, false);
             return std::vector<Transform*>{t(r1), t(a)};
         }},
        {"RootBecomesAChild",
         [&] {
             SetParent(*t(r2), t(a2), false);
             return std::vector<Transform*>{t(r1)};
         }},
        {"SiblingOrder",
         [&] {
             SetSiblingIndex(*t(b), 0, true);
             SetSiblingIndex(*t(a2), 0, false);
             return std::vector<Transform*>{t(r1)};
         }},
        {"SubtreeDestroyed",
         [&] {
             DestroyObjectWithChecks(a, false);
             return std::vector<Transform*>{t(r1)};
         }},
        {"EntryListedTwice",
         [&] {
             t(r1)->GetChildrenInternal().push_back(t(a));
             return std::vector<Transform*>{t(r1)};
         }},
        {"ListRepairedAfterLoading",
         [&] {
             t(r1)->GetChildrenInternal().push_back(t(a));
             t(r1)->GetChildrenInternal().push_back(nullptr);
             LogCapture log;
             t(r1)->CheckConsistency();
             EXPECT_EQ(2u, log.Messages().size());
             return std::vector<Transform*>{t(r1)};
         }},
        {"StoredFormRead",
         [&] {
             const std::vector<uint8_t> stored = WriteStored(*t(r1));
             SetSiblingIndex(*t(b), 0, true);
             t(r1)->OrderHierarchy();
             EXPECT_TRUE(ReadStored(*t(r1), stored).atEnd);
             EXPECT_EQ(t(a), t(r1)->GetChild(0));
             return std::vector<Transform*>{t(r1)};
         }},
    };
    for (const TreeChange& change : changes)
    {
        SCOPED_TRACE(change.name);
        recorded.clear();
        BuildScene();
        for (Transform* root : change.change())
            ExpectArraysFollowTheTree(*root);
        ExpectValuesKept();
    }
}

// A slot read with a set's layout stamp is still the transform's while the
// stamp is unchanged, whatever changed the tree in between; value writes,
// matrix passes and ordering a set already in order keep the stamp, and a
// set made after another was freed takes none of its stamps.
TEST_F(TransformArrays, ASlotHoldsWhileItsSetsLayoutStampDoes)
{
    struct Slot
    {
        int32_t instanceID;
        const TransformHierarchyArrays* arrays;
        int index;
        uint64_t stamp;
    };
    // What the step does to the stamp of r1's set.
    enum class R1Stamp
    {
        kKept,
        kChanged,
        kEither,
    };
    struct Step
    {
        const char* name;
        std::function<void()> change;
        R1Stamp r1Stamp;
    };
    BuildScene();
    const Step steps[] = {
        {"values written and matrices brought up to date",
         [&] {
             T(a1).SetLocalPosition(Vector3f(4, 5, 6));
             T(b).SetLocalRotation(Quaternionf(0, 1, 0, 0));
             T(r1).UpdateSubtreeWorldMatrices();
             T(r1).OrderHierarchy();
         },
         R1Stamp::kKept},
        {"a child added", [&] { Make("A3", a); }, R1Stamp::kChanged},
        {"ordered after the addition", [&] { T(r1).OrderHierarchy(); }, R1Stamp::kEither},
        {"a subtree moved to another root", [&] { SetParent(T(a), &T(c), false); }, R1Stamp::kChanged},
        {"ordered after the move", [&] { T(r2).OrderHierarchy(); }, R1Stamp::kEither},
        {"siblings reordered", [&] { SetSiblingIndex(T(b), 0, true); }, R1Stamp::kEither},
        {"ordered after the sibling change", [&] { T(r1).OrderHierarchy(); }, R1Stamp::kEither},
        {"a subtree of another root destroyed", [&] { DestroyObjectWithChecks(a, false); }, R1Stamp::kKept},
        {"ordered after the destruction", [&] { T(r2).OrderHierarchy(); }, R1Stamp::kEither},
    };
    // Looked up by ID, since a step destroys some.
    std::vector<int32_t> transformIDs;
    for (GameObject* gameObject : {r1, a, a1, a2, b, r2, c})
        transformIDs.push_back(T(gameObject).GetInstanceID());
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        std::vector<Slot> slots;
        for (int32_t id : transformIDs)
        {
            const auto* found = static_cast<const Transform*>(Object::IDToPointer(id));
            if (found == nullptr)
                continue;
            const Transform& transform = *found;
            slots.push_back({transform.GetInstanceID(), &transform.GetHierarchyArrays(), transform.GetHierarchyIndex(),
                             transform.GetHierarchyArrays().GetLayoutStamp()});
        }
        const uint64_t r1Stamp = T(r1).GetHierarchyArrays().GetLayoutStamp();
        step.change();
        if (step.r1Stamp != R1Stamp::kEither)
        {
            EXPECT_EQ(step.r1Stamp == R1Stamp::kKept, T(r1).GetHierarchyArrays().GetLayoutStamp() == r1Stamp);
        }
        for (const Slot& slot : slots)
        {
            const auto* transform = static_cast<const Transform*>(Object::IDToPointer(slot.instanceID));
            if (transform == nullptr || &transform->GetHierarchyArrays() != slot.arrays ||
                slot.arrays->GetLayoutStamp() != slot.stamp)
                continue;
            EXPECT_EQ(slot.index, transform->GetHierarchyIndex()) << transform->GetName();
            EXPECT_EQ(transform, slot.arrays->GetTransform(slot.index)) << transform->GetName();
        }
    }

    GameObject* first = &Make("First");
    const uint64_t freedStamp = T(first).GetHierarchyArrays().GetLayoutStamp();
    DestroyObjectWithChecks(first, false);
    GameObject* second = &Make("Second");
    EXPECT_NE(freedStamp, T(second).GetHierarchyArrays().GetLayoutStamp());
}

TEST_F(TransformArrays, ACloneGetsArraysOfItsOwnInTheSourcesOrder)
{
    BuildScene();
    SetSiblingIndex(T(b), 0, false);
    GameObject& clone = *static_cast<GameObject*>(CloneObject(*r1));
    Transform& cloneRoot = *clone.QueryTransform();
    ExpectArraysFollowTheTree(cloneRoot);
    ExpectArraysFollowTheTree(T(r1));
    EXPECT_NE(&T(r1).GetHierarchyArrays(), &cloneRoot.GetHierarchyArrays());
    ASSERT_EQ(T(r1).GetHierarchyArrays().GetCount(), cloneRoot.GetHierarchyArrays().GetCount());
    for (int i = 0; i < cloneRoot.GetHierarchyArrays().GetCount(); ++i)
    {
        EXPECT_EQ(T(r1).GetHierarchyArrays().GetTransform(i)->GetLocalPosition(),
                  cloneRoot.GetHierarchyArrays().GetTransform(i)->GetLocalPosition());
    }
    DestroyObjectWithChecks(&clone, false);
}

// Re-parenting between array sets in order moves the subtree's nodes as one
// range: both sets are in order straight after the move, with no ordering
// walk, and the pass over them computes what the walk up the parents does.
TEST_F(TransformArrays, AMoveBetweenOrderedArraysKeepsThemInOrder)
{
    const auto t = [](GameObject* gameObject) { return gameObject->QueryTransform(); };
    const TreeChange moves[] = {
        {"SubtreeToAnotherRoot",
         [&] {
             SetParent(*t(a), t(c), false);
             return std::vector<Transform*>{t(r1), t(r2)};
         }},
        {"SubtreeDeeperInItsOwnRoot",
         [&] {
             SetParent(*t(b), t(a1), false);
             return std::vector<Transform*>{t(r1)};
         }},
        {"SubtreeUnderAnEarlierNode",
         [&] {
             SetParent(*t(a2), t(r1), false);
             SetParent(*t(b), t(a), false);
             return std::vector<Transform*>{t(r1)};
         }},
        {"SubtreeBecomesARoot",
         [&] {
             SetParent(*t(a), nullptr, false);
             return std::vector<Transform*>{t(r1), t(a)};
         }},
        {"RootBecomesAChild",
         [&] {
             SetParent(*t(r2), t(a2), false);
             return std::vector<Transform*>{t(r1)};
         }},
        {"RootTakesAnotherRootAndGrows",
         [&] {
             SetParent(*t(r1), t(c), false);
             return std::vector<Transform*>{t(r2)};
         }},
        {"ThereAndBack",
         [&] {
             SetParent(*t(a), t(c), false);
             SetParent(*t(a), t(r1), false);
             return std::vector<Transform*>{t(r1), t(r2)};
         }},
    };
    for (const TreeChange& move : moves)
    {
        SCOPED_TRACE(move.name);
        recorded.clear();
        BuildScene();
        for (Transform* root : move.change())
        {
            ExpectArraysMatchTheTree(*root);
            root->UpdateSubtreeWorldMatrices();
            const TransformHierarchyArrays& arrays = root->GetHierarchyArrays();
            for (int i = 0; i < arrays.GetCount(); ++i)
            {
                Transform& node = *arrays.GetTransform(i);
                SCOPED_TRACE(node.GetName());
                ASSERT_TRUE(node.HasValidMatrix());
                const Vector3f cached = arrays.m_WorldMatrices[i].MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
                const Vector3f walked = node.GetPosition();
                // Two orders of the same products: a few units in the last place.
                const float tolerance = 1e-5f * std::max(1.0f, Magnitude(walked));
                EXPECT_NEAR(walked.x, cached.x, tolerance);
                EXPECT_NEAR(walked.y, cached.y, tolerance);
                EXPECT_NEAR(walked.z, cached.z, tolerance);
                // The read through the transform finds its node's slot, also
                // for nodes that stayed in place while their arrays grew.
                Matrix4x4f read;
                node.CalculateLocalToWorldMatrixCached(read);
                EXPECT_EQ(0, std::memcmp(&read, &arrays.m_WorldMatrices[i], sizeof(read)));
            }
        }
        ExpectValuesKept();
    }
}

// Links made one at a time stop moving ranges once they would have cost more
// than ordering the set: a chain built link by link (each link walking every
// ancestor) is left to one ordering at the end, which lays it out the same.
// The budget is renewed each time the set is asked for in order.
TEST_F(TransformArrays, LinksBeyondTheMoveBudgetAreLeftToOrdering)
{
    constexpr int kLevels = 1000;
    std::vector<Transform*> chain;
    for (int i = 0; i < kLevels; ++i)
    {
        Transform& level = *ProduceObject<Transform>();
        level.Reset();
        if (!chain.empty())
            SetParentInternal(level, chain.back());
        chain.push_back(&level);
    }
    EXPECT_FALSE(chain.front()->GetHierarchyArrays().IsOrdered());
    ExpectArraysFollowTheTree(*chain.front());
    // Ordering renews the budget: the next link is moved in place.
    Transform& leaf = *ProduceObject<Transform>();
    leaf.Reset();
    SetParentInternal(leaf, chain.front());
    ExpectArraysMatchTheTree(*chain.front());
    chain.push_back(&leaf);
    // So does asking for the set in order, as every pass does: a move that
    // walks every level fits once between two passes, not twice.
    Transform& deepest = *chain[kLevels - 1];
    SetParentInternal(leaf, &deepest);
    chain.front()->OrderHierarchy();
    SetParentInternal(leaf, chain.front());
    ExpectArraysMatchTheTree(*chain.front());
    SetParentInternal(leaf, &deepest);
    EXPECT_FALSE(chain.front()->GetHierarchyArrays().IsOrdered());
    ExpectArraysFollowTheTree(*chain.front());
    // A subtree leaving to become a root is held to the same budget.
    SetParentInternal(leaf, chain.front());
    ExpectArraysMatchTheTree(*chain.front());
    SetParentInternal(deepest, nullptr);
    EXPECT_FALSE(chain.front()->GetHierarchyArrays().IsOrdered());
    ExpectArraysFollowTheTree(*chain.front());
    ExpectArraysFollowTheTree(deepest);
    for (auto level = chain.rbegin(); level != chain.rend(); ++level)
    {
        SetParentInternal(**level, nullptr);
        DestroySingleObject(*level);
    }
}

// A hierarchy of tens of thousands of nodes has its arrays in a block of
// several MiB, which starts on a huge-page boundary; its values and matrices
// come through growing into it and a range moved in as they would anywhere.
TEST_F(TransformArrays, LargeHierarchiesKeepTheirValuesInHugePageBlocks)
{
    constexpr uintptr_t kHugePageBytes = uintptr_t(2) << 20;
    constexpr int kFanOut = 200;
    Transform& root = *ProduceObject<Transform>();
    root.Reset();
    std::vector<Transform*> middles;
    std::vector<Transform*> leaves;
    for (int i = 0; i < kFanOut; ++i)
    {
        Transform& middle = *ProduceObject<Transform>();
        middle.Reset();
        middle.SetLocalPosition(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
        SetParentInternal(middle, &root);
        middles.push_back(&middle);
        for (int j = 0; j < kFanOut; ++j)
        {
            Transform& leaf = *ProduceObject<Transform>();
            leaf.Reset();
            leaf.SetLocalPosition(Vector3f(0.0f, static_cast<float>(j), 0.0f));
            SetParentInternal(leaf, &middle);
            leaves.push_back(&leaf);
        }
    }
    root.OrderHierarchy();
    BuildScene();
    SetParentInternal(T(r1), middles.back());
    const TransformHierarchyArrays& arrays = root.GetHierarchyArrays();
    ASSERT_TRUE(arrays.IsOrdered());
    EXPECT_EQ(1 + kFanOut + kFanOut * kFanOut + 5, arrays.GetCount());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(arrays.m_WorldMatrices) % kHugePageBytes);
    ExpectValuesKept();

    root.UpdateSubtreeWorldMatrices();
    for (size_t i = 0; i < leaves.size(); ++i)
    {
        const Vector3f expected(static_cast<float>(i / kFanOut), static_cast<float>(i % kFanOut), 0.0f);
        ASSERT_EQ(expected, leaves[i]->GetPosition()) << i;
    }
    SetParentInternal(T(r1), nullptr);
    ExpectValuesKept();
    for (size_t i = leaves.size(); i-- > 0;)
    {
        SetParentInternal(*leaves[i], nullptr);
        DestroySingleObject(leaves[i]);
    }
    for (size_t i = middles.size(); i-- > 0;)
    {
        SetParentInternal(*middles[i], nullptr);
        DestroySingleObject(middles[i]);
    }
    DestroySingleObject(&root);
}

// Every block starts its world matrices on a cache line, so that no cached
// read loads two lines for one matrix: a new transform's own arrays, a
// root's grown by a subtree moved in and a subtree's taken out.
TEST_F(TransformArrays, WorldMatricesStartOnACacheLineInEveryBlock)
{
    constexpr uintptr_t kCacheLineBytes = 64;
    BuildScene();
    Transform& fresh = *ProduceObject<Transform>();
    ScopedObject owner(&fresh);
    SetParent(T(a), nullptr, false);
    SetParent(T(r2), &T(b), false);
    const struct
    {
        const char* name;
        const Transform* owner;
    } blocks[] = {
        {"a new transform's own", &fresh},
        {"a root's, grown by a subtree moved in", &T(r1)},
        {"a subtree's taken out", &T(a)},
    };
    for (const auto& block : blocks)
    {
        SCOPED_TRACE(block.name);
        const TransformHierarchyArrays& arrays = block.owner->GetHierarchyArrays();
        for (int i = 0; i < arrays.GetCount(); ++i)
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(&arrays.m_WorldMatrices[i]) % kCacheLineBytes) << i;
    }
    EXPECT_EQ(&T(r1).GetHierarchyArrays(), &T(c).GetHierarchyArrays());
    ExpectValuesKept();
}

// A move out of or into arrays that are not in order leaves the work to the
// next ordering of the roots concerned.
TEST_F(TransformArrays, AMoveTouchingUnorderedArraysIsOrderedLater)
{
    BuildScene();
    SetSiblingIndex(T(b), 0, false);
    ASSERT_FALSE(T(r1).GetHierarchyArrays().IsOrdered());
    SetParent(T(a), &T(c), false);
    EXPECT_FALSE(T(r2).GetHierarchyArrays().IsOrdered());
    ExpectArraysFollowTheTree(T(r1));
    ExpectArraysFollowTheTree(T(r2));
    ExpectValuesKept();
}

// Each ordering that adds nodes past the capacity at least doubles it.
TEST_F(TransformArrays, CapacityGrowsGeometrically)
{
    GameObject& root = Make("Root");
    std::vector<int> capacities;
    for (int i = 0; i < 5; ++i)
    {
        T(&root).OrderHierarchy();
        capacities.push_back(T(&root).GetHierarchyArrays().GetCapacity());
        Make("Child", &root);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 4, 4, 8}), capacities);
    ExpectArraysFollowTheTree(T(&root));
}

// A transform made on a loading thread touches no hierarchy in use; its
// node joins its root's arrays once it is linked on the main thread.
TEST_F(TransformArrays, ALoadingThreadsTransformHasArraysOfItsOwnUntilLinked)
{
    BuildScene();
    const TransformHierarchyArrays& inUse = T(r1).GetHierarchyArrays();
    const int countBefore = inUse.GetCount();
    Transform* loaded = nullptr;
    std::thread([&] {
        loaded = static_cast<Transform*>(
            Object::Produce(Transform::kClassID, 1002, kMemBaseObjectId, kCreateOnLoadingThread));
    }).join();
    ASSERT_NE(nullptr, loaded);
    ScopedObject owner(loaded);
    EXPECT_EQ(1, loaded->GetHierarchyArrays().GetCount());
    EXPECT_EQ(loaded, loaded->GetHierarchyArrays().GetTransform(0));
    EXPECT_EQ(kPositionChanged | kRotationChanged | kScaleChanged, loaded->GetPendingChanges());
    EXPECT_TRUE(inUse.IsOrdered());
    EXPECT_EQ(countBefore, inUse.GetCount());

    loaded->Reset();
    SetParentInternal(*loaded, &T(b));
    ExpectArraysFollowTheTree(T(r1));
    EXPECT_EQ(&T(r1).GetHierarchyArrays(), &loaded->GetHierarchyArrays());
    RemoveChildEntry(T(b), *loaded);
    loaded->SetParentPointerInternal(nullptr);
    ExpectArraysFollowTheTree(T(r1));
}

// A pass over a whole root marks its arrays as all valid, so that cached reads
// skip the nodes' states; every change that leaves a matrix there invalid
// drops the mark, and the changed transform's cached read is computed anew.
// Cached reads that make every matrix valid again, leaves first so that each
// walk up caches several levels, bring the mark back without a pass.
TEST_F(TransformArrays, EveryInvalidationDropsTheAllValidMark)
{
    struct Case
    {
        const char* name;
        std::function<Transform&()> change;
    };
    const Vector3f moved(7.0f, -3.0f, 2.0f);
    const auto linkFresh = [&](Transform& parent) -> Transform& {
        Transform& fresh = *ProduceObject<Transform>();
        fresh.Reset();
        fresh.SetLocalPosition(moved);
        SetParentInternal(fresh, &parent);
        return fresh;
    };
    const Case cases[] = {
        {"a notified setter", [&]() -> Transform& {
             T(a1).SetLocalPosition(moved);
             return T(a1);
         }},
        {"a silent setter, then the root's flush", [&]() -> Transform& {
             T(a2).SetLocalPositionWithoutNotification(moved);
             T(r1).FlushPendingChanges();
             return T(a2);
         }},
        {"a reset", [&]() -> Transform& {
             T(b).Reset();
             return T(b);
         }},
        {"a subtree moved in from another root", [&]() -> Transform& {
             SetParent(T(c), &T(b), false);
             return T(c);
         }},
        {"a sibling order change", [&]() -> Transform& {
             SetSiblingIndex(T(b), 0, false);
             T(b).SetLocalPosition(moved);
             return T(b);
         }},
        {"a pass over the last subtree after the root moved", [&]() -> Transform& {
             T(r1).SetLocalPosition(moved);
             T(b).UpdateSubtreeWorldMatrices();
             return T(a1);
         }},
        {"a transform never computed moved in silently", [&]() -> Transform& { return linkFresh(T(b)); }},
        {"a transform never computed pulled in by ordering", [&]() -> Transform& {
             T(r1).GetChildrenInternal();
             return linkFresh(T(b));
         }},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        recorded.clear();
        BuildScene();
        T(r1).UpdateSubtreeWorldMatrices();
        ASSERT_TRUE(T(r1).GetHierarchyArrays().AllMatricesValid());

        Transform& changed = entry.change();
        T(r1).OrderHierarchy();
        EXPECT_FALSE(T(r1).GetHierarchyArrays().AllMatricesValid());
        const Vector3f expected =
            changed.GetParent()->GetLocalToWorldMatrix().MultiplyPoint3(changed.GetLocalPosition());
        Matrix4x4f cached;
        changed.CalculateLocalToWorldMatrixCached(cached);
        const Vector3f actual = cached.MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(expected.x, actual.x, 1e-4f);
        EXPECT_NEAR(expected.y, actual.y, 1e-4f);
        EXPECT_NEAR(expected.z, actual.z, 1e-4f);

        const TransformHierarchyArrays& arrays = T(r1).GetHierarchyArrays();
        for (int i = arrays.GetCount(); i-- > 0;)
            arrays.GetTransform(i)->CalculateLocalToWorldMatrixCached(cached);
        EXPECT_TRUE(arrays.AllMatricesValid());

        T(r1).UpdateSubtreeWorldMatrices();
        EXPECT_TRUE(T(r1).GetHierarchyArrays().AllMatricesValid());
        if (changed.GetGameObjectPtr() == nullptr)
        {
            SetParentInternal(changed, nullptr);
            DestroySingleObject(&changed);
        }
    }
}

// A list naming a child whose parent is another transform (before the load
// repair) is left to the walks over the lists, which handle it as stored.
TEST_F(TransformArrays, ListsNotYetRepairedAreWalkedAsStored)
{
    BuildScene();
    T(r1).GetChildrenInternal().push_back(&T(c));
    T(c).SetLocalPositionWithoutNotification(Vector3f(9.0f, 9.0f, 9.0f));
    T(r1).FlushPendingChanges();
    EXPECT_EQ(0, T(c).GetPendingChanges());
    EXPECT_FALSE(T(c).HasValidMatrix());

    T(r1).UpdateSubtreeWorldMatrices();
    EXPECT_FALSE(T(r1).GetHierarchyArrays().IsOrdered());
    for (GameObject* gameObject : {r1, a, a1, a2, b, c})
        EXPECT_TRUE(T(gameObject).HasValidMatrix()) << gameObject->GetName();
    RemoveChildEntry(T(r1), T(c));
    ExpectArraysFollowTheTree(T(r1));
}

// A flush over the arrays leaves a subtree without listeners as a
// notification would: nothing pending, no valid matrix, marked invalid.
TEST_F(TransformArrays, AFlushWithoutListenersInvalidatesWholeSubtrees)
{
    BuildScene();
    T(r1).UpdateSubtreeWorldMatrices();
    T(a).SetLocalPositionWithoutNotification(Vector3f(4.0f, 0.0f, 0.0f));
    T(a2).SetLocalScaleWithoutNotification(Vector3f(2.0f, 2.0f, 2.0f));
    T(r1).FlushPendingChanges();
    for (GameObject* gameObject : {a, a1, a2})
    {
        SCOPED_TRACE(gameObject->GetName());
        EXPECT_EQ(0, T(gameObject).GetPendingChanges());
        EXPECT_FALSE(T(gameObject).HasValidMatrix());
        EXPECT_TRUE(T(gameObject).IsSubtreeAlreadyInvalid());
    }
    EXPECT_TRUE(T(r1).HasValidMatrix());
    EXPECT_TRUE(T(b).HasValidMatrix());
    EXPECT_FALSE(T(r1).IsSubtreeAlreadyInvalid());
}

namespace
{
// The world matrix as the product of the local matrices from the root down,
// computed apart from the arrays.
Matrix4x4f WorldMatrixByWalkingParents(const Transform& transform)
{
    Matrix4x4f world;
    world.SetTRS(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
    for (const Transform* level = transform.GetParent(); level != nullptr; level = level->GetParent())
    {
        Matrix4x4f local;
        local.SetTRS(level->GetLocalPosition(), level->GetLocalRotation(), level->GetLocalScale());
        world = local * world;
    }
    return world;
}

// The root's arrays hold exactly its tree, each node in its own slot and
// each parent before its children, whether in depth-first order or not.
void ExpectParentsFirst(Transform& root)
{
    SCOPED_TRACE(root.GetInstanceID());
    ListedTree tree;
    ListSubtree(root, -1, tree);
    const TransformHierarchyArrays& arrays = root.GetHierarchyArrays();
    ASSERT_TRUE(arrays.HasParentsFirst());
    EXPECT_EQ(&root, arrays.GetTransform(0));
    int live = 0;
    for (int i = 0; i < arrays.GetCount(); ++i)
    {
        Transform* node = arrays.GetTransform(i);
        if (node == nullptr)
            continue;
        SCOPED_TRACE(i);
        ++live;
        EXPECT_EQ(&arrays, &node->GetHierarchyArrays());
        EXPECT_EQ(i, node->GetHierarchyIndex());
        const int parent = arrays.m_Parents[i];
        if (node->GetParent() == nullptr)
            EXPECT_EQ(-1, parent);
        else
        {
            ASSERT_GE(parent, 0);
            EXPECT_LT(parent, i);
            EXPECT_EQ(node->GetParent(), arrays.GetTransform(parent));
        }
    }
    EXPECT_EQ(static_cast<int>(tree.nodes.size()), live);
    for (Transform* node : tree.nodes)
        EXPECT_EQ(&arrays, &node->GetHierarchyArrays());
}

void ExpectWorldMatricesByWalkingParents(const std::vector<Transform*>& transforms)
{
    for (Transform* transform : transforms)
    {
        SCOPED_TRACE(transform->GetInstanceID());
        Matrix4x4f cached;
        transform->CalculateLocalToWorldMatrixCached(cached);
        const Matrix4x4f walked = WorldMatrixByWalkingParents(*transform);
        for (int element = 0; element < 16; ++element)
            EXPECT_NEAR(walked.m_Data[element], cached.m_Data[element],
                        1e-4f * std::max(1.0f, std::fabs(walked.m_Data[element])))
                << element;
    }
}

// A forest of bare transforms with values of their own, each in its own
// arrays until linked.
class TransformArraysMoves : public TestScene
{
protected:
    void TearDown() override
    {
        for (Transform* transform : transforms)
            SetParentInternal(*transform, nullptr);
        for (Transform* transform : transforms)
            DestroySingleObject(transform);
        TestScene::TearDown();
    }

    Transform& MakeTransform()
    {
        Transform& transform = *ProduceObject<Transform>();
        transform.Reset();
        const float seed = static_cast<float>(transforms.size());
        transform.SetLocalPosition(Vector3f(0.01f * seed, 1.0f - 0.002f * seed, 0.5f));
        transform.SetLocalRotation(NormalizeSafe(Quaternionf(0.01f * seed, 0.3f, -0.2f, 1.0f)));
        transform.SetLocalScale(seed > 10.0f && static_cast<int>(seed) % 7 == 0 ? Vector3f(1.0f, -1.5f, 1.0f)
                                                                                : Vector3f(1.0f, 1.0f, 1.0f));
        transforms.push_back(&transform);
        return transform;
    }

    // A root with the count of children, returned in the list.
    Transform& MakeFan(int count, std::vector<Transform*>& children)
    {
        Transform& root = MakeTransform();
        for (int i = 0; i < count; ++i)
        {
            children.push_back(&MakeTransform());
            SetParentInternal(*children.back(), &root);
        }
        return root;
    }

    std::vector<Transform*> Roots() const
    {
        std::vector<Transform*> roots;
        for (Transform* transform : transforms)
        {
            if (transform->GetParent() == nullptr)
                roots.push_back(transform);
        }
        return roots;
    }

    std::vector<Transform*> transforms;
};
}  // namespace

// A move into the middle of a large set copies the subtree behind its last
// node and leaves a hole: no other node changes its slot, the set is in
// parents-first order, and a pass over it and a flush through it compute what
// the walk up the parents does. Explicit ordering lays it out depth first.
TEST_F(TransformArraysMoves, AMoveFarFromTheEndCopiesTheSubtreeAndShiftsNothing)
{
    std::vector<Transform*> middles;
    Transform& root = MakeFan(150, middles);
    Transform& below = MakeTransform();
    SetParentInternal(below, middles.front());
    root.OrderHierarchy();
    root.UpdateSubtreeWorldMatrices();
    const TransformHierarchyArrays& arrays = root.GetHierarchyArrays();
    const int countBefore = arrays.GetCount();
    std::vector<int> slotsBefore;
    for (Transform* middle : middles)
        slotsBefore.push_back(middle->GetHierarchyIndex());

    SetParent(*middles.front(), middles[100], false);
    EXPECT_FALSE(arrays.IsOrdered());
    ExpectParentsFirst(root);
    EXPECT_EQ(countBefore + 2, arrays.GetCount());
    for (size_t i = 1; i < middles.size(); ++i)
        EXPECT_EQ(slotsBefore[i], middles[i]->GetHierarchyIndex()) << i;
    EXPECT_EQ(countBefore, middles.front()->GetHierarchyIndex());
    EXPECT_EQ(countBefore + 1, below.GetHierarchyIndex());

    root.UpdateSubtreeWorldMatrices();
    ASSERT_TRUE(below.HasValidMatrix());
    middles[100]->SetLocalPositionWithoutNotification(Vector3f(3.0f, 2.0f, 1.0f));
    root.FlushPendingChanges();
    EXPECT_FALSE(below.HasValidMatrix());
    EXPECT_TRUE(below.IsSubtreeAlreadyInvalid());
    EXPECT_TRUE(middles[99]->HasValidMatrix());
    root.UpdateSubtreeWorldMatrices();
    EXPECT_TRUE(arrays.AllMatricesValid());
    EXPECT_EQ(&arrays, &root.GetHierarchyArrays());
    ExpectWorldMatricesByWalkingParents(transforms);

    ExpectArraysFollowTheTree(root);
    ExpectWorldMatricesByWalkingParents(transforms);
}

// Random sequences of moves (subtrees between roots, within a root, to and
// from being roots), each followed by one of the ways a frame brings the
// matrices up to date: after every move each root's arrays hold its tree with
// parents first, and every world matrix is the product walked up the parents.
TEST_F(TransformArraysMoves, RandomMovesKeepParentsFirstAndTheWorldMatrices)
{
    const ScopedJobQueue queue(2);
    constexpr int kNodes = 400;
    for (unsigned seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Two roots of two hundred nodes, each node under a random earlier
        // one of its root's.
        for (int i = 0; i < kNodes; ++i)
        {
            Transform& transform = MakeTransform();
            const size_t last = transforms.size() - 1;
            if (i % 200 != 0)
                SetParentInternal(transform, transforms[std::uniform_int_distribution<size_t>(
                                                 last - static_cast<size_t>(i % 200), last - 1)(random)]);
        }
        for (Transform* root : Roots())
            root->OrderHierarchy();
        bool copied = false;
        for (int move = 0; move < 300; ++move)
        {
            SCOPED_TRACE(move);
            Transform& moved = *transforms[std::uniform_int_distribution<size_t>(0, transforms.size() - 1)(random)];
            const int choice = std::uniform_int_distribution<int>(0, 19)(random);
            Transform* newParent =
                choice == 0 ? nullptr
                            : transforms[std::uniform_int_distribution<size_t>(0, transforms.size() - 1)(random)];
            if (newParent != nullptr && IsChildOf(*newParent, moved))
                continue;
            SetParent(moved, newParent, false);
            moved.SetLocalPositionWithoutNotification(Vector3f(0.25f * static_cast<float>(move % 8), 0.5f, -0.25f));
            const std::vector<Transform*> roots = Roots();
            switch (move % 4)
            {
            case 0:
                for (Transform* root : roots)
                {
                    root->FlushPendingChanges();
                    root->UpdateSubtreeWorldMatrices();
                }
                break;
            case 1: {
                for (Transform* root : roots)
                    root->FlushPendingChanges();
                JobFence fence;
                std::vector<Transform*> scheduled = roots;
                ScheduleWorldMatrixUpdates(fence, scheduled.data(), static_cast<int>(scheduled.size()));
                SyncJobFence(fence);
                break;
            }
            case 2:
                moved.FlushPendingChanges();
                moved.UpdateSubtreeWorldMatrices();
                break;
            default:
                for (Transform* root : roots)
                    root->FlushPendingChanges();
                break;
            }
            // Every root went through a flush or a pass, except in the
            // pass over the moved subtree alone.
            for (Transform* root : roots)
            {
                if (move % 4 != 2 || root->GetHierarchyArrays().HasParentsFirst())
                    ExpectParentsFirst(*root);
                copied |= root->GetHierarchyArrays().HasParentsFirst() && !root->GetHierarchyArrays().IsOrdered();
            }
            ExpectWorldMatricesByWalkingParents(transforms);
            if (HasFailure())
                return;
        }
        EXPECT_TRUE(copied);
        for (Transform* root : Roots())
            ExpectArraysFollowTheTree(*root);
        for (Transform* transform : transforms)
            SetParentInternal(*transform, nullptr);
        for (Transform* transform : transforms)
            DestroySingleObject(transform);
        transforms.clear();
    }
}

// Copied nodes and holes past a quarter of the set make the next pass order
// it: the holes are gone and the layout is depth first again.
TEST_F(TransformArraysMoves, APassOrdersASetWhoseHolesPassAQuarterOfIt)
{
    std::vector<Transform*> middles;
    Transform& root = MakeFan(200, middles);
    root.OrderHierarchy();
    const TransformHierarchyArrays& arrays = root.GetHierarchyArrays();
    // Each move copies one node and leaves one hole: ordered long before
    // the holes take half of the set.
    int moves = 0;
    while (!arrays.IsOrdered() || moves == 0)
    {
        ASSERT_LT(moves, 60);
        SetParent(*middles[static_cast<size_t>(moves)], middles.back(), false);
        ++moves;
        EXPECT_FALSE(arrays.IsOrdered());
        root.UpdateSubtreeWorldMatrices();
    }
    EXPECT_GT(moves, 1);
    ExpectArraysMatchTheTree(root);
    ExpectWorldMatricesByWalkingParents(transforms);
}

// Moves with no pass between them stop copying once the holes would be
// ordered by the next pass: the arrays stay within a share of the tree, and
// the rest is left to that ordering.
TEST_F(TransformArraysMoves, MovesWithoutAPassKeepTheHolesWithinAShare)
{
    std::vector<Transform*> middles;
    Transform& root = MakeFan(200, middles);
    root.OrderHierarchy();
    for (int move = 0; move < 1000; ++move)
        SetParent(*middles[0], middles[100 + move % 2 * 50], false);
    EXPECT_LT(root.GetHierarchyArrays().GetCount(), 2 * 201);
    ExpectArraysFollowTheTree(root);
    root.UpdateSubtreeWorldMatrices();
    ExpectWorldMatricesByWalkingParents(transforms);
}

// Out of depth-first order, a flush with listeners sends its messages in the
// order of the child lists, not of the arrays: the copied subtree, now under
// an earlier sibling of a pending node, hears first.
TEST_F(TransformArrays, AFlushOutOfDepthFirstOrderSendsInTheListsOrder)
{
    GameObject& root = Make("Root");
    std::vector<GameObject*> children;
    for (int i = 0; i < 100; ++i)
        children.push_back(&Make(("C" + std::to_string(i)).c_str(), &root));
    T(&root).OrderHierarchy();
    SetParent(T(children[0]), &T(children[98]), false);
    ASSERT_FALSE(T(&root).GetHierarchyArrays().IsOrdered());
    ASSERT_TRUE(T(&root).GetHierarchyArrays().HasParentsFirst());
    ASSERT_LT(T(children[99]).GetHierarchyIndex(), T(children[0]).GetHierarchyIndex());
    Add<RecordingComponent>(*children[0]);
    Add<RecordingComponent>(*children[99]);
    T(&root).FlushPendingChanges();
    TakeEvents();

    T(children[99]).SetLocalPositionWithoutNotification(Vector3f(1.0f, 0.0f, 0.0f));
    T(children[0]).SetLocalPositionWithoutNotification(Vector3f(2.0f, 0.0f, 0.0f));
    T(&root).FlushPendingChanges();
    EXPECT_EQ((std::vector<std::string>{"C0 OnTransformChanged 1", "C99 OnTransformChanged 1"}), TakeEvents());
    EXPECT_EQ(0, T(children[0]).GetPendingChanges());
    EXPECT_EQ(0, T(children[99]).GetPendingChanges());
}

// Jobs cut a large set in parents-first order by the subtrees of its part in
// depth-first order, and run the nodes copied behind it once those are done:
// every matrix is valid after the jobs and is the product walked up the
// parents, also under a copied subtree moved below another copied one.
TEST_F(TransformArraysMoves, JobsCutASetOutOfDepthFirstOrderAndRunItsCopiesAfter)
{
    const ScopedJobQueue queue(2);
    std::vector<Transform*> middles;
    Transform& root = MakeFan(60, middles);
    std::vector<Transform*> leaves;
    for (Transform* middle : middles)
    {
        for (int i = 0; i < 60; ++i)
        {
            leaves.push_back(&MakeTransform());
            SetParentInternal(*leaves.back(), middle);
        }
    }
    root.OrderHierarchy();
    SetParent(*middles[0], leaves[30 * 60], false);
    SetParent(*leaves[60], leaves[1], false);
    const TransformHierarchyArrays& arrays = root.GetHierarchyArrays();
    ASSERT_FALSE(arrays.IsOrdered());
    ASSERT_TRUE(arrays.HasParentsFirst());
    ASSERT_LT(leaves[1]->GetHierarchyIndex(), leaves[60]->GetHierarchyIndex());
    ASSERT_LE(arrays.GetOrderedEnd(), leaves[1]->GetHierarchyIndex());

    for (size_t i = 0; i < transforms.size(); ++i)
        transforms[i]->SetLocalPositionWithoutNotification(Vector3f(0.01f * static_cast<float>(i % 50), 0.1f, 0.0f));
    root.FlushPendingChanges();
    JobFence fence;
    Transform* roots[] = {&root};
    ScheduleWorldMatrixUpdates(fence, roots, 1);
    SyncJobFence(fence);
    EXPECT_EQ(&arrays, &root.GetHierarchyArrays());
    EXPECT_TRUE(arrays.AllMatricesValid());
    for (Transform* transform : transforms)
        ASSERT_TRUE(transform->HasValidMatrix()) << transform->GetHierarchyIndex();
    ExpectWorldMatricesByWalkingParents(transforms);
}
