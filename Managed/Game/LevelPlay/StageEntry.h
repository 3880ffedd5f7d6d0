// StageEntry: a level's stage as the day runs on it, read from the stage
// table. A value no day can run on (not a finite number, a negative cap)
// is logged naming the level and taken as 0, so that a table from outside
// never stalls or breaks a day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Managed/Game/Data/ConfigTables.h"

namespace bookstore
{
struct StageSetUp
{
    float gameTime = 0.0f;
    int32_t maximumNPC = 0;
    // Lower case; "none" for a stage without a tutorial.
    std::string tutorial = "none";
    // The spawn timer's range, least first.
    float minTime = 0.0f;
    float maxTime = 0.0f;
    int32_t starLevel1 = 0;
    int32_t starLevel2 = 0;
    int32_t starLevel3 = 0;
    int32_t moneyTarget = 0;
    int32_t happyTarget = 0;
    // The customer kinds the stage lets in, in the pools' order.
    std::vector<const char*> normalKinds;
    std::vector<const char*> disturbKinds;
};

// The last entry of that level; null when the table has none.
StageConfig* FindStageEntry(const NpcStageConfig& table, int32_t level);
StageSetUp ReadStageEntry(const StageConfig& stage);
}  // namespace bookstore
