// Scripts' Game Center platform over a local service made by each test:
// the service configured on the test's database, its worker waited for
// within a bound, frames whose last step drains the callback queue, and
// callbacks that write what they receive into one journal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameKitTestDatabase.h"
#include "Managed/Engine/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

namespace GameCenterTesting
{
using MoxelEngine::SocialPlatforms::AchievementDescriptionsCallback;
using MoxelEngine::SocialPlatforms::AchievementsCallback;
using MoxelEngine::SocialPlatforms::BoolCallback;
using MoxelEngine::SocialPlatforms::ScoresCallback;
using MoxelEngine::SocialPlatforms::UsersCallback;
using MoxelEngine::SocialPlatforms::GameCenter::GameCenterPlatform;
namespace Impl = MoxelEngine::SocialPlatforms::Impl;

// What the callbacks received, in order: "true", "false", or "[n]" for an array of n.
std::vector<std::string>& Answers();
// The last array a callback received.
ostrac::Array<ostrac::Ref<Impl::Score>>& LastScores();
ostrac::Array<ostrac::Ref<Impl::Achievement>>& LastAchievements();
ostrac::Array<ostrac::Ref<Impl::UserProfile>>& LastUsers();
ostrac::Array<ostrac::Ref<Impl::AchievementDescription>>& LastDescriptions();

ostrac::Ref<BoolCallback> RecordBool();
ostrac::Ref<ScoresCallback> RecordScores();
ostrac::Ref<AchievementsCallback> RecordAchievements();
ostrac::Ref<UsersCallback> RecordUsers();
ostrac::Ref<AchievementDescriptionsCallback> RecordDescriptions();

std::string Text(const ostrac::String* text);
ostrac::Ref<ostrac::String> Str(const std::string& text);
ostrac::Array<ostrac::Ref<ostrac::String>> Strings(const std::vector<std::string>& texts);
// The pixel size of a script texture; 0 x 0 for null.
std::pair<int, int> SizeOf(const MoxelEngine::Texture2D* texture);

class GameCenterTest : public ::testing::Test
{
protected:
    GameCenterTest();
    ~GameCenterTest() override;

    // The service over the test's database.
    void Configure();
    // Fails the test when the service's worker is still busy after the bound.
    void WaitForService();
    // The frame's last step, once.
    void Frame();
    // Frames until the queue is empty; the number run.
    int DrainFrames();
    // Waits for the service and drains, until both are quiet.
    void Settle();
    // Signs the database's local player in through the platform and settles.
    void SignIn();
    GameCenterPlatform& Platform() { return *m_Platform; }
    bool Logged(const std::string& text) const;

    LogCapture m_LoadReports{LogCaptureHooks::kConsole};
    LoadedMonoManager m_Manager{{"MoxelEngine.dll"}};
    LogCapture m_Log;
    GameKitTestDatabase m_Database;
    ostrac::Ref<GameCenterPlatform> m_Platform;

private:
    std::vector<int32_t, stl_allocator<int32_t>> m_TexturesBefore;
};
}  // namespace GameCenterTesting
