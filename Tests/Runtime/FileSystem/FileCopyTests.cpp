// Tests of copying and moving within and across handlers: replacement of the
// destination, refusals that keep the source and the destination, streamed
// copies and trees.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileCopy.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Tests/Runtime/FileSystem/FakeFileSystemHandler.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

namespace
{
class FileCopyTest : public testing::Test
{
protected:
    void SetUp() override { GetFileSystem()->MountMemoryFileSystem(); }
    void TearDown() override
    {
        FileEntryInfoList everything;
        GetFileSystem()->Enumerate("mem:/", everything, true, 0);
        for (const FileEntryInfo& info : everything)
            GetFileSystem()->Delete(info.path, true);
        GetFileSystem()->Unmount(GetFileSystem()->GetMemoryFileSystem());
    }

    static bool Copy(const std::string& source, const std::string& destination)
    {
        FileEntry from(source.c_str());
        FileEntry to(destination.c_str());
        return CopyFileOrDirectory(from, to);
    }

    static bool Move(const std::string& source, const std::string& destination)
    {
        FileEntry from(source.c_str());
        FileEntry to(destination.c_str());
        return MoveFileOrDirectory(from, to);
    }

    static void PutMemory(const char* path, const std::string& content)
    {
        FileAccessor writer;
        uint64_t count = 0;
        ASSERT_TRUE(writer.Open(FileEntry(path), kFilePermissionWrite));
        ASSERT_TRUE(content.empty() || writer.Write(content.size(), content.data(), count));
    }

    static std::string GetMemory(const char* path)
    {
        FileEntry entry(path);
        std::string content(entry.Size(), '\0');
        FileAccessor reader;
        uint64_t count = 0;
        if (!reader.Open(entry, kFilePermissionRead) || !reader.ReadAt(0, content.size(), content.data(), count))
            return "(unreadable)";
        return content;
    }

    static std::string Pattern(size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        return bytes;
    }

    // Silences the expected error lines of a step; true when one was logged.
    template <class Step>
    static bool Logs(Step step)
    {
        testing::internal::CaptureStdout();
        step();
        return testing::internal::GetCapturedStdout().find("(Filename:") != std::string::npos;
    }

    ScratchFolder m_Scratch;
};
} // namespace

TEST_F(FileCopyTest, CopyingAFileReplacesADirectoryTree)
{
    const std::string source = m_Scratch.Write("source", "new content");
    m_Scratch.MakeFolder("target/inner");
    m_Scratch.Write("target/inner/old", "old");
    EXPECT_TRUE(Copy(source, m_Scratch.Path("target")));
    EXPECT_EQ("new content", ScratchFolder::Read(m_Scratch.Path("target")));
    EXPECT_EQ("new content", ScratchFolder::Read(source));
}

TEST_F(FileCopyTest, CopiesBetweenHandlersStreamTheBytes)
{
    struct Case
    {
        size_t size;
    };
    for (const Case& c : {Case{0}, Case{1}, Case{65536}, Case{200000}})
    {
        const std::string content = Pattern(c.size);
        const std::string local = m_Scratch.Write("local" + std::to_string(c.size), content);
        const std::string memory = "mem:/copy" + std::to_string(c.size);
        EXPECT_TRUE(Copy(local, memory)) << c.size;
        EXPECT_EQ(content, GetMemory(memory.c_str())) << c.size;
        const std::string back = m_Scratch.Path("back" + std::to_string(c.size));
        EXPECT_TRUE(Copy(memory, back)) << c.size;
        EXPECT_EQ(content, ScratchFolder::Read(back)) << c.size;
    }
}

TEST_F(FileCopyTest, DirectoryTreesAreCopiedItemByItem)
{
    m_Scratch.MakeFolder("tree/sub");
    m_Scratch.Write("tree/top", "t");
    m_Scratch.Write("tree/sub/leaf", "l");
    EXPECT_TRUE(Copy(m_Scratch.Path("tree"), "mem:/tree"));
    EXPECT_EQ("t", GetMemory("mem:/tree/top"));
    EXPECT_EQ("l", GetMemory("mem:/tree/sub/leaf"));
    EXPECT_TRUE(Copy("mem:/tree", m_Scratch.Path("again")));
    EXPECT_EQ("l", ScratchFolder::Read(m_Scratch.Path("again/sub/leaf")));
}

TEST_F(FileCopyTest, LinksToDirectoriesInATreeAreNotFollowed)
{
    m_Scratch.MakeFolder("tree");
    m_Scratch.MakeFolder("outside");
    m_Scratch.Write("outside/big", "not part of the tree");
    m_Scratch.Write("tree/file", "f");
    ASSERT_EQ(0, symlink(m_Scratch.Path("outside").c_str(), m_Scratch.Path("tree/out").c_str()));
    ASSERT_EQ(0, symlink(m_Scratch.Path("tree").c_str(), m_Scratch.Path("tree/loop").c_str()));
    EXPECT_TRUE(Logs([&] { EXPECT_TRUE(Copy(m_Scratch.Path("tree"), m_Scratch.Path("copy"))); }));
    EXPECT_EQ("f", ScratchFolder::Read(m_Scratch.Path("copy/file")));
    EXPECT_FALSE(ScratchFolder::Exists(m_Scratch.Path("copy/out")));
    EXPECT_FALSE(ScratchFolder::Exists(m_Scratch.Path("copy/loop")));
}

