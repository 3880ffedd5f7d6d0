// The achievement profile's records as the achievement listener reads
// them: the first record of an id counts, and only the exact text "true"
// marks it unlocked.
#pragma once

#include <string>

#include "Managed/Game/Data/SaveProfiles.h"

namespace bookstore
{
// The first record with that id; null when there is none.
Ref<Achievement> FirstAchievementRecord(const AchievementProfile& profile, const std::string& id);
bool IsAchievementRecordUnlocked(const AchievementProfile& profile, const std::string& id);
// Marks the first record of that id unlocked; false when there is none.
bool UnlockAchievementRecord(AchievementProfile& profile, const std::string& id);
}  // namespace bookstore
