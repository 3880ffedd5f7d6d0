/*
 * Builds the configuration record of each recognised settings asset in the content and puts its
 * XML into the resources. One table of kinds drives the work: KindOf matches a content object to a
 * row, the row makes an asset, SetField fills that asset by field name, and the row then lists
 * missing labels or builds the record. Records are gathered first and placed only when no settings
 * asset failed. Assets whose kind does not ship are removed last, so the earlier passes still see
 * the content whole.
 */
#include "Tools/DataBuilder/SettingRecords.h"

#include <functional>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Managed/Framework/SettingAssets.h"
#include "Managed/Framework/SocialSetting.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr char kFrameworkAssembly[] = "Tollfen.dll";
constexpr char kResourcesFile[] = "resources.assets";

// One settings class: how a new asset starts, the record its create
// operation builds, and whether the asset ships.
struct SettingKind
{
    // Compared with the class name the script index gives, so it has to match the managed class's
    // name exactly.
    const char* className;
    // A field the content leaves out keeps the value the asset has when this returns it.
    std::function<ostrac::Ref<ostrac::Object>()> makeNew;
    std::function<ostrac::Ref<Tollfen::MarlConfig>(ostrac::Object&)> buildRecord;
    // Empty text means nothing is missing; any other text is reported and makes the build fail.
    std::function<std::string(ostrac::Object&)> missingLabels;
    bool ships;
};

// The cast is not checked at run time, so T has to be the class that the same row's makeNew
// creates.
template <class T> T& As(ostrac::Object& asset) { return static_cast<T&>(asset); }
std::string NothingMissing(ostrac::Object&) { return std::string(); }

// The table is made on the first call and kept until the program ends; KindOf hands out pointers
// into it, so its rows must not move or change.
const std::vector<SettingKind>& SettingKinds()
{
    using namespace Tollfen;
    static const std::vector<SettingKind> kinds = {
        {"AdSetting", [] { return ostrac::Ref<ostrac::Object>(ostrac::New<AdSetting>()); },
         [](ostrac::Object& asset) { return ostrac::Ref<MarlConfig>(As<AdSetting>(asset).BuildAdConfig()); },
         &NothingMissing, false},
        {"CloudSetting", [] { return ostrac::Ref<ostrac::Object>(ostrac::New<CloudSetting>()); },
         [](ostrac::Object& asset) { return ostrac::Ref<MarlConfig>(As<CloudSetting>(asset).BuildRemoteConfig()); },
         &NothingMissing, false},
        {"PushSetting", [] { return ostrac::Ref<ostrac::Object>(ostrac::New<PushSetting>()); },
         [](ostrac::Object& asset) { return ostrac::Ref<MarlConfig>(As<PushSetting>(asset).BuildPushConfig()); },
         &NothingMissing, false},
        {"SocialSetting", [] { return ostrac::Ref<ostrac::Object>(SocialSetting::WithStartValues()); },
         [](ostrac::Object& asset) { return ostrac::Ref<MarlConfig>(As<SocialSetting>(asset).BuildShareConfig()); },
         [](ostrac::Object& asset) { return As<SocialSetting>(asset).MissingShareLabels(); }, true},
    };
    return kinds;
}

ostrac::Ref<ostrac::String> Script(const std::string& text)
{
    return ostrac::String::Create(text.c_str(), text.size());
}

// Sets one text, integer, boolean or text-array field from its content
// value; false for a field the class lacks or a value that does not fit.
bool SetField(ostrac::Object& asset, const std::string& name, const YAML::Node& value)
{
    // Static fields are refused because their value belongs to the class and not to this one
    // asset.
    const ostrac::Field* field = asset.GetClass()->FindField(name.c_str());
    if (field == nullptr || field->IsStatic())
        return false;
    // yaml-cpp throws when a value does not convert, such as the text "abc" for an integer. The
    // catch below turns that into false, so the caller can name the field it could not set.
    try
    {
        switch (field->GetType()->code)
        {
        case ostrac::kTypeString: {
            ostrac::Ref<ostrac::String> text = Script(value.as<std::string>());
            // SetValue takes the address of the value, and for a reference field the value is the
            // pointer itself. It therefore needs a local variable to point at, while the Ref above
            // keeps the string alive during the call.
            ostrac::String* raw = text.Get();
            field->SetValue(&asset, &raw);
            return true;
        }
        case ostrac::kTypeInt32: {
            const int32_t number = value.as<int32_t>();
            field->SetValue(&asset, &number);
            return true;
        }
        case ostrac::kTypeBoolean: {
            // Booleans are written as 0 or 1 in the content: the word "true" fails the conversion
            // to int, and 2 is refused by the range check.
            const int flag = value.as<int>();
            if (flag != 0 && flag != 1)
                return false;
            const bool set = flag == 1;
            field->SetValue(&asset, &set);
            return true;
        }
        case ostrac::kTypeArray: {
            // A map has a size as well, so without this test it would pass for a list. An empty
            // list is accepted and gives an array of length 0.
            if (!value.IsSequence())
                return false;
            Tollfen::SettingTexts labels = Tollfen::SettingTexts::Create(static_cast<int32_t>(value.size()));
            for (size_t i = 0; i < value.size(); ++i)
                labels[static_cast<int32_t>(i)] = Script(value[i].as<std::string>());
            ostrac::ArrayBase* raw = labels.GetObject();
            field->SetValue(&asset, &raw);
            return true;
        }
        default:
            return false;
        }
    }
    catch (const YAML::Exception&)
    {
        return false;
    }
}

