// Unloading unused assets on real objects: stored assets read from files
// through the persistent manager, run-time scene objects, script components
// whose managed fields hold engine objects, and the deletion thread.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/UnloadUnusedAssets.h"
#include "Runtime/Player/Loading/UnusedAssetCollection.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Runtime/Player/Loading/Unload/StoredObjectsTest.h"
#include "Tests/Runtime/Player/Loading/Unload/UnloadTestEnvironment.h"
#include "Tests/Support/LogCapture.h"

namespace unloadtest
{
// Holds an engine object in an instance field and in a static field.
class Holder : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Ref<MoxelEngine::Object> held;
    static inline ostrac::Ref<MoxelEngine::Object> s_Held;
};
// A scriptable object that counts the disables it receives.
class Note : public MoxelEngine::ScriptableObject
{
public:
    void OnDisable() { ++s_Disabled; }
    static inline int s_Disabled = 0;
};
}  // namespace unloadtest

OSTRAC_GAME_CLASS(unloadtest::Holder, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(held);
    OSTRAC_STATIC_FIELD(s_Held);
}
OSTRAC_GAME_CLASS(unloadtest::Note, MoxelEngine::ScriptableObject) { OSTRAC_METHOD(OnDisable); }

namespace
{
constexpr int kAssetBundleClassID = 142;
constexpr int kPlayerSettingsSlot = 0;

struct Report
{
    // Stays -1 when the console holds no matching line, so a missing report cannot pass for a run
    // that unloaded nothing.
    int unloaded = -1;
    int loadedNow = -1;
    bool timesLine = false;
};

class UnloadUnusedAssetsTest : public StoredObjectsTest
{
protected:
    void TearDown() override
    {
        // The static field outlives the test, so its wrapper is let go while the script manager
        // still exists. The manager follows, and the engine objects go last in the base fixture.
        unloadtest::Holder::s_Held = nullptr;
        m_Manager.reset();
        StoredObjectsTest::TearDown();
    }

    // Hides the base version to return the wanted type. The cast is unchecked, so T has to be the
    // class that classID produces.
    template <class T = Object>
    T& MakeRunTime(int classID)
    {
        return static_cast<T&>(StoredObjectsTest::MakeRunTime(classID));
    }

    Moxel::GameObject& MakeGameObject(const char* name)
    {
        Moxel::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        KeepForTearDown(gameObject.GetInstanceID());
        return gameObject;
    }

    // A stored material whose texture property samples a stored texture,
    // and a second stored texture nothing references: their instance IDs.
    std::vector<int32_t> StoreMaterialAndTextures(const char* fileName = "assets")
    {
        auto* material = static_cast<Material*>(MakeAsset(Material::kClassID));
        Object* used = MakeAsset(kTexture2DClassID);
        Object* unused = MakeAsset(kTexture2DClassID);
        // The reference is set by instance ID while all three objects are in memory. Writing them
        // to the same file lets the loaded material find its own loaded texture.
        material->GetSavedProperties().m_TexEnvs[GetPropertyNameIndex("_MainTex")].m_Texture.SetInstanceID(
            used->GetInstanceID());
        // The list order fixes the meaning of the result: index 0 is the material, 1 the texture
        // it samples and 2 the texture nothing references. The tests index by these positions.
        return StoreAndLoad(fileName, {material, used, unused});
    }

    // Runs one unload with the console captured and reads the outcome back from the log text. The
    // text stays in m_Console so that a failed expectation can print it.
    Report RunUnload()
    {
        LogCapture capture(LogCaptureHooks::kConsole);
        UnloadUnusedAssets();
        m_Console = capture.Text();
        Report report;
        std::smatch match;
        // The first group accepts a minus sign, so a negative count would be reported as such
        // rather than as a missing line.
        const std::regex counts("\nUnloading (-?[0-9]+) unused Assets to reduce memory usage\\. Loaded Objects now: "
                                "([0-9]+)\\.\n");
        if (std::regex_search(m_Console, match, counts))
        {
            report.unloaded = std::stoi(match[1]);
            report.loadedNow = std::stoi(match[2]);
        }
        // Matched literally, including the two spaces before DeleteObjects and the blank line at
        // the end; the timings themselves may be any digits and points.
        const std::regex times("Total: [0-9.]+ ms \\(FindLiveObjects: [0-9.]+ ms CreateObjectMapping: [0-9.]+ ms "
                               "MarkObjects: [0-9.]+ ms  DeleteObjects: [0-9.]+ ms\\)\n\n");
        report.timesLine = std::regex_search(m_Console, times);
        return report;
    }

