// PlayerPrefs: typed values and the reads' type tests, the key rule,
// byte-exact round trips, private atomic files written by Save, a failed
// write leaving the old file, a file read once, malformed files read as
// empty and kept aside, old files still read, and paths that are no file
// or too large a one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Host/PlayerPrefs.h"
#include "Platform/Host/PlayerPrefsFormat.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Makes the parent folders and replaces what the file held. The stream is a temporary, so the
// bytes are flushed and the file closed when the statement ends.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are,
// which the exact comparisons need.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists names in whatever order the system gives them. The tests expect exactly one name, so a
// temporary file left behind would show up as a second.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The first line of a file in the form Save writes now. The line with version 1 is still read but
// no longer written.
const std::string kHeader = "pellmora-prefs 2\n";
const std::string kFirstHeader = "pellmora-prefs 1\n";
}  // namespace

class PlayerPrefsTest : public testing::Test
{
protected:
    // The store reads its file once; pointing it at the file again makes it
    // read what a test wrote there.
    void ReadAgain() { PlayerPrefs::SetStorePath(m_Store.Path()); }

    // Takes the values through the disk: without the second step, later reads would be answered
    // from memory and prove nothing about the file.
    void SaveAndReadAgain()
    {
        EXPECT_TRUE(PlayerPrefs::Save());
        ReadAgain();
    }

    TemporaryPrefsStore m_Store;
};

TEST_F(PlayerPrefsTest, AnyBytesRoundTrip)
{
    // Strings with a zero byte are built with an explicit length, since a plain literal would stop
    // at it: "nul\0key" is 7 bytes. Others imitate the file's own syntax, such as text that looks
    // like an escape, an entry or a header, and must come back as plain data.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "value"},
        {"", "empty key"},
        {"empty value", ""},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"line\nfeed", "12 34\n56 78\n"},
        {"\xff\xfe\x80", "\r\n\t\x01"},
        {"back\\slash x41", "\\x41 \\"},
        {"long", std::string(100000, 'q')},
        {"k @ v\n", "pellmora-prefs 2\n"},
    };
    LogCapture log;
    for (const auto& [key, value] : entries)
        EXPECT_TRUE(PlayerPrefs::SetString(key, value));
    SaveAndReadAgain();
    for (const auto& [key, value] : entries)
        EXPECT_EQ(value, PlayerPrefs::GetString(key, "default")) << testing::PrintToString(key);
    EXPECT_TRUE(PlayerPrefs::SetString("plain", "replaced"));
    EXPECT_EQ("replaced", PlayerPrefs::GetString("plain", ""));
    // Unusual bytes are ordinary values, so neither storing them nor reading them back logs
    // anything.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(PlayerPrefsTest, NumbersRoundTripExactly)
{
    const int32_t integers[] = {0, -1, 7, INT32_MIN, INT32_MAX};
    // Includes negative zero, the smallest subnormal, the largest finite float and infinity, which
    // a short decimal text could easily lose.
    const float floats[] = {0.0f, -0.0f, 0.1f, 1e-45f, 3.4028235e38f, -2.5f, INFINITY};
    for (int32_t value : integers)
        PlayerPrefs::SetInt("int " + std::to_string(value), value);
    for (size_t i = 0; i < std::size(floats); ++i)
        PlayerPrefs::SetFloat("float " + std::to_string(i), floats[i]);
    SaveAndReadAgain();
    for (int32_t value : integers)
        EXPECT_EQ(value, PlayerPrefs::GetInt("int " + std::to_string(value), 12345));
    for (size_t i = 0; i < std::size(floats); ++i)
    {
        const float read = PlayerPrefs::GetFloat("float " + std::to_string(i), 12345.0f);
        // Compares the bits, because 0.0f == -0.0f would hide a lost sign.
        EXPECT_EQ(0, std::memcmp(&floats[i], &read, sizeof(float))) << floats[i] << " read as " << read;
    }
    // Tested apart from the others: a NaN may have many bit patterns, and only its being a NaN has
    // to survive.
    PlayerPrefs::SetFloat("nan", NAN);
    SaveAndReadAgain();
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 0.0f)));
}

