// PlayerPrefs: byte-exact round trips, private atomic files, a file read once,
// malformed files kept aside, and paths that are no file or too large a one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Host/PlayerPrefs.h"
#include "Platform/Host/PlayerPrefsFormat.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/BoundedWait.h"

namespace
{
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kHeader = "pellmora-prefs 1\n";
}

class PlayerPrefsTest : public testing::Test
{
protected:
    // The store reads its file once; pointing it at the file again makes it
    // read what a test wrote there.
    void ReadAgain() { PlayerPrefs::SetStorePath(m_Store.Path()); }

    TemporaryPrefsStore m_Store;
};

TEST_F(PlayerPrefsTest, AnyBytesRoundTrip)
{
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "value"},
        {"", "empty key"},
        {"empty value", ""},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"line\nfeed", "12 34\n56 78\n"},
        {"\xff\xfe\x80", "\r\n\t\x01"},
        {"long", std::string(100000, 'q')},
        {"5 5\n", "pellmora-prefs 1\n"},
    };
    for (const auto& [key, value] : entries)
        EXPECT_TRUE(PlayerPrefs::SetString(key, value));
    for (const auto& [key, value] : entries)
    {
        std::string error;
        EXPECT_EQ(value, PlayerPrefs::GetString(key, "default", &error)) << testing::PrintToString(key);
        EXPECT_EQ("", error);
    }
    EXPECT_TRUE(PlayerPrefs::SetString("plain", "replaced"));
    EXPECT_EQ("replaced", PlayerPrefs::GetString("plain", ""));
}

TEST_F(PlayerPrefsTest, MissingKeyOrFileGivesTheDefaultWithoutError)
{
    std::string error;
    EXPECT_EQ("fallback", PlayerPrefs::GetString("absent", "fallback", &error));
    EXPECT_EQ("", error);
    PlayerPrefs::SetString("present", "1");
    EXPECT_EQ("fallback", PlayerPrefs::GetString("absent", "fallback", &error));
    EXPECT_EQ("", error);
}

