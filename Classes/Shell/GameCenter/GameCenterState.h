// The Game Center layer's state: whether Game Center is available (the
// local service is configured and the system is 4.1 or later), the local
// user's image, the completion-banner flag, and the achievement cache. The
// cache is touched only on the service's queue, where the layer's handlers
// run one at a time.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "Platform/GameKit/GameKit.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Numeric comparison of dotted version texts: "10.0" is at least "4.1".
bool IsSystemVersionAtLeast(const std::string& version, const char* minimum);

class GameCenterState
{
public:
    static GameCenterState& Get();

    // The service when Game Center is available; null otherwise.
    GameKit* Available() const;
    // The photo and banner paths exist from system 5.0 on.
    bool HasPhotos() const;

    // The held local user image (a texture's script object), or null.
    ScriptingObjectRef LocalUserImage() const;
    void SetLocalUserImage(ScriptingObjectRef image);

    std::atomic<bool> showsCompletionBanner{false};

    // Identifier -> achievement; absent until the first successful load.
    using AchievementCache = std::map<std::string, GKAchievement>;
    bool HasAchievementCache() const { return m_HasCache; }
    AchievementCache& Cache() { return m_Cache; }
    void ReplaceAchievementCache(AchievementCache cache);

    // Back to the state of a fresh process (tests).
    void Reset();

private:
    std::string SystemVersion() const;

    mutable std::mutex m_Mutex;
    ScriptingObjectRef m_LocalUserImage;
    bool m_HasCache = false;
    AchievementCache m_Cache;
};
