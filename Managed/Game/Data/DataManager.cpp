#include "Managed/Game/Data/DataManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Networking/SimpleJson.h"
#include "Managed/Game/Data/TextResource.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Collections.h"
#include "Platform/ScriptRuntime/Directory.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/File.h"
#include "Platform/ScriptRuntime/Path.h"

namespace bookstore
{
namespace
{
constexpr char kPlayerDocument[] = "playerprofile.xml";
constexpr char kUnreadableSuffix[] = ".unreadable";
// Earlier unreadable copies kept before one more is deleted instead: far
// more than a player collects, and a bound on the names tried.
constexpr int kMaxUnreadableCopies = 100;

// The name before the last ".": the resource name of a document.
std::string BaseName(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

struct SaveDocument
{
    const char* fileName;
    DataRecord* (*record)();
};

// The five save documents in their load and save order.
const std::vector<SaveDocument>& SaveDocuments()
{
    static const std::vector<SaveDocument> documents = {
        {kPlayerDocument, []() -> DataRecord* { return DataManager::player.Get(); }},
        {"LevelProfile.xml", []() -> DataRecord* { return DataManager::levelProfile.Get(); }},
        {"ShopProfile.xml", []() -> DataRecord* { return DataManager::shopProfile.Get(); }},
        {"StoryProfile.xml", []() -> DataRecord* { return DataManager::storyProfile.Get(); }},
        {"AchievementProfile.xml", []() -> DataRecord* { return DataManager::achievement.Get(); }},
    };
    return documents;
}

// Keeps a save document that cannot be read beside it, never over an
// earlier copy, so the player's data can still be recovered by hand.
void SetUnreadableAside(const std::string& path, const std::string& why)
{
    for (int number = 1; number <= kMaxUnreadableCopies; ++number)
    {
        std::string kept = path + kUnreadableSuffix;
        if (number > 1)
            kept += "." + std::to_string(number);
        if (ostrac::File::Exists(Str(kept).Get()))
            continue;
        try
        {
            ostrac::File::Move(Str(path).Get(), Str(kept).Get());
            Debug::LogError(("The save document '" + path + "' cannot be read (" + why + "); it is kept as '" + kept +
                             "' and its first-run template is read in its place")
                                .c_str());
            return;
        }
        catch (const ostrac::ThrownException&)
        {
            if (!ostrac::File::Exists(Str(kept).Get()))
                throw;
        }
    }
    Debug::LogError(("The save document '" + path + "' cannot be read (" + why + ") and " +
                     std::to_string(kMaxUnreadableCopies) + " earlier copies are kept already; it is deleted")
                        .c_str());
    ostrac::File::Delete(Str(path).Get());
}

std::string MessageOf(const ostrac::ThrownException& thrown)
{
    return thrown.exception ? ostrac::Utf8(thrown.exception->GetMessage()) : std::string("no reason given");
}

// Reads one save document into its record: the file in the data folder when
// there is one and it reads, else the template.
void LoadSaveDocument(DataRecord* record, const Ref<String>& fileName, const Ref<String>& path,
                      Ref<String> (*readProfile)(const Ref<String>&))
{
    try
    {
        record->Init(readProfile(fileName));
        return;
    }
    catch (const ostrac::ThrownException& thrown)
    {
        // Only the player's own file is set aside; a broken template is a
        // broken build and ends the load.
        if (!ostrac::File::Exists(path.Get()))
            throw;
        SetUnreadableAside(ostrac::Utf8(path), MessageOf(thrown));
    }
    record->Init(readProfile(fileName));
}

// "0" of one element of the reply's "DataReturn", or null (warned) when the
// element is no object with a string there.
Ref<String> ReturnedDocument(const Ref<ostrac::Object>& element, int32_t index)
{
    const Ref<ostrac::Hashtable> row = ostrac::As<ostrac::Hashtable>(element.Get());
    Ref<String> document;
    if (row)
        document = ostrac::As<String>(row->get_Item(String::Create("0").Get()).Get());
    if (!document)
        Debug::LogWarning(("LoadProfileHandler: DataReturn[" + std::to_string(index) +
                           "] is no object with a document in \"0\"; it is skipped")
                              .c_str());
    return document;
}
}  // namespace

Ref<PlayerProfile> DataManager::player;
Ref<ShopProfile> DataManager::shopProfile;
Ref<LevelProfile> DataManager::levelProfile;
Ref<StoryProfile> DataManager::storyProfile;
Ref<AchievementProfile> DataManager::achievement;
Ref<NpcPersonConfig> DataManager::npcPersonConfig;
Ref<NpcEventConfig> DataManager::npcEventConfig;
Ref<NpcStageConfig> DataManager::npcStageConfig;
Ref<ShopConfig> DataManager::shopConfig;
Ref<NpcConfig> DataManager::npcConfig;
Ref<ItemConfig> DataManager::itemConfig;
Ref<LevelNameConfig> DataManager::levelNameConfig;
Ref<DialogConfig> DataManager::dialogConfig;
Ref<LevelConfig> DataManager::levelConfig;
Ref<AppConfig> DataManager::appConfig;
Ref<String> DataManager::fbId;
bool DataManager::IsLoaded = false;
Ref<String> DataManager::dataPath;
Ref<String> DataManager::debugMsg;
Ref<DataManager> DataManager::instance;

void DataManager::Awake()
{
    if (MoxelEngine::Object::Exists(instance.Get()))
    {
        set_enabled(false);
        return;
    }
    DontDestroyOnLoad(gameObject());
    instance = Ref<DataManager>(this);
    shopProfile = New<ShopProfile>();
    player = New<PlayerProfile>();
    storyProfile = New<StoryProfile>();
    levelProfile = New<LevelProfile>();
    achievement = New<AchievementProfile>();
    npcPersonConfig = New<NpcPersonConfig>();
    npcEventConfig = New<NpcEventConfig>();
    npcStageConfig = New<NpcStageConfig>();
    shopConfig = New<ShopConfig>();
    npcConfig = New<NpcConfig>();
    itemConfig = New<ItemConfig>();
    levelNameConfig = New<LevelNameConfig>();
    dialogConfig = New<DialogConfig>();
    levelConfig = New<LevelConfig>();
    appConfig = New<AppConfig>();
    dataPath = ostrac::Path::Combine(Application::persistentDataPath().Get(), String::Create("Data").Get());
}

void DataManager::LoadData()
{
    LoadConfig();
    LoadProfile();
    IsLoaded = true;
}

void DataManager::LoadConfig()
{
    const std::pair<const char*, DataRecord*> documents[] = {
        {"ActionEventConfig.xml", npcEventConfig.Get()},
        {"NpcStageConfig.xml", npcStageConfig.Get()},
        {"NpcConfig.xml", npcConfig.Get()},
        {"ShopConfig.xml", shopConfig.Get()},
        {"LevelNameConfig.xml", levelNameConfig.Get()},
        {"DialogConfig.xml", dialogConfig.Get()},
        {"ItemConfig.xml", itemConfig.Get()},
        {"LevelConfig.xml", levelConfig.Get()},
        {"AppConfig.xml", appConfig.Get()},
    };
    for (const auto& [fileName, record] : documents)
    {
        if (record == nullptr)
            ostrac::Raise<ostrac::InvalidOperationException>("DataManager: the records are made by its Awake");
        record->Init(ReadConfig(String::Create(fileName)));
    }
}

void DataManager::LoadProfile()
{
    for (const SaveDocument& document : SaveDocuments())
    {
        DataRecord* record = document.record();
        if (record == nullptr)
            ostrac::Raise<ostrac::InvalidOperationException>("DataManager: the records are made by its Awake");
        const Ref<String> fileName = String::Create(document.fileName);
        LoadSaveDocument(record, fileName, ostrac::Path::Combine(dataPath.Get(), fileName.Get()), &ReadProfile);
    }
}

void DataManager::SaveProfile()
{
    // Every text is made before any file is touched, so a record that
    // cannot be written leaves all five documents as they were.
    std::vector<std::pair<Ref<String>, Ref<String>>> texts;
    for (const SaveDocument& document : SaveDocuments())
    {
        DataRecord* record = document.record();
        if (record == nullptr)
            ostrac::Raise<ostrac::InvalidOperationException>("DataManager: the records are made by its Awake");
        texts.emplace_back(ostrac::Path::Combine(dataPath.Get(), String::Create(document.fileName).Get()),
                           record->GetXML());
    }
    if (!ostrac::Directory::Exists(dataPath.Get()))
        ostrac::Directory::CreateDirectory(dataPath.Get());
    for (const auto& [path, text] : texts)
        ostrac::File::WriteAllText(path.Get(), text.Get());
}

void DataManager::ResetProfile()
{
    if (ostrac::Directory::Exists(dataPath.Get()))
    {
        const ostrac::Array<Ref<String>> files = ostrac::Directory::GetFiles(dataPath.Get());
        for (const Ref<String>& file : files)
            ostrac::File::Delete(file.Get());
    }
    LoadProfile();
}

void DataManager::LoadTemplates()
{
    for (const SaveDocument& document : SaveDocuments())
    {
        DataRecord* record = document.record();
        if (record == nullptr)
            ostrac::Raise<ostrac::InvalidOperationException>("DataManager: the records are made by its Awake");
        record->Init(ReadTemplate(String::Create(document.fileName)));
    }
}

void DataManager::DeleteFilesBesideProfiles()
{
    if (!ostrac::Directory::Exists(dataPath.Get()))
        return;
    const ostrac::Array<Ref<String>> files = ostrac::Directory::GetFiles(dataPath.Get());
    for (const Ref<String>& file : files)
    {
        const std::string path = ostrac::Utf8(file);
        const std::string name = path.substr(path.rfind('/') + 1);
        const auto& documents = SaveDocuments();
        const bool isProfile = std::any_of(documents.begin(), documents.end(),
                                           [&name](const SaveDocument& document) { return name == document.fileName; });
        if (!isProfile)
            ostrac::File::Delete(file.Get());
    }
}

void DataManager::ClearProfile(const Ref<String>& profileName)
{
    const Ref<String> path = ostrac::Path::Combine(ostrac::Utf8(dataPath), ostrac::Utf8(profileName) + ".xml");
    if (ostrac::File::Exists(path.Get()))
        ostrac::File::Delete(path.Get());
}

Ref<String> DataManager::ReadConfig(const Ref<String>& fileName)
{
    return ReadTextResource(Str("Config/" + BaseName(ostrac::Utf8(fileName))));
}

Ref<String> DataManager::ReadProfile(const Ref<String>& fileName)
{
    const Ref<String> path = ostrac::Path::Combine(dataPath.Get(), fileName.Get());
    if (ostrac::File::Exists(path.Get()))
        return ostrac::File::ReadAllText(path.Get(), kMaxSaveDocumentBytes);
    return ReadTemplate(fileName);
}

Ref<String> DataManager::ReadTemplate(const Ref<String>& fileName)
{
    return ReadTextResource(Str("Template/" + BaseName(ostrac::Utf8(fileName))));
}

void DataManager::SaveProfileHandler(const Ref<String>& data) { debugMsg = data; }

void DataManager::AddPlayerHandler(const Ref<String>& data)
{
    debugMsg = data;
    SaveProfile();
}

void DataManager::DeletePlayerHandler(const Ref<String>& data)
{
    debugMsg = data;
    LoadProfile();
}

void DataManager::LoadProfileHandler(const Ref<String>& data)
{
    if (data && data->Equals("null"))
    {
        player->Init(ReadProfile(String::Create(kPlayerDocument)));
        if (!fbId)
        {
            Debug::LogWarning("LoadProfileHandler: no player is known (no social-network id); no row is added");
            return;
        }
        // The id goes in as an SQL string literal whose quotes are doubled,
        // so no id can change what the statement does.
        std::string id = ostrac::Utf8(fbId);
        for (size_t quote = id.find('\''); quote != std::string::npos; quote = id.find('\'', quote + 2))
            id.insert(quote, 1, '\'');
        ostrac::Array<Ref<ostrac::Object>> arguments = ostrac::Array<Ref<ostrac::Object>>::Create(3);
        arguments.begin()[0] = Str("INSERT INTO xml (fbid) VALUES ('" + id + "')");
        arguments.begin()[1] = String::Create("false");
        arguments.begin()[2] = String::Create("AddPlayerHandler");
        Application::ExternalCall(String::Create("executeSQL"), arguments);
        return;
    }
    Ref<ostrac::Object> reply;
    const Ref<ostrac::Hashtable> top = MoxelEngine::SimpleJson::TryDeserializeObject(data, reply)
                                           ? ostrac::As<ostrac::Hashtable>(reply.Get())
                                           : nullptr;
    const Ref<ostrac::ArrayList> rows =
        top ? ostrac::As<ostrac::ArrayList>(top->get_Item(String::Create("DataReturn").Get()).Get()) : nullptr;
    if (!rows)
        ostrac::Raise<ostrac::FormatException>(
            "LoadProfileHandler: the reply is no JSON object with a \"DataReturn\" array");
    for (int32_t i = 0; i < rows->get_Count(); ++i)
    {
        const Ref<String> document = ReturnedDocument(rows->get_Item(i), i);
        if (!document)
            continue;
        try
        {
            player->Init(document);
        }
        catch (const ostrac::ThrownException& thrown)
        {
            Debug::LogWarning(("LoadProfileHandler: DataReturn[" + std::to_string(i) +
                               "] is no PlayerProfile document (" + MessageOf(thrown) + "); it is skipped")
                                  .c_str());
        }
    }
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::DataManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(player);
    OSTRAC_STATIC_FIELD(shopProfile);
    OSTRAC_STATIC_FIELD(levelProfile);
    OSTRAC_STATIC_FIELD(storyProfile);
    OSTRAC_STATIC_FIELD(achievement);
    OSTRAC_STATIC_FIELD(npcPersonConfig);
    OSTRAC_STATIC_FIELD(npcEventConfig);
    OSTRAC_STATIC_FIELD(npcStageConfig);
    OSTRAC_STATIC_FIELD(shopConfig);
    OSTRAC_STATIC_FIELD(npcConfig);
    OSTRAC_STATIC_FIELD(itemConfig);
    OSTRAC_STATIC_FIELD(levelNameConfig);
    OSTRAC_STATIC_FIELD(dialogConfig);
    OSTRAC_STATIC_FIELD(levelConfig);
    OSTRAC_STATIC_FIELD(appConfig);
    OSTRAC_STATIC_FIELD(fbId);
    OSTRAC_STATIC_FIELD(IsLoaded);
    OSTRAC_STATIC_FIELD(dataPath).Private();
    OSTRAC_STATIC_FIELD(debugMsg).Private();
    OSTRAC_STATIC_FIELD(instance).Private();
    OSTRAC_METHOD(SaveProfileHandler);
    OSTRAC_METHOD(AddPlayerHandler);
    OSTRAC_METHOD(DeletePlayerHandler);
    OSTRAC_METHOD(LoadProfileHandler);
}
