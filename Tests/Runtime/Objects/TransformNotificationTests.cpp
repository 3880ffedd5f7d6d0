// Change notifications that pass over subtrees an earlier notification left
// invalid: whatever makes such a subtree need telling again must bring the
// next notification back into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Runtime/Objects/TransformTransfer.h"
#include "StoredGameObject.h"
#include "TestScene.h"

using Moxel::GameObject;

namespace
{
const Vector3f kFirstPlace(1.0f, 0.0f, 0.0f);
const Vector3f kSecondPlace(2.0f, 0.0f, 0.0f);

class TransformNotification : public TestScene
{
protected:
    // Root, child and grandchild without listeners, after a change of the
    // root has left the whole chain marked.
    Transform& MarkedChain(const char* grandchildName)
    {
        GameObject& root = Make("Root");
        GameObject& child = Make("Child", &root);
        GameObject& grandchild = Make(grandchildName, &child);
        m_Root = root.QueryTransform();
        m_Root->SetLocalPosition(kFirstPlace);
        EXPECT_TRUE(m_Root->IsSubtreeAlreadyInvalid());
        EXPECT_TRUE(grandchild.QueryTransform()->IsSubtreeAlreadyInvalid());
        TakeEvents();
        return *grandchild.QueryTransform();
    }

    Transform* m_Root = nullptr;
};

// A bare transform with a valid matrix and nothing pending, destroyed at the end.
struct LooseTransform
{
    LooseTransform() : transform(*ProduceObject<Transform>())
    {
        transform.Reset();
        transform.SendTransformChanged(0);
        Matrix4x4f unused;
        transform.CalculateLocalToWorldMatrixCached(unused);
    }
    ~LooseTransform() { DestroySingleObject(&transform); }
    Transform& transform;
};
}  // namespace

TEST_F(TransformNotification, WhatMakesAMarkedSubtreeNeedTellingAgain)
{
    struct Case
    {
        const char* name;
        std::function<void(Transform& grandchild, Transform& loose)> act;
        std::function<void(const Transform& grandchild, const Transform& loose)> check;
        std::vector<std::string> events;
    };
    const auto matrixInvalid = [](const Transform& grandchild, const Transform&) {
        EXPECT_FALSE(grandchild.HasValidMatrix());
    };
    const Case cases[] = {
        {"CachedMatrix",
         [](Transform& grandchild, Transform&) {
             Matrix4x4f unused;
             grandchild.CalculateLocalToWorldMatrixCached(unused);
         },
         matrixInvalid,
         {}},
        {"DeepMatrix",
         [](Transform& grandchild, Transform&) {
             Matrix4x4f unused;
             CalculateLocalToWorldMatrixDeep(grandchild, unused);
         },
         matrixInvalid,
         {}},
        {"PendingChange",
         [](Transform& grandchild, Transform&) {
             grandchild.SetLocalPositionWithoutNotification(Vector3f(0.0f, 3.0f, 0.0f));
         },
         [](const Transform& grandchild, const Transform&) { EXPECT_EQ(0, grandchild.GetPendingChanges()); },
         {}},
        {"Listener",
         [this](Transform& grandchild, Transform&) { Add<RecordingComponent>(*grandchild.GetGameObjectPtr()); },
         nullptr,
         {"Listener OnTransformChanged 1"}},
        {"NewChild",
         [](Transform& grandchild, Transform& loose) { SetParentInternal(loose, &grandchild); },
         [](const Transform&, const Transform& loose) { EXPECT_FALSE(loose.HasValidMatrix()); },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& grandchild = MarkedChain(c.name);
        LooseTransform loose;
        c.act(grandchild, loose.transform);
        EXPECT_FALSE(m_Root->IsSubtreeAlreadyInvalid());
        TakeEvents();
        m_Root->SetLocalPosition(kSecondPlace);
        if (c.check)
            c.check(grandchild, loose.transform);
        EXPECT_EQ(c.events, TakeEvents());
        RemoveChildEntry(grandchild, loose.transform);
    }
}

TEST_F(TransformNotification, APendingChangeInAMarkedSubtreeIsFlushed)
{
    Transform& grandchild = MarkedChain("Grandchild");
    Add<RecordingComponent>(*grandchild.GetGameObjectPtr());
    TakeEvents();
    grandchild.SetLocalScaleWithoutNotification(Vector3f(2.0f, 2.0f, 2.0f));
    m_Root->FlushPendingChanges();
    EXPECT_EQ((std::vector<std::string>{"Grandchild OnTransformChanged 8"}), TakeEvents());
}

TEST_F(TransformNotification, InvalidationReachesAMatrixComputedInAMarkedSubtree)
{
    Transform& grandchild = MarkedChain("Grandchild");
    Matrix4x4f unused;
    grandchild.CalculateLocalToWorldMatrixCached(unused);
    m_Root->InvalidateCachedMatrices();
    EXPECT_FALSE(grandchild.HasValidMatrix());
}

// A parent change still tells every game object below, marked or not; here
// the grandchild's recorder stands for a component that handles only the
// parent messages.
TEST_F(TransformNotification, AParentChangeWalksAMarkedSubtree)
{
    Transform& grandchild = MarkedChain("Grandchild");
    Add<RecordingComponent>(*grandchild.GetGameObjectPtr());
    grandchild.SetHasChangeListeners(false);
    m_Root->SetLocalPosition(kSecondPlace);
    ASSERT_TRUE(grandchild.IsSubtreeAlreadyInvalid());
    GameObject& elsewhere = Make("Elsewhere");
    TakeEvents();
    ASSERT_TRUE(SetParent(*grandchild.GetParent(), elsewhere.QueryTransform(), false));
    const std::vector<std::string> events = TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "Grandchild OnTransformParentChanged"), events.end());
}

