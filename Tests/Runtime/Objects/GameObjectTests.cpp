// Game objects: component list, activation of hierarchies, active lists,
// layer and tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tests/Support/LogCapture.h"
#include "TestScene.h"

using Moxel::GameObject;

namespace
{
bool InList(List<GameObject>& list, const GameObject& gameObject)
{
    for (ListNode<GameObject>* node = list.begin(); node != list.end(); node = node->GetNext())
    {
        if (node->GetOwner() == &gameObject)
            return true;
    }
    return false;
}

GameObject* LastIn(List<GameObject>& list) { return list.empty() ? nullptr : list.end()->GetPrev()->GetOwner(); }
}  // namespace

using GameObjectActivation = TestScene;

TEST_F(GameObjectActivation, DeactivationReachesTheDeepestComponentsFirst)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& grandchild = Make("Grandchild", &child);
    Add<RecordingComponent>(root);
    Add<RecordingComponent>(child);
    Add<RecordingComponent>(grandchild);
    TakeEvents();

    root.Deactivate(0);
    EXPECT_EQ((std::vector<std::string>{"Grandchild Deactivate 0", "Child Deactivate 0", "Root Deactivate 0"}),
              TakeEvents());
    for (GameObject* gameObject : {&root, &child, &grandchild})
    {
        EXPECT_FALSE(gameObject->IsActive());
        EXPECT_FALSE(gameObject->IsInActiveList());
        EXPECT_TRUE(gameObject == &root || gameObject->IsSelfActive());
    }
}

TEST_F(GameObjectActivation, ActivationWakesWithModeEightAfterTheWholeWalk)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    RecordingComponent& childComponent = Add<RecordingComponent>(child);
    Add<RecordingComponent>(root);
    root.SetActive(false);
    TakeEvents();

    bool rootListedWhenChildWoke = false;
    childComponent.onEvent = [&](const std::string&) { rootListedWhenChildWoke = root.IsInActiveList(); };
    root.SetActive(true);
    childComponent.onEvent = nullptr;
    EXPECT_EQ((std::vector<std::string>{"Child AwakeFromLoad 8", "Root AwakeFromLoad 8"}), TakeEvents());
    EXPECT_TRUE(rootListedWhenChildWoke);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsInActiveList());
}

TEST_F(GameObjectActivation, AnInactiveParentOrAFileMakesAGameObjectInactive)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    parent.SetActive(false);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(child.IsActiveUncached());
    EXPECT_FALSE(child.IsInActiveList());

    parent.SetActive(true);
    EXPECT_TRUE(child.IsActiveUncached());
    child.SetIsPersistent(true);
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(child.IsActiveUncached());  // the persistent bit is not considered there
    child.SetIsPersistent(false);
}

TEST_F(GameObjectActivation, SetActiveRecursivelySetsEveryOwnFlag)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    child.SetActive(false);
    root.SetActiveRecursively(false);
    EXPECT_FALSE(root.IsSelfActive());
    root.SetActiveRecursively(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_TRUE(child.IsActive());
}

TEST_F(GameObjectActivation, ReentrantActivationIsRefused)
{
    GameObject& gameObject = Make("Busy");
    RecordingComponent& component = Add<RecordingComponent>(gameObject);
    component.onEvent = [&](const std::string& what)
    {
        if (what == "Deactivate 0")
            gameObject.SetActive(true);
    };
    LogCapture log;
    gameObject.SetActive(false);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("GameObject is already being activated or deactivated.", log.Entries()[0].message);
    EXPECT_EQ(169, log.Entries()[0].line);
    EXPECT_EQ(gameObject.GetInstanceID(), log.Entries()[0].instanceID);
    EXPECT_FALSE(gameObject.IsActivating());
    component.onEvent = nullptr;
}

