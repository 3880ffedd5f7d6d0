// Asset bundles loaded from files the project's writer makes and from the
// same bytes in memory: their assets found by path, short name and class,
// the main asset, the refusals (missing, unreadable, already loaded, made
// for another runtime, no bundle object) and what a load leaves behind
// after it is unloaded.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCreateOperation.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/AssetBundleLoading.h"
#include "Runtime/Player/Loading/AssetBundleUnloading.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Player/Loading/Unload/StoredObjectsTest.h"
#include "Tests/Support/AssetBundleFileSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr int kAnyObject = 0;
constexpr char kWelcomeText[] = "Welcome to the bookstore!";
constexpr char kIncompatible[] = "is not compatible with this newer version of the Moxel runtime";
constexpr char kSameFiles[] = "another AssetBundle with the same files are already loaded";

bool IsOfClass(Object& candidate, const void* classID)
{
    return candidate.IsDerivedFrom(*static_cast<const int*>(classID));
}

// Loads the bundle's assets of a class, as the script calls do.
class BundleQueries
{
public:
    explicit BundleQueries(AssetBundle& bundle) : m_Bundle(bundle) {}

    Object* Load(const char* name, int classID) { return m_Bundle.LoadAsset(name, &IsOfClass, &classID); }
    std::vector<std::string> NamesWithSubAssets(const char* name, int classID)
    {
        AssetBundle::ObjectList found;
        m_Bundle.LoadAssetWithSubAssets(name, &IsOfClass, &classID, found);
        std::vector<std::string> names;
        for (Object* object : found)
            names.push_back(object->GetName());
        return names;
    }

private:
    AssetBundle& m_Bundle;
};

class AssetBundleLoadingTest : public StoredObjectsTest
{
protected:
    void TearDown() override
    {
        for (int32_t instanceID : m_Bundles)
        {
            if (auto* bundle = DynamicObjectCast<AssetBundle>(Object::IDToPointer(instanceID)))
                UnloadAssetBundleFiles(*bundle, true);
        }
        StoredObjectsTest::TearDown();
    }

    template <class T>
    static T& Named(const char* name)
    {
        T& made = static_cast<T&>(*MakeAsset(T::kClassID));
        made.SetName(name);
        return made;
    }

    static TextAsset& Text(const char* name, const char* text)
    {
        TextAsset& asset = Named<TextAsset>(name);
        asset.SetText(text);
        return asset;
    }

    // The shop's bundle: two texts, a texture with a sprite-like sub-asset
    // (a second texture under the same path), a crate with its transform
    // as the main asset, and a key in capitals.
    BundleSpec ShopBundle()
    {
        Moxel::GameObject& crate = CreateGameObject("Crate", "Transform", nullptr);
        BundleSpec bundle;
        bundle.assets = {
            {"assets/texts/welcome.txt", &Text("welcome", kWelcomeText), {}},
            {"assets/props/crate.prefab", &crate, {crate.QueryTransform()}},
            {"assets/art/wood.png", &Named<Texture2D>("wood"), {}},
            {"assets/art/wood.png", &Named<Texture2D>("wood grain"), {}},
            {"assets/old/welcome.txt", &Text("old welcome", "Hello"), {}},
            {"assets/Art/Sign.png", &Named<Texture2D>("sign"), {}},
        };
        bundle.mainAsset = 1;
        return bundle;
    }

    std::string Write(const char* name, const BundleSpec& bundle)
    {
        const std::string path = m_Folder + "/" + name;
        EXPECT_TRUE(WriteAssetBundleFile(path, bundle));
        return path;
    }

    AssetBundle* Keep(AssetBundle* bundle)
    {
        if (bundle != nullptr)
            m_Bundles.push_back(bundle->GetInstanceID());
        return bundle;
    }

    AssetBundle* FromFile(const std::string& path, bool check = true)
    {
        return Keep(LoadAssetBundleFromFile(path.c_str(), check));
    }

