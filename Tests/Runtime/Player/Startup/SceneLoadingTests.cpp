// Scene loading on a started engine: resolving names, single loads sparing
// what is marked to survive, additive loads and the level managers, global
// managers in scene files, and the order of the end of a load.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/LOD/LODGroupManager.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "Runtime/Player/Loading/AssetBundleLoading.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/Loading/UnusedAssetCollection.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Video/WebCamTexture.h"
#include "Tests/Support/AssetBundleFileSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SceneFileSupport.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
// A single bit of the hide flags, so the tests mask with it instead of comparing the whole value.
constexpr uint32_t kKeepMark = 4;
constexpr int kTimeManagerClassID = 5;
// A slot is a position in the manager context, as GetManagerFromContext takes it, and is not a
// class ID. Render settings have slot 20 and class ID 104, and the time manager has slot 7 and
// class ID 5.
constexpr int kRenderSettingsSlot = 20;
constexpr int kRenderSettingsClassID = 104;
constexpr int kLightmapSettingsClassID = 157;
constexpr int kNavMeshSettingsClassID = 196;

// Joins folder and name, then calls the support function of the same name that takes a full path.
// A failed write is reported here and the test goes on.
void WriteSceneFile(const std::string& folder, const char* name, const std::vector<Object*>& objects)
{
    EXPECT_TRUE(WriteSceneFile(folder + "/" + name, objects));
}

// A game object with its transform, listed for writing.
Moxel::GameObject& AddGameObject(std::vector<Object*>& objects, const char* name, Moxel::GameObject* parent = nullptr)
{
    Moxel::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    // Parenting is done before the objects are written, so the file holds the finished hierarchy.
    if (parent != nullptr)
        SetParent(*gameObject.QueryTransform(), parent->QueryTransform(), false);
    // Both objects are listed, since the game object and its transform are separate objects in a
    // scene file.
    objects.push_back(&gameObject);
    objects.push_back(gameObject.QueryTransform());
    return gameObject;
}

// Scene 1 ("level0") joins scene 0 in the build.
void AddSecondSceneToBuild()
{
    // Must run after the engine has started, as it changes the live build settings, and before the
    // load that asks for "Store".
    BuildSettings& settings = GetBuildSettings();
    // The position in this list is the scene index. Index 0 is read from "mainData", so the file
    // numbers lag by one and index 1 is read from "level0". The scene's name is the file name
    // without folder and extension, here "Store".
    settings.scenes = {"Assets/Main.scene", "Assets/Store.scene"};
    // Called after the assignment, so that the settings take in the new list and not the old one.
    settings.AwakeFromLoad(0);
}

// Queues a load by name, blocks until the preload manager has nothing left to do, and checks that
// the operation finished. No PlayerLoop call is needed, so a test sees the state right after the
// load, before any frame has run.
void LoadAndWait(const char* name, LoadSceneOperation::LoadingMode mode)
{
    // The index -1 leaves the scene to be found by its name alone.
    LoadSceneOperation* operation = LoadSceneAsync(name, -1, mode == LoadSceneOperation::kLoadAdditive, false);
    ASSERT_NE(nullptr, operation);
    GetPreloadManager().WaitForAllOperationsToComplete();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    // The caller holds the operation, so it is released only after its state has been read.
    operation->Release();
}

// Goes from class ID to instance IDs to pointers. The tests mostly use the size of the result to
// tell whether a load added or removed a manager. The pointers describe the moment of the call, so
// ask again after a load instead of keeping them.
std::vector<Object*> ObjectsOfClass(int classID)
{
    InstanceIDList instanceIDs;
    Object::FindAllDerivedObjectIDs(classID, &instanceIDs, true);
    std::vector<Object*> objects;
    for (int32_t instanceID : instanceIDs)
        objects.push_back(Object::IDToPointer(instanceID));
    return objects;
}

// Adds nothing to StartupTest; it gives the scene tests a suite name of their own.
class SceneLoadingTest : public StartupTest
{
};
}  // namespace

// A failed lookup must reset its outputs and must not leave a load behind in the queue.
TEST_F(SceneLoadingTest, AnUnknownSceneNameLogsTheBuildSettingsErrorAndQueuesNothing)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The outputs start as "x", "y" and 7, so the empty strings and the -1 afterwards can only
    // have been written by the call.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        LogCapture log;
        std::string scenePath = "x", sharedAssetsPath = "y";
        int32_t index = 7;
        EXPECT_FALSE(ResolveSceneForLoad("Nowhere", -1, scenePath, sharedAssetsPath, index));
        EXPECT_TRUE(log.Contains("Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the "
                                 "build settings.\nTo add a level to the build settings use the menu File->Build "
                                 "Settings..."));
        EXPECT_EQ("", scenePath);
        EXPECT_EQ("", sharedAssetsPath);
        EXPECT_EQ(-1, index);
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
        StopEngine();
    });
}

