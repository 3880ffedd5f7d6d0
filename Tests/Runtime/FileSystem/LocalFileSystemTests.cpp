// Tests of the local handler's file operations: opening by permission, reads
// at the end of a file, creation, deletion, renaming, path text answers,
// flags and the user config folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

#include "Platform/Host/FileAttributes.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/LocalFileSystemHandler.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

namespace
{
// GoogleTest builds a new fixture object for each test, so no test sees files that another one
// left in m_Scratch.
class LocalFileSystemTest : public testing::Test
{
protected:
    // Tests go through this reference when they need the handler's own answer rather than the one
    // FileEntry's methods give.
    LocalFileSystemHandler& Local() { return *GetFileSystem()->GetLocalFileSystem(); }

    ScratchFolder m_Scratch;
};

// getxattr returns the length of the value, or -1 when the attribute is missing or longer than the
// one-byte buffer. So this is true only for a value of exactly one byte that equals 1; an
// unreadable path counts as unmarked.
bool HasBackupMark(const std::string& path)
{
    unsigned char value = 0;
    return getxattr(path.c_str(), kExcludeFromBackupAttributeName, &value, 1) == 1 && value == 1;
}
} // namespace

TEST_F(LocalFileSystemTest, OpenByPermission)
{
    FileEntry missing(m_Scratch.Path("missing").c_str());
    // A failed open still leaves its trace on the entry: the handler is recorded while the handle
    // stays null. Code must therefore test the handle, not the handler, to know whether a file is
    // open.
    EXPECT_FALSE(Local().Open(missing, kFilePermissionRead));
    EXPECT_EQ(nullptr, missing.GetHandle());
    EXPECT_EQ(&Local(), missing.GetHandler());

    FileEntry created(m_Scratch.Path("created").c_str());
    ASSERT_TRUE(Local().Open(created, kFilePermissionReadWrite)) << "read-write creates a missing file";
    EXPECT_TRUE(Local().Close(created));
    EXPECT_TRUE(ScratchFolder::Exists(created.GetPath()));
}

TEST_F(LocalFileSystemTest, ReadWriteOpenKeepsAnExistingFile)
{
    const std::string path = m_Scratch.Write("kept", "0123456789");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(FileEntry(path.c_str()), kFilePermissionReadWrite));
    char buffer[4] = {};
    uint64_t count = 0;
    EXPECT_TRUE(accessor.Read(4, buffer, count));
    EXPECT_EQ(std::string("0123"), std::string(buffer, count));
    // The read above left the position at 4, but WriteAt goes by its own offset. Bytes 8 and 9 are
    // replaced and the length stays 10, which gives "01234567XY"; an open that truncated would
    // have lost the digits.
    EXPECT_TRUE(accessor.WriteAt(8, 2, "XY", count));
    EXPECT_TRUE(accessor.Close());
    EXPECT_EQ("01234567XY", ScratchFolder::Read(path));
}

TEST_F(LocalFileSystemTest, AppendStartsAtTheEnd)
{
    const std::string path = m_Scratch.Write("log", "abc");
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(FileEntry(path.c_str()), kFilePermissionAppend));
    uint64_t count = 0;
    // No seek comes first. "abc" becomes "abcde" only if the position starts at 3; a start at 0
    // would give "dec".
    EXPECT_TRUE(accessor.Write(2, "de", count));
    EXPECT_TRUE(accessor.Close());
    EXPECT_EQ("abcde", ScratchFolder::Read(path));
}

TEST_F(LocalFileSystemTest, ReadsAtTheEndOfAFile)
{
    const std::string path = m_Scratch.Write("five", "12345");
    FileEntry entry(path.c_str());
    ASSERT_TRUE(Local().Open(entry, kFilePermissionRead));
    char buffer[8];
    // The count starts at a value no read here can return, so the 0 expected below proves that the
    // call itself wrote it.
    uint64_t count = 99;
    EXPECT_TRUE(Local().ReadAt(entry, 5, 4, buffer, count)) << "ReadAt at the end is no error";
    EXPECT_EQ(0u, count);
    // ReadAt takes its own offset, so the position has to be moved to the end before Read can be
    // tested there.
    ASSERT_TRUE(Local().Seek(entry, 0, kFileOriginEnd));
    EXPECT_EQ(5u, Local().Position(entry));
    count = 99;
    EXPECT_FALSE(Local().Read(entry, 4, buffer, count)) << "Read at the end is a failure";
    EXPECT_EQ(0u, count);
    // Three bytes lie before offset 3 and two after it. Asking for 8 gives those two, and a short
    // read counts as success.
    EXPECT_TRUE(Local().ReadAt(entry, 3, 8, buffer, count));
    EXPECT_EQ(2u, count);
    EXPECT_TRUE(Local().Close(entry));
    EXPECT_TRUE(Local().Close(entry)) << "closing nothing succeeds";
}

