// The repairs of a loaded game object: entries, back references and exactly
// one transform, first in the list; each problem reported in order.
#include <gtest/gtest.h>

#include "Tests/Support/LogCapture.h"
#include "Runtime/Objects/RectTransform.h"
#include "StoredGameObject.h"
#include "TestScene.h"

using Moxel::Component;
using Moxel::GameObject;

namespace
{
// Components made detached (as a loading thread makes them) and linked to
// their game object the way their own stored reference would.
class LoadedScene : public TestScene
{
protected:
    template <class T>
    T& Loose(GameObject* owner)
    {
        T& object = *ProduceObject<T>();
        object.SetGameObjectInternal(owner);
        m_Loose.push_back(object.GetInstanceID());
        return object;
    }

    GameObject& Load(const std::vector<StoredComponentEntry>& entries)
    {
        GameObject& gameObject = LoadGameObject(StoredGameObjectBytes(entries));
        m_Loaded.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    void TearDown() override
    {
        for (int32_t id : m_Loaded)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectWithChecks(object, false);
        }
        for (int32_t id : m_Loose)
            DestroySingleObject(Object::IDToPointer(id));
        TestScene::TearDown();
    }

    std::vector<int32_t> m_Loaded;
    std::vector<int32_t> m_Loose;
};

StoredComponentEntry Entry(const Object& object)
{
    return StoredComponentEntry{object.GetCachedClassID(), object.GetInstanceID()};
}
}  // namespace

TEST_F(LoadedScene, TheTransformMovesToTheFront)
{
    Component& first = Loose<Component>(nullptr);
    Transform& transform = Loose<Transform>(nullptr);
    GameObject& gameObject = Load({Entry(first), Entry(transform)});
    first.SetGameObjectInternal(&gameObject);
    transform.SetGameObjectInternal(&gameObject);
    m_Loose.clear();

    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(&transform, gameObject.GetComponentPtrAtIndex(0));
    EXPECT_EQ(&first, gameObject.GetComponentPtrAtIndex(1));
}

TEST_F(LoadedScene, RepairsAreReportedInOrder)
{
    GameObject& other = Make("Other");
    Transform& transform = Loose<Transform>(nullptr);
    Component& listedTwice = Loose<Component>(nullptr);
    Component& withoutOwner = Loose<Component>(nullptr);
    Component& foreign = Loose<Component>(&other);
    GameObject& gameObject = Load({Entry(transform),
                                   Entry(listedTwice),
                                   Entry(listedTwice),
                                   {RecordingComponent::kClassID, 999998},
                                   Entry(withoutOwner),
                                   Entry(foreign)});
    transform.SetGameObjectInternal(&gameObject);
    listedTwice.SetGameObjectInternal(&gameObject);

    LogCapture log;
    gameObject.CheckConsistency();
    const std::vector<std::string> expected = {
        "Object GameObject (named 'Loaded') has multiple entries of the same Component component. Removing it!",
        "Component RecordingComponent could not be loaded when loading game object. Cleaning up!",
        "Component (Component) has a broken GameObject reference. Fixing!",
        "Failed to load component (Component)! Removing it!",
    };
    EXPECT_EQ(expected, log.Messages());
    const int lines[] = {766, 789, 830, 835};
    for (size_t i = 0; i < log.Entries().size() && i < 4; ++i)
    {
        EXPECT_EQ(lines[i], log.Entries()[i].line);
        EXPECT_EQ(gameObject.GetInstanceID(), log.Entries()[i].instanceID);
        EXPECT_EQ(kLogModeError, log.Entries()[i].mode);
    }
    ASSERT_EQ(3, gameObject.GetComponentCount());
    EXPECT_EQ(&gameObject, withoutOwner.GetGameObjectPtr());
    EXPECT_EQ(61u, foreign.GetHideFlags());
    EXPECT_EQ(-1, gameObject.GetComponentIndex(&foreign));
    m_Loose = {foreign.GetInstanceID()};
}

TEST_F(LoadedScene, AnUnloadableEntryOfClassSeventeenGoesSilently)
{
    Transform& transform = Loose<Transform>(nullptr);
    GameObject& gameObject = Load({Entry(transform), {17, 999996}});
    transform.SetGameObjectInternal(&gameObject);
    m_Loose.clear();
    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(1, gameObject.GetComponentCount());
}

TEST_F(LoadedScene, AMissingTransformIsAddedFirst)
{
    Component& only = Loose<Component>(nullptr);
    GameObject& gameObject = Load({Entry(only)});
    only.SetGameObjectInternal(&gameObject);
    m_Loose.clear();
    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_EQ((std::vector<std::string>{"Transform component could not be found on game object. Adding one!"}),
              log.Messages());
    EXPECT_EQ(733, log.Entries()[0].line);
    ASSERT_EQ(2, gameObject.GetComponentCount());
    EXPECT_EQ(Transform::kClassID, gameObject.GetComponentClassIDAtIndex(0));
    EXPECT_EQ(&only, gameObject.GetComponentPtrAtIndex(1));
}

