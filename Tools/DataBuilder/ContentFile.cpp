// Content parts into files: the file header, the object list and the shorthand of
// components under their game object.
#include "Tools/DataBuilder/ContentFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_set>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Tools/DataBuilder/ContentShaders.h"
#include "Tools/DataBuilder/StrictYaml.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
constexpr const char* kScriptClassName = "MonoScript";
constexpr const char* kTagManagerClassName = "TagManager";

// A field's text; empty when the text leaves it out or gives no scalar, as
// a fresh script asset's names are.
std::string TextOf(const YAML::Node& node) { return node.IsDefined() && node.IsScalar() ? node.Scalar() : std::string(); }

// Reads one part's objects into one file. A refusal clears m_Passed for good, but reading goes on
// with the next object, so one run can report several mistakes. The part name and the file are
// held by reference and must outlive the reader.
class PartReader
{
public:
    PartReader(const std::string& partName, ContentFile& file) : m_Part(partName), m_File(file) {}

    bool ReadObjects(const YAML::Node& list)
    {
        if (!list.IsSequence())
            return Refuse(list, "'objects' is a sequence of objects");
        for (const YAML::Node& object : list)
            ReadObject(object, 0);
        return m_Passed;
    }

    // The result is false in every case, so a check can report and return at once. The node must
    // be defined: yaml-cpp throws when asked for the mark of a missing key's node, which is why
    // callers fall back to the enclosing node.
    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(m_Part, at.Mark(), message);
        m_Passed = false;
        return false;
    }

private:
    // Adds the object and then, by recursion, its components. An ownerID of 0 means the object
    // stands directly in the 'objects' list. When an object is refused its components are not
    // read, so their mistakes show only after it is corrected.
    void ReadObject(const YAML::Node& node, int64_t ownerID)
    {
        if (!node.IsMap())
        {
            Refuse(node, "an object is a map with 'id', 'class' and its fields");
            return;
        }
        const YAML::Node id = node["id"];
        const YAML::Node className = node["class"];
        int64_t localID = 0;
        // The digit test refuses spellings a number conversion may take, such as "+5" or "0x10".
        // Refusing 0 keeps it free to mean "no owner".
        if (!id.IsDefined() || !id.IsScalar() || !YAML::convert<int64_t>::decode(id, localID) ||
            id.Scalar().find_first_not_of("0123456789") != std::string::npos || localID <= 0)
        {
            Refuse(id.IsDefined() ? id : node, "an object's 'id' is a positive whole number");
            return;
        }
        if (!className.IsDefined() || !className.IsScalar() ||
            Object::StringToClassID(className.Scalar().c_str()) < 0)
        {
            Refuse(className.IsDefined() ? className : node,
                   FormatString("unknown class '%s'",
                                className.IsDefined() && className.IsScalar() ? className.Scalar().c_str() : ""));
            return;
        }
        // The last of the checks, so an object refused for its class does not use up its ID.
        if (!TakeID(localID))
        {
            Refuse(id, FormatString("the id %lld is taken in '%s'", static_cast<long long>(localID),
                                    m_File.name.c_str()));
            return;
        }
        // Added before its components are read, so an owner precedes its components in the file's
        // list.
        m_File.objects.push_back(ContentObject{m_Part, node, localID, className.Scalar(), ownerID});
        const YAML::Node components = node["components"];
        if (!components.IsDefined())
            return;
        if (!components.IsSequence())
        {
            Refuse(components, "'components' is a sequence of objects");
            return;
        }
        // Components pass the same checks and draw on the same IDs as other objects of the file,
        // and may list components of their own.
        for (const YAML::Node& component : components)
            ReadObject(component, localID);
    }

    // False when the file already holds an object of that ID. The file's
    // earlier parts' IDs are gathered on first use, so that a part's check
    // costs its own objects, not the file's.
    bool TakeID(int64_t localID)
    {
        // An empty set means nothing was gathered yet, since every call leaves at least one ID in
        // it. If earlier parts hold 1 and 2, a first call with 2 gathers both, fails to insert 2
        // and returns false.
        if (m_TakenIDs.empty())
        {
            m_TakenIDs.reserve(m_File.objects.size() + 1);
            for (const ContentObject& earlier : m_File.objects)
                m_TakenIDs.insert(earlier.id);
        }
        return m_TakenIDs.insert(localID).second;
    }

    const std::string& m_Part;
    ContentFile& m_File;
    std::unordered_set<int64_t> m_TakenIDs;
    bool m_Passed = true;
};

