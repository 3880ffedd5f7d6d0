// Serialized files of the data folder, written whole and then renamed into
// place so a failed build never leaves a truncated file behind.
#include "Tools/DataBuilder/BuiltFileWriter.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
bool WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t size)
{
    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
    {
        LogError(FormatString("Cannot create '%s'", temporary.c_str()).c_str());
        return false;
    }
    const bool written = std::fwrite(bytes, 1, size, out) == size;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        LogError(FormatString("Cannot write '%s'", path.c_str()).c_str());
        return false;
    }
    return true;
}

// Script components are stored under a type entry of their script's (a
// negative type ID per script, as their layouts differ by script) and name
// their script in the file's script types.
class ScriptTypes
{
public:
    explicit ScriptTypes(SerializedFileWriter& writer) : m_Writer(writer) {}

    // The type ID and script type index the object is stored under.
    // The script is named through the installed mapping, as the
    // component's own reference to it is written.
    void Choose(Object& object, int32_t& typeID, int16_t& scriptIndex)
    {
        typeID = object.GetClassIDVirtual();
        scriptIndex = -1;
        const auto* behaviour = DynamicObjectCast<MonoBehaviour>(&object);
        if (behaviour == nullptr || behaviour->GetScriptInstanceID() == 0)
            return;
        const LocalIdentifier script = InstanceIDToLocalIdentifier(behaviour->GetScriptInstanceID());
        // A script outside every file is stored as no script.
        if (script.m_PathID == 0)
            return;
        const auto [entry, isNew] = m_Entries.try_emplace({script.m_FileID, script.m_PathID});
        if (isNew)
            entry->second = Entry{-static_cast<int32_t>(m_Entries.size()),
                                  m_Writer.AddScriptType(script.m_FileID, script.m_PathID)};
        typeID = entry->second.typeID;
        scriptIndex = entry->second.scriptIndex;
    }

private:
    struct Entry
    {
        int32_t typeID;
        int16_t scriptIndex;
    };

    SerializedFileWriter& m_Writer;
    std::map<std::pair<int32_t, int64_t>, Entry> m_Entries;
};
}  // namespace

bool WriteBuiltFile(const BuiltFile& file, const std::string& path, WrittenForms& written)
{
    SerializedFileWriter writer(file.version, false);
    writer.SetTypeTreesEnabled(file.typeTrees);
    // The references' file IDs are positions in this list.
    for (const std::string& external : file.references.GetExternals())
    {
        FileIdentifier identifier;
        identifier.pathName = external.c_str();
        writer.AddExternal(identifier);
    }
    written.clear();
    written.resize(file.objects.size());
    ScriptTypes scripts(writer);
    for (size_t i : PathIDOrder(file))
    {
        Object& object = *file.objects[i].object;
        const int classID = object.GetClassIDVirtual();
        MakeObjectStoredForm(object, written[i]);
        int32_t typeID = classID;
        int16_t scriptIndex = -1;
        scripts.Choose(object, typeID, scriptIndex);
        // The writer may reverse a copy's byte order; the form stays as written.
        DynamicArray<uint8_t> bytes = written[i].bytes;
        if (writer.AddWrittenObject(written[i].tree, bytes, static_cast<uint16_t>(classID), typeID, scriptIndex,
                                    file.objects[i].pathID) == 0)
        {
            LogError(FormatString("%s: object %lld (%s) cannot be stored", file.name.c_str(),
                                  static_cast<long long>(file.objects[i].pathID), Object::ClassIDToString(classID))
                         .c_str());
            return false;
        }
    }
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

bool WriteBuiltResourceFile(const BuiltFile& file, const std::string& path)
{
    return WriteWholeFile(path, file.resource.data(), file.resource.size());
}
