/*
 * Finds achievement records with one linear scan that the check and the unlock share, so both mean
 * the same record by an id.
 */
#include "Managed/Game/Social/AchievementRecords.h"

namespace bookstore
{
namespace
{
constexpr const char* kUnlockedText = "true";
}  // namespace

Ref<Achievement> FirstAchievementRecord(const AchievementProfile& profile, const std::string& id)
{
    if (!profile.achievements)
        return Ref<Achievement>();
    auto& records = *profile.achievements;
    for (int32_t i = 0; i < records.Count(); ++i)
        if (records[i] != nullptr && ostrac::Utf8(records[i]->id) == id)
            return records[i];
    return Ref<Achievement>();
}

bool IsAchievementRecordUnlocked(const AchievementProfile& profile, const std::string& id)
{
    const Ref<Achievement> record = FirstAchievementRecord(profile, id);
    // A record without unlock text counts as locked, and so does "True", since the comparison is
    // case-sensitive.
    return record != nullptr && record->unlock && ostrac::Utf8(record->unlock) == kUnlockedText;
}

bool UnlockAchievementRecord(AchievementProfile& profile, const std::string& id)
{
    const Ref<Achievement> record = FirstAchievementRecord(profile, id);
    if (record == nullptr)
        return false;
    // Changes the record in memory only; saving is left to the caller.
    record->unlock = String::Create(kUnlockedText);
    return true;
}
}  // namespace bookstore
