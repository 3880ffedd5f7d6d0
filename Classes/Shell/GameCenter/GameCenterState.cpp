// The Game Center state record.
#include "Classes/Shell/GameCenter/GameCenterState.h"

#include <cstdlib>

#include "Platform/Host/DeviceProfile.h"

// Holds the layer's one state object and works out from the device's system version which Game
// Center features exist. Versions are compared part by part as numbers, and a missing part counts
// as 0, so "5" is at least "5.0". Requests reach the service through Available, which asks for
// 4.1, while HasPhotos asks for 5.0. The user image has a mutex because scripts and the service's
// completions both use it; the achievement cache has none and relies on the service's queue.
bool IsSystemVersionAtLeast(const std::string& version, const char* minimum)
{
    const char* a = version.c_str();
    const char* b = minimum;
    while (*a != '\0' || *b != '\0')
    {
        char* endA = nullptr;
        char* endB = nullptr;
        const long partA = std::strtol(a, &endA, 10);
        const long partB = std::strtol(b, &endB, 10);
        // The first differing part decides: "4.0.9" against "4.1" passes 4 and 4, then compares 0
        // with 1 and gives false.
        if (partA != partB)
            return partA > partB;
        a = *endA == '.' ? endA + 1 : endA;
        b = *endB == '.' ? endB + 1 : endB;
        // Anything but digits and dots ends the comparison.
        if (a == endA && *a != '\0')
            a = "";
        if (b == endB && *b != '\0')
            b = "";
    }
    return true;
}

GameCenterState& GameCenterState::Get()
{
    static GameCenterState s_State;
    return s_State;
}

std::string GameCenterState::SystemVersion() const { return GetDeviceProfile().systemVersion; }

GameKit* GameCenterState::Available() const
{
    // The version is read on each call and not kept, so the answer follows the current device
    // profile.
    GameKit* kit = GameKit::Get();
    return kit != nullptr && IsSystemVersionAtLeast(SystemVersion(), "4.1") ? kit : nullptr;
}

bool GameCenterState::HasPhotos() const { return IsSystemVersionAtLeast(SystemVersion(), "5.0"); }

ScriptingObjectRef GameCenterState::LocalUserImage() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LocalUserImage;
}

void GameCenterState::SetLocalUserImage(ScriptingObjectRef image)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LocalUserImage = std::move(image);
}

void GameCenterState::ReplaceAchievementCache(AchievementCache cache)
{
    m_Cache = std::move(cache);
    // Set apart from the content, so a loaded list with no achievements differs from one that was
    // never loaded.
    m_HasCache = true;
}

void GameCenterState::Reset()
{
    // The setter takes the mutex itself, and that mutex is not recursive, so Reset must not hold
    // it here.
    SetLocalUserImage(nullptr);
    showsCompletionBanner = false;
    m_Cache.clear();
    m_HasCache = false;
}
