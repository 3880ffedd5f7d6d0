// A scene's shared assets are handed to the main thread a few at a time
// while the preload thread goes on to the scene: a script object among them
// wakes while the assets after it still wait in the loader's pending table,
// and what it destroys of those through its fields never reaches the object
// model afterwards as freed memory.
#include <initializer_list>
#include <string>

#include "Managed/Engine/ScriptableObject.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SceneFileSupport.h"
#include "Tests/Support/StartupTestSupport.h"

namespace pendingdestroy
{
enum class Destruction
{
    kImmediate,
    kDeferred,
};
Destruction g_Destruction = Destruction::kImmediate;
// The first spoiler to wake destroys its victim; the others do nothing.
int32_t g_FirstWoken = 0;
// Whether the load still held the victim as pending when it was destroyed.
bool g_VictimWasPending = false;

class Spoiler : public MoxelEngine::ScriptableObject
{
public:
    ostrac::Ref<MoxelEngine::Object> victim;

    void OnEnable()
    {
        if (g_FirstWoken != 0)
            return;
        g_FirstWoken = GetInstanceID();
        g_VictimWasPending = victim && GetPersistentManager()->FindPendingObject(victim->GetInstanceID()) != nullptr;
        if (g_Destruction == Destruction::kImmediate)
            DestroyImmediate(victim);
        else
            Destroy(victim);
    }
};
}  // namespace pendingdestroy

OSTRAC_GAME_CLASS(pendingdestroy::Spoiler, MoxelEngine::ScriptableObject) { OSTRAC_FIELDS(victim); }

