// The object model's own classes as registered, and the manager bases.
#include <gtest/gtest.h>

#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"

TEST(ObjectModelClasses, RegisteredWithTheirIDsBasesAndAbstractFlags)
{
    struct Case
    {
        const char* name;
        int classID, baseClassID;
        bool isAbstract;
    };
    const Case cases[] = {
        {"GameObject", 1, 18, false}, {"Component", 2, 18, false},       {"LevelGameManager", 3, 9, true},
        {"Transform", 4, 2, false},   {"GlobalGameManager", 6, 9, true}, {"Behaviour", 8, 2, true},
        {"GameManager", 9, 0, true},  {"EditorExtension", 18, 0, false}, {"MonoBehaviour", 114, 8, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.classID, Object::StringToClassID(c.name)) << c.name;
        const ClassInfo* info = Object::ClassIDToClassInfo(c.classID);
        ASSERT_NE(nullptr, info) << c.name;
        EXPECT_EQ(c.baseClassID, Object::GetBaseClassID(c.classID)) << c.name;
        EXPECT_EQ(c.isAbstract, info->isAbstract) << c.name;
        EXPECT_TRUE(Object::ClassDerivesFrom(c.classID, Object::kClassID));
        Object* produced = Object::Produce(c.classID, 0, kMemBaseObjectId, kCreateAndRegister);
        EXPECT_EQ(c.isAbstract, produced == nullptr) << c.name;
        if (produced != nullptr)
        {
            EXPECT_EQ(c.classID, produced->GetCachedClassID());
            DestroySingleObject(produced);
        }
    }
}

TEST(GameManager, ADestroyedManagerLeavesEveryContextSlotThatHeldIt)
{
    TestManager* manager = ProduceObject<TestManager>();
    EXPECT_STREQ("TestManager", manager->GetName());
    SetManagerPtrInContext(7, manager);
    SetManagerPtrInContext(12, manager);
    EXPECT_EQ(manager, FindManagerInContext(7));
    EXPECT_TRUE(IsManagerAvailable(12));
    DestroySingleObject(manager);
    EXPECT_EQ(nullptr, FindManagerInContext(7));
    EXPECT_FALSE(IsManagerAvailable(12));
    EXPECT_TRUE(IsWorldPlaying());
}
