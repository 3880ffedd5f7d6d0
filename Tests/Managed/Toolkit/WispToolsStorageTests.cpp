// The toolkit's small file storage in the persistent data folder: whole
// files saved and loaded, deletion by null bytes, names that would leave
// the folder refused, and what is not a regular file of bounded size read
// as nothing, quickly.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Managed/Toolkit/Tools/WispDebug.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/ScriptRuntime/File.h"
#include "ToolkitFixture.h"

using ostrac::Array;
using ostrac::String;
using toolkit::WispTools;

namespace
{
// A null array becomes an empty vector, so a failed load shows up as a mismatch in EXPECT_EQ
// instead of a dereference of null. Null and empty look alike here, so tests that need null check
// the array itself.
std::vector<uint8_t> BytesOf(const Array<uint8_t>& array)
{
    return array ? std::vector<uint8_t>(array.begin(), array.end()) : std::vector<uint8_t>();
}

Array<uint8_t> ScriptBytes(const std::vector<uint8_t>& bytes)
{
    Array<uint8_t> array = Array<uint8_t>::Create(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        array[static_cast<int32_t>(i)] = bytes[i];
    return array;
}

// Reads through the standard library, not through WispTools::Load, so a save is checked against
// what is really on disk.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WispToolsStorage : public ToolkitTest
{
protected:
    WispToolsStorage()
    {
        // The folder sits one level inside m_Outer, so a name like "../x" that got through would
        // land in m_Outer, where a test can look for it and the destructor removes it. The process
        // id keeps test processes running side by side apart.
        m_Outer = std::filesystem::path(::testing::TempDir()) / ("pellmora-wisp-" + std::to_string(getpid()));
        m_Folder = m_Outer / "Documents";
        std::filesystem::create_directories(m_Folder);
        SetDocumentsFolderPath(m_Folder.c_str());
    }
    ~WispToolsStorage() override
    {
        SetDocumentsFolderPath(nullptr);
        // The error_code overload does not throw on a file system error. An exception leaving a
        // destructor would end the whole test process.
        std::error_code ignored;
        std::filesystem::remove_all(m_Outer, ignored);
    }

    static ostrac::Ref<String> Name(const char* name) { return String::Create(name); }

    std::filesystem::path m_Outer;
    std::filesystem::path m_Folder;
};

TEST_F(WispToolsStorage, SavedBytesLoadBackWhole)
{
    const std::vector<uint8_t> bytes = {1, 2, 3, 0, 255};
    EXPECT_TRUE(WispTools::Save(Name("progress.bin"), ScriptBytes(bytes)));
    EXPECT_EQ(bytes, BytesOf(WispTools::Load(Name("progress.bin"))));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "progress.bin.tmp"));

    // One byte over five: a save that wrote in place without truncating would load back as 9, 2,
    // 3, 0, 255.
    const std::vector<uint8_t> shorter = {9};
    EXPECT_TRUE(WispTools::Save(Name("progress.bin"), ScriptBytes(shorter)));
    EXPECT_EQ(shorter, BytesOf(WispTools::Load(Name("progress.bin"))));
}

TEST_F(WispToolsStorage, NullBytesDeleteTheFile)
{
    EXPECT_TRUE(WispTools::Save(Name("missing.bin"), nullptr));
    EXPECT_TRUE(WispTools::Save(Name("kept.bin"), ScriptBytes({7})));
    EXPECT_TRUE(WispTools::Save(Name("kept.bin"), nullptr));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "kept.bin"));
}

TEST_F(WispToolsStorage, AMissingFileLoadsAsNullWithoutAnError)
{
    EXPECT_FALSE(WispTools::Load(Name("never-saved.bin")));
    EXPECT_EQ(0u, m_Log.Count("never-saved"));
}

TEST_F(WispToolsStorage, NamesThatWouldLeaveTheFolderAreRefused)
{
    // The subfolder exists, so "sub/x" cannot fail merely for want of a parent; the refusal has to
    // come from the name.
    std::filesystem::create_directories(m_Folder / "sub");
    const char* const kNames[] = {"../x", "sub/x", ".", "..", "", "/tmp/x"};
    for (const char* name : kNames)
    {
        // Cleared for each name, so the count of 1 belongs to this Save alone. Load runs after the
        // count.
        m_Log.Clear();
        EXPECT_FALSE(WispTools::Save(Name(name), ScriptBytes({1}))) << name;
        EXPECT_EQ(1u, m_Log.Count("refuses the file name")) << name;
        EXPECT_FALSE(WispTools::Load(Name(name))) << name;
    }
    EXPECT_FALSE(WispTools::Save(nullptr, ScriptBytes({1})));
    EXPECT_FALSE(std::filesystem::exists(m_Outer / "x"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "sub" / "x"));
    // The length of 3 keeps the null inside the string. Code that passed the name on as a C string
    // would stop at it and write "a", which the last check looks for.
    const std::string withNul("a\0b", 3);
    EXPECT_FALSE(WispTools::Save(String::Create(withNul.data(), withNul.size()), ScriptBytes({1})));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "a"));
}

// What a write killed before its rename leaves: the old file and a part
// of the new one beside it. The old content still loads whole, and the
// next save replaces it.
TEST_F(WispToolsStorage, AWriteCutShortLeavesTheOldFileWhole)
{
    ASSERT_TRUE(WispTools::Save(Name("profile.xml"), ScriptBytes({'o', 'l', 'd'})));
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load runs.
    std::ofstream(m_Folder / "profile.xml.tmp", std::ios::binary) << "ne";
    EXPECT_EQ((std::vector<uint8_t>{'o', 'l', 'd'}), BytesOf(WispTools::Load(Name("profile.xml"))));
    ASSERT_TRUE(WispTools::Save(Name("profile.xml"), ScriptBytes({'n', 'e', 'w'})));
    EXPECT_EQ("new", FileText(m_Folder / "profile.xml"));
}

TEST_F(WispToolsStorage, AFailedSaveIsReportedOnTheDebugOverlay)
{
    // A folder where the file would go cannot be written over.
    std::filesystem::create_directories(m_Folder / "taken");
    const ostrac::Ref<ostrac::List<ostrac::Ref<String>>>& lines = toolkit::WispDebug::lines();
    lines->Clear();
    EXPECT_FALSE(WispTools::Save(Name("taken"), ScriptBytes({1, 2})));
    ASSERT_EQ(1, lines->Count());
    EXPECT_FALSE(ostrac::Utf8((*lines)[0]).empty());
}

TEST_F(WispToolsStorage, WhatIsNoBoundedRegularFileLoadsAsNull)
{
    // Opening a pipe for reading normally blocks until a writer comes, and none comes here, so a
    // plain open would hang the test.
    ASSERT_EQ(0, mkfifo((m_Folder / "pipe").c_str(), 0600));
    // /dev/zero has no end, so reading up to the end would not finish. The link's own name is a
    // plain one, so the name check does not stop it.
    std::filesystem::create_symlink("/dev/zero", m_Folder / "zero");
    {
        const int fd = open((m_Folder / "huge.bin").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // Sets the length to one byte over the limit without writing that much data.
        ASSERT_EQ(0, ftruncate(fd, static_cast<off_t>(ostrac::kMaxFileReadBytes) + 1));
        close(fd);
    }
    for (const char* name : {"pipe", "zero", "huge.bin"})
    {
        m_Log.Clear();
        EXPECT_FALSE(WispTools::Load(Name(name))) << name;
        EXPECT_EQ(1u, m_Log.Count("is not read")) << name;
    }
}
}  // namespace