// A data file may sit in a folder of the data folder, never outside it.
bool IsDataFileName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    // Walks the name one component at a time: "a/b" yields "a" from 0 to 1, then "b" from 2 to 3,
    // and start becomes 4, past the size of 3. "a//b" yields an empty component and is refused, as
    // is "a/../b".
    for (size_t start = 0; start <= name.size();)
    {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view component(name.data() + start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// An absent key is accepted and leaves value as the caller set it; a refused one leaves it
// unchanged too.
bool ReadHeaderValue(PartReader& reader, const YAML::Node& root, const char* key, int& value)
{
    const YAML::Node given = root[key];
    if (!given.IsDefined())
        return true;
    int read = 0;
    if (!given.IsScalar() || !YAML::convert<int>::decode(given, read))
        return reader.Refuse(given, FormatString("'%s' is a whole number", key));
    value = read;
    return true;
}

bool ReadTypeTreesSwitch(PartReader& reader, const YAML::Node& root, bool& typeTrees)
{
    const YAML::Node given = root["typeTrees"];
    if (!given.IsDefined())
        return true;
    // Only the two lower-case words pass; other YAML spellings of a boolean, such as "yes" or
    // "True", are refused.
    if (!given.IsScalar() || (given.Scalar() != "true" && given.Scalar() != "false"))
        return reader.Refuse(given, "'typeTrees' is true or false");
    typeTrees = given.Scalar() == "true";
    return true;
}

// Refusing unknown keys keeps a misspelling such as "typetrees" from silently leaving the default
// in force. The loop does not stop at the first, so each unknown key is reported.
bool CheckHeaderKeys(PartReader& reader, const YAML::Node& root)
{
    static const char* const kKeys[] = {"file", "version", "typeTrees", "objects"};
    bool known = true;
    for (const auto& entry : root)
    {
        const std::string key = entry.first.Scalar();
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) == std::end(kKeys))
            known = reader.Refuse(entry.first, FormatString("unknown key '%s' of a content file", key.c_str()));
    }
    return known;
}

// One data file's share of a content part.
bool ReadPartOf(const std::string& partName, const YAML::Node& root, const YAML::Node& fileName,
                std::map<std::string, ContentFile>& files)
{
    // The reader needs a file to refer to, but the name is not accepted yet; the scratch file
    // keeps a refused name out of the map.
    ContentFile scratch;
    PartReader header(partName, scratch);
    if (!fileName.IsScalar() || fileName.Scalar().empty())
        return header.Refuse(fileName, "'file' names the data file written");
    if (!IsDataFileName(fileName.Scalar()))
        return header.Refuse(fileName,
                             FormatString("'%s' is not a file name within the data folder", fileName.Scalar().c_str()));

    // Must be asked before the next line, which creates the entry when it is missing.
    const bool isNew = files.count(fileName.Scalar()) == 0;
    ContentFile& file = files[fileName.Scalar()];
    if (isNew)
    {
        file.name = fileName.Scalar();
        file.version = kNewestSerializedFileVersion;
    }
    // Starting from the file's current settings means a part that leaves a key out agrees with the
    // earlier parts. The reverse does not hold: if the first part gives no version, the file has
    // the newest one, and a later part naming an older version is refused.
    int version = file.version;
    bool typeTrees = file.typeTrees;
    PartReader reader(partName, file);
    if (!ReadHeaderValue(reader, root, "version", version) || !ReadTypeTreesSwitch(reader, root, typeTrees))
        return false;
    // Fails only for a version the text gave, as the default is within the range; 'version' is
    // therefore defined when its position is reported.
    if (version < kOldestSerializedFileVersion || version > kNewestSerializedFileVersion)
        return reader.Refuse(root["version"], FormatString("version %d is not one the reader accepts", version));
    // The content parts of one file may repeat its settings but not contradict them.
    if (!isNew && (version != file.version || typeTrees != file.typeTrees))
        return reader.Refuse(root, FormatString("the parts of '%s' differ in version or type trees", file.name.c_str()));
    // Stored only after all header checks, so a refused part does not change the settings earlier
    // parts agreed on.
    file.version = version;
    file.typeTrees = typeTrees;
    file.namedBy.emplace_back(partName, fileName.Mark());
    // A part may leave 'objects' out; its data file is still entered in the map, with no objects
    // from this part.
    const YAML::Node objects = root["objects"];
    return !objects.IsDefined() || reader.ReadObjects(objects);
}

// A part names one data file, or a list of files that each get its objects
// (assets that scripts of several scenes reference keep to their own file).
bool ReadPart(const std::string& partName, const YAML::Node& root, std::map<std::string, ContentFile>& files)
{
    ContentFile scratch;
    PartReader header(partName, scratch);
    if (!root.IsMap())
        return header.Refuse(root, "a content file is a map with 'file' and 'objects'");
    const YAML::Node fileName = root["file"];
    // An empty list names no file and is refused like a missing name.
    const bool isList = fileName.IsDefined() && fileName.IsSequence() && fileName.size() > 0;
    if (!fileName.IsDefined() || (!fileName.IsScalar() && !isList))
        return header.Refuse(fileName.IsDefined() ? fileName : root, "'file' names the data file written");
    if (!CheckHeaderKeys(header, root))
        return false;
    if (!isList)
        return ReadPartOf(partName, root, fileName, files);
    // Each named file gets the part's objects under the same IDs, checked against that file's own.
    // The first refused name ends the loop, but files named before it keep what they received.
    for (const YAML::Node& name : fileName)
    {
        if (!ReadPartOf(partName, root, name, files))
            return false;
    }
    return true;
}
}  // namespace

