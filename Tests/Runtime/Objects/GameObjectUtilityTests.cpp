// Creating game objects by component names and destroying objects with the
// engine's checks (the player's operations on the object model).
#include <gtest/gtest.h>

#include "Tests/Support/LogCapture.h"
#include "TestScene.h"

using Moxel::Component;
using Moxel::GameObject;

using GameObjectUtility = TestScene;

// Drives creation by component names and DestroyObjectWithChecks, then looks at what is left
// behind. Three traces are compared: the event lines that RecordingComponent leaves for
// TakeEvents, the messages held by LogCapture, and whether a saved instance ID still resolves
// through Object::IDToPointer. Where events matter, TakeEvents is called once after setup to drop
// the lines that building the scene produced. IDs are read before the destroying call, because the
// object itself can't be read afterwards.
TEST_F(GameObjectUtility, CreatedGameObjectsAreActiveWithTheirComponents)
{
    // The capture has to exist before the creating call, since the refused names are logged while
    // that call runs.
    LogCapture log;
    // The names are a variable argument list that ends at nullptr. Four are passed and two are
    // usable, so two components are expected: the unknown class and the class that is no component
    // are skipped without stopping the rest.
    GameObject& gameObject =
        CreateGameObject("Cashier", "Transform", "RecordingComponent", "NoSuchClass", "GameObject", nullptr);
    // A wrong count ends the test here, because the next checks read indices 0 and 1.
    ASSERT_EQ(2, gameObject.GetComponentCount());
    EXPECT_EQ(Transform::kClassID, gameObject.GetComponentClassIDAtIndex(0));
    EXPECT_EQ(RecordingComponent::kClassID, gameObject.GetComponentClassIDAtIndex(1));
    EXPECT_TRUE(gameObject.IsActive());
    EXPECT_STREQ("Cashier", gameObject.GetName());
    // Comparing the whole list also proves that the two accepted names logged nothing.
    EXPECT_EQ((std::vector<std::string>{"Can't add component because class 'NoSuchClass' doesn't exist!",
                                        "Can't add component because 'GameObject' is not derived from Component."}),
              log.Messages());
    DestroyObjectWithChecks(&gameObject, false);

    // A null name selects the default name, and the transform is present without being named.
    GameObject& unnamed = CreateGameObjectWithTransform(nullptr);
    EXPECT_STREQ("New Game Object", unnamed.GetName());
    EXPECT_NE(nullptr, unnamed.QueryTransform());
    DestroyObjectWithChecks(&unnamed, false);
}

TEST_F(GameObjectUtility, AHierarchyIsDeactivatedMarkedAndDestroyedTogether)
{
    GameObject& parent = Make("Parent");
    GameObject& root = Make("Root", &parent);
    GameObject& child = Make("Child", &root);
    // The parent gets a recorder too, so that the message it receives as the surviving object
    // shows up, and so would a wrong deactivation.
    Add<RecordingComponent>(parent);
    Add<RecordingComponent>(root);
    Add<RecordingComponent>(child);
    const int32_t rootID = root.GetInstanceID();
    const int32_t childID = child.GetInstanceID();
    const int32_t childTransformID = child.QueryTransform()->GetInstanceID();
    TakeEvents();

    // The middle of the chain is destroyed: the child has to go with it and the parent has to
    // stay.
    DestroyObjectWithChecks(&root, false);
    // Deactivation deepest first, marking top down, then the top transform
    // leaves its parent with the usual hierarchy messages.
    const std::vector<std::string> expected = {
        "Child Deactivate 2",
        "Root Deactivate 2",
        "Root WillDestroyComponent",
        "Child WillDestroyComponent",
        "Root OnBeforeTransformParentChanged",
        "Child OnBeforeTransformParentChanged",
        "Root OnTransformChanged 32",
        "Root OnTransformParentChanged",
        "Child OnTransformChanged 33",
        "Child OnTransformParentChanged",
        "Parent OnTransformChildrenChanged",
    };
    // Order counts here, and an extra or missing event fails the comparison as well.
    EXPECT_EQ(expected, TakeEvents());
    // The child's transform ID stands for the components, which go together with their game
    // object.
    for (int32_t id : {rootID, childID, childTransformID})
        EXPECT_EQ(nullptr, Object::IDToPointer(id));
    EXPECT_EQ(0, parent.QueryTransform()->GetChildrenCount());
}

