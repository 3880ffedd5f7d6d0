// CustomerRecord: a customer kind's tuning as its visit runs on it, read from
// the customer table. A time the visit cannot run on (not a finite number, a
// negative reading time) is logged once per kind and field and taken as 0,
// so that a table from outside never stalls or breaks a visit.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Game/Data/ConfigTables.h"

namespace bookstore
{
struct CustomerSetUp
{
    // The record's kind, as NPCType's values; another value runs no visit.
    int32_t type = 0;
    int32_t askInfoPercentage = 0;
    int32_t askBookPercentage = 0;
    int32_t leaveBookPercentage = 0;
    int32_t buyBookPercentage = 0;
    float characterMood = 0.0f;
    float moodRate = 0.0f;
    float dampingDecreaseMood = 0.0f;
    float readingTime = 0.0f;
    float playingTime = 0.0f;
    // The happiness a service pays at each of the seven mood bands, best first.
    int32_t clearHappyPoints[7] = {};
    int32_t clearDeliveryPoint = 0;
    int32_t clearDistrurbPoint = 0;
    float disturbingTime = 0.0f;
    float disturbTimeRate = 0.0f;
    int32_t disturbingRate = 0;
    int32_t clearMinMoney = 0;
    int32_t clearMaxMoney = 0;
};

// The record name a customer of that name reads: tutorial variants read the
// kind they teach, and every seasonal visitor the seasonal record.
std::string CustomerRecordKey(const std::string& npcName);
// The table's last record of that name, which is the one a customer takes;
// null when none has it.
const NpcPerson* FindCustomerRecord(const NpcConfig& table, const std::string& key);
CustomerSetUp ReadCustomerRecord(const NpcPerson& record, const std::string& key);
}  // namespace bookstore
