/*
 * Creates one object per record class and moves each between its XML text and the place the
 * running platform keeps it. Load fetches a record's text and passes it to PirogObject::Init. Save
 * produces fresh XML and writes it only when its hash differs from the record's change code, which
 * is renewed after the write. Records are matched by full class name, not by class pointer, and
 * the platform is asked again on each read and write.
 */
#include "Managed/Framework/Pirog.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Resources.h"
#include "Managed/Engine/TextAsset.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/Platform.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/ClassRegistry.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace Tollfen
{
namespace
{
constexpr char kDataFolderName[] = "PirogData";
constexpr char kResourceFolder[] = "Pirog";
constexpr char kFileExtension[] = ".xml";

std::string FullName(const ostrac::Class* klass)
{
    // The dot is added only for a class that has a namespace, so a class outside one is plain
    // "CloudConfig", not ".CloudConfig".
    const std::string nameSpace = klass->GetNamespace();
    return nameSpace.empty() ? std::string(klass->GetName()) : nameSpace + "." + klass->GetName();
}

// The registered classes in the order their registrations ran, which within
// one file is their declaration order (the runtime keeps the registrations
// newest first).
std::vector<ostrac::Class*> RecordClassesInRegistrationOrder()
{
    std::vector<ostrac::Class*> classes;
    ostrac::ClassRegistry* registry = ostrac::ClassRegistry::Get();
    for (const ostrac::ClassRegistration* registration = ostrac::ClassRegistration::First(); registration != nullptr;
         registration = registration->Next())
    {
        ostrac::Image* image = registry->FindImage(registration->imageFileName);
        ostrac::Class* klass =
            image != nullptr ? registry->FindClass(image, registration->nameSpace, registration->name) : nullptr;
        // Inserting at the front turns the newest-first chain around: C, B, A becomes A, B, C. A
        // registration whose image or class is not found is passed over.
        if (klass != nullptr)
            classes.insert(classes.begin(), klass);
    }
    return classes;
}

ostrac::Ref<ostrac::String> Script(const std::string& text)
{
    return ostrac::String::Create(text.c_str(), text.size());
}
}  // namespace

PirogStore::PirogStore(ostrac::Class* recordClass) : m_ResourcePath(kResourceFolder)
{
    if (recordClass == nullptr)
        ostrac::RaiseArgumentNull("recordClass");
    for (ostrac::Class* klass : RecordClassesInRegistrationOrder())
    {
        // The record class itself only marks the family and gets no object. A derived class in
        // another namespace is left out too, so moving a record class to a different namespace
        // drops it from the store.
        if (klass == recordClass || !klass->IsSubclassOf(recordClass) || klass->IsAbstract() ||
            std::strcmp(klass->GetNamespace(), recordClass->GetNamespace()) != 0)
            continue;
        ostrac::Ref<PirogObject> object = ostrac::CastTo<PirogObject>(klass->Instantiate());
        if (object)
            m_Objects.push_back(object);
    }
    // The folder is fixed when the store is made. Within this class only the editor's branches
    // read or write there.
    const ostrac::Ref<ostrac::String> root =
        Platform::isEditor() ? MoxelEngine::Application::dataPath() : MoxelEngine::Application::persistentDataPath();
    m_DataPath = (std::filesystem::path(Utf8(root)) / kDataFolderName).string();
}

bool PirogStore::Replace(const ostrac::Ref<PirogObject>& object)
{
    if (!object)
        return false;
    const std::string wanted = FullName(object->GetClass());
    for (ostrac::Ref<PirogObject>& held : m_Objects)
    {
        // The names must be equal, so an object of a subclass does not replace its parent's entry.
        // The slot is overwritten in place, which keeps the order that Load and Save follow.
        if (FullName(held->GetClass()) == wanted)
        {
            held = object;
            return true;
        }
    }
    return false;
}

ostrac::Ref<PirogObject> PirogStore::Get(const ostrac::Class* klass) const
{
    if (klass == nullptr)
        return ostrac::Ref<PirogObject>();
    const std::string wanted = FullName(klass);
    for (const ostrac::Ref<PirogObject>& object : m_Objects)
    {
        if (FullName(object->GetClass()) == wanted)
            return object;
    }
    return ostrac::Ref<PirogObject>();
}

void PirogStore::Load()
{
    for (const ostrac::Ref<PirogObject>& object : m_Objects)
        Read(object.Get());
}

void PirogStore::Save()
{
    if (Platform::isEditor())
    {
        // The error can be ignored here: without the folder, opening the file in Write fails, and
        // that is logged for each record concerned.
        std::error_code ignored;
        std::filesystem::create_directories(m_DataPath, ignored);
    }
    for (const ostrac::Ref<PirogObject>& object : m_Objects)
        Write(object.Get());
}

void PirogStore::Write(PirogObject* object)
{
    if (object == nullptr)
        ostrac::RaiseArgumentNull("obj");
    const std::string key = StoreKey(object->GetClass());
    // GetXML also makes this text the record's last text, so RefreshCode at the end hashes exactly
    // what was written.
    const ostrac::Ref<ostrac::String> text = object->GetXML();
    // GetCode gives the hash in decimal, so the new hash is put in the same form, sign included,
    // before the two are compared.
    if (std::to_string(PirogObject::HashText(text.Get())) == Utf8(object->GetCode()))
        return;
    MoxelEngine::Debug::Log((key + " is touched, save").c_str());
    if (Platform::isEditor())
    {
        // Binary mode keeps line ends as produced, so the text read back has the same hash; trunc
        // drops what an older, longer file held.
        std::ofstream file(std::filesystem::path(m_DataPath) / (key + kFileExtension),
                           std::ios::binary | std::ios::trunc);
        file << Utf8(text);
        if (!file)
        {
            // Returning before RefreshCode keeps the old change code, so the next Save still sees
            // the record as changed and tries again.
            MoxelEngine::Debug::LogError(("Could not write the record file of " + key).c_str());
            return;
        }
    }
    else
    {
        MoxelEngine::PlayerPrefs::SetString(Script(key), text);
    }
    object->RefreshCode();
}

void PirogStore::Read(PirogObject* object)
{
    if (object == nullptr)
        ostrac::RaiseArgumentNull("obj");
    const std::string key = StoreKey(object->GetClass());
    // On a platform outside the four families no branch below runs, and Init receives this empty
    // text.
    ostrac::Ref<ostrac::String> text = ostrac::String::Create("");
    if (Platform::isEditor())
    {
        const std::filesystem::path file = std::filesystem::path(m_DataPath) / (key + kFileExtension);
        std::ifstream stream(file, std::ios::binary);
        // A file that cannot be opened counts as not there, and the shipped resource supplies the
        // starting values.
        if (stream)
        {
            std::ostringstream content;
            content << stream.rdbuf();
            text = Script(content.str());
        }
        else
        {
            text = ReadFromResources(key);
        }
    }
    else if (Platform::isMobile() || Platform::isDesktop())
    {
        // Presence decides, not content: a stored preference with empty text still wins over the
        // shipped resource.
        text = MoxelEngine::PlayerPrefs::HasKey(Script(key)) ? MoxelEngine::PlayerPrefs::GetString(Script(key))
                                                             : ReadFromResources(key);
    }
    else if (Platform::isWeb())
    {
        text = ReadFromResources(key);
    }
    object->Init(text);
}

ostrac::Ref<ostrac::String> PirogStore::ReadFromResources(const std::string& name) const
{
    const std::string path = m_ResourcePath + "/" + name;
    ostrac::Ref<MoxelEngine::TextAsset> asset = ostrac::CastTo<MoxelEngine::TextAsset>(
        MoxelEngine::Resources::Load(Script(path), ostrac::TypeOf<MoxelEngine::TextAsset>()));
    if (!asset)
    {
        MoxelEngine::Debug::LogError(("No text resource " + path).c_str());
        // Raising ends a Load in progress, so a new record class needs a shipped text resource for
        // as long as no file or preference holds its record.
        ostrac::Raise<ostrac::NullReferenceException>("Object reference not set to an instance of an object");
    }
    return asset->text();
}

std::string PirogStore::StoreKey(const ostrac::Class* klass)
{
    const std::string name = FullName(klass);
    // For "Tollfen.CloudConfig" the dot is at 7 and the key is "CloudConfig"; "A.B.C" gives "B.C".
    // Records already saved are found by this key, so changing the rule or renaming a class cuts
    // them off.
    const size_t point = name.find('.');
    return point == std::string::npos ? name : name.substr(point + 1);
}
}  // namespace Tollfen
