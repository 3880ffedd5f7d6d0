// The disk cache: folders made on demand, the "__info" record, and space
// made by evicting folders this run has not used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Host/StandardPaths.h"
#include "Runtime/AssetBundles/DiskCache.h"
#include "Runtime/FileSystem/FileFunctions.h"

namespace
{
// Any tree left under this name by an earlier run is removed first, since its files would still
// take up space in the cache under test. The name keeps the tests' folders apart.
std::string FreshRoot(const char* name)
{
    const std::string root = GetCachesFolderPath() + "/" + name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}

void WriteBytes(const std::string& path, size_t count)
{
    std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}
}  // namespace

TEST(DiskCache, FolderIsMadeOnDemandAndOnlyWhenAsked)
{
    DiskCache cache(FreshRoot("DiskCacheFolders"), 1024);
    EXPECT_EQ(cache.GetFolderPath("absent", false), "");
    const std::string made = cache.GetFolderPath("made", true);
    EXPECT_EQ(made, cache.GetRootPath() + "/made");
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(cache.GetFolderPath("made", false), made);
}

TEST(DiskCache, InfoRecordListsItsPathsWithTheTime)
{
    DiskCache cache(FreshRoot("DiskCacheInfo"), 1024);
    const std::string folder = cache.GetFolderPath("item", true);
    const std::vector<std::string> paths = {folder + "/1.cache", folder + "/2.cache"};
    // The next lines fix the format: a "-1" marker, the time, the number of paths, then one path a
    // line. For two paths and time 1234 that is "-1\n1234\n2\n" followed by the paths.
    ASSERT_TRUE(WriteCacheFolderInfo(folder, paths, 1234));
    std::string text;
    ASSERT_TRUE(ReadStringFromFile(text, (folder + "/__info").c_str()));
    EXPECT_EQ(text, "-1\n1234\n2\n" + paths[0] + "\n" + paths[1] + "\n");
    time_t time = 0;
    std::vector<std::string> read;
    ASSERT_TRUE(ReadCacheFolderInfo(folder, &time, read));
    EXPECT_EQ(time, 1234);
    EXPECT_EQ(read, paths);

    // Each text breaks one rule of the format: the first line must be -1, the count must not
    // exceed the paths that follow (3 counted, 1 given), it must not be negative, and the file
    // must not be empty.
    const struct
    {
        const char* what;
        const char* text;
    } bad[] = {{"no marker", "0\n1\n0\n"},
               {"fewer paths than counted", "-1\n1\n3\na\n"},
               {"negative count", "-1\n1\n-2\n"},
               {"empty", ""}};
    for (const auto& c : bad)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the read below.
        std::ofstream(folder + "/__info") << c.text;
        EXPECT_FALSE(ReadCacheFolderInfo(folder, nullptr, read)) << c.what;
        // A failed read must also empty the list, which still held the two good paths before the
        // first bad case.
        EXPECT_TRUE(read.empty()) << c.what;
    }
    std::filesystem::remove(folder + "/__info");
    EXPECT_FALSE(ReadCacheFolderInfo(folder, nullptr, read));
}

TEST(DiskCache, ReserveEvictsTheOldestFoldersThisRunHasNotUsed)
{
    const std::string root = FreshRoot("DiskCacheReserve");
    for (const char* name : {"old", "older"})
    {
        std::filesystem::create_directories(root + "/" + name);
        WriteBytes(root + "/" + name + "/data", 400);
    }
    WriteCacheFolderInfo(root + "/old", {}, 200);
    WriteCacheFolderInfo(root + "/older", {}, 100);
    // The two data files hold 800 bytes and the used folder adds 150, so 950 of 1100 are taken,
    // plus the small records. Reserving 100 fits. Reserving 300 would make 1250, so "older" (time
    // 100) goes, leaving about 850.
    DiskCache cache(root, 1100);
    const std::string used = cache.GetFolderPath("used", true);
    WriteBytes(used + "/data", 150);
    EXPECT_TRUE(cache.Reserve(100)) << "fits without evicting";
    EXPECT_TRUE(std::filesystem::exists(root + "/older"));
    EXPECT_TRUE(cache.Reserve(300));
    EXPECT_FALSE(std::filesystem::exists(root + "/older")) << "oldest first";
    EXPECT_TRUE(std::filesystem::exists(root + "/old"));
    // Even with "old" gone, the 150 bytes of the used folder and 1000 more make 1150, past the
    // limit of 1100.
    EXPECT_FALSE(cache.Reserve(1000)) << "the used folder is never evicted";
    EXPECT_TRUE(std::filesystem::exists(used));
    // This is more than the whole limit, so no eviction could make room for it.
    EXPECT_FALSE(cache.Reserve(2000));
}