namespace
{
using pendingdestroy::Destruction;
using PendingDestroyOnBuiltData = StartupTest;

// "Store" is scene 4: its shared assets are read before the scene's own file.
constexpr char kStoreSharedAssets[] = "sharedassets4.assets";
constexpr int64_t kFirstSpoilerLocalID = 3;
constexpr int64_t kSecondSpoilerLocalID = 4;
constexpr int64_t kCrateLocalID = 5;
constexpr int64_t kCrateTransformLocalID = 6;

MonoBehaviour* MakeSpoiler(MonoScript& script)
{
    auto* spoiler = ProduceObject<MonoBehaviour>();
    spoiler->Reset();
    spoiler->SetClass(ostrac::ClassOf<pendingdestroy::Spoiler>());
    spoiler->SetScriptInstanceID(script.GetInstanceID());
    return spoiler;
}

pendingdestroy::Spoiler* ScriptOf(MonoBehaviour& spoiler)
{
    return static_cast<pendingdestroy::Spoiler*>(spoiler.GetInstance());
}

ostrac::Ref<MoxelEngine::Object> WrapperOf(Object& object)
{
    return ostrac::Ref<MoxelEngine::Object>(static_cast<MoxelEngine::Object*>(GetScriptingWrapper(&object).Get()));
}

// The Store's shared assets: their preload list, the script, two spoilers
// and a crate. The spoilers name each other, so that whichever is handed
// over first finds the other still pending, or both name the crate.
void WriteSpoilers(const std::string& folder, bool crateVictim)
{
    auto* preload = ProduceObject<PreloadData>();
    auto* script = ProduceObject<MonoScript>();
    script->Reset();
    script->Init(MonoScript::ScriptString(), "Spoiler", "", "Game.dll", false);
    MonoBehaviour* first = MakeSpoiler(*script);
    MonoBehaviour* second = MakeSpoiler(*script);
    ASSERT_TRUE(ScriptOf(*first) != nullptr && ScriptOf(*second) != nullptr);
    Moxel::GameObject& crate = CreateGameObject("Crate", "Transform", nullptr);
    ScriptOf(*first)->victim = crateVictim ? WrapperOf(crate) : WrapperOf(*second);
    ScriptOf(*second)->victim = crateVictim ? WrapperOf(crate) : WrapperOf(*first);
    ASSERT_TRUE(WriteSceneFile(folder + "/" + kStoreSharedAssets,
                               {preload, script, first, second, &crate, crate.QueryTransform()}));
    for (Object* object : std::initializer_list<Object*>{first, second, script, preload})
        DestroySingleObject(object);
}

struct PendingDestroyCase
{
    const char* name;
    Destruction destruction;
    bool crateVictim;
    // Destroy waits for the end of the frame: the victim is integrated first.
    bool victimLiveAfterLoad;
    // The spoilers come first in the file and wake as they are taken, with
    // the other still pending; whether the crate after them is still
    // pending then depends on how far the loader got, so that case checks
    // only that no stale entry is left either way.
    bool victimSurelyPending;
};

const PendingDestroyCase kPendingDestroyCases[] = {
    {"DestroyImmediate of a spoiler", Destruction::kImmediate, false, false, true},
    {"Destroy of a spoiler", Destruction::kDeferred, false, true, true},
    {"DestroyImmediate of the crate", Destruction::kImmediate, true, false, false},
};

TEST_F(PendingDestroyOnBuiltData, AScriptDestroyingAnAssetStillPendingInItsLoadLeavesNoStaleEntry)
{
    for (const PendingDestroyCase& test : kPendingDestroyCases)
    {
        const std::string folder = MakeDataFolder(MainDataContent::kComplete);
        EXPECT_IN_CHILD_PROCESS({
            InstallBindings();
            ASSERT_TRUE(StartEngine(folder));
            WriteSpoilers(folder, test.crateVictim);
            pendingdestroy::g_Destruction = test.destruction;
            pendingdestroy::g_FirstWoken = 0;
            pendingdestroy::g_VictimWasPending = false;
            LogCapture log;
            // Additive: a single load would unload the spoilers afterwards, unused.
            LoadSceneOperation* operation = LoadSceneAsync("Store", -1, true, false);
            ASSERT_NE(nullptr, operation);
            GetPreloadManager().WaitForAllOperationsToComplete();
            EXPECT_TRUE(operation->IsDone());
            operation->Release();

            PersistentManager& manager = *GetPersistentManager();
            const int32_t firstID = manager.InstanceIDForPathAndLocalID(kStoreSharedAssets, kFirstSpoilerLocalID);
            const int32_t secondID = manager.InstanceIDForPathAndLocalID(kStoreSharedAssets, kSecondSpoilerLocalID);
            const int32_t woken = pendingdestroy::g_FirstWoken;
            ASSERT_TRUE(woken == firstID || woken == secondID) << test.name;
            const int32_t crateID = manager.InstanceIDForPathAndLocalID(kStoreSharedAssets, kCrateLocalID);
            const int32_t victimID = test.crateVictim ? crateID : woken == firstID ? secondID : firstID;
            EXPECT_TRUE(pendingdestroy::g_VictimWasPending || !test.victimSurelyPending) << test.name;
            EXPECT_EQ(nullptr, manager.FindPendingObject(woken)) << test.name;
            EXPECT_EQ(test.victimLiveAfterLoad, Object::IDToPointer(victimID) != nullptr) << test.name;
            const int32_t transformID = manager.InstanceIDForPathAndLocalID(kStoreSharedAssets, kCrateTransformLocalID);
            for (const int32_t left : {victimID, crateID, transformID})
                EXPECT_EQ(nullptr, manager.FindPendingObject(left)) << test.name << ": " << left;
            EXPECT_EQ(!test.crateVictim, Object::IDToPointer(transformID) != nullptr) << test.name;
            auto* survivor = DynamicObjectCast<MonoBehaviour>(Object::IDToPointer(woken));
            ASSERT_NE(nullptr, survivor) << test.name;
            ASSERT_NE(nullptr, ScriptOf(*survivor)) << test.name;
            EXPECT_EQ(test.victimLiveAfterLoad, MoxelEngine::Object::Exists(ScriptOf(*survivor)->victim.Get()))
                << test.name;
            for (const LogCapture::Entry& entry : log.Entries())
                EXPECT_EQ(0, entry.mode & kLogModeError) << test.name << ": " << entry.message;
            StopEngine();
        });
    }
}
}  // namespace
