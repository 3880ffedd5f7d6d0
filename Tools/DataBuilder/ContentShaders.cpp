// Shader sources read from their files, the script mapper's map and the
// shaders' dependencies derived from the content's shader texts.
#include "Tools/DataBuilder/ContentShaders.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/ShaderTextCheck.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
constexpr const char* kShaderClassName = "Shader";
constexpr const char* kScriptMapperClassName = "ScriptMapper";
constexpr const char* kSourceKey = "source";

// A shader whose text checked without failure and has a name. File and id together identify its
// object; the check supplies the name and the lookups.
struct ContentShader
{
    std::string file;
    int64_t id;
    ShaderTextCheck check;
};

// A source path stays inside the content folder: relative, without "..".
bool IsContentRelative(const std::filesystem::path& path)
{
    // The path is tested part by part and not normalized, so "a/../b.shader" is refused although
    // it would end inside the folder, while a name such as "a..b" passes.
    if (path.empty() || path.is_absolute())
        return false;
    for (const std::filesystem::path& component : path)
        if (component == "..")
            return false;
    return true;
}

// Turns 'source' into an inline 'm_Script'. The node is changed only after the path, the conflict
// with a given 'm_Script' and the file have been checked, so a refused object keeps its text as
// written.
bool ReadSource(const std::string& folder, ContentObject& object)
{
    const YAML::Node source = object.node[kSourceKey];
    if (!source.IsScalar() || !IsContentRelative(std::filesystem::path(source.Scalar())))
    {
        ReportTextError(object.part, source.Mark(), "a shader's 'source' is a path within the content folder");
        return false;
    }
    if (object.node["m_Script"].IsDefined())
    {
        ReportTextError(object.part, source.Mark(), "a shader gives either 'source' or 'm_Script'");
        return false;
    }
    // Binary mode keeps the file's bytes, line ends included, as they are.
    std::ifstream in(std::filesystem::path(folder) / source.Scalar(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The test is on the input stream, which a failed open marks. An empty file marks the output
    // stream instead, so it passes as an empty text.
    if (!in)
    {
        ReportTextError(object.part, source.Mark(),
                        FormatString("the shader source '%s' cannot be read", source.Scalar().c_str()));
        return false;
    }
    object.node.remove(kSourceKey);
    object.node["m_Script"] = text.str();
    return true;
}

YAML::Node ReferenceFrom(const std::string& fromFile, const ContentShader& shader)
{
    YAML::Node reference(YAML::NodeType::Map);
    // A reference without 'file' means the same file, so the same shader is written differently
    // depending on which file refers to it.
    if (shader.file != fromFile)
        reference["file"] = shader.file;
    reference["id"] = shader.id;
    return reference;
}

// Gathers shaders in file-name order, then object order, which fixes the order of the mapper
// entries and which shader wins when two share a name.
std::vector<ContentShader> CheckContentShaders(const std::map<std::string, ContentFile>& files)
{
    std::vector<ContentShader> shaders;
    for (const auto& [name, file] : files)
        for (const ContentObject& object : file.objects)
        {
            const YAML::Node script = object.node["m_Script"];
            // IsDefined comes before IsScalar because yaml-cpp throws when a missing node is asked
            // for its type.
            if (object.className != kShaderClassName || !script.IsDefined() || !script.IsScalar())
                continue;
            ShaderTextCheck check = CheckShaderText(script.Scalar());
            if (check.failure.empty() && !check.name.empty())
                shaders.push_back({name, object.id, std::move(check)});
        }
    return shaders;
}

// Returns the first shader of that name, or null. The pointer goes into the vector, so the vector
// must not change while it is used.
const ContentShader* FindByName(const std::vector<ContentShader>& shaders, const std::string& name)
{
    for (const ContentShader& shader : shaders)
        if (shader.check.name == name)
            return &shader;
    return nullptr;
}
}  // namespace

bool ReadShaderSources(const std::string& folder, std::map<std::string, ContentFile>& files)
{
    bool read = true;
    for (auto& [name, file] : files)
        for (ContentObject& object : file.objects)
            if (object.className == kShaderClassName && object.node[kSourceKey].IsDefined())
                read = ReadSource(folder, object) && read;
    return read;
}

// Works from 'm_Script', so ReadShaderSources has to run first for shaders given by 'source'.
// References are written relative to the file of the object that receives them.
void NameContentShaders(std::map<std::string, ContentFile>& files)
{
    const std::vector<ContentShader> shaders = CheckContentShaders(files);
    for (auto& [name, file] : files)
        for (ContentObject& object : file.objects)
        {
            if (object.className == kScriptMapperClassName)
            {
                YAML::Node map(YAML::NodeType::Sequence);
                for (const ContentShader& shader : shaders)
                {
                    YAML::Node entry(YAML::NodeType::Map);
                    entry["first"] = ReferenceFrom(name, shader);
                    entry["second"] = shader.check.name;
                    map.push_back(entry);
                }
                // Replaces whatever map the content text gave here.
                object.node["m_Shaders"]["m_ObjectToName"] = map;
            }
            if (object.className != kShaderClassName)
                continue;
            const ContentShader* self = nullptr;
            for (const ContentShader& shader : shaders)
                if (shader.file == name && shader.id == object.id)
                    self = &shader;
            // A shader without a usable check keeps its dependencies as the text has them.
            if (self == nullptr)
                continue;
            YAML::Node dependencies(YAML::NodeType::Sequence);
            // A lookup that matches no shader of the content is passed over without a report.
            for (const std::string& lookup : self->check.lookups)
                if (const ContentShader* found = FindByName(shaders, lookup))
                    dependencies.push_back(ReferenceFrom(name, *found));
            object.node["m_Dependencies"] = dependencies;
        }
}