// A streamed-scene bundle's file holds its scene: the name resolves to
// that file with index -1, the load brings the scene's objects and the
// running scene reports the bundle's name for it. A bundle that is not of
// the streamed-scene kind offers no scene.
TEST_F(SceneLoadingTest, ASceneOfALoadedStreamedSceneBundleLoadsByName)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Each kind of bundle gets a child process and engine of its own, so the bundle loaded in the
    // first round is not there in the second. Only the streamedScene flag differs between the two.
    for (const bool streamedScene : {true, false})
    {
        EXPECT_IN_CHILD_PROCESS({
            ASSERT_TRUE(StartEngine(folder));
            Moxel::GameObject& root = CreateGameObject("BundledRoot", "Transform", nullptr);
            BundleSpec spec;
            spec.streamedScene = streamedScene;
            spec.assets.push_back({"Assets/Levels/Bundled.scene", &root, {root.QueryTransform()}});
            const std::string bundlePath = folder + "/levels.bundle";
            ASSERT_TRUE(WriteAssetBundleFile(bundlePath, spec));
            ASSERT_NE(nullptr, LoadAssetBundleFromFile(bundlePath.c_str()));

            std::string scenePath, sharedAssetsPath;
            int32_t index = 7;
            LogCapture log;
            EXPECT_EQ(streamedScene, ResolveSceneForLoad("Bundled", -1, scenePath, sharedAssetsPath, index));
            if (streamedScene)
            {
                // The path points into the mounted archive and not to a file on disk. Its name
                // comes from the bundle: "levels.bundle" gives "CAB-levels".
                EXPECT_EQ("archive:/CAB-levels/CAB-levels", scenePath);
                EXPECT_EQ(scenePath + ".sharedAssets", sharedAssetsPath);
                // The index started as 7, so -1 shows that a scene from a bundle has no place in
                // the build's list.
                EXPECT_EQ(-1, index);
                LoadAndWait("Bundled", LoadSceneOperation::kLoadSingle);
                // The root created for writing the bundle was still in the running scene, but it
                // was not marked to survive. The single load removes it, so the object found here
                // is the one read from the bundle.
                EXPECT_NE(nullptr, FindGameObject("BundledRoot"));
                EXPECT_EQ(-1, GetLoadedSceneRecord().m_SceneIndex);
                // With index -1 the build settings cannot supply a name, so it has to come from
                // the bundle's scene.
                EXPECT_EQ("Bundled", GetLoadedSceneName());
            }
            else
            {
                // The bundle did load; it is its kind that keeps the scene from being found, and
                // the error is the same as for an unknown name.
                EXPECT_TRUE(log.Contains("Level 'Bundled' (-1) couldn't be loaded"));
            }
            StopEngine();
        });
    }
}