TEST_F(GameObjectActivation, TheTagDecidesWhichActiveListHoldsAGameObject)
{
    GameObject& gameObject = Make("Tagged");
    Moxel::ActiveGameObjectLists& lists = *GameObject::GetActiveLists();
    EXPECT_TRUE(InList(lists.untagged, gameObject));
    Make("Other").SetTag(3);

    gameObject.SetTag(5);
    EXPECT_FALSE(InList(lists.untagged, gameObject));
    EXPECT_EQ(&gameObject, LastIn(lists.tagged));
}

namespace
{
// Deeper than a walk that recursed once per level could go, and deep enough
// that a walk repeated at every level would not finish.
constexpr int kDeepChainLevels = 100000;
}  // namespace

TEST_F(GameObjectActivation, AChainAHundredThousandGameObjectsDeepIsActivatedMovedAndDestroyed)
{
    std::vector<GameObject*> chain;
    chain.reserve(kDeepChainLevels);
    // Linked without the cycle check, which climbs to the root at every level.
    for (int i = 0; i < kDeepChainLevels; ++i)
    {
        GameObject& level = Make("Level");
        if (!chain.empty())
            SetParentInternal(*level.QueryTransform(), chain.back()->QueryTransform());
        chain.push_back(&level);
    }
    GameObject& top = *chain.front();
    GameObject& leaf = *chain.back();
    Add<RecordingComponent>(leaf);
    GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    TakeEvents();

    ASSERT_TRUE(SetParent(*top.QueryTransform(), hidden.QueryTransform(), false));
    const std::vector<std::string> moved = TakeEvents();
    EXPECT_EQ(1, std::count(moved.begin(), moved.end(), "Level Deactivate 0"));
    EXPECT_FALSE(leaf.IsActive());
    EXPECT_FALSE(leaf.IsInActiveList());

    ASSERT_TRUE(SetParent(*top.QueryTransform(), nullptr, false));
    EXPECT_TRUE(leaf.IsActive());
    EXPECT_TRUE(leaf.IsInActiveList());

    top.SetActive(false);
    EXPECT_FALSE(leaf.IsActive());
    top.SetActiveRecursively(true);
    EXPECT_TRUE(leaf.IsSelfActive());
    EXPECT_TRUE(leaf.IsActive());

    // Every level forgets its answer, as after a load: the leaf asks the whole chain.
    for (GameObject* level : chain)
        level->CopyBasicState(*level);
    EXPECT_TRUE(leaf.IsActive());
    top.SetIsPersistent(true);
    for (GameObject* level : chain)
        level->CopyBasicState(*level);
    EXPECT_FALSE(leaf.IsActive());
    EXPECT_FALSE(chain[kDeepChainLevels / 2]->IsActive());
    top.SetIsPersistent(false);
    TakeEvents();
    // The fixture's tear-down destroys the chain from its top.
}

using GameObjectComponents = TestScene;

TEST_F(GameObjectComponents, AddingAndRemovingAreAnnouncedToTheOtherComponents)
{
    GameObject& gameObject = Make("Counter");
    Add<RecordingComponent>(gameObject);
    TakeEvents();

    Moxel::Component& added = Add<Moxel::Component>(gameObject);
    EXPECT_EQ(&gameObject, added.GetGameObjectPtr());
    EXPECT_EQ((std::vector<std::string>{"Counter OnDidAddComponent Component"}), TakeEvents());

    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&added));
    EXPECT_EQ(nullptr, added.GetGameObjectPtr());
    EXPECT_EQ((std::vector<std::string>{"Counter OnDidRemoveComponent Component"}), TakeEvents());
    DestroySingleObject(&added);

    LogCapture log;
    gameObject.RemoveComponentAtIndex(7);
    EXPECT_EQ(1u, log.Entries().size());
}

