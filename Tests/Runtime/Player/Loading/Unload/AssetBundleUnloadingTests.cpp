// Unloading an asset bundle's files: stored objects read through the
// asset-bundle file system's archive paths, the persistent manager's streams
// and the bundle's three sources of file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/AssetBundleUnloading.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Player/Loading/Unload/StoredObjectsTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr char kSceneFile[] = "CAB-shop";
// The .resS extension makes this a non-serialized file for IsSerializedFileExtension, while
// kSceneFile has no extension and counts as serialized. The stream checks after unloading depend
// on that difference.
constexpr char kResourceFile[] = "CAB-shop.resS";
constexpr char kAlreadyUnloaded[] = "Resource file has already been unloaded.";

// Where the bundle gets the names of its files. The first two sources reach the files through
// redirects, the third through an archive, so StoreBundleFiles and MakeBundle must be given the
// same value.
enum class Source
{
    kFileNames,
    kDownloadStream,
    kArchiveBehindADecompressingStream,
};

class AssetBundleUnloadingTest : public StoredObjectsTest
{
protected:
    void TearDown() override
    {
        // Redirects belong to the shared file system, not to the fixture, so they are taken down
        // here however the test ended.
        for (const char* name : {kSceneFile, kResourceFile})
            GetAssetBundleFileSystem()->RemoveRedirect(ArchivePath(name).c_str());
        StoredObjectsTest::TearDown();
    }

    static std::string ArchivePath(const char* name)
    {
        // The prefix is built from kSceneFile for both names, so the two files share one folder:
        // "archive:/CAB-shop/CAB-shop" and "archive:/CAB-shop/CAB-shop.resS".
        return std::string(GetAssetBundleArchivePrefix(kSceneFile).c_str()) + name;
    }

    // Both files written, reached through their archive paths, and one
    // object of each read: the material and the texture.
    std::vector<int32_t> StoreBundleFiles(Source source)
    {
        const std::string scene = WriteObjects(kSceneFile, {MakeAsset(Material::kClassID)});
        const std::string resource = WriteObjects(kResourceFile, {MakeAsset(kTexture2DClassID)});
        if (source == Source::kArchiveBehindADecompressingStream)
        {
            // No redirect is added on this branch: the archive alone must make the archive paths
            // readable, since LoadStored below goes through them. The fixture does not free the
            // archive; MakeBundle hands it to the bundle.
            AssetBundleArchive::FileList files;
            files.push_back({CoreString(kSceneFile), CoreString(scene.c_str())});
            files.push_back({CoreString(kResourceFile), CoreString(resource.c_str())});
            m_Archive = LabelNewObject<AssetBundleArchive>(kMemFileId, GetAssetBundleArchivePrefix(kSceneFile).c_str(),
                                                           std::move(files));
        }
        else
        {
            GetAssetBundleFileSystem()->AddRedirect(ArchivePath(kSceneFile).c_str(), scene.c_str());
            GetAssetBundleFileSystem()->AddRedirect(ArchivePath(kResourceFile).c_str(), resource.c_str());
        }
        // Reading comes after the paths are set up. The order of the result is relied on: index 0
        // comes from the scene file, index 1 from the resource file.
        std::vector<int32_t> loaded = LoadStored(ArchivePath(kSceneFile), 1);
        loaded.push_back(LoadStored(ArchivePath(kResourceFile), 1)[0]);
        return loaded;
    }

    // For the archive source StoreBundleFiles must have run first, because it sets m_Archive. The
    // bundle is also registered with the manager, as a loaded one would be.
    AssetBundle& MakeBundle(Source source)
    {
        auto& bundle = *ProduceObject<AssetBundle>();
        switch (source)
        {
            case Source::kFileNames:
                bundle.m_FileNames = {CoreString(kSceneFile), CoreString(kResourceFile)};
                break;
            case Source::kDownloadStream:
                m_Stream.state = AssetBundleDownloadStream::kDecompressed;
                m_Stream.files = {{CoreString(kSceneFile), 100}, {CoreString(kResourceFile), 200}};
                bundle.m_DownloadStream = &m_Stream;
                break;
            case Source::kArchiveBehindADecompressingStream:
                // The stream is attached but still decompressing, so this case has the names come
                // from the archive beside it.
                m_Stream.state = AssetBundleDownloadStream::kDecompressing;
                bundle.m_DownloadStream = &m_Stream;
                bundle.m_Archive = m_Archive;
                break;
        }
        GetAssetBundleManager().AddBundle(bundle);
        return bundle;
    }

