// Asset bundles as script code sees them: LoadAsset's argument checks made
// before the engine is asked, a bundle file's main asset and assets by name
// and type, the same bytes loaded as a download hands them over, unloading,
// the load request and the creation request with its compatibility switch,
// and a coroutine waiting for a creation request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AssetClassesForTests.h"
#include "BindingTestFixture.h"
#include "Managed/Engine/AssetBundle.h"
#include "Managed/Engine/AssetBundleCreateRequest.h"
#include "Managed/Engine/AssetBundleRequest.h"
#include "Managed/Engine/TextAsset.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCreateOperation.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/AssetBundleLoading.h"
#include "Runtime/Player/Loading/AssetBundleUnloading.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Support/AssetBundleFileSupport.h"

using namespace ostrac::literals;
using ostrac::Ref;
using ScriptBundle = MoxelEngine::AssetBundle;
using ScriptTextAsset = MoxelEngine::TextAsset;

namespace bundlescripts
{
// Waits for a creation request and keeps the bundle it made.
class BundleWaiter : public MoxelEngine::MonoBehaviour
{
public:
    // The parameter is a raw pointer, so the coroutine keeps its own reference in its frame while
    // it is suspended. The bundle is read only after the yield returns, so received stays null
    // until the request is done.
    ostrac::Enumerator Wait(MoxelEngine::AssetBundleCreateRequest* request)
    {
        Ref<MoxelEngine::AssetBundleCreateRequest> held(request);
        co_yield Ref<ostrac::Object>(held);
        received = held->assetBundle();
    }

    Ref<ScriptBundle> received;
};
}  // namespace bundlescripts

// Makes the class and its coroutine method known to the script runtime, so that a test can add it
// to a game object as a script.
OSTRAC_GAME_CLASS(bundlescripts::BundleWaiter, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Wait);
}

namespace
{
constexpr char kWelcomeText[] = "Welcome to the bookstore!";
// The null name and the null type raise the same exception class, so only the message tells which
// check fired.
const RaisedException kNullName{"System.NullReferenceException", "The input asset name cannot be null."};
const RaisedException kEmptyName{"System.ArgumentException", "The input asset name cannot be empty."};
const RaisedException kNullType{"System.NullReferenceException", "The input type cannot be null."};

class AssetBundleScripts : public BindingTest
{
protected:
    // The asset classes are registered before the managers are created, and the managers exist
    // before any test writes or loads a bundle. mkdtemp replaces the X's in place, which is why
    // the pattern is a writable array.
    AssetBundleScripts()
    {
        RegisterAssetClassesForTests();
        char pattern[] = "/tmp/bundlescriptsXXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_Folder = pattern;
        CreateAsyncReadManager();
        CreatePersistentManager();
    }

    ~AssetBundleScripts() override
    {
        // Bundles are remembered by instance ID because a test may already have unloaded one. A
        // look-up that finds no bundle is skipped, where a stored pointer would dangle. This runs
        // before the persistent manager is cleaned up and before the files are deleted.
        for (int32_t instanceID : m_Bundles)
        {
            if (auto* bundle = DynamicObjectCast<AssetBundle>(Object::IDToPointer(instanceID)))
                UnloadAssetBundleFiles(*bundle, true);
        }
        CleanupPersistentManager();
        std::system(("rm -rf '" + m_Folder + "'").c_str());
    }

    // Two texts and a crate with its transform as the main asset.
    std::string WriteShopBundle(const char* name, uint32_t runtimeCompatibility = 1)
    {
        auto& welcome = *ProduceObject<TextAsset>();
        welcome.SetName("welcome");
        welcome.SetText(kWelcomeText);
        auto& credits = *ProduceObject<TextAsset>();
        credits.SetName("credits");
        credits.SetText("Pellmora");
        Moxel::GameObject& crate = CreateGameObject("Crate", "Transform", nullptr);
        BundleSpec spec;
        spec.assets = {
            {"assets/texts/welcome.txt", &welcome, {}},
            {"assets/texts/credits.txt", &credits, {}},
            {"assets/props/crate.prefab", &crate, {crate.QueryTransform()}},
        };
        // An index into the list above: entry 2 is the crate, whose transform is listed with it as
        // a further object of the same asset.
        spec.mainAsset = 2;
        // The default of 1 loads under the normal check. The creation request test passes 0 to get
        // a bundle that needs the check switched off.
        spec.runtimeCompatibility = runtimeCompatibility;
        const std::string path = m_Folder + "/" + name;
        // A failed write is only recorded and the path is still returned, so the load that follows
        // would fail as well.
        EXPECT_TRUE(WriteAssetBundleFile(path, spec));
        return path;
    }