    AssetBundle* FromMemory(const std::vector<uint8_t>& bytes, bool check = true)
    {
        return Keep(LoadAssetBundleFromMemory(bytes.data(), bytes.size(), "http://127.0.0.1/shop", check));
    }

    std::vector<int32_t> m_Bundles;
};

struct LookupCase
{
    const char* query;
    int classID;
    const char* expectedName;  // null: nothing is found
};

// The query is lowered and its "\" read as "/"; a name without "/" is a
// short name (with or without its extension); stored keys are compared as
// they are, so a key in capitals is never found by name.
const LookupCase kLookups[] = {
    {"assets/texts/welcome.txt", TextAsset::kClassID, "welcome"},
    {"Assets/Texts/Welcome.TXT", TextAsset::kClassID, "welcome"},
    {"assets\\texts\\welcome.txt", TextAsset::kClassID, "welcome"},
    {"Welcome", TextAsset::kClassID, "old welcome"},
    {"welcome.txt", TextAsset::kClassID, "old welcome"},
    {"texts/welcome", TextAsset::kClassID, nullptr},
    {"welcome", Texture2D::kClassID, nullptr},
    {"crate", Moxel::GameObject::kClassID, "Crate"},
    {"crate", Transform::kClassID, nullptr},
    {"wood", Texture2D::kClassID, "wood"},
    {"assets/art/sign.png", Texture2D::kClassID, nullptr},
    {"sign", Texture2D::kClassID, nullptr},
    {"", kAnyObject, nullptr},
};

TEST_F(AssetBundleLoadingTest, AssetsAreFoundByPathShortNameAndClass)
{
    AssetBundle* bundle = FromFile(Write("shop.bundle", ShopBundle()));
    ASSERT_NE(nullptr, bundle);
    BundleQueries queries(*bundle);
    for (const LookupCase& test : kLookups)
    {
        SCOPED_TRACE(test.query);
        Object* found = queries.Load(test.query, test.classID);
        EXPECT_STREQ(test.expectedName, found != nullptr ? found->GetName() : nullptr);
    }
}

// A scene's preload list grows by the slices of the records that hold its
// IDs, taken from the first named bundle that holds each; unknown names,
// IDs no record holds and IDs already listed add nothing.
TEST_F(AssetBundleLoadingTest, DependenciesAddTheSlicesOfTheFirstNamedBundleThatHoldsAnID)
{
    BundleSpec woodSpec;
    woodSpec.name = "wood";
    woodSpec.assets = {{"assets/art/wood.png", &Named<Texture2D>("wood"), {&Named<Texture2D>("wood grain")}}};
    Moxel::GameObject& crate = CreateGameObject("Crate", "Transform", nullptr);
    BundleSpec propsSpec;
    propsSpec.name = "props";
    propsSpec.assets = {{"assets/props/crate.prefab", &crate, {crate.QueryTransform()}}};
    AssetBundle* wood = FromFile(Write("wood.bundle", woodSpec));
    AssetBundle* props = FromFile(Write("props.bundle", propsSpec));
    ASSERT_NE(nullptr, wood);
    ASSERT_NE(nullptr, props);
    const int32_t board = wood->m_PreloadTable[0].GetInstanceID();
    const int32_t grain = wood->m_PreloadTable[1].GetInstanceID();
    const int32_t box = props->m_PreloadTable[0].GetInstanceID();
    const int32_t boxTransform = props->m_PreloadTable[1].GetInstanceID();
    struct Case
    {
        std::vector<std::string> dependencies;
        std::vector<int32_t> listed;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{}, {board}, {board}},
        {{"nowhere", "wood"}, {board}, {board, grain}},
        {{"props", "wood"}, {box, board}, {box, board, boxTransform, grain}},
        {{"wood"}, {grain, board}, {grain, board}},
        {{"props"}, {board}, {board}},
    };
    for (const Case& c : cases)
    {
        std::vector<int32_t> instanceIDs = c.listed;
        GetAssetBundleManager().ExpandPreloadDependencies(c.dependencies, instanceIDs);
        EXPECT_EQ(c.expected, instanceIDs) << c.dependencies.size() << " names, " << c.listed.size() << " listed";
    }
}