    // The bundle keeps a pointer to this stream, so it is a member that outlives each bundle. One
    // stream serves all passes: the state is set anew, but a file list filled for kDownloadStream
    // stays in it.
    AssetBundleDownloadStream m_Stream;
    AssetBundleArchive* m_Archive = nullptr;
};

TEST_F(AssetBundleUnloadingTest, UnloadingForgetsTheFilesAndDestroysTheirObjectsOnlyWhenAsked)
{
    for (Source source : {Source::kFileNames, Source::kDownloadStream, Source::kArchiveBehindADecompressingStream})
    {
        for (bool unloadAll : {false, true})
        {
            SCOPED_TRACE(testing::Message() << static_cast<int>(source) << " " << unloadAll);
            const std::vector<int32_t> loaded = StoreBundleFiles(source);
            AssetBundle& bundle = MakeBundle(source);
            // Taken before the unload, which destroys the bundle and leaves the reference
            // unusable.
            const int32_t bundleID = bundle.GetInstanceID();

            LogCapture log;
            UnloadAssetBundleFiles(bundle, unloadAll);
            EXPECT_EQ(0u, log.Count(kAlreadyUnloaded));
            EXPECT_FALSE(IsLoaded(bundleID));
            // Both sides are negated, so this expects the object to be loaded exactly when
            // unloadAll is false: with false, true must differ from !IsLoaded, so IsLoaded is
            // true; with true, IsLoaded must be false.
            EXPECT_NE(!unloadAll, !IsLoaded(loaded[0]));
            EXPECT_NE(!unloadAll, !IsLoaded(loaded[1]));
            // Only the serialized file is closed; the resource file is left open.
            EXPECT_FALSE(GetPersistentManager()->IsStreamOpen(ArchivePath(kSceneFile).c_str()));
            EXPECT_TRUE(GetPersistentManager()->IsStreamOpen(ArchivePath(kResourceFile).c_str()));
            // A later reference to the files does not find the objects.
            for (const char* name : {kSceneFile, kResourceFile})
            {
                EXPECT_FALSE(IsFileCreated(ArchivePath(name).c_str())) << name;
                // Asking for the same path and local ID must give a new instance ID even when the
                // old objects were kept, so a reloaded file cannot be mistaken for them.
                const int32_t later =
                    GetPersistentManager()->InstanceIDForPathAndLocalID(ArchivePath(name).c_str(), 1);
                EXPECT_NE(loaded[0], later);
                EXPECT_NE(loaded[1], later);
            }
            // With unloadAll false the two objects are still alive and would otherwise carry over
            // into the next pass.
            for (int32_t instanceID : loaded)
                DestroySingleObject(Object::IDToPointer(instanceID));
            // The unload leaves this stream open, and the next pass stores a new file under the
            // same archive path, so it is closed by hand.
            GetPersistentManager()->UnloadStream(ArchivePath(kResourceFile).c_str(), true);
        }
    }
}

// None of the three sources is set. Both calls must leave the bundle alive, which is what allows
// the second call and the ID lookup after it, yet the manager no longer lists it.
TEST_F(AssetBundleUnloadingTest, ABundleWithoutFilesLeftOnlyReportsIt)
{
    AssetBundle& bundle = static_cast<AssetBundle&>(MakeRunTime(AssetBundle::kClassID));
    GetAssetBundleManager().AddBundle(bundle);
    LogCapture log;
    UnloadAssetBundleFiles(bundle, true);
    UnloadAssetBundleFiles(bundle, false);
    EXPECT_EQ(2u, log.Count(kAlreadyUnloaded));
    EXPECT_TRUE(IsLoaded(bundle.GetInstanceID()));
    EXPECT_FALSE(GetAssetBundleManager().IsBundleLoaded(bundle));
}