    // Not part of SetUp, because one test needs a run without a script manager. Tests that make a
    // Holder or a Note call this first.
    void LoadScriptManager() { m_Manager.emplace(std::vector<std::string>{"MoxelEngine.dll", "Game.dll"}); }

    // A script component of the holder class on an active game object.
    unloadtest::Holder& MakeHolder()
    {
        MonoScript* script = CreateMonoScriptForClass(ostrac::ClassOf<unloadtest::Holder>());
        // Registered before the game object, so the reversed teardown destroys the component that
        // uses the script before the script itself.
        KeepForTearDown(script->GetInstanceID());
        Moxel::GameObject& gameObject = MakeGameObject("Holder");
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ostrac::ClassOf<unloadtest::Holder>(), nullptr));
        return *static_cast<unloadtest::Holder*>(behaviour->GetInstance());
    }

    // A run-time scriptable object: a script component without a game object.
    MonoBehaviour& MakeNote()
    {
        MonoScript* script = CreateMonoScriptForClass(ostrac::ClassOf<unloadtest::Note>());
        KeepForTearDown(script->GetInstanceID());
        auto& behaviour = MakeRunTime<MonoBehaviour>(MonoBehaviour::kClassID);
        // The script is assigned after the reset done by MakeRunTime. The test then checks that
        // the behaviour has a managed instance before relying on it.
        behaviour.SetScript(script->GetInstanceID());
        return behaviour;
    }

    // The object must already be in memory, since the lookup does not load it. Storing the
    // returned wrapper in a managed field makes that field a reference to the engine object.
    static ostrac::Ref<MoxelEngine::Object> WrapperOf(int32_t instanceID)
    {
        ScriptingObjectRef wrapper = GetScriptingWrapper(Object::IDToPointer(instanceID));
        return ostrac::Ref<MoxelEngine::Object>(static_cast<MoxelEngine::Object*>(wrapper.Get()));
    }

    std::string m_Console;
    std::optional<LoadedMonoManager> m_Manager;
};

TEST_F(UnloadUnusedAssetsTest, ATextureReachedThroughASceneRenderersMaterialStaysAndIsCountedOnceUnreferenced)
{
    const std::vector<int32_t> stored = StoreMaterialAndTextures();
    auto& renderer = *static_cast<MeshRenderer*>(
        AddComponent(MakeGameObject("Renderer"), MeshRenderer::kClassID, nullptr));
    // The chain under test is game object, renderer, material, texture. Nothing else refers to the
    // stored objects, so the second texture is the single one to unload.
    renderer.SetMaterials({PPtr<Material>(stored[0])});

    Report report = RunUnload();
    EXPECT_TRUE(IsLoaded(stored[0]));
    EXPECT_TRUE(IsLoaded(stored[1]));
    EXPECT_FALSE(IsLoaded(stored[2]));
    EXPECT_EQ(1, report.unloaded) << m_Console;
    // The loaded count is taken after the run, so the logged number has to be the one that remains
    // once the deletions are done.
    EXPECT_EQ(static_cast<int>(Object::GetLoadedObjectCount()), report.loadedNow);
    EXPECT_TRUE(report.timesLine) << m_Console;

    // Once the renderer lets go, the material and its texture go too.
    renderer.SetMaterials({});
    // The count belongs to this run alone: the material and its texture make 2, and the texture
    // unloaded by the first run is not added again.
    report = RunUnload();
    EXPECT_FALSE(IsLoaded(stored[0]));
    EXPECT_FALSE(IsLoaded(stored[1]));
    EXPECT_EQ(2, report.unloaded) << m_Console;
    EXPECT_EQ(static_cast<int>(Object::GetLoadedObjectCount()), report.loadedNow);
}

