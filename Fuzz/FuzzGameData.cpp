// Fuzz target: the game's data reads on any bytes. Selectors 0 to 15 read
// the text into one of the game's records (the nine tables, the five save
// records, a text sheet, the table never loaded): a text either reads or
// raises the serializer's error, a raising read leaves the record exactly
// as it was, and a record that read writes a text that reads back to the
// same text. Any other selector decodes the bytes as a save document is
// decoded, by its byte-order mark, which always gives a text.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Managed/Game/Data/ConfigTables.h"
#include "Managed/Game/Data/LocalizeData.h"
#include "Managed/Game/Data/SaveProfiles.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/TextEncoding.h"

namespace
{
using ostrac::Ref;
using ostrac::String;
using namespace bookstore;

constexpr uint8_t kRecordKinds = 16;

Ref<DataRecord> NewRecord(uint8_t selector)
{
    switch (selector)
    {
        case 0:
            return New<NpcEventConfig>();
        case 1: {
            Ref<NpcStageConfig> stages = New<NpcStageConfig>();
            stages->stageLevel->Add(New<StageConfig>(1, 90.0f, 2, String::Create("Boy")).Get());
            return stages;
        }
        case 2:
            return New<NpcConfig>();
        case 3:
            return New<ShopConfig>();
        case 4:
            return New<LevelNameConfig>();
        case 5:
            return New<DialogConfig>();
        case 6:
            return New<ItemConfig>();
        case 7:
            return New<LevelConfig>();
        case 8:
            return New<AppConfig>();
        case 9: {
            Ref<PlayerProfile> player = New<PlayerProfile>();
            player->profile->Add(New<Profile>().Get());
            return player;
        }
        case 10:
            return New<LevelProfile>();
        case 11: {
            Ref<ShopProfile> shop = New<ShopProfile>();
            shop->myJewel = 5;
            return shop;
        }
        case 12:
            return New<StoryProfile>();
        case 13:
            return New<AchievementProfile>();
        case 14: {
            Ref<LocalizeData> sheet = New<LocalizeData>();
            sheet->Init();
            return sheet;
        }
        default:
            return New<NpcPersonConfig>();
    }
}

std::string Text(const Ref<String>& text) { return ostrac::StringToUtf8(text.Get()).c_str(); }

bool Reads(DataRecord* record, const Ref<String>& text)
{
    Ref<ostrac::Exception> raised;
    ostrac::CallScript([&] { record->Init(text); }, &raised);
    return !raised;
}

void ReadRecord(uint8_t selector, const Ref<String>& text)
{
    Ref<DataRecord> record = NewRecord(selector);
    const std::string before = Text(record->GetXML());
    if (!Reads(record.Get(), text))
    {
        if (Text(record->GetXML()) != before)
            std::abort();
        return;
    }
    const Ref<String> written = record->GetXML();
    Ref<DataRecord> again = NewRecord(selector);
    if (!Reads(again.Get(), written) || Text(again->GetXML()) != Text(written))
        std::abort();
}
}  // namespace

void FuzzSetUp() { ostrac::InitializeRuntime("Fuzz Domain"); }

void FuzzOneInput(const FuzzInput& input)
{
    if (input.selector < kRecordKinds)
    {
        ReadRecord(input.selector, String::Create(reinterpret_cast<const char*>(input.bytes), input.size));
        return;
    }
    const Ref<String> decoded = ostrac::DecodeDetectingByteOrderMark(std::span<const uint8_t>(input.bytes, input.size));
    // Every byte sequence is text: what does not decode is U+FFFD, never a
    // failure, and no unit count exceeds the bytes it came from.
    if (!decoded || static_cast<size_t>(decoded->GetLength()) > input.size)
        std::abort();
}
