// A whole day of the first level with no player, on the built data, for a
// fresh player: the same seed and stage give the same day, pinned by a hash
// of what the day came to, when each customer left, the profiles its result
// saved and the leaderboard row it reported.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Platform/GameKit/GameKitStore.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Player/ScriptingRandomState.h"
#include "Runtime/Support/SpookyHash.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;

using LevelDay = StartupTest;

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr int32_t kByName = -1;
constexpr uint32_t kSeed = 7;
constexpr int32_t kStage = 2;
// Unserved customers wait until their mood runs out, up to six minutes for
// the most patient kind, after a day of three: well inside this.
constexpr int kDayFrameLimit = 800 * 30;
// A customer destroyed within this of "ShopEnd" left by the street.
constexpr float kAtShopEnd = 0.5f;
// What the day of seed 7 on stage 2 comes to, with what its result saved.
// The stage's daily dialog has no lines in the text tables: its panel
// pauses play for one frame and closes.
constexpr const char* kPinnedDayHash = "7de4059782bcfc3df9e140c4195c3046";

struct Seen
{
    std::string kind;
    Vector3 position;
};

// Runs the day in this process and returns its canonical text; every
// customer it saw must have left at the shop's end.
std::string RunDay()
{
    MoxelEngine::PlayerPrefs::SetInt(String::Create("SelectedLevel"), kStage);
    SeedScriptingRandomState(kSeed);
    LoadSceneOperation* load = LoadSceneAsync("Level1", kByName, false, true);
    EXPECT_NE(nullptr, load);
    if (load == nullptr)
        return "";
    load->Release();
    std::map<int32_t, Seen> inside;
    std::string left;
    Ref<bookstore::GameManager> manager;
    Vector3 shopEnd;
    int frame = 0;
    for (; frame < kDayFrameLimit && !(manager && manager->isTimeUp); ++frame)
    {
        AdvanceManualClock(kFrameSeconds);
        PlayerLoop();
        if (!manager)
        {
            const Ref<GameObject> holder = GameObject::Find(String::Create("GameManager"));
            manager = holder ? holder->GetComponent<bookstore::GameManager>() : nullptr;
            const Ref<GameObject> end = GameObject::Find(String::Create("ShopEnd"));
            if (end)
                shopEnd = end->transform()->position();
        }
        std::map<int32_t, Seen> now;
        if (const auto customers = GameObject::FindGameObjectsWithTag(String::Create("NPC")))
            for (const Ref<GameObject>& customer : customers)
                now[customer->GetInstanceID()] = {ostrac::Utf8(customer->name()), customer->transform()->position()};
        for (const auto& [id, seen] : inside)
        {
            if (now.count(id) != 0)
                continue;
            EXPECT_LT(Vector3::Distance(seen.position, shopEnd), kAtShopEnd) << seen.kind << " left elsewhere";
            left += seen.kind + "@" + std::to_string(frame) + ",";
        }
        inside = std::move(now);
    }
    EXPECT_TRUE(manager && manager->isTimeUp) << "the day ended within " << kDayFrameLimit << " frames";
    if (!manager)
        return "";
    EXPECT_GE(manager->countNPC, manager->maximumNPC) << "customers up to the stage's cap came in";
    EXPECT_TRUE(inside.empty());
    return "happy=" + std::to_string(manager->totalHappy) + ";money=" + std::to_string(manager->totalMoney) +
           ";score=" + std::to_string(manager->totalScore) + ";countNPC=" + std::to_string(manager->countNPC) +
           ";ended=" + std::to_string(frame) + ";left=" + left;
}

// The five saved profiles' bytes, in a fixed order.
std::string SavedProfiles()
{
    std::string saved;
    for (const char* name :
         {"playerprofile.xml", "LevelProfile.xml", "ShopProfile.xml", "StoryProfile.xml", "AchievementProfile.xml"})
    {
        std::ifstream file(level1::SavedProfilesFolder() + "/" + name, std::ios::binary);
        EXPECT_TRUE(file) << name;
        saved += std::string(name) + ":" + std::string(std::istreambuf_iterator<char>(file), {}) + ";";
    }
    return saved;
}

// The leaderboard's scores the day reported, by value.
std::string LeaderboardRows()
{
    std::string rows = "leaderboard:";
    const std::unique_ptr<GameKitStore> store(GameKitStore::Open(level1::GameCenterDatabase()));
    EXPECT_TRUE(store);
    if (store)
        for (const GKStoredScore& score :
             store->Scores(std::string(level1::kBundleIdentifier) + ".score", std::numeric_limits<int64_t>::min()))
            rows += std::to_string(score.value) + ",";
    return rows;
}

std::string Hash(const std::string& text)
{
    uint64_t first = 0, second = 0;
    SpookyHash128(text.data(), text.size(), &first, &second);
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016" PRIx64 "%016" PRIx64, first, second);
    return hex;
}

// One day in a fresh process: the hash pinned from earlier runs is what
// "the same day" means, so a second day in another process would check
// nothing more and cost as much again.
TEST_F(LevelDay, TheSameSeedAndStageGiveTheSameDayEndingWithItsResult)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(level1::StartAsAFreshPlayer(folder));
        UseManualClock();
        LogCapture log;
        std::string day = RunDay();
        level1::SettleGameCenter();
        EXPECT_EQ(1u, log.Count("Levelstart = 0")) << day;
        EXPECT_EQ(1u, log.Count("Reported score successfully")) << log.Text();
        day += SavedProfiles() + LeaderboardRows();
        EXPECT_EQ(kPinnedDayHash, Hash(day)) << day;
        level1::StopTheFreshPlayer();
    });
}
}  // namespace
