// Tests of the local handler's walks below a directory: listing with
// filters, deletion and the lock check, and that none of them follows a
// symbolic link out of the tree or round a cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

namespace
{
// A tree holding a, .h and d/f, plus an outside folder with a file that
// links inside the tree point to.
class LocalWalkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Tree = m_Scratch.MakeFolder("tree");
        m_Scratch.Write("tree/a", "a");
        m_Scratch.Write("tree/.h", "h");
        m_Scratch.MakeFolder("tree/d");
        m_Scratch.Write("tree/d/f", "f");
        m_Outside = m_Scratch.MakeFolder("outside");
        m_Scratch.Write("outside/precious", "keep me");
    }

    void Link(const std::string& target, const std::string& relative)
    {
        ASSERT_EQ(0, symlink(target.c_str(), m_Scratch.Path(relative).c_str())) << relative;
    }

    // Listing records by path relative to the tree.
    std::map<std::string, FileEntryInfo> List(bool recursive, uint32_t flags, bool* listed = nullptr)
    {
        FileEntryInfoList list;
        const bool result = GetFileSystem()->Enumerate(m_Tree.c_str(), list, recursive, flags);
        if (listed != nullptr)
            *listed = result;
        std::map<std::string, FileEntryInfo> records;
        for (const FileEntryInfo& info : list)
            records[std::string(info.path).substr(m_Tree.size() + 1)] = info;
        return records;
    }

    static std::vector<std::string> NamesOf(const std::map<std::string, FileEntryInfo>& records)
    {
        std::vector<std::string> names;
        for (const auto& [name, info] : records)
            names.push_back(name);
        return names;
    }

    ScratchFolder m_Scratch;
    std::string m_Tree;
    std::string m_Outside;
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(LocalWalkTest, ListingFillsRecordsAndAppliesFilters)
{
    bool listed = false;
    const auto all = List(true, 0, &listed);
    EXPECT_TRUE(listed);
    EXPECT_EQ((Names{".h", "a", "d", "d/f"}), NamesOf(all));
    EXPECT_TRUE(all.at(".h").isHidden);
    EXPECT_FALSE(all.at("a").isHidden);
    EXPECT_TRUE(all.at("d").isDirectory);
    EXPECT_FALSE(all.at("d/f").isDirectory);
    EXPECT_NE(0u, all.at("a").modificationDate.seconds);

    struct Case
    {
        bool recursive;
        uint32_t flags;
        Names expected;
    };
    const Case cases[] = {
        {false, 0, {".h", "a", "d"}},
        {true, kRejectDotNames, {"a", "d", "d/f"}},
        {true, kRejectHiddenFiles | kRejectVisibleFiles, {"d"}},
        {true, kRejectVisibleDirectories, {".h", "a"}},
        {true, kRejectVisibleFiles, {".h", "d"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, NamesOf(List(c.recursive, c.flags))) << "flags " << c.flags;
}

TEST_F(LocalWalkTest, ADirectoryIsListedBeforeItsContent)
{
    FileEntryInfoList list;
    ASSERT_TRUE(GetFileSystem()->Enumerate((m_Tree + "/").c_str(), list, true, 0));
    std::vector<std::string> order;
    for (const FileEntryInfo& info : list)
        order.push_back(info.path);
    const auto directory = std::find(order.begin(), order.end(), m_Tree + "/d");
    const auto content = std::find(order.begin(), order.end(), m_Tree + "/d/f");
    ASSERT_NE(order.end(), content) << "a trailing '/' is not doubled";
    EXPECT_LT(directory, content);
}

TEST_F(LocalWalkTest, ListingAMissingDirectoryFails)
{
    FileEntryInfoList list;
    EXPECT_FALSE(GetFileSystem()->Enumerate(m_Scratch.Path("nothing").c_str(), list, true, 0));
    EXPECT_FALSE(GetFileSystem()->Enumerate(m_Scratch.Path("tree/a").c_str(), list, true, 0));
}

TEST_F(LocalWalkTest, LinksAreListedButNeverEntered)
{
    Link(m_Tree, "tree/d/loop");
    Link(m_Outside, "tree/out");
    Link(m_Scratch.Path("nowhere"), "tree/dangling");
    const auto records = List(true, 0);
    EXPECT_EQ((Names{".h", "a", "d", "d/f", "d/loop", "dangling", "out"}), NamesOf(records));
    EXPECT_TRUE(records.at("out").isSymLink);
    EXPECT_TRUE(records.at("out").isDirectory) << "the record tells what the link leads to";
    EXPECT_TRUE(records.at("d/loop").isSymLink);
    const FileEntryInfo& dangling = records.at("dangling");
    EXPECT_TRUE(dangling.isSymLink);
    EXPECT_FALSE(dangling.isDirectory);
    EXPECT_EQ(FileDate(), dangling.modificationDate) << "nothing kept from an earlier record";
}

TEST_F(LocalWalkTest, DeletingATreeLeavesWhatLinksPointTo)
{
    Link(m_Outside, "tree/d/out");
    Link(m_Scratch.Path("outside/precious"), "tree/file-link");
    Link(m_Tree, "tree/d/loop");
    FileEntry tree(m_Tree.c_str());
    EXPECT_TRUE(tree.Delete(true));
    EXPECT_FALSE(ScratchFolder::Exists(m_Tree));
    EXPECT_EQ("keep me", ScratchFolder::Read(m_Scratch.Path("outside/precious")));
}

TEST_F(LocalWalkTest, DeletingALinkToADirectoryRemovesOnlyTheLink)
{
    Link(m_Outside, "link");
    for (bool recursive : {false, true})
    {
        FileEntry link(m_Scratch.Path("link").c_str());
        EXPECT_TRUE(link.IsDirectory());
        EXPECT_TRUE(link.Delete(recursive));
        EXPECT_FALSE(ScratchFolder::Exists(m_Scratch.Path("link")));
        EXPECT_EQ("keep me", ScratchFolder::Read(m_Scratch.Path("outside/precious")));
        Link(m_Outside, "link");
    }
}

TEST_F(LocalWalkTest, LockCheckSeesExclusiveLocksOfOtherHolders)
{
    const std::string file = m_Scratch.Path("tree/d/f");
    EXPECT_FALSE(FileEntry(file.c_str()).IsLocked());
    EXPECT_FALSE(FileEntry(m_Tree.c_str()).IsLocked());
    EXPECT_FALSE(FileEntry(m_Scratch.Path("missing").c_str()).IsLocked());

    const int holder = open(file.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0, flock(holder, LOCK_EX));
    EXPECT_TRUE(FileEntry(file.c_str()).IsLocked());
    EXPECT_TRUE(FileEntry(m_Tree.c_str()).IsLocked()) << "a locked file anywhere below counts";
    close(holder);
    EXPECT_FALSE(FileEntry(m_Tree.c_str()).IsLocked());
}

TEST_F(LocalWalkTest, LockCheckDoesNotFollowLinksOutOfTheTree)
{
    Link(m_Outside, "tree/out");
    Link(m_Scratch.Path("outside/precious"), "tree/file-link");
    Link(m_Tree, "tree/d/loop");
    const int holder = open(m_Scratch.Path("outside/precious").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0, flock(holder, LOCK_EX));
    EXPECT_FALSE(FileEntry(m_Tree.c_str()).IsLocked());
    EXPECT_TRUE(FileEntry(m_Outside.c_str()).IsLocked());
    close(holder);
}

TEST_F(LocalWalkTest, AnUnreadableFileCountsAsLocked)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    const std::string file = m_Scratch.Path("tree/a");
    ASSERT_EQ(0, chmod(file.c_str(), 0));
    EXPECT_TRUE(FileEntry(file.c_str()).IsLocked());
    EXPECT_TRUE(FileEntry(m_Tree.c_str()).IsLocked());
    chmod(file.c_str(), 0644);
}
