// Tests of the file system singleton: handler selection and mounting, entry
// binding, absolute paths, the current directory and recursive creation.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/LocalFileSystemHandler.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

namespace
{
class FileSystemTest : public testing::Test
{
protected:
    void TearDown() override
    {
        m_FileSystem->Unmount(m_FileSystem->GetMemoryFileSystem());
        m_FileSystem->Unmount(GetAssetBundleFileSystem());
        FileSystem::SetCurrentDirectory("");
    }

    FileSystemHandler* Local() { return m_FileSystem->GetLocalFileSystem(); }
    FileSystemHandler* Memory() { return m_FileSystem->GetMemoryFileSystem(); }

    FileSystem* m_FileSystem = GetFileSystem();
};
} // namespace

TEST_F(FileSystemTest, UnclaimedPathsGoToTheLocalHandler)
{
    EXPECT_EQ(Local(), m_FileSystem->FindHandler("/some/file"));
    EXPECT_EQ(Local(), m_FileSystem->FindHandler("mem:/x")) << "the memory handler serves only while mounted";
    EXPECT_EQ(Memory(), m_FileSystem->MountMemoryFileSystem());
    EXPECT_EQ(Memory(), m_FileSystem->FindHandler("mem:/x"));
    EXPECT_EQ(Memory(), m_FileSystem->FindHandler("/var/x/mem:/y"));
    EXPECT_EQ(Local(), m_FileSystem->FindHandler("/some/file"));
}

TEST_F(FileSystemTest, TheHandlerMountedLastIsAskedFirst)
{
    // "archive:/mem:/x" is claimed by both handlers.
    FileSystemHandler* archive = GetAssetBundleFileSystem();
    m_FileSystem->MountMemoryFileSystem();
    m_FileSystem->Mount(archive);
    EXPECT_EQ(archive, m_FileSystem->FindHandler("archive:/mem:/x"));
    m_FileSystem->Unmount(Memory());
    m_FileSystem->MountMemoryFileSystem();
    EXPECT_EQ(Memory(), m_FileSystem->FindHandler("archive:/mem:/x"));
}

TEST_F(FileSystemTest, MountingTwiceListsTwiceAndOneUnmountRemovesBoth)
{
    m_FileSystem->Mount(Memory());
    m_FileSystem->Mount(Memory());
    m_FileSystem->Mount(nullptr);
    m_FileSystem->Unmount(Memory());
    EXPECT_EQ(Local(), m_FileSystem->FindHandler("mem:/x"));
}

TEST_F(FileSystemTest, BindingConvertsSeparatorsAfterChoosingTheOwner)
{
    FileEntry local("a\\b\\c");
    EXPECT_STREQ("a/b/c", local.GetPath());
    EXPECT_EQ(Local(), local.GetHandler());
    EXPECT_EQ(Local(), local.GetAccessorHandler());

    m_FileSystem->Mount(GetAssetBundleFileSystem());
    FileEntry archive("archive:\\x");
    EXPECT_STREQ("archive:/x", archive.GetPath());
    EXPECT_EQ(Local(), archive.GetHandler()) << "the backslash form is not an archive path";
}

TEST_F(FileSystemTest, PathsTooLongForAnEntryAreRefused)
{
    // Cutting the path would name another file, perhaps a parent folder.
    const std::string path(1500, 'a');
    FileEntry entry(path.c_str());
    EXPECT_STREQ("", entry.GetPath());
    EXPECT_EQ(nullptr, entry.GetHandler());
    EXPECT_FALSE(entry.Exists());
    EXPECT_FALSE(entry.Delete(true));
    EXPECT_EQ(0u, entry.Size());

    const std::string longest(kMaxFilePathLength, 'b');
    FileEntry fits(longest.c_str());
    EXPECT_EQ(longest, fits.GetPath());
}

TEST_F(FileSystemTest, CopiedEntriesKeepPathAndHandlersButNotTheHandle)
{
    FileEntry original("/x/y");
    int handle = 0;
    original.SetHandle(&handle);
    original.SetLastError(5);
    FileEntry copy(original);
    EXPECT_STREQ("/x/y", copy.GetPath());
    EXPECT_EQ(Local(), copy.GetHandler());
    EXPECT_EQ(nullptr, copy.GetHandle());
    EXPECT_EQ(0, copy.GetLastError());
    EXPECT_STREQ("y", copy.GetLastComponent());
}

TEST_F(FileSystemTest, AbsolutePathsAndTheCurrentDirectory)
{
    EXPECT_EQ("rel/file", m_FileSystem->ToAbsolute("rel/file")) << "an empty current directory adds nothing";
    EXPECT_EQ("", FileSystem::SetCurrentDirectory("/data"));
    EXPECT_EQ("/data", FileSystem::GetCurrentDirectory());
    EXPECT_EQ("/data/rel/file", m_FileSystem->ToAbsolute("rel/file"));
    EXPECT_EQ("/abs", m_FileSystem->ToAbsolute("/abs"));
    EXPECT_TRUE(m_FileSystem->IsAbsolute("/abs"));
    EXPECT_FALSE(m_FileSystem->IsAbsolute("mem:/x"));
    EXPECT_EQ("/data/mem:/x", m_FileSystem->ToAbsolute("mem:/x"));

    m_FileSystem->MountMemoryFileSystem();
    EXPECT_TRUE(m_FileSystem->IsAbsolute("mem:/x"));
    EXPECT_EQ("mem:/x", m_FileSystem->ToAbsolute("mem:/x"));

    const std::string tooLong(1500, 'c');
    EXPECT_EQ("/data", FileSystem::SetCurrentDirectory(tooLong.c_str()));
    EXPECT_EQ("/data", FileSystem::GetCurrentDirectory()) << "a path that does not fit leaves the directory";
}

TEST_F(FileSystemTest, CreateDirectoryRecursiveMakesTheMissingLevels)
{
    ScratchFolder scratch;
    scratch.MakeFolder("a");
    EXPECT_TRUE(m_FileSystem->CreateDirectoryRecursive(scratch.Path("a/b/c").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path("a/b/c")));

    scratch.Write("file", "x");
    EXPECT_TRUE(m_FileSystem->CreateDirectoryRecursive(scratch.Path("file/x").c_str()))
        << "true even when nothing could be made";
    EXPECT_FALSE(ScratchFolder::Exists(scratch.Path("file/x")));
}

TEST_F(FileSystemTest, ListingAPathTooLongFails)
{
    FileEntryInfoList list;
    const std::string path(1500, 'd');
    EXPECT_FALSE(m_FileSystem->Enumerate(path.c_str(), list, false, 0));
    EXPECT_TRUE(list.empty());
}
