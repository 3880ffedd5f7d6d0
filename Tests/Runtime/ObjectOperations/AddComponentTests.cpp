// The component rules and the checked add: requirements created first,
// conflicts, single inclusion and abstract classes refused with their texts.
#include "Runtime/Objects/ComponentRequirements.h"
#include "Tests/Runtime/Player/PlayerScene.h"
#include "Tests/Support/LogCapture.h"

using Moxel::Component;
using Moxel::GameObject;

using AddComponentRules = PlayerScene;

// Checks the component rules through their queries, then AddComponent and AddComponentByName on
// live game objects. An add creates a missing concrete requirement before the component itself. A
// refused add returns null and leaves the component list as it was; the reason goes into the error
// text if the caller passed one, while the functions that create whole game objects log it.
TEST(ComponentRequirements, RulesCoverDerivedClassesAndOnlyTheDirectionsGiven)
{
    EXPECT_EQ(ClassIDList{Transform::kClassID}, GetComponentRequirements(BoxCollider::kClassID));
    EXPECT_EQ(ClassIDList{Rigidbody::kClassID}, GetComponentRequirements(HingeJoint::kClassID));
    EXPECT_EQ(ClassIDList{AudioBehaviour::kClassID}, GetComponentRequirements(AudioLowPassFilter::kClassID));
    EXPECT_EQ((ClassIDList{Transform::kClassID, MeshRenderer::kClassID}), GetComponentRequirements(TextMesh::kClassID));
    // Both renderers inherit the rule written for their base.
    EXPECT_EQ(ClassIDList{SpriteRenderer::kClassID}, GetComponentConflicts(MeshRenderer::kClassID));
    // The lists need not mirror each other: SpriteRenderer names MeshFilter as well, while
    // MeshRenderer names SpriteRenderer alone.
    EXPECT_EQ((ClassIDList{MeshRenderer::kClassID, MeshFilter::kClassID}),
              GetComponentConflicts(SpriteRenderer::kClassID));
    // The Effector2D entry covers derived classes, so one effector keeps out another, as the
    // PointEffector2D case further down shows.
    EXPECT_EQ((ClassIDList{Rigidbody::kClassID, Collider::kClassID, Effector2D::kClassID}),
              GetComponentConflicts(AreaEffector2D::kClassID));
    EXPECT_TRUE(GetComponentConflicts(Transform::kClassID).empty());
    // IDs outside the class range, here -1 and kClassCount, give an empty list.
    EXPECT_TRUE(GetComponentRequirements(-1).empty());
    EXPECT_TRUE(GetComponentConflicts(kClassCount).empty());

    EXPECT_TRUE(DoesComponentAllowMultipleInclusion(AudioSource::kClassID));
    EXPECT_TRUE(DoesComponentAllowMultipleInclusion(BoxCollider::kClassID));
    // The permission belongs to the class asked for: BoxCollider may repeat, yet its base Collider
    // answers false. An invalid ID answers false too.
    EXPECT_FALSE(DoesComponentAllowMultipleInclusion(Collider::kClassID));
    EXPECT_FALSE(DoesComponentAllowMultipleInclusion(Rigidbody::kClassID));
    EXPECT_FALSE(DoesComponentAllowMultipleInclusion(-5));
}

TEST_F(AddComponentRules, ARequiredComponentIsCreatedFirst)
{
    GameObject& gameObject = Make("Door");
    Component* hinge = AddComponent(gameObject, HingeJoint::kClassID, nullptr);
    ASSERT_NE(nullptr, hinge);
    EXPECT_EQ(HingeJoint::kClassID, hinge->GetCachedClassID());
    // The list shows the order of creation: the Transform that Make provides, the Rigidbody added
    // on demand, then the hinge that needs it.
    EXPECT_EQ((std::vector<int>{Transform::kClassID, Rigidbody::kClassID, HingeJoint::kClassID}), ClassIDs(gameObject));

    // The Transform requirement of a fresh game object is met the same way.
    GameObject& bare = CreateGameObject("Bare", nullptr, nullptr);
    AddComponentByName(bare, "BoxCollider", nullptr);
    EXPECT_EQ((std::vector<int>{Transform::kClassID, BoxCollider::kClassID}), ClassIDs(bare));
    // This game object was not created through Make, so the test destroys it itself.
    DestroyGameObjectHierarchy(bare);
}

// One add that must fail: the classes put on the game object first, the class name asked for and
// the exact text expected.
struct RefusedAdd
{
    std::vector<int> present;
    const char* added;
    const char* message;
};