    // Hands out the script object for a bundle and notes the bundle for the destructor. Tests pass
    // every bundle they load through here, and a failed load stays null for their ASSERT_TRUE to
    // catch.
    Ref<ScriptBundle> Script(AssetBundle* bundle)
    {
        if (bundle == nullptr)
            return nullptr;
        m_Bundles.push_back(bundle->GetInstanceID());
        return ostrac::CastTo<ScriptBundle>(GetScriptingWrapper(bundle));
    }

    Ref<ScriptBundle> LoadShopBundle() { return Script(LoadAssetBundleFromFile(WriteShopBundle("shop.bundle").c_str())); }

    // A missing asset gives "(none)", which cannot be mistaken for a text asset whose text is
    // empty.
    static std::string Text(const Ref<MoxelEngine::Object>& asset)
    {
        Ref<ScriptTextAsset> text = ostrac::CastTo<ScriptTextAsset>(asset);
        return text ? std::string(ostrac::StringToUtf8(text->text().Get()).c_str()) : std::string("(none)");
    }

    std::string m_Folder;
    std::vector<int32_t> m_Bundles;
};

struct ArgumentCase
{
    const char* name;  // null: no name
    bool withType;
    RaisedException expected;
};

// A bundle object without its native half: whatever reaches the engine
// raises the plain null reference, so each check shows it came first.
const ArgumentCase kArgumentCases[] = {
    {nullptr, true, kNullName},
    {nullptr, false, kNullName},
    {"", true, kEmptyName},
    {"", false, kEmptyName},
    {"welcome", false, kNullType},
    {"welcome", true, kNullReference},
};

TEST_F(AssetBundleScripts, LoadAssetChecksItsArgumentsBeforeTheEngine)
{
    // Created directly rather than through a native bundle, so it has no engine side to reach.
    Ref<ScriptBundle> unbound = ostrac::New<ScriptBundle>();
    for (const ArgumentCase& test : kArgumentCases)
    {
        SCOPED_TRACE(test.name != nullptr ? test.name : "(null)");
        Ref<ostrac::String> name = test.name != nullptr ? ostrac::String::Create(test.name) : nullptr;
        ostrac::Object* type = test.withType ? ostrac::TypeOf<ScriptTextAsset>() : nullptr;
        // The cases also fix the order of the checks: with both the name and the type unusable, it
        // is the name that is reported. Only the last case passes them all and reaches the engine.
        EXPECT_EQ(test.expected, RaisedBy([&] { unbound->LoadAsset(name.Get(), type); }));
    }
}

TEST_F(AssetBundleScripts, ABundleFileGivesScriptsItsMainAssetAndItsAssetsByNameAndType)
{
    Ref<ScriptBundle> bundle = LoadShopBundle();
    ASSERT_TRUE(bundle);
    Ref<MoxelEngine::GameObject> crate = ostrac::CastTo<MoxelEngine::GameObject>(bundle->mainAsset());
    ASSERT_TRUE(crate);
    EXPECT_STREQ("Crate", ostrac::StringToUtf8(crate->name().Get()).c_str());

    // The asset is named "welcome", so finding it as "Welcome" shows that case is ignored.
    EXPECT_EQ(kWelcomeText, Text(bundle->LoadAsset("Welcome"_str.Get(), ostrac::TypeOf<ScriptTextAsset>())));
    // A base class is enough as the type. An existing name with an unrelated type, as in the next
    // call, gives null without raising.
    EXPECT_EQ(kWelcomeText, Text(bundle->LoadAsset("welcome"_str.Get(), ostrac::TypeOf<MoxelEngine::Object>())));
    EXPECT_FALSE(bundle->LoadAsset("welcome"_str.Get(), ostrac::TypeOf<MoxelEngine::GameObject>()));
    // Unlike a resource path, a bundle's game object is not searched for a component.
    EXPECT_FALSE(bundle->LoadAsset("crate"_str.Get(), ostrac::TypeOf<MoxelEngine::Transform>()));
    EXPECT_FALSE(bundle->LoadAsset("shelf"_str.Get(), ostrac::TypeOf<MoxelEngine::Object>()));
}

TEST_F(AssetBundleScripts, AllAssetsComeAsAnObjectArrayInTheBundlesOrder)
{
    Ref<ScriptBundle> bundle = LoadShopBundle();
    ASSERT_TRUE(bundle);
    // An empty name, which LoadAsset refuses, here means every asset of the type: the two texts
    // but not the crate.
    Ref<ostrac::ArrayBase> texts = bundle->LoadAssetWithSubAssets_Internal(""_str.Get(), ostrac::TypeOf<ScriptTextAsset>());
    ASSERT_TRUE(texts);
    // The array holds plain objects whatever type was asked for, so callers have to cast the
    // elements.
    EXPECT_EQ(ostrac::ClassOf<MoxelEngine::Object>(), texts->GetElementClass());
    ASSERT_EQ(2, texts->GetLength());
    // The credits come first although the bundle was written with the welcome text first. The
    // order is the bundle's own, not that of the list it was built from.
    EXPECT_EQ("Pellmora", Text(ostrac::CastTo<MoxelEngine::Object>(Ref<ostrac::Object>(texts->GetReference(0)))));
    EXPECT_EQ(kWelcomeText, Text(ostrac::CastTo<MoxelEngine::Object>(Ref<ostrac::Object>(texts->GetReference(1)))));

    Ref<ostrac::ArrayBase> none = bundle->LoadAssetWithSubAssets_Internal("welcome"_str.Get(),
                                                                          ostrac::TypeOf<MoxelEngine::GameObject>());
    ASSERT_TRUE(none);
    // When nothing matches, the result is an array of length 0, not null.
    EXPECT_EQ(0, none->GetLength());
}

// The road of a download: its bytes in memory become the same bundle.
TEST_F(AssetBundleScripts, TheBytesOfADownloadLoadAsTheFileDoes)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(WriteShopBundle("download.bundle"));
    Ref<ScriptBundle> bundle =
        Script(LoadAssetBundleFromMemory(bytes.data(), bytes.size(), "http://127.0.0.1/shop.bundle"));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(kWelcomeText, Text(bundle->LoadAsset("welcome"_str.Get(), ostrac::TypeOf<ScriptTextAsset>())));
}

