// A whole day of the first level on the built data, for a fresh player, to
// the menu: the taps of "Level1Day.touches", which the real program replays
// too, pass the morning dialog's lines, nobody serves the customers, and
// after the day the file's taps lead through the result and share panels
// and the mood screen to "NewMenu". The same seed
// and stage give the same day, pinned by a hash of what the day came to,
// when each customer left, when the menu came, the profiles its result
// saved, the leaderboard row it reported and the analytics events logged.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Shell/App/TouchesFile.h"
#include "Managed/Engine/Application.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Level/GuiGameControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Platform/GameKit/GameKitStore.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Player/ScriptingRandomState.h"
#include "Runtime/Support/SpookyHash.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/HostFinger.h"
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
// The result, the share panel, the mood screen and the curtains take well
// under this after the day's last tap.
constexpr int kMenuFrameLimit = 60 * 30;
// A customer destroyed within this of "ShopEnd" left by the street.
constexpr float kAtShopEnd = 0.5f;
// What the day of seed 7 on stage 2 comes to, with what its result saved.
// The stage's daily dialog has no lines in the text tables: its panel
// pauses play for one frame and closes. Nothing the day runs logs an
// analytics event.
constexpr const char* kPinnedDayHash = "62a54daa3729996a5897b5ce0d5ba2fa";

struct Seen
{
    std::string kind;
    Vector3 position;
};

std::vector<ScheduledTap> DayTaps()
{
    std::vector<ScheduledTap> taps;
    std::string problem;
    EXPECT_TRUE(ReadTouchesFile(MOXEL_GAME_TESTS_FOLDER "/Level1Day.touches", level1::kScreenWidth,
                                level1::kScreenHeight, taps, problem))
        << problem;
    return taps;
}

// Lays the finger down for a frame as the player would, at the file's
// point (origin top-left); the finger lifts in the next frame.
class DayFingers
{
public:
    explicit DayFingers(std::vector<ScheduledTap> taps) : m_Taps(std::move(taps)) {}
    void BeforeFrame(int frame)
    {
        if (m_Down != 0)
        {
            Hand(kHostTouchEnded, m_Taps[m_Next - 1]);
            m_Down = 0;
        }
        else if (m_Next < m_Taps.size() && m_Taps[m_Next].afterFrame <= frame)
        {
            m_Down = m_Next + 1;
            Hand(kHostTouchBegan, m_Taps[m_Next++]);
        }
    }
    bool AllLifted() const { return m_Next == m_Taps.size() && m_Down == 0; }
    bool TapDue(int frame) const { return m_Down == 0 && m_Next < m_Taps.size() && m_Taps[m_Next].afterFrame <= frame; }

private:
    void Hand(int32_t phase, const ScheduledTap& tap) const
    {
        HandFingerToTouchBuffer(m_Down, phase, tap.x, level1::kScreenHeight - tap.y, level1::kScreenWidth,
                                level1::kScreenHeight, {m_Down});
        GetTouchBuffer().CloseFrame();
    }
    std::vector<ScheduledTap> m_Taps;
    size_t m_Next = 0;
    uint64_t m_Down = 0;
};

std::string LoadedScene() { return ostrac::Utf8(MoxelEngine::Application::loadedLevelName()); }

// After the day, its taps through the result and share panels: the frame
// "NewMenu" was loaded at, once the mood screen had shown.
std::string ToTheMenu(int frame, DayFingers& fingers)
{
    const Ref<bookstore::GuiGameControl> hud =
        GameObject::Find(String::Create("UI_Game_Root"))->GetComponent<bookstore::GuiGameControl>();
    bool moodShown = false;
    // Where the next buttons were, top-left, at each tap, for a tap that misses.
    std::string buttonsSeen;
    const Ref<MoxelEngine::Camera> hudCamera =
        GameObject::Find(String::Create("HUD Camera"))->GetComponent<MoxelEngine::Camera>();
    const auto noteButton = [&](const char* name, const Ref<GameObject>& button) {
        if (!button || !button->activeInHierarchy())
            return;
        const Vector3 at = hudCamera->WorldToScreenPoint(button->transform()->position());
        buttonsSeen += std::string(name) + " at " + std::to_string(at.x) + "," +
                       std::to_string(level1::kScreenHeight - at.y) + " in frame " + std::to_string(frame) + "; ";
    };
    const int limit = frame + kMenuFrameLimit;
    for (; frame < limit && LoadedScene() != "NewMenu"; ++frame)
    {
        if (MoxelEngine::Object::Exists(hud.Get()) && fingers.TapDue(frame))
        {
            noteButton("next to share", hud->buttonNextToShare);
            noteButton("next to mood", hud->buttonNextToMood);
        }
        fingers.BeforeFrame(frame);
        AdvanceManualClock(kFrameSeconds);
        PlayerLoop();
        // The frame that loads the menu destroys the level's HUD.
        if (MoxelEngine::Object::Exists(hud.Get()) && MoxelEngine::Object::Exists(hud->moodPanel.Get()) &&
            hud->moodPanel->transform()->localPosition().y == 0.0f)
            moodShown = true;
    }
    EXPECT_EQ("NewMenu", LoadedScene()) << "the menu within " << kMenuFrameLimit << " frames of the day's end; "
                                        << buttonsSeen;
    EXPECT_TRUE(moodShown) << "the mood screen came before the menu";
    EXPECT_TRUE(fingers.AllLifted()) << "every tap of the file was made by the day's end";
    return ";menu=" + std::to_string(frame);
}

// Runs the day in this process and returns its canonical text; every
// customer it saw must have left at the shop's end.
std::string RunDay()
{
    DayFingers fingers(DayTaps());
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
        fingers.BeforeFrame(frame);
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
    std::string day = "happy=" + std::to_string(manager->totalHappy) + ";money=" + std::to_string(manager->totalMoney) +
                      ";score=" + std::to_string(manager->totalScore) +
                      ";countNPC=" + std::to_string(manager->countNPC) + ";ended=" + std::to_string(frame) +
                      ";left=" + left;
    return day + ToTheMenu(frame, fingers);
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
        level1::TakeTaps();
        LogCapture log;
        const Ref<Facebook::FacebookFixture> analytics = ostrac::New<Facebook::FacebookFixture>();
        Facebook::FB::SetFixture(analytics);
        std::string day = RunDay();
        level1::SettleGameCenter();
        day += ";analytics=";
        for (const Facebook::LoggedAppEvent& event : analytics->appEvents)
            day += event.name + ",";
        Facebook::FB::SetFixture(nullptr);
        EXPECT_EQ(1u, log.Count("Levelstart = 0")) << day;
        EXPECT_EQ(1u, log.Count("Reported score successfully")) << log.Text();
        day += SavedProfiles() + LeaderboardRows();
        EXPECT_EQ(kPinnedDayHash, Hash(day)) << day;
        level1::StopTheFreshPlayer();
    });
}
}  // namespace