TEST_F(PlayerPrefsTest, FileIsPrivateAndNoTemporaryFileRemains)
{
    ASSERT_TRUE(PlayerPrefs::SetString("a", "b"));
    ASSERT_TRUE(PlayerPrefs::SetString("c", "d"));
    struct stat info;
    ASSERT_EQ(0, stat(m_Store.Path().c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    ASSERT_EQ(0, stat(m_Store.Folder().c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Store.Folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"playerprefs"}, names);
}

TEST_F(PlayerPrefsTest, MalformedFileReadsAsEmptyWithAnError)
{
    const std::string malformed[] = {
        "",
        "garbage",
        "pellmora-prefs 2\n",
        kHeader + "3 2\nabc",                   // truncated value
        kHeader + "1 1\nab",                    // no closing line feed
        kHeader + "1 1\nabX",                   // wrong closing byte
        kHeader + "99999999999999999999 1\nab\n",  // length beyond the file
        kHeader + "-1 1\nab\n",
        kHeader + "1 1 \nab\n",
        kHeader + "1 1\nab\n1 1\nac\n",         // the same key twice
        kHeader + " 1\nb\n",
        kHeader + "01 1\nab\n",                  // leading zeros
        kHeader + "1 01\nab\n",
        kHeader + "1 00\na\n",
        kHeader + "1 1\nbx\n1 1\nay\n",         // keys out of order
        kHeader + "1 0\nb\n0 0\n\n",
    };
    for (const std::string& bytes : malformed)
    {
        WriteFile(m_Store.Path(), bytes);
        ReadAgain();
        std::string error;
        EXPECT_EQ("default", PlayerPrefs::GetString("a", "default", &error)) << testing::PrintToString(bytes);
        EXPECT_NE(std::string::npos, error.find("malformed")) << testing::PrintToString(bytes);
    }
}

TEST_F(PlayerPrefsTest, DecodingAndEncodingAgainGivesTheSameBytes)
{
    const std::string wellFormed[] = {
        kHeader,
        kHeader + "0 0\n\n",
        kHeader + "0 1\nx\n1 0\na\n",
        kHeader + "1 10\na0123456789\n1 1\nbc\n",
        kHeader + "1 1\nAx\n1 1\nay\n1 1\n\xff" "z\n",  // bytes above 0x7f sort last
    };
    for (const std::string& bytes : wellFormed)
    {
        PlayerPrefsEntries entries;
        ASSERT_TRUE(DecodePlayerPrefs(bytes, entries)) << testing::PrintToString(bytes);
        EXPECT_EQ(bytes, EncodePlayerPrefs(entries));
    }
}

TEST_F(PlayerPrefsTest, TheFileIsReadOnce)
{
    ASSERT_TRUE(PlayerPrefs::SetString("k", "v"));
    WriteFile(m_Store.Path(), EncodePlayerPrefs({{"k", "changed on disk"}}));
    EXPECT_EQ("v", PlayerPrefs::GetString("k", ""));
    ReadAgain();
    EXPECT_EQ("changed on disk", PlayerPrefs::GetString("k", ""));
}

TEST_F(PlayerPrefsTest, WritingOverAMalformedFileKeepsItAside)
{
    const std::string kept = m_Store.Path() + ".malformed";
    WriteFile(m_Store.Path(), "garbage");
    std::string error;
    EXPECT_TRUE(PlayerPrefs::SetString("k", "v", &error));
    EXPECT_NE(std::string::npos, error.find("kept as '" + kept + "'")) << error;
    error.clear();
    EXPECT_EQ("v", PlayerPrefs::GetString("k", "", &error));
    EXPECT_EQ("", error);
    ReadAgain();
    EXPECT_EQ("v", PlayerPrefs::GetString("k", "", &error));
    EXPECT_EQ("", error);

    // A second bad file never replaces the first one kept.
    WriteFile(m_Store.Path(), "more garbage");
    ReadAgain();
    EXPECT_TRUE(PlayerPrefs::SetString("k", "w", &error));
    EXPECT_NE(std::string::npos, error.find("kept as '" + kept + ".2'")) << error;
    std::ifstream first(kept, std::ios::binary);
    EXPECT_EQ("garbage", std::string(std::istreambuf_iterator<char>(first), {}));
    std::ifstream second(kept + ".2", std::ios::binary);
    EXPECT_EQ("more garbage", std::string(std::istreambuf_iterator<char>(second), {}));
}

TEST_F(PlayerPrefsTest, AFileLargerThanTheCapIsMalformedAndNotRead)
{
    // Sparse: a gigabyte that costs nothing to make, and far too long to read.
    WriteFile(m_Store.Path(), kHeader);
    ASSERT_EQ(0, truncate(m_Store.Path().c_str(), 1ll << 30));
    ReadAgain();
    std::string error;
    EXPECT_TRUE(FinishesWithin(
        kBoundedWait, [&] { EXPECT_EQ("default", PlayerPrefs::GetString("k", "default", &error)); }, [] {}));
    EXPECT_NE(std::string::npos, error.find("malformed (larger than 8388608 bytes)")) << error;
    EXPECT_TRUE(PlayerPrefs::SetString("k", "v", &error));
    EXPECT_EQ(1ll << 30, static_cast<long long>(std::filesystem::file_size(m_Store.Path() + ".malformed")));
}

TEST_F(PlayerPrefsTest, AStoreThatWouldGrowPastTheCapIsNotWritten)
{
    ASSERT_TRUE(PlayerPrefs::SetString("small", "1"));
    std::string error;
    EXPECT_FALSE(PlayerPrefs::SetString("large", std::string(kMaxPlayerPrefsFileSize, 'x'), &error));
    EXPECT_NE(std::string::npos, error.find("would grow past 8388608 bytes")) << error;
    EXPECT_EQ("none", PlayerPrefs::GetString("large", "none"));
    ReadAgain();
    EXPECT_EQ("1", PlayerPrefs::GetString("small", ""));
}

// What is at the path is neither opened for long nor replaced.
TEST_F(PlayerPrefsTest, APathThatIsNoRegularFileIsRefusedWithoutBlocking)
{
    struct Case
    {
        const char* what;
        bool (*make)(const std::string& path);
        bool (*isStillThere)(const std::string& path);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         [](const std::string& path) { return std::filesystem::is_fifo(path); }},
        {"a device", [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; },
         [](const std::string& path) { return std::filesystem::is_character_file(path); }},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(m_Store.Path());
        std::filesystem::create_directories(m_Store.Folder());
        ASSERT_TRUE(c.make(m_Store.Path())) << c.what;
        ReadAgain();
        const std::string path = m_Store.Path();
        // A writer opening a FIFO ends a reader's blocked open.
        const auto releaseReader = [&] {
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        };
        std::string error;
        bool written = true;
        EXPECT_TRUE(FinishesWithin(
            kBoundedWait,
            [&] {
                EXPECT_EQ("default", PlayerPrefs::GetString("k", "default", &error));
                written = PlayerPrefs::SetString("k", "v");
            },
            releaseReader))
            << c.what;
        EXPECT_NE(std::string::npos, error.find("is not a regular file")) << c.what << ": " << error;
        EXPECT_FALSE(written) << c.what;
        EXPECT_TRUE(c.isStillThere(path)) << c.what;
    }
}

TEST_F(PlayerPrefsTest, UnreadableStoreIsNotOverwritten)
{
    // A folder where the file should be: it can be opened but not read.
    std::filesystem::create_directories(m_Store.Path());
    std::string error;
    EXPECT_FALSE(PlayerPrefs::SetString("k", "v", &error));
    EXPECT_NE("", error);
    EXPECT_TRUE(std::filesystem::is_directory(m_Store.Path()));
    EXPECT_EQ("default", PlayerPrefs::GetString("k", "default", &error));
}

TEST_F(PlayerPrefsTest, EveryTruncationOfAValidFileIsHandled)
{
    PlayerPrefsEntries entries = {{"alpha", "1"}, {std::string("b\0", 2), "two\n"}, {"", ""}};
    const std::string bytes = EncodePlayerPrefs(entries);
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        PlayerPrefsEntries decoded;
        bool ok = DecodePlayerPrefs(bytes.substr(0, length), decoded);
        // Only whole entries decode, and then to a subset of the original.
        for (const auto& [key, value] : decoded)
            EXPECT_EQ(entries.at(key), value);
        if (!ok)
        {
            EXPECT_TRUE(decoded.empty());
        }
    }
    PlayerPrefsEntries decoded;
    EXPECT_TRUE(DecodePlayerPrefs(bytes, decoded));
    EXPECT_EQ(entries, decoded);
}

