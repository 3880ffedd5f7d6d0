// The class registration list: every engine class registered with its ID,
// base and name, derivation holding, abstract classes producing nothing.
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
// Every entry of every list, in one sequence.
std::vector<const ClassListEntry*> AllEntries()
{
    std::vector<const ClassListEntry*> entries;
    int count = 0;
    const ClassList* modules = GetModuleClassLists(count);
    for (int list = 0; list < count; ++list)
    {
        for (int i = 0; i < modules[list].count; ++i)
            entries.push_back(&modules[list].entries[i]);
    }
    return entries;
}
}  // namespace

// Every class registered outside the test classes is Object, one of the
// object model's own classes or an entry of a list, and there are as many
// as the engine has: the lists' entries and the object model's classes.
TEST(ClassRegistrationList, EveryRegisteredClassButTheTestOnesIsListedWithItsBase)
{
    constexpr size_t kObjectModelClasses = 8;
    constexpr size_t kListedClasses = 166;
    const int objectModelClasses[kObjectModelClasses] = {
        Moxel::GameObject::kClassID, Moxel::Component::kClassID, LevelGameManager::kClassID, Transform::kClassID,
        GlobalGameManager::kClassID, Behaviour::kClassID,         GameManager::kClassID,      EditorExtension::kClassID};
    std::set<int> expected(std::begin(objectModelClasses), std::end(objectModelClasses));
    expected.insert(Object::kClassID);
    for (const ClassListEntry* entry : AllEntries())
        expected.insert(entry->classID);
    EXPECT_EQ(kListedClasses, AllEntries().size());
    EXPECT_EQ(kListedClasses + kObjectModelClasses + 1, expected.size());

    std::set<int> registered;
    for (int classID = 0; classID < kClassCount; ++classID)
    {
        if (Object::ClassIDToClassInfo(classID) != nullptr && !IsTestOnlyClassID(classID))
            registered.insert(classID);
    }
    EXPECT_EQ(expected, registered);
    for (const ClassListEntry* entry : AllEntries())
    {
        const ClassInfo* info = Object::ClassIDToClassInfo(entry->classID);
        ASSERT_NE(info, nullptr) << entry->classID;
        ASSERT_NE(info->base, nullptr) << entry->classID;
        EXPECT_EQ(info->base->classID, entry->baseClassID) << entry->classID;
        EXPECT_TRUE(Object::ClassDerivesFrom(entry->classID, entry->baseClassID)) << entry->classID;
        if (entry->placeholderName != nullptr)
        {
            EXPECT_EQ(Object::StringToClassID(entry->placeholderName), entry->classID);
        }
    }
}

TEST(ClassRegistrationList, NamesDerivationAndAbstractClasses)
{
    EXPECT_EQ(Object::StringToClassID("DelayedCallManager"), 98);
    EXPECT_EQ(Object::StringToClassID("TagManager"), 78);
    EXPECT_EQ(Object::StringToClassID("RectTransform"), 224);
    EXPECT_TRUE(Object::ClassIDToClassInfo(224)->extraFlag);
    // BoxCollider2D reaches Component through 53 and 8.
    EXPECT_TRUE(Object::ClassDerivesFrom(61, 53));
    EXPECT_TRUE(Object::ClassDerivesFrom(61, 8));
    EXPECT_TRUE(Object::ClassDerivesFrom(61, 2));
    EXPECT_FALSE(Object::ClassDerivesFrom(61, 56));
    EXPECT_TRUE(Object::ClassDerivesFrom(89, 130));  // Cubemap, Texture2D, Texture, NamedObject

    const int abstractClasses[] = {9, 6, 3, 8, 130, 25, 27, 133, 93, 207, 88, 56, 57, 53, 230, 229, 246, 248, 180,
                                   181, 237};
    for (int classID : abstractClasses)
    {
        EXPECT_TRUE(Object::ClassIDToClassInfo(classID)->isAbstract) << classID;
        EXPECT_EQ(Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister), nullptr) << classID;
    }
}

// A shipped module's classes come from its own descriptor alone: the
// player's own list names none of them, yet each is registered with its base
// and is found under the module's own entry.
TEST(ClassRegistrationList, ShippedModulesRegisterTheClassesOfTheirDescriptors)
{
    std::set<int> kept;
    const ClassList& player = MOXEL_MODULE_DESCRIPTOR(moxel_player).classes;
    for (int i = 0; i < player.count; ++i)
        kept.insert(player.entries[i].classID);

    int count = 0;
    const ModuleDescriptor* const* shipped = GetShippedModules(count);
    ASSERT_GT(count, 0);
    for (int module = 0; module < count; ++module)
    {
        const ClassList& classes = shipped[module]->classes;
        // A binding library's module brings internal calls alone.
        EXPECT_TRUE(classes.count > 0 || shipped[module]->registerBindings != nullptr) << shipped[module]->name;
        for (int i = 0; i < classes.count; ++i)
        {
            const ClassListEntry& entry = classes.entries[i];
            EXPECT_EQ(kept.count(entry.classID), 0u) << shipped[module]->name << " " << entry.classID;
            EXPECT_EQ(FindClassListEntry(entry.classID), &entry) << entry.classID;
            const ClassInfo* info = Object::ClassIDToClassInfo(entry.classID);
            ASSERT_NE(info, nullptr) << shipped[module]->name << " " << entry.classID;
            EXPECT_EQ(info->base->classID, entry.baseClassID) << entry.classID;
        }
    }
    // A hook whose class no module lists would never run.
    int hookCount = 0;
    const ClassHook* hooks = GetPlayerClassHooks(hookCount);
    for (int i = 0; i < hookCount; ++i)
        EXPECT_NE(FindClassListEntry(hooks[i].classID), nullptr) << hooks[i].classID;
    // The scene settings, the particle system renderer and a 2D joint
    // are each listed by one module's descriptor only.
    EXPECT_EQ(Object::StringToClassID("SceneSettings"), 29);
    EXPECT_EQ(Object::StringToClassID("ParticleSystemRenderer"), 199);
    EXPECT_EQ(Object::StringToClassID("HingeJoint2D"), 233);
}

TEST(ClassRegistrationList, APlaceholderProducesAnObjectOfItsClass)
{
    Object* skybox = Object::Produce(45, 0, kMemBaseObjectId, kCreateAndRegister);
    ASSERT_NE(skybox, nullptr);
    ScopedObject keep(skybox);
    EXPECT_EQ(skybox->GetCachedClassID(), 45);
    EXPECT_STREQ(skybox->GetClassName(), "Skybox");
    EXPECT_TRUE(skybox->IsDerivedFrom(Behaviour::kClassID));
}