TEST_F(LocalFileSystemTest, SizeLengthAndDatesWorkOnThePath)
{
    const std::string path = m_Scratch.Write("sized", "0123456789");
    FileEntry entry(path.c_str());
    // The entry is never opened in this test, so size, length and date all have to be found from
    // its path.
    EXPECT_EQ(10u, entry.Size());
    EXPECT_TRUE(Local().SetLength(entry, 4));
    EXPECT_EQ("0123", ScratchFolder::Read(path));
    EXPECT_NE(0u, Local().GetModificationDate(entry).seconds);
    FileEntry missing(m_Scratch.Path("none").c_str());
    // A missing file answers 0 just as an empty one does, so Size cannot be used to test for
    // existence.
    EXPECT_EQ(0u, missing.Size());
    EXPECT_EQ(FileDate(), Local().GetModificationDate(missing));
}

TEST_F(LocalFileSystemTest, CreateAsFileAndDirectory)
{
    const std::string path = m_Scratch.Write("ten", "0123456789");
    FileEntry file(path.c_str());
    EXPECT_TRUE(file.CreateAsFile());
    EXPECT_EQ(0u, file.Size()) << "an existing file is truncated";

    FileEntry folder(m_Scratch.Path("folder").c_str());
    EXPECT_TRUE(folder.CreateAsDirectory());
    EXPECT_TRUE(folder.DirectoryExists());
    EXPECT_FALSE(folder.CreateAsDirectory()) << "it exists";
    // The folder "no" does not exist, and CreateAsDirectory makes only the last level of a path.
    // CreateDirectoryWithParents is the call that makes the levels above.
    FileEntry orphan(m_Scratch.Path("no/parent").c_str());
    EXPECT_FALSE(orphan.CreateAsDirectory());
}

TEST_F(LocalFileSystemTest, DeleteNeedsRecursionForContent)
{
    m_Scratch.MakeFolder("tree/sub");
    m_Scratch.Write("tree/sub/file", "x");
    m_Scratch.Write("tree/top", "y");
    FileEntry tree(m_Scratch.Path("tree").c_str());
    // The refusal must come before anything is removed, which is why the deepest file is looked
    // for afterwards.
    EXPECT_FALSE(tree.Delete(false));
    EXPECT_TRUE(ScratchFolder::Exists(m_Scratch.Path("tree/sub/file")));
    EXPECT_TRUE(tree.Delete(true));
    EXPECT_FALSE(ScratchFolder::Exists(m_Scratch.Path("tree")));
    EXPECT_FALSE(tree.Delete(true)) << "nothing left to delete";

    FileEntry file(m_Scratch.Write("single", "z").c_str());
    EXPECT_TRUE(file.Delete(false));
}

TEST_F(LocalFileSystemTest, ForceDeleteAlwaysSucceeds)
{
    FileEntry missing(m_Scratch.Path("gone").c_str());
    // Success here does not mean that something was deleted. A caller that needs to know must use
    // Delete, which fails on a missing path.
    EXPECT_TRUE(Local().ForceDelete(missing));
}

TEST_F(LocalFileSystemTest, MoveRenames)
{
    const std::string from = m_Scratch.Write("from", "data");
    FileEntry source(from.c_str());
    FileEntry destination(m_Scratch.Path("to").c_str());
    EXPECT_TRUE(Local().Move(source, destination));
    EXPECT_FALSE(ScratchFolder::Exists(from));
    EXPECT_EQ("data", ScratchFolder::Read(m_Scratch.Path("to")));
}

