// The local Game Center service. It exists only when configured: the
// bundle's settings name its database under "GameKitDatabase" (a path in the
// user's library folder, or an absolute one), or a test configures one. Without it
// the service is missing, as GameKit is on a system that lacks it, and
// callers send nothing. Every request completes on the service's worker
// thread, one completion at a time; requests that need the local player
// fail until the local player has authenticated. A database that is no
// database of the service's answers every request with the error naming it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/GameKit/GameKitStore.h"
#include "Platform/GameKit/GameKitTypes.h"
#include "Platform/Database/SerialWorker.h"

extern const char* const kGameKitDatabaseKey;
// The alias the local player is made with on first sign-in (the user's
// login name when the bundle's settings give none).
extern const char* const kGameKitPlayerAliasKey;
// The error of requests made before the local player authenticated.
extern const char* const kGameKitNotAuthenticatedMessage;

class GameKit
{
public:
    using Done = std::function<void(const GKError* error)>;
    template <class Result>
    using Loaded = std::function<void(Result result, const GKError* error)>;
    using Bytes = std::vector<uint8_t>;

    // The service, configured from the bundle's settings on first use; null
    // when nothing configures it. Main thread.
    static GameKit* Get();
    // Replaces the service with one over the database (made when missing);
    // an empty path, or a file that cannot be opened, leaves it missing.
    // Main thread; waits for the previous service's worker to stop.
    static bool Configure(const std::string& databasePath);
    // No service, and the bundle's settings are read again on next use.
    static void Reset();

    // Bounded: false when the worker still had work after the bound.
    bool WaitUntilIdle(std::chrono::milliseconds bound) { return m_Worker.WaitUntilIdle(bound); }
    bool IsWorkerThread() const { return m_Worker.IsWorkerThread(); }
    // Runs the caller's own handler on the service's queue, in turn with the completions.
    void RunOnQueue(std::function<void()> work) { m_Worker.Post(std::move(work)); }

    // The local player, made on the first sign-in when the database has none:
    // authenticated unless the operation "authenticate" is configured to fail
    // or the database cannot answer (then the error names the database).
    void Authenticate(Done done);
    bool IsAuthenticated() const;
    GKPlayer LocalPlayer() const;

    void LoadFriendIDs(Loaded<std::vector<std::string>> done);
    // The players that exist, in the order asked; unknown identifiers are left out.
    void LoadPlayers(std::vector<std::string> playerIDs, Loaded<std::vector<GKPlayer>> done);
    // Any player's photo, the local player's included; an error when there is none.
    void LoadPhoto(const std::string& playerID, Loaded<Bytes> done);
    void LoadAchievementDescriptions(Loaded<std::vector<GKAchievementDescription>> done);
    void LoadAchievementImage(const std::string& identifier, Loaded<Bytes> done);
    void LoadAchievements(Loaded<std::vector<GKAchievement>> done);
    // Stores the achievement's progress, dated now.
    void ReportAchievement(const GKAchievement& achievement, Done done);
    void ResetAchievements(Done done);
    // A score of the local player, dated now.
    void ReportScore(const std::string& category, int64_t value, Done done);
    // Fills the leaderboard's answer; it reads as loading until `done` runs.
    void LoadScores(std::shared_ptr<GKLeaderboard> leaderboard, Done done);

    // The views over the game: recorded (headless); finishing the shown one
    // calls its finish function on the caller's thread.
    void PresentView(GKViewKind kind, const std::string& category, int32_t timeScope, std::function<void()> finished);
    // False when no view is shown.
    bool FinishPresentedView();
    std::vector<GKViewRecord> RecordedViews() const;

private:
    explicit GameKit(std::unique_ptr<GameKitStore> store) : m_Store(std::move(store)) {}

    // Runs the work on the worker unless the operation is configured to
    // fail, or needs the local player and none authenticated: then the
    // failure is handed to `fail` there instead.
    void Run(const char* operation, bool needsLocalPlayer, std::function<void()> work,
             std::function<void(const GKError&)> fail);

    std::unique_ptr<GameKitStore> m_Store;
    mutable std::mutex m_Mutex;
    bool m_Authenticated = false;
    GKPlayer m_LocalPlayer;
    std::vector<GKViewRecord> m_Views;
    std::function<void()> m_ViewFinished;
    // Last, so it stops before the store closes.
    SerialWorker m_Worker;
};