// Adds one part's text to the files it names, creating those that are new. On false, the map may
// already hold entries and objects read before or after the refusal, so it must not be taken as
// unchanged.
bool AddContentPart(const std::string& partName, const std::string& text, std::map<std::string, ContentFile>& files)
{
    YAML::Node root;
    if (!LoadStrictYaml(partName, text, root))
        return false;
    // The library throws where a node is used as what it is not; every such
    // use is checked first, and a missed one is refused, not fatal.
    try
    {
        return ReadPart(partName, root, files);
    }
    catch (const YAML::Exception& error)
    {
        ReportTextError(partName, error.mark, error.msg);
        return false;
    }
}

// Reads the .yaml files of the folder and its subfolders into files, then handles the shaders once
// all parts are in. False means at least one step failed, though the later ones still ran.
bool LoadContentFolder(const std::string& folder, std::map<std::string, ContentFile>& files)
{
    std::error_code error;
    std::vector<std::filesystem::path> parts;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (it->is_regular_file() && it->path().extension() == ".yaml")
            parts.push_back(it->path());
    }
    if (error)
    {
        LogError(FormatString("Cannot read the content folder '%s': %s", folder.c_str(), error.message().c_str()).c_str());
        return false;
    }
    // Directory order is unspecified. Sorting fixes the order of objects in a file and which of
    // two parts with the same ID is the one refused.
    std::sort(parts.begin(), parts.end());
    bool loaded = true;
    for (const std::filesystem::path& part : parts)
    {
        std::ifstream in(part, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string name = std::filesystem::relative(part, folder).string();
        // The call stands left of &&, so the remaining parts are read and their mistakes reported
        // even after one has failed. Swapping the operands would stop at the first.
        loaded = AddContentPart(name, text.str(), files) && loaded;
    }
    for (auto& [name, file] : files)
        file.folder = folder;
    loaded = ReadShaderSources(folder, files) && loaded;
    NameContentShaders(files);
    return loaded;
}

// Returns null when the file or the name is unknown, never an empty list, since a list is created
// together with its first entry. The pointer leads into the index and is valid only while the
// index lives.
const std::vector<ContentNamedObject>* FindNamedObjects(const ContentIndex& index, const std::string& file,
                                                        const std::string& name)
{
    const auto names = index.names.find(file);
    if (names == index.names.end())
        return nullptr;
    const auto named = names->second.find(name);
    return named == names->second.end() ? nullptr : &named->second;
}

// Builds lookup tables from the text alone. For a file "level0" holding object 1, named "Player",
// with component 2, it records the classes of 1 and 2, the name "Player" leading to 1, and 1 as
// the owner of 2.
ContentIndex IndexContent(const std::map<std::string, ContentFile>& files)
{
    ContentIndex index;
    for (const auto& [name, file] : files)
    {
        // Taking the reference creates the entry, so a file without objects is still known to the
        // index.
        std::map<int64_t, std::string>& classes = index.objects[name];
        for (const ContentObject& object : file.objects)
        {
            classes[object.id] = object.className;
            const YAML::Node objectName = object.node["m_Name"];
            // Names need not be unique within a file: objects that share one are listed together
            // in file order, each with its part and position.
            if (objectName.IsDefined() && objectName.IsScalar() && !objectName.Scalar().empty())
                index.names[name][objectName.Scalar()].push_back(
                    ContentNamedObject{object.id, object.part, objectName.Mark()});
            // Objects without an owner get no entry, so a failed lookup means the object is not a
            // component.
            if (object.ownerID != 0)
                index.owners[name][object.id] = object.ownerID;
            // If the content holds several, the last one in order of file name, then of object,
            // stays.
            if (object.className == kTagManagerClassName)
            {
                index.tagManager = object.node;
                index.tagManagerPart = object.part;
            }
            // Keyed by file and ID together, because IDs are unique only within a file. Names the
            // text leaves out are stored as empty strings.
            if (object.className == kScriptClassName)
                index.scripts[{name, object.id}] = ContentScript{TextOf(object.node["m_AssemblyName"]),
                                                                 TextOf(object.node["m_Namespace"]),
                                                                 TextOf(object.node["m_ClassName"])};
        }
    }
    return index;
}
