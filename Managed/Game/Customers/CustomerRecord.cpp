/*
 * Turns a customer's name into the tuning its visit runs on, in three steps that are called in
 * order. CustomerRecordKey maps the name to a record name, FindCustomerRecord looks that name up
 * in the table, and ReadCustomerRecord copies the record into a CustomerSetUp, replacing unusable
 * floats with 0. The key is passed on to the last step as well, where it only labels the log
 * messages. The one state kept between calls is the set of problems already logged.
 */
#include "Managed/Game/Customers/CustomerRecord.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include "Managed/Engine/Debug.h"
#include "Managed/Game/Customers/NPCType.h"
#include "Managed/Game/Level/LevelText.h"

namespace bookstore
{
namespace
{
constexpr const char* kTutorialBoyName = "tutorial1";
// Tutorial variants read the record of the kind they teach.
const std::pair<const char*, const char*> kTutorialRecordKeys[] = {
    {"delivery_tutorial", "DeliverMan"}, {"crying_tutorial", "Crying"}, {"talking_tutorial", "Talking"},
    {"sitting_tutorial", "Sitting"},     {"kid_tutorial", "Kid"},
};
constexpr const char* kSeasonalRecordKey = "Santa";

// A configured value that cannot be used, reported once per kind and field
// however many customers of that kind come in.
float CheckedRecordValue(float value, bool usable, const std::string& kind, const char* field)
{
    if (usable)
        return value;
    static std::set<std::string> s_Reported;
    // insert reports true only for a pair not yet in the set, so a bad "Kid/PlayingTime" is logged
    // for the first such customer and silently read as 0 for the later ones.
    if (s_Reported.insert(kind + "/" + field).second)
    {
        std::ostringstream text;
        text << "Customer configuration '" << kind << "': " << field << " " << value << " cannot be used; 0 is used";
        MoxelEngine::Debug::LogError(text.str().c_str());
    }
    return 0.0f;
}

float FiniteRecordValue(float value, const std::string& kind, const char* field)
{
    return CheckedRecordValue(value, std::isfinite(value), kind, field);
}
}  // namespace

std::string CustomerRecordKey(const std::string& npcName)
{
    // An exact match only. The mapped names are not tutorial names themselves, so the loop below
    // changes the key at most once: "crying_tutorial" becomes "Crying" and stays so.
    std::string key = npcName == kTutorialBoyName ? std::string("Boy") : npcName;
    for (const auto& [tutorial, kind] : kTutorialRecordKeys)
        if (key == tutorial)
            key = kind;
    // Tested last and on a lower-cased copy, so a name holding the mark anywhere, in any case,
    // ends at the seasonal record whatever the steps above chose.
    if (LowerCase(MakeText(key)).find(kSeasonalMark) != std::string::npos)
        key = kSeasonalRecordKey;
    return key;
}

const NpcPerson* FindCustomerRecord(const NpcConfig& table, const std::string& key)
{
    const NpcPerson* found = nullptr;
    if (!table.personConfigList)
        return found;
    auto& records = *table.personConfigList;
    // The loop runs on after a match, which is what makes the last of several equal names win.
    // Empty entries and records without a name are passed over. The result points into the table,
    // so it must not outlive the record there.
    for (int32_t i = 0; i < records.Count(); ++i)
        if (records[i] != nullptr && records[i]->Name && ostrac::Utf8(records[i]->Name) == key)
            found = records[i].Get();
    return found;
}

CustomerSetUp ReadCustomerRecord(const NpcPerson& record, const std::string& key)
{
    CustomerSetUp setUp;
    setUp.type = record.Type;
    setUp.askInfoPercentage = record.AskInfoPercentage;
    setUp.askBookPercentage = record.AskBookPercentage;
    setUp.leaveBookPercentage = record.LeaveStorePercentage;
    setUp.buyBookPercentage = record.BuyBookPercentage;
    // Above 100 is kept: the mood rules clamp it when the top heart is reached.
    setUp.characterMood = static_cast<float>(record.StartMood);
    setUp.moodRate = FiniteRecordValue(record.DecreaseMoodRate, key, "DecreaseMoodRate");
    setUp.dampingDecreaseMood = FiniteRecordValue(record.DecreaseMoodTime, key, "DecreaseMoodTime");
    // The only time that must also not be negative: -2 becomes 0 here, while a PlayingTime of -2
    // is finite and passes unchanged.
    setUp.readingTime = CheckedRecordValue(
        record.ReadingTime, std::isfinite(record.ReadingTime) && record.ReadingTime >= 0, key, "ReadingTime");
    setUp.playingTime = FiniteRecordValue(record.PlayingTime, key, "PlayingTime");
    const int32_t points[] = {record.HappyBonusPoint1, record.HappyBonusPoint2, record.HappyBonusPoint3,
                              record.HappyBonusPoint4, record.HappyBonusPoint5, record.HappyBonusPoint6,
                              record.HappyBonusPoint7};
    // Copies as many values as points holds, so that list must stay at the seven entries of
    // clearHappyPoints and in the same order.
    std::copy(std::begin(points), std::end(points), setUp.clearHappyPoints);
    setUp.clearDeliveryPoint = record.DeliveryBonusPoint;
    setUp.clearDistrurbPoint = record.DisturbBonusPoint;
    setUp.disturbingTime = FiniteRecordValue(record.DisturbingTime, key, "DisturbingTime");
    setUp.disturbTimeRate = FiniteRecordValue(record.DisturbTimeRate, key, "DisturbTimeRate");
    setUp.disturbingRate = record.DisturbingRate;
    setUp.clearMinMoney = record.MinMoney;
    setUp.clearMaxMoney = record.MaxMoney;
    return setUp;
}
}  // namespace bookstore