TEST_F(GameObjectComponents, QueriesCompareTheStoredClassIDs)
{
    GameObject& gameObject = Make("Shelf");
    RecordingComponent& recording = Add<RecordingComponent>(gameObject);
    DerivedRecordingComponent& derived = Add<DerivedRecordingComponent>(gameObject);

    EXPECT_EQ(gameObject.QueryTransform(), gameObject.GetComponentPtrAtIndex(0));
    EXPECT_EQ(&derived, gameObject.QueryComponentExactClassID(DerivedRecordingComponent::kClassID));
    EXPECT_EQ(&recording, gameObject.QueryComponent<RecordingComponent>());
    EXPECT_EQ(2, gameObject.CountDerivedComponents(RecordingComponent::kClassID));
    EXPECT_EQ(3, gameObject.CountDerivedComponents(Moxel::Component::kClassID));
    EXPECT_EQ(2, gameObject.GetComponentIndex(&derived));
    EXPECT_EQ(nullptr, gameObject.QueryComponentExactClassID(TestBehaviour::kClassID));

    InstanceIDList related;
    gameObject.CollectRelatedObjects(related);
    EXPECT_EQ(3u, related.size());
    EXPECT_EQ(recording.GetInstanceID(), related[1]);
}

TEST_F(GameObjectComponents, TheSupportedMessageMaskIsTheUnionOfTheComponents)
{
    GameObject& gameObject = Make("Desk");
    RecordingComponent& first = Add<RecordingComponent>(gameObject);
    RecordingComponent& second = Add<RecordingComponent>(gameObject);
    first.supportedMessages = 0x10;
    second.supportedMessages = 0x40;
    TakeEvents();
    gameObject.UpdateSupportedMessages();
    EXPECT_EQ(0x50u | Transform::kHasChangeListenersMessageBit, gameObject.GetSupportedMessages());
    EXPECT_EQ((std::vector<std::string>{"Desk SupportedMessages 88", "Desk SupportedMessages 88"}), TakeEvents());

    gameObject.UpdateSupportedMessages();  // unchanged: nobody is told
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(GameObjectComponents, LayersAreZeroToThirtyOne)
{
    GameObject& gameObject = Make("Layered");
    Add<RecordingComponent>(gameObject);
    TakeEvents();
    LogCapture log;
    gameObject.SetLayer(32);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("A game object can only be in one layer. The layer needs to be in the range [0...31]",
              log.Entries()[0].message);
    EXPECT_EQ(874, log.Entries()[0].line);
    EXPECT_EQ(0u, gameObject.GetLayer());
    EXPECT_TRUE(TakeEvents().empty());

    gameObject.SetLayer(31);
    EXPECT_EQ(31u, gameObject.GetLayer());
    EXPECT_EQ((std::vector<std::string>{"Layered OnLayersChanged"}), TakeEvents());
}

TEST_F(GameObjectComponents, NamesBelongToTheGameObject)
{
    GameObject& gameObject = Make("Till");
    Moxel::Component& component = Add<Moxel::Component>(gameObject);
    component.SetName("Register");
    EXPECT_STREQ("Register", gameObject.GetName());
    EXPECT_STREQ("Register", component.GetName());

    GameObject& copy = Make("Copy");
    gameObject.SetLayer(4);
    gameObject.CopyBasicState(copy);
    EXPECT_EQ(gameObject.GetName(), copy.GetName());  // one shared text
    EXPECT_EQ(4u, copy.GetLayer());

    ScopedObject detached(ProduceObject<Transform>());
    EXPECT_STREQ("Transform", static_cast<Transform*>(detached.object)->GetName());
}

TEST_F(GameObjectComponents, AComponentItsGameObjectDoesNotListIsAddedBack)
{
    GameObject& gameObject = Make("Door");
    Moxel::Component& listed = Add<Moxel::Component>(gameObject);
    LogCapture log;
    listed.CheckConsistency();
    EXPECT_TRUE(log.Entries().empty());

    Moxel::Component* loose = ProduceObject<Moxel::Component>();
    loose->SetGameObjectInternal(&gameObject);
    loose->CheckConsistency();
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("CheckConsistency: GameObject does not reference component Component. Fixing.", log.Entries()[0].message);
    EXPECT_EQ(1318, log.Entries()[0].line);
    EXPECT_EQ(gameObject.GetInstanceID(), log.Entries()[0].instanceID);
    EXPECT_EQ(2, gameObject.GetComponentIndex(loose));
}