namespace
{
// Sets an environment variable for a scope and puts the old value back.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment(const char* name) : m_Name(name)
    {
        const char* value = getenv(name);
        m_HadValue = value != nullptr;
        m_Saved = m_HadValue ? value : "";
    }
    ~ScopedEnvironment() { Set(m_HadValue ? m_Saved.c_str() : nullptr); }

    void Set(const char* value)
    {
        if (value != nullptr)
            setenv(m_Name, value, 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    bool m_HadValue;
    std::string m_Saved;
};
}

TEST(PlayerPrefsPath, UsesTheUsersConfigFolder)
{
    struct Case
    {
        const char* configHome;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/pellmora/playerprefs"},
        {"relative", "/home/u", "/home/u/.config/pellmora/playerprefs"},
        {nullptr, "/home/u", "/home/u/.config/pellmora/playerprefs"},
        {nullptr, nullptr, ""},
    };
    ScopedEnvironment configHome("XDG_CONFIG_HOME");
    ScopedEnvironment home("HOME");
    for (const Case& c : cases)
    {
        configHome.Set(c.configHome);
        home.Set(c.home);
        EXPECT_EQ(c.expected, PlayerPrefs::GetStorePath());
    }

    // Without any folder the store fails cleanly.
    std::string error;
    EXPECT_FALSE(PlayerPrefs::SetString("k", "v", &error));
    EXPECT_NE("", error);
    EXPECT_EQ("default", PlayerPrefs::GetString("k", "default", &error));
}