TEST_F(UnloadUnusedAssetsTest, AStoredObjectWithTheKeepFlagStaysWithWhatItReferences)
{
    struct Case
    {
        uint32_t hideFlags;
        bool kept;
    };
    // The cases show that the keep flag decides on its own: no flags and 16 alone let the material
    // go, while the keep flag holds it with or without bit 1 beside it.
    for (const Case& each : {Case{0, false}, Case{kHideFlagDontUnloadUnusedAsset, true},
                             Case{kHideFlagDontUnloadUnusedAsset | 1, true}, Case{16, false}})
    {
        // The flags name the file, for example "0" or "16", so each case reads its own objects
        // instead of sharing a path with an earlier one.
        const std::vector<int32_t> stored = StoreMaterialAndTextures(std::to_string(each.hideFlags).c_str());
        Object::IDToPointer(stored[0])->SetHideFlags(each.hideFlags);
        RunUnload();
        EXPECT_EQ(each.kept, IsLoaded(stored[0])) << each.hideFlags;
        EXPECT_EQ(each.kept, IsLoaded(stored[1])) << each.hideFlags;
        EXPECT_FALSE(IsLoaded(stored[2])) << each.hideFlags;
        // A kept material and texture would otherwise stay in memory during the next case. Both
        // are looked up again because the run may have destroyed them.
        if (Object* material = Object::IDToPointer(stored[0]))
            DestroySingleObject(material);
        if (Object* texture = Object::IDToPointer(stored[1]))
            DestroySingleObject(texture);
    }
}

TEST_F(UnloadUnusedAssetsTest, AssetBundlesAreNeverDestroyedWhileUnreferencedAssetsAre)
{
    const int32_t runTimeBundle = MakeRunTime(kAssetBundleClassID).GetInstanceID();
    // The control of the test: a material made by code that nothing references. Its disappearance
    // shows that the run did delete, so the surviving bundles were spared rather than not reached.
    const int32_t runTimeMaterial = MakeRunTime(Material::kClassID).GetInstanceID();
    const std::vector<int32_t> stored = StoreAndLoad("bundle", {MakeAsset(kAssetBundleClassID)});

    RunUnload();
    EXPECT_TRUE(IsLoaded(runTimeBundle));
    EXPECT_TRUE(IsLoaded(stored[0]));
    EXPECT_FALSE(IsLoaded(runTimeMaterial));
}

TEST_F(UnloadUnusedAssetsTest, ARunTimeBehaviourWithoutAGameObjectStaysOnlyWhileSomethingRefersToIt)
{
    enum class Referrer
    {
        kNothing,
        kPlayerSettingsPreload,
        kScriptStaticField,
        kKeepFlag,
    };
    struct Case
    {
        Referrer referrer;
        bool kept;
    };
    LoadScriptManager();
    // One settings object serves all the cases, so it has to survive each run; the loop uses it
    // again after every unload.
    auto& settings = MakeRunTime<PlayerSettings>(PlayerSettings::kClassID);
    for (const Case& each : {Case{Referrer::kNothing, false}, Case{Referrer::kPlayerSettingsPreload, true},
                             Case{Referrer::kScriptStaticField, true}, Case{Referrer::kKeepFlag, true}})
    {
        MonoBehaviour& behaviour = MakeNote();
        const int32_t instanceID = behaviour.GetInstanceID();
        ASSERT_NE(nullptr, behaviour.GetInstance());
        // The counter is static and would carry over from the previous case, so it starts at zero
        // just before the run is set up.
        unloadtest::Note::s_Disabled = 0;
        settings.preloadedAssets.clear();
        // Filled in for every case, including the one without a referrer, so the cases differ in
        // nothing but what refers to the behaviour.
        SetManagerPtrInContext(kPlayerSettingsSlot, &settings);
        if (each.referrer == Referrer::kPlayerSettingsPreload)
            settings.preloadedAssets.push_back(PPtr<Object>(instanceID));
        if (each.referrer == Referrer::kScriptStaticField)
            unloadtest::Holder::s_Held = WrapperOf(instanceID);
        if (each.referrer == Referrer::kKeepFlag)
            behaviour.SetHideFlags(kHideFlagDontUnloadUnusedAsset);

        RunUnload();
        EXPECT_EQ(each.kept, IsLoaded(instanceID)) << static_cast<int>(each.referrer);
        // An unloaded scriptable object hears of it first.
        EXPECT_EQ(each.kept ? 0 : 1, unloadtest::Note::s_Disabled) << static_cast<int>(each.referrer);
        // Both referrers are dropped before the next case, which would otherwise start with a
        // static field or a settings slot left over from this one.
        unloadtest::Holder::s_Held = nullptr;
        SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
        DestroySingleObject(Object::IDToPointer(instanceID));
    }
}

