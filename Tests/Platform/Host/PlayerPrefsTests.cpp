// PlayerPrefs: byte-exact round trips, private atomic files, malformed and unreadable stores.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Host/PlayerPrefs.h"
#include "Platform/Host/PlayerPrefsFormat.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"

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
    };
    for (const std::string& bytes : malformed)
    {
        WriteFile(m_Store.Path(), bytes);
        std::string error;
        EXPECT_EQ("default", PlayerPrefs::GetString("a", "default", &error)) << testing::PrintToString(bytes);
        EXPECT_NE(std::string::npos, error.find("malformed")) << testing::PrintToString(bytes);
    }
}

TEST_F(PlayerPrefsTest, WritingOverAMalformedFileReplacesIt)
{
    WriteFile(m_Store.Path(), "garbage");
    std::string error;
    EXPECT_TRUE(PlayerPrefs::SetString("k", "v", &error));
    EXPECT_NE("", error);
    error.clear();
    EXPECT_EQ("v", PlayerPrefs::GetString("k", "", &error));
    EXPECT_EQ("", error);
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