TEST_F(AssetBundleScripts, UnloadingDestroysTheBundleAndWhenAskedItsAssets)
{
    // Both rounds write and load the same file name, so the second one also shows that the bundle
    // can be loaded again after being unloaded.
    for (bool unloadAllLoadedObjects : {false, true})
    {
        SCOPED_TRACE(unloadAllLoadedObjects);
        Ref<ScriptBundle> bundle = LoadShopBundle();
        ASSERT_TRUE(bundle);
        Ref<MoxelEngine::Object> welcome = bundle->LoadAsset("welcome"_str.Get(), ostrac::TypeOf<ScriptTextAsset>());
        ASSERT_TRUE(welcome);
        bundle->Unload(unloadAllLoadedObjects);
        EXPECT_TRUE(MoxelEngine::Object::EqualsNull(bundle.Get()));
        // With false the loaded text outlives its bundle; with true it is destroyed along with it.
        EXPECT_EQ(unloadAllLoadedObjects, MoxelEngine::Object::EqualsNull(welcome.Get()));
        EXPECT_EQ(kNullReference, RaisedBy([&] { bundle->mainAsset(); }));
        // In the first round nothing owns the surviving text any more, so the test destroys it. In
        // the second its engine side is already gone and there is nothing to do.
        if (auto* kept = NativeOf<Object>(welcome.Get()))
            DestroySingleObject(kept);
    }
}

