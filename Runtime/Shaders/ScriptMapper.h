// ScriptMapper: the global manager (slot 4) that names the shaders of a
// build, so shaders are found by name when scripts and builds ask for them;
// a shader of a former name is found under its current one.
#pragma once

#include <map>
#include <string>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Shader.h"

// Shaders by name, and names by shader: the stored direction is shader to
// name; the lookup direction is rebuilt from it after every read.
class NameToObjectMap
{
public:
    using ObjectToName = std::map<PPtr<Shader>, std::string>;
    using NameToObject = std::multimap<std::string, PPtr<Shader>>;

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // A shader already named keeps its first name.
    void Add(const Shader& shader, const std::string& name);
    void RebuildNameToObject();
    // The candidate of that name: later loaded shaders replace earlier
    // ones unless they are hidden and never saved. None when no loaded
    // shader has the name.
    Shader* Find(const std::string& name) const;

    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

private:
    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

class ScriptMapper : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager, 94, false)
public:
    ScriptMapper(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Looked up once more under its current name when the name was renamed.
    Shader* FindShader(const std::string& name) const;
    void AddShader(const Shader& shader, const std::string& name) { m_Shaders.Add(shader, name); }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }
    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

private:
    NameToObjectMap m_Shaders;
    bool m_PreloadShaders = false;
};

constexpr int kScriptMapperManagerSlot = 4;

// The manager in its slot; none before the global managers are loaded.
ScriptMapper* GetScriptMapper();
// The script mapper's FindShader; none before the global managers are loaded.
Shader* FindShaderThroughScriptMapper(const std::string& name);
