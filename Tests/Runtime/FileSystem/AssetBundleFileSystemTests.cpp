// Tests of the archive redirect handler: mounting with the first redirect and
// unmounting with the last, the relative-path rule, where redirected entries
// end up, bounded redirect chains, and binding on threads while the table
// and the mount list change.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/LocalFileSystemHandler.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

namespace
{
class ArchiveRedirectTest : public testing::Test
{
protected:
    // Both handlers are reached through process-wide functions, so redirects and mounts left by
    // one test would otherwise show up in the next.
    void TearDown() override
    {
        DestroyAssetBundleFileSystem();
        GetFileSystem()->Unmount(Memory());
    }

    // Fetched at each use instead of being stored, because TearDown destroys the object.
    AssetBundleFileSystem* Archive() { return GetAssetBundleFileSystem(); }
    FileSystemHandler* Local() { return GetFileSystem()->GetLocalFileSystem(); }
    MemoryFileSystem* Memory() { return GetFileSystem()->GetMemoryFileSystem(); }
    // Asks the file system who answers for an archive path. The path itself needs no redirect for
    // this.
    bool ArchiveMounted() { return GetFileSystem()->FindHandler("archive:/probe") == Archive(); }
};
} // namespace

TEST_F(ArchiveRedirectTest, MountedWhileItHoldsRedirects)
{
    EXPECT_FALSE(ArchiveMounted());
    Archive()->AddRedirect("archive:/cab/one", "/data/one");
    EXPECT_TRUE(ArchiveMounted());
    Archive()->AddRedirect("archive:/cab/two", "/data/two");
    // Removing an unknown path must not be counted as removing one of the two redirects held.
    Archive()->RemoveRedirect("archive:/cab/none");
    EXPECT_TRUE(ArchiveMounted()) << "removing nothing changes nothing";
    Archive()->RemoveRedirect("archive:/cab/one");
    EXPECT_TRUE(ArchiveMounted());
    Archive()->RemoveRedirect("archive:/cab/two");
    EXPECT_FALSE(ArchiveMounted());
    // Mounting has to work again after the last redirect has gone, not just the first time.
    Archive()->AddRedirect("archive:/cab/three", "/data/three");
    EXPECT_TRUE(ArchiveMounted());
    EXPECT_EQ(Local(), FileEntry("archive:/cab/three").GetHandler());
}

TEST_F(ArchiveRedirectTest, EntriesAreRewrittenToTheTarget)
{
    Archive()->AddRedirect("archive:/cab/file", "/data/first");
    // A second redirect for the same path replaces the target of the first.
    Archive()->AddRedirect("archive:/cab/file", "/data/second");
    struct Case
    {
        const char* path;
        const char* bound;
    };
    // A doubled slash after the colon finds the same redirect, while different letter case
    // doesn't. A path without a redirect keeps its name and is bound to the local handler.
    const Case cases[] = {
        {"archive:/cab/file", "/data/second"},
        {"archive://cab/file", "/data/second"},
        {"archive:/Cab/File", "archive:/Cab/File"},
        {"archive:/cab/other", "archive:/cab/other"},
    };
    for (const Case& c : cases)
    {
        FileEntry entry(c.path);
        EXPECT_STREQ(c.bound, entry.GetPath()) << c.path;
        EXPECT_EQ(Local(), entry.GetHandler()) << c.path;
    }
    FileEntry unredirected("archive:/cab/other");
    EXPECT_FALSE(unredirected.Exists());

    // The replaced target doesn't come back: after one removal the path has no redirect at all and
    // stays as written.
    Archive()->RemoveRedirect("archive:/cab/file");
    FileEntry copy = FileEntry("archive:/cab/file");
    EXPECT_STREQ("archive:/cab/file", copy.GetPath());
}

TEST_F(ArchiveRedirectTest, MemoryTargetsGoToTheMemoryHandlerWhileItIsMounted)
{
    Archive()->AddRedirect("archive:/cab/mem", "mem:/cab/mem");
    // The target is judged when an entry is bound, not when the redirect is added. So the same
    // redirect leads to the local handler here and to the memory handler once that is mounted.
    EXPECT_EQ(Local(), FileEntry("archive:/cab/mem").GetHandler());
    GetFileSystem()->MountMemoryFileSystem();
    FileEntry entry("archive:/cab/mem");
    EXPECT_EQ(Memory(), entry.GetHandler());
    EXPECT_STREQ("mem:/cab/mem", entry.GetPath());
}

