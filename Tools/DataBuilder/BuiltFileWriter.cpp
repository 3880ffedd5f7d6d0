// Serialized files of the data folder, written whole and then renamed into
// place so a failed build never leaves a truncated file behind.
#include "Tools/DataBuilder/BuiltFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
bool WriteWholeFile(const std::string& path, const DynamicArray<uint8_t>& bytes)
{
    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
    {
        LogError(FormatString("Cannot create '%s'", temporary.c_str()).c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        LogError(FormatString("Cannot write '%s'", path.c_str()).c_str());
        return false;
    }
    return true;
}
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
    // Objects and their types go in path ID order, whatever order the text
    // lists them in, so a file dumped to text builds to the same bytes.
    std::vector<size_t> order(file.objects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return file.objects[a].pathID < file.objects[b].pathID; });
    for (size_t i : order)
    {
        Object& object = *file.objects[i].object;
        const int classID = object.GetClassIDVirtual();
        MakeObjectStoredForm(object, written[i]);
        // The writer may reverse a copy's byte order; the form stays as written.
        DynamicArray<uint8_t> bytes = written[i].bytes;
        if (writer.AddWrittenObject(written[i].tree, bytes, static_cast<uint16_t>(classID), classID, -1,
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
    return WriteWholeFile(path, bytes);
}