TEST_F(AddComponentRules, RefusedAddsCreateNothingAndGiveTheirMessage)
{
    // A name with the engine prefix finds the same class, and the text then shows the short name.
    // AudioLowPassFilter needs the abstract AudioBehaviour, which cannot be created on demand, so
    // its text lists the concrete classes to choose from.
    const RefusedAdd cases[] = {
        {{Rigidbody::kClassID},
         "Rigidbody",
         "Can't add component 'Rigidbody' to Shelf because such a component is already added to the game object!"},
        {{Rigidbody::kClassID},
         "Rigidbody2D",
         "Can't add component 'Rigidbody2D' to Shelf because it conflicts with the existing 'Rigidbody' derived "
         "component!"},
        {{AreaEffector2D::kClassID},
         "PointEffector2D",
         "Can't add component 'PointEffector2D' to Shelf because it conflicts with the existing 'AreaEffector2D' "
         "derived component!"},
        {{},
         "AudioLowPassFilter",
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
         "object 'Shelf' first."},
        {{},
         "Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
         "from 'Collider' instead."},
        {{},
         "MoxelEngine.Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
         "from 'Collider' instead."},
        {{}, "NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {{}, "GameObject", "Can't add component because 'GameObject' is not derived from Component."},
        {{},
         "Transform",
         "Can't add component 'Transform' to Shelf because such a component is already added to "
         "the game object!"},
    };
    for (const RefusedAdd& refused : cases)
    {
        SCOPED_TRACE(refused.added);
        GameObject& gameObject = Make("Shelf");
        // The results are not checked here, so a class listed in present must itself be allowed on
        // a fresh game object.
        for (int classID : refused.present)
            AddComponent(gameObject, classID, nullptr);
        // Comparing the whole list also catches a requirement that was created for the refused
        // component and then left behind.
        const std::vector<int> before = ClassIDs(gameObject);
        TempString error;
        EXPECT_EQ(nullptr, AddComponentByName(gameObject, refused.added, &error));
        // The conversion to std::string makes this compare characters; two char pointers would be
        // compared by address.
        EXPECT_EQ(refused.message, std::string(error.c_str()));
        EXPECT_EQ(before, ClassIDs(gameObject));
        // Without an error text the same check fails silently.
        EXPECT_EQ(nullptr, AddComponentByName(gameObject, refused.added, nullptr));
    }
}

TEST_F(AddComponentRules, MultipleInclusionEngineNamesAndTransformReplacement)
{
    GameObject& gameObject = Make("Speaker");
    EXPECT_NE(nullptr, AddComponentByName(gameObject, "AudioSource", nullptr));
    EXPECT_NE(nullptr, AddComponentByName(gameObject, "AudioSource", nullptr));
    Component* body = AddComponentByName(gameObject, "MoxelEngine.Rigidbody", nullptr);
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(Rigidbody::kClassID, body->GetCachedClassID());
    // An AudioSource is already there and derives from AudioBehaviour, so the filter's requirement
    // is met and the add that failed on an empty game object succeeds.
    EXPECT_NE(nullptr, AddComponent(gameObject, AudioLowPassFilter::kClassID, nullptr));

    // A RectTransform takes the place of the existing Transform, whereas adding a plain Transform
    // a second time is refused.
    EXPECT_NE(nullptr, AddComponent(gameObject, RectTransform::kClassID, nullptr));
    // The count includes derived classes, so it would be 2 if the old Transform had stayed beside
    // the new one.
    EXPECT_EQ(1, gameObject.CountDerivedComponents(Transform::kClassID));
    EXPECT_EQ(RectTransform::kClassID, gameObject.QueryTransform()->GetCachedClassID());
}

TEST_F(AddComponentRules, NothingIsAddedToAGameObjectBeingDestroyed)
{
    GameObject& gameObject = Make("Leaving");
    ProbeComponent& probe = Add<ProbeComponent>(gameObject);
    TempString error;
    Component* added = nullptr;
    // Runs inside the destroy call below, while the game object is being torn down. Since added is
    // null from the start, it is the error text that proves the callback ran and the add was
    // refused.
    probe.onWillDestroy = [&] { added = AddComponent(gameObject, AudioSource::kClassID, &error); };
    DestroyObjectWithChecks(&gameObject, false);
    EXPECT_EQ(nullptr, added);
    EXPECT_STREQ("Can't add component to object that is being destroyed.", error.c_str());
}

TEST_F(AddComponentRules, CreatedGameObjectsGetTheirComponentsAndFailuresAreLogged)
{
    LogCapture log;
    // The class names end with a nullptr.
    GameObject& plain = CreateGameObject("Plain", "Transform", nullptr);
    EXPECT_TRUE(plain.IsActive());
    EXPECT_EQ(std::vector<int>{Transform::kClassID}, ClassIDs(plain));

    // The arguments before the class names are the active state and the hide flags. Collider is
    // abstract and fails, which logs one error against the new game object, but the Camera named
    // after it is still added.
    GameObject& hidden =
        CreateGameObjectWithHideFlags("Hidden", false, 1, "Transform", "Collider", "MoxelEngine.Camera", nullptr);
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(1u, hidden.GetHideFlags());
    EXPECT_EQ((std::vector<int>{Transform::kClassID, Camera::kClassID}), ClassIDs(hidden));
    // The hide flags are passed on to the components as well as set on the game object.
    EXPECT_EQ(1u, hidden.QueryTransform()->GetHideFlags());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(hidden.GetInstanceID(), log.Entries()[0].instanceID);
    EXPECT_EQ(kLogModeError, log.Entries()[0].mode);

    DestroyGameObjectHierarchy(plain);
    DestroyGameObjectHierarchy(hidden);
}
