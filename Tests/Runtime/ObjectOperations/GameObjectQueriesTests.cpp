// The broadcast to active game objects, hierarchy searches, tag lookups,
// hierarchy paths and object descriptions.
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Tests/Runtime/Player/PlayerScene.h"

using Moxel::Component;
using Moxel::GameObject;

using GameObjectQueries = PlayerScene;

// Builds small scenes through PlayerScene and checks the functions that search them: the broadcast
// to active game objects, component searches up and down a hierarchy, tag and main camera lookups,
// and the texts for paths and descriptions. The searches for a single object answer null when
// nothing fits, and the path functions answer with an empty text for objects outside a hierarchy.
TEST_F(GameObjectQueries, BroadcastGoesInIDOrderAndSkipsWhatAReceiverDestroyed)
{
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    GameObject& third = Make("Third");
    GameObject& inactive = Make("Inactive");
    for (GameObject* gameObject : {&first, &second, &third, &inactive})
        Add<ProbeComponent>(*gameObject);
    inactive.SetActive(false);
    // Run-time IDs count down: the newest game object comes first.
    third.QueryComponent<ProbeComponent>()->onMessage = [&] { DestroyObjectWithChecks(&second, false); };

    // Drops whatever the probes recorded while the scene was being built, so the list holds the
    // broadcast alone.
    Received().clear();
    MessageData data;
    SendMessageToAllActiveGameObjects(kOnTransformParentChanged, data);
    // The third receives first and destroys the second, which would have been next and must be
    // skipped. The inactive one is the newest and would otherwise lead the list.
    EXPECT_EQ((std::vector<int32_t>{third.GetInstanceID(), first.GetInstanceID()}), Received());
}

TEST_F(GameObjectQueries, ComponentSearchesUpAndDownTheHierarchy)
{
    GameObject& root = Make("Root");
    GameObject& arm = Make("Arm", &root);
    GameObject& hand = Make("Hand", &arm);
    AudioSource& rootSource = Add<AudioSource>(root);
    AudioListener& armListener = Add<AudioListener>(arm);
    AudioSource& handSource = Add<AudioSource>(hand);

    // The search starts at the given game object, so the hand's own source wins over the one on
    // the root. The arm has no source and finds the root's.
    EXPECT_EQ(&handSource, FindComponentInParents(hand, AudioSource::kClassID));
    EXPECT_EQ(&armListener, FindComponentInParents(hand, AudioListener::kClassID));
    EXPECT_EQ(&rootSource, FindComponentInParents(arm, AudioSource::kClassID));
    EXPECT_EQ(nullptr, FindComponentInParents(hand, AudioBehaviour::kClassID));  // exact class only
    EXPECT_EQ(nullptr, FindComponentInParents(root, Camera::kClassID));

    // This takes the hand out as well, since a child of an inactive parent is not active in the
    // hierarchy.
    arm.SetActive(false);
    ComponentArray active, all, derived, exact;
    CollectComponentsInHierarchy(root, false, AudioBehaviour::kClassID, active);
    CollectComponentsInHierarchy(root, true, AudioBehaviour::kClassID, all);
    // The derived and exact forms take no flag for inactive objects and include them. All the
    // collectors list a parent before its children.
    CollectDerivedComponentsInHierarchy(root, AudioBehaviour::kClassID, derived);
    CollectExactComponentsInHierarchy(root, AudioSource::kClassID, exact);
    using Found = std::vector<Component*>;
    EXPECT_EQ(Found{&rootSource}, Found(active.begin(), active.end()));
    EXPECT_EQ((Found{&rootSource, &armListener, &handSource}), Found(all.begin(), all.end()));
    EXPECT_EQ((Found{&rootSource, &armListener, &handSource}), Found(derived.begin(), derived.end()));
    // The listener is missing here because it shares only the base class with AudioSource.
    EXPECT_EQ((Found{&rootSource, &handSource}), Found(exact.begin(), exact.end()));
}

TEST_F(GameObjectQueries, TagsAndTheMainCamera)
{
    GameObject& untagged = Make("Untagged");
    GameObject& disabledCamera = Make("DisabledCamera");
    GameObject& mainCamera = Make("MainCamera");
    GameObject& player = Make("Player");
    Add<Camera>(untagged);
    Add<Camera>(disabledCamera).SetEnabled(false);
    Camera& camera = Add<Camera>(mainCamera);
    disabledCamera.SetTag(5);
    mainCamera.SetTag(5);
    player.SetTag(7);

    // The disabled camera has the same tag and was made earlier, but it is passed over.
    EXPECT_EQ(&camera, FindMainCamera());
    EXPECT_EQ(&player, FindGameObjectWithTag(7));
    // Tag 0 finds nothing, although the scene holds a game object that was never given a tag.
    EXPECT_EQ(nullptr, FindGameObjectWithTag(0));
    EXPECT_EQ(nullptr, FindGameObjectWithTag(9));
    mainCamera.SetActive(false);
    // Neither the disabled camera with the tag nor the enabled camera without it steps in.
    EXPECT_EQ(nullptr, FindMainCamera());
}

TEST_F(GameObjectQueries, PathsAndDescriptions)
{
    GameObject& root = Make("Root");
    GameObject& arm = Make("Arm", &root);
    GameObject& hand = Make("Hand", &arm);
    Object* bundle = ProduceObject<AssetBundle>();

    EXPECT_STREQ("Root/Arm/Hand", GetHierarchyPath(hand).c_str());
    // A component has the path of its game object.
    EXPECT_STREQ("Root/Arm/Hand", GetHierarchyPath(*hand.QueryTransform()).c_str());
    EXPECT_STREQ("Root", GetHierarchyPath(root).c_str());
    EXPECT_STREQ("Scene hierarchy path \"Root/Arm\"", FormatHierarchyPathForMessage(arm).c_str());
    // A bundle has no place in a hierarchy, so both forms are empty and the message form drops its
    // leading words too.
    EXPECT_STREQ("", GetHierarchyPath(*bundle).c_str());
    EXPECT_STREQ("", FormatHierarchyPathForMessage(*bundle).c_str());

    EXPECT_STREQ("null", DescribeObject(nullptr).c_str());
    EXPECT_STREQ("Hand (MoxelEngine.GameObject)", DescribeObject(&hand).c_str());
    // A component is described by the name of its game object and its own class.
    EXPECT_STREQ("Hand (MoxelEngine.Transform)", DescribeObject(hand.QueryTransform()).c_str());

    Component* behaviour = AddComponentByName(hand, "MonoBehaviour", nullptr);
    // Gives back the same pointer for a MonoBehaviour and null for another class; null input is
    // allowed.
    Component* cast = DynamicCastMonoBehaviour(behaviour);
    EXPECT_EQ(behaviour, cast);
    EXPECT_EQ(nullptr, DynamicCastMonoBehaviour(hand.QueryTransform()));
    EXPECT_EQ(nullptr, DynamicCastMonoBehaviour(nullptr));
    // The bundle belongs to no game object, so the test has to destroy it itself.
    DestroySingleObject(bundle);
}
