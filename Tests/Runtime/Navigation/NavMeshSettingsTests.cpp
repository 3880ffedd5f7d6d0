// A scene's navigation settings: loading on awake under the scene's name,
// merging the data of additive scenes, unloading with the settings, the
// old stored layout, the extra references of an asset scan, and the
// module's additive-scene hook.
#include <gtest/gtest.h>

#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/NavigationModule.h"
#include "Tests/Runtime/Navigation/NavigationTestSupport.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Settings objects are produced, awoken, merged and destroyed by hand here, and the outcome is
// read from the navigation manager and from the settings' map of scene name to surface. The
// fixture puts one settings object into a manager context slot as the active one; others stand for
// scenes being loaded and are not awoken unless a test does so. Merging moves a scene's data into
// the active settings, whose destruction then unloads all of it. The module fixture goes the same
// way through an awake queue and the scene hook, which may destroy the settings it is given.
constexpr int kSettingsSlot = 23;
constexpr int kSingleLoad = 0;

std::string EntranceScene() { return "Entrance"; }

GridTileLayout TileAt(int x)
{
    GridTileLayout layout;
    layout.tileX = x;
    return layout;
}

class NavMeshSettingsTest : public NavigationManagerTest
{
protected:
    // Registers the classes only if nobody did so before, since the class table outlives a single
    // test. The obsolete class is included because the old stored layout refers to it. The name
    // function makes "Entrance" the key under which awake records its surface.
    NavMeshSettingsTest()
    {
        if (Object::ClassIDToClassInfo(NavMeshSettings::kClassID) == nullptr)
        {
            RegisterClassInfoOf<NavMeshSettings>();
            RegisterClassInfoOf<NavMeshObsolete>();
            Object::RunClassRegistration();
        }
        NavMeshSettings::SetLoadedSceneNameFunction(&EntranceScene);
    }
    // The slot is emptied first so that the context never points at destroyed settings. The
    // settings go while the manager and the assets still exist, because the base destructor runs
    // after this one. The name function is static and would otherwise leak into later tests.
    ~NavMeshSettingsTest() override
    {
        SetManagerPtrInContext(kSettingsSlot, nullptr);
        for (NavMeshSettings* settings : m_Settings)
            DestroySingleObject(settings);
        NavMeshSettings::SetLoadedSceneNameFunction(nullptr);
    }

    // Makes settings without awaking them, so nothing is loaded yet. Null data becomes the
    // reference 0. The returned reference survives further calls, as the vector holds pointers.
    NavMeshSettings& Settings(NavMeshData* data)
    {
        m_Settings.push_back(ProduceObject<NavMeshSettings>());
        m_Settings.back()->SetNavMeshData(PPtr<NavMeshData>(data != nullptr ? data->GetInstanceID() : 0));
        return *m_Settings.back();
    }
    // The settings of the scene already present, awoken.
    NavMeshSettings& Active(NavMeshData* data)
    {
        NavMeshSettings& settings = Settings(data);
        // The module's hook takes no target argument, so the hook tests depend on this slot being
        // filled.
        SetManagerPtrInContext(kSettingsSlot, &settings);
        settings.AwakeFromLoad(0);
        return settings;
    }
    // Only takes the settings off the clean-up list. Needed before anything else destroys them, or
    // the fixture would destroy them a second time.
    void Forget(NavMeshSettings& settings) { std::erase(m_Settings, &settings); }

    std::vector<NavMeshSettings*> m_Settings;
};

TEST_F(NavMeshSettingsTest, AwakeLoadsTheDataOnceUnderTheScenesName)
{
    NavMeshSettings& settings = Active(&Asset());
    EXPECT_EQ((std::map<std::string, uint32_t>{{"Entrance", 1u}}), settings.GetLoadedSurfaces());
    settings.AwakeFromLoad(0);
    EXPECT_EQ(1, Manager().GetSurfaceCount()) << "the key is loaded already";
    EXPECT_TRUE(settings.HasData());
}

