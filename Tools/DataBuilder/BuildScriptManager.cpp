// The assembly names reach the manager through its own converting read, as
// the stored ones do in the player.
#include "Tools/DataBuilder/BuildScriptManager.h"

#include <algorithm>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tools/DataBuilder/FieldEncoder.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

namespace
{
// Provides a MonoManager for the length of a build when none exists yet. The constructor gathers
// assembly names from the content, feeds them to a new manager, puts it in the context slot and
// loads its class tables; the destructor empties the slot and destroys it. Without names no
// manager is made.
constexpr int kMonoManagerSlot = 5;
constexpr const char* kEngineAssembly = "MoxelEngine.dll";

// Keeps first-seen order, which the engine assembly's place at the front depends on.
void AddOnce(std::vector<std::string>& names, const std::string& name)
{
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Encodes the names as a text object against the manager's own type tree, then has the manager
// read those bytes. False when either step fails.
bool GiveAssemblyNames(MonoManager& manager, const std::vector<std::string>& names)
{
    YAML::Node given(YAML::NodeType::Map);
    given["m_AssemblyNames"] = YAML::Node(YAML::NodeType::Sequence);
    for (const std::string& name : names)
        given["m_AssemblyNames"].push_back(name);
    TypeTree classTree;
    ObjectReadTarget(manager).GenerateTypeTree(classTree, kNoTransferInstructionFlags);
    NoReferences none;
    const std::string source = "the build's script manager";
    FieldEncoder encoder(source, none);
    TypeTree partial;
    DynamicArray<uint8_t> bytes(kMemSerializationId);
    return encoder.EncodeObject(classTree, given, {}, partial, bytes) && ReadObjectStoredForm(manager, partial, bytes);
}
}  // namespace

std::vector<std::string> ContentAssemblyNames(const std::map<std::string, ContentFile>& content,
                                              const ContentIndex& index)
{
    std::vector<std::string> names;
    for (const auto& [name, file] : content)
    {
        for (const ContentObject& object : file.objects)
        {
            const YAML::Node listed = object.node["m_AssemblyNames"];
            if (object.className != "MonoManager" || !listed.IsSequence())
                continue;
            // Copied as listed, repeats included; an entry that is no scalar becomes an empty
            // name, so later ones keep their positions.
            for (const YAML::Node& assembly : listed)
                names.push_back(assembly.IsScalar() ? assembly.Scalar() : std::string());
            // The first MonoManager with a list decides, even an empty one.
            return names;
        }
    }
    if (index.scripts.empty())
        return names;
    // Scripts in A.dll, MoxelEngine.dll and A.dll again give MoxelEngine.dll, A.dll.
    names.push_back(kEngineAssembly);
    for (const auto& [where, script] : index.scripts)
        AddOnce(names, script.assemblyName);
    return names;
}

BuildScriptManager::BuildScriptManager(const std::map<std::string, ContentFile>& content, const ContentIndex& index)
{
    // An existing manager is used as it stands, and the destructor then has nothing to undo.
    if (GetMonoManager() != nullptr)
        return;
    const std::vector<std::string> names = ContentAssemblyNames(content, index);
    if (names.empty())
        return;
    m_Made = ProduceObject<MonoManager>();
    if (m_Made == nullptr)
        return;
    m_Made->Reset();
    // A failure is logged, and the manager is still installed.
    if (!GiveAssemblyNames(*m_Made, names))
        LogError("The build's script manager cannot be given the content's assembly names");
    SetManagerPtrInContext(kMonoManagerSlot, m_Made);
    // The player reports the engine classes its assemblies lack; the build
    // only transfers fields.
    m_Made->LoadAssembliesAndClassTables(MissingEntryReports::kIgnore);
}

BuildScriptManager::~BuildScriptManager()
{
    if (m_Made == nullptr)
        return;
    // Cleared first, so the context never points at a destroyed manager.
    SetManagerPtrInContext(kMonoManagerSlot, nullptr);
    DestroySingleObject(m_Made);
}