TEST_F(FileCopyTest, CopyingOntoItselfOrIntoItselfIsRefused)
{
    m_Scratch.MakeFolder("tree/sub");
    m_Scratch.Write("tree/sub/leaf", "precious");
    const std::string file = m_Scratch.Write("file", "also precious");
    ASSERT_EQ(0, symlink(m_Scratch.Path("tree").c_str(), m_Scratch.Path("alias").c_str()));
    const std::string refused[][2] = {
        {m_Scratch.Path("tree"), m_Scratch.Path("tree")},         {m_Scratch.Path("tree"), m_Scratch.Path("tree/sub")},
        {m_Scratch.Path("tree"), m_Scratch.Path("tree/sub/new")}, {m_Scratch.Path("tree"), m_Scratch.Path("alias/sub")},
        {m_Scratch.Path("tree"), m_Scratch.Path("tree/../tree")}, {file, file},
    };
    for (const auto& pair : refused)
        EXPECT_TRUE(Logs([&] { EXPECT_FALSE(Copy(pair[0], pair[1])) << pair[1]; })) << pair[1];
    // The rename fails, and the copy it falls back to is refused.
    EXPECT_TRUE(Logs([&] { EXPECT_FALSE(Move(m_Scratch.Path("tree"), m_Scratch.Path("tree/sub/new"))); }));
    EXPECT_EQ("precious", ScratchFolder::Read(m_Scratch.Path("tree/sub/leaf")));
    EXPECT_EQ("also precious", ScratchFolder::Read(file));

    ASSERT_TRUE(FileEntry("mem:/dir").CreateAsDirectory());
    PutMemory("mem:/dir/x", "x");
    EXPECT_TRUE(Logs([&] { EXPECT_FALSE(Copy("mem:/dir", "mem:/DIR/sub")); }));
    EXPECT_EQ("x", GetMemory("mem:/dir/x"));
    EXPECT_TRUE(Logs([&] { EXPECT_FALSE(Copy(m_Scratch.Path("tree"), m_Scratch.Path("tree") + "/")); }));
}

TEST_F(FileCopyTest, AMissingSourceLeavesTheDestination)
{
    const std::string destination = m_Scratch.Write("keep", "keep me");
    EXPECT_TRUE(Logs([&] { EXPECT_FALSE(Copy(m_Scratch.Path("missing"), destination)); }));
    EXPECT_EQ("keep me", ScratchFolder::Read(destination));
    EXPECT_TRUE(Logs([&] { EXPECT_FALSE(Move(m_Scratch.Path("missing"), destination)); }));
    EXPECT_EQ("keep me", ScratchFolder::Read(destination));
}

TEST_F(FileCopyTest, AFailedCopyLeavesTheDestinationAndNoLeftovers)
{
    FakeFileSystemHandler shrinking;
    shrinking.reportedSize = 100;
    shrinking.content = "only twenty bytes...";
    const std::string destination = m_Scratch.Write("keep", "keep me");
    EXPECT_TRUE(Logs([&] { EXPECT_FALSE(Copy("fake:/source", destination)); })) << "the source ended early";
    EXPECT_EQ("keep me", ScratchFolder::Read(destination));
    FilePathSet names;
    for (const auto& item : std::filesystem::directory_iterator(m_Scratch.Root()))
        names.insert(item.path().filename().string());
    EXPECT_EQ((FilePathSet{"keep"}), names);
}

TEST_F(FileCopyTest, MovesRenameWithinAHandlerAndCopyAcrossThem)
{
    const std::string source = m_Scratch.Write("from", "payload");
    EXPECT_TRUE(Move(source, m_Scratch.Path("to")));
    EXPECT_FALSE(ScratchFolder::Exists(source));
    EXPECT_EQ("payload", ScratchFolder::Read(m_Scratch.Path("to")));

    PutMemory("mem:/moving", "in memory");
    EXPECT_TRUE(Move("mem:/moving", m_Scratch.Path("landed")));
    EXPECT_EQ("in memory", ScratchFolder::Read(m_Scratch.Path("landed")));
    EXPECT_FALSE(FileEntry("mem:/moving").Exists());
    EXPECT_NE(GetFileSystem()->GetMemoryFileSystem(), GetFileSystem()->FindHandler("mem:/probe"))
        << "deleting the last memory file unmounted the handler";
}

TEST_F(FileCopyTest, CopyingIntoMemoryReplacesAnExistingFile)
{
    PutMemory("mem:/target", "old old old");
    const std::string source = m_Scratch.Write("source", "new");
    EXPECT_TRUE(Copy(source, "mem:/target"));
    EXPECT_EQ("new", GetMemory("mem:/target"));
    FileEntryInfoList items;
    ASSERT_TRUE(GetFileSystem()->Enumerate("mem:/", items, true, 0));
    EXPECT_EQ(1u, items.size()) << "the temporary copy is gone";
}