TEST_F(NavMeshSettingsTest, ASceneWithoutDataClearsAnEarlierNavmesh)
{
    // Loaded straight through the manager, so no settings own this surface; awaking settings
    // without data still removes it.
    Manager().LoadData(Asset());
    Active(nullptr);
    EXPECT_EQ(nullptr, Manager().GetInternalNavMesh());
}

TEST_F(NavMeshSettingsTest, HasDataIsFalseForAMissingAsset)
{
    NavMeshSettings& settings = Settings(nullptr);
    // A reference that is not 0 but leads to no object: HasData has to resolve it, not just
    // compare it with 0.
    settings.SetNavMeshData(PPtr<NavMeshData>(987654321));
    EXPECT_FALSE(settings.HasData());
}

TEST_F(NavMeshSettingsTest, AdditiveScenesAddSurfacesThatLeaveWithTheSettings)
{
    NavMeshSettings& active = Active(&Asset({TileAt(0)}));
    NavMeshSettings& first = Settings(&Asset({TileAt(1)}));
    NavMeshSettings& second = Settings(&Asset({TileAt(2)}));
    // Each merge is recorded under its scene path beside "Entrance", which gives three keys and
    // three surfaces.
    active.MergeAdditive("Scenes/Shop.scene", first);
    active.MergeAdditive("Scenes/Street.scene", second);
    EXPECT_EQ(3, Manager().GetSurfaceCount());
    EXPECT_EQ(3u, active.GetLoadedSurfaces().size());
    EXPECT_FALSE(first.HasData()) << "the merged settings give their data up";

    Forget(active);
    // The other two settings are still alive here, but the active ones hold all three surfaces, so
    // the mesh goes with them.
    DestroySingleObject(&active);
    EXPECT_EQ(nullptr, Manager().GetInternalNavMesh());
}

TEST_F(NavMeshSettingsTest, AnAdditiveSceneBakedWithOtherSettingsIsRefused)
{
    NavMeshSettings& active = Active(&Asset({TileAt(0)}));
    // Only the parameters differ from the active asset; the tile position is free, so a collision
    // cannot be the cause of the refusal.
    NavMeshSettings& other = Settings(&Asset({TileAt(1)}, TestNavParams(8.0f)));
    active.MergeAdditive("Scenes/Shop.scene", other);
    EXPECT_EQ(1u, active.GetLoadedSurfaces().size());
    // A failed load leaves no key behind, so the map lists loaded surfaces only.
    EXPECT_EQ(0u, active.GetLoadedSurfaces().count("Scenes/Shop.scene"));
    EXPECT_TRUE(m_Log.Contains("Loading additional NavMesh failed."));
}

// The old layout, stored at class version 1.
struct OldNavMeshSettings
{
    DECLARE_SERIALIZE(NavMeshSettings)
    PPtr<NavMeshObsolete> m_NavMesh;
};

template <class TransferFunction> void OldNavMeshSettings::Transfer(TransferFunction& transfer) { TRANSFER(m_NavMesh); }

TEST_F(NavMeshSettingsTest, TheOldLayoutLoadsNoDataAndAsksForARebakeWhenItHadSome)
{
    // A reference of 0 means the old scene had no navmesh and stays silent; any stored reference
    // costs one rebake message, even if its object does not exist.
    const struct
    {
        int32_t reference;
        size_t messages;
    } cases[] = {{0, 0}, {12345, 1}};
    for (const auto& c : cases)
    {
        for (const bool bigEndian : {false, true})
        {
            // A fresh capture in each pass keeps the counts of the four combinations apart.
            LogCapture log;
            OldNavMeshSettings old;
            old.m_NavMesh = PPtr<NavMeshObsolete>(c.reference);
            NavMeshSettings& settings = Settings(nullptr);
            Convert(old, settings, bigEndian);
            EXPECT_FALSE(settings.HasData());
            EXPECT_EQ(c.messages, log.Count("NavMesh asset format has changed. Please rebake the NavMesh data."));
        }
    }
}