// A read answers the stored value only when its type fits the read.
TEST_F(PlayerPrefsTest, ReadsOfAnotherTypeAnswerTheDefault)
{
    PlayerPrefs::SetInt("int", 42);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("text", "17");
    struct Case
    {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // No read converts: GetInt on 2.5 gives the default and not 2, GetFloat on 42 gives the
    // default and not 42.0, and the text "17" is not parsed as a number.
    const Case cases[] = {
        {"int", 42, -1.0f, "default"},
        {"float", -1, 2.5f, "default"},
        {"text", -1, -1.0f, "17"},
        {"absent", -1, -1.0f, "default"},
    };
    // The first pass reads from memory and the second from the file, so a type lost in saving
    // would show only in the second.
    for (bool saved : {false, true})
    {
        if (saved)
            SaveAndReadAgain();
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.asInt, PlayerPrefs::GetInt(c.key, -1)) << c.key << (saved ? " saved" : "");
            EXPECT_EQ(c.asFloat, PlayerPrefs::GetFloat(c.key, -1.0f)) << c.key << (saved ? " saved" : "");
            EXPECT_EQ(c.asString, PlayerPrefs::GetString(c.key, "default")) << c.key << (saved ? " saved" : "");
        }
    }
}

// Values stored by other code under every type code the file knows.
TEST_F(PlayerPrefsTest, EveryStoredTypeCodeMeetsTheTypeTests)
{
    struct Case
    {
        const char* line;
        int32_t asInt;
        float asFloat;
    };
    // Integer codes answer GetInt with their low 32 bits and real codes answer GetFloat. For
    // example 4294967298 is 2^32 + 2 and reads as 2, while 18446744073709551615 has all bits set
    // and reads as -1.
    const Case cases[] = {
        {"c 1", 1, -1.0f},  // a truth value
        {"c 0", 0, -1.0f},
        {"c -128", -128, -1.0f},
        {"C 255", 255, -1.0f},
        {"s -32768", -32768, -1.0f},
        {"S 65535", 65535, -1.0f},
        {"i -7", -7, -1.0f},
        {"I 4294967295", -1, -1.0f},  // the low 32 bits
        {"l 5", 5, -1.0f},
        {"L 6", 6, -1.0f},
        {"q 4294967298", 2, -1.0f},
        {"Q 18446744073709551615", -1, -1.0f},
        {"f 0.5", -1, 0.5f},
        {"d 0.25", -1, 0.25f},
        {"@ 3", -1, -1.0f},
    };
    for (const Case& c : cases)
    {
        // The line is written by hand because the setters for integers, floats and strings do not
        // produce all of these codes.
        WriteFile(m_Store.Path(), kHeader + "k " + c.line + "\n");
        ReadAgain();
        // The key exists whatever its type, even where both reads below give the default.
        EXPECT_TRUE(PlayerPrefs::HasKey("k")) << c.line;
        EXPECT_EQ(c.asInt, PlayerPrefs::GetInt("k", -1)) << c.line;
        EXPECT_EQ(c.asFloat, PlayerPrefs::GetFloat("k", -1.0f)) << c.line;
    }
}

TEST_F(PlayerPrefsTest, AnAtSignAndAnUnderscoreNameTheSamePreference)
{
    PlayerPrefs::SetInt("level@1", 3);
    EXPECT_EQ(3, PlayerPrefs::GetInt("level_1", 0));
    PlayerPrefs::SetString("name_of@player", "Ada");
    EXPECT_EQ("Ada", PlayerPrefs::GetString("name@of_player", ""));
    EXPECT_TRUE(PlayerPrefs::HasKey("name@of@player"));
    // Deleting takes the same rule as storing and reading, so this removes what is found as
    // "level_1".
    PlayerPrefs::DeleteKey("level@1");
    EXPECT_FALSE(PlayerPrefs::HasKey("level_1"));
    SaveAndReadAgain();
    EXPECT_EQ("Ada", PlayerPrefs::GetString("name_of_player", ""));
    // The file holds the name once, spelt with underscores. The "@" that is left is the type code
    // for a string.
    EXPECT_EQ(kHeader + "name_of_player @ Ada\n", ReadFile(m_Store.Path()));
}