// Reading a stored child list into a marked transform brings the new children
// under the next notification.
TEST_F(TransformNotification, ReadChildrenAreToldOfTheNextChange)
{
    Transform& grandchild = MarkedChain("Grandchild");
    LooseTransform loose;
    loose.transform.SetParentPointerInternal(&grandchild);
    const std::vector<uint8_t> bytes = StoredBytes()
                                           .PutReference(grandchild.GetGameObjectPtr()->GetInstanceID())
                                           .PutRestingTransformValues()
                                           .Put<int32_t>(1)
                                           .PutReference(loose.transform.GetInstanceID())
                                           .PutReference(grandchild.GetParent()->GetInstanceID())
                                           .bytes;
    ASSERT_FALSE(ReadStored(grandchild, bytes).corrupted);
    ASSERT_EQ(1, grandchild.GetChildrenCount());
    m_Root->SetLocalPosition(kSecondPlace);
    EXPECT_FALSE(loose.transform.HasValidMatrix());
    RemoveChildEntry(grandchild, loose.transform);
}

// A handler below may compute the matrix of a transform the walk has already
// passed; the mark must not cover it, or the final invalidation of the move
// would skip it.
TEST_F(TransformNotification, AMatrixComputedByAHandlerDuringTheWalkIsNotMarked)
{
    Transform& grandchild = MarkedChain("Grandchild");
    Transform& moved = *grandchild.GetParent();
    RecordingComponent& recorder = Add<RecordingComponent>(*grandchild.GetGameObjectPtr());
    grandchild.SetHasChangeListeners(false);
    recorder.onEvent = [&moved](const std::string& what) {
        Matrix4x4f unused;
        if (what == "OnTransformParentChanged")
            moved.CalculateLocalToWorldMatrixCached(unused);
    };
    GameObject& elsewhere = Make("Elsewhere");
    ASSERT_TRUE(SetParent(moved, elsewhere.QueryTransform(), false));
    EXPECT_FALSE(moved.IsSubtreeAlreadyInvalid());
    EXPECT_FALSE(moved.HasValidMatrix());
}

// A flush that found a whole hierarchy without listeners and hierarchy
// changes passes over it without reading its nodes, until something that can
// make it heard happens: each of these must bring the next flush's messages
// back. The grandchild's recorder handles the parent messages only.
TEST_F(TransformNotification, WhatMakesASilentlyFlushedHierarchyHeardAgain)
{
    struct Case
    {
        const char* name;
        // Returns the transform whose silent move the next flush must tell.
        std::function<Transform&(Transform& grandchild)> act;
        std::vector<std::string> events;
    };
    // A listening transform under a root of its own, to join the hierarchy.
    const auto listenerElsewhere = [this]() -> Transform& {
        GameObject& joining = Make("Joining", &Make("Elsewhere"));
        Add<RecordingComponent>(joining);
        return *joining.QueryTransform();
    };
    const Case cases[] = {
        {"Listener",
         [](Transform& grandchild) -> Transform& {
             grandchild.SetHasChangeListeners(true);
             return grandchild;
         },
         {"Listener OnTransformChanged 1"}},
        {"PendingParentChange",
         [](Transform& grandchild) -> Transform& {
             grandchild.AddPendingChanges(kParentChanged);
             return grandchild;
         },
         {"PendingParentChange OnTransformParentChanged"}},
        {"ListenerMovedIn",
         [&](Transform& grandchild) -> Transform& {
             Transform& joining = listenerElsewhere();
             EXPECT_TRUE(SetParent(joining, &grandchild, false));
             return joining;
         },
         {"Joining OnTransformChanged 1"}},
        // Linked by hand, so that the hierarchy's arrays are ordered anew.
        {"ListenerLinkedIn",
         [&](Transform& grandchild) -> Transform& {
             Transform& joining = listenerElsewhere();
             RemoveChildEntry(*joining.GetParent(), joining);
             joining.SetParentPointerInternal(&grandchild);
             grandchild.GetChildrenInternal().push_back(&joining);
             return joining;
         },
         {"Joining OnTransformChanged 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& root = Make("Root");
        GameObject& grandchild = Make(c.name, &Make("Child", &root));
        Add<RecordingComponent>(grandchild);
        grandchild.QueryTransform()->SetHasChangeListeners(false);
        TakeEvents();
        root.QueryTransform()->SetLocalPositionWithoutNotification(kFirstPlace);
        root.QueryTransform()->FlushPendingChanges();
        ASSERT_EQ(std::vector<std::string>{}, TakeEvents());

        Transform& moved = c.act(*grandchild.QueryTransform());
        TakeEvents();
        moved.SetLocalPositionWithoutNotification(kSecondPlace);
        root.QueryTransform()->FlushPendingChanges();
        EXPECT_EQ(c.events, TakeEvents());
    }
}