// The objects were destroyed after writing: what comes back was read.
TEST_F(AssetBundleLoadingTest, LoadedAssetsAreReadFromTheFile)
{
    AssetBundle* bundle = FromFile(Write("shop.bundle", ShopBundle()));
    ASSERT_NE(nullptr, bundle);
    auto* welcome =
        static_cast<TextAsset*>(BundleQueries(*bundle).Load("assets/texts/welcome.txt", TextAsset::kClassID));
    ASSERT_NE(nullptr, welcome);
    EXPECT_EQ(kWelcomeText, std::string(welcome->GetText().c_str()));
    EXPECT_TRUE(welcome->IsPersistent());
    EXPECT_TRUE(GetAssetBundleManager().IsBundleLoaded(*bundle));
}

TEST_F(AssetBundleLoadingTest, AllAssetsOfANameOrOfTheWholeBundleInKeyOrder)
{
    AssetBundle* bundle = FromFile(Write("shop.bundle", ShopBundle()));
    ASSERT_NE(nullptr, bundle);
    BundleQueries queries(*bundle);
    EXPECT_EQ((std::vector<std::string>{"wood", "wood grain"}), queries.NamesWithSubAssets("wood", kAnyObject));
    EXPECT_EQ((std::vector<std::string>{"sign", "wood", "wood grain"}),
              queries.NamesWithSubAssets("", Texture2D::kClassID));
    EXPECT_EQ((std::vector<std::string>{"old welcome", "welcome"}), queries.NamesWithSubAssets("", TextAsset::kClassID));
    EXPECT_TRUE(queries.NamesWithSubAssets("shelf", kAnyObject).empty());
}

// A short name matching two keys stands for the first in key order only.
TEST_F(AssetBundleLoadingTest, AShortNameOfTwoKeysStandsForTheFirstInKeyOrder)
{
    AssetBundle* bundle = FromFile(Write("shop.bundle", ShopBundle()));
    ASSERT_NE(nullptr, bundle);
    const AssetBundle::Range range = bundle->GetPathRange("welcome");
    ASSERT_NE(range.first, range.second);
    EXPECT_EQ("assets/old/welcome.txt", std::string(range.first->first.c_str()));
    EXPECT_EQ(1, std::distance(range.first, range.second));
}

TEST_F(AssetBundleLoadingTest, TheMainAssetComesWithWhatItsSliceLoads)
{
    AssetBundle* bundle = FromFile(Write("shop.bundle", ShopBundle()));
    ASSERT_NE(nullptr, bundle);
    auto* crate = DynamicObjectCast<Moxel::GameObject>(bundle->GetMainAsset());
    ASSERT_NE(nullptr, crate);
    EXPECT_STREQ("Crate", crate->GetName());
    ASSERT_NE(nullptr, crate->QueryTransform());

    BundleSpec withoutMain = ShopBundle();
    withoutMain.mainAsset = -1;
    AssetBundle* other = FromFile(Write("plain.bundle", withoutMain));
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(nullptr, other->GetMainAsset());
}

TEST_F(AssetBundleLoadingTest, TheBundleObjectMaySitAtTheSecondLocalIdentifier)
{
    BundleSpec bundle = ShopBundle();
    bundle.bundleLocalID = 2;
    AssetBundle* loaded = FromFile(Write("second.bundle", bundle));
    ASSERT_NE(nullptr, loaded);
    EXPECT_NE(nullptr, BundleQueries(*loaded).Load("welcome", TextAsset::kClassID));
}

