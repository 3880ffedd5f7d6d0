/*
 * Turns one row of the stage table into the plain values and kind lists a day runs on.
 * FindStageEntry picks the row, then ReadStageEntry copies it, checking the three times, putting
 * the spawn range in order and building both pools from the stage's integer switches. Nothing is
 * kept between calls, and the kind names handed out are string literals, so the lists do not
 * depend on the stage's lifetime.
 */
#include "Managed/Game/LevelPlay/StageEntry.h"

#include <cmath>
#include <utility>

#include "Managed/Engine/Debug.h"
#include "Managed/Game/Level/LevelText.h"

namespace bookstore
{
namespace
{
using MoxelEngine::Debug;

// The stage's switches, in the order the kinds enter the pools.
struct PoolSwitch
{
    // A kind enters its pool only when value equals on exactly, so one setting can choose between
    // kinds: Santa 1 adds "SantaMoney", 2 adds "SantaHeart", 0 adds neither.
    int32_t value;
    int32_t on;
    const char* kind;
};

// Logs a configured value that cannot be used and gives 0 in its place.
float FiniteOrZero(float value, const char* field, int32_t level)
{
    // NaN has to be caught here: it compares false with everything and would slip through the
    // range swap in ReadStageEntry.
    if (std::isfinite(value))
        return value;
    Debug::LogError(("Stage " + std::to_string(level) + ": " + field + " is not a finite number; 0 is used").c_str());
    return 0.0f;
}
}  // namespace

StageConfig* FindStageEntry(const NpcStageConfig& table, int32_t level)
{
    StageConfig* found = nullptr;
    auto& stages = *table.stageLevel.Get();
    for (int32_t i = 0; i < stages.Count(); ++i)
        if (stages[i] != nullptr && stages[i]->Level == level)
            found = stages[i].Get();
    return found;
}

StageSetUp ReadStageEntry(const StageConfig& stage)
{
    const int32_t level = stage.Level;
    StageSetUp setUp;
    setUp.gameTime = FiniteOrZero(stage.GameTime, "GameTime", level);
    setUp.maximumNPC = stage.MaximumNPC;
    if (setUp.maximumNPC < 0)
    {
        Debug::LogError(("Stage " + std::to_string(level) + ": MaximumNPC " + std::to_string(setUp.maximumNPC) +
                         " is negative; 0 is used")
                            .c_str());
        setUp.maximumNPC = 0;
    }
    if (stage.Tutorial)
        setUp.tutorial = LowerCase(stage.Tutorial);
    // The nested blocks read from here on (createTime, Star, stageTarget, npcNormal, npcDisturb)
    // are used without a null test, so an entry must have them all.
    setUp.minTime = FiniteOrZero(stage.createTime->Minimum, "createTime.Minimum", level);
    setUp.maxTime = FiniteOrZero(stage.createTime->Maximum, "createTime.Maximum", level);
    // Runs after the finite check, so a minimum of 5 with an unusable maximum, taken as 0, ends as
    // 0 to 5.
    if (setUp.minTime > setUp.maxTime)
        std::swap(setUp.minTime, setUp.maxTime);
    setUp.starLevel1 = stage.Star->Level1;
    setUp.starLevel2 = stage.Star->Level2;
    setUp.starLevel3 = stage.Star->Level3;
    setUp.moneyTarget = stage.stageTarget->Money;
    setUp.happyTarget = stage.stageTarget->Happy;

    const NPCNormal& normal = *stage.npcNormal;
    const NPCDisturb& disturb = *stage.npcDisturb;
    const PoolSwitch normalPool[] = {
        {normal.Boy, 1, "Boy"},
        {normal.Girl, 1, "Girl"},
        {normal.StudentBoy, 1, "StudentBoy"},
        {normal.StudentGirl, 1, "StudentGirl"},
        {normal.BusinessMan, 1, "BusinessMan"},
        {normal.HouseWife, 1, "HouseWife"},
        {normal.GrandMa, 1, "GrandMa"},
        {normal.UniBoy, 1, "UniBoy"},
        {normal.UniGirl, 1, "UniGirl"},
    };
    const PoolSwitch disturbPool[] = {
        {disturb.DeliverMan, 1, "DeliverMan"},
        {disturb.Crying, 1, "YoungMother"},
        {disturb.Talking, 1, "Young"},
        {disturb.Sitting, 1, "Sitting"},
        {disturb.Kid, 1, "Kid"},
        {disturb.Santa, 1, "SantaMoney"},
        {disturb.Santa, 2, "SantaHeart"},
    };
    for (const PoolSwitch& entry : normalPool)
        if (entry.value == entry.on)
            setUp.normalKinds.push_back(entry.kind);
    for (const PoolSwitch& entry : disturbPool)
        if (entry.value == entry.on)
            setUp.disturbKinds.push_back(entry.kind);
    return setUp;
}
}  // namespace bookstore
