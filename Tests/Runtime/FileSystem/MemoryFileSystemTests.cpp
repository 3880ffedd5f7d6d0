// Tests of the memory handler: keys and case folding, who may open a file
// when, deletion and listing, and unmounting when it empties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"

namespace
{
// The file system object is shared by the whole process, so content left in the memory handler
// would reach the next test. Set-up mounts it and tear-down empties and unmounts it.
class MemoryFileSystemTest : public testing::Test
{
protected:
    void SetUp() override { m_Memory = GetFileSystem()->MountMemoryFileSystem(); }
    void TearDown() override
    {
        FileEntryInfoList everything;
        // The list is complete before the first deletion, so removing nodes does not disturb the
        // loop. Deleting a directory also takes its content, so later deletions may find nothing;
        // their results are ignored.
        GetFileSystem()->Enumerate("mem:/", everything, true, 0);
        for (const FileEntryInfo& info : everything)
            GetFileSystem()->Delete(info.path, true);
        GetFileSystem()->Unmount(m_Memory);
    }

    // The steps are chained, so a failed one stops the rest and gives false. The closing matters:
    // a file still open for writing refuses the readers that come after.
    bool Put(const char* path, const std::string& content)
    {
        FileAccessor writer;
        uint64_t count = 0;
        return writer.Open(FileEntry(path), kFilePermissionWrite) &&
               writer.Write(content.size(), content.data(), count) && writer.Close();
    }

    std::string Get(const char* path)
    {
        FileEntry entry(path);
        // The size is asked before opening, to make room for the whole content. A missing file has
        // size 0 and is caught by the failed open.
        std::string content(entry.Size(), '\0');
        FileAccessor reader;
        uint64_t count = 0;
        if (!reader.Open(entry, kFilePermissionRead) || !reader.ReadAt(0, content.size(), content.data(), count))
            return "(unreadable)";
        return content;
    }

    std::vector<std::string> List(const char* path, bool recursive, uint32_t flags = 0)
    {
        FileEntryInfoList list;
        std::vector<std::string> paths;
        // The marker keeps a failed listing apart from a directory that is merely empty.
        if (!GetFileSystem()->Enumerate(path, list, recursive, flags))
            paths.push_back("(failed)");
        for (const FileEntryInfo& info : list)
            paths.push_back(info.path);
        return paths;
    }

    MemoryFileSystem* m_Memory = nullptr;
};

using Paths = std::vector<std::string>;
} // namespace