// Covers three ways to survive: being listed by DontDestroyOnLoad, being referenced by a listed
// object, and carrying the mark already.
TEST_F(SceneLoadingTest, ASingleLoadSparesMarkedObjectsWithWhatTheyReference)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The survivor list starts as gone, other, survivor, with the first ID already dead. Removing
    // it puts the last entry in its place, which leaves survivor, other. The loop must then look
    // at index 0 again, or the survivor would be passed over and destroyed. The load takes its own
    // marks off afterwards, but AlreadyMarked keeps the one it had before. The stored time manager
    // is destroyed after writing, so a second one could only come from the scene file.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        EXPECT_EQ(GetBuildSettings().GetSceneIndex(kRoomsScene), GetLoadedSceneIndex());
        AddSecondSceneToBuild();
        std::vector<Object*> sceneObjects;
        AddGameObject(sceneObjects, "Loaded");
        // Global managers stored in a scene file are never read from it.
        Object* storedTime = CreateManagerFromCode(kTimeManagerClassID);
        sceneObjects.push_back(storedTime);
        WriteSceneFile(folder, "level0", sceneObjects);
        DestroyObjectWithChecks(storedTime, false);
        Object* runningTime = GetManagerFromContext(7);

        Moxel::GameObject& gone = CreateGameObject("Gone", "Transform", nullptr);
        DontDestroyOnLoad(gone);
        const int32_t goneID = gone.GetInstanceID();
        DestroyObjectWithChecks(&gone, false);
        Moxel::GameObject& other = CreateGameObjectWithTransform("Other");
        Moxel::GameObject& survivor = CreateGameObjectWithTransform("Survivor");
        Moxel::GameObject& child = CreateGameObjectWithTransform("SurvivorChild");
        SetParent(*child.QueryTransform(), survivor.QueryTransform(), false);
        Moxel::GameObject& alreadyMarked = CreateGameObjectWithTransform("AlreadyMarked");
        alreadyMarked.SetHideFlags(kKeepMark);
        CreateGameObjectWithTransform("Doomed");
        // The stale ID comes first: removing it moves the survivor into its place.
        ASSERT_EQ(goneID, GetLoadedSceneRecord().m_DontDestroyOnLoad[0]);
        DontDestroyOnLoad(other);
        DontDestroyOnLoad(survivor);

        LogCapture log(LogCaptureHooks::kConsole);
        LoadAndWait("Store", LoadSceneOperation::kLoadSingle);
        EXPECT_TRUE(log.Contains("UnloadTime: "));
        EXPECT_EQ(1, GetLoadedSceneIndex());
        EXPECT_EQ("Store", GetLoadedSceneName());
        for (const char* name : {"Other", "Survivor", "SurvivorChild", "AlreadyMarked", "Loaded"})
            EXPECT_NE(nullptr, FindGameObject(name)) << name;
        EXPECT_EQ(nullptr, FindGameObject("Doomed"));
        for (const char* name : {"Other", "Survivor", "SurvivorChild"})
            EXPECT_EQ(0u, FindGameObject(name)->GetHideFlags() & kKeepMark) << name;
        EXPECT_EQ(kKeepMark, FindGameObject("AlreadyMarked")->GetHideFlags() & kKeepMark);
        EXPECT_EQ(2u, GetLoadedSceneRecord().m_DontDestroyOnLoad.size());
        EXPECT_EQ(1u, ObjectsOfClass(kTimeManagerClassID).size());
        EXPECT_EQ(runningTime, GetManagerFromContext(7));
        StopEngine();
    });
}

// The three kinds of level manager fare differently in an additive load, so each is counted on its
// own.
TEST_F(SceneLoadingTest, AnAdditiveLoadKeepsTheRunningLevelManagersAndMergesLightmapSettings)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The managers are created only to be written and are then destroyed, which leaves the running
    // ones alone before the load. Afterwards there is one render settings object, the same pointer
    // as before, and one lightmap settings object. There are two nav mesh settings objects, as the
    // added scene keeps its own beside the running one. The loaded scene index does not change,
    // because the added scene does not become the current one.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        const int32_t runningIndex = GetLoadedSceneIndex();
        AddSecondSceneToBuild();
        std::vector<Object*> sceneObjects;
        AddGameObject(sceneObjects, "Added");
        std::vector<Object*> managers;
        for (int classID : {kRenderSettingsClassID, kLightmapSettingsClassID, kNavMeshSettingsClassID})
            managers.push_back(CreateManagerFromCode(classID));
        sceneObjects.insert(sceneObjects.end(), managers.begin(), managers.end());
        WriteSceneFile(folder, "level0", sceneObjects);
        for (Object* manager : managers)
            DestroyObjectWithChecks(manager, false);
        Object* runningRenderSettings = GetManagerFromContext(kRenderSettingsSlot);
        ASSERT_NE(nullptr, runningRenderSettings);
        ASSERT_EQ(1u, ObjectsOfClass(kLightmapSettingsClassID).size());

        LoadAndWait("Store", LoadSceneOperation::kLoadAdditive);
        EXPECT_NE(nullptr, FindGameObject("Added"));
        EXPECT_EQ(runningIndex, GetLoadedSceneIndex());
        EXPECT_EQ(1u, ObjectsOfClass(kRenderSettingsClassID).size());
        EXPECT_EQ(runningRenderSettings, GetManagerFromContext(kRenderSettingsSlot));
        // The running settings take over the added scene's lightmaps; its own settings go.
        EXPECT_EQ(1u, ObjectsOfClass(kLightmapSettingsClassID).size());
        EXPECT_EQ(2u, ObjectsOfClass(kNavMeshSettingsClassID).size());
        StopEngine();
    });
}

