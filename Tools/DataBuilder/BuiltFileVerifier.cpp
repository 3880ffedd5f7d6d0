// Each object is read into a fresh instance of its class, produced through
// the class registry, and written again.
#include "Tools/DataBuilder/BuiltFileVerifier.h"

#include <algorithm>
#include <filesystem>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/AudioClipSource.h"
#include "Tools/DataBuilder/ContentSourceFiles.h"

namespace
{
constexpr size_t kVerifyBlockSize = 4096;

// A script component reads its fields only when it is bound to its script's
// class, which the player's loader finds from the script in memory and the
// builder from the text: the fresh one is bound as the built one is.
void BindAsBuilt(Object& fresh, Object& built)
{
    auto* freshBehaviour = DynamicObjectCast<MonoBehaviour>(&fresh);
    const auto* builtBehaviour = DynamicObjectCast<MonoBehaviour>(&built);
    if (freshBehaviour == nullptr || builtBehaviour == nullptr || builtBehaviour->GetClass() == nullptr)
        return;
    freshBehaviour->SetClass(builtBehaviour->GetClass());
    freshBehaviour->SetScriptInstanceID(builtBehaviour->GetScriptInstanceID());
}

// The reader compares layouts only for types stored under their class ID;
// a script type always takes the converting read, and the bytes written
// again still show whether it read back as written.
bool IsStoredAsScriptType(const SerializedFile& stored, int64_t pathID)
{
    const SerializedObjectEntry* entry = stored.FindObject(pathID);
    return entry != nullptr && static_cast<int32_t>(entry->info.typeID) < 0;
}

// Empty when the object reads back as written, else what went wrong.
std::string CheckReadBack(SerializedFile& stored, const BuiltObject& built, const ObjectStoredForm& written)
{
    const int classID = built.object->GetClassIDVirtual();
    Object* fresh = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
    if (fresh == nullptr)
        return "cannot be produced to be read back";
    BindAsBuilt(*fresh, *built.object);
    ObjectReadTarget target(*fresh);
    bool converted = false;
    std::string problem;
    if (!stored.ReadObject(built.pathID, 0, true, target, nullptr, &converted))
        problem = "is missing from the file";
    else if (converted && !IsStoredAsScriptType(stored, built.pathID))
        problem = "was read through the converting read: its stored layout is not the current one";
    else
    {
        DynamicArray<uint8_t> again;
        WriteObjectStoredBytes(*fresh, again);
        if (again.size() != written.bytes.size() ||
            !std::equal(again.begin(), again.end(), written.bytes.begin()))
            problem = "differs after reading back and writing again";
    }
    DestroySingleObject(fresh);
    return problem;
}

// Empty when the clip's range of the resource read back decodes to the
// format the clip stores, else what went wrong. A range in another file is
// not this build's to check.
std::string CheckClipResource(const AudioClip& clip, const std::string& resourceName,
                              const std::vector<uint8_t>& readBack)
{
    const StreamedResource& range = clip.m_Resource;
    if (range.m_Source != resourceName)
        return std::string();
    if (range.m_Offset > readBack.size() || range.m_Size > readBack.size() - range.m_Offset)
        return FormatString("names %llu bytes at %llu of '%s', outside the resource file",
                            static_cast<unsigned long long>(range.m_Size),
                            static_cast<unsigned long long>(range.m_Offset), range.m_Source.c_str());
    const auto begin = readBack.begin() + static_cast<std::ptrdiff_t>(range.m_Offset);
    const std::vector<uint8_t> bytes(begin, begin + static_cast<std::ptrdiff_t>(range.m_Size));
    DecodedSoundFormat format;
    std::string reason;
    if (!ReadSoundSourceFormat(bytes, format, reason))
        return "has a sound that does not decode again: " + reason;
    const float length = static_cast<float>(static_cast<double>(format.frames) / format.frequency);
    if (format.frequency != clip.m_Frequency || format.channels != clip.m_Channels ||
        format.bitsPerSample != clip.m_BitsPerSample || format.compressionFormat != clip.m_CompressionFormat ||
        length != clip.m_Length)
        return "has a sound whose format differs from the clip's";
    return std::string();
}
}  // namespace

bool VerifyBuiltFile(const BuiltFile& file, const std::string& path, const WrittenForms& written)
{
    SerializedFile* stored = SerializedFile::Create();
    bool same = true;
    if (stored->Open(path.c_str(), kVerifyBlockSize, 0) != SerializedFile::kOpened)
    {
        LogError(FormatString("%s: the written file cannot be opened again", file.name.c_str()).c_str());
        same = false;
    }
    else if (stored->GetObjects().size() != file.objects.size())
    {
        LogError(FormatString("%s: the written file holds %d objects, not %d", file.name.c_str(),
                              static_cast<int>(stored->GetObjects().size()), static_cast<int>(file.objects.size()))
                     .c_str());
        same = false;
    }
    else
    {
        for (size_t i = 0; i < file.objects.size(); ++i)
        {
            const BuiltObject& built = file.objects[i];
            const std::string problem = CheckReadBack(*stored, built, written[i]);
            if (problem.empty())
                continue;
            LogError(FormatString("%s: object %lld (%s) %s", file.name.c_str(), static_cast<long long>(built.pathID),
                                  Object::ClassIDToString(built.object->GetClassIDVirtual()), problem.c_str())
                         .c_str());
            same = false;
        }
    }
    stored->Release();
    return same;
}

bool VerifyBuiltResourceFile(const BuiltFile& file, const std::string& path)
{
    std::vector<uint8_t> readBack;
    const bool present = !file.resource.empty() && ReadContentSourceBytes(path, readBack);
    if (file.resource.empty() ? std::filesystem::exists(path) : !present || readBack != file.resource)
    {
        LogError(
            FormatString("%s: the resource file '%s' does not hold what was written", file.name.c_str(), path.c_str())
                .c_str());
        return false;
    }
    // Clips given their range by hand (a dump built again) name bytes this build did not write.
    if (file.resource.empty())
        return true;
    bool same = true;
    for (const BuiltObject& built : file.objects)
    {
        const auto* clip = DynamicObjectCast<AudioClip>(built.object);
        const std::string problem =
            clip == nullptr ? std::string() : CheckClipResource(*clip, BuiltResourceFileName(file.name), readBack);
        if (problem.empty())
            continue;
        LogError(FormatString("%s: object %lld (AudioClip) %s", file.name.c_str(), static_cast<long long>(built.pathID),
                              problem.c_str())
                     .c_str());
        same = false;
    }
    return same;
}
