/*
 * Loads each document of a fixed table through its record class and reports whether all of them
 * passed. For each one the bytes are read, an instance of the record is made and its Init parses
 * the text, with a script exception caught and logged as a refusal. Text sheets and the shop
 * catalogue then get a further check on the filled record. A failure never stops the run, so one
 * build logs the refused documents together.
 */
#include "Tools/DataBuilder/GameDataDocuments.h"

#include <filesystem>
#include <vector>

#include "Managed/Game/Data/ConfigTables.h"
#include "Managed/Game/Data/LocalizeData.h"
#include "Managed/Game/Data/SaveProfiles.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/ContentSourceFiles.h"

namespace
{
struct Document
{
    const char* path;
    // A function and not the class itself, so the table asks for no class until a document is
    // checked.
    ostrac::Class* (*recordClass)();
};

// The documents in the resource folder, with the record each is read into.
const Document kDocuments[] = {
    {"Resources/Config/ActionEventConfig.xml", &ostrac::ClassOf<bookstore::NpcEventConfig>},
    {"Resources/Config/NpcStageConfig.xml", &ostrac::ClassOf<bookstore::NpcStageConfig>},
    {"Resources/Config/NpcConfig.xml", &ostrac::ClassOf<bookstore::NpcConfig>},
    {"Resources/Config/ShopConfig.xml", &ostrac::ClassOf<bookstore::ShopConfig>},
    {"Resources/Config/LevelNameConfig.xml", &ostrac::ClassOf<bookstore::LevelNameConfig>},
    {"Resources/Config/DialogConfig.xml", &ostrac::ClassOf<bookstore::DialogConfig>},
    {"Resources/Config/ItemConfig.xml", &ostrac::ClassOf<bookstore::ItemConfig>},
    {"Resources/Config/LevelConfig.xml", &ostrac::ClassOf<bookstore::LevelConfig>},
    {"Resources/Config/AppConfig.xml", &ostrac::ClassOf<bookstore::AppConfig>},
    {"Resources/Template/playerprofile.xml", &ostrac::ClassOf<bookstore::PlayerProfile>},
    {"Resources/Template/LevelProfile.xml", &ostrac::ClassOf<bookstore::LevelProfile>},
    {"Resources/Template/ShopProfile.xml", &ostrac::ClassOf<bookstore::ShopProfile>},
    {"Resources/Template/StoryProfile.xml", &ostrac::ClassOf<bookstore::StoryProfile>},
    {"Resources/Template/AchievementProfile.xml", &ostrac::ClassOf<bookstore::AchievementProfile>},
    {"Resources/Text/Interface.xml", &ostrac::ClassOf<bookstore::LocalizeData>},
    {"Resources/Text/DialogTutorial.xml", &ostrac::ClassOf<bookstore::LocalizeData>},
    {"Resources/Text/DialogStoreAcc.xml", &ostrac::ClassOf<bookstore::LocalizeData>},
    {"Resources/Text/DialogDaily.xml", &ostrac::ClassOf<bookstore::LocalizeData>},
    {"Resources/Text/DialogStory.xml", &ostrac::ClassOf<bookstore::LocalizeData>},
    {"Resources/Text/DialogItemDetail.xml", &ostrac::ClassOf<bookstore::LocalizeData>},
    {"Resources/Text/Social.xml", &ostrac::ClassOf<bookstore::LocalizeData>},
};

// A sheet entry without its English or Thai text would show nothing in
// that language.
bool SheetHasBothLanguages(const bookstore::LocalizeData& sheet, const char* path)
{
    // Kept as a flag so the loop goes on and each incomplete entry is logged. A null entry counts
    // as incomplete and is logged with an empty name.
    bool complete = true;
    for (int32_t i = 0; i < sheet.textList->Count(); ++i)
    {
        const bookstore::Text* text = (*sheet.textList)[i].Get();
        if (text != nullptr && text->EN && text->TH)
            continue;
        // One language is named per entry: with English present and Thai absent it says Thai, and
        // with both absent it says English.
        LogError(FormatString("%s: the text '%s' lacks its %s text", path,
                              text != nullptr ? ostrac::Utf8(text->ID).c_str() : "",
                              text != nullptr && text->EN ? "Thai" : "English")
                     .c_str());
        complete = false;
    }
    return complete;
}

// A negative price would add to a balance the shop deducts it from.
template <class Entry>
bool PricesNotNegative(ostrac::List<Entry*>& entries, const char* path)
{
    // Zero is a valid price and null entries are passed over. An entry with Price 10 and
    // JewelPrice -1 is refused, since both must be at least 0.
    bool valid = true;
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        const Entry* entry = entries[i].Get();
        if (entry == nullptr || (entry->Price >= 0 && entry->JewelPrice >= 0))
            continue;
        LogError(FormatString("%s: the item '%s' has a negative price", path, ostrac::Utf8(entry->id).c_str()).c_str());
        valid = false;
    }
    return valid;
}

bool CataloguePricesNotNegative(bookstore::ShopConfig& catalogue, const char* path)
{
    // Each result is stored before they are combined: joined directly with &&, a bad price in one
    // list would keep the later lists from being checked and logged.
    const bool items = PricesNotNegative(*catalogue.shopItems, path);
    const bool accessories = PricesNotNegative(*catalogue.shopAccessories, path);
    return PricesNotNegative(*catalogue.specialItems, path) && items && accessories;
}

// The steps depend on each other: bytes, then record, then content checks. Each failure logs the
// document's path from the table and returns at once.
bool CheckDocument(const std::string& contentFolder, const Document& document)
{
    std::vector<uint8_t> bytes;
    const std::filesystem::path path = ContentSourcePath(contentFolder, document.path);
    if (path.empty() || !ReadContentSourceBytes(path, bytes))
    {
        LogError(FormatString("%s: the game's data document cannot be read", document.path).c_str());
        return false;
    }
    // This reference holds the instance while the raw pointer below is in use. The cast is valid
    // only while each class in the table derives from DataRecord, so a new row must keep to that.
    const ostrac::Ref<ostrac::Object> made = document.recordClass()->Instantiate();
    auto* record = static_cast<bookstore::DataRecord*>(made.Get());
    ostrac::Ref<ostrac::Exception> raised;
    // The string is made inside the call too, so an exception from either step lands in raised.
    // The size is passed because the bytes read from the file carry no terminator.
    ostrac::CallScript(
        [&] { record->Init(ostrac::String::Create(reinterpret_cast<const char*>(bytes.data()), bytes.size())); },
        &raised);
    // Init may have stopped halfway, so the record's lists must not be read after an exception.
    if (raised)
    {
        LogError(FormatString("%s: %s", document.path, ostrac::Utf8(raised->GetMessage()).c_str()).c_str());
        return false;
    }
    // The class chosen by the table decides which cast is valid. Documents of other classes pass
    // once Init has returned without an exception.
    if (document.recordClass() == ostrac::ClassOf<bookstore::LocalizeData>())
        return SheetHasBothLanguages(*static_cast<bookstore::LocalizeData*>(record), document.path);
    if (document.recordClass() == ostrac::ClassOf<bookstore::ShopConfig>())
        return CataloguePricesNotNegative(*static_cast<bookstore::ShopConfig*>(record), document.path);
    return true;
}
}  // namespace

bool CheckGameDataDocuments(const std::string& contentFolder)
{
    bool passed = true;
    // The check stands left of && so it still runs after an earlier document has failed.
    for (const Document& document : kDocuments)
        passed = CheckDocument(contentFolder, document) && passed;
    return passed;
}