// Checks two things about the end of a load: the callback for awakened objects comes before the
// one for the finished scene, and the time since the scene load begins again at zero.
TEST_F(SceneLoadingTest, TheLoadEndsAfterTheAwakeAndResetsTheSceneClock)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Static, so that the callbacks can use it without capturing anything.
    static std::vector<std::string> s_Steps;
    // The callbacks are registered after start-up and after the first frames, so they record this
    // one load only. The clock moves 0.5 s before the frame that follows the load, yet the time
    // since the load is exactly 0: the first frame after a load is the new starting point, however
    // long the load took.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        AddSecondSceneToBuild();
        std::vector<Object*> sceneObjects;
        AddGameObject(sceneObjects, "Loaded");
        WriteSceneFile(folder, "level0", sceneObjects);
        for (int frame = 0; frame < 3; ++frame)
        {
            // Three frames of half a second make the time since the scene load greater than zero.
            // Without them the zero expected at the end would prove nothing.
            AdvanceManualClock(0.5);
            PlayerLoop();
        }
        ASSERT_GT(GetTimeManager().GetTimeSinceSceneLoad(), 0.0);
        GetGlobalCallbacks().afterSceneAwake.Register(
            [](const char*, AwakeQueue&, int) { s_Steps.push_back("afterSceneAwake"); });
        GetGlobalCallbacks().didLoadScene.Register([] { s_Steps.push_back("didLoadScene"); });
        LoadAndWait("Store", LoadSceneOperation::kLoadSingle);
        EXPECT_EQ((std::vector<std::string>{"afterSceneAwake", "didLoadScene"}), s_Steps);
        AdvanceManualClock(0.5);
        PlayerLoop();
        EXPECT_DOUBLE_EQ(0.0, GetTimeManager().GetTimeSinceSceneLoad());
        StopEngine();
    });
}

// Uses a real WebCamTexture instead of a fake, so the pause is seen in the texture's own state.
TEST_F(SceneLoadingTest, ASingleLoadPausesEveryPlayingVideoTexture)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // An audio module is created if start-up made none, because pausing video textures is a call
    // on the audio interface. The hide flag matters as well: without it the load would sweep the
    // texture away and the check after it would read a destroyed object. The inner block limits
    // the log capture to Play, whose error is expected here.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        if (GetIAudio() == nullptr)
            CreateAudioModule();
        AddSecondSceneToBuild();
        std::vector<Object*> sceneObjects;
        AddGameObject(sceneObjects, "Loaded");
        WriteSceneFile(folder, "level0", sceneObjects);
        WebCamTexture* feed = ProduceObject<WebCamTexture>();
        ASSERT_NE(nullptr, feed);
        // Nothing references it: it is kept from the load's sweep of unused assets.
        feed->SetHideFlags(kHideFlagDontUnloadUnusedAsset);
        {
            // No camera here: the texture plays without one, as its error says.
            LogCapture log;
            feed->Play();
        }
        ASSERT_TRUE(feed->IsPlaying());
        LoadAndWait("Store", LoadSceneOperation::kLoadSingle);
        EXPECT_FALSE(feed->IsPlaying()) << "the load pauses it before the old scene goes";
        DestroySingleObject(feed);
        StopEngine();
    });
}

// Changes a value that the quality level controls and expects the load to put it back.
TEST_F(SceneLoadingTest, ASceneLoadAppliesTheCurrentQualityLevelAgain)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Adding 7 to the level's own bias makes sure the two differ before the load, whatever the
    // content sets. The comparison is exact because the value is handed over as it is and not
    // calculated.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        AddSecondSceneToBuild();
        std::vector<Object*> sceneObjects;
        AddGameObject(sceneObjects, "Loaded");
        WriteSceneFile(folder, "level0", sceneObjects);
        const QualitySetting* level = GetQualitySettings()->GetCurrentLevel();
        ASSERT_NE(nullptr, level);
        // Something changed the level's effect since it was applied.
        GetLODGroupManager()->SetLODBias(level->lodBias + 7.0f);
        LoadAndWait("Store", LoadSceneOperation::kLoadSingle);
        EXPECT_EQ(level->lodBias, GetLODGroupManager()->GetLODBias());
        StopEngine();
    });
}

// PlayerLoadFirstScene is called directly on an engine that is already running, so its effects can
// be told apart from those of start-up.
TEST_F(SceneLoadingTest, TheFirstSceneComesFromMainDataWithThePreloadDataOfItsSharedAssets)
{
    // Has to happen before the engine starts, or start-up would already bring in preload data and
    // the count after the load would show nothing.
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Start-up finds no shared assets of scene 0; the test writes them after it.
    std::filesystem::remove(folder + "/sharedassets0.assets");
    // The preload object is written and then destroyed, and the class is checked to be empty, so
    // the one found later was read from the file. The scene index is set to 5 so that 0 afterwards
    // is a real change. Nothing waits for the load here: the call returns with the queue empty, so
    // it completes the load itself.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        Object* preload = Object::Produce(PreloadData::kClassID, 0, kMemSerializationId, kCreateAndRegister);
        WriteSceneFile(folder, "sharedassets0.assets", {preload});
        DestroyObjectWithChecks(preload, false);
        ASSERT_TRUE(ObjectsOfClass(PreloadData::kClassID).empty());
        GetLoadedSceneRecord().m_SceneIndex = 5;
        Object* runningTime = GetManagerFromContext(7);

        PlayerLoadFirstScene();
        EXPECT_EQ(0, GetLoadedSceneIndex());
        EXPECT_EQ(1u, ObjectsOfClass(PreloadData::kClassID).size());
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
        // The global managers in "mainData" are not read again.
        EXPECT_EQ(1u, ObjectsOfClass(kTimeManagerClassID).size());
        EXPECT_EQ(runningTime, GetManagerFromContext(7));
        StopEngine();
    });
}

