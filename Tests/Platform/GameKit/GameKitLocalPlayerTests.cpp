// The local player on a database that has none: made on the first sign-in,
// named by the bundle's setting or the user's login name, and kept for the
// next run; a database that is not the service's answers sign-in with an
// error that names its file.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/GameKit/GameKit.h"
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/StandardPaths.h"
#include "Tests/Classes/Shell/GameCenter/GameKitTestDatabase.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr size_t kPlayerIDLength = 12;  // "G:" and ten digits

class GameKitLocalPlayer : public ::testing::Test
{
protected:
    void TearDown() override
    {
        GameKit::Reset();
        SetAppBundlePath(nullptr);
        SetLibraryFolderPath(nullptr);
        ResetBundleInfo();
    }

    // The bundle's settings, in the database's folder.
    void UseBundleSettings(const std::string& keys)
    {
        m_Bundle = std::filesystem::path(m_Database.Path()).parent_path().string();
        std::ofstream(std::filesystem::path(m_Bundle) / kBundleInfoFileName)
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << keys << "</dict></plist>";
        SetAppBundlePath(m_Bundle.c_str());
        ResetBundleInfo();
    }

    // "ok", or the error's text.
    std::string SignIn(const std::string& databasePath)
    {
        EXPECT_TRUE(GameKit::Configure(databasePath));
        GameKit* kit = GameKit::Get();
        if (kit == nullptr)
            return "no service";
        std::string outcome = "none";
        kit->Authenticate(
            [&](const GKError* error) { outcome = error == nullptr ? "ok" : error->localizedDescription; });
        EXPECT_TRUE(kit->WaitUntilIdle(kBoundedWait));
        return outcome;
    }

    GameKitTestDatabase m_Database;
    std::string m_Bundle;
};

std::string LoginName()
{
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr ? entry->pw_name : "";
}
}  // namespace

TEST_F(GameKitLocalPlayer, TheFirstSignInMakesThePlayerAndTheNextRunSignsInAsTheSame)
{
    UseBundleSettings("<key>GameKitPlayerAlias</key><string>Mira</string>");
    ASSERT_EQ("ok", SignIn(m_Database.Path()));
    const GKPlayer made = GameKit::Get()->LocalPlayer();
    EXPECT_EQ("Mira", made.alias);
    EXPECT_EQ(kPlayerIDLength, made.playerID.size());
    EXPECT_EQ(0u, made.playerID.rfind("G:", 0)) << made.playerID;

    // A later run on the same file finds the player made before.
    GameKit::Reset();
    ASSERT_EQ("ok", SignIn(m_Database.Path()));
    EXPECT_EQ(made.playerID, GameKit::Get()->LocalPlayer().playerID);
    EXPECT_EQ(1, m_Database.QueryInteger("SELECT COUNT(*) FROM local_player"));
}

// The bundle's setting names a file, not a path: it is made in the user's
// library folder (made when missing), never in the program's own folder.
TEST_F(GameKitLocalPlayer, ADatabaseNamedByTheSettingsLivesInTheUsersLibraryFolder)
{
    UseBundleSettings("<key>GameKitDatabase</key><string>GameCenter.sqlite</string>");
    const std::filesystem::path library = std::filesystem::path(m_Bundle) / "home" / "Library";
    SetLibraryFolderPath(library.c_str());
    GameKit::Reset();
    ASSERT_NE(nullptr, GameKit::Get());
    EXPECT_TRUE(std::filesystem::exists(library / "GameCenter.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_Bundle) / "GameCenter.sqlite"));
}

TEST_F(GameKitLocalPlayer, WithoutTheSettingThePlayerTakesTheLoginName)
{
    UseBundleSettings("");
    ASSERT_FALSE(LoginName().empty());
    ASSERT_EQ("ok", SignIn(m_Database.Path()));
    EXPECT_EQ(LoginName(), GameKit::Get()->LocalPlayer().alias);
}

TEST_F(GameKitLocalPlayer, ADatabaseThatIsNotTheServicesAnswersSignInWithAnErrorNamingIt)
{
    const std::string notADatabase = std::filesystem::path(m_Database.Path()).parent_path() / "notes.sqlite";
    std::ofstream(notADatabase) << "These are the shop's notes, not a database.\n";
    // The fixture's own file with a player table of other columns.
    m_Database.Execute("DROP TABLE local_player");
    m_Database.Execute("CREATE TABLE local_player(name TEXT)");
    for (const std::string& path : {notADatabase, m_Database.Path()})
    {
        LogCapture log;
        const std::string outcome = SignIn(path);
        EXPECT_NE(std::string::npos, outcome.find(path)) << outcome;
        EXPECT_EQ(0u, outcome.rfind("GameKit: ", 0)) << outcome;
        EXPECT_TRUE(log.Contains(outcome.c_str())) << outcome;
        EXPECT_FALSE(GameKit::Get()->IsAuthenticated()) << path;
        GameKit::Reset();
    }
}