// A download done from the start, with an inner download and a bundle when given.
class FinishedDownload : public WWW
{
public:
    bool IsDone() override { return true; }
    WWW* GetInnerDownload() override { return inner; }
    bool HasFailed() const override { return failed; }
    AssetBundle* GetAssetBundle() override { return bundle; }

    WWW* inner = nullptr;
    bool failed = false;
    AssetBundle* bundle = nullptr;
};

TEST_F(AssetBundleUnloadingTest, ACachedDownloadAnswersItsInnerBundleElseTheCachedOne)
{
    // Two distinct bundles, so that comparing pointers tells which source answered.
    auto& fetched = static_cast<AssetBundle&>(MakeRunTime(AssetBundle::kClassID));
    auto& cached = static_cast<AssetBundle&>(MakeRunTime(AssetBundle::kClassID));
    enum class Answer
    {
        kFetched,
        kCached,
        kNone,
    };
    struct Case
    {
        bool hasInner;
        bool innerFailed;
        bool inCache;
        Answer answer;
    };
    // The first case has both bundles available and expects the inner one to win. A failed inner
    // download falls back to the cache, and without a cached bundle the answer is null.
    for (const Case& each : {Case{true, false, true, Answer::kFetched}, Case{true, true, true, Answer::kCached},
                             Case{false, false, true, Answer::kCached}, Case{true, true, false, Answer::kNone},
                             Case{false, false, false, Answer::kNone}})
    {
        FinishedDownload inner;
        inner.failed = each.innerFailed;
        // Set even when the inner download failed, so {true, true, false} shows that a failed
        // download's bundle is not given out.
        inner.bundle = &fetched;
        FinishedDownload download;
        download.inner = each.hasInner ? &inner : nullptr;
        // An instance ID of 0 stands for no cached bundle.
        download.SetCachedAssetBundleInstanceID(each.inCache ? cached.GetInstanceID() : 0);

        Object* answer = GetAssetBundleFromCachedDownload(download);
        const Object* expected =
            each.answer == Answer::kFetched ? &fetched : each.answer == Answer::kCached ? &cached : nullptr;
        EXPECT_EQ(expected, answer) << each.hasInner << each.innerFailed << each.inCache;
        // Having a cached ID is not enough: in the first case one is set, but the inner bundle
        // answers and the download must not count as served from the cache.
        EXPECT_EQ(each.answer == Answer::kCached, download.IsServedFromCache());
    }
}

TEST(AssetBundleFileKinds, SerializedFilesHaveNoExtensionOrAnAssetsOne)
{
    struct Case
    {
        const char* path;
        bool serialized;
    };
    // Only a dot in the last path component starts an extension: "CAB-1.x/data" has none and is
    // serialized, despite the dot in its folder.
    for (const Case& each : {Case{"archive:/CAB-1/CAB-1", true}, Case{"archive:/CAB-1/level0.assets", true},
                             Case{"archive:/CAB-1/shared.sharedAssets", true}, Case{"archive:/CAB-1/CAB-1.resS", false},
                             Case{"archive:/CAB-1.x/data", true}, Case{"archive:/CAB-1/tex.resource", false}})
        EXPECT_EQ(each.serialized, IsSerializedFileExtension(each.path)) << each.path;
    // The extension is dropped before the folder is formed, so a resource file and its serialized
    // file get the same prefix.
    EXPECT_STREQ("archive:/CAB-1/", GetAssetBundleArchivePrefix("CAB-1.resS").c_str());
    EXPECT_STREQ("archive:/CAB-1/", GetAssetBundleArchivePrefix("CAB-1").c_str());
}
}  // namespace
