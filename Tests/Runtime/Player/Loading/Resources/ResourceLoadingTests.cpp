// The resources container over files on disk: the two dependency passes
// (scripts first, then everything), and loading an asset by path and class.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/Loading/ResourceLoading.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Tests/Runtime/Player/Loading/Resources/ResourceFileTest.h"

namespace
{
constexpr int kResourceManagerSlot = 12;
// A path ID the file does not hold.
constexpr int64_t kAbsent = 99;

// A and B are assets, S and T scripts: A -> [S, B] and B -> [T, A].
class ResourceDependencies : public ResourceFileTest
{
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        m_Path = WriteObjects("resources.assets", {{1, kTextAsset}, {2, kTextAsset}, {3, kMonoScript},
                                                   {4, kMonoScript}, {5, kMaterial}});
        a = InstanceIDOf(m_Path, 1);
        b = InstanceIDOf(m_Path, 2);
        s = InstanceIDOf(m_Path, 3);
        t = InstanceIDOf(m_Path, 4);
        material = InstanceIDOf(m_Path, 5);
        // Stored unsorted; the lookups need them sorted, as a read leaves them.
        AddRecord(b, {t, a});
        AddRecord(a, {s, b});
        SortRecords();
    }

    void AddRecord(int32_t object, std::initializer_list<int32_t> dependencies)
    {
        ResourceManager_Dependency record;
        record.m_Object = PPtr<Object>(object);
        for (int32_t dependency : dependencies)
            record.m_Dependencies.push_back(PPtr<Object>(dependency));
        manager.m_DependentAssets.push_back(record);
    }

    void SortRecords()
    {
        std::sort(manager.m_DependentAssets.begin(), manager.m_DependentAssets.end(),
                  [](const ResourceManager_Dependency& x, const ResourceManager_Dependency& y) {
                      return x.m_Object.GetInstanceID() < y.m_Object.GetInstanceID();
                  });
    }

    std::string m_Path;
    int32_t a = 0, b = 0, s = 0, t = 0, material = 0;
    ResourceManager manager{kMemManagerId, kCreateAndRegister};
};

TEST_F(ResourceDependencies, TheScriptPassLoadsEveryReachableScriptAndWalksThroughTheRest)
{
    ResourceManager::VisitedSet visited;
    manager.CollectDependencies(a, true, visited);
    EXPECT_TRUE(IsLoaded(s));
    EXPECT_TRUE(IsLoaded(t));
    EXPECT_FALSE(IsLoaded(b));
    EXPECT_FALSE(IsLoaded(a));
    EXPECT_EQ((ResourceManager::VisitedSet{a, b}), visited);
}

TEST_F(ResourceDependencies, PreloadingLoadsEverythingReachedAndTheCycleEnds)
{
    manager.PreloadDependencies(a);
    EXPECT_TRUE(IsLoaded(s));
    EXPECT_TRUE(IsLoaded(b));
    EXPECT_TRUE(IsLoaded(t));
    EXPECT_FALSE(IsLoaded(material));
}

TEST_F(ResourceDependencies, UnmarkedObjectsLoadNothingAndUnreadableDependenciesArePassedOver)
{
    manager.PreloadDependencies(material);
    manager.PreloadDependencies(0);
    EXPECT_FALSE(IsLoaded(s) || IsLoaded(t) || IsLoaded(b));

    const int32_t absent = InstanceIDOf(m_Path, kAbsent);
    AddRecord(material, {absent, t});
    SortRecords();
    manager.PreloadDependencies(material);
    EXPECT_FALSE(IsLoaded(absent));
    EXPECT_TRUE(IsLoaded(t));
}

class ResourceLoading : public ResourceDependencies
{
protected:
    // The manager in its slot is a registered object, as a loaded one is.
    void SetUp() override
    {
        ResourceDependencies::SetUp();
        registered = ProduceObject<ResourceManager>();
        registered->m_DependentAssets = manager.m_DependentAssets;
        SetManagerPtrInContext(kResourceManagerSlot, registered);
    }
    void TearDown() override
    {
        DestroySingleObject(registered);
        ResourceDependencies::TearDown();
    }

    ResourceManager* registered = nullptr;
};

// Entries are tried in file order: one that cannot be read and one of
// another class are passed over; the one found has its dependencies loaded.
TEST_F(ResourceLoading, TheFirstEntryOfTheWantedClassIsLoadedWithItsDependencies)
{
    for (int32_t entry : {InstanceIDOf(m_Path, kAbsent), material, a, b})
        registered->m_Container.emplace("texts/catalogue", PPtr<Object>(entry));

    Object* found = LoadResourceOfClass("Texts/Catalogue", kTextAsset);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(a, found->GetInstanceID());
    EXPECT_TRUE(IsLoaded(s) && IsLoaded(b) && IsLoaded(t));

    Object* asMaterial = LoadResourceOfClass("texts/catalogue", kMaterial);
    ASSERT_NE(nullptr, asMaterial);
    EXPECT_EQ(material, asMaterial->GetInstanceID());
}

TEST_F(ResourceLoading, NoMatchingEntryGivesNull)
{
    registered->m_Container.emplace("texts/catalogue", PPtr<Object>(material));
    registered->m_Container.emplace("Texts/Upper", PPtr<Object>(a));
    EXPECT_EQ(nullptr, LoadResourceOfClass("texts/catalogue", kTextAsset));
    EXPECT_EQ(nullptr, LoadResourceOfClass("texts/upper", kTextAsset));
    EXPECT_EQ(nullptr, LoadResourceOfClass("texts/none", kTextAsset));
    SetManagerPtrInContext(kResourceManagerSlot, nullptr);
    EXPECT_EQ(nullptr, LoadResourceOfClass("texts/catalogue", kMaterial));
}
}  // namespace