TEST_F(ArchiveRedirectTest, RedirectChainsAreFollowedButCyclesFail)
{
    ScratchFolder scratch;
    const std::string real = scratch.Write("real", "r");
    Archive()->AddRedirect("archive:/a", "archive:/b");
    // Two steps lead from a through b to a real file, so Exists can confirm that the chain ends at
    // the right place.
    Archive()->AddRedirect("archive:/b", real.c_str());
    FileEntry chained("archive:/a");
    EXPECT_EQ(real, chained.GetPath());
    EXPECT_TRUE(chained.Exists());

    // Replaces the target of b, so a leads to b and b back to a.
    Archive()->AddRedirect("archive:/b", "archive:/a");
    testing::internal::CaptureStdout();
    FileEntry cycle("archive:/a");
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("is there a redirect cycle?"));
    // The entry is left without a handler when the chain doesn't end, and Exists must cope with
    // that.
    EXPECT_EQ(nullptr, cycle.GetHandler());
    EXPECT_FALSE(cycle.Exists());
}

TEST_F(ArchiveRedirectTest, ReservedRelativePathsAreRefused)
{
    testing::internal::CaptureStdout();
    Archive()->AddRedirect("archive:/", "/data/x");
    Archive()->AddRedirect("archive:/<>", "/data/x");
    // A null path is refused too, without a crash.
    Archive()->AddRedirect(nullptr, "/data/x");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("its relative path is reserved"));
    // Covers all three calls, since a single accepted redirect would have mounted the handler.
    EXPECT_FALSE(ArchiveMounted());
}

TEST_F(ArchiveRedirectTest, HandlerAnswers)
{
    EXPECT_STREQ("ArchiveRedirect", Archive()->GetName());
    EXPECT_TRUE(Archive()->IsAbsolute("archive:/x"));
    // The prefix needs a forward slash; a backslash doesn't count.
    EXPECT_FALSE(Archive()->IsAbsolute("archive:\\x"));
    EXPECT_EQ("archive:/x", Archive()->ToAbsolute("x"));
    // A path that is absolute already comes back as it is, without a second prefix.
    EXPECT_EQ("archive:/x", Archive()->ToAbsolute("archive:/x"));
    FileEntry entry;
    // Deleting reports success even for an empty entry, while Exists denies that there is a file.
    EXPECT_TRUE(Archive()->ForceDelete(entry));
    EXPECT_FALSE(Archive()->Exists(entry));
}

TEST_F(ArchiveRedirectTest, BindingOnThreadsWhileRedirectsAndMountsChange)
{
    // This redirect stays throughout, so the removals in the loop below never take the last one
    // and the archive handler remains mounted.
    Archive()->AddRedirect("archive:/stable", "/data/stable");
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> binders;
    for (int t = 0; t < 4; ++t)
    {
        binders.emplace_back(
            [&]
            {
                while (!stop.load())
                {
                    // This redirect never changes, so each binding must give exactly its target,
                    // whatever happens to the others meanwhile.
                    FileEntry entry("archive:/stable");
                    if (std::string(entry.GetPath()) != "/data/stable" || entry.GetHandler() == nullptr)
                        ++wrong;
                    // This path may or may not be redirected at the moment, so either result is
                    // fine as long as some handler is bound.
                    FileEntry other("archive:/churn/7");
                    if (other.GetHandler() == nullptr)
                        ++wrong;
                }
            });
    }
    for (int round = 0; round < 2000; ++round)
    {
        // The rounds reuse 16 paths, so the path that the binders ask for is added and removed 125
        // times in 2000 rounds.
        const std::string path = "archive:/churn/" + std::to_string(round % 16);
        Archive()->AddRedirect(path.c_str(), "/data/churn");
        // Changes the mount list while the redirect exists, so binders meet changes of both tables
        // in many combinations.
        GetFileSystem()->MountMemoryFileSystem();
        Archive()->RemoveRedirect(path.c_str());
        GetFileSystem()->Unmount(Memory());
    }
    // The binders loop until they see this, so it must come before the joins.
    stop.store(true);
    for (std::thread& binder : binders)
        binder.join();
    EXPECT_EQ(0, wrong.load());
}
