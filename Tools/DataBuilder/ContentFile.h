// The content text of the data folder: every YAML part under the content
// folder, grouped by the data file it is written to. A part names its file
// ("file"), may set the file's serialized-file version ("version") and
// whether type trees are written ("typeTrees"), and lists its objects.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <yaml-cpp/mark.h>
#include <yaml-cpp/node/node.h>

// One object of the text, with a game object's "components" listed after it.
struct ContentObject
{
    std::string part;  // the text file, for messages
    YAML::Node node;
    int64_t id;
    std::string className;
    // Set for a component listed under its game object.
    int64_t ownerID = 0;
    // A shader's text file within the content folder, for messages.
    std::string sourceFile = {};
};

struct ContentFile
{
    std::string name;
    int version;
    bool typeTrees = true;
    std::vector<ContentObject> objects;  // in file order
    // Each part that names the file, with the place of its 'file' value.
    std::vector<std::pair<std::string, YAML::Mark>> namedBy;
    // The content folder the parts were read from, where the sources they
    // name (texture images) are found; empty for text given without one.
    std::string folder;
};

// The names a script asset of the text gives its class by.
struct ContentScript
{
    std::string assemblyName;
    std::string nameSpace;
    std::string className;
};

// An object that gives an m_Name, and where it gives it.
struct ContentNamedObject
{
    int64_t id;
    std::string part;
    YAML::Mark mark;
};

struct ContentIndex
{
    // Every data file by name, each with its objects' classes by local ID.
    std::map<std::string, std::map<int64_t, std::string>> objects;
    // Every data file's objects by m_Name; a name given twice lists both.
    std::map<std::string, std::map<std::string, std::vector<ContentNamedObject>>> names;
    // Every data file's components listed under a game object, with its ID.
    std::map<std::string, std::map<int64_t, int64_t>> owners;
    // The content's tag manager, whose tag and layer names stored numbers
    // may be given by; null when the content has none.
    YAML::Node tagManager;
    std::string tagManagerPart;
    // Every script asset by its file and local ID.
    std::map<std::pair<std::string, int64_t>, ContentScript> scripts;
};

// Reads one part's text into the files; false, reported at the place,
// on any refusal of the form.
bool AddContentPart(const std::string& partName, const std::string& text, std::map<std::string, ContentFile>& files);
// Every ".yaml" file under the folder, in path order, with the shaders'
// sources read and the shaders named (ContentShaders.h); each file keeps
// the folder.
bool LoadContentFolder(const std::string& folder, std::map<std::string, ContentFile>& files);
ContentIndex IndexContent(const std::map<std::string, ContentFile>& files);
// The objects of the file that give the name as their m_Name; null when none does.
const std::vector<ContentNamedObject>* FindNamedObjects(const ContentIndex& index, const std::string& file,
                                                        const std::string& name);