// The content's shop floor names the object a running game keeps: marked
// after its load, it outlives the next single load with its child, while
// the rest of the shop floor goes and the entrance comes back.
TEST_F(SceneLoadingTest, TheContentsTillSurvivesTheNextSingleLoadWithItsDrawer)
{
    // The test adds no scene to the build, since the content lists both scenes itself.
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Pointers and instance IDs are noted before the second load. Finding the same pointer under
    // the same ID shows that the object stayed alive and was not read again. Only the till is
    // marked; the drawer survives because the till's transform refers to it, and it must still
    // have that transform as its parent. The mark is gone from the till afterwards, as the load
    // removes what it set.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        LoadAndWait("Store", LoadSceneOperation::kLoadSingle);
        EXPECT_EQ(GetBuildSettings().GetSceneIndex("Store"), GetLoadedSceneIndex());
        EXPECT_EQ(nullptr, FindGameObject("Entrance"));
        Object* till = FindGameObject("Till");
        Object* drawer = FindGameObject("Drawer");
        ASSERT_NE(nullptr, till);
        ASSERT_NE(nullptr, drawer);
        const int32_t tillID = till->GetInstanceID();
        const int32_t drawerID = drawer->GetInstanceID();
        DontDestroyOnLoad(*till);

        LoadAndWait(kRoomsScene, LoadSceneOperation::kLoadSingle);
        EXPECT_EQ(GetBuildSettings().GetSceneIndex(kRoomsScene), GetLoadedSceneIndex());
        EXPECT_EQ("Entrance", GetLoadedSceneName());
        ASSERT_EQ(till, Object::IDToPointer(tillID));
        ASSERT_EQ(drawer, Object::IDToPointer(drawerID));
        Transform* drawerTransform = static_cast<Moxel::GameObject*>(drawer)->QueryTransform();
        EXPECT_EQ(static_cast<Moxel::GameObject*>(till)->QueryTransform(), drawerTransform->GetParent());
        EXPECT_EQ(0u, till->GetHideFlags() & kKeepMark);
        for (const char* gone : {"Shelf", "Mystery Row"})
            EXPECT_EQ(nullptr, FindGameObject(gone)) << gone;
        for (const char* back : {"Main Camera", "Entrance", "Sign", "Door", "Arrivals"})
            EXPECT_NE(nullptr, FindGameObject(back)) << back;
        StopEngine();
    });
}

// A pooled texture goes with the old scene only if it was given back; one still in use belongs to
// its holder.
TEST_F(SceneLoadingTest, ASingleLoadReleasesPooledTexturesLeftUnused)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Both textures are requested before one is released. The requests are identical, so releasing
    // the first too early could make the pool hand the same texture out twice. The IDs are taken
    // beforehand because the pointer to the unused texture is no longer valid after the load,
    // while looking up an ID of a destroyed object simply gives null.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        AddSecondSceneToBuild();
        std::vector<Object*> sceneObjects;
        AddGameObject(sceneObjects, "Loaded");
        WriteSceneFile(folder, "level0", sceneObjects);
        RenderBufferManager* pool = GetRenderBufferManager();
        ASSERT_NE(nullptr, pool);
        RenderTexture* unused = pool->GetTempBuffer(64, 64, 0, 0, 0, 1, 1);
        RenderTexture* held = pool->GetTempBuffer(64, 64, 0, 0, 0, 1, 1);
        ASSERT_NE(nullptr, unused);
        ASSERT_NE(nullptr, held);
        const int32_t unusedID = unused->GetInstanceID();
        const int32_t heldID = held->GetInstanceID();
        pool->ReleaseTempBuffer(unused);
        LoadAndWait("Store", LoadSceneOperation::kLoadSingle);
        EXPECT_EQ(nullptr, Object::IDToPointer(unusedID));
        EXPECT_NE(nullptr, Object::IDToPointer(heldID)) << "a texture still handed out stays";
        StopEngine();
    });
}
