// What a save killed between its temporary file and the rename leaves
// behind: the next open of the preferences, of the notification schedule or
// of the installation identifier removes its own stale temporary files, and
// nothing else in the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Host/InstallationIdentifier.h"
#include "Platform/Host/LocalNotificationScheduler.h"
#include "Platform/Host/PlayerPrefs.h"
#include "Platform/Host/TemporaryFiles.h"

namespace
{
struct StoreCase
{
    const char* label;
    const char* fileName;
    void (*usePath)(const std::string& path);
    // The first call that reads the store.
    void (*open)();
};

void OpenPreferences() { PlayerPrefs::HasKey("anything"); }
void OpenSchedule() { GetScheduledLocalNotifications(); }

// The identifier is kept in a folder the caller names at each read.
std::string g_IdentifierFolder;
void UseIdentifierPath(const std::string& path) { g_IdentifierFolder = path.substr(0, path.rfind('/')); }
void OpenIdentifier() { ReadOrCreateInstallationIdentifier(g_IdentifierFolder); }

const StoreCase kStores[] = {
    {"preferences", "playerprefs", &PlayerPrefs::SetStorePath, &OpenPreferences},
    {"schedule", "schedule.json", &SetLocalNotificationSchedulePath, &OpenSchedule},
    {"identifier", kInstallationIdentifierFileName, &UseIdentifierPath, &OpenIdentifier},
};

class StaleTemporaryFiles : public testing::TestWithParam<StoreCase>
{
protected:
    StaleTemporaryFiles()
    {
        char folder[] = "/tmp/moxel-stale-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "";
    }
    ~StaleTemporaryFiles() override
    {
        GetParam().usePath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    std::string In(const std::string& name) const { return m_Folder + "/" + name; }

    // A file last written `age` seconds ago.
    void Write(const std::string& path, long age) const
    {
        std::ofstream(path) << "half a save";
        const timespec written = {time(nullptr) - age, 0};
        const timespec times[2] = {written, written};
        ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW));
    }

    bool Exists(const std::string& path) const
    {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }

    std::string m_Folder;
};
}  // namespace

TEST_P(StaleTemporaryFiles, TheNextOpenRemovesOnlyStaleFilesOfItsOwnPattern)
{
    const std::string name = GetParam().fileName;
    const long stale = kStaleTemporaryFileSeconds + 5;
    Write(In(name + ".Ab3xZ9"), stale);
    Write(In(name + ".q1W2e3"), stale);
    // A save running in another process right now.
    Write(In(name + ".Fresh1"), 0);
    // Names the writer never makes, and a kept malformed file.
    Write(In(name + ".Ab3x"), stale);
    Write(In(name + ".Ab3xZ9Z"), stale);
    Write(In(name + ".Ab-xZ9"), stale);
    Write(In(name + ".malformed"), stale);
    Write(In("x" + name + ".Ab3xZ9"), stale);
    // A link (to a stale file outside) and a folder, both of the pattern.
    Write(In("outside"), stale);
    ASSERT_EQ(0, symlink(In("outside").c_str(), In(name + ".Link12").c_str()));
    ASSERT_EQ(0, mkdir(In(name + ".Dir123").c_str(), 0700));

    GetParam().usePath(In(name));
    GetParam().open();

    EXPECT_FALSE(Exists(In(name + ".Ab3xZ9")));
    EXPECT_FALSE(Exists(In(name + ".q1W2e3")));
    for (const std::string& kept :
         {name + ".Fresh1", name + ".Ab3x", name + ".Ab3xZ9Z", name + ".Ab-xZ9", name + ".malformed",
          "x" + name + ".Ab3xZ9", std::string("outside"), name + ".Link12", name + ".Dir123"})
        EXPECT_TRUE(Exists(In(kept))) << kept;
}

INSTANTIATE_TEST_SUITE_P(Stores, StaleTemporaryFiles, testing::ValuesIn(kStores),
                         [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.label); });