// These keys describe the content object and not its settings, so the fill loop passes over them
// instead of looking them up in the settings class.
bool IsObjectField(const std::string& key)
{
    return key == "id" || key == "class" || key == "m_Name" || key == "m_Enabled" || key == "m_Script" ||
           key == "m_GameObject";
}

// Null means "not a settings asset", and the caller skips such an object without a report. The
// script may be referenced by id or by name.
const SettingKind* KindOf(const ContentObject& object, const std::string& fileName, const ContentIndex& index)
{
    const YAML::Node script = object.node["m_Script"];
    if (object.className != "MonoBehaviour" || !script.IsMap() || (!script["id"] && !script["name"]))
        return nullptr;
    // A reference without a file points into the file that holds the object.
    const std::string file = script["file"] ? script["file"].as<std::string>() : fileName;
    // A name that names no one object is the reference's own refusal.
    const std::vector<ContentNamedObject>* named =
        script["name"] ? FindNamedObjects(index, file, script["name"].as<std::string>()) : nullptr;
    if (script["name"] && (named == nullptr || named->size() != 1))
        return nullptr;
    // When a reference gives both, the name wins over the id: a name borne by one object of id 7
    // looks up {file, 7}, whatever id is written beside it.
    const auto found = index.scripts.find({file, named != nullptr ? named->front().id : script["id"].as<int64_t>()});
    if (found == index.scripts.end() || found->second.assemblyName != kFrameworkAssembly)
        return nullptr;
    for (const SettingKind& kind : SettingKinds())
    {
        if (found->second.className == kind.className)
            return &kind;
    }
    return nullptr;
}

struct BuiltRecord
{
    // The class of the record, not of the settings asset; it is the name searched for among the
    // text assets.
    std::string className;
    std::string xml;
};
}  // namespace

bool BuildSettingRecords(std::map<std::string, ContentFile>& content)
{
    const ContentIndex index = IndexContent(content);
    std::vector<BuiltRecord> records;
    // File name and id are kept instead of pointers, because the object lists are rebuilt when
    // these assets are dropped.
    std::vector<std::pair<std::string, int64_t>> editorOnly;
    // A failure only clears this flag and the loop goes on, so one run reports the trouble of
    // every settings asset.
    bool built = true;
    for (const auto& [fileName, file] : content)
    {
        for (const ContentObject& object : file.objects)
        {
            const SettingKind* kind = KindOf(object, fileName, index);
            if (kind == nullptr)
                continue;
            const std::string where = FormatString("%s: the settings asset %lld (%s)", object.part.c_str(),
                                                   static_cast<long long>(object.id), kind->className);
            ostrac::Ref<ostrac::Object> asset = kind->makeNew();
            bool filled = true;
            for (const auto& entry : object.node)
            {
                const std::string key = entry.first.as<std::string>();
                if (!IsObjectField(key) && !SetField(*asset, key, entry.second))
                {
                    LogError(FormatString("%s: cannot set the field '%s'", where.c_str(), key.c_str()).c_str());
                    filled = false;
                }
            }
            // Labels are checked only on a fully filled asset; otherwise a field that could not be
            // set might be reported again as a missing label.
            const std::string missing = filled ? kind->missingLabels(*asset) : std::string();
            if (!missing.empty())
                LogError(FormatString("%s lacks the share labels %s", where.c_str(), missing.c_str()).c_str());
            if (!filled || !missing.empty())
            {
                built = false;
                continue;
            }
            ostrac::Ref<Tollfen::MarlConfig> record = kind->buildRecord(*asset);
            records.push_back({record->GetClass()->GetName(), ostrac::StringToUtf8(record->GetXML().Get()).c_str()});
            if (!kind->ships)
                editorOnly.emplace_back(fileName, object.id);
        }
    }
    if (!built)
        return false;

    // Each record replaces the text asset of its name in the resources.
    auto resources = content.find(kResourcesFile);
    for (const BuiltRecord& record : records)
    {
        bool placed = false;
        if (resources != content.end())
        {
            for (ContentObject& object : resources->second.objects)
            {
                if (object.className == "TextAsset" && object.node["m_Name"] &&
                    object.node["m_Name"].as<std::string>() == record.className)
                {
                    // A text asset keeps its text under the key that holds the script reference in
                    // a MonoBehaviour. The node is a handle to shared data, so this write lands in
                    // the content itself.
                    object.node["m_Script"] = record.xml;
                    placed = true;
                }
            }
        }
        if (!placed)
        {
            LogError(FormatString("No text asset '%s' in %s holds the record of its settings asset",
                                  record.className.c_str(), kResourcesFile)
                         .c_str());
            return false;
        }
    }
    // Copied into a new list and swapped in: assigning a YAML node writes
    // through to the node it refers to, so objects are never assigned over.
    for (const auto& [fileName, id] : editorOnly)
    {
        std::vector<ContentObject>& objects = content[fileName].objects;
        std::vector<ContentObject> kept;
        kept.reserve(objects.size());
        for (const ContentObject& object : objects)
        {
            if (object.id != id)
                kept.push_back(object);
        }
        objects.swap(kept);
    }
    return true;
}
