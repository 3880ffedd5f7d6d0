// Fuzz target: the local Game Center store. With the selector's bit 0 the
// bytes are the database file itself, which the store opens and reads
// through every query (a file it cannot use is refused with a logged
// reason); otherwise the bytes are the text a player or the service stored
// (identifiers, names, categories), which reads back unchanged and never
// changes what a statement does.
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Platform/GameKit/GameKitStore.h"

namespace
{
std::string g_Path;

void ReadGameKitStoreEverything(GameKitStore& store, const std::string& key)
{
    store.LocalPlayer();
    store.Player(key);
    store.FriendIDs();
    store.AchievementDescriptions();
    store.AchievementImage(key);
    store.Achievements();
    store.Scores(key, std::numeric_limits<int64_t>::min());
    store.LeaderboardTitle(key);
    store.FailureOf(key.c_str());
}
}  // namespace

void FuzzSetUp() { g_Path = "/tmp/fuzz-gamekit-" + std::to_string(getpid()) + ".sqlite"; }

void FuzzOneInput(const FuzzInput& input)
{
    std::remove(g_Path.c_str());
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    if ((input.selector & 1) != 0)
    {
        if (FILE* file = std::fopen(g_Path.c_str(), "wb"))
        {
            std::fwrite(input.bytes, 1, input.size, file);
            std::fclose(file);
        }
        if (std::unique_ptr<GameKitStore> store{GameKitStore::Open(g_Path)})
            ReadGameKitStoreEverything(*store, text);
        std::remove(g_Path.c_str());
        return;
    }
    std::unique_ptr<GameKitStore> store{GameKitStore::Open(g_Path)};
    FuzzCheck(store != nullptr);
    GKAchievement achievement;
    achievement.identifier = text;
    achievement.percentComplete = 12.5;
    FuzzCheck(store->SaveAchievement(achievement));
    FuzzCheck(store->AddScore(GKStoredScore{text, text, 7, 1}));
    const std::vector<GKAchievement> achievements = store->Achievements();
    FuzzCheck(achievements.size() == 1 && achievements[0].identifier == text);
    const std::vector<GKStoredScore> scores = store->Scores(text, std::numeric_limits<int64_t>::min());
    FuzzCheck(scores.size() == 1 && scores[0].playerID == text && scores[0].value == 7);
    ReadGameKitStoreEverything(*store, text);
    store.reset();
    std::remove(g_Path.c_str());
}