TEST_F(UnloadUnusedAssetsTest, AnAssetHeldOnlyByAScriptFieldStaysWithWhatItReferences)
{
    LoadScriptManager();
    const std::vector<int32_t> stored = StoreMaterialAndTextures();
    // The field is the sole way to the material: from the component on the active game object to
    // its managed instance, and from there through the wrapper. The texture is then reached
    // through the material.
    MakeHolder().held = WrapperOf(stored[0]);

    const Report report = RunUnload();
    EXPECT_TRUE(IsLoaded(stored[0]));
    EXPECT_TRUE(IsLoaded(stored[1]));
    EXPECT_FALSE(IsLoaded(stored[2]));
    EXPECT_EQ(1, report.unloaded) << m_Console;
}

TEST_F(UnloadUnusedAssetsTest, WithoutAScriptManagerTheScriptHeapIsNotWalkedAndNothingFails)
{
    const std::vector<int32_t> stored = StoreMaterialAndTextures();
    // The same kind of static reference keeps an object alive when a script manager is loaded.
    // Here none is, so the reference is not seen and all three stored objects go, which gives the
    // count of 3.
    unloadtest::Holder::s_Held = WrapperOf(stored[0]);

    const Report report = RunUnload();
    EXPECT_FALSE(IsLoaded(stored[0]));
    EXPECT_EQ(3, report.unloaded) << m_Console;
    EXPECT_TRUE(report.timesLine) << m_Console;
}

TEST_F(UnloadUnusedAssetsTest, ObjectsCreatedDuringTheRunAreReportedAndTheRunStillDeletes)
{
    const int32_t unused = MakeRunTime(Material::kClassID).GetInstanceID();
    auto& probe = MakeRunTime(LoadingProbe::kClassID);
    // Nothing refers to the probe, so the flag is what keeps it and gets its references visited.
    // That visit is what creates the extra object.
    probe.SetHideFlags(kHideFlagDontUnloadUnusedAsset);
    // The list is static, so it is emptied for the exact count below: one entry means the run
    // visited the probe's references with the remap transfer once.
    LoadingProbe::s_Created.clear();

    const Report report = RunUnload();
    ASSERT_EQ(1u, LoadingProbe::s_Created.size());
    // Nobody else owns the created object, so it is handed to the fixture before the later
    // expectations.
    KeepForTearDown(LoadingProbe::s_Created[0]);
    EXPECT_NE(std::string::npos,
              m_Console.find("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause "
                             "deadlocks or crashes."))
        << m_Console;
    EXPECT_FALSE(IsLoaded(unused));
    // The created material is as unreferenced as the unused one, yet it survives, because it came
    // into being during the run. The logged loaded count has to include it.
    EXPECT_TRUE(IsLoaded(LoadingProbe::s_Created[0]));
    EXPECT_EQ(static_cast<int>(Object::GetLoadedObjectCount()), report.loadedNow);
}
}  // namespace