TEST_F(AssetBundleLoadingTest, BytesInMemoryLoadLikeTheFileAndGoWithTheBundle)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(Write("shop.bundle", ShopBundle()));
    AssetBundle* bundle = FromMemory(bytes);
    ASSERT_NE(nullptr, bundle);
    EXPECT_NE(nullptr, BundleQueries(*bundle).Load("welcome", TextAsset::kClassID));
    ASSERT_NE(nullptr, bundle->m_Archive);
    const std::string memoryFile = bundle->m_Archive->GetFiles().front().target.c_str();
    EXPECT_TRUE(IsFileCreated(memoryFile.c_str()));

    UnloadAssetBundleFiles(*bundle, true);
    EXPECT_FALSE(IsFileCreated(memoryFile.c_str()));
    // Unloaded, the same bytes load again.
    EXPECT_NE(nullptr, FromMemory(bytes));
}

// A download keeps the bundle made from its data: asking again gives that
// bundle, not a refusal of the same files; once it is unloaded, a new one.
TEST_F(AssetBundleLoadingTest, ADownloadsBundleIsMadeOnceWhileItLives)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(Write("shop.bundle", ShopBundle()));
    int32_t madeBundle = 0;
    LogCapture log;
    AssetBundle* first = Keep(GetAssetBundleOfDownload(madeBundle, bytes.data(), bytes.size(), "http://127.0.0.1/s"));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first->GetInstanceID(), madeBundle);
    EXPECT_EQ(first, GetAssetBundleOfDownload(madeBundle, bytes.data(), bytes.size(), "http://127.0.0.1/s"));
    EXPECT_FALSE(log.Contains(kSameFiles));

    const int32_t firstID = first->GetInstanceID();
    UnloadAssetBundleFiles(*first, true);
    AssetBundle* second = Keep(GetAssetBundleOfDownload(madeBundle, bytes.data(), bytes.size(), "http://127.0.0.1/s"));
    ASSERT_NE(nullptr, second);
    EXPECT_NE(firstID, second->GetInstanceID());

    int32_t none = 0;
    const std::string text = "not a bundle";
    EXPECT_EQ(nullptr, GetAssetBundleOfDownload(none, text.data(), text.size(), "http://127.0.0.1/t"));
    EXPECT_EQ(0, none);
}

// The bundle object lies in the file it unloads: unloading with the loaded
// objects takes it along, without the assets it gave out when they stay.
TEST_F(AssetBundleLoadingTest, UnloadingTakesTheBundleAndOptionallyItsAssets)
{
    for (bool unloadAllLoadedObjects : {false, true})
    {
        SCOPED_TRACE(unloadAllLoadedObjects);
        AssetBundle* bundle = FromFile(Write("shop.bundle", ShopBundle()));
        ASSERT_NE(nullptr, bundle);
        const int32_t bundleID = bundle->GetInstanceID();
        const int32_t welcomeID =
            BundleQueries(*bundle).Load("assets/texts/welcome.txt", TextAsset::kClassID)->GetInstanceID();
        UnloadAssetBundleFiles(*bundle, unloadAllLoadedObjects);
        EXPECT_FALSE(IsLoaded(bundleID));
        EXPECT_EQ(!unloadAllLoadedObjects, IsLoaded(welcomeID));
        EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded("archive:/CAB-shop/CAB-shop"));
        if (Object* kept = Object::IDToPointer(welcomeID))
            DestroySingleObject(kept);
    }
}

// A second load of the same files is refused and leaves the first intact.
TEST_F(AssetBundleLoadingTest, TheSameFilesLoadOnceAtATime)
{
    const std::string path = Write("shop.bundle", ShopBundle());
    AssetBundle* first = FromFile(path);
    ASSERT_NE(nullptr, first);
    LogCapture log;
    EXPECT_EQ(nullptr, FromFile(path));
    EXPECT_EQ(1u, log.Count("The AssetBundle '" + path + "' can't be loaded because " + kSameFiles));

    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    ASSERT_NE(nullptr, FromMemory(bytes));
    EXPECT_EQ(nullptr, FromMemory(bytes));
    EXPECT_EQ(1u, log.Count(std::string("The AssetBundle 'http://127.0.0.1/shop' can't be loaded because ") + kSameFiles));
    EXPECT_NE(nullptr, BundleQueries(*first).Load("welcome", TextAsset::kClassID));
}