TEST_F(PlayerPrefsTest, HasKeyHoldsForEveryTypeUntilTheKeyIsDeleted)
{
    PlayerPrefs::SetInt("int", 1);
    PlayerPrefs::SetFloat("float", 1.0f);
    // An empty string is still a stored value, so HasKey must be true for it.
    PlayerPrefs::SetString("text", "");
    for (const char* key : {"int", "float", "text"})
    {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        PlayerPrefs::DeleteKey(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(9, PlayerPrefs::GetInt(key, 9)) << key;
    }
    // Deleting a key that was never stored does nothing, and the save that follows still succeeds.
    PlayerPrefs::DeleteKey("never stored");
    PlayerPrefs::SetInt("kept", 1);
    SaveAndReadAgain();
    EXPECT_FALSE(PlayerPrefs::HasKey("int"));
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
}

TEST_F(PlayerPrefsTest, MissingKeyOrFileGivesTheDefaultWithoutError)
{
    LogCapture log;
    EXPECT_EQ("fallback", PlayerPrefs::GetString("absent", "fallback"));
    PlayerPrefs::SetString("present", "1");
    // Asked again now that the store holds another key: a missing key gives the default whether or
    // not the store is empty.
    EXPECT_EQ("fallback", PlayerPrefs::GetString("absent", "fallback"));
    EXPECT_TRUE(log.Messages().empty());
}

// The setters change what is in memory; only Save touches the disk, and
// only when there is something to write.
TEST_F(PlayerPrefsTest, OnlySaveWritesAndOnlyWhatChanged)
{
    // With nothing to write, Save answers true and creates no file.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(m_Store.Path()));
    PlayerPrefs::SetInt("k", 1);
    EXPECT_FALSE(std::filesystem::exists(m_Store.Path()));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(kHeader + "k i 1\n", ReadFile(m_Store.Path()));
    // Unchanged since: the file is left as it is, even when changed on disk.
    WriteFile(m_Store.Path(), kHeader + "k i 2\n");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Had Save written, the file would say 1 again, the value still in memory.
    EXPECT_EQ(kHeader + "k i 2\n", ReadFile(m_Store.Path()));
}

TEST_F(PlayerPrefsTest, FileIsPrivateAndNoTemporaryFileRemains)
{
    ASSERT_TRUE(PlayerPrefs::SetString("a", "b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // A second change and save, so that replacing an existing file is covered as well as creating
    // one.
    ASSERT_TRUE(PlayerPrefs::SetString("c", "d"));
    ASSERT_TRUE(PlayerPrefs::Save());
    struct stat info;
    ASSERT_EQ(0, stat(m_Store.Path().c_str(), &info));
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(0600u, info.st_mode & 0777);
    ASSERT_EQ(0, stat(m_Store.Folder().c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    EXPECT_EQ(std::vector<std::string>{"playerprefs"}, FolderNames(m_Store.Folder()));
}

namespace
{
// Sets a limit on the size of files this process writes, so a write fails
// whoever runs the test; puts the old limit back.
class ScopedFileSizeLimit
{
public:
    // Both settings hold for the whole process, so while the object lives other writes to files
    // are limited as well. Keep its scope as short as possible.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error the store can report.
        m_SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Saved;
        // Only the soft limit is lowered. The hard limit stays, so a process without privileges
        // may raise the soft one again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        // The limit goes back before the signal's old handling does, so no write can meet the
        // small limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_SavedHandler);
    }

private:
    rlimit m_Saved;
    void (*m_SavedHandler)(int);
};

// One way to make a save fail. breakWriting and mend are called as a pair around it, and both are
// std::function because a case may need to capture state.
struct FailedWriteCase
{
    const char* what;
    // True when the failure comes from permission bits, which do not hold back a test run as root.
    bool needsPermissions;
    std::function<void(const std::string& folder)> breakWriting;
    std::function<void(const std::string& folder)> mend;
};
}  // namespace

TEST_F(PlayerPrefsTest, AFailedSaveIsLoggedOnceAnsweredFalseAndKeepsTheOldFile)
{
    // Lives outside the lambdas, so the limit set by breakWriting stays in force until mend resets
    // it. Eight bytes are fewer than the file's 17-byte header, so no complete file can be
    // written.
    std::unique_ptr<ScopedFileSizeLimit> limit;
    const FailedWriteCase cases[] = {
        {"a full disk", false, [&](const std::string&) { limit = std::make_unique<ScopedFileSizeLimit>(8); },
         [&](const std::string&) { limit.reset(); }},
        {"a read-only folder", true, [](const std::string& folder) { chmod(folder.c_str(), 0500); },
         [](const std::string& folder) { chmod(folder.c_str(), 0700); }},
    };
    for (const FailedWriteCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && geteuid() == 0)
            continue;  // permissions do not stop the superuser
        PlayerPrefs::SetString("saved", "old");
        ASSERT_TRUE(PlayerPrefs::Save());
        // The bytes a failed save must leave untouched.
        const std::string oldFile = ReadFile(m_Store.Path());

        EXPECT_TRUE(PlayerPrefs::SetString("saved", std::string(1000, 'n')));
        EXPECT_TRUE(PlayerPrefs::SetInt("added", 1));
        LogCapture log;
        c.breakWriting(m_Store.Folder());
        // The result is kept and the damage mended before anything is checked, so a failed check
        // cannot leave the limit or the folder's mode behind.
        const bool saved = PlayerPrefs::Save();
        c.mend(m_Store.Folder());
        EXPECT_FALSE(saved);
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(kLogModeError, log.Entries()[0].mode);
        EXPECT_NE(std::string::npos, log.Messages()[0].find(m_Store.Folder())) << log.Messages()[0];
        EXPECT_EQ(oldFile, ReadFile(m_Store.Path()));
        // The failed attempt must clean up its temporary file as well.
        EXPECT_EQ(std::vector<std::string>{"playerprefs"}, FolderNames(m_Store.Folder()));
        // The values stay in memory, and the next Save writes them.
        EXPECT_EQ(1, PlayerPrefs::GetInt("added", 0));
        // Nothing was set since the failure, so this also shows that a failed save leaves the
        // changes marked as unsaved.
        ASSERT_TRUE(PlayerPrefs::Save());
        ReadAgain();
        EXPECT_EQ(1, PlayerPrefs::GetInt("added", 0));
        // Takes the key out again, so the next case starts with a saved file that does not hold
        // it.
        PlayerPrefs::DeleteKey("added");
    }
}

TEST_F(PlayerPrefsTest, MalformedFileReadsAsEmptyWithOneError)
{
    // The decoder takes only the exact text the encoder would write, so other spellings of a value
    // count as malformed: 007, +1, 0.10, an escape where none is needed. Range limits are tried
    // just past the edge, such as 2147483648 for a 32-bit integer and 128 for a signed byte.
    const std::string malformed[] = {
        "",
        "garbage",
        "pellmora-prefs 3\n",
        kHeader + "k @ v",                       // no closing line feed
        kHeader + "k @ v\nextra",
        kHeader + "k @\n",                       // no value field
        kHeader + "k @  v\n",
        kHeader + "k x v\n",                     // no such type
        kHeader + "k i 1.5\n",
        kHeader + "k i 007\n",                   // not the shortest text
        kHeader + "k i -0\n",
        kHeader + "k i +1\n",
        kHeader + "k i 2147483648\n",            // out of the type's range
        kHeader + "k c 128\n",
        kHeader + "k C -1\n",
        kHeader + "k q 9223372036854775808\n",
        kHeader + "k f 0.10\n",
        kHeader + "k f 1e40\n",
        kHeader + "k f nan(1)\n",
        kHeader + "k @ \\x41\n",                 // an escape where none is needed
        kHeader + "k @ \\x4\n",
        kHeader + "k @ \\xZZ\n",
        kHeader + "k @ \\X20\n",
        kHeader + "k @ \\x2A\n",                 // upper-case digits
        kHeader + "k @ a\rb\n",                  // a byte that must be escaped
        kHeader + "k\x80 @ v\n",
        kHeader + "b @ 1\na @ 2\n",              // keys out of order
        kHeader + "a @ 1\na @ 2\n",              // the same key twice
        kFirstHeader + "3 2\nabc",               // the first version: truncated value
        kFirstHeader + "1 1\nabX",
        kFirstHeader + "99999999999999999999 1\nab\n",
        kFirstHeader + "01 1\nab\n",
        kFirstHeader + "1 1\nbx\n1 1\nay\n",
    };
    for (const std::string& bytes : malformed)
    {
        WriteFile(m_Store.Path(), bytes);
        ReadAgain();
        // The file is read at the first Get below and not by ReadAgain, so the capture still sees
        // its message.
        LogCapture log;
        EXPECT_EQ("default", PlayerPrefs::GetString("a", "default")) << testing::PrintToString(bytes);
        EXPECT_EQ(-1, PlayerPrefs::GetInt("k", -1)) << testing::PrintToString(bytes);
        // Refusal is for the whole file: in the case "k @ v" followed by "extra", the good first
        // entry is dropped too.
        EXPECT_FALSE(PlayerPrefs::HasKey("k")) << testing::PrintToString(bytes);
        // Three reads but one message, because the file is read only once.
        ASSERT_EQ(1u, log.Messages().size()) << testing::PrintToString(bytes);
        EXPECT_NE(std::string::npos, log.Messages()[0].find("malformed")) << testing::PrintToString(bytes);
    }
}

TEST_F(PlayerPrefsTest, DecodingAndEncodingAgainGivesTheSameBytes)
{
    // Spaces separate the fields, so a space inside a key or value is written \x20. The line " @ "
    // is an empty key with an empty string.
    const std::string wellFormed[] = {
        kHeader,
        kHeader + " @ \n",
        kHeader + "\\x00\\x20\\x5c\\xff @ \\x0a\n",
        kHeader + "a i -5\nb f 0.1\nc d 1e+100\nd @ x\\x20y\ne c 1\n",
        kHeader + "max Q 18446744073709551615\nmin q -9223372036854775808\n",
        kHeader + "n f nan\no f -inf\np d -0\n",
        kHeader + "A @ x\na @ y\n\\xff @ z\n",  // bytes above 0x7f sort last
    };
    for (const std::string& bytes : wellFormed)
    {
        PlayerPrefsEntries entries;
        ASSERT_TRUE(DecodePlayerPrefs(bytes, entries)) << testing::PrintToString(bytes);
        // Equal bytes mean that a set of entries has one text only: sorted keys, shortest numbers
        // and escapes just where needed.
        EXPECT_EQ(bytes, EncodePlayerPrefs(entries));
    }
}

// Files the store wrote before values had types: their strings read as
// strings, their keys take the key rule, and Save writes the newest form.
TEST_F(PlayerPrefsTest, AFileOfTheFirstVersionStillReads)
{
    // In this form a line gives the lengths of key and value, then both follow without a
    // separator: "4 3" and "c@ dyes" are the key "c@ d" and the value "yes". In the last entry the
    // value is "7" with a line feed, and the second line feed closes the entry.
    WriteFile(m_Store.Path(), kFirstHeader + "0 5\nempty\n" + "3 1\na@b1\n" + "3 1\na_b2\n" + "4 3\nc@ dyes\n" + "5 2\nlevel7\n\n");
    LogCapture log;
    EXPECT_EQ("empty", PlayerPrefs::GetString("", ""));
    EXPECT_EQ("2", PlayerPrefs::GetString("a_b", ""));  // the key already spelt with "_" wins
    EXPECT_EQ("yes", PlayerPrefs::GetString("c_ d", ""));
    EXPECT_EQ("7\n", PlayerPrefs::GetString("level", ""));
    // Values of the first version are strings even when they look like numbers.
    EXPECT_EQ(-1, PlayerPrefs::GetInt("level", -1));
    EXPECT_TRUE(log.Messages().empty());

    // A change is needed here, since Save leaves an unchanged store's file alone.
    PlayerPrefs::SetInt("new", 1);
    SaveAndReadAgain();
    // Five entries became four, because a@b and a_b are now one key. They are sorted, and the
    // space and the line feed are escaped.
    EXPECT_EQ(kHeader + " @ empty\na_b @ 2\nc_\\x20d @ yes\nlevel @ 7\\x0a\nnew i 1\n", ReadFile(m_Store.Path()));
}

TEST_F(PlayerPrefsTest, TheFileIsReadOnce)
{
    ASSERT_TRUE(PlayerPrefs::SetString("k", "v"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefsEntries changed = {{"k", PlayerPrefValue::Text("changed on disk")}};
    WriteFile(m_Store.Path(), EncodePlayerPrefs(changed));
    // Still the value in memory: the file changed on disk, but the store does not look again until
    // it is pointed at it.
    EXPECT_EQ("v", PlayerPrefs::GetString("k", ""));
    ReadAgain();
    EXPECT_EQ("changed on disk", PlayerPrefs::GetString("k", ""));
}

TEST_F(PlayerPrefsTest, SavingOverAMalformedFileKeepsItAside)
{
    const std::string kept = m_Store.Path() + ".malformed";
    WriteFile(m_Store.Path(), "garbage");
    // Opened before SetString, because the first use of the store reads the file, and a set counts
    // as a use.
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::SetString("k", "v"));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("kept as '" + kept + "'")) << log.Text();
    EXPECT_EQ("v", PlayerPrefs::GetString("k", ""));
    ReadAgain();
    // Drops the messages about the bad file, so the check below covers only the reading of the new
    // one.
    log.Clear();
    EXPECT_EQ("v", PlayerPrefs::GetString("k", ""));
    EXPECT_TRUE(log.Messages().empty());

    // A second bad file never replaces the first one kept.
    WriteFile(m_Store.Path(), "more garbage");
    ReadAgain();
    EXPECT_TRUE(PlayerPrefs::SetString("k", "w"));
    EXPECT_TRUE(PlayerPrefs::Save());
    // The first name is taken, so the next bad file gets a number after it, starting at 2.
    EXPECT_TRUE(log.Contains("kept as '" + kept + ".2'")) << log.Text();
    EXPECT_EQ("garbage", ReadFile(kept));
    EXPECT_EQ("more garbage", ReadFile(kept + ".2"));
}

TEST_F(PlayerPrefsTest, AFileLargerThanTheCapIsMalformedAndNotRead)
{
    // Sparse: a gigabyte that costs nothing to make, and far too long to read.
    WriteFile(m_Store.Path(), kHeader);
    // Longer than the file, so truncate extends it with zeros to 2^30 bytes. The header in front
    // is valid, and the message below shows that the size is what counts.
    ASSERT_EQ(0, truncate(m_Store.Path().c_str(), 1ll << 30));
    ReadAgain();
    LogCapture log;
    // The limit on time catches a store that tries to read the whole file. Nothing has to be
    // released afterwards, so the last function is empty.
    EXPECT_TRUE(FinishesWithin(
        kBoundedWait, [&] { EXPECT_EQ("default", PlayerPrefs::GetString("k", "default")); }, [] {}));
    EXPECT_TRUE(log.Contains("malformed (larger than 8388608 bytes)")) << log.Text();
    EXPECT_TRUE(PlayerPrefs::SetString("k", "v"));
    EXPECT_TRUE(PlayerPrefs::Save());
    // The full size shows that the file was set aside as it was, not cut to the cap.
    EXPECT_EQ(1ll << 30, static_cast<long long>(std::filesystem::file_size(m_Store.Path() + ".malformed")));
}

TEST_F(PlayerPrefsTest, AStoreThatWouldGrowPastTheCapIsNotWritten)
{
    ASSERT_TRUE(PlayerPrefs::SetString("small", "1"));
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string oldFile = ReadFile(m_Store.Path());
    LogCapture log;
    // The value alone is as long as the cap, so the header and the key take the file over it.
    // Storing in memory still succeeds; only Save refuses.
    EXPECT_TRUE(PlayerPrefs::SetString("large", std::string(kMaxPlayerPrefsFileSize, 'x')));
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_TRUE(log.Contains("would grow past 8388608 bytes")) << log.Text();
    EXPECT_EQ(oldFile, ReadFile(m_Store.Path()));
    ReadAgain();
    EXPECT_EQ("1", PlayerPrefs::GetString("small", ""));
    // Reading the file again drops what was not saved, so the large value is gone while the small
    // one is still there.
    EXPECT_EQ("none", PlayerPrefs::GetString("large", "none"));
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
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never comes to an end,
    // so a careless read of either would hang.
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         [](const std::string& path) { return std::filesystem::is_fifo(path); }},
        {"a device", [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; },
         [](const std::string& path) { return std::filesystem::is_character_file(path); }},
    };
    for (const Case& c : cases)
    {
        // Clears what the case before left. For a symbolic link this removes the link itself and
        // not the device it points to.
        std::filesystem::remove(m_Store.Path());
        std::filesystem::create_directories(m_Store.Folder());
        ASSERT_TRUE(c.make(m_Store.Path())) << c.what;
        ReadAgain();
        const std::string path = m_Store.Path();
        // A writer opening a FIFO ends a reader's blocked open.
        const auto releaseReader = [&] {
            // Without O_NONBLOCK this open would itself wait when no reader is there. With it the
            // call fails at once, and the descriptor is then negative.
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        };
        LogCapture log;
        // Starts as true, so the check below passes only if Save really ran and answered false.
        bool saved = true;
        EXPECT_TRUE(FinishesWithin(
            kBoundedWait,
            [&] {
                EXPECT_EQ("default", PlayerPrefs::GetString("k", "default"));
                EXPECT_TRUE(PlayerPrefs::SetString("k", "v"));
                saved = PlayerPrefs::Save();
            },
            releaseReader))
            << c.what;
        EXPECT_TRUE(log.Contains("is not a regular file")) << c.what << ": " << log.Text();
        EXPECT_FALSE(saved) << c.what;
        // The FIFO or link is still in place, so the refused save did not put a regular file over
        // it.
        EXPECT_TRUE(c.isStillThere(path)) << c.what;
    }
}

TEST_F(PlayerPrefsTest, UnreadableStoreIsNotOverwritten)
{
    // A folder where the file should be: it can be opened but not read.
    std::filesystem::create_directories(m_Store.Path());
    LogCapture log;
    EXPECT_EQ("default", PlayerPrefs::GetString("k", "default"));
    // One message for the failed read. The refused save adds the second.
    EXPECT_EQ(1u, log.Messages().size());
    EXPECT_TRUE(PlayerPrefs::SetString("k", "v"));
    // Values that could not be read may still be there, so the store keeps the new value in memory
    // rather than write over them.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(2u, log.Messages().size());
    EXPECT_TRUE(log.Contains("could not be read, so it is not replaced")) << log.Text();
    EXPECT_TRUE(std::filesystem::is_directory(m_Store.Path()));
}

TEST_F(PlayerPrefsTest, EveryTruncationOfAValidFileIsHandled)
{
    // Mixes strings, an integer and a real, a key with a zero byte, and an empty key with an empty
    // value, so that the cuts fall in different kinds of entry.
    const PlayerPrefsEntries entries = {{"alpha", PlayerPrefValue::Text("1")},
                                        {std::string("b\0", 2), PlayerPrefValue::Text("two\n")},
                                        {"", PlayerPrefValue::Text("")},
                                        {"int", PlayerPrefValue::Integer('i', -123)},
                                        {"real", PlayerPrefValue::Real('f', 0.25)}};
    const std::string bytes = EncodePlayerPrefs(entries);
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        PlayerPrefsEntries decoded;
        // A cut right after a line feed can leave a valid shorter file; a cut inside a line
        // cannot. Both answers are allowed, and the checks below fit each of them.
        const bool ok = DecodePlayerPrefs(bytes.substr(0, length), decoded);
        // Only whole entries decode, and then to a subset of the original.
        for (const auto& [key, value] : decoded)
            EXPECT_EQ(entries.at(key), value) << testing::PrintToString(key) << " of " << length;
        if (!ok)
        {
            // A failed decode hands back nothing, not the entries it had read before the cut.
            EXPECT_TRUE(decoded.empty());
        }
    }
    PlayerPrefsEntries decoded;
    // The loop stops one byte short of the end, so the whole text is decoded here.
    EXPECT_TRUE(DecodePlayerPrefs(bytes, decoded));
    EXPECT_EQ(entries, decoded);
}