TEST_F(LocalFileSystemTest, ParentAndLastComponentText)
{
    struct Case
    {
        const char* path;
        bool hasParent;
        const char* parent;
    };
    // A trailing separator is dropped before the split, so "a/b/" gives "a" and not "a/b".
    // Backslashes also separate, and come out as slashes. "/a" has a parent whose text is empty,
    // while "name" and "//" have none, so the result must be tested rather than the text.
    const Case cases[] = {
        {"a/b/", true, "a"},      {"/a", true, ""},           {"name", false, "unchanged"},
        {"a\\b\\c", true, "a/b"}, {"//", false, "unchanged"},
    };
    for (const Case& c : cases)
    {
        // The text is set again for each case, to show that a failed call leaves the caller's
        // string as it was.
        std::string parent = "unchanged";
        EXPECT_EQ(c.hasParent, Local().GetParent(c.path, parent)) << c.path;
        EXPECT_EQ(c.parent, parent) << c.path;
    }
    EXPECT_STREQ("name", Local().GetLastComponent("name"));
    EXPECT_STREQ("b", Local().GetLastComponent("a\\b"));
    EXPECT_STREQ("c", Local().GetLastComponent("a/b\\x/c"));
}

TEST_F(LocalFileSystemTest, ResolveSymLinkGivesTheTargetText)
{
    const std::string target = m_Scratch.Write("target", "t");
    const std::string link = m_Scratch.Path("link");
    // The link holds the bare text "target", which the system reads relative to the link's own
    // folder. ResolveSymLink does not join the two, so the caller must do that before using the
    // result from another directory.
    ASSERT_EQ(0, symlink("target", link.c_str()));
    FileEntry linkEntry(link.c_str());
    FileEntry resolved;
    EXPECT_TRUE(Local().IsSymLink(linkEntry));
    EXPECT_TRUE(Local().ResolveSymLink(linkEntry, resolved));
    EXPECT_STREQ("target", resolved.GetPath()) << "a relative target stays relative";

    FileEntry plain(target.c_str());
    EXPECT_FALSE(Local().IsSymLink(plain));
    // A path that is no link resolves to itself, so callers need not ask IsSymLink first. The same
    // entry is used again, which also shows that the earlier "target" is replaced.
    EXPECT_TRUE(Local().ResolveSymLink(plain, resolved));
    EXPECT_EQ(target, resolved.GetPath());
}

TEST_F(LocalFileSystemTest, BackupFlagsFollowTheMask)
{
    const std::string path = m_Scratch.Write("flagged", "f");
    FileEntry entry(path.c_str());
    // User attributes depend on the file system that holds the scratch folder. Where the mark
    // cannot be stored the test ends as skipped, so the checks below run only after a successful
    // first call.
    if (!entry.SetFlags(10, 10))
        GTEST_SKIP() << "this file system keeps no user attributes";
    EXPECT_TRUE(HasBackupMark(path));
    EXPECT_TRUE(entry.SetFlags(2, 0)) << "bit 1 means nothing here";
    EXPECT_TRUE(HasBackupMark(path));
    EXPECT_TRUE(entry.SetFlags(1, 0));
    EXPECT_FALSE(HasBackupMark(path));
}

TEST_F(LocalFileSystemTest, UserConfigFolderIsMadeUnderHome)
{
    const char* savedHome = getenv("HOME");
    // The text is copied because setenv may change or free the storage that getenv's pointer
    // refers to.
    const std::string saved = savedHome != nullptr ? savedHome : "";
    // With .config already there, only the last folder is left to make, and the output is expected
    // to hold exactly one line.
    m_Scratch.MakeFolder(".config");
    setenv("HOME", m_Scratch.Root().c_str(), 1);
    testing::internal::CaptureStdout();
    const std::string folder = Local().EnsureUserConfigFolder();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Scratch.Path(".config/moxel3d"), folder);
    EXPECT_EQ("Creating user config folder: " + folder + "\n", printed);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The mask keeps the nine read, write and execute bits and drops the set-id and sticky bits.
    // The folder must be open to its owner alone, mode 0700.
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(folder).permissions() & std::filesystem::perms::all);
    EXPECT_EQ(folder, Local().GetUserConfigFolder()) << "an existing folder is only reported";

    // An empty HOME must give an empty answer, not a folder placed under the root directory.
    setenv("HOME", "", 1);
    EXPECT_EQ("", Local().EnsureUserConfigFolder());
    // The environment belongs to the whole process, so later tests would otherwise run with an
    // empty HOME.
    setenv("HOME", saved.c_str(), 1);
}
