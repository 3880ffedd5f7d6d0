// Fuzz target: the level manager's set-up from a stage table and the
// customers' from a customer table, on any text.
// The text reads as the stage table (or raises the serializer's error, and
// then sets nothing up); every entry's level finds the table's last entry of
// that level, and so does the selector's level (nothing when no entry has
// it), and each entry sets up a day it can run: a finite day length and spawn
// range, least first, a cap never negative, a tutorial name in lower case,
// and each pool holding known kinds once at most. The same text read as the
// customer table: every record's name finds the table's last record of that
// name, its visit's times are finite (the reading time never negative), and
// the record name a customer's name reads is its own record name.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Game/Customers/CustomerRecord.h"
#include "Managed/Game/Data/ConfigTables.h"
#include "Managed/Game/LevelPlay/StageEntry.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace
{
using bookstore::CustomerSetUp;
using bookstore::NpcConfig;
using bookstore::NpcPerson;
using bookstore::NpcStageConfig;
using bookstore::StageConfig;
using bookstore::StageSetUp;

constexpr size_t kNormalKinds = 9;
// Each switch but the seasonal one lets in one kind; that one lets in one of two.
constexpr size_t kDisturbKinds = 6;

const StageConfig* LastEntryOf(const NpcStageConfig& table, int32_t level)
{
    const StageConfig* found = nullptr;
    for (int32_t i = 0; i < table.stageLevel->Count(); ++i)
        if ((*table.stageLevel)[i] != nullptr && (*table.stageLevel)[i]->Level == level)
            found = (*table.stageLevel)[i].Get();
    return found;
}

void CheckPool(const std::vector<const char*>& kinds, size_t most)
{
    if (kinds.size() > most)
        std::abort();
    for (size_t i = 0; i < kinds.size(); ++i)
        for (size_t j = i + 1; j < kinds.size(); ++j)
            if (std::strcmp(kinds[i], kinds[j]) == 0)
                std::abort();
}

const NpcPerson* LastRecordOf(const NpcConfig& table, const std::string& name)
{
    const NpcPerson* found = nullptr;
    for (int32_t i = 0; i < table.personConfigList->Count(); ++i)
    {
        const NpcPerson* record = (*table.personConfigList)[i].Get();
        if (record != nullptr && record->Name && ostrac::Utf8(record->Name) == name)
            found = record;
    }
    return found;
}

void CheckCustomer(const CustomerSetUp& setUp)
{
    for (const float time : {setUp.moodRate, setUp.dampingDecreaseMood, setUp.readingTime, setUp.playingTime,
                             setUp.disturbingTime, setUp.disturbTimeRate})
        if (!std::isfinite(time))
            std::abort();
    if (setUp.readingTime < 0.0f)
        std::abort();
}

// Reads the text as the customer table; nothing to check when it raises.
void CheckCustomerTable(const ostrac::Ref<ostrac::String>& text)
{
    const ostrac::Ref<NpcConfig> table = bookstore::New<NpcConfig>();
    ostrac::Ref<ostrac::Exception> raised;
    ostrac::CallScript([&] { table->Init(text); }, &raised);
    if (raised)
        return;
    for (int32_t i = 0; i < table->personConfigList->Count(); ++i)
    {
        const NpcPerson* record = (*table->personConfigList)[i].Get();
        if (record == nullptr || !record->Name)
            continue;
        const std::string name = ostrac::Utf8(record->Name);
        const NpcPerson* found = bookstore::FindCustomerRecord(*table, name);
        if (found != LastRecordOf(*table, name))
            std::abort();
        const std::string key = bookstore::CustomerRecordKey(name);
        if (bookstore::CustomerRecordKey(key) != key)
            std::abort();
        CheckCustomer(bookstore::ReadCustomerRecord(*found, key));
    }
}

void CheckSetUp(const StageSetUp& setUp)
{
    if (!std::isfinite(setUp.gameTime) || !std::isfinite(setUp.minTime) || !std::isfinite(setUp.maxTime))
        std::abort();
    if (setUp.minTime > setUp.maxTime || setUp.maximumNPC < 0)
        std::abort();
    for (const char letter : setUp.tutorial)
        if (std::isupper(static_cast<unsigned char>(letter)))
            std::abort();
    CheckPool(setUp.normalKinds, kNormalKinds);
    CheckPool(setUp.disturbKinds, kDisturbKinds);
}
}  // namespace

void FuzzSetUp() { StartFuzzScripting(); }

void FuzzOneInput(const FuzzInput& input)
{
    const ostrac::Ref<NpcStageConfig> table = bookstore::New<NpcStageConfig>();
    const ostrac::Ref<ostrac::String> text =
        ostrac::String::Create(reinterpret_cast<const char*>(input.bytes), input.size);
    CheckCustomerTable(text);
    ostrac::Ref<ostrac::Exception> raised;
    ostrac::CallScript([&] { table->Init(text); }, &raised);
    if (raised)
        return;
    const int32_t unlisted = static_cast<int32_t>(input.selector) - 128;
    if (bookstore::FindStageEntry(*table, unlisted) != LastEntryOf(*table, unlisted))
        std::abort();
    for (int32_t i = 0; i < table->stageLevel->Count(); ++i)
    {
        const StageConfig* entry = (*table->stageLevel)[i].Get();
        if (entry == nullptr)
            continue;
        const StageConfig* found = bookstore::FindStageEntry(*table, entry->Level);
        if (found != LastEntryOf(*table, entry->Level))
            std::abort();
        CheckSetUp(bookstore::ReadStageEntry(*found));
    }
}