TEST_F(AssetBundleScripts, ALoadRequestLoadsItsPathAndTypeFromItsBundle)
{
    // The path and type are set but the bundle is not, so both properties raise the plain null
    // reference instead of giving null.
    Ref<MoxelEngine::AssetBundleRequest> request = ostrac::New<MoxelEngine::AssetBundleRequest>();
    request->m_Path = "welcome"_str;
    request->m_Type = ostrac::TypeOf<ScriptTextAsset>();
    EXPECT_EQ(kNullReference, RaisedBy([&] { request->asset(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { request->allAssets(); }));

    request->m_AssetBundle = LoadShopBundle();
    ASSERT_TRUE(request->m_AssetBundle);
    EXPECT_EQ(kWelcomeText, Text(request->asset()));
    Ref<ostrac::ArrayBase> all = request->allAssets();
    ASSERT_TRUE(all);
    // The same path and type that asset() used, now as an array: "welcome" matches one text.
    EXPECT_EQ(1, all->GetLength());
    request->m_Path = ""_str;
    // The request makes the same argument check as LoadAsset, and the fields are read anew on each
    // access, so changing the path takes effect at once.
    EXPECT_EQ(kEmptyName, RaisedBy([&] { request->asset(); }));
}

// The engine's creation operation behind a script's request, as the engine
// hands it over: the managed object holds one reference.
struct CreationRequest
{
    CreationRequest() : operation(new AssetBundleCreateOperation), request(ostrac::New<MoxelEngine::AssetBundleCreateRequest>())
    {
        // The new operation starts with the reference held by this struct. Retain adds the one
        // that belongs to the managed request, which makes two.
        operation->Retain();
        // Cast to the base first, so that the stored address is that of the AsyncOperation part.
        request->m_Ptr = static_cast<AsyncOperation*>(operation);
    }
    // Gives back only the struct's own reference; the request's is returned by its finalizer.
    ~CreationRequest() { operation->Release(); }

    AssetBundleCreateOperation* operation;
    Ref<MoxelEngine::AssetBundleCreateRequest> request;
};

TEST_F(AssetBundleScripts, ACreationRequestGivesItsBundleOnceMadeAndCanTakeAnIncompatibleOne)
{
    // A request without an operation behind it has no bundle to give, which is not an error, but
    // changing its settings raises.
    Ref<MoxelEngine::AssetBundleCreateRequest> released = ostrac::New<MoxelEngine::AssetBundleCreateRequest>();
    EXPECT_FALSE(released->assetBundle());
    EXPECT_EQ((RaisedException{"System.NullReferenceException", "GetRef"}),
              RaisedBy([&] { released->DisableCompatibilityChecks(); }));

    CreationRequest creation;
    EXPECT_FALSE(creation.request->assetBundle());
    creation.request->DisableCompatibilityChecks();
    EXPECT_FALSE(creation.operation->GetCheckCompatibility());
    const std::string path = WriteShopBundle("old.bundle", 0);
    // The loader takes the switch from the operation, so the script's call above is what lets a
    // bundle written with compatibility 0 load.
    AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str(), creation.operation->GetCheckCompatibility());
    Ref<ScriptBundle> made = Script(bundle);
    ASSERT_TRUE(made);
    creation.operation->Complete(bundle);
    // The same script object, not just an equal one: the request gives the wrapper the bundle
    // already has.
    EXPECT_EQ(made.Get(), creation.request->assetBundle().Get());

    // The finalizer gives the request's reference back.
    creation.request = nullptr;
    // Dropping the last reference does not run the finalizer here, so it is run explicitly. The
    // count then falls from two to the one that the struct still holds.
    ostrac::RunPendingFinalizers();
    EXPECT_EQ(1, creation.operation->GetRefCount());
}

TEST_F(AssetBundleScripts, ACoroutineYieldingACreationRequestResumesWhenTheBundleIsMade)
{
    CreationRequest creation;
    MonoBehaviour& behaviour = AddScript<bundlescripts::BundleWaiter>(MakeGameObject("Loader"));
    auto& waiter = InstanceOf<bundlescripts::BundleWaiter>(behaviour);
    behaviour.StartCoroutineManaged(waiter.Wait(creation.request.Get()).GetObject());
    // A frame passes while the operation is unfinished, and the coroutine must still be waiting at
    // its yield.
    RunFrame();
    EXPECT_FALSE(waiter.received);

    AssetBundle* bundle = LoadAssetBundleFromFile(WriteShopBundle("later.bundle").c_str());
    // Noted for clean-up before the operation completes, so the bundle is unloaded even if the
    // check below fails.
    Ref<ScriptBundle> made = Script(bundle);
    creation.operation->Complete(bundle);
    // No frame runs in between: completing the operation resumes the coroutine within the call
    // itself.
    EXPECT_EQ(made.Get(), waiter.received.Get());
}
}  // namespace