namespace
{
// Sets an environment variable for a scope and puts the old value back.
class ScopedEnvironment
{
public:
    // Only remembers the old value. The variable stays as it is until Set is called.
    explicit ScopedEnvironment(const char* name) : m_Name(name)
    {
        const char* value = getenv(name);
        // Kept apart from the text, because a variable that is unset and one that is set to
        // nothing must be restored differently.
        m_HadValue = value != nullptr;
        // Copied, since a later setenv or unsetenv may invalidate the pointer getenv returned.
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
    // The pointer is kept and not the text, so the name must outlive the object. The literals used
    // here do.
    const char* m_Name;
    bool m_HadValue;
    std::string m_Saved;
};
}  // namespace

TEST(PlayerPrefsPath, UsesTheUsersConfigFolder)
{
    struct Case
    {
        const char* configHome;
        const char* home;
        std::string expected;
    };
    // An absolute XDG_CONFIG_HOME comes first. A relative one is ignored as if it were unset, and
    // the path falls back to .config under HOME.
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

    // Without any folder the store keeps values in memory and saves nothing.
    LogCapture log;
    // The last case left both variables unset, and the checks from here on depend on that, so it
    // has to stay last.
    EXPECT_TRUE(PlayerPrefs::SetString("k", "v"));
    EXPECT_EQ("v", PlayerPrefs::GetString("k", "default"));
    // Save answers false here although the value was stored and can be read, so the caller learns
    // that nothing was kept on disk.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("No preferences folder")) << log.Text();
    PlayerPrefs::SetStorePath("");
}
