// The leaderboard view.
#include "Classes/Shell/GameCenter/LeaderboardWrapper.h"

#include <memory>

#include "Platform/GameKit/GameKit.h"

namespace
{
// Keeps the one wrapper that exists while the leaderboard view is up: Shown makes it on first use,
// showLeaderboardUI presents the view, and the service's finish callback frees it.
std::unique_ptr<LeaderboardWrapper> g_LeaderboardWrapper;
}  // namespace

LeaderboardWrapper& LeaderboardWrapper::Shown()
{
    if (!g_LeaderboardWrapper)
        g_LeaderboardWrapper = std::make_unique<LeaderboardWrapper>();
    return *g_LeaderboardWrapper;
}

bool LeaderboardWrapper::IsShown() { return static_cast<bool>(g_LeaderboardWrapper); }

void LeaderboardWrapper::showLeaderboardUI(GameKit& kit, const std::string& identifier, int32_t timeScope)
{
    // Read before presenting, when the count of recorded views equals the index the new one will
    // get: after two earlier views it is 2.
    m_LeaderboardController = static_cast<int>(kit.RecordedViews().size());
    kit.PresentView(GKViewKind::kLeaderboard, identifier, identifier.empty() ? kGKTimeScopeAllTime : timeScope,
                    &LeaderboardWrapper::leaderboardViewControllerDidFinish);
}

// Destroys the wrapper, so a reference obtained from Shown must not be used afterwards.
void LeaderboardWrapper::leaderboardViewControllerDidFinish() { g_LeaderboardWrapper.reset(); }