TEST_F(NavMeshSettingsTest, AnAssetScanAlsoNamesEveryLoadedAsset)
{
    NavMeshData& a = Asset();
    NavMeshData& b = Asset();
    Manager().LoadData(a);
    Manager().LoadData(b);
    NavMeshSettings& settings = Settings(&a);
    // Counts the references in the generated type tree. Without flags that is the settings' own
    // one; the scan adds one for each of the two loaded assets, 1 + 2 = 3, though asset a is then
    // named twice. The settings were never awoken, so the extra ones come from the manager.
    const auto references = [&](uint32_t flags) {
        TypeTree tree;
        GenerateTypeTree(settings, tree, flags);
        int count = 0;
        for (const std::string& line : TypeTreeLines(tree))
            count += line.rfind("1 PPtr<", 0) == 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(1, references(0));
    EXPECT_EQ(3, references(kTransferUnusedAssetScan));
}

class NavigationModuleHook : public NavMeshSettingsTest
{
protected:
    void Load(const char* path, NavMeshSettings* loaded, int mode)
    {
        AwakeQueue queue(kMemTempAllocId);
        if (loaded != nullptr)
        {
            queue.Add(*loaded);
            // The hook destroys what it merged.
            Forget(*loaded);
            // The ID is kept instead of the pointer, because the pointer may dangle once the hook
            // has run.
            m_MaybeDestroyed.push_back(loaded->GetInstanceID());
        }
        MergeAdditiveSceneNavigation(path, queue, mode);
    }
    // Destroys the settings the hook left alive. An ID that no longer resolves belongs to settings
    // already destroyed and is passed over.
    ~NavigationModuleHook() override
    {
        for (int32_t id : m_MaybeDestroyed)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        }
    }
    std::vector<int32_t> m_MaybeDestroyed;
};

TEST_F(NavigationModuleHook, AnAdditiveSceneWithoutSettingsChangesNothing)
{
    NavMeshSettings& active = Active(&Asset());
    Load("Scenes/Empty.scene", nullptr, 1);
    EXPECT_EQ(1u, active.GetLoadedSurfaces().size());
}

TEST_F(NavigationModuleHook, TheSameSceneAddedTwiceLoadsOnceAndItsSettingsAreDestroyedEachTime)
{
    NavMeshSettings& active = Active(&Asset({TileAt(0)}));
    NavMeshData& shop = Asset({TileAt(1)});
    // Both modes merge. The second pass finds the scene path among the loaded keys and adds no
    // surface, yet its settings are destroyed as well.
    for (const int mode : {1, 5})
    {
        NavMeshSettings& loaded = Settings(&shop);
        // Read before the load, since the reference is dead afterwards.
        const int32_t id = loaded.GetInstanceID();
        Load("Scenes/Shop.scene", &loaded, mode);
        EXPECT_EQ(nullptr, Object::IDToPointer(id)) << mode;
    }
    EXPECT_EQ(2, Manager().GetSurfaceCount());
    EXPECT_EQ(2u, active.GetLoadedSurfaces().size());
}

TEST_F(NavigationModuleHook, SingleLoadsNeverMerge)
{
    NavMeshSettings& active = Active(&Asset({TileAt(0)}));
    // Neither mode merges: the loaded settings survive with their data, and the active map keeps
    // its single entry.
    for (const int mode : {kSingleLoad, 2})
    {
        NavMeshSettings& loaded = Settings(&Asset({TileAt(1)}));
        Load("Scenes/Shop.scene", &loaded, mode);
        EXPECT_NE(nullptr, Object::IDToPointer(loaded.GetInstanceID()));
        EXPECT_TRUE(loaded.HasData());
    }
    EXPECT_EQ(1u, active.GetLoadedSurfaces().size());
}

TEST_F(NavigationModuleHook, WithoutSettingsToMergeIntoTheLoadedOnesStayAndLoadTheirOwnData)
{
    // Made with Settings and not Active, so the context slot is empty and the hook has nothing to
    // merge into.
    NavMeshSettings& loaded = Settings(&Asset());
    Load("Scenes/Shop.scene", &loaded, 1);
    ASSERT_NE(nullptr, Object::IDToPointer(loaded.GetInstanceID()));
    EXPECT_TRUE(loaded.HasData());
    loaded.AwakeFromLoad(0);
    EXPECT_EQ(1u, loaded.GetLoadedSurfaces().size()) << "as the only settings they load on awake";
}
}  // namespace
