// The player character's play values from the saved profiles: the stat
// points bought and levelled up, and the store accessories owned.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Player/PlayerControl.h"
#include "Managed/Game/Player/PlayerServices.h"

namespace bookstore
{
namespace
{
constexpr float kSecondsPerPoint = -0.3f;
constexpr float kMoneyBonusPerPoint = 0.05f;
// The group floors: a group whose first time drops below it is set to it.
constexpr float kServiceFloor = 0.5f;
// The walk never slows below this share of the scene's speed: a step of
// zero or less would never arrive.
constexpr float kSlowestWalkShare = 0.25f;

// A stat's points beyond the first, summed wide: the profile is a file.
float PointsBeyondFirst(int32_t bought, int32_t levelled)
{
    return static_cast<float>(static_cast<int64_t>(bought) + levelled - 1);
}

// Raises each time to the floor when the group's first time is below it.
template <size_t N>
void FloorGroup(float* const (&times)[N], float floor)
{
    if (*times[0] >= floor)
        return;
    for (float* time : times)
        *time = floor;
}
}  // namespace

void PlayerControl::GetPlayerStat()
{
    const Ref<PlayerProfile> player = DataManager::player;
    const Ref<Profile> profile = player && player->profile->Count() > 0 ? (*player->profile)[0] : nullptr;
    if (profile == nullptr)
    {
        Debug::LogError("The player profile has no record: the character keeps the scene's stats");
        return;
    }
    const float sceneSpeed = charSetting->Speed;
    charSetting->Speed += PointsBeyondFirst(profile->Speed, profile->LevelSpeed);
    float* const solveGroup[] = {&timeClearCrying, &timeClearRunning, &timeClearSitting, &timeClearTalking};
    float* const serveGroup[] = {&timeClearCounter, &timeClearShelf, &timeClearAskInfo};
    for (float* time : solveGroup)
        *time += PointsBeyondFirst(profile->Solve, profile->LevelSolve) * kSecondsPerPoint;
    for (float* time : serveGroup)
        *time += PointsBeyondFirst(profile->Serve, profile->LevelServe) * kSecondsPerPoint;
    if (gameManager)
    {
        const float bonus = PointsBeyondFirst(profile->Money, profile->LevelMoney) * kMoneyBonusPerPoint;
        gameManager->bonusMoneyEffect = static_cast<int32_t>(
            std::clamp(std::trunc(bonus), -2147483648.0f, static_cast<float>(std::numeric_limits<int32_t>::max())));
    }
    FloorGroup(solveGroup, kServiceFloor);
    FloorGroup(serveGroup, kServiceFloor);

    // The groups' floors look at their first times only; the others never
    // drop below no time at all.
    bool floored = false;
    for (float* time : {&timeClearCounter, &timeClearShelf, &timeClearAskInfo, &timeClearDelivery, &timeClearCrying,
                        &timeClearSitting, &timeClearRunning, &timeClearTalking})
    {
        floored = floored || *time < 0.0f;
        *time = std::max(*time, 0.0f);
    }
    if (floored)
        Debug::LogError("A service time of the player profile's stats is below 0: it is taken as 0");
    const float slowest = sceneSpeed * kSlowestWalkShare;
    if (!(charSetting->Speed >= slowest))
    {
        Debug::LogError("The player profile's speed stat leaves the walk too slow: it walks at a quarter of the "
                        "scene's speed");
        charSetting->Speed = slowest;
    }
}

void PlayerControl::ApplyStoreAccessories()
{
    ApplyOwnedAccessories({&timeClearCounter, &timeClearCrying, &timeClearAskInfo, &haveToy}, cashier);
}
}  // namespace bookstore
