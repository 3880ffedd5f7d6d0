// The social screens on the built data: the engine started in a child
// process with the game's records and texts loaded from their templates
// into a scratch documents folder, on a quiet scene, with the framework and
// the backend's local SQLite store there: the player "me" (Ann Reader)
// known to a network controller whose login the scenario scripts, scores and
// gifts written through the framework as other players would write them,
// and the two screens with every row and panel their fields name, made
// here so each scenario reads what the screen did.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Managed/Framework/Social.h"
#include "Managed/Game/Social/InboxManager.h"
#include "Managed/Game/Social/LeaderboardManager.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/BackendTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace socialtest
{
using ostrac::Ref;
using ostrac::String;

// How the scripted network answers a login.
enum class LoginAnswer
{
    Accept,
    Refuse,
    Never,
};

class ScriptedNetwork : public Tollfen::ISocialInterface
{
public:
    void Login(Tollfen::SocialSuccessCallback* callback) override;
    void LogOut() override { isLoggedIn = false; }
    void Invite(Tollfen::SocialSuccessCallback*) override { ++s_Invitations; }

    static LoginAnswer s_Answer;
    static int s_Logins;
    static int s_Invitations;
};

// Made inside the child, once the engine runs.
class SocialWorld
{
public:
    SocialWorld();
    ~SocialWorld();

    // A frame of the player loop, a fiftieth of a second on the manual clock.
    void RunFrame();
    // Frames of a tenth of a second for that long: the game's clock takes
    // at most a third of a second from one frame.
    void RunFor(double seconds);
    // Frames until done() holds; false past the bound.
    bool FramesUntil(const std::function<bool()>& done);
    // A score row of another player (or the player), through the framework.
    void Submit(const char* uid, int32_t score, const char* firstName, const char* lastName = "Reader");
    // A gift from the sender to the player, sent as the sender would.
    void GiftFrom(const char* senderId, const char* firstName);
    void Befriend(const char* id, const char* firstName, const char* lastName);
    // The player logged in (or not) before the screen starts.
    void SetLoggedIn(bool loggedIn);
    // The machine's route table as the screens see it: a default route, or
    // none (the network unreachable).
    void SetNetworkReachable(bool reachable);

    Ref<MoxelEngine::GameObject> Create(const char* name);
    Ref<bookstore::LeaderboardManager> MakeBoard();
    Ref<bookstore::InboxManager> MakeInbox();

    // The screen's rows that are switched on.
    static int RowsShown(const bookstore::SocialScreen& screen);
    static std::string LabelText(const Ref<toolkit::UILabel>& label);
    static std::string StatusText(const bookstore::LeaderboardManager& board, int32_t row);
    // What the saved shop profile holds under the element's name.
    std::string SavedShopValue(const char* element) const;

    TemporaryPrefsStore m_Prefs;
    LogCapture m_Log;
    std::filesystem::path m_Documents;
    Ref<MoxelEngine::GameObject> m_Services;
    Ref<ScriptedNetwork> m_Player;

private:
    Ref<MoxelEngine::GameObject> Part(const char* name, const Ref<MoxelEngine::GameObject>& parent = nullptr);
    void MakeScreenParts(bookstore::SocialScreen& screen);

    std::string m_RouteTable;
    const char* m_SystemRouteTable = nullptr;
};

std::filesystem::path SocialDocuments();
// Starts the engine on the built data in a child process and runs the
// scenario there, with the backend on the server when one is given (the
// bundle's settings name it), else on the local store.
void OnSocialData(const std::function<void()>& scenario,
                  const std::optional<BackendServerAddress>& server = std::nullopt);
// Inside the child: whether the scenario's backend is the server.
bool OnServer();

// The stores every scenario runs on: the local SQLite store, and a
// PostgreSQL server the suite starts, with empty tables for each scenario
// (skipped, saying so, where no server can start).
enum class SocialStore
{
    kSQLite,
    kPostgreSQL,
};
class SocialStoreTest : public WithPostgreSQLServer<testing::TestWithParam<SocialStore>>
{
protected:
    void SetUp() override;
    std::optional<BackendServerAddress> Server() const;

    template <class World>
    void RunScenario()
    {
        OnSocialData(
            [] {
                World world;
                world.Body();
            },
            Server());
    }
};
std::string SocialStoreName(const testing::TestParamInfo<SocialStore>& info);
}  // namespace socialtest

// The suite of the world class `World`'s scenarios, once a file, on both stores.
#define SOCIAL_STORES(World)                                                                                           \
    class World##OnStores : public socialtest::SocialStoreTest                                                         \
    {                                                                                                                  \
    };                                                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Stores, World##OnStores,                                                                  \
                             testing::Values(socialtest::SocialStore::kSQLite, socialtest::SocialStore::kPostgreSQL),  \
                             socialtest::SocialStoreName)

// A scenario of the world class `World`: its body is a member of a class
// derived from it, run in a child process of its own on each store.
#define SOCIAL_SCENARIO(World, Name)                                                                                   \
    class World##_##Name : public World                                                                                \
    {                                                                                                                  \
    public:                                                                                                            \
        void Body();                                                                                                   \
    };                                                                                                                 \
    TEST_P(World##OnStores, Name) { RunScenario<World##_##Name>(); }                                                   \
    void World##_##Name::Body()