TEST_F(LoadedScene, TwoTransformsMergeIntoTheFirstWithBothFamilies)
{
    GameObject& childA = Make("A");
    GameObject& childB = Make("B");
    Transform& first = Loose<Transform>(nullptr);
    Transform& second = Loose<Transform>(nullptr);
    first.Reset();
    second.Reset();
    SetParentInternal(*childA.QueryTransform(), &first);
    SetParentInternal(*childB.QueryTransform(), &second);
    GameObject& gameObject = Load({Entry(first), Entry(second)});
    first.SetGameObjectInternal(&gameObject);
    second.SetGameObjectInternal(&gameObject);
    m_Loose.clear();

    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_EQ((std::vector<std::string>{"GameObject has multiple Transform components! Merged into single one."}),
              log.Messages());
    EXPECT_EQ(855, log.Entries()[0].line);
    ASSERT_EQ(1, gameObject.GetComponentCount());
    EXPECT_EQ(&first, gameObject.QueryTransform());
    ASSERT_EQ(2, first.GetChildrenCount());
    EXPECT_EQ(childA.QueryTransform(), first.GetChild(0));
    EXPECT_EQ(childB.QueryTransform(), first.GetChild(1));
    EXPECT_EQ(&first, childB.QueryTransform()->GetParent());
}

TEST_F(LoadedScene, APrefabKeepsItsTransformsAndSaysSo)
{
    Transform& first = Loose<Transform>(nullptr);
    Transform& second = Loose<Transform>(nullptr);
    GameObject& gameObject = Load({Entry(first), Entry(second)});
    gameObject.SetIsPersistent(true);
    first.SetGameObjectInternal(&gameObject);
    second.SetGameObjectInternal(&gameObject);
    m_Loose.clear();

    LogCapture log;
    gameObject.CheckConsistency();
    EXPECT_EQ((std::vector<std::string>{
                  "Prefab has multiple Transform components! Removing them automatically would not be safe."}),
              log.Messages());
    EXPECT_EQ(853, log.Entries()[0].line);
    EXPECT_EQ(2, gameObject.GetComponentCount());
    gameObject.SetIsPersistent(false);
}

TEST_F(LoadedScene, ARectTransformOutlivesATransformAndTakesItsValues)
{
    GameObject& child = Make("Child");
    Transform& plain = Loose<Transform>(nullptr);
    UI::RectTransform& rect = Loose<UI::RectTransform>(nullptr);
    plain.Reset();
    rect.Reset();
    plain.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    plain.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    SetParentInternal(*child.QueryTransform(), &plain);
    GameObject& gameObject = Load({Entry(plain), Entry(rect)});
    plain.SetGameObjectInternal(&gameObject);
    rect.SetGameObjectInternal(&gameObject);
    m_Loose.clear();

    LogCapture log;
    gameObject.CheckConsistency();
    ASSERT_EQ(1, gameObject.GetComponentCount());
    EXPECT_EQ(&rect, gameObject.QueryTransform());
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), rect.GetLocalPosition());
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), rect.GetLocalScale());
    EXPECT_EQ(kUniformScaleTransform, rect.GetLocalTransformType());
    EXPECT_EQ(kPositionChanged | kRotationChanged | kScaleChanged, rect.GetPendingChanges());
    ASSERT_EQ(1, rect.GetChildrenCount());
    EXPECT_EQ(&rect, child.QueryTransform()->GetParent());
}

TEST_F(LoadedScene, AddingATransformNextToARectTransformKeepsTheAddedOne)
{
    GameObject& gameObject = Make("Panel");
    UI::RectTransform& rect = *ProduceObject<UI::RectTransform>();
    rect.Reset();
    const int32_t original = gameObject.QueryTransform()->GetInstanceID();
    gameObject.AddComponentInternal(&rect);
    EXPECT_TRUE(gameObject.EnsureUniqueTransform(false, true) == false);  // two were found
    EXPECT_EQ(1, gameObject.GetComponentCount());
    EXPECT_EQ(&rect, gameObject.QueryTransform());
    EXPECT_EQ(nullptr, Object::IDToPointer(original));

    TempString error;
    EXPECT_NE(nullptr, AddComponentToGameObject(gameObject, Transform::kClassID, &error));
    EXPECT_EQ(1, gameObject.GetComponentCount());
    EXPECT_EQ(Transform::kClassID, gameObject.GetComponentClassIDAtIndex(0));

    EXPECT_EQ(nullptr, AddComponentToGameObject(gameObject, Transform::kClassID, &error));
    EXPECT_EQ("Can't add a Transform component because one is already added.", std::string(error.c_str()));
    EXPECT_EQ(nullptr, AddComponentToGameObject(gameObject, TestObject::kClassID, &error));
    EXPECT_EQ("Can't add component because the component 'TestObject' can't be produced.", std::string(error.c_str()));
}
