/*
 * Queues achievement reports and has one under way at a time. ReportAchievement appends an id,
 * SendFirstPending sends the front one, and OnProgressReported removes it, records it if accepted
 * and sends the next. The service's callbacks are static and reach the queue through instance,
 * which Awake claims and OnDestroy releases.
 */
#include "Managed/Game/Social/AchievementManager.h"

#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/SocialPlatforms/Social.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Social/AchievementRecords.h"
#include "Managed/Game/Social/SocialManager.h"

namespace bookstore
{
namespace
{
constexpr const char* kBundleIdentifierKey = "CFBundleIdentifier";
constexpr const char* kBundleIdentifierVariable = "PELLMORA_BUNDLE_IDENTIFIER";
constexpr const char* kWallPostPreference = "FacebookConnected";
}  // namespace

Ref<AchievementManager> AchievementManager::instance;

void AchievementManager::Awake()
{
    // An instance whose object has been destroyed does not count, so a new manager can take its
    // place.
    if (Object::Exists(instance.Get()) && instance.Get() != this)
    {
        set_enabled(false);
        Object::Destroy(Ref<Object>(gameObject()));
        return;
    }
    instance = Ref<AchievementManager>(this);
}

void AchievementManager::OnDestroy()
{
    // A duplicate being destroyed must leave the surviving manager's instance alone.
    if (instance.Get() == this)
        instance = nullptr;
}

void AchievementManager::Start()
{
    if (instance.Get() != this)
        return;
    MoxelEngine::SocialPlatforms::Social::localUser()->Authenticate(
        MoxelEngine::SocialPlatforms::BoolCallback::Create(&AchievementManager::OnAuthenticated));
    Object::DontDestroyOnLoad(Ref<Object>(gameObject()));
}

void AchievementManager::OnAuthenticated(bool success)
{
    Debug::Log(success ? "Authenticated, checking achievements" : "Failed to authenticate");
}

void AchievementManager::ReportAchievement(const Ref<String>& id, float percent)
{
    if (Application::internetReachability() == MoxelEngine::NetworkReachability::NotReachable)
        return;
    const std::string wanted = ostrac::Utf8(id);
    // The search includes the report under way, which stays at index 0 until its answer comes.
    for (int32_t i = 0; i < pendingReports->Count(); ++i)
        if (ostrac::Utf8((*pendingReports)[i]) == wanted)
            return;
    pendingReports->Add(id);
    pendingPercent = percent;
    // A count of 1 means nothing was under way. With more, OnProgressReported sends this id when
    // its turn comes.
    if (pendingReports->Count() == 1)
        SendFirstPending();
}

void AchievementManager::SendFirstPending()
{
    MoxelEngine::SocialPlatforms::Social::ReportProgress(
        (*pendingReports)[0], static_cast<double>(pendingPercent),
        MoxelEngine::SocialPlatforms::BoolCallback::Create(&AchievementManager::OnProgressReported));
}

void AchievementManager::OnProgressReported(bool success)
{
    AchievementManager* manager = instance.Get();
    if (!Object::Exists(manager) || manager->pendingReports->Count() == 0)
        return;
    // Taken before RemoveAt, because the id is still needed once its entry has gone.
    const Ref<String> id = (*manager->pendingReports)[0];
    manager->pendingReports->RemoveAt(0);
    if (success)
    {
        Debug::Log("Reported progress successfully");
        SetUnlockAchievement(id);
        if (PlayerPrefs::HasKey(Str(kWallPostPreference)))
            SocialManager::PostAchievement(id);
    }
    else
        Debug::Log("Failed to report progress");
    // Runs after a refusal too: the refused id has already left the queue, so it cannot block the
    // ones behind it.
    if (manager->pendingReports->Count() > 0)
        manager->SendFirstPending();
}

void AchievementManager::SetUnlockAchievement(const Ref<String>& id)
{
    UnlockAchievementRecord(*DataManager::achievement, ostrac::Utf8(id));
    DataManager::SaveData();
}

bool AchievementManager::isAchievementUnlock(const Ref<String>& id)
{
    return IsAchievementRecordUnlocked(*DataManager::achievement, ostrac::Utf8(id));
}

Ref<String> AchievementManager::ServiceId(const char* suffix)
{
    const Ref<String> bundle =
        Application::GetConfiguredAddress(Str(kBundleIdentifierKey), Str(kBundleIdentifierVariable));
    // The suffix brings its own dot: bundle "a.b" with ".score" gives "a.b.score".
    return Str(ostrac::Utf8(bundle) + suffix);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::AchievementManager, MoxelEngine::MonoBehaviour) { OSTRAC_STATIC_FIELD(instance); }