TEST_F(AssetBundleLoadingTest, MissingAndUnreadableFilesAreRefusedAndLeaveNothingMounted)
{
    LogCapture log;
    const std::string missing = m_Folder + "/missing.bundle";
    EXPECT_EQ(nullptr, FromFile(missing));
    EXPECT_EQ(1u, log.Count("The AssetBundle '" + missing + "' can't be loaded because its file does not exist."));

    const std::string garbage = m_Folder + "/garbage.bundle";
    const std::string text = "not a serialized file";
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), garbage.c_str()));
    for (bool fromMemory : {false, true})
    {
        AssetBundle* bundle = fromMemory ? FromMemory(std::vector<uint8_t>(text.begin(), text.end())) : FromFile(garbage);
        EXPECT_EQ(nullptr, bundle);
    }
    EXPECT_EQ(2u, log.Count("can't be loaded because it was not built with the right version or build target."));
    EXPECT_FALSE(IsFileCreated("archive:/CAB-garbage/CAB-garbage"));
    // Nothing of the refused loads stands in the way of a good one.
    EXPECT_NE(nullptr, FromFile(Write("garbage.bundle", ShopBundle())));
}

struct RefusalCase
{
    const char* name;
    uint32_t runtimeCompatibility;
    int64_t bundleLocalID;
};

// With the check on, a bundle for another runtime, or a file without a
// bundle object, is refused and unloaded with its objects; with it off the
// bundle is taken as it is.
const RefusalCase kRefusals[] = {
    {"oldruntime", 0, 1},
    {"nobundle", 1, 0},
};

TEST_F(AssetBundleLoadingTest, TheCompatibilityCheckRefusesBundlesThisRuntimeCannotUse)
{
    for (const RefusalCase& test : kRefusals)
    {
        SCOPED_TRACE(test.name);
        BundleSpec spec = ShopBundle();
        spec.runtimeCompatibility = test.runtimeCompatibility;
        spec.bundleLocalID = test.bundleLocalID;
        const std::string path = Write((std::string(test.name) + ".bundle").c_str(), spec);
        LogCapture log;
        EXPECT_EQ(nullptr, FromFile(path));
        EXPECT_EQ(1u, log.Count("The AssetBundle '" + path + "' could not be loaded because it " + kIncompatible +
                                ". Rebuild the AssetBundle to fix this error."));
        const std::string archivePath = std::string("archive:/CAB-") + test.name + "/CAB-" + test.name;
        EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded(archivePath.c_str()));

        AssetBundle* unchecked = FromFile(path, false);
        ASSERT_NE(nullptr, unchecked);
        EXPECT_EQ(test.bundleLocalID != 0, BundleQueries(*unchecked).Load("welcome", TextAsset::kClassID) != nullptr);
    }
}

TEST_F(AssetBundleLoadingTest, TheCreationOperationRefersToItsBundleWhileItLives)
{
    auto* operation = new AssetBundleCreateOperation();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(0.0f, operation->GetProgress());
    EXPECT_TRUE(operation->GetCheckCompatibility());
    operation->DisableCompatibilityChecks();
    EXPECT_FALSE(operation->GetCheckCompatibility());

    static int resumed = 0;
    operation->SetCompletionHook([](void*) { ++resumed; }, nullptr);
    AssetBundle* bundle = FromFile(Write("shop.bundle", ShopBundle()), operation->GetCheckCompatibility());
    operation->Complete(bundle);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1.0f, operation->GetProgress());
    EXPECT_EQ(1, resumed);
    EXPECT_EQ(bundle, operation->GetAssetBundle());

    UnloadAssetBundleFiles(*bundle, false);
    EXPECT_EQ(nullptr, operation->GetAssetBundle());
    operation->Release();
}
}  // namespace
