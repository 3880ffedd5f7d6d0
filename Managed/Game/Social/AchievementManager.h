// AchievementManager: the game's achievements on the persistent object
// "AchievementListener". It signs the local player in to the platform's
// game service, reports an achievement's progress and remembers in the
// achievement profile which ones the service has accepted. The platform
// keeps only the last callback of a kind of request, so reports go out one
// at a time, in the order they were asked for; an achievement is marked
// unlocked only when the service accepted it, so one it refused is
// reported again on its next qualifying event.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class AchievementManager : public MonoBehaviour
{
public:
    // The first live manager becomes the instance and keeps its object
    // across scene loads; a later one (each level scene carries one)
    // disables itself and destroys its object.
    void Awake();
    void OnDestroy();
    // Signs the local player in, logging the answer.
    void Start();

    // Reports `percent` for the achievement when the network is reachable;
    // an id already waiting for its answer is not asked for twice.
    void ReportAchievement(const Ref<String>& id, float percent);
    // Sets unlock "true" on the first record of that id, then saves all
    // profiles, whether a record was found or not.
    static void SetUnlockAchievement(const Ref<String>& id);
    // Whether the first record of that id has unlock exactly "true"; false
    // when there is none.
    static bool isAchievementUnlock(const Ref<String>& id);
    // The platform identifier of a suffix (".firstday", ".score"): the
    // bundle identifier the bundle's settings give, followed by the suffix.
    static Ref<String> ServiceId(const char* suffix);

    static Ref<AchievementManager> instance;
    // The reports asked for and not yet answered, the first one sent.
    Ref<List<Ref<String>>> pendingReports = List<Ref<String>>::Create();
    float pendingPercent = 100.0f;

private:
    OSTRAC_REGISTRATION_ACCESS;
    static void OnAuthenticated(bool success);
    static void OnProgressReported(bool success);
    void SendFirstPending();
};
}  // namespace bookstore