TEST_F(MemoryFileSystemTest, KeysFoldCaseAndSkipThePrefix)
{
    struct Case
    {
        const char* path;
        const char* key;
    };
    // The key starts after "mem:" wherever that stands, so the "/var/x/" in front is dropped.
    // Leading slashes go too and the rest is lower-cased. Without the prefix the whole path is
    // used, and "mem:" alone gives the empty key of the root.
    const Case cases[] = {
        {"mem:/Dir/File.TXT", "dir/file.txt"}, {"mem:///a", "a"}, {"/var/x/mem:/y", "y"}, {"mem:", ""},
        {"/No/Prefix", "no/prefix"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, std::string(m_Memory->MakeKey(c.path).c_str())) << c.path;

    ASSERT_TRUE(Put("mem:/Foo/Bar.TXT", "same"));
    EXPECT_EQ("same", Get("mem:/foo/bar.txt"));
    EXPECT_EQ((Paths{"mem:/foo/bar.txt"}), List("mem:/", true)) << "listings show the lower-case form";
}

TEST_F(MemoryFileSystemTest, OneWriterAtATimeAndNoReadersWhileWriting)
{
    ASSERT_TRUE(Put("mem:/f", "data"));
    FileEntry writer("mem:/f");
    ASSERT_TRUE(m_Memory->Open(writer, kFilePermissionReadWrite));
    // The question is put through a new entry that has nothing open, so the lock belongs to the
    // file and not to the entry that took it.
    EXPECT_TRUE(FileEntry("mem:/f").IsLocked());
    FileEntry second("mem:/f");
    EXPECT_FALSE(m_Memory->Open(second, kFilePermissionWrite));
    EXPECT_FALSE(m_Memory->Open(second, kFilePermissionRead));
    EXPECT_TRUE(m_Memory->Close(writer));
    EXPECT_FALSE(FileEntry("mem:/f").IsLocked());

    FileEntry reader("mem:/f");
    ASSERT_TRUE(m_Memory->Open(reader, kFilePermissionRead));
    FileEntry lateWriter("mem:/f");
    EXPECT_TRUE(m_Memory->Open(lateWriter, kFilePermissionAppend)) << "writing may start while readers read";
    EXPECT_TRUE(m_Memory->Close(lateWriter));
    FileEntry newcomer("mem:/f");
    // The writer has closed, but the mark is cleared only when the last entry goes, and the reader
    // is still there. One long-lived reader can thus keep new readers out after a write.
    EXPECT_FALSE(m_Memory->Open(newcomer, kFilePermissionRead)) << "still marked for writing while a reader stays";
    EXPECT_TRUE(m_Memory->Close(reader));
    EXPECT_TRUE(m_Memory->Open(newcomer, kFilePermissionWrite)) << "idle once every entry closed";
    EXPECT_TRUE(m_Memory->Close(newcomer));
    // A second Close fails here, whereas the local handler reports success for it.
    EXPECT_FALSE(m_Memory->Close(newcomer)) << "nothing open";
}

TEST_F(MemoryFileSystemTest, ReadingAMissingFileOrADirectory)
{
    FileEntry missing("mem:/missing");
    EXPECT_FALSE(m_Memory->Open(missing, kFilePermissionRead));
    EXPECT_FALSE(m_Memory->Open(missing, 7));

    ASSERT_TRUE(FileEntry("mem:/folder").CreateAsDirectory());
    FileEntry folder("mem:/folder");
    // A directory may be opened for reading and then behaves like an empty file: reads succeed
    // with no bytes.
    ASSERT_TRUE(m_Memory->Open(folder, kFilePermissionRead));
    char byte;
    uint64_t count = 9;
    EXPECT_TRUE(m_Memory->Read(folder, 1, &byte, count));
    EXPECT_EQ(0u, count);
    EXPECT_TRUE(m_Memory->Close(folder));
    EXPECT_FALSE(m_Memory->Open(folder, kFilePermissionWrite)) << "a directory cannot be written";
}

TEST_F(MemoryFileSystemTest, EndOfFileReadsSucceedWithNothing)
{
    ASSERT_TRUE(Put("mem:/five", "12345"));
    FileEntry entry("mem:/five");
    ASSERT_TRUE(m_Memory->Open(entry, kFilePermissionRead));
    char buffer[8];
    uint64_t count = 9;
    EXPECT_TRUE(m_Memory->ReadAt(entry, 5, 4, buffer, count));
    EXPECT_EQ(0u, count);
    // An offset far past the end is treated like the end itself, so only the count tells that
    // there was nothing to read.
    EXPECT_TRUE(m_Memory->ReadAt(entry, 50, 4, buffer, count));
    EXPECT_EQ(0u, count);
    EXPECT_TRUE(m_Memory->Seek(entry, 2, kFileOriginBegin));
    // From position 2 only three of the eight bytes asked for are left, and the position moves by
    // what was read, to 5.
    EXPECT_TRUE(m_Memory->Read(entry, 8, buffer, count));
    EXPECT_EQ(3u, count);
    EXPECT_EQ(5u, m_Memory->Position(entry));
    // Read at the end succeeds with a count of 0. The local handler's Read fails in the same
    // place, so code that works with both must handle either answer.
    EXPECT_TRUE(m_Memory->Read(entry, 8, buffer, count));
    EXPECT_EQ(0u, count);
    uint64_t written = 0;
    EXPECT_FALSE(m_Memory->Write(entry, 1, "x", written)) << "opened for reading";
    EXPECT_TRUE(m_Memory->Close(entry));
}

TEST_F(MemoryFileSystemTest, SizeWithAndWithoutAnOpenFile)
{
    ASSERT_TRUE(Put("mem:/sized", "123"));
    EXPECT_EQ(3u, FileEntry("mem:/sized").Size());
    EXPECT_EQ(0u, FileEntry("mem:/nothing").Size());
    FileEntry appender("mem:/sized");
    ASSERT_TRUE(m_Memory->Open(appender, kFilePermissionAppend));
    uint64_t count = 0;
    EXPECT_TRUE(m_Memory->Write(appender, 2, "45", count));
    // The two new bytes count at once, 3 + 2 = 5, without waiting for the file to be closed.
    EXPECT_EQ(5u, m_Memory->Size(appender));
    EXPECT_TRUE(m_Memory->Close(appender));
    EXPECT_EQ("12345", Get("mem:/sized"));
}

TEST_F(MemoryFileSystemTest, DeletingAnOpenFileKeepsItReadable)
{
    ASSERT_TRUE(Put("mem:/doomed", "still here"));
    FileEntry reader("mem:/doomed");
    ASSERT_TRUE(m_Memory->Open(reader, kFilePermissionRead));
    // Another entry deletes the file while the reader has it open. The name is gone at once, but
    // the open entry keeps the content reachable.
    ASSERT_TRUE(FileEntry("mem:/doomed").Delete(false));
    EXPECT_FALSE(FileEntry("mem:/doomed").Exists());
    char buffer[16] = {};
    uint64_t count = 0;
    EXPECT_TRUE(m_Memory->ReadAt(reader, 0, sizeof(buffer), buffer, count));
    EXPECT_EQ("still here", std::string(buffer, count));
    EXPECT_TRUE(m_Memory->Close(reader));
}

TEST_F(MemoryFileSystemTest, DirectoriesDeleteAndListByKeyPrefix)
{
    ASSERT_TRUE(FileEntry("mem:/a/b").CreateAsDirectory()) << "the parent need not exist";
    ASSERT_TRUE(FileEntry("mem:/dir").CreateAsDirectory());
    // "dir.txt" begins with the same letters as "dir" but is not inside it. Listing and deleting
    // must therefore match the key together with its separator, or this file would go with the
    // directory.
    ASSERT_TRUE(Put("mem:/dir.txt", "t"));
    ASSERT_TRUE(Put("mem:/dir/x", "x"));
    EXPECT_FALSE(FileEntry("mem:/dir").CreateAsDirectory()) << "it exists";
    // The local handler truncates an existing file in this call; here it is refused and the
    // content is kept.
    EXPECT_FALSE(FileEntry("mem:/dir.txt").CreateAsFile()) << "it exists";

    EXPECT_EQ((Paths{"mem:/dir/x"}), List("mem:/dir", false));
    EXPECT_EQ((Paths{"dir/x"}), List("/var/x/mem:/dir/", false)) << "without the prefix in front the keys are listed";
    EXPECT_EQ((Paths{"mem:/dir", "mem:/dir.txt"}), List("mem:/", false))
        << "top-level nodes only (a/b has no node a), and not the root";
    EXPECT_EQ((Paths{"(failed)"}), List("mem:/nothing", false));

    // The directory holds "dir/x", and without recursion such a directory is refused, as on disk.
    EXPECT_FALSE(FileEntry("mem:/dir").Delete(false));
    EXPECT_TRUE(FileEntry("mem:/dir/x").Exists());
    EXPECT_TRUE(FileEntry("mem:/dir").Delete(true));
    EXPECT_FALSE(FileEntry("mem:/dir/x").Exists());
    EXPECT_TRUE(FileEntry("mem:/dir.txt").Exists());
    EXPECT_FALSE(FileEntry("mem:/").Delete(true)) << "the root stays";
}

TEST_F(MemoryFileSystemTest, FiltersTestEveryItemOnItsOwn)
{
    ASSERT_TRUE(FileEntry("mem:/d").CreateAsDirectory());
    ASSERT_TRUE(Put("mem:/d/f", "f"));
    ASSERT_TRUE(Put("mem:/.dot", "h"));
    // With visible and hidden files both rejected, only the directory is left.
    EXPECT_EQ((Paths{"mem:/d"}), List("mem:/", true, kRejectVisibleFiles | kRejectHiddenFiles));
    // The directory "d" is filtered out of the result but still searched, so "d/f" appears.
    // "/.dot" is dropped for its name.
    EXPECT_EQ((Paths{"mem:/d/f"}), List("mem:/", true, kRejectVisibleDirectories | kRejectDotNames))
        << "the content of a rejected directory is still listed";
    FileEntryInfoList list;
    ASSERT_TRUE(GetFileSystem()->Enumerate("mem:/", list, false, 0));
    // Even "/.dot" is not reported as hidden: the leading dot counts for kRejectDotNames only.
    for (const FileEntryInfo& info : list)
        EXPECT_FALSE(info.isHidden) << info.path;
}

TEST_F(MemoryFileSystemTest, DeletingTheLastItemUnmounts)
{
    ASSERT_TRUE(Put("mem:/only", "1"));
    ASSERT_TRUE(Put("mem:/other", "2"));
    EXPECT_TRUE(FileEntry("mem:/only").Delete(false));
    // No file "probe" is ever made; the path only asks which handler answers for "mem:". It is
    // still the memory handler while one item is left.
    EXPECT_EQ(m_Memory, GetFileSystem()->FindHandler("mem:/probe"));
    EXPECT_TRUE(FileEntry("mem:/other").Delete(false));
    EXPECT_TRUE(m_Memory->IsEmpty());
    EXPECT_NE(m_Memory, GetFileSystem()->FindHandler("mem:/probe"));
    // The handler object outlives its unmounting, and mounting again gives the same one, so the
    // pointer kept by the fixture stays valid.
    EXPECT_EQ(m_Memory, GetFileSystem()->MountMemoryFileSystem());
}

TEST_F(MemoryFileSystemTest, PathTextAnswers)
{
    ASSERT_TRUE(FileEntry("mem:/p").CreateAsDirectory());
    std::string parent = "unchanged";
    EXPECT_TRUE(m_Memory->GetParent("mem:/p/child", parent));
    EXPECT_EQ("mem:/p", parent);
    // Unlike the local handler, which works on the text alone, this one wants the parent to exist
    // as a node, and there is no "q".
    EXPECT_FALSE(m_Memory->GetParent("mem:/q/child", parent));
    // The local handler finds no parent for a bare name, while here it succeeds with an empty
    // text. The string still held "mem:/p", so the call has cleared it.
    EXPECT_TRUE(m_Memory->GetParent("name", parent)) << "the root is the parent of a bare name";
    EXPECT_EQ("", parent);
    EXPECT_EQ("mem:/x", m_Memory->ToAbsolute("x"));
    EXPECT_STREQ("c", m_Memory->GetLastComponent("mem:/b/c"));
    EXPECT_STREQ("Memory", m_Memory->GetName());
    FileEntry folder("mem:/p");
    EXPECT_EQ(FileDate(), m_Memory->GetModificationDate(folder)) << "nothing sets a memory node's date";
}
