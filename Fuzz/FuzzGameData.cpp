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

constexpr uint8_t kRecordKinds = 16;

Ref<bookstore::DataRecord> NewGameDataRecord(uint8_t selector)
{
    switch (selector)
    {
        case 0:
            return bookstore::New<bookstore::NpcEventConfig>();
        case 1: {
            Ref<bookstore::NpcStageConfig> stages = bookstore::New<bookstore::NpcStageConfig>();
            stages->stageLevel->Add(bookstore::New<bookstore::StageConfig>(1, 90.0f, 2, String::Create("Boy")).Get());
            return stages;
        }
        case 2:
            return bookstore::New<bookstore::NpcConfig>();
        case 3:
            return bookstore::New<bookstore::ShopConfig>();
        case 4:
            return bookstore::New<bookstore::LevelNameConfig>();
        case 5:
            return bookstore::New<bookstore::DialogConfig>();
        case 6:
            return bookstore::New<bookstore::ItemConfig>();
        case 7:
            return bookstore::New<bookstore::LevelConfig>();
        case 8:
            return bookstore::New<bookstore::AppConfig>();
        case 9: {
            Ref<bookstore::PlayerProfile> player = bookstore::New<bookstore::PlayerProfile>();
            player->profile->Add(bookstore::New<bookstore::Profile>().Get());
            return player;
        }
        case 10:
            return bookstore::New<bookstore::LevelProfile>();
        case 11: {
            Ref<bookstore::ShopProfile> shop = bookstore::New<bookstore::ShopProfile>();
            shop->myJewel = 5;
            return shop;
        }
        case 12:
            return bookstore::New<bookstore::StoryProfile>();
        case 13:
            return bookstore::New<bookstore::AchievementProfile>();
        case 14: {
            Ref<bookstore::LocalizeData> sheet = bookstore::New<bookstore::LocalizeData>();
            sheet->Init();
            return sheet;
        }
        default:
            return bookstore::New<bookstore::NpcPersonConfig>();
    }
}

std::string GameDataText(const Ref<String>& text) { return ostrac::StringToUtf8(text.Get()).c_str(); }

bool GameDataReads(bookstore::DataRecord* record, const Ref<String>& text)
{
    Ref<ostrac::Exception> raised;
    ostrac::CallScript([&] { record->Init(text); }, &raised);
    return !raised;
}

void ReadGameDataRecord(uint8_t selector, const Ref<String>& text)
{
    Ref<bookstore::DataRecord> record = NewGameDataRecord(selector);
    const std::string before = GameDataText(record->GetXML());
    if (!GameDataReads(record.Get(), text))
    {
        if (GameDataText(record->GetXML()) != before)
            std::abort();
        return;
    }
    const Ref<String> written = record->GetXML();
    Ref<bookstore::DataRecord> again = NewGameDataRecord(selector);
    if (!GameDataReads(again.Get(), written) || GameDataText(again->GetXML()) != GameDataText(written))
        std::abort();
}
}  // namespace

void FuzzSetUp() { ostrac::InitializeRuntime("Fuzz Domain"); }

void FuzzOneInput(const FuzzInput& input)
{
    if (input.selector < kRecordKinds)
    {
        ReadGameDataRecord(input.selector, String::Create(reinterpret_cast<const char*>(input.bytes), input.size));
        return;
    }
    const Ref<String> decoded = ostrac::DecodeDetectingByteOrderMark(std::span<const uint8_t>(input.bytes, input.size));
    // Every byte sequence is text: what does not decode is U+FFFD, never a
    // failure, and no unit count exceeds the bytes it came from.
    if (!decoded || static_cast<size_t>(decoded->GetLength()) > input.size)
        std::abort();
}