TEST_F(GameObjectUtility, ASingleComponentIsDeactivatedRemovedAndDestroyed)
{
    GameObject& gameObject = Make("Shelf");
    // This recorder stays attached, so someone is left to hear the removal. Deactivation and
    // teardown are each expected once although two recorders exist, so only one component is taken
    // down.
    RecordingComponent& watcher = Add<RecordingComponent>(gameObject);
    RecordingComponent& removed = Add<RecordingComponent>(gameObject);
    const int32_t removedID = removed.GetInstanceID();
    (void)watcher;
    TakeEvents();
    DestroyObjectWithChecks(&removed, false);
    EXPECT_EQ((std::vector<std::string>{"Shelf Deactivate 1", "Shelf WillDestroyComponent",
                                        "Shelf OnDidRemoveComponent RecordingComponent"}),
              TakeEvents());
    EXPECT_EQ(nullptr, Object::IDToPointer(removedID));
    // The transform and two recorders made three; one was removed.
    EXPECT_EQ(2, gameObject.GetComponentCount());

    // This component was never added to a game object, so destruction has to work without an owner
    // to notify.
    Component* loose = ProduceObject<Component>();
    const int32_t looseID = loose->GetInstanceID();
    DestroyObjectWithChecks(loose, false);
    EXPECT_EQ(nullptr, Object::IDToPointer(looseID));
    DestroyObjectWithChecks(nullptr, false);
}

TEST_F(GameObjectUtility, RefusalsAreLoggedAndChangeNothing)
{
    GameObject& gameObject = Make("Guarded");
    Transform& transform = *gameObject.QueryTransform();
    RecordingComponent& component = Add<RecordingComponent>(gameObject);
    LogCapture log;

    DestroyObjectWithChecks(&transform, false);
    // The switch covers just the next two calls. It is turned off again before the deactivation
    // case, which has to be refused for its own reason.
    SetDisableImmediateDestruction(true);
    DestroyObjectWithChecks(&component, false);
    DestroyObjectWithChecks(&gameObject, false);
    SetDisableImmediateDestruction(false);

    // The callback gets the event text without the object's name, and it runs inside SetActive,
    // while the deactivation is still in progress.
    component.onEvent = [&](const std::string& what)
    {
        if (what == "Deactivate 0")
            DestroyObjectWithChecks(&gameObject, false);
    };
    gameObject.SetActive(false);
    // The callback captures by reference, so it is removed before this scope ends and before any
    // later deactivation can run it again.
    component.onEvent = nullptr;

    const std::vector<std::string> expected = {
        "Can't destroy Transform component of 'Guarded'. If you want to destroy the game object, please call "
        "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
        "Destroying components immediately is not permitted during physics trigger/contact, animation event "
        "callbacks or OnValidate. You must use Destroy instead.",
        "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
        "callbacks or OnValidate. You must use Destroy instead.",
        "Cannot destroy GameObject while it is being activated or deactivated.",
    };
    EXPECT_EQ(expected, log.Messages());
    // Index 3 is the fourth refusal, the one raised inside SetActive; it has to carry the game
    // object as its context.
    EXPECT_EQ(gameObject.GetInstanceID(), log.Entries()[3].instanceID);
    // Transform and recorder have both survived the four refusals.
    EXPECT_EQ(2, gameObject.GetComponentCount());
}

TEST_F(GameObjectUtility, DestroyingAGameObjectTwiceFromItsOwnTeardownIsRefused)
{
    GameObject& gameObject = Make("Twice");
    RecordingComponent& component = Add<RecordingComponent>(gameObject);
    LogCapture log;
    component.onEvent = [&](const std::string& what)
    {
        if (what == "WillDestroyComponent")
            DestroyObjectWithChecks(&gameObject, false);
    };
    // The outer call starts the teardown and the callback then asks for the same object again.
    // Just the inner call is refused, hence a single message. Both references dangle after this
    // line, so the test reads nothing but the log.
    DestroyObjectWithChecks(&gameObject, false);
    EXPECT_EQ((std::vector<std::string>{"Destroying object multiple times. Don't use DestroyImmediate on the same "
                                        "object in OnDisable or OnDestroy."}),
              log.Messages());
}
